#pragma once
// The program-wide state: every variable that the windows, the runs, the journals and the
// settings share. The application owns one; tests make fresh ones. Texts are UTF-8.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/replace/replace_rule.hpp"
#include "host/text/text.hpp"

namespace ravelin::engine {

using namespace std::string_view_literals;

// Action codes, the values of `aktion`.
namespace aktion_code {
inline constexpr std::string_view grossbuchstaben = "grossbuchstaben"sv;
inline constexpr std::string_view kleinbuchstaben = "kleinbuchstaben"sv;
inline constexpr std::string_view leerzeichen = "leerzeichen"sv;
inline constexpr std::string_view vorsetzen = "vorsetzen"sv;
inline constexpr std::string_view anhängen = "anhängen"sv;
inline constexpr std::string_view vorhinter = "vorhinter"sv;
inline constexpr std::string_view löschalles = "löschalles"sv;
inline constexpr std::string_view löscheinsvorne = "löscheinsvorne"sv;
inline constexpr std::string_view löscheinshinten = "löscheinshinten"sv;
inline constexpr std::string_view löschvornhinten = "löschvornhinten"sv;
inline constexpr std::string_view properfunktion = "properfunktion"sv;
inline constexpr std::string_view zahlen_vorne = "zahlen vorne"sv;
inline constexpr std::string_view länge8 = "länge8"sv;
// "Suchen und Ersetzen": its rule is chosen in its own dialog.
inline constexpr std::string_view ersetzen = "ersetzen";
// Set by the delete menu item until the input dialog picks one of the four delete codes.
inline constexpr std::string_view löschen = "löschen"sv;

// The thirteen codes that have a rule, in the order of the action table (engine/actions.hpp).
inline constexpr std::array<std::string_view, 13> all = {
    grossbuchstaben, kleinbuchstaben, leerzeichen,    vorsetzen,       anhängen,
    vorhinter,       löschalles,      löscheinsvorne, löscheinshinten, löschvornhinten,
    properfunktion,  zahlen_vorne,    länge8,
};
}  // namespace aktion_code

// Selection modes, the values of `auswahl`.
namespace auswahl_code {
inline constexpr std::string_view verzeichnis = "verzeichnis"sv;
inline constexpr std::string_view endung = "endung"sv;
inline constexpr std::string_view manuell = "manuell"sv;
inline constexpr std::string_view unterverzeichnis = "unterverzeichnis"sv;
}  // namespace auswahl_code

// A flag is a byte that counts as on only when it holds 1.
[[nodiscard]] constexpr bool on(uint8_t flag) {
    return flag == 1;
}

// The action parameters the input dialog writes. The window keeps them in Global; a run takes
// them in its ActionParams (engine/rules.hpp).
struct DialogParams {
    std::string zeichen_davor;
    std::string zeichen_dahinter;
    std::string zeichen_loesch;
    int16_t anzahl_vorne = 0;
    int16_t anzahl_hinten = 0;
    double startzahl = 0;
};

// The program-wide state; the action parameters the input dialog writes are its DialogParams.
struct Global : DialogParams {
    // Settings, modes and program facts.
    std::string programmpfad;  // the program's folder, ending in the separator
    std::string data_folder;   // the folder of the data files (sounds, help file, pictures)
    // The settings file's folder, ending in the separator; "" for programmpfad. An installed
    // program keeps its settings apart from its journals (host/program_folders.hpp).
    std::string settings_folder;
    std::string programmname;  // the program file's name without extension
    std::string aktion;
    std::string auswahl;
    uint8_t warn_an = 0;
    uint8_t keine_warnung = 0;
    uint8_t logbuch_an = 0;
    uint8_t log_autoloesch = 0;
    uint8_t klang_an = 0;
    std::string fensterposition;
    int16_t fenster_links = 0;
    int16_t fenster_oben = 0;
    int16_t altpos_links = 0;
    int16_t altpos_oben = 0;
    std::string startordner;
    uint8_t startmeldung_an = 0;
    std::array<std::string, 21> endungen{};
    int16_t endungen_anzahl = 0;
    std::string stop_ergebnis;

    // The rule of "Suchen und Ersetzen", written by its dialog (not kept in the settings file).
    replace::ReplaceRule ersetzen_regel;

    // The folder the browser shows, ending in the separator: where a run starts.
    std::string ordnerpfad;
};

class View;
}  // namespace ravelin::engine

namespace ravelin::journal {
class Logbooks;
}  // namespace ravelin::journal

namespace ravelin::engine {

// Sound flag word of the sound routine: the text names a file.
inline constexpr uint32_t SND_FILENAME = 0x20000;
inline constexpr uint32_t SND_ASYNC = 0x0001;
inline constexpr uint32_t SND_NODEFAULT = 0x0002;

// Plays a sound file and returns at once; a missing or unplayable file plays nothing. Callers
// test `klang_an` first and build `datei` as `data_folder` & file name; `play_own_sound` does both.
bool klang_spielen(View& view, const std::string& datei, uint32_t art);

// Plays one of the program's own sounds (a file name in the program's folder) while sounds are
// on.
void play_own_sound(const Global& g, View& view, std::string_view datei);

struct RunState;
class Messages;

// Writes one logbook entry for the file in hand: `altname` and neu, with the date and the time,
// which are left in `log_datum` and `log_zeit`. A failure is told through messages; the run goes
// on.
void log_schreiben(RunState& st, journal::Logbooks& logbooks, Messages& messages,
                   const std::string& logbuch, const std::string& neu);

}  // namespace ravelin::engine
