// The text files of the Linux file system: the undo journal, the logbooks, the settings.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/posix/posix_file_system.hpp"
#include "host/posix/posix_paths.hpp"
#include "host/posix/posix_support.hpp"
#include "host/text/text.hpp"

namespace ravelin::host {

using posix::Fd;
using posix::join;
using posix::plainly_written;

namespace {

// Size of an open file (0 when it cannot be told).
int64_t size_of(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

[[nodiscard]] Error write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return error_from_errno(errno);
        }
        if (n == 0) return err::disk_full;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return err::ok;
}

}  // namespace

Error PosixFileSystem::open_file(const std::string& path, int flags, Fd& out, bool& made) {
    made = false;
    std::size_t slash = 0;
    std::string_view name;
    if (const Error e = text_file_name(path, slash, name); e != err::ok) return e;
    // A file that exists exactly as written is opened at once.
    if (!confined() && plainly_written(path)) {
        out = Fd(::open(std::string(path).c_str(), (flags & ~O_CREAT) | O_CLOEXEC));
        if (out.ok()) return err::ok;
        if (errno != ENOENT) return error_from_errno(errno);
    }
    Resolved folder;
    const Error e =
        resolve_path(std::string_view(path).substr(0, slash + 1), Spelling::as_given, folder);
    if (e != err::ok) return e;

    // An existing entry in other capitals is the file meant, as on a host that ignores case;
    // otherwise the file is made with the name as given.
    std::string host_name = std::string(name);
    const int held = folder_fd(folder.full);
    if (held == kRefused) return err::path_not_found;
    struct stat st {};
    if ((held >= 0 ? ::fstatat(held, host_name.c_str(), &st, AT_SYMLINK_NOFOLLOW)
                   : ::lstat(join(folder.full, host_name).c_str(), &st)) != 0) {
        if (errno != ENOENT) return error_from_errno(errno);
        const std::vector<std::string> found = listings_.matches(folder.full, name, nullptr);
        if (found.size() == 1)
            host_name = found[0];
        else
            made = true;
    }
    const std::string full = join(folder.full, host_name);
    const bool was_current = made && listings_.current(folder.full);
    out = Fd(held >= 0 ? ::openat(held, host_name.c_str(), flags | O_CLOEXEC, 0644)
                       : ::open(full.c_str(), flags | O_CLOEXEC, 0644));
    if (!out.ok()) {
        made = false;
        return error_from_errno(errno);
    }
    if (made) listings_.note_change(folder.full, was_current, nullptr, &host_name);
    return err::ok;
}

Appended PosixFileSystem::write_file(const std::string& path, std::string_view bytes, int flags) {
    Fd fd;
    bool made = false;
    if (const Error e = open_file(path, flags, fd, made); e != err::ok) return {e};
    const int64_t size_before = made ? -1 : size_of(fd.get());
    if (const Error w = write_all(fd.get(), bytes); w != err::ok) return {w, size_before};
    if (fd.close() != 0) return {error_from_errno(errno), size_before};
    return {err::ok, size_before};
}

namespace {

// Where a file's mark is kept: an extended attribute of the user's own.
constexpr const char* kMarkAttribute = "user.ravelin.marken";

// A file open for appending for a run. Its size is kept in memory: the owner is its only
// writer while it is open.
class PosixOpenFile final : public OpenFile {
  public:
    PosixOpenFile(Fd fd, int64_t size) : fd_(std::move(fd)), size_(size) {}

    Appended append(std::string_view bytes) override {
        const int64_t size_before = size_;
        std::size_t done = 0;
        // One write; only a write cut short is followed by one for the rest, which then either
        // completes the record or tells why it could not be written.
        for (int attempt = 0; attempt < 2 && done < bytes.size(); ++attempt) {
            ssize_t n = 0;
            do {
                n = ::write(fd_.get(), bytes.data() + done, bytes.size() - done);
            } while (n < 0 && errno == EINTR);
            if (n <= 0) {
                const Error e = n < 0 ? error_from_errno(errno) : err::disk_full;
                if (done > 0) cut_back();
                return {e, size_before};
            }
            done += static_cast<std::size_t>(n);
        }
        if (done < bytes.size()) {
            cut_back();
            return {err::disk_full, size_before};
        }
        size_ += static_cast<int64_t>(bytes.size());
        return {err::ok, size_before};
    }

