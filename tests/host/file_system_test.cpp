/*
 * Runs PosixFileSystem against a real temporary folder. The tests put files there through dir_ or
 * std::filesystem, call the file system with paths often written in other capitals, and then check
 * both the returned code and what is on the disk. Calls that yield a value as well as an error go
 * through unpack, which returns the error and stores the value in the variables given. The rules
 * on names come first, then listing, attributes and file contents. The last tests check that kept
 * folder listings follow changes made by others and by the file system itself, the latter by
 * comparing the count of folder readings.
 */
#include "host/posix/posix_file_system.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/text/text.hpp"
#include "testing/file_size_limit.hpp"
#include "testing/named_rows.hpp"
#include "testing/temp_dir.hpp"
#include "testing/unpack.hpp"

using ravelin::testing::unpack;

namespace ravelin::host {
namespace {

using testing::PrintTo;  // table rows print as their name

namespace fs = std::filesystem;
using namespace std::string_view_literals;
using ::testing::ElementsAre;

// GoogleTest builds a new fixture object for every test, so neither files nor kept listings pass
// from one test to the next.
class PosixFileSystemTest : public ::testing::Test {
  protected:
    // Gives the form of path that fs_ takes. An empty argument names the temporary folder itself,
    // which is how the tests list it.
    [[nodiscard]] std::string at(const std::string& relative) const {
        return dir_.program_path(relative);
    }
    // Gives a folder a fixed time stamp of its own, so that a later change is plainly a change
    // and a listing read now is not taken for one read in the instant of a change.
    void set_folder_time(const std::string& relative, int hours_ago) const {
        // An empty relative path stamps the temporary folder itself. A larger hours_ago is an
        // older stamp, so a test that needs several distinct stamps counts down, as 3, 2, 1 does.
        fs::last_write_time(dir_.path() / std::string(relative),
                            fs::file_time_type::clock::now() - std::chrono::hours(hours_ago));
    }

