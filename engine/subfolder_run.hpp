#pragma once
// The Start button in the mode "unterverzeichnis": the current folder with all its subfolders.
// The walk renames the files of the tree at once; numbering and shortening instead work through
// the chain of folders from the browser's folder down to the deepest one that holds a file.

#include <string>

#include "engine/run_context.hpp"

namespace ravelin::engine {

// The subfolder branch of the Start handler, after its opening steps. The report's end_folder
// is the folder the browser is to end on.
[[nodiscard]] RunReport tree_run(RunContext& ctx);

// Walks a folder depth-first and treats every file of the tree as the action requires; files
// it had to leave are added to the report. False when the undo journal could not be written or
// the program is ending: then nothing further is renamed.
bool GetAllFiles(RunContext& ctx, RunReport& report, std::string& directory,
                 const std::string& mask);

// Sets proper_ziel to the folder part of the longest new path in the undo journal.
void alter_ordner(RunContext& ctx);

// The chain passes: numbering across the chain, shortening name parts to eight characters.
void unter_nummer(RunContext& ctx, RunReport& report);
void unter_kapp(RunContext& ctx, RunReport& report);

}  // namespace ravelin::engine
