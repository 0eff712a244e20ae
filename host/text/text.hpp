#pragma once
// Program texts are UTF-8 in std::string, the host's own form of a name (a name that is not
// valid UTF-8 keeps its bytes). Windows-1252 is the form of the program's stored files only:
// this header converts exactly between the two and holds the one Windows-1252 case table the
// text functions of host/text/ build on.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ravelin::host {

// Unicode code point of each Windows-1252 byte. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same number, so that every byte
// has a host form and comes back unchanged.
inline constexpr std::array<char32_t, 32> kHighControlsTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

constexpr char32_t code_point_of(unsigned char c) {
    if (c >= 0x80 && c < 0xA0) return kHighControlsTable[c - 0x80];
    return c;
}

// The Windows-1252 byte of a code point, or -1 when it has none.
constexpr int byte_of(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHighControlsTable[i] == cp) return 0x80 + i;
    return -1;
}

// Decodes one UTF-8 sequence at s[i]; returns the code point and advances i, or returns
// 0xFFFFFFFF for a malformed sequence (i still advances by one).
constexpr char32_t decode_utf8(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFFFFFF;
    }
    if (i + len > s.size()) {
        ++i;
        return 0xFFFFFFFF;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFFFFFF;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFFFFFF;
    }
    i += len;
    return cp;
}

// Windows-1252 text -> UTF-8. Always exact.
std::string to_utf8(std::string_view text);
// The same into out, whose storage is reused (the hot path converts a name per rename).
void to_utf8(std::string_view text, std::string& out);

// UTF-8 -> Windows-1252, only when every character has an exact Windows-1252 form.
std::optional<std::string> from_utf8(std::string_view utf8);

// UTF-8 -> Windows-1252 with '?' for every character that has no form (for display and lists).
std::string from_utf8_lossy(std::string_view utf8);

// True when every byte of the text is plain ASCII (below 0x80), eight bytes at a time: the
// common name, which every form of a text keeps as it is.
inline bool is_plain_ascii(std::string_view text) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        __builtin_memcpy(&word, text.data() + i, 8);
        if ((word & 0x8080808080808080ULL) != 0) return false;
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    return true;
}

// True when every byte of the text belongs to a valid UTF-8 sequence.
bool is_valid_utf8(std::string_view text);

// True when the text (UTF-8) holds a control character: C0, DEL or a C1 control (U+0080 to
// U+009F). A byte of no valid sequence is no control character.
bool has_control_character(std::string_view text);

// --- case over Windows-1252 ----------------------------------------------------------------
// One table for Windows-1252: ASCII, the accented letters C0-DE <-> E0-FE (not D7/F7), and
// Š/š, Œ/œ, Ž/ž, Ÿ/ÿ. ß and µ have no capital and stay. Program texts use the functions of
// host/text/case_mapping.hpp and case_folding.hpp, which keep to this table on these characters.
unsigned char upper_char(unsigned char c);
unsigned char lower_char(unsigned char c);

namespace cp1252 {
// The table over Windows-1252 bytes, byte for byte.
std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);
bool equal_ignoring_case(std::string_view a, std::string_view b);
// Position of the first occurrence of needle in hay at or after from, without regard to case;
// std::string_view::npos when there is none. An empty needle is never found.
std::size_t find_ignoring_case(std::string_view hay, std::string_view needle, std::size_t from = 0);
// The word-capital rule over Windows-1252: each character small when the one before it
// continues a word (A-Z, a-z, Ä (196) to Ü (220), ä (228) to ü (252) and the dot, so that an
// extension stays small), else capital; blanks at both ends dropped. ß, digits, hyphen,
// apostrophe, ... start a word.
std::string word_capitals(std::string_view text);
}  // namespace cp1252

// Joins texts: cat("Fehler-Nr ", std::to_string(e)).
template <class... Parts>
std::string cat(const Parts&... parts) {
    std::string out;
    out.reserve((std::string_view(parts).size() + ... + 0));
    (out.append(std::string_view(parts)), ...);
    return out;
}

}  // namespace ravelin::host

// Case over program texts.
#include "host/text/case_folding.hpp"  // IWYU pragma: export
#include "host/text/case_mapping.hpp"  // IWYU pragma: export
