/*
 * Drives the input dialog as a user would and checks what it leaves in the run's settings, on the
 * main window and in its own controls. Most acceptance tests go through a menu item, which shows
 * the dialog; the view's modal hook runs during that showing, fills the boxes and presses the
 * accept button. The layout and option tests set the action code themselves and show the dialog
 * directly, because its layout depends on that code. Tables of cases feed the parameterised tests,
 * and each row holds both the input and the expected state.
 */
#include "ui/frminput.hpp"

#include <gtest/gtest.h>

#include <string_view>

#include "testing/frm2_fixture.hpp"
#include "testing/named_rows.hpp"
#include "ui/action_menu.hpp"

namespace ravelin::ui {
namespace {

using testing::PrintTo;  // table rows print as their name

using namespace std::string_view_literals;
using Item = void (*)(Frm2&, Frminput&);
using Option = void (*)(Frm2&, Frminput&);
namespace code = engine::aktion_code;

// Holds one dialog for the whole test, so what one showing leaves in its controls is still there
// at the next. Settings, main window and view come from the base fixture.
class Input : public testing::Frm2Fixture {
  protected:
    // Opens the dialog through a menu item and plays the user: an option, the two boxes, then
    // the accept button.
    void enter(Item item, Option option, std::string upper, std::string lower) {
        // Option and texts are captured by copy, so the hook does not depend on the parameters of
        // enter once that has returned.
        view.on_show_modal = [&, option, upper, lower](engine::Form) {
            // The option comes before the texts, because its click empties the boxes it switches
            // on; text typed earlier would be lost.
            if (option != nullptr) option(f, d);
            d.txtoben.text = upper;
            d.txtunten.text = lower;
            cmdraus_Click(f, d);
        };
        // The hook has to be in place by now: the menu item shows the dialog, and the hook runs
        // inside this call.
        item(f, d);
    }

