#include "journal/undo_journal.hpp"
#include "ui/undo.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include "testing/text.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/folder_run.hpp"
#include "engine/messages.hpp"
#include "engine/tree_run.hpp"
#include "testing/frm2_fixture.hpp"
#include "testing/named_rows.hpp"
#include "testing/run_builder.hpp"
#include "ui/start.hpp"

namespace ravelin::journal {
namespace {

using testing::PrintTo;  // table rows print as their name

using namespace std::string_view_literals;
using engine::aktion_code::all;
using Names = std::vector<std::string>;

using testing::cp;

const std::string kNotAll =
    cp("Es konnten nicht alle Dateinamen in den Originalzustand gebracht werden!"sv);

class UndoJournal : public testing::Frm2Fixture {
  protected:
    void record(const std::string& alt, const std::string& neu) {
        ASSERT_TRUE(f.journal.undo_schreiben(g.ordnerpfad + alt, g.ordnerpfad + neu).ok());
    }
};

// Names that break naive code: umlauts, ß, blanks, several dots, no extension, names that
// differ only in case, names that a rule makes collide, and a later rename taking the name an
// earlier one gave up ("ab.txt" and "b.txt" with "a" put before).
const Names kAwkward = {
    cp("Über Straße.TXT"sv),
    "mein brief .txt",
    "a.b.c.d",
    "README",
    "x.y.z1",
    "Brief.txt",
    "brief.TXT",
    "abcdefghij.txt",
    "abcdefghik.txt",
    "ab.txt",
    "b.txt",
    "datei 1.doc",
    "datei 10.doc",
    cp("ß.txt"sv),
    "Kopie von x.txt",
    "aaa.txt",
    "1.txt",
};

// UndoJournal is already a gtest fixture, so only the parameter interface is added here. The body
// runs once for each action code in all.
class RoundTrip : public UndoJournal, public ::testing::WithParamInterface<std::string_view> {};

TEST_P(RoundTrip, RestoreGivesBackExactlyTheOriginalNames) {
    // Each file holds its own name as content, so a restore that gave the right names to the wrong
    // files would still be noticed.
    for (const auto& n : kAwkward) dir.touch(n, n);
    const Names original = dir.names();
    // The options are set alike for all actions, because the body does not look at which one the
    // parameter selects.
    g.zeichen_davor = "a";
    g.zeichen_dahinter = "_alt";
    g.zeichen_loesch = "a";
    g.startzahl = 1;
    f.mnukapphinten.checked = true;
    start(GetParam());
    const bool changed = dir.names() != original;
    // Undo must be offered after a rename or a listed failure. An action that leaves these names
    // alone is exempt.
    if (!f.listfehler.items.empty() || changed) {
        EXPECT_TRUE(f.mnuundo.enabled);
    }

    // Order matters here. With "a" put before, ab.txt becomes aab.txt and then b.txt becomes
    // ab.txt; a restore in recorded order would find ab.txt still taken when it wants to give it
    // back.
    ui::mnuundo_Click(f);
    EXPECT_EQ(dir.names(), original);
    for (const auto& n : dir.names()) EXPECT_EQ(dir.read(n), n) << "content moved with its name";
    EXPECT_TRUE(f.listfehler.items.empty());
    EXPECT_FALSE(prog.exists("undo.log"));
    EXPECT_FALSE(f.mnuundo.enabled);

    ui::mnuundo_Click(f);  // a second restore changes nothing
    EXPECT_EQ(dir.names(), original);
}

INSTANTIATE_TEST_SUITE_P(EveryAction, RoundTrip, ::testing::ValuesIn(all), [](const auto& info) {
    std::string name = std::string(info.param);
    for (auto& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST_F(UndoJournal, RecordIsTwoLinesAndTheTableOfEventsHolds) {
    dir.touch("urlaub 01.jpg");
    record("urlaub 01.jpg", "URLAUB 01.JPG");
    // The old path comes first, then the new one, each ended by CR LF. Writing the record is also
    // what enables the undo item, as no rename took place here.
    EXPECT_EQ(prog.read("undo.log"),
              g.ordnerpfad + "urlaub 01.jpg\r\n" + g.ordnerpfad + "URLAUB 01.JPG\r\n");
    EXPECT_TRUE(f.mnuundo.enabled);
}

// The first run makes A from a, the second xA from A. Undo stops at A, so the second run's journal
// must have replaced the first one's instead of being added to it.
TEST_F(UndoJournal, TwoRunsInARowRestoreOnlyTheSecond) {
    dir.touch("a");
    start(engine::aktion_code::grossbuchstaben);
    g.zeichen_davor = "x";
    start(engine::aktion_code::vorsetzen);
    EXPECT_EQ(dir.names(), Names{"xA"});
    ui::mnuundo_Click(f);
    EXPECT_EQ(dir.names(), Names{"A"});
    EXPECT_EQ(f.lblstatus.caption, "Aktion: WIEDERHERGESTELLT !!");
    EXPECT_EQ(f.lblinfo.forecolor, ui::qb_color(3));
    EXPECT_FALSE(f.cmdstart.enabled);
    EXPECT_TRUE(f.filebox.entries.at(0).selected);
}

TEST_F(UndoJournal, RunThatRenamedNothingLeavesOnlyTwoSounds) {
    dir.touch("A");
    start(engine::aktion_code::grossbuchstaben);
    EXPECT_FALSE(prog.exists("undo.log"));
    EXPECT_FALSE(f.mnuundo.enabled) << "nothing to undo";
    view.sounds.clear();
    ui::mnuundo_Click(f);
    EXPECT_FALSE(f.mnuundo.enabled);
    EXPECT_EQ(view.sounds, (Names{g.data_folder + "undo.wav", g.data_folder + "undo.wav"}));
}

struct BrokenRecord {
    const char* label;
    // Done to the renamed file "B" (from "a") before the restore.
    void (*meddle)(const testing::TempDir& dir);
    // Listed as dir.names() gives them, with capitals before small letters.
    Names after;
};

// Of the three records only the one from b to B is spoilt, so a and c show that the restore goes
// on past a failure.
class RestoreOfBrokenRecord : public UndoJournal,
                              public ::testing::WithParamInterface<BrokenRecord> {};

TEST_P(RestoreOfBrokenRecord, IsListedAndTheOthersAreRestored) {
    for (const char* n : {"a", "b", "c"}) dir.touch(n, n);
    start(engine::aktion_code::grossbuchstaben);
    GetParam().meddle(dir);
    view.expect_message(kNotAll);
    ui::mnuundo_Click(f);
    EXPECT_EQ(dir.names(), GetParam().after);
    // The list names the file by its old full path, although the file on disk was called B.
    EXPECT_EQ(f.listfehler.items, Names{g.ordnerpfad + "b"});
    EXPECT_EQ(f.listfehler.font_size, 6);
    EXPECT_EQ(view.messages.back().icon, engine::MsgIcon::critical);
    EXPECT_EQ(view.messages.back().title, "Hinweis");
    // The journal goes even though one record failed, so a further click cannot try that record
    // again.
    EXPECT_FALSE(prog.exists("undo.log"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreOfBrokenRecord,
    ::testing::Values(BrokenRecord{"renamed_by_hand",
                                   [](const testing::TempDir& d) {
                                       // Now neither B nor b exists. That differs from a rename
                                       // that never happened, where the old name is still there
                                       // and the record counts as done.
                                       std::filesystem::rename(d.path() / "B", d.path() / "other");
                                   },
                                   {"a", "c", "other"}},
                      BrokenRecord{"old_name_taken",
                                   [](const testing::TempDir& d) { d.touch("b", "intruder"); },
                                   {"B", "a", "b", "c"}}),
    testing::row_name);

// Compares contents, since the names alone would look the same if one file had overwritten the
// other or the two had been swapped.
TEST_F(UndoJournal, OldNameTakenLeavesBothFilesAsTheyWere) {
    dir.touch("a", "mine");
    start(engine::aktion_code::grossbuchstaben);
    dir.touch("a", "intruder");
    view.expect_message(kNotAll);
    ui::mnuundo_Click(f);
    EXPECT_EQ(dir.read("A"), "mine");
    EXPECT_EQ(dir.read("a"), "intruder");
}

TEST_F(UndoJournal, OddJournalRestoresCompleteRecordsThenReportsAndDeletes) {
    for (const char* n : {"A", "B"}) dir.touch(n);
    const std::string d = g.ordnerpfad;
    // One whole record and half of a second one. A goes back to a, while B stays because its
    // record has no new name.
    prog.touch("undo.log", d + "a\r\n" + d + "A\r\n" + d + "b\r\n");
    // Set by hand, because the journal was not written through undo_schreiben, which would have
    // enabled the item.
    f.mnuundo.enabled = true;
    view.expect_message("Fehler beim Wiederherstellen.\rFehlernummer: 62");
    ui::mnuundo_Click(f);
    EXPECT_EQ(dir.names(), (Names{"B", "a"}));
    EXPECT_FALSE(prog.exists("undo.log"));
    EXPECT_FALSE(f.mnuundo.enabled) << "the journal is gone: nothing to undo";
    EXPECT_FALSE(f.lblfarbe.visible);
}

TEST_F(UndoJournal, CommaInANameIsRestoredWhole) {
    dir.touch("x, y.txt");
    start(engine::aktion_code::grossbuchstaben);
    ui::mnuundo_Click(f);
    EXPECT_EQ(dir.names(), Names{"x, y.txt"});
}

TEST_F(UndoJournal, JournalInCapitalsIsRestoredButNotDeletedByTheRun) {
    dir.touch("A");
    const std::string d = g.ordnerpfad;
    prog.touch("UNDO.LOG", d + "a\r\n" + d + "A\r\n");
    const journal::Deleted deleted = f.journal.undo_lösch();
    engine::show_failures(f.messages, deleted.error);
    const std::string& undo_gefunden = deleted.found;
    EXPECT_TRUE(prog.exists("UNDO.LOG")) << "only the exact name undo.log is deleted";
    EXPECT_EQ(undo_gefunden, "UNDO.LOG");
    ui::mnuundo_Click(f);
    EXPECT_EQ(dir.names(), Names{"a"});
    EXPECT_FALSE(prog.exists("UNDO.LOG"));
}

TEST_F(UndoJournal, TheFileListNeverShowsTheJournal) {
    // The folder being renamed is now the program folder itself, so the journal appears among the
    // listed files.
    g.ordnerpfad = g.programmpfad;
    f.filebox.path = g.ordnerpfad;
    prog.touch("a");
    start(engine::aktion_code::grossbuchstaben);
    EXPECT_TRUE(prog.exists("undo.log"));
    EXPECT_TRUE(std::none_of(f.filebox.entries.begin(), f.filebox.entries.end(),
                             [](const auto& e) { return e.name == "undo.log"; }));
}

TEST_F(UndoJournal, DiskFullDuringAppendLeavesTheJournalAsItWas) {
    dir.touch("a");
    record("a", "A");
    const std::string before = prog.read("undo.log");
    fs.fail(testing::FsOp::append_text, 1, host::err::disk_full);
    view.expect_message("Fehler im Modul 'undo_schreiben' -Fehler-Nr 61");
    f.mnuundo.enabled = false;
    // The journal tells what failed; the run shows it.
    const journal::JournalError written =
        f.journal.undo_schreiben(g.ordnerpfad + "b", g.ordnerpfad + "B");
    engine::show_failures(f.messages, written);
    EXPECT_FALSE(written.ok());
    EXPECT_EQ(prog.read("undo.log"), before);
    EXPECT_FALSE(f.mnuundo.enabled);
}

// A run killed part way (SIGKILL, no chance to clean up) leaves a journal that gives every
// renamed file its old name back.
TEST_F(UndoJournal, RunKilledPartWayIsRestoredCompletely) {
    constexpr int kFiles = 4000;
    for (int i = 0; i < kFiles; ++i) dir.touch("datei " + std::to_string(i) + ".txt");
    const Names original = dir.names();
    g.zeichen_davor = "neu_";
    g.aktion = std::string(engine::aktion_code::vorsetzen);
    show_folder();

    // The child works on its own copy of the form, so the parent learns of the run only through
    // the files on disk.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ui::cmdstart_Click(f);
        // Leaves without returning into the test, which would run the rest of the body and the
        // fixture's cleanup in the child as well.
        _exit(0);
    }
    // Kill it once a good part of the run is done.
    const auto journal = prog.path() / "undo.log";
    // Waits at least four seconds in all (20000 times 200 microseconds) before giving up and
    // killing the child anyway.
    for (int i = 0; i < 20000; ++i) {
        std::error_code ec;
        // On error file_size returns the largest possible value, so while the journal does not
        // exist yet the size test alone would pass; the check of ec keeps the loop waiting.
        if (std::filesystem::file_size(journal, ec) > 100000 && !ec) break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(child, SIGKILL);
    int status = 0;
    // Once the child is reaped it can rename nothing more, so the folder holds still for the
    // checks that follow.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it could be killed";
    ASSERT_NE(dir.names(), original);

    // The record written just before the kill, if its rename never happened, counts as done:
    // no file is listed and no message shown.
    ui::mnuundo_Click(f);
    EXPECT_EQ(dir.names(), original);
    EXPECT_TRUE(f.listfehler.items.empty());
}

}  // namespace
}  // namespace ravelin::journal

namespace ravelin::journal {
namespace {

// The End command's timer may fire while a run or a restore lets events through: the program
// then ends before the work is finished, and nothing is lost.
TEST_F(UndoJournal, ProgramEndingDuringARunOrRestoreRenamesNoFurtherFileAndKeepsTheJournal) {
    for (const char* n : {"a", "b", "c", "d"}) dir.touch(n);
    view.on_process_events = [&](int call) {
        // The third call comes after a and b are renamed and before c, so the run ends with two
        // files done.
        if (call == 3) f.program_ending = true;
    };
    start(engine::aktion_code::grossbuchstaben);
    EXPECT_EQ(dir.names(), (Names{"A", "B", "c", "d"}));

    f.program_ending = false;
    // Raises the flag at the first chance, so the restore breaks off early and must leave the
    // journal for the second click.
    view.on_process_events = [&](int) { f.program_ending = true; };
    ui::mnuundo_Click(f);
    EXPECT_TRUE(prog.exists("undo.log")) << "the records not restored yet keep their way back";
    f.program_ending = false;
    view.on_process_events = nullptr;
    ui::mnuundo_Click(f);
    EXPECT_EQ(dir.names(), (Names{"a", "b", "c", "d"}));
}

}  // namespace
}  // namespace ravelin::journal

namespace ravelin::journal {
namespace {

// A journal that cannot take a record ends the run's renaming in every mode; the run says so
// in its outcomes (the entry whose record failed, and a walk's end), not only in the message
// it shows, so that a front end knows without reading the message.
struct JournalFailureCase {
    const char* label;
    std::string_view aktion;
    bool tree;
    int failing_write;  // the journal write that fails
    bool walk_says_so;  // the walk itself renames (its end tells why)
};

class JournalFailureOutcome : public ::testing::TestWithParam<JournalFailureCase> {
  protected:
    class Reasons final : public engine::OutcomeSink {
      public:
        void entry(const engine::OutcomeView& o) override { seen.push_back(o.reason); }
        std::vector<engine::NotDoneReason> seen;
    };
    testing::TempDir prog;
    testing::TempDir dir;
    host::PosixFileSystem real;
    testing::FailingFileSystem fs{real};
};

TEST_P(JournalFailureOutcome, TheOutcomesTellOfIt) {
    const JournalFailureCase& c = GetParam();
    for (const char* name :
         {"a1234567890.txt", "b1234567890.txt", "c1234567890.txt", "sub/d1234567890.txt"})
        dir.touch(std::string("T/") + name);
    testing::RunBuilder run(fs, prog.program_path());
    run.action(c.aktion).folder(dir.program_path("T/"));
    run.input.params.startzahl = 1;
    run.input.params.side = engine::ShortenSide::back;
    Reasons reasons;
    run.outcomes = &reasons;
    run.view.expect_message("Fehler im Modul 'undo_schreiben' -Fehler-Nr 61");
    fs.fail(testing::FsOp::append_text, c.failing_write, host::err::disk_full, false, "undo.log");
    engine::RunContext ctx = run.context();
    const engine::RunReport report = c.tree ? engine::tree_run(ctx) : engine::folder_run(ctx);
    EXPECT_NE(std::find(reasons.seen.begin(), reasons.seen.end(),
                        engine::NotDoneReason::journal_not_written),
              reasons.seen.end());
    if (c.walk_says_so) {
        EXPECT_EQ(report.walk_end, engine::WalkEnd::journal_not_written);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, JournalFailureOutcome,
    ::testing::Values(
        JournalFailureCase{"folder_first", engine::aktion_code::grossbuchstaben, false, 1, false},
        JournalFailureCase{"folder_second", engine::aktion_code::grossbuchstaben, false, 2, false},
        JournalFailureCase{"walk_first", engine::aktion_code::grossbuchstaben, true, 1, true},
        JournalFailureCase{"walk_third", engine::aktion_code::grossbuchstaben, true, 3, true},
        JournalFailureCase{"numbering_first", engine::aktion_code::zahlen_vorne, true, 1, false},
        JournalFailureCase{"numbering_third", engine::aktion_code::zahlen_vorne, true, 3, false},
        JournalFailureCase{"shortening_first", engine::aktion_code::länge8, true, 1, false},
        JournalFailureCase{"shortening_second", engine::aktion_code::länge8, true, 2, false}),
    testing::row_name);

// Once the journal could not take a record, nothing further is renamed, also where a rename
// refused before that record stopped the group (whose records after the refusal are cut back):
// the files after it stay as they are, and the run says why.
TEST_F(JournalFailureOutcome, NothingIsRenamedAfterTheJournalFailedEvenPastARefusal) {
    for (const char* name : {"a1234567890.txt", "b1234567890.txt", "c1234567890.txt"})
        dir.touch(std::string("T/") + name);
    testing::RunBuilder run(fs, prog.program_path());
    run.action(engine::aktion_code::länge8).folder(dir.program_path("T/"));
    run.input.params.side = engine::ShortenSide::back;
    Reasons reasons;
    run.outcomes = &reasons;
    run.view.expect_message("Fehler im Modul 'undo_schreiben' -Fehler-Nr 61");
    fs.fail(testing::FsOp::rename, 1, host::err::io_error, false, "a1234567890");
    fs.fail(testing::FsOp::append_text, 3, host::err::disk_full, false, "undo.log");
    engine::RunContext ctx = run.context();
    (void)engine::tree_run(ctx);
    EXPECT_EQ(dir.names("T"), (Names{"a1234567890.txt", "b1234567890.txt", "c1234567890.txt"}));
    EXPECT_NE(std::find(reasons.seen.begin(), reasons.seen.end(),
                        engine::NotDoneReason::journal_not_written),
              reasons.seen.end());
}

}  // namespace
}  // namespace ravelin::journal