    // Declared first and so destroyed last: the folder outlives the listings and the file system
    // that work in it.
    ravelin::testing::TempDir dir_;
    FolderListings listings_;  // kept apart, so that a test can tell how often a folder is read
    // Must stay below listings_, since members are built in the order of declaration and this one
    // is handed the listings.
    PosixFileSystem fs_{listings_};
};

// --- rename -----------------------------------------------------------------------------------

struct TargetRow {
    // GoogleTest takes only letters, digits and underscores in the name of a parameterised test,
    // hence labels such as dot_dot.
    const char* label;
    // A std::string and not a char pointer, because one row holds a NUL in the middle of the name.
    std::string new_name;
};

// Has the same row type as RenameToBadName but is a class of its own, because a parameterised
// suite is instantiated by its fixture class.
class RenameOntoExisting : public PosixFileSystemTest,
                           public ::testing::WithParamInterface<TargetRow> {};

TEST_P(RenameOntoExisting, FailsAndLeavesBothFiles) {
    dir_.touch("a.txt", "AAA");
    dir_.touch("b.txt", "BBB");
    // The POSIX rename call replaces an existing target without a word, so the refusal has to come
    // from the file system class. The contents are checked as well as the names, since an
    // overwritten b.txt would still be called b.txt.
    EXPECT_EQ(fs_.rename(at("a.txt"), at(GetParam().new_name)), err::file_exists);
    EXPECT_THAT(dir_.names(), ElementsAre("a.txt", "b.txt"));
    EXPECT_EQ(dir_.read("a.txt"), "AAA");
    EXPECT_EQ(dir_.read("b.txt"), "BBB");
}

// On a host that tells capitals apart, B.TXT and b.Txt are free names. These rows prove that the
// target is compared without regard to case, while the first row is the plain collision.
INSTANTIATE_TEST_SUITE_P(Host, RenameOntoExisting,
                         ::testing::Values(TargetRow{"exact", "b.txt"},
                                           TargetRow{"other_capitals", "B.TXT"},
                                           TargetRow{"mixed_capitals", "b.Txt"}),
                         testing::row_name);

class RenameToBadName : public PosixFileSystemTest,
                        public ::testing::WithParamInterface<TargetRow> {};

TEST_P(RenameToBadName, FailsWithFiveAndMovesNothing) {
    dir_.touch("a.txt", "AAA");
    dir_.make_folder("sub");
    EXPECT_EQ(fs_.rename(at("a.txt"), at(GetParam().new_name)), err::invalid_argument);
    // The folder sub exists, so the row "sub/a.txt" would be a possible move on the host. Both
    // folders are looked at to show that the file went nowhere.
    EXPECT_THAT(dir_.names(), ElementsAre("a.txt", "sub"));
    EXPECT_TRUE(dir_.names("sub").empty());
    EXPECT_EQ(dir_.read("a.txt"), "AAA");
}

// A rename may change only the last name within the same folder. A target in another folder is
// therefore an invalid argument, even where that folder is missing: "nirgends/a.txt" gives the
// same code as "../a.txt", not path_not_found. The NUL row passes the length 3, as the string
// would otherwise end after "x".
INSTANTIATE_TEST_SUITE_P(Host, RenameToBadName,
                         ::testing::Values(TargetRow{"separator", "sub/a.txt"},
                                           TargetRow{"dot", "."}, TargetRow{"dot_dot", ".."},
                                           TargetRow{"empty", ""},
                                           TargetRow{"line_feed", "x\ny.txt"},
                                           TargetRow{"carriage_return", "x\r"},
                                           TargetRow{"nul", std::string("x\0y", 3)},
                                           TargetRow{"other_folder_up", "../a.txt"},
                                           TargetRow{"missing_folder", "nirgends/a.txt"},
                                           TargetRow{"longer_than_255_bytes",
                                                     [] {
                                                         // Each "ä" takes two bytes in UTF-8, so 128 of them
                                                         // make 256 bytes, one more than the limit. Counted
                                                         // in characters the name would pass, which shows
                                                         // that bytes are what counts.
                                                         std::string s;
                                                         for (int i = 0; i < 128; ++i) s += "ä";
                                                         return s;
                                                     }()}),
                         testing::row_name);

TEST_F(PosixFileSystemTest, RenameChangesTheLastNameOnly) {
    dir_.make_folder("Fotos");
    dir_.touch("Fotos/bild.jpg", "JPG");
    // The old path may be written in other capitals; the new folder part too.
    ASSERT_EQ(fs_.rename(at("FOTOS/BILD.JPG"), at("fotos/Urlaub 1.jpg")), err::ok);
    // The folder keeps its spelling "Fotos" although the target said "fotos": only the last name
    // is taken as written.
    EXPECT_THAT(dir_.names("Fotos"), ElementsAre("Urlaub 1.jpg"));
    EXPECT_EQ(dir_.read("Fotos/Urlaub 1.jpg"), "JPG");
}

// Without regard to case the target equals the source, so a search for an existing target has to
// leave the source out. Otherwise this rename would end in file_exists.
TEST_F(PosixFileSystemTest, ChangeOfCaseOnlySucceeds) {
    dir_.touch("brief.txt", "Hallo");
    ASSERT_EQ(fs_.rename(at("brief.txt"), at("BRIEF.TXT")), err::ok);
    EXPECT_THAT(dir_.names(), ElementsAre("BRIEF.TXT"));
    EXPECT_EQ(dir_.read("BRIEF.TXT"), "Hallo");
}

// The code tells which part is missing: the last name gives file_not_found, a folder on the way
// path_not_found.
TEST_F(PosixFileSystemTest, RenameOfMissingFile) {
    EXPECT_EQ(fs_.rename(at("fehlt.txt"), at("neu.txt")), err::file_not_found);
    EXPECT_EQ(fs_.rename(at("fehlt/a.txt"), at("fehlt/b.txt")), err::path_not_found);
}

TEST_F(PosixFileSystemTest, RenameKeepsWindows1252Names) {
    dir_.touch("a.txt");
    ASSERT_EQ(fs_.rename(at("a.txt"), at(std::string("Größe €.txt"sv))), err::ok);
    // Asks the host directly, so the bytes of the name on disk are checked and not what a listing
    // makes of them.
    EXPECT_TRUE(fs::exists(dir_.path() / "Größe €.txt"));
}

// --- lookup without regard to case -------------------------------------------------------------

TEST_F(PosixFileSystemTest, FolderPathInOtherCapitalsResolves) {
    dir_.make_folder("Fotos");
    dir_.touch("Fotos/Bild.jpg");
    std::string real;
    // The whole path is raised, including the folders above the temporary one, so every part has
    // to be matched without regard to case. The result comes back in the real spelling and keeps
    // the separator at its end.
    ASSERT_EQ(unpack(fs_.resolve(utf8::to_upper(at("Fotos/"))), real), err::ok);
    EXPECT_EQ(real, at("Fotos/"));
    ASSERT_EQ(unpack(fs_.resolve(utf8::to_upper(at("Fotos/Bild.jpg"))), real), err::ok);
    EXPECT_EQ(real, at("Fotos/Bild.jpg"));

    std::string found;
    // Unlike resolve, find gives back the last name alone, not the path. The flag says whether
    // hidden entries count.
    ASSERT_EQ(unpack(fs_.find(utf8::to_upper(at("Fotos/Bild.jpg")), false), found), err::ok);
    EXPECT_EQ(found, "Bild.jpg");
    std::vector<DirEntry> entries;
    ASSERT_EQ(unpack(fs_.list(utf8::to_upper(at("Fotos/"))), entries), err::ok);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Bild.jpg");
}

TEST_F(PosixFileSystemTest, TwoEntriesDifferingInCaseAndNoExactOneAreNotFound) {
    dir_.touch("datei.txt");
    dir_.touch("DATEI.txt");
    dir_.make_folder("ab");
    dir_.make_folder("AB");
    std::string found;
    // "Datei.TXT" fits both files and equals neither, so no choice is made and the name counts as
    // missing. "DATEI.txt" fits both too, but the exact spelling wins.
    EXPECT_EQ(unpack(fs_.find(at("Datei.TXT"), true), found), err::file_not_found);
    ASSERT_EQ(unpack(fs_.find(at("DATEI.txt"), true), found), err::ok);
    EXPECT_EQ(found, "DATEI.txt");
    std::vector<DirEntry> entries;
    // The same rule holds for folders on the way: "Ab" fits "ab" and "AB", and neither a listing
    // nor an append picks one of them.
    EXPECT_EQ(unpack(fs_.list(at("Ab/")), entries), err::path_not_found);
    EXPECT_EQ(fs_.append_text(at("Ab/neu.txt"), "x").error, err::path_not_found);
}

TEST_F(PosixFileSystemTest, MissingNamesAndFolders) {
    dir_.touch("datei.txt");
    std::string found;
    EXPECT_EQ(unpack(fs_.find(at("fehlt.txt"), true), found), err::file_not_found);
    // A fault before the last name is path_not_found, even though a file of that last name exists
    // one level up.
    EXPECT_EQ(unpack(fs_.find(at("fehlt/datei.txt"), true), found), err::path_not_found);
    EXPECT_EQ(unpack(fs_.find(at("datei.txt/x"), true), found),
              err::path_not_found);  // not a folder
    std::vector<DirEntry> entries;
    EXPECT_EQ(unpack(fs_.list(at("fehlt/")), entries), err::path_not_found);
    EXPECT_EQ(unpack(fs_.list(at("datei.txt/")), entries), err::path_not_found);
}

TEST_F(PosixFileSystemTest, HiddenEntriesAreFoundOnlyWhenAskedFor) {
    dir_.touch(".versteckt");
    std::string found;
    // With the flag off a hidden entry is reported as missing, just like a name that does not
    // exist. With it on, the match still disregards case.
    EXPECT_EQ(unpack(fs_.find(at(".VERSTECKT"), false), found), err::file_not_found);
    ASSERT_EQ(unpack(fs_.find(at(".VERSTECKT"), true), found), err::ok);
    EXPECT_EQ(found, ".versteckt");
}

// --- listing and attributes -----------------------------------------------------------------

TEST_F(PosixFileSystemTest, ListingMarksWhatCannotBeRenamed) {
    dir_.touch("gut.txt");
    dir_.touch(".versteckt");
    dir_.make_folder("Ordner");
    dir_.touch_host("日本.txt");
    dir_.touch_host("zwei\nzeilen.txt");
    // A link to a folder is to be listed as a folder, so the kind has to come from what the link
    // points to.
    fs::create_directory_symlink(dir_.path() / "Ordner", dir_.path() / "verweis");

    std::vector<DirEntry> entries;
    ASSERT_EQ(unpack(fs_.list(at("")), entries), err::ok);
    // The order of a listing is not relied on. Sorting by host name compares bytes: '.' comes
    // first, then capitals, then small letters, and the UTF-8 name last, which is the order of the
    // table below.
    std::sort(entries.begin(), entries.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.host_name < b.host_name; });
    // Has to stop the test on a mismatch, because the loop below uses the entry index for the
    // table of six rows as well.
    ASSERT_EQ(entries.size(), 6u);

