#include "app/program.hpp"

#include <filesystem>

#include "host/text/text.hpp"
#include "ui/browser.hpp"

namespace ravelin::app {

namespace {

// A host folder as the program keeps it: Windows-1252, ending in '/'.
std::string program_path(const std::string& folder) {
    std::string clean = std::filesystem::path(folder).lexically_normal().string();
    if (!clean.ends_with('/')) clean += '/';
    return host::from_utf8_lossy(clean);
}

// The settings the program starts with: its folders first, which the window's journals are
// made with.
engine::Global program_global(const host::ProgramFolders& folders) {
    engine::Global global;
    global.programmpfad = program_path(folders.own);
    global.datenpfad = program_path(folders.data);
    if (!folders.config.empty() && folders.config != folders.own)
        global.settings_folder = program_path(folders.config);
    global.programmname = "ravelin";
    global.auswahl = std::string(engine::auswahl_code::verzeichnis);
    // Before the start-up sequence runs (and in tests that leave it out) the browser shows the
    // program folder.
    global.startordner = global.programmpfad;
    return global;
}

}  // namespace

host::ProgramFolders choose_program_folders(const std::string& exe_folder,
                                            const std::string& given_folder) {
    if (given_folder.empty())
        return host::find_program_folders(exe_folder, "ravelin", "ravelin.hlp");
    return {given_folder, given_folder, false, given_folder, {}};
}

Program::Program(std::unique_ptr<engine::View> v, const host::ProgramFolders& folders)
    : global(program_global(folders)), view(std::move(v)), frm2(global, fs, *view, clock) {
    // The first start opens at the user's home folder.
    if (!folders.home.empty()) frm2.home_folder = program_path(folders.home);
    (void)ui::set_dir1_path(frm2, global.programmpfad);
}

}  // namespace ravelin::app
