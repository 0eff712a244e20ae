// The guarded rename of the Linux file system: the quick route for a run's renames in the
// folder it listed, the restore's route, the long way for any other path, the change of case
// only, and the file a kill left under a temporary name.

#include <fcntl.h>
#include <stdio.h>  // renameat2, RENAME_NOREPLACE
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "host/path_shape.hpp"
#include "host/posix/posix_file_system.hpp"
#include "host/posix/posix_paths.hpp"
#include "host/posix/posix_support.hpp"
#include "host/posix/rename_refusals.hpp"
#include "host/posix/volumes.hpp"
#include "host/temporary_name.hpp"
#include "host/text/name_rules.hpp"
#include "host/text/text.hpp"

namespace ravelin::host {

namespace posix {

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

}  // namespace posix

using posix::Fd;
using posix::join;
using posix::kMaxNameBytes;
using posix::rename_no_replace;
using posix::same_time;
using posix::valid_new_name;

namespace {

// The restore's renames in watched folders between two reads of the watches: two events each,
// well within the kernel's queue (16,384 events by default).
constexpr uint32_t kRestoreUnreadAtMost = 2048;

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
            return errno == ENOENT ? err::file_not_found : rename_refused(errno, dir, {});
        }
    }
    if (temporary.empty()) return err::file_exists;
    if (rename_no_replace(dir, temporary, to) == 0) return err::ok;
    const int error = errno;
    (void)rename_no_replace(dir, temporary, from);  // put the file back under its old name
    return rename_refused(error, dir, {});
}

}  // namespace

Error PosixFileSystem::rename(const std::string& old_path, const std::string& new_path,
                              Clash clash) {
    const CallState call(*this);  // outside a session, kept for this call only
    state_->watch_just_read = false;
    if (in_batch_) ++batch_calls_;
    // Two plain names in the folder the last rename was in (whose shape was found plain then),
    // or in its spelling in other capitals the session found name by name, need no second look
    // at the folder part.
    const std::size_t slash = old_path.rfind(kSeparator);
    const bool known_folder = slash != std::string::npos &&
                              slash + 1 == state_->folder_spelled.size() &&
                              slash + 1 < old_path.size() && slash + 1 < new_path.size() &&
                              old_path.compare(0, slash + 1, state_->folder_spelled) == 0 &&
                              (new_path.compare(0, slash + 1, state_->folder_spelled) == 0 ||
                               (new_path.compare(0, slash + 1, state_->alias_new) == 0 &&
                                state_->alias_old == state_->folder_spelled)) &&
                              new_path.find(kSeparator, slash + 1) == std::string::npos;
    if (!known_folder && !same_folder_shape(old_path, new_path)) return err::invalid_argument;
    if (refused_by_file_system(old_path, new_path, known_folder)) return err::invalid_argument;
    Error e = err::ok;
    if (const std::optional<Error> quick = rename_as_listed(old_path, new_path, clash)) {
        e = *quick;
    } else {
        // The old name as written, where the quick way could not tell (see rename_as_listed).
        if (clash == Clash::exact_old) {
            const Result<bool> listed = lists_exactly(old_path);
            if (listed.ok() && !listed.value()) return err::file_not_found;
            clash = Clash::exact;
        }
        e = rename_from(old_path, new_path, clash, Spelling::as_written);
    }
    // The restore: a file that a kill left between the two halves of a change of case is found
    // under the temporary name that the change to either spelling passes through.
    if (e == err::file_not_found && clash == Clash::exact)
        return rename_left_over(old_path, new_path);
    return e;
}

