#include "host/text/case_mapping.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/text/breaks.hpp"
#include "host/text/text.hpp"
#include "host/text/units.hpp"

namespace ravelin::host::utf8 {

namespace {

// The Windows-1252 table, read once from its one home.
struct Tables {
    unsigned char upper[256];
    unsigned char lower[256];
};

Tables make_tables() {
    Tables t{};
    for (int c = 0; c < 256; ++c) {
        t.upper[c] = upper_char(static_cast<unsigned char>(c));
        t.lower[c] = lower_char(static_cast<unsigned char>(c));
    }
    return t;
}

// Made on first use, so that no other file's static initialisation can find it empty.
const Tables& tables() {
    static const Tables t = make_tables();
    return t;
}

enum class Case { upper, lower, title };

bool cased(const Unit& u) {
    return !u.stray() && u_hasBinaryProperty(static_cast<UChar32>(u.cp), UCHAR_CASED);
}
bool case_ignorable(const Unit& u) {
    return !u.stray() && u_hasBinaryProperty(static_cast<UChar32>(u.cp), UCHAR_CASE_IGNORABLE);
}

// Unicode's Final_Sigma: a cased letter before the sigma and none after it, with any
// case-ignorable characters between.
bool final_sigma(std::string_view text, const Unit& sigma) {
    bool after_cased = false;
    for (std::size_t end = sigma.begin; end > 0;) {
        const Unit u = unit_before(text, end);
        if (case_ignorable(u)) {
            end = u.begin;
            continue;
        }
        after_cased = cased(u);
        break;
    }
    if (!after_cased) return false;
    for (std::size_t i = sigma.end(); i < text.size();) {
        const Unit u = unit_at(text, i);
        if (!case_ignorable(u)) return !cased(u);
        i = u.end();
    }
    return true;
}

// One character mapped: by the table when Windows-1252 holds it, else by ICU.
char32_t mapped(std::string_view text, const Unit& u, Case to) {
    const int b = cp1252_byte(u.cp);
    if (b >= 0) {
        const unsigned char* table = to == Case::lower ? tables().lower : tables().upper;
        return code_point_of(table[b]);
    }
    const auto c = static_cast<UChar32>(u.cp);
    switch (to) {
        case Case::upper:
            return static_cast<char32_t>(u_toupper(c));
        case Case::title:
            return static_cast<char32_t>(u_totitle(c));
        case Case::lower:
            if (u.cp == 0x03A3 && final_sigma(text, u)) return 0x03C2;
            return static_cast<char32_t>(u_tolower(c));
    }
    return u.cp;
}

// The code point of a two-byte character from U+00A0 to U+00FF at text[i], else 0.
char32_t latin1_at(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if ((lead != 0xC2 && lead != 0xC3) || i + 1 >= text.size()) return 0;
    const auto next = static_cast<unsigned char>(text[i + 1]);
    if ((next & 0xC0) != 0x80) return 0;
    const char32_t cp = ((lead & 0x1F) << 6) | (next & 0x3F);
    return cp >= 0xA0 ? cp : 0;
}

// The rest of text from i on, mapped and appended to out.
void map_rest(std::string_view text, std::size_t i, Case to, std::string& out) {
    const unsigned char* table = to == Case::lower ? tables().lower : tables().upper;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(table[c]));
            ++i;
            continue;
        }
        if (const char32_t cp = latin1_at(text, i); cp != 0) {
            // The letters of Latin-1, the common case after ASCII: the table at once.
            append_utf8(out, code_point_of(table[cp]));
            i += 2;
            continue;
        }
        const Unit u = unit_at(text, i);
        if (u.stray())
            out.push_back(text[i]);
        else
            append_utf8(out, mapped(text, u, to));
        i = u.end();
    }
}

