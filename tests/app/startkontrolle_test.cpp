/*
 * Tests the guard against starting the program twice, which rests on the marker file gestartet.ktr
 * and a lock held on it. startkontrolle rewrites a marker that nobody holds and keeps it locked in
 * stop.lock; a held one opens the notice, where the user either gives up or deletes the marker so
 * that the start goes on. The tests play the running copy with a second lock and click the buttons
 * from the view's on_show_modal callback, that is, while startkontrolle is still waiting. The
 * outcome is read from its return value, g.stop_ergebnis, the view's records and the program
 * folder.
 */
#include "ui/startkontrolle.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "testing/frm2_fixture.hpp"
#include "testing/named_rows.hpp"

namespace ravelin::app {
namespace {

// The window's start-up and shut-down, and its side of the settings file.
using namespace ravelin::ui;

using testing::PrintTo;  // table rows print as their name

using engine::Form;
using engine::MsgIcon;
using testing::FsOp;
using Names = std::vector<std::string>;

// As bytes on the disk: the ä is the single Windows-1252 byte E4, not UTF-8.
const std::string kRunning = "Programm l\xE4uft\r\n";
// Differs from kRunning, so reading the marker tells whether the guard rewrote it or left it
// alone.
const std::string kOldMarker = "a marker of a running copy\r\n";
const std::string kNotice = "Hoppla -\rProgramm nur einmal starten!";
const std::string kLongNotice =
    "Achtung!\r\n"
    "Sollte diese Meldung nicht stimmen -also das Programm Ravelin! noch nicht gestartet sein- "
    "dann wurde aus irgendeinem Grund beim letzten Beenden des Programmes die Datei "
    "\"gestartet.ktr\" im Programmverzeichnis nicht gelöscht. Sie können diese Datei "
    "manuell löschen oder den \"KILL\"-Button betätigen. \r\n"
    "VERGEWISSERN SIE SICH ABER, DASS DAS PROGRAMM WIRKLICH NICHT SCHON LÄUFT !!\r\n";

class Startkontrolle : public testing::Frm2Fixture {
  protected:
    // The user's clicks while the notice is open; the notice must be showing as loaded.
    void user(std::function<void()> clicks) {
        // The clicks are copied into the callback because user() returns before the notice opens.
        // What they capture by reference stays valid, as the test body is still running when
        // startkontrolle calls them.
        view.on_show_modal = [this, clicks](Form form) {
            ASSERT_EQ(form, Form::frmstop);
            EXPECT_TRUE(stop.visible);
            EXPECT_TRUE(stop.lblhinweis.visible);
            EXPECT_EQ(stop.lblhinweis.caption, kNotice);
            EXPECT_FALSE(stop.txthinweis.visible);
            EXPECT_FALSE(stop.cmdkillen.visible);
            clicks();
        };
    }
    // Swaps the short label for the long text and brings up the KILL button, which is hidden until
    // then. The tests therefore call it before cmdkillen_Click, as a user would have to.
    void read_notice() {
        cmdhinweis_Click(stop);
        EXPECT_FALSE(stop.lblhinweis.visible);
        EXPECT_TRUE(stop.txthinweis.visible);
        EXPECT_TRUE(stop.cmdkillen.visible);
    }
    // The bound is checked first, so a missing message ends this helper instead of reading past
    // the list.
    void expect_title(std::size_t i, const std::string& title) {
        ASSERT_LT(i, view.messages.size());
        EXPECT_EQ(view.messages[i].icon, MsgIcon::none);
        EXPECT_EQ(view.messages[i].buttons, engine::MsgButtons::ok);
        EXPECT_EQ(view.messages[i].title, title);
    }

    // The marker of a copy that runs: it holds the marker locked.
    void running_copy(const std::string& name = "gestartet.ktr") {
        // The file is written before it is locked, so the lock is taken on a marker that already
        // holds the old text. It lasts until the fixture is destroyed, since no test releases it.
        prog.touch(name, kOldMarker);
        ASSERT_TRUE(running.take((prog.path() / name).string()));
    }

