// The batch mode does no window work: it lists the folder it renames in once (beside the look
// that tells it is a folder), and reads no list again after the run, as a window would to show
// the new names, nor any folder on the browser's way.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/batch.hpp"
#include "app/command_line.hpp"
#include "host/posix/posix_file_system.hpp"
#include "testing/counting_file_system.hpp"
#include "testing/fixed_clock.hpp"
#include "testing/named_rows.hpp"
#include "testing/temp_dir.hpp"

namespace ravelin::app {
namespace {

using Args = std::vector<std::string>;

struct ListingCase {
    const char* label;
    Args args;  // without the folder
    // Listings of the folder at most: the look that it is a folder, and the file list's (or
    // the walk's) own.
    int at_most;
};

const ListingCase kCases[] = {
    {"folder", {"--aktion", "grossbuchstaben"}, 2},
    {"pattern", {"--aktion", "kleinbuchstaben", "--muster", "*.TXT"}, 2},
    {"prefix", {"--aktion", "vorsetzen", "--davor", "x_"}, 2},
    {"tree", {"--aktion", "grossbuchstaben", "--unterordner"}, 2},
};

class BatchListings : public ::testing::TestWithParam<ListingCase> {};

TEST_P(BatchListings, ListTheFolderOnceAndNoListAfterTheRun) {
    const ListingCase& c = GetParam();
    testing::TempDir prog;
    testing::TempDir dir;
    for (const char* n : {"a.txt", "b.TXT", "c.dat"}) dir.touch_host(n);
    host::PosixFileSystem real;
    testing::CountingFileSystem counting(real);
    testing::FixedClock clock;
    Args args = c.args;
    args.push_back(dir.path().string());
    BatchRequest r;
    std::string message;
    ASSERT_TRUE(parse_batch(args, r, message)) << message;
    std::ostringstream out, err;
    const std::string p = prog.path().string() + "/";
    EXPECT_EQ(run_batch(r, {p, p, false}, counting, clock, {out, err, false}), kExitDone)
        << err.str();
    const std::string folder = dir.path().string() + "/";
    EXPECT_LE(counting.listings[folder], c.at_most) << "listings of the folder";
    // Nothing is listed for a window's browser: not the root on its way to the folder.
    EXPECT_EQ(counting.listings.count("/"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Runs, BatchListings, ::testing::ValuesIn(kCases), testing::row_name);

}  // namespace
}  // namespace ravelin::app
