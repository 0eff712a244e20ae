#include "host/posix_file_system.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>  // renameat2, RENAME_NOREPLACE
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "host/path_shape.hpp"
#include "host/posix_support.hpp"
#include "host/temporary_name.hpp"
#include "host/text.hpp"
#include "host/volumes.hpp"

namespace ravelin::host {

using posix::changed_recently;
using posix::Fd;
using posix::join;
using posix::same_time;

namespace {

constexpr std::size_t kMaxNameBytes = 255;

// A program path taken apart: "." and empty names dropped, ".." taken back (by name: the
// program never walks through links upwards).
struct ProgramPath {
    std::vector<std::string> names;
    bool names_folder = false;  // ends in '/' (or in "." or "..")
};

[[nodiscard]] Error split_path(std::string_view path, ProgramPath& out) {
    out = {};
    if (path.empty() || path.front() != kSeparator) return err::path_not_found;
    if (path.find('\0') != std::string_view::npos) return err::invalid_argument;
    out.names_folder = path.back() == kSeparator;
    std::size_t pos = 1;
    while (pos <= path.size()) {
        std::size_t end = path.find(kSeparator, pos);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view name = path.substr(pos, end - pos);
        pos = end + 1;
        if (name.empty()) continue;
        if (name == "." || name == "..") {
            if (name == ".." && !out.names.empty()) out.names.pop_back();
            if (end == path.size()) out.names_folder = true;
            continue;
        }
        out.names.emplace_back(name);
    }
    return err::ok;
}

// The line every name typed in a dialog has to pass before it reaches the disk.
bool valid_new_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find(kSeparator) != std::string_view::npos) return false;
    return !has_control_character(name);  // NUL, CR, LF and the other controls
}