    // The line feed makes a name not renamable. Being hidden, a folder, a link or written in
    // Japanese does not.
    struct Expected {
        const char* host_name;
        const char* name;
        bool renamable, is_folder, hidden;
    };
    const Expected expected[] = {
        {".versteckt", ".versteckt", true, false, true},
        {"Ordner", "Ordner", true, true, false},
        {"gut.txt", "gut.txt", true, false, false},
        {"verweis", "verweis", true, true, false},
        {"zwei\nzeilen.txt", "zwei\nzeilen.txt", false, false, false},
        {"日本.txt", "日本.txt", true, false, false},
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i].host_name);
        EXPECT_EQ(entries[i].host_name, expected[i].host_name);
        EXPECT_EQ(entries[i].name, expected[i].name);
        EXPECT_EQ(entries[i].renamable, expected[i].renamable);
        EXPECT_EQ(entries[i].is_folder, expected[i].is_folder);
        EXPECT_EQ(entries[i].hidden, expected[i].hidden);
    }
}

TEST_F(PosixFileSystemTest, ReadOnlyIsTheOwnersWritePermission) {
    dir_.touch("a.txt");
    const fs::path host = dir_.path() / "a.txt";
    // Read-only takes the write permission from owner, group and others alike, so the mask checked
    // below covers all three.
    ASSERT_EQ(fs_.set_attributes(at("A.TXT"), {.hidden = false, .read_only = true}), err::ok);
    constexpr fs::perms kWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    EXPECT_EQ(fs::status(host).permissions() & kWrite, fs::perms::none);
    EXPECT_FALSE(fs::is_directory(host));

    // Attributes left at their defaults make the file writable again. Only the owner's permission
    // is asked for here, not that of group or others.
    ASSERT_EQ(fs_.set_attributes(at("a.txt"), {}), err::ok);
    EXPECT_NE(fs::status(host).permissions() & fs::perms::owner_write, fs::perms::none);

    // A name beginning with '.' is hidden; the listing tells it and that it is a folder.
    dir_.make_folder(".cache");
    std::vector<DirEntry> entries;
    ASSERT_EQ(unpack(fs_.list(at("")), entries), err::ok);
    const auto cache = std::find_if(entries.begin(), entries.end(),
                                    [](const DirEntry& e) { return e.name == ".cache"; });
    // Stops the test if the entry is missing, since the lines below dereference the iterator.
    ASSERT_NE(cache, entries.end());
    EXPECT_TRUE(cache->hidden);
    EXPECT_TRUE(cache->is_folder);
}

