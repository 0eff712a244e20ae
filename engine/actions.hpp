#pragma once
// What each action is: its code (kept in the settings file, the logbook and the texts), the
// logbook the folder modes write it to, what the tree walk does with it, the input dialog it
// asks for and the logbook its warning names. A run parses the code once into an Action and
// looks everything else up here; the menu and the dialog look their code up.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/global.hpp"
#include "journal/program_files.hpp"

namespace ravelin::engine {

// The actions, in the order of their codes below.
enum class Action : uint8_t {
    upper_case,         // "grossbuchstaben"
    lower_case,         // "kleinbuchstaben"
    no_blanks,          // "leerzeichen"
    prefix,             // "vorsetzen"
    append,             // "anhängen"
    prefix_and_append,  // "vorhinter"
    delete_all,         // "löschalles"
    delete_front,       // "löscheinsvorne"
    delete_back,        // "löscheinshinten"
    delete_both,        // "löschvornhinten"
    word_capitals,      // "properfunktion"
    number_front,       // "zahlen vorne"
    shorten8,           // "länge8"
    replace,            // "ersetzen"
};

// What the tree walk does with an action.
enum class WalkRule : uint8_t {
    none,        // the walk renames nothing (the delete actions are not offered there)
    whole_path,  // a case rule over the folder part and the name; the folder is renamed too
    name,        // a rule over the name alone; folders keep their names
    chain,       // the walk only finds the chain; a chain pass renames
};

// What the input dialog asks for when the menu chooses an action.
enum class InputDialog : uint8_t {
    none,            // no dialog: the action starts as chosen
    front,           // the characters put before the name
    back,            // the characters appended to the name
    front_and_back,  // both
    start_number,    // the first number, digits only
    delete_choice,   // which characters to delete, and where: it picks one of the delete actions
    replace,         // the dialog "Suchen und Ersetzen" (a dialog of its own, not the input dialog)
};

struct ActionInfo {
    Action action;
    std::string_view code;
    // The logbook of the folder modes, "" for none.
    std::string_view logbook;
    WalkRule walk;
    InputDialog dialog = InputDialog::none;
    // The logbook the menu's warning names, "" for an action chosen without a warning. The four
    // delete actions are chosen in the dialog, not in the menu: their warning is the menu code's.
    std::string_view warning = {};
};

inline constexpr std::array<ActionInfo, 14> kActions = {{
    {Action::upper_case, aktion_code::grossbuchstaben, {}, WalkRule::whole_path},
    {Action::lower_case, aktion_code::kleinbuchstaben, {}, WalkRule::whole_path},
    {Action::no_blanks, aktion_code::leerzeichen, program_files::logbuch::leerzeichen,
     WalkRule::name, InputDialog::none, program_files::logbuch::leerzeichen},
    {Action::prefix, aktion_code::vorsetzen, program_files::logbuch::davor, WalkRule::name,
     InputDialog::front, program_files::logbuch::davor},
    {Action::append, aktion_code::anhängen, program_files::logbuch::angehängt, WalkRule::name,
     InputDialog::back, program_files::logbuch::angehängt},
    {Action::prefix_and_append, aktion_code::vorhinter, program_files::logbuch::vornhinten,
     WalkRule::name, InputDialog::front_and_back, program_files::logbuch::vornhinten},
    {Action::delete_all, aktion_code::löschalles, program_files::logbuch::löschen, WalkRule::none},
    {Action::delete_front, aktion_code::löscheinsvorne, program_files::logbuch::löschen,
     WalkRule::none},
    {Action::delete_back, aktion_code::löscheinshinten, program_files::logbuch::löschen,
     WalkRule::none},
    {Action::delete_both, aktion_code::löschvornhinten, program_files::logbuch::löschen,
     WalkRule::none},
    {Action::word_capitals, aktion_code::properfunktion, program_files::logbuch::normal,
     WalkRule::whole_path},
    {Action::number_front, aktion_code::zahlen_vorne, program_files::logbuch::zahldavor,
     WalkRule::chain, InputDialog::start_number, program_files::logbuch::zahldavor},
    // The folder modes keep no logbook of the shortening; its warning names one all the same.
    {Action::shorten8,
     aktion_code::länge8,
     {},
     WalkRule::chain,
     InputDialog::none,
     program_files::logbuch::länge8},
    {Action::replace, aktion_code::ersetzen, program_files::logbuch::ersetzen, WalkRule::name,
     InputDialog::replace, program_files::logbuch::ersetzen},
}};

// The action of a code; none for a code without a rule ("löschen" included).
[[nodiscard]] constexpr std::optional<Action> parse_action(std::string_view code) {
    for (const ActionInfo& a : kActions)
        if (a.code == code) return a.action;
    return std::nullopt;
}

[[nodiscard]] constexpr const ActionInfo& info(Action a) {
    return kActions[static_cast<std::size_t>(a)];
}

// What the menu and the input dialog know of a code.
// Whether the code names one of the four delete actions, which the input dialog of the menu's
// code "löschen" picks (and which the tree mode does not offer).
[[nodiscard]] constexpr bool is_delete_action(std::string_view code) {
    const std::optional<Action> a = parse_action(code);
    return a == Action::delete_all || a == Action::delete_front || a == Action::delete_back ||
           a == Action::delete_both;
}

struct MenuInfo {
    InputDialog dialog = InputDialog::none;
    std::string_view warning = {};
};

// The menu's code "löschen" stands until the dialog picks one of the four delete actions.
inline constexpr MenuInfo kDeleteChoice = {InputDialog::delete_choice,
                                           program_files::logbuch::löschen};

[[nodiscard]] constexpr MenuInfo menu_info(std::string_view code) {
    if (code == aktion_code::löschen) return kDeleteChoice;
    const std::optional<Action> a = parse_action(code);
    if (!a) return {};
    return {info(*a).dialog, info(*a).warning};
}

}  // namespace ravelin::engine
