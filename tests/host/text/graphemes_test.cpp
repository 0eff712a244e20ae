/*
 * Checks the counting and cutting of text by graphemes, the characters a user sees, which may span
 * several code points. Counts, boundaries, prefixes and suffixes are held against each other on
 * fixed, multi-script and random texts. Windows-1252 texts must count one per byte. Further tests
 * confirm with ICU that simple characters can be split without it, and that counting works from
 * several threads at once.
 */
#include "host/text/graphemes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>

#include "host/text/breaks.hpp"
#include "host/text/text.hpp"
#include "host/text/units.hpp"
#include "tests/host/text/text_corpus.hpp"

namespace ravelin::host::utf8 {
namespace {

struct CountRow {
    const char* what;
    std::string text;
    // In graphemes, not bytes or code points: "a\r\nb" gives 4, because CR and LF count separately
    // here.
    std::size_t count;
};

TEST(Graphemes, WhatTheUserSeesAsOne) {
    const CountRow rows[] = {
        {"plain", "abc.txt", 7},
        {"Windows-1252 letters", "Größe €", 7},
        {"Latin beyond", "Dvořák", 6},
        {"combining marks", "e\xCC\x81te\xCC\x81", 3},
        {"two marks on one letter", "a\xCC\x81\xCC\xA3", 1},
        {"emoji with a skin tone", "👍🏽", 1},
        {"ZWJ family", "👨‍👩‍👧", 1},
        {"flag", "🇩🇪🇫🇷", 2},
        {"Hangul syllables", "서울", 2},
        {"Hangul of jamo", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", 1},
        {"Devanagari", "नमस्ते", 3},
        {"CJK", "東京", 2},
        {"CR LF is two", "a\r\nb", 4},
        {"stray bytes alone",
         "\xFF\xFE"
         "a",
         3},
        {"a mark after a stray byte stands alone", "\xFF\xCC\x81", 2},
        {"a mark after a control stands alone", "\t\xCC\x81", 2},
        {"empty", "", 0},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(grapheme_count(r.text), r.count) << r.what;
        // The boundaries include both 0 and the end of the text, so there is one more than there
        // are graphemes; the empty text has one.
        EXPECT_EQ(grapheme_boundaries(r.text).size(), r.count + 1) << r.what;
    }
}

TEST(Graphemes, PrefixAndSuffixCutOnlyBetweenCharacters) {
    EXPECT_EQ(grapheme_prefix("e\xCC\x81tude", 1), "e\xCC\x81");
    EXPECT_EQ(grapheme_suffix("smile 👍🏽", 1), "👍🏽");
    EXPECT_EQ(grapheme_prefix("Dvořák.mp3", 4), "Dvoř");
    EXPECT_EQ(grapheme_suffix("Dvořák", 3), "řák");
    EXPECT_EQ(grapheme_prefix("ab", 5), "ab");
    EXPECT_EQ(grapheme_suffix("ab", 5), "ab");

    std::mt19937 rng(8);
    std::vector<std::string> texts = testing::names_in_many_scripts();
    for (int i = 0; i < 3000; ++i) texts.push_back(testing::random_mixed(rng));
    for (const std::string& text : texts) {
        const std::vector<std::size_t> b = grapheme_boundaries(text);
        const std::size_t count = grapheme_count(text);
        ASSERT_EQ(b.size(), count + 1);
        ASSERT_EQ(b.front(), 0u);
        ASSERT_EQ(b.back(), text.size());
        ASSERT_TRUE(std::is_sorted(b.begin(), b.end()));
        // Runs one past the count, to cover asking for more than there is, which must give the
        // whole text.
        for (std::size_t n = 0; n <= count + 1; ++n) {
            const std::string_view front = grapheme_prefix(text, n);
            const std::string_view back = grapheme_suffix(text, n);
            ASSERT_EQ(front.size(), b[std::min(n, count)]) << text;
            // A suffix of n graphemes starts at boundary count - n. "Dvořák" has the boundaries 0
            // 1 2 3 5 7 8, so for n = 3 it starts at byte 3 and is 5 bytes long.
            ASSERT_EQ(back.size(), text.size() - b[count - std::min(n, count)]) << text;
            if (n <= count) {
                // A prefix and the suffix of the remaining graphemes must meet without gap or
                // overlap.
                ASSERT_EQ(std::string(front) + std::string(grapheme_suffix(text, count - n)), text);
            }
        }
    }
}

// On texts of Windows-1252 characters a character is a byte of their Windows-1252 form, as
// today's lengths and cuts have it.
TEST(Graphemes, TextsOfTheCodePageCountTheirBytes) {
    std::mt19937 rng(1252);
    for (int round = 0; round < 20000; ++round) {
        // The first 256 rounds take each single byte once, the later ones random texts.
        const std::string cp =
            round < 256 ? std::string(1, static_cast<char>(round)) : testing::random_cp1252(rng);
        const std::string text = to_utf8(cp);
        ASSERT_EQ(grapheme_count(text), cp.size());
        // From 0 to one more than the length, so that a cut beyond the end comes up too.
        const std::size_t n = rng() % (cp.size() + 2);
        ASSERT_EQ(grapheme_prefix(text, n), to_utf8(cp.substr(0, n)));
        // The min keeps the subtraction from wrapping below zero; substr(0, n) in the prefix check
        // limits n by itself.
        ASSERT_EQ(grapheme_suffix(text, n), to_utf8(cp.substr(cp.size() - std::min(n, cp.size()))));
    }
}

// The quick way (each character alone, without ICU) holds for the characters it is taken for:
// ICU joins no two of them, except CR LF, which is split on purpose.
TEST(Graphemes, IcuJoinsNoTwoSimpleCharacters) {
    // Stops before U+0300, where the combining marks begin.
    std::vector<char32_t> simple;
    for (char32_t c = 0; c < 0x300; ++c) simple.push_back(c);
    // Adds the characters of bytes 0x80 to 0x9F, some of which, such as the euro sign, lie far
    // above U+0300.
    for (int b = 0x80; b < 0xA0; ++b)
        simple.push_back(code_point_of(static_cast<unsigned char>(b)));
    std::vector<std::size_t> inside;
    for (const char32_t a : simple)
        for (const char32_t b : simple) {
            std::string pair;
            append_utf8(pair, a);
            append_utf8(pair, b);
            // append_boundaries adds to the vector, so the last pair's result has to go first.
            inside.clear();
            append_boundaries(BreakKind::grapheme, pair, 0, inside);
            // Only a break between the two characters is reported here, not the ends of the text;
            // an empty result means ICU joined them.
            const bool joined = inside.empty();
            ASSERT_EQ(joined, a == '\r' && b == '\n')
                << std::hex << uint32_t{a} << " " << uint32_t{b};
        }
}

// Each thread has ICU's iterators of its own: threads counting at once count alike.
TEST(Graphemes, ThreadsCountAlike) {
    const std::vector<std::string>& names = testing::names_in_many_scripts();
    // Filled before the threads start and only read by them, so it needs no lock.
    std::vector<std::size_t> expected;
    for (const auto& n : names) expected.push_back(grapheme_count(n));
    // One counter per thread, so no two threads write the same element.
    std::vector<int> faults(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 500; ++round)
                for (std::size_t i = 0; i < names.size(); ++i)
                    if (grapheme_count(names[i]) != expected[i]) ++faults[t];
        });
    // The threads hold references to locals, and the counters may be read only after all have
    // ended.
    for (auto& t : threads) t.join();
    EXPECT_EQ(faults, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace ravelin::host::utf8
