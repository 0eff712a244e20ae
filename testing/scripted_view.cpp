/*
 * Plays the user towards the engine from a script the test writes beforehand. Each message box is
 * recorded, compared with the oldest expectation and given that expectation's answer, and
 * expectations still queued at destruction fail the test. Modal forms and event processing are
 * recorded before the test's callback runs, so the callback finds its own call already counted.
 */
#include "testing/scripted_view.hpp"

#include <gtest/gtest.h>

#include "host/text/text.hpp"

namespace ravelin::testing {

ScriptedView::~ScriptedView() {
    for (const auto& e : expected_) ADD_FAILURE() << "expected message was never shown: " << e.text;
}

void ScriptedView::expect_message(std::string text, engine::MsgResult answer) {
    expected_.push_back({std::move(text), answer});
}

engine::MsgResult ScriptedView::message_box(const std::string& text, engine::MsgButtons buttons,
                                            engine::MsgIcon icon, const std::string& title) {
    messages.push_back({text, buttons, icon, title});
    if (expected_.empty()) {
        if (fail_on_unexpected) ADD_FAILURE() << "unexpected message: " << text;
        return engine::MsgResult::ok;
    }
    // Copied, since the pop destroys the queued element; EXPECT_EQ does not stop the test, so a
    // wrong text still gets the queued answer.
    const Expected e = expected_.front();
    expected_.pop_front();
    EXPECT_EQ(text, e.text) << "message text";
    return e.answer;
}

void ScriptedView::show_modal(engine::Form form) {
    forms_shown.push_back(form);
    if (on_show_modal) on_show_modal(form);
}

void ScriptedView::process_events() {
    ++process_events_calls;
    if (on_process_events) on_process_events(process_events_calls);
}

bool ScriptedView::play_sound(const std::string& path) {
    sounds.push_back(path);
    return true;
}

}  // namespace ravelin::testing
