#include "host/text/graphemes.hpp"

#include <algorithm>

#include "host/text/breaks.hpp"
#include "host/text/text.hpp"
#include "host/text/units.hpp"

namespace ravelin::host::utf8 {

namespace {

bool is_control(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

// A character ICU never joins to a neighbour of the same kind: below U+0300, where the
// combining marks begin, and every character of Windows-1252 (a test holds this against ICU).
bool simple(char32_t cp) {
    return cp < 0x300 || cp1252_byte(cp) >= 0;
}

// Whether every unit of text is a character of its own, without asking ICU.
bool all_simple(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Unit u = unit_at(text, i);
        if (!u.stray() && !simple(u.cp)) return false;
        i = u.end();
    }
    return true;
}

// The offset after the first n units of text (all simple), clamped to its end.
std::size_t after_units(std::string_view text, std::size_t n) {
    std::size_t i = 0;
    for (; n > 0 && i < text.size(); --n) i = unit_at(text, i).end();
    return i;
}

std::size_t unit_count(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i = unit_at(text, i).end()) ++n;
    return n;
}

}  // namespace

std::vector<std::size_t> grapheme_boundaries(std::string_view text) {
    std::vector<std::size_t> out;
    out.reserve(text.size() + 1);
    // Runs of valid characters other than controls: each unit alone when all are simple, else
    // ICU's clusters. A control or a stray byte ends a run and stands alone.
    std::size_t run = 0;
    bool run_simple = true;
    const auto close_run = [&](std::size_t end) {
        if (run == end) return;
        const std::string_view part = text.substr(run, end - run);
        out.push_back(run);
        if (!run_simple) {
            append_boundaries(BreakKind::grapheme, part, run, out);
            return;
        }
        for (std::size_t i = unit_at(part, 0).end(); i < part.size(); i = unit_at(part, i).end())
            out.push_back(run + i);
    };
    for (std::size_t i = 0; i < text.size();) {
        const Unit u = unit_at(text, i);
        if (u.stray() || is_control(u.cp)) {
            close_run(i);
            out.push_back(i);
            run = u.end();
            run_simple = true;
        } else if (!simple(u.cp)) {
            run_simple = false;
        }
        i = u.end();
    }
    close_run(text.size());
    out.push_back(text.size());
    return out;
}

std::size_t grapheme_count(std::string_view text) {
    if (is_plain_ascii(text)) return text.size();
    if (all_simple(text)) return unit_count(text);
    return grapheme_boundaries(text).size() - 1;
}

// Two ASCII characters side by side always have a boundary between them (CR LF aside, which
// is split on purpose): a cut with ASCII on both sides needs no more of the text.
std::string_view grapheme_prefix(std::string_view text, std::size_t n) {
    if (is_plain_ascii(text.substr(0, n < text.size() ? n + 1 : n))) return text.substr(0, n);
    if (all_simple(text)) return text.substr(0, after_units(text, n));
    const std::vector<std::size_t> b = grapheme_boundaries(text);
    return text.substr(0, b[std::min(n, b.size() - 1)]);
}

std::string_view grapheme_suffix(std::string_view text, std::size_t n) {
    if (is_plain_ascii(
            text.substr(text.size() - std::min(n < text.size() ? n + 1 : n, text.size()))))
        return text.substr(text.size() - std::min(n, text.size()));
    if (all_simple(text)) {
        const std::size_t count = unit_count(text);
        return text.substr(after_units(text, count - std::min(n, count)));
    }
    const std::vector<std::size_t> b = grapheme_boundaries(text);
    const std::size_t count = b.size() - 1;
    return text.substr(b[count - std::min(n, count)]);
}

}  // namespace ravelin::host::utf8
