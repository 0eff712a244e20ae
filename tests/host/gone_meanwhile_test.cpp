// A name the kept listing holds that another program takes away between the listing and the
// program's next look (deleted, moved to another folder, renamed), before any batch, within a
// batch after its first rename, or after a batch that renamed in the folder: nothing may rest on
// it. A rename to its twin happens, alone or in a batch; the restore's question, the list and a
// lookup in other capitals do not find it. A twin another program makes meanwhile is still
// refused. (The watch's moves out are what keeps the listing true here: a watch that left them
// out would have to ask the disk.)

#include <gtest/gtest.h>
#include <stdio.h>  // rename

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "host/posix/folder_listings.hpp"
#include "host/posix/posix_file_system.hpp"
#include "testing/temp_dir.hpp"

namespace ravelin::host {
namespace {

namespace fs = std::filesystem;

enum class TakenAway { deleted, moved_out, renamed };

struct Way {
    const char* label;
    TakenAway how;
};

const Way kWays[] = {
    {"deleted", TakenAway::deleted},
    {"moved to another folder", TakenAway::moved_out},
    {"renamed in the folder", TakenAway::renamed},
};

// When it is taken away: before any batch, within a batch after its first rename, or after a
// batch that renamed in the folder.
enum class When { before_batches, within_a_batch, after_a_batch };

struct Moment {
    const char* label;
    When when;
};

const Moment kMoments[] = {
    {"before batches", When::before_batches},
    {"within a batch", When::within_a_batch},
    {"after a batch", When::after_a_batch},
};

class GoneMeanwhileTest : public ::testing::TestWithParam<std::tuple<Way, Moment>> {
  protected:
    void SetUp() override {
        dir_.make_folder("anderswo");
        dir_.touch("alt.txt", "meins");
        dir_.touch("NEU.TXT", "weg");
        dir_.touch("rest.txt");
        // As a run begins: the folder listed (and watched where it can be).
        ASSERT_TRUE(fs_.list(folder()).ok());
    }
    [[nodiscard]] When when() const { return std::get<1>(GetParam()).when; }
    // Another program takes NEU.TXT away at its moment; within a batch, the batch goes on
    // (in_batch then tells), otherwise the program's next rename comes alone.
    void take_away_at_its_moment() {
        if (when() != When::before_batches) {
            fs_.begin_batch();
            ASSERT_EQ(fs_.rename(at("rest.txt"), at("rest_2.txt")), err::ok);
        }
        if (when() == When::after_a_batch) EXPECT_TRUE(fs_.end_batch().empty());
        take_away();
    }
    [[nodiscard]] bool in_batch() const { return when() == When::within_a_batch; }
    [[nodiscard]] std::string folder() const { return dir_.path().string() + "/"; }
    [[nodiscard]] std::string at(const std::string& name) const { return folder() + name; }
    // Another program takes NEU.TXT away.
    void take_away() {
        const fs::path from = dir_.path() / "NEU.TXT";
        switch (std::get<0>(GetParam()).how) {
            case TakenAway::deleted:
                ASSERT_TRUE(fs::remove(from));
                break;
            case TakenAway::moved_out:
                ASSERT_EQ(::rename(from.c_str(), (dir_.path() / "anderswo/NEU.TXT").c_str()), 0);
                break;
            case TakenAway::renamed:
                ASSERT_EQ(::rename(from.c_str(), (dir_.path() / "sonst.txt").c_str()), 0);
                break;
        }
    }
    [[nodiscard]] std::vector<std::string> listed() {
        std::vector<std::string> names;
        const Result<std::vector<DirEntry>> l = fs_.list(folder());
        EXPECT_TRUE(l.ok());
        for (const DirEntry& e : l.value()) names.push_back(e.name);
        std::sort(names.begin(), names.end());
        return names;
    }

