// The dry host's compact text files give back exactly the bytes written, whatever was cut back
// or filled up in between: checked against a plain string over many random steps, with lines
// that share their beginnings (as the journal's paths do), lines longer than a block, and cuts
// that fall in the middle of a line, at a line's end and before a restart point.

#include "host/dry/compact_text_file.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace ravelin::host::dry {
namespace {

TEST(DryText, GivesBackTheBytesWrittenAcrossAppendsAndCuts) {
    std::mt19937 rng(21);
    Text text;
    std::string plain;
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    for (int step = 0; step < 4000; ++step) {
        if (pick(10) < 8) {
            // A record of two paths in one of a few folders, sometimes a piece without a line
            // end, now and then a line longer than a block.
            std::string bytes;
            const std::string folder = "/home/u/Ordner " + std::to_string(pick(3)) + "/";
            bytes += folder + "datei " + std::to_string(step) + "\r\n";
            bytes += folder + "DATEI " + std::to_string(step) + "\r\n";
            if (pick(7) == 0) bytes += "offen";
            if (pick(500) == 0) bytes += std::string(70000 + pick(1000), 'x') + "\n";
            text.append(bytes);
            plain += bytes;
        } else {
            const std::size_t size = pick(3) == 0 ? plain.size() + pick(5) : pick(plain.size() + 1);
            text.resize(size);
            plain.resize(size);
        }
        ASSERT_EQ(text.size(), plain.size()) << step;
        if (step % 50 == 0) ASSERT_TRUE(text.str() == plain) << step;
    }
    EXPECT_TRUE(text.str() == plain);
    // Cut back to nothing and written again.
    text.resize(0);
    text.append("a\nab\nabc");
    EXPECT_EQ(text.str(), "a\nab\nabc");
}

}  // namespace
}  // namespace ravelin::host::dry
