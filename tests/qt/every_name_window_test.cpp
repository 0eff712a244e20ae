// The window over names in many scripts, as a user works it: the file list, the preview and the
// history window show every name as it is (a name that is not UTF-8 with its odd bytes escaped),
// the capitals chosen through the menu rename every one on disk, and the input dialog takes
// characters typed beyond Windows-1252. Each folder also holds a Windows-1252 name beside them,
// so that a failure tells the names apart from the way the test works the window.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "host/text/escape.hpp"
#include "qt/history_window.hpp"
#include "qt/main_window.hpp"
#include "qt/preview_window.hpp"
#include "qt/qt_view.hpp"
#include "testing/temp_dir.hpp"
#include "tests/qt/qt_test_support.hpp"
#include "tests/qt/window_program.hpp"
#include "ui/browser.hpp"

namespace ravelin::qt {
namespace {

namespace fs = std::filesystem;
using testing::press;

// A file's name on disk and the name the capitals give it.
struct Name {
    std::string name;
    std::string capitals;
};

const std::vector<Name> kCorpus = {
    {"Straße.txt", "STRAßE.TXT"},  // Windows-1252 holds it
    {"Dvořák 1.mp3", "DVOŘÁK 1.MP3"},
    {"Москва.txt", "МОСКВА.TXT"},
    {"東京 2.txt", "東京 2.TXT"},
    {"smile 😀.txt", "SMILE 😀.TXT"},
    {"e\u0301te\u0301.txt", "E\u0301TE\u0301.TXT"},  // e and a combining accent
    {"bad\xff.txt", "BAD\xff.TXT"},                  // not UTF-8: its byte kept
};

// A name as the window shows it: its text, a byte that is not UTF-8 as \xNN.
QString shown(const std::string& bytes) {
    return QString::fromStdString(host::utf8::escape_for_output(bytes));
}

// A name in a test's messages.
std::string printed(const std::string& bytes) {
    return host::utf8::escape_for_output(bytes);
}

// A path as the program holds it: the form the window makes of a text it is given.
std::string held(const std::string& utf8) {
    return from_qstring(QString::fromStdString(utf8));
}

class EveryName : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing::make_application("every_name_window_test"); }

    // Opens the window over a new folder below dir holding files with these names.
    void open(const std::string& folder, const std::vector<std::string>& names) {
        at = dir.path() / folder;
        fs::create_directories(at);
        for (const std::string& n : names) std::ofstream(at / n) << "inhalt";
        running.reset();
        running = std::make_unique<WindowProgram>(prog.path());
        window = &running->window;
        window->global().warn_an = 0;
        window->global().klang_an = 0;
        ASSERT_EQ(ui::set_dir1_path(window->model(), held(at.string() + "/")), host::err::ok);
        window->show_model();
        window->show();
        window->activateWindow();
        activate();
        filebox = window->findChild<QListView*>("filebox");
    }
    // The window takes the keys again once a menu or a form has closed.
    void activate() {
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // Opens a menu of the bar with Alt and its mnemonic, then chooses an item by its mnemonic.
    void choose(Qt::Key menu, Qt::Key item) {
        activate();
        press(menu, Qt::AltModifier);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the menu did not open";
        press(item);
        activate();
    }
    // The history window's newest row: the capitals run in the test folder, shown exactly.
    void expect_capitals_run_in_history() {
        activate();
        QTableView* table = history();
        ASSERT_NE(table, nullptr) << "the history window did not open";
        ASSERT_GE(table->model()->rowCount(), 1);
        EXPECT_EQ(table->model()->index(0, 1).data().toString().toStdString(), "Grossbuchstaben");
        EXPECT_EQ(table->model()->index(0, 2).data().toString().toStdString(),
                  printed(at.string() + "/"));
    }
    [[nodiscard]] bool on_disk(const std::string& name) const {
        std::error_code ec;
        return fs::exists(fs::symlink_status(at / name, ec));
    }
    [[nodiscard]] QStringList listed() const {
        QStringList out;
        for (int r = 0; r < testing::row_count(filebox); ++r) out << testing::row_text(filebox, r);
        return out;
    }
    // The history window opened with a click on its entry of the menu bar.
    QTableView* history() {
        QMenuBar* bar = window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(window->findChild<QAction*>("mnuverlauf")).center());
        auto* dialog = window->findChild<HistoryDialog*>("frmverlauf");
        return dialog != nullptr && dialog->isVisible() ? dialog->findChild<QTableView*>("run_list")
                                                        : nullptr;
    }

    ravelin::testing::TempDir prog;
    ravelin::testing::TempDir dir;
    fs::path at;
    std::unique_ptr<WindowProgram> running;
    MainWindow* window = nullptr;
    QListView* filebox = nullptr;
};

// Types text key by key as a keyboard with the characters on its keys does: QTest's own typing
// knows the Latin-1 characters only.
void type_into(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
}

