/*
 * Drives the main window with simulated clicks, menu triggers and drag events, then checks the
 * widgets, the model and the names on disk. The fixture gives each test its own window over a
 * temporary folder holding a.txt, b.txt and c.txt. State written straight into the model or the
 * globals reaches the widgets through show_model(), so tests that arm the Start button call it
 * before they click. A rename or an undo works inside the click or trigger that began it and lets
 * Qt events through meanwhile. Tests that look at that running state therefore queue their timers
 * first.
 */
#include "qt/main_window.hpp"
#include "tests/qt/window_program.hpp"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <filesystem>

#include "qt/qt_view.hpp"
#include "testing/temp_dir.hpp"
#include "ui/browser.hpp"

namespace ravelin::qt {
namespace {

using Names = std::vector<std::string>;

class MainWindowTest : public ::testing::Test {
  protected:
    // QApplication keeps references to argc and argv, so these are static and outlive the call. A
    // process may hold one application object at a time, hence the check for an existing instance.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "main_window_test";
        static char* argv[] = {name, nullptr};
        if (QApplication::instance() == nullptr) app_ = new QApplication(argc, argv);
    }

    // The three files exist before set_dir1_path() opens the folder, and show_model() comes after
    // it, so the tests start with three rows in the list.
    MainWindowTest() : program(prog.path()) {
        for (const char* n : {"a.txt", "b.txt", "c.txt"}) dir.touch(n);
        EXPECT_EQ(ui::set_dir1_path(window.model(), dir.program_path()), host::err::ok);
        window.show_model();
        window.show();
        filebox = window.findChild<QListView*>("filebox");
    }

    // selectedRows() gives one index per selected row, so its size is a number of files.
    int selected() const {
        return static_cast<int>(filebox->selectionModel()->selectedRows().size());
    }
    // visualRect() answers in the viewport's coordinates. Clicks at this point must go to
    // filebox->viewport(), not to filebox itself.
    QPoint row_centre(int row) const {
        return filebox->visualRect(filebox->model()->index(row, 0)).center();
    }

    static QApplication* app_;
    testing::TempDir prog;
    testing::TempDir dir;
    WindowProgram program;
    // Declaration order matters here: program is built from prog.path(), and window is a reference
    // into program, so prog has to come first and window after program.
    MainWindow& window = program.window;
    QListView* filebox = nullptr;
};

QApplication* MainWindowTest::app_ = nullptr;

TEST_F(MainWindowTest, TheTitleCarriesTheProgramsVersion) {
    EXPECT_TRUE(window.windowTitle().endsWith(" V 4.1")) << window.windowTitle().toStdString();
}

TEST_F(MainWindowTest, EveryControlAndMenuItemCarriesItsName) {
    // Looking for a plain QObject matches by object name alone, whatever the class. A missing name
    // is reported and the loop goes on, so one run shows all that are absent.
    for (const char* name :
         {"lblstatus",   "Dir1",     "Drive1",     "filebox",      "Label3",  "cmbendung",
          "lblauswahl",  "Label1",   "listfehler", "lblunterverz", "Line1",   "Label2",
          "xvony",       "Label4",   "lblgesamt",  "Line2",        "lblinfo", "lblfarbe",
          "Statuszeile", "cmdstart", "cmdzurück",  "Timer1"})
        EXPECT_NE(window.findChild<QObject*>(QString::fromUtf8(name)), nullptr) << name;
    for (const char* name : {"mnu1",
                             "mnu2",
                             "mnuzentrieren",
                             "mnualtpos",
                             "mnuwarn",
                             "mnulogbuch",
                             "mnu44",
                             "mnuallelog",
                             "mnuleerlog",
                             "mnudavorlog",
                             "mnuangehängtlog",
                             "mnulöschenlog",
                             "mnuvornhintenlog",
                             "mnulognormal",
                             "mnulogunterverz",
                             "mnulogzahldavor",
                             "mnuloglänge8",
                             "mnulogautolösch",
                             "mnuklang",
                             "mnuende",
                             "mnu4",
                             "mnuverzeichnis",
                             "mnuendung",
                             "mnumanuell",
                             "mnuunterverz",
                             "mnu3",
                             "mnugross",
                             "mnuklein",
                             "mnuanhängen",
                             "mnudavor",
                             "mnuvorhinter",
                             "mnuleerzeich",
                             "mnulösch",
                             "mnulänge",
                             "mnukappvorn",
                             "mnukapphinten",
                             "mnuproperfunktion",
                             "mnunummervorn",
                             "mnuundo",
                             "mnuf",
                             "mnuinfo",
                             "mnuueber",
                             "mnukontakt"}) {
        // This check stops the test at a missing action, because the next line dereferences it. A
        // property that was never set yields an invalid QVariant, so a help topic of 0 would still
        // count as present.
        auto* a = window.findChild<QAction*>(QString::fromUtf8(name));
        ASSERT_NE(a, nullptr) << name;
        EXPECT_TRUE(a->property("helpTopic").isValid()) << name;
    }
    // text() returns the caption with its '&', so this also fixes ö as the mnemonic letter.
    EXPECT_EQ(window.findChild<QAction*>("mnulösch")->text(),
              QString::fromUtf8("Zeichen l&öschen"));
}

TEST_F(MainWindowTest, AClickInFolderModeLeavesEveryFileSelected) {
    ASSERT_EQ(filebox->model()->rowCount(), 3);
    EXPECT_EQ(selected(), 3);
    // In an ordinary multi-selection list a plain click would leave just row 1 selected. Still
    // counting three afterwards shows that the window keeps the whole folder selected in this
    // mode.
    QTest::mouseClick(filebox->viewport(), Qt::LeftButton, {}, row_centre(1));
    EXPECT_EQ(selected(), 3);
}

TEST_F(MainWindowTest, CtrlClicksInManualModeShowTheCount) {
    // Switching to manual mode empties the selection, so the Ctrl clicks count up from 0: rows 0
    // and 2 make 2, and row 1 stays out.
    window.findChild<QAction*>("mnumanuell")->trigger();
    EXPECT_EQ(selected(), 0);
    QTest::mouseClick(filebox->viewport(), Qt::LeftButton, Qt::ControlModifier, row_centre(0));
    QTest::mouseClick(filebox->viewport(), Qt::LeftButton, Qt::ControlModifier, row_centre(2));
    EXPECT_EQ(selected(), 2);
    EXPECT_EQ(window.findChild<QLabel*>("lblgesamt")->text(), "2");
}

TEST_F(MainWindowTest, ARightClickInTheFileListOpensTheActionMenu) {
    QString opened;
    // Has to be queued before the click: the menu's own event loop runs inside mouseClick(), and
    // the timer fires there. Closing the popup lets the click return. If no popup opens in that
    // time, opened stays empty and the comparison fails.
    QTimer::singleShot(100, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            opened = popup->objectName();
            popup->close();
        }
    });
    QTest::mouseClick(filebox->viewport(), Qt::RightButton, {}, row_centre(0));
    EXPECT_EQ(opened, "mnu3");
    EXPECT_EQ(selected(), 3) << "a right click changes no selection";
}

