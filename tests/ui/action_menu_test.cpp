/*
 * Drives the action menu's click handlers against a scripted view and checks what they leave in
 * the window and the global state. Handlers are looked up by control name, so tables of names can
 * describe single items and whole sequences of choices. The tests follow three things through
 * those sequences: the warning with its log name, the silencer that suppresses it, and the check
 * marks. A warning has to be announced to the view before the choice that raises it.
 */
#include "ui/action_menu.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "testing/frm2_fixture.hpp"
#include "testing/named_rows.hpp"
#include "ui/start.hpp"

namespace ravelin::ui {
namespace {

using testing::PrintTo;  // table rows print as their name

using namespace std::string_view_literals;
using Handler = std::function<void(Frm2&, Frminput&)>;
using Names = std::vector<std::string>;
namespace code = engine::aktion_code;

// Builds the whole expected message, so a change in wording, in the carriage returns or in the
// blanks before the log name shows up as a mismatch.
std::string warning_text(std::string_view logbuch) {
    return host::cat("Verwenden Sie diese Option bitte äußerst vosichtig!\r"sv,
                     "Wenden Sie sie nicht auf Programm- und Systemdateien an!\r"sv,
                     "Alle gemachten Veränderungen werden gespeichert in:\r"sv,
                     "                     ", logbuch);
}

// Gives handlers that take only the window the same signature as those that also need the dialog,
// so one map can hold both kinds. The dialog argument is ignored.
Handler without_dialog(void (*h)(Frm2&)) {
    return [h](Frm2& f, Frminput&) { h(f); };
}

// Every item of the menu by its control name.
const std::map<std::string, Handler>& items() {
    // Built on the first call and shared afterwards; callers get a reference to the same map.
    static const std::map<std::string, Handler> m = {
        {"gross", without_dialog(mnugross_Click)},
        {"klein", without_dialog(mnuklein_Click)},
        {"anhaengen", mnuanhängen_Click},
        {"davor", mnudavor_Click},
        {"vorhinter", mnuvorhinter_Click},
        {"leerzeich", without_dialog(mnuleerzeich_Click)},
        {"loesch", mnulösch_Click},
        {"kappvorn", without_dialog(mnukappvorn_Click)},
        {"kapphinten", without_dialog(mnukapphinten_Click)},
        {"properfunktion", without_dialog(mnuproperfunktion_Click)},
        {"nummervorn", mnunummervorn_Click},
    };
    return m;
}

class ActionMenu : public testing::Frm2Fixture {
  protected:
    ActionMenu() { g.klang_an = 0; }

    // A name missing from the map throws std::out_of_range, so a misspelt table row can't pass as
    // a choice without effect.
    void choose(const std::string& name) { items().at(name)(f, d); }

    // Returns the marked items in the order of this table, not in the order they were chosen.
    // After "kapphinten" and then "gross" the result is {"gross", "kapphinten"}, and expected
    // lists have to be written that way.
    Names checked() {
        const std::vector<std::pair<const char*, const MenuItem*>> all = {
            {"gross", &f.mnugross},           {"klein", &f.mnuklein},
            {"anhaengen", &f.mnuanhängen},    {"davor", &f.mnudavor},
            {"vorhinter", &f.mnuvorhinter},   {"leerzeich", &f.mnuleerzeich},
            {"loesch", &f.mnulösch},          {"kappvorn", &f.mnukappvorn},
            {"kapphinten", &f.mnukapphinten}, {"properfunktion", &f.mnuproperfunktion},
            {"nummervorn", &f.mnunummervorn},
        };
        Names out;
        for (const auto& [name, item] : all)
            if (item->checked) out.push_back(name);
        return out;
    }

    Frminput d;
};

// One menu item with everything its handler should leave behind. An empty logbuch also means that
// the window's log name must stay untouched.
struct ItemCase {
    const char* item;
    std::string_view aktion;
    std::string_view logbuch;  // "": the item never warns
    std::string_view status;
    std::string_view example;  // after the handler; the dialog empties it on showing
    bool start;                // Start while the dialog shows, or after the item
    bool dialog;
};
// The rows of this table are identified by item, so the type brings its own printer for test
// output.
void PrintTo(const ItemCase& row, std::ostream* os) {
    *os << row.item;
}

class Items : public ActionMenu, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(Items, SetTheActionWarnAndShowTheirTexts) {
    const ItemCase& c = GetParam();
    // Warnings have to be switched on, or the rows with a log name would have nothing to show.
    g.warn_an = 1;
    // A marker value: items that never warn must leave it standing, the others must replace it
    // with their own log name.
    f.logbuchname = "vorher.log";
    if (!c.logbuch.empty()) view.expect_message(warning_text(c.logbuch));
    bool start_while_shown = false;
    std::size_t warnings_before_dialog = 0;
    // Runs at the moment the dialog is shown. The state of Start and the number of warnings at
    // that point can't be read back once the handler has returned, so they are recorded here.
    view.on_show_modal = [&](engine::Form) {
        start_while_shown = f.cmdstart.enabled;
        warnings_before_dialog = view.messages.size();
    };
    // Starts from another colour, so that red afterwards proves the handler set it.
    f.lblinfo.forecolor = kBlack;

