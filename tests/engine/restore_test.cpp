// The restore keeps what it cannot finish: a journal it could not read stays for another try,
// one ended part way keeps only the records still to restore.

#include "engine/restore.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/global.hpp"
#include "testing/frm2_fixture.hpp"
#include "testing/named_rows.hpp"
#include "ui/start.hpp"
#include "ui/undo.hpp"

namespace ravelin::engine {
namespace {

using testing::PrintTo;  // table rows print as their name

using namespace host::literals;
using testing::FsOp;
using Names = std::vector<std::string>;

class Restore : public testing::Frm2Fixture {
  protected:
    void run_capitals(const Names& names) {
        for (const auto& n : names) dir.touch(n, n);
        g.aktion = std::string(engine::aktion_code::grossbuchstaben);
        show_folder();
        ui::cmdstart_Click(f);
    }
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
                        std::to_string(GetParam().error));
    ui::mnuundo_Click(f);
    EXPECT_EQ(prog.read("undo.log"), journal);
    EXPECT_EQ(dir.names(), (Names{"A", "B"}));
    ui::mnuundo_Click(f);
    EXPECT_EQ(dir.names(), (Names{"a", "b"}));
}

INSTANTIATE_TEST_SUITE_P(Rows, JournalKept,
                         ::testing::Values(KeptCase{"read", FsOp::read_text, host::err::io_error},
                                           KeptCase{"attributes", FsOp::set_attributes,
                                                    host::err::permission_denied}),
                         testing::row_name);

// Only an odd journal is deleted after its complete records are restored.
TEST_F(Restore, OddJournalIsDeletedAfterItsCompleteRecords) {
    dir.touch("B");
    prog.touch("undo.log",
               g.ordnerpfad + "b\r\n" + g.ordnerpfad + "B\r\n" + g.ordnerpfad + "c\r\n");
    view.expect_message("Fehler beim Wiederherstellen.\rFehlernummer: 62");
    ui::mnuundo_Click(f);
    EXPECT_EQ(dir.names(), Names{"b"});
    EXPECT_FALSE(prog.exists("undo.log"));
}

// A journal that cannot even be looked for: no deletion was tried, so none is reported failed.
TEST_F(Restore, NoDeletionMessageWhenNoDeletionWasTried) {
    run_capitals({"a"});
    fs.fail(FsOp::find, 1, host::err::io_error, false, "undo.log");
    view.expect_message("Fehler beim Wiederherstellen.\rFehlernummer: 57");
    ui::mnuundo_Click(f);
    EXPECT_EQ(view.messages.size(), 1u);
    EXPECT_TRUE(prog.exists("undo.log"));
}

// End during a restore: the journal is cut back to the records not yet restored, so the next
// restore does the rest and reports none of those already done.
TEST_F(Restore, EndedPartWayTheNextRestoreDoesTheRest) {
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

// A kill between the last record and its rename: the file still has its old name, and the
// restore counts that record as done, with no message that some names stayed.
TEST_F(Restore, LastRecordWhoseRenameNeverHappenedIsDone) {
    dir.touch("x_a", "a");
    dir.touch("b", "b");
    const std::string d = g.ordnerpfad;
    prog.touch("undo.log", d + "a\r\n" + d + "x_a\r\n" + d + "b\r\n" + d + "x_b\r\n");
    ui::mnuundo_Click(f);
    EXPECT_EQ(dir.names(), (Names{"a", "b"}));
    EXPECT_EQ(dir.read("a"), "a");
    EXPECT_TRUE(f.listfehler.items.empty());
}

// Only the last record can be in that state: an earlier one whose file is missing is listed.
TEST_F(Restore, EarlierRecordWhoseFileIsMissingIsStillListed) {
    dir.touch("a");
    dir.touch("x_b");
    const std::string d = g.ordnerpfad;
    prog.touch("undo.log", d + "a\r\n" + d + "x_a\r\n" + d + "b\r\n" + d + "x_b\r\n");
    view.expect_message(
        std::string("Es konnten nicht alle Dateinamen in den Originalzustand gebracht werden!"_cp));
    ui::mnuundo_Click(f);
    EXPECT_EQ(f.listfehler.items, Names{d + "a"});
    EXPECT_EQ(dir.names(), (Names{"a", "b"}));
}

}  // namespace
}  // namespace ravelin::engine
