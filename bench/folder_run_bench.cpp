// Measures the folder run and the restore against a bare loop of renameat2 over the same files,
// in the same process, in the folder TMPDIR names (default /tmp). Each case runs in rounds, each
// right after its bare loop; the median of the rounds counts. Prints one line per case:
//   case=<name> files=<n> renamed=<r> us_per_file=<x> bare_us_per_file=<y> ratio=<x/y>
// The figures are per file renamed: a run over more files than it may take on renames only the
// first ones (renamed then tells how many), the bare loop renames them all. restore_again is a
// restore started again after one killed when it had taken back 12% of the records (the journal
// marked as one whose restore has begun, as the killed restore left it): its figure
// is per record of the journal (those already done included), against restore's bare loop.
// ersetzen is "Suchen und Ersetzen" with a plain text (journal and logbook), against its bare
// loop: its ratio stands beside vorsetzen's; ersetzen_regex the same names through a regular
// expression with a group. bare_watched is the bare loop with the folder watched as the run's guard
// watches it: the kernel's share of a run's cost beyond the bare renames.
// grossbuchstaben_unicode is the capitals run over as many names with characters outside
// Windows-1252 (Latin with a caron, Cyrillic), in a folder of their own, against a bare loop to
// the same names in capitals: printed whatever the run does with such names (a run that renames
// none counts per file it went over).

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/support.hpp"
#include "engine/global.hpp"
#include "engine/messages.hpp"
#include "engine/quiet_view.hpp"
#include "host/posix/posix_file_system.hpp"
#include "journal/program_files.hpp"
#include "journal/undo_journal.hpp"
#include "ui/frm2.hpp"
#include "ui/start.hpp"
#include "ui/undo.hpp"

namespace {

using ravelin::bench::bare_renames;

namespace fs = std::filesystem;
using namespace ravelin;
using Clock = std::chrono::steady_clock;

// The bare loop with the folder watched as the guard watches it (its events read once per
// 2,048 renames): the part of a run's cost that the kernel's work for the watch makes.
double watched_bare_renames(const fs::path& folder, const std::vector<std::string>& from,
                            const std::vector<std::string>& to) {
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    (void)inotify_add_watch(watch, folder.c_str(),
                            IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_DELETE_SELF |
                                IN_MOVE_SELF | IN_ONLYDIR);
    const int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    alignas(inotify_event) static char events[1 << 16];
    const auto drain = [&] {
        while (read(watch, events, sizeof events) > 0) {
        }
    };
    const auto t0 = Clock::now();
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (renameat2(dfd, from[i].c_str(), dfd, to[i].c_str(), RENAME_NOREPLACE) != 0) {
            std::perror("renameat2");
            std::exit(1);
        }
        if (i % 2048 == 2047) drain();
    }
    drain();
    const auto t1 = Clock::now();
    close(dfd);
    close(watch);
    return std::chrono::duration<double, std::micro>(t1 - t0).count();
}

double timed(const std::function<void()>& work) {
    const auto t0 = Clock::now();
    work();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

void report(const char* name, std::size_t n, std::size_t renamed, double us, double bare_us,
            std::size_t bare_n) {
    const double x = us / static_cast<double>(renamed > 0 ? renamed : std::max<std::size_t>(n, 1));
    const double y = bare_us / static_cast<double>(bare_n);
    std::printf("case=%s files=%zu renamed=%zu us_per_file=%.3f bare_us_per_file=%.3f ratio=%.3f\n",
                name, n, renamed, x, y, x / y);
    std::fflush(stdout);
}

// The names in folder that are not among the original ones: what a run has renamed.
std::vector<std::string> renamed_names(const fs::path& folder,
                                       const std::vector<std::string>& sorted_originals) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        std::string name = e.path().filename().string();
        if (!std::binary_search(sorted_originals.begin(), sorted_originals.end(), name))
            out.push_back(std::move(name));
    }
    return out;
}

// The last names of the journal's records (old, new), in the journal's order.
std::vector<std::pair<std::string, std::string>> journal_records(const fs::path& prog) {
    std::ifstream in(prog / "undo.log", std::ios::binary);
    std::vector<std::pair<std::string, std::string>> out;
    std::string alt, neu;
    const auto last_name = [](std::string line) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line.substr(line.rfind('/') + 1);
    };
    while (std::getline(in, alt) && std::getline(in, neu))
        out.emplace_back(last_name(alt), last_name(neu));
    return out;
}

// The capitals run over n names with characters outside Windows-1252, in a folder of their own:
// the median run and bare loop, and how many files the run renamed.
struct UnicodeCapitals {
    double us = 0, bare_us = 0;
    std::size_t renamed = 0;
};

