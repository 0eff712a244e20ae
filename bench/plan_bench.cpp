// Measures the plan of a folder run over 100,000 files and the preview window opened on a plan
// of that size, in the folder TMPDIR names (default /tmp). Prints:
//   case=plan_100000 files=<n> entries=<e> plan_ms=<x> list_ms=<y> ratio=<x/y> bytes_per_file=<b>
//   case=preview_open_100000 files=<n> ms=<t> ratio=<t/list_ms>
// The plan is measured against listing the same folder with a fresh file system (the median of
// the rounds of each); bytes_per_file is the peak resident size while the first plan is made
// (the peak reset as it begins), beyond what is resident before it (the listing and the window's
// file list), per file (the plan's rows, the dry host's entries, index and journal; the run's
// copy of the list shares the window's entries). The preview is opened on a plan of as many
// rows, one in ten not done, until its first paint.

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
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
#include "qt/preview_window.hpp"
#include "ui/frm2.hpp"
#include "ui/preview.hpp"

namespace {

namespace fs = std::filesystem;
using namespace ravelin;
using Clock = std::chrono::steady_clock;

constexpr int kFiles = 100000;
constexpr int kRounds = 5;

double timed_ms(const std::function<void()>& work) {
    const auto t0 = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// A field of /proc/self/status in bytes: VmHWM (the peak resident size since the last reset)
// or VmRSS (the resident size now).
long status_bytes(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size())) * 1024;
    return 0;
}

// The peak counts from now on: what came before (the listing's own peak) hides nothing.
void reset_peak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

class NoClock final : public host::Clock {
  public:
    host::LocalDateTime now() override { return {2001, 3, 3, 9, 5, 0}; }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const fs::path root = bench::make_temp("plan");
    const fs::path prog = root / "prog";
    const fs::path folder = root / "fotos";
    fs::create_directories(prog);
    fs::create_directories(folder);
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "Urlaub am Meer " + std::to_string(i) + ".jpg";
        const int fd = ::open((folder / name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
    }
    // The new files reach the disk before anything is measured: writing them back would
    // otherwise fall into whichever rounds run at that moment, the listing's or the plan's.
    if (const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        (void)::syncfs(fd);
        ::close(fd);
    }
    const std::string program_folder = std::string(prog.string()) + "/";
    const std::string folder_path = std::string(folder.string()) + "/";

    std::vector<double> list_ms;
    std::vector<double> plan_ms;
    long bytes = 0;
    std::size_t entries = 0;
    for (int round = 0; round < kRounds; ++round) {
        {
            host::PosixFileSystem fresh;
            list_ms.push_back(timed_ms([&] { (void)fresh.list(folder_path); }));
        }
        host::PosixFileSystem real;
        engine::QuietView view;
        NoClock clock;
        engine::Global g;
        g.programmpfad = program_folder;
        g.data_folder = program_folder;
        g.ordnerpfad = folder_path;
        g.auswahl = std::string(engine::auswahl_code::verzeichnis);
        g.aktion = std::string(engine::aktion_code::grossbuchstaben);
        g.logbuch_an = 1;
        ui::Frm2 f(g, real, view, clock);
        f.filebox.path = folder_path;
        f.filebox_refresh();  // the window shows the folder already
        f.filebox.select_all();
        const long before = status_bytes("VmRSS");
        reset_peak();
        engine::Plan plan;
        plan_ms.push_back(timed_ms([&] { plan = ui::plan_of_start(f); }));
        if (round == 0) {
            bytes = status_bytes("VmHWM") - before;
            entries = plan.entries.size();
        }
    }
    const double list = bench::median(list_ms);
    const double made = bench::median(plan_ms);
    std::printf(
        "case=plan_100000 files=%d entries=%zu plan_ms=%.1f list_ms=%.1f ratio=%.3f "
        "bytes_per_file=%.1f\n",
        kFiles, entries, made, list, made / list, static_cast<double>(bytes) / kFiles);
    std::fflush(stdout);

    // The preview over as many rows, in the run's order, one in ten not done.
    engine::Plan plan;
    engine::PlanSink sink(plan);
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "Urlaub am Meer " + std::to_string(i) + ".jpg";
        engine::FileOutcome o{folder_path + name, host::utf8::to_upper(name), false,
                              engine::FileFate::renamed};
        if (i % 10 == 0) {
            o.fate = engine::FileFate::not_done;
            o.reason = engine::NotDoneReason::name_taken;
        }
        sink.entry(o);
    }
    std::vector<double> open_ms;
    for (int round = 0; round < kRounds; ++round)
        open_ms.push_back(timed_ms([&] {
            qt::PreviewWindow w(plan, "", {});
            w.show();
            QApplication::processEvents();
            (void)w.grab();  // the first paint
        }));
    const double opened = bench::median(open_ms);
    std::printf("case=preview_open_100000 files=%d ms=%.1f ratio=%.3f\n", kFiles, opened,
                opened / list);
    std::fflush(stdout);
    fs::remove_all(root);
    return 0;
}
