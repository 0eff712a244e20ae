/*
 * Tests FolderListings directly, without a file system above it. The tests change the folder
 * through std::filesystem and so play two parts: another program, whose changes a listing must
 * discover by its watch or the folder's time stamp, and the owner, who reports changes through
 * renamed and note_change. The count of readings tells whether a listing was kept, brought up to
 * date or read again.
 */
#include "host/posix/folder_listings.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/temp_dir.hpp"

namespace ravelin::host {
namespace {

namespace fs = std::filesystem;
using ::testing::UnorderedElementsAre;

class FolderListingsTest : public ::testing::Test {
  protected:
    // A fixed time stamp of the folder's own, so that a listing read now is not taken for one
    // read in the instant of a change.
    void settle(const fs::path& folder, int hours_ago = 1) const {
        // Tests that settle a folder twice around a change can pass different hours, so that the
        // second stamp differs plainly from the first.
        fs::last_write_time(folder,
                            fs::file_time_type::clock::now() - std::chrono::hours(hours_ago));
    }
    [[nodiscard]] std::string folder() const { return dir_.path().string(); }

    ravelin::testing::TempDir dir_;
    FolderListings listings_;
};

TEST_F(FolderListingsTest, AKeptListingIsReadOnceUntilTheFolderChanges) {
    dir_.touch("a.txt");
    settle(dir_.path(), 2);
    // The first call reads the folder and the second is answered from the kept listing, hence a
    // count of 1.
    ASSERT_NE(listings_.get(folder()), nullptr);
    ASSERT_NE(listings_.get(folder()), nullptr);
    EXPECT_EQ(listings_.reads(), 1u);

    dir_.touch("b.txt");
    settle(dir_.path(), 1);
    // The listing is asked for again after the change, as this call is what brings it up to date.
    const FolderListings::Listing* l = listings_.get(folder());
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->holds("b.txt"));
    // A watched folder's listing learns it from the watch; any other is read again.
    EXPECT_EQ(listings_.reads(), l->watched() ? 1u : 2u);
    // Only news from the watch sets the mark here. A listing that was read again starts without
    // it.
    EXPECT_EQ(l->others_changed(), l->watched());
}

TEST_F(FolderListingsTest, AWatchedListingSeesEveryChangeByOthers) {
    dir_.touch("datei.txt");
    dir_.make_folder("alt");
    dir_.touch_host("中.txt");  // no Windows-1252 form
    const FolderListings::Listing* l = listings_.get(folder());
    ASSERT_NE(l, nullptr);
    if (!l->watched()) GTEST_SKIP() << "no watch on this file system";
    // Made, moved and deleted within one instant, the folder's time stamp left as it was.
    const auto stamp = fs::last_write_time(dir_.path());
    dir_.touch("DATEI.txt");
    fs::rename(dir_.path() / "alt", dir_.path() / "neu");
    fs::remove(dir_.path() / "datei.txt");
    fs::remove(dir_.path() / "中.txt");
    dir_.touch_host("日本.txt");
    dir_.touch_host("ÜBUNG.txt");
    fs::last_write_time(dir_.path(), stamp);
    // With the time stamp put back, only the watch can tell of the changes. The count of 1 below
    // shows that they were worked into the listing and the folder was not read a second time.
    l = listings_.get(folder());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(listings_.reads(), 1u);
    std::vector<DirEntry> entries;
    l->copy_entries(entries);
    std::vector<std::string> names;
    // The slash puts name and kind into one string, so "neu/" also proves that a renamed folder is
    // still known as a folder.
    for (const DirEntry& e : entries) names.push_back(e.name + (e.is_folder ? "/" : ""));
    EXPECT_THAT(names, UnorderedElementsAre("DATEI.txt", "neu/", "日本.txt", "ÜBUNG.txt"));
    // Asks for an entry equal to the first name without regard to case, leaving out the one named
    // second. DATEI.txt is such a twin until it is itself the one left out. "Ü" and "ü" count as
    // equal too.
    EXPECT_TRUE(l->has_twin("datei.txt", "x"));
    EXPECT_FALSE(l->has_twin("datei.txt", "DATEI.txt"));
    EXPECT_TRUE(l->has_twin("übung.txt", "x"));
    EXPECT_TRUE(l->holds("日本.txt"));
    EXPECT_TRUE(l->holds("ÜBUNG.txt"));
    EXPECT_FALSE(l->holds("中.txt"));
    // Unlike has_twin, holds wants the exact spelling: DATEI.txt is there, datei.txt is not.
    EXPECT_FALSE(l->holds("datei.txt"));
}

TEST_F(FolderListingsTest, MatchesAreTheHostNamesEqualWithoutRegardToCase) {
    dir_.touch("Foto.JPG");
    dir_.touch("foto.jpg");
    dir_.touch("anders.jpg");
    settle(dir_.path());
    // Gives back every match and picks none, so a caller can see that a name is ambiguous. No
    // match is an empty result.
    EXPECT_THAT(listings_.matches(folder(), "FOTO.jpg", nullptr),
                UnorderedElementsAre("Foto.JPG", "foto.jpg"));
    EXPECT_TRUE(listings_.matches(folder(), "fehlt.jpg", nullptr).empty());
    // An entry gone since the listing was read is found out and the folder read again.
    fs::remove(dir_.path() / "foto.jpg");
    settle(dir_.path());
    EXPECT_THAT(listings_.matches(folder(), "FOTO.jpg", nullptr), UnorderedElementsAre("Foto.JPG"));
}

TEST_F(FolderListingsTest, OwnChangesUpdateTheListingWithoutReading) {
    dir_.touch("alt.txt");
    dir_.touch("weg.txt");
    settle(dir_.path());
    FolderListings::Listing* l = listings_.get(folder());
    ASSERT_NE(l, nullptr);
    fs::rename(dir_.path() / "alt.txt", dir_.path() / "Neu.txt");
    // Reported after the change on disk. The listing must then count as current, although the
    // rename moved the folder's time stamp.
    listings_.renamed(folder(), *l, "alt.txt", "Neu.txt");
    ASSERT_TRUE(listings_.current(folder()));
    fs::remove(dir_.path() / "weg.txt");
    const std::string removed = "weg.txt";
    // Passes the name of the removed entry, so that it can be struck from the listing without a
    // reading.
    listings_.note_change(folder(), true, &removed, nullptr);

    l = listings_.get(folder());
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->holds("Neu.txt"));
    EXPECT_FALSE(l->holds("alt.txt"));
    EXPECT_FALSE(l->holds("weg.txt"));
    EXPECT_TRUE(l->has_twin("neu.txt", "x"));
    // Changes that were reported are not taken for those of others, even if a watch sees them as
    // well.
    EXPECT_FALSE(l->others_changed());
    EXPECT_EQ(listings_.reads(), 1u);

