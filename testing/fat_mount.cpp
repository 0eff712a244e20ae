#include "testing/fat_mount.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace ravelin::testing::fat {

namespace fs = std::filesystem;

namespace {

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

// Whether inner lies on another file system than outer.
bool other_device(const fs::path& inner, const fs::path& outer) {
    struct stat in {};
    struct stat out {};
    return ::stat(inner.c_str(), &in) == 0 && ::stat(outer.c_str(), &out) == 0 &&
           in.st_dev != out.st_dev;
}

// Waits up to a few seconds for the child to end; true when it did.
bool reaped(pid_t pid) {
    for (int i = 0; i < 500; ++i) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno == ECHILD)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

FatMount::FatMount(const fs::path& folder)
    : folder_(folder), image_(folder / "fat.img"), mount_(folder / "fat") {
    { std::ofstream(image_, std::ios::binary).close(); }
    fs::resize_file(image_, 4 * 1024 * 1024);
    fs::create_directory(mount_);
    if (!fuse_usable() || !have_command("fusefat") || !run("mkfs.fat '" + image_.string() + "'"))
        return;
    const pid_t parent = ::getpid();
    server_ = ::fork();
    if (server_ < 0) return;
    if (server_ == 0) {
        // The server in the foreground, ended by the kernel should the test process die.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) ::_exit(1);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        const char* path = std::getenv("PATH");
        const std::string with_sbin =
            std::string(path != nullptr ? path : "/usr/bin:/bin") + ":/usr/sbin:/sbin";
        ::setenv("PATH", with_sbin.c_str(), 1);
        ::execlp("fusefat", "fusefat", "-f", "-o", "rw+", image_.c_str(), mount_.c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    for (int i = 0; i < 500 && !mounted_; ++i) {
        mounted_ = other_device(mount_, folder_);
        if (mounted_) break;
        int status = 0;
        if (::waitpid(server_, &status, WNOHANG) == server_) {
            server_ = -1;  // the server gave up
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool FatMount::still_mounted() const {
    return other_device(mount_, folder_);
}

FatMount::~FatMount() {
    if (server_ > 0) {
        // Ended, the server unmounts (lazily where something inside is still open).
        ::kill(server_, SIGTERM);
        if (!reaped(server_)) {
            ::kill(server_, SIGKILL);
            (void)reaped(server_);
        }
    }
    // A server that could not unmount leaves the mount to the tools: plainly, lazily at last.
    if (still_mounted() && !run("fusermount -u '" + mount_.string() + "'") && still_mounted() &&
        !run("fusermount -u -z '" + mount_.string() + "'"))
        (void)run("umount -l '" + mount_.string() + "'");
}

std::string why_no_fat(const FatMount& fat) {
    if (!fuse_usable()) return "/dev/fuse is missing or not usable";
    if (!have_command("fusefat") || !have_command("mkfs.fat") || !have_command("fusermount"))
        return "fusefat, mkfs.fat or fusermount is not installed";
    if (!fat.mounted()) return "the FAT image could not be mounted";
    return {};
}

}  // namespace ravelin::testing::fat
