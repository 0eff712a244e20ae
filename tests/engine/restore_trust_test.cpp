// What the restore may trust: it works in the folders it opens from the run's start folder down
// (the start folder only as the very folder the run worked in), and it never passes over a
// record whose rename is known to have been made.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/folder_run.hpp"
#include "engine/restore.hpp"
#include "engine/tree_run.hpp"
#include "engine/write_ahead.hpp"
#include "host/posix/posix_file_system.hpp"
#include "journal/history.hpp"
#include "journal/undo_journal.hpp"
#include "testing/named_rows.hpp"
#include "testing/run_builder.hpp"
#include "testing/temp_dir.hpp"
#include "testing/tree_snapshot.hpp"

namespace ravelin::engine {
namespace {

namespace fs = std::filesystem;
using testing::PrintTo;  // table rows print as their name
using Names = std::vector<std::string>;

// Hears how the renames of a batch came out and lets the batch go on.
class AcceptEvery final : public WriteAhead::Listener {
  public:
    bool item_ended(const WriteAhead::ItemEnd&) override { return true; }
};

class RestoreTrust : public ::testing::Test {
  protected:
    RestoreReport restore_journal() {
        // The program started again: a journal object of its own.
        testing::RunBuilder again(real, prog.program_path());
        RunContext ctx = again.context();
        return restore(ctx);
    }

    testing::TempDir prog;
    testing::TempDir dir;
    testing::TempDir elsewhere;  // another folder of the user's, that no run touched
    host::PosixFileSystem real;
    const std::string d = dir.program_path();
};

// --- a folder swapped for a link after the run ------------------------------------------------

struct SwapCase {
    const char* label;
    bool tree;            // the tree walk, else the folder run
    const char* start;    // the run's folder, below the test folder
    const char* swapped;  // the folder another program swaps for a link
    Names left;           // what the run's folder holds after the restore (the swapped one aside)
    const char* reason;
};

class SwappedForALink : public RestoreTrust, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(SwappedForALink, IsNotFollowedAndItsFilesAreListed) {
    const SwapCase& c = GetParam();
    dir.touch("W/f1.txt", "mine 1");
    dir.touch("W/f2.txt", "mine 2");
    dir.touch("W/1/f1.txt", "mine 3");
    elsewhere.touch("F1.TXT", "other 1");
    elsewhere.touch("F2.TXT", "other 2");
    {
        testing::RunBuilder run(real, prog.program_path());
        run.action(aktion_code::grossbuchstaben).folder(d + c.start);
        RunContext ctx = run.context();
        (void)(c.tree ? tree_run(ctx) : folder_run(ctx));
    }
    const fs::path swapped = dir.path() / c.swapped;
    ASSERT_TRUE(fs::exists(swapped / "F1.TXT"));
    fs::rename(swapped, dir.path() / "beiseite");
    fs::create_directory_symlink(elsewhere.path(), swapped);
    const testing::TreeSnapshot other = testing::tree_snapshot(elsewhere.path());

    const RestoreReport report = restore_journal();

