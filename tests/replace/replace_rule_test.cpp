/*
 * Compiles rename rules and applies each to a name, a folder name and a counter value, with a fake
 * standing in for the file's metadata, then compares the new name or the refusal's reason. The
 * first table varies the rule while all metadata is present. The second keeps the search empty and
 * takes the metadata away, so that a token without its value has to refuse the file. The single
 * tests at the end cover what a row can't show: how often the metadata is asked, the sequence of
 * counter values and the limit on a name's bytes.
 */
#include "engine/replace/replace_rule.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "host/text/text.hpp"
#include "testing/named_rows.hpp"
#include "tests/replace/fake_metadata.hpp"

namespace ravelin::engine::replace {
namespace {

using testing::PrintTo;  // table rows print as their name

// The tables are written in UTF-8, the program's own form of a text.
std::string cp(std::string_view utf8) {
    // The bytes are copied unchanged, so a row holding a stray \xFF reaches the rule exactly as it
    // is written.
    return std::string(utf8);
}

// The flags are positional: a row ending in "false, false, true" sets only mit_endung. The
// counter's start and step keep the rule's defaults, which doesn't matter for the rows because
// they hand over the number itself.
ReplaceRule rule_of(std::string_view suchen, std::string_view durch, bool regex = false,
                    bool gross_klein = false, bool mit_endung = false) {
    ReplaceRule r;
    r.suchen = cp(suchen);
    r.durch = cp(durch);
    r.regex = regex;
    r.gross_klein = gross_klein;
    r.mit_endung = mit_endung;
    return r;
}

// The two dates differ in every field, so a token reading the wrong one can't give the expected
// name. The month, day, hour, minute and second of datum have one digit each, which makes missing
// zero padding visible: 7:05:02 has to come out as 07-05-02.
FakeMetadata full_metadata() {
    FakeMetadata meta;
    meta.datum = host::meta::DateTime{2024, 3, 9, 7, 5, 2};
    meta.aufnahme = host::meta::DateTime{2021, 12, 24, 18, 30, 0};
    meta.tags = host::meta::SongTags{"Die Ärzte", "Schrei nach Liebe", "Die Bestie", 3};
    return meta;
}

// One rule applied to one name. The outcome also decides what is compared: the reason for a
// refused row, the new name for the others.
struct RuleRow {
    const char* label;
    ReplaceRule rule;
    const char* name;  // UTF-8
    // Goes to apply() as it is, without counter_value(), so a row can test the formatting of a
    // number such as 1234 by itself.
    int64_t nr;
    ReplaceOutcome outcome;
    const char* expected;  // the new name, or the reason (UTF-8)
};

// Some rows need working out. "x*" on "ab" matches the empty text before a, between a and b, and
// after b, hence "-a-b-". "{{{nr}}}" reads as an escaped brace, the token and another escaped
// brace, hence "{1}". "(a)|(b)" matches twice in "ab", and group 2 is unset the first time, hence
// "[][b]". "^..." takes ü, b and e from "über" and leaves the r, which shows that a dot counts
// characters, not bytes.
const RuleRow kRuleRows[] = {
    {"plain_every_occurrence", rule_of("foto", "bild"), "foto_foto.jpg", 1, ReplaceOutcome::rename,
     "bild_bild.jpg"},
    {"plain_ignores_case", rule_of("FOTO", "bild"), "Foto.jpg", 1, ReplaceOutcome::rename,
     "bild.jpg"},
    {"plain_case_sensitive_finds_nothing", rule_of("foto", "bild", false, true), "Foto.jpg", 1,
     ReplaceOutcome::unchanged, "Foto.jpg"},
    {"plain_ignores_case_of_umlauts", rule_of("über", "Ueber"), "ÜBERSICHT.txt", 1,
     ReplaceOutcome::rename, "UeberSICHT.txt"},
    {"plain_ignores_case_of_capital_umlauts", rule_of("ÄRGER", "x"), "ärger_Ärger.txt", 1,
     ReplaceOutcome::rename, "x_x.txt"},
    {"plain_text_is_no_expression", rule_of(".y+", "_"), "x.y+z.txt", 1, ReplaceOutcome::rename,
     "x_z.txt"},
    {"plain_dollar_is_text", rule_of("a", "$1"), "a.txt", 1, ReplaceOutcome::rename, "$1.txt"},
    {"regex_groups_swapped", rule_of("(\\d+)-(\\w+)", "$2-$1", true), "2024-urlaub.jpg", 1,
     ReplaceOutcome::rename, "urlaub-2024.jpg"},
    {"regex_dot_is_one_umlaut", rule_of("^...", "X", true), "über.txt", 1, ReplaceOutcome::rename,
     "Xr.txt"},
    {"regex_whole_match", rule_of("\\d+", "[$0]", true), "a1b22.txt", 1, ReplaceOutcome::rename,
     "a[1]b[22].txt"},
    {"regex_ignores_case_of_umlauts", rule_of("ä+", "ae", true), "ÄäÄ.txt", 1,
     ReplaceOutcome::rename, "ae.txt"},
    {"regex_case_sensitive", rule_of("ä", "ae", true, true), "ÄäÄ.txt", 1, ReplaceOutcome::rename,
     "ÄaeÄ.txt"},
    {"regex_empty_matches_between_characters", rule_of("x*", "-", true), "ab", 1,
     ReplaceOutcome::rename, "-a-b-"},
    {"regex_unset_group_is_empty", rule_of("(a)|(b)", "[$2]", true), "ab", 1,
     ReplaceOutcome::rename, "[][b]"},
    {"regex_double_dollar", rule_of("a", "$$", true), "a.txt", 1, ReplaceOutcome::rename, "$.txt"},
    {"counter_with_width", rule_of("", "bild_{nr:3}"), "x.jpg", 7, ReplaceOutcome::rename,
     "bild_007.jpg"},
    {"counter_longer_than_width", rule_of("", "{nr:2}"), "x.jpg", 1234, ReplaceOutcome::rename,
     "1234.jpg"},
    {"counter_plain", rule_of("", "{nr}_{name}"), "x.jpg", 12, ReplaceOutcome::rename, "12_x.jpg"},
    {"date_format", rule_of("", "{datum:%Y%m%d}_{name}"), "x.txt", 1, ReplaceOutcome::rename,
     "20240309_x.txt"},
    {"date_default_format", rule_of("", "{datum}"), "x.txt", 1, ReplaceOutcome::rename,
     "2024-03-09.txt"},
    {"date_time_fields", rule_of("", "{datum:%H-%M-%S %%}"), "x.txt", 1, ReplaceOutcome::rename,
     "07-05-02 %.txt"},
    {"recording_date", rule_of("IMG", "{aufnahme:%Y-%m-%d %H.%M}", false, true), "IMG_1.jpg", 1,
     ReplaceOutcome::rename, "2021-12-24 18.30_1.jpg"},
    {"song_tags", rule_of("", "{spur:2} {interpret} - {titel} ({album})"), "track.mp3", 1,
     ReplaceOutcome::rename, "03 Die Ärzte - Schrei nach Liebe (Die Bestie).mp3"},
    {"without_extension_keeps_it", rule_of("txt", "md"), "txt.txt", 1, ReplaceOutcome::rename,
     "md.txt"},
    {"with_extension", rule_of("txt", "md", false, false, true), "txt.txt", 1,
     ReplaceOutcome::rename, "md.md"},
    {"empty_search_is_whole_name", rule_of("", "neu"), "alt.txt", 1, ReplaceOutcome::rename,
     "neu.txt"},
    {"empty_search_with_extension", rule_of("", "neu", false, false, true), "alt.txt", 1,
     ReplaceOutcome::rename, "neu"},
    {"empty_search_regex_whole_match", rule_of("", "<$0>", true), "alt.txt", 1,
     ReplaceOutcome::rename, "<alt>.txt"},
    {"name_without_extension_split", rule_of("", "{name}!"), "archiv.tar.gz", 1,
     ReplaceOutcome::rename, "archiv.tar.gz!"},
    {"extension_and_folder", rule_of("", "{ordner}_{name}.{endung}", false, false, true), "a.jpeg",
     1, ReplaceOutcome::rename, "Urlaub_a.jpeg"},
    {"braces", rule_of("", "{{{nr}}}"), "x", 1, ReplaceOutcome::rename, "{1}"},
    {"same_name_is_unchanged", rule_of("a", "a"), "a.txt", 1, ReplaceOutcome::unchanged, "a.txt"},
    {"empty_new_name", rule_of("a.txt", "", false, false, true), "a.txt", 1,
     ReplaceOutcome::refused, "geht nicht: neuer Name leer"},
    {"dot_new_name", rule_of("", "..", false, false, true), "a.txt", 1, ReplaceOutcome::refused,
     "geht nicht: neuer Name . oder .."},
    {"slash_in_new_name", rule_of("a", "x/y"), "a.txt", 1, ReplaceOutcome::refused,
     "geht nicht: / im neuen Namen"},
    {"control_character_in_new_name", rule_of("a", "\t"), "a.txt", 1, ReplaceOutcome::refused,
     "geht nicht: Steuerzeichen im neuen Namen"},
    // Beyond Windows-1252: case by Unicode, a dot is one character, stray bytes stay themselves.
    {"beyond_ignores_case", rule_of("ДВОРЖАК", "Dvořák"), "дворжак 1.mp3", 1,
     ReplaceOutcome::rename, "Dvořák 1.mp3"},
    {"beyond_regex_dot_is_one_character", rule_of("^..", "", true), "😀ř_x.txt", 1,
     ReplaceOutcome::rename, "_x.txt"},
    {"not_utf8_searched_as_it_is", rule_of("x", "y"), "a\xFFx.txt", 1, ReplaceOutcome::rename,
     "a\xFFy.txt"},
    {"not_utf8_regex_stray_byte_is_no_character", rule_of("a.b", "_", true),
     "a\xFF"
     "b a\xC3\xA4"
     "b",
     1, ReplaceOutcome::rename,
     "a\xFF"
     "b _"},
};

class ReplaceRuleRows : public ::testing::TestWithParam<RuleRow> {};

// Each row compiles its own rule and gets fresh metadata, so rows can't influence each other.
TEST_P(ReplaceRuleRows, GivesTheNewNameOrTheReason) {
    const RuleRow& row = GetParam();
    CompiledRule::Made made = CompiledRule::compile(row.rule);
    // Has to end the test on failure, because made.rule is dereferenced below and holds nothing
    // when compiling failed.
    ASSERT_FALSE(made.error) << std::string(made.error->message);
    FakeMetadata meta = full_metadata();
    const std::string name = cp(row.name), ordner = cp("Urlaub");
    const ReplaceResult result = made.rule->apply({name, ordner, row.nr}, meta);
    // The reason is printed with a mismatch, so an unexpected refusal says why it happened.
    EXPECT_EQ(result.outcome, row.outcome) << std::string(result.reason);
    // A row expected to be unchanged takes the second branch too: apply() has to return the old
    // name in new_name, not leave it empty.
    if (row.outcome == ReplaceOutcome::refused)
        EXPECT_EQ(std::string(result.reason), row.expected);
    else
        EXPECT_EQ(std::string(result.new_name), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Replace, ReplaceRuleRows, ::testing::ValuesIn(kRuleRows),
                         testing::row_name);

// --- what the metadata lacks ------------------------------------------------------------------

struct MissingRow {
    const char* label;
    const char* durch;
    const char* reason;
};

// Each row uses a single token, so the reason can come from that token alone. The track row asks
// for a width of two and still expects a refusal: a missing number must not turn into "00".
const MissingRow kMissingRows[] = {
    {"modification_date", "{datum}", "geht nicht: kein Änderungsdatum"},
    {"recording_date", "{aufnahme}", "geht nicht: kein Aufnahmedatum"},
    {"artist", "{interpret}", "geht nicht: kein Interpret"},
    {"title", "{titel}", "geht nicht: kein Titel"},
    {"album", "{album}", "geht nicht: kein Album"},
    {"track", "{spur:2}", "geht nicht: keine Spurnummer"},
};

class MissingMetadata : public ::testing::TestWithParam<MissingRow> {};

// The empty search matches the whole name, so the replacement is needed for every row and the
// missing value can't go unnoticed.
TEST_P(MissingMetadata, RefusesTheFileWithItsReason) {
    CompiledRule::Made made = CompiledRule::compile(rule_of("", GetParam().durch));
    ASSERT_TRUE(made.rule);
    FakeMetadata none;  // no date, no tags at all
    const ReplaceResult result = made.rule->apply({"a.mp3", "x", 1}, none);
    EXPECT_EQ(result.outcome, ReplaceOutcome::refused);
    EXPECT_EQ(std::string(result.reason), GetParam().reason);

    // Tags that exist with empty fields must count as missing and give the same reason as no tags
    // at all.
    FakeMetadata empty_tags;  // tags there, but empty
    empty_tags.tags = host::meta::SongTags{};
    // The date tokens are left out here: empty_tags differs from none only in its tags, so those
    // two rows would repeat the check above.
    if (std::string_view(GetParam().durch).find("datum") == std::string_view::npos &&
        std::string_view(GetParam().durch).find("aufnahme") == std::string_view::npos) {
        EXPECT_EQ(std::string(made.rule->apply({"a.mp3", "x", 1}, empty_tags).reason),
                  GetParam().reason);
    }
}

INSTANTIATE_TEST_SUITE_P(Replace, MissingMetadata, ::testing::ValuesIn(kMissingRows),
                         testing::row_name);

// The order of the calls matters. All of them share one fake whose count is not reset, so the
// calls expected to ask for nothing come before the one that does.
TEST(ReplaceRule, AsksForMetadataOnlyWhenTheReplacementUsesItAndSomethingIsFound) {
    FakeMetadata meta = full_metadata();
    CompiledRule plain = std::move(*CompiledRule::compile(rule_of("a", "b")).rule);
    EXPECT_FALSE(plain.metadata_use().any());
    (void)plain.apply({"a.txt", "x", 1}, meta);
    EXPECT_EQ(meta.asked, 0);

    CompiledRule dated = std::move(*CompiledRule::compile(rule_of("a", "{aufnahme}")).rule);
    // metadata_use() is known from compiling alone, before any file is applied, and names only the
    // kind of data the replacement's tokens need.
    EXPECT_TRUE(dated.metadata_use().aufnahme);
    EXPECT_FALSE(dated.metadata_use().datum);
    EXPECT_FALSE(dated.metadata_use().tags);
    // "xyz" contains no "a", so nothing is replaced and {aufnahme} never has to be filled in.
    EXPECT_EQ(dated.apply({"xyz.jpg", "x", 1}, meta).outcome, ReplaceOutcome::unchanged);
    EXPECT_EQ(meta.asked, 0);
    EXPECT_EQ(dated.apply({"a.jpg", "x", 1}, meta).outcome, ReplaceOutcome::rename);
    EXPECT_GT(meta.asked, 0);
}

// counter_value() counts from zero: k = 0 gives the start value 2, and k = 3 gives 2 + 3 * 5 = 17.
TEST(ReplaceRule, CounterStartsAndStepsAsGiven) {
    ReplaceRule r = rule_of("", "{nr:3}");
    r.zaehler_start = 2;
    r.zaehler_schritt = 5;
    CompiledRule rule = std::move(*CompiledRule::compile(r).rule);
    FakeMetadata meta;
    std::vector<std::string> names;
    for (std::size_t k = 0; k < 4; ++k)
        names.push_back(rule.apply({"f.txt", "x", rule.counter_value(k)}, meta).new_name);
    EXPECT_EQ(names, (std::vector<std::string>{"002.txt", "007.txt", "012.txt", "017.txt"}));
    // The width covers the digits only and the sign comes before the padding, so -4 with width 3
    // gives four characters.
    EXPECT_EQ(rule.apply({"f.txt", "x", -4}, meta).new_name, "-004.txt");
}

// The limit is on bytes, not characters. The names have no extension, so the doubled stem is the
// whole new name.
TEST(ReplaceRule, RefusesANameLongerThan255BytesAndTakesEveryCharacter) {
    FakeMetadata meta = full_metadata();
    // 128 umlauts: 128 characters, 256 bytes in the host's form.
    CompiledRule longer = std::move(*CompiledRule::compile(rule_of("", "{name}{name}")).rule);
    std::string stem;
    // 64 times ü is 128 bytes, and {name}{name} doubles that to 256, one more than allowed.
    for (int i = 0; i < 64; ++i) stem += "ü";
    EXPECT_EQ(std::string(longer.apply({cp(stem), "x", 1}, meta).reason),
              "geht nicht: neuer Name länger als 255 Bytes");
    std::string fits;
    // 63 times ü and one a are 127 bytes, doubled 254, which still fits.
    for (int i = 0; i < 63; ++i) fits += "ü";
    EXPECT_EQ(longer.apply({cp(fits + "a"), "x", 1}, meta).outcome, ReplaceOutcome::rename);

    // Replaces only the artist in this test's own copy of the metadata; Cyrillic letters have to
    // reach the new name unaltered.
    meta.tags->artist = "Мумий Тролль";
    CompiledRule tagged = std::move(*CompiledRule::compile(rule_of("", "{interpret}")).rule);
    const ReplaceResult named = tagged.apply({"a.mp3", "x", 1}, meta);
    EXPECT_EQ(named.outcome, ReplaceOutcome::rename) << named.reason;
    EXPECT_EQ(named.new_name, "Мумий Тролль.mp3");
}

}  // namespace
}  // namespace ravelin::engine::replace
