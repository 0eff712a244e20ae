#include "host/folder_listings.hpp"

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
    ASSERT_NE(listings_.get(folder()), nullptr);
    ASSERT_NE(listings_.get(folder()), nullptr);
    EXPECT_EQ(listings_.reads(), 1u);

    dir_.touch("b.txt");
    settle(dir_.path(), 1);
    const FolderListings::Listing* l = listings_.get(folder());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(listings_.reads(), 2u);
    EXPECT_TRUE(l->holds("b.txt"));
}

TEST_F(FolderListingsTest, MatchesAreTheHostNamesEqualWithoutRegardToCase) {
    dir_.touch("Foto.JPG");
    dir_.touch("foto.jpg");
    dir_.touch("anders.jpg");
    settle(dir_.path());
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
    settle(dir_.path());
    ASSERT_NE(listings_.get(folder()), nullptr);
    const bool was_current = listings_.current(folder());
    ASSERT_TRUE(was_current);
    fs::rename(dir_.path() / "alt.txt", dir_.path() / "Neu.txt");
    const std::string removed = "alt.txt", added = "Neu.txt";
    listings_.note_change(folder(), was_current, &removed, &added);

    const FolderListings::Listing* l = listings_.get(folder());
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->holds("Neu.txt"));
    EXPECT_FALSE(l->holds("alt.txt"));
    EXPECT_EQ(listings_.reads(), 1u);
}

TEST_F(FolderListingsTest, ReadDeliversEveryEntry) {
    dir_.touch("datei.txt");
    dir_.make_folder("Ordner");
    std::vector<DirEntry> entries;
    FolderListings::Listing* l = nullptr;
    ASSERT_EQ(listings_.read(folder(), &l, &entries), err::ok);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(entries.size(), 2u);
    std::vector<std::string> folders;
    for (const DirEntry& e : entries)
        if (e.is_folder) folders.push_back(e.name);
    EXPECT_THAT(folders, UnorderedElementsAre("Ordner"));
    EXPECT_EQ(listings_.read(folder() + "/fehlt", &l, &entries), err::path_not_found);
    EXPECT_EQ(l, nullptr);
    EXPECT_TRUE(entries.empty());
}

TEST_F(FolderListingsTest, TheLeastUsedListingGoesFirst) {
    std::vector<std::string> folders;
    for (std::size_t i = 0; i <= FolderListings::kMaxListings; ++i) {
        dir_.make_folder("f" + std::to_string(i));
        folders.push_back(folder() + "/f" + std::to_string(i));
    }
    for (std::size_t i = 0; i < FolderListings::kMaxListings; ++i)
        ASSERT_NE(listings_.get(folders[i]), nullptr);
    ASSERT_NE(listings_.get(folders[0]), nullptr);  // used again: the second is now the oldest
    ASSERT_NE(listings_.get(folders.back()), nullptr);
    EXPECT_TRUE(listings_.kept(folders[0]));
    EXPECT_FALSE(listings_.kept(folders[1]));
    EXPECT_TRUE(listings_.kept(folders.back()));
}

}  // namespace
}  // namespace ravelin::host
