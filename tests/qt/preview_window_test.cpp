// The preview window driven as a user does: its table over the plan, the counts, the filter
// check box, Start, Schließen, Escape and F1; and the button and key that open it, put on a
// window with a Start button.

#include "qt/preview_window.hpp"
#include "tests/qt/window_program.hpp"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "engine/global.hpp"
#include "host/text/text.hpp"
#include "qt/help_topic.hpp"
#include "qt/main_window.hpp"
#include "qt/qt_view.hpp"
#include "testing/temp_dir.hpp"
#include "tests/qt/qt_test_support.hpp"
#include "ui/browser.hpp"

namespace ravelin::qt {
namespace {

using namespace std::string_view_literals;
using engine::FileFate;
using engine::FileOutcome;
using engine::NotDoneReason;

// Tests the preview at three levels: the dialog alone over a plan made by hand, the button and F5
// key on a bare window, and the whole path from the main window to renamed files. The fixture
// holds no state of its own; each test builds its plan, window or folders itself.
class PreviewWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing::make_application("preview_window_test"); }

    // A folder with conflicts: a name taken in other capitals, a hidden result, a file of the
    // program's own, a name without a Windows-1252 form.
    static engine::Plan conflicts() {
        // The sink writes into plan, and the order of the calls is the order of the table's rows,
        // which the tests address by number. Of the seven entries, rows 0, 3 and 6 are renamed,
        // row 2 is unchanged, and rows 1, 4 and 5 are not done. Adding or moving an entry means
        // adjusting the counts and row numbers in the tests.
        engine::Plan plan;
        engine::PlanSink sink(plan);
        const std::string d = "/home/u/Fotos/";
        sink.entry({d + "apfel.txt", "APFEL.TXT", false, FileFate::renamed});
        sink.entry(
            {d + "Apfel.TXT", "APFEL.TXT", false, FileFate::not_done, NotDoneReason::name_taken});
        sink.entry({d + "BIRNE.TXT", "BIRNE.TXT", false, FileFate::unchanged});
        sink.entry({d + std::string("Maß und Zahl.doc"sv), std::string("MAß UND ZAHL.DOC"sv), false,
                    FileFate::renamed});
        sink.entry({d + "_x", "._x", false, FileFate::not_done, NotDoneReason::would_hide});
        sink.entry(
            {d + "??.txt", "??.TXT", false, FileFate::not_done, NotDoneReason::not_renamable});
        sink.entry({d + "Urlaub", "URLAUB", true, FileFate::renamed});
        return plan;
    }

    // Rows are those of the view's current model, so they count what is shown: with the filter on,
    // row 0 is the plan's entry 1, Apfel.TXT.
    static QString cell(QTableView* t, int row, int column, int role = Qt::DisplayRole) {
        return t->model()->index(row, column).data(role).toString();
    }
};