// --- removing and text files ---------------------------------------------------------------

TEST_F(PosixFileSystemTest, RemoveDeletesFilesOnly) {
    dir_.touch("weg.txt");
    dir_.make_folder("Ordner");
    ASSERT_EQ(fs_.remove(at("WEG.TXT")), err::ok);
    // The file is already gone, so a second removal is an error and not a silent success. A folder
    // is refused with a different code and stays where it is.
    EXPECT_EQ(fs_.remove(at("weg.txt")), err::file_not_found);
    EXPECT_EQ(fs_.remove(at("Ordner")), err::path_access_error);
    EXPECT_THAT(dir_.names(), ElementsAre("Ordner"));
}

TEST_F(PosixFileSystemTest, AppendCreatesAndWriteEmpties) {
    // The first append creates the file in the spelling given. Later calls in other capitals have
    // to find that file, or a second one would appear beside it.
    ASSERT_EQ(fs_.append_text(at("Journal.log"), "eins\r\n").error, err::ok);
    ASSERT_EQ(fs_.append_text(at("JOURNAL.LOG"), "zwei\r\n").error, err::ok);  // the same file
    EXPECT_THAT(dir_.names(), ElementsAre("Journal.log"));
    EXPECT_EQ(dir_.read("Journal.log"), "eins\r\nzwei\r\n");

    // Writing replaces the whole content: the 12 bytes from the two appends give way to the 3 of
    // "neu", with no remainder behind them.
    ASSERT_EQ(fs_.write_text(at("journal.log"), "neu"), err::ok);
    std::string bytes;
    ASSERT_EQ(unpack(fs_.read_text(at("Journal.log")), bytes), err::ok);
    EXPECT_EQ(bytes, "neu");
    // An empty text still creates the file.
    ASSERT_EQ(fs_.write_text(at("leer.txt"), ""), err::ok);
    EXPECT_EQ(dir_.read("leer.txt"), "");

    EXPECT_EQ(unpack(fs_.read_text(at("fehlt.txt")), bytes), err::file_not_found);
    EXPECT_EQ(fs_.append_text(at("fehlt/a.log"), "x").error, err::path_not_found);
    // Creating a file obeys the same rule on names as renaming: a line feed is refused.
    EXPECT_EQ(fs_.write_text(at("zwei\nzeilen.log"), "x"), err::invalid_argument);
}

