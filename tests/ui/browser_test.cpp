/*
 * Checks how a long folder path is shortened for the status line and what follows when the
 * window's folder is set. The folder tests use real files, and each step builds on the state the
 * one before it left in the window.
 */
#include "ui/browser.hpp"

#include <gtest/gtest.h>

#include "testing/frm2_fixture.hpp"
#include "testing/named_rows.hpp"

namespace ravelin::ui {
namespace {

using testing::PrintTo;  // table rows print as their name

using namespace std::string_view_literals;

struct LongfixCase {
    const char* label;
    std::string text;
    std::string expected;
};

class Longfix : public ::testing::TestWithParam<LongfixCase> {};

// The limit is checked apart from the text, so a wrongly written expected value can't hide a
// result that is too long.
TEST_P(Longfix, ShortensToFifty) {
    const std::string out = longfix(GetParam().text, 50);
    EXPECT_EQ(out, GetParam().expected);
    EXPECT_LE(out.size(), 50u);
}

// 1 + 48 + 1 characters, exactly the limit.
const std::string kFifty = "/" + std::string(48, 'a') + "/";

// Whole folders are dropped from the front until "/..." and the rest fit. In the first row the
// rest from "/Umbenennen" has 43 characters, giving 47; keeping "/Werkzeuge" too would give 57.
// Without a separator, 3 characters, "..." and the last 44 make exactly 50.
INSTANTIATE_TEST_SUITE_P(
    Paths, Longfix,
    ::testing::Values(LongfixCase{"example",
                                  "/Programme/Werkzeuge/Umbenennen/Alte Bilder/Urlaub 1998/Sommer/",
                                  "/.../Umbenennen/Alte Bilder/Urlaub 1998/Sommer/"},
                      LongfixCase{"exactly_fifty_stays", kFifty, kFifty},
                      LongfixCase{"separator_where_the_search_starts",
                                  "/" + std::string(14, 'a') + "/" + std::string(44, 'b'),
                                  "/.../" + std::string(44, 'b')},
                      LongfixCase{"fifty_one_with_a_long_last_name", "/b" + kFifty, "/.../"},
                      LongfixCase{"no_separator_keeps_the_last_characters", std::string(60, 'x'),
                                  "xxx..." + std::string(44, 'x')}),
    testing::row_name);

class Browser : public testing::Frm2Fixture {};

TEST_F(Browser, SettingTheFolderListFollowsWithListStatusAndCount) {
    dir.touch("Sub/a.txt");
    dir.touch("Sub/b.txt");
    // The folder is asked for as "SUB/" but stored in its spelling on disk, without the trailing
    // separator in Dir1.path and with it in ordnerpfad.
    ASSERT_EQ(set_dir1_path(f, dir.program_path("SUB/")), host::err::ok);
    EXPECT_EQ(f.Dir1.path, dir.program_path("Sub"));
    EXPECT_EQ(g.ordnerpfad, dir.program_path("Sub/"));
    EXPECT_EQ(f.filebox.path, g.ordnerpfad);
    EXPECT_EQ(f.Statuszeile.caption, longfix(g.ordnerpfad, 50));
    ASSERT_EQ(f.filebox.entries.size(), 2u);
    EXPECT_TRUE(f.filebox.entries[0].selected && f.filebox.entries[1].selected);
    EXPECT_EQ(f.lblgesamt.caption, "2");
    EXPECT_EQ(f.anzahl_ausgewaehlt, 2);

    g.auswahl = std::string(engine::auswahl_code::manuell);
    // Overwrites the "2" from before, so the check below shows that manual mode selects nothing
    // and counts nothing.
    f.lblgesamt.caption = "0";
    ASSERT_EQ(set_dir1_path(f, dir.program_path("Sub")), host::err::ok);
    EXPECT_FALSE(f.filebox.entries[0].selected);
    EXPECT_EQ(f.lblgesamt.caption, "0");

    // A failed change must leave the previous folder in force.
    EXPECT_EQ(set_dir1_path(f, dir.program_path("fehlt/")), host::err::path_not_found);
    EXPECT_EQ(g.ordnerpfad, dir.program_path("Sub/"));
}

}  // namespace
}  // namespace ravelin::ui
