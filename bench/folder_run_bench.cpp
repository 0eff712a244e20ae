// Measures the folder run and the restore against a bare loop of renameat2 over the same files,
// in the same process, on the default temp folder. Prints one line per case:
//   case=<name> files=<n> us_per_file=<x> bare_us_per_file=<y> ratio=<x/y>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/support.hpp"
#include "engine/global.hpp"
#include "engine/quiet_view.hpp"
#include "host/posix_file_system.hpp"
#include "journal/undo_journal.hpp"
#include "ui/frm2.hpp"
#include "ui/start.hpp"
#include "ui/undo.hpp"

namespace {

namespace fs = std::filesystem;
using namespace ravelin;
using Clock = std::chrono::steady_clock;

// Renames every pair from -> to with renameat2 and returns the microseconds it took.
double bare_renames(const fs::path& folder, const std::vector<std::string>& from,
                    const std::vector<std::string>& to) {
    const int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const auto t0 = Clock::now();
    for (std::size_t i = 0; i < from.size(); ++i)
        if (renameat2(dfd, from[i].c_str(), dfd, to[i].c_str(), RENAME_NOREPLACE) != 0) {
            std::perror("renameat2");
            std::exit(1);
        }
    const auto t1 = Clock::now();
    close(dfd);
    return std::chrono::duration<double, std::micro>(t1 - t0).count();
}

double timed(const std::function<void()>& work) {
    const auto t0 = Clock::now();
    work();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

void report(const char* name, std::size_t n, double us, double bare_us) {
    const double x = us / static_cast<double>(n);
    const double y = bare_us / static_cast<double>(n);
    std::printf("case=%s files=%zu us_per_file=%.3f bare_us_per_file=%.3f ratio=%.3f\n", name, n, x,
                y, x / y);
    std::fflush(stdout);
}

void run_cases(std::size_t n) {
    const fs::path prog = ravelin::bench::make_temp("prog");
    const fs::path dir = ravelin::bench::make_temp("files");
    std::vector<std::string> names, upper, prefixed;
    for (std::size_t i = 0; i < n; ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "datei_%06zu.txt", i);
        names.emplace_back(buf);
        upper.push_back(host::to_upper(buf));
        prefixed.push_back(std::string("neu_") + buf);
        const int fd = open((dir / buf).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        close(fd);
    }

    host::PosixFileSystem real;
    engine::QuietView view(/*report=*/true);
    host::SystemClock clock;
    engine::Global g;
    g.programmpfad = prog.string() + "/";
    g.ordnerpfad = dir.string() + "/";
    g.auswahl = std::string(engine::auswahl_code::verzeichnis);
    g.logbuch_an = 1;
    ui::Frm2 f(g, real, view, clock);
    f.filebox.path = g.ordnerpfad;
    auto show = [&] {
        f.filebox_refresh();
        f.filebox.select_all();
    };

    // Each case runs three times, each right after its bare loop; the best of the three counts,
    // so that a busy moment of the machine does not decide the figure.
    constexpr int kRounds = 3;
    double gross = 1e300, gross_bare = 1e300, davor = 1e300, davor_bare = 1e300;
    double zurück = 1e300, zurück_bare = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        // Capitals: journal, no logbook.
        gross_bare = std::min(gross_bare, bare_renames(dir, names, upper));
        bare_renames(dir, upper, names);
        g.aktion = std::string(engine::aktion_code::grossbuchstaben);
        show();
        gross = std::min(gross, timed([&] { ui::cmdstart_Click(f); }));
        ui::mnuundo_Click(f);

        // Prefix: journal and logbook.
        davor_bare = std::min(davor_bare, bare_renames(dir, names, prefixed));
        bare_renames(dir, prefixed, names);
        g.aktion = std::string(engine::aktion_code::vorsetzen);
        g.zeichen_davor = "neu_";
        show();
        davor = std::min(davor, timed([&] { ui::cmdstart_Click(f); }));

        // Restore of the prefix run.
        zurück_bare = std::min(zurück_bare, bare_renames(dir, prefixed, names));
        bare_renames(dir, names, prefixed);
        zurück = std::min(zurück, timed([&] { ui::mnuundo_Click(f); }));
    }
    report("grossbuchstaben", n, gross, gross_bare);
    report("vorsetzen", n, davor, davor_bare);
    report("restore", n, zurück, zurück_bare);
    fs::remove_all(prog);
    fs::remove_all(dir);
}

}  // namespace

// Without arguments: 10,000 and 30,000 files; otherwise the counts given.
int main(int argc, char** argv) {
    std::vector<std::size_t> counts = {10000, 30000};
    if (argc > 1) counts.clear();
    for (int i = 1; i < argc; ++i) counts.push_back(std::strtoul(argv[i], nullptr, 10));
    for (const std::size_t n : counts) run_cases(n);
    return 0;
}
