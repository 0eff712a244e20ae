#pragma once
/// \file
/// The text of "Suchen" made ready once per rule: a plain text found as it stands, a plain text
/// found without regard to case (umlauts included), or a regular expression (PCRE2 in UTF-8
/// mode: `.` is one `ü`). Every search runs under PCRE2's match and depth limits, so that an
/// expression that would take years on one name stops at once with an error.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/replace/rule_error.hpp"

namespace ravelin::engine::replace {

// How many backtracking steps and how deep one search of one name may go. A sound expression
// over a name of 255 bytes stays far below; one that nests repeats blows past them in
// milliseconds.
inline constexpr uint32_t kMatchLimit = 200'000;
inline constexpr uint32_t kDepthLimit = 5'000;
inline constexpr uint32_t kHeapLimitKib = 20'000;
inline constexpr std::size_t kJitStackBytes = 1024 * 1024;

enum class SearchStatus : uint8_t { ok, too_costly };

class SearchPattern {
  public:
    struct Made;
    // pattern and its options; the error names the character of "Suchen" at fault.
    static Made make(std::string_view utf8, bool regex, bool case_sensitive);

    SearchPattern(SearchPattern&&) noexcept;
    SearchPattern& operator=(SearchPattern&&) noexcept;
    ~SearchPattern();

    // The number of capturing groups of the expression (0 for a plain text).
    [[nodiscard]] int groups() const;

    // Calls each(match, groups) for every match in subject from left to right, the matches not
    // overlapping; an empty match moves on by one character. groups holds $0..$n of the match
    // as (begin, end) pairs, npos for a group that took no part.
    template <class Each>
    SearchStatus for_each_match(std::string_view subject, Each&& each);

  private:
    struct Code;
    explicit SearchPattern(std::unique_ptr<Code> code);
    // The next match at or after start; false when there is none.
    SearchStatus next(std::string_view subject, std::size_t start, bool not_empty_here,
                      bool& found);

    std::unique_ptr<Code> code_;
    std::vector<std::size_t> offsets_;  // of the last match: 2 per group, $0 first
};

struct SearchPattern::Made {
    std::optional<SearchPattern> pattern;
    std::optional<RuleError> error;
};

template <class Each>
SearchStatus SearchPattern::for_each_match(std::string_view subject, Each&& each) {
    std::size_t start = 0;
    bool after_empty = false;
    while (start <= subject.size()) {
        bool found = false;
        if (next(subject, start, after_empty, found) != SearchStatus::ok)
            return SearchStatus::too_costly;
        if (!found) {
            if (!after_empty || start == subject.size()) return SearchStatus::ok;
            // No non-empty match here after an empty one: go on past one character.
            ++start;
            while (start < subject.size() &&
                   (static_cast<unsigned char>(subject[start]) & 0xC0) == 0x80)
                ++start;
            after_empty = false;
            continue;
        }
        each(offsets_);
        after_empty = offsets_[0] == offsets_[1];
        start = offsets_[1];
    }
    return SearchStatus::ok;
}

}  // namespace ravelin::engine::replace
