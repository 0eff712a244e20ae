#pragma once
// The program as main() makes it, over a program folder of the test's own.

#include <filesystem>
#include <memory>

#include "qt/main_window.hpp"
#include "qt/qt_view.hpp"
#include "ui/program.hpp"

namespace ravelin::qt {

struct WindowProgram {
    explicit WindowProgram(const std::filesystem::path& folder)
        : view(new QtView),
          program(std::unique_ptr<engine::View>(view),
                  app::choose_program_folders({}, folder.string())),
          window(program, *view) {}
    QtView* view;  // owned by program
    ui::Program program;
    MainWindow window;
};

}  // namespace ravelin::qt
