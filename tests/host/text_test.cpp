/*
 * Checks the conversion between Windows-1252 bytes and UTF-8, and the case rules, search and
 * control character test built on such texts. from_utf8 gives an optional that is empty when a
 * text has no exact Windows-1252 form, so the tests dereference it only for texts that have one.
 * The case table spells its rows in UTF-8 and gets the Windows-1252 bytes through from_utf8, so
 * its byte checks depend on that conversion too.
 */
#include "host/text/text.hpp"
#include "host/text/search.hpp"
#include "testing/named_rows.hpp"

#include <gtest/gtest.h>

namespace ravelin::host {
namespace {

using testing::PrintTo;  // table rows print as their name

using namespace std::string_view_literals;

// The loop includes 0 and bytes to which Windows-1252 assigns no character, such as 0x81. The
// joined text then shows that neighbouring bytes do not disturb each other.
TEST(Text, EveryWindows1252ByteSurvivesTheHostForm) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(from_utf8(to_utf8(one)), one) << "byte " << b;
        all += one;
    }
    EXPECT_EQ(from_utf8(to_utf8(all)), all);
}

TEST(Text, HostNamesWithoutAWindows1252FormHaveNoExactForm) {
    EXPECT_EQ(from_utf8("日本.txt"), std::nullopt);
    EXPECT_EQ(from_utf8_lossy("日本.txt"), "??.txt");
    EXPECT_EQ(from_utf8("\xff.txt"), std::nullopt);  // not UTF-8 at all
    EXPECT_EQ(from_utf8("Bär €.txt"), "B\xe4r \x80.txt");
}

// A row with the same text in both fields demands that neither direction changes it.
struct CaseRow {
    const char* label;
    std::string_view small;
    std::string_view capital;
};

class CaseTable : public ::testing::TestWithParam<CaseRow> {};

// The table over Windows-1252 bytes and the case of program texts (UTF-8) agree.
TEST_P(CaseTable, MapsBothWays) {
    const CaseRow& row = GetParam();
    EXPECT_EQ(utf8::to_upper(row.small), row.capital);
    EXPECT_EQ(utf8::to_lower(row.capital), row.small);
    EXPECT_TRUE(utf8::equal_ignoring_case(row.small, row.capital));
    const std::string small = *from_utf8(row.small);
    const std::string capital = *from_utf8(row.capital);
    EXPECT_EQ(cp1252::to_upper(small), capital);
    EXPECT_EQ(cp1252::to_lower(capital), small);
    EXPECT_TRUE(cp1252::equal_ignoring_case(small, capital));
}

// Letters without a counterpart are their own capital.
INSTANTIATE_TEST_SUITE_P(
    Text, CaseTable,
    ::testing::Values(CaseRow{"ascii", "abc", "ABC"}, CaseRow{"umlaut", "ä"sv, "Ä"sv},
                      CaseRow{"s_caron", "š"sv, "Š"sv}, CaseRow{"y_diaeresis", "ÿ"sv, "Ÿ"sv},
                      CaseRow{"oe_ligature", "œ"sv, "Œ"sv}, CaseRow{"sharp_s_stays", "ß"sv, "ß"sv},
                      CaseRow{"micro_stays", "µ"sv, "µ"sv}, CaseRow{"times_stays", "×"sv, "×"sv},
                      CaseRow{"divide_stays", "÷"sv, "÷"sv}),
    testing::row_name);

// D7 and F7 lie 0x20 apart, just as Ä (C4) and ä (E4) do, so a rule that only shifts by 0x20 would
// pair them.
TEST(Text, CaseTableKeepsSignsApart) {
    EXPECT_FALSE(utf8::equal_ignoring_case("×"sv, "÷"sv));  // D7 and F7 are not a pair
    EXPECT_FALSE(utf8::equal_ignoring_case("ß"sv, "SS"));
    EXPECT_FALSE(cp1252::equal_ignoring_case("\xD7", "\xF7"));
    EXPECT_EQ(cp1252::find_ignoring_case(*from_utf8("Große DATEI"), "datei"), 6u);
    EXPECT_EQ(utf8::find_ignoring_case("Große DATEI"sv, "datei").pos, 7u);  // ß is two bytes
}

// The ö is one stored byte at index 10, after "Zeichen l&"; in UTF-8 the same text takes 17 bytes.
TEST(Text, StoredFormIsWindows1252) {
    const std::string text = *from_utf8("Zeichen l&öschen");
    EXPECT_EQ(text.size(), 16u);
    EXPECT_EQ(static_cast<unsigned char>(text[10]), 0xF6);
    EXPECT_EQ(from_utf8("€"), "\x80");
    EXPECT_EQ(to_utf8(text), "Zeichen l&öschen");
}

// Characters count, not bytes: ß is C3 9F and € is E2 82 AC, and though 9F and 82 fall in the C1
// range, the last text has no control character.
TEST(Text, ControlCharactersAreFound) {
    EXPECT_TRUE(has_control_character("Zeile\nzwei"));
    EXPECT_TRUE(has_control_character("a\rb"));
    EXPECT_TRUE(has_control_character("\xC2\x81"));  // U+0081, a C1 control
    EXPECT_FALSE(has_control_character("\x81"));     // a byte of no valid sequence
    EXPECT_FALSE(has_control_character("Größe €.txt"sv));
}

}  // namespace
}  // namespace ravelin::host
