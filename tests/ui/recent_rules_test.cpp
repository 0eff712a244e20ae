// The last rules of "Suchen und Ersetzen": their file beside the settings file (Windows-1252,
// CR LF, newest first, at most ten, every text read back as typed), and the settings file that
// stays byte for byte as it is for a user who picks the action, as for one who never does.

#include "app/recent_rules.hpp"

#include <gtest/gtest.h>

#include "app/settings.hpp"
#include "journal/program_files.hpp"
#include "testing/frm2_fixture.hpp"
#include "ui/action_menu.hpp"
#include "ui/replace_dialog.hpp"
#include "ui/settings_window.hpp"

namespace ravelin::ui {
namespace {

using app::kRecentRules;
using app::parse_recent_rules;
using app::read_recent_rules;
using app::recent_rules_bytes;
using app::remember_rule;

using engine::replace::ReplaceRule;

ReplaceRule rule(std::string suchen, std::string durch) {
    ReplaceRule r;
    r.suchen = std::move(suchen);
    r.durch = std::move(durch);
    return r;
}

TEST(RecentRules, WriteEveryTextSoThatItReadsBackAsTyped) {
    ReplaceRule awkward = rule("a\tb\\c\r\nd äß", "{nr:3} $1\\t");
    awkward.regex = true;
    awkward.mit_endung = true;
    awkward.zaehler_start = -12;
    awkward.zaehler_schritt = 1000;
    const ReplaceRule plain = rule("", "{name}");
    const std::string bytes = recent_rules_bytes({awkward, plain});
    EXPECT_EQ(bytes,
              "a\\tb\\\\c\\r\\nd \xE4\xDF\t{nr:3} $1\\\\t\t101\t-12\t1000\r\n"
              "\t{name}\t000\t1\t1\r\n");
    const std::vector<ReplaceRule> back = parse_recent_rules(bytes);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].suchen, awkward.suchen);
    EXPECT_EQ(back[0].durch, awkward.durch);
    EXPECT_TRUE(back[0].regex && !back[0].gross_klein && back[0].mit_endung);
    EXPECT_EQ(back[0].zaehler_start, -12);
    EXPECT_EQ(back[0].zaehler_schritt, 1000);
    EXPECT_EQ(back[1].durch, "{name}");
    // A text beyond Windows-1252 is a marked field (0x81, then its UTF-8) and reads back exactly.
    const ReplaceRule beyond = rule("Дворжак", "Dvořák {nr}");
    const std::string marked = recent_rules_bytes({beyond});
    EXPECT_EQ(marked,
              "\x81"
              "Дворжак\t\x81"
              "Dvořák {nr}\t000\t1\t1\r\n");
    const std::vector<ReplaceRule> beyond_back = parse_recent_rules(marked);
    ASSERT_EQ(beyond_back.size(), 1u);
    EXPECT_EQ(beyond_back[0].suchen, beyond.suchen);
    EXPECT_EQ(beyond_back[0].durch, beyond.durch);
    // A line that cannot be read is left out; the others stay.
    EXPECT_EQ(parse_recent_rules("kaputt\r\n\tx\t000\t1\t1\r\na\tb\t2\t1\t1\r\n").size(), 1u);
}

class RecentRulesFile : public testing::Frm2Fixture {};

TEST_F(RecentRulesFile, KeepsTheTenNewestOnceEachNewestFirst) {
    std::vector<ReplaceRule> rules;
    for (int i = 0; i < 12; ++i)
        remember_rule(fs, g.programmpfad, rules, rule("s" + std::to_string(i), "d"));
    remember_rule(fs, g.programmpfad, rules, rule("s5", "d"));  // again: it moves to the front
    const std::vector<ReplaceRule> read = read_recent_rules(fs, g.programmpfad);
    ASSERT_EQ(read.size(), 10u);
    EXPECT_EQ(read[0].suchen, "s5");
    EXPECT_EQ(read[1].suchen, "s11");
    EXPECT_EQ(read[8].suchen, "s3");
    EXPECT_EQ(read[9].suchen, "s2");
    EXPECT_TRUE(prog.exists(std::string(program_files::replace_rules)));
}

TEST_F(RecentRulesFile, TheSettingsFileStaysAsItIsWhenTheActionIsPicked) {
    view.fail_on_unexpected = false;
    ui::ini_schreiben(f);
    const std::string before = prog.read("ravelin.ini");
    ReplaceDialog d;
    view.on_show_modal = [&](engine::Form form) {
        ASSERT_EQ(form, engine::Form::ersetzen);
        d.txtsuchen.text = "alt";
        d.txtdurch.text = "neu {nr}";
        replace_dialog_changed(f, d);
        cmduebernehmen_Click(f, d);
    };
    mnuersetzen_Click(f, d);
    ASSERT_EQ(g.aktion, "ersetzen");
    ui::ini_schreiben(f);
    EXPECT_EQ(prog.read("ravelin.ini"), before);
    EXPECT_EQ(prog.read(std::string(program_files::replace_rules)), "alt\tneu {nr}\t000\t1\t1\r\n");
}

}  // namespace
}  // namespace ravelin::ui
