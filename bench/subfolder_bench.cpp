// Measures the subfolder walk with "vorsetzen" over a tree of folders against a bare recursive
// walk that renames the same files with renameat2, in the same process, in the folder TMPDIR
// names (default /tmp); the median of the rounds counts. Prints:
//   case=walk_vorsetzen files=<n> us_per_file=<x> bare_us_per_file=<y> ratio=<x/y> peak_rss_mb=<m>
// and the same for "grossbuchstaben" (files and folders in capitals) as case=walk_grossbuchstaben;
// peak_rss_mb is the peak of the case's own process after its first walk.

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support.hpp"
#include "engine/global.hpp"
#include "engine/quiet_view.hpp"
#include "host/posix/posix_file_system.hpp"
#include "journal/undo_journal.hpp"
#include "ui/browser.hpp"
#include "ui/frm2.hpp"
#include "ui/start.hpp"
#include "ui/undo.hpp"

namespace {

namespace fs = std::filesystem;
using namespace ravelin;
using Clock = std::chrono::steady_clock;

// `tops` folders below the root, nine below each of them (1,000 folders for 100), each with
// `per` files.
std::size_t make_tree(const fs::path& root, std::size_t per, int tops) {
    std::size_t n = 0;
    const auto fill = [&](const fs::path& folder) {
        fs::create_directory(folder);
        for (std::size_t i = 0; i < per; ++i) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "datei_%03zu.txt", i);
            close(open((folder / buf).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
            ++n;
        }
    };
    for (int a = 0; a < tops; ++a) {
        const fs::path top = root / ("ordner_" + std::to_string(a));
        fill(top);
        for (int b = 0; b < 9; ++b) fill(top / ("unter_" + std::to_string(b)));
    }
    return n;
}

std::string with_case(std::string name, bool upper) {
    for (char& c : name) c = static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
    return name;
}

// Walks a folder depth-first and renames every file: with add, name -> prefix + name; without,
// prefix + name -> name. With an empty prefix it gives every file and folder (but the root) its
// name in capitals (add) or back in small letters.
void bare_walk(int dfd, const std::string& prefix, bool add) {
    DIR* d = fdopendir(dup(dfd));
    std::vector<std::pair<std::string, bool>> entries;
    while (const dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        entries.emplace_back(e->d_name, e->d_type == DT_DIR);
    }
    closedir(d);
    for (const auto& [name, folder] : entries) {
        if (folder) {
            const int sub = openat(dfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            bare_walk(sub, prefix, add);
            close(sub);
            if (prefix.empty() &&
                renameat2(dfd, name.c_str(), dfd, with_case(name, add).c_str(), 0) != 0) {
                std::perror("renameat2");
                std::exit(1);
            }
            continue;
        }
        const std::string to = prefix.empty() ? with_case(name, add)
                               : add          ? prefix + name
                                              : name.substr(prefix.size());
        if (renameat2(dfd, name.c_str(), dfd, to.c_str(), RENAME_NOREPLACE) != 0) {
            std::perror("renameat2");
            std::exit(1);
        }
    }
}

double bare_renames(const fs::path& root, const std::string& prefix, bool add) {
    const int dfd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const auto t0 = Clock::now();
    bare_walk(dfd, prefix, add);
    const auto t1 = Clock::now();
    close(dfd);
    return std::chrono::duration<double, std::micro>(t1 - t0).count();
}

double peak_rss_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void run_case(std::size_t per, int tops, bool capitals) {
    const fs::path prog = ravelin::bench::make_temp("prog");
    const fs::path dir = ravelin::bench::make_temp("tree");
    const std::size_t n = make_tree(dir, per, tops);

    // The bare walk runs without the program's watches, which would make the kernel do more
    // for it too.
    host::FolderListings listings;
    host::PosixFileSystem real(listings);
    engine::QuietView view(/*report=*/true);
    host::SystemClock clock;
    engine::Global g;
    g.programmpfad = prog.string() + "/";
    g.auswahl = std::string(engine::auswahl_code::unterverzeichnis);
    g.aktion = std::string(capitals ? engine::aktion_code::grossbuchstaben
                                    : engine::aktion_code::vorsetzen);
    g.zeichen_davor = "neu_";
    const std::string prefix = capitals ? std::string() : g.zeichen_davor;
    g.logbuch_an = 1;
    ui::Frm2 f(g, real, view, clock);

    // Each round times the bare walk, then the program's walk, then restores untimed; the
    // median of the rounds counts.
    constexpr int kRounds = 5;
    std::vector<double> walks, bares;
    double walk_peak_mb = 0;  // measured before any restore, which reads the whole journal
    for (int round = 0; round < kRounds; ++round) {
        listings.forget(dir.string());
        bares.push_back(bare_renames(dir, prefix, true));
        bare_renames(dir, prefix, false);
        if (ui::set_dir1_path(f, dir.string()) != host::err::ok) {
            std::fprintf(stderr, "cannot open %s\n", dir.c_str());
            std::exit(1);
        }
        const auto t0 = Clock::now();
        ui::cmdstart_Click(f);
        walks.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (round == 0) walk_peak_mb = peak_rss_mb();
        ui::mnuundo_Click(f);
    }
    const double x = ravelin::bench::median(walks) / static_cast<double>(n);
    const double y = ravelin::bench::median(bares) / static_cast<double>(n);
    std::printf(
        "case=%s files=%zu us_per_file=%.3f bare_us_per_file=%.3f ratio=%.3f "
        "peak_rss_mb=%.1f\n",
        capitals ? "walk_grossbuchstaben" : "walk_vorsetzen", n, x, y, x / y, walk_peak_mb);
    std::fflush(stdout);
    fs::remove_all(prog);
    fs::remove_all(dir);
}

}  // namespace

// Without arguments: 50 files in each of 1,000 folders. The first argument gives the files per
// folder, the second the folders below the root (ten folders each); a larger tree shows that
// the walk's memory does not grow with the number of folders. A third argument runs only the
// case of that name (for profiling one of them).
int main(int argc, char** argv) {
    const std::size_t per = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 50;
    const int tops = argc > 2 ? std::atoi(argv[2]) : 100;
    const std::string only = argc > 3 ? argv[3] : "";
    // Each case runs in a process of its own, so that its peak memory is its own, not that of
    // the restores of the case before.
    const auto in_own_process = [&](bool capitals) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            run_case(per, tops, capitals);
            std::exit(0);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0)
            std::exit(1);
    };
    if (only.empty() || only == "walk_vorsetzen") in_own_process(false);
    if (only.empty() || only == "walk_grossbuchstaben") in_own_process(true);
    return 0;
}