TEST_F(MainWindowTest, StartRenamesTheFilesShownAndTheListShowsTheNewNames) {
    // The action is chosen directly instead of through its menu item. show_model() then carries
    // the enabled flag to the real button; a disabled button would ignore the click and nothing
    // would be renamed.
    window.global().aktion = std::string(engine::aktion_code::grossbuchstaben);
    window.model().cmdstart.enabled = true;
    window.show_model();
    QTest::mouseClick(window.findChild<QPushButton*>("cmdstart"), Qt::LeftButton);
    EXPECT_EQ(dir.names(), (Names{"A.TXT", "B.TXT", "C.TXT"}));
    ASSERT_EQ(filebox->model()->rowCount(), 3);
    // The names on disk were checked above; this checks that the list was read again after the run
    // and does not still show a.txt.
    EXPECT_EQ(filebox->model()->index(0, 0).data().toString(), "A.TXT");
    EXPECT_EQ(window.findChild<QLabel*>("xvony")->text(), "3");
    EXPECT_TRUE(window.findChild<QAction*>("mnuundo")->isEnabled());
    window.findChild<QAction*>("mnuundo")->trigger();
    EXPECT_EQ(dir.names(), (Names{"a.txt", "b.txt", "c.txt"}));
}

TEST_F(MainWindowTest, WhileARunWorksOnlyTheEndCommandTakesInput) {
    window.global().aktion = std::string(engine::aktion_code::grossbuchstaben);
    window.model().cmdstart.enabled = true;
    window.show_model();
    // The starting values are the opposite of what is expected, so a flag that is never written
    // cannot pass for a good result.
    bool seen = false, browser = true, menus = true, end = false;
    // A timer fires while the run lets events through.
    QTimer::singleShot(0, [&] {
        seen = true;
        // Joined with "or", so one control left enabled is enough to fail the check; the end
        // commands below are joined with "and" for the same reason.
        browser = filebox->isEnabled() || window.findChild<QListWidget*>("Dir1")->isEnabled();
        menus = window.findChild<QAction*>("mnu3")->isEnabled() ||
                window.findChild<QAction*>("mnu4")->isEnabled() ||
                window.findChild<QAction*>("mnuklang")->isEnabled();
        end = window.findChild<QAction*>("mnuende")->isEnabled() &&
              window.findChild<QPushButton*>(QString::fromUtf8("cmdzurück"))->isEnabled();
    });
    QTest::mouseClick(window.findChild<QPushButton*>("cmdstart"), Qt::LeftButton);
    // The click returns once the run is over. If the run had let no events through, seen would
    // still be false here and the flags would mean nothing.
    ASSERT_TRUE(seen);
    EXPECT_FALSE(browser);
    EXPECT_FALSE(menus);
    EXPECT_TRUE(end);
    EXPECT_TRUE(filebox->isEnabled()) << "live again afterwards";
    EXPECT_TRUE(window.findChild<QAction*>("mnu3")->isEnabled());
}

