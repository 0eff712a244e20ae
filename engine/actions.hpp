#pragma once
// What each action is: its code (kept in the settings file, the logbook and the texts), the
// logbook the folder modes write it to, and what the tree walk does with it. A run parses the
// code once into an Action and looks everything else up here.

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
};

// What the tree walk does with an action.
enum class WalkRule : uint8_t {
    none,        // the walk renames nothing (the delete actions are not offered there)
    whole_path,  // a case rule over the folder part and the name; the folder is renamed too
    name,        // a rule over the name alone; folders keep their names
    chain,       // the walk only finds the chain; a chain pass renames
};

struct ActionInfo {
    Action action;
    std::string_view code;
    // The logbook of the folder modes, "" for none.
    std::string_view logbook;
    WalkRule walk;
};

inline constexpr std::array<ActionInfo, 13> kActions = {{
    {Action::upper_case, aktion_code::grossbuchstaben, {}, WalkRule::whole_path},
    {Action::lower_case, aktion_code::kleinbuchstaben, {}, WalkRule::whole_path},
    {Action::no_blanks, aktion_code::leerzeichen, program_files::logbuch::leerzeichen,
     WalkRule::name},
    {Action::prefix, aktion_code::vorsetzen, program_files::logbuch::davor, WalkRule::name},
    {Action::append, aktion_code::anhängen, program_files::logbuch::angehängt, WalkRule::name},
    {Action::prefix_and_append, aktion_code::vorhinter, program_files::logbuch::vornhinten,
     WalkRule::name},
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
     WalkRule::chain},
    {Action::shorten8, aktion_code::länge8, {}, WalkRule::chain},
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

}  // namespace ravelin::engine
