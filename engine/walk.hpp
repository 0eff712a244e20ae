#pragma once
// The tree walk of the mode "unterverzeichnis": every file of the tree below the start folder
// is treated at once; the case actions also rename the folders below the start folder.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/run_context.hpp"

namespace ravelin::engine {

// Walks a folder depth-first and treats every file of the tree as the action requires; every
// entry it had to leave is added to the report, in the order met. The start folder itself
// keeps its name, as do the program's folder, the data folder and every folder above them; the
// program's own files keep theirs and are listed where the action would change them. A chain
// action renames nothing: the walk finds the deepest folder holding a file and, when asked,
// every folder holding one (with the separator, in the order met).
WalkEnd GetAllFiles(RunContext& ctx, RunReport& report, std::string& directory,
                    const std::string& mask,
                    std::vector<std::string>* folders_with_files = nullptr);

}  // namespace ravelin::engine
