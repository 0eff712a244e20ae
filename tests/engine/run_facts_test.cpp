// What the history keeps of a run as it starts: the action as its menu names it (the four
// delete actions, picked in the dialog, by their codes), the texts it was given, the mode as its
// menu names it. The history window shows these, and the history's files keep them.

#include <gtest/gtest.h>

#include <string>

#include "engine/history_steps.hpp"
#include "host/text/text.hpp"
#include "testing/named_rows.hpp"

namespace ravelin::engine {
namespace {

using namespace std::string_view_literals;

struct FactsCase {
    const char* label;
    std::string_view aktion;
    std::string_view auswahl;
    const char* action;  // UTF-8
    const char* texts;   // UTF-8
    const char* mode;    // UTF-8
};

const FactsCase kCases[] = {
    {"upper_case", aktion_code::grossbuchstaben, auswahl_code::verzeichnis, "Grossbuchstaben", "",
     "gesamtes Verzeichnis"},
    {"prefix", aktion_code::vorsetzen, auswahl_code::endung, "Zeichen davorsetzen", "vor",
     "bestimmte Endungen"},
    {"both", aktion_code::vorhinter, auswahl_code::manuell, "Zeichen davor und dahinter",
     "vor / nach", "manuelle Auswahl"},
    {"append", aktion_code::anhängen, auswahl_code::unterverzeichnis, "Zeichen anhängen", "nach",
     "ges.Verzeichnis mit Unterverzeichnisse"},
    {"delete_all", aktion_code::löschalles, auswahl_code::verzeichnis, "löschalles", "",
     "gesamtes Verzeichnis"},
    {"delete_front", aktion_code::löscheinsvorne, auswahl_code::verzeichnis, "löscheinsvorne", "",
     "gesamtes Verzeichnis"},
    {"shorten", aktion_code::länge8, auswahl_code::verzeichnis, "Länge auf 8 Zeichen", "",
     "gesamtes Verzeichnis"},
    {"replace", aktion_code::ersetzen, auswahl_code::verzeichnis, "Suchen und Ersetzen…",
     "alt / neu", "gesamtes Verzeichnis"},
};

class RunFacts : public ::testing::TestWithParam<FactsCase> {};

TEST_P(RunFacts, NameTheRunAsTheHistoryHasAlwaysKeptIt) {
    const FactsCase& c = GetParam();
    ActionParams params;
    params.zeichen_davor = "vor";
    params.zeichen_dahinter = "nach";
    params.zeichen_loesch = "weg";
    params.ersetzen.suchen = "alt";
    params.ersetzen.durch = "neu";
    host::LocalDateTime when{};
    when.year = 2026;
    when.month = 12;
    when.day = 5;
    when.hour = 7;
    when.minute = 3;
    when.second = 9;
    const journal::RunFacts facts = run_facts(c.aktion, c.auswahl, params, "/Mappe/", when);
    EXPECT_EQ(facts.when, "05.12.2026 07:03:09");
    EXPECT_EQ(std::string(facts.action), c.action);
    EXPECT_EQ(std::string(facts.texts), c.texts);
    EXPECT_EQ(facts.folder, "/Mappe/");
    EXPECT_EQ(std::string(facts.mode), c.mode);
}

INSTANTIATE_TEST_SUITE_P(Actions, RunFacts, ::testing::ValuesIn(kCases), testing::row_name);

}  // namespace
}  // namespace ravelin::engine