TEST_F(PreviewWindowTest, ShowsThePlanAndTheFilterHidesWhatGoes) {
    const engine::Plan plan = conflicts();
    int help = 0;
    PreviewWindow w(plan, "/home/u/Fotos/", [&](int topic) { help = topic; });
    w.show();
    // The window must be on screen before the clicks and before the column widths are measured
    // further down.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), "Vorschau");
    auto* counts = w.findChild<QLabel*>("lblanzahlen");
    ASSERT_NE(counts, nullptr);
    // The three numbers add up to the seven entries: 3 + 1 + 3.
    EXPECT_EQ(counts->text(), "3 werden umbenannt, 1 bleiben, 3 gehen nicht");

    QTableView* t = w.table();
    ASSERT_EQ(t->model()->rowCount(), 7);
    EXPECT_EQ(t->model()->headerData(2, Qt::Horizontal).toString(), "Was geschieht");
    EXPECT_EQ(cell(t, 0, 0), "apfel.txt");
    EXPECT_EQ(cell(t, 0, 1), "APFEL.TXT");
    EXPECT_EQ(cell(t, 0, 2), "wird umbenannt");
    EXPECT_EQ(cell(t, 3, 0), QString::fromUtf8("Maß und Zahl.doc"));
    EXPECT_TRUE(cell(t, 1, 2).startsWith("geht nicht: Name schon vergeben"));
    // Rows not done are marked; the others are not.
    EXPECT_TRUE(t->model()->index(1, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(t->model()->index(0, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(t->model()->index(1, 2).data(Qt::DecorationRole).isNull());

    auto* only = w.findChild<QCheckBox*>("chknurfehler");
    ASSERT_NE(only, nullptr);
    // Clicks 8 pixels from the left edge, on the box itself. A check box reacts on its box and
    // caption, and the widget's centre may lie on neither.
    QTest::mouseClick(only, Qt::LeftButton, {}, QPoint(8, only->height() / 2));
    ASSERT_EQ(t->model()->rowCount(), 3);
    // The plan's entries 1, 4 and 5 move up to rows 0, 1 and 2, so the order is kept under the
    // filter.
    EXPECT_EQ(cell(t, 0, 0), "Apfel.TXT");
    EXPECT_EQ(cell(t, 2, 0), "??.txt");
    only->setFocus();
    // Space toggles the focused check box back, which tries the keyboard path and restores all
    // seven rows for the width check.
    QTest::keyClick(only, Qt::Key_Space);
    EXPECT_EQ(t->model()->rowCount(), 7);

    // Every cell's text fits its column: nothing is cut off.
    for (int row = 0; row < t->model()->rowCount(); ++row)
        for (int column = 0; column < 3; ++column) {
            const QModelIndex i = t->model()->index(row, column);
            // Room in pixels for an icon where the cell has one; another 8 are added for margins.
            // A text 100 pixels wide thus needs 132 with an icon and 108 without.
            const int icon = i.data(Qt::DecorationRole).isNull() ? 0 : 24;
            EXPECT_LE(t->fontMetrics().horizontalAdvance(i.data().toString()) + icon + 8,
                      t->visualRect(i).width())
                << row << "," << column;
        }

    t->setFocus();
    // The key goes to the table, not to the window, so this also shows that F1 and Escape work
    // while a child widget has the focus.
    QTest::keyClick(t, Qt::Key_F1);
    EXPECT_EQ(help, kPreviewHelpTopic);
    QTest::keyClick(t, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.start_pressed());
    // Works although Escape has just hidden the window: the helper asks whether a label is visible
    // relative to its root, not whether it is on screen.
    testing::expect_labels_fit(&w, "Vorschau");

    // Where asked, the window is grabbed as it looks (RAVELIN_SCREENSHOT=path.png).
    if (const char* shot = std::getenv("RAVELIN_SCREENSHOT")) {
        // A fresh window is grabbed, because the first one has been closed by now.
        PreviewWindow again(plan, "/home/u/Fotos/", {});
        again.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
        EXPECT_TRUE(again.grab().save(QString::fromLocal8Bit(shot)));
    }
}

TEST_F(PreviewWindowTest, StartAndSchliessenClose) {
    const engine::Plan plan = conflicts();
    PreviewWindow w(plan, "", {});
    w.show();
    auto* start = w.findChild<QPushButton*>("cmdstart");
    auto* close = w.findChild<QPushButton*>("cmdschliessen");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(start->text(), "&Start");
    EXPECT_EQ(close->text(), QString::fromUtf8("Schließen"));
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.start_pressed());
    // Closing hides the dialog without destroying it, so the same object can be shown again.
    // Schließen is tried first: start_pressed() has to be still false after it, which could not be
    // seen once Start had set it.
    w.show();
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.start_pressed());
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

// The button beside Start and F5 open the preview, only while Start is enabled.
TEST_F(PreviewWindowTest, ButtonAndF5OnAWindowWithAStartButton) {
    // A bare QMainWindow stands in for the program's window, and the callback counts instead of
    // opening a dialog, so the button and its keys are tested without a modal wait.
    QMainWindow window;
    auto* area = new QWidget(&window);
    window.setCentralWidget(area);
    window.resize(480, 300);
    auto* start = new QPushButton("&Start", area);
    start->setObjectName("cmdstart");
    start->setGeometry(329, 256, 67, 25);
    int opened = 0;
    QPushButton* button = install_preview_button(&window, start, [&] { ++opened; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Shortcuts and mnemonics reach the active window, and press() sends its keys to the focused
    // widget. Both have to be settled before the first key.
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    start->setFocus();

    ASSERT_EQ(area->findChild<QPushButton*>("cmdvorschau"), button);
    EXPECT_EQ(button->text(), "V&orschau");
    EXPECT_EQ(button->property(kHelpTopic).toInt(), kPreviewHelpTopic);
    EXPECT_EQ(button->y(), start->y());
    // The new button must end at or before x = 329, where Start begins, and share its top edge at
    // 256.
    EXPECT_LE(button->geometry().right(), start->x());
    testing::expect_labels_fit(&window, "frm2");

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    // The mnemonic presses the button as a click would, shown for a moment first.
    testing::press(Qt::Key_O, Qt::AltModifier);
    // Waits up to 50 times 10 ms for the delayed click and leaves the loop as soon as it has come.
    for (int i = 0; i < 50 && opened < 2; ++i) QTest::qWait(10);
    EXPECT_EQ(opened, 2);
    testing::press(Qt::Key_F5);
    EXPECT_EQ(opened, 3);

    start->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    testing::press(Qt::Key_F5);
    testing::press(Qt::Key_O, Qt::AltModifier);
    QTest::mouseClick(button, Qt::LeftButton);
    // A mnemonic's click arrives late, so the count is read after a pause; checked at once, it
    // would be 3 even if a click were still on its way.
    QTest::qWait(300);
    EXPECT_EQ(opened, 3);
    start->setEnabled(true);
    EXPECT_TRUE(button->isEnabled());
}

// Runs look at the preview once it has opened (polling, so that it works inside its modal wait).
class OnPreview {
  public:
    // The callback captures this, so the object must stay in place while the timer runs; the timer
    // is a member, and its connection ends with it. The look passed in has to close the preview,
    // or the click or key that opened it does not return.
    explicit OnPreview(std::function<void(PreviewWindow*)> look) : look_(std::move(look)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The cast gives null when no modal window is open or when it is another kind of
            // dialog; the timer then simply tries again 10 ms later.
            auto* w = dynamic_cast<PreviewWindow*>(QApplication::activeModalWidget());
            if (w == nullptr || !w->isVisible() || seen_) return;
            // Set before the call, because look_ may process events and let the timer fire again;
            // the preview is thus looked at once per object.
            seen_ = true;
            look_(w);
        });
        timer_.start(10);
    }
    // Tests check this after the modal wait: if no preview had opened, the expectations inside the
    // look would never have run and the test would pass unnoticed.
    [[nodiscard]] bool seen() const { return seen_; }

  private:
    std::function<void(PreviewWindow*)> look_;
    QTimer timer_;
    bool seen_ = false;
};

TEST_F(PreviewWindowTest, OnTheMainWindowF5AndTheButtonShowThePlanAndItsStartRuns) {
    ravelin::testing::TempDir prog;
    ravelin::testing::TempDir dir;
    // b.txt and B.TXT differ just in their capitals, so the test needs a case-sensitive file
    // system. Upper-casing b.txt meets a name already taken.
    for (const char* n : {"a.txt", "b.txt", "B.TXT"}) dir.touch(n);
    WindowProgram program(prog.path());
    MainWindow& window = program.window;
    ASSERT_EQ(ui::set_dir1_path(window.model(), dir.program_path()), host::err::ok);
    window.global().aktion = std::string(engine::aktion_code::grossbuchstaben);
    window.model().cmdstart.enabled = true;
    window.show_model();
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* button = window.findChild<QPushButton*>("cmdvorschau");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    // Computed from the same model before the preview opens, as the yardstick for its rows and
    // counts.
    const engine::Plan expected = ui::plan_of_start(window.model());

    {
        // The inner block ends this watcher and its timer before the second one, which presses
        // Start, is made.
        OnPreview look([&](PreviewWindow* w) {
            EXPECT_EQ(w->windowTitle(), "Vorschau");
            EXPECT_EQ(w->table()->model()->rowCount(), static_cast<int>(expected.entries.size()));
            EXPECT_EQ(w->findChild<QLabel*>("lblanzahlen")->text(),
                      to_qstring(ui::counts_text(expected)));
            QTest::mouseClick(w->findChild<QPushButton*>("cmdschliessen"), Qt::LeftButton);
        });
        window.findChild<QPushButton*>("cmdstart")->setFocus();
        testing::press(Qt::Key_F5);
        EXPECT_TRUE(look.seen());
    }
    // The names are unchanged: opening the preview and closing it again renames nothing.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"B.TXT", "a.txt", "b.txt"}));

    OnPreview start([&](PreviewWindow* w) {
        QTest::mouseClick(w->findChild<QPushButton*>("cmdstart"), Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(start.seen());
    // The window's Start ran: a.txt is renamed, b.txt stays beside its twin and is listed.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"A.TXT", "B.TXT", "b.txt"}));
    EXPECT_EQ(window.model().listfehler.items, std::vector<std::string>{"b.txt"});
}

// The names the folder holds once a plan is carried out, and the names it lists as not done.
std::vector<std::string> names_after(const engine::Plan& plan, std::vector<std::string> names) {
    // Works on its own copy of the names and swaps old for new, entry by entry. This holds as long
    // as no new name equals the old name of a later entry, for then that one would be swapped
    // again; a taken name is not_done and is skipped here.
    for (std::size_t i = 0; i < plan.entries.size(); ++i) {
        if (plan.entries.fate(i) != FileFate::renamed) continue;
        std::replace(names.begin(), names.end(), std::string(plan.entries.name(i)),
                     std::string(plan.entries.new_name(i)));
    }
    // Sorted so that the result can be compared directly with dir.names().
    std::sort(names.begin(), names.end());
    return names;
}

// Keeps the plan's order, unlike names_after(), because it is compared with listfehler, which is
// filled in the order of the run.
std::vector<std::string> not_done(const engine::Plan& plan) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < plan.entries.size(); ++i)
        if (plan.entries.fate(i) == FileFate::not_done) out.emplace_back(plan.entries.name(i));
    return out;
}

// The preview's Start runs what the preview showed: the folder ends as the plan said and the
// list of files not processed is the plan's. A name another program makes between the preview
// and Start is met by the guard: that file stays as it is and is listed, the rest is the plan.
TEST_F(PreviewWindowTest, ItsStartCarriesOutThePlanAndTheGuardDecidesWhatChangedSince) {
    for (const bool intruder : {false, true}) {
        SCOPED_TRACE(intruder ? "a name made meanwhile" : "nothing changed");
        ravelin::testing::TempDir prog;
        ravelin::testing::TempDir dir;
        // Eleven names: a.txt, c.txt, the Urlaub file and Maß.doc can be renamed, and three are
        // already in capitals. The other four, b.txt, both mixed forms of FOTO 1.JPG and Äpfel und
        // Birnen.txt, find their new name taken; that is the 4 asserted below.
        const std::vector<std::string> names = {"a.txt",
                                                "b.txt",
                                                "B.TXT",
                                                "c.txt",
                                                "Foto 1.jpg",
                                                "FOTO 1.JPG",
                                                "foto 1.JPG",
                                                "Urlaub am Meer.jpeg",
                                                std::string("Maß.doc"sv),
                                                std::string("Äpfel und Birnen.txt"sv),
                                                std::string("ÄPFEL UND BIRNEN.TXT"sv)};
        for (const std::string& n : names) dir.touch(n);
        WindowProgram program(prog.path());
        MainWindow& window = program.window;
        ASSERT_EQ(ui::set_dir1_path(window.model(), dir.program_path()), host::err::ok);
        window.global().aktion = std::string(engine::aktion_code::grossbuchstaben);
        window.model().cmdstart.enabled = true;
        window.show_model();
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Taken before the preview opens, so in the second pass it knows nothing of C.TXT and
        // still says that c.txt will be renamed.
        const engine::Plan plan = ui::plan_of_start(window.model());
        ASSERT_EQ(not_done(plan).size(), 4u);

        OnPreview start([&](PreviewWindow* w) {
            if (const char* shot = std::getenv("RAVELIN_SCREENSHOT_REAL"); shot && !intruder)
                EXPECT_TRUE(w->grab().save(QString::fromLocal8Bit(shot)));
            // Must come before the click on Start, which ends the preview and lets the run begin.
            if (intruder) dir.touch("C.TXT");  // another program, while the preview shows
            QTest::mouseClick(w->findChild<QPushButton*>("cmdstart"), Qt::LeftButton);
        });
        window.findChild<QPushButton*>("cmdstart")->setFocus();
        testing::press(Qt::Key_F5);
        ASSERT_TRUE(start.seen());
        if (!intruder) {
            EXPECT_EQ(dir.names(), names_after(plan, names));
            EXPECT_EQ(window.model().listfehler.items, not_done(plan));
        } else {
            std::vector<std::string> expected = names_after(plan, names);
            // names_after() has turned c.txt into C.TXT as planned. That entry is put back, and
            // C.TXT is then added as the other program's file, so the folder should hold both. The
            // search relies on c.txt being renamed in the plan; otherwise it would find nothing to
            // index.
            expected[std::find(expected.begin(), expected.end(), "C.TXT") - expected.begin()] =
                "c.txt";
            expected.push_back("C.TXT");
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(dir.names(), expected);
            // Listed where the run met it, among the plan's.
            std::vector<std::string> listed;
            // c.txt has to be picked by name, since its fate in the plan is still renamed. Walking
            // the plan in order puts it between b.txt and the Foto files instead of at the end.
            for (std::size_t i = 0; i < plan.entries.size(); ++i)
                if (plan.entries.fate(i) == FileFate::not_done || plan.entries.name(i) == "c.txt")
                    listed.emplace_back(plan.entries.name(i));
            EXPECT_EQ(window.model().listfehler.items, listed);
        }
    }
}

}  // namespace
}  // namespace ravelin::qt