// Mapped in place while every character keeps its length (nearly always); the first that does
// not hands the rest to the long way.
std::string map_case(std::string_view text, Case to) {
    const unsigned char* table = to == Case::lower ? tables().lower : tables().upper;
    std::string out;
    out.resize(text.size());
    char* const o = out.data();
    std::size_t i = map_ascii_front(text, table, o);
    if (i == text.size()) return out;
    std::memcpy(o + i, text.data() + i, text.size() - i);
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            o[i++] = static_cast<char>(table[c]);
            continue;
        }
        char32_t m = 0;
        std::size_t size = 2;
        if (const char32_t cp = latin1_at(text, i); cp != 0) {
            const unsigned char mb = table[cp];
            if (mb >= 0xA0) {  // Latin-1 to Latin-1: two bytes for two
                o[i] = static_cast<char>(0xC0 | (mb >> 6));
                o[i + 1] = static_cast<char>(0x80 | (mb & 0x3F));
                i += 2;
                continue;
            }
            m = code_point_of(mb);
        } else {
            const Unit u = unit_at(text, i);
            if (u.stray()) {
                ++i;
                continue;
            }
            m = mapped(text, u, to);
            size = u.size;
        }
        char b[4];
        const std::size_t n = encode_utf8(m, b);
        if (n != size) {
            out.resize(i);
            map_rest(text, i, to, out);
            return out;
        }
        std::memcpy(o + i, b, n);
        i += n;
    }
    return out;
}

// The characters of Windows-1252 after which a word goes on.
bool continues_word(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 196 && c <= 220) ||
           (c >= 228 && c <= 252) || c == '.';
}

std::string trimmed(std::string out) {
    const std::size_t end = out.find_last_not_of(' ');
    if (end == std::string::npos) return {};
    out.resize(end + 1);
    out.erase(0, out.find_first_not_of(' '));
    return out;
}

// The rule on plain ASCII, in place.
std::string ascii_word_capitals(std::string_view text) {
    const Tables& t = tables();
    std::string out(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool small = i > 0 && continues_word(static_cast<unsigned char>(text[i - 1]));
        out[i] = static_cast<char>(small ? t.lower[c] : t.upper[c]);
    }
    return trimmed(std::move(out));
}

// ICU's word boundaries inside every run of valid UTF-8 of text, in order.
std::vector<std::size_t> word_boundaries(std::string_view text) {
    std::vector<std::size_t> out;
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size();) {
        const Unit u = unit_at(text, i);
        if (u.stray()) {
            if (run < i) append_boundaries(BreakKind::word, text.substr(run, i - run), run, out);
            run = u.end();
        }
        i = u.end();
    }
    if (run < text.size()) append_boundaries(BreakKind::word, text.substr(run), run, out);
    return out;
}

}  // namespace

std::string to_upper(std::string_view text) {
    return map_case(text, Case::upper);
}

std::string to_lower(std::string_view text) {
    return map_case(text, Case::lower);
}

std::string word_capitals(std::string_view text) {
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return ascii_word_capitals(text);
    std::string out;
    out.reserve(text.size());
    std::vector<std::size_t> boundaries;
    bool boundaries_made = false;
    Unit before{kStrayByte, 0, 0};
    for (std::size_t i = 0; i < text.size();) {
        const Unit u = unit_at(text, i);
        bool small = false;
        if (i > 0 && !before.stray()) {
            const int b = cp1252_byte(before.cp);
            if (b >= 0) {
                small = continues_word(static_cast<unsigned char>(b));
            } else {
                if (!boundaries_made) {
                    boundaries = word_boundaries(text);
                    boundaries_made = true;
                }
                small = !std::binary_search(boundaries.begin(), boundaries.end(), u.begin);
            }
        }
        if (u.stray())
            out.push_back(text[i]);
        else
            append_utf8(out, mapped(text, u, small ? Case::lower : Case::title));
        before = u;
        i = u.end();
    }
    return trimmed(std::move(out));
}

}  // namespace ravelin::host::utf8