TEST_F(PosixFileSystemTest, FileSizeAndTruncate) {
    dir_.touch("a.log", "abcdef");
    std::string bytes;
    ASSERT_EQ(unpack(fs_.read_text(at("A.LOG")), bytes), err::ok);
    EXPECT_EQ(bytes.size(), 6u);
    // Cuts to the first 3 of 6 bytes. Truncating a missing file is an error, even to length 0, and
    // does not create it.
    ASSERT_EQ(fs_.truncate(at("A.LOG"), 3), err::ok);
    EXPECT_EQ(dir_.read("a.log"), "abc");
    EXPECT_EQ(unpack(fs_.read_text(at("fehlt.log")), bytes), err::file_not_found);
    EXPECT_EQ(fs_.truncate(at("fehlt.log"), 0), err::file_not_found);
}

TEST_F(PosixFileSystemTest, AFileOpenForARunHoldsWhatAppendTextWouldWrite) {
    const std::string records[] = {"alt\r\nneu\r\n", std::string("Größe\r\nGROESSE\r\n"sv),
                                   "x\r\ny\r\n"};
    std::unique_ptr<OpenFile> file;
    bool created = false;
    ASSERT_EQ(unpack(fs_.open_append(at("Undo.log")), file, created), err::ok);
    EXPECT_TRUE(created);
    int64_t expected_size = 0;
    for (const std::string& r : records) {
        // Starts at a value that cannot be an offset, so a result left unset would show.
        int64_t before = -2;
        ASSERT_EQ(unpack(file->append(r), before), err::ok);
        // The append reports the file's size before the write, which is where the record starts.
        // The records are 10, 18 and 6 bytes long, so the values are 0, 10 and 28.
        EXPECT_EQ(before, expected_size);
        expected_size += static_cast<int64_t>(r.size());
        ASSERT_EQ(fs_.append_text(at("vergleich.log"), r).error, err::ok);
        // Undo.log is still open here, so the comparison also shows that each append reaches the
        // file at once and does not wait in a buffer for the close.
        EXPECT_EQ(dir_.read("Undo.log"), dir_.read("vergleich.log"));  // after every record
    }
    // Cuts the file from 34 bytes back to 10. The next append has to start at the new end, since
    // writing on at offset 34 would leave a gap of zero bytes.
    ASSERT_EQ(file->truncate(records[0].size()), err::ok);
    EXPECT_EQ(dir_.read("Undo.log"), records[0]);
    ASSERT_EQ(file->append(records[2]).error, err::ok);
    EXPECT_EQ(dir_.read("Undo.log"), records[0] + records[2]);
    EXPECT_EQ(file->sync(), err::ok);
    // Lets go of the first handle before the same file is opened again.
    file.reset();

    // An existing file in other capitals is the one opened; a missing folder is 76.
    ASSERT_EQ(unpack(fs_.open_append(at("UNDO.LOG")), file, created), err::ok);
    EXPECT_FALSE(created);
    int64_t before = -2;
    ASSERT_EQ(unpack(file->append("z"), before), err::ok);
    // A reopened file goes on from its present size, 10 + 6 = 16, and not from 0.
    EXPECT_EQ(before, static_cast<int64_t>((records[0] + records[2]).size()));
    EXPECT_THAT(dir_.names(), ElementsAre("Undo.log", "vergleich.log"));
    EXPECT_EQ(unpack(fs_.open_append(at("fehlt/a.log")), file, created), err::path_not_found);
    EXPECT_EQ(unpack(fs_.open_append(at("zwei\nzeilen.log")), file), err::invalid_argument);
}