bool PosixFileSystem::refused_by_file_system(const std::string& old_path,
                                             const std::string& new_path, bool known_folder) {
    // The name is looked at first: only a name FAT could not hold (any name beyond plain ASCII,
    // on fusefat) costs a look at the disk.
    std::string_view new_view = new_path;
    if (new_view.size() > 1 && new_view.back() == kSeparator) new_view.remove_suffix(1);
    const std::string_view new_name = new_view.substr(new_view.rfind(kSeparator) + 1);
    if (!fat_refuses(new_name) && is_plain_ascii(new_name)) return false;
    // The folder of the last rename needs no second lookup.
    std::string folder_path;
    if (known_folder) {
        folder_path = state_->folder_host;
    } else {
        std::string_view old_view = old_path;
        if (old_view.size() > 1 && old_view.back() == kSeparator) old_view.remove_suffix(1);
        Resolved folder;
        if (resolve_path(old_view.substr(0, old_view.rfind(kSeparator) + 1), Spelling::as_given,
                         folder) != err::ok)
            return false;  // the rename itself tells what is missing
        folder_path = folder.full.empty() ? std::string("/") : folder.full;
    }
    const int held = folder_fd(folder_path);
    if (held >= 0) {
        // A handle's folder stays on its file system: asked once per handle.
        const FolderHandle& h = *state_->last_handle;  // set by folder_fd with a handle
        if (h.limits < 0) h.limits = static_cast<int8_t>(name_limits_of(held));
        return limits_refuse(static_cast<NameLimits>(h.limits), new_name);
    }
    const Fd own(::open(folder_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return own.ok() && limits_refuse(name_limits_of(own.get()), new_name);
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
        std::string(std::string_view(new_path).substr(new_path.rfind(kSeparator) + 1));
    for (const std::string_view target :
         {std::string_view(old_path).substr(slash + 1),
          std::string_view(new_path).substr(new_path.rfind(kSeparator) + 1)}) {
        const std::string target_host = std::string(target);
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
    // (A walk's new folder part in other capitals, once the session found it names the same
    // folder, counts as the old one.)
    const std::size_t slash = old_path.rfind(kSeparator);
    if (slash == std::string::npos || slash + 1 >= old_path.size() ||
        slash + 1 >= new_path.size() ||
        (new_path.compare(0, slash + 1, old_path, 0, slash + 1) != 0 &&
         !session_same_folder(std::string_view(old_path).substr(0, slash + 1),
                              std::string_view(new_path).substr(0, slash + 1))))
        return std::nullopt;
    const std::string_view old_name = std::string_view(old_path).substr(slash + 1);
    const std::string_view new_name = std::string_view(new_path).substr(slash + 1);
    if (new_name.find(kSeparator) != std::string_view::npos || old_name == "." || old_name == "..")
        return std::nullopt;
    if (!valid_new_name(new_name)) return err::invalid_argument;
    if (!take_folder(std::string_view(old_path).substr(0, slash + 1))) return std::nullopt;
    // Each name is converted once, into buffers kept for the next rename.
    state_->new_host.assign(new_name);
    if (state_->new_host.size() > kMaxNameBytes) return err::name_too_long;
    state_->old_host.assign(old_name);
    if (state_->new_host == state_->old_host) return std::nullopt;
    // The old name only as written: the rename itself tells in a folder that tells names apart
    // by case (it finds no other spelling), so that the restore needs no listing for it there.
    if (clash == Clash::exact_old && !(folder_fd(state_->folder_host) >= 0 && names_by_case()))
        return std::nullopt;
    if (clash != Clash::ignoring_case) return restore_rename();
    // A watched listing is taken without reading its watch first: a twin made since the watch
    // was last read is among the events the guard reads right after the rename, which then
    // goes back. So the watch is read once per rename, not twice.
    if (folder_fd(state_->folder_host) == kRefused) return std::nullopt;  // the long way tells why
    FolderListings::Listing* l = listings_.watched(state_->folder_host);
    if (l == nullptr) l = listings_.get(state_->folder_host);
    l = session_listing(state_->folder_host, l);
    const uint32_t slot = l != nullptr ? l->slot_of(state_->old_host) : FolderListings::kNoSlot;
    if (slot == FolderListings::kNoSlot) return std::nullopt;
    const Outcome o = guarded_rename(state_->folder_host, l, state_->old_host, old_name,
                                     state_->new_host, new_name, clash, slot);
    // A file gone or a name taken on the disk is looked at again the long way.
    if (o.failed_with != 0) return std::nullopt;
    return o.error;
}

std::optional<Error> PosixFileSystem::restore_rename() {
    // The restore clashes only on an exactly equal name, which the rename itself reports: it
    // needs neither the guard nor a listing, only the folder. A kept listing of the folder stays
    // true (watched: the rename is the program's own when the watch tells of it; unwatched: its
    // time stamp is taken after it), so that the restore's questions and the file list after it
    // need no new reading. A watched rename costs the kernel more than a reading costs per entry:
    // past an eighth of the folder's entries the listing is given up (once while the restore stays
    // in the folder), and none is made; but not in a batch that asks the listing (lists_exactly),
    // which would read the folder again for its next question. The watch is read now and then, lest
    // its queue overflow.
    const int held = folder_fd(state_->folder_host);
    if (held == kRefused) return std::nullopt;
    if (held < 0 && (!state_->restore_dir.ok() || state_->restore_folder != state_->folder_host)) {
        state_->restore_dir =
            Fd(::open(state_->folder_host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!state_->restore_dir.ok()) return std::nullopt;
        state_->restore_folder = state_->folder_host;
    }
    if (state_->restore_counted != state_->folder_host) {
        state_->restore_counted = state_->folder_host;
        state_->restore_kept = 0;
        state_->restore_gave_up = false;
    }
    FolderListings::Listing* l =
        listings_.size() != 0 ? listings_.find(state_->folder_host) : nullptr;
    if (l != nullptr && (!of_session(state_->folder_host, l) ||
                         (l->watched() && !state_->restore_gave_up && !batch_asked_ &&
                          ++state_->restore_kept > l->size() / 8))) {
        state_->restore_gave_up = l->watched();
        listings_.release(state_->folder_host);
        l = nullptr;
    }
    // An unwatched listing out of date is dropped here.
    if (l != nullptr && !l->watched() && !listings_.current(state_->folder_host)) l = nullptr;
    // Anything unusual (the file missing, the name taken, a case-only change where case is
    // ignored) is looked at again the long way.
    if (rename_no_replace(held >= 0 ? held : state_->restore_dir.get(), state_->old_host,
                          state_->new_host) != 0)
        return std::nullopt;
    if (l != nullptr && l->watched()) {  // taken as it stands, as the guard takes it
        const uint32_t slot = l->slot_of(state_->old_host);
        if (slot == FolderListings::kNoSlot || l->holds(state_->new_host)) {
            listings_.release(state_->folder_host);
        } else {
            listings_.renamed(state_->folder_host, *l, slot, state_->new_host);
            if (++state_->restore_unread >= kRestoreUnreadAtMost) {
                listings_.catch_up();
                state_->restore_unread = 0;
            }
        }
    } else if (l != nullptr) {
        listings_.note_change(state_->folder_host, true, &state_->old_host, &state_->new_host);
    }
    // A folder's own listings and those below it go with its old name.
    if (listings_.size() != 0) listings_.forget(state_->folder_host, state_->old_host);
    if (held >= 0) session_renamed(state_->folder_host, state_->old_host, state_->new_host);
    return err::ok;
}

// The guard against case twins (Clash::ignoring_case; the restore's Clash::exact needs none).
// It catches another entry of the folder whose name equals the new name without regard to case:
// one the listing shows before the rename (an unwatched folder is read afresh right before; a
// watched listing is true up to its last reading of the watch, and a twin it still shows is
// checked against the watch once more, so that one gone meanwhile does not block), and, in a
// watched folder, one made since the watch was last read, the rename's own moment included:
// the watch is read right after the rename, and then the file gets its old name back and the
// rename counts as refused (58).
// What stays open: in a folder that cannot be watched (FUSE, network), a twin made between that
// fresh reading and the rename itself; a folder that cannot be read (no read permission) is
// renamed in without the check; and a file that cannot have its old name back keeps the new one.
// It relies on RENAME_NOREPLACE (nothing is ever replaced; a file system without the flag gets a
// check and a plain rename, which leave a moment), on a watch seeing every change of a local
// file system, on "equal without regard to case" meaning equal case-folded keys (the program's
// one table on Windows-1252, Unicode's simple case folding beyond it), and on the listing being of
// the folder renamed in (in a session: of the folder its handle holds). Names the file system
// cannot hold (FAT) are refused before it, in rename().
PosixFileSystem::Outcome PosixFileSystem::guarded_rename(
    const std::string& folder, FolderListings::Listing* l, const std::string& old_host,
    std::string_view old_name, const std::string& new_host, std::string_view new_name, Clash clash,
    uint32_t slot) {
    // Any other entry equal to the new name without regard to case blocks it. A watched
    // listing knows every entry now; an unwatched one is not trusted: the folder is read.
    utf8::fold_key(new_name, state_->key);
    if (clash == Clash::ignoring_case && l != nullptr) {
        if (!l->watched()) (void)listings_.read(folder, &l);
        bool twin = l != nullptr && l->has_twin(state_->key, old_host);
        // A twin may be gone by now: the watch (which may not have been read for this rename)
        // tells before the rename is refused.
        if (twin && l->watched()) {
            listings_.catch_up();
            l = listings_.get(folder);
            slot = FolderListings::kNoSlot;
            twin = l != nullptr && l->has_twin(state_->key, old_host);
        }
        if (twin) return {err::file_exists, 0};
    }
    const int held = l != nullptr ? l->dir_fd() : folder_fd(folder);
    if (held == kRefused) return {err::ok, ENOENT};
    const bool done = held >= 0 ? rename_no_replace(held, old_host, new_host) == 0
                                : rename_no_replace(AT_FDCWD, join(folder, old_host),
                                                    join(folder, new_host)) == 0;
    if (!done) return {err::ok, errno == 0 ? EIO : errno};
    session_renamed(folder, old_host, new_host);
    if (l == nullptr) return {err::ok, 0};
    // The guard's key of a plain name (one byte per letter in either form) is the listing's.
    const bool plain = new_host.size() == new_name.size();
    if (slot != FolderListings::kNoSlot && l->host_name(slot) == old_host)
        listings_.renamed(folder, *l, slot, new_host, plain ? &state_->key : nullptr);
    else
        listings_.renamed(folder, *l, old_host, new_host);
    if (clash != Clash::ignoring_case || !l->watched()) return {err::ok, 0};
    if (in_batch_) {  // the end of the batch reads the watch
        batch_renamed(folder, old_name, new_name);
        return {err::ok, 0};
    }

    // A twin made while the rename was under way is in the watch's events by now: then the
    // file gets its old name back and the rename counts as refused. Events that change no
    // listing (the rename's own) leave the check as it was before the rename.
    const uint64_t outside = listings_.outside_changes();
    listings_.catch_up();
    state_->watch_just_read = true;
    if (listings_.outside_changes() == outside) return {err::ok, 0};
    l = listings_.find(folder);
    if (l == nullptr) (void)listings_.read(folder, &l);  // the events were lost: read the folder
    if (l == nullptr || !l->has_twin(state_->key, new_host)) return {err::ok, 0};
    if (rename_no_replace(l->dir_fd(), new_host, old_host) != 0) {
        // It cannot have its old name back: it keeps the new one, which is then the result.
        return {err::ok, 0};
    }
    listings_.renamed(folder, *l, new_host, old_host);
    return {err::file_exists, 0};
}

Error PosixFileSystem::rename_from(const std::string& old_path, const std::string& new_path,
                                   Clash clash, Spelling old_spelling) {
    NewName parsed;
    if (const Error e = new_name_of(old_path, new_path, parsed); e != err::ok) return e;
    const std::string_view new_name = parsed.name;
    const std::string& new_host = parsed.host;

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
    const std::string_view new_folder_part = parsed.folder_part;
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
    if (new_host == old_r.name) {
        if (!old_r.checked) return look_up_old();
        // The restore's old name was found only in other capitals, as the very name it is to
        // get: the file renamed is gone, and the one there is not it.
        if (clash == Clash::exact && old_r.name != std::string(std::string_view(old_path).substr(
                                                       old_path.rfind(kSeparator) + 1)))
            return err::file_not_found;
        return err::ok;
    }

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
    if (errno != EEXIST) {
        const int error = errno;
        return rename_refused(error, folder_fd(old_r.folder), old_r.folder);
    }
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
    if (e == err::ok) session_renamed(old_r.folder, old_r.name, new_host);
    FolderListings::Listing* after = nullptr;
    (void)listings_.read(old_r.folder, &after);
    if (e != err::ok) return e;
    // Some file systems keep their own spelling; then the change did not happen.
    if (after == nullptr || !after->holds(new_host)) return err::path_access_error;
    return err::ok;
}

}  // namespace ravelin::host
