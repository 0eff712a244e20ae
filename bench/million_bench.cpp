// A folder of a million files (the count from the first argument, default 1,000,000), in the
// folder TMPDIR names (TMPDIR=/dev/shm: tmpfs): listed in the real window model, renamed to
// capitals with Start and given back with Rückgängig!, against a bare loop of renameat2 over the
// same files in the same process. The same is done first over 10,000 files, in 3 rounds (the
// median counts); the large folder is done in one round, which is enough at that size. After
// each run and restore every name is checked (exit 1 when one is missing). Prints
//   case=grossbuchstaben files=<n> renamed=<r> us_per_file=<x> bare_us_per_file=<y> ratio=<x/y>
//       per_file_vs_10000=<x / x of the 10,000 files> peak_bytes_per_file=<p> list_us_per_file=<l>
//   case=restore files=<n> ... (the same figures for the restore)
// peak_bytes_per_file: the peak resident size of the whole program while the folder was
// listed and run (the restore's line: and restored), less the resident size before it was
// listed, per file; the allocator's leftovers count, so it moves by a few dozen bytes with the
// order of allocations. list_us_per_file: the time the file list took to read the folder, per
// file. The folder's file system needs a million free inodes (tmpfs gives half its pages' worth).

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/support.hpp"
#include "engine/global.hpp"
#include "engine/quiet_view.hpp"
#include "host/posix/posix_file_system.hpp"
#include "host/text/text.hpp"
#include "ui/frm2.hpp"
#include "ui/start.hpp"
#include "ui/undo.hpp"

namespace {

namespace fs = std::filesystem;
using namespace ravelin;
using Clock = std::chrono::steady_clock;
using ravelin::bench::bare_renames;
using ravelin::bench::median;
using ravelin::bench::reset_peak;
using ravelin::bench::status_bytes;

double timed(const std::function<void()>& work) {
    const auto t0 = Clock::now();
    work();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

// How many entries the folder holds, read in small pieces, so that counting costs no memory.
std::size_t entry_count(const fs::path& folder) {
    DIR* d = opendir(folder.c_str());
    if (d == nullptr) return 0;
    std::size_t n = 0;
    while (const dirent* e = readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) ++n;
    closedir(d);
    return n;
}

// Whether the folder holds exactly these names.
bool holds_exactly(const fs::path& folder, const std::vector<std::string>& names) {
    const int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool all = true;
    for (const std::string& name : names)
        if (faccessat(dfd, name.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) != 0) {
            all = false;
            break;
        }
    close(dfd);
    return all && entry_count(folder) == names.size();
}

struct Figures {
    std::size_t renamed = 0;
    double list_us = 0, run_us = 0, run_bare_us = 0, undo_us = 0, undo_bare_us = 0;
    std::size_t peak_after_run = 0, peak_after_undo = 0;  // bytes above the start
};

// Runs the case over n files in rounds; each figure is the median of the rounds.
Figures run_case(std::size_t n, int rounds) {
    const fs::path prog = ravelin::bench::make_temp("prog");
    const fs::path dir = ravelin::bench::make_temp("files");
    // A failure leaves nothing behind: a million files would fill the folder's file system.
    const auto fail = [&](const char* what) {
        std::fprintf(stderr, "files=%zu: %s\n", n, what);
        fs::remove_all(prog);
        fs::remove_all(dir);
        std::exit(1);
    };
    std::vector<std::string> names, upper;
    names.reserve(n);
    upper.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "datei_%07zu.txt", i);
        names.emplace_back(buf);
        upper.push_back(host::utf8::to_upper(buf));
        const int fd = open((dir / buf).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0) fail(std::strerror(errno));
        close(fd);
    }

    std::vector<double> list, run, run_bare, undo, undo_bare;
    Figures out;
    for (int round = 0; round < rounds; ++round) {
        // The bare loops first, without the program's watch on the folder.
        run_bare.push_back(bare_renames(dir, names, upper));
        undo_bare.push_back(bare_renames(dir, upper, names));

        const std::size_t start = status_bytes("VmRSS");
        reset_peak();
        {
            host::FolderListings listings;
            host::PosixFileSystem real(listings);
            engine::QuietView view(/*report=*/true);
            host::SystemClock clock;
            engine::Global g = ravelin::bench::folder_mode_state(prog, dir);
            g.aktion = std::string(engine::aktion_code::grossbuchstaben);
            ui::Frm2 f(g, real, view, clock);
            f.filebox.path = g.ordnerpfad;

            list.push_back(timed([&] {
                f.filebox_refresh();
                f.filebox.select_all();
            }));
            run.push_back(timed([&] { ui::cmdstart_Click(f); }));
            out.peak_after_run = std::max(out.peak_after_run, status_bytes("VmHWM") - start);
            out.renamed = std::strtoull(f.xvony.caption.c_str(), nullptr, 10);
            if (out.renamed != n || !f.listfehler.items.empty() || !holds_exactly(dir, upper))
                fail("the run left names as they were");
            undo.push_back(timed([&] { ui::mnuundo_Click(f); }));
            out.peak_after_undo = std::max(out.peak_after_undo, status_bytes("VmHWM") - start);
            if (!f.listfehler.items.empty() || !holds_exactly(dir, names))
                fail("the restore did not give every name back");
        }
    }
    out.list_us = median(list);
    out.run_us = median(run);
    out.run_bare_us = median(run_bare);
    out.undo_us = median(undo);
    out.undo_bare_us = median(undo_bare);
    fs::remove_all(prog);
    fs::remove_all(dir);
    return out;
}

void report(const char* name, std::size_t n, std::size_t renamed, double us, double bare_us,
            double us_10000, std::size_t peak, double list_us) {
    const double per = static_cast<double>(n);
    const double x = us / per;
    const double y = bare_us / per;
    std::printf(
        "case=%s files=%zu renamed=%zu us_per_file=%.3f bare_us_per_file=%.3f ratio=%.3f "
        "per_file_vs_10000=%.3f peak_bytes_per_file=%.0f list_us_per_file=%.3f\n",
        name, n, renamed, x, y, x / y, x / (us_10000 / 10000.0), static_cast<double>(peak) / per,
        list_us / per);
    std::fflush(stdout);
}

void report_both(std::size_t n, const Figures& f, const Figures& small) {
    report("grossbuchstaben", n, f.renamed, f.run_us, f.run_bare_us, small.run_us, f.peak_after_run,
           f.list_us);
    report("restore", n, f.renamed, f.undo_us, f.undo_bare_us, small.undo_us, f.peak_after_undo,
           f.list_us);
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t n = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000000;
    const Figures small = run_case(10000, 3);
    report_both(10000, small, small);
    const Figures large = run_case(n, 1);
    report_both(n, large, small);
    return 0;
}