    ravelin::testing::TempDir dir_;
    FolderListings listings_;
    PosixFileSystem fs_{listings_};
};

TEST_P(GoneMeanwhileTest, ARenameToTheTwinOfANameGoneMeanwhileHappens) {
    take_away_at_its_moment();
    EXPECT_EQ(fs_.rename(at("alt.txt"), at("neu.txt")), err::ok);
    if (in_batch()) EXPECT_TRUE(fs_.end_batch().empty());
    EXPECT_EQ(dir_.read("neu.txt"), "meins");
    EXPECT_FALSE(fs::exists(dir_.path() / "alt.txt"));
}

TEST_P(GoneMeanwhileTest, InABatchTheRenameIsNeitherRefusedNorTakenBack) {
    take_away_at_its_moment();
    if (!in_batch()) fs_.begin_batch();
    EXPECT_EQ(fs_.rename(at("alt.txt"), at("neu.txt")), err::ok);
    // Someone else's change in the batch: the batch's renames are looked at after it.
    dir_.touch("anderes.txt");
    EXPECT_TRUE(fs_.end_batch().empty());
    EXPECT_EQ(dir_.read("neu.txt"), "meins");
    EXPECT_FALSE(fs::exists(dir_.path() / "alt.txt"));
}

TEST_P(GoneMeanwhileTest, TheListTheRestoreAndALookupDoNotFindIt) {
    take_away_at_its_moment();
    if (in_batch()) EXPECT_TRUE(fs_.end_batch().empty());
    const Result<bool> exactly = fs_.lists_exactly(at("NEU.TXT"));
    EXPECT_EQ(exactly.error, err::ok);
    EXPECT_FALSE(exactly.value());
    EXPECT_EQ(fs_.find(at("neu.txt"), true).error, err::file_not_found);
    const std::vector<std::string> names = listed();
    EXPECT_EQ(std::count(names.begin(), names.end(), "NEU.TXT"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "alt.txt"), 1);
}

// The other way round: a twin made after the listing, before the rename, is refused as ever
// (alone, or taken back in a batch), also where a name gone meanwhile made room for it.
TEST_P(GoneMeanwhileTest, ATwinMadeMeanwhileIsStillRefused) {
    take_away_at_its_moment();
    dir_.touch("Neu.txt", "zwilling");
    for (const bool batch : {in_batch(), true}) {
        SCOPED_TRACE(batch ? "in a batch" : "alone");
        if (batch && !in_batch()) fs_.begin_batch();
        const Error e = fs_.rename(at("alt.txt"), at("neu.txt"));
        std::vector<std::size_t> taken;
        if (batch) taken = fs_.end_batch();
        EXPECT_TRUE(e == err::file_exists || taken.size() == 1) << e;
        EXPECT_EQ(dir_.read("alt.txt"), "meins");
        EXPECT_EQ(dir_.read("Neu.txt"), "zwilling");
        EXPECT_FALSE(fs::exists(dir_.path() / "neu.txt"));
        if (in_batch()) break;
    }
}

// A twin made within a batch after the rename takes it back, as ever.
TEST_P(GoneMeanwhileTest, ATwinMadeAfterTheRenameInABatchTakesItBack) {
    take_away_at_its_moment();
    if (!in_batch()) fs_.begin_batch();
    EXPECT_EQ(fs_.rename(at("alt.txt"), at("neu.txt")), err::ok);
    dir_.touch("Neu.txt", "zwilling");
    EXPECT_EQ(fs_.end_batch().size(), 1u);
    EXPECT_EQ(dir_.read("alt.txt"), "meins");
    EXPECT_EQ(dir_.read("Neu.txt"), "zwilling");
    EXPECT_FALSE(fs::exists(dir_.path() / "neu.txt"));
}

INSTANTIATE_TEST_SUITE_P(Ways, GoneMeanwhileTest,
                         ::testing::Combine(::testing::ValuesIn(kWays),
                                            ::testing::ValuesIn(kMoments)),
                         [](const auto& info) {
                             std::string name = std::string(std::get<0>(info.param).label) + " " +
                                                std::get<1>(info.param).label;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
}  // namespace ravelin::host
