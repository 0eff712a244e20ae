/*
 * Drives the window's start and end against a temporary program folder and a recording view, then
 * checks the form, the global settings and the files left behind. A test usually writes
 * ravelin.ini, queues the messages it expects, calls start() and ends through cmdzurück_Click or
 * Form_QueryUnload. Start leaves a marker and logbooks in the folder; the end writes the settings
 * back and removes the marker. Expected messages have to be queued before the call that shows
 * them.
 */
#include "ui/lifecycle.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "host/posix/instance_lock.hpp"

#include "app/settings.hpp"
#include "journal/logbook.hpp"
#include "testing/frm2_fixture.hpp"

namespace ravelin::app {
namespace {

// The window's start-up and shut-down, and its side of the settings file.
using namespace ravelin::ui;

using namespace std::string_view_literals;
using engine::MsgResult;

const std::string kFirstStart =
    host::cat("Einstellungsdatei nicht gefunden. Evtl. wurde das Programm\r"sv,
              "zum ersten Mal gestartet.\r"sv, "Es werden Standardeinstellungen übernommen."sv);

class Lifecycle : public testing::Frm2Fixture {
  protected:
    // Puts known values in place before the start, so that what a test finds afterwards in auswahl
    // or the window's place was set by frm2_Form_Load. The width 7020 returns in the centring
    // check.
    Lifecycle() {
        g.programmname = "ravelin";
        g.auswahl.clear();
        g.klang_an = 0;
        g.logbuch_an = 0;
        f.place = {0, 0, 7020, 4305};
    }
    // A settings file as the program writes it, with the start folder and the flags given.
    void settings(const std::string& placement, const std::string& folder, int warn,
                  int startmeldung = 1, int autodelete = 0, int left = 100, int top = 100) {
        // A number is stored with a blank or a minus in front and a blank behind: 100 becomes "
        // 100 " and -120 becomes "-120 ".
        auto num = [](int v) {
            return (v < 0 ? std::to_string(v) : " " + std::to_string(v)) + " \r\n";
        };
        // The reader goes by line order. The first 1 is the number of patterns that follow, here
        // just *.txt. Top is written before left, although the parameters come the other way
        // round.
        prog.touch("ravelin.ini", placement + "\r\n" + folder + "\r\n" + num(1) + "*.txt\r\n" +
                                      num(startmeldung) + num(top) + num(left) + num(warn) +
                                      num(1) + num(autodelete) + num(1));
    }
    // False means that the user gave up at the notice and the program is to end.
    bool start() { return frm2_Form_Load(f, frmstop); }
    Frmstop frmstop;
};

TEST_F(Lifecycle, FirstStartWithoutSettings) {
    view.expect_message(kFirstStart);
    ASSERT_TRUE(start());
    EXPECT_EQ(g.auswahl, "verzeichnis");
    EXPECT_TRUE(f.mnuzentrieren.checked);
    // Centred means half the screen less half the window: 3510 to the left of the middle.
    EXPECT_EQ(f.place.left, view.screen.width / 2 - 7020 / 2);
    EXPECT_EQ(g.ordnerpfad, g.programmpfad);
    for (auto name : program_files::logbuch::all)
        EXPECT_TRUE(prog.exists(std::string(name))) << name;
    EXPECT_FALSE(f.cmdstart.enabled);
    EXPECT_EQ(f.xvony.caption, "0");
    EXPECT_TRUE(f.cmbendung.items.empty());
    // The marker's text is Latin-1, so the umlaut is the single byte E4 and not a UTF-8 pair.
    EXPECT_EQ(prog.read("gestartet.ktr"), "Programm l\xE4uft\r\n");
    EXPECT_EQ(view.sounds.back(), g.data_folder + "welcome.wav");
    EXPECT_FALSE(f.mnuundo.enabled);
}

TEST_F(Lifecycle, TheFirstStartOpensAtTheHomeFolderAndLaterStartsWhereTheyLeft) {
    const std::string home = dir.program_path();
    f.home_folder = home;
    view.expect_message(kFirstStart);
    ASSERT_TRUE(start());
    EXPECT_EQ(g.ordnerpfad, home);
    EXPECT_EQ(f.Statuszeile.caption, home);
    // Ending removes the first run's marker, so the second start does not meet it.
    cmdzurück_Click(f);
    // With a settings file the start folder is the one it holds.
    settings("zentrieren", g.programmpfad, 1);
    ASSERT_TRUE(start());
    EXPECT_EQ(g.ordnerpfad, g.programmpfad);
}

TEST_F(Lifecycle, WarningsOffAskAtStartAndNoStopsAsking) {
    settings("zentrieren", g.ordnerpfad, /*warn=*/0);
    // Two messages come in this order: the warning, then the question whether to go on showing it.
    // Only the answer no to the second clears startmeldung_an.
    view.expect_message(host::cat("Sie haben sämtliche Sicherheitshinweise deaktiviert!\r"sv,
                                  "Alle Veränderungen an den Dateinamen\r"sv,
                                  "-außer Groß- und Kleinschreibung-\r"sv,
                                  "können zu Störungen führen, wenn System- oder "
                                  "Programmdateien\r"sv,
                                  "manipuliert werden."sv));
    view.expect_message(
        std::string(
            "Diese Meldung beim Start immer zeigen, wenn Warnmeldungen deaktiviert sind?"sv),
        MsgResult::no);
    ASSERT_TRUE(start());
    // The menu item is the reverse of the stored flag: a 0 in the file means warnings are off and
    // the item is checked.
    EXPECT_TRUE(f.mnuwarn.checked);
    EXPECT_EQ(g.startmeldung_an, 0);
    EXPECT_EQ(view.messages.back().buttons, engine::MsgButtons::yes_no);
}

TEST_F(Lifecycle, OldPositionAndRememberedPatternsAndJournal) {
    settings("alte Position", g.ordnerpfad, 1, 1, 0, 100, 100);
    // A journal with content is what enables undo; in the first-start test, without one, the item
    // stays disabled.
    prog.touch("undo.log", "a\r\nb\r\n");
    ASSERT_TRUE(start());
    EXPECT_TRUE(f.mnualtpos.checked);
    EXPECT_EQ(f.place.left, 100);
    EXPECT_EQ(f.place.top, 100);
    EXPECT_EQ(g.altpos_links, 100);
    EXPECT_EQ(f.cmbendung.items, std::vector<std::string>{"*.txt"});
    EXPECT_TRUE(f.mnuundo.enabled);
}

TEST_F(Lifecycle, MissingStartFolderShowsTheProgramFolderAndKeepsThePatterns) {
    // The added "weg/" makes a path that does not exist, so the start has to fall back.
    settings("zentrieren", g.ordnerpfad + "weg/", 1);
    ASSERT_TRUE(start());
    EXPECT_EQ(g.ordnerpfad, g.programmpfad);
    EXPECT_EQ(f.Statuszeile.caption, g.programmpfad) << "the folder shown, not the stored one";
    EXPECT_EQ(f.cmbendung.items, std::vector<std::string>{"*.txt"});
    // Saving after the fallback must not lose the patterns that were read before it.
    cmdzurück_Click(f);
    EXPECT_NE(prog.read("ravelin.ini").find("*.txt\r\n"), std::string::npos);
}

TEST_F(Lifecycle, EndWritesTheSettingsRemovesTheMarkerAndDeletesLogbooks) {
    settings("zentrieren", g.ordnerpfad, 1, 1, /*autodelete=*/1);
    ASSERT_TRUE(start());
    ASSERT_TRUE(prog.exists("gestartet.ktr"));
    ASSERT_TRUE(prog.exists("davor.log"));
    f.cmbendung.add_item("*.doc");
    cmdzurück_Click(f);
    EXPECT_FALSE(prog.exists("gestartet.ktr"));
    EXPECT_FALSE(prog.exists("davor.log"));
    // The end command does its cleaning up at once but only starts a timer; quitting is left to
    // Timer1_Timer, which the test calls by hand.
    EXPECT_EQ(view.timer_intervals, std::vector<int>{500});
    const std::string ini = prog.read("ravelin.ini");
    // Ten fixed lines plus one for each pattern: *.txt from the file and *.doc added here make 12.
    EXPECT_EQ(std::count(ini.begin(), ini.end(), '\n'), 10 + 2);
    EXPECT_EQ(view.quit_calls, 0);
    Timer1_Timer(f);
    EXPECT_EQ(view.quit_calls, 1);
}

TEST_F(Lifecycle, EndWithRememberedPositionSavesWhereTheWindowIs) {
    settings("zentrieren", g.ordnerpfad, 1);
    ASSERT_TRUE(start());
    // The two placement items exclude each other, and setting the fields directly bypasses the
    // menu, so both are changed here.
    f.mnualtpos.checked = true;
    f.mnuzentrieren.checked = false;
    f.place.left = 4500;
    f.place.top = -120;
    cmdzurück_Click(f);
    const std::string ini = prog.read("ravelin.ini");
    EXPECT_EQ(ini.substr(0, ini.find('\r')), "alte Position");
    // Top comes before left in the file, and a negative top must keep its sign.
    EXPECT_NE(ini.find("-120 \r\n 4500 \r\n"), std::string::npos);
}

TEST_F(Lifecycle, ClosingThroughTheWindowSystemIsRefused) {
    view.expect_message(host::cat("Hallo!\r"sv, "Ich würde mich ja gerne beenden, aber....\r"sv,
                                  "Der sture Programmierer will, dass Sie das Programm \r"sv,
                                  "über den Menüpunkt 'ENDE' verlassen.\r"sv,
                                  "Was er sich dabei wohl gedacht hat ???? "sv));
    // True refuses the close. Only the window system's request is refused; the program's own end
    // and the session's end go through.
    EXPECT_TRUE(Form_QueryUnload(f, UnloadMode::window_system));
    EXPECT_EQ(view.messages.back().title, "eine völlig überflüssige Meldung"sv);
    EXPECT_FALSE(Form_QueryUnload(f, UnloadMode::program));
    EXPECT_FALSE(Form_QueryUnload(f, UnloadMode::session_end));
}

TEST_F(Lifecycle, TheSessionsEndSavesAndRemovesTheMarkerAsTheEndCommandDoes) {
    settings("zentrieren", g.ordnerpfad, 1, 1, /*autodelete=*/1);
    ASSERT_TRUE(start());
    // With the old file gone, the *.doc found below can only come from the save at the session's
    // end.
    std::filesystem::remove(prog.path() / "ravelin.ini");
    f.cmbendung.add_item("*.doc");
    EXPECT_FALSE(Form_QueryUnload(f, UnloadMode::session_end));
    EXPECT_FALSE(prog.exists("gestartet.ktr"));
    EXPECT_FALSE(prog.exists("davor.log"));
    EXPECT_NE(prog.read("ravelin.ini").find("*.doc\r\n"), std::string::npos);
    EXPECT_TRUE(f.program_ending) << "a run under way stops";
    EXPECT_TRUE(view.timer_intervals.empty()) << "no wait";
}

TEST_F(Lifecycle, GivingUpAtTheNoticeEndsBeforeAnythingElse) {
    prog.touch("gestartet.ktr", "Programm l\xE4uft\r\n");
    // The lock must stay in scope until the test ends, because it is what makes the marker count
    // as that of a running copy.
    host::InstanceLock running;  // a copy that runs holds its marker
    ASSERT_TRUE(running.take((prog.path() / "gestartet.ktr").string()));
    // Runs while the notice is shown, that is, inside start(), and stands for the user pressing
    // the button.
    view.on_show_modal = [&](engine::Form) { Command1_Click(f, frmstop); };
    EXPECT_FALSE(start());
    EXPECT_FALSE(prog.exists("ravelin.ini"));
    EXPECT_FALSE(prog.exists("davor.log"));
    // Here the program quits directly, without the timer that the end command uses.
    EXPECT_EQ(view.quit_calls, 1);
}

}  // namespace
}  // namespace ravelin::app
