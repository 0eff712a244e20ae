// The batch's tree mode says what it covers: numbering a tree of 600 files works on the one
// chain of folders down to the deepest folder holding a file, names that chain, lists every
// other folder holding files with its reason and ends with status 1; the program's own files in
// the chain are listed as not done. The preview says the same, line for line.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch.hpp"
#include "app/batch_options.hpp"
#include "host/posix/posix_file_system.hpp"
#include "testing/fixed_clock.hpp"
#include "testing/temp_dir.hpp"

namespace ravelin::app {
namespace {

using Args = std::vector<std::string>;

class BatchTreeCover : public ::testing::Test {
  protected:
    int batch(Args args) {
        BatchRequest r;
        std::string message;
        if (!parse_batch(args, r, message)) {
            ADD_FAILURE() << message;
            return -1;
        }
        std::ostringstream o, e;
        const std::string p = dir.path().string() + "/Bilder/2024/";  // in the chain
        const int status = run_batch(r, {p, p, false}, real, clock, {o, e, false});
        out = o.str();
        err = e.str();
        return status;
    }

    std::vector<std::string> lines(const std::string& text) const {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    testing::TempDir dir;
    host::PosixFileSystem real;
    testing::FixedClock clock;
    std::string out, err;
};

TEST_F(BatchTreeCover, NumberingSaysWhichFoldersItLeft) {
    // The chain: Bilder, 2024 (the program's folder, 25 photos and its settings file), Urlaub,
    // Strand (25 photos, the deepest). Beside it eleven years of 50 photos each.
    const auto photos = [&](const std::string& folder, int n) {
        for (int i = 0; i < n; ++i) dir.touch(folder + "bild_" + std::to_string(i) + ".jpg");
    };
    photos("Bilder/2024/", 25);
    photos("Bilder/2024/Urlaub/Strand/", 25);
    dir.touch("Bilder/2024/ravelin.ini");
    std::vector<std::string> left;
    for (int year = 2013; year <= 2023; ++year) {
        photos("Bilder/" + std::to_string(year) + "/", 50);
        left.push_back(std::to_string(year));
    }

    const Args args = {"--aktion",
                       "zahlen-vorne",
                       "--startzahl",
                       "1",
                       "--unterordner",
                       "--vorschau",
                       (dir.path() / "Bilder").string()};
    EXPECT_EQ(batch(args), kExitNotAllDone) << err;
    const std::string plan_out = out, plan_err = err;
    Args run = args;
    run.erase(std::find(run.begin(), run.end(), "--vorschau"));
    EXPECT_EQ(batch(run), kExitNotAllDone) << err;
    EXPECT_EQ(out, plan_out);
    // The preview runs beside a window: it makes no marker and reads no settings file, so only
    // the run meets its own marker and says that the (empty) settings file could not be read.
    std::string run_err;
    for (const std::string& line : lines(err))
        if (line != "ravelin: Fehler beim Lesen der Einstellungsdatei" &&
            line != "2024/gestartet.ktr\tgeht nicht: eine Datei des Programms")
            run_err += line + "\n";
    EXPECT_NE(err, run_err) << "the run's marker is listed as the program's own file";
    EXPECT_EQ(run_err, plan_err);

    EXPECT_EQ(lines(out).size(), 50u);  // the chain's photos
    std::vector<std::string> said_left;
    for (const std::string& line : lines(err)) {
        const std::string reason = "\tnicht bearbeitet: Ordner außerhalb der Ordnerkette";
        if (line.ends_with(reason))
            said_left.push_back(line.substr(0, line.size() - reason.size()));
    }
    std::sort(said_left.begin(), said_left.end());
    EXPECT_EQ(said_left, left);
    const std::vector<std::string> e = lines(err);
    EXPECT_NE(std::find(e.begin(), e.end(),
                        "ravelin: Ordnerkette: 2024/, 2024/Urlaub/Strand/; außerhalb der Kette, "
                        "nicht bearbeitet: 11 Ordner mit Dateien"),
              e.end())
        << err;
    EXPECT_NE(
        std::find(e.begin(), e.end(), "2024/ravelin.ini\tgeht nicht: eine Datei des Programms"),
        e.end())
        << err;
    EXPECT_TRUE(dir.exists("Bilder/2024/ravelin.ini"));
    EXPECT_TRUE(dir.exists("Bilder/2013/bild_0.jpg"));
}

}  // namespace
}  // namespace ravelin::app
