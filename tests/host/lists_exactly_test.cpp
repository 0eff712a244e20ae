// lists_exactly on the Linux host: the exact name only, answered from the kept listing, which the
// restore's own renames keep true; past an eighth of a folder's entries the restore gives the
// listing up once, and a listing read again after that stays true.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/posix/folder_listings.hpp"
#include "host/posix/posix_file_system.hpp"
#include "host/text/text.hpp"
#include "testing/fat_mount.hpp"
#include "testing/temp_dir.hpp"

namespace ravelin::host {
namespace {

using namespace std::string_view_literals;

class ListsExactlyTest : public ::testing::Test {
  protected:
    [[nodiscard]] std::string path(const std::string& name) const {
        return dir_.path().string() + "/" + name;
    }
    [[nodiscard]] bool listed(const std::string& name) {
        const Result<bool> r = fs_.lists_exactly(path(name));
        EXPECT_EQ(r.error, err::ok) << name;
        return r.value();
    }
    // Files f000.txt ... in the folder, listed once (as the window lists it).
    void make_files(int n) {
        for (int i = 0; i < n; ++i) dir_.touch(file(i));
        ASSERT_TRUE(fs_.list(dir_.path().string() + "/").ok());
    }
    [[nodiscard]] static std::string file(int i) {
        std::string name = std::to_string(i);
        return "f" + std::string(3 - name.size(), '0') + name + ".txt";
    }
    // The restore's rename back of file(i) from its name in capitals.
    void restore_back(int i) {
        ASSERT_EQ(
            fs_.rename(path(utf8::to_upper(file(i))), path(file(i)), FileSystem::Clash::exact),
            err::ok);
    }
    [[nodiscard]] bool watched() const { return listings_.watches() > 0; }

