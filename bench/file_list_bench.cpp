// Measures refreshing the file list of the real Qt window (offscreen) on a folder of 30,000
// files (the first argument) against a bare read of the folder's names plus a sort, in the same
// process; then the window showing a folder of 1,000,000 files (the second argument; 0: not
// done) against `ls` of the same folder, run alternately. Prints
//   case=list_30000 files=<n> us_per_file=<x> bare_us_per_file=<y> ratio=<x/y>
//   case=window_list files=<m> list_s=<s> ls_s=<l> ls_f_s=<u> ratio_to_ls=<s/l>
//       ratio_to_ls_f=<s/u> peak_bytes_per_file=<p> handler_ms=<h>
// in the folder TMPDIR names (default /tmp); the median of the rounds counts. list_s is the
// time from the folder chosen until the window has drawn its list; ls_s that of `ls` (sorted,
// as the list is) writing the names to /dev/null, ls_f_s that of `ls -f` (unsorted).
// peak_bytes_per_file: the peak resident size of the whole program while the folder was listed
// and drawn, less the resident size before (the allocator's free memory given back first), per
// file. handler_ms: the time the window takes over a handler that changes nothing, with the
// large list shown.

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// The time `ls` (with flag, when not null) takes to write the folder's names to /dev/null.
double ls_micros(const fs::path& folder, const char* flag) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string dir = folder.string();
    std::string ls = "ls";
    std::vector<char*> args{ls.data()};
    std::string f = flag != nullptr ? flag : "";
    if (flag != nullptr) args.push_back(f.data());
    args.push_back(dir.data());
    args.push_back(nullptr);
    const auto t0 = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "ls", &actions, nullptr, args.data(), environ) != 0) {
        std::perror("ls");
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double us = micros(t0, Clock::now());
    posix_spawn_file_actions_destroy(&actions);
    return us;
}

// The window showing a folder of n files, against ls of the same folder: each round a program
// of its own, which has not read the folder before.
void window_list(const fs::path& prog, std::size_t n) {
    const fs::path dir = ravelin::bench::make_temp("window");
    const fs::path empty = ravelin::bench::make_temp("window-empty");
    for (std::size_t i = 0; i < n; ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "urlaub_bild_%07zu.jpg", i);
        const int fd = open((dir / buf).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0) {
            std::perror("open");
            fs::remove_all(dir);
            std::exit(1);
        }
        close(fd);
    }
    std::vector<double> lists, ls_sorted, ls_unsorted, peaks, handlers;
    for (int round = 0; round < 3; ++round) {
        ls_sorted.push_back(ls_micros(dir, nullptr));
        ls_unsorted.push_back(ls_micros(dir, "-f"));
        ravelin::qt::WindowProgram running(prog);
        ravelin::qt::MainWindow& window = running.window;
        (void)ravelin::ui::set_dir1_path(window.model(), empty.string() + "/");
        window.show();
        window.show_model();
        QApplication::processEvents();
        malloc_trim(0);
        const std::size_t start = ravelin::bench::status_bytes("VmRSS");
        ravelin::bench::reset_peak();
        const auto t0 = Clock::now();
        (void)ravelin::ui::set_dir1_path(window.model(), dir.string() + "/");
        window.show_model();
        window.repaint();
        QApplication::processEvents();
        lists.push_back(micros(t0, Clock::now()));
        // A handler that changes nothing, with the large list shown.
        const auto h0 = Clock::now();
        window.handle([](ravelin::ui::Frm2&) {});
        handlers.push_back(micros(h0, Clock::now()));
        peaks.push_back(static_cast<double>(ravelin::bench::status_bytes("VmHWM") - start));
        if (std::getenv("RAVELIN_BENCH_SPLIT") != nullptr)
            std::fprintf(stderr, "round %d: %.0f us, peak %.0f B/file, ls %.0f us, ls -f %.0f us\n",
                         round, lists.back(), peaks.back() / static_cast<double>(n),
                         ls_sorted.back(), ls_unsorted.back());
        if (window.model().filebox.entries.size() != n) {
            std::fprintf(stderr, "window_list: %zu files listed of %zu\n",
                         window.model().filebox.entries.size(), n);
            std::exit(1);
        }
    }
    const double s = ravelin::bench::median(lists) / 1e6;
    const double l = ravelin::bench::median(ls_sorted) / 1e6;
    const double u = ravelin::bench::median(ls_unsorted) / 1e6;
    std::printf(
        "case=window_list files=%zu list_s=%.3f ls_s=%.3f ls_f_s=%.3f ratio_to_ls=%.3f "
        "ratio_to_ls_f=%.3f peak_bytes_per_file=%.0f handler_ms=%.1f\n",
        n, s, l, u, s / l, s / u, ravelin::bench::median(peaks) / static_cast<double>(n),
        ravelin::bench::median(handlers) / 1e3);
    std::fflush(stdout);
    fs::remove_all(dir);
    fs::remove_all(empty);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::size_t n = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 30000;
    const std::size_t large = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1000000;
    const fs::path prog = ravelin::bench::make_temp("prog");
    const fs::path dir = ravelin::bench::make_temp("list");
    const fs::path empty = ravelin::bench::make_temp("empty");
    for (std::size_t i = 0; i < n; ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "Bild %zu.jpg", i);
        close(open((dir / buf).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    }

    {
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
        std::printf("case=list_%zu files=%zu us_per_file=%.3f bare_us_per_file=%.3f ratio=%.3f\n",
                    n, n, x, y, x / y);
        std::fflush(stdout);
    }
    if (large > 0) window_list(prog, large);
    fs::remove_all(prog);
    fs::remove_all(dir);
    fs::remove_all(empty);
    return 0;
}
