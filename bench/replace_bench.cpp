// Measures the rule of "Suchen und Ersetzen" alone and the reading of photos' recording dates.
// Prints:
//   case=ersetzen_rule files=30000 us_per_file=<x> vorsetzen_us_per_file=<y> ratio=<x/y>
//   case=ersetzen_regex_rule files=30000 us_per_file=<x> vorsetzen_us_per_file=<y> ratio=<x/y>
//   case=aufnahme_10000 files=10000 ms=<x> exiftool_ms=<y> ratio=<y/x>
// The rules are measured over 30,000 names in memory (median of the rounds) against the rule of
// "vorsetzen" over the same names: plain text ignoring case ("Urlaub" -> "Ferien"), and an
// expression with two groups swapped. The recording dates are read from 10,000 small JPEGs the
// bench makes (one written by libexiv2, copied), in the folder TMPDIR names, through the
// reader the rule asks, against `exiftool -DateTimeOriginal` over the same folder (the page
// cache warm for both).

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exiv2/exiv2.hpp>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/support.hpp"
#include "engine/replace/replace_rule.hpp"
#include "engine/rules.hpp"
#include "host/meta/file_metadata.hpp"
#include "testing/media_files.hpp"

namespace {

namespace fs = std::filesystem;
using namespace ravelin;
using Clock = std::chrono::steady_clock;

// An odd count, so the median is the time of a real round, the fourth of the seven once sorted,
// and not the mean of two. The recording-date case sets its own number of rounds.
constexpr int kRounds = 7;

double timed_ms(const std::function<void()>& work) {
    const auto t0 = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Stands in where a rule's apply asks for a source of file data. It has no dates or tags to give
// and opens no file, so the timed rounds hold text work and no disk access.
struct NoMetadata final : host::meta::MetadataSource {
    std::optional<host::meta::DateTime> modification_date() override { return std::nullopt; }
    std::optional<host::meta::DateTime> recording_date() override { return std::nullopt; }
    const host::meta::SongTags* song_tags() override { return nullptr; }
};

// Builds names that both rules must match, since the check in rule_case expects each of them to be
// renamed. Every name has the word "Urlaub" and four digits, an underscore and more digits: i = 26
// gives 2000 + 26 % 25 = 2001 and so "Urlaub 2001_00026.jpg". The running number keeps the names
// distinct.
std::vector<std::string> names(std::size_t n) {
    std::vector<std::string> out;
    char buf[64];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "Urlaub %04zu_%05zu.jpg", 2000 + i % 25, i);
        out.emplace_back(buf);
    }
    return out;
}

// Returns the milliseconds for the whole list, not for one name; rule_case does the division.
double vorsetzen_ms(const std::vector<std::string>& all) {
    engine::ActionParams params;
    params.zeichen_davor = "x_";
    // Adds up the lengths of the results and is read after the rounds, so that the compiler cannot
    // drop the calls as unused work.
    std::size_t sink = 0;
    std::vector<double> rounds;
    for (int r = 0; r < kRounds; ++r)
        rounds.push_back(timed_ms([&] {
            for (std::size_t i = 0; i < all.size(); ++i)
                sink += engine::apply_rule(engine::Action::prefix,
                                           {all[i], "/x/", static_cast<int32_t>(i),
                                            static_cast<int32_t>(all.size())},
                                           params)
                            .new_name.size();
        }));
    if (sink == 0) std::fprintf(stderr, "no names\n");
    return bench::median(rounds);
}

