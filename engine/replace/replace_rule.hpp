#pragma once
/// \file
/// The rule of "Suchen und Ersetzen": what to find in a name, what to put in its place, and the
/// new name of one file under it. A rule is checked and made ready once (compile); applying it
/// to a file touches no file: what it needs of the file beyond its name it asks a metadata
/// source, only for the tokens the replacement uses.
///
/// Texts: the rule's texts, the names and the results are program texts, UTF-8, PCRE2's own
/// form; a name that is not valid UTF-8 is matched byte for byte where it is not.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/replace/rule_error.hpp"
#include "host/meta/metadata_source.hpp"

namespace ravelin::engine::replace {

struct ReplaceRule {
    std::string suchen;           // "Suchen": empty means the whole name
    std::string durch;            // "Ersetzen durch", with its tokens
    bool regex = false;           // "regulärer Ausdruck"
    bool gross_klein = false;     // "Groß/klein beachten"
    bool mit_endung = false;      // "mit Endung"
    int64_t zaehler_start = 1;    // "Zähler beginnt bei"
    int64_t zaehler_schritt = 1;  // "Schrittweite"
};

// One file as the rule sees it.
struct FileInput {
    std::string_view name;    // the file's name, without folder
    std::string_view ordner;  // the own name of the file's folder
    int64_t nr = 0;           // the counter's value for this file (CompiledRule::counter_value)
};

enum class ReplaceOutcome : uint8_t {
    rename,     // new_name differs from the old name
    unchanged,  // nothing found, or the new name is the old one: no rename
    refused,    // not done: reason says why ("geht nicht: kein Aufnahmedatum")
};

struct ReplaceResult {
    ReplaceOutcome outcome = ReplaceOutcome::unchanged;
    std::string new_name;  // for rename: the new name, without folder
    std::string reason;    // for refused: the text the preview and the batch show
    bool found = true;     // false: the search found nothing in the name
};

// Which metadata a rule's replacement asks for, so that a caller can tell before it opens a
// file whether it needs to.
struct MetadataUse {
    bool datum = false;     // the modification date
    bool aufnahme = false;  // the photo's recording date
    bool tags = false;      // the song's tags
    [[nodiscard]] bool any() const { return datum || aufnahme || tags; }
};

class CompiledRule {
  public:
    struct Made;
    // Checks the rule's texts and makes it ready. The error names the box and the place.
    [[nodiscard]] static Made compile(const ReplaceRule& rule);

    CompiledRule(CompiledRule&&) noexcept;
    CompiledRule& operator=(CompiledRule&&) noexcept;
    ~CompiledRule();

    // The new name of one file. meta is asked only for what the replacement uses, and only
    // when the search finds something.
    [[nodiscard]] ReplaceResult apply(const FileInput& file, host::meta::MetadataSource& meta);

    // The value of {nr} for the k-th file taking part (0 for the first).
    [[nodiscard]] int64_t counter_value(std::size_t k) const;

    [[nodiscard]] MetadataUse metadata_use() const;

    // Once a search has hit PCRE2's limits, the rule is too costly: every later file is refused
    // at once, and this tells the dialog and the batch mode why (the Suchen box).
    [[nodiscard]] const std::optional<RuleError>& too_costly() const;

  private:
    struct State;
    explicit CompiledRule(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

struct CompiledRule::Made {
    std::optional<CompiledRule> rule;
    std::optional<RuleError> error;
};

// The reasons a file is refused, shown in the preview and by the batch mode.
namespace reasons {
inline constexpr std::string_view kein_datum = "geht nicht: kein Änderungsdatum";
inline constexpr std::string_view kein_aufnahmedatum = "geht nicht: kein Aufnahmedatum";
inline constexpr std::string_view kein_interpret = "geht nicht: kein Interpret";
inline constexpr std::string_view kein_titel = "geht nicht: kein Titel";
inline constexpr std::string_view kein_album = "geht nicht: kein Album";
inline constexpr std::string_view keine_spur = "geht nicht: keine Spurnummer";
inline constexpr std::string_view zu_aufwendig = "geht nicht: Suche zu aufwendig";
inline constexpr std::string_view leer = "geht nicht: neuer Name leer";
inline constexpr std::string_view punktname = "geht nicht: neuer Name . oder ..";
inline constexpr std::string_view schraegstrich = "geht nicht: / im neuen Namen";
inline constexpr std::string_view steuerzeichen = "geht nicht: Steuerzeichen im neuen Namen";
inline constexpr std::string_view zu_lang = "geht nicht: neuer Name länger als 255 Bytes";
}  // namespace reasons

// The check every new name of the rule passes (UTF-8): "" when it may be a name, else the
// reason. Whether the name is free in its folder is the plan's to tell.
[[nodiscard]] std::string_view check_new_name(std::string_view utf8);

}  // namespace ravelin::engine::replace
