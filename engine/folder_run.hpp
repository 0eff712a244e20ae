#pragma once
// The folder run: applies the current action to the selected files of the folder shown, in
// list order.

#include <string_view>
#include <vector>

#include "engine/listed_file.hpp"
#include "engine/run_context.hpp"

namespace ravelin::engine {

// Renames the selected entries of the run's list (ctx.input.files) by its action.
// A journal that cannot be written ends the run: a rename after that point could not be undone.
[[nodiscard]] RunReport folder_run(RunContext& ctx);

// The logbook an action writes to in the folder modes, or "" for none.
[[nodiscard]] std::string_view logbook_of_action(std::string_view aktion);

}  // namespace ravelin::engine
