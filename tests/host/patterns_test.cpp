/*
 * Checks matches_pattern, which tests a file name against a semicolon-separated list of wildcard
 * patterns. Each PatternRow becomes a test of its own, and Match compares the function's answer
 * with the one the row expects.
 */
#include "host/text/patterns.hpp"

#include <gtest/gtest.h>

#include <string>

#include "host/text/text.hpp"
#include "testing/named_rows.hpp"

namespace ravelin::host {
namespace {

using testing::PrintTo;  // table rows print as their name

using namespace std::string_view_literals;

struct PatternRow {
    const char* label;
    // A std::string, because one row builds its name at run time: 200 times 'a' and then a 'b'.
    std::string name;
    std::string patterns;
    bool matches;
};

class Patterns : public ::testing::TestWithParam<PatternRow> {};

TEST_P(Patterns, Match) {
    const PatternRow& row = GetParam();
    EXPECT_EQ(matches_pattern(row.name, row.patterns), row.matches)
        << row.name << " against " << row.patterns;
}

// gtest needs names from testing::row_name that are unique and made of letters, digits and
// underscores. A closing ".*" also accepts a name without a dot, so "a?c.*" takes "abc". The
// semicolon in "*.doc;" leaves an empty item, which must match nothing. The row with many stars
// has no 'c' in its name, so a matcher that retried every split would stall there.
INSTANTIATE_TEST_SUITE_P(
    Host, Patterns,
    ::testing::Values(PatternRow{"all_with_dot", "a.txt", "*.*", true},
                      PatternRow{"all_without_dot", "README", "*.*", true},
                      PatternRow{"all_hidden", ".profile", "*.*", true},
                      PatternRow{"extension_in_capitals", "a.txt", "*.TXT", true},
                      PatternRow{"extension_must_end_the_name", "a.txt.bak", "*.txt", false},
                      PatternRow{"question_is_one_character", "abc.txt", "a?c.*", true},
                      PatternRow{"question_needs_a_character", "ac.txt", "a?c.*", false},
                      PatternRow{"any_extension_or_none", "abc", "a?c.*", true},
                      PatternRow{"part_before_must_match", "abd", "a?c.*", false},
                      PatternRow{"second_of_a_list", "brief.doc", "*.txt;*.doc", true},
                      PatternRow{"blanks_around_list_items", "brief.doc", " *.txt ; *.doc ", true},
                      PatternRow{"none_of_a_list", "bild.jpg", "*.txt;*.doc", false},
                      PatternRow{"empty_list", "a.txt", "", false},
                      PatternRow{"empty_list_item", "a.txt", "*.doc;", false},
                      PatternRow{"umlaut_in_capitals", std::string("Ärger.txt"sv),
                                 std::string("ä*"sv), true},
                      PatternRow{"many_stars_fail_fast", std::string(200, 'a') + "b",
                                 "*a*a*a*a*a*a*a*a*a*c", false}),
    testing::row_name);

}  // namespace
}  // namespace ravelin::host
