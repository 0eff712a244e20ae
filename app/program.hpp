#pragma once
// The objects of the program, made once by main() (and by the tests that run the whole window):
// the settings and modes, the file system, the clock, the window's model with its journals, and
// the single-instance notice. The window is handed them and draws them.

#include <memory>
#include <string>

#include "app/startkontrolle.hpp"
#include "engine/global.hpp"
#include "engine/view.hpp"
#include "host/clock.hpp"
#include "host/posix/posix_file_system.hpp"
#include "host/program_folders.hpp"
#include "ui/frm2.hpp"

namespace ravelin::app {

// Where the program keeps its files and finds its data files. given_folder (a host path) holds
// both when not empty; else the executable's folder does, or for an installed program the user's
// data folder and share/ravelin/ (host/program_folders.hpp).
[[nodiscard]] host::ProgramFolders choose_program_folders(const std::string& exe_folder,
                                                          const std::string& given_folder);

class Program {
  public:
    Program(std::unique_ptr<engine::View> view, const host::ProgramFolders& folders);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    engine::Global global;
    host::PosixFileSystem fs;
    host::SystemClock clock;
    std::unique_ptr<engine::View> view;
    ui::Frm2 frm2;
    Frmstop frmstop;
};

}  // namespace ravelin::app