// renameat2 with RENAME_NOREPLACE. File systems that do not know the flag (older FUSE
// servers, some network file systems) answer EINVAL; there the target is checked first and the
// plain rename follows, which leaves a moment in which another program could create it.
int rename_no_replace(int dir, const std::string& from, const std::string& to) {
    if (::renameat2(dir, from.c_str(), dir, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    struct stat st {};
    if (::fstatat(dir, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    if (errno != ENOENT) return -1;
    return ::renameat(dir, from.c_str(), dir, to.c_str());
}

// A change of case on a file system that ignores case: the new name is the file itself, so
// the flag refuses it and a plain rename may be taken as "nothing to do". Going through a free
// temporary name in the same folder works everywhere and never replaces anything.
[[nodiscard]] Error rename_through_temporary(int dir, const std::string& from,
                                             const std::string& to) {
    std::string temporary;
    for (int i = 0; i < kTemporaryAttempts && temporary.empty(); ++i) {
        std::string candidate = temporary_name(to, i);
        if (rename_no_replace(dir, from, candidate) == 0) {
            temporary = std::move(candidate);
        } else if (errno != EEXIST) {
            return errno == ENOENT ? err::file_not_found : error_from_errno(errno);
        }
    }
    if (temporary.empty()) return err::file_exists;
    if (rename_no_replace(dir, temporary, to) == 0) return err::ok;
    const int error = errno;
    (void)rename_no_replace(dir, temporary, from);  // put the file back under its old name
    return error_from_errno(error);
}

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

// --- lookup -----------------------------------------------------------------------------------

Error PosixFileSystem::lookup_name(const std::string& folder, std::string_view name,
                                   bool disk_spelling, std::string& host_name,
                                   std::string& listed_name, mode_t& mode) {
    const std::string exact = to_utf8(name);
    struct stat st {};
    if (::lstat(join(folder, exact).c_str(), &st) == 0) {
        host_name = exact;
        listed_name = name;
        mode = st.st_mode;
        // A file system that ignores case finds the entry in any capitals; the folder's
        // listing tells how it is really spelled.
        if (disk_spelling) {
            const std::vector<std::string> found = listings_.matches(folder, name, &exact);
            if (found.size() == 1 && found[0] != exact) {
                host_name = found[0];
                listed_name = from_utf8(found[0]).value_or(std::string(name));
            }
        }
        return err::ok;
    }
    if (errno != ENOENT) return error_from_errno(errno);

    const std::vector<std::string> found = listings_.matches(folder, name, nullptr);
    if (found.size() != 1) return err::file_not_found;  // none, or several and no exact one
    if (::lstat(join(folder, found[0]).c_str(), &st) != 0) return err::file_not_found;
    host_name = found[0];
    listed_name = from_utf8(found[0]).value_or(std::string(name));
    mode = st.st_mode;
    return err::ok;
}

// Whether a program path is written plainly: absolute, not the root, with no empty, "." or
// ".." names, so that the host reads it name by name exactly as given.
static bool plainly_written(std::string_view path) {
    if (path.size() < 2 || path.front() != kSeparator) return false;
    if (path.find('\0') != std::string_view::npos) return false;
    std::string_view body = path;
    if (body.back() == kSeparator) body.remove_suffix(1);
    if (body.size() < 2) return false;
    if (body.find("//") != std::string_view::npos || body.find("/./") != std::string_view::npos ||
        body.find("/../") != std::string_view::npos)
        return false;
    return !body.ends_with("/.") && !body.ends_with("/..");
}

// Fills out from a plainly written path as it stands, without a look at the disk.
static void take_as_written(std::string_view path, std::string& folder, std::string& name,
                            std::string& full, std::string& spelled, std::string& listed_name) {
    std::string host = to_utf8(path);
    std::string_view program = path;
    if (host.back() == kSeparator) {
        host.pop_back();
        program.remove_suffix(1);
    }
    const std::size_t slash = host.rfind(kSeparator);
    folder = slash == 0 ? std::string("/") : host.substr(0, slash);
    name = host.substr(slash + 1);
    full = std::move(host);
    spelled = std::string(path);
    listed_name = std::string(program.substr(program.rfind(kSeparator) + 1));
}

void PosixFileSystem::another_call() {
    // The restore's folder is opened afresh for each restore: anything else between two of its
    // renames may come from a change of the folder. And the watches count as unread again.
    restore_dir_ = Fd();
    watch_just_read_ = false;
}

Error PosixFileSystem::resolve_path(std::string_view path, Spelling spelling, Resolved& out) {
    another_call();
    out = Resolved{};
    const bool plain = plainly_written(path);
    if (spelling == Spelling::as_written && plain) {
        // Taken as written; the caller's own system call finds out whether it exists.
        take_as_written(path, out.folder, out.name, out.full, out.spelled, out.listed_name);
        out.checked = false;
        return err::ok;
    }
    if (spelling == Spelling::as_written) spelling = Spelling::as_given;
    // Most paths exist exactly as written: one look at the whole path answers them. Any other
    // path is looked up name by name below.
    if (spelling == Spelling::as_given && plain) {
        take_as_written(path, out.folder, out.name, out.full, out.spelled, out.listed_name);
        struct stat st {};
        if (::lstat(out.full.c_str(), &st) == 0) {
            bool folder_ok = path.back() != kSeparator || S_ISDIR(st.st_mode);
            if (!folder_ok && S_ISLNK(st.st_mode)) {
                struct stat target {};
                folder_ok = ::stat(out.full.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
            }
            if (!folder_ok) return err::path_not_found;
            out.st = st;
            out.have_st = true;
            return err::ok;
        }
        out = Resolved{};
    }
    ProgramPath program;
    if (const Error e = split_path(path, program); e != err::ok) return e;
    out.full = "/";
    out.spelled = "/";
    for (std::size_t i = 0; i < program.names.size(); ++i) {
        const bool last = i + 1 == program.names.size();
        const bool must_be_folder = !last || program.names_folder;
        const bool disk =
            spelling == Spelling::disk_all || (last && spelling == Spelling::disk_last);
        std::string host_name;
        std::string listed_name;
        mode_t mode = 0;
        const Error e = lookup_name(out.full, program.names[i], disk, host_name, listed_name, mode);
        if (e == err::file_not_found)
            return must_be_folder ? err::path_not_found : err::file_not_found;
        if (e != err::ok) return e;
        out.folder = std::move(out.full);
        out.full = join(out.folder, host_name);
        out.name = std::move(host_name);
        out.listed_name = std::move(listed_name);
        if (must_be_folder && !S_ISDIR(mode)) {
            struct stat st {};  // a link to a folder counts as the folder
            if (!S_ISLNK(mode) || ::stat(out.full.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
                return err::path_not_found;
        }
        out.spelled += out.listed_name;
        if (must_be_folder) out.spelled += kSeparator;
    }
    return err::ok;
}

// --- FileSystem -------------------------------------------------------------------------------

PosixFileSystem::PosixFileSystem(FolderListings& listings) : listings_(listings) {
    std::signal(SIGXFSZ, SIG_IGN);
}

Error PosixFileSystem::list(const std::string& folder, std::vector<DirEntry>& out) {
    out.clear();
    std::string path = folder;
    if (path.empty() || path.back() != kSeparator) path += kSeparator;
    Resolved r;
    if (const Error e = resolve_path(path, Spelling::as_given, r); e != err::ok) return e;
    // A watched listing nobody else changed is what the folder holds (the program's own changes
    // are in it); otherwise the folder is read, and what is read is kept for lookups as well.
    listings_.catch_up();
    FolderListings::Listing* l = listings_.find(r.full);
    // In a session, only a listing of the folder the session holds will do.
    if (l == nullptr || !l->watched() || l->changed_by_others || !of_session(r.full, l))
        if (const Error e = listings_.read(r.full, &l); e != err::ok) return e;
    l->copy_entries(out);
    return err::ok;
}

Error PosixFileSystem::find(const std::string& path, bool include_hidden, std::string& found_name) {
    Resolved r;
    if (const Error e = resolve_path(path, Spelling::disk_last, r); e != err::ok) return e;
    if (!include_hidden && !r.name.empty() && r.name.front() == '.') return err::file_not_found;
    found_name = r.listed_name;
    return err::ok;
}

Error PosixFileSystem::resolve(const std::string& path, std::string& real_path) {
    Resolved r;
    if (const Error e = resolve_path(path, Spelling::disk_all, r); e != err::ok) return e;
    real_path = std::move(r.spelled);
    return err::ok;
}

Error PosixFileSystem::rename(const std::string& old_path, const std::string& new_path,
                              Clash clash) {
    if (clash != Clash::exact) restore_dir_ = Fd();
    watch_just_read_ = false;
    // Two plain names in the folder the last rename was in (whose shape was found plain then)
    // need no second look at the folder part.
    const std::size_t slash = old_path.rfind(kSeparator);
    const bool known_folder = slash != std::string::npos && slash + 1 == folder_spelled_.size() &&
                              slash + 1 < old_path.size() && slash + 1 < new_path.size() &&
                              old_path.compare(0, slash + 1, folder_spelled_) == 0 &&
                              new_path.compare(0, slash + 1, folder_spelled_) == 0 &&
                              new_path.find(kSeparator, slash + 1) == std::string::npos;
    if (!known_folder && !same_folder_shape(old_path, new_path)) return err::invalid_argument;
    Error e = err::ok;
    if (const std::optional<Error> quick = rename_as_listed(old_path, new_path, clash))
        e = *quick;
    else
        e = rename_from(old_path, new_path, clash, Spelling::as_written);
    // The restore: a file that a kill left between the two halves of a change of case is found
    // under the temporary name that the change to either spelling passes through.
    if (e == err::file_not_found && clash == Clash::exact)
        return rename_left_over(old_path, new_path);
    return e;
}

Error PosixFileSystem::rename_left_over(const std::string& old_path, const std::string& new_path) {
    const std::size_t slash = old_path.rfind(kSeparator);
    Resolved folder;
    if (resolve_path(std::string_view(old_path).substr(0, slash + 1), Spelling::as_given, folder) !=
        err::ok)
        return err::file_not_found;
    const std::string folder_path = folder.full.empty() ? std::string("/") : folder.full;
    const int held = folder_fd(folder_path);
    if (held == kRefused) return err::file_not_found;
    Fd own;
    if (held < 0) {
        own = Fd(::open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!own.ok()) return err::file_not_found;
    }
    const int dir = held >= 0 ? held : own.get();
    const std::string new_host =
        to_utf8(std::string_view(new_path).substr(new_path.rfind(kSeparator) + 1));
    for (const std::string_view target :
         {std::string_view(old_path).substr(slash + 1),
          std::string_view(new_path).substr(new_path.rfind(kSeparator) + 1)}) {
        const std::string target_host = to_utf8(target);
        for (int i = 0; i < kTemporaryAttempts; ++i) {
            const std::string temporary = temporary_name(target_host, i);
            struct stat st {};
            if (::fstatat(dir, temporary.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) break;
            if (rename_no_replace(dir, temporary, new_host) != 0)
                return errno == EEXIST ? err::file_exists : error_from_errno(errno);
            listings_.forget(folder_path);
            return err::ok;
        }
    }
    return err::file_not_found;
}

std::optional<Error> PosixFileSystem::rename_as_listed(const std::string& old_path,
                                                       const std::string& new_path, Clash clash) {
    // A run renames the files it has just listed, one folder at a time: both paths in the same
    // folder, written plainly, the old name as the kept listing has it. Anything else takes
    // the long way.
    const std::size_t slash = old_path.rfind(kSeparator);
    if (slash == std::string::npos || slash + 1 >= old_path.size() ||
        slash + 1 >= new_path.size() || new_path.compare(0, slash + 1, old_path, 0, slash + 1) != 0)
        return std::nullopt;
    const std::string_view old_name = std::string_view(old_path).substr(slash + 1);
    const std::string_view new_name = std::string_view(new_path).substr(slash + 1);
    if (new_name.find(kSeparator) != std::string_view::npos || old_name == "." || old_name == "..")
        return std::nullopt;
    if (!valid_new_name(new_name)) return err::invalid_argument;
    if (old_path.compare(0, slash + 1, folder_spelled_) != 0) {
        const std::string_view folder_part = std::string_view(old_path).substr(0, slash + 1);
        if (slash != 0 && !plainly_written(folder_part)) return std::nullopt;
        folder_spelled_.assign(folder_part);
        if (slash == 0)
            folder_host_.assign("/");
        else
            to_utf8(folder_part.substr(0, slash), folder_host_);
    }
    // Each name is converted once, into buffers kept for the next rename.
    to_utf8(new_name, new_host_);
    if (new_host_.size() > kMaxNameBytes) return err::invalid_argument;
    to_utf8(old_name, old_host_);
    if (new_host_ == old_host_) return std::nullopt;
    if (clash == Clash::exact) return restore_rename();
    // A watched listing is taken without reading its watch first: a twin made since the watch
    // was last read is among the events the guard reads right after the rename, which then
    // goes back. So the watch is read once per rename, not twice.
    if (folder_fd(folder_host_) == kRefused) return std::nullopt;  // the long way tells why
    FolderListings::Listing* l = listings_.watched(folder_host_);
    if (l == nullptr) l = listings_.get(folder_host_);
    l = session_listing(folder_host_, l);
    const uint32_t slot = l != nullptr ? l->slot_of(old_host_) : FolderListings::kNoSlot;
    if (slot == FolderListings::kNoSlot) return std::nullopt;
    const Outcome o =
        guarded_rename(folder_host_, l, old_host_, old_name, new_host_, new_name, clash, slot);
    // A file gone or a name taken on the disk is looked at again the long way.
    if (o.failed_with != 0) return std::nullopt;
    return o.error;
}

std::optional<Error> PosixFileSystem::restore_rename() {
    // The restore clashes only on an exactly equal name, which the rename itself reports: it
    // needs neither the guard nor a listing, only the folder. A kept listing of the folder is
    // given up (a watch would only make the kernel queue two events per rename that nobody
    // reads); it is read again when next needed.
    const int held = folder_fd(folder_host_);
    if (held == kRefused) return std::nullopt;
    if (held >= 0) {  // the session holds the folder
        if (rename_no_replace(held, old_host_, new_host_) != 0) return std::nullopt;
        if (listings_.size() != 0) listings_.forget(folder_host_, old_host_);
        session_renamed(folder_host_, old_host_);
        return err::ok;
    }
    if (!restore_dir_.ok() || restore_folder_ != folder_host_) {
        restore_dir_ = Fd(::open(folder_host_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!restore_dir_.ok()) return std::nullopt;
        restore_folder_ = folder_host_;
        restore_epoch_ = 0;
    }
    if (restore_epoch_ != listings_.epoch()) {
        listings_.release(folder_host_);
        restore_epoch_ = listings_.epoch();
    }
    // Anything unusual (the file missing, the name taken, a case-only change where case is
    // ignored) is looked at again the long way.
    if (rename_no_replace(restore_dir_.get(), old_host_, new_host_) != 0) return std::nullopt;
    // A folder's own listings and those below it go with its old name.
    if (listings_.size() != 0) listings_.forget(folder_host_, old_host_);
    return err::ok;
}

PosixFileSystem::Outcome PosixFileSystem::guarded_rename(
    const std::string& folder, FolderListings::Listing* l, const std::string& old_host,
    std::string_view old_name, const std::string& new_host, std::string_view new_name, Clash clash,
    uint32_t slot) {
    // Any other entry equal to the new name without regard to case blocks it. A watched
    // listing knows every entry now; an unwatched one is not trusted: the folder is read.
    to_lower(new_name, key_);
    if (clash == Clash::ignoring_case && l != nullptr) {
        if (!l->watched()) (void)listings_.read(folder, &l);
        // A twin may be gone by now: the watch (which may not have been read for this rename)
        // tells before the rename is refused.
        if (l != nullptr && l->watched() && l->has_twin(key_, old_host)) {
            listings_.catch_up();
            l = listings_.get(folder);
            slot = FolderListings::kNoSlot;
        }
        if (l != nullptr && l->has_twin(key_, old_host)) return {err::file_exists, 0};
    }
    const int held = l != nullptr ? l->dir.get() : folder_fd(folder);
    if (held == kRefused) return {err::ok, ENOENT};
    const bool done = held >= 0 ? rename_no_replace(held, old_host, new_host) == 0
                                : rename_no_replace(AT_FDCWD, join(folder, old_host),
                                                    join(folder, new_host)) == 0;
    if (!done) return {err::ok, errno == 0 ? EIO : errno};
    session_renamed(folder, old_host);
    if (l == nullptr) return {err::ok, 0};
    if (slot != FolderListings::kNoSlot && l->entries[slot].host_name == old_host)
        listings_.renamed(folder, *l, slot, new_host, new_name);
    else
        listings_.renamed(folder, *l, old_host, new_host, new_name);
    if (clash != Clash::ignoring_case || !l->watched()) return {err::ok, 0};

    // A twin made while the rename was under way is in the watch's events by now: then the
    // file gets its old name back and the rename counts as refused. Events that change no
    // listing (the rename's own) leave the check as it was before the rename.
    const uint64_t outside = listings_.outside_changes();
    listings_.catch_up();
    watch_just_read_ = true;
    if (listings_.outside_changes() == outside) return {err::ok, 0};
    l = listings_.find(folder);
    if (l == nullptr) (void)listings_.read(folder, &l);  // the events were lost: read the folder
    if (l == nullptr || !l->has_twin(key_, new_host)) return {err::ok, 0};
    if (rename_no_replace(l->dir.get(), new_host, old_host) != 0) {
        // It cannot have its old name back: it keeps the new one, which is then the result.
        return {err::ok, 0};
    }
    listings_.renamed(folder, *l, new_host, old_host, old_name);
    return {err::file_exists, 0};
}

Error PosixFileSystem::rename_from(const std::string& old_path, const std::string& new_path,
                                   Clash clash, Spelling old_spelling) {
    // A folder may be named with a trailing '/'; then the new name may carry one too.
    std::string_view new_view = new_path;
    if (old_path.size() > 1 && old_path.back() == kSeparator && new_view.size() > 1 &&
        new_view.back() == kSeparator)
        new_view.remove_suffix(1);
    const std::size_t slash = new_view.rfind(kSeparator);
    if (slash == std::string_view::npos) return err::invalid_argument;
    const std::string_view new_name = new_view.substr(slash + 1);
    if (!valid_new_name(new_name)) return err::invalid_argument;
    const std::string new_host = to_utf8(new_name);
    if (new_host.size() > kMaxNameBytes) return err::invalid_argument;

    // The old path is first taken as written (a run renames files it has just listed); only
    // when the disk does not know it that way is it looked up name by name.
    Resolved old_r;
    if (const Error e = resolve_path(old_path, old_spelling, old_r); e != err::ok) return e;
    if (old_r.name.empty()) return err::invalid_argument;  // the root has no name to change
    const auto look_up_old = [&] {
        return rename_from(old_path, new_path, clash, Spelling::as_given);
    };
    // A folder of the session that cannot be reached through its handles (a link now).
    if (folder_fd(old_r.folder) == kRefused)
        return old_r.checked ? err::path_not_found : look_up_old();

    // Only the last name changes: the new folder part has to be the old folder. Anything else
    // (a name holding a '/', another folder, a missing one) is refused as a bad name.
    const std::string_view new_folder_part = new_view.substr(0, slash + 1);
    const std::string_view old_folder_part =
        std::string_view(old_path).substr(0, std::string_view(old_path).rfind(kSeparator) + 1);
    Resolved new_folder;
    if (new_folder_part != old_folder_part &&
        resolve_path(new_folder_part, Spelling::as_given, new_folder) != err::ok)
        return err::invalid_argument;
    if (new_folder_part != old_folder_part && new_folder.full != old_r.folder) {
        struct stat a {};
        struct stat b {};
        bool same = ::stat(new_folder.full.c_str(), &a) == 0 &&
                    ::stat(old_r.folder.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
                    a.st_ino == b.st_ino;
        // A file system that ignores case takes any spelling of a folder as written, and FUSE
        // numbers it differently per spelling: there both are the same folder when the disk
        // spells them alike.
        if (!same) {
            Resolved x;
            Resolved y;
            same = resolve_path(new_folder_part, Spelling::disk_all, x) == err::ok &&
                   resolve_path(old_folder_part, Spelling::disk_all, y) == err::ok &&
                   x.full == y.full;
        }
        if (!same) return old_r.checked ? err::invalid_argument : look_up_old();
    }
    if (new_host == old_r.name) return old_r.checked ? err::ok : look_up_old();

    // The restore needs no guard, only the folder and a listing kept true by its own renames.
    FolderListings::Listing* l = nullptr;
    if (clash == Clash::exact) l = listings_.find(old_r.folder);
    if (l == nullptr) l = listings_.get(old_r.folder);
    l = session_listing(old_r.folder, l);
    const Outcome o =
        guarded_rename(old_r.folder, l, old_r.name, old_r.listed_name, new_host, new_name, clash);
    if (o.failed_with == 0) {
        if (o.error == err::file_exists && !old_r.checked) return look_up_old();
        return o.error;
    }
    errno = o.failed_with;
    if (!old_r.checked && errno != EEXIST) return look_up_old();
    if (errno == ENOENT) return err::file_not_found;
    if (errno != EEXIST) return error_from_errno(errno);
    if (!old_r.checked) return look_up_old();

    const int held = folder_fd(old_r.folder);
    if (held == kRefused) return err::path_not_found;
    Fd own;
    if (held < 0) {
        own = Fd(::open(old_r.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!own.ok()) return error_from_errno(errno);
    }
    const int dir = held >= 0 ? held : own.get();

    // The new name exists to the file system although the listing has no other entry of that
    // name: on a file system that ignores case it is the file itself. Same device and inode
    // prove it; FUSE servers may number one file differently per spelling, so there a folder
    // that does not list the new spelling and a file that looks the same in every other
    // respect count as well.
    struct stat old_st {};
    struct stat new_st {};
    if (::fstatat(dir, old_r.name.c_str(), &old_st, AT_SYMLINK_NOFOLLOW) != 0)
        return err::file_not_found;
    if (::fstatat(dir, new_host.c_str(), &new_st, AT_SYMLINK_NOFOLLOW) != 0)
        return err::file_exists;
    bool same_file = old_st.st_dev == new_st.st_dev && old_st.st_ino == new_st.st_ino;
    if (!same_file && old_st.st_dev == new_st.st_dev) {
        FolderListings::Listing* fresh = nullptr;
        (void)listings_.read(old_r.folder, &fresh);
        same_file =
            fresh != nullptr && !fresh->holds(new_host) && old_st.st_mode == new_st.st_mode &&
            old_st.st_size == new_st.st_size && old_st.st_nlink == new_st.st_nlink &&
            same_time(old_st.st_mtim, new_st.st_mtim) && same_time(old_st.st_ctim, new_st.st_ctim);
    }
    if (!same_file) return err::file_exists;
    // A folder is only renamed where its entries survive it.
    if (S_ISDIR(old_st.st_mode) && !folder_renames_keep_contents(old_r.folder))
        return err::path_access_error;

    const Error e = rename_through_temporary(dir, old_r.name, new_host);
    if (e == err::ok) session_renamed(old_r.folder, old_r.name);
    FolderListings::Listing* after = nullptr;
    (void)listings_.read(old_r.folder, &after);
    if (e != err::ok) return e;
    // Some file systems keep their own spelling; then the change did not happen.
    if (after == nullptr || !after->holds(new_host)) return err::path_access_error;
    return err::ok;
}

Error PosixFileSystem::remove(const std::string& path) {
    Resolved r;
    if (const Error e = resolve_path(path, Spelling::as_given, r); e != err::ok) return e;
    if (r.name.empty() || path.back() == kSeparator) return err::path_access_error;
    struct stat st {};
    if (::lstat(r.full.c_str(), &st) != 0) return error_from_errno(errno);
    if (S_ISDIR(st.st_mode)) return err::path_access_error;  // files only, never a folder
    const int held = folder_fd(r.folder);
    if (held == kRefused) return err::path_not_found;
    const bool was_current = listings_.current(r.folder);
    if ((held >= 0 ? ::unlinkat(held, r.name.c_str(), 0) : ::unlink(r.full.c_str())) != 0)
        return error_from_errno(errno);
    listings_.note_change(r.folder, was_current, &r.name, nullptr);
    return err::ok;
}

Error PosixFileSystem::set_attributes(const std::string& path, const Attributes& attributes) {
    Resolved r;
    if (const Error e = resolve_path(path, Spelling::as_given, r); e != err::ok) return e;
    struct stat st = r.st;
    if ((!r.have_st || S_ISLNK(st.st_mode)) && ::stat(r.full.c_str(), &st) != 0)
        return error_from_errno(errno);
    // Hidden is the leading dot here and cannot be set.
    mode_t mode = st.st_mode & 07777;
    if (attributes.read_only)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    if (mode == (st.st_mode & 07777)) return err::ok;
    if (::chmod(r.full.c_str(), mode) != 0) return error_from_errno(errno);
    return err::ok;
}

Error PosixFileSystem::open_file(const std::string& path, int flags, Fd& out, bool& made) {
    made = false;
    another_call();
    if (path.empty()) return err::path_not_found;
    if (path.back() == kSeparator) return err::path_access_error;  // a folder
    const std::size_t slash = path.rfind(kSeparator);
    if (slash == std::string::npos) return err::path_not_found;
    const std::string_view name = std::string_view(path).substr(slash + 1);
    if (!valid_new_name(name)) return err::invalid_argument;
    // A file that exists exactly as written is opened at once.
    if (!session_.confined && plainly_written(path)) {
        out = Fd(::open(to_utf8(path).c_str(), (flags & ~O_CREAT) | O_CLOEXEC));
        if (out.ok()) return err::ok;
        if (errno != ENOENT) return error_from_errno(errno);
    }
    Resolved folder;
    const Error e =
        resolve_path(std::string_view(path).substr(0, slash + 1), Spelling::as_given, folder);
    if (e != err::ok) return e;

    // An existing entry in other capitals is the file meant, as on a host that ignores case;
    // otherwise the file is made with the name as given.
    std::string host_name = to_utf8(name);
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

Error PosixFileSystem::write_file(const std::string& path, std::string_view bytes, int flags,
                                  int64_t* size_before) {
    Fd fd;
    bool made = false;
    if (const Error e = open_file(path, flags, fd, made); e != err::ok) return e;
    if (size_before != nullptr) *size_before = made ? -1 : size_of(fd.get());
    if (const Error w = write_all(fd.get(), bytes); w != err::ok) return w;
    if (fd.close() != 0) return error_from_errno(errno);
    return err::ok;
}

namespace {

// A file open for appending for a run. Its size is kept in memory: the owner is its only
// writer while it is open.
class PosixOpenFile final : public OpenFile {
  public:
    PosixOpenFile(Fd fd, int64_t size) : fd_(std::move(fd)), size_(size) {}

    Error append(std::string_view bytes, int64_t* size_before) override {
        if (size_before != nullptr) *size_before = size_;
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
                if (done > 0) (void)::ftruncate(fd_.get(), static_cast<off_t>(size_));
                return e;
            }
            done += static_cast<std::size_t>(n);
        }
        if (done < bytes.size()) {
            (void)::ftruncate(fd_.get(), static_cast<off_t>(size_));
            return err::disk_full;
        }
        size_ += static_cast<int64_t>(bytes.size());
        return err::ok;
    }

    Error truncate(uint64_t size) override {
        if (::ftruncate(fd_.get(), static_cast<off_t>(size)) != 0) return error_from_errno(errno);
        size_ = static_cast<int64_t>(size);
        return err::ok;
    }

    Error sync() override {
        if (::fdatasync(fd_.get()) != 0 && errno != EINVAL && errno != EROFS)
            return error_from_errno(errno);
        return err::ok;
    }

  private:
    Fd fd_;
    int64_t size_;
};

}  // namespace

Error PosixFileSystem::open_append(const std::string& path, std::unique_ptr<OpenFile>& out,
                                   bool* created) {
    out.reset();
    if (created != nullptr) *created = false;
    Fd fd;
    bool made = false;
    if (const Error e = open_file(path, O_WRONLY | O_APPEND | O_CREAT, fd, made); e != err::ok)
        return e;
    const int64_t size = made ? 0 : size_of(fd.get());
    out = std::make_unique<PosixOpenFile>(std::move(fd), size);
    if (created != nullptr) *created = made;
    return err::ok;
}

Error PosixFileSystem::append_text(const std::string& path, std::string_view bytes,
                                   int64_t* size_before) {
    return write_file(path, bytes, O_WRONLY | O_APPEND | O_CREAT, size_before);
}

Error PosixFileSystem::write_text(const std::string& path, std::string_view bytes) {
    return write_file(path, bytes, O_WRONLY | O_CREAT | O_TRUNC, nullptr);
}

Error PosixFileSystem::read_text(const std::string& path, std::string& bytes) {
    Resolved r;
    if (const Error e = resolve_path(path, Spelling::as_given, r); e != err::ok) return e;
    Fd fd(::open(r.full.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.ok()) return error_from_errno(errno);
    bytes.clear();
    struct stat st {};
    if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode))
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            bytes.clear();
            return error_from_errno(errno);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return err::ok;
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

Error PosixFileSystem::folder_stamp(const std::string& folder, FolderStamp& out) {
    restore_dir_ = Fd();
    // A logbook entry asks for every file: a folder that exists as plainly written is answered
    // by one look at it, without taking the path apart.
    struct stat st {};
    // Asked again and again for the same folder: its host path is kept.
    if (folder != stamp_folder_) {
        const std::string_view body =
            !folder.empty() && folder.back() == kSeparator && folder.size() > 1
                ? std::string_view(folder).substr(0, folder.size() - 1)
                : std::string_view(folder);
        to_utf8(body, stamp_path_);
        stamp_folder_ = folder;
        stamp_plain_ = plainly_written(folder);
    }
    // A watched folder is answered by its watch: the stamp moves on with every change the
    // watch has seen, so that it is settled at once and needs no look at the folder. Asked
    // right after a rename (a logbook entry follows each one), the watch is taken as that
    // rename's guard read it a moment ago, with no other call of the program in between.
    const bool just_read = std::exchange(watch_just_read_, false);
    // A folder of the session's tree is answered through its handle.
    const int held = stamp_plain_ ? folder_fd(stamp_path_) : kByPath;
    if (held == kRefused) return err::path_not_found;
    if (stamp_plain_ && listings_.size() != 0) {
        if (!just_read) listings_.catch_up();
        const FolderListings::Listing* l = listings_.watched(stamp_path_);
        if (l != nullptr && held >= 0 && !of_session(stamp_path_, l)) l = nullptr;
        if (l != nullptr) {
            out = FolderStamp{};
            out.device = static_cast<uint64_t>(l->dev);
            out.inode = static_cast<uint64_t>(l->ino);
            out.watch_reading = l->reading;
            out.watch_changes = l->changes;
            out.settled = true;
            return err::ok;
        }
    }
    if (held >= 0) {
        if (::fstat(held, &st) != 0) return error_from_errno(errno);
    } else if (!(stamp_plain_ && ::lstat(stamp_path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
        std::string path = folder;
        if (path.empty() || path.back() != kSeparator) path += kSeparator;
        Resolved r;
        if (const Error e = resolve_path(path, Spelling::as_given, r); e != err::ok) return e;
        const int found = folder_fd(r.full.empty() ? std::string("/") : r.full);
        if (found == kRefused) return err::path_not_found;
        st = r.st;
        if (found >= 0) {
            if (::fstat(found, &st) != 0) return error_from_errno(errno);
        } else if ((!r.have_st || S_ISLNK(st.st_mode)) && ::stat(r.full.c_str(), &st) != 0) {
            return error_from_errno(errno);
        }
    }
    out.device = static_cast<uint64_t>(st.st_dev);
    out.inode = static_cast<uint64_t>(st.st_ino);
    out.seconds = st.st_mtim.tv_sec;
    out.nanoseconds = st.st_mtim.tv_nsec;
    out.settled = !changed_recently(st.st_mtim);
    return err::ok;
}

std::vector<std::string> PosixFileSystem::volumes() {
    return mounted_volumes();
}

}  // namespace ravelin::host
