#pragma once
// The settings file: programmpfad & programmname & ".ini" in the program's folder, read once at
// start-up and written once at shut-down.
//
// Layout (Windows-1252 where a text has that form, else a marked line: host/text/stored_line.hpp;
// CR LF): fensterposition, startordner, endungen_anzahl (N), N pattern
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
#include <vector>

#include "engine/global.hpp"
#include "engine/view.hpp"
#include "host/file_system.hpp"

namespace ravelin::app {

// A window edge in the 16-bit field: the nearest value inside its range.
[[nodiscard]] inline int16_t as_int16(int value) {
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

// The main window's laid-out size of its control area in logical pixels (96 dpi; 7020 x 4305
// of 1/1440 inch), which is also its smallest.
inline constexpr int kLaidOutWidthPx = 468;
inline constexpr int kLaidOutHeightPx = 287;

// The window's size the settings keep beside its place, when the user resized it.
struct WindowSize {
    int width_px = kLaidOutWidthPx;
    int height_px = kLaidOutHeightPx;
    bool maximised = false;
};

// The settings file's full path.
[[nodiscard]] std::string settings_path(const engine::Global& g);

// How reading the settings ended.
enum class SettingsRead : uint8_t {
    whole,     // every value read (the window's size when the file has it)
    defaults,  // no file: the defaults are set, and the information message shown
    stopped,   // a failure, told in a critical message: what was read before it is kept
};

// Reads the settings into the program-wide variables (the window and the batch mode alike);
// size receives the window's size lines when the file has them. Reports its own failures
// through view.
[[nodiscard]] SettingsRead read_settings(host::FileSystem& fs, engine::Global& g,
                                         engine::View& view, WindowSize& size);

// Writes the settings from the program-wide variables, the patterns of the pattern box and the
// window's size. On a failure it deletes the file and tries once more; a second failure is
// reported in a message.
void write_settings(host::FileSystem& fs, const engine::Global& g, engine::View& view,
                    const std::vector<std::string>& patterns, const WindowSize& size);

}  // namespace ravelin::app
