// Measures refreshing the file list of the real Qt window (offscreen) on a folder of 30,000
// files against a bare read of the folder's names plus a sort, in the same process. Prints
//   case=list_30000 files=<n> us_per_file=<x> bare_us_per_file=<y> ratio=<x/y>
// in the folder TMPDIR names (default /tmp); the median of the rounds counts.

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support.hpp"
#include "qt/main_window.hpp"
#include "tests/qt/window_program.hpp"
#include "ui/browser.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

double bare_read_and_sort(const fs::path& folder) {
    const auto t0 = Clock::now();
    std::vector<std::string> names;
    DIR* d = opendir(folder.c_str());
    while (const dirent* e = readdir(d)) {
        const std::string_view n = e->d_name;
        if (n != "." && n != "..") names.emplace_back(n);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return micros(t0, Clock::now());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::size_t n = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 30000;
    const fs::path prog = ravelin::bench::make_temp("prog");
    const fs::path dir = ravelin::bench::make_temp("list");
    const fs::path empty = ravelin::bench::make_temp("empty");
    for (std::size_t i = 0; i < n; ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "Bild %zu.jpg", i);
        close(open((dir / buf).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    }

    ravelin::qt::WindowProgram running(prog);
    ravelin::qt::MainWindow& window = running.window;
    window.show();
    QApplication::processEvents();

    // Three rounds, each right after its bare read.
    std::vector<double> bares, lists;
    for (int round = 0; round < 3; ++round) {
        bares.push_back(bare_read_and_sort(dir));
        (void)ravelin::ui::set_dir1_path(window.model(), empty.string() + "/");
        window.show_model();
        const auto t0 = Clock::now();
        (void)ravelin::ui::set_dir1_path(window.model(), dir.string() + "/");
        const auto t1 = Clock::now();
        window.show_model();
        QApplication::processEvents();
        const auto t2 = Clock::now();
        lists.push_back(micros(t0, t2));
        if (std::getenv("RAVELIN_BENCH_SPLIT") != nullptr)
            std::fprintf(stderr, "model %.0f us, widgets %.0f us\n", micros(t0, t1),
                         micros(t1, t2));
    }
    const double x = ravelin::bench::median(lists) / static_cast<double>(n);
    const double y = ravelin::bench::median(bares) / static_cast<double>(n);
    std::printf("case=list_%zu files=%zu us_per_file=%.3f bare_us_per_file=%.3f ratio=%.3f\n", n, n,
                x, y, x / y);
    fs::remove_all(prog);
    fs::remove_all(dir);
    fs::remove_all(empty);
    return 0;
}
