// What the folder run refuses to do, and what it lists instead: the program's own files, names
// the journal cannot hold, and the files left when the journal cannot be written. Texts that
// would make a name a path or hide the file are rows of the folder run's table.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/global.hpp"
#include "testing/frm2_fixture.hpp"
#include "ui/browser.hpp"
#include "ui/start.hpp"
#include "ui/undo.hpp"

namespace ravelin::engine {
namespace {

using namespace std::string_view_literals;
using testing::FsOp;
using Names = std::vector<std::string>;

class FolderRunGuards : public testing::Frm2Fixture {};

// The first start shows the program's own folder with every file selected: a run there
// renames only the user's files.
TEST_F(FolderRunGuards, ProgramsOwnFilesAreListedNeverRenamed) {
    g.programmname = "ravelin";
    g.programmpfad = dir.program_path();
    const Names own = {"ravelin",     "ravelin.ini", "gestartet.ktr", "leerzeichen.log",
                       "welcome.wav", "ravelin.hlp", "thumbup.wmf"};
    for (const auto& n : own) dir.touch(n, n);
    dir.touch("brief.txt");
    start(aktion_code::grossbuchstaben);
    for (const auto& n : own) EXPECT_TRUE(dir.exists(n)) << n;
    EXPECT_TRUE(dir.exists("BRIEF.TXT"));
    EXPECT_EQ(f.xvony.caption, "1");
    Names listed = f.listfehler.items;
    std::sort(listed.begin(), listed.end());
    Names expected = own;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}

TEST_F(FolderRunGuards, DataFilesInTheDataFolderAreNeverRenamed) {
    g.data_folder = dir.program_path();
    dir.touch("start.wav");
    dir.touch("lied.wav");
    start(aktion_code::grossbuchstaben);
    EXPECT_TRUE(dir.exists("start.wav"));
    EXPECT_TRUE(dir.exists("LIED.WAV"));
    EXPECT_EQ(f.listfehler.items, Names{"start.wav"});
}

// A name the journal cannot hold is listed when its rule would rename it, not when the rule
// leaves it alone.
TEST_F(FolderRunGuards, UnholdableNameIsListedOnlyWhenItsRuleWouldRenameIt) {
    dir.touch_host("tab\tx.txt");
    dir.touch_host("tab\t.txt");
    g.zeichen_loesch = "x";
    start(aktion_code::löschalles);
    EXPECT_EQ(f.listfehler.items, Names{"tab\tx.txt"});
}

TEST_F(FolderRunGuards, JournalThatCannotBeWrittenListsTheRestOfTheSelection) {
    for (const char* n : {"a", "b", "c", "d"}) dir.touch(n);
    g.logbuch_an = 0;
    fs.fail(FsOp::append_text, 3, host::err::disk_full);
    view.expect_message("Fehler im Modul 'undo_schreiben' -Fehler-Nr 61");
    start(aktion_code::grossbuchstaben);
    EXPECT_EQ(dir.names(), (Names{"A", "B", "c", "d"}));
    EXPECT_EQ(f.listfehler.items, (Names{"c", "d"}));
    EXPECT_EQ(f.xvony.caption, "2");
}

// The list read afresh after a run or a restore may hold other files than before (the run's
// logbooks, files made meanwhile): the count under "ausgewählt" is the list's.
TEST_F(FolderRunGuards, CountFollowsTheListReadAfterARunAndARestore) {
    dir.touch("a");
    ASSERT_EQ(ui::set_dir1_path(f, g.ordnerpfad), host::err::ok);
    EXPECT_EQ(f.lblgesamt.caption, "1");
    dir.touch("b");
    g.aktion = std::string(aktion_code::grossbuchstaben);
    ui::cmdstart_Click(f);
    EXPECT_EQ(f.lblgesamt.caption, "2");
    dir.touch("c");
    ui::mnuundo_Click(f);
    EXPECT_EQ(f.lblgesamt.caption, "3");
}

}  // namespace
}  // namespace ravelin::engine
