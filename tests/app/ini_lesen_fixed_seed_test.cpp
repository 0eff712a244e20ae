// A short, repeatable run of the settings reader's fuzz input: pseudo-random files from a fixed
// seed, most of them damaged copies of a good file so that many still read cleanly and go on to
// the write-and-read-back check.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "fuzz/ini_lesen_input.hpp"
#include "testing/temp_dir.hpp"

namespace ravelin::fuzz {
namespace {

const std::string kGut =
    "alte Position\r\n/home/u/B\xFC"
    "cher/\r\n 3 \r\n*.a,b\r\n*.html\r\n *.jpg\r\n 1 \r\n-120 \r\n 300 \r\n 1 \r\n 1 \r\n 0 \r\n"
    " 1 \r\n";

// The bytes a settings file is made of, with the odd one from anywhere.
char frequent_char(std::mt19937& rng) {
    static const std::string kFrequent = " \r\n,-+0123456789zA\xE4";
    const uint32_t r = rng();
    if (r % 8 == 0) return static_cast<char>(r >> 8);
    return kFrequent[(r >> 8) % kFrequent.size()];
}

std::string random_input(std::mt19937& rng) {
    std::string s;
    if (rng() % 4 == 0) {
        const uint32_t n = rng() % 160;
        for (uint32_t i = 0; i < n; ++i) s += frequent_char(rng);
        return s;
    }
    s = kGut;
    const uint32_t changes = rng() % 4;
    for (uint32_t k = 0; k < changes && !s.empty(); ++k) {
        const std::size_t at = rng() % s.size();
        switch (rng() % 4) {
            case 0:
                s[at] = frequent_char(rng);
                break;
            case 1:
                s.insert(at, 1, frequent_char(rng));
                break;
            case 2:
                s.erase(at, 1);
                break;
            default:
                s.resize(at);
                break;
        }
    }
    return s;
}

std::string visible_bytes(const std::string& bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        }
    }
    return out;
}

TEST(IniLesenFixedSeed, EveryInputReadsAndCleanOnesSurviveTheRoundTrip) {
    testing::TempDir prog;
    std::mt19937 rng(20011);
    int sauber = 0;
    for (int i = 0; i < 400; ++i) {
        const std::string bytes = random_input(rng);
        const InputOutcome o = ini_lesen_input(bytes, prog.program_path());
        if (o.read_cleanly) ++sauber;
        EXPECT_TRUE(o.round_trip_ok)
            << "input " << i << ": " << o.mismatch << " in \"" << visible_bytes(bytes) << '"';
    }
    // The corpus must reach the round trip often enough to mean something.
    EXPECT_GT(sauber, 40);
}

}  // namespace
}  // namespace ravelin::fuzz