UnicodeCapitals unicode_capitals(std::size_t n, const fs::path& prog, host::PosixFileSystem& real,
                                 host::FolderListings& listings, engine::View& view,
                                 host::Clock& clock, int rounds) {
    const fs::path dir = ravelin::bench::make_temp("unicode");
    std::vector<std::string> names, upper;
    for (std::size_t i = 0; i < n; ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "dvořák_москва_%07zu.txt", i);
        names.emplace_back(buf);
        std::snprintf(buf, sizeof buf, "DVOŘÁK_МОСКВА_%07zu.TXT", i);
        upper.emplace_back(buf);
    }
    ravelin::bench::make_files(dir, n, "dvořák_москва_%07zu.txt");
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());

    engine::Global g = ravelin::bench::folder_mode_state(prog, dir);
    g.aktion = std::string(engine::aktion_code::grossbuchstaben);
    ui::Frm2 f(g, real, view, clock);
    f.filebox.path = g.ordnerpfad;
    std::vector<double> run, bare;
    UnicodeCapitals out;
    for (int round = 0; round < rounds; ++round) {
        listings.forget(dir.string());
        bare.push_back(bare_renames(dir, names, upper));
        bare_renames(dir, upper, names);
        f.filebox_refresh();
        f.filebox.select_all();
        run.push_back(timed([&] { ui::cmdstart_Click(f); }));
        out.renamed = renamed_names(dir, sorted).size();
        if (out.renamed > 0) ui::mnuundo_Click(f);
        if (!renamed_names(dir, sorted).empty()) {
            std::fprintf(stderr, "the restore of grossbuchstaben_unicode left names\n");
            std::exit(1);
        }
    }
    out.us = ravelin::bench::median(run);
    out.bare_us = ravelin::bench::median(bare);
    fs::remove_all(dir);
    return out;
}

