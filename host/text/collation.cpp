#include "host/text/collation.hpp"

#include <array>
#include <cstdint>
#include <cstring>

#include "host/text/case_folding.hpp"
#include "host/text/units.hpp"

namespace ravelin::host {

namespace {

// Accent marks, the second level. 1 is the plain letter (and every character that is no
// letter); the rest only need a fixed order among themselves, the umlauts first.
enum Mark : uint8_t {
    plain = 1,
    diaeresis,
    acute,
    grave,
    circumflex,
    tilde,
    ring,
    cedilla,
    stroke,
    caron,
    ligature,
    sharp_s,
    ordinal,
    eth,
    thorn,
};

// What one Windows-1252 byte counts as at the first level: one or two base letters (small),
// or, for a character that is no letter, its own byte. Never 0: a 0 byte ends that level in a
// key.
struct Weight {
    char base[2] = {0, 0};
    uint8_t mark = plain;
};

constexpr bool is_digit(unsigned char c) {
    return c >= '0' && c <= '9';
}

constexpr std::array<Weight, 256> make_table() {
    std::array<Weight, 256> t{};
    for (int c = 0; c < 256; ++c) t[c].base[0] = static_cast<char>(c == 0 ? 1 : c);
    for (int c = 'A'; c <= 'Z'; ++c) t[c].base[0] = static_cast<char>(c + 32);
    // A letter and its capital: the capital is 0x20 below in the upper half of the code page.
    auto letter = [&t](int capital, const char* base, Mark mark) {
        for (int c : {capital, capital + 0x20}) {
            t[c].base[0] = base[0];
            t[c].base[1] = base[1];
            t[c].mark = mark;
        }
    };
    letter(0xC0, "a", grave);
    letter(0xC1, "a", acute);
    letter(0xC2, "a", circumflex);
    letter(0xC3, "a", tilde);
    letter(0xC4, "a", diaeresis);
    letter(0xC5, "a", ring);
    letter(0xC6, "ae", ligature);
    letter(0xC7, "c", cedilla);
    letter(0xC8, "e", grave);
    letter(0xC9, "e", acute);
    letter(0xCA, "e", circumflex);
    letter(0xCB, "e", diaeresis);
    letter(0xCC, "i", grave);
    letter(0xCD, "i", acute);
    letter(0xCE, "i", circumflex);
    letter(0xCF, "i", diaeresis);
    letter(0xD0, "d", eth);
    letter(0xD1, "n", tilde);
    letter(0xD2, "o", grave);
    letter(0xD3, "o", acute);
    letter(0xD4, "o", circumflex);
    letter(0xD5, "o", tilde);
    letter(0xD6, "o", diaeresis);
    letter(0xD8, "o", stroke);
    letter(0xD9, "u", grave);
    letter(0xDA, "u", acute);
    letter(0xDB, "u", circumflex);
    letter(0xDC, "u", diaeresis);
    letter(0xDD, "y", acute);
    letter(0xDE, "th", thorn);
    // ß has no capital; 0xFF (ÿ) has its capital at 0x9F.
    t[0xDF] = {{'s', 's'}, sharp_s};
    t[0xFF] = {{'y', 0}, diaeresis};
    t[0x9F] = {{'y', 0}, diaeresis};
    t[0x8A] = t[0x9A] = {{'s', 0}, caron};
    t[0x8E] = t[0x9E] = {{'z', 0}, caron};
    t[0x8C] = t[0x9C] = {{'o', 'e'}, ligature};
    t[0xAA] = {{'a', 0}, ordinal};
    t[0xBA] = {{'o', 0}, ordinal};
    return t;
}

constexpr std::array<Weight, 256> kWeights = make_table();

}  // namespace

std::string collation_key(std::string_view text) {
    std::string key;
    append_collation_key(text, key);
    return key;
}

void append_collation_key(std::string_view text, std::string& key) {
    // Written in place: a name of n characters makes at most 4n letter bytes (a digit alone
    // takes four), the 0 byte and at most 2n marks. The marks are gathered in a buffer kept
    // from one name to the next (a file list makes a key for each of many thousand).
    const std::size_t n = text.size();
    const std::size_t begin = key.size();
    key.resize(begin + 6 * n + 1);
    thread_local std::string marks;
    if (marks.size() < 2 * n) marks.resize(2 * n);
    char* k = key.data() + begin;
    char* const first_mark = marks.data();
    char* m = first_mark;
    std::size_t last_accent = 0;  // marks after this are all plain and left out
    for (std::size_t i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (is_digit(c)) {
            // A run of digits as a mark that sorts where a digit would, its length without
            // leading zeros (two bytes, never 0) and its digits: shorter numbers first.
            std::size_t end = i;
            while (end < n && is_digit(static_cast<unsigned char>(text[end]))) ++end;
            std::size_t start = i;
            while (start + 1 < end && text[start] == '0') ++start;
            const std::size_t length = end - start;
            *k++ = '0';
            *k++ = static_cast<char>(1 + length / 255);
            *k++ = static_cast<char>(1 + length % 255);
            std::memcpy(k, text.data() + start, length);
            k += length;
            *m++ = static_cast<char>(plain);
            i = end;
            continue;
        }
        // A character beyond Windows-1252 sorts by its case-folded code point, after the
        // letters and signs of the code page (its UTF-8 bytes begin at 0xC2 or above); a byte
        // that is not valid UTF-8 by itself.
        if (c >= 0x80) {
            const utf8::Unit u = utf8::unit_at(text, i);
            const int byte = u.stray() ? -1 : utf8::cp1252_byte(u.cp);
            if (byte < 0) {
                if (u.stray())
                    *k++ = static_cast<char>(c);
                else
                    k += utf8::encode_utf8(utf8::fold_code_point(u.cp), k);
                *m++ = static_cast<char>(plain);
                i = u.end();
                continue;
            }
            const Weight& w = kWeights[static_cast<unsigned char>(byte)];
            const auto mark = static_cast<char>(w.mark);
            *k++ = w.base[0];
            *m++ = mark;
            if (w.base[1] != 0) {
                *k++ = w.base[1];
                *m++ = mark;
            }
            if (w.mark != plain) last_accent = static_cast<std::size_t>(m - first_mark);
            i = u.end();
            continue;
        }
        // The first base letter is never 0; a second one follows where there is one.
        const Weight& w = kWeights[c];
        const auto mark = static_cast<char>(w.mark);
        *k++ = w.base[0];
        *m++ = mark;
        if (w.base[1] != 0) {
            *k++ = w.base[1];
            *m++ = mark;
        }
        if (w.mark != plain) last_accent = static_cast<std::size_t>(m - first_mark);
        ++i;
    }
    *k++ = '\0';
    std::memcpy(k, first_mark, last_accent);
    k += last_accent;
    key.resize(static_cast<std::size_t>(k - key.data()));
}

int collate(std::string_view a, std::string_view b) {
    if (const int c = collation_key(a).compare(collation_key(b)); c != 0) return c < 0 ? -1 : 1;
    if (const int c = a.compare(b); c != 0) return c < 0 ? -1 : 1;
    return 0;
}

}  // namespace ravelin::host
