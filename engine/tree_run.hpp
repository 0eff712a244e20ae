#pragma once
// The run of the tree mode ("unterverzeichnis"): the start folder with all its subfolders.
// The walk renames the files of the tree at once; numbering and shortening instead work through
// the chain of folders from the start folder down to the deepest one that holds a file.

#include "engine/chain_passes.hpp"
#include "engine/run_context.hpp"
#include "engine/walk.hpp"

namespace ravelin::engine {

// The tree run (engine::run in the tree mode). The report's end_folder is the folder the run
// ended in: the window's browser ends there.
[[nodiscard]] RunReport tree_run(RunContext& ctx);

}  // namespace ravelin::engine
