#include "host/posix/posix_file_system.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>  // FS_IOC_GETFLAGS, FS_CASEFOLD_FL
#include <linux/magic.h>
#include <stdio.h>  // renameat2, RENAME_NOREPLACE
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "host/path_shape.hpp"
#include "host/posix/posix_paths.hpp"
#include "host/posix/posix_support.hpp"
#include "host/posix/volumes.hpp"
#include "host/temporary_name.hpp"
#include "host/text/text.hpp"

namespace ravelin::host {

using posix::changed_recently;
using posix::plainly_written;

// --- FileSystem -------------------------------------------------------------------------------

PosixFileSystem::PosixFileSystem(FolderListings& listings) : listings_(listings) {
    std::signal(SIGXFSZ, SIG_IGN);
}

Error PosixFileSystem::current_listing(const std::string& folder, FolderListings::Listing*& l) {
    std::string path = folder;
    if (path.empty() || path.back() != kSeparator) path += kSeparator;
    Resolved r;
    if (const Error e = resolve_path(path, Spelling::as_given, r); e != err::ok) return e;
    // A watched listing nobody else changed is what the folder holds (the program's own changes
    // are in it); otherwise the folder is read, and what is read is kept for lookups as well.
    listings_.catch_up();
    l = listings_.find(r.full);
    // In a session, only a listing of the folder the session holds will do.
    if (l == nullptr || !l->watched() || l->others_changed() || !of_session(r.full, l))
        return listings_.read(r.full, &l);
    return err::ok;
}

Error PosixFileSystem::list_each(const std::string& folder,
                                 const std::function<void(std::size_t count)>& begin,
                                 const std::function<void(const DirEntryView&)>& visit) {
    FolderListings::Listing* l = nullptr;
    if (const Error e = current_listing(folder, l); e != err::ok) return e;
    begin(l->size());
    l->visit_entries(visit);
    return err::ok;
}

Result<bool> PosixFileSystem::lists_exactly(const std::string& path) {
    const CallState call(*this);  // outside a session, kept for this call only
    const std::size_t slash = path.rfind(kSeparator);
    if (slash == std::string::npos || slash + 1 == path.size()) return {err::ok, false};
    const std::string_view folder_part = std::string_view(path).substr(0, slash + 1);
    FolderListings::Listing* l = nullptr;
    // A plainly written folder is taken as written, as a rename in it takes it (the restore asks
    // between its renames); one not there as written is looked up name by name.
    // Within a batch the watches are read once, by the first question: a watched listing is
    // true up to then, and the restore's own renames keep it true.
    if (take_folder(folder_part) && folder_fd(state_->folder_host) != kRefused) {
        if (batch_watch_read_) l = listings_.watched(state_->folder_host);
        if (l == nullptr) {
            l = listings_.get(state_->folder_host);
            batch_watch_read_ = in_batch_;
        }
        if (l != nullptr) l = session_listing(state_->folder_host, l);
        if (in_batch_ && l != nullptr && l->watched()) batch_asked_ = true;
    }
    if (l == nullptr) {
        Resolved r;
        if (const Error e = resolve_path(folder_part, Spelling::as_given, r); e != err::ok)
            return failed(e, path);
        l = listings_.get(r.full);
        if (l != nullptr) l = session_listing(r.full, l);
        if (l == nullptr)
            if (const Error e = listings_.read(r.full, &l); e != err::ok) return failed(e, path);
    }
    state_->listed_host.assign(std::string_view(path).substr(slash + 1));
    const uint32_t slot = l->slot_of(state_->listed_host);
    return {err::ok, slot != FolderListings::kNoSlot && l->renamable(slot)};
}

bool PosixFileSystem::names_by_case() {
    const FolderHandle& h = *state_->last_handle;  // set by folder_fd with a handle
    if (h.by_case < 0) {
        // Only file systems known to tell names apart by case; of those, ext4 and tmpfs fold
        // case in a folder marked so (FAT, exFAT, NTFS, FUSE and the others count as folding).
        struct statfs fs {};
        int flags = 0;
        h.by_case = ::fstatfs(h.fd.get(), &fs) == 0 &&
                    (fs.f_type == EXT4_SUPER_MAGIC || fs.f_type == TMPFS_MAGIC ||
                     fs.f_type == BTRFS_SUPER_MAGIC) &&
                    ::ioctl(h.fd.get(), FS_IOC_GETFLAGS, &flags) == 0 &&
                    (flags & FS_CASEFOLD_FL) == 0;
    }
    return h.by_case == 1;
}

bool PosixFileSystem::take_folder(std::string_view folder_part) {
    if (folder_part == state_->folder_spelled) return true;
    const std::size_t slash = folder_part.size() - 1;
    if (slash != 0 && !plainly_written(folder_part)) return false;
    state_->folder_spelled.assign(folder_part);
    if (slash == 0)
        state_->folder_host.assign("/");
    else
        state_->folder_host.assign(folder_part.substr(0, slash));
    return true;
}

Result<std::string> PosixFileSystem::find(const std::string& path, bool include_hidden) {
    Resolved r;
    if (const Error e = resolve_path(path, Spelling::disk_last, r); e != err::ok)
        return failed(e, path);
    if (!include_hidden && !r.name.empty() && r.name.front() == '.')
        return failed(err::file_not_found, path);
    return {err::ok, std::move(r.listed_name)};
}

Result<std::string> PosixFileSystem::resolve(const std::string& path) {
    Resolved r;
    if (const Error e = resolve_path(path, Spelling::disk_all, r); e != err::ok)
        return failed(e, path);
    return {err::ok, std::move(r.spelled)};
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
    // In a session's tree the entry is reached through its folder's handle.
    const int held = r.name.empty() ? kByPath : folder_fd(r.folder);
    if (held == kRefused) return err::path_not_found;
    struct stat st = r.st;
    if (held >= 0) {
        if (::fstatat(held, r.name.c_str(), &st, 0) != 0) return error_from_errno(errno);
    } else if ((!r.have_st || S_ISLNK(st.st_mode)) && ::stat(r.full.c_str(), &st) != 0) {
        return error_from_errno(errno);
    }
    // Hidden is the leading dot here and cannot be set.
    mode_t mode = st.st_mode & 07777;
    if (attributes.read_only)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    if (mode == (st.st_mode & 07777)) return err::ok;
    if ((held >= 0 ? ::fchmodat(held, r.name.c_str(), mode, 0) : ::chmod(r.full.c_str(), mode)) !=
        0)
        return error_from_errno(errno);
    return err::ok;
}

Result<FolderStamp> PosixFileSystem::folder_stamp(const std::string& folder) {
    const CallState call(*this);  // outside a session, kept for this call only
    // A logbook entry asks for every file: a folder that exists as plainly written is answered
    // by one look at it, without taking the path apart.
    struct stat st {};
    // Asked again and again for the same folder: its host path is kept.
    if (folder != state_->stamp_folder) {
        const std::string_view body =
            !folder.empty() && folder.back() == kSeparator && folder.size() > 1
                ? std::string_view(folder).substr(0, folder.size() - 1)
                : std::string_view(folder);
        state_->stamp_path.assign(body);
        state_->stamp_folder = folder;
        state_->stamp_plain = plainly_written(folder);
    }
    // A watched folder is answered by its watch: the stamp moves on with every change the
    // watch has seen, so that it is settled at once and needs no look at the folder. Asked
    // right after a rename (a logbook entry follows each one), the watch is taken as that
    // rename's guard read it a moment ago, with no other call of the program in between.
    const bool just_read = std::exchange(state_->watch_just_read, false);
    // A folder of the session's tree is answered through its handle.
    const int held = state_->stamp_plain ? folder_fd(state_->stamp_path) : kByPath;
    if (held == kRefused) return failed(err::path_not_found, folder);
    if (state_->stamp_plain && listings_.size() != 0) {
        if (!just_read) listings_.catch_up();
        const FolderListings::Listing* l = listings_.watched(state_->stamp_path);
        if (l != nullptr && held >= 0 && !of_session(state_->stamp_path, l)) l = nullptr;
        if (l != nullptr) {
            Result<FolderStamp> watched;
            FolderStamp& out = watched.value();
            out.device = static_cast<uint64_t>(l->device());
            out.inode = static_cast<uint64_t>(l->inode());
            out.watch_reading = l->reading_number();
            out.watch_changes = l->change_count();
            out.settled = true;
            return watched;
        }
    }
    if (held >= 0) {
        if (::fstat(held, &st) != 0) return failed(error_from_errno(errno), folder);
    } else if (!(state_->stamp_plain && ::lstat(state_->stamp_path.c_str(), &st) == 0 &&
                 S_ISDIR(st.st_mode))) {
        std::string path = folder;
        if (path.empty() || path.back() != kSeparator) path += kSeparator;
        Resolved r;
        if (const Error e = resolve_path(path, Spelling::as_given, r); e != err::ok)
            return failed(e, folder);
        const int found = folder_fd(r.full.empty() ? std::string("/") : r.full);
        if (found == kRefused) return failed(err::path_not_found, folder);
        st = r.st;
        if (found >= 0) {
            if (::fstat(found, &st) != 0) return failed(error_from_errno(errno), folder);
        } else if ((!r.have_st || S_ISLNK(st.st_mode)) && ::stat(r.full.c_str(), &st) != 0) {
            return failed(error_from_errno(errno), folder);
        }
    }
    Result<FolderStamp> stamped;
    FolderStamp& out = stamped.value();
    out.device = static_cast<uint64_t>(st.st_dev);
    out.inode = static_cast<uint64_t>(st.st_ino);
    out.seconds = st.st_mtim.tv_sec;
    out.nanoseconds = st.st_mtim.tv_nsec;
    out.settled = !changed_recently(st.st_mtim);
    return stamped;
}

std::vector<std::string> PosixFileSystem::volumes() {
    return mounted_volumes();
}

}  // namespace ravelin::host
