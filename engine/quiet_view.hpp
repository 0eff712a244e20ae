#pragma once
// A View that shows nothing and waits for nothing, for programs without a window: the
// benchmarks and the fuzz target. Messages are counted and answered with OK.

#include <cstdio>
#include <string>

#include "engine/view.hpp"
#include "host/text/text.hpp"

namespace ravelin::engine {

class QuietView final : public View {
  public:
    // report: messages are printed to the standard error stream as well.
    explicit QuietView(bool report = false) : report_(report) {}

    MsgResult message_box(const std::string& text, MsgButtons, MsgIcon,
                          const std::string&) override {
        ++messages;
        if (report_) std::fprintf(stderr, "message: %s\n", text.c_str());
        return MsgResult::ok;
    }
    void show_modal(Form) override {}
    void show_popup_menu(PopupMenu) override {}
    void process_events() override {}
    ScreenSize screen_size() override { return {19200, 14400}; }
    void set_busy_pointer(bool) override {}
    bool play_sound(const std::string&) override { return false; }
    void show_help(int) override {}
    void start_timer(int) override {}
    void quit() override {}

    int messages = 0;

  private:
    bool report_;
};

}  // namespace ravelin::engine
