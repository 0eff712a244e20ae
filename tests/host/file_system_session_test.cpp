// A session holds the folders it reached: a folder replaced by a link is not followed, and one
// replaced by another folder after the session reached it is not taken for it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/posix/folder_listings.hpp"
#include "host/posix/posix_file_system.hpp"
#include "host/text/text.hpp"
#include "testing/temp_dir.hpp"
#include "testing/tree_snapshot.hpp"
#include "testing/unpack.hpp"

using ravelin::testing::unpack;

namespace ravelin::host {
namespace {

namespace fs = std::filesystem;
using testing::tree_snapshot;

class SessionTest : public ::testing::Test {
  protected:
    SessionTest() {
        dir_.touch("start/a.txt", "a");
        dir_.touch("start/sub/b.txt", "b");
        victim_.touch("a.txt", "victim a");
        victim_.touch("b.txt", "victim b");
    }
    [[nodiscard]] std::string at(const std::string& relative) const {
        return dir_.program_path(relative);
    }
    // Moves a folder aside and puts a link to the victim in its place.
    void swap_for_link(const std::string& relative) const {
        fs::rename(dir_.path() / relative, dir_.path() / "aside");
        fs::create_directory_symlink(victim_.path(), dir_.path() / relative);
    }
    [[nodiscard]] std::unique_ptr<Session> open_listed(const std::string& relative) {
        std::vector<DirEntry> entries;
        EXPECT_EQ(unpack(fs_.list(at(relative)), entries), err::ok);  // as the window lists it
        return fs_.open_session(at(relative));
    }