    // Carries the lock of the copy under test in stop.lock, beside the notice's controls.
    Frmstop stop;
    host::InstanceLock running;  // the other copy's lock
};

TEST_F(Startkontrolle, NoticeCarriesItsCaptionsAndLongText) {
    EXPECT_EQ(stop.cmdhinweis.caption, "&Hinweis");
    EXPECT_EQ(stop.cmdkillen.caption, "&KILL");
    EXPECT_EQ(stop.Command1.caption, "&ist ja gut...");
    EXPECT_EQ(stop.txthinweis.text, kLongNotice);
}

struct NormalStartCase {
    const char* label;
    // Killed, crashed, switched off: the marker stays, but no copy holds it any more.
    bool marker_left_behind;
};

class NormalStart : public Startkontrolle, public ::testing::WithParamInterface<NormalStartCase> {};

// Without a marker held by a running copy the guard writes its own and goes on.
TEST_P(NormalStart, WritesTheMarkerAndGoesOn) {
    // The file is touched but not locked: a marker that merely exists must not open the notice.
    if (GetParam().marker_left_behind) prog.touch("gestartet.ktr", kOldMarker);
    EXPECT_EQ(startkontrolle(f, stop), StartDecision::go_on);
    EXPECT_TRUE(view.forms_shown.empty());
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(prog.names(), Names{"gestartet.ktr"});
    EXPECT_EQ(prog.read("gestartet.ktr"), kRunning);
    EXPECT_EQ(view.quit_calls, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, NormalStart,
                         ::testing::Values(NormalStartCase{"without_marker", false},
                                           NormalStartCase{"marker_left_behind", true}),
                         testing::row_name);

// Relies on locks counting per InstanceLock and not per process: held_elsewhere and running see
// the lock of stop although all three are in the same test program. Releasing it plays the end of
// the program and frees the marker.
TEST_F(Startkontrolle, TheStartedCopyHoldsItsMarkerUntilItEnds) {
    const std::string marker = (prog.path() / "gestartet.ktr").string();
    EXPECT_EQ(startkontrolle(f, stop), StartDecision::go_on);
    EXPECT_TRUE(host::InstanceLock::held_elsewhere(marker));
    EXPECT_FALSE(running.take(marker));
    stop.lock.release();
    EXPECT_FALSE(host::InstanceLock::held_elsewhere(marker));
}

// A left-over marker in other capitals is the one written and held.
TEST_F(Startkontrolle, HoldsALeftOverMarkerInCapitals) {
    prog.touch("GESTARTET.KTR", kOldMarker);
    EXPECT_EQ(startkontrolle(f, stop), StartDecision::go_on);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_TRUE(stop.lock.held());
    // Asks for the spelling found on the disk, as a lower-case path would name another file where
    // case counts. The single name below shows that no second marker was written beside it.
    EXPECT_TRUE(host::InstanceLock::held_elsewhere((prog.path() / "GESTARTET.KTR").string()));
    EXPECT_EQ(prog.names(), Names{"GESTARTET.KTR"});
}

// The old text must still be there afterwards, because the marker belongs to the copy that goes on
// running.
TEST_F(Startkontrolle, GivingUpEndsTheProgramAndLeavesTheMarker) {
    running_copy();
    user([&] { Command1_Click(f, stop); });

    EXPECT_EQ(startkontrolle(f, stop), StartDecision::end_program);
    EXPECT_EQ(view.forms_shown, std::vector<Form>{Form::frmstop});
    EXPECT_FALSE(stop.visible);
    EXPECT_EQ(g.stop_ergebnis, "beenden");
    EXPECT_EQ(view.quit_calls, 1);
    EXPECT_EQ(prog.read("gestartet.ktr"), kOldMarker);
}

struct KillCase {
    const char* name;
    std::string marker;  // as the left-behind marker is spelled on the disk
    bool read_only;
};

// In the last row the guard has to find the marker whatever its capitals, and KILL has to delete
// it under the name it has on the disk.
const KillCase kKillCases[] = {
    {"Plain", "gestartet.ktr", false},
    {"ReadOnly", "gestartet.ktr", true},
    {"InCapitals", "GESTARTET.KTR", false},
};

class StartkontrolleKill : public Startkontrolle, public ::testing::WithParamInterface<KillCase> {};

TEST_P(StartkontrolleKill, KillDeletesTheMarkerAndTheStartGoesOn) {
    const KillCase& c = GetParam();
    running_copy(c.marker);
    // Done after running_copy, which still has to write the file. With owner_read alone nobody has
    // the right to write to it.
    if (c.read_only)
        std::filesystem::permissions(prog.path() / c.marker, std::filesystem::perms::owner_read);
    // The marker must be gone as soon as the click returns, before startkontrolle continues and
    // writes its own.
    user([&] {
        read_notice();
        cmdkillen_Click(f, stop);
        EXPECT_FALSE(stop.visible);
        EXPECT_FALSE(prog.exists(c.marker));
    });

    // running still holds its lock, but on the deleted file. The marker written now is a new file,
    // in lower case even if the old one was in capitals, so the start can hold it.
    EXPECT_EQ(startkontrolle(f, stop), StartDecision::go_on);
    EXPECT_EQ(g.stop_ergebnis, "");
    EXPECT_EQ(view.quit_calls, 0);
    EXPECT_EQ(prog.names(), Names{"gestartet.ktr"});
    EXPECT_EQ(prog.read("gestartet.ktr"), kRunning);
}

INSTANTIATE_TEST_SUITE_P(Markers, StartkontrolleKill, ::testing::ValuesIn(kKillCases),
                         testing::row_name);

TEST_F(Startkontrolle, MarkerGoneBeforeKillIsReportedAndTheStartGoesOn) {
    running_copy();
    user([&] {
        read_notice();
        // Removed while the notice is open: the guard has seen the marker, but KILL no longer
        // finds it. The notice closes all the same, and "raus" in stop_ergebnis tells this case
        // from a plain deletion, which leaves it empty.
        std::filesystem::remove(prog.path() / "gestartet.ktr");
        view.expect_message(
            "Die Datei 'gestartet.ktr' ist nicht vorhanden.\r"
            "Es wird nochmals versucht, das Programm zu starten!");
        cmdkillen_Click(f, stop);
        EXPECT_FALSE(stop.visible);
    });

    EXPECT_EQ(startkontrolle(f, stop), StartDecision::go_on);
    expect_title(0, "Fehler beim Löschen");
    EXPECT_EQ(g.stop_ergebnis, "raus");
    EXPECT_EQ(prog.read("gestartet.ktr"), kRunning);
}

TEST_F(Startkontrolle, KillThatFailsKeepsTheNoticeOpenAndGivingUpThenEnds) {
    running_copy();
    // The attributes are reset before the deletion: refusing that leaves the marker alone.
    fs.fail(FsOp::set_attributes, 1, host::err::permission_denied);
    user([&] {
        read_notice();
        // permission_denied is reported as number 70, here as in the refused write of Unguarded.
        view.expect_message("Fehler- Nummer  70");
        cmdkillen_Click(f, stop);
        // A failed KILL leaves the notice up with "beenden" already set, so it takes the click on
        // Command1 to close it and end the start.
        EXPECT_TRUE(stop.visible);
        EXPECT_EQ(g.stop_ergebnis, "beenden");
        Command1_Click(f, stop);
    });

    EXPECT_EQ(startkontrolle(f, stop), StartDecision::end_program);
    expect_title(0, "");
    EXPECT_EQ(view.quit_calls, 1);
    EXPECT_EQ(prog.read("gestartet.ktr"), kOldMarker);
}

// Without a marker it holds, the copy could not keep a second one out: it does not start, and
// writes nothing (no marker, no settings).
enum class Unguard : uint8_t { marker_a_folder, write_refused };

struct UnguardedCase {
    const char* label;
    Unguard how;
    std::string says;  // part of the message
};

class Unguarded : public Startkontrolle, public ::testing::WithParamInterface<UnguardedCase> {
  protected:
    // Spoils the marker in one of two ways: a folder already has its name, or the first text write
    // is refused.
    void SetUp() override {
        if (GetParam().how == Unguard::marker_a_folder)
            std::filesystem::create_directory(prog.path() / "gestartet.ktr");
        if (GetParam().how == Unguard::write_refused)
            fs.fail(FsOp::write_text, 1, host::err::permission_denied);
    }
};

const UnguardedCase kUnguarded[] = {
    {"marker_a_folder", Unguard::marker_a_folder, "gestartet.ktr"},
    {"write_refused", Unguard::write_refused, "Fehler-Nr 70"},
};

TEST_P(Unguarded, RefusesToStartAndWritesNothing) {
    // Holds the folder in the one case and nothing in the other; comparing with it later shows
    // that neither a marker nor a settings file was added.
    const std::vector<std::string> before = prog.names();
    // The rows know just a part of the message, so it is not registered beforehand but searched
    // afterwards.
    view.fail_on_unexpected = false;

    EXPECT_EQ(startkontrolle(f, stop), StartDecision::end_program);
    ASSERT_EQ(view.messages.size(), 1u);
    const std::string& text = view.messages[0].text;
    EXPECT_NE(text.find(GetParam().says), std::string::npos) << text;
    EXPECT_NE(text.find("nicht gestartet"), std::string::npos) << text;
    EXPECT_EQ(view.messages[0].icon, MsgIcon::critical);
    EXPECT_TRUE(view.forms_shown.empty());
    EXPECT_EQ(view.quit_calls, 1);
    EXPECT_EQ(prog.names(), before);
    EXPECT_FALSE(stop.lock.held());
}

INSTANTIATE_TEST_SUITE_P(Markers, Unguarded, ::testing::ValuesIn(kUnguarded), testing::row_name);

}  // namespace
}  // namespace ravelin::app
