#pragma once
// What a handler needs of the toolkit while it runs: waiting for the user or the screen.
// The Qt window implements it; tests use a scripted view.

#include <cstdint>
#include <string>

namespace ravelin::engine {

enum class MsgIcon : uint8_t { none, critical, question, exclamation, information };
enum class MsgButtons : uint8_t {
    ok,
    ok_cancel,
    abort_retry_ignore,
    yes_no_cancel,
    yes_no,
    retry_cancel
};
enum class MsgResult : uint8_t { ok, cancel, abort, retry, ignore, yes, no };

// The forms that are shown modally until they hide themselves.
enum class Form : uint8_t { frminput, frmstop, frminfo, frmkontakt, ersetzen };

// The menus that a right click opens at the mouse.
enum class PopupMenu : uint8_t { mnu3, mnu4 };

struct ScreenSize {
    int width = 0;  // in 1/1440 inch
    int height = 0;
};

class View {
  public:
    virtual ~View() = default;

    // A message box. Texts are UTF-8; lines are separated by a single CR. An empty title
    // shows the program's name.
    virtual MsgResult message_box(const std::string& text, MsgButtons buttons, MsgIcon icon,
                                  const std::string& title) = 0;

    // Shows a form modally and returns when it has been hidden.
    virtual void show_modal(Form form) = 0;

    // Opens a menu of the main window at the mouse; returns when it has closed.
    virtual void show_popup_menu(PopupMenu menu) = 0;

    // Lets pending window events be processed (the runs do it once per file).
    virtual void process_events() = 0;

    [[nodiscard]] virtual ScreenSize screen_size() = 0;
    virtual void set_busy_pointer(bool busy) = 0;

    // Starts playing a sound file and returns at once; a new sound ends the one still playing;
    // a missing or unplayable file stays silent. True when playing started.
    virtual bool play_sound(const std::string& path) = 0;

    // Opens the help at a topic number (0: the contents).
    virtual void show_help(int topic) = 0;

    // Arms the main window's timer; its first tick runs the window's timer handler.
    virtual void start_timer(int interval_ms) = 0;

    // Closes the windows and leaves the event loop.
    virtual void quit() = 0;
};

}  // namespace ravelin::engine
