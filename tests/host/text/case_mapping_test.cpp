#include "host/text/case_mapping.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "host/text/text.hpp"
#include "tests/host/text/text_corpus.hpp"

namespace ravelin::host::utf8 {
namespace {

// On texts made only of Windows-1252 characters the UTF-8 functions are the Windows-1252 ones.
void expect_as_before(const std::string& cp) {
    const std::string text = host::to_utf8(cp);
    ASSERT_EQ(to_upper(text), host::to_utf8(host::cp1252::to_upper(cp))) << text;
    ASSERT_EQ(to_lower(text), host::to_utf8(host::cp1252::to_lower(cp))) << text;
    ASSERT_EQ(word_capitals(text), host::to_utf8(host::cp1252::word_capitals(cp))) << text;
}

TEST(CaseMapping, EveryCharacterOfTheCodePageAsBefore) {
    for (int c = 0; c < 256; ++c) expect_as_before(std::string(1, static_cast<char>(c)));
    // Every pair: the word rule looks at the character before.
    for (int a = 1; a < 256; ++a)
        for (int b = 1; b < 256; ++b) {
            const char pair[2] = {static_cast<char>(a), static_cast<char>(b)};
            expect_as_before(std::string(pair, 2));
        }
}

TEST(CaseMapping, RandomTextsOfTheCodePageAsBefore) {
    std::mt19937 rng(1252);
    for (int round = 0; round < 50000; ++round) expect_as_before(testing::random_cp1252(rng));
}

struct CaseRow {
    const char* text;
    const char* upper;
    const char* lower;
    const char* words;
};

TEST(CaseMapping, CharactersBeyondTheCodePage) {
    const CaseRow rows[] = {
        {"straße", "STRAßE", "straße", "StraßE"},  // ß has no capital and starts a word
        {"dvořak", "DVOŘAK", "dvořak", "Dvořak"},
        // á is of the code page, and after it a word begins there, as in "DvoráK" today.
        {"dvořák", "DVOŘÁK", "dvořák", "DvořáK"},
        {"москва", "МОСКВА", "москва", "Москва"},
        {"МОСКВА.TXT", "МОСКВА.TXT", "москва.txt", "Москва.txt"},
        {"łódź kraków", "ŁÓDŹ KRAKÓW", "łódź kraków", "Łódź Kraków"},
        {"σοφία", "ΣΟΦΊΑ", "σοφία", "Σοφία"},
        {"ΟΔΟΣ 1", "ΟΔΟΣ 1", "οδος 1", "Οδος 1"},  // the final sigma
        {"ΣΑ", "ΣΑ", "σα", "Σα"},                  // not final: a letter follows
        {"ǆungla", "ǄUNGLA", "ǆungla", "ǅungla"},  // title case, not capital
        {"東京 2.txt", "東京 2.TXT", "東京 2.txt", "東京 2.txt"},
        {"smile 😀x", "SMILE 😀X", "smile 😀x", "Smile 😀X"},
        {"e\xCC\x81x", "E\xCC\x81X", "e\xCC\x81x", "E\xCC\x81x"},  // a mark stays in its word
        {"  ïstanbul  ", "  ÏSTANBUL  ", "  ïstanbul  ", "Ïstanbul"},
        {"ǅ", "Ǆ", "ǆ", "ǅ"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(to_upper(r.text), r.upper) << r.text;
        EXPECT_EQ(to_lower(r.text), r.lower) << r.text;
        EXPECT_EQ(word_capitals(r.text), r.words) << r.text;
    }
}

// A byte that is not valid UTF-8 is kept; after it a word begins.
TEST(CaseMapping, BytesThatAreNotUtf8StayAsTheyAre) {
    EXPECT_EQ(to_upper("\xFF"
                       "abc\xE9ř"),
              "\xFF"
              "ABC\xE9Ř");
    EXPECT_EQ(to_lower("\xC3"
                       "ABC"),
              "\xC3"
              "abc");
    EXPECT_EQ(word_capitals("ab\xFF"
                            "cd"),
              "Ab\xFF"
              "Cd");
    EXPECT_EQ(word_capitals("\xE2\x82"
                            "ř"),
              "\xE2\x82Ř");
}

// Every text of the corpus keeps its stray bytes and its valid characters' count.
TEST(CaseMapping, RandomTextsKeepEveryCharacter) {
    std::mt19937 rng(31);
    const auto units = [](std::string_view s) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < s.size(); ++n) (void)decode_utf8(s, i);
        return n;
    };
    for (int round = 0; round < 20000; ++round) {
        const std::string text = testing::random_mixed(rng);
        EXPECT_EQ(units(to_upper(text)), units(text)) << text;
        EXPECT_EQ(units(to_lower(text)), units(text)) << text;
        EXPECT_EQ(to_upper(to_upper(text)), to_upper(text)) << text;
    }
}

}  // namespace
}  // namespace ravelin::host::utf8
