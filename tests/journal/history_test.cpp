// The history of runs on disk: a journal moves into the history by one rename and keeps its
// bytes, the limits forget the oldest runs first, and no failing call loses a journal.

#include "journal/history.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/posix/posix_file_system.hpp"
#include "testing/failing_file_system.hpp"
#include "testing/named_rows.hpp"
#include "testing/temp_dir.hpp"
#include "testing/unpack.hpp"

using ravelin::testing::unpack;

namespace ravelin::journal {
namespace {

namespace fs = std::filesystem;
using testing::FsOp;
using testing::PrintTo;  // table rows print as their name

// What the moves into the history told of their failures.
struct ToldFailures {
    std::vector<JournalError> shown;
};

class HistoryStore : public ::testing::Test {
  protected:
    // A run: its facts go in, then it writes its journal as undo.log.
    void run(const std::string& journal_bytes, HistoryLimits limits = {}) {
        History h(fs, folder, limits);
        MovedIn moved = h.move_in(facts(++runs));
        const bool kept = std::none_of(
            moved.failures.begin(), moved.failures.end(),
            [](const JournalError& e) { return e.failed == JournalFailure::delete_journal; });
        for (JournalError& e : moved.failures) messages.shown.push_back(std::move(e));
        ASSERT_TRUE(kept);
        if (!journal_bytes.empty()) prog.touch("undo.log", journal_bytes);
    }

    static RunFacts facts(int n) {
        return {"01.02.2026 10:00:0" + std::to_string(n % 10), "Grossbuchstaben",
                "x" + std::to_string(n), "/daten/fotos/", "gesamtes Verzeichnis"};
    }

    // Every journal the program keeps, newest first, with its bytes.
    std::vector<std::string> journals() {
        History h(fs, folder);
        const auto all = h.entries();
        std::vector<std::string> out;
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            const std::string path = h.journal_path(*it, all);
            std::string bytes;
            if (!path.empty() && unpack(real.read_text(path), bytes) == host::err::ok)
                out.push_back(bytes);
        }
        return out;
    }

    static std::string record(int n) {
        return "/d/a" + std::to_string(n) + "\r\n/d/A" + std::to_string(n) + "\r\n";
    }

    testing::TempDir prog;
    std::string folder = prog.program_path();
    host::PosixFileSystem real;
    testing::FailingFileSystem fs{real};
    ToldFailures messages;
    int runs = 0;
};

TEST_F(HistoryStore, EveryRunKeepsItsJournalAndFactsWhileUndoLogStaysTheNewest) {
    run(record(1));
    run(record(2) + record(3));
    run(record(4));
    // undo.log is the newest run's journal byte for byte, the others lie in the history.
    EXPECT_EQ(prog.read("undo.log"), record(4));
    EXPECT_EQ(journals(), (std::vector<std::string>{record(4), record(2) + record(3), record(1)}));
    History h(fs, folder);
    const auto all = h.entries();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].records, 2u);
    RunFacts read;
    ASSERT_EQ(unpack(h.read_facts(all[1]), read), host::err::ok);
    EXPECT_EQ(read.texts, "x2");
    EXPECT_EQ(read.folder, "/daten/fotos/");
    EXPECT_TRUE(messages.shown.empty());

    // After the newest is taken back (its journal gone), the one before is undo.log again.
    ASSERT_EQ(real.remove(h.undo_log_path()), host::err::ok);
    h.settle();
    EXPECT_EQ(prog.read("undo.log"), record(2) + record(3));
    EXPECT_EQ(h.entries().size(), 2u);
    EXPECT_TRUE(h.holds_run());
}

TEST_F(HistoryStore, ARunThatRenamedNothingLeavesNoEntryBehind) {
    run(record(1));
    run("");
    run(record(2));
    EXPECT_EQ(journals(), (std::vector<std::string>{record(2), record(1)}));
}

TEST_F(HistoryStore, AFileThatCannotBeReadIsShownAsSuchAndTheOthersStay) {
    run(record(1));
    run(record(2));
    run(record(3));
    History h(fs, folder);
    auto all = h.entries();
    prog.touch("verlauf/" + std::string(8 - 1, '0') + "2.txt", "kaputt");
    RunFacts read;
    EXPECT_NE(unpack(h.read_facts(all[1]), read), host::err::ok);
    EXPECT_EQ(unpack(h.read_facts(all[0]), read), host::err::ok);
    EXPECT_EQ(journals().size(), 3u);
}

struct LimitCase {
    const char* label;
    HistoryLimits limits;
    std::vector<int> sizes;  // records per run, oldest first
    std::vector<int> kept;   // the runs kept, newest first, by their first record
};

