// The dialog "Suchen und Ersetzen" as a user works it: opened from the menu with its mnemonics,
// the rule typed key by key into the focused box, the live table read after each change, an
// error under its box that disables "Übernehmen", Enter that takes the rule and Escape that
// leaves the action as it was, F1 for its help, the last rules offered again; a screenshot of it.

#include "qt/replace_window.hpp"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "journal/program_files.hpp"
#include "qt/help_viewer.hpp"
#include "qt/main_window.hpp"
#include "testing/temp_dir.hpp"
#include "tests/qt/qt_test_support.hpp"
#include "tests/qt/window_program.hpp"

namespace ravelin::qt {
namespace {

using testing::press;
using testing::type;

class ReplaceWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing::make_application("replace_window_test"); }

    ReplaceWindowTest() {
        for (const char* n : {"IMG_0001.jpg", "IMG_0002.jpg", "brief.txt", "notiz.txt"})
            dir.touch(n);
        std::filesystem::copy_file(
            std::filesystem::path(RAVELIN_SOURCE_DIR) / "assets" / "ravelin.hlp",
            prog.path() / "ravelin.hlp");
        // Settings as the program writes them: centred, this folder, no patterns, no warnings.
        prog.touch("ravelin.ini",
                   "zentrieren\r\n" + dir.program_path() +
                       "\r\n 0 \r\n 0 \r\n 100 \r\n 100 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n");
        running = std::make_unique<WindowProgram>(prog.path());
        window = &running->window;
        EXPECT_TRUE(window->start());
        window->global().klang_an = 0;
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        dialog = window->findChild<ReplaceWindow*>("frmersetzen");
    }

    // Opens "&Manipulationen" with Alt+M and chooses "Suchen und &Ersetzen…" with E; user plays
    // the dialog while it shows, which must close it; a dialog left open fails the test.
    void open_dialog(const std::function<void()>& user) {
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        bool seen = false;
        QTimer::singleShot(0, dialog, [&] {
            seen = dialog->isVisible();
            EXPECT_TRUE(seen) << "the dialog did not open";
            // The user's keys go to it once it is the active window (the test platform does
            // not hand the activation over by itself).
            QApplication::setActiveWindow(dialog);
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            if (seen) user();
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                dialog->hide();
            }
        });
        press(Qt::Key_M, Qt::AltModifier);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the menu did not open";
        press(Qt::Key_E);
        EXPECT_TRUE(seen);
    }

    // The table as the user reads it: each row's three columns, a TAB between them.
    QStringList rows() const {
        QAbstractItemModel* m = dialog->table()->model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 3; ++c) cells << m->index(r, c).data().toString();
            out << cells.join('\t');
        }
        return out;
    }
    bool row_red(int r) const {
        const QVariant fg = dialog->table()->model()->index(r, 0).data(Qt::ForegroundRole);
        return fg.isValid() && fg.value<QColor>() == QColor(255, 0, 0);
    }
    template <class W>
    W* in_dialog(const char* name) const {
        return dialog->findChild<W*>(QString::fromUtf8(name));
    }
    // Whether the focus is in an editable box (the box or its line).
    static bool in_box(QComboBox* box) {
        QWidget* f = QApplication::focusWidget();
        return f != nullptr && (f == box || f == box->lineEdit());
    }
    QString counts() const { return in_dialog<QLabel>("lblanzahlen")->text(); }

    ravelin::testing::TempDir prog;
    ravelin::testing::TempDir dir;
    std::unique_ptr<WindowProgram> running;
    MainWindow* window = nullptr;
    ReplaceWindow* dialog = nullptr;
};

