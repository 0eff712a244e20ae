/*
 * Checks the rules that work out a new file name from an old one, as text alone: no file is opened
 * or renamed. The building blocks come first (the split into name and extension, word capitals,
 * the width of a number), then the rules themselves, then the copying of the dialog's parameters.
 * Each table row runs as a test of its own, which passes the row's values to one function and
 * compares the result with what the row expects. A rule row goes either to apply_rule or, when
 * marked so, to walk_rule, whose results differ for some actions.
 */
#include "engine/rules.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/global.hpp"
#include "host/text/text.hpp"
#include "testing/named_rows.hpp"

namespace ravelin::engine {
namespace {

using testing::PrintTo;  // table rows print as their name

using namespace std::string_view_literals;
namespace code = aktion_code;

// --- extension split --------------------------------------------------------------------------

struct SplitRow {
    // Labels in these tables hold only ASCII letters, digits and underscores and do not repeat
    // within a table, as googletest demands of the names of parameterised tests. Umlauts are
    // therefore spelled out in them, as in laenge8.
    const char* label;
    std::string_view name;
    // May be empty: ".html" is all extension. The rule rows meet that case again, and there the
    // outcome depends on the action.
    std::string_view namensteil;
    // Includes its dot, so in each row the two parts joined give the name back. Empty when the
    // name is not split.
    std::string_view dateiendung;
};

class EndungAbtrennen : public ::testing::TestWithParam<SplitRow> {};

// The split does not search for the last dot. It looks at two places, the fifth character from the
// end before the fourth, so an extension nearer the end is not seen: the dot of "archiv.gz" is
// third from the end and the name stays whole. The rule rows rest on the same split, where
// appending "_alt" to that name gives "archiv.gz_alt".
TEST_P(EndungAbtrennen, SplitsOnlyAtTheFourthOrFifthCharacterFromTheEnd) {
    const SplitRow& row = GetParam();
    const NameSplit split = endung_abtrennen(row.name);
    EXPECT_EQ(split.namensteil, std::string(row.namensteil));
    EXPECT_EQ(split.dateiendung, std::string(row.dateiendung));
}

// The edges of the split. A name of four characters stays whole, even ".txt", while at five
// characters a leading dot counts and ".html" gets an empty name part. In "x.y.z1" the fifth
// character from the end is a dot, so the cut falls there and the later dot goes along into the
// extension ".y.z1". In "a.b.c" the first dot is fourth from the end, which gives "a" and ".b.c".
const SplitRow kSplitRows[] = {
    {"three_letter_extension", "a.txt", "a", ".txt"},
    {"four_letter_extension", "index.html", "index", ".html"},
    {"two_dots_near_the_end", "archiv.tar.gz", "archiv.tar.gz", ""},
    {"no_dot", "README", "README", ""},
    {"shorter_than_five", "a.b", "a.b", ""},
    {"exactly_four_with_dot_first", ".txt", ".txt", ""},
    {"exactly_four_with_dot_second", "a.tx", "a.tx", ""},
    {"fifth_from_end_wins_over_later_dot", "x.y.z1", "x", ".y.z1"},
    {"exactly_five_dot_first", ".html", "", ".html"},
    {"exactly_five_dot_second", "a.b.c", "a", ".b.c"},
    {"exactly_five_dot_third", "ab.cd", "ab.cd", ""},
    {"dot_nearer_the_end", "archiv.gz", "archiv.gz", ""},
    {"dot_at_the_end", "brief.", "brief.", ""},
    {"dots_in_the_name_part", "mein.alter.brief.txt", "mein.alter.brief", ".txt"},
    {"empty", "", "", ""},
};
INSTANTIATE_TEST_SUITE_P(Rows, EndungAbtrennen, ::testing::ValuesIn(kSplitRows), testing::row_name);

// --- word capitals ----------------------------------------------------------------------------

struct ProperRow {
    const char* label;
    std::string_view text;
    std::string_view expected;
};

class ProperText : public ::testing::TestWithParam<ProperRow> {};

// A letter is raised at the start of a word and lowered inside one, so capitals already in the
// text do not survive by themselves. Only the blanks at the two ends go; a text of nothing but
// blanks comes back empty.
TEST_P(ProperText, CapitalisesWordsAndTrimsBlanks) {
    const ProperRow& row = GetParam();
    EXPECT_EQ(proper_text(row.text), std::string(row.expected));
}

// The character before a letter decides whether a word starts. After a blank, digit, apostrophe,
// hyphen or backslash one does ("2nd" gives "2Nd"), after a dot none does (".TXT" gives ".txt").
// The Ü in "MÜLLER" belongs to the word, but ß, à and ÿ do not, so the letter behind them is
// raised: "straße" gives "StraßE". At the start of a text à and ÿ are still raised themselves.
const ProperRow kProperRows[] = {
    {"words_apostrophe_extension", "mein BRIEF an o'neil.TXT", "Mein Brief An O'Neil.txt"},
    {"after_a_digit", "2nd try", "2Nd Try"},
    {"after_sharp_s", "straße"sv, "StraßE"sv},
    {"blanks_around", "  a  ", "A"},
    {"only_blanks", "   ", ""},
    {"empty", "", ""},
    {"umlauts", "ÄRGER über ÖL"sv, "Ärger Über Öl"sv},
    {"umlaut_inside_a_word", "MÜLLER"sv, "Müller"sv},
    {"hyphen_and_backslash", "c:\\alt-neu\\x", "C:\\Alt-Neu\\X"},
    {"a_grave_is_outside_the_word_range", "àb"sv, "ÀB"sv},
    {"y_diaeresis_is_outside_the_word_range", "ÿb"sv, "ŸB"sv},
    {"digits", "brief 2024b", "Brief 2024B"},
    {"apostrophes", "rock'n'roll", "Rock'N'Roll"},
};
INSTANTIATE_TEST_SUITE_P(Rows, ProperText, ::testing::ValuesIn(kProperRows), testing::row_name);

// --- number text ------------------------------------------------------------------------------

struct NumberRow {
    const char* label;
    double v;
    // Selects the width, whatever the size of v. In the numbering rows further down the sum is the
    // start number plus the count of items: 995 and 10 items make 1005, so the first number is
    // written "0995".
    double s;
    std::string_view expected;
};

class NummerText : public ::testing::TestWithParam<NumberRow> {};

// The width is a minimum. Zeros are put in front of a shorter number, and a longer one is kept
// whole: 123 with a sum of 50 asks for two digits and still gives "123".
TEST_P(NummerText, FillsToTheWidthTheSumSelects) {
    const NumberRow& row = GetParam();
    EXPECT_EQ(nummer_text(row.v, row.s), std::string(row.expected));
}

// The limits are uneven: a sum of 100 already gives three digits, but 1000 still gives three and
// only 1001 gives four. Rows stand on both sides of each limit, so a comparison that gains or
// loses its equals sign fails one of them.
const NumberRow kNumberRows[] = {
    {"sum_99", 7, 99, "07"},
    {"sum_100", 7, 100, "007"},
    {"sum_999", 7, 999, "007"},
    {"sum_1000_gives_three", 7, 1000, "007"},
    {"sum_1001", 7, 1001, "0007"},
    {"zero", 0, 5, "00"},
    {"longer_text_is_not_cut", 123, 50, "123"},
    {"four_digits_at_width_four", 1004, 1005, "1004"},
};
INSTANTIATE_TEST_SUITE_P(Rows, NummerText, ::testing::ValuesIn(kNumberRows), testing::row_name);

// --- the rules --------------------------------------------------------------------------------

struct RuleRow {
    // The rows name their fields with designated initializers, which C++ accepts only in the order
    // of declaration. Moving a field here breaks the rows that set it beside another; a new field
    // needs a default so that the rows can leave it out.
    const char* label;
    std::string_view aktion;
    std::string_view name;
    // Text to put in front, or, for the deleting actions, the text to take off the front. Deleting
    // compares capitals exactly and cuts a text that is too long to one character less than the
    // name part: "Kopie" against "Kop" is tried as "Ko" and leaves "p".
    std::string_view davor = {};
    // The same for the back, where a text that is too long keeps its end: "_alt" against "alt" is
    // tried as "lt" and leaves "a". When both ends are deleted, the two texts are shortened in
    // turn until one character is left over: "abc" and "xyz" against "abxyz" become "ab" and "yz"
    // and leave "x".
    std::string_view dahinter = {};
    // Deleted wherever it occurs in the name part, whatever its capitals; the extension is not
    // searched. Deleting goes on while more than one character is left, so "aa" without "a" stops
    // at "a". The limit is tested before a deletion, not after: "abab" without "ab" still has two
    // characters at the second one and ends up empty.
    std::string_view to_delete = {};
    // Characters to take off the front. With both counts at 0 the deleting actions use the texts
    // instead; once a count is set, the texts are ignored, so a front count of 2 turns "ab_alt"
    // into "_alt" although the back text would match.
    int16_t front_count = 0;
    // A count that is too large leaves one character: 5 off the back of "ab" gives "a". Two large
    // counts meet in the middle, so 3 and 3 on "abcde" leave "c", and the largest int16_t value at
    // both ends of "abc" leaves "b".
    int16_t back_count = 0;
    double startzahl = 0;
    // The end that loses characters when the name part is cut to eight: front turns
    // "Jahresbericht1999" into "icht1999", back into "Jahresbe". With none, the name is skipped
    // however long it is.
    ShortenSide side = ShortenSide::none;
    // Ends with a separator, since the name is joined straight onto it. Among the apply_rule rows
    // only the word capitals set it, and they expect a full path back; the other rows expect a
    // bare name.
    std::string_view ordnerpfad = {};
    // Counts from 0 and is added to the start number: position 4 with start 1 is written as 5.
    int16_t position = 0;
    // Length of the whole list, which sets the width for all its items. A list of 100 starting at
    // 0 ends at 99 but has the sum 100, so its numbers run from "000" to "099".
    int16_t count = 0;
    RuleVerdict outcome = RuleVerdict::rename;
    std::string_view expected = {};  // only for RuleVerdict::rename
    // Set when the blanks action or the delete-everywhere action found something to remove. It is
    // separate from the outcome: a name without blanks is still a rename, to the same name, with
    // this flag false.
    bool treffer = false;
    bool walk = false;  // the tree walk's rule: expected is the new full path, "" for none
};

class ApplyRule : public ::testing::TestWithParam<RuleRow> {};

// The row's fields are copied into the parameters whether the action reads them or not, so a row
// can also show that a value is ignored. A row checks one of the two rules, never both; where they
// differ, the table holds a row for each.
TEST_P(ApplyRule, GivesTheNewNameOrTheOutcome) {
    const RuleRow& row = GetParam();
    ActionParams params;
    params.zeichen_davor = row.davor;
    params.zeichen_dahinter = row.dahinter;
    params.zeichen_loesch = row.to_delete;
    params.anzahl_vorne = row.front_count;
    params.anzahl_hinten = row.back_count;
    params.startzahl = row.startzahl;
    params.side = row.side;
    // The values go in by position. The two texts share a type, and so do the two numbers, so a
    // swapped pair would still compile and show only in the numbering and full-path rows.
    const RuleInput input{row.name, row.ordnerpfad, row.position, row.count};
    if (row.walk) {
        // The result of parse_action is used without a test, so a walk row needs a code it knows;
        // rows with unknown codes have to go through apply_rule. In the walk, upper case, lower
        // case and word capitals change the folders in the path too, while removing blanks leaves
        // "/a b/" as it is.
        EXPECT_EQ(walk_rule(*parse_action(row.aktion), row.ordnerpfad, row.name, params),
                  std::string(row.expected));
        // walk_rule hands back only a path, so the outcome and the hit flag of a walk row are not
        // looked at. An empty path is how it says that nothing is to be renamed.
        return;
    }

    // Takes the code as text, so codes that match no action can be tried as well.
    const RuleResult result = apply_rule(row.aktion, input, params);

    EXPECT_EQ(result.outcome, row.outcome);
    // For the other outcomes the table makes no promise about new_name, so a caller has to look at
    // the outcome before using it.
    if (row.outcome == RuleVerdict::rename) {
        EXPECT_EQ(result.new_name, std::string(row.expected));
    }
    // Checked for skipped, failed and unknown rows too: there the flag has to be false.
    EXPECT_EQ(result.treffer, row.treffer);
}

constexpr auto kFront = ShortenSide::front;
constexpr auto kBack = ShortenSide::back;
// Nothing to do for this name: no match, no text given, a name part already short enough, or one
// with too few characters to lose any.
constexpr auto kSkip = RuleVerdict::skip;
// Comes up when a text is to be deleted at one end and the name part is empty, as with ".html". A
// count in the same place is only a skip, and so is deleting a text at both ends.
constexpr auto kFailure = RuleVerdict::failure;
// Capitals count in a code, so "Grossbuchstaben" is unknown. A code can also have its own constant
// and still end here, as löschen does.
constexpr auto kUnknown = RuleVerdict::unknown;

// clang-format off
const RuleRow kRuleRows[] = {
    // The tree walk's variants, beside the folder rule they differ from.
    {.label = "walk_gross_whole_path", .aktion = code::grossbuchstaben, .name = "a.txt", .ordnerpfad = "/x/sub/", .expected = "/X/SUB/A.TXT", .walk = true},
    {.label = "walk_klein_whole_path", .aktion = code::kleinbuchstaben, .name = "A.TXT", .ordnerpfad = "/X/Sub/", .expected = "/x/sub/a.txt", .walk = true},
    {.label = "proper_trims_the_path_only", .aktion = code::properfunktion, .name = " mein brief.txt", .ordnerpfad = "/x/ein ordner/", .expected = "/X/Ein Ordner/ Mein Brief.txt"},
    {.label = "walk_proper_trims_the_name_too", .aktion = code::properfunktion, .name = " mein brief.txt", .ordnerpfad = "/x/ein ordner/", .expected = "/X/Ein Ordner/Mein Brief.txt", .walk = true},
    {.label = "walk_append_skips_what_ends_with_it", .aktion = code::anhängen, .name = "report_x.txt", .dahinter = "_x", .ordnerpfad = "/a/", .expected = "", .walk = true},
    {.label = "append_appends_again", .aktion = code::anhängen, .name = "report_x.txt", .dahinter = "_x", .expected = "report_x_x.txt"},
    {.label = "walk_front_and_back", .aktion = code::vorhinter, .name = "brief.txt", .davor = "v_", .dahinter = "_h", .ordnerpfad = "/a/", .expected = "/a/v_brief_h.txt", .walk = true},
    {.label = "walk_prefix", .aktion = code::vorsetzen, .name = "a", .davor = "x_", .ordnerpfad = "/a/", .expected = "/a/x_a", .walk = true},
    {.label = "walk_blanks", .aktion = code::leerzeichen, .name = "c d.txt", .ordnerpfad = "/a b/", .expected = "/a b/cd.txt", .walk = true},
    {.label = "walk_renames_nothing_by_delete", .aktion = code::löschalles, .name = "ab.txt", .to_delete = "a", .ordnerpfad = "/a/", .expected = "", .walk = true},
    {.label = "walk_renames_nothing_by_numbering", .aktion = code::zahlen_vorne, .name = "a", .ordnerpfad = "/a/", .expected = "", .walk = true},
    // Case.
    {.label = "klein", .aktion = code::kleinbuchstaben, .name = "Brief.TXT", .expected = "brief.txt"},
    {.label = "gross", .aktion = code::grossbuchstaben, .name = "Brief.TXT", .expected = "BRIEF.TXT"},
    {.label = "gross_umlaut", .aktion = code::grossbuchstaben, .name = "über.txt"sv, .expected = "ÜBER.TXT"sv},
    {.label = "gross_sharp_s_stays", .aktion = code::grossbuchstaben, .name = "straße"sv, .expected = "STRAßE"sv},
    {.label = "klein_umlaut", .aktion = code::kleinbuchstaben, .name = "ÄRGER.DOC"sv, .expected = "ärger.doc"sv},

    // Word capitals on the full path.
    {.label = "proper_full_path", .aktion = code::properfunktion, .name = "bericht.doc",
     .ordnerpfad = "C:\\EIGENE DATEIEN\\", .expected = "C:\\Eigene Dateien\\Bericht.doc"},
    {.label = "proper_host_path", .aktion = code::properfunktion, .name = "bericht.doc",
     .ordnerpfad = "/home/EIGENE DATEIEN/", .expected = "/Home/Eigene Dateien/Bericht.doc"},

    // Blanks.
    {.label = "leerzeichen_found", .aktion = code::leerzeichen, .name = "mein brief .txt",
     .expected = "meinbrief.txt", .treffer = true},
    {.label = "leerzeichen_none_still_renames", .aktion = code::leerzeichen, .name = "brief.txt",
     .expected = "brief.txt"},

    // Adding characters, exactly as typed.
    {.label = "vorsetzen", .aktion = code::vorsetzen, .name = "brief.txt", .davor = "alt ",
     .expected = "alt brief.txt"},
    {.label = "anhaengen", .aktion = code::anhängen, .name = "brief.txt", .dahinter = "_alt",
     .expected = "brief_alt.txt"},
    {.label = "anhaengen_no_extension", .aktion = code::anhängen, .name = "README",
     .dahinter = "_alt", .expected = "README_alt"},
    {.label = "anhaengen_dot_too_near_the_end", .aktion = code::anhängen, .name = "archiv.gz",
     .dahinter = "_alt", .expected = "archiv.gz_alt"},
    {.label = "vorhinter", .aktion = code::vorhinter, .name = "index.html", .davor = "x ",
     .dahinter = " y", .expected = "x index y.html"},

    // Numbering: first and last item of each list.
    {.label = "zahlen_5_first", .aktion = code::zahlen_vorne, .name = "a.jpg", .startzahl = 1,
     .position = 0, .count = 5, .expected = "01a.jpg"},
    {.label = "zahlen_5_last", .aktion = code::zahlen_vorne, .name = "a.jpg", .startzahl = 1,
     .position = 4, .count = 5, .expected = "05a.jpg"},
    {.label = "zahlen_150_first", .aktion = code::zahlen_vorne, .name = "a.jpg", .startzahl = 1,
     .position = 0, .count = 150, .expected = "001a.jpg"},
    {.label = "zahlen_150_last", .aktion = code::zahlen_vorne, .name = "a.jpg", .startzahl = 1,
     .position = 149, .count = 150, .expected = "150a.jpg"},
    {.label = "zahlen_sum_1005_first", .aktion = code::zahlen_vorne, .name = "a.jpg",
     .startzahl = 995, .position = 0, .count = 10, .expected = "0995a.jpg"},
    {.label = "zahlen_sum_1005_last", .aktion = code::zahlen_vorne, .name = "a.jpg",
     .startzahl = 995, .position = 9, .count = 10, .expected = "1004a.jpg"},
    {.label = "zahlen_from_0_first", .aktion = code::zahlen_vorne, .name = "a.jpg",
     .startzahl = 0, .position = 0, .count = 100, .expected = "000a.jpg"},
    {.label = "zahlen_from_0_last", .aktion = code::zahlen_vorne, .name = "a.jpg",
     .startzahl = 0, .position = 99, .count = 100, .expected = "099a.jpg"},

    // Shortening to eight characters.
    {.label = "laenge8_vorne", .aktion = code::länge8, .name = "Jahresbericht1999.doc",
     .side = kFront, .expected = "icht1999.doc"},
    {.label = "laenge8_hinten", .aktion = code::länge8, .name = "Jahresbericht1999.doc",
     .side = kBack, .expected = "Jahresbe.doc"},
    {.label = "laenge8_short", .aktion = code::länge8, .name = "kurz.txt", .side = kFront,
     .outcome = kSkip},
    {.label = "laenge8_exactly_8_vorne", .aktion = code::länge8, .name = "Dokument.html",
     .side = kFront, .outcome = kSkip},
    {.label = "laenge8_exactly_8_hinten", .aktion = code::länge8, .name = "Dokument.html",
     .side = kBack, .outcome = kSkip},
    {.label = "laenge8_9_vorne", .aktion = code::länge8, .name = "Dokument1.txt", .side = kFront,
     .expected = "okument1.txt"},
    {.label = "laenge8_9_hinten", .aktion = code::länge8, .name = "Dokument1.txt",
     .side = kBack, .expected = "Dokument.txt"},
    {.label = "laenge8_no_side", .aktion = code::länge8, .name = "Jahresbericht1999.doc",
     .outcome = kSkip},

    // Delete everywhere.
    {.label = "loeschalles_banana", .aktion = code::löschalles, .name = "banana.txt",
     .to_delete = "a", .expected = "bnn.txt", .treffer = true},
    {.label = "loeschalles_stops_at_one", .aktion = code::löschalles, .name = "aa.txt",
     .to_delete = "a", .expected = "a.txt", .treffer = true},
    {.label = "loeschalles_ignores_case", .aktion = code::löschalles, .name = "abXab.doc",
     .to_delete = "AB", .expected = "X.doc", .treffer = true},
    {.label = "loeschalles_whole_name_part", .aktion = code::löschalles, .name = "abab.doc",
     .to_delete = "ab", .expected = ".doc", .treffer = true},
    {.label = "loeschalles_umlaut_ignores_case", .aktion = code::löschalles,
     .name = "BÄR.txt"sv, .to_delete = "ä"sv, .expected = "BR.txt", .treffer = true},
    {.label = "loeschalles_extension_untouched", .aktion = code::löschalles, .name = "xt.txt",
     .to_delete = "t", .expected = "x.txt", .treffer = true},
    {.label = "loeschalles_one_character_name", .aktion = code::löschalles, .name = "a.txt",
     .to_delete = "a", .outcome = kSkip},
    {.label = "loeschalles_not_found", .aktion = code::löschalles, .name = "brief.txt",
     .to_delete = "z", .outcome = kSkip},
    {.label = "loeschalles_longer_than_name_part", .aktion = code::löschalles, .name = "ab.txt",
     .to_delete = "abc", .outcome = kSkip},
    {.label = "loeschalles_empty_text", .aktion = code::löschalles, .name = "brief.txt",
     .to_delete = "", .outcome = kSkip},

    // Delete at the front.
    {.label = "vorne_text", .aktion = code::löscheinsvorne, .name = "Kopie von brief.txt",
     .davor = "Kopie", .expected = " von brief.txt"},
    {.label = "vorne_text_longer_than_name_part", .aktion = code::löscheinsvorne,
     .name = "Kop.txt", .davor = "Kopie", .expected = "p.txt"},
    {.label = "vorne_text_as_long_as_name_part", .aktion = code::löscheinsvorne,
     .name = "Kopie.txt", .davor = "Kopie", .expected = "e.txt"},
    {.label = "vorne_text_case_differs", .aktion = code::löscheinsvorne, .name = "Kopie x.txt",
     .davor = "kopie", .outcome = kSkip},
    {.label = "vorne_text_empty", .aktion = code::löscheinsvorne, .name = "brief.txt",
     .outcome = kSkip},
    {.label = "vorne_text_one_character_name", .aktion = code::löscheinsvorne, .name = "a.txt",
     .davor = "a", .outcome = kSkip},
    {.label = "vorne_text_empty_name_part_fails", .aktion = code::löscheinsvorne,
     .name = ".html", .davor = "x", .outcome = kFailure},
    {.label = "vorne_count", .aktion = code::löscheinsvorne, .name = "abcdef.txt", .front_count = 2,
     .expected = "cdef.txt"},
    {.label = "vorne_count_not_less_than_n", .aktion = code::löscheinsvorne, .name = "ab.txt",
     .front_count = 3, .expected = "b.txt"},
    {.label = "vorne_count_largest", .aktion = code::löscheinsvorne, .name = "abc.txt",
     .front_count = 32767, .expected = "c.txt"},
    {.label = "vorne_count_one_character_name", .aktion = code::löscheinsvorne, .name = "a.txt",
     .front_count = 1, .outcome = kSkip},
    {.label = "vorne_count_empty_name_part", .aktion = code::löscheinsvorne, .name = ".html",
     .front_count = 1, .outcome = kSkip},

    // Delete at the back.
    {.label = "hinten_count", .aktion = code::löscheinshinten, .name = "brief_1.txt",
     .back_count = 2, .expected = "brief.txt"},
    {.label = "hinten_count_not_less_than_n", .aktion = code::löscheinshinten, .name = "ab.txt",
     .back_count = 5, .expected = "a.txt"},
    {.label = "hinten_count_empty_name_part", .aktion = code::löscheinshinten, .name = ".html",
     .back_count = 1, .outcome = kSkip},
    {.label = "hinten_text", .aktion = code::löscheinshinten, .name = "brief_alt.txt",
     .dahinter = "_alt", .expected = "brief.txt"},
    {.label = "hinten_text_case_differs", .aktion = code::löscheinshinten,
     .name = "brief_ALT.txt", .dahinter = "_alt", .outcome = kSkip},
    {.label = "hinten_text_longer_than_name_part", .aktion = code::löscheinshinten,
     .name = "alt.txt", .dahinter = "_alt", .expected = "a.txt"},
    {.label = "hinten_text_empty_name_part_fails", .aktion = code::löscheinshinten,
     .name = ".html", .dahinter = "x", .outcome = kFailure},

    // Delete at both ends.
    {.label = "vornhinten_count_meets_in_the_middle", .aktion = code::löschvornhinten,
     .name = "abcde.txt", .front_count = 3, .back_count = 3, .expected = "c.txt"},
    {.label = "vornhinten_count", .aktion = code::löschvornhinten, .name = "abcdefg.txt",
     .front_count = 2, .back_count = 1, .expected = "cdef.txt"},
    {.label = "vornhinten_count_front_only_too_many", .aktion = code::löschvornhinten,
     .name = "abc.txt", .front_count = 5, .expected = "c.txt"},
    {.label = "vornhinten_count_back_only_too_many", .aktion = code::löschvornhinten,
     .name = "abc.txt", .back_count = 5, .expected = "a.txt"},
    {.label = "vornhinten_count_largest", .aktion = code::löschvornhinten, .name = "abc.txt",
     .front_count = 32767, .back_count = 32767, .expected = "b.txt"},
    {.label = "vornhinten_count_one_character_name", .aktion = code::löschvornhinten,
     .name = "a.txt", .front_count = 1, .back_count = 1, .outcome = kSkip},
    {.label = "vornhinten_count_ignores_back_text", .aktion = code::löschvornhinten,
     .name = "ab_alt.txt", .dahinter = "_alt", .front_count = 2, .expected = "_alt.txt"},
    {.label = "vornhinten_text", .aktion = code::löschvornhinten, .name = "xmiddley.txt",
     .davor = "x", .dahinter = "y", .expected = "middle.txt"},
    {.label = "vornhinten_text_patterns_cut_in_turn", .aktion = code::löschvornhinten,
     .name = "abxyz.txt", .davor = "abc", .dahinter = "xyz", .expected = "x.txt"},
    {.label = "vornhinten_text_front_longer_than_name_part", .aktion = code::löschvornhinten,
     .name = "abc.txt", .davor = "abcde", .expected = "c.txt"},
    {.label = "vornhinten_text_only_back_matches", .aktion = code::löschvornhinten,
     .name = "brief_alt.txt", .davor = "x", .dahinter = "_alt", .expected = "brief.txt"},
    {.label = "vornhinten_text_case_differs", .aktion = code::löschvornhinten,
     .name = "Xmitte.txt", .davor = "x", .outcome = kSkip},
    // With one character the limit is tested after the front pattern took it.
    {.label = "vornhinten_text_one_character_name", .aktion = code::löschvornhinten,
     .name = "a.txt", .davor = "a", .dahinter = "b", .expected = ".txt"},
    {.label = "vornhinten_text_empty_name_part", .aktion = code::löschvornhinten,
     .name = ".html", .davor = "x", .dahinter = "y", .outcome = kSkip},
    {.label = "vornhinten_text_empty_patterns", .aktion = code::löschvornhinten,
     .name = "brief.txt", .outcome = kSkip},

    // Codes without a rule.
    {.label = "unknown_empty", .aktion = "", .name = "brief.txt", .outcome = kUnknown},
    {.label = "unknown_loeschen", .aktion = code::löschen, .name = "brief.txt",
     .outcome = kUnknown},
    {.label = "unknown_other", .aktion = "umbenennen", .name = "brief.txt", .outcome = kUnknown},
    {.label = "unknown_case_differs", .aktion = "Grossbuchstaben", .name = "brief.txt",
     .outcome = kUnknown},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Rows, ApplyRule, ::testing::ValuesIn(kRuleRows), testing::row_name);

// The three texts differ from one another, and so do the three numbers, so a parameter copied into
// the wrong field shows up.
TEST(ActionParams, TakesTheDialogsParametersAndTheGivenSide) {
    Global g;
    g.zeichen_davor = "Kopie";
    g.zeichen_dahinter = "_alt";
    g.zeichen_loesch = "x";
    g.anzahl_vorne = 2;
    g.anzahl_hinten = 3;
    g.startzahl = 7;
    // The side is an argument of its own and is not set in g. It is back here, not none, so that
    // losing it on the way would be noticed.
    const ActionParams p = action_params(g, ShortenSide::back);
    EXPECT_EQ(p.zeichen_davor, "Kopie");
    EXPECT_EQ(p.zeichen_dahinter, "_alt");
    EXPECT_EQ(p.zeichen_loesch, "x");
    EXPECT_EQ(p.anzahl_vorne, 2);
    EXPECT_EQ(p.anzahl_hinten, 3);
    EXPECT_EQ(p.startzahl, 7);
    EXPECT_EQ(p.side, ShortenSide::back);
}

}  // namespace
}  // namespace ravelin::engine
