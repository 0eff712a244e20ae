#pragma once
// A View for tests: it records what a handler asked of the screen and answers message boxes
// from a queue the test fills. A message box the test did not expect fails the test.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/view.hpp"

namespace ravelin::testing {

struct ShownMessage {
    std::string text;
    engine::MsgButtons buttons;
    engine::MsgIcon icon;
    std::string title;
};

class ScriptedView final : public engine::View {
  public:
    ~ScriptedView() override;

    // The next message box is expected to show exactly this text and is answered
    // with the given button.
    void expect_message(std::string text, engine::MsgResult answer = engine::MsgResult::ok);

    engine::MsgResult message_box(const std::string& text, engine::MsgButtons buttons,
                                  engine::MsgIcon icon, const std::string& title) override;
    void show_modal(engine::Form form) override;
    void show_popup_menu(engine::PopupMenu menu) override { popups.push_back(menu); }
    void process_events() override;
    engine::ScreenSize screen_size() override { return screen; }
    void set_busy_pointer(bool b) override { busy = b; }
    bool play_sound(const std::string& path) override;
    void show_help(int topic) override { help_topics.push_back(topic); }
    void start_timer(int interval_ms) override { timer_intervals.push_back(interval_ms); }
    void quit() override { ++quit_calls; }

    // What happened.
    std::vector<ShownMessage> messages;
    std::vector<std::string> sounds;  // full paths, in the order played
    std::vector<engine::Form> forms_shown;
    std::vector<engine::PopupMenu> popups;
    std::vector<int> help_topics;
    std::vector<int> timer_intervals;
    int process_events_calls = 0;
    int quit_calls = 0;
    bool busy = false;
    engine::ScreenSize screen{19200, 14400};  // 1280 x 960 pixels
    // False: a message the test did not expect is recorded and answered with OK.
    bool fail_on_unexpected = true;

    // Called while a form is shown modally (the test plays the user and hides the form), and on
    // every processing of events (a test can act in the middle of a run).
    std::function<void(engine::Form)> on_show_modal;
    std::function<void(int call)> on_process_events;

  private:
    struct Expected {
        std::string text;
        engine::MsgResult answer;
    };
    std::deque<Expected> expected_;
};

}  // namespace ravelin::testing