TEST_F(ReplaceWindowTest, TheTableFollowsEveryKeyAndEnterTakesTheRule) {
    ASSERT_NE(dialog, nullptr);
    open_dialog([&] {
        auto* suchen = in_dialog<QComboBox>("txtsuchen");
        auto* durch = in_dialog<QComboBox>("txtdurch");
        EXPECT_TRUE(in_box(suchen)) << "the focus is not in Suchen";
        EXPECT_EQ(dialog->windowTitle(), "Suchen und Ersetzen");
        EXPECT_TRUE(in_dialog<QPushButton>("cmduebernehmen")->isDefault());
        for (const char* name : {"chkregex", "chkgrossklein", "chkendung"})
            EXPECT_FALSE(in_dialog<QCheckBox>(name)->isChecked()) << name;
        EXPECT_EQ(in_dialog<QLineEdit>("txtstart")->text(), "1");
        EXPECT_EQ(in_dialog<QLineEdit>("txtschritt")->text(), "1");

        type("img_");
        press(Qt::Key_Tab);
        EXPECT_TRUE(in_box(durch)) << "Tab does not lead to Ersetzen durch";
        type("Rom {nr:2} ");
        // The list's order: the counter counts the files the search finds something in.
        EXPECT_EQ(rows(), (QStringList{
                              QString::fromUtf8("brief.txt\t\tbleibt, wie er ist"),
                              "IMG_0001.jpg\tRom 01 0001.jpg\twird umbenannt",
                              "IMG_0002.jpg\tRom 02 0002.jpg\twird umbenannt",
                              QString::fromUtf8("notiz.txt\t\tbleibt, wie er ist"),
                          }));
        EXPECT_EQ(counts(), "2 werden umbenannt, 2 bleiben, 0 gehen nicht");

        // A photo's date that the files do not have: each row red, with its reason.
        type("{aufnahme}");
        ASSERT_EQ(rows().size(), 4);
        EXPECT_EQ(rows()[1], "IMG_0001.jpg\t\tgeht nicht: kein Aufnahmedatum");
        EXPECT_TRUE(row_red(1));
        EXPECT_FALSE(row_red(0));
        if (const char* shot = std::getenv("RAVELIN_SCREENSHOT_REPLACE_RED"))
            EXPECT_TRUE(dialog->grab().save(QString::fromLocal8Bit(shot)));
        EXPECT_EQ(counts(), "0 werden umbenannt, 2 bleiben, 2 gehen nicht");

        // An unknown token: the error in red under its box, "Übernehmen" disabled, Enter idle.
        for (int i = 0; i < 10; ++i) press(Qt::Key_Backspace);
        type("{foo}");
        auto* error = in_dialog<QLabel>("fehlerdurch");
        EXPECT_TRUE(error->isVisible());
        EXPECT_EQ(error->text(), "Unbekannter Platzhalter {foo} an Stelle 12");
        EXPECT_NE(error->styleSheet().indexOf("255,0,0"), -1);
        EXPECT_FALSE(in_dialog<QPushButton>("cmduebernehmen")->isEnabled());
        if (const char* shot = std::getenv("RAVELIN_SCREENSHOT_REPLACE_ERROR"))
            EXPECT_TRUE(dialog->grab().save(QString::fromLocal8Bit(shot)));
        press(Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        for (int i = 0; i < 5; ++i) press(Qt::Key_Backspace);
        EXPECT_FALSE(error->isVisible());
        EXPECT_TRUE(in_dialog<QPushButton>("cmduebernehmen")->isEnabled());

        // F1: the dialog's help topic.
        press(Qt::Key_F1);
        auto* viewer = window->findChild<HelpViewer*>("hilfe");
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->anchor(), "t4137");
        viewer->hide();
        QApplication::setActiveWindow(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));

        if (const char* shot = std::getenv("RAVELIN_SCREENSHOT_REPLACE"))
            EXPECT_TRUE(dialog->grab().save(QString::fromLocal8Bit(shot)));
        press(Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_EQ(window->model().g.aktion, "ersetzen");
    EXPECT_EQ(window->findChild<QLabel*>("lblstatus")->text(), "Aktion: Suchen und Ersetzen");
    EXPECT_TRUE(window->findChild<QAction*>("mnuersetzen")->isChecked());
    EXPECT_TRUE(prog.exists(std::string(program_files::replace_rules)));

    // Start renames as the table showed.
    QTest::mouseClick(window->findChild<QPushButton*>("cmdstart"), Qt::LeftButton);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Rom 01 0001.jpg"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Rom 02 0002.jpg"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "brief.txt"));
}

TEST_F(ReplaceWindowTest, EscapeLeavesTheActionAsItWasAndTheLastRulesComeBack) {
    ASSERT_NE(dialog, nullptr);
    open_dialog([&] {
        type("brief");
        press(Qt::Key_Tab);
        type("Brief an {ordner}");
        press(Qt::Key_Return);
    });
    ASSERT_EQ(window->model().g.aktion, "ersetzen");
    window->findChild<QAction*>("mnugross")->trigger();
    const QString status = window->findChild<QLabel*>("lblstatus")->text();

    open_dialog([&] {
        // The rule shown is the last one taken; its texts are offered in both boxes.
        auto* suchen = in_dialog<QComboBox>("txtsuchen");
        auto* durch = in_dialog<QComboBox>("txtdurch");
        EXPECT_EQ(suchen->currentText(), "brief");
        ASSERT_EQ(suchen->count(), 1);
        EXPECT_EQ(durch->itemText(0), "Brief an {ordner}");
        press(Qt::Key_A, Qt::ControlModifier);
        type("notiz");
        ASSERT_EQ(rows().size(), 4);
        EXPECT_TRUE(rows()[3].startsWith("notiz.txt\tBrief an "));
        press(Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_EQ(window->model().g.aktion, "grossbuchstaben");
    EXPECT_EQ(window->findChild<QLabel*>("lblstatus")->text(), status);
    EXPECT_EQ(window->model().g.ersetzen_regel.suchen, "brief");  // the rule as it was
}

}  // namespace
}  // namespace ravelin::qt
