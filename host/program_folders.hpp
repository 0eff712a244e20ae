#pragma once
// Where the program's files live. A folder that holds the executable and its data files (a build
// folder, a copy the user unpacked) keeps everything: the data files are read there and the files
// the program writes go there too. An installed program (bin/ beside share/<name>/) reads its data
// files from share/<name>/, keeps its settings file in $XDG_CONFIG_HOME/<name>/ (default
// ~/.config/<name>/) and writes its journals, history and logbooks into $XDG_DATA_HOME/<name>/
// (default ~/.local/share/<name>/), never into the install prefix.

#include <string>

namespace ravelin::host {

struct ProgramFolders {
    std::string own;   // journal, history, logbooks, marker; host path ending in '/'
    std::string data;  // sounds, help file, pictures; host path ending in '/'
    bool installed = false;
    std::string config;  // the settings file's folder, ending in '/'; "" for own
    std::string home;    // the user's home folder, ending in '/'; "" when not known
};

// The settings file's name for a program name.
[[nodiscard]] inline std::string settings_file_name(const std::string& name) {
    return name + ".ini";
}

// Decides from the executable's folder (a host path) whether the program is installed: it is
// when that folder does not hold `probe` (one of the data files) but ../share/<name>/ does.
// xdg_data_home and xdg_config_home count only when they are absolute paths, as the XDG rules
// say; home is the user's home folder. Looks at the disk, changes nothing.
[[nodiscard]] ProgramFolders program_folders(const std::string& exe_folder, const std::string& name,
                                             const std::string& probe,
                                             const std::string& xdg_data_home,
                                             const std::string& home,
                                             const std::string& xdg_config_home = {});

// An installed program's settings file that still lies beside its journals (where earlier
// versions kept it) moves to the settings folder, once: when that folder holds none yet.
void move_settings_file(const ProgramFolders& folders, const std::string& name);

// The same with XDG_DATA_HOME, XDG_CONFIG_HOME and HOME from the environment (HOME from the user
// database when unset). When installed, the folders for the program's own files and its
// settings are created (mode 0700 for every folder made) if missing, and the settings file
// moves to its folder (move_settings_file); a folder that cannot be made is left for the
// program's first write to report.
[[nodiscard]] ProgramFolders find_program_folders(const std::string& exe_folder,
                                                  const std::string& name,
                                                  const std::string& probe);

}  // namespace ravelin::host
