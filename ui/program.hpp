#pragma once
// The objects of the program, made once by main() (and by the tests that run the whole window):
// the settings and modes, the file system, the clock, the window's model with its journals, and
// the single-instance notice. The window is handed them and draws them.

#include <memory>
#include <string>

#include "app/program_setup.hpp"
#include "engine/global.hpp"
#include "engine/view.hpp"
#include "host/clock.hpp"
#include "host/posix/posix_file_system.hpp"
#include "host/program_folders.hpp"
#include "ui/frm2.hpp"
#include "ui/startkontrolle.hpp"

namespace ravelin::ui {

using app::choose_program_folders;

class Program {
  public:
    Program(std::unique_ptr<engine::View> view, const host::ProgramFolders& folders);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    engine::Global global;
    host::PosixFileSystem fs;
    host::SystemClock clock;
    std::unique_ptr<engine::View> view;
    Frm2 frm2;
    Frmstop frmstop;
};

}  // namespace ravelin::ui
