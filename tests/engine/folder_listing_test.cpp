// The file list's order as list_folder makes it, against a plain sort by the list's own order:
// names that share a long beginning, differ only far behind it, are beginnings of each other,
// or differ only in capitals, accents or leading zeros.

#include "engine/folder_listing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/posix/posix_file_system.hpp"
#include "host/text/text.hpp"
#include "testing/temp_dir.hpp"

namespace ravelin::engine {
namespace {

using namespace std::string_view_literals;
using Names = std::vector<std::string>;

Names sorted_by_list_order(Names names) {
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return in_order(keyed({a, true, false}), keyed({b, true, false}));
    });
    return names;
}

TEST(ListFolder, OrderIsTheListOrderWhereNamesShareLongBeginnings) {
    const std::string shared = "ein_sehr_langer_gemeinsamer_anfang_";
    Names names;
    for (const char* tail : {"",
                             "a",
                             "A",
                             "ab",
                             "abcdefghijklmnop",
                             "abcdefghijklmnoq",
                             "abcdefghijklmnopq",
                             "abcdefghijklmnopQ",
                             "abcdefghijklmnop_z",
                             "abcdefghijklmnop_y",
                             "ABCDEFGHIJKLMNOP_Y",
                             "x1",
                             "x01",
                             "x001",
                             "x10",
                             "x9",
                             "9",
                             "09",
                             "0000000000000000009",
                             "0000000000000000010",
                             "b.txt",
                             "B.TXT"})
        names.push_back(shared + tail);
    names.push_back(shared + std::string("ä"sv));
    names.push_back(shared + std::string("Ä"sv));
    names.push_back(shared + std::string("äbcdefghijklmnopqrst"sv));
    names.push_back(shared + std::string("abcdefghijklmnopqrsä"sv));
    names.push_back(shared + std::string("abcdefghijklmnopqrsa"sv));
    for (int i = 0; i < 60; ++i)
        names.push_back(shared + "datei_" + std::to_string(i * 37 % 101) + ".txt");
    // One name outside the shared beginning, so that nothing is shared at all, is a case of
    // its own: the list is made twice, without and with it.
    for (const bool with_other : {false, true}) {
        SCOPED_TRACE(with_other);
        testing::TempDir dir;
        Names all = names;
        if (with_other) all.push_back("anders.txt");
        for (const std::string& n : all) dir.touch(n);
        host::PosixFileSystem fs;
        FolderListing listed;
        ASSERT_EQ(list_folder(fs, dir.program_path(), "*.*", "", listed), host::err::ok);
        Names shown;
        for (const ListedFile& f : listed.files) shown.push_back(f.name);
        EXPECT_EQ(shown, sorted_by_list_order(all));
    }
}

// The walk's compact reading of a folder gives every entry the host lists, in the host's order,
// with the same name and marks: files, a hidden one, a folder, links to a file and to a folder,
// and a name without a Windows-1252 form.
TEST(FolderEntries, HoldWhatTheHostListsInItsOrder) {
    testing::TempDir dir;
    for (const std::string& name : Names{"b.txt", ".versteckt", "a", std::string("Ärger.txt"sv)})
        dir.touch(name);
    dir.make_folder("ordner");
    dir.touch_host("bis_∞.txt");  // the sign has no Windows-1252 form
    std::filesystem::create_symlink(dir.path() / "ordner", dir.path() / "zum_ordner");
    std::filesystem::create_symlink(dir.path() / "a", dir.path() / "zur_datei");
    host::PosixFileSystem fs;
    const host::Result<std::vector<host::DirEntry>> listed = fs.list(dir.program_path());
    ASSERT_TRUE(listed.ok());
    ASSERT_EQ(listed.value().size(), 8u);
    FolderEntries entries;
    ASSERT_EQ(entries.read(fs, dir.program_path()), host::err::ok);
    ASSERT_EQ(entries.size(), listed.value().size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const host::DirEntry& want = listed.value()[i];
        const FolderEntries::Entry got = entries[i];
        EXPECT_EQ(got.name, want.name) << i;
        EXPECT_EQ(got.is_folder, want.is_folder) << want.name;
        EXPECT_EQ(got.is_link, want.is_link) << want.name;
        EXPECT_EQ(got.renamable, want.renamable) << want.name;
    }
    // A folder that cannot be read leaves nothing behind from an earlier reading.
    EXPECT_NE(entries.read(fs, dir.program_path("fehlt/")), host::err::ok);
    EXPECT_EQ(entries.size(), 0u);
}

}  // namespace
}  // namespace ravelin::engine
