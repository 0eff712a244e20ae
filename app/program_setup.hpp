#pragma once
// The program's folders and the settings it starts with, for the window and the batch mode.

#include <string>

#include "engine/global.hpp"
#include "host/program_folders.hpp"

namespace ravelin::app {

// Where the program keeps its files and finds its data files. given_folder (a host path) holds
// both when not empty; else the executable's folder does, or for an installed program the user's
// data folder and share/ravelin/ (host/program_folders.hpp).
[[nodiscard]] host::ProgramFolders choose_program_folders(const std::string& exe_folder,
                                                          const std::string& given_folder);

// A host folder as the program keeps it: ending in '/'.
[[nodiscard]] std::string program_path(const std::string& folder);

// The settings the program starts with: its folders first, which its journals are made with.
[[nodiscard]] engine::Global program_global(const host::ProgramFolders& folders);

}  // namespace ravelin::app