    Error truncate(uint64_t size) override {
        if (::ftruncate(fd_.get(), static_cast<off_t>(size)) != 0) return error_from_errno(errno);
        size_ = static_cast<int64_t>(size);
        return err::ok;
    }

    Error sync() override {
        // A mark set since the last sync is no data: it needs the whole inode brought out.
        const int r = marked_ ? ::fsync(fd_.get()) : ::fdatasync(fd_.get());
        if (r != 0 && errno != EINVAL && errno != EROFS) return error_from_errno(errno);
        marked_ = false;
        return err::ok;
    }

    Error overwrite(uint64_t offset, std::string_view bytes) override {
        if (offset + bytes.size() > static_cast<uint64_t>(size_)) return err::invalid_argument;
        // pwrite on a file opened for appending writes at its end: the flag is off meanwhile.
        const int flags = ::fcntl(fd_.get(), F_GETFL);
        if (flags < 0 || ::fcntl(fd_.get(), F_SETFL, flags & ~O_APPEND) != 0)
            return error_from_errno(errno);
        std::size_t done = 0;
        int error = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pwrite(fd_.get(), bytes.data() + done, bytes.size() - done,
                                       static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error = n < 0 ? errno : ENOSPC;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        (void)::fcntl(fd_.get(), F_SETFL, flags);
        return error == 0 ? err::ok : error_from_errno(error);
    }

    Error set_mark(std::string_view text) override {
        if (::fsetxattr(fd_.get(), kMarkAttribute, text.data(), text.size(), 0) != 0)
            return err::invalid_argument;
        marked_ = true;
        return err::ok;
    }

  private:
    // Takes back the part of a record a cut-short write left. Should that fail too, the part
    // stays (the append still reports the write's error) and the size kept is the file's real
    // one, so that a later truncate cuts from where the file really ends.
    void cut_back() {
        int r = 0;
        do {
            r = ::ftruncate(fd_.get(), static_cast<off_t>(size_));
        } while (r != 0 && errno == EINTR);
        struct stat st {};
        if (r != 0 && ::fstat(fd_.get(), &st) == 0) size_ = static_cast<int64_t>(st.st_size);
    }

    Fd fd_;
    int64_t size_;
    bool marked_ = false;
};

}  // namespace

Result<std::string> PosixFileSystem::read_mark(const std::string& path) {
    Resolved r;
    if (const Error e = resolve_path(path, Spelling::as_given, r); e != err::ok)
        return failed(e, path);
    std::string value(4096, '\0');
    const ssize_t n = ::lgetxattr(r.full.c_str(), kMarkAttribute, value.data(), value.size());
    if (n < 0) return {err::ok, {}};
    value.resize(static_cast<std::size_t>(n));
    return {err::ok, std::move(value)};
}

Opened PosixFileSystem::open_append(const std::string& path) {
    Fd fd;
    bool made = false;
    if (const Error e = open_file(path, O_WRONLY | O_APPEND | O_CREAT, fd, made); e != err::ok)
        return {e};
    const int64_t size = made ? 0 : size_of(fd.get());
    return {err::ok, std::make_unique<PosixOpenFile>(std::move(fd), size), made};
}

Appended PosixFileSystem::append_text(const std::string& path, std::string_view bytes) {
    return write_file(path, bytes, O_WRONLY | O_APPEND | O_CREAT);
}

Error PosixFileSystem::write_text(const std::string& path, std::string_view bytes) {
    return write_file(path, bytes, O_WRONLY | O_CREAT | O_TRUNC).error;
}

Result<std::string> PosixFileSystem::read_text(const std::string& path) {
    Resolved r;
    if (const Error e = resolve_path(path, Spelling::as_given, r); e != err::ok)
        return failed(e, path);
    Fd fd(::open(r.full.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.ok()) return failed(error_from_errno(errno), path);
    Result<std::string> read;
    std::string& bytes = read.value();
    struct stat st {};
    if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode))
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed(error_from_errno(errno), path);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return read;
}

Error PosixFileSystem::truncate(const std::string& path, uint64_t size) {
    Resolved r;
    if (const Error e = resolve_path(path, Spelling::as_given, r); e != err::ok) return e;
    Fd fd(::open(r.full.c_str(), O_WRONLY | O_CLOEXEC));
    if (!fd.ok()) return error_from_errno(errno);
    if (::ftruncate(fd.get(), static_cast<off_t>(size)) != 0) return error_from_errno(errno);
    if (fd.close() != 0) return error_from_errno(errno);
    return err::ok;
}

}  // namespace ravelin::host
