// Each of the seven sounds plays at its moment, and none while sounds are off.

#include <gtest/gtest.h>

#include "journal/undo_journal.hpp"
#include "testing/frm2_fixture.hpp"
#include "ui/action_menu.hpp"
#include "ui/frminput.hpp"
#include "ui/lifecycle.hpp"
#include "ui/start.hpp"
#include "ui/undo.hpp"

namespace ravelin::app {
namespace {

// The window's start-up and shut-down, and its side of the settings file.
using namespace ravelin::ui;

using namespace std::string_view_literals;
using Names = std::vector<std::string>;

class Sounds : public testing::Frm2Fixture {
  protected:
    // A whole session: start-up, a prepend chosen in the menu and typed into the dialog, a
    // run, a restore, the End command.
    Names session(uint8_t play_own_sound) {
        g.programmname = "ravelin";
        // Settings with warnings and the start-up notice off, sounds as given.
        prog.touch("ravelin.ini", "zentrieren\r\n" + g.programmpfad +
                                      "\r\n 0 \r\n 0 \r\n 100 \r\n" +
                                      " 100 \r\n 0 \r\n 1 \r\n 0 \r\n " +
                                      std::to_string(play_own_sound) + " \r\n");
        Frmstop frmstop;
        EXPECT_TRUE(frm2_Form_Load(f, frmstop));
        ui::Frminput dialog;
        view.on_show_modal = [&](engine::Form) {
            dialog.txtoben.text = "x";
            ui::cmdraus_Click(f, dialog);
        };
        dir.touch("a.txt");
        ui::mnudavor_Click(f, dialog);
        g.ordnerpfad = dir.program_path();
        f.filebox.path = g.ordnerpfad;
        f.filebox_refresh();
        f.filebox.select_all();
        ui::cmdstart_Click(f);
        EXPECT_TRUE(dir.exists("xa.txt"));
        ui::mnuundo_Click(f);
        cmdzurück_Click(f);
        Names played;
        for (const auto& s : view.sounds) {
            EXPECT_EQ(s.substr(0, g.data_folder.size()), g.data_folder);  // from the data folder
            played.push_back(s.substr(g.data_folder.size()));
        }
        return played;
    }
};

TEST_F(Sounds, EachPlaysAtItsMoment) {
    EXPECT_EQ(session(1), (Names{"welcome.wav", "activate.wav", "ok.wav", "start.wav", "fertig.wav",
                                 "undo.wav", "undo.wav", "bye.wav"}));
}

TEST_F(Sounds, NoneWhileSoundsAreOff) {
    EXPECT_TRUE(session(0).empty());
}

}  // namespace
}  // namespace ravelin::app
