/*
 * Converts texts between Windows-1252 and UTF-8 and applies the case rules of the Windows-1252
 * side. Both directions copy runs of ASCII whole and take the other characters one at a time
 * through code_point_of or byte_of. The case functions share one constant table built at compile
 * time, and the search and the word capitals are built on its lookups.
 */
#include "host/text/text.hpp"

#include <optional>

namespace ravelin::host {

namespace {

// Length of the run of ASCII bytes at the start of text: they are the same in both forms and
// are copied whole.
std::size_t ascii_run(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && static_cast<unsigned char>(text[n]) < 0x80) ++n;
    return n;
}

}  // namespace

std::string to_utf8(std::string_view text) {
    std::string out;
    to_utf8(text, out);
    return out;
}

void to_utf8(std::string_view text, std::string& out) {
    const std::size_t plain = ascii_run(text);
    // Replaces what out held. The text must not be a view into out, because it is still read while
    // out is being written.
    out.assign(text.substr(0, plain));
    if (plain == text.size()) return;
    out.reserve(text.size() + text.size() / 2);
    for (std::size_t i = plain; i < text.size();) {
        const std::size_t run = ascii_run(text.substr(i));
        if (run > 0) {
            out.append(text.substr(i, run));
            i += run;
            continue;
        }
        // Three bytes are enough, as the highest code point in the table is 0x2122. The byte 0xE4
        // becomes C3 A4, and 0x80 (U+20AC) becomes E2 82 AC.
        const char32_t cp = code_point_of(static_cast<unsigned char>(text[i++]));
        char bytes[3];
        if (cp < 0x800) {
            bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
            bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
            out.append(bytes, 2);
        } else {
            bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
            bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
            out.append(bytes, 3);
        }
    }
}

namespace {

// Windows-1252 from UTF-8; characters without a form become '?' when lossy, else fail.
std::optional<std::string> convert_from_utf8(std::string_view utf8, bool lossy) {
    std::string out;
    const std::size_t plain = ascii_run(utf8);
    if (plain == utf8.size()) return std::string(utf8);
    out.reserve(utf8.size());
    out.append(utf8.substr(0, plain));
    std::size_t i = plain;
    while (i < utf8.size()) {
        const std::size_t run = ascii_run(utf8.substr(i));
        if (run > 0) {
            out.append(utf8.substr(i, run));
            i += run;
            continue;
        }
        const int b = byte_of(decode_utf8(utf8, i));
        if (b < 0 && !lossy) return std::nullopt;
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

}  // namespace

std::optional<std::string> from_utf8(std::string_view utf8) {
    return convert_from_utf8(utf8, false);
}

std::string from_utf8_lossy(std::string_view utf8) {
    // The dereference relies on convert_from_utf8 returning nullopt only when lossy is false.
    return *convert_from_utf8(utf8, true);
}

bool is_valid_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        // Overlong forms, surrogates and sequences cut off by the end of the text count as
        // malformed too.
        if (decode_utf8(text, i) == 0xFFFFFFFF) return false;
    }
    return true;
}

bool has_control_character(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) continue;  // printable ASCII, the common case
        if (c < 0x20 || c == 0x7F) return true;
        // U+0080 to U+009F are C2 80 to C2 9F.
        if (c == 0xC2 && i + 1 < text.size()) {
            // C2 is never a continuation byte, so the scan needs no decoding to recognise this
            // pair. C2 A0, the no-break space, passes, and so does a lone byte such as 0x85.
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

namespace {

struct CaseTables {
    unsigned char upper[256];
    unsigned char lower[256];
};

constexpr CaseTables make_tables() {
    CaseTables t{};
    // Every byte first maps to itself, so those without a pair below, such as digits, come back
    // unchanged from both tables.
    for (int c = 0; c < 256; ++c) {
        t.upper[c] = static_cast<unsigned char>(c);
        t.lower[c] = static_cast<unsigned char>(c);
    }
    auto pair = [&t](int up, int low) {
        t.upper[low] = static_cast<unsigned char>(up);
        t.lower[up] = static_cast<unsigned char>(low);
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
    // Capital and small letter lie 32 apart here, as 0xC4 and 0xE4 do. Skipping 0xD7 leaves 0xF7
    // alone as well, and stopping at 0xDE keeps 0xDF (ß) unpaired and 0xFF free for 0x9F below.
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7) pair(c, c + 32);
    pair(0x8A, 0x9A);  // Š š
    pair(0x8C, 0x9C);  // Œ œ
    pair(0x8E, 0x9E);  // Ž ž
    pair(0x9F, 0xFF);  // Ÿ ÿ
    return t;
}

constexpr CaseTables kTables = make_tables();

}  // namespace

unsigned char upper_char(unsigned char c) {
    return kTables.upper[c];
}
unsigned char lower_char(unsigned char c) {
    return kTables.lower[c];
}

namespace cp1252 {

std::string to_upper(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char keeps bytes from 0x80 up as indexes 128 to 255 where char is
    // signed.
    for (char& ch : out) ch = static_cast<char>(upper_char(static_cast<unsigned char>(ch)));
    return out;
}

std::string to_lower(std::string_view text) {
    std::string out(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(kTables.lower[static_cast<unsigned char>(text[i])]);
    return out;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    // Case pairs are one byte each in Windows-1252, so texts of different length can't be equal.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower_char(static_cast<unsigned char>(a[i])) !=
            lower_char(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::size_t find_ignoring_case(std::string_view hay, std::string_view needle, std::size_t from) {
    // An empty needle would equal the empty piece at any position, so it is turned away before the
    // loop.
    if (needle.empty() || needle.size() > hay.size()) return std::string_view::npos;
    for (std::size_t i = from; i + needle.size() <= hay.size(); ++i)
        if (equal_ignoring_case(hay.substr(i, needle.size()), needle)) return i;
    return std::string_view::npos;
}

namespace {

// Letters outside these ranges, such as ß (223) and à (224), do not continue a word: "straße"
// becomes "StraßE".
bool continues_word(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 196 && c <= 220) ||
           (c >= 228 && c <= 252) || c == '.';
}

}  // namespace

std::string word_capitals(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The test looks at the unconverted input, not at what the previous step made of it.
        const auto c = static_cast<unsigned char>(text[i]);
        // The first character has none before it and becomes a capital. "my file.TXT" gives "My
        // File.txt", since the dot continues the word and the blank does not.
        const bool lower = i > 0 && continues_word(static_cast<unsigned char>(text[i - 1]));
        out[i] = static_cast<char>(lower ? lower_char(c) : upper_char(c));
    }
    // Only spaces are dropped, a tab stays. A text that is empty or all spaces gives an empty
    // result.
    const std::size_t begin = out.find_first_not_of(' ');
    if (begin == std::string::npos) return {};
    const std::size_t end = out.find_last_not_of(' ');
    return out.substr(begin, end - begin + 1);
}

}  // namespace cp1252

}  // namespace ravelin::host
