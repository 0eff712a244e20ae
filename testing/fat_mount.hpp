#pragma once
// A FAT image mounted through FUSE for one test, on a file system that ignores case and cannot
// hold every name. Usable where /dev/fuse, fusefat and mkfs.fat are at hand; a test skips
// elsewhere, saying why.
//
// The mount never outlives the test: the FUSE server runs as a child of the test process and
// is ended (it then unmounts) when the FatMount goes, however the test ends (a failed assertion
// included); a file the test still holds open inside only makes that unmount lazy. Should the
// test process die without unwinding, the kernel ends the server with it.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace ravelin::testing::fat {

class FatMount {
  public:
    // Makes a FAT image and mounts it on folder/"fat" (the image is folder/"fat.img").
    explicit FatMount(const std::filesystem::path& folder);
    ~FatMount();
    FatMount(const FatMount&) = delete;
    FatMount& operator=(const FatMount&) = delete;

    [[nodiscard]] bool mounted() const { return mounted_; }
    [[nodiscard]] const std::filesystem::path& path() const { return mount_; }

  private:
    [[nodiscard]] bool still_mounted() const;

    std::filesystem::path folder_;
    std::filesystem::path image_;
    std::filesystem::path mount_;
    pid_t server_ = -1;
    bool mounted_ = false;
};

// Why no FAT image can be used here (empty when it can).
std::string why_no_fat(const FatMount& fat);

}  // namespace ravelin::testing::fat

#define RAVELIN_SKIP_WITHOUT_FAT(fat)                                                   \
    if (const std::string why = ::ravelin::testing::fat::why_no_fat(fat); !why.empty()) \
    GTEST_SKIP() << why