    EXPECT_EQ(testing::tree_snapshot(elsewhere.path()), other) << "the link was followed";
    EXPECT_TRUE(fs::is_symlink(swapped)) << "the link was renamed";
    EXPECT_TRUE(fs::exists(dir.path() / "beiseite" / "F1.TXT"));
    ASSERT_FALSE(report.not_restored.empty());
    ASSERT_EQ(report.reasons.size(), report.not_restored.size());
    for (std::size_t i = 0; i < report.reasons.size(); ++i)
        EXPECT_EQ(report.reasons[i], std::string(c.reason)) << report.not_restored[i];
    if (!c.left.empty()) EXPECT_EQ(dir.names(c.start), c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SwappedForALink,
    ::testing::Values(SwapCase{"folder_run_its_folder",
                               false,
                               "W/",
                               "W",
                               {},
                               "der Ordner des Laufs ist nicht mehr derselbe"},
                      SwapCase{"tree_walk_a_subfolder", true, "W/", "W/1",
                               Names{"1", "f1.txt", "f2.txt"},
                               "der Ordner fehlt oder ist nicht mehr derselbe"},
                      SwapCase{"tree_walk_its_start_folder",
                               true,
                               "W/",
                               "W",
                               {},
                               "der Ordner des Laufs ist nicht mehr derselbe"}),
    testing::row_name);

// The same for a run taken back from the history: its journal keeps its mark there, and a run
// before the newest is taken back in the folders it worked in.
TEST_F(RestoreTrust, RunFromTheHistoryIsTakenBackInItsOwnFolders) {
    dir.touch("W/f1.txt", "mine");
    dir.touch("V/g.txt", "g");
    elsewhere.touch("F1.TXT", "other");
    testing::RunBuilder run(real, prog.program_path());
    journal::History history(real, prog.program_path());
    for (const char* folder : {"W/", "V/"}) {
        ASSERT_TRUE(history.move_in({}).ok());
        run.action(aktion_code::grossbuchstaben).folder(d + folder);
        RunContext ctx = run.context();
        (void)folder_run(ctx);
    }
    fs::rename(dir.path() / "W", dir.path() / "beiseite");
    fs::create_directory_symlink(elsewhere.path(), dir.path() / "W");
    const testing::TreeSnapshot other = testing::tree_snapshot(elsewhere.path());

    EXPECT_TRUE(restore_journal().not_restored.empty());
    EXPECT_EQ(dir.names("V"), Names{"g.txt"});
    history.settle();  // the run before is the newest now
    const RestoreReport report = restore_journal();

    EXPECT_EQ(testing::tree_snapshot(elsewhere.path()), other) << "the link was followed";
    EXPECT_EQ(report.not_restored, Names{d + "W/f1.txt"});
    EXPECT_EQ(dir.names("beiseite"), Names{"F1.TXT"});
}

// --- a record of a finished batch whose new name is gone ----------------------------------------

// "x y.txt" became "xy.txt"; then xy.txt was deleted and another "x y.txt" saved. The run
// finished, so the rename was made: the file is listed, never taken for a rename that never
// happened, and the new file stays as it is.
TEST_F(RestoreTrust, FinishedRenameWhoseNewNameIsGoneIsListed) {
    dir.touch("x y.txt", "first");
    {
        testing::RunBuilder run(real, prog.program_path());
        run.action(aktion_code::leerzeichen).folder(d);
        RunContext ctx = run.context();
        (void)folder_run(ctx);
    }
    ASSERT_EQ(dir.names(), Names{"xy.txt"});
    fs::remove(dir.path() / "xy.txt");
    dir.touch("x y.txt", "second");

    const RestoreReport report = restore_journal();

    EXPECT_EQ(report.not_restored, Names{d + "x y.txt"});
    EXPECT_EQ(report.reasons, Names{std::string("die Datei mit dem neuen Namen fehlt")});
    EXPECT_EQ(dir.read("x y.txt"), "second");
}

// The same when the rename changed only capitals: "urlaub.jpg" became "URLAUB.JPG", which was
// deleted, and another "urlaub.jpg" saved. The new name finds that file in other capitals, but it
// is not the one renamed: it is listed and stays as it is.
TEST_F(RestoreTrust, FinishedCaseChangeWhoseNewNameIsGoneIsListed) {
    dir.touch("urlaub.jpg", "first");
    {
        testing::RunBuilder run(real, prog.program_path());
        run.action(aktion_code::grossbuchstaben).folder(d);
        RunContext ctx = run.context();
        (void)folder_run(ctx);
    }
    ASSERT_EQ(dir.names(), Names{"URLAUB.JPG"});
    fs::remove(dir.path() / "URLAUB.JPG");
    dir.touch("urlaub.jpg", "second");

    const RestoreReport report = restore_journal();

    EXPECT_EQ(report.not_restored, Names{d + "urlaub.jpg"});
    EXPECT_EQ(report.reasons, Names{std::string("die Datei mit dem neuen Namen fehlt")});
    EXPECT_EQ(dir.names(), Names{"urlaub.jpg"});
    EXPECT_EQ(dir.read("urlaub.jpg"), "second");
}

// A run killed while it wrote the records of a batch: the journal's last line is cut short.
// That batch renamed nothing (a batch renames only once its records are whole on the disk), so
// the undo gives back every name silently, without telling of a damaged journal.
TEST_F(RestoreTrust, ARecordCutShortByAKillInItsWriteIsNoDamage) {
    dir.touch("a.txt", "a");
    dir.touch("b.txt", "b");
    {
        testing::RunBuilder run(real, prog.program_path());
        run.action(aktion_code::grossbuchstaben).folder(d);
        RunContext ctx = run.context();
        const auto session = real.open_session(d);
        ctx.journal.begin_run(prog.program_path());
        AcceptEvery listener;
        WriteAhead batch(ctx, listener, /*refusals_go_on=*/false);
        batch.rename(d + "a.txt", d + "A.TXT", {});
        ASSERT_EQ(batch.flush(), WriteAhead::End::done);
        // Killed in the write of the next batch's records, part of its first record written.
        std::ofstream(prog.path() / "undo.log", std::ios::binary | std::ios::app)
            << d << "b.txt\r\n"
            << d << "B.T";
    }

    const RestoreReport report = restore_journal();

    EXPECT_FALSE(report.aborted);
    EXPECT_TRUE(report.restored);
    EXPECT_TRUE(report.not_restored.empty()) << report.not_restored.front();
    EXPECT_EQ(dir.names(), (Names{"a.txt", "b.txt"}));
}

// The same record in the last batch of a run that was stopped before the batch finished: its
// rename may never have happened, so a file under its old name is taken as that, silently.
TEST_F(RestoreTrust, RecordOfTheUnfinishedLastBatchMayBeARenameNeverMade) {
    dir.touch("a.txt", "a");
    dir.touch("x y.txt", "first");
    {
        testing::RunBuilder run(real, prog.program_path());
        run.action(aktion_code::leerzeichen).folder(d);
        RunContext ctx = run.context();
        const auto session = real.open_session(d);
        ctx.journal.begin_run(prog.program_path());
        AcceptEvery listener;
        WriteAhead batch(ctx, listener, /*refusals_go_on=*/false);
        for (const char* name : {"a.txt", "x y.txt"})
            batch.rename(d + name, d + (std::string(name) == "a.txt" ? "A.TXT" : "xy.txt"), {});
        ASSERT_EQ(batch.flush(), WriteAhead::End::done);
        // Killed here: the run never ends, the batch is never marked finished.
    }
    fs::remove(dir.path() / "xy.txt");
    dir.touch("x y.txt", "second");

    const RestoreReport report = restore_journal();

    EXPECT_TRUE(report.not_restored.empty()) << report.not_restored.front();
    EXPECT_EQ(dir.names(), (Names{"a.txt", "x y.txt"}));
    EXPECT_EQ(dir.read("x y.txt"), "second");
}

// A refused rename's record is cut back when the run ends: the journal holds the renames made,
// byte for byte as a run without refusals writes them.
TEST_F(RestoreTrust, RefusedRenamesLeaveNoRecordBehind) {
    for (const char* name : {"abcdefgh1.txt", "abcdefgh2.txt", "abcdefgh3.txt", "z.txt"})
        dir.touch(name, name);
    {
        testing::RunBuilder run(real, prog.program_path());
        run.action(aktion_code::länge8).folder(d);
        run.input.params.side = ShortenSide::back;
        RunContext ctx = run.context();
        (void)folder_run(ctx);
    }
    EXPECT_EQ(dir.names(), (Names{"abcdefgh.txt", "abcdefgh2.txt", "abcdefgh3.txt", "z.txt"}));
    EXPECT_EQ(prog.read("undo.log"), d + "abcdefgh1.txt\r\n" + d + "abcdefgh.txt\r\n");
    const RestoreReport report = restore_journal();
    EXPECT_TRUE(report.not_restored.empty());
    EXPECT_EQ(dir.names(), (Names{"abcdefgh1.txt", "abcdefgh2.txt", "abcdefgh3.txt", "z.txt"}));
}

}  // namespace
}  // namespace ravelin::engine
