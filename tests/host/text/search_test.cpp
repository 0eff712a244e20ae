/*
 * Checks find_ignoring_case, which finds a needle whatever its case and reports the match's place
 * and size in UTF-8 bytes. Random Windows-1252 texts compare it with the cp1252 search, converting
 * places between the two forms. A table covers other scripts and matches that would cut a
 * grapheme.
 */
#include "host/text/search.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "host/text/text.hpp"
#include "tests/host/text/text_corpus.hpp"

namespace ravelin::host::utf8 {
namespace {

// On Windows-1252 texts: the same match, its place and length counted in UTF-8.
TEST(Search, TextsOfTheCodePageAsBefore) {
    std::mt19937 rng(1252);
    for (int round = 0; round < 30000; ++round) {
        const std::string hay = testing::random_cp1252(rng, 12);
        std::string needle = testing::random_cp1252(rng, 3);
        if (round % 3 == 0 && !hay.empty()) {  // often a piece of hay, in other letters
            // Below hay.size(), so at least one character is taken; substr shortens a piece that
            // would run over the end.
            const std::size_t at = rng() % hay.size();
            needle = host::cp1252::to_upper(hay.substr(at, 1 + rng() % 3));
        }
        const std::size_t from = rng() % (hay.size() + 1);
        const std::size_t old = host::cp1252::find_ignoring_case(hay, needle, from);
        // The start is converted by measuring the prefix in UTF-8: from 3 in "Größe" becomes 4, as
        // ö takes two bytes.
        const Match now =
            find_ignoring_case(to_utf8(hay), to_utf8(needle), to_utf8(hay.substr(0, from)).size());
        if (old == std::string_view::npos) {
            ASSERT_FALSE(now.found()) << hay << " " << needle;
            continue;
        }
        ASSERT_EQ(now.pos, to_utf8(hay.substr(0, old)).size()) << hay << " " << needle;
        // Measured on the piece of hay, not on the needle, since twins can differ in length.
        ASSERT_EQ(now.size, to_utf8(hay.substr(old, needle.size())).size());
    }
}

struct SearchRow {
    const char* what;
    std::string hay;
    std::string needle;
    std::size_t pos;
    // Bytes matched in hay: the Kelvin sign found for "k" gives 3. Not compared in rows that
    // expect no match.
    std::size_t size;
};

TEST(Search, TwinsAndWholeCharacters) {
    constexpr std::size_t none = std::string_view::npos;
    const SearchRow rows[] = {
        {"beyond the code page", "Antonín DVOŘÁK", "dvořák", 9, 8},
        {"sigma forms", "ΟΔΟΣ", "ς", 6, 2},
        {"Kelvin sign for k", "5 \xE2\x84\xAA.txt", "k", 2, 3},
        {"not half a character", "e\xCC\x81t\xC3\xA9", "e", none, 0},
        {"a whole one", "e\xCC\x81t\xC3\xA9", "e\xCC\x81", 0, 3},
        {"not inside an emoji sequence", "👍🏽", "👍", none, 0},
        {"stray bytes as they are",
         "ab\xFF"
         "CD",
         "\xFF"
         "cd",
         2, 3},
        {"ß is not ss", "Strasse", "ß", none, 0},
    };
    for (const auto& r : rows) {
        const Match m = find_ignoring_case(r.hay, r.needle);
        EXPECT_EQ(m.pos, r.pos) << r.what;
        if (m.found()) {
            EXPECT_EQ(m.size, r.size) << r.what;
        }
    }
    // An empty needle is never found, not even at the start.
    EXPECT_FALSE(find_ignoring_case("abc", "").found());
    // Byte 1 lies inside the first ř, so the search must go on to the second, at byte 3.
    EXPECT_EQ(find_ignoring_case("řař", "Ř", 1).pos, 3u);
}

}  // namespace
}  // namespace ravelin::host::utf8
