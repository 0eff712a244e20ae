#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/batch.hpp"
#include "app/command_line.hpp"

namespace {

std::vector<std::string> arguments(int argc, char** argv) {
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

// The folder of this executable, ending in '/'; "" when it cannot be told.
std::string executable_folder() {
    std::string path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
    path.resize(static_cast<std::size_t>(n));
    return path.substr(0, path.find_last_of('/') + 1);
}

// The window lives in a module of its own, so that the command line maps no toolkit library:
// beside the executable (the build folder, a portable copy) or, installed, in lib/ravelin/modules/
// beside bin/.
int start_window(int argc, char** argv) {
    const std::string folder = executable_folder();
    const char* const name = "ravelin-window.so";
    std::string tried;
    for (const std::string& path : {folder + name, folder + "../lib/ravelin/modules/" + name}) {
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            tried += "\n  " + path + ": " + ::dlerror();
            continue;
        }
        using Entry = int (*)(int, char**);
        auto entry = reinterpret_cast<Entry>(::dlsym(module, "ravelin_window_main"));
        if (entry == nullptr) {
            tried += "\n  " + path + ": " + ::dlerror();
            continue;
        }
        return entry(argc, argv);
    }
    std::fprintf(stderr,
                 "ravelin: Das Fenster des Programms lässt sich nicht laden:%s\n"
                 "Ohne Fenster: ravelin --aktion … (mehr dazu: ravelin --help)\n",
                 tried.c_str());
    return ravelin::app::kExitWrongUsage;
}

}  // namespace

int main(int argc, char** argv) {
    using ravelin::app::CommandLine;
    // --help and --version are answered before anything of the window exists: no display is
    // needed and nothing is written.
    const CommandLine asked = ravelin::app::parse_command_line(arguments(argc, argv));
    switch (asked.kind) {
        case CommandLine::Kind::help:
            std::fputs(ravelin::app::usage_text().c_str(), stdout);
            return 0;
        case CommandLine::Kind::version:
            std::fputs(ravelin::app::version_text().c_str(), stdout);
            return 0;
        case CommandLine::Kind::wrong:
            std::fprintf(stderr, "%s\nMehr dazu: ravelin --help\n", asked.message.c_str());
            return ravelin::app::kExitWrongUsage;
        case CommandLine::Kind::batch:
            return ravelin::app::batch_main(arguments(argc, argv));
        case CommandLine::Kind::window:
            break;
    }
    // Without a display the window cannot start: said in the program's own words, before any
    // toolkit library is loaded.
    if (ravelin::app::lacks_display(arguments(argc, argv),
                                    {std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                                     std::getenv("QT_QPA_PLATFORM")})) {
        std::fputs(ravelin::app::no_display_text(false).c_str(), stderr);
        return ravelin::app::kExitWrongUsage;
    }
    return start_window(argc, argv);
}
