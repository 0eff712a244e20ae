// Measures a run whose renames are mostly refused against a run over the same files that renames
// them all, in the same process, in the folder TMPDIR names (default /tmp). "länge8" cuts every
// name to eight characters from the back, so that of each hundred files only the first gets its
// short name and the others are refused (the name is taken); "grossbuchstaben" renames them all.
// Each case runs in rounds, each right after the other, and is taken back after each; the median
// of the rounds counts. Prints:
//   case=laenge8_refusals files=<n> renamed=<r> refused=<f> us=<x> all_renamed_us=<y> ratio=<x/y>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/support.hpp"
#include "engine/global.hpp"
#include "engine/quiet_view.hpp"
#include "host/posix/posix_file_system.hpp"
#include "ui/frm2.hpp"
#include "ui/start.hpp"
#include "ui/undo.hpp"

namespace {

namespace fs = std::filesystem;
using namespace ravelin;
using Clock = std::chrono::steady_clock;

double timed(const std::function<void()>& work) {
    const auto t0 = Clock::now();
    work();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

void run_case(std::size_t n) {
    const fs::path prog = bench::make_temp("prog");
    const fs::path dir = bench::make_temp("files");
    bench::make_files(dir, n, "datei_%06zu.txt");
    host::PosixFileSystem real;
    engine::QuietView view(/*report=*/false);
    host::SystemClock clock;
    engine::Global g = bench::folder_mode_state(prog, dir, /*logbooks_on=*/true);
    ui::Frm2 f(g, real, view, clock);
    f.filebox.path = g.ordnerpfad;
    f.mnukapphinten.checked = true;
    const auto run = [&](std::string_view aktion) {
        g.aktion = std::string(aktion);
        f.filebox_refresh();
        f.filebox.select_all();
        return timed([&] { ui::cmdstart_Click(f); });
    };

    constexpr int kRounds = 5;
    std::vector<double> refusals, all;
    std::size_t refused = 0;
    for (int round = 0; round < kRounds; ++round) {
        all.push_back(run(engine::aktion_code::grossbuchstaben));
        ui::mnuundo_Click(f);
        refusals.push_back(run(engine::aktion_code::länge8));
        refused = f.listfehler.items.size();
        ui::mnuundo_Click(f);
    }
    const double x = bench::median(refusals);
    const double y = bench::median(all);
    std::printf(
        "case=laenge8_refusals files=%zu renamed=%zu refused=%zu us=%.0f all_renamed_us=%.0f "
        "ratio=%.3f\n",
        n, n - refused, refused, x, y, x / y);
    std::fflush(stdout);
    fs::remove_all(prog);
    fs::remove_all(dir);
}

}  // namespace

// Without arguments: 20,000 files; otherwise the counts given.
int main(int argc, char** argv) {
    std::vector<std::size_t> counts = {20000};
    if (argc > 1) counts.clear();
    for (int i = 1; i < argc; ++i) counts.push_back(std::strtoul(argv[i], nullptr, 10));
    for (const std::size_t n : counts) run_case(n);
    return 0;
}
