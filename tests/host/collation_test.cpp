/*
 * Tests the German sort order of names through collate, which compares two texts, and
 * collation_key, which turns one text into a value that compares with <. Table rows give a
 * shuffled list and the one sequence it must end in, and both functions have to produce it. A
 * second test drops the expected lists and checks the rules of an ordering on some 500 short
 * texts, pair by pair.
 */
#include "host/text/collation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/text/text.hpp"

namespace ravelin::host {
namespace {

using namespace std::string_view_literals;
using Names = std::vector<std::string>;

// sorted must hold the same names as shuffled, in the full order including ties, as the lists are
// compared place by place. what also becomes the test's name.
struct OrderCase {
    const char* what;
    Names shuffled;
    Names sorted;
};

Names cp(std::initializer_list<std::string_view> names) {
    return Names(names.begin(), names.end());
}

// The rows run as suite Table/GermanOrder, so the plain TEST below can use the name GermanOrder
// without this fixture.
class GermanOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(GermanOrder, SortsAsADictionary) {
    Names names = GetParam().shuffled;
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return collate(a, b) < 0; });
    EXPECT_EQ(names, GetParam().sorted);
    // The keys alone give the same order, up to the byte tie-break.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Sorting starts from the order collate just made. Names with equal keys stay put, so only
        // a key that contradicts collate moves one; std::sort could swap equal keys.
        return collation_key(a) < collation_key(b);
    });
    EXPECT_EQ(names, GetParam().sorted);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GermanOrder,
    ::testing::Values(
        OrderCase{"umlaut with its base letter",
                  cp({"Zebra"sv, "Weihnachten"sv, "Ärger"sv, "Apfel"sv}),
                  cp({"Apfel"sv, "Ärger"sv, "Weihnachten"sv, "Zebra"sv})},
        OrderCase{"Ö with O", cp({"Oma"sv, "Öl"sv, "Ofen"sv}), cp({"Ofen"sv, "Öl"sv, "Oma"sv})},
        OrderCase{"ß as ss, the plain letters first", cp({"Masse"sv, "Maß"sv, "Mass"sv}),
                  cp({"Mass"sv, "Maß"sv, "Masse"sv})},
        OrderCase{"digit runs by value",
                  cp({"Bild10.jpg", "bild9.jpg", "Bild 2.jpg", "bild09.jpg"}),
                  cp({"Bild 2.jpg", "bild09.jpg", "bild9.jpg", "Bild10.jpg"})},
        OrderCase{"case ignored, the capital first on a tie",
                  cp({"zebra", "apfel", "Apfel", "APFEL", "Zebra"}),
                  cp({"APFEL", "Apfel", "apfel", "Zebra", "zebra"})},
        OrderCase{"accents: the plain letter first, whatever the case",
                  cp({"Ärger"sv, "arger"sv, "Éclair"sv, "eclair"sv, "Übel"sv, "ubel"sv}),
                  cp({"arger"sv, "Ärger"sv, "eclair"sv, "Éclair"sv, "ubel"sv, "Übel"sv})},
        OrderCase{"other letters of the code page",
                  cp({"Zürich"sv, "Škoda"sv, "Œuvre"sv, "Ñandu"sv, "Çay"sv, "Øre"sv}),
                  cp({"Çay"sv, "Ñandu"sv, "Œuvre"sv, "Øre"sv, "Škoda"sv, "Zürich"sv})},
        OrderCase{"signs and digits in code order, before letters", cp({"b", "1", "_a", "-a", "a"}),
                  cp({"-a", "1", "_a", "a", "b"})}),
    [](const auto& info) {
        std::string n = info.param.what;
        // GoogleTest takes only letters, digits and underscores here: "digit runs by value"
        // becomes digit_runs_by_value. Two rows must not end up with the same name.
        std::replace_if(
            n.begin(), n.end(), [](char c) { return !std::isalnum(c); }, '_');
        return n;
    });

// Every pair of texts is ordered one way only, equal only to itself, and the order is
// transitive: a sort may rely on it.
TEST(GermanOrder, IsATotalOrder) {
    Names names;
    // Bytes from 128 up are not valid UTF-8 alone, so broken text must be ordered too. For '0' the
    // second form is "a01", a digit run with a leading zero.
    for (int c = 1; c < 256; ++c) {
        names.push_back(std::string(1, static_cast<char>(c)));
        names.push_back("a" + std::string(1, static_cast<char>(c)) + "1");
    }
    for (const auto* n : {"ss", "s", "sss", "0", "00", "000", "01", "1", "10", "a0", "a00"})
        names.emplace_back(n);
    names.emplace_back("ß");
    names.emplace_back("sß");
    names.emplace_back("ßs");
    // "s", "0" and "1" were added twice. A duplicate compares as 0 and would fail the strict check
    // at the end.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const auto& a : names)
        for (const auto& b : names) {
            const int ab = collate(a, b);
            ASSERT_EQ(ab, -collate(b, a)) << a << " " << b;
            ASSERT_EQ(ab == 0, a == b) << a << " " << b;
        }
    Names sorted = names;
    std::sort(sorted.begin(), sorted.end(),
              [](const std::string& a, const std::string& b) { return collate(a, b) < 0; });
    // Comparing neighbours alone would miss a cycle such as a < b < c < a, so each text is checked
    // against all later ones.
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i)
        for (std::size_t j = i + 1; j < sorted.size(); ++j)
            ASSERT_LT(collate(sorted[i], sorted[j]), 0) << sorted[i] << " " << sorted[j];
}

}  // namespace
}  // namespace ravelin::host
