#pragma once
// What the command line asks for. `--help` and `--version` are answered before anything of the
// window exists (no display, no marker, nothing written); a folder opens the window there.

#include <string>
#include <vector>

namespace ravelin::app {

struct CommandLine {
    enum class Kind : uint8_t {
        window,   // open the window (at `folder` when one is given)
        help,     // print usage_text() and end
        version,  // print version_text() and end
        wrong,    // print `message` and a pointer to --help on standard error, exit status 2
        batch,    // the batch mode (app/batch.hpp): no window
    };
    Kind kind = Kind::window;
    std::string folder;   // as given, UTF-8: the last path given
    std::string message;  // for Kind::wrong, German
    // Every path given, in order (UTF-8): files hand over a selection (the window opens at the
    // first file's folder with exactly those of its files selected).
    std::vector<std::string> paths;
};

// args are the arguments after the program's name. Options the toolkit takes (a single dash:
// `-platform`, `-style`, ...) are left to it: the caller passes what the toolkit left over when it
// asks for the folder.
[[nodiscard]] CommandLine parse_command_line(const std::vector<std::string>& args);

// German, UTF-8, ends with a line break.
[[nodiscard]] std::string usage_text();
[[nodiscard]] std::string version_text();

inline constexpr int kExitWrongUsage = 2;

// Where the window would be shown: the environment's DISPLAY, WAYLAND_DISPLAY and
// QT_QPA_PLATFORM (null when unset).
struct DisplayEnvironment {
    const char* display = nullptr;
    const char* wayland_display = nullptr;
    const char* platform = nullptr;
};

// True when the window is sure to find no display: no platform asked for (-platform NAME among
// args, or QT_QPA_PLATFORM) that needs none, and no display named for the one it needs. The
// window then does not start (exit status kExitWrongUsage) and says so with no_display_text().
[[nodiscard]] bool lacks_display(const std::vector<std::string>& args,
                                 const DisplayEnvironment& env);

// German, UTF-8, ends with a line break: the window needs a display; the batch mode needs none.
// named: a display was named but could not be opened.
[[nodiscard]] std::string no_display_text(bool named);

}  // namespace ravelin::app