    Frminput d;
};

// One acceptance: the menu item, the user's input, and the state expected afterwards. Rows name
// just the fields that matter, and an omitted field is still an expectation of empty text or 0,
// except for startzahl, which counts in number mode alone.
struct AcceptCase {
    const char* label;
    Item item;
    // Null leaves the option the dialog opened with, which in delete mode is the front one.
    Option option;
    // What the user types into the two boxes, blanks included, before any trimming.
    std::string upper = "", lower = "";
    std::string_view aktion;
    // Expected caption of the main window's info label; a \r separates the part for the front from
    // the part for the back.
    std::string example;
    // Whether the Start button ends up enabled. In the table it is false exactly where the example
    // is empty.
    bool start;
    // Stored texts are expected even when the input does not allow a start: three blanks to
    // prepend are kept as three blanks, while Start stays disabled.
    std::string davor = "", dahinter = "", to_delete = "";
    // Number of stars in the box for that end, wherever they stand: "x*y*" gives a back count of
    // 2. Text without stars gives 0.
    int16_t front_count = 0, back_count = 0;
    double startzahl = 0;
};

class Accept : public Input, public ::testing::WithParamInterface<AcceptCase> {};

// Plays one row from menu item to accept button, then compares the settings, the main window and
// the dialog that remains.
TEST_P(Accept, StoresTheParametersAndShowsTheExample) {
    const AcceptCase& c = GetParam();
    // 42 occurs as a start number in no row, so a value that was not overwritten shows up. The row
    // with the empty number box relies on this: it expects 0, not the old number.
    g.startzahl = 42;  // what an earlier acceptance left
    enter(c.item, c.option, c.upper, c.lower);
    // In delete mode the final code follows from the chosen option: front gives löscheinsvorne,
    // back löscheinshinten, both ends löschvornhinten, everywhere löschalles.
    EXPECT_EQ(g.aktion, c.aktion);
    EXPECT_EQ(f.lblinfo.caption, c.example);
    EXPECT_EQ(f.cmdstart.enabled, c.start);
    EXPECT_EQ(g.zeichen_davor, c.davor);
    EXPECT_EQ(g.zeichen_dahinter, c.dahinter);
    EXPECT_EQ(g.zeichen_loesch, c.to_delete);
    EXPECT_EQ(g.anzahl_vorne, c.front_count);
    EXPECT_EQ(g.anzahl_hinten, c.back_count);
    // Other modes are not held to a start number; their rows carry just the default 0, which says
    // nothing about the 42 set above.
    if (c.aktion == code::zahlen_vorne) {
        EXPECT_EQ(g.startzahl, c.startzahl);
    }

    // The dialog is left ready for its next showing.
    EXPECT_FALSE(d.visible);
    EXPECT_EQ(d.txtoben.text, "");
    EXPECT_EQ(d.txtunten.text, "");
    // Whatever option the row clicked, the front one has to be selected again and the other three
    // cleared.
    EXPECT_TRUE(d.optdavor.value);
    EXPECT_FALSE(d.optdahinter.value || d.optvornhinten.value || d.optalles.value);
    // The caption comes back without the colon that a new dialog shows; later showings in the
    // prepend modes depend on this.
    EXPECT_EQ(d.lbloben.caption, "davor");
    // Number mode narrows this box to 3 characters, so accepting has to widen it again or the next
    // mode would inherit the limit.
    EXPECT_EQ(d.txtoben.max_length, 5);
    EXPECT_EQ(d.txtunten.max_length, 5);
}

// DATEINAME stands for the file name in the examples. When adding text, blanks are trimmed in the
// example but kept in the setting: " x" shows DATEINAMEx and is stored as " x". When deleting, the
// stored text is trimmed too, so " ab " becomes "ab". "007" is read as the number 7. With both
// ends chosen each box is judged by itself: "**" and "y" give a front count of 2 and the text 'y'
// at the back, and one empty box is enough to disable Start. Captions are compared exactly,
// spacing included.
INSTANTIATE_TEST_SUITE_P(
    Modes, Accept,
    ::testing::Values(AcceptCase{.label = "prepend",
                                 .item = mnudavor_Click,
                                 .option = nullptr,
                                 .upper = "ab",
                                 .aktion = code::vorsetzen,
                                 .example = "abDATEINAME",
                                 .start = true,
                                 .davor = "ab"},
                      AcceptCase{.label = "prepend_blanks_only",
                                 .item = mnudavor_Click,
                                 .option = nullptr,
                                 .upper = "   ",
                                 .aktion = code::vorsetzen,
                                 .example = "",
                                 .start = false,
                                 .davor = "   "},
                      AcceptCase{.label = "append_leading_blank",
                                 .item = mnuanhängen_Click,
                                 .option = nullptr,
                                 .lower = " x",
                                 .aktion = code::anhängen,
                                 .example = "DATEINAMEx",
                                 .start = true,
                                 .dahinter = " x"},
                      AcceptCase{.label = "both_sides",
                                 .item = mnuvorhinter_Click,
                                 .option = nullptr,
                                 .upper = " a",
                                 .lower = "b ",
                                 .aktion = code::vorhinter,
                                 .example = "aDATEINAMEb",
                                 .start = true,
                                 .davor = " a",
                                 .dahinter = "b "},
                      AcceptCase{.label = "both_sides_one_empty",
                                 .item = mnuvorhinter_Click,
                                 .option = nullptr,
                                 .upper = "a",
                                 .aktion = code::vorhinter,
                                 .example = "",
                                 .start = false,
                                 .davor = "a"},
                      AcceptCase{.label = "number_007",
                                 .item = mnunummervorn_Click,
                                 .option = nullptr,
                                 .upper = "007",
                                 .aktion = code::zahlen_vorne,
                                 .example = "7DATEINAME",
                                 .start = true,
                                 .startzahl = 7},
                      AcceptCase{.label = "number_0",
                                 .item = mnunummervorn_Click,
                                 .option = nullptr,
                                 .upper = "0",
                                 .aktion = code::zahlen_vorne,
                                 .example = "0DATEINAME",
                                 .start = true,
                                 .startzahl = 0},
                      AcceptCase{.label = "number_empty",
                                 .item = mnunummervorn_Click,
                                 .option = nullptr,
                                 .upper = "",
                                 .aktion = code::zahlen_vorne,
                                 .example = "",
                                 .start = false,
                                 .startzahl = 0},
                      AcceptCase{.label = "front_stars",
                                 .item = mnulösch_Click,
                                 .option = nullptr,
                                 .upper = "***",
                                 .aktion = code::löscheinsvorne,
                                 .example = "3  Zeichen vorne weg",
                                 .start = true,
                                 .davor = "***",
                                 .front_count = 3},
                      AcceptCase{.label = "front_text_trimmed",
                                 .item = mnulösch_Click,
                                 .option = optdavor_Click,
                                 .upper = " ab ",
                                 .aktion = code::löscheinsvorne,
                                 .example = "jede(s) erste 'ab' weg",
                                 .start = true,
                                 .davor = "ab"},
                      AcceptCase{.label = "front_empty",
                                 .item = mnulösch_Click,
                                 .option = nullptr,
                                 .upper = " ",
                                 .aktion = code::löscheinsvorne,
                                 .example = "",
                                 .start = false},
                      AcceptCase{.label = "back_text",
                                 .item = mnulösch_Click,
                                 .option = optdahinter_Click,
                                 .lower = "ab",
                                 .aktion = code::löscheinshinten,
                                 .example = "jede(s) letzte 'ab' weg",
                                 .start = true,
                                 .dahinter = "ab"},
                      AcceptCase{.label = "back_stars_among_text",
                                 .item = mnulösch_Click,
                                 .option = optdahinter_Click,
                                 .lower = "x*y*",
                                 .aktion = code::löscheinshinten,
                                 .example = "2 Zeichen hinten weg",
                                 .start = true,
                                 .dahinter = "x*y*",
                                 .back_count = 2},
                      AcceptCase{.label = "ends_stars_both",
                                 .item = mnulösch_Click,
                                 .option = optvornhinten_Click,
                                 .upper = "*",
                                 .lower = "**",
                                 .aktion = code::löschvornhinten,
                                 .example = "1 Zeichen vorne weg\r2 Zeichen hinten weg",
                                 .start = true,
                                 .davor = "*",
                                 .dahinter = "**",
                                 .front_count = 1,
                                 .back_count = 2},
                      AcceptCase{.label = "ends_stars_front",
                                 .item = mnulösch_Click,
                                 .option = optvornhinten_Click,
                                 .upper = "**",
                                 .lower = "y",
                                 .aktion = code::löschvornhinten,
                                 .example = "2 Zeichen vorne weg\rjede(s) letzte 'y' weg",
                                 .start = true,
                                 .davor = "**",
                                 .dahinter = "y",
                                 .front_count = 2},
                      AcceptCase{.label = "ends_stars_back",
                                 .item = mnulösch_Click,
                                 .option = optvornhinten_Click,
                                 .upper = "a",
                                 .lower = "*",
                                 .aktion = code::löschvornhinten,
                                 .example = "jede(s) 'a' vorne weg;\r1 Zeichen hinten weg",
                                 .start = true,
                                 .davor = "a",
                                 .dahinter = "*",
                                 .back_count = 1},
                      AcceptCase{.label = "ends_texts",
                                 .item = mnulösch_Click,
                                 .option = optvornhinten_Click,
                                 .upper = "a",
                                 .lower = "b",
                                 .aktion = code::löschvornhinten,
                                 .example = "jede(s) erste 'a' weg\rjede(s) letzte 'b' weg",
                                 .start = true,
                                 .davor = "a",
                                 .dahinter = "b"},
                      AcceptCase{.label = "ends_lower_empty",
                                 .item = mnulösch_Click,
                                 .option = optvornhinten_Click,
                                 .upper = "**",
                                 .lower = "",
                                 .aktion = code::löschvornhinten,
                                 .example = "",
                                 .start = false,
                                 .davor = "**",
                                 .front_count = 2},
                      AcceptCase{.label = "ends_upper_empty",
                                 .item = mnulösch_Click,
                                 .option = optvornhinten_Click,
                                 .upper = "  ",
                                 .lower = "y",
                                 .aktion = code::löschvornhinten,
                                 .example = "",
                                 .start = false,
                                 .dahinter = "y"},
                      AcceptCase{.label = "everywhere",
                                 .item = mnulösch_Click,
                                 .option = optalles_Click,
                                 .upper = " a",
                                 .aktion = code::löschalles,
                                 .example = std::string("lösche alle: a"sv),
                                 .start = true,
                                 .to_delete = "a"},
                      AcceptCase{.label = "everywhere_empty",
                                 .item = mnulösch_Click,
                                 .option = optalles_Click,
                                 .upper = "",
                                 .aktion = code::löschalles,
                                 .example = "",
                                 .start = false}));

// Presses accept without showing the dialog, under a code that belongs to none of its modes. Texts
// from an earlier action must not survive into such a run.
TEST_F(Input, AnyOtherCodeEmptiesTheCharacters) {
    g.aktion = "grossbuchstaben";
    g.zeichen_davor = "a";
    g.zeichen_dahinter = "b";
    g.zeichen_loesch = "c";
    cmdraus_Click(f, d);
    // Joining the three strings checks them at once: the result is empty only if each of them is.
    EXPECT_EQ(g.zeichen_davor + g.zeichen_dahinter + g.zeichen_loesch, "");
}

// Expected layout for one action code, with true meaning visible or focused. The upper and lower
// flags each cover a box together with its label.
struct ModeCase {
    const char* label;
    std::string_view aktion;
    bool upper, lower, frame1, bild, caution;
    // At most one box has the focus. Both flags are false for a code the dialog does not know.
    bool focus_upper, focus_lower;
    // Only the upper box has a limit that varies with the mode; the lower one is expected at 5
    // throughout.
    int max_upper;
    std::string_view lbloben;  // at the first showing
};

class Activate : public Input, public ::testing::WithParamInterface<ModeCase> {};

// Shows the dialog under a given code and checks it while it is still open. Nothing presses accept
// here, since accepting would hide it and reset the controls under test.
TEST_P(Activate, LaysTheDialogOutByTheAction) {
    const ModeCase& c = GetParam();
    g.aktion = std::string(c.aktion);
    // A leftover example from an earlier action; showing the dialog has to empty it.
    f.lblinfo.caption = "001DATEINAME";
    show_frminput(f, d);
    EXPECT_TRUE(d.visible);
    EXPECT_EQ(f.lblinfo.caption, "");
    EXPECT_EQ(d.lbloben.visible, c.upper);
    EXPECT_EQ(d.txtoben.visible, c.upper);
    EXPECT_EQ(d.lblunten.visible, c.lower);
    EXPECT_EQ(d.txtunten.visible, c.lower);
    EXPECT_EQ(d.frame1.visible, c.frame1);
    EXPECT_EQ(d.bild.visible, c.bild);
    EXPECT_EQ(d.lblgroß.visible, c.caution);
    EXPECT_EQ(d.txtoben.focus, c.focus_upper);
    EXPECT_EQ(d.txtunten.focus, c.focus_lower);
    EXPECT_EQ(d.txtoben.max_length, c.max_upper);
    EXPECT_EQ(d.txtunten.max_length, 5);
    EXPECT_EQ(d.lbloben.caption, c.lbloben);
}

// Adding and numbering modes show bild, whereas delete mode shows frame1 and the caution label
// instead. With two boxes the upper one gets the focus. Numbering reuses the upper box with its
// own label and a limit of 3. The last row gives a code without a layout of its own: both boxes
// stay visible as in a new dialog, and neither takes the focus.
INSTANTIATE_TEST_SUITE_P(
    Modes, Activate,
    ::testing::Values(ModeCase{"vorsetzen", code::vorsetzen, true, false, false, true, false, true,
                               false, 5, "davor:"},
                      ModeCase{"anhaengen", code::anhängen, false, true, false, true, false, false,
                               true, 5, "davor:"},
                      ModeCase{"vorhinter", code::vorhinter, true, true, false, true, false, true,
                               false, 5, "davor:"},
                      ModeCase{"zahlen", code::zahlen_vorne, true, false, false, true, false, true,
                               false, 3, "Startzahl:"},
                      ModeCase{"loeschen", code::löschen, true, false, true, false, true, true,
                               false, 5, "davor:"},
                      ModeCase{"other_code_changes_no_box", code::länge8, true, true, false, true,
                               false, false, false, 5, "davor:"}));

// The prepend and both-sides modes do not write the upper label themselves, so they show whatever
// is there: "davor:" in a new dialog, "davor" once an acceptance has reset it. Anyone making the
// two captions equal has to change this test as well.
TEST_F(Input, TheUpperLabelLosesItsColonAfterTheFirstAcceptance) {
    std::string shown;
    view.on_show_modal = [&](engine::Form) {
        // Read before accepting, because cmdraus_Click rewrites the caption.
        shown = d.lbloben.caption;
        d.txtoben.text = "x";
        cmdraus_Click(f, d);
    };
    mnudavor_Click(f, d);
    EXPECT_EQ(shown, "davor:");
    mnudavor_Click(f, d);
    EXPECT_EQ(shown, "davor");
    mnuvorhinter_Click(f, d);
    EXPECT_EQ(shown, "davor");
}

// With these numbers the main window's centre lies at 1500 + 3510 = 5010 across and 900 + 2152 =
// 3052 down, the odd height being halved by integer division. The dialog's corner is that point
// less half its own size.
TEST_F(Input, IsCentredOverTheMainWindowAtEveryShowing) {
    f.place = {1500, 900, 7020, 4305};
    g.aktion = std::string(code::vorsetzen);
    show_frminput(f, d);
    EXPECT_EQ(d.place.left, 1500 + 7020 / 2 - d.place.width / 2);
    EXPECT_EQ(d.place.top, 900 + 4305 / 2 - d.place.height / 2);
    cmdraus_Click(f, d);
    // Moving the main window between showings proves that the position is worked out anew: the
    // centre is now at 6510, and a position kept from the first showing would fail.
    f.place.left = 3000;
    show_frminput(f, d);
    EXPECT_EQ(d.place.left, 3000 + 7020 / 2 - d.place.width / 2);
}

// One showing with an acceptance plays two sounds in a fixed order, the first on opening and the
// second on accepting.
TEST_F(Input, PlaysItsSoundsWhileSoundsAreOn) {
    enter(mnudavor_Click, nullptr, "a", "");
    EXPECT_EQ(view.sounds,
              (std::vector<std::string>{g.data_folder + "activate.wav", g.data_folder + "ok.wav"}));
    g.klang_an = 0;
    enter(mnudavor_Click, nullptr, "a", "");
    // The view keeps adding to its list, so an unchanged size of 2 means the second round played
    // nothing.
    EXPECT_EQ(view.sounds.size(), 2u);
}

// Accepts once with the everywhere option, then reopens delete mode. Unlike the prepend modes,
// this one writes its label at each opening, so the colon is back even after an acceptance.
TEST_F(Input, TheDeleteModeOpensWithTheFrontOptionWhateverWasChosenBefore) {
    enter(mnulösch_Click, optalles_Click, "a", "");
    EXPECT_EQ(g.aktion, code::löschalles);
    // Starts as false, so the test also fails if the hook never runs.
    bool davor = false;
    std::string caption;
    // Replaces the hook from enter with one that only looks; the state is recorded while the
    // dialog is being shown.
    view.on_show_modal = [&](engine::Form) {
        davor = d.optdavor.value;
        caption = d.lbloben.caption;
    };
    mnulösch_Click(f, d);
    EXPECT_TRUE(davor);
    EXPECT_EQ(caption, "davor:");
}

// One option of the delete mode and the controls expected after its click.
struct OptionCase {
    const char* label;
    Option option;
    bool upper, lower, caution;
    std::string_view lbloben;
    // A box is emptied only if the option shows it; focus_upper false means that the lower box has
    // the focus.
    bool upper_cleared, lower_cleared, focus_upper;
};

class Options : public Input, public ::testing::WithParamInterface<OptionCase> {};

// Clicks one option in an open delete dialog whose controls were given marker values beforehand,
// so that changed and untouched controls can be told apart.
TEST_P(Options, SwitchTheDeleteSubMode) {
    const OptionCase& c = GetParam();
    g.aktion = std::string(code::löschen);
    show_frminput(f, d);
    // None of these markers is a value an option sets: a caption of "vorher", the texts "o" and
    // "u" and limits of 10 can only remain where the click left the control alone.
    d.lbloben.caption = "vorher";
    d.txtoben.text = "o";
    d.txtunten.text = "u";
    d.txtoben.max_length = d.txtunten.max_length = 10;
    c.option(f, d);
    EXPECT_EQ(d.lbloben.visible, c.upper);
    EXPECT_EQ(d.txtoben.visible, c.upper);
    EXPECT_EQ(d.lblunten.visible, c.lower);
    EXPECT_EQ(d.txtunten.visible, c.lower);
    EXPECT_EQ(d.lblgroß.visible, c.caution);
    EXPECT_TRUE(d.frame1.visible);
    EXPECT_EQ(d.lbloben.caption, c.lbloben);
    EXPECT_EQ(d.txtoben.text, c.upper_cleared ? "" : "o");
    EXPECT_EQ(d.txtunten.text, c.lower_cleared ? "" : "u");
    EXPECT_EQ(d.txtoben.focus, c.focus_upper);
    EXPECT_EQ(d.txtunten.focus, !c.focus_upper);
    // The limit of 5 is set just for the boxes the option shows; a hidden box keeps the 10.
    EXPECT_EQ(d.txtoben.max_length, c.upper ? 5 : 10);
    EXPECT_EQ(d.txtunten.max_length, c.lower ? 5 : 10);
    // Each bool counts as 0 or 1, so a sum of 1 means that exactly one option is selected.
    const int selected =
        d.optdavor.value + d.optdahinter.value + d.optvornhinten.value + d.optalles.value;
    EXPECT_EQ(selected, 1);
}

// The back option hides the upper box without touching it, hence "vorher" and the kept "o". The
// everywhere option uses the upper box under the label "Zeichen:" and is the one that hides the
// caution label.
INSTANTIATE_TEST_SUITE_P(
    All, Options,
    ::testing::Values(
        OptionCase{"davor", optdavor_Click, true, false, true, "davor:", true, false, true},
        OptionCase{"dahinter", optdahinter_Click, false, true, true, "vorher", false, true, false},
        OptionCase{"vornhinten", optvornhinten_Click, true, true, true, "davor:", true, true, true},
        OptionCase{"alles", optalles_Click, true, false, false, "Zeichen:", true, false, true}));

// One key press in one box. The result is the key code the box goes on with: the same code if the
// key is let through, 0 if it is swallowed.
struct KeyCase {
    const char* label;
    std::string_view aktion;
    bool upper;
    int key;
    int result;
};

class Keys : public Input, public ::testing::WithParamInterface<KeyCase> {};

// Calls the handlers without showing the dialog, as the filter needs just the action code and the
// box.
TEST_P(Keys, AreFilteredByBoxAndMode) {
    const KeyCase& c = GetParam();
    g.aktion = std::string(c.aktion);
    const int got = c.upper ? txtoben_KeyPress(f, d, c.key) : txtunten_KeyPress(f, d, c.key);
    EXPECT_EQ(got, c.result);
}

// Quote and slash are refused in both boxes, while a backslash passes as an ordinary character.
// Number mode lets digits through in the upper box, so '7' comes back as '7' and 'a' as 0; the
// lower box does not apply that rule and returns 'a' even then.
INSTANTIATE_TEST_SUITE_P(
    Filters, Keys,
    ::testing::Values(KeyCase{"quote_upper", code::vorsetzen, true, '"', 0},
                      KeyCase{"quote_lower", code::anhängen, false, '"', 0},
                      KeyCase{"quote_lower_in_number_mode", code::zahlen_vorne, false, '"', 0},
                      KeyCase{"separator_upper", code::vorsetzen, true, '/', 0},
                      KeyCase{"separator_lower", code::vorhinter, false, '/', 0},
                      KeyCase{"backslash_is_a_character", code::vorsetzen, true, '\\', '\\'},
                      KeyCase{"letter_upper", code::löschen, true, 'a', 'a'},
                      KeyCase{"backspace_upper", code::vorsetzen, true, 8, 8},
                      KeyCase{"umlaut_lower", code::anhängen, false, 0xE4, 0xE4},
                      KeyCase{"number_digit", code::zahlen_vorne, true, '7', '7'},
                      KeyCase{"number_zero", code::zahlen_vorne, true, '0', '0'},
                      KeyCase{"number_letter", code::zahlen_vorne, true, 'a', 0},
                      KeyCase{"number_blank", code::zahlen_vorne, true, ' ', 0},
                      KeyCase{"number_quote", code::zahlen_vorne, true, '"', 0},
                      KeyCase{"number_backspace", code::zahlen_vorne, true, 8, 0},
                      KeyCase{"number_mode_lower_letter", code::zahlen_vorne, false, 'a', 'a'}));

}  // namespace
}  // namespace ravelin::ui
