// The main window as the desktop treats it: resized, maximised, moved during a run, its folder
// tree worked by keyboard, its counts after a change of folder, the session's end.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QMetaMethod>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>

#include "qt/main_window.hpp"
#include "qt/qt_view.hpp"
#include "qt/session_signals.hpp"
#include "qt/twips.hpp"
#include "testing/temp_dir.hpp"
#include "tests/qt/qt_test_support.hpp"
#include "tests/qt/window_program.hpp"

namespace ravelin::qt {
namespace {

using Names = std::vector<std::string>;
using testing::press;

// A settings file as the program writes it, with lines of its own after the last flag.
std::string settings(const std::string& folder, const std::string& placement = "zentrieren",
                     const std::string& more = {}) {
    return placement + "\r\n" + folder +
           "\r\n 0 \r\n 0 \r\n 100 \r\n 100 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n" + more;
}

class Window : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing::make_application("window_test"); }

    void start(const std::string& more = {}, const std::string& placement = "zentrieren") {
        for (const char* n : {"a.txt", "b.txt", "c.txt"}) dir.touch(n);
        prog.touch("ravelin.ini", settings(dir.program_path(), placement, more));
        running = std::make_unique<WindowProgram>(prog.path());
        window = &running->window;
        ASSERT_TRUE(window->start());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    template <class W = QWidget>
    W* find(const char* name) const {
        return window->findChild<W*>(QString::fromUtf8(name));
    }
    // Every visible control's place, by name.
    std::map<QString, QRect> places() const {
        std::map<QString, QRect> out;
        for (QWidget* w :
             window->control_area()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisible() && !w->objectName().isEmpty()) out[w->objectName()] = w->geometry();
        return out;
    }
    void end_program() {
        QTest::mouseClick(find<QPushButton>("cmdzurück"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 3000);
    }

    ravelin::testing::TempDir prog;
    ravelin::testing::TempDir dir;
    std::unique_ptr<WindowProgram> running;
    MainWindow* window = nullptr;
};

TEST_F(Window, TheLaidOutSizeIsTheSmallestAndTheListsTakeTheExtraRoom) {
    start();
    QWidget* area = window->control_area();
    EXPECT_EQ(area->size(), QSize(px(7020), px(4305)));
    EXPECT_EQ(window->minimumSize(), window->size());
    const auto before = places();
    window->resize(window->width() + 300, window->height() + 200);
    QTRY_COMPARE(area->size(), QSize(px(7020) + 300, px(4305) + 200));
    const auto after = places();

    // The three lists grow, together by the whole extra width, each by the extra height.
    int grown = 0;
    for (const char* name : {"Dir1", "filebox", "listfehler"}) {
        const QRect b = before.at(name), a = after.at(name);
        EXPECT_EQ(a.height(), b.height() + 200) << name;
        EXPECT_GT(a.width(), b.width()) << name;
        grown += a.width() - b.width();
    }
    EXPECT_EQ(grown, 300);
    // The buttons and the counts keep their distance to the bottom right corner; the top strip
    // and the status line stay at the left.
    for (const char* name : {"cmdstart", "cmdzurück", "cmdvorschau", "xvony", "lblgesamt", "Label2",
                             "Label4", "lblinfo"})
        EXPECT_EQ(after.at(name).topLeft(), before.at(name).topLeft() + QPoint(300, 200)) << name;
    EXPECT_EQ(after.at("Statuszeile").topLeft(),
              before.at("Statuszeile").topLeft() + QPoint(0, 200));
    EXPECT_EQ(after.at("lblstatus").topLeft(), before.at("lblstatus").topLeft());
    // Nothing of the file list and the list of files not done lies under another control.
    EXPECT_LE(after.at("filebox").right(), after.at("listfehler").left());
    EXPECT_LE(after.at("Dir1").right(), after.at("filebox").left());

    // Smaller than laid out it does not get.
    window->resize(200, 100);
    QTRY_COMPARE(area->size(), QSize(px(7020), px(4305)));
    EXPECT_EQ(places(), before);
}

TEST_F(Window, AMaximisedWindowShowsTheListsLarge) {
    start();
    window->showMaximized();
    QTRY_VERIFY(window->isMaximized());
    QTRY_VERIFY(window->control_area()->width() > px(7020));
    const QRect files = find("filebox")->geometry();
    EXPECT_GT(files.width(), px(2520));
    const QRect start = find("cmdstart")->geometry();
    EXPECT_EQ(window->control_area()->width() - start.right(), px(7020) - px(4935 + 1005) + 1);
}

TEST_F(Window, TheSizeIsRememberedOnlyWhenTheUserChangedIt) {
    start();
    const std::string untouched = settings(dir.program_path());
    end_program();
    EXPECT_EQ(prog.read("ravelin.ini"), untouched) << "a window never resized adds nothing";

    running.reset();
    start();
    window->resize(window->width() + 150, window->height() + 90);
    QTRY_COMPARE(window->control_area()->width(), px(7020) + 150);
    end_program();
    EXPECT_EQ(prog.read("ravelin.ini"), untouched + " 618 \r\n 377 \r\n 0 \r\n");

    running.reset();
    running = std::make_unique<WindowProgram>(prog.path());
    window = &running->window;
    ASSERT_TRUE(window->start());
    window->show();
    QTRY_COMPARE(window->control_area()->size(), QSize(618, 377));
    EXPECT_GT(find("filebox")->width(), px(2520));
}

TEST_F(Window, AMaximisedWindowIsRememberedSo) {
    start(" 500 \r\n 300 \r\n 1 \r\n");
    QTRY_VERIFY(window->isMaximized());
    end_program();
    const std::string text = prog.read("ravelin.ini");
    EXPECT_TRUE(text.ends_with(" 500 \r\n 300 \r\n 1 \r\n")) << text;
}

// During a run the user moves the window: it stays there when the run has ended.
TEST_F(Window, TheWindowStaysWhereTheUserPutItDuringARun) {
    start({}, "alte Position");
    window->global().aktion = "grossbuchstaben";
    window->model().cmdstart.enabled = true;
    window->show_model();
    const QPoint moved = window->frameGeometry().topLeft() + QPoint(37, 23);
    QTimer::singleShot(0, [&] { window->move(moved); });
    QTest::mouseClick(find<QPushButton>("cmdstart"), Qt::LeftButton);
    EXPECT_EQ(dir.names(), (Names{"A.TXT", "B.TXT", "C.TXT"}));
    EXPECT_EQ(window->frameGeometry().topLeft(), moved);
    // "&Position merken" still takes it back to the remembered place.
    window->findChild<QAction*>("mnualtpos")->trigger();
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(px(100), px(100)));
}

// The folder tree's lines as shown, without their indent and open mark.
QStringList tree_lines(QListWidget* dir1) {
    QStringList out;
    for (int i = 0; i < dir1->count(); ++i)
        out << dir1->item(i)->text().trimmed().remove(QString::fromUtf8("\u25BE ")).trimmed();
    return out;
}

int tree_row(QListWidget* dir1, const QString& name) {
    return static_cast<int>(tree_lines(dir1).indexOf(name));
}

TEST_F(Window, ReturnAndSpaceOpenTheHighlightedFolder) {
    for (const char* sub : {"eins", "zwei"}) std::filesystem::create_directory(dir.path() / sub);
    dir.touch("eins/x.txt");
    dir.touch("zwei/y.txt");
    dir.touch("zwei/z.txt");
    start();
    auto* dir1 = find<QListWidget>("Dir1");
    auto* filebox = find<QListView>("filebox");
    dir1->setFocus();
    const struct {
        Qt::Key key;
        const char* folder;
        int files;
    } cases[] = {
        {Qt::Key_Return, "eins", 1}, {Qt::Key_Space, "zwei", 2}, {Qt::Key_Enter, "eins", 1}};
    for (const auto& c : cases) {
        const int row = tree_row(dir1, c.folder);
        ASSERT_GE(row, 0) << c.folder;
        // The arrow keys move the highlight there; the key opens it.
        while (dir1->currentRow() < row) press(Qt::Key_Down);
        while (dir1->currentRow() > row) press(Qt::Key_Up);
        EXPECT_NE(window->global().ordnerpfad, dir.program_path(std::string(c.folder) + "/"))
            << "the highlight alone opens nothing";
        press(c.key);
        EXPECT_EQ(window->global().ordnerpfad, dir.program_path(std::string(c.folder) + "/"));
        EXPECT_EQ(testing::row_count(filebox), c.files) << c.folder;
        EXPECT_EQ(dir1->currentItem()->text().trimmed(),
                  QString::fromUtf8("\u25BE ") + QString::fromUtf8(c.folder));
    }
    EXPECT_EQ(dir.names(), (Names{"a.txt", "b.txt", "c.txt", "eins", "zwei"}))
        << "Return on a folder starts nothing";
}

TEST_F(Window, AClickOnAFolderLeavesItsSiblingsListed) {
    for (const char* sub : {"eins", "zwei", "eins/unten"})
        std::filesystem::create_directory(dir.path() / sub);
    start();
    auto* dir1 = find<QListWidget>("Dir1");
    const auto click = [&](const char* name) {
        const int row = tree_row(dir1, name);
        ASSERT_GE(row, 0) << name;
        QTest::mouseClick(dir1->viewport(), Qt::LeftButton, {},
                          dir1->visualItemRect(dir1->item(row)).center());
    };
    click("eins");
    EXPECT_EQ(window->global().ordnerpfad, dir.program_path("eins/"));
    const QStringList lines = tree_lines(dir1);
    const auto at = [&](const char* n) { return lines.indexOf(n); };
    ASSERT_GE(at("unten"), 0) << lines.join('|').toStdString();
    ASSERT_GE(at("zwei"), 0) << "the sibling stays: " << lines.join('|').toStdString();
    EXPECT_LT(at("eins"), at("unten"));
    EXPECT_LT(at("unten"), at("zwei"));
    click("zwei");
    EXPECT_EQ(window->global().ordnerpfad, dir.program_path("zwei/"));
    EXPECT_GE(tree_row(dir1, "unten"), 0) << "the folder opened before stays open";
}

TEST_F(Window, MovingToAnotherFolderClearsTheLastRunsCounts) {
    std::filesystem::create_directory(dir.path() / "anders");
    start();
    window->global().aktion = "grossbuchstaben";
    window->model().cmdstart.enabled = true;
    window->model().listfehler.items = {"alt.txt"};
    window->show_model();
    QTest::mouseClick(find<QPushButton>("cmdstart"), Qt::LeftButton);
    ASSERT_EQ(find<QLabel>("xvony")->text(), "3");
    // Back to the same folder: the counts stay.
    ASSERT_TRUE(window->open_folder(QString::fromStdString(dir.path().string())));
    EXPECT_EQ(find<QLabel>("xvony")->text(), "3");
    auto* dir1 = find<QListWidget>("Dir1");
    const int row = tree_row(dir1, "anders");
    ASSERT_GE(row, 0);
    QTest::mouseClick(dir1->viewport(), Qt::LeftButton, {},
                      dir1->visualItemRect(dir1->item(row)).center());
    EXPECT_EQ(window->global().ordnerpfad, dir.program_path("anders/"));
    EXPECT_EQ(find<QLabel>("xvony")->text(), "");
    EXPECT_EQ(find<QListWidget>("listfehler")->count(), 0);
}

// The session manager's request to save before the session ends, as the platform sends it. The
// manager itself is the platform's own object, which no test can make: the window's handler
// takes no argument, so the signal is sent with a stand-in that nothing reads.
void send_commit_data_request() {
    const QMetaMethod signal = QMetaMethod::fromSignal(&QGuiApplication::commitDataRequest);
    alignas(void*) char stand_in[64] = {};
    void* args[] = {nullptr, stand_in};
    QMetaObject::activate(qApp, signal.methodIndex(), args);
}

// The desktop session ends while the window is open: it ends as the End command ends it,
// settings written and marker removed, with no box in the way, and even in the middle of a run.
class SessionEnd : public Window, public ::testing::WithParamInterface<const char*> {};

TEST_P(SessionEnd, EndsTheProgramAsTheEndCommandDoes) {
    start();
    const auto watch = end_on_signals(*window);
    ASSERT_TRUE(prog.exists("gestartet.ktr"));
    std::filesystem::remove(prog.path() / "ravelin.ini");
    window->global().aktion = "grossbuchstaben";
    window->model().cmdstart.enabled = true;
    window->show_model();
    testing::Boxes no_box;  // any box fails the test
    const std::string way = GetParam();
    // The session ends while the run works on its first file.
    QTimer::singleShot(0, [&] {
        if (way == "Sitzungsverwaltung") send_commit_data_request();
        if (way == "SIGTERM") ::raise(SIGTERM);
        if (way == "SIGHUP") ::raise(SIGHUP);
    });
    QTest::mouseClick(find<QPushButton>("cmdstart"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 3000);
    EXPECT_FALSE(prog.exists("gestartet.ktr"));
    EXPECT_EQ(prog.read("ravelin.ini"), settings(dir.program_path()));
    // A signal reaches the window at the run's next look at the event loop, which three files
    // may not give.
    if (way == "Sitzungsverwaltung")
        EXPECT_NE(dir.names(), (Names{"A.TXT", "B.TXT", "C.TXT"})) << "the run stopped";
}

INSTANTIATE_TEST_SUITE_P(Ways, SessionEnd,
                         ::testing::Values("Sitzungsverwaltung", "SIGTERM", "SIGHUP"));

// A file not done because its new name is taken: its entry's tooltip and, once picked, the
// status line say so and name the file that has the name.
TEST_F(Window, AFileNotDoneSaysWhyAndWhoHasTheName) {
    dir.touch("A.TXT");
    start();
    window->global().aktion = "grossbuchstaben";
    window->model().cmdstart.enabled = true;
    window->show_model();
    QTest::mouseClick(find<QPushButton>("cmdstart"), Qt::LeftButton);
    auto* list = find<QListWidget>("listfehler");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "a.txt");
    const QString why = QString::fromUtf8(
        "geht nicht: Name schon vergeben (auch anders geschrieben) \u2013 von \u201EA.TXT\u201C");

    const QPoint at = list->visualItemRect(list->item(0)).center();
    QHelpEvent hover(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &hover);
    EXPECT_EQ(QToolTip::text(), why);
    QToolTip::hideText();

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(find<QLabel>("Statuszeile")->text(), why);
}

// Files handed over by the file manager or dropped on the window: "manuell" with exactly those
// of the first file's folder selected; a notice names the rest, which take no part in a run.
TEST_F(Window, FilesHandedOverAreTheManualSelection) {
    std::filesystem::create_directory(dir.path() / "anders");
    dir.touch("anders/d.txt");
    start();
    const QString in = QString::fromStdString(dir.path().string());
    QString notice;
    testing::Boxes boxes;
    boxes.answer("OK", [&](QMessageBox* b) { notice = b->text(); });
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(in + "/anders/d.txt"), QUrl::fromLocalFile(in + "/c.txt"),
                  QUrl::fromLocalFile(in + "/a.txt")});
    auto* filebox = find<QListView>("filebox");
    const QPoint at = filebox->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(filebox, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(filebox, &dropped);
    EXPECT_TRUE(dropped.isAccepted());

    EXPECT_EQ(window->global().ordnerpfad, dir.program_path("anders/"))
        << "the first file's folder";
    EXPECT_EQ(window->global().auswahl, "manuell");
    EXPECT_EQ(find<QLabel>("lblauswahl")->text(), "Manuell");
    ASSERT_EQ(testing::selected_texts(filebox).size(), 1);
    EXPECT_EQ(testing::selected_texts(filebox).front(), "d.txt");
    EXPECT_EQ(find<QLabel>("lblgesamt")->text(), "1");
    EXPECT_TRUE(notice.contains(in + "/c.txt")) << notice.toStdString();
    EXPECT_TRUE(notice.contains(in + "/a.txt")) << notice.toStdString();

    // Handed over from the folder shown: exactly those take part in the run.
    ASSERT_TRUE(window->hand_over({in + "/a.txt", in + "/c.txt"}));
    EXPECT_EQ(window->global().ordnerpfad, dir.program_path());
    EXPECT_EQ(testing::selected_texts(filebox).size(), 2);
    window->global().aktion = "grossbuchstaben";
    window->model().cmdstart.enabled = true;
    window->show_model();
    QTest::mouseClick(find<QPushButton>("cmdstart"), Qt::LeftButton);
    EXPECT_EQ(dir.names(), (Names{"A.TXT", "C.TXT", "anders", "b.txt"}));
}

TEST_F(Window, TheTitleBarsCloseButtonStillAnswersWithTheBox) {
    start();
    testing::Boxes boxes;
    boxes.answer("OK");
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(prog.exists("gestartet.ktr"));
}

}  // namespace
}  // namespace ravelin::qt