    choose(c.item);

    EXPECT_EQ(g.aktion, c.aktion);
    EXPECT_EQ(f.lblstatus.caption, c.status);
    EXPECT_EQ(f.lblinfo.caption, c.dialog ? "" : c.example);
    EXPECT_EQ(f.lblinfo.forecolor, kRed);
    EXPECT_EQ(checked(), Names{c.item});
    if (!c.logbuch.empty()) {
        // Stops the test here if the count is wrong, because the next lines index the first
        // message.
        ASSERT_EQ(view.messages.size(), 1u);
        EXPECT_EQ(view.messages[0].icon, engine::MsgIcon::critical);
        EXPECT_EQ(view.messages[0].buttons, engine::MsgButtons::ok);
        EXPECT_EQ(view.messages[0].title, "Warnung !");
        EXPECT_EQ(f.logbuchname, c.logbuch);
    } else {
        EXPECT_EQ(f.logbuchname, "vorher.log");
    }
    // Items without a dialog are finished here; what follows relies on values recorded while a
    // dialog was showing.
    if (!c.dialog) {
        EXPECT_TRUE(view.forms_shown.empty());
        EXPECT_EQ(f.cmdstart.enabled, c.start);
        return;
    }
    EXPECT_EQ(view.forms_shown, std::vector{engine::Form::frminput});
    EXPECT_EQ(start_while_shown, c.start);
    // If the warning came after the dialog, the recorded count would be 0 and the final one 1.
    EXPECT_EQ(warnings_before_dialog, view.messages.size()) << "the warning comes first";
}

// "kappvorn" and "kapphinten" share one action code and one log name, so only the status text, the
// example and the check mark tell them apart. "nummervorn" is the one dialog item that leaves
// Start enabled while its dialog shows.
INSTANTIATE_TEST_SUITE_P(
    AllItems, Items,
    ::testing::Values(
        ItemCase{"gross", code::grossbuchstaben, "", "Aktion: Dateinamen groß schreiben"sv,
                 "DATEINAME", true, false},
        ItemCase{"klein", code::kleinbuchstaben, "", "Aktion: Dateinamen klein schreiben"sv,
                 "dateiname", true, false},
        ItemCase{"anhaengen", code::anhängen, "angehängt.log"sv, "Aktion: Zeichen anhängen"sv, "",
                 false, true},
        ItemCase{"davor", code::vorsetzen, "davor.log", "Aktion: Zeichen davorsetzen", "", false,
                 true},
        ItemCase{"vorhinter", code::vorhinter, "vornhinten.log",
                 "Aktion: Zeichen davor UND dahinter", "", false, true},
        ItemCase{"leerzeich", code::leerzeichen, "leerzeichen.log", "Aktion: Leerzeichen entfernen",
                 "", true, false},
        ItemCase{"loesch", code::löschen, "löschen.log"sv,
                 "Aktion: Zeichen aus Dateinamen löschen"sv, "", false, true},
        ItemCase{"kappvorn", code::länge8, "länge8.log"sv,
                 "Aktion: Dateinamen auf 8 Zeichen (vorne kürzen)"sv, "...Datei 8.3", true, false},
        ItemCase{"kapphinten", code::länge8, "länge8.log"sv,
                 "Aktion: Dateinamen auf 8 Zeichen (hinten kürzen)"sv, "Datei... 8.3", true, false},
        ItemCase{"properfunktion", code::properfunktion, "",
                 "Aktion: Ersten Buchstaben Groß Schreiben"sv, "Datei Name", true, false},
        ItemCase{"nummervorn", code::zahlen_vorne, "zahldavor.log",
                 "Aktion: Dateinamen vorne durchnummerieren", "", true, true}));

// The silencer is global, not per item: choosing "anhaengen" twice also keeps "davor", "kappvorn"
// and "leerzeich" quiet, which leaves the count at one.
TEST_F(ActionMenu, ReChoosingACheckedItemSilencesEveryWarningUntilTheNextRun) {
    g.warn_an = 1;
    view.expect_message(warning_text("angehängt.log"sv));
    choose("anhaengen");
    choose("anhaengen");  // checked already: no warning, and the silencer is set
    EXPECT_EQ(g.keine_warnung, 1);
    choose("davor");
    choose("kappvorn");
    choose("leerzeich");
    EXPECT_EQ(view.messages.size(), 1u);

    // Start needs a folder to work on; the click is what resets the silencer.
    show_folder();
    ui::cmdstart_Click(f);
    EXPECT_EQ(g.keine_warnung, 0);
    view.expect_message(warning_text("davor.log"));
    // "davor" lost its mark when "kappvorn" was chosen, so this counts as a fresh choice and warns
    // again.
    choose("davor");
    EXPECT_EQ(view.messages.size(), 2u);
}

// The second choice finds the item already marked, so it sets the silencer instead of warning.
TEST_F(ActionMenu, AShorteningItemChosenTwiceWarnsTheFirstTimeOnly) {
    g.warn_an = 1;
    view.expect_message(warning_text("länge8.log"sv));
    choose("kappvorn");
    choose("kappvorn");
    EXPECT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(g.keine_warnung, 1);
}

TEST_F(ActionMenu, WithWarningsOffNoItemWarns) {
    g.warn_an = 0;
    // All items run one after another on the same window, so marks and texts of earlier ones are
    // still in place when the next handler starts.
    for (const auto& [name, handler] : items()) handler(f, d);
    EXPECT_TRUE(view.messages.empty());  // the scripted view fails on any message
}

// A sequence of choices and the marks left at the end, listed in the order checked() returns them.
struct MarkCase {
    const char* label;
    Names choices;
    Names checked;
};

class Marks : public ActionMenu, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(Marks, OneMarkPerGroupTheLastChosen) {
    for (const auto& name : GetParam().choices) choose(name);
    EXPECT_EQ(checked(), GetParam().checked);
}

// The two groups affect each other in one direction only. "kapphinten" then "gross" leaves both
// marked, while "davor" then "kappvorn" leaves just "kappvorn".
INSTANTIATE_TEST_SUITE_P(
    Sequences, Marks,
    ::testing::Values(
        MarkCase{"none_at_start", {}, {}},
        MarkCase{"last_of_main_group", {"gross", "loesch", "nummervorn", "klein"}, {"klein"}},
        MarkCase{"main_item_keeps_the_side", {"kapphinten", "gross"}, {"gross", "kapphinten"}},
        MarkCase{"side_clears_the_main_group", {"davor", "kappvorn"}, {"kappvorn"}},
        MarkCase{
            "sides_exclude_each_other", {"kappvorn", "leerzeich", "kapphinten"}, {"kapphinten"}},
        MarkCase{"same_item_again", {"vorhinter", "vorhinter"}, {"vorhinter"}}));

struct MeldungCase {
    const char* label;
    std::string_view modus;
    std::string_view auswahl;
    std::string_view logbuch;
};

class Meldung : public ActionMenu, public ::testing::WithParamInterface<MeldungCase> {};

// Calls meldung directly, without a menu item. The silencer is set beforehand, so reading 0
// afterwards shows that the call cleared it.
TEST_P(Meldung, NamesTheLogbookAndClearsTheSilencer) {
    const MeldungCase& c = GetParam();
    g.auswahl = std::string(c.auswahl);
    f.logbuchname = "normal.log";
    g.keine_warnung = 1;
    view.expect_message(warning_text(c.logbuch));
    meldung(f, std::string(c.modus));
    EXPECT_EQ(f.logbuchname, c.logbuch);
    EXPECT_EQ(g.keine_warnung, 0);
}

// The subfolder selection takes precedence over the action code: länge8 gives
// "Unterverzeichnis.log" there, not its own "länge8.log". Outside that mode, a code without a log
// name of its own keeps "normal.log".
INSTANTIATE_TEST_SUITE_P(
    Modes, Meldung,
    ::testing::Values(MeldungCase{"vorhinter", code::vorhinter, engine::auswahl_code::verzeichnis,
                                  "vornhinten.log"},
                      MeldungCase{"other_code_keeps_the_name", code::grossbuchstaben,
                                  engine::auswahl_code::endung, "normal.log"},
                      MeldungCase{"subfolder_laenge8", code::länge8,
                                  engine::auswahl_code::unterverzeichnis, "Unterverzeichnis.log"},
                      MeldungCase{"subfolder_other_code", "x",
                                  engine::auswahl_code::unterverzeichnis, "Unterverzeichnis.log"}));

TEST_F(ActionMenu, ShorteningItemsBringTheStatisticsBack) {
    // Every control starts in the opposite of its expected state, so each check depends on the
    // handler having changed it.
    for (Label* l : {&f.Label1, &f.Label2, &f.xvony, &f.Label4}) l->visible = false;
    f.listfehler.visible = false;
    f.lblunterverz.visible = true;
    choose("kapphinten");
    for (Label* l : {&f.Label1, &f.Label2, &f.xvony, &f.Label4}) EXPECT_TRUE(l->visible);
    EXPECT_TRUE(f.listfehler.visible);
    EXPECT_FALSE(f.lblunterverz.visible);
}

// The count is set to "12" first, since an empty caption would prove nothing if it had been empty
// all along.
TEST_F(ActionMenu, OpeningTheMenuEmptiesTheChangedCount) {
    f.xvony.caption = "12";
    mnu3_Click(f);
    EXPECT_EQ(f.xvony.caption, "");
}

}  // namespace
}  // namespace ravelin::ui
