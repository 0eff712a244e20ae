#pragma once
/// \file
/// The live table of the dialog "Suchen und Ersetzen": the plan of the run Start would make with
/// the rule in the dialog, over the window's list (the walk in the tree mode), made within a
/// time budget after every key. Rows are the plan's; what the budget left out is one row "…"
/// and the number of files it stands for.

#include <chrono>
#include <cstddef>
#include <string>

#include "engine/plan.hpp"
#include "engine/replace/replace_rule.hpp"
#include "ui/frm2.hpp"

namespace ravelin::ui {

// The time the table may take after a key.
inline constexpr std::chrono::milliseconds kLiveBudget{100};

struct ReplacePreview {
    engine::Plan plan;
    bool cut = false;          // the budget ran out: the plan holds the first rows only
    std::size_t rest = 0;      // the selected files beyond them (folder mode), 0 when unknown
    std::string counts;        // the counts line, with the rest when cut
    std::string start_folder;  // the tree mode's paths are shown below it; "" in the folder mode
};

// The plan of the rule over the window's list (or tree), cut at the budget: the plan Start
// would make with the action "ersetzen" and this rule (the window's action and rule are as they
// were afterwards). Pending window events go through meanwhile, as for every plan.
[[nodiscard]] ReplacePreview replace_preview(Frm2& f, const engine::replace::ReplaceRule& rule,
                                             std::chrono::milliseconds budget = kLiveBudget);

}  // namespace ravelin::ui