    // To a name beyond Windows-1252 and back.
    fs::rename(dir_.path() / "Neu.txt", dir_.path() / "日本.txt");
    listings_.renamed(folder(), *l, "Neu.txt", "日本.txt");
    EXPECT_TRUE(l->holds("日本.txt"));
    EXPECT_FALSE(l->holds("Neu.txt"));
    // A name beyond the code page must not be matched through question marks put in place of its
    // letters, or unrelated names would count as twins.
    EXPECT_FALSE(l->has_twin("??.txt", "x"));
    EXPECT_TRUE(l->has_twin("日本.txt", "x"));
    fs::rename(dir_.path() / "日本.txt", dir_.path() / "Neu.txt");
    listings_.renamed(folder(), *l, "日本.txt", "Neu.txt");
    EXPECT_TRUE(l->holds("Neu.txt"));
    EXPECT_FALSE(l->holds("日本.txt"));
    EXPECT_TRUE(l->has_twin("neu.txt", "x"));
}

TEST_F(FolderListingsTest, ReadDeliversEveryEntry) {
    dir_.touch("datei.txt");
    dir_.make_folder("Ordner");
    std::vector<DirEntry> entries;
    FolderListings::Listing* l = nullptr;
    ASSERT_EQ(listings_.read(folder(), &l), err::ok);
    ASSERT_NE(l, nullptr);
    l->copy_entries(entries);
    ASSERT_EQ(entries.size(), 2u);
    std::vector<std::string> folders;
    for (const DirEntry& e : entries)
        if (e.is_folder) folders.push_back(e.name);
    EXPECT_THAT(folders, UnorderedElementsAre("Ordner"));
    // On failure the pointer is set to null, although it held a listing before, so a caller cannot
    // go on with the old one by mistake.
    EXPECT_EQ(listings_.read(folder() + "/fehlt", &l), err::path_not_found);
    EXPECT_EQ(l, nullptr);
}

TEST_F(FolderListingsTest, TheLeastUsedListingGoesFirst) {
    std::vector<std::string> folders;
    // Makes one folder more than can be kept: with a limit of N they run from f0 to fN.
    for (std::size_t i = 0; i <= FolderListings::kMaxListings; ++i) {
        dir_.make_folder("f" + std::to_string(i));
        folders.push_back(folder() + "/f" + std::to_string(i));
    }
    for (std::size_t i = 0; i < FolderListings::kMaxListings; ++i)
        ASSERT_NE(listings_.get(folders[i]), nullptr);
    ASSERT_NE(listings_.get(folders[0]), nullptr);  // used again: the second is now the oldest
    // This listing is one too many, so f1 has to go, as f0 was used after it. The checks need a
    // limit of at least 2, since with 1 the second folder would also be the last.
    ASSERT_NE(listings_.get(folders.back()), nullptr);
    EXPECT_TRUE(listings_.kept(folders[0]));
    EXPECT_FALSE(listings_.kept(folders[1]));
    EXPECT_TRUE(listings_.kept(folders.back()));
    EXPECT_LE(listings_.watches(), FolderListings::kMaxListings);  // watches go with them
}

}  // namespace
}  // namespace ravelin::host
