#pragma once
// Start-up and shut-down of the main window.
//
// The application calls frm2_Form_Load once, before it shows the window; when it returns false
// the program ends there (the start was given up at the single-instance notice). The regular
// end is the End command: it saves the settings, removes the marker and arms Timer1, whose
// first tick closes the window.

#include "ui/frm2.hpp"
#include "ui/startkontrolle.hpp"

namespace ravelin::ui {

// Why the window is asked to close.
enum class UnloadMode : uint8_t {
    window_system = 0,  // the close button of the title bar, Alt+F4
    program = 1,        // the program itself, at the first tick of Timer1
    session_end = 2,    // the user logging off, the computer shutting down
    task_list = 3,
};

// The start-up sequence. g.programmpfad and g.programmname are set by the caller.
[[nodiscard]] bool frm2_Form_Load(Frm2& f, Frmstop& frmstop);

// Closing through the window system is refused with a message; returns Cancel. The end of the
// desktop session (log out, shut down) is never refused: it ends the program as the End
// command does (session_ends).
[[nodiscard]] bool Form_QueryUnload(Frm2& f, UnloadMode mode);

// The End command: "&Ende" and "En&de".
void cmdzurück_Click(Frm2& f);
void mnuende_Click(Frm2& f);
// The desktop session ends (the session manager asks the program to save and close, or the
// system ends it by signal): the settings are written, the marker is removed and the
// logbooks deleted when asked for, as the End command does, without its sound and its wait;
// a run under way stops before its next file. The caller then closes the window.
void session_ends(Frm2& f);
// The first tick of Timer1 after the End command.
void Timer1_Timer(Frm2& f);

}  // namespace ravelin::ui
