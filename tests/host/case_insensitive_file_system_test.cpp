// A change of case on a file system that ignores case, on a FAT image mounted through FUSE.
// Runs where /dev/fuse, fusefat and mkfs.fat are at hand; skipped elsewhere.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/posix/posix_file_system.hpp"
#include "host/temporary_name.hpp"
#include "host/text/text.hpp"
#include "testing/fat_mount.hpp"
#include "testing/temp_dir.hpp"
#include "testing/unpack.hpp"

using ravelin::testing::unpack;

namespace ravelin::host {
namespace {

namespace fs = std::filesystem;

using testing::fat::FatMount;

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(CaseInsensitiveFileSystem, ChangeOfCaseOnlyHappensOnFat) {
    ravelin::testing::TempDir dir;
    const FatMount fat(dir.path());
    RAVELIN_SKIP_WITHOUT_FAT(fat);

    std::ofstream(fat.path() / "abc.txt", std::ios::binary) << "Inhalt";
    std::ofstream(fat.path() / "other.txt", std::ios::binary) << "Anderes";
    const std::string folder = dir.program_path("fat/");
    PosixFileSystem fs;

    ASSERT_EQ(fs.rename(folder + "abc.txt", folder + "ABC.txt"), err::ok);
    EXPECT_EQ(names_in(fat.path()), (std::vector<std::string>{"ABC.txt", "other.txt"}));
    std::string bytes;
    ASSERT_EQ(unpack(fs.read_text(folder + "ABC.txt"), bytes), err::ok);
    EXPECT_EQ(bytes, "Inhalt");

    // The file system finds any spelling; the program still reports the one on the disk.
    std::string found;
    ASSERT_EQ(unpack(fs.find(folder + "abc.TXT", true), found), err::ok);
    EXPECT_EQ(found, "ABC.txt");

    EXPECT_EQ(fs.rename(folder + "ABC.txt", folder + "OTHER.TXT"), err::file_exists);
    EXPECT_EQ(names_in(fat.path()), (std::vector<std::string>{"ABC.txt", "other.txt"}));
}

// The runs write the folder part of a new path in other capitals ("Erster Buchstabe Groß", the
// tree's case actions). FUSE numbers one folder differently per spelling: "the same folder"
// cannot rest on inode numbers there.
TEST(CaseInsensitiveFileSystem, FolderPartInOtherCapitalsIsTheSameFolderOnFat) {
    ravelin::testing::TempDir dir;
    const FatMount fat(dir.path());
    RAVELIN_SKIP_WITHOUT_FAT(fat);

    fs::create_directory(fat.path() / "fotos");
    std::ofstream(fat.path() / "fotos" / "urlaub.jpg", std::ios::binary) << "Bild";
    const std::string folder = dir.program_path("fat/");
    PosixFileSystem fs;

    ASSERT_EQ(fs.rename(folder + "fotos/urlaub.jpg", utf8::to_upper(folder + "fotos/urlaub.jpg")),
              err::ok);
    EXPECT_EQ(names_in(fat.path() / "fotos"), std::vector<std::string>{"URLAUB.JPG"});
    ASSERT_EQ(fs.rename(folder + "FOTOS/URLAUB.JPG", folder + "Fotos/Urlaub.jpg"), err::ok);
    EXPECT_EQ(names_in(fat.path() / "fotos"), std::vector<std::string>{"Urlaub.jpg"});

    // fusefat drops the entries of a folder it renames: there a folder keeps its name.
    EXPECT_EQ(fs.rename(folder + "fotos", folder + "FOTOS"), err::path_access_error);
    EXPECT_EQ(names_in(fat.path()), std::vector<std::string>{"fotos"});
    EXPECT_EQ(names_in(fat.path() / "fotos"), std::vector<std::string>{"Urlaub.jpg"});
}

// A kill between the two halves of a change of case leaves the file under its temporary name:
// the restore finds it there and gives it its old name.
TEST(CaseInsensitiveFileSystem, RestoreFindsAFileLeftUnderItsTemporaryName) {
    ravelin::testing::TempDir dir;
    const FatMount fat(dir.path());
    RAVELIN_SKIP_WITHOUT_FAT(fat);
    const std::string folder = dir.program_path("fat/");
    PosixFileSystem fs;

    // "abc.txt" was to become "ABC.TXT" (the journal says so); the kill came after the first
    // half of the change, on the way to either spelling.
    for (const char* target : {"ABC.TXT", "abc.txt"}) {
        std::ofstream(fat.path() / temporary_name(target, 0), std::ios::binary) << "Inhalt";
        ASSERT_EQ(fs.rename(folder + "ABC.TXT", folder + "abc.txt", FileSystem::Clash::exact),
                  err::ok)
            << target;
        EXPECT_EQ(names_in(fat.path()), std::vector<std::string>{"abc.txt"});
        fs::remove(fat.path() / "abc.txt");
    }
}

// Names FAT cannot hold are refused before the rename: fusefat would answer 53 to such a
// rename and lose the file. Both routes: a file of the listed folder (a run's rename) and a
// path the host has not listed yet.
TEST(CaseInsensitiveFileSystem, NamesFatCannotHoldAreRefusedAndTheFileStays) {
    ravelin::testing::TempDir dir;
    const FatMount fat(dir.path());
    RAVELIN_SKIP_WITHOUT_FAT(fat);
    std::ofstream(fat.path() / "brief.txt", std::ios::binary) << "Inhalt";
    const std::string folder = dir.program_path("fat/");
    const std::vector<std::string> refused = {
        "frage?.txt", "stern*.txt",  "doppel:punkt.txt", "klein<.txt",
        "gross>.txt", "strich|.txt", "zitat\".txt",      "schraeg\\strich.txt",
        "punkt.",     "blank ",      "punkt.txt."};
    for (const bool listed : {true, false}) {
        PosixFileSystem fs;
        std::vector<DirEntry> entries;
        if (listed) {
            ASSERT_EQ(unpack(fs.list(folder), entries), err::ok);
        }
        for (const std::string& name : refused) {
            SCOPED_TRACE((listed ? "listed: " : "not listed: ") + name);
            for (const auto clash : {FileSystem::Clash::ignoring_case, FileSystem::Clash::exact})
                EXPECT_EQ(fs.rename(folder + "brief.txt", folder + name, clash),
                          err::invalid_argument);
            EXPECT_EQ(names_in(fat.path()), std::vector<std::string>{"brief.txt"});
        }
    }
    std::string bytes;
    ASSERT_EQ(unpack(PosixFileSystem().read_text(folder + "brief.txt"), bytes), err::ok);
    EXPECT_EQ(bytes, "Inhalt");
    // What FAT holds is still renamed.
    PosixFileSystem fs;
    EXPECT_EQ(fs.rename(folder + "brief.txt", folder + "brief (1) [a] ; b.txt"), err::ok);
    EXPECT_EQ(names_in(fat.path()), std::vector<std::string>{"brief (1) [a] ; b.txt"});
    // Elsewhere such names are the user's to choose.
    dir.touch("frage.txt");
    EXPECT_EQ(fs.rename(dir.program_path("frage.txt"), dir.program_path("frage?.txt")), err::ok);
    EXPECT_TRUE(dir.exists("frage?.txt"));
}

}  // namespace
}  // namespace ravelin::host
