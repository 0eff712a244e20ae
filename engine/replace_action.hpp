#pragma once
/// \file
/// The action "Suchen und Ersetzen" in a run (the folder run and the tree walk alike): its rule
/// compiled once for the run, the counter that counts the files taking part in the order the
/// run meets them, the file's metadata asked of the file system only when the replacement uses
/// it and the search finds something, and the rule's reasons as the run's reasons for a file
/// not done, so that the plan and the run name them alike.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/outcome.hpp"
#include "engine/replace/replace_rule.hpp"
#include "engine/rules.hpp"
#include "host/file_system.hpp"

namespace ravelin::engine {

// The run's reason for a file the rule refused with this text (one of replace::reasons).
[[nodiscard]] NotDoneReason replace_reason(std::string_view text);
// The text of such a reason; "" for every other reason.
[[nodiscard]] std::string_view replace_reason_text(NotDoneReason reason);

// The own name of a folder (ending in the separator or not): "" for the root.
[[nodiscard]] std::string_view folder_own_name(std::string_view folder);

class ReplaceNamer {
  public:
    explicit ReplaceNamer(const replace::ReplaceRule& rule);

    // Why the rule cannot be used (the dialog and the batch mode never start such a run): then
    // every file is refused.
    [[nodiscard]] const std::optional<replace::RuleError>& error() const { return made_.error; }

    struct Named {
        RuleVerdict outcome = RuleVerdict::skip;     // rename, skip (nothing to change) or failure
        std::string new_name;                        // for rename: without folder
        NotDoneReason reason = NotDoneReason::none;  // for failure
    };
    // The next file of the run: its folder (ending in the separator) and its name. The counter
    // steps on for each file the search finds something in (with an empty search, every file).
    [[nodiscard]] Named next(host::FileSystem& fs, std::string_view folder, std::string_view name);

  private:
    replace::CompiledRule::Made made_;
    std::size_t taken_ = 0;  // files taking part so far
    std::string path_;
};

}  // namespace ravelin::engine
