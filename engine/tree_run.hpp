#pragma once
// The run over a tree (the mode "unterverzeichnis"): the start folder with all its subfolders.
// The walk renames the files of the tree at once; numbering and shortening instead work through
// the chain of folders from the start folder down to the deepest one that holds a file.

#include "engine/chain_passes.hpp"
#include "engine/run_context.hpp"
#include "engine/walk.hpp"

namespace ravelin::engine {

// Runs the action over the tree below the run's start folder, its journal and logbooks begun
// and ended here (the journal of the run before has gone into the history already). The
// report's end_folder is the folder the run ends in: the start folder, the last chain folder a
// pass reached, or the one the word-capital walk chose.
[[nodiscard]] RunReport tree_run(RunContext& ctx);

}  // namespace ravelin::engine
