// What the history window shows of a run's action: its menu item, and the texts its dialog
// asked for.

#include <gtest/gtest.h>

#include <string>

#include "engine/global.hpp"
#include "host/text/text.hpp"
#include "testing/frm2_fixture.hpp"
#include "ui/history.hpp"

namespace ravelin::ui {
namespace {

namespace a = engine::aktion_code;
using namespace std::string_view_literals;

// The texts are put into the settings whether or not the action uses them; shown is the complete
// text expected in the history row.
struct FactsCase {
    const char* name;
    std::string_view aktion;
    const char* davor;
    const char* dahinter;
    const char* suchen;
    const char* durch;
    std::string shown;  // Windows-1252
};

// GoogleTest finds this overload by the argument's type and prints the row's name in place of its
// raw bytes.
void PrintTo(const FactsCase& c, std::ostream* os) {
    *os << c.name;
}

// Builds the expected text from caption and dialog texts: "Zeichen davorsetzen" and "v_" give
// Zeichen davorsetzen „v_“.
std::string quoted(std::string_view caption, std::string_view texts) {
    return host::cat(caption, " „", texts, "“");
}

class HistoryFacts : public testing::Frm2Fixture, public ::testing::WithParamInterface<FactsCase> {
  protected:
    // Supplies two files for the runs to work on; alpha.txt is the one the replace row's search
    // text matches.
    HistoryFacts() {
        g.logbuch_an = 0;
        g.klang_an = 0;
        view.fail_on_unexpected = false;
        dir.touch("alpha.txt", "a");
        dir.touch("beta.txt", "b");
    }
};

// Runs the row's action, then a second one, and reads the first back from the history window.
TEST_P(HistoryFacts, TheRowNamesTheMenuItemAndTheDialogsTexts) {
    const FactsCase& c = GetParam();
    g.zeichen_davor = c.davor;
    g.zeichen_dahinter = c.dahinter;
    g.startzahl = 1;
    g.ersetzen_regel.suchen = c.suchen;
    g.ersetzen_regel.durch = c.durch;
    start(c.aktion);
    start(a::kleinbuchstaben);  // the run before goes into the history

    HistoryWindow w;
    history_window_Load(f, w);
    // Has to be an ASSERT: with fewer rows the access to index 1 below would be out of range. The
    // earlier of the two runs is expected there.
    ASSERT_EQ(w.rows.size(), 2u);
    EXPECT_EQ(w.rows[1].action, c.shown);
}

// Numbering shows its caption alone, without the start number. The capitals row sets "x" and "y"
// although its action asks for no text, so neither may appear. The names become part of the test
// names and must therefore be unique and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Actions, HistoryFacts,
    ::testing::Values(FactsCase{"prefix", a::vorsetzen, "v_", "", "", "",
                                quoted("Zeichen davorsetzen"sv, "v_")},
                      FactsCase{"prefix_and_append", a::vorhinter, "v_", "_h", "", "",
                                quoted("Zeichen davor und dahinter"sv, "v_ / _h")},
                      FactsCase{"numbering", a::zahlen_vorne, "", "", "", "",
                                std::string("vorne durchnumerieren"sv)},
                      FactsCase{"replace", a::ersetzen, "", "", "alpha", "gamma",
                                quoted("Suchen und Ersetzen…"sv, "alpha / gamma")},
                      FactsCase{"capitals", a::grossbuchstaben, "x", "y", "", "",
                                std::string("Grossbuchstaben")}),
    [](const ::testing::TestParamInfo<FactsCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace ravelin::ui