// baseline_ms must come from the same list as all, because the ratio is taken from the two totals.
void rule_case(const char* name, const engine::replace::ReplaceRule& rule,
               const std::vector<std::string>& all, double baseline_ms) {
    // Compiled once, before any clock runs, so the figures hold the cost of applying a rule and
    // not of building it.
    auto made = engine::replace::CompiledRule::compile(rule);
    if (!made.rule) {
        std::fprintf(stderr, "rule refused\n");
        std::exit(1);
    }
    NoMetadata meta;
    std::size_t renamed = 0;
    std::vector<double> rounds;
    for (int r = 0; r < kRounds; ++r)
        rounds.push_back(timed_ms([&] {
            // Starts again in each round, so that the check below compares the count of one round
            // with the number of names, not the sum of seven.
            renamed = 0;
            for (std::size_t i = 0; i < all.size(); ++i)
                renamed += made.rule->apply({all[i], "Fotos", made.rule->counter_value(i)}, meta)
                               .outcome == engine::replace::ReplaceOutcome::rename;
        }));
    // A rule that leaves names alone may do less work, so a count that falls short is reported
    // next to the figure it would distort.
    if (renamed != all.size()) std::fprintf(stderr, "%s renamed %zu\n", name, renamed);
    const double ms = bench::median(rounds);
    const double n = static_cast<double>(all.size());
    // Milliseconds for the list become microseconds per file: 60 ms over 30,000 names is 60 * 1000
    // / 30000 = 2.000.
    std::printf("case=%s files=%zu us_per_file=%.3f vorsetzen_us_per_file=%.3f ratio=%.3f\n", name,
                all.size(), ms * 1000 / n, baseline_ms * 1000 / n, ms / baseline_ms);
}

void aufnahme_case(std::size_t n) {
    const fs::path folder = bench::make_temp("aufnahme");
    {
        const fs::path first = folder / "muster.jpg";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Exiv2 opens it by its path.
        std::ofstream(first, std::ios::binary) << testing::minimal_jpeg();
        auto image = Exiv2::ImageFactory::open(first.string());
        image->readMetadata();
        image->exifData()["Exif.Photo.DateTimeOriginal"] = "2021:12:24 18:30:05";
        // Until this call the date exists only in the image object; the file read back below would
        // lack it.
        image->writeMetadata();
    }
    std::string bytes;
    {
        std::ifstream in(folder / "muster.jpg", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Leaves exactly n pictures in the folder once the copies are made; otherwise exiftool, which
    // gets the whole folder, would read one more file than the loop.
    fs::remove(folder / "muster.jpg");
    std::vector<std::string> files;
    char buf[32];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "IMG_%05zu.jpg", i);
        files.emplace_back(buf);
        std::ofstream(folder / buf, std::ios::binary) << bytes;
    }
    // Stays open through all rounds, as each reader is given this folder descriptor and a bare
    // file name.
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::size_t dated = 0;
    std::vector<double> rounds;
    for (int r = 0; r < 3; ++r)
        rounds.push_back(timed_ms([&] {
            dated = 0;
            for (const std::string& f : files) {
                // A new reader for each file in each round, so that nothing an earlier object kept
                // can answer for it.
                host::meta::FileMetadata meta(dfd, f);
                dated += meta.recording_date().has_value();
            }
        }));
    ::close(dfd);
    if (dated != n) std::fprintf(stderr, "only %zu of %zu dated\n", dated, n);
    const double ours = bench::median(rounds);
    // Output is thrown away, so that writing 10,000 dates to a terminal does not count as reading
    // time.
    const std::string command =
        "exiftool -q -DateTimeOriginal '" + folder.string() + "' > /dev/null 2>&1";
    // Timed once, with the start of the shell and of exiftool included.
    const double theirs = timed_ms([&] {
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "exiftool failed\n");
    });
    fs::remove_all(folder);
    // Turned round against the rule cases: here a ratio above 1 means that the reader is faster
    // than exiftool.
    std::printf("case=aufnahme_%zu files=%zu ms=%.1f exiftool_ms=%.1f ratio=%.1f\n", n, n, ours,
                theirs, theirs / ours);
}

}  // namespace

int main() {
    const std::vector<std::string> all = names(30000);
    const double baseline = vorsetzen_ms(all);

    engine::replace::ReplaceRule plain;
    // Small letters against "Urlaub" in the names, so a match depends on case being ignored, which
    // this rule leaves at its default.
    plain.suchen = "urlaub";
    plain.durch = "Ferien";
    rule_case("ersetzen_rule", plain, all, baseline);

    engine::replace::ReplaceRule regex;
    // For "Urlaub 2001_00026.jpg" the groups are "2001" and "00026", so "$2-$1" puts "00026-2001"
    // in place of "2001_00026".
    regex.suchen = "(\\d{4})_(\\d+)";
    regex.durch = "$2-$1 {nr:5}";
    regex.regex = true;
    rule_case("ersetzen_regex_rule", regex, all, baseline);

    aufnahme_case(10000);
}
