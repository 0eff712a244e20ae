// The restore keeps what it cannot finish: a journal it could not read stays for another try;
// a record whose file already has its old name is done. Built without the window: the window's
// part (its menu item, its list of names that stayed, the browser) is tested in tests/ui.

#include "engine/restore.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/folder_run.hpp"
#include "engine/tree_run.hpp"
#include "host/posix/posix_file_system.hpp"
#include "testing/failing_file_system.hpp"
#include "testing/named_rows.hpp"
#include "testing/run_builder.hpp"
#include "testing/temp_dir.hpp"
#include "tests/host/fat_mount.hpp"

namespace ravelin::engine {
namespace {

using testing::PrintTo;  // table rows print as their name

using namespace std::string_view_literals;
using testing::FsOp;
using Names = std::vector<std::string>;

class Restore : public ::testing::Test {
  protected:
    // A capitals run over the test folder, from a context of its own.
    void run_capitals(const Names& names) {
        for (const auto& n : names) dir.touch(n, n);
        testing::RunBuilder run(fs, prog.program_path());
        run.action(aktion_code::grossbuchstaben).folder(d);
        RunContext ctx = run.context();
        (void)folder_run(ctx);
    }

    RestoreReport restore_journal() {
        RunContext ctx = builder.context();
        return restore(ctx);
    }