TEST_F(PosixFileSystemTest, AnAppendCutShortIsTakenBack) {
    // A file that may not grow past 10 bytes: the second record fits only in part.
    dir_.touch("undo.log");
    std::unique_ptr<OpenFile> file;
    ASSERT_EQ(unpack(fs_.open_append(at("undo.log")), file), err::ok);
    ASSERT_EQ(file->append("eins\r\n").error, err::ok);
    int64_t before = -2;
    Error e = err::ok;
    {
        // Limits the append under test and nothing else: the block ends the limit's life before
        // the checks run.
        const testing::FileSizeLimit limit(10);
        // Without a working limit the append would succeed and the test would prove nothing.
        ASSERT_TRUE(limit.in_force());
        e = unpack(file->append("zwei\r\n"), before);
    }
    // Of the second record's 6 bytes only 4 fit below the limit of 10. The file has to return to 6
    // bytes, and that start offset is reported although the append failed.
    EXPECT_EQ(e, err::disk_full);
    EXPECT_EQ(before, 6);
    EXPECT_EQ(dir_.read("undo.log"), "eins\r\n");
    // Linux fails every write to this device for lack of space. It is not a regular file that
    // could be cut back, yet the code still has to be disk_full.
    if (fs::exists("/dev/full")) {
        ASSERT_EQ(unpack(fs_.open_append("/dev/full"), file), err::ok);
        EXPECT_EQ(file->append("x").error, err::disk_full);
    }
}

TEST_F(PosixFileSystemTest, FullDiskIsReported) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this host";
    EXPECT_EQ(fs_.append_text("/dev/full", "x").error, err::disk_full);
}

TEST_F(PosixFileSystemTest, VolumesStartAtTheRoot) {
    const std::vector<std::string> volumes = fs_.volumes();
    // Stops the test on an empty list, because front() needs an element.
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.front(), "/");
    for (const std::string& v : volumes) {
        EXPECT_EQ(v.back(), '/') << v;
        // A count of 1 means no volume is listed twice. The kernel's own trees under /proc and
        // /sys are not volumes for this purpose.
        EXPECT_EQ(std::count(volumes.begin(), volumes.end(), v), 1) << v;
        EXPECT_NE(v, "/proc/");
        EXPECT_NE(v, "/sys/");
    }
}

// --- kept listings -------------------------------------------------------------------------

