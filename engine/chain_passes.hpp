#pragma once
// The chain passes of the mode "unterverzeichnis": numbering across the chain of folders from
// the browser's folder down to the deepest one holding a file, and shortening the name parts
// there to eight characters. Each pass moves the browser to each chain folder in turn.

#include "engine/run_context.hpp"

namespace ravelin::engine {

void unter_nummer(RunContext& ctx, RunReport& report);
void unter_kapp(RunContext& ctx, RunReport& report);

// Sets proper_ziel to the folder part of the longest new path in the undo journal.
void alter_ordner(RunContext& ctx);

}  // namespace ravelin::engine