// Plays the user in a form while it shows (a timer, so that it works inside the form's wait); a
// form still open after a while is closed, so that a failing test cannot hang.
void while_shown(QWidget* form, std::function<void()> user) {
    QTimer::singleShot(0, form, std::move(user));
    QTimer::singleShot(5000, form, [form] {
        if (form->isVisible()) {
            ADD_FAILURE() << "the form stayed open";
            form->hide();
        }
    });
}

TEST_F(EveryName, TheListThePreviewAndTheHistoryShowEveryNameAndTheCapitalsRenameIt) {
    std::vector<std::string> names;
    for (const Name& n : kCorpus) names.push_back(n.name);
    ASSERT_NO_FATAL_FAILURE(open("Musik Straße", names));

    const QStringList rows = listed();
    EXPECT_EQ(rows.size(), static_cast<qsizetype>(kCorpus.size()));
    for (const Name& n : kCorpus)
        EXPECT_TRUE(rows.contains(shown(n.name)))
            << printed(n.name) << " not among: " << rows.join(" | ").toStdString();

    ASSERT_NO_FATAL_FAILURE(choose(Qt::Key_M, Qt::Key_G));  // "&Manipulationen", "&Grossbuchstaben"
    // The preview, opened with F5: each old name beside its new one; its Start runs.
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* w = dynamic_cast<PreviewWindow*>(QApplication::activeModalWidget());
        if (w == nullptr || !w->isVisible() || seen) return;
        seen = true;
        const QAbstractItemModel* t = w->table()->model();
        QStringList old_names;
        for (int r = 0; r < t->rowCount(); ++r) old_names << t->index(r, 0).data().toString();
        for (const Name& n : kCorpus) {
            const int r = static_cast<int>(old_names.indexOf(shown(n.name)));
            EXPECT_GE(r, 0) << printed(n.name)
                            << " not among: " << old_names.join(" | ").toStdString();
            if (r >= 0) {
                EXPECT_EQ(t->index(r, 1).data().toString().toStdString(), printed(n.capitals))
                    << printed(n.name);
            }
        }
        QTest::mouseClick(w->findChild<QPushButton*>("cmdstart"), Qt::LeftButton);
    });
    poll.start(10);
    window->findChild<QPushButton*>("cmdstart")->setFocus();
    press(Qt::Key_F5);
    poll.stop();
    ASSERT_TRUE(seen) << "the preview did not open";
    for (const Name& n : kCorpus) {
        EXPECT_TRUE(on_disk(n.capitals))
            << printed(n.name) << " not renamed to " << printed(n.capitals);
        EXPECT_FALSE(on_disk(n.name)) << printed(n.name);
    }

    expect_capitals_run_in_history();
}

// A folder whose own name Windows-1252 cannot hold: its run is listed under its name.
TEST_F(EveryName, TheHistoryShowsAFolderNamedBeyondWindows1252) {
    ASSERT_NO_FATAL_FAILURE(open("Dvořák Москва", {"a.txt"}));
    ASSERT_NO_FATAL_FAILURE(choose(Qt::Key_M, Qt::Key_G));
    QTest::mouseClick(window->findChild<QPushButton*>("cmdstart"), Qt::LeftButton);
    EXPECT_TRUE(on_disk("A.TXT"));
    expect_capitals_run_in_history();
}

// What the user types in the input dialog is put before every name, also beyond Windows-1252.
TEST_F(EveryName, TheInputDialogTakesWhatIsTypedAndTheRunPutsItBeforeTheNames) {
    int folder = 0;
    for (const std::string prefix : {"ä_", "ř_"}) {
        SCOPED_TRACE(prefix);
        ASSERT_NO_FATAL_FAILURE(
            open("ordner " + std::to_string(++folder), {"Straße.txt", "Dvořák 1.mp3"}));
        auto* dialog = window->findChild<QDialog*>("frminput");
        auto* upper = dialog->findChild<QLineEdit*>("txtoben");
        while_shown(dialog, [&] {
            type_into(upper, QString::fromStdString(prefix));
            EXPECT_EQ(upper->text().toStdString(), prefix);
            QTest::keyClick(upper, Qt::Key_Return);
        });
        ASSERT_NO_FATAL_FAILURE(choose(Qt::Key_M, Qt::Key_O));  // "Zeichen dav&orsetzen"
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(window->findChild<QLabel*>("lblinfo")->text().toStdString(),
                  prefix + "DATEINAME");
        QTest::mouseClick(window->findChild<QPushButton*>("cmdstart"), Qt::LeftButton);
        for (const std::string name : {"Straße.txt", "Dvořák 1.mp3"})
            EXPECT_TRUE(on_disk(prefix + name)) << prefix + name;
    }
}

}  // namespace
}  // namespace ravelin::qt
