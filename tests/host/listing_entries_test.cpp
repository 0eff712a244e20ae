// What a kept listing gives out of its entries: each name as the host spells it, its
// Windows-1252 form (stand-ins where it has none), its marks, and the twins found through its
// key, after reading and after the program's own renames; handed over one by one as copied.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "host/posix/folder_listings.hpp"
#include "testing/named_rows.hpp"
#include "testing/temp_dir.hpp"

namespace ravelin::host {
namespace {

namespace fs = std::filesystem;
using testing::PrintTo;

struct EntryRow {
    const char* name;
    const char* host;   // UTF-8
    const char* shown;  // as the program shows it
    const char* key;    // the key its twins are found by; empty: none
    bool folder = false;
    bool hidden = false;
    bool renamable = true;
};

const EntryRow kRows[] = {
    {"ascii_long", "Datei_Mit_Langem_Namen.TXT", "Datei_Mit_Langem_Namen.TXT",
     "datei_mit_langem_namen.txt"},
    {"ascii_short", "a.b", "a.b", "a.b"},
    {"umlaut", "\xc3\x84rger.txt", "Ärger.txt", "ärger.txt"},
    {"beyond_windows_1252", "\xe4\xb8\xad.txt", "\xe4\xb8\xad.txt", "\xe4\xb8\xad.txt"},
    {"control_character", "tab\there.txt", "tab\there.txt", "tab\there.txt", false, false, false},
    {"hidden", ".versteckt", ".versteckt", ".versteckt", false, true},
    {"folder", "Ordner\xc3\x9f", "Ordnerß", "ordnerß", true},
};

class ListingEntries : public ::testing::TestWithParam<EntryRow> {
  protected:
    [[nodiscard]] std::string folder() const { return dir_.path().string(); }
    void make(const std::string& host, bool is_folder) const {
        if (is_folder)
            fs::create_directory(dir_.path() / host);
        else
            dir_.touch_host(host);
    }
    // The one entry the listing holds of this host name, copied out. The entries handed over
    // one by one are the copied ones, in the same order.
    static DirEntry entry_of(const FolderListings::Listing& l, const std::string& host) {
        std::vector<DirEntry> all;
        l.copy_entries(all);
        std::size_t i = 0;
        l.visit_entries([&](const DirEntryView& v) {
            ASSERT_LT(i, all.size());
            const DirEntry& e = all[i++];
            EXPECT_EQ(v.name, e.name);
            EXPECT_EQ(v.host_name, e.host_name);
            EXPECT_EQ(std::make_tuple(v.is_folder, v.is_link, v.hidden, v.renamable),
                      std::make_tuple(e.is_folder, e.is_link, e.hidden, e.renamable));
        });
        EXPECT_EQ(i, all.size());
        const auto it = std::find_if(all.begin(), all.end(),
                                     [&](const DirEntry& e) { return e.host_name == host; });
        EXPECT_NE(it, all.end()) << host;
        return it == all.end() ? DirEntry{} : *it;
    }
    // read: as read from the folder (a rename takes whether the entry can be renamed from the
    // name it is given).
    static void expect_entry(const FolderListings::Listing& l, const EntryRow& row, bool read) {
        const DirEntry e = entry_of(l, row.host);
        EXPECT_EQ(e.name, row.shown);
        EXPECT_EQ(e.is_folder, row.folder);
        EXPECT_EQ(e.hidden, row.hidden);
        if (read) {
            EXPECT_EQ(e.renamable, row.renamable);
        }
        EXPECT_FALSE(e.is_link);
        EXPECT_TRUE(l.holds(row.host));
        if (row.key[0] != '\0') {  // found by its key
            EXPECT_TRUE(l.has_twin(row.key, "x"));
            EXPECT_FALSE(l.has_twin(row.key, row.host));
        }
    }

    ravelin::testing::TempDir dir_;
    FolderListings listings_;
};

TEST_P(ListingEntries, AreGivenOutAsReadAndAsRenamed) {
    const EntryRow& row = GetParam();
    make(row.host, row.folder);
    dir_.touch("nachbar.txt");
    FolderListings::Listing* l = nullptr;
    ASSERT_EQ(listings_.read(folder(), &l), err::ok);
    expect_entry(*l, row, true);
    EXPECT_EQ(entry_of(*l, "nachbar.txt").name, "nachbar.txt");

    // Renamed to a plain name and back again by the program: the entry keeps its marks.
    fs::rename(dir_.path() / row.host, dir_.path() / "Zwischen.txt");
    listings_.renamed(folder(), *l, row.host, "Zwischen.txt");
    l = listings_.find(folder());
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(l->holds(row.host));
    EXPECT_EQ(entry_of(*l, "Zwischen.txt").name, "Zwischen.txt");
    EXPECT_TRUE(l->has_twin("zwischen.txt", "x"));
    if (row.key[0] != '\0') {
        EXPECT_FALSE(l->has_twin(row.key, "x"));
    }
    fs::rename(dir_.path() / "Zwischen.txt", dir_.path() / row.host);
    listings_.renamed(folder(), *l, "Zwischen.txt", row.host);
    l = listings_.find(folder());
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(l->holds("Zwischen.txt"));
    EXPECT_FALSE(l->has_twin("zwischen.txt", "x"));
    expect_entry(*l, row, false);

    // Gone: neither found by its name nor by its key.
    fs::remove(dir_.path() / row.host);
    const std::string removed = row.host;
    listings_.note_change(folder(), true, &removed, nullptr);
    l = listings_.find(folder());
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(l->holds(row.host));
    if (row.key[0] != '\0') {
        EXPECT_FALSE(l->has_twin(row.key, "x"));
    }
    std::vector<DirEntry> all;
    l->copy_entries(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].host_name, "nachbar.txt");
}

INSTANTIATE_TEST_SUITE_P(Host, ListingEntries, ::testing::ValuesIn(kRows),
                         ravelin::testing::row_name);

}  // namespace
}  // namespace ravelin::host
