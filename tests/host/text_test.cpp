#include "host/text/text.hpp"
#include "testing/named_rows.hpp"

#include <gtest/gtest.h>

namespace ravelin::host {
namespace {

using testing::PrintTo;  // table rows print as their name

using namespace literals;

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

struct CaseRow {
    const char* label;
    std::string_view small;
    std::string_view capital;
};

class CaseTable : public ::testing::TestWithParam<CaseRow> {};

TEST_P(CaseTable, MapsBothWays) {
    const CaseRow& row = GetParam();
    EXPECT_EQ(to_upper(row.small), row.capital);
    EXPECT_EQ(to_lower(row.capital), row.small);
    EXPECT_TRUE(equal_ignoring_case(row.small, row.capital));
}

// Letters without a counterpart are their own capital.
INSTANTIATE_TEST_SUITE_P(Text, CaseTable,
                         ::testing::Values(CaseRow{"ascii", "abc", "ABC"},
                                           CaseRow{"umlaut", "ä"_cp, "Ä"_cp},
                                           CaseRow{"s_caron", "š"_cp, "Š"_cp},
                                           CaseRow{"y_diaeresis", "ÿ"_cp, "Ÿ"_cp},
                                           CaseRow{"oe_ligature", "œ"_cp, "Œ"_cp},
                                           CaseRow{"sharp_s_stays", "ß"_cp, "ß"_cp},
                                           CaseRow{"micro_stays", "µ"_cp, "µ"_cp},
                                           CaseRow{"times_stays", "×"_cp, "×"_cp},
                                           CaseRow{"divide_stays", "÷"_cp, "÷"_cp}),
                         testing::row_name);

TEST(Text, CaseTableKeepsSignsApart) {
    EXPECT_FALSE(equal_ignoring_case("×"_cp, "÷"_cp));  // D7 and F7 are not a pair
    EXPECT_FALSE(equal_ignoring_case("ß"_cp, "SS"));
    EXPECT_EQ(find_ignoring_case("Große DATEI"_cp, "datei"), 6u);
}

TEST(Text, LiteralIsWindows1252) {
    constexpr std::string_view text = "Zeichen l&öschen"_cp;
    EXPECT_EQ(text.size(), 16u);
    EXPECT_EQ(static_cast<unsigned char>(text[10]), 0xF6);
    EXPECT_EQ("€"_cp, "\x80");
    EXPECT_EQ(to_utf8("Zeichen l&öschen"_cp), "Zeichen l&öschen");
}

TEST(Text, ControlCharactersAreFound) {
    EXPECT_TRUE(has_control_character("Zeile\nzwei"));
    EXPECT_TRUE(has_control_character("a\rb"));
    EXPECT_TRUE(has_control_character("\x81"));  // undefined in Windows-1252: a C1 control
    EXPECT_FALSE(has_control_character("Größe €.txt"_cp));
}

}  // namespace
}  // namespace ravelin::host
