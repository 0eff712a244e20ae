#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "qt/help_viewer.hpp"
#include "qt/main_window.hpp"
#include "qt/qt_view.hpp"
#include "testing/temp_dir.hpp"
#include "tests/qt/window_program.hpp"

#ifndef RAVELIN_SOURCE_DIR
#error "RAVELIN_SOURCE_DIR names the source tree"
#endif

namespace ravelin::qt {
namespace {

namespace fs = std::filesystem;

class HelpAndBoxes : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "help_and_boxes_test";
        static char* argv[] = {name, nullptr};
        if (QApplication::instance() == nullptr) new QApplication(argc, argv);
    }

    // A program folder with the data files the program ships, or without them.
    explicit HelpAndBoxes(bool with_files = true) {
        if (with_files)
            for (const char* n : {"ravelin.hlp", "thumbup.wmf", "contract.wmf", "ok.wav"})
                fs::copy_file(fs::path(RAVELIN_SOURCE_DIR) / "assets" / n, prog.path() / n);
        running = std::make_unique<WindowProgram>(prog.path());
        window = &running->window;
        window->show();
    }

    HelpViewer* viewer() const { return window->findChild<HelpViewer*>("hilfe"); }

    // Opens a box through its menu item; while it is shown, looks at it and presses "&zurück".
    void open_box(const char* item, const char* box, const char* button,
                  const std::function<void(QWidget*)>& look) {
        bool seen = false;
        QTimer::singleShot(50, [&] {
            QWidget* w = window->findChild<QWidget*>(box);
            ASSERT_NE(w, nullptr);
            seen = w->isVisible() && w->isModal();
            look(w);
            QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);
        });
        window->findChild<QAction*>(item)->trigger();
        EXPECT_TRUE(seen) << box << " was shown modally";
        EXPECT_FALSE(window->findChild<QWidget*>(box)->isVisible()) << box << " closed";
    }

    testing::TempDir prog;
    std::unique_ptr<WindowProgram> running;
    MainWindow* window = nullptr;
};

TEST_F(HelpAndBoxes, F1OnAFocusedControlOpensItsTopic) {
    auto* filebox = window->findChild<QListView*>("filebox");
    filebox->setFocus();
    QTest::keyClick(filebox, Qt::Key_F1);
    ASSERT_NE(viewer(), nullptr);
    EXPECT_TRUE(viewer()->isVisible());
    EXPECT_EQ(viewer()->anchor(), "t2010");
}

TEST_F(HelpAndBoxes, F1OnAHighlightedMenuItemOpensItsTopic) {
    auto* menu = window->findChild<QMenu*>("mnu3");
    menu->popup(window->mapToGlobal(QPoint(10, 10)));
    menu->setActiveAction(window->findChild<QAction*>("mnuklein"));
    QTest::keyClick(menu, Qt::Key_F1);
    EXPECT_EQ(viewer()->anchor(), "t4080");
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(HelpAndBoxes, F1OnAHighlightedMenuBarEntryOpensItsTopic) {
    // "Verlauf…" is an entry of the menu bar itself, without a menu below it.
    QMenuBar* bar = window->menuBar();
    bar->setFocus();
    bar->setActiveAction(window->findChild<QAction*>("mnuverlauf"));
    QTest::keyClick(bar, Qt::Key_F1);
    ASSERT_NE(viewer(), nullptr);
    EXPECT_EQ(viewer()->anchor(), "t3050");
}

TEST_F(HelpAndBoxes, HelpItemOpensTheContents) {
    window->findChild<QAction*>("mnuinfo")->trigger();
    EXPECT_EQ(viewer()->anchor(), "inhalt");
}

TEST_F(HelpAndBoxes, EscapeAndCtrlWCloseTheHelp) {
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        window->findChild<QAction*>("mnuinfo")->trigger();
        ASSERT_TRUE(viewer()->isVisible());
        // The keys go where the user's go: to the page, which has the focus in the viewer.
        auto* page = viewer()->findChild<QWidget*>("hilfetext");
        page->setFocus();
        QTest::keySequence(page, keys);
        EXPECT_FALSE(viewer()->isVisible()) << keys.toString().toStdString();
    }
}

TEST_F(HelpAndBoxes, AboutBoxShowsItsPicturesCentredOnTheWindow) {
    open_box("mnuueber", "frminfo", "Command1", [&](QWidget* box) {
        EXPECT_FALSE(box->findChild<QLabel*>("Image1")->pixmap().isNull());
        EXPECT_FALSE(box->findChild<QLabel*>("Image2")->pixmap().isNull());
        const QPoint centre = box->frameGeometry().center();
        EXPECT_NEAR(centre.x(), window->frameGeometry().center().x(), 2);
        EXPECT_NEAR(centre.y(), window->frameGeometry().center().y(), 2);
    });
    open_box("mnukontakt", "frmkontakt", "cmdkestrow", [](QWidget* box) {
        EXPECT_EQ(box->findChild<QLabel*>("Label1")->text(), "Ravelin!");
    });
}

class WithoutDataFiles : public HelpAndBoxes {
  protected:
    WithoutDataFiles() : HelpAndBoxes(false) {}
};

TEST_F(WithoutDataFiles, BoxesStillOpenAndCloseAndHelpSaysTheFileIsMissing) {
    open_box("mnuueber", "frminfo", "Command1", [](QWidget* box) {
        EXPECT_TRUE(box->findChild<QLabel*>("Image1")->pixmap().isNull());
    });
    window->findChild<QAction*>("mnuinfo")->trigger();
    EXPECT_TRUE(viewer()->isVisible());
    EXPECT_TRUE(viewer()->anchor().isEmpty());
}

// Whether a sound blocks is a matter of time, measured in bench/ if at all; here: a missing
// file is silent, a present one is started again over the one still playing, and neither
// needs an audio device.
TEST(Sound, MissingFileAndNoAudioStaySilent) {
    testing::TempDir prog;
    fs::copy_file(fs::path(RAVELIN_SOURCE_DIR) / "assets" / "ok.wav", prog.path() / "ok.wav");
    QtView view(nullptr, nullptr);
    EXPECT_FALSE(view.play_sound(prog.program_path("fehlt.wav")));
    EXPECT_TRUE(view.play_sound(prog.program_path("ok.wav")));
    EXPECT_TRUE(view.play_sound(prog.program_path("ok.wav")));  // a new sound ends the old one
}

// A run asks for events once per file; they go through once, then again only after the
// interval has passed: a run over many files is not held up by redrawing the window each time.
TEST(RunEvents, GoThroughOnceThenAfterTheInterval) {
    QtView view(nullptr, nullptr);
    int passed = 0;
    view.on_process_events = [&] { ++passed; };
    for (int file = 0; file < 100; ++file) view.process_events();
    EXPECT_EQ(passed, 1);
    std::this_thread::sleep_for(QtView::kEventInterval + std::chrono::milliseconds(5));
    view.process_events();
    EXPECT_EQ(passed, 2);
}

}  // namespace
}  // namespace ravelin::qt
