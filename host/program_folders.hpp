#pragma once
// Where the program's files live. A folder that holds the executable and its data files (a build
// folder, a copy the user unpacked) keeps everything: the data files are read there and the files
// the program writes go there too. An installed program (bin/ beside share/<name>/) reads its data
// files from share/<name>/ and writes into $XDG_DATA_HOME/<name>/ (default
// ~/.local/share/<name>/), never into the install prefix.

#include <string>

namespace ravelin::host {

struct ProgramFolders {
    std::string own;   // settings, journal, logbooks, marker; host path ending in '/'
    std::string data;  // sounds, help file, pictures; host path ending in '/'
    bool installed = false;
};

// Decides from the executable's folder (a host path) whether the program is installed: it is
// when that folder does not hold `probe` (one of the data files) but ../share/<name>/ does.
// xdg_data_home counts only when it is an absolute path, as the XDG rules say; home is the
// user's home folder. Looks at the disk, changes nothing.
[[nodiscard]] ProgramFolders program_folders(const std::string& exe_folder, const std::string& name,
                                             const std::string& probe,
                                             const std::string& xdg_data_home,
                                             const std::string& home);

// The same with XDG_DATA_HOME and HOME from the environment (HOME from the user database when
// unset). When installed, the folder for the program's own files is created (mode 0700 for
// every folder made) if missing; a folder that cannot be made is left for the program's first
// write to report.
[[nodiscard]] ProgramFolders find_program_folders(const std::string& exe_folder,
                                                  const std::string& name,
                                                  const std::string& probe);

}  // namespace ravelin::host