    ravelin::testing::TempDir dir_;
    FolderListings listings_;
    PosixFileSystem fs_{listings_};
};

TEST_F(ListsExactlyTest, OnlyTheExactNameOfAnEntryThatHasOneCounts) {
    dir_.touch("Foto.JPG");
    dir_.touch(std::string("Äpfel.txt"sv));
    dir_.make_folder("Ordner");
    dir_.touch("Ordner/tief.txt");
    dir_.touch_host("\xE6\x97\xA5.txt");       // beyond Windows-1252
    dir_.touch_host("steuer\x01zeichen.txt");  // listed, never renamed
    struct Row {
        const char* label;
        std::string name;
        bool listed;
    };
    for (const Row& row : std::vector<Row>{
             {"exact", "Foto.JPG", true},
             {"other capitals", "foto.jpg", false},
             {"umlaut", std::string("Äpfel.txt"sv), true},
             {"umlaut in other capitals", std::string("äpfel.txt"sv), false},
             {"missing", "fehlt.txt", false},
             {"a name beyond Windows-1252", "日.txt", true},
             {"a stand-in for its character", "?.txt", false},
             {"a name with a control character", "steuer\x01zeichen.txt", false},
             {"a folder", "Ordner", true},
             {"in a folder in other capitals", "ORDNER/tief.txt", true},
         })
        EXPECT_EQ(listed(row.name), row.listed) << row.label;
    EXPECT_EQ(fs_.lists_exactly(path("fehlt/x.txt")).error, err::path_not_found);
    EXPECT_EQ(fs_.lists_exactly(path("Foto.JPG/x")).error, err::path_not_found);
}

TEST_F(ListsExactlyTest, TheRestoresRenamesKeepTheKeptListingTrue) {
    make_files(100);
    if (!watched()) GTEST_SKIP() << "no watch on this file system";
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(fs_.rename(path(file(i)), path(utf8::to_upper(file(i)))), err::ok);
    const auto session = fs_.open_session({});
    for (int i = 0; i < 5; ++i) restore_back(i);
    const uint64_t reads = listings_.reads();
    EXPECT_TRUE(listed(file(0)));
    EXPECT_FALSE(listed(utf8::to_upper(file(0))));
    EXPECT_TRUE(listed(file(4)));
    // The list after the restore comes from the listing as well.
    const Result<std::vector<DirEntry>> after = fs_.list(dir_.path().string() + "/");
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(after.value().size(), 100u);
    // Another program's file is seen by the watch.
    dir_.touch("neu.txt");
    EXPECT_TRUE(listed("neu.txt"));
    EXPECT_EQ(listings_.reads(), reads);
}

TEST_F(ListsExactlyTest, ARestoreOfManyGivesTheListingUpOnceAndKeepsTheOneReadAfter) {
    make_files(80);
    if (!watched()) GTEST_SKIP() << "no watch on this file system";
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(fs_.rename(path(file(i)), path(utf8::to_upper(file(i)))), err::ok);
    const auto session = fs_.open_session({});
    // Past an eighth (10 of 80) the listing goes, with its watch.
    for (int i = 0; i < 20; ++i) restore_back(i);
    EXPECT_EQ(listings_.watches(), 0u);
    // A question reads the folder once; the renames after it keep that listing true, however
    // many there are: one reading for the rest of the restore, not one per question.
    const uint64_t reads = listings_.reads();
    for (int i = 20; i < 40; ++i) {
        EXPECT_FALSE(listed(file(i)));
        EXPECT_TRUE(listed(utf8::to_upper(file(i))));
        restore_back(i);
        EXPECT_TRUE(listed(file(i)));
        EXPECT_FALSE(listed(utf8::to_upper(file(i))));
    }
    EXPECT_EQ(listings_.reads(), reads + 1);
    EXPECT_TRUE(listed(file(0)));
}

// In a batch the watch is read by the first question only; the restore's renames keep the
// listing true for the others, and the listing is kept however many renames the batch makes.
TEST_F(ListsExactlyTest, InABatchTheWatchIsReadByTheFirstQuestionOnly) {
    make_files(80);
    if (!watched()) GTEST_SKIP() << "no watch on this file system";
    for (int i = 0; i < 80; ++i)
        ASSERT_EQ(fs_.rename(path(file(i)), path(utf8::to_upper(file(i)))), err::ok);
    const auto session = fs_.open_session({});
    const uint64_t reads = listings_.reads();
    fs_.begin_batch();
    const uint64_t watch_reads = listings_.watch_reads();
    for (int i = 0; i < 80; ++i) {
        EXPECT_TRUE(listed(utf8::to_upper(file(i))));
        restore_back(i);
        EXPECT_TRUE(listed(file(i)));
        EXPECT_FALSE(listed(utf8::to_upper(file(i))));
    }
    EXPECT_LE(listings_.watch_reads() - watch_reads, 1u);
    EXPECT_TRUE(fs_.end_batch().empty());
    EXPECT_EQ(listings_.reads(), reads) << "the listing the window read serves the batch";
    EXPECT_GT(listings_.watches(), 0u);
}

// The restore's change of capitals back takes the name it undoes only as written: a file found
// under it only in other capitals, as the very name it is to get, is another file (53).
TEST_F(ListsExactlyTest, AChangeOfCapitalsBackNeedsItsNameAsWritten) {
    dir_.touch("urlaub.jpg");
    const auto session = fs_.open_session({});
    EXPECT_EQ(fs_.rename(path("URLAUB.JPG"), path("urlaub.jpg"), FileSystem::Clash::exact),
              err::file_not_found);
    EXPECT_EQ(dir_.names(), std::vector<std::string>{"urlaub.jpg"});
    // Taken as written, the same rename is nothing to do.
    EXPECT_EQ(fs_.rename(path("urlaub.jpg"), path("urlaub.jpg"), FileSystem::Clash::exact),
              err::ok);
}

// The restore's change of capitals back (Clash::exact_old) takes its old name only as written:
// a file found under it only in other capitals is another file, left as it is (53), in the
// folder a session holds (where case is told apart, the rename itself tells) and outside one.
void expect_case_back_needs_the_old_name_as_written(ravelin::testing::TempDir& dir,
                                                    const std::string& sub) {
    const std::string folder = dir.path().string() + "/" + sub;
    for (const bool held : {true, false}) {
        for (const char* name : {"URLAUB.JPG", "Brief.txt"}) dir.touch(sub + name);
        FolderListings listings;
        PosixFileSystem fs(listings);
        ASSERT_TRUE(fs.list(folder).ok());
        const auto session = fs.open_session(held ? folder : std::string());
        fs.begin_batch();
        EXPECT_EQ(
            fs.rename(folder + "URLAUB.JPG", folder + "urlaub.jpg", FileSystem::Clash::exact_old),
            err::ok)
            << held;
        EXPECT_EQ(
            fs.rename(folder + "BRIEF.TXT", folder + "brief.txt", FileSystem::Clash::exact_old),
            err::file_not_found)
            << held;
        EXPECT_TRUE(fs.end_batch().empty());
        EXPECT_EQ(dir.names(sub), (std::vector<std::string>{"Brief.txt", "urlaub.jpg"})) << held;
        for (const char* name : {"Brief.txt", "urlaub.jpg"})
            std::filesystem::remove(std::filesystem::path(folder) / name);
    }
}

TEST(ChangeOfCapitalsBack, TakesItsOldNameOnlyAsWritten) {
    ravelin::testing::TempDir dir;
    expect_case_back_needs_the_old_name_as_written(dir, "");
}

TEST(ChangeOfCapitalsBack, TakesItsOldNameOnlyAsWrittenOnFat) {
    ravelin::testing::TempDir dir;
    const testing::fat::FatMount fat(dir.path());
    RAVELIN_SKIP_WITHOUT_FAT(fat);
    expect_case_back_needs_the_old_name_as_written(dir, "fat/");
}

// On FAT (through FUSE, unwatched) the listing kept true by the restore's renames tells a name
// in other capitals apart, which the file system itself finds.
TEST(ListsExactlyOnFat, TheRestoresRenamesKeepTheUnwatchedListingTrue) {
    ravelin::testing::TempDir dir;
    const testing::fat::FatMount fat(dir.path());
    RAVELIN_SKIP_WITHOUT_FAT(fat);
    const std::string folder = fat.path().string() + "/";
    for (const char* name : {"x_eins.txt", "x_zwei.txt", "drei.txt"})
        dir.touch(std::string("fat/") + name);
    FolderListings listings;
    PosixFileSystem fs(listings);
    ASSERT_TRUE(fs.list(folder).ok());
    const auto session = fs.open_session({});
    for (const char* name : {"eins.txt", "zwei.txt"})
        ASSERT_EQ(fs.rename(folder + "x_" + name, folder + name, FileSystem::Clash::exact),
                  err::ok);
    for (const auto& [name, listed] :
         std::vector<std::pair<std::string, bool>>{{"eins.txt", true},
                                                   {"EINS.TXT", false},
                                                   {"x_eins.txt", false},
                                                   {"zwei.txt", true},
                                                   {"drei.txt", true},
                                                   {"Drei.txt", false}}) {
        const Result<bool> r = fs.lists_exactly(folder + name);
        EXPECT_EQ(r.error, err::ok) << name;
        EXPECT_EQ(r.value(), listed) << name;
    }
}

}  // namespace
}  // namespace ravelin::host