    testing::TempDir prog;
    testing::TempDir dir;
    host::PosixFileSystem real;
    testing::FailingFileSystem fs{real};
    testing::RunBuilder builder{fs, prog.program_path()};
    testing::ScriptedView& view = builder.view;
    const std::string d = dir.program_path();
};

struct KeptCase {
    const char* label;
    FsOp op;
    host::Error error;
};

class JournalKept : public Restore, public ::testing::WithParamInterface<KeptCase> {};

// Any error while clearing the journal's attributes or reading it shows its message and leaves
// the journal as it was, so that the user can try again.
TEST_P(JournalKept, AfterAnErrorWhileReadingIt) {
    run_capitals({"a", "b"});
    const std::string journal = prog.read("undo.log");
    fs.fail(GetParam().op, 1, GetParam().error, false, "undo.log");
    view.expect_message("Fehler beim Wiederherstellen.\rFehlernummer: " +
                        std::to_string(host::number(GetParam().error)));
    EXPECT_TRUE(restore_journal().aborted);
    EXPECT_EQ(prog.read("undo.log"), journal);
    EXPECT_EQ(dir.names(), (Names{"A", "B"}));
    (void)restore_journal();
    EXPECT_EQ(dir.names(), (Names{"a", "b"}));
}

INSTANTIATE_TEST_SUITE_P(Rows, JournalKept,
                         ::testing::Values(KeptCase{"read", FsOp::read_text, host::err::io_error},
                                           KeptCase{"attributes", FsOp::set_attributes,
                                                    host::err::permission_denied}),
                         testing::row_name);

// Only an odd journal is deleted after its complete records are restored.
// A run keeps its journal and its logbooks in the folder its input names, whatever the folder
// the journal was made with; the restore takes the run back from there.
TEST_F(Restore, JournalAndLogbooksLiveInTheFolderTheRunIsGiven) {
    testing::TempDir elsewhere;
    for (const bool tree : {false, true}) {
        SCOPED_TRACE(tree ? "tree walk" : "folder run");
        dir.touch("a", "a");
        builder.action(aktion_code::vorsetzen).folder(d);
        builder.input.params.zeichen_davor = "x";
        builder.input.journal_folder = elsewhere.program_path();
        RunContext ctx = builder.context();
        (void)(tree ? tree_run(ctx) : folder_run(ctx));
        EXPECT_EQ(dir.names(), (Names{"xa"}));
        EXPECT_TRUE(elsewhere.exists("undo.log"));
        EXPECT_TRUE(elsewhere.exists("davor.log"));
        EXPECT_EQ(prog.names(), Names{});
        EXPECT_FALSE(restore_journal().aborted);
        EXPECT_EQ(dir.names(), (Names{"a"}));
        EXPECT_FALSE(elsewhere.exists("undo.log"));
        std::filesystem::remove(dir.path() / "a");
    }
}

TEST_F(Restore, OddJournalIsDeletedAfterItsCompleteRecords) {
    dir.touch("B");
    prog.touch("undo.log", d + "b\r\n" + d + "B\r\n" + d + "c\r\n");
    view.expect_message("Fehler beim Wiederherstellen.\rFehlernummer: 62");
    (void)restore_journal();
    EXPECT_EQ(dir.names(), Names{"b"});
    EXPECT_FALSE(prog.exists("undo.log"));
}

// A journal that cannot even be looked for: no deletion was tried, so none is reported failed.
TEST_F(Restore, NoDeletionMessageWhenNoDeletionWasTried) {
    run_capitals({"a"});
    fs.fail(FsOp::find, 1, host::err::io_error, false, "undo.log");
    view.expect_message("Fehler beim Wiederherstellen.\rFehlernummer: 57");
    (void)restore_journal();
    EXPECT_EQ(view.messages.size(), 1u);
    EXPECT_TRUE(prog.exists("undo.log"));
}

// A kill between the last record and its rename: the file still has its old name, and the
// restore counts that record as done.
TEST_F(Restore, LastRecordWhoseRenameNeverHappenedIsDone) {
    dir.touch("x_a", "a");
    dir.touch("b", "b");
    prog.touch("undo.log", d + "a\r\n" + d + "x_a\r\n" + d + "b\r\n" + d + "x_b\r\n");
    const RestoreReport report = restore_journal();
    EXPECT_EQ(dir.names(), (Names{"a", "b"}));
    EXPECT_EQ(dir.read("a"), "a");
    EXPECT_TRUE(report.not_restored.empty());
}

// A record whose file has neither name is reported.
TEST_F(Restore, EarlierRecordWhoseFileIsMissingIsStillReported) {
    dir.touch("x_b");
    prog.touch("undo.log", d + "a\r\n" + d + "x_a\r\n" + d + "b\r\n" + d + "x_b\r\n");
    const RestoreReport report = restore_journal();
    EXPECT_EQ(report.not_restored, Names{d + "a"});
    EXPECT_EQ(dir.names(), (Names{"b"}));
}

// Several records written before their renames (a kill between a group of records and its
// renames, or a record whose rename failed and could not be taken back): wherever such a record
// stands, its file still has its old name and its new name is absent, so it is done.
TEST_F(Restore, RecordsWhoseRenamesNeverHappenedAreDoneWhereverTheyStand) {
    for (const char* n : {"x_a", "b", "x_c", "d", "e"}) dir.touch(n, n);
    std::string journal;
    for (const char* n : {"a", "b", "c", "d", "e"})
        journal += host::cat(d, n, "\r\n", d, "x_", n, "\r\n");
    prog.touch("undo.log", journal);
    const RestoreReport report = restore_journal();
    EXPECT_EQ(dir.names(), (Names{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(dir.read("a"), "x_a");
    EXPECT_TRUE(report.not_restored.empty());
    EXPECT_FALSE(prog.exists("undo.log"));
}

// A restore in which every other file has gone meanwhile asks about the folder after each
// rename that fails: the folder is read a few times at most, not once for each of them.
TEST(RestoreOfManyFailures, ReadsTheFolderAFewTimesNotOncePerFailure) {
    testing::TempDir prog;
    testing::TempDir dir;
    host::FolderListings listings;
    host::PosixFileSystem real(listings);
    testing::RunBuilder builder{real, prog.program_path()};
    const std::string d = dir.program_path();
    constexpr int kFiles = 200;
    std::string journal;
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "f" + std::to_string(1000 + i);
        if (i % 2 == 0) dir.touch("x_" + name, name);
        journal += host::cat(d, name, "\r\n", d, "x_", name, "\r\n");
    }
    prog.touch("undo.log", journal);
    RunContext ctx = builder.context();
    const RestoreReport report = restore(ctx);
    EXPECT_EQ(report.not_restored.size(), static_cast<std::size_t>(kFiles / 2));
    EXPECT_EQ(dir.names().size(), static_cast<std::size_t>(kFiles / 2));
    EXPECT_LE(listings.reads(), 6u) << "the program folder's readings included";
}

// The undo of a change of capitals asks, for every file, whether the folder lists its new name
// exactly: the host reads its watch once per batch of renames back, not once per file, and reads
// the folder once. (Counted as the batch mode meets it: a program of its own for the undo.)
TEST(RestoreOfACaseRun, ReadsTheWatchOncePerBatchAndTheFolderOnce) {
    testing::TempDir prog;
    testing::TempDir dir;
    constexpr int kMany = 3000;  // three batches
    for (int i = 0; i < kMany; ++i) dir.touch("d" + std::to_string(i) + ".txt");
    const std::string d = dir.program_path();
    {
        host::PosixFileSystem fs;
        testing::RunBuilder run(fs, prog.program_path());
        run.action(aktion_code::grossbuchstaben).folder(d);
        RunContext ctx = run.context();
        ASSERT_EQ(folder_run(ctx).changed, kMany);
    }
    host::FolderListings listings;
    host::PosixFileSystem fs(listings);
    testing::RunBuilder builder{fs, prog.program_path()};
    RunContext ctx = builder.context();
    const uint64_t reads = listings.reads();
    const uint64_t watch_reads = listings.watch_reads();
    const RestoreReport report = restore(ctx);

    EXPECT_TRUE(report.restored);
    EXPECT_TRUE(report.not_restored.empty());
    EXPECT_EQ(dir.names().size(), static_cast<std::size_t>(kMany));
    EXPECT_TRUE(dir.exists("d0.txt"));
    // One read takes the events of some 250 renames.
    EXPECT_LE(listings.watch_reads() - watch_reads, static_cast<uint64_t>(kMany / 50));
    // The folder once (it was read twice); the others are the program's own folders.
    EXPECT_LE(listings.reads() - reads, 4u);
}

struct FatCase {
    const char* label;
    Names on_disk;  // before the restore
    std::vector<std::pair<const char*, const char*>> journal;
};

// On a file system that ignores case, the same: the new name finds the file in any capitals,
// the folder's listing alone tells whether it has its old name.
const FatCase kFatCases[] = {
    // A kill between the last record and its rename, or a restore killed after its first one.
    {"capitals_last_rename_never_happened",
     {"A1.TXT", "A2.TXT", "a3.txt"},
     {{"a1.txt", "A1.TXT"}, {"a2.txt", "A2.TXT"}, {"a3.txt", "A3.TXT"}}},
    {"small_letters_last_rename_never_happened",
     {"b1.txt", "b2.txt", "B3.TXT"},
     {{"B1.TXT", "b1.txt"}, {"B2.TXT", "b2.txt"}, {"B3.TXT", "b3.txt"}}},
    {"capitals_group_of_renames_never_happened",
     {"A1.TXT", "a2.txt", "a3.txt"},
     {{"a1.txt", "A1.TXT"}, {"a2.txt", "A2.TXT"}, {"a3.txt", "A3.TXT"}}},
    {"prefix_restored_part_way",
     {"x_c1.txt", "c2.txt", "c3.txt"},
     {{"c1.txt", "x_c1.txt"}, {"c2.txt", "x_c2.txt"}, {"c3.txt", "x_c3.txt"}}},
};

class RestoreOnFat : public Restore, public ::testing::WithParamInterface<FatCase> {};

TEST_P(RestoreOnFat, ReportsNothingForAFileThatHasItsOldName) {
    const testing::fat::FatMount fat(dir.path());
    RAVELIN_SKIP_WITHOUT_FAT(fat);
    for (const std::string& n : GetParam().on_disk)
        std::ofstream(fat.path() / n, std::ios::binary) << n;
    const std::string folder = dir.program_path("fat/");
    std::string journal;
    for (const auto& [alt, neu] : GetParam().journal)
        journal += host::cat(folder, alt, "\r\n", folder, neu, "\r\n");
    prog.touch("undo.log", journal);

    const RestoreReport report = restore_journal();
    EXPECT_TRUE(report.not_restored.empty());
    Names expected;
    for (const auto& [alt, neu] : GetParam().journal) expected.emplace_back(alt);
    EXPECT_EQ(dir.names("fat"), expected);
    EXPECT_FALSE(prog.exists("undo.log"));
}

INSTANTIATE_TEST_SUITE_P(Cases, RestoreOnFat, ::testing::ValuesIn(kFatCases), testing::row_name);

}  // namespace
}  // namespace ravelin::engine
