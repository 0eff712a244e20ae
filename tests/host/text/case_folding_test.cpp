#include "host/text/case_folding.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "host/text/text.hpp"
#include "host/text/units.hpp"
#include "tests/host/text/text_corpus.hpp"

namespace ravelin::host::utf8 {
namespace {

// On Windows-1252 characters the twins are exactly those of the program's twin rule.
TEST(CaseFolding, TwinsOfTheCodePageAsBefore) {
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const std::string x(1, static_cast<char>(a));
            const std::string y(1, static_cast<char>(b));
            ASSERT_EQ(equal_ignoring_case(to_utf8(x), to_utf8(y)),
                      host::cp1252::equal_ignoring_case(x, y))
                << a << " " << b;
        }
    std::mt19937 rng(1252);
    for (int round = 0; round < 20000; ++round) {
        const std::string cp = testing::random_cp1252(rng);
        ASSERT_EQ(fold_key(to_utf8(cp)), to_utf8(host::cp1252::to_lower(cp)));
    }
}

// The quick look-up of a code point's Windows-1252 byte is the converters' own, everywhere.
TEST(CaseFolding, QuickByteLookUpAgreesWithTheConverters) {
    for (char32_t cp = 0; cp < 0x30000; ++cp)
        ASSERT_EQ(cp1252_byte(cp), byte_of(cp)) << uint32_t{cp};
}

struct TwinRow {
    const char* a;
    const char* b;
    bool twins;
};

TEST(CaseFolding, TwinsByUnicode) {
    const TwinRow rows[] = {
        {"Ärger.txt", "ärger.TXT", true},
        {"Ř", "ř", true},
        {"Σ", "σ", true},
        {"Σ", "ς", true},
        {"σ", "ς", true},
        {"ΟΔΟΣ", "οδος", true},
        {"Москва", "МОСКВА", true},
        {"Dvořák", "DVOŘÁK", true},
        {"\xE2\x84\xAA", "k", true},  // the Kelvin sign
        {"ẞ", "ß", true},
        {"ǅ", "Ǆ", true},
        {"ß", "ss", false},
        {"µ", "μ", false},          // the micro sign has no twin in the table
        {"e\xCC\x81", "é", false},  // two spellings, two names on the disk
        {"\xFF"
         "A",
         "\xFF"
         "a",
         true},
        {"\xFF"
         "a",
         "\xFE"
         "a",
         false},
        {"東京", "東京", true},
    };
    for (const auto& r : rows)
        EXPECT_EQ(equal_ignoring_case(r.a, r.b), r.twins) << r.a << " " << r.b;
}

// A key is its own key, and one of valid UTF-8 is valid UTF-8.
TEST(CaseFolding, KeysAreStable) {
    std::mt19937 rng(7);
    for (int round = 0; round < 50000; ++round) {
        const std::string text =
            round % 2 == 0 ? testing::random_bytes(rng) : testing::random_mixed(rng);
        const std::string key = fold_key(text);
        ASSERT_EQ(fold_key(key), key) << text;
    }
    const auto valid = [](std::string_view s) {
        for (std::size_t i = 0; i < s.size();)
            if (decode_utf8(s, i) == 0xFFFFFFFF) return false;
        return true;
    };
    for (int round = 0; round < 20000; ++round) {
        std::string text = testing::random_mixed(rng);
        if (!valid(text)) continue;
        ASSERT_TRUE(valid(fold_key(text))) << text;
    }
}

TEST(CaseFolding, KeyReusesItsStorage) {
    std::string key;
    fold_key("ŘÍJEN", key);
    EXPECT_EQ(key, "říjen");
    fold_key("AB", key);
    EXPECT_EQ(key, "ab");
}

}  // namespace
}  // namespace ravelin::host::utf8
