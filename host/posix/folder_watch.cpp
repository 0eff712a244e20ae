// The watching of folders, and what the watches' events change in the kept listings.

#include "host/posix/folder_watch.hpp"

#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "host/posix/folder_listings.hpp"
#include "host/posix/listing_ops.hpp"

namespace ravelin::host {

using listing_ops::make_entry;

namespace {

constexpr uint32_t kWatchMask = IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE |
                                IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// File systems whose every change passes through this machine's kernel, so that a watch sees
// all of them. Network and FUSE file systems may be changed elsewhere.
bool watchable(int dir_fd) {
    struct statfs s {};
    if (::fstatfs(dir_fd, &s) != 0) return false;
    switch (static_cast<unsigned long>(s.f_type)) {
        case EXT4_SUPER_MAGIC:  // ext2, ext3 and ext4
        case TMPFS_MAGIC:
        case RAMFS_MAGIC:
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case F2FS_SUPER_MAGIC:
        case MSDOS_SUPER_MAGIC:
        case EXFAT_SUPER_MAGIC:
        case REISERFS_SUPER_MAGIC:
        case OVERLAYFS_SUPER_MAGIC:
        case 0x3153464a:  // jfs
        case 0x7366746e:  // ntfs3
        case 0x2fc12fc1:  // zfs
            return true;
        default:
            return false;
    }
}

}  // namespace

int FolderWatch::add(int dir_fd) {
    if (!tried_) {
        tried_ = true;
        fd_ = posix::Fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    }
    if (!fd_.ok() || !watchable(dir_fd)) return -1;
    // Through the open folder, so that the watch is on the very folder that is read.
    const std::string self = "/proc/self/fd/" + std::to_string(dir_fd);
    return ::inotify_add_watch(fd_.get(), self.c_str(), kWatchMask);
}

void FolderWatch::remove(int watch) {
    if (fd_.ok() && watch >= 0) (void)::inotify_rm_watch(fd_.get(), watch);
}

ssize_t FolderWatch::read(char* buffer, std::size_t size) {
    if (!fd_.ok()) return -1;
    ++reads_;
    return ::read(fd_.get(), buffer, size);
}

void FolderListings::catch_up() {
    if (!watch_.available() || folder_of_watch_.empty()) return;
    alignas(inotify_event) char buffer[16384];
    while (true) {
        const ssize_t n = watch_.read(buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // Nothing more (EAGAIN): the events of every rename made so far have been told.
        if (n <= 0) return forget_own_renames();
        // The watch last looked up and its listing (valid until a listing is dropped).
        int last_wd = -1;
        Listing* last = nullptr;
        uint64_t last_at = 0;
        for (const char* at = buffer; at < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(at);
            at += sizeof(inotify_event) + e->len;
            const std::string_view name(e->name, e->len == 0 ? 0 : ::strnlen(e->name, e->len));
            // The two events of the program's own renames, in their turn, are in the listing
            // already. Anything else between them is someone else's.
            if (own_next_ < own_.size()) {
                const OwnRename& o = own_[own_next_];
                // (A folder's events carry IN_ISDIR too.)
                const uint32_t what = e->mask & ~static_cast<uint32_t>(IN_ISDIR);
                if (e->wd == o.watch && own_cookie_ == 0 && what == IN_MOVED_FROM &&
                    e->cookie != 0 && name == own_from(o)) {
                    own_cookie_ = e->cookie;
                    continue;
                }
                if (e->wd == o.watch && own_cookie_ != 0 && what == IN_MOVED_TO &&
                    e->cookie == own_cookie_ && name == own_to(o)) {
                    ++own_next_;
                    own_cookie_ = 0;
                    continue;
                }
            }
            if ((e->mask & IN_Q_OVERFLOW) != 0) {  // events were lost: every listing is suspect
                ++outside_changes_;
                forget_own_renames();
                while (!listings_.empty()) drop(listings_.begin());
                last = nullptr;
                continue;
            }
            const bool about_itself =
                (e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) != 0;
            if (about_itself || last == nullptr || e->wd != last_wd || last_at != epoch_) {
                last = nullptr;
                const auto w = folder_of_watch_.find(e->wd);
                if (w == folder_of_watch_.end()) continue;
                const auto it = listings_.find(w->second);
                if (it == listings_.end()) {
                    folder_of_watch_.erase(w);
                    continue;
                }
                if (about_itself) {
                    ++outside_changes_;
                    drop(it);
                    continue;
                }
                last_wd = e->wd;
                last = &it->second;
                last_at = epoch_;
            }
            if (name.empty()) continue;
            Listing& l = *last;
            // Any event counts as a change, also one that leaves the listing as it is (a file
            // put in place of one of the same name).
            l.count_change();
            ++outside_changes_;
            // The program's own changes are in the listing already; what still changes it was
            // done by someone else.
            if ((e->mask & (IN_CREATE | IN_MOVED_TO)) != 0) {
                if (l.holds(name)) continue;
                // The event tells a folder; a link to one shows as a file until the folder is
                // read again, which list() does for a listing others changed.
                std::string key;
                DirEntry entry =
                    make_entry(name, l.dir_fd(), (e->mask & IN_ISDIR) != 0 ? DT_DIR : DT_REG, key);
                l.add_by_others(std::move(entry), std::move(key));
            } else if ((e->mask & (IN_DELETE | IN_MOVED_FROM)) != 0 && l.holds(name)) {
                l.remove_by_others(name);
            }
        }
        // A read that left room for more emptied the queue.
        if (static_cast<std::size_t>(n) + sizeof(inotify_event) + NAME_MAX + 1 <= sizeof buffer)
            return forget_own_renames();
    }
}

}  // namespace ravelin::host
