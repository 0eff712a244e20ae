#include "host/text/patterns.hpp"

#include "host/text/text.hpp"

namespace ravelin::host {

namespace {

bool same_char(char a, char b) {
    return lower_char(static_cast<unsigned char>(a)) == lower_char(static_cast<unsigned char>(b));
}

// Greedy matching with one remembered star: on a mismatch the last '*' takes one more
// character. Each name position is tried against each pattern position at most once per star,
// so the time stays O(name * pattern) with no backtracking explosion.
bool glob(std::string_view name, std::string_view pattern) {
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t star = std::string_view::npos;
    std::size_t star_n = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            star_n = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || same_char(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++star_n;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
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
