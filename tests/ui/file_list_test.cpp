/*
 * Checks the file list's order and its filter, first by comparing pairs of names and then by
 * refreshing a list from a real folder. The comparison helper goes through the same keyed() and
 * in_order() for each pair, so it can also serve as the reference for the order a refresh
 * produces.
 */
#include "ui/file_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "host/posix/posix_file_system.hpp"
#include "host/text/text.hpp"
#include "testing/temp_dir.hpp"

namespace ravelin::ui {
namespace {

using namespace std::string_view_literals;
using Names = std::vector<std::string>;

// The list's own order, for two names of one spelling.
bool list_order_less(const std::string& a, const std::string& b) {
    // Both sides get the same flags, so only the names can decide the result.
    return in_order(keyed({a, true, false}), keyed({b, true, false}));
}

// In the tie of value 2, "Bild02" comes before "Bild2" because '0' is less than '2', and "Bild2"
// before "bild2" because capitals have the lower byte values.
TEST(ListOrder, CaseIgnoredDigitsByValueTiesByExactName) {
    Names names = {"bild10.jpg", "Bild2.jpg", "bild2.jpg", "bild1.jpg",           "b.txt",
                   "Bild02.jpg", "a",         "B",         std::string("ä.txt"sv)};
    std::sort(names.begin(), names.end(), list_order_less);
    // "Bild02" and "Bild2" have the same value; the exact name breaks the tie. The umlaut
    // sorts with its base letter.
    EXPECT_EQ(names, (Names{"a", std::string("ä.txt"sv), "B", "b.txt", "bild1.jpg", "Bild02.jpg",
                            "Bild2.jpg", "bild2.jpg", "bild10.jpg"}));
}

// std::sort has undefined behaviour with a comparison that breaks these rules. The names are
// chosen to tie on case or on digit value, such as "x1", "x01" and "x001".
TEST(ListOrder, IsAStrictWeakOrder) {
    const Names names = {"x", "X", "x1", "x01", "x001", "x10", "x9", "", "0", "00"};
    for (const auto& a : names) {
        EXPECT_FALSE(list_order_less(a, a));
        for (const auto& b : names)
            if (a != b) {
                // Exactly one direction must hold for two different names, so no pair is left
                // equal and the sorted order is unique.
                EXPECT_NE(list_order_less(a, b), list_order_less(b, a)) << a << " " << b;
            }
    }
}

TEST(FileListRefresh, ShowsMatchingVisibleFilesSortedAndNothingSelected) {
    testing::TempDir dir;
    for (const char* n : {"b.txt", "A.TXT", "c.doc", ".hidden.txt", "undo.log"}) dir.touch(n);
    dir.make_folder("sub.txt");
    host::PosixFileSystem fs;
    FileList list;
    list.path = dir.program_path();
    list.pattern = "*.txt;*.log";
    // The journal is left out by its full path, although "*.log" matches it. The pattern ignores
    // case, as "A.TXT" shows, while the hidden file and the folder "sub.txt" stay out despite
    // matching.
    ASSERT_EQ(refresh(list, fs, dir.program_path("undo.log")), host::err::ok);
    Names shown;
    for (const auto& e : list.entries) {
        shown.push_back(e.name);
        EXPECT_FALSE(e.selected);
    }
    EXPECT_EQ(shown, (Names{"A.TXT", "b.txt"}));

    // The same list is refreshed again: 3 entries, not 5, show that the old ones are replaced
    // rather than added to.
    ASSERT_EQ(refresh(list, fs, "/elsewhere/undo.log"), host::err::ok);
    EXPECT_EQ(list.entries.size(), 3u) << "a journal of another folder does not hide this one";
}

// Each entry shows its name as the host spells it, and every one of them can be renamed.
TEST(FileListRefresh, ShowsEachNameAsTheHostSpellsIt) {
    testing::TempDir dir;
    dir.touch_host("Datei_Mit_Langem_Namen.TXT");
    // The bytes are the UTF-8 forms of "Ä" and, in the next name, of a Chinese character.
    dir.touch_host("\xc3\x84rger.txt");
    dir.touch_host("\xe4\xb8\xad.txt");
    host::PosixFileSystem fs;
    FileList list;
    list.path = dir.program_path();
    ASSERT_EQ(refresh(list, fs, ""), host::err::ok);
    std::vector<std::string> names, shown;
    std::vector<bool> renamable;
    for (const auto& e : list.entries) {
        names.push_back(e.name);
        shown.push_back(e.shown_name());
        renamable.push_back(e.renamable);
    }
    // "Ä" sorts with its base letter and so comes before "D"; the Chinese name follows the Latin
    // ones.
    EXPECT_EQ(names, (Names{"\xc3\x84rger.txt", "Datei_Mit_Langem_Namen.TXT", "\xe4\xb8\xad.txt"}));
    EXPECT_EQ(shown, names);
    EXPECT_EQ(renamable, (std::vector<bool>{true, true, true}));
}

}  // namespace
}  // namespace ravelin::ui

namespace ravelin::ui {
namespace {

using namespace std::string_view_literals;

// The list sorts by keys made once per name; its order must be the comparison's.
TEST(FileListRefresh, KeysGiveTheSameOrderAsTheComparison) {
    testing::TempDir dir;
    std::vector<std::string> names = {"bild2.jpg",
                                      "Bild02.jpg",
                                      "bild10.jpg",
                                      "bild1",
                                      "bild",
                                      "a1b",
                                      "A01b",
                                      "a01",
                                      "a.1",
                                      "a-1",
                                      "a 1",
                                      std::string("ä1"sv),
                                      std::string("Ä1"sv),
                                      "x9y10",
                                      "x9y9",
                                      "x09y9",
                                      "0",
                                      "00",
                                      "007",
                                      "7",
                                      "z"};
    // Adds 40 names with two digit runs in scattered order: "n0e0", "n37e1", "n74e2", "n10e3". As
    // 37 and 101 share no factor, the first number never repeats. That matters because a repeated
    // name would be one file on disk but two entries in the vector.
    for (int i = 0; i < 40; ++i)
        names.push_back("n" + std::to_string(i * 37 % 101) + "e" + std::to_string(i % 7));
    for (const auto& n : names) dir.touch(n);
    host::PosixFileSystem fs;
    FileList list;
    list.path = dir.program_path();
    // With an empty journal path nothing is held back, so every created file has to appear.
    ASSERT_EQ(refresh(list, fs, ""), host::err::ok);
    std::vector<std::string> shown;
    for (const auto& e : list.entries) shown.push_back(e.name);
    // Sorted only after the files exist, and by the pairwise comparison, which makes this vector
    // the expected order.
    std::sort(names.begin(), names.end(), list_order_less);
    EXPECT_EQ(shown, names);
}

}  // namespace
}  // namespace ravelin::ui
