// The names FAT cannot hold, told by their characters alone.

#include "host/text/name_rules.hpp"

#include <gtest/gtest.h>

#include <string>

#include "testing/named_rows.hpp"

namespace ravelin::host {
namespace {

using ravelin::testing::PrintTo;

struct FatRow {
    const char* name;
    std::string text;
    bool refused;
};

const FatRow kFatRows[] = {
    {"plain", "datei_000001.txt", false},
    {"empty", "", false},
    {"quote", "a\"b", true},
    {"star", "a*b", true},
    {"colon", "a:b", true},
    {"less", "<ab", true},
    {"greater", "ab>", true},
    {"question", "a?b", true},
    {"backslash", "a\\b", true},
    {"bar", "a|b", true},
    {"trailing_dot", "datei.", true},
    {"trailing_blank", "datei ", true},
    {"inner_dot_and_blank", "eine datei.txt", false},
    // Bytes of the upper half (umlauts, and those whose low bits are a refused character's)
    // are letters to FAT.
    {"upper_half", std::string("äöüߢª¼¾¿ü"), false},
    {"neighbours", "!#$%&'()+,-;=@[]^`{}~", false},
};

class FatNames : public ::testing::TestWithParam<FatRow> {};

TEST_P(FatNames, RefusedExactlyForItsCharactersAndEnd) {
    EXPECT_EQ(fat_refuses(GetParam().text), GetParam().refused);
}

INSTANTIATE_TEST_SUITE_P(Host, FatNames, ::testing::ValuesIn(kFatRows), ravelin::testing::row_name);

}  // namespace
}  // namespace ravelin::host
