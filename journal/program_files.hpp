#pragma once
// The names of the files the program itself keeps in its folder: the undo journal, the marker
// against a second running copy, the settings file and the logbooks. One home for every layer
// that needs them.

#include <array>
#include <string>
#include <string_view>

#include "host/text/text.hpp"

namespace ravelin::program_files {

using namespace std::string_view_literals;

inline constexpr std::string_view undo_journal = "undo.log";
// The journal's name in capitals, as the journal is also recognised.
inline constexpr std::string_view undo_journal_upper = "UNDO.LOG";
// The journal without its refused records, made beside it before it takes the journal's place.
inline constexpr std::string_view clean_journal = "undo.neu";
inline constexpr std::string_view marker = "gestartet.ktr";
// The folder beside the journal that keeps the journals of earlier runs.
inline constexpr std::string_view history_folder = "verlauf";
inline constexpr std::string_view settings_extension = ".ini";
// The last rules of "Suchen und Ersetzen", beside the settings file.
inline constexpr std::string_view replace_rules = "ersetzen.txt";

// The settings file's name for a program name.
[[nodiscard]] inline std::string settings(std::string_view programmname) {
    return host::cat(programmname, settings_extension);
}

namespace logbuch {
inline constexpr std::string_view leerzeichen = "leerzeichen.log"sv;
inline constexpr std::string_view davor = "davor.log"sv;
inline constexpr std::string_view angehängt = "angehängt.log"sv;
inline constexpr std::string_view löschen = "löschen.log"sv;
inline constexpr std::string_view vornhinten = "vornhinten.log"sv;
inline constexpr std::string_view normal = "normal.log"sv;
inline constexpr std::string_view unterverzeichnis = "unterverzeichnis.log"sv;
inline constexpr std::string_view zahldavor = "zahldavor.log"sv;
inline constexpr std::string_view länge8 = "länge8.log"sv;

// The logbook of "Suchen und Ersetzen": made on its first entry, not by the start-up.
inline constexpr std::string_view ersetzen = "ersetzen.log";

// The order in which the start-up creates missing logbooks.
inline constexpr std::array<std::string_view, 9> all = {
    leerzeichen, davor, angehängt, löschen, vornhinten, normal, unterverzeichnis, zahldavor, länge8,
};
}  // namespace logbuch

// The data files the program reads: sounds, help file, pictures.
inline constexpr std::array<std::string_view, 10> data_files = {
    "welcome.wav",  "bye.wav", "start.wav",   "fertig.wav",  "undo.wav",
    "activate.wav", "ok.wav",  "ravelin.hlp", "thumbup.wmf", "contract.wmf",
};

[[nodiscard]] inline bool is_data_file(std::string_view name) {
    for (const std::string_view d : data_files)
        if (host::utf8::equal_ignoring_case(name, d)) return true;
    return false;
}

// Whether a name in the program's folder is one of the program's own files there: the
// executable, its data files, and the files it writes.
[[nodiscard]] inline bool is_own_file(std::string_view name, std::string_view programmname) {
    if (host::utf8::equal_ignoring_case(name, programmname)) return true;
    if (is_data_file(name)) return true;
    if (host::utf8::equal_ignoring_case(name, undo_journal)) return true;
    if (host::utf8::equal_ignoring_case(name, marker)) return true;
    if (host::utf8::equal_ignoring_case(name, clean_journal)) return true;
    if (host::utf8::equal_ignoring_case(name, history_folder)) return true;
    if (host::utf8::equal_ignoring_case(name, settings(programmname))) return true;
    if (host::utf8::equal_ignoring_case(name, replace_rules)) return true;
    for (const std::string_view l : logbuch::all)
        if (host::utf8::equal_ignoring_case(name, l)) return true;
    return host::utf8::equal_ignoring_case(name, logbuch::ersetzen);
}

}  // namespace ravelin::program_files
