// The history window as a user drives it: five runs started with the Start button, the window
// opened through its menu entry, the oldest run chosen with the mouse and the button pressed:
// every name and every byte comes back. F1 opens the window's help topic.

#include "qt/history_window.hpp"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <filesystem>

#include "engine/global.hpp"
#include "qt/help_viewer.hpp"
#include "qt/main_window.hpp"
#include "testing/temp_dir.hpp"
#include "testing/tree_snapshot.hpp"
#include "tests/qt/qt_test_support.hpp"
#include "tests/qt/window_program.hpp"
#include "ui/browser.hpp"

namespace ravelin::qt {
namespace {

namespace fs = std::filesystem;
namespace a = engine::aktion_code;
using namespace std::string_view_literals;

// Drives real runs over a folder of oddly named files and judges them by comparing snapshots of
// the tree. The constructor fills the folder and takes the snapshot "before" while no run has
// happened yet, then opens the window on it. A test calls start() once for each run it wants, so
// that the history has rows, then open_history(), and works the table and the button with the
// mouse. A tree equal to "before" means that every run was taken back.
class HistoryWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing::make_application("history_window_test"); }

    HistoryWindowTest() {
        // Without the help file in the program folder the viewer opens with an empty anchor, and
        // the F1 check on the topic would fail.
        fs::copy_file(fs::path(RAVELIN_SOURCE_DIR) / "assets" / "ravelin.hlp",
                      prog.path() / "ravelin.hlp");
        // Each content carries the file's own first name, so two files that came back under each
        // other's names would differ from before. "Case" and "case" need a file system that tells
        // them apart; in capitals both would be CASE, so the runs also meet names that collide.
        for (const std::string n :
             {std::string("Äpfel und Birnen.txt"sv), std::string("straße.TXT"sv),
              std::string("a b  c"), std::string("Case"), std::string("case"),
              std::string(".versteckt"), std::string("archiv.tar.gz"), std::string("x")})
            dir.touch(n, "inhalt " + n);
        before = ravelin::testing::tree_snapshot(dir.path());
        program = std::make_unique<WindowProgram>(prog.path());
        window = &program->window;
        EXPECT_EQ(ui::set_dir1_path(window->model(), dir.program_path()), host::err::ok);
        window->global().klang_an = 0;
        window->show_model();
        window->show();
        QApplication::setActiveWindow(window);
    }

    // Puts the action straight into the settings instead of choosing it in the menu. Both texts
    // are written on every call, so the "v_" of one run does not reach the next. The click is
    // handled before this returns, so a test can look at the disk at once.
    void start(std::string_view aktion, const char* davor = "", const char* dahinter = "") {
        window->global().aktion = std::string(aktion);
        window->global().zeichen_davor = davor;
        window->global().zeichen_dahinter = dahinter;
        // A disabled button ignores clicks; show_model() carries this flag from the model to the
        // button.
        window->model().cmdstart.enabled = true;
        window->show_model();
        QTest::mouseClick(window->findChild<QPushButton*>("cmdstart"), Qt::LeftButton);
    }

    // Uses EXPECT, since ASSERT cannot leave a function that returns a value; callers therefore
    // check the result for null before using it.
    HistoryDialog* open_history() {
        QAction* entry = window->findChild<QAction*>("mnuverlauf");
        EXPECT_NE(entry, nullptr);
        QMenuBar* bar = window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(entry).center());
        auto* dialog = window->findChild<HistoryDialog*>("frmverlauf");
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog != nullptr && dialog->isVisible());
        return dialog;
    }

    ravelin::testing::TempDir prog;
    ravelin::testing::TempDir dir;
    ravelin::testing::TreeSnapshot before;
    // Declared after the folders and so destroyed before them; window points into it and is valid
    // only as long as it lives.
    std::unique_ptr<WindowProgram> program;
    MainWindow* window = nullptr;
};

