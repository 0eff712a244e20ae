#pragma once
// The journals' messages shown as message boxes of a view.

#include <string>

#include "engine/view.hpp"
#include "journal/messages.hpp"

namespace ravelin::engine {

class ViewMessages final : public journal::Messages {
  public:
    explicit ViewMessages(View& view) : view_(view) {}
    void meldung(const std::string& text) override {
        (void)view_.message_box(text, MsgButtons::ok, MsgIcon::none, {});
    }

  private:
    View& view_;
};

}  // namespace ravelin::engine
