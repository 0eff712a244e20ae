#include "ui/program.hpp"

#include "ui/browser.hpp"

namespace ravelin::ui {

Program::Program(std::unique_ptr<engine::View> v, const host::ProgramFolders& folders)
    : global(app::program_global(folders)), view(std::move(v)), frm2(global, fs, *view, clock) {
    // The first start opens at the user's home folder.
    if (!folders.home.empty()) frm2.home_folder = app::program_path(folders.home);
    (void)set_dir1_path(frm2, global.programmpfad);
}

}  // namespace ravelin::ui
