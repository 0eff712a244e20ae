// What --rueckgaengig says of a file it could not give its name back: a finished run's rename
// whose new name is gone is listed with the reason, and the batch ends with exit status 1; a
// file whose name stayed is given nothing back and not printed.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch.hpp"
#include "app/command_line.hpp"
#include "host/posix/posix_file_system.hpp"
#include "host/text/text.hpp"
#include "testing/fixed_clock.hpp"
#include "testing/temp_dir.hpp"

namespace ravelin::app {
namespace {

using Args = std::vector<std::string>;
namespace fs = std::filesystem;

class RestoreBatch : public ::testing::Test {
  protected:
    int batch(const Args& args) {
        BatchRequest r;
        std::string message;
        if (!parse_batch(args, r, message)) {
            ADD_FAILURE() << message;
            return -1;
        }
        std::ostringstream o, e;
        const std::string p = prog.path().string() + "/";
        const int status = run_batch(r, {p, p, false}, real, clock, {o, e, false});
        out = o.str();
        err = e.str();
        return status;
    }

    testing::TempDir prog;
    testing::TempDir dir;
    host::PosixFileSystem real;
    testing::FixedClock clock;
    std::string out, err;
};

TEST_F(RestoreBatch, FinishedRenameWhoseNewNameIsGoneIsListedNotPrinted) {
    dir.touch_host("x y.txt", "first");
    ASSERT_EQ(batch({"--aktion", "leerzeichen", dir.path().string()}), kExitDone) << err;
    ASSERT_TRUE(fs::exists(dir.path() / "xy.txt"));
    fs::remove(dir.path() / "xy.txt");
    dir.touch_host("x y.txt", "second");

    EXPECT_EQ(batch({"--rueckgaengig"}), kExitNotAllDone);
    EXPECT_EQ(out, "") << "a rename it did not make is never printed as made";
    // The message the window shows for any file not restored, then the file and why.
    EXPECT_EQ(err,
              "ravelin: Es konnten nicht alle Dateinamen in den Originalzustand gebracht "
              "werden!\n" +
                  dir.path().string() +
                  "/x y.txt\tnicht zurückbenannt: die Datei mit dem neuen Namen fehlt\n");
    EXPECT_EQ(dir.read("x y.txt"), "second");
}

// The tree mode records every file it walks through a rename, also one whose name stays: the
// undo gives those nothing back and prints only the names it did give back.
TEST_F(RestoreBatch, FileWhoseNameStayedIsNotPrintedAsGivenBack) {
    dir.touch_host("GROSS.TXT", "stays");
    dir.touch_host("klein.txt", "changes");
    ASSERT_EQ(batch({"--aktion", "grossbuchstaben", "--unterordner", dir.path().string()}),
              kExitDone)
        << err;
    ASSERT_TRUE(fs::exists(dir.path() / "KLEIN.TXT"));

    EXPECT_EQ(batch({"--rueckgaengig"}), kExitDone) << err;
    // The run's record of it spells the folders as the rule wrote them.
    const std::string folder = dir.path().string() + "/";
    EXPECT_EQ(out, host::utf8::to_upper(folder) + "KLEIN.TXT\t" + folder + "klein.txt\n");
    EXPECT_EQ(err, "");
    EXPECT_EQ(dir.read("klein.txt"), "changes");
    EXPECT_EQ(dir.read("GROSS.TXT"), "stays");
}

}  // namespace
}  // namespace ravelin::app