TEST_F(PosixFileSystemTest, OutsideChangesAreSeen) {
    dir_.touch("alt.txt", "ALT");
    dir_.touch("foto.JPG");
    set_folder_time("", 3);
    std::string found;
    // Loads the folder into the kept listings while alt.txt still has its old name.
    ASSERT_EQ(unpack(fs_.find(at("ALT.TXT"), true), found), err::ok);
    ASSERT_EQ(unpack(fs_.find(at("Foto.jpg"), true), found), err::ok);
    EXPECT_EQ(found, "foto.JPG");

    fs::rename(dir_.path() / "alt.txt", dir_.path() / "neu.txt");
    // The rename went past fs_, so only the host can reveal it. The new name must be found and the
    // old one must be gone, not merely one of the two.
    ASSERT_EQ(unpack(fs_.find(at("NEU.TXT"), true), found), err::ok);
    EXPECT_EQ(found, "neu.txt");
    EXPECT_EQ(unpack(fs_.find(at("ALT.TXT"), true), found), err::file_not_found);

    // A second spelling makes the name ambiguous; only the folder's new time stamp tells.
    set_folder_time("", 2);
    // Reads foto.JPG while it is the only match, so that the later failure can come only from the
    // second spelling. The stamps of 2 and 1 hours differ, which marks the folder as changed.
    ASSERT_EQ(unpack(fs_.find(at("Foto.jpg"), true), found), err::ok);
    dir_.touch("FOTO.jpg");
    set_folder_time("", 1);
    EXPECT_EQ(unpack(fs_.find(at("Foto.jpg"), true), found), err::file_not_found);
}

TEST_F(PosixFileSystemTest, AnEntryGoneUnnoticedDoesNotBlockARename) {
    dir_.touch("a.txt", "A");
    dir_.touch("B.txt");
    set_folder_time("", 1);
    // Kept so that it can be put back after the removal, which itself moves the folder's time.
    const fs::file_time_type stamp = fs::last_write_time(dir_.path());
    std::string found;
    // Brings B.txt into the kept listing, the entry that is about to go out of date.
    ASSERT_EQ(unpack(fs_.find(at("b.txt"), true), found), err::ok);
    // Removed by another program in the same instant: the folder's time stamp stays.
    fs::remove(dir_.path() / "B.txt");
    fs::last_write_time(dir_.path(), stamp);
    // The kept listing may still name B.txt, which would make the target look taken. The rename
    // has to succeed all the same, so a listed name alone is no ground for file_exists.
    ASSERT_EQ(fs_.rename(at("a.txt"), at("b.txt")), err::ok);
    EXPECT_THAT(dir_.names(), ElementsAre("b.txt"));
}

TEST_F(PosixFileSystemTest, OwnChangesKeepTheListing) {
    constexpr int kFiles = 200;
    for (int i = 0; i < kFiles; ++i) dir_.touch("datei_" + std::to_string(i) + ".txt");
    // Comes after the files are made, since making each one moves the folder's time, and before
    // the first lookup reads it.
    set_folder_time("", 1);
    std::string found;
    ASSERT_EQ(unpack(fs_.find(at("DATEI_0.TXT"), true), found), err::ok);
    // The lookup above has read the folder, so any later rise in this count is a reading caused by
    // the changes below.
    const uint64_t reads = listings_.reads();

    for (int i = 0; i < kFiles; ++i) {
        const std::string n = std::to_string(i);
        ASSERT_EQ(fs_.rename(at("DATEI_" + n + ".TXT"), at("Bild_" + n + ".txt")), err::ok);
        ASSERT_EQ(unpack(fs_.find(at("BILD_" + n + ".TXT"), true), found), err::ok);
        EXPECT_EQ(found, "Bild_" + n + ".txt");
        // The old name must leave the listing as the new one enters, or later lookups would find
        // files that are gone.
        EXPECT_EQ(unpack(fs_.find(at("DATEI_" + n + ".TXT"), true), found), err::file_not_found);
    }
    ASSERT_EQ(fs_.append_text(at("Journal.log"), "x").error, err::ok);
    ASSERT_EQ(unpack(fs_.find(at("JOURNAL.LOG"), true), found), err::ok);
    ASSERT_EQ(fs_.remove(at("BILD_0.TXT")), err::ok);
    EXPECT_EQ(unpack(fs_.find(at("bild_0.txt"), true), found), err::file_not_found);
    // 200 renames, a file created by an append and a removal, with lookups in between, cost no
    // reading at all. Reading anew after each rename would go through some 200 entries 200 times.
    EXPECT_EQ(listings_.reads(), reads);
}

}  // namespace
}  // namespace ravelin::host
