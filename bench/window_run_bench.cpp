// Measures a run as the user starts it: the real Qt window (offscreen) renames a folder of
// 30,000 files to capitals when its Start button is clicked, then the undo menu item takes the
// run back; then the same with a prefix and its logbook; each against a bare loop of renameat2 over
// the same files, in the same process, in the folder TMPDIR names (default /tmp). The median of the
// rounds counts. Prints
//   case=<name> files=<n> us_per_file=<x> bare_us_per_file=<y> ratio=<x/y>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support.hpp"
#include "engine/global.hpp"
#include "host/text/text.hpp"
#include "qt/main_window.hpp"
#include "tests/qt/window_program.hpp"
#include "ui/browser.hpp"

namespace {

using ravelin::bench::bare_renames;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

void report(const char* name, std::size_t n, double us, double bare_us) {
    const double x = us / static_cast<double>(n);
    const double y = bare_us / static_cast<double>(n);
    std::printf("case=%s files=%zu us_per_file=%.3f bare_us_per_file=%.3f ratio=%.3f\n", name, n, x,
                y, x / y);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::size_t n = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 30000;
    const fs::path prog = ravelin::bench::make_temp("prog");
    const fs::path dir = ravelin::bench::make_temp("window");
    std::vector<std::string> names, upper, prefixed;
    for (std::size_t i = 0; i < n; ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "datei_%06zu.txt", i);
        names.emplace_back(buf);
        upper.push_back(ravelin::host::utf8::to_upper(buf));
        prefixed.push_back(std::string("neu_") + buf);
        close(open((dir / buf).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    }

    ravelin::qt::WindowProgram running(prog);
    ravelin::qt::MainWindow& window = running.window;
    window.show();
    QApplication::processEvents();
    auto* start = window.findChild<QPushButton*>("cmdstart");
    auto* undo = window.findChild<QAction*>("mnuundo");

    constexpr int kRounds = 5;
    std::vector<double> runs, run_bares, restores, restore_bares, davor, davor_bares;
    // One run clicked in the window; returns its microseconds.
    const auto click_run = [&](std::string_view aktion) {
        window.global().aktion = std::string(aktion);
        (void)ravelin::ui::set_dir1_path(window.model(), dir.string() + "/");
        window.model().cmdstart.enabled = true;
        window.show_model();
        QApplication::processEvents();
        const auto t0 = Clock::now();
        start->click();
        const double us = micros(t0, Clock::now());
        QApplication::processEvents();
        return us;
    };
    const auto click_undo = [&] {
        const auto t0 = Clock::now();
        undo->trigger();
        const double us = micros(t0, Clock::now());
        QApplication::processEvents();
        return us;
    };
    namespace a = ravelin::engine::aktion_code;
    for (int round = 0; round < kRounds; ++round) {
        run_bares.push_back(bare_renames(dir, names, upper));
        restore_bares.push_back(bare_renames(dir, upper, names));
        window.global().logbuch_an = 0;
        runs.push_back(click_run(a::grossbuchstaben));
        restores.push_back(click_undo());

        davor_bares.push_back(bare_renames(dir, names, prefixed));
        bare_renames(dir, prefixed, names);
        window.global().logbuch_an = 1;
        window.global().zeichen_davor = "neu_";
        davor.push_back(click_run(a::vorsetzen));
        (void)click_undo();
    }
    using ravelin::bench::median;
    report("window_grossbuchstaben", n, median(runs), median(run_bares));
    report("window_restore", n, median(restores), median(restore_bares));
    report("window_vorsetzen", n, median(davor), median(davor_bares));
    fs::remove_all(prog);
    fs::remove_all(dir);
    return 0;
}