// A run and a restore show the busy line and how many files are done while they work, and
// neither once they are over; the controls stay where they were.
TEST_F(MainWindowTest, RunAndRestoreShowTheBusyLineAndHowManyFilesAreDone) {
    window.global().aktion = std::string(engine::aktion_code::grossbuchstaben);
    window.model().cmdstart.enabled = true;
    window.show_model();
    auto* busy = window.findChild<QLabel*>("lblfarbe");
    auto* progress = window.findChild<QLabel*>("progress");
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->isVisible());
    // The geometry of the visible widgets before the run, compared with the same walk at the end.
    // A widget that moved changes an entry, and one that appeared or vanished changes the length.
    std::vector<QRect> places;
    // What the user sees of the window: a dialog it owns but does not show lays itself out when
    // it pleases.
    for (QWidget* w : window.findChildren<QWidget*>())
        if (w->isVisible()) places.push_back(w->geometry());
    // Anchored at both ends: "2 von 3" matches, while "4 von 3" or an empty text does not.
    const QRegularExpression count("^[0-3] von 3$");

    // Defaults are the values that fail, so a timer that never fires during the run is noticed
    // without a separate flag.
    struct Seen {
        bool busy = false, progress = false, preview_button = true, history = true;
        QString text;
    };
    // Writes into seen after watch() itself has returned, so the object passed must outlive both
    // timers; run and restore live until the test ends.
    const auto watch = [&](Seen& seen) {
        // A timer fires while the run lets events through, the first time at its first file;
        // it waits there, so that the run's next file lets events through again.
        QTimer::singleShot(0, [&] {
            QThread::msleep(30);
            QTimer::singleShot(0, [&] {
                seen.busy = busy->isVisible();
                seen.progress = progress->isVisible();
                seen.text = progress->text();
                // The busy line reaches under the preview's button, which steps aside.
                seen.preview_button = window.findChild<QPushButton*>("cmdvorschau")->isVisible();
                seen.history = window.findChild<QAction*>("mnuverlauf")->isEnabled();
            });
        });
    };
    Seen run, restore;
    // Queued before the click, since mouseClick() comes back when the run has already finished.
    watch(run);
    QTest::mouseClick(window.findChild<QPushButton*>("cmdstart"), Qt::LeftButton);
    EXPECT_TRUE(run.busy);
    EXPECT_TRUE(run.progress);
    EXPECT_FALSE(run.preview_button);
    EXPECT_FALSE(run.history) << "no run is taken back while one works";
    EXPECT_TRUE(window.findChild<QAction*>("mnuverlauf")->isEnabled());
    EXPECT_TRUE(window.findChild<QPushButton*>("cmdvorschau")->isVisible());
    EXPECT_TRUE(count.match(run.text).hasMatch()) << run.text.toStdString();
    EXPECT_FALSE(busy->isVisible());
    EXPECT_FALSE(progress->isVisible());

    watch(restore);
    QThread::msleep(30);  // no user undoes within the run's last event pass
    window.findChild<QAction*>("mnuundo")->trigger();
    EXPECT_EQ(dir.names(), (Names{"a.txt", "b.txt", "c.txt"}));
    EXPECT_TRUE(restore.busy);
    EXPECT_TRUE(restore.progress);
    EXPECT_TRUE(count.match(restore.text).hasMatch()) << restore.text.toStdString();
    EXPECT_FALSE(progress->isVisible());

    std::vector<QRect> after;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (w->isVisible()) after.push_back(w->geometry());
    EXPECT_EQ(after, places);
}

// What a user's drop brings: the drag enters over the file list, then the folder is let go.
TEST_F(MainWindowTest, AFolderDroppedOnTheWindowIsOpenedAndAFileIsNot) {
    std::filesystem::create_directory(dir.path() / "Fotos");
    dir.touch("Fotos/x.jpg");
    // Sends the two events a drag would bring, enter and drop, straight to the file list. A widget
    // that refuses the enter event gets no drop in Qt, so the helper stops there and reports
    // false. The events merely point to the mime data, which is why it lives until both have been
    // handled.
    const auto drop = [&](const std::filesystem::path& what) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(what.string()))});
        const QPoint at = filebox->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(filebox, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(filebox, &dropped);
        return dropped.isAccepted();
    };
    // A file dropped is selected in its folder (the window's tests of handed-over files).
    EXPECT_TRUE(drop(dir.path() / "a.txt"));
    // A file's drop is accepted too, so the return value does not tell the two cases apart; the
    // folder path does. It stays the same for a.txt and becomes the one ending in "Fotos/" for the
    // folder.
    EXPECT_EQ(window.global().ordnerpfad, dir.program_path());
    EXPECT_TRUE(drop(dir.path() / "Fotos"));
    EXPECT_EQ(window.global().ordnerpfad, dir.program_path("Fotos/"));
    // One row instead of three proves that the list shows the new folder's content, not the old
    // one's.
    ASSERT_EQ(filebox->model()->rowCount(), 1);
    EXPECT_EQ(filebox->model()->index(0, 0).data().toString(), "x.jpg");
}

}  // namespace
}  // namespace ravelin::qt
