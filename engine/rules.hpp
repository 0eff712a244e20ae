#pragma once
// How the new name of one file is formed from its old name. The rules touch no file and read
// only what they are handed: the name, its place in the list, the action's parameters and the
// shortening side.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/actions.hpp"
#include "engine/global.hpp"

namespace ravelin::engine {

struct Global;

// Name part and extension. The extension, dot included, is split off only when a dot stands
// fourth or fifth from the end.
struct NameSplit {
    std::string namensteil;
    std::string dateiendung;
};
[[nodiscard]] NameSplit endung_abtrennen(std::string_view name);

// First letter of each word capital, every other letter small, then leading and trailing
// blanks removed.
[[nodiscard]] std::string proper_text(std::string_view text);

// Decimal text of v, filled with leading zeros to the width that the sum s selects:
// 4 digits above 1000, 3 from 100 to 1000, 2 below 100. A longer text is not cut.
[[nodiscard]] std::string nummer_text(double v, double s);

// Which end of a name part "länge8" cuts: the check marks of "vorne abkürzen" and
// "hinten abkürzen".
enum class ShortenSide : uint8_t { none, front, back };

// What a rule reads besides the name: the input dialog's parameters, the shortening side and the
// rule of "Suchen und Ersetzen".
struct ActionParams : DialogParams {
    ShortenSide side = ShortenSide::none;
    replace::ReplaceRule ersetzen;  // "ersetzen": the rule of its dialog
};
[[nodiscard]] ActionParams action_params(const Global& g, ShortenSide side);

struct RuleInput {
    std::string_view name;        // the file's name as listed, without folder
    std::string_view ordnerpfad;  // its folder, ending in the separator ("properfunktion" only)
    int32_t position = 0;         // place in the list, 0 for the first item, selected or not
    int32_t count = 0;            // number of items in the list
};

// What a rule says of a file: the verdict the run acts on.
enum class RuleVerdict : uint8_t {
    rename,   // rename to new_name (which may equal the old name)
    skip,     // the file keeps its name; no rename is requested
    failure,  // the file is listed as not processed
    unknown,  // the action code has no rule
};

struct RuleResult {
    RuleVerdict outcome = RuleVerdict::unknown;
    // The new name without folder; for "properfunktion" the new full path.
    std::string new_name;
    // "leerzeichen": the name held a blank; "löschalles": something was deleted.
    bool treffer = false;
};

// The rule of one action, for the folder modes.
[[nodiscard]] RuleResult apply_rule(Action action, const RuleInput& input,
                                    const ActionParams& params);
// The same by its code; a code without a rule gives RuleVerdict::unknown.
[[nodiscard]] RuleResult apply_rule(std::string_view aktion, const RuleInput& input,
                                    const ActionParams& params);

// The tree walk's rule: the new full path of a file of the folder directory (ending in the
// separator), or "" when the walk leaves the file alone. Where it differs from the folder rule:
// - the case rules treat the whole path, so that the journal's new path names the folders the
//   walk renames in the same spelling;
// - "properfunktion" treats folder part and name separately (walk_proper);
// - "anhängen" and "vorhinter" leave a name alone that already ends with the text
//   (walk_append);
// - the delete actions are not offered in this mode and rename nothing; the chain actions
//   rename nothing in the walk (their passes use the folder rules).
[[nodiscard]] std::string walk_rule(Action action, std::string_view directory,
                                    std::string_view name, const ActionParams& params);

// "properfunktion" in the walk: folder part (already treated) and name separately, so that the
// blanks around the name are trimmed too, as each folder's own name is when it is renamed.
[[nodiscard]] std::string walk_proper(std::string_view ordner_proper, std::string_view name);

// "anhängen" and "vorhinter" in the walk: a name part that already ends with the appended text
// is left alone ("" for it), so that a walk run again over the same tree appends nothing
// twice. The folder rule appends in any case: the user chose each of those files.
[[nodiscard]] std::string walk_append(std::string_view name, std::string_view davor,
                                      std::string_view dahinter);

// The name part cut to eight characters on one side; the rest as it is. The rule of "länge8",
// also used by the shortening pass of the tree mode.
[[nodiscard]] std::string_view cut_to_eight(std::string_view namensteil, ShortenSide side);

// Whether renaming the full path alt to neu would hide the file on this host: the new name
// begins with a dot and the old one did not.
[[nodiscard]] bool would_hide(std::string_view alt, std::string_view neu);

}  // namespace ravelin::engine
