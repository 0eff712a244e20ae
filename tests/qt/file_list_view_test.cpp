// The window's file list shows the model's entries as they are after every handler: names read
// again keep the rows and the place the user scrolled to, other names replace them, and marks
// set by a handler are shown, also where a run holds a copy of the entries.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "qt/main_window.hpp"
#include "testing/temp_dir.hpp"
#include "tests/qt/qt_test_support.hpp"
#include "tests/qt/window_program.hpp"
#include "ui/browser.hpp"
#include "ui/frm2.hpp"

namespace ravelin::qt {
namespace {

class FileListView : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing::make_application("file_list_view_test"); }

    FileListView() : program(prog.path()) {
        for (int i = 0; i < kFiles; ++i) {
            char n[16];
            std::snprintf(n, sizeof n, "f%03d.txt", i);
            dir.touch(n);
        }
        EXPECT_EQ(ui::set_dir1_path(window.model(), dir.program_path()), host::err::ok);
        window.show_model();
        window.show();
        window.findChild<QAction*>("mnumanuell")->trigger();
        filebox = window.findChild<QListView*>("filebox");
        QApplication::processEvents();
    }

    [[nodiscard]] std::vector<int> selected_rows() const {
        std::vector<int> out;
        for (const QModelIndex& i : filebox->selectionModel()->selectedRows())
            out.push_back(i.row());
        std::ranges::sort(out);
        return out;
    }
    [[nodiscard]] QString row(int r) const {
        return filebox->model()->index(r, 0).data().toString();
    }
    [[nodiscard]] int scrolled() const { return filebox->verticalScrollBar()->value(); }
    void read_again() {
        window.handle([](ui::Frm2& m) { m.filebox_refresh(); });
    }

    static constexpr int kFiles = 200;
    ravelin::testing::TempDir prog;
    ravelin::testing::TempDir dir;
    WindowProgram program;
    MainWindow& window = program.window;
    QListView* filebox = nullptr;
};

TEST_F(FileListView, TheSameNamesReadAgainKeepTheRowsAndThePlace) {
    filebox->scrollToBottom();
    const int place = scrolled();
    ASSERT_GT(place, 0);
    read_again();
    EXPECT_EQ(filebox->model()->rowCount(), kFiles);
    EXPECT_EQ(scrolled(), place);
}

TEST_F(FileListView, OtherNamesReadAgainReplaceTheRows) {
    // As many files as before, one of them under another name.
    std::filesystem::rename(dir.path() / "f005.txt", dir.path() / "g.txt");
    read_again();
    ASSERT_EQ(filebox->model()->rowCount(), kFiles);
    EXPECT_EQ(row(5), "f006.txt");
    EXPECT_EQ(row(kFiles - 1), "g.txt");
    // And one file fewer.
    std::filesystem::remove(dir.path() / "g.txt");
    read_again();
    ASSERT_EQ(filebox->model()->rowCount(), kFiles - 1);
    EXPECT_EQ(row(kFiles - 2), "f199.txt");
    EXPECT_EQ(row(kFiles - 1), "");
}

TEST_F(FileListView, MarksSetByAHandlerAreShown) {
    ASSERT_TRUE(selected_rows().empty());
    window.handle([](ui::Frm2& m) { m.filebox.entries.set_selected(7, true); });
    EXPECT_EQ(selected_rows(), (std::vector<int>{7}));

    // A run's copy of the entries: the mark is set on entries of the list's own, with the same
    // names, so the rows and the place stay.
    filebox->scrollToBottom();
    const int place = scrolled();
    const engine::ListedFiles held = window.model().filebox.entries;
    window.handle([](ui::Frm2& m) {
        m.filebox.entries.set_selected(9, true);
        m.filebox.entries.set_selected(10, true);
    });
    EXPECT_EQ(selected_rows(), (std::vector<int>{7, 9, 10}));
    EXPECT_EQ(scrolled(), place);
    EXPECT_FALSE(held[9].selected);

    window.handle([](ui::Frm2& m) { m.filebox.entries.select_all(false); });
    EXPECT_TRUE(selected_rows().empty());
}

TEST_F(FileListView, ClicksMarkTheEntriesClicked) {
    filebox->scrollToTop();
    const auto centre = [&](int r) {
        return filebox->visualRect(filebox->model()->index(r, 0)).center();
    };
    QTest::mouseClick(filebox->viewport(), Qt::LeftButton, {}, centre(2));
    QTest::mouseClick(filebox->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(4));
    QTest::mouseClick(filebox->viewport(), Qt::LeftButton, Qt::ControlModifier, centre(6));
    QTest::mouseClick(filebox->viewport(), Qt::LeftButton, Qt::ControlModifier, centre(3));
    std::vector<int> marked;
    const engine::ListedFiles& entries = window.model().filebox.entries;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].selected) marked.push_back(static_cast<int>(i));
    EXPECT_EQ(marked, (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(selected_rows(), marked);
}

}  // namespace
}  // namespace ravelin::qt
