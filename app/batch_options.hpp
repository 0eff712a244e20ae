#pragma once
// The batch mode's command line: `ravelin --aktion CODE [...] ORDNER`, `ravelin --aktion CODE
// [...] DATEI...` (only those files take part; all in one folder, neither --muster nor
// --unterordner) and `ravelin --rueckgaengig`. The texts follow the input dialog's rules (at most 5
// characters, no double quote, no separator; the start number digits only, at most 3), and every
// code takes only the options its menu item and the dialog ask for. Each refusal has its own German
// message.
//
//   code                      options
//   grossbuchstaben, kleinbuchstaben, leerzeichen, properfunktion     none
//   vorsetzen                 --davor TEXT
//   anhängen                  --dahinter TEXT
//   vorhinter                 --davor TEXT --dahinter TEXT
//   löschalles                --loeschen TEXT
//   löscheinsvorne            --davor TEXT or --vorne N
//   löscheinshinten           --dahinter TEXT or --hinten N
//   löschvornhinten           (--davor TEXT or --vorne N) and (--dahinter TEXT or --hinten N)
//   zahlen vorne              --startzahl N
//   länge8                    --kuerzen vorne|hinten
//   ersetzen                  --durch TEXT [--suchen TEXT] [--regex] [--gross-klein]
//                             [--mit-endung] [--zaehler-start N] [--zaehler-schritt N]
// and every code --muster MUSTER or --unterordner (not both; the delete codes not with
// --unterordner, whose menu has no delete item), and --vorschau; every code and --rueckgaengig
// --null.
//
// --vorne N and --hinten N stand for N "*" placeholders typed into the dialog's box: the run
// cuts N characters at that end (1 to 5, as the box holds five). A "*" in the text of a delete
// code at an end is refused for that reason; --loeschen takes it literally, as the dialog does.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/rules.hpp"

namespace ravelin::app {

struct BatchRequest {
    enum class Kind : uint8_t { run, undo };
    Kind kind = Kind::run;
    std::string action_code;  // the code as the program spells it
    // Texts as given; a delete end given as a count holds that many "*".
    std::optional<std::string> before_text;
    std::optional<std::string> after_text;
    std::optional<std::string> delete_text;
    std::optional<double> start_number;  // the first number of "zahlen vorne"
    engine::ShortenSide shorten = engine::ShortenSide::none;
    // "ersetzen": the rule, checked (it compiles).
    std::optional<engine::replace::ReplaceRule> replace_rule;
    std::optional<std::string> pattern;
    bool whole_tree = false;
    bool preview = false;
    bool readable_part = false;  // with undo: a damaged journal taken back as far as it is readable
    bool null = false;           // NUL-separated records instead of lines (run and undo)
    std::string folder;          // as given (UTF-8); for files, their folder
    // Files given instead of a folder (full paths, UTF-8): only they take part, as a manual
    // selection in their folder, which must be the same for all.
    std::vector<std::string> files;
};

// True when the arguments ask for the batch mode (before a "--").
[[nodiscard]] bool asks_for_batch(const std::vector<std::string>& args);

// Parses the batch mode's arguments (those after the program's name). False with a German
// message (UTF-8, starting "ravelin: ") for a wrong one.
[[nodiscard]] bool parse_batch(const std::vector<std::string>& args, BatchRequest& out,
                               std::string& message);

// The code for a spelling given on the command line (UTF-8): the program's own, or with ae, oe,
// ue for the umlauts, "zahlen-vorne" for "zahlen vorne". "" when there is none.
[[nodiscard]] std::string action_code_of(const std::string& spelling);

// The batch options' part of the usage text, German, UTF-8.
[[nodiscard]] std::string batch_usage_text();

}  // namespace ravelin::app
