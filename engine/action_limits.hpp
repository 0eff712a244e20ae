#pragma once
// The input dialog's limits, in one home: the dialog's key filters and box lengths apply them
// to what is typed, the batch mode to the texts its options give.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/file_system.hpp"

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
// holds.
[[nodiscard]] constexpr bool box_takes(std::string_view text, bool start_number) {
    if (text.size() > (start_number ? kMaxStartNumber : kMaxText)) return false;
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