    testing::TempDir dir_;
    testing::TempDir victim_;
    PosixFileSystem fs_;
};

TEST_F(SessionTest, SubfolderSwappedForALinkIsNeitherListedNorRenamedIn) {
    const testing::TreeSnapshot victim = tree_snapshot(victim_.path());
    const auto session = open_listed("start/");
    swap_for_link("start/sub");
    std::vector<DirEntry> entries;
    FolderStamp stamp;
    EXPECT_EQ(unpack(fs_.folder_stamp(at("start/sub/")), stamp), err::path_not_found);
    EXPECT_EQ(unpack(fs_.list(at("start/sub/")), entries), err::path_not_found);
    EXPECT_NE(fs_.rename(at("start/sub/b.txt"), at("start/sub/B.TXT")), err::ok);
    EXPECT_NE(fs_.remove(at("start/sub/a.txt")), err::ok);
    EXPECT_NE(fs_.set_attributes(at("start/sub/a.txt"), {.hidden = false, .read_only = true}),
              err::ok);
    EXPECT_EQ(tree_snapshot(victim_.path()), victim);
    // The start folder itself is still the run's.
    EXPECT_EQ(fs_.rename(at("start/a.txt"), at("start/A.TXT")), err::ok);
    EXPECT_TRUE(dir_.exists("start/A.TXT"));
}

TEST_F(SessionTest, SecondSessionWhileOneIsOpenIsRefusedAndTheFirstGoesOn) {
    const testing::TreeSnapshot victim = tree_snapshot(victim_.path());
    auto first = open_listed("start/");
    EXPECT_EQ(fs_.open_session(at("start/sub/")), nullptr);
    EXPECT_EQ(fs_.open_session({}), nullptr);
    EXPECT_EQ(fs_.open_session_as(at("start/"), fs_.session_start().id), nullptr);
    // The first keeps its start folder and its handle: a swap below it is still not followed.
    EXPECT_TRUE(fs_.session_start().known);
    EXPECT_EQ(fs_.session_start().folder, at("start/"));
    swap_for_link("start/sub");
    std::vector<DirEntry> entries;
    EXPECT_EQ(unpack(fs_.list(at("start/sub/")), entries), err::path_not_found);
    EXPECT_NE(fs_.rename(at("start/sub/b.txt"), at("start/sub/B.TXT")), err::ok);
    EXPECT_EQ(tree_snapshot(victim_.path()), victim);
    // Once it is closed, the next one opens.
    first.reset();
    EXPECT_FALSE(fs_.session_start().known);
    EXPECT_NE(fs_.open_session(at("start/")), nullptr);
}

TEST_F(SessionTest, StartFolderSwappedBeforeTheSessionRefusesEverythingBelowIt) {
    const testing::TreeSnapshot victim = tree_snapshot(victim_.path());
    std::vector<DirEntry> entries;
    ASSERT_EQ(unpack(fs_.list(at("start/")), entries), err::ok);
    swap_for_link("start");
    const auto session = fs_.open_session(at("start/"));
    EXPECT_EQ(unpack(fs_.list(at("start/")), entries), err::path_not_found);
    EXPECT_NE(fs_.rename(at("start/a.txt"), at("start/A.TXT")), err::ok);
    EXPECT_EQ(tree_snapshot(victim_.path()), victim);
}

// The user may choose a folder through a link: the session takes it as listed.
TEST_F(SessionTest, StartFolderChosenThroughALinkIsTheRunsFolder) {
    fs::create_directory_symlink(dir_.path() / "start", dir_.path() / "link");
    const auto session = open_listed("link/");
    EXPECT_EQ(fs_.rename(at("link/a.txt"), at("link/A.TXT")), err::ok);
    EXPECT_TRUE(dir_.exists("start/A.TXT"));
}

TEST_F(SessionTest, FolderReplacedAfterTheSessionReachedItKeepsItsHandle) {
    const auto session = open_listed("start/");
    std::vector<DirEntry> entries;
    ASSERT_EQ(unpack(fs_.list(at("start/sub/")), entries), err::ok);
    fs::rename(dir_.path() / "start/sub", dir_.path() / "aside");
    dir_.touch("start/sub/b.txt", "other");
    EXPECT_EQ(fs_.rename(at("start/sub/b.txt"), at("start/sub/B.TXT")), err::ok);
    EXPECT_TRUE(dir_.exists("aside/B.TXT"));
    EXPECT_TRUE(dir_.exists("start/sub/b.txt"));
}

// The tree walk renames a folder after its files and then goes on below it by the path it
// knew: a change of case keeps the folder, whichever spelling reaches it.
TEST_F(SessionTest, AFolderWhoseCaseChangedIsStillReachedByItsOldSpelling) {
    dir_.touch("start/sub/unter/tief/c.txt", "c");
    const auto session = open_listed("start/");
    std::vector<DirEntry> entries;
    FolderStamp stamp;
    ASSERT_EQ(unpack(fs_.list(at("start/sub/")), entries), err::ok);
    ASSERT_EQ(unpack(fs_.list(at("start/sub/unter/")), entries), err::ok);
    ASSERT_EQ(fs_.rename(at("start/sub/unter"), at("start/sub/UNTER")), err::ok);
    EXPECT_EQ(unpack(fs_.folder_stamp(at("start/sub/unter/tief/")), stamp), err::ok);
    EXPECT_EQ(unpack(fs_.list(at("start/sub/unter/tief/")), entries), err::ok);
    EXPECT_EQ(fs_.rename(at("start/sub/unter/tief/c.txt"), at("start/sub/unter/tief/C.TXT")),
              err::ok);
    EXPECT_EQ(fs_.rename(at("start/sub/unter/tief"), at("start/sub/unter/TIEF")), err::ok);
    EXPECT_TRUE(fs::exists(dir_.path() / "start/sub/UNTER/TIEF/C.TXT"));
}

// A walk's new paths spell their folder in other capitals, file after file (and a restore's
// old ones). Once that spelling names another folder, by another program's doing or by the
// program's own, a rename to it is refused, as on the first look.
struct TwinFolderCase {
    const char* label;
    bool by_the_program;
    bool restore_session = false;  // a session without a start folder
};

class SessionTwinFolder : public SessionTest,
                          public ::testing::WithParamInterface<TwinFolderCase> {};

TEST_P(SessionTwinFolder, NewPathsThroughAFolderSpellingThatNamesAnotherFolderAreRefused) {
    dir_.touch("start/sub/c.txt", "c");
    dir_.make_folder("start/other");
    const auto session = GetParam().restore_session ? fs_.open_session({}) : open_listed("start/");
    ASSERT_EQ(fs_.list(at("start/sub/")).error, err::ok);
    ASSERT_EQ(fs_.rename(at("start/sub/b.txt"), at("start/SUB/B.TXT")), err::ok);
    if (GetParam().by_the_program)
        ASSERT_EQ(fs_.rename(at("start/other"), at("start/SUB"), FileSystem::Clash::exact),
                  err::ok);
    else
        fs::create_directory(dir_.path() / "start/SUB");
    EXPECT_EQ(fs_.rename(at("start/sub/c.txt"), at("start/SUB/C.TXT")), err::invalid_argument);
    EXPECT_TRUE(dir_.exists("start/sub/c.txt"));
    EXPECT_FALSE(dir_.exists("start/SUB/C.TXT"));
}

INSTANTIATE_TEST_SUITE_P(Changes, SessionTwinFolder,
                         ::testing::Values(TwinFolderCase{"another_program", false},
                                           TwinFolderCase{"the_program", true},
                                           TwinFolderCase{"another_program_restoring", false, true},
                                           TwinFolderCase{"the_program_restoring", true, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// A walk in capitals renames file after file to paths that spell their folder in other
// capitals. In a batch they take the quick route: the watch is read at the batch's end, not per
// rename, and the program's own renames of files and of the folder itself are no change by
// others there. A twin of the folder that another program makes counts from the next reading of
// the watch on: a rename to that spelling is refused then.
class SessionBatchTest : public ::testing::Test {
  protected:
    SessionBatchTest() {
        for (int i = 0; i < kFiles; ++i) dir_.touch("start/sub/f" + std::to_string(i) + ".txt");
    }
    [[nodiscard]] std::string at(const std::string& relative) const {
        return dir_.program_path(relative);
    }
    [[nodiscard]] std::unique_ptr<Session> open_walked() {
        std::vector<DirEntry> entries;
        EXPECT_EQ(unpack(fs_.list(at("start/")), entries), err::ok);
        auto session = fs_.open_session(at("start/"));
        EXPECT_EQ(unpack(fs_.list(at("start/")), entries), err::ok);
        EXPECT_EQ(unpack(fs_.list(at("start/sub/")), entries), err::ok);
        return session;
    }
    [[nodiscard]] bool watched() { return listings_.watched(dir_.path().string() + "/start"); }
    [[nodiscard]] Error rename_file(int i) {
        const std::string name = "f" + std::to_string(i);
        return fs_.rename(at("start/sub/" + name + ".txt"),
                          at("start/SUB/" + utf8::to_upper(name) + ".TXT"));
    }

    static constexpr int kFiles = 20;
    testing::TempDir dir_;
    FolderListings listings_;
    PosixFileSystem fs_{listings_};
};

TEST_F(SessionBatchTest, RenamesThroughTheFolderInOtherCapitalsReadTheWatchOncePerBatch) {
    const auto session = open_walked();
    if (!watched()) GTEST_SKIP() << "no watch on this file system";
    const uint64_t reads = listings_.watch_reads();
    const uint64_t outside = listings_.outside_changes();
    fs_.begin_batch();
    for (int i = 0; i < kFiles; ++i) ASSERT_EQ(rename_file(i), err::ok) << i;
    ASSERT_EQ(fs_.rename(at("start/sub"), at("start/SUB")), err::ok);
    EXPECT_TRUE(fs_.end_batch().empty());
    EXPECT_LE(listings_.watch_reads() - reads, 3u);
    EXPECT_EQ(listings_.outside_changes(), outside);
    for (int i = 0; i < kFiles; ++i)
        EXPECT_TRUE(dir_.exists("start/SUB/F" + std::to_string(i) + ".TXT")) << i;
}

TEST_F(SessionBatchTest, ATwinOfTheFolderMadeDuringABatchCountsFromTheNextReadingOfTheWatch) {
    const auto session = open_walked();
    fs_.begin_batch();
    ASSERT_EQ(rename_file(0), err::ok);
    dir_.make_folder("start/SUB");
    (void)fs_.end_batch();
    fs_.begin_batch();
    EXPECT_EQ(rename_file(1), err::invalid_argument);
    (void)fs_.end_batch();
    EXPECT_TRUE(dir_.exists("start/sub/f1.txt"));
    EXPECT_FALSE(dir_.exists("start/SUB/F1.TXT"));
}

}  // namespace
}  // namespace ravelin::host
