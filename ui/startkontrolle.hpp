#pragma once
// The window's guard against a second running copy (the marker itself: app/marker.hpp): the
// marker file programmpfad & "gestartet.ktr" exists while a copy runs, and the running copy
// holds a lock on it. A starting copy that finds the marker locked shows the
// notice frmstop, which lets the user give up the start or, after opening the long notice,
// delete the marker. A marker nobody holds was left behind by a copy that no longer runs (killed,
// crashed): the start goes on as a normal start and writes the marker anew.
//
// How the start-up uses it:
//
//     ui::Frmstop frmstop;                 // owned by the application, drawn by qt/
//     if (ui::startkontrolle(f, frmstop) == ui::StartDecision::end_program)
//         return;                           // view.quit() has been called: show no window
//     ui::ini_lesen(f);                    // ... the rest of the start-up
//
// While the notice is open, startkontrolle waits in f.view.show_modal(engine::Form::frmstop);
// the view forwards the buttons to the handlers below, which hide the form to end the wait.
// The outcome is also left in g.stop_ergebnis ("beenden": end; "" or "raus": go on).
//
// The guard always holds: a copy that cannot make its marker or lock it could not keep a second
// copy out, so it does not start (the window says why and ends before anything is read or
// written; the batch mode refuses with exit status 4).

#include <string>
#include <string_view>
#include <vector>

#include "app/marker.hpp"
#include "host/errors.hpp"
#include "host/file_system.hpp"
#include "host/posix/instance_lock.hpp"
#include "ui/controls.hpp"
#include "ui/frm2.hpp"

namespace ravelin::ui {

// The notice: borderless, red, centred on the screen, not in the task bar, shown modal. The
// long notice txthinweis is a locked text box with several lines and a vertical scroll bar
// over the place of lblhinweis. Command1 is the default button (Enter).
struct Frmstop {
    Frmstop();

    WindowPlace place;  // 4725 x 2190, in 1/1440 inch
    bool visible = false;
    Label lblhinweis;    // the short notice, centred, 13.5-point bold
    TextBox txthinweis;  // the long notice
    CommandButton cmdhinweis;
    CommandButton cmdkillen;
    CommandButton Command1;
    // The short notice's text.
    std::string hilfstext;

    // Held on the marker from the start-up on, until the program ends.
    host::InstanceLock lock;
};

enum class StartDecision : uint8_t {
    go_on,        // the marker is written and held: go on starting
    end_program,  // the start is given up (by the user, or for want of a marker); view.quit()
                  // has been called
};

// Runs the guard once, early in the start-up and before the main window is shown. When it
// returns end_program nothing else of the start-up may run: no settings are read, nothing is
// saved, the marker of the running copy stays untouched. A marker that cannot be made or
// locked is reported and ends the start.
[[nodiscard]] StartDecision startkontrolle(Frm2& f, Frmstop& frmstop);

// Events of frmstop.
void Form_Load(Frm2& f, Frmstop& frmstop);
void cmdhinweis_Click(Frmstop& frmstop);          // "&Hinweis": shows the long notice
void cmdkillen_Click(Frm2& f, Frmstop& frmstop);  // "&KILL": deletes the marker
void Command1_Click(Frm2& f, Frmstop& frmstop);   // "&ist ja gut...": gives up the start

}  // namespace ravelin::ui
