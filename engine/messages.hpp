#pragma once
// The one thing the journals need of the screen: a message box with an OK button.

#include <string>

#include "engine/view.hpp"

namespace ravelin::engine {

class Messages {
  public:
    virtual ~Messages() = default;
    // Texts are Windows-1252, lines separated by CR; an empty title shows the program's name.
    virtual void meldung(const std::string& text, MsgIcon icon = MsgIcon::none,
                         const std::string& title = {}) = 0;
};

// Messages shown as message boxes of a view.
class ViewMessages final : public Messages {
  public:
    explicit ViewMessages(View& view) : view_(view) {}
    void meldung(const std::string& text, MsgIcon icon, const std::string& title) override {
        (void)view_.message_box(text, MsgButtons::ok, icon, title);
    }

  private:
    View& view_;
};

}  // namespace ravelin::engine
