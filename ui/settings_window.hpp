#pragma once
// The settings file and the main window: read once at start-up into the program-wide variables
// and the window's controls, written once at shut-down from them (the file itself:
// app/settings.hpp).

#include "app/settings.hpp"
#include "ui/frm2.hpp"

namespace ravelin::ui {

// Reads the settings into the program-wide variables, empties the list of cmbendung (start-up
// fills it afterwards from `endungen`) and sets the check marks of mnuklang, mnulogbuch and
// mnulogautolösch. A missing file gives the defaults and an information message; any other
// failure a critical message, keeping what was read before it. Reports its own failures.
void ini_lesen(Frm2& f);

// Writes the settings from the program-wide variables and the list of cmbendung. On a failure it
// deletes the file and tries once more; a second failure is reported in a message. Reports its
// own failures.
void ini_schreiben(Frm2& f);

}  // namespace ravelin::ui
