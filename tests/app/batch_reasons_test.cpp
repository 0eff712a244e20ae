// What the file system will refuse is known before: the preview (and the plan it prints) names
// an immutable or append-only file and a folder on a read-only mount with the reason in words,
// and the run then reports the same lines and ends with 1.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch.hpp"
#include "app/command_line.hpp"
#include "host/posix/posix_file_system.hpp"
#include "testing/frm2_fixture.hpp"
#include "testing/locked_files.hpp"
#include "testing/temp_dir.hpp"
#include "testing/tree_snapshot.hpp"

namespace ravelin::app {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

class BatchReasons : public ::testing::Test {
  protected:
    // The batch over folder, as the preview (true) or the run.
    int batch(const fs::path& folder, bool preview) {
        Args args = {"--aktion", "grossbuchstaben"};
        if (tree) args.emplace_back("--unterordner");
        if (preview) args.emplace_back("--vorschau");
        args.push_back(folder.string());
        BatchRequest r;
        std::string message;
        if (!parse_batch(args, r, message)) {
            ADD_FAILURE() << message;
            return -1;
        }
        std::ostringstream o, e;
        const std::string p = prog.path().string() + "/";
        host::PosixFileSystem real;  // gone afterwards, with what it holds open
        const int status = run_batch(r, {p, p, false}, real, clock, {o, e, false});
        out = o.str();
        err = e.str();
        return status;
    }

    // The preview, then the run: both print the same and end with 1; the reason is in words.
    void preview_then_run(const fs::path& folder, const std::vector<std::string>& refused,
                          const std::string& reason) {
        const testing::TreeSnapshot before = testing::tree_snapshot(folder);
        EXPECT_EQ(batch(folder, true), kExitNotAllDone) << err;
        const std::string planned_out = out;
        const std::string planned_err = err;
        EXPECT_EQ(testing::tree_snapshot(folder), before);
        for (const std::string& name : refused)
            EXPECT_NE(planned_err.find(name + "\tgeht nicht: " + reason + "\n"), std::string::npos)
                << planned_err;
        EXPECT_EQ(planned_err.find("Fehler-Nr"), std::string::npos) << planned_err;
        EXPECT_EQ(batch(folder, false), kExitNotAllDone) << err;
        EXPECT_EQ(out, planned_out);
        EXPECT_EQ(err, planned_err);
    }

    testing::TempDir prog;
    testing::TempDir dir;
    testing::FixedClock clock;
    bool tree = false;
    std::string out, err;
};

TEST_F(BatchReasons, ALockedFileIsForeseenAsTheRunFindsIt) {
    const testing::LockableFolder place(dir.path());
    if (!place.ok()) GTEST_SKIP() << "no file system here takes the attributes (root needed)";
    for (const char* name : {"fest.txt", "nur anhängen.txt", "frei.txt"})
        std::ofstream(place.path() / name) << name;
    const testing::Locked fixed(place.path() / "fest.txt", testing::Lock::immutable);
    const testing::Locked appends(place.path() / "nur anhängen.txt", testing::Lock::append_only);
    ASSERT_TRUE(fixed.ok() && appends.ok());
    preview_then_run(place.path(), {"fest.txt", "nur anhängen.txt"}, "Datei gesperrt");
    EXPECT_EQ(out, "frei.txt\tFREI.TXT\n");
}

// In the tree: a folder locked itself keeps its name, and its entries keep theirs.
TEST_F(BatchReasons, ALockedFolderOfTheTreeIsForeseenAsTheRunFindsIt) {
    const testing::LockableFolder place(dir.path());
    if (!place.ok()) GTEST_SKIP() << "no file system here takes the attributes (root needed)";
    fs::create_directories(place.path() / "fest");
    std::ofstream(place.path() / "fest" / "drin.txt") << "x";
    std::ofstream(place.path() / "frei.txt") << "y";
    const testing::Locked fixed(place.path() / "fest", testing::Lock::immutable);
    ASSERT_TRUE(fixed.ok());
    tree = true;
    preview_then_run(place.path(), {"fest/drin.txt"}, "Ordner schreibgeschützt");
    EXPECT_NE(err.find("fest\tgeht nicht: Ordner gesperrt\n"), std::string::npos) << err;
    EXPECT_EQ(out, "frei.txt\tFREI.TXT\n");
}

TEST_F(BatchReasons, AReadOnlyMountIsForeseenAsTheRunFindsIt) {
    const fs::path zu = dir.path() / "zu";
    fs::create_directory(zu);
    if (::geteuid() != 0 ||
        std::system(
            ("mount -t tmpfs -o size=1m tmpfs '" + zu.string() + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no read-only file system can be mounted here";
    struct Unmount {
        const fs::path& at;
        ~Unmount() { EXPECT_EQ(std::system(("umount '" + at.string() + "'").c_str()), 0); }
    } unmount{zu};
    std::ofstream(zu / "a.txt") << "a";
    std::ofstream(zu / "b.txt") << "b";
    ASSERT_EQ(std::system(("mount -o remount,ro '" + zu.string() + "'").c_str()), 0);
    preview_then_run(zu, {"a.txt", "b.txt"}, "Ordner schreibgeschützt");
    EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace ravelin::app
