// The main window as a user works it: keys sent to the widget that has the focus, clicks on the
// real widgets, menus opened with their mnemonics.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "host/text/text.hpp"
#include "qt/main_window.hpp"
#include "qt/qt_view.hpp"
#include "qt/twips.hpp"
#include "testing/temp_dir.hpp"
#include "tests/qt/qt_test_support.hpp"
#include "tests/qt/window_program.hpp"
#include "ui/browser.hpp"

namespace ravelin::qt {
namespace {

using namespace std::string_view_literals;
using Names = std::vector<std::string>;
using testing::press;
using testing::type;

// A settings file as the program writes it.
std::string settings(const std::string& placement, const std::string& folder, const Names& patterns,
                     int warn, int startmeldung = 0, int left = 100, int top = 100) {
    // A number that is not negative gets a blank where a minus would stand, and a blank follows it
    // before the line end: 100 becomes " 100 ", -1 becomes "-1 ". The tests that read the file
    // back compare with these blanks.
    auto num = [](int v) {
        return (v < 0 ? std::to_string(v) : " " + std::to_string(v)) + " \r\n";
    };
    // The count stands before the patterns, so two patterns give " 2 " and then two lines of their
    // own, and the numbers after them move down by two lines.
    std::string out = placement + "\r\n" + folder + "\r\n" + num(static_cast<int>(patterns.size()));
    for (const auto& p : patterns) out += p + "\r\n";
    // Top is written before left, the reverse of the parameters' order. With no patterns the lines
    // by index are: 0 placement, 1 folder, 2 count, 3 startmeldung, 4 top, 5 left, 6 warn.
    return out + num(startmeldung) + num(top) + num(left) + num(warn) + num(0) + num(0) + num(0);
}

// Splits the settings file at its CRLF line ends. The blanks around a number stay in the line, and
// the CRLF after the last line adds no empty entry.
std::vector<std::string> ini_lines(const ravelin::testing::TempDir& prog) {
    std::vector<std::string> out;
    const std::string text = prog.read("ravelin.ini");
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

// The tests call start() first: until then the window and its widgets are null. It takes the
// patterns, flags and placement that go into the settings file, so a test sets the state it needs
// through the file, as a real start would find it.
class Typing : public ::testing::Test {
  protected:
    // Runs once before the first test of this suite, since Qt needs its application object before
    // a widget is made.
    static void SetUpTestSuite() { testing::make_application("typing_test"); }

    // Starts the program as main() does: settings in the program folder, the start folder
    // holding a.txt, b.TXT and c.doc.
    void start(const Names& patterns = {}, int warn = 1, int startmeldung = 0,
               const std::string& placement = "zentrieren") {
        // The files, the folder and the settings must be in place before window->start(), which
        // the tests expect to come up with this folder listed.
        for (const char* n : {"a.txt", "b.TXT", "c.doc"}) dir.touch(n);
        dir.make_folder("sub");
        prog.touch("ravelin.ini",
                   settings(placement, dir.program_path(), patterns, warn, startmeldung));
        running = std::make_unique<WindowProgram>(prog.path());
        window = &running->window;
        // An ASSERT here leaves start() but not the test that called it; filebox and combo then
        // stay null.
        ASSERT_TRUE(window->start());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        filebox = window->findChild<QListView*>("filebox");
        combo = window->findChild<QComboBox*>("cmbendung");
    }

    // Finds a child by its object name and gives null if there is none of that type and name. The
    // name is read as UTF-8 because some hold umlauts, such as "cmdzurück".
    template <class W = QWidget>
    W* find(const char* name) const {
        return window->findChild<W*>(QString::fromUtf8(name));
    }
    QString text_of(const char* label) const { return find<QLabel>(label)->text(); }
    Names combo_items() const {
        Names out;
        for (int i = 0; i < combo->count(); ++i) out.push_back(combo->itemText(i).toStdString());
        return out;
    }
    Names listed() const {
        Names out;
        for (int i = 0; i < testing::row_count(filebox); ++i)
            out.push_back(testing::row_text(filebox, i).toStdString());
        return out;
    }
    // Opens a menu of the bar with Alt and its mnemonic, then chooses an item by its mnemonic.
    void choose(Qt::Key menu, Qt::Key item) {
        // The mnemonic goes to whatever has the focus, so the window is made active first. If the
        // menu does not open, the item's key is not sent, as it would otherwise land in a widget
        // of the window.
        activate();
        press(menu, Qt::AltModifier);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the menu did not open";
        press(item);
        activate();
    }
    // The window takes the keys again once a menu or a form has closed (the test platform does
    // not hand the activation back by itself).
    void activate() {
        if (QApplication::activeModalWidget() != nullptr) return;  // inside a form's wait
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // Leaves the focus in the pattern box, so that the keys a test sends next are typed there. The
    // box has to be visible first, as a hidden widget cannot take the focus.
    void choose_extensions() {
        choose(Qt::Key_A, Qt::Key_T);  // "&Auswahl", "bes&timmte Endungen"
        ASSERT_TRUE(combo->isVisible());
        combo->setFocus();
    }

    // The program folder, with ravelin.ini, is kept apart from dir, the folder whose files are
    // renamed; so dir.names() shows nothing but the test's own files.
    ravelin::testing::TempDir prog;
    ravelin::testing::TempDir dir;
    // Declared after both folders and therefore destroyed before them: the program is gone by the
    // time its folders are.
    std::unique_ptr<WindowProgram> running;
    // This and the two pointers below own nothing. The window is a member of *running, and the
    // list and the box are its children.
    MainWindow* window = nullptr;
    QListView* filebox = nullptr;
    QComboBox* combo = nullptr;
};

// The remembered "*.txt" differs from the typed "*.TXT" in case alone. A box that completed the
// text from its list, ignoring case, could swap one for the other, and this test would notice.
TEST_F(Typing, APatternTypedKeyByKeyIsTakenAsTyped) {
    start({"*.txt"});
    choose_extensions();
    press(Qt::Key_A, Qt::ControlModifier);  // select the text, so that typing replaces it
    type("*.TXT");
    EXPECT_EQ(combo->currentText(), "*.TXT");
    // Sorted because the order of the box's entries is not the point here; capitals sort before
    // small letters, so "*.TXT" comes first.
    Names items = combo_items();
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (Names{"*.TXT", "*.txt"})) << "nothing but what was typed is remembered";
    EXPECT_EQ(window->model().filebox.pattern, "*.TXT");
    EXPECT_EQ(listed(), (Names{"a.txt", "b.TXT"})) << "the pattern ignores case";
}

TEST_F(Typing, TypingTheStartOfARememberedPatternFiltersByWhatIsTyped) {
    start({"*.doc"});
    choose_extensions();
    press(Qt::Key_A, Qt::ControlModifier);
    type("*.d");
    EXPECT_EQ(combo->currentText(), "*.d");
    EXPECT_EQ(window->model().filebox.pattern, "*.d");
    // The list tells the two patterns apart: "*.d" matches none of the three files, while a text
    // completed to "*.doc" would list c.doc.
    EXPECT_TRUE(listed().empty());
}

TEST_F(Typing, BackspaceOnAChosenPatternRemovesIt) {
    start({"*.doc", "*.txt"});
    choose_extensions();
    // The user picks "*.txt" from the list with the arrow keys.
    for (int i = 0; i < 3 && combo->currentText() != "*.txt"; ++i) press(Qt::Key_Down);
    // The loop above stops after three presses, so a box that does not reach the entry fails here
    // instead of holding the test up.
    ASSERT_EQ(combo->currentText(), "*.txt");
    EXPECT_EQ(listed(), (Names{"a.txt", "b.TXT"}));
    press(Qt::Key_Backspace);
    EXPECT_EQ(combo_items(), (Names{"*.doc"}));
    // With the chosen entry removed the box falls back to "*.*", which lists the three files
    // again; the folder "sub" is not counted among them.
    EXPECT_EQ(combo->currentText(), "*.*");
    EXPECT_EQ(listed().size(), 3u);
    // While a new pattern is typed, Backspace only edits the text.
    press(Qt::Key_A, Qt::ControlModifier);
    // The same key now means something else: "*.do" was typed, not chosen, so it loses its last
    // letter and the remembered "*.doc" stays.
    type("*.do");
    press(Qt::Key_Backspace);
    EXPECT_EQ(combo->currentText(), "*.d");
    EXPECT_EQ(combo_items(), (Names{"*.doc"}));
}

TEST_F(Typing, ReturnInTheFileListOrTheFolderTreePressesStart) {
    start();
    choose(Qt::Key_M, Qt::Key_G);  // "&Manipulationen", "&Grossbuchstaben"
    filebox->setFocus();
    press(Qt::Key_Return);
    // The folder "sub" keeps its small letters: the run renames files, not folders, which is also
    // why the count below is 3 and not 4.
    EXPECT_EQ(dir.names(), (Names{"A.TXT", "B.TXT", "C.DOC", "sub"}));
    EXPECT_EQ(text_of("xvony"), "3");
    EXPECT_EQ(window->focusWidget(), filebox) << "the focus stays where it was";

    // Start is disabled after a run: Return then does nothing.
    press(Qt::Key_Return);
    choose(Qt::Key_M, Qt::Key_K);  // "&Kleinbuchstaben"
    find<QListWidget>("Dir1")->setFocus();
    // The numeric keypad's Enter is a key of its own in Qt, apart from Key_Return, so it is tested
    // here together with the folder tree.
    press(Qt::Key_Enter, Qt::KeypadModifier);
    // b.TXT ends as b.txt and not as it began, since the run changes the extension's case too.
    EXPECT_EQ(dir.names(), (Names{"a.txt", "b.txt", "c.doc", "sub"}));
}

TEST_F(Typing, ReturnDoesNothingWhileStartIsDisabled) {
    start();
    // No action has been chosen since the start, so the button is disabled; the names below must
    // come out untouched.
    ASSERT_FALSE(find<QPushButton>("cmdstart")->isEnabled());
    filebox->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(dir.names(), (Names{"a.txt", "b.TXT", "c.doc", "sub"}));
}

TEST_F(Typing, TheStartUpQuestionAnswersInGerman) {
    QStringList notice, question;
    testing::Boxes boxes;
    // The answers are queued before start() because the boxes come up while it runs. They are
    // given in this order: the notice is closed first, then the question is answered with "Nein".
    boxes.answer("OK", [&](QMessageBox* b) { notice = testing::button_captions(b); })
        .answer("Nein", [&](QMessageBox* b) { question = testing::button_captions(b); });
    start({}, /*warn=*/0, /*startmeldung=*/1);
    EXPECT_EQ(boxes.answered(), 2u);
    EXPECT_EQ(notice, QStringList{"OK"});
    EXPECT_EQ(question, (QStringList{"Ja", "Nein"}));
    // The file said 1; after "Nein" the flag is 0.
    EXPECT_EQ(window->global().startmeldung_an, 0);
}

// Qt's own texts are German too, such as the buttons of its standard dialogs.
TEST(GermanTranslation, IsLoadedWithTheWindow) {
    // This test does not use the Typing fixture, so its SetUpTestSuite() does not apply and the
    // application is asked for here. The window is made but not started: the translation has to be
    // there without start().
    testing::make_application("typing_test");
    ravelin::testing::TempDir prog;
    WindowProgram running(prog.path());
    MainWindow& window = running.window;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
}

// Calls look once the form of that name shows (polling, so it works inside its modal wait);
// look must end the showing. A form that does not show fails the test.
class WhenShown {
  public:
    // The timer's callback holds this, so the object must stay where it is; its unique_ptr and its
    // own destructor rule out copying and moving. The form's name is kept as a bare pointer and
    // has to outlive the watcher, as the string literals passed here do.
    WhenShown(QWidget* top, const char* form, std::function<void(QWidget*)> look)
        : timer_(new QTimer) {
        timer_->setInterval(10);
        QObject::connect(timer_.get(), &QTimer::timeout, [this, top, form, look] {
            QWidget* w = top->findChild<QWidget*>(form);
            if (w == nullptr || !w->isVisible()) return;
            // Stopped before look runs, because look sends keys and clicks that may process
            // events: another tick would call it a second time. It also means one watcher handles
            // one showing.
            timer_->stop();
            seen_ = true;
            look(w);
            // A modal form left open would keep the test waiting without end. Hiding it after
            // noting the failure lets the test go on to its other checks.
            if (w->isVisible()) {
                ADD_FAILURE() << form << " stayed open";
                w->hide();
            }
        });
        timer_->start();
    }
    // The check happens when the watcher goes out of scope, so the step that opens the form must
    // come after the watcher is made and within the same scope.
    ~WhenShown() { EXPECT_TRUE(seen_) << "the form was not shown"; }

  private:
    std::unique_ptr<QTimer> timer_;
    bool seen_ = false;
};

// Types into the input dialog's focused box and accepts with Return, as a user does.
void answer(QWidget* dialog, const QString& text) {
    // The dialog is asked for its own focus widget, which does not depend on its being the active
    // window. If there is none, the ASSERT returns from here and WhenShown reports the dialog as
    // still open.
    QWidget* box = dialog->focusWidget();
    ASSERT_NE(box, nullptr) << "no box of the dialog has the focus";
    QTest::keyClicks(box, text);
    // The focus is asked for again, so that Return goes where the focus is after the typing.
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
}

TEST_F(Typing, BehindTheInputDialogTheStatusAlreadyShowsTheNewAction) {
    start();  // warnings on
    choose(Qt::Key_M, Qt::Key_G);
    QString status_behind_warning, status_behind_dialog;
    testing::Boxes boxes;
    // Both observers are set up before the item is chosen, as the warning and the dialog appear
    // while choose() is still running. Each records the status line at its own moment: the earlier
    // action behind the warning, the new one behind the dialog.
    boxes.answer("OK", [&](QMessageBox*) { status_behind_warning = text_of("lblstatus"); });
    WhenShown dialog(window, "frminput", [&](QWidget* d) {
        status_behind_dialog = text_of("lblstatus");
        answer(d, "x");
    });
    choose(Qt::Key_M, Qt::Key_O);  // "Zeichen dav&orsetzen"
    EXPECT_EQ(status_behind_warning, QString::fromUtf8("Aktion: Dateinamen groß schreiben"))
        << "the warning comes first";
    EXPECT_EQ(status_behind_dialog, "Aktion: Zeichen davorsetzen");
    EXPECT_EQ(text_of("lblinfo"), "xDATEINAME");
}

// Unlike the item that opens the input dialog, this one has already changed the status line and
// the menu's check mark when its warning shows.
TEST_F(Typing, BehindTheWarningOfTheBlanksItemTheWindowShowsTheChoice) {
    start();
    QString status, example;
    bool checked = false;
    testing::Boxes boxes;
    boxes.answer("OK", [&](QMessageBox* box) {
        EXPECT_EQ(box->windowTitle(), "Warnung !");
        status = text_of("lblstatus");
        checked = find<QAction>("mnuleerzeich")->isChecked();
    });
    choose(Qt::Key_M, Qt::Key_L);  // "&Leerzeichen weg"
    EXPECT_EQ(status, "Aktion: Leerzeichen entfernen");
    EXPECT_TRUE(checked);
}

TEST_F(Typing, EveryCaptionFitsItsControl) {
    // Warnings are off, so that no warning box stands in the way of the many actions chosen below.
    start({}, /*warn=*/0);
    testing::expect_labels_fit(window, "start");
    // "ges.Verzeichnis mit Unterverzeichnisse" has no mnemonic: the last item, reached with Up.
    choose(Qt::Key_A, Qt::Key_Up);
    press(Qt::Key_Return);
    // Up merely moved the highlight, so choose() made its own call while the menu was still open;
    // it is repeated now that Return has closed it.
    activate();
    ASSERT_EQ(text_of("lblauswahl"), "Verzeichnis\\ Unterverz.");
    ASSERT_TRUE(find<QLabel>("lblunterverz")->isVisible());
    testing::expect_labels_fit(window, "subfolders");
    const std::pair<Qt::Key, const char*> modes[] = {{Qt::Key_M, "manual"},
                                                     {Qt::Key_T, "extensions"}};
    for (const auto& [key, name] : modes) {
        choose(Qt::Key_A, key);
        testing::expect_labels_fit(window, name);
    }
    // The extensions were chosen last, yet the label is expected to keep the text of the manual
    // selection chosen before them.
    EXPECT_EQ(text_of("lblauswahl"), QString::fromUtf8("Manuell"));
    for (const char* item : {"mnugross", "mnuklein", "mnuleerzeich", "mnukappvorn", "mnukapphinten",
                             "mnuproperfunktion"}) {
        find<QAction>(item)->trigger();
        testing::expect_labels_fit(window, item);
    }
    // The longest status line: a path shortened to 50 characters.
    std::string deep = "sub/";
    // Each of the three names has 17 letters and blanks, so deep comes to 4 + 3 * 18 = 58
    // characters. That is over 50 whatever the temporary folder's own path is, and the path must
    // be shortened. Each level is created before the one below it.
    for (const char* n : {"Urlaub und Ferien", "Sommer an der See", "Bilder vom Strand"}) {
        deep += n + std::string("/");
        dir.make_folder(deep);
    }
    ASSERT_EQ(ui::set_dir1_path(window->model(), dir.program_path(deep)), host::err::ok);
    // The path was set in the model alone; this brings it to the widgets, whose text is measured
    // next.
    window->show_model();
    EXPECT_LE(text_of("Statuszeile").size(), 50);
    // The lower bound keeps the check worthwhile: a path cut down to a few characters would fit
    // without proving anything.
    EXPECT_GE(text_of("Statuszeile").size(), 40);
    testing::expect_labels_fit(window, "deep folder");

    // The input dialog in its modes, the delete options clicked as a user does.
    WhenShown deleting(window, "frminput", [&](QWidget* d) {
        testing::expect_labels_fit(d, "delete mode");
        for (const char* option : {"optalles", "optvornhinten", "optdahinter"}) {
            QTest::mouseClick(d->findChild<QRadioButton*>(option), Qt::LeftButton);
            testing::expect_labels_fit(d, option);
        }
        // After the clicks on the options the focus must be back in the text box, since answer()
        // types into whatever has it.
        EXPECT_EQ(d->focusWidget(), d->findChild<QLineEdit*>("txtunten"));
        answer(d, "ab");
    });
    choose(Qt::Key_M, Qt::Key_Odiaeresis);  // "Zeichen l&öschen"
    EXPECT_EQ(text_of("lblinfo"), "jede(s) letzte 'ab' weg");
    // Waits for the same form as the watcher above, which is still in scope but has stopped its
    // timer, so this one alone handles the second showing.
    WhenShown numbering(window, "frminput", [&](QWidget* d) {
        EXPECT_EQ(d->findChild<QLabel*>("lbloben")->text(), "Startzahl:");
        testing::expect_labels_fit(d, "numbering");
        answer(d, "7");
    });
    choose(Qt::Key_M, Qt::Key_U);  // "vorne d&urchnumerieren"
    // A new watcher is made in each pass and destroyed at its end, so a box that does not show is
    // reported for its own item.
    for (const char* item : {"mnuueber", "mnukontakt"}) {
        WhenShown box(window, item == std::string("mnuueber") ? "frminfo" : "frmkontakt",
                      [&](QWidget* b) {
                          testing::expect_labels_fit(b, item);
                          // The box's push buttons are clicked in turn and have to close it; if it
                          // is still visible afterwards, WhenShown fails the test.
                          for (QPushButton* p : b->findChildren<QPushButton*>())
                              QTest::mouseClick(p, Qt::LeftButton);
                      });
        find<QAction>(item)->trigger();
    }
}

TEST_F(Typing, TheStoredPositionSurvivesAStartAndAnEnd) {
    start({}, 1, 0, "alte Position");
    // The stored 100 is not in pixels: px() converts it, and the frame's corner, not the
    // content's, is compared.
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(px(100), px(100)));
    // This button ends the program, which writes the settings; the file is read only after that.
    QTest::mouseClick(find<QPushButton>("cmdzurück"), Qt::LeftButton);
    const auto lines = ini_lines(prog);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "alte Position");
    EXPECT_EQ(lines[4], " 100 ") << "top";
    EXPECT_EQ(lines[5], " 100 ") << "left";
}

TEST_F(Typing, TheBrowserFollowsClicksAndTheDriveList) {
    start();
    auto* dir1 = find<QListWidget>("Dir1");
    QListWidgetItem* sub = nullptr;
    for (int i = 0; i < dir1->count(); ++i)
        if (dir1->item(i)->text().trimmed() == "sub") sub = dir1->item(i);
    ASSERT_NE(sub, nullptr);
    // The click goes to the viewport, the part of a list that receives the mouse and whose
    // coordinates visualItemRect() uses.
    QTest::mouseClick(dir1->viewport(), Qt::LeftButton, {}, dir1->visualItemRect(sub).center());
    EXPECT_EQ(window->global().ordnerpfad, dir.program_path("sub/"));
    EXPECT_EQ(text_of("Statuszeile").toStdString(), ui::longfix(dir.program_path("sub/"), 50));
    // "sub" was created empty, so an empty list shows that the file list followed the click.
    EXPECT_TRUE(listed().empty());

    // The drive of the start folder opens at the start folder.
    auto* drive1 = find<QComboBox>("Drive1");
    drive1->setFocus();
    drive1->showPopup();
    QAbstractItemView* view = drive1->view();
    const QModelIndex current = view->model()->index(drive1->currentIndex(), 0);
    // The entry clicked is already the current one, so the box's index does not change; the
    // program has to act on the pick itself to get from "sub" back to the start folder.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(current).center());
    EXPECT_EQ(window->global().ordnerpfad, dir.program_path());
    EXPECT_EQ(listed().size(), 3u);
    ASSERT_NE(dir1->currentItem(), nullptr);
    EXPECT_EQ(dir1->currentItem()->text().trimmed().toStdString(),
              "\u25BE " + dir.path().filename().string())
        << "the folder opened is the current, open line of the tree";

    // A right click in the folder list opens the selection menu.
    QString opened;
    // Set up before the click, so the menu is found and closed even if the click does not return
    // while it is open. Without a menu, opened stays empty and the check below fails.
    QTimer::singleShot(50, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            opened = popup->objectName();
            popup->close();
        }
    });
    QTest::mouseClick(dir1->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(opened, "mnu4");
}

TEST_F(Typing, OpeningTheActionMenuEmptiesTheCountAndClosingTheWindowIsRefused) {
    start();
    choose(Qt::Key_M, Qt::Key_G);
    press(Qt::Key_Return);
    EXPECT_EQ(text_of("xvony"), "3");
    activate();
    press(Qt::Key_M, Qt::AltModifier);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    // Escape closes the menu without choosing an item, so it is the opening alone that empties the
    // count of 3.
    press(Qt::Key_Escape);
    EXPECT_EQ(text_of("xvony"), "");

    testing::Boxes boxes;
    boxes.answer("OK", [](QMessageBox* box) {
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8("eine völlig überflüssige Meldung"));
    });
    window->close();  // as the window system asks it to
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
}  // namespace ravelin::qt
