#pragma once
// The chain passes of the mode "unterverzeichnis": numbering across the chain of folders from
// the run's start folder down to the deepest one holding a file, and shortening the name parts
// there to eight characters. The rest of the tree is left as it is, and listed.

#include <string>
#include <vector>

#include "engine/run_context.hpp"

namespace ravelin::engine {

// Each pass lists each chain folder once (by the file list's pattern, as the list would show
// it) and tells the window each folder it reaches; worked gets the chain folders it takes, top
// down (none when the numbering pass refuses a chain longer than ten folders).
void unter_nummer(RunContext& ctx, RunReport& report, std::vector<std::string>& worked);
void unter_kapp(RunContext& ctx, RunReport& report, std::vector<std::string>& worked);

// After a pass: every folder of the tree holding a file (as the walk found them, with the
// separator) that the pass did not work through is listed as not done, outside the chain.
void leave_outside_chain(RunContext& ctx, RunReport& report,
                         const std::vector<std::string>& folders_with_files,
                         const std::vector<std::string>& worked);

// Sets proper_ziel to the folder part of the longest new path in the undo journal.
void alter_ordner(RunContext& ctx);

}  // namespace ravelin::engine
