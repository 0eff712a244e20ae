// Power cuts and kills over names beyond Windows-1252 (their journal lines in the marked form):
// after every operation of the run, or of its restore, the disk keeps the worst it may (or, for
// a kill, everything made), the program starts again, and its restore gives every file and
// folder the name it had before the run. The same over names Windows-1252 holds, as the control.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "engine/global.hpp"
#include "host/posix/posix_file_system.hpp"
#include "testing/named_rows.hpp"
#include "testing/power_cut_file_system.hpp"
#include "testing/power_cuts.hpp"
#include "testing/temp_dir.hpp"
#include "testing/text.hpp"
#include "testing/tree_snapshot.hpp"

namespace ravelin::journal {
namespace {

using testing::Keep;
using testing::PrintTo;  // table rows print as their name
using testing::Tally;
using Names = std::vector<std::string>;

const Names kWindows1252Names = {"Straße.txt", "ÄRGER.txt", "café €.txt", "plain.txt"};
const Names kOtherNames = {
    "Dvořák 1.mp3",     "Łódź.jpg",        "Σίσυφος.txt",
    "Москва.txt",       "東京 2.txt",      "smile 😀.txt",
    "👍🏽 ok.txt",  "한국어 노래.mp3", "e\xcc\x81te\xcc\x81.txt",
    "bad\xff name.txt",
};

// The rig itself: renames of such names are taken back by a cut before them and by its reset.
struct RigName {
    const char* label;
    const char* name;
};

class EveryNameRig : public ::testing::TestWithParam<RigName> {
  protected:
    testing::TempDir dir;
    host::PosixFileSystem real;
    testing::PowerCutFileSystem rig{real, {dir.path()}};
};

TEST_P(EveryNameRig, ACutAndTheResetPutTheNamesBack) {
    const std::string name = GetParam().name;
    dir.touch_host(name, "a");
    dir.touch_host("plain", "b");
    const testing::TreeSnapshot start = testing::tree_snapshot(dir.path());
    const auto at = [&](const std::string& n) { return std::string((dir.path() / n).string()); };
    rig.start();
    ASSERT_EQ(rig.rename(at(name), at("x " + name)), host::err::ok);
    ASSERT_EQ(rig.rename(at("plain"), at("PLAIN")), host::err::ok);
    rig.stop();
    rig.cut({.after = 0});
    EXPECT_EQ(testing::tree_snapshot(dir.path()), start);
    rig.cut({.after = 2, .entries = Keep::all});
    EXPECT_EQ(testing::tree_snapshot(dir.path()),
              (testing::TreeSnapshot{{"x " + name, "file: a"}, {"PLAIN", "file: b"}}));
    (void)rig.reset();
    EXPECT_EQ(testing::tree_snapshot(dir.path()), start);
}

INSTANTIATE_TEST_SUITE_P(Names, EveryNameRig,
                         ::testing::Values(RigName{"windows_1252", "Straße.txt"},
                                           RigName{"cyrillic", "Москва.txt"},
                                           RigName{"emoji", "smile 😀.txt"},
                                           RigName{"not_utf8", "bad\xff name.txt"}),
                         testing::row_name);

struct EveryNameCut {
    const char* label;
    std::string_view aktion;
    bool tree = false;     // the walk from a folder whose folders are named beyond too
    bool kill = false;     // a kill: the disk keeps every operation made
    bool restore = false;  // the cuts fall in the restore of the run
    bool beyond_windows_1252 = true;
};

class EveryNamePowerCut : public testing::PowerCuts,
                          public ::testing::WithParamInterface<EveryNameCut> {
  protected:
    // Three files of each name, numbered, in the test folder or in each folder of the tree.
    void lay_out(const EveryNameCut& c) {
        g.zeichen_davor = "neu ";
        w.mnukapphinten.checked = true;
        Names names = kWindows1252Names;
        Names folders = {c.tree ? "baum/Ölbilder" : ""};
        if (c.beyond_windows_1252) {
            names.insert(names.end(), kOtherNames.begin(), kOtherNames.end());
            // One chain of folders, so that the chain passes work on every one of them.
            if (c.tree)
                folders.insert(folders.end(),
                               {"baum/Ölbilder/Картины", "baum/Ölbilder/Картины/東京 Ř"});
        }
        for (const std::string& folder : folders)
            for (int i = 1; i <= 3; ++i)
                for (const std::string& n : names) {
                    const std::string path =
                        (folder.empty() ? "" : folder + "/") + std::to_string(i) + " " + n;
                    dir.touch_host(path, path);
                    ++files;
                }
    }
    Tally every_kill(const std::string& label, std::size_t from) {
        Tally t{.label = label, .files = files, .operations = rig.operations()};
        for (std::size_t k = from; k <= rig.operations(); ++k)
            try_cut({k, Keep::all, Keep::all, 0}, t);
        return t;
    }
};

TEST_P(EveryNamePowerCut, RestoreAfterTheCutGivesEveryNameBack) {
    const EveryNameCut& c = GetParam();
    lay_out(c);
    std::size_t from = 0;
    if (c.restore) {
        from = run_then_restore(c.aktion);
        // Every name of the corpus changes: the run renamed each, the restore each back.
        ASSERT_GE(rig.counts().renames, 2 * files);
    } else {
        run(c.aktion, c.tree ? "baum" : "");
    }
    if (HasFatalFailure()) return;
    const auto start = std::chrono::steady_clock::now();
    const std::string label(c.label);
    expect_no_name_lost(c.kill ? every_kill(label, from) : every_cut(label, from), start);
}

namespace a = engine::aktion_code;

INSTANTIATE_TEST_SUITE_P(
    Runs, EveryNamePowerCut,
    ::testing::Values(
        EveryNameCut{"windows_1252_folder_capitals", a::grossbuchstaben, false, false, false,
                     false},
        EveryNameCut{"windows_1252_walk_capitals", a::grossbuchstaben, true, false, false, false},
        EveryNameCut{"windows_1252_restore_capitals", a::grossbuchstaben, false, false, true,
                     false},
        EveryNameCut{"folder_capitals", a::grossbuchstaben},
        EveryNameCut{"folder_capitals_killed", a::grossbuchstaben, false, true},
        EveryNameCut{"folder_prefix", a::vorsetzen},
        EveryNameCut{"walk_capitals", a::grossbuchstaben, true},
        EveryNameCut{"walk_capitals_killed", a::grossbuchstaben, true, true},
        EveryNameCut{"chain_shortening", a::länge8, true},
        EveryNameCut{"restore_capitals", a::grossbuchstaben, false, false, true},
        EveryNameCut{"restore_capitals_killed", a::grossbuchstaben, false, true, true}),
    testing::row_name);

}  // namespace
}  // namespace ravelin::journal
