#pragma once
// The captions of the action and selection menu items, in one home: the window's menus show
// them, and the history keeps them as each run's facts (the window's runs and the batch
// mode's alike).

#include <array>
#include <optional>
#include <string_view>

#include "engine/actions.hpp"
#include "engine/global.hpp"
#include "host/text/text.hpp"

namespace ravelin::engine::caption {

using namespace std::string_view_literals;

inline constexpr std::string_view gross = "&Grossbuchstaben"sv;
inline constexpr std::string_view klein = "&Kleinbuchstaben"sv;
inline constexpr std::string_view anhängen = "Zeichen an&hängen"sv;
inline constexpr std::string_view davor = "Zeichen dav&orsetzen"sv;
inline constexpr std::string_view vorhinter = "Zeichen davor und dah&inter"sv;
inline constexpr std::string_view leerzeich = "&Leerzeichen weg"sv;
inline constexpr std::string_view lösch = "Zeichen l&öschen"sv;
inline constexpr std::string_view länge = "L&änge auf 8 Zeichen"sv;
inline constexpr std::string_view proper = "Ers&ter Buchstabe Groß"sv;
inline constexpr std::string_view nummervorn = "vorne d&urchnumerieren"sv;
inline constexpr std::string_view ersetzen = "Suchen und &Ersetzen…"sv;

inline constexpr std::string_view verzeichnis = "&gesamtes Verzeichnis"sv;
inline constexpr std::string_view endung = "bes&timmte Endungen"sv;
inline constexpr std::string_view manuell = "&manuelle Auswahl"sv;
inline constexpr std::string_view unterverz = "ges.Verzeichnis mit Unterverzeichnisse"sv;

// The caption of the menu item of each action, in the order of engine::Action. The four delete
// actions, which the input dialog picks, have none of their own: the history has always named
// them by their codes, and keeps doing so.
inline constexpr std::array<std::string_view, kActions.size()> kOfAction = {
    gross, klein, leerzeich, davor,  anhängen,   vorhinter, {},
    {},    {},    {},        proper, nummervorn, länge,     ersetzen,
};

// The caption of the menu item that chooses an action code ("" for none).
[[nodiscard]] constexpr std::string_view of_action(std::string_view aktion) {
    if (aktion == aktion_code::löschen) return lösch;
    const std::optional<Action> a = parse_action(aktion);
    return a ? kOfAction[static_cast<std::size_t>(*a)] : std::string_view();
}

// The caption of the menu item that chooses a selection mode ("" for none).
[[nodiscard]] constexpr std::string_view of_selection(std::string_view auswahl) {
    namespace a = auswahl_code;
    if (auswahl == a::verzeichnis) return verzeichnis;
    if (auswahl == a::endung) return endung;
    if (auswahl == a::manuell) return manuell;
    if (auswahl == a::unterverzeichnis) return unterverz;
    return {};
}

}  // namespace ravelin::engine::caption
