// Upper-casing names through the UTF-8 case functions against the Windows-1252 table they keep:
// plain ASCII names, names with Windows-1252 letters, and names beyond the code page.
//
//   case=text_upper_cp1252 files=30000 old_us=... new_us=... ratio=new/old
//
// Run by hand: build/text_bench

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/support.hpp"
#include "engine/rules.hpp"
#include "host/text/case_folding.hpp"
#include "host/text/case_mapping.hpp"
#include "host/text/graphemes.hpp"
#include "host/text/text.hpp"

namespace {

using ravelin::bench::median;
// Also printed as the file count of every case, so the lists timed must hold exactly this many
// names.
constexpr int kFiles = 30000;
// Odd, so the median is a measured round, the sixteenth of the sorted times.
constexpr int kRounds = 31;

// The generator starts from a given seed, so the same parts and seed give the same list again
// within a run; main relies on this when it builds the ASCII and the Unicode names a second time.
std::vector<std::string> names_from(const std::vector<std::string>& parts, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::string> out;
    out.reserve(kFiles);
    for (int i = 0; i < kFiles; ++i) {
        // Two parts drawn at random, possibly the same one twice, then the index, as in "holiday
        // IMG 17.mp3". The index keeps the names distinct.
        std::string n = parts[rng() % parts.size()] + " " + parts[rng() % parts.size()] + " " +
                        std::to_string(i) + ".mp3";
        out.push_back(std::move(n));
    }
    return out;
}

// Returns the median microseconds for one pass over the whole list. f must return something with
// size(); its result is built and destroyed inside the timed loop, so allocation counts too.
template <class F>
double time_us(const std::vector<std::string>& names, F f) {
    std::vector<double> rounds;
    std::size_t sink = 0;
    for (int r = 0; r < kRounds; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        for (const auto& n : names) sink += f(n).size();
        const auto t1 = std::chrono::steady_clock::now();
        rounds.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    // Each result adds several bytes, so the sum does not come to 1 and nothing is printed, but
    // the test makes the sum count as used.
    if (sink == 1) std::puts("");  // keeps the work
    return median(rounds);
}

// new_us: the UTF-8 function on these names; old_us: the Windows-1252 one on their
// Windows-1252 form, or, for names that have none, on the ASCII names (what a name costs today).
double compare(const char* name, const std::vector<std::string>& utf8, double ascii_old_us) {
    namespace h = ravelin::host;
    const double now = time_us(utf8, [](const std::string& n) { return h::utf8::to_upper(n); });
    double old = ascii_old_us;
    // Zero means that no old time was handed in. The names are then converted here, outside the
    // timing, and every one must have a Windows-1252 form because the result is dereferenced at
    // once. Names without such a form need a time from the caller.
    if (old == 0) {
        std::vector<std::string> cp;
        for (const auto& n : utf8) cp.push_back(*h::from_utf8(n));
        old = time_us(cp, [](const std::string& n) { return h::cp1252::to_upper(n); });
    }
    std::printf("case=%s files=%d old_us=%.0f new_us=%.0f ratio=%.3f%s\n", name, kFiles, old, now,
                now / old, ascii_old_us == 0 ? "" : " old=ascii_names");
    // Handed back so that main can use the ASCII time as the old figure for the Unicode names.
    return old;
}

}  // namespace

int main() {
    namespace h = ravelin::host;
    const std::vector<std::string> ascii = {"holiday", "IMG",   "track", "Summer", "photo",
                                            "Report",  "final", "draft", "Music",  "scan"};
    // All of these fit the code page, including "Œ" and "Š", which Windows-1252 has and Latin-1
    // lacks.
    const std::vector<std::string> cp1252 = {"Größe", "Müller", "straße", "Ärger",  "café",
                                             "Œuvre", "Škoda",  "photo",  "Report", "track"};
    // Each part has at least one character outside Windows-1252, so no name built from them can be
    // converted. The last one mixes an "e" followed by a combining accent with a ready-made "é".
    const std::vector<std::string> unicode = {
        "Dvořák", "Łódź",    "москва",   "東京",   "smile 😀",
        "Ελλάδα", "čeština", "İstanbul", "Ǆungla", "e\xCC\x81t\xC3\xA9"};
    // Has to run first, as its old time is the yardstick of the third call.
    const double ascii_old = compare("text_upper_ascii", names_from(ascii, 1), 0);
    compare("text_upper_cp1252", names_from(cp1252, 2), 0);
    compare("text_upper_unicode", names_from(unicode, 3), ascii_old);

    // The other functions on plain ASCII names against the Windows-1252 ones they stand for.
    const std::vector<std::string> a = names_from(ascii, 1);
    // Both functions get the same strings without conversion, because ASCII text has the same
    // bytes in UTF-8 and Windows-1252. A ratio below 1 means that the new function is faster.
    const auto versus = [&a](const char* name, auto old_f, auto new_f) {
        const double old = time_us(a, old_f);
        const double now = time_us(a, new_f);
        std::printf("case=%s files=%d old_us=%.0f new_us=%.0f ratio=%.3f\n", name, kFiles, old, now,
                    now / old);
    };
    versus(
        "text_lower_ascii", [](const std::string& n) { return h::cp1252::to_lower(n); },
        [](const std::string& n) { return h::utf8::to_lower(n); });
    versus(
        "text_word_capitals_ascii",
        [](const std::string& n) { return h::cp1252::word_capitals(n); },
        [](const std::string& n) { return h::utf8::word_capitals(n); });
    // Folding is set against plain lower-casing, so this ratio also holds whatever folding does
    // beyond that.
    versus(
        "text_fold_key_ascii", [](const std::string& n) { return h::cp1252::to_lower(n); },
        [](const std::string& n) { return h::utf8::fold_key(n); });
    // substr counts bytes, which on ASCII names are also characters: both sides cut "holiday IMG
    // 17.mp3" to "holiday ". The new result is turned into a std::string so that both sides pay
    // for building one.
    versus(
        "text_prefix8_ascii", [](const std::string& n) { return n.substr(0, 8); },
        [](const std::string& n) { return std::string(h::utf8::grapheme_prefix(n, 8)); });

    // The names of text_upper_unicode again. They have no Windows-1252 form to run the old
    // functions on, so the lines below give new_us alone.
    const std::vector<std::string> u = names_from(unicode, 3);
    const double lower = time_us(u, [](const std::string& n) { return h::utf8::to_lower(n); });
    const double words = time_us(u, [](const std::string& n) { return h::utf8::word_capitals(n); });
    const double fold = time_us(u, [](const std::string& n) { return h::utf8::fold_key(n); });
    // Eight graphemes can be more than eight bytes: "smile 😀 " is eight of them in 11 bytes, as
    // the emoji takes four.
    const double cut = time_us(
        u, [](const std::string& n) { return std::string(h::utf8::grapheme_prefix(n, 8)); });
    std::printf("case=text_lower_unicode files=%d new_us=%.0f\n", kFiles, lower);
    std::printf("case=text_word_capitals_unicode files=%d new_us=%.0f\n", kFiles, words);
    std::printf("case=text_fold_key_unicode files=%d new_us=%.0f\n", kFiles, fold);
    std::printf("case=text_grapheme_prefix_unicode files=%d new_us=%.0f\n", kFiles, cut);
    return 0;
}
