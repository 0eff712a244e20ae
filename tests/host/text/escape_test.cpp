/*
 * Checks escape_for_output, which turns any bytes into printable UTF-8, and needs_escape, which
 * tells whether that would change the text. A table fixes the written forms. Random texts then go
 * through the escaper and back through unescape, which must restore them byte for byte.
 */
#include "host/text/escape.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "host/text/text.hpp"
#include "tests/host/text/text_corpus.hpp"

namespace ravelin::host::utf8 {
namespace {

// Reads the escapes back: what a user (or a script) recovers from the output.
std::string unescape(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        const char k = s[++i];
        if (k == 't')
            out += '\t';
        else if (k == 'n')
            out += '\n';
        else if (k == '\\')
            out += '\\';
        else {
            EXPECT_EQ(k, 'x');
            // Two hex digits follow the x. In "a\x0Db" the index stands on the x at 2, the digits
            // are at 3 and 4, and the loop's own step then lands on 'b' at 5.
            out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        }
    }
    return out;
}

struct EscapeRow {
    const char* what;
    std::string text;
    std::string shown;
};

TEST(Escape, Forms) {
    // The NUL row gives its length, since a plain literal would end at the first zero byte. U+0085
    // is valid UTF-8 but a control character, so both its bytes are written as escapes.
    const EscapeRow rows[] = {
        {"plain", "Größe 1.txt", "Größe 1.txt"},
        {"beyond the code page", "Dvořák 😀 東京", "Dvořák 😀 東京"},
        {"tab", "a\tb", "a\\tb"},
        {"newline", "a\nb", "a\\nb"},
        {"backslash", "a\\b", "a\\\\b"},
        {"CR", "a\rb", "a\\x0Db"},
        {"NUL and ESC", std::string("\0\x1B", 2), "\\x00\\x1B"},
        {"DEL", "\x7F", "\\x7F"},
        {"C1 control", "\xC2\x85", "\\xC2\\x85"},
        {"not UTF-8", "caf\xE9", "caf\\xE9"},
        {"truncated", "\xE2\x82", "\\xE2\\x82"},
        {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(escape_for_output(r.text), r.shown) << r.what;
        EXPECT_EQ(needs_escape(r.text), r.text != r.shown) << r.what;
    }
}

// Any bytes: shown as valid UTF-8 without a control character, and the exact bytes come back.
TEST(Escape, AnyBytesShowSafelyAndComeBack) {
    std::mt19937 rng(92);
    for (int round = 0; round < 50000; ++round) {
        const std::string text =
            round % 2 == 0 ? testing::random_bytes(rng) : testing::random_mixed(rng);
        const std::string shown = escape_for_output(text);
        // No step in the loop head: decode_utf8 moves i past what it read.
        for (std::size_t i = 0; i < shown.size();) {
            const char32_t cp = decode_utf8(shown, i);
            ASSERT_NE(cp, 0xFFFFFFFF) << shown;
            // Tab and newline count as controls too, so they may appear only in escaped form.
            ASSERT_FALSE(cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) << shown;
        }
        ASSERT_EQ(unescape(shown), text);
        ASSERT_EQ(needs_escape(text), shown != text);
    }
}

}  // namespace
}  // namespace ravelin::host::utf8