TEST_F(HistoryWindowTest, TheOldestRunChosenWithTheMouseTakesBackAllFive) {
    start(a::grossbuchstaben);
    start(a::leerzeichen);
    start(a::vorsetzen, "v_");
    start(a::anhängen, "", "_h");
    start(a::kleinbuchstaben);
    // Without this check, runs that renamed nothing would pass the final comparison too.
    ASSERT_NE(ravelin::testing::tree_snapshot(dir.path()), before);

    HistoryDialog* dialog = open_history();
    ASSERT_NE(dialog, nullptr);
    auto* table = dialog->findChild<QTableView*>("run_list");
    auto* button = dialog->findChild<QPushButton*>("take_back_button");
    ASSERT_EQ(table->model()->rowCount(), 5);
    // The newest run stands first: the last one started is row 0, the first of the five is row 4.
    EXPECT_EQ(table->model()->index(0, 1).data().toString(), "Kleinbuchstaben");
    EXPECT_FALSE(button->isEnabled());

    // Every column shows its header and its texts whole, with room beside them.
    constexpr int kRoom = 12;
    QTest::qWait(50);
    const QFontMetrics metrics = table->fontMetrics();
    // Stops before the last column, whose width is not checked.
    for (int c = 0; c + 1 < table->model()->columnCount(); ++c) {
        const int width = table->columnWidth(c);
        // Header and cells are measured each in their own font: a text 60 pixels wide needs a
        // column of at least 72.
        EXPECT_GE(width, kRoom + table->horizontalHeader()->fontMetrics().horizontalAdvance(
                                     table->model()->headerData(c, Qt::Horizontal).toString()))
            << "column " << c;
        for (int r = 0; r < 5; ++r)
            EXPECT_GE(width, kRoom + metrics.horizontalAdvance(
                                         table->model()->index(r, c).data().toString()))
                << "column " << c << " row " << r;
    }
    // Saves a picture only when the variable is set; the test's result does not depend on it.
    if (const char* shot = std::getenv("RAVELIN_HISTORY_SCREENSHOT"))
        dialog->grab().save(QString::fromLocal8Bit(shot));

    // F1 in the window opens its topic.
    table->setFocus();
    QTest::keyClick(table, Qt::Key_F1);
    auto* viewer = window->findChild<HelpViewer*>("hilfe");
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->anchor(), QString("t%1").arg(ui::kHistoryHelpTopic));
    viewer->close();

    // visualRect() counts from the viewport's corner, so the click has to go to the viewport and
    // not to the table.
    const QRect oldest = table->visualRect(table->model()->index(4, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, oldest.center());
    ASSERT_TRUE(button->isEnabled());
    {
        // The answer is laid ready before the click, because the question comes up while the click
        // is still being handled.
        testing::Boxes boxes;
        boxes.answer("Ja");
        QTest::mouseClick(button, Qt::LeftButton);
    }

    EXPECT_EQ(ravelin::testing::tree_snapshot(dir.path()), before);
    EXPECT_EQ(table->model()->rowCount(), 0);
    EXPECT_FALSE(window->findChild<QAction*>("mnuundo")->isEnabled());
}

// "bis hierhin zurücknehmen" with the mouse: the question comes once with the numbers of runs
// and renames; Nein leaves everything, Ja takes the runs back, the window says how it went and
// the main window's "geändert:" counts the names that came back.
TEST_F(HistoryWindowTest, BisHierhinAsksOnceThenSaysHowManyNamesCameBack) {
    start(a::grossbuchstaben);
    start(a::vorsetzen, "v_");
    start(a::anhängen, "", "_h");
    const auto renamed = ravelin::testing::tree_snapshot(dir.path());
    HistoryDialog* dialog = open_history();
    ASSERT_NE(dialog, nullptr);
    auto* table = dialog->findChild<QTableView*>("run_list");
    auto* button = dialog->findChild<QPushButton*>("take_back_button");
    auto* result = dialog->findChild<QLabel*>("result_label");
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(table->model()->rowCount(), 3);
    int renames = 0;
    for (int r = 0; r < 3; ++r) renames += table->model()->index(r, 3).data().toString().toInt();
    // One run gives each of the eight files at most one new name, so a sum above 10 needs at least
    // two runs. A cell that is not a number would add 0.
    ASSERT_GT(renames, 10);
    const QString question = QString("3 Läufe mit %1 Umbenennungen zurücknehmen?").arg(renames);

    const QRect oldest = table->visualRect(table->model()->index(2, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, oldest.center());
    {
        testing::Boxes boxes;
        boxes.answer("Nein", [&](QMessageBox* box) { EXPECT_EQ(box->text(), question); });
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(ravelin::testing::tree_snapshot(dir.path()), renamed);
    EXPECT_EQ(table->model()->rowCount(), 3);

    // The rectangle still fits, as Nein left all three rows in place.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, oldest.center());
    {
        testing::Boxes boxes;
        boxes.answer("Ja", [&](QMessageBox* box) { EXPECT_EQ(box->text(), question); });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(boxes.answered(), 1u) << "asked once";
    }
    EXPECT_EQ(ravelin::testing::tree_snapshot(dir.path()), before);
    EXPECT_EQ(table->model()->rowCount(), 0);
    EXPECT_TRUE(result->isVisible());
    // Counts renames, not files: a file renamed by all three runs counts three times.
    EXPECT_EQ(result->text(),
              QString("%1 Namen zurückbenannt, 0 nicht zurückbenannt.").arg(renames));
    EXPECT_EQ(window->findChild<QLabel*>("xvony")->text(), QString::number(renames));
}

// The entry's letter is its own: no two entries of the menu bar share one.
TEST_F(HistoryWindowTest, NoTwoEntriesOfTheMenuBarShareALetter) {
    std::vector<QChar> letters;
    for (QAction* entry : window->menuBar()->actions()) {
        const QString text = entry->text();
        const qsizetype amp = text.indexOf('&');
        // Entries without a letter after the ampersand are passed over. In "Ver&lauf…" the
        // ampersand is at 3 and the letter is the l at 4; small letters make &M and &m count as
        // the same.
        if (amp < 0 || amp + 1 >= text.size()) continue;
        const QChar letter = text[amp + 1].toLower();
        EXPECT_EQ(std::count(letters.begin(), letters.end(), letter), 0) << text.toStdString();
        letters.push_back(letter);
    }
    EXPECT_EQ(window->findChild<QAction*>("mnuverlauf")->text(), QString::fromUtf8("Ver&lauf…"));
}

}  // namespace
}  // namespace ravelin::qt
