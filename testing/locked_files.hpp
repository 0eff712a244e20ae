#pragma once
// Files and folders made immutable or append-only for a test (as chattr +i and +a make them),
// the attribute taken off again when the guard goes, so that the temporary folder can be
// removed; and a place where such attributes can be set: the temporary folder itself, or else an
// ext4 image mounted below it. Setting them needs root (CAP_LINUX_IMMUTABLE).

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace ravelin::testing {

enum class Lock { immutable, append_only };

// Sets or clears the attribute on a file or folder; false when the file system or the user
// cannot.
inline bool set_lock(const std::filesystem::path& p, Lock lock, bool on) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    const int bit = lock == Lock::immutable ? FS_IMMUTABLE_FL : FS_APPEND_FL;
    flags = on ? flags | bit : flags & ~bit;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

// The attribute on p while the guard lives.
class Locked {
  public:
    Locked(std::filesystem::path p, Lock lock) : path_(std::move(p)), lock_(lock) {
        ok_ = set_lock(path_, lock_, true);
    }
    ~Locked() {
        if (ok_) (void)set_lock(path_, lock_, false);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    [[nodiscard]] bool ok() const { return ok_; }

  private:
    std::filesystem::path path_;
    Lock lock_;
    bool ok_ = false;
};

// A folder below parent where the attributes can be set: parent/locks itself where its file
// system allows them, else an ext4 image mounted there for the guard's life (root, mkfs.ext4).
// ok() is false when there is none.
class LockableFolder {
  public:
    explicit LockableFolder(const std::filesystem::path& parent)
        : path_(parent / "locks"), image_(parent / "locks.img") {
        std::filesystem::create_directories(path_);
        if (settable()) return;
        const std::string mount = "truncate -s 16M '" + image_.string() + "' && mkfs.ext4 -q -F '" +
                                  image_.string() + "' >/dev/null 2>&1 && mount -o loop '" +
                                  image_.string() + "' '" + path_.string() + "' 2>/dev/null";
        mounted_ = ::geteuid() == 0 && std::system(mount.c_str()) == 0;
        if (mounted_) std::filesystem::remove_all(path_ / "lost+found");
        ok_ = mounted_ && settable();
    }
    ~LockableFolder() {
        if (!mounted_) return;
        std::error_code ignored;
        for (const auto& e : std::filesystem::directory_iterator(path_, ignored))
            std::filesystem::remove_all(e.path(), ignored);
        (void)std::system(("umount '" + path_.string() + "'").c_str());
        std::filesystem::remove(image_, ignored);
    }
    LockableFolder(const LockableFolder&) = delete;
    LockableFolder& operator=(const LockableFolder&) = delete;

    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  private:
    bool settable() {
        const std::filesystem::path probe = path_ / ".probe";
        {
            const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd >= 0) ::close(fd);
        }
        ok_ = set_lock(probe, Lock::immutable, true);
        if (ok_) (void)set_lock(probe, Lock::immutable, false);
        std::error_code ignored;
        std::filesystem::remove(probe, ignored);
        return ok_;
    }

    std::filesystem::path path_;
    std::filesystem::path image_;
    bool mounted_ = false;
    bool ok_ = false;
};

}  // namespace ravelin::testing
