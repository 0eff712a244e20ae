#include "host/text/patterns.hpp"

#include <string>
#include <vector>

#include "host/text/case_folding.hpp"
#include "host/text/graphemes.hpp"
#include "host/text/text.hpp"

namespace ravelin::host {

namespace {

// A text as characters the user sees, each by its case-folded key.
std::vector<std::string> characters(std::string_view text) {
    const std::vector<std::size_t> cuts = utf8::grapheme_boundaries(text);
    std::vector<std::string> out;
    out.reserve(cuts.size());
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
        out.push_back(utf8::fold_key(text.substr(cuts[i], cuts[i + 1] - cuts[i])));
    return out;
}

struct AsciiText {
    std::string_view t;
    [[nodiscard]] std::size_t size() const { return t.size(); }
    [[nodiscard]] bool is(std::size_t i, char c) const { return t[i] == c; }
    [[nodiscard]] bool same(std::size_t i, const AsciiText& o, std::size_t j) const {
        return lower_char(static_cast<unsigned char>(t[i])) ==
               lower_char(static_cast<unsigned char>(o.t[j]));
    }
};

struct Characters {
    std::vector<std::string> c;
    [[nodiscard]] std::size_t size() const { return c.size(); }
    [[nodiscard]] bool is(std::size_t i, char ch) const {
        return c[i].size() == 1 && c[i][0] == ch;
    }
    [[nodiscard]] bool same(std::size_t i, const Characters& o, std::size_t j) const {
        return c[i] == o.c[j];
    }
};

// Greedy matching with one remembered star: on a mismatch the last '*' takes one more
// character. Each name position is tried against each pattern position at most once per star,
// so the time stays O(name * pattern) with no backtracking explosion.
template <class Text>
bool glob_over(const Text& name, const Text& pattern) {
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t star = std::string_view::npos;
    std::size_t star_n = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern.is(p, '*')) {
            star = p++;
            star_n = n;
        } else if (p < pattern.size() && (pattern.is(p, '?') || pattern.same(p, name, n))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++star_n;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern.is(p, '*')) ++p;
    return p == pattern.size();
}

// '?' is one character as the user sees it; letters compare by their case-folded keys.
bool glob(std::string_view name, std::string_view pattern) {
    if (is_plain_ascii(name) && is_plain_ascii(pattern))
        return glob_over(AsciiText{name}, AsciiText{pattern});
    return glob_over(Characters{characters(name)}, Characters{characters(pattern)});
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

bool matches_one(std::string_view name, std::string_view pattern) {
    // The patterns of "every file" (with "x.*" below, "*.*" takes names without a dot too).
    if (pattern == "*" || pattern == "*.*") return true;
    if (glob(name, pattern)) return true;
    // "x.*" stands for "x with any extension or none": a name without a dot matches when the
    // part before ".*" does.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos)
        return glob(name, pattern.substr(0, pattern.size() - 2));
    return false;
}

}  // namespace

bool matches_pattern(std::string_view name, std::string_view patterns) {
    while (true) {
        const std::size_t semicolon = patterns.find(';');
        const std::string_view one = trim(patterns.substr(0, semicolon));
        // An empty piece ("", or between two ';') matches nothing rather than everything.
        if (!one.empty() && matches_one(name, one)) return true;
        if (semicolon == std::string_view::npos) return false;
        patterns.remove_prefix(semicolon + 1);
    }
}

}  // namespace ravelin::host
