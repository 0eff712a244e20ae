// The window's "Rückgängig!": a restore ended part way keeps only the records still to restore,
// a restore started again lists nothing, the browser shows a folder that exists, and the item
// is enabled only while there is something to take back.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "engine/global.hpp"
#include "testing/frm2_fixture.hpp"
#include "testing/named_rows.hpp"
#include "testing/tree_snapshot.hpp"
#include "tests/host/fat_mount.hpp"
#include "ui/browser.hpp"
#include "ui/lifecycle.hpp"
#include "ui/start.hpp"
#include "ui/undo.hpp"

namespace ravelin::engine {
namespace {

using testing::PrintTo;  // table rows print as their name

using namespace std::string_view_literals;
using testing::FsOp;
using Names = std::vector<std::string>;

class WindowRestore : public testing::Frm2Fixture {
  protected:
    void run_capitals(const Names& names) {
        for (const auto& n : names) dir.touch(n, n);
        start(engine::aktion_code::grossbuchstaben);
    }

    // A restore killed after its first records: those files are back, the journal still whole.
    void kill_restore_after(ui::Frm2& window, int records) {
        const std::string journal = prog.read("undo.log");
        int calls = 0;
        view.on_process_events = [&](int) {
            if (++calls == records + 1) window.program_ending = true;
        };
        ui::mnuundo_Click(window);
        view.on_process_events = nullptr;
        window.program_ending = false;
        prog.touch("undo.log", journal);
    }
};

// End during a restore: the journal is cut back to the records not yet restored, so the next
// restore does the rest and reports none of those already done.
TEST_F(WindowRestore, EndedPartWayTheNextRestoreDoesTheRest) {
    run_capitals({"a", "b", "c", "d"});
    int calls = 0;
    view.on_process_events = [&](int) {
        if (++calls == 3) f.program_ending = true;
    };
    ui::mnuundo_Click(f);
    EXPECT_EQ(dir.names(), (Names{"A", "B", "c", "d"}));
    const std::string d = g.ordnerpfad;
    EXPECT_EQ(prog.read("undo.log"), d + "a\r\n" + d + "A\r\n" + d + "b\r\n" + d + "B\r\n");
    f.program_ending = false;
    view.on_process_events = nullptr;
    ui::mnuundo_Click(f);  // a message that some names stayed would fail the test
    EXPECT_EQ(dir.names(), (Names{"a", "b", "c", "d"}));
    EXPECT_TRUE(f.listfehler.items.empty());
}

// A record whose file has neither name is listed.
TEST_F(WindowRestore, EarlierRecordWhoseFileIsMissingIsStillListed) {
    dir.touch("x_b");
    const std::string d = g.ordnerpfad;
    prog.touch("undo.log", d + "a\r\n" + d + "x_a\r\n" + d + "b\r\n" + d + "x_b\r\n");
    view.expect_message(
        std::string("Es konnten nicht alle Dateinamen in den Originalzustand gebracht werden!"sv));
    ui::mnuundo_Click(f);
    EXPECT_EQ(f.listfehler.items, Names{d + "a"});
    EXPECT_EQ(dir.names(), (Names{"b"}));
}

struct AgainCase {
    const char* label;
    std::string_view aktion;
};

const AgainCase kAgainCases[] = {
    {"capitals", aktion_code::grossbuchstaben},
    {"small_letters", aktion_code::kleinbuchstaben},
    {"prefix", aktion_code::vorsetzen},
    {"blanks", aktion_code::leerzeichen},
};

// The window counts how often its file system reads a folder whole.
class RestoreAgain : public WindowRestore, public ::testing::WithParamInterface<AgainCase> {
  protected:
    RestoreAgain() { counted.filebox.path = g.ordnerpfad; }
    host::FolderListings listings;
    host::PosixFileSystem counting{listings};
    ui::Frm2 counted{g, counting, view, clock};
};

// A restore started again after one killed part way lists nothing (the tree is exact), and
// the records already done do not read the folder again each.
TEST_P(RestoreAgain, AfterAKilledRestoreListsNothingAndReadsTheFolderOnce) {
    Names names;
    for (int i = 0; i < 30; ++i) names.push_back("Datei " + std::to_string(100 + i) + ".Txt");
    for (const auto& n : names) dir.touch(n, n);
    g.aktion = std::string(GetParam().aktion);
    g.zeichen_davor = "x_";
    counted.filebox_refresh();
    counted.filebox.select_all();
    ui::cmdstart_Click(counted);
    ASSERT_NE(dir.names(), names);
    kill_restore_after(counted, 12);

    const uint64_t reads = listings.reads();
    ui::mnuundo_Click(counted);  // a message that some names stayed would fail the test
    EXPECT_TRUE(counted.listfehler.items.empty());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(dir.names(), names);
    EXPECT_FALSE(prog.exists("undo.log"));
    EXPECT_LE(listings.reads() - reads, 4u) << "not once for each of the 12 records done";
}

INSTANTIATE_TEST_SUITE_P(Actions, RestoreAgain, ::testing::ValuesIn(kAgainCases),
                         testing::row_name);

// The same after a tree run, whose case actions renamed the folders too.
TEST_P(RestoreAgain, AfterAKilledRestoreOfATreeRunListsNothing) {
    for (const char* p :
         {"T/Ein Ordner/Unter Ordner/eine Datei.txt", "T/Ein Ordner/Brief 1.doc", "T/oben.TXT",
          "T/Ein Ordner/Unter Ordner/Tief/x y.jpg", "T/Ein Ordner/Unter Ordner/Tief/z.jpg"})
        dir.touch(p, p);
    const testing::TreeSnapshot before = testing::tree_snapshot(dir.path());
    g.auswahl = std::string(auswahl_code::unterverzeichnis);
    g.aktion = std::string(GetParam().aktion);
    g.zeichen_davor = "x_";
    ASSERT_EQ(ui::set_dir1_path(f, dir.program_path("T")), host::err::ok);
    ui::cmdstart_Click(f);
    ASSERT_NE(testing::tree_snapshot(dir.path()), before);
    kill_restore_after(f, 3);
    ui::mnuundo_Click(f);
    EXPECT_TRUE(f.listfehler.items.empty());
    EXPECT_EQ(testing::tree_snapshot(dir.path()), before);
}

// After an undo the browser shows a folder that exists: the folder with its old name back, or
// the nearest one above it when it is gone.
TEST_F(WindowRestore, BrowserShowsTheRestoredNameOfItsFolder) {
    dir.touch("fotos/a.jpg");
    dir.touch("fotos/urlaub/b.jpg");
    g.auswahl = std::string(auswahl_code::unterverzeichnis);
    g.aktion = std::string(aktion_code::grossbuchstaben);
    ASSERT_EQ(ui::set_dir1_path(f, dir.program_path("fotos")), host::err::ok);
    ui::cmdstart_Click(f);
    ASSERT_EQ(ui::set_dir1_path(f, dir.program_path("fotos/URLAUB")), host::err::ok);
    ASSERT_TRUE(f.Dir1.path.ends_with("/URLAUB"));
    ui::mnuundo_Click(f);
    ASSERT_TRUE(dir.exists("fotos/urlaub/b.jpg"));
    EXPECT_EQ(f.Dir1.path, dir.program_path("fotos/urlaub"));
    EXPECT_EQ(g.ordnerpfad, dir.program_path("fotos/urlaub/"));
    EXPECT_EQ(f.Statuszeile.caption, ui::longfix(g.ordnerpfad, 50));
    EXPECT_EQ(listed(), Names{"b.jpg"});
}

TEST_F(WindowRestore, BrowserGoesUpToTheNearestFolderThatExists) {
    dir.touch("A", "a");
    dir.make_folder("weg/tief");
    const std::string d = g.ordnerpfad;
    prog.touch("undo.log", d + "a\r\n" + d + "A\r\n");
    ASSERT_EQ(ui::set_dir1_path(f, dir.program_path("weg/tief")), host::err::ok);
    std::filesystem::remove_all(dir.path() / "weg");
    ui::mnuundo_Click(f);
    EXPECT_EQ(dir.names(), Names{"a"});
    EXPECT_EQ(f.Dir1.path + "/", dir.program_path());
    EXPECT_EQ(g.ordnerpfad, dir.program_path());
}

// "Rückgängig!" is enabled only while the journal holds a record.
class UndoMenu : public WindowRestore {};

TEST_F(UndoMenu, StaysDisabledAtStartUpWithAnEmptyJournal) {
    prog.touch("undo.log", "");
    view.fail_on_unexpected = false;  // the first start's notice
    ui::Frmstop frmstop;
    ASSERT_TRUE(ui::frm2_Form_Load(f, frmstop));
    EXPECT_FALSE(f.mnuundo.enabled);
}

TEST_F(UndoMenu, IsDisabledAfterAFolderRunThatRenamedNothing) {
    dir.touch("A");
    run_capitals({});
    EXPECT_FALSE(f.mnuundo.enabled);
    run_capitals({"b"});
    EXPECT_TRUE(f.mnuundo.enabled);
}

// Every rename of the tree run failed: each record was taken back again.
TEST_F(UndoMenu, IsDisabledAfterATreeRunWhoseRecordsWereAllTakenBack) {
    dir.touch("T/a");
    dir.touch("T/U/b");
    g.auswahl = std::string(auswahl_code::unterverzeichnis);
    g.aktion = std::string(aktion_code::grossbuchstaben);
    ASSERT_EQ(ui::set_dir1_path(f, dir.program_path("T")), host::err::ok);
    f.mnuundo.enabled = false;
    fs.fail(FsOp::rename, 1, host::err::permission_denied, /*forever=*/true);
    ui::cmdstart_Click(f);
    EXPECT_EQ(dir.names("T"), (Names{"U", "a"}));
    EXPECT_FALSE(f.mnuundo.enabled);
}

// A restore ended by a broken journal deletes it: nothing is left to undo.
TEST_F(UndoMenu, IsDisabledAfterARestoreThatDeletedABrokenJournal) {
    dir.touch("A");
    const std::string d = g.ordnerpfad;
    prog.touch("undo.log", d + "a\r\n" + d + "A\r\n" + d + "b\r\n");
    f.mnuundo.enabled = true;
    view.expect_message("Fehler beim Wiederherstellen.\rFehlernummer: 62");
    ui::mnuundo_Click(f);
    EXPECT_FALSE(prog.exists("undo.log"));
    EXPECT_FALSE(f.mnuundo.enabled);
}

// A restore that could not read the journal keeps it, and the item with it.
TEST_F(UndoMenu, StaysEnabledWhileAJournalThatCouldNotBeReadIsKept) {
    run_capitals({"a"});
    fs.fail(FsOp::read_text, 1, host::err::io_error, false, "undo.log");
    view.expect_message("Fehler beim Wiederherstellen.\rFehlernummer: 57");
    ui::mnuundo_Click(f);
    EXPECT_TRUE(prog.exists("undo.log"));
    EXPECT_TRUE(f.mnuundo.enabled);
}

// A capitals run on FAT, its restore killed part way, then started again.
TEST_F(WindowRestore, StartedAgainOnFatAfterAKilledRestoreListsNothing) {
    const testing::fat::FatMount fat(dir.path());
    RAVELIN_SKIP_WITHOUT_FAT(fat);
    const Names names = {"brief 1.txt", "brief 2.txt", "brief 3.txt", "brief 4.txt", "foto.jpg"};
    for (const std::string& n : names) std::ofstream(fat.path() / n, std::ios::binary) << n;
    g.ordnerpfad = dir.program_path("fat/");
    f.filebox.path = g.ordnerpfad;
    start(aktion_code::grossbuchstaben);
    ASSERT_EQ(dir.names("fat").front(), "BRIEF 1.TXT");
    kill_restore_after(f, 2);
    ui::mnuundo_Click(f);
    EXPECT_TRUE(f.listfehler.items.empty());
    EXPECT_EQ(dir.names("fat"), names);
}

}  // namespace
}  // namespace ravelin::engine