class HistoryLimitsTest : public HistoryStore, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(HistoryLimitsTest, TheOldestGoFirstAndTheNewestAlwaysStays) {
    const LimitCase& c = GetParam();
    int next = 0;
    std::vector<int> first;
    for (const int size : c.sizes) {
        std::string bytes;
        first.push_back(next);
        for (int i = 0; i < size; ++i) bytes += record(next++);
        run(bytes, c.limits);
    }
    run("", c.limits);  // the next run moves the last journal in and prunes
    std::vector<std::string> expected;
    for (const int k : c.kept) {
        std::string bytes;
        for (int i = 0; i < c.sizes[static_cast<std::size_t>(k)]; ++i)
            bytes += record(first[static_cast<std::size_t>(k)] + i);
        expected.push_back(bytes);
    }
    EXPECT_EQ(journals(), expected);
}

// Limits as {runs, bytes}; record(n) for one-digit n is 14 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryLimitsTest,
    ::testing::Values(LimitCase{"runs", {3, 1u << 20}, {1, 1, 1, 1, 1}, {4, 3}},
                      LimitCase{"bytes", {50, 30}, {1, 1, 1, 1}, {3, 2}},
                      LimitCase{"newest_kept_whatever_its_size", {50, 10}, {1, 1, 3}, {2}}),
    testing::row_name);

// A run taken back whose facts cannot be removed keeps the journal of the run before in the
// history: brought back then, it would be taken for the later run's journal, found damaged by
// that run's count, and the run before could not be taken back. The next settle brings it back.
TEST_F(HistoryStore, ARunWhoseFactsCannotBeRemovedKeepsTheJournalBeforeItInTheHistory) {
    History h(fs, folder);
    run(record(1));
    h.keep_count({1, record(1).size()});
    run(record(2) + record(3));
    h.keep_count({2, (record(2) + record(3)).size()});
    ASSERT_EQ(real.remove(h.undo_log_path()), host::err::ok);

    fs.fail(FsOp::remove, 1, host::err::io_error, false, "00000002.txt");
    h.settle();
    fs.clear();
    EXPECT_TRUE(h.check_undo_log().whole());
    EXPECT_EQ(journals(), std::vector<std::string>{record(1)});

    h.settle();
    const UndoLogCheck check = h.check_undo_log();
    EXPECT_TRUE(check.present);
    EXPECT_EQ(check.number, 1u);
    EXPECT_TRUE(check.whole());
    EXPECT_EQ(prog.read("undo.log"), record(1));
    EXPECT_EQ(h.entries().size(), 1u);
}

// A failing call at each step of a move into the history loses no journal: what a restart
// finds still holds every run.
TEST_F(HistoryStore, AFailingCallAtAnyStepOfTheMoveInLosesNoJournal) {
    for (int k = 1;; ++k) {
        SCOPED_TRACE("call " + std::to_string(k));
        fs::remove_all(prog.path());
        fs::create_directories(prog.path());
        fs.clear();
        runs = 0;
        run(record(1));
        run(record(2));
        fs.clear();
        fs.fail(FsOp::any, k, host::err::io_error);
        History h(fs, folder);
        (void)h.move_in(facts(3));
        const bool failed = fs.calls(FsOp::any) >= k;
        fs.clear();
        EXPECT_EQ(journals(), (std::vector<std::string>{record(2), record(1)}));
        if (!failed) break;
    }
}

// A damaged journal is copied aside whole before it is cut back. A copy a kill left half made
// that cannot be removed is never appended to: the journal then stays as it is.
TEST_F(HistoryStore, AHalfMadeCopyThatCannotGoLeavesTheDamagedJournalAsItIs) {
    run(record(1) + record(2));
    History h(fs, folder);
    h.keep_count({2, 2 * record(1).size()});
    const std::string damaged = record(1) + "/d/a2\r\n";  // the second record cut short
    prog.touch("undo.log", damaged);
    const UndoLogCheck check = h.check_undo_log();
    ASSERT_FALSE(check.whole());
    char number[16];
    std::snprintf(number, sizeof number, "%08u", check.number);
    prog.touch(std::string("verlauf/") + number + "_beschaedigt.tmp", "halb");
    fs.fail(FsOp::remove, 1, host::err::io_error, false, "_beschaedigt.tmp");
    std::string kept;
    EXPECT_NE(unpack(h.keep_aside(check), kept), host::err::ok);
    fs.clear();
    EXPECT_EQ(prog.read("undo.log"), damaged);
    EXPECT_FALSE(prog.exists(std::string("verlauf/") + number + "_beschaedigt.log"));
}

}  // namespace
}  // namespace ravelin::journal
