#pragma once
// The settings file: programmpfad & programmname & ".ini" in the program's folder, read once at
// start-up and written once at shut-down.
//
// Layout (Windows-1252, CR LF): fensterposition, startordner, endungen_anzahl (N), N pattern
// lines, then startmeldung_an, fenster_oben, fenster_links, warn_an, logbuch_an,
// log_autoloesch, klang_an; then, only when the user resized the window, its control area's
// width and height in logical pixels and whether it is maximised (1). A text line is the value as
// it stands; a number line is the value framed by one blank on each side, a negative one with its
// minus in place of the leading blank (" 2 ", "-120 ").
//
// Pattern lines are read whole, so that a pattern holding a comma reads back as written: every
// file the program writes reads back to the same values.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/frm2.hpp"

namespace ravelin::app {

// A window edge in the 16-bit field: the nearest value inside its range.
[[nodiscard]] inline int16_t as_int16(int value) {
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

// The settings file's full path.
[[nodiscard]] std::string settings_path(const engine::Global& g);

// Reads the settings into the program-wide variables, empties the list of cmbendung (start-up
// fills it afterwards from `endungen`) and sets the check marks of mnuklang, mnulogbuch and
// mnulogautolösch. A missing file gives the defaults and an information message; any other
// failure a critical message, keeping what was read before it. Reports its own failures.
void ini_lesen(ui::Frm2& f);

// Writes the settings from the program-wide variables and the list of cmbendung. On a failure it
// deletes the file and tries once more; a second failure is reported in a message. Reports its
// own failures.
void ini_schreiben(ui::Frm2& f);

}  // namespace ravelin::app
