#pragma once
// The Start button in the mode "unterverzeichnis": the current folder with all its subfolders.
// The walk renames the files of the tree at once; numbering and shortening instead work through
// the chain of folders from the browser's folder down to the deepest one that holds a file.

#include "engine/chain_passes.hpp"
#include "engine/run_context.hpp"
#include "engine/walk.hpp"

namespace ravelin::engine {

// The subfolder branch of the Start handler, after its opening steps. The report's end_folder
// is the folder the browser is to end on.
[[nodiscard]] RunReport tree_run(RunContext& ctx);

}  // namespace ravelin::engine