void run_cases(std::size_t n) {
    const fs::path prog = ravelin::bench::make_temp("prog");
    const fs::path dir = ravelin::bench::make_temp("files");
    std::vector<std::string> names, upper, prefixed, replaced;
    for (std::size_t i = 0; i < n; ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "datei_%06zu.txt", i);
        names.emplace_back(buf);
        upper.push_back(host::utf8::to_upper(buf));
        prefixed.push_back(std::string("neu_") + buf);
        replaced.push_back(std::string("akte_") + (buf + 6));
        const int fd = open((dir / buf).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        close(fd);
    }
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());

    // The bare loops run without the program's watch on the folder, which would make the kernel
    // do more for them too.
    host::FolderListings listings;
    host::PosixFileSystem real(listings);
    const auto unwatched = [&] { listings.forget(dir.string()); };
    engine::QuietView view(/*report=*/true);
    host::SystemClock clock;
    engine::Global g = ravelin::bench::folder_mode_state(prog, dir, /*logbooks_on=*/true);
    ui::Frm2 f(g, real, view, clock);
    f.filebox.path = g.ordnerpfad;
    auto show = [&] {
        f.filebox_refresh();
        f.filebox.select_all();
    };

    constexpr int kRounds = 5;
    std::vector<double> capitals, capitals_bare, davor, davor_bare, undo, undo_bare, again, watched,
        watched_bare, ersetzen, ersetzen_bare, regex, regex_bare;
    std::size_t ersetzen_n = 0, regex_n = 0;
    std::size_t capitals_n = 0, davor_n = 0, undo_bare_n = 0, again_n = 0, again_renamed = 0;
    for (int round = 0; round < kRounds; ++round) {
        // The watch's own cost, against a bare loop right before it.
        unwatched();
        watched_bare.push_back(bare_renames(dir, names, upper));
        bare_renames(dir, upper, names);
        watched.push_back(watched_bare_renames(dir, names, upper));
        bare_renames(dir, upper, names);

        // Capitals: journal, no logbook.
        unwatched();
        capitals_bare.push_back(bare_renames(dir, names, upper));
        bare_renames(dir, upper, names);
        g.aktion = std::string(engine::aktion_code::grossbuchstaben);
        show();
        capitals.push_back(timed([&] { ui::cmdstart_Click(f); }));
        capitals_n = renamed_names(dir, sorted).size();
        ui::mnuundo_Click(f);

        // Prefix: journal and logbook.
        unwatched();
        davor_bare.push_back(bare_renames(dir, names, prefixed));
        bare_renames(dir, prefixed, names);
        g.aktion = std::string(engine::aktion_code::vorsetzen);
        g.zeichen_davor = "neu_";
        show();
        davor.push_back(timed([&] { ui::cmdstart_Click(f); }));

        // Restore of the prefix run, against a bare loop over the files it renamed.
        std::vector<std::string> from = renamed_names(dir, sorted), to;
        davor_n = from.size();
        for (const std::string& s : from) to.push_back(s.substr(4));
        unwatched();
        undo_bare.push_back(bare_renames(dir, from, to));
        undo_bare_n = from.size();
        bare_renames(dir, to, from);
        undo.push_back(timed([&] { ui::mnuundo_Click(f); }));

        // The prefix run again, its restore killed after 12% of the records (the last ones of
        // the journal, which a restore takes first: here renamed back by hand, the journal kept
        // whole), then the restore started again.
        show();
        ui::cmdstart_Click(f);
        const auto records = journal_records(prog);
        const std::size_t k = records.size() * 12 / 100;
        std::vector<std::string> done_from, done_to;
        for (std::size_t i = records.size() - k; i < records.size(); ++i) {
            done_from.push_back(records[i].second);
            done_to.push_back(records[i].first);
        }
        bare_renames(dir, done_from, done_to);
        // As the killed restore left it: the journal marked as one whose restore has begun.
        {
            journal::UndoJournal marked(real, g.programmpfad);
            (void)marked.read(std::string(program_files::undo_journal));
            marked.mark_restore_begun(std::string(program_files::undo_journal));
        }
        unwatched();
        again.push_back(timed([&] { ui::mnuundo_Click(f); }));
        again_n = records.size();
        again_renamed = records.size() - k;
        if (!renamed_names(dir, sorted).empty() || !f.listfehler.items.empty()) {
            std::fprintf(stderr, "restore_again left names or listed files\n");
            std::exit(1);
        }

        // Find and replace, a plain text: journal and logbook, as the prefix.
        unwatched();
        ersetzen_bare.push_back(bare_renames(dir, names, replaced));
        bare_renames(dir, replaced, names);
        g.aktion = std::string(engine::aktion_code::ersetzen);
        g.ersetzen_regel = {};
        g.ersetzen_regel.suchen = "datei_";
        g.ersetzen_regel.durch = "akte_";
        show();
        ersetzen.push_back(timed([&] { ui::cmdstart_Click(f); }));
        ersetzen_n = renamed_names(dir, sorted).size();
        ui::mnuundo_Click(f);
        if (!renamed_names(dir, sorted).empty()) {
            std::fprintf(stderr, "the restore of ersetzen left names\n");
            std::exit(1);
        }

        // The same names through a regular expression with a group.
        unwatched();
        regex_bare.push_back(bare_renames(dir, names, replaced));
        bare_renames(dir, replaced, names);
        g.ersetzen_regel.suchen = "^datei_(\\d+)";
        g.ersetzen_regel.durch = "akte_$1";
        g.ersetzen_regel.regex = true;
        show();
        regex.push_back(timed([&] { ui::cmdstart_Click(f); }));
        regex_n = renamed_names(dir, sorted).size();
        ui::mnuundo_Click(f);
        if (!renamed_names(dir, sorted).empty()) {
            std::fprintf(stderr, "the restore of ersetzen_regex left names\n");
            std::exit(1);
        }
    }
    const UnicodeCapitals unicode = unicode_capitals(n, prog, real, listings, view, clock, kRounds);
    using ravelin::bench::median;
    report("grossbuchstaben", n, capitals_n, median(capitals), median(capitals_bare), n);
    report("grossbuchstaben_unicode", n, unicode.renamed, unicode.us, unicode.bare_us, n);
    report("vorsetzen", n, davor_n, median(davor), median(davor_bare), n);
    report("ersetzen", n, ersetzen_n, median(ersetzen), median(ersetzen_bare), n);
    report("ersetzen_regex", n, regex_n, median(regex), median(regex_bare), n);
    report("restore", n, davor_n, median(undo), median(undo_bare), undo_bare_n);
    report("bare_watched", n, n, median(watched), median(watched_bare), n);
    std::printf(
        "case=restore_again files=%zu records=%zu renamed=%zu us_per_record=%.3f "
        "bare_us_per_file=%.3f ratio=%.3f\n",
        n, again_n, again_renamed, median(again) / static_cast<double>(again_n),
        median(undo_bare) / static_cast<double>(undo_bare_n),
        (median(again) / static_cast<double>(again_n)) /
            (median(undo_bare) / static_cast<double>(undo_bare_n)));
    fs::remove_all(prog);
    fs::remove_all(dir);
}

}  // namespace

// Without arguments: 10,000, 30,000 and 100,000 files; otherwise the counts given.
int main(int argc, char** argv) {
    std::vector<std::size_t> counts = {10000, 30000, 100000};
    if (argc > 1) counts.clear();
    for (int i = 1; i < argc; ++i) counts.push_back(std::strtoul(argv[i], nullptr, 10));
    for (const std::size_t n : counts) run_cases(n);
    return 0;
}
