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

#include "host/posix_file_system.hpp"
#include "host/temporary_name.hpp"
#include "host/text.hpp"
#include "testing/temp_dir.hpp"

namespace ravelin::host {
namespace {

namespace fs = std::filesystem;

// The tools live in sbin on Debian, which is not always on the PATH of a plain user.
constexpr const char* kPath = "PATH=\"$PATH:/usr/sbin:/sbin\" ";

bool have_command(const std::string& name) {
    return std::system((std::string(kPath) + "command -v " + name + " >/dev/null 2>&1").c_str()) ==
           0;
}

bool run(const std::string& command) {
    return std::system(
               (std::string(kPath) + "timeout 20 " + command + " >/dev/null 2>&1").c_str()) == 0;
}

bool fuse_usable() {
    const int fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// Unmounts when the test ends, before the temporary folder is removed.
class FatMount {
  public:
    explicit FatMount(const fs::path& folder) : image_(folder / "fat.img"), mount_(folder / "fat") {
        { std::ofstream(image_, std::ios::binary).close(); }
        fs::resize_file(image_, 4 * 1024 * 1024);
        fs::create_directory(mount_);
        if (!run("mkfs.fat '" + image_.string() + "'")) return;
        if (!run("fusefat -o rw+ '" + image_.string() + "' '" + mount_.string() + "'")) return;
        struct stat inside {};
        struct stat outside {};
        mounted_ = ::stat(mount_.c_str(), &inside) == 0 && ::stat(folder.c_str(), &outside) == 0 &&
                   inside.st_dev != outside.st_dev;
    }
    ~FatMount() {
        if (mounted_ && !run("fusermount -u '" + mount_.string() + "'"))
            (void)run("umount '" + mount_.string() + "'");
    }
    FatMount(const FatMount&) = delete;
    FatMount& operator=(const FatMount&) = delete;

    [[nodiscard]] bool mounted() const { return mounted_; }
    [[nodiscard]] const fs::path& path() const { return mount_; }

  private:
    fs::path image_;
    fs::path mount_;
    bool mounted_ = false;
};

// Skips the test where FUSE, the FAT tools or the mount are missing, saying which.
std::string why_no_fat(const FatMount& fat) {
    if (!fuse_usable()) return "/dev/fuse is missing or not usable";
    if (!have_command("fusefat") || !have_command("mkfs.fat") || !have_command("fusermount"))
        return "fusefat, mkfs.fat or fusermount is not installed";
    if (!fat.mounted()) return "the FAT image could not be mounted";
    return {};
}
#define RAVELIN_SKIP_WITHOUT_FAT(fat) \
    if (const std::string why = why_no_fat(fat); !why.empty()) GTEST_SKIP() << why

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
    ASSERT_EQ(fs.read_text(folder + "ABC.txt", bytes), err::ok);
    EXPECT_EQ(bytes, "Inhalt");

    // The file system finds any spelling; the program still reports the one on the disk.
    std::string found;
    ASSERT_EQ(fs.find(folder + "abc.TXT", true, found), err::ok);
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

    ASSERT_EQ(fs.rename(folder + "fotos/urlaub.jpg", to_upper(folder + "fotos/urlaub.jpg")),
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

}  // namespace
}  // namespace ravelin::host
