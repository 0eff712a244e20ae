/*
 * Drives the selection menu, the file list, the pattern combo and the folder list by calling their
 * event handlers directly, then reads back captions, visibility and the selected flags. The
 * handlers work on one window, f, and on the shared state g, so the mode chosen by one call
 * decides what the next one does. A test sets a control's value first and then calls the matching
 * handler. The pattern tests call mnuendung_Click before they type.
 */
#include "ui/selection_menu.hpp"

#include <gtest/gtest.h>

#include "testing/frm2_fixture.hpp"
#include "testing/named_rows.hpp"
#include "ui/browser.hpp"
#include "ui/browser_events.hpp"

namespace ravelin::ui {
namespace {

using testing::PrintTo;  // table rows print as their name

using namespace std::string_view_literals;
using Names = std::vector<std::string>;

// Opens a folder of three files, two of which match *.txt, so a filter shows as a count of 2
// against 3.
class Selection : public testing::Frm2Fixture {
  protected:
    Selection() {
        for (const char* n : {"a.txt", "b.txt", "c.doc"}) dir.touch(n);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return from the function and cannot
        // be used in a constructor.
        EXPECT_EQ(set_dir1_path(f, g.ordnerpfad), host::err::ok);
    }
    // Counts the flags in the list itself, so that a test can hold them against the number shown
    // in lblgesamt.
    int selected() const {
        int n = 0;
        for (const auto& e : f.filebox.entries) n += e.selected ? 1 : 0;
        return n;
    }
};

TEST_F(Selection, ManualLeavesNothingSelectedAndCountsClicks) {
    mnumanuell_Click(f);
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(f.lblgesamt.caption, "0");
    EXPECT_EQ(f.lblauswahl.caption, "Manuell");
    // Sets the flags as a user's choice would; the count is checked once the mouse handlers have
    // run.
    f.filebox.entries.set_selected(0, true);
    f.filebox.entries.set_selected(2, true);
    filebox_MouseDown(f, kLeftButton);
    filebox_Click(f);
    EXPECT_EQ(f.lblgesamt.caption, "2");
    EXPECT_EQ(selected(), 2) << "a click in manual mode keeps the user's choice";
}

// The left press alone selects the dropped entry again, without a Click. Right presses open a
// popup menu, mnu3 over the files and mnu4 over the folders, recorded in that order.
TEST_F(Selection, ClickInFolderModeLeavesEveryFileSelected) {
    f.filebox.entries.set_selected(1, false);
    filebox_MouseDown(f, kLeftButton);
    EXPECT_EQ(selected(), 3);
    filebox_MouseDown(f, kRightButton);
    Dir1_MouseDown(f, kRightButton);
    EXPECT_EQ(view.popups, (std::vector{engine::PopupMenu::mnu3, engine::PopupMenu::mnu4}));
}

TEST_F(Selection, ExtensionsFillInStarDotStarOrApplyThePattern) {
    f.lblinfo.caption = "Beispiel";
    mnuendung_Click(f);
    EXPECT_EQ(f.cmbendung.text, "*.*");
    EXPECT_EQ(selected(), 3);
    EXPECT_TRUE(f.lblinfo.caption.empty());
    EXPECT_TRUE(f.cmbendung.visible);
    EXPECT_FALSE(f.lblauswahl.visible);
    f.cmbendung.text = "*.txt";
    cmbendung_Change(f);
    EXPECT_EQ(f.filebox.entries.size(), 2u);
    EXPECT_EQ(selected(), 2);
    // The pattern *.* filled in by the menu is not among the remembered ones.
    EXPECT_EQ(f.cmbendung.items, Names{"*.txt"});
}

TEST_F(Selection, SubfolderModeGreysDeleteAndHidesStatisticsExceptForShortening) {
    g.aktion = std::string(engine::aktion_code::grossbuchstaben);
    f.cmdstart.enabled = true;
    mnuunterverz_Click(f);
    EXPECT_FALSE(f.mnulösch.enabled);
    EXPECT_FALSE(f.cmdstart.enabled);
    EXPECT_TRUE(f.lblunterverz.visible);
    EXPECT_FALSE(f.listfehler.visible);
    EXPECT_EQ(f.lblauswahl.caption, "Verzeichnis\\ Unterverz.");
    mnu4_Click(f);  // opening the menu in this mode changes nothing
    EXPECT_FALSE(f.mnulösch.enabled);
    mnuverzeichnis_Click(f);
    EXPECT_TRUE(f.mnulösch.enabled);
    EXPECT_FALSE(f.lblunterverz.visible);

    // The action is set before the mode is switched, and the folder mode was restored above, so
    // the second switch starts afresh. With this action the error list stays and the subfolder
    // label does not appear.
    g.aktion = std::string(engine::aktion_code::länge8);
    mnuunterverz_Click(f);
    EXPECT_FALSE(f.lblunterverz.visible);
    EXPECT_TRUE(f.listfehler.visible);
    EXPECT_FALSE(f.lblgesamt.visible);
}

TEST_F(Selection, OpeningTheMenuEmptiesTheCount) {
    EXPECT_EQ(f.lblgesamt.caption, "3");
    mnu4_Click(f);
    EXPECT_TRUE(f.lblgesamt.caption.empty());
}

struct Typed {
    const char* label;
    std::vector<std::string> keystrokes;  // the combo's text after each edit
    Names remembered;
};

class PatternMemory : public Selection, public ::testing::WithParamInterface<Typed> {};

// gtest builds a new fixture for each row, so no row sees patterns remembered by another.
TEST_P(PatternMemory, RemembersPatternsAsTheyAreTyped) {
    mnuendung_Click(f);
    for (const auto& text : GetParam().keystrokes) {
        f.cmbendung.text = text;
        cmbendung_Change(f);
    }
    EXPECT_EQ(f.cmbendung.items, GetParam().remembered);
}

// The combo is sorted by bytes, not by time of typing: *.TXT comes before *.txt because T is 0x54
// and t is 0x74. Patterns up to *.c are too short to be kept. *.jpe is kept and *.jpeg is not,
// while *.htm and *.html both are.
INSTANTIATE_TEST_SUITE_P(
    Rows, PatternMemory,
    ::testing::Values(Typed{"txt_and_TXT", {"*.txt", "*.TXT"}, {"*.TXT", "*.txt"}},
                      Typed{"short_one", {"*", "*.", "*.c"}, {}},
                      Typed{"jpeg_letter_by_letter", {"*.j", "*.jp", "*.jpe", "*.jpeg"}, {"*.jpe"}},
                      Typed{"html", {"*.htm", "*.html"}, {"*.htm", "*.html"}}),
    testing::row_name);

TEST_F(Selection, NineteenEntriesStopRememberingAndFilteringButChoosingStillWorks) {
    mnuendung_Click(f);
    for (int i = 0; i < 18; ++i) f.cmbendung.add_item("*.x" + std::to_string(10 + i));
    f.cmbendung.add_item("*.txt");  // 19 entries
    f.cmbendung.text = "*.doc";
    cmbendung_Change(f);
    EXPECT_EQ(f.filebox.entries.size(), 3u) << "the list keeps its pattern";
    EXPECT_EQ(f.cmbendung.items.size(), 19u);
    // *.txt was added last but stands first, since t sorts before x. Choosing it filters the list
    // to two files even with 19 entries.
    f.cmbendung.list_index = 0;
    ASSERT_EQ(f.cmbendung.items[0], "*.txt");
    cmbendung_Click(f);
    EXPECT_EQ(f.filebox.entries.size(), 2u);
}

TEST_F(Selection, BackspaceRemovesTheChosenEntryOnly) {
    mnuendung_Click(f);
    f.cmbendung.text = "*.txt";
    cmbendung_Change(f);
    EXPECT_EQ(cmbendung_KeyPress(f, kBackspace), kBackspace) << "typing: just edits";
    // With an entry chosen, the same key returns 0 instead of itself, the entry goes and the
    // pattern falls back to *.*, which shows all three files.
    f.cmbendung.list_index = 0;
    EXPECT_EQ(cmbendung_KeyPress(f, kBackspace), 0);
    EXPECT_TRUE(f.cmbendung.items.empty());
    EXPECT_EQ(f.cmbendung.text, "*.*");
    EXPECT_EQ(f.filebox.entries.size(), 3u);
}

TEST_F(Selection, FolderLinesShowTheWayDownThenTheSubfolders) {
    dir.make_folder("Zwei");
    dir.make_folder("eins");
    dir.make_folder(".versteckt");
    ASSERT_EQ(set_dir1_path(f, g.ordnerpfad), host::err::ok);  // the folder is read as opened
    const auto lines = folder_lines(f);
    // Guards the index size() - 3 below, which would wrap round on a shorter list.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front().path, "/");
    // The open folder is third from the end, so just two subfolders follow it and .versteckt is
    // left out. Case does not count in their order: by bytes, Zwei would come before eins.
    EXPECT_EQ(lines[lines.size() - 3].path, g.ordnerpfad);
    EXPECT_EQ(lines[lines.size() - 2].name, "eins");
    EXPECT_EQ(lines.back().name, "Zwei");
    EXPECT_EQ(lines.back().depth, lines[lines.size() - 3].depth + 1);
}

TEST_F(Selection, AFolderClickOpensItAndAnUnreadableDriveGoesBack) {
    dir.make_folder("sub");
    dir.touch("sub/x.txt");
    Dir1_Click(f, g.ordnerpfad + "sub/");
    EXPECT_EQ(f.filebox.entries.size(), 1u);
    EXPECT_EQ(f.lblgesamt.caption, "1");
    const std::string shown = g.ordnerpfad;
    // The message is announced before the call that shows it. The failed change of drive must
    // leave g.ordnerpfad on the folder opened above.
    view.expect_message(std::string("Kein Zugriff auf Datenträger möglich!"sv));
    Drive1_Change(f, "/nicht/da/");
    EXPECT_EQ(g.ordnerpfad, shown);
}

}  // namespace
}  // namespace ravelin::ui
