#include "app/program_setup.hpp"

#include <filesystem>

#include "host/text/text.hpp"

namespace ravelin::app {

// A host folder as the program keeps it: ending in '/'.
std::string program_path(const std::string& folder) {
    std::string clean = std::filesystem::path(folder).lexically_normal().string();
    if (!clean.ends_with('/')) clean += '/';
    return clean;
}

// The settings the program starts with: its folders first, which the window's journals are
// made with.
engine::Global program_global(const host::ProgramFolders& folders) {
    engine::Global global;
    global.programmpfad = program_path(folders.own);
    global.data_folder = program_path(folders.data);
    if (!folders.config.empty() && folders.config != folders.own)
        global.settings_folder = program_path(folders.config);
    global.programmname = "ravelin";
    global.auswahl = std::string(engine::auswahl_code::verzeichnis);
    // Before the start-up sequence runs (and in tests that leave it out) the browser shows the
    // program folder.
    global.startordner = global.programmpfad;
    return global;
}

host::ProgramFolders choose_program_folders(const std::string& exe_folder,
                                            const std::string& given_folder) {
    if (given_folder.empty())
        return host::find_program_folders(exe_folder, "ravelin", "ravelin.hlp");
    return {given_folder, given_folder, false, given_folder, {}};
}

}  // namespace ravelin::app
