#pragma once
// The input dialog's limits, in one home: the dialog's key filters and box lengths apply them
// to what is typed, the batch mode to the texts its options give: the characters of a box, how
// many, the range of the start number, and how the dialog reads its texts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/file_system.hpp"
#include "host/text/graphemes.hpp"

namespace ravelin::engine::limits {

// The characters a box holds: the texts put before or after a name, or deleted.
inline constexpr std::size_t kMaxText = 5;
// The digits of the start number.
inline constexpr std::size_t kMaxStartNumber = 3;

inline constexpr char kDoubleQuote = '"';

// Whether a box refuses a character: the double quote, and the separator of the host's paths
// (a typed separator would make a name a path).
[[nodiscard]] constexpr bool refused(char c) {
    return c == kDoubleQuote || c == host::kSeparator;
}

// Whether the start number's box takes a character: digits only (even Backspace is refused).
[[nodiscard]] constexpr bool start_number_takes(char c) {
    return c >= '0' && c <= '9';
}

// Whether a box takes a whole text: each character through its filter, and no more than it
// holds (characters as the user sees them).
[[nodiscard]] inline bool box_takes(std::string_view text, bool start_number) {
    if (host::utf8::grapheme_count(text) > (start_number ? kMaxStartNumber : kMaxText))
        return false;
    for (const char c : text)
        if (refused(c) || (start_number && !start_number_takes(c))) return false;
    return true;
}

// How the dialog reads its texts. Only blanks count as blanks, as in every trimmed input of the
// program.
[[nodiscard]] inline std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(' ');
    return std::string(s.substr(first, last - first + 1));
}

// The "*" placeholders of a delete text: one character each.
[[nodiscard]] constexpr int16_t stars(std::string_view s) {
    int16_t n = 0;
    for (const char c : s) n = static_cast<int16_t>(n + (c == '*' ? 1 : 0));
    return n;
}

// The numeric value of a text: leading blanks skipped, digits read up to the first other
// character; no digits give 0.
[[nodiscard]] constexpr double number_value(std::string_view s) {
    double v = 0;
    std::size_t i = s.find_first_not_of(' ');
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = v * 10 + (s[i] - '0');
    return v;
}

}  // namespace ravelin::engine::limits

namespace ravelin::engine {

// The boxes of the input dialog: the characters put before or after a name, or deleted from it
// (text), and the first number of "zahlen vorne" (start_number).
enum class InputBox : uint8_t { text, start_number };

// How many characters the box takes.
[[nodiscard]] std::size_t max_length(InputBox box);

// Whether the box takes a typed key (its character code; an editing key such as Backspace has
// one below 32). A text box refuses the double quote and the host's separator, which would make
// a name a path, and takes every other key; the start number takes digits only, not even
// Backspace.
[[nodiscard]] bool accepts_key(InputBox box, int key);

// Whether a character can stand in the box's text: a key the box takes that types a character,
// so no control character (its editing keys type none).
[[nodiscard]] bool accepts_character(InputBox box, char c);

// The start numbers the box can hold: its digits, from 0 to 999.
struct NumberRange {
    int first = 0;
    int last = 0;
};
[[nodiscard]] NumberRange start_number_range();

}  // namespace ravelin::engine
