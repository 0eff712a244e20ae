/*
 * Answers what an input box takes from the constants in limits; the character test goes through
 * the key test, so a refusal there holds for both.
 */
#include "engine/action_limits.hpp"

#include "host/file_system.hpp"

namespace ravelin::engine {

namespace {

constexpr std::size_t kMaxChars = limits::kMaxText;
constexpr std::size_t kMaxStartDigits = limits::kMaxStartNumber;

bool digit(int key) {
    return key >= '0' && key <= '9';
}

}  // namespace

std::size_t max_length(InputBox box) {
    return box == InputBox::start_number ? kMaxStartDigits : kMaxChars;
}

bool accepts_key(InputBox box, int key) {
    // Without the range check the cast could wrap: key 290 would become 34, the double quote.
    if (key >= 0 && key < 256 && limits::refused(static_cast<char>(key))) return false;
    return box == InputBox::text || digit(key);
}

bool accepts_character(InputBox box, char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 32 && code != 127 && accepts_key(box, code);
}

NumberRange start_number_range() {
    int last = 0;
    // Three digits give 9, 99, 999.
    for (std::size_t i = 0; i < kMaxStartDigits; ++i) last = last * 10 + 9;
    return {0, last};
}

}  // namespace ravelin::engine
