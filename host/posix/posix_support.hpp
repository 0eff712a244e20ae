#pragma once
// What the Linux file system's parts share; not for use outside host/.

#include <dirent.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "host/file_system.hpp"
#include "host/posix/posix_fd.hpp"

namespace ravelin::host::posix {

// Owns a folder stream (readdir) of its own, made from a copy of a folder's descriptor: the
// copy is closed with the stream, or at once when no stream can be made of it.
class Dir {
  public:
    explicit Dir(int folder_fd) {
        Fd copy(::dup(folder_fd));
        if (!copy.ok()) return;
        dir_ = ::fdopendir(copy.get());
        if (dir_ != nullptr) {
            (void)copy.release();  // the stream owns it now
            return;
        }
        const int error = errno;
        copy = Fd();
        errno = error;
    }
    ~Dir() {
        if (dir_ != nullptr) ::closedir(dir_);
    }
    Dir(const Dir&) = delete;
    Dir& operator=(const Dir&) = delete;
    [[nodiscard]] DIR* get() const { return dir_; }

  private:
    DIR* dir_ = nullptr;
};

// Host paths of folders are "/" or "/a/b", without a trailing separator.
inline std::string join(const std::string& folder, std::string_view name) {
    std::string out;
    out.reserve(folder.size() + 1 + name.size());
    out = folder;
    if (out.empty() || out.back() != kSeparator) out += kSeparator;
    out += name;
    return out;
}

inline bool same_time(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether a folder changed so recently that another change could still get the same time
// stamp. File systems that keep whole seconds (FAT keeps two) get a wide window.
inline bool changed_recently(const timespec& mtime) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long long window_ns = mtime.tv_nsec == 0 ? 2'000'000'000LL : 50'000'000LL;
    const long long age_ns = (static_cast<long long>(now.tv_sec) - mtime.tv_sec) * 1'000'000'000LL +
                             (now.tv_nsec - mtime.tv_nsec);
    return age_ns < window_ns;
}

// renameat2 with RENAME_NOREPLACE; on a file system without the flag a check and a plain
// rename. 0 or -1 with errno, as the system call.
int rename_no_replace(int dir, const std::string& from, const std::string& to);

}  // namespace ravelin::host::posix
