// The batch mode given files instead of a folder: only those files take part.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/batch.hpp"
#include "app/batch_options.hpp"
#include "app/command_line.hpp"
#include "host/posix/posix_file_system.hpp"
#include "testing/fixed_clock.hpp"
#include "testing/temp_dir.hpp"

namespace ravelin::app {
namespace {

using Names = std::vector<std::string>;

// Three files lie beside a subfolder holding a fourth, so a run that takes in more than its
// arguments shows up in the names. The program folder is separate, which keeps whatever a run
// writes there out of those listings.
class BatchFiles : public ::testing::Test {
  protected:
    BatchFiles() {
        for (const char* n : {"a.txt", "b.txt", "c.txt"}) dir.touch(n);
        dir.make_folder("anders");
        dir.touch("anders/d.txt");
    }
    std::string at(const std::string& name) const { return (dir.path() / name).string(); }
    // Gives -1 when parse_batch refuses the arguments; message then holds the reason, while out
    // and err keep the text of the previous run.
    int batch(const std::vector<std::string>& args) {
        BatchRequest r;
        if (!parse_batch(args, r, message)) return -1;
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
    std::string out, err, message;
};

TEST_F(BatchFiles, OnlyTheFilesGivenTakePart) {
    EXPECT_EQ(batch({"--aktion", "grossbuchstaben", at("a.txt"), at("c.txt")}), 0) << err;
    // Sorted bytewise, capitals come first: A.TXT and C.TXT stand before anders, and the untouched
    // b.txt is last.
    EXPECT_EQ(dir.names(), (Names{"A.TXT", "C.TXT", "anders", "b.txt"}));
    EXPECT_EQ(out, "a.txt\tA.TXT\nc.txt\tC.TXT\n");
    // The preview of files changes nothing and shows only them.
    EXPECT_EQ(batch({"--aktion", "kleinbuchstaben", "--vorschau", at("A.TXT")}), 0) << err;
    EXPECT_NE(out.find("A.TXT"), std::string::npos) << out;
    // C.TXT lies in the same folder and would also change under this action, so its absence shows
    // that the preview keeps to the file given.
    EXPECT_EQ(out.find("C.TXT"), std::string::npos) << out;
    EXPECT_EQ(dir.names(), (Names{"A.TXT", "C.TXT", "anders", "b.txt"}));
}

// Refusals come at two stages: the table's rows fail in parse_batch, so no run starts, while files
// of two folders pass the parser and are refused by run_batch.
TEST_F(BatchFiles, RefusesFilesOfTwoFoldersAndFilesWithAPatternOrTheTree) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } refusals[] = {
        {{"--aktion", "grossbuchstaben", "--muster", "*.txt", at("a.txt")}, "--muster"},
        {{"--aktion", "grossbuchstaben", "--unterordner", at("a.txt")}, "--unterordner"},
        {{"--aktion", "grossbuchstaben", at("a.txt"), dir.path().string()}, "nur ein ORDNER"},
    };
    for (const auto& r : refusals) {
        EXPECT_EQ(batch(r.args), -1);
        EXPECT_NE(message.find(r.says), std::string::npos) << message;
    }
    // Files of two folders: refused when the run begins, nothing written.
    EXPECT_EQ(batch({"--aktion", "grossbuchstaben", at("a.txt"), at("anders/d.txt")}),
              kExitWrongUsage);
    EXPECT_NE(err.find("nicht alle in einem Ordner"), std::string::npos) << err;
    // An empty program folder shows that the refused run left no journal behind, and the names
    // below that a.txt was not renamed before d.txt was found to lie elsewhere.
    EXPECT_TRUE(std::filesystem::is_empty(prog.path()));
    EXPECT_EQ(dir.names(), (Names{"a.txt", "anders", "b.txt", "c.txt"}));
}

}  // namespace
}  // namespace ravelin::app
