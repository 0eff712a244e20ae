/*
 * Runs rename actions over one folder and holds the results against each other: the names on disk,
 * the count in xvony, the names in listfehler and the records in undo.log. A test makes the files,
 * sets texts and mode in g, announces expected messages or failing file operations, and only then
 * starts the run. Several tests go on to call the undo, which shows that the journal matches what
 * was really renamed. Files whose content tells their first name reveal an overwrite.
 */
#include "ui/start.hpp"

#include <gtest/gtest.h>

#include "testing/text.hpp"

#include <algorithm>

#include "journal/logbook.hpp"
#include "journal/undo_journal.hpp"
#include "testing/frm2_fixture.hpp"
#include "testing/named_rows.hpp"
#include "ui/browser.hpp"
#include "ui/undo.hpp"

namespace ravelin::engine {
namespace {

using testing::PrintTo;  // table rows print as their name

using namespace std::string_view_literals;
using testing::FsOp;
using Names = std::vector<std::string>;

using testing::cp;

// Takes a copy, so the vectors of the row stay as they are. The order is by bytes, capitals before
// small letters, as dir.names() gives it.
Names sorted(Names v) {
    std::sort(v.begin(), v.end());
    return v;
}

class FolderRun : public testing::Frm2Fixture {
  protected:
    // The journal lies in the program's folder, not in the folder being renamed, so it never shows
    // up in dir.names().
    std::string journal() const { return prog.read("undo.log"); }
};

// One folder before and after a run. The after names may stand in any order because the test sorts
// them; listfehler is compared as it is and must follow the order of the run.
struct RunCase {
    const char* label;
    std::string_view aktion;
    Names before;
    Names after;
    const char* xvony;
    Names listfehler;
    // Copied to zeichen_davor, zeichen_dahinter and zeichen_loesch. They are positional, so a row
    // that needs only to_delete passes two empty strings before it.
    std::string davor = "", dahinter = "", to_delete = "";
};

class FolderRunTable : public FolderRun, public ::testing::WithParamInterface<RunCase> {};

TEST_P(FolderRunTable, RenamesCountsAndLists) {
    const RunCase& c = GetParam();
    // The file's content is its own first name, which the check for overwritten files below relies
    // on.
    for (const auto& n : c.before) dir.touch(n, n);
    g.zeichen_davor = c.davor;
    g.zeichen_dahinter = c.dahinter;
    g.zeichen_loesch = c.to_delete;
    f.mnukapphinten.checked = true;
    start(c.aktion);
    EXPECT_EQ(dir.names(), sorted(c.after));
    EXPECT_EQ(f.xvony.caption, c.xvony);
    EXPECT_EQ(f.listfehler.items, c.listfehler);
    // Nothing was overwritten: every file still holds its own content.
    Names contents;
    // Had one file replaced another, a content would be missing here, even if the names on disk
    // looked right.
    for (const auto& n : dir.names()) contents.push_back(dir.read(n));
    EXPECT_EQ(sorted(contents), sorted(c.before));
    if (std::string(c.xvony) == "0") {
        EXPECT_FALSE(prog.exists("undo.log"));
        // Nothing renamed, nothing logged.
        for (const auto name : program_files::logbuch::all) {
            // A logbook may exist without entries. An entry holds full paths, so the folder's path
            // in the text would give one away.
            if (!prog.exists(std::string(name))) continue;
            EXPECT_EQ(prog.read(std::string(name)).find(g.ordnerpfad), std::string::npos) << name;
        }
    }
}

// In two_files_to_one_name, ax.txt becomes a.txt first; xa.txt would get the same name, so it
// stays and is listed, and the count is 1. laenge8_collision goes the same way with abcdefgh.txt.
// A file whose name does not change, such as ABC.TXT in the first row, is neither counted nor
// listed. In case_twin_blocks_capitals both names lead to A.TXT, and neither file is renamed.
// anhaengen puts its text before the extension, or at the end when there is none.
// delete_front_text takes the text to remove from davor, not from to_delete.
INSTANTIATE_TEST_SUITE_P(
    Actions, FolderRunTable,
    ::testing::Values(
        RunCase{"gross_some_already_capitals",
                aktion_code::grossbuchstaben,
                {"ABC.TXT", "brief.txt", cp("über.txt"sv)},
                {"ABC.TXT", "BRIEF.TXT", cp("ÜBER.TXT"sv)},
                "2",
                {}},
        RunCase{"klein", aktion_code::kleinbuchstaben, {"Brief.TXT"}, {"brief.txt"}, "1", {}},
        RunCase{"two_files_to_one_name",
                aktion_code::löschalles,
                {"ax.txt", "xa.txt"},
                {"a.txt", "xa.txt"},
                "1",
                {"xa.txt"},
                "",
                "",
                "x"},
        RunCase{"case_twin_blocks_capitals",
                aktion_code::grossbuchstaben,
                {"a.txt", "A.txt"},
                {"A.txt", "a.txt"},
                "0",
                {"A.txt", "a.txt"}},
        RunCase{"leerzeichen",
                aktion_code::leerzeichen,
                {"mein brief .txt", "ohne.txt"},
                {"meinbrief.txt", "ohne.txt"},
                "1",
                {}},
        RunCase{"laenge8_collision",
                aktion_code::länge8,
                {"abcdefghij.txt", "abcdefghik.txt"},
                {"abcdefgh.txt", "abcdefghik.txt"},
                "1",
                {"abcdefghik.txt"}},
        RunCase{"separator_refused",
                aktion_code::vorsetzen,
                {"a.txt", "b.txt"},
                {"a.txt", "b.txt"},
                "0",
                {"a.txt", "b.txt"},
                "x/"},
        // Names that would become paths, the name "..", and names that would hide the file:
        // listed, never counted, journaled or logged.
        RunCase{"separator_alone", aktion_code::vorsetzen, {"x"}, {"x"}, "0", {"x"}, "/"},
        RunCase{"up_before", aktion_code::vorsetzen, {"x"}, {"x"}, "0", {"x"}, "../"},
        RunCase{"dot_dot_alone",
                aktion_code::löschalles,
                {"ab.."},
                {"ab.."},
                "0",
                {"ab.."},
                "",
                "",
                "ab"},
        RunCase{"blank_before_dot",
                aktion_code::leerzeichen,
                {" .profil"},
                {" .profil"},
                "0",
                {" .profil"}},
        RunCase{"deleted_to_a_dot",
                aktion_code::löschalles,
                {"ab.cd.txt"},
                {"ab.cd.txt"},
                "0",
                {"ab.cd.txt"},
                "",
                "",
                "ab"},
        RunCase{"anhaengen",
                aktion_code::anhängen,
                {"brief.txt", "README"},
                {"brief_alt.txt", "README_alt"},
                "2",
                {},
                "",
                "_alt"},
        RunCase{"delete_front_text",
                aktion_code::löscheinsvorne,
                {"Kopie x.txt"},
                {" x.txt"},
                "1",
                {},
                "Kopie"}),
    testing::row_name);

TEST_F(FolderRun, NoSelectionRenamesNothingButDeletesTheJournal) {
    // A journal left by an earlier run, to show that even a run without a selection removes it.
    prog.touch("undo.log", "old\r\nnew\r\n");
    dir.touch("a.txt");
    g.auswahl = std::string(auswahl_code::manuell);
    start(aktion_code::grossbuchstaben);
    EXPECT_EQ(dir.names(), Names{"a.txt"});
    EXPECT_EQ(f.xvony.caption, "0");
    EXPECT_TRUE(f.listfehler.items.empty());
    EXPECT_FALSE(prog.exists("undo.log"));
    EXPECT_TRUE(f.mnuundo.enabled) << "the run before is in the history";
    EXPECT_FALSE(f.filebox.entries[0].selected) << "manual selection is not restored";
    // Both sounds play, start before end, although nothing was renamed.
    EXPECT_EQ(view.sounds, (Names{g.data_folder + "start.wav", g.data_folder + "fertig.wav"}));
}

TEST_F(FolderRun, JournalHoldsExactlyTheChangedFiles) {
    dir.touch("ABC.TXT");
    dir.touch("urlaub 01.jpg");
    start(aktion_code::grossbuchstaben);
    const std::string d = g.ordnerpfad;
    // A record is two lines, the old path and then the new one, each ended by CR LF. ABC.TXT is in
    // capitals already and leaves none.
    EXPECT_EQ(journal(), d + "urlaub 01.jpg\r\n" + d + "URLAUB 01.JPG\r\n");
    // In folder mode every file is selected again after the run, unlike in manual mode.
    EXPECT_TRUE(f.filebox.entries[0].selected && f.filebox.entries[1].selected);
    EXPECT_FALSE(f.lblfarbe.visible);
    EXPECT_FALSE(view.busy);
}

// The number comes from the place in the whole list, not from the place among the selected files.
// With startzahl 1, b at index 1 gets 02 and d at index 3 gets 04; 01, 03 and 05 are left out.
TEST_F(FolderRun, ManualNumberingHasGapsAndLogsEveryRename) {
    for (const char* n : {"a", "b", "c", "d", "e"}) dir.touch(n);
    g.auswahl = std::string(auswahl_code::manuell);
    g.startzahl = 1;
    g.aktion = std::string(aktion_code::zahlen_vorne);
    // The folder must be shown before the flags are set, because they belong to the entries of the
    // list.
    show_folder();
    f.filebox.entries.set_selected(1, true);
    f.filebox.entries.set_selected(3, true);
    ui::cmdstart_Click(f);
    EXPECT_EQ(dir.names(), (Names{"02b", "04d", "a", "c", "e"}));
    const std::string log = prog.read("zahldavor.log");
    // A logbook line is the old path, a tab and the new path.
    EXPECT_NE(log.find(g.ordnerpfad + "b\t" + g.ordnerpfad + "02b\r\n"), std::string::npos);
    EXPECT_NE(log.find(g.ordnerpfad + "d\t" + g.ordnerpfad + "04d\r\n"), std::string::npos);
}

TEST_F(FolderRun, LogbookOnlyForActionsThatHaveOneAndOnlyWhileOn) {
    dir.touch("a b.txt");
    start(aktion_code::grossbuchstaben);
    EXPECT_FALSE(prog.exists("leerzeichen.log")) << "capitals write no logbook";
    // The value is tested for being 1, not for being nonzero. The name AB.TXT below shows that the
    // blanks were still removed while the logbook was off.
    g.logbuch_an = 2;  // not 1: off
    start(aktion_code::leerzeichen);
    EXPECT_FALSE(prog.exists("leerzeichen.log"));
    EXPECT_EQ(dir.names(), Names{"AB.TXT"});
}

TEST_F(FolderRun, UnknownActionShowsTheMessageAndStillEnds) {
    dir.touch("a.txt");
    // Announced before the run; its title and icon are checked afterwards from the recorded
    // messages.
    view.expect_message(
        cp("Nischt ausgewählt oder ...\rFehler im Programm - peinlich, peinlich.."sv));
    start(aktion_code::löschen);
    EXPECT_EQ(view.messages.at(0).title, "Diese Meldung dürfte NIE erscheinen"sv);
    EXPECT_EQ(view.messages.at(0).icon, MsgIcon::information);
    EXPECT_EQ(dir.names(), Names{"a.txt"});
    EXPECT_EQ(f.xvony.caption, "0");
    EXPECT_FALSE(f.mnuundo.enabled) << "nothing to undo";
}

TEST_F(FolderRun, RefusedRenameIsListedAndTheRunGoesOn) {
    for (const char* n : {"a", "b", "c"}) dir.touch(n);
    // The run goes through a, b and c in order, so the second rename is that of b. The failure
    // strikes once, and c is renamed normally.
    fs.fail(FsOp::rename, 2, host::err::path_access_error);  // "b" is held open elsewhere
    start(aktion_code::grossbuchstaben);
    EXPECT_EQ(dir.names(), (Names{"A", "C", "b"}));
    EXPECT_EQ(f.listfehler.items, Names{"b"});
    EXPECT_EQ(f.xvony.caption, "2");
    const std::string d = g.ordnerpfad;
    EXPECT_EQ(journal(), d + "a\r\n" + d + "A\r\n" + d + "c\r\n" + d + "C\r\n")
        << "the refused rename left no record";
}

// A name with a control character is listed and never renamed; every other name is renamed,
// also one beyond Windows-1252.
TEST_F(FolderRun, NamesTheJournalCannotHoldAreListedNeverRenamed) {
    dir.touch_host("日本.txt");
    // A line break inside a name would split its record, since the journal keeps one path to a
    // line.
    dir.touch_host("zeile\numbruch.txt");
    dir.touch("ok.txt");
    start(aktion_code::grossbuchstaben);
    EXPECT_EQ(f.listfehler.items, Names{"zeile\numbruch.txt"});
    EXPECT_TRUE(dir.exists("OK.TXT"));
    EXPECT_TRUE(dir.exists("日本.TXT"));
    EXPECT_EQ(f.xvony.caption, "2");
    const std::string j = journal();
    // Two renamed files make two records of two lines each, hence four line ends.
    EXPECT_EQ(std::count(j.begin(), j.end(), '\n'), 4);
}

TEST_F(FolderRun, JournalThatCannotBeWrittenStopsTheRun) {
    for (const char* n : {"a", "b", "c", "d"}) dir.touch(n);
    g.logbuch_an = 0;
    // The first two appends write the records of a and b. The third, for c, fails, and c keeps its
    // name: a file without a record is not renamed, or the undo could not bring it back.
    fs.fail(FsOp::append_text, 3, host::err::disk_full);
    view.expect_message("Fehler im Modul 'undo_schreiben' -Fehler-Nr 61");
    start(aktion_code::grossbuchstaben);
    EXPECT_EQ(dir.names(), (Names{"A", "B", "c", "d"}));
    EXPECT_EQ(f.xvony.caption, "2");
    // The two records written before the failure are whole, so the undo restores A and B; c and d
    // were never touched.
    ui::mnuundo_Click(f);
    EXPECT_EQ(dir.names(), (Names{"a", "b", "c", "d"}));
}

TEST_F(FolderRun, LogbookThatCannotBeWrittenLosesOnlyItsEntry) {
    for (const char* n : {"a", "b"}) dir.touch(n);
    // Every logbook exists beforehand, so the failing append meets a file that is already there.
    for (auto name : program_files::logbuch::all) prog.touch(std::string(name), "header\r\n");
    fs.fail(FsOp::append_text, 1, host::err::disk_full, false, "davor.log");
    view.expect_message("Fehler bei der Erstellung des Logbuches davor.log");
    g.zeichen_davor = "x";
    start(aktion_code::vorsetzen);
    EXPECT_EQ(dir.names(), (Names{"xa", "xb"}));
    EXPECT_EQ(f.xvony.caption, "2");
    // The undo reads undo.log and not the logbook, so the lost entry does not matter to it.
    ui::mnuundo_Click(f);
    EXPECT_EQ(dir.names(), (Names{"a", "b"}));
}

// No limit of 16 bits: every file of a large folder is renamed, counted and restored, and the
// numbering grows a digit where the numbers need it.
TEST_F(FolderRun, FortyThousandFilesAreRenamedAndRestoredWhole) {
    // Above 32767, the largest signed 16-bit number, so a counter of that size would overflow.
    constexpr int kCount = 40000;
    // The content is the file's number, by which it can be recognised under its new name.
    for (int i = 0; i < kCount; ++i) dir.touch("f" + std::to_string(i), std::to_string(i));
    const Names before = dir.names();
    g.logbuch_an = 0;
    g.startzahl = 1;
    ASSERT_EQ(ui::set_dir1_path(f, g.ordnerpfad), host::err::ok);
    EXPECT_EQ(f.lblgesamt.caption, std::to_string(kCount)) << "the count shown under ausgewählt";
    start(aktion_code::zahlen_vorne);
    EXPECT_EQ(f.xvony.caption, std::to_string(kCount));
    EXPECT_TRUE(f.listfehler.items.empty());
    EXPECT_EQ(f.filebox.list_count(), kCount);
    const Names after = dir.names();
    EXPECT_EQ(after.size(), before.size());
    // The old names begin with f, so an f at index 5 means exactly five digits before it, as in
    // 00001f0. The size is tested first so that the index stays in range.
    EXPECT_EQ(std::count_if(after.begin(), after.end(),
                            [](const std::string& n) { return n.size() > 5 && n[5] == 'f'; }),
              kCount)
        << "five digits for numbers up to 40,000";
    // The last entry must carry the number 40000, which is startzahl 1 plus index 39999. For a
    // name such as 40000f9999, substr(5) gives f9999 and substr(6) gives 9999, the content written
    // at the start.
    EXPECT_EQ(dir.read("40000" + f.filebox.entries.back().name.substr(5)),
              f.filebox.entries.back().name.substr(6));
    ui::mnuundo_Click(f);
    EXPECT_EQ(dir.names(), before);
    EXPECT_TRUE(f.listfehler.items.empty());
    // The first file, the one at the signed 16-bit limit and the last one: each must have its own
    // content back, not just a name that fits.
    for (int i : {0, 32767, 39999}) EXPECT_EQ(dir.read("f" + std::to_string(i)), std::to_string(i));
}

}  // namespace
}  // namespace ravelin::engine
