#pragma once
// A FAT image mounted through FUSE for one test, on a file system that ignores case. Usable
// where /dev/fuse, fusefat and mkfs.fat are at hand; a test skips elsewhere, saying why.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace ravelin::testing::fat {

namespace fs = std::filesystem;

// The tools live in sbin on Debian, which is not always on the PATH of a plain user.
inline constexpr const char* kPath = "PATH=\"$PATH:/usr/sbin:/sbin\" ";

inline bool have_command(const std::string& name) {
    return std::system((std::string(kPath) + "command -v " + name + " >/dev/null 2>&1").c_str()) ==
           0;
}

inline bool run(const std::string& command) {
    return std::system(
               (std::string(kPath) + "timeout 20 " + command + " >/dev/null 2>&1").c_str()) == 0;
}

inline bool fuse_usable() {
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
inline std::string why_no_fat(const FatMount& fat) {
    if (!fuse_usable()) return "/dev/fuse is missing or not usable";
    if (!have_command("fusefat") || !have_command("mkfs.fat") || !have_command("fusermount"))
        return "fusefat, mkfs.fat or fusermount is not installed";
    if (!fat.mounted()) return "the FAT image could not be mounted";
    return {};
}
#define RAVELIN_SKIP_WITHOUT_FAT(fat)                                                   \
    if (const std::string why = ::ravelin::testing::fat::why_no_fat(fat); !why.empty()) \
    GTEST_SKIP() << why

}  // namespace ravelin::testing::fat
