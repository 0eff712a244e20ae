// What the dialog shows under a box, and the batch mode prints before status 2, for a rule that
// cannot be used; and an expression that would take too long.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/replace/replace_rule.hpp"
#include "host/text/text.hpp"
#include "testing/named_rows.hpp"
#include "tests/replace/fake_metadata.hpp"

namespace ravelin::engine::replace {
namespace {

using testing::PrintTo;  // table rows print as their name

// A rule that must not compile, with the box at fault, the place in it and the full message.
struct ErrorRow {
    const char* label;
    const char* suchen;  // UTF-8
    const char* durch;
    bool regex;
    RuleField field;
    // Counts from 1 and in characters: in "üü{Name}" the brace is at 3, although four bytes
    // precede it. Something left unclosed in an expression is reported one past its end, so "(abc"
    // gives 5.
    std::size_t position;
    const char* message;
};

// Token names are case-sensitive, so {Name} is unknown although {name} exists. An empty format
// after the colon is an error, whereas {datum} without a colon takes the default format. An empty
// search has no groups, so $1 is refused there.
const ErrorRow kErrorRows[] = {
    {"unclosed_group", "(abc", "x", true, RuleField::suchen, 5,
     "Ungültiger regulärer Ausdruck an Stelle 5: ) fehlt"},
    {"unmatched_parenthesis", "ab)", "x", true, RuleField::suchen, 3,
     "Ungültiger regulärer Ausdruck an Stelle 3: ) ohne ("},
    {"nothing_to_repeat", "ä*+?", "x", true, RuleField::suchen, 4,
     "Ungültiger regulärer Ausdruck an Stelle 4: Wiederholung ohne etwas davor"},
    {"unclosed_class", "[a-", "x", true, RuleField::suchen, 4,
     "Ungültiger regulärer Ausdruck an Stelle 4: ] fehlt"},
    {"unknown_token", "a", "a{foo}b", false, RuleField::durch, 2,
     "Unbekannter Platzhalter {foo} an Stelle 2"},
    {"unknown_token_counts_characters", "a", "üü{Name}", false, RuleField::durch, 3,
     "Unbekannter Platzhalter {Name} an Stelle 3"},
    {"unclosed_brace", "a", "x{name", false, RuleField::durch, 2,
     "Klammer { an Stelle 2 nicht geschlossen (eine Klammer selbst: {{)"},
    {"lone_closing_brace", "a", "ab}", false, RuleField::durch, 3,
     "Klammer } an Stelle 3 ohne öffnende Klammer (eine Klammer selbst: }})"},
    {"width_zero", "", "{nr:0}", false, RuleField::durch, 1,
     "Ungültige Stellenzahl in {nr:0} an Stelle 1 (1 bis 9)"},
    {"width_not_a_number", "", "x{spur:a}", false, RuleField::durch, 2,
     "Ungültige Stellenzahl in {spur:a} an Stelle 2 (1 bis 9)"},
    {"bad_date_format", "", "{datum:%Y%q}", false, RuleField::durch, 1,
     "Ungültiges Datumsformat in {datum:%Y%q} an Stelle 1 (erlaubt: %Y %m %d %H %M %S und %% "
     "für ein %)"},
    {"empty_date_format", "", "{aufnahme:}", false, RuleField::durch, 1,
     "Ungültiges Datumsformat in {aufnahme:} an Stelle 1 (erlaubt: %Y %m %d %H %M %S und %% für "
     "ein %)"},
    {"argument_not_taken", "", "{name:3}", false, RuleField::durch, 1,
     "Platzhalter {name} an Stelle 1 nimmt keine Angabe nach dem Doppelpunkt"},
    {"group_missing", "(a)", "$1$2", true, RuleField::durch, 3,
     "Gruppe $2 an Stelle 3 gibt es im Ausdruck nicht"},
    {"group_of_empty_search", "", "$1", true, RuleField::durch, 1,
     "Gruppe $1 an Stelle 1 gibt es im Ausdruck nicht"},
};

class RuleErrors : public ::testing::TestWithParam<ErrorRow> {};

TEST_P(RuleErrors, NameTheBoxThePlaceAndWhat) {
    const ErrorRow& row = GetParam();
    ReplaceRule rule;
    rule.suchen = std::string(row.suchen);
    rule.durch = std::string(row.durch);
    rule.regex = row.regex;
    const CompiledRule::Made made = CompiledRule::compile(rule);
    // Ends the test if there is no error, because the checks below read through made.error.
    ASSERT_TRUE(made.error);
    // A failed compile must not hand out a rule as well; callers can rely on getting one or the
    // other.
    EXPECT_FALSE(made.rule);
    EXPECT_EQ(made.error->field, row.field);
    EXPECT_EQ(made.error->position, row.position);
    EXPECT_EQ(std::string(made.error->message), row.message);
}

INSTANTIATE_TEST_SUITE_P(Replace, RuleErrors, ::testing::ValuesIn(kErrorRows), testing::row_name);

// Without regex, "(a" is not parsed and "$1" names no group. Braces keep their meaning in both
// modes, so a literal one still has to be doubled.
TEST(RuleErrors, TheSameTextsAreFineWhereTheyMeanNoToken) {
    ReplaceRule rule;
    rule.suchen = "(a";
    rule.durch = "$1 {{nr}}";
    EXPECT_FALSE(CompiledRule::compile(rule).error);  // plain text: "(" and "$1" are text
}

TEST(CatastrophicExpression, IsRefusedAtOnceAndStaysRefused) {
    ReplaceRule rule;
    rule.suchen = "^(a|a?)+$";  // exponential backtracking on a name of a's ending otherwise
    rule.durch = "x";
    rule.regex = true;
    CompiledRule compiled = std::move(*CompiledRule::compile(rule).rule);
    FakeMetadata meta;
    // An ordinary miss comes first, to show that finding nothing does not mark the rule as too
    // costly.
    EXPECT_EQ(compiled.apply({"ok.txt", "d", 1}, meta).outcome, ReplaceOutcome::unchanged);
    EXPECT_FALSE(compiled.too_costly());

    // The "!" keeps the final $ from matching, so the search would have to try every way of
    // dividing the 60 a's among the repetitions.
    const std::string name = std::string(60, 'a') + "!";
    const ReplaceResult result = compiled.apply({name, "d", 1}, meta);
    EXPECT_EQ(result.outcome, ReplaceOutcome::refused);
    EXPECT_EQ(std::string(result.reason), "geht nicht: Suche zu aufwendig");
    // The mark stays on the compiled rule, beside the refusal of the single file, and its message
    // quotes the name that reached the limit.
    ASSERT_TRUE(compiled.too_costly());
    EXPECT_EQ(compiled.too_costly()->field, RuleField::suchen);
    EXPECT_EQ(std::string(compiled.too_costly()->message),
              "Der Ausdruck braucht zu lange: bei „" + name + "“ die Grenze der Suche erreicht");
    // Every later file is refused without another search.
    EXPECT_EQ(compiled.apply({"aaa", "d", 1}, meta).outcome, ReplaceOutcome::refused);
}

TEST(CatastrophicExpression, ASoundExpressionOverTheLongestNameStaysBelowTheLimits) {
    ReplaceRule rule;
    rule.suchen = "^(.*)_(.*)_(.*)$";
    rule.durch = "$3_$2_$1";
    rule.regex = true;
    // Makes the expression see the whole name, so that all 255 bytes are searched.
    rule.mit_endung = true;
    CompiledRule compiled = std::move(*CompiledRule::compile(rule).rule);
    FakeMetadata meta;
    // 120 + 1 + 60 + 1 + 73 = 255. Swapping the parts keeps the length, so the new name also sits
    // exactly at the limit and must be accepted.
    const std::string name = std::string(120, 'a') + "_" + std::string(60, 'b') + "_" +
                             std::string(73, 'c');  // 255 bytes
    const ReplaceResult result = compiled.apply({name, "d", 1}, meta);
    EXPECT_EQ(result.outcome, ReplaceOutcome::rename);
    EXPECT_EQ(result.new_name,
              std::string(73, 'c') + "_" + std::string(60, 'b') + "_" + std::string(120, 'a'));
}

}  // namespace
}  // namespace ravelin::engine::replace
