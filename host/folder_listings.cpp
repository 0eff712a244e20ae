#include "host/folder_listings.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

#include "host/text.hpp"

namespace ravelin::host {

using posix::changed_recently;
using posix::Fd;
using posix::join;
using posix::same_time;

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

// An entry as the listing shows it. d_type DT_UNKNOWN: its type is looked up.
DirEntry make_entry(std::string_view host_name, int dir_fd, unsigned char d_type,
                    std::string& key) {
    DirEntry e;
    e.host_name = host_name;
    const std::optional<std::string> cp = from_utf8(host_name);
    e.renamable = cp.has_value() && !has_control_character(*cp);
    e.name = cp ? *cp : from_utf8_lossy(host_name);
    e.hidden = host_name.front() == '.';
    // A name without a Windows-1252 form can never be asked for.
    key = cp ? to_lower(*cp) : std::string();
    // Links count as what they point to (a link to a folder is a folder); a dangling link is a
    // file. The entry's type usually comes with the listing.
    if (d_type == DT_DIR) {
        e.is_folder = true;
    } else if (d_type == DT_UNKNOWN || d_type == DT_LNK) {
        struct stat st {};
        e.is_link = d_type == DT_LNK;
        if (!e.is_link && ::fstatat(dir_fd, e.host_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            e.is_link = S_ISLNK(st.st_mode);
            e.is_folder = S_ISDIR(st.st_mode);
        }
        if (e.is_link && ::fstatat(dir_fd, e.host_name.c_str(), &st, 0) == 0)
            e.is_folder = S_ISDIR(st.st_mode);
    }
    return e;
}

// The key of a host name: its Windows-1252 form in small letters. False when it has none.
bool key_of(std::string_view host_name, std::string& key) {
    key.resize(host_name.size());
    for (std::size_t i = 0; i < host_name.size(); ++i) {
        const auto c = static_cast<unsigned char>(host_name[i]);
        if (c >= 0x80) {  // not plain ASCII: the long way
            const std::optional<std::string> cp = from_utf8(host_name);
            if (!cp) return false;
            to_lower(*cp, key);
            return true;
        }
        key[i] = static_cast<char>(lower_char(c));
    }
    return true;
}

// Puts slot (whose key is set and not empty) into its key's chain. A node given is reused for
// a key new to the listing.
// A slot's key, for the index to compare with.
auto slot_keys(const FolderListings::Listing& l) {
    return [&l](uint32_t s) -> std::string_view { return l.keys[s]; };
}

// Puts slot (whose key is set and not empty) at the head of its key's chain.
void fold(FolderListings::Listing& l, uint32_t slot) {
    const std::string& key = l.keys[slot];
    const std::size_t h = KeyIndex::hash(key);
    l.next_twin[slot] = l.folded.find(key, h, slot_keys(l));
    l.folded.put(key, h, slot, slot_keys(l));
}

void add_slot(FolderListings::Listing& l, DirEntry e, std::string key) {
    ++l.changes;
    const auto slot = static_cast<uint32_t>(l.entries.size());
    if (key.empty()) l.unkeyed.emplace(e.host_name, slot);
    l.entries.push_back(std::move(e));
    l.keys.push_back(std::move(key));
    l.live.push_back(true);
    l.next_twin.push_back(FolderListings::kNoSlot);
    if (!l.keys.back().empty()) fold(l, slot);
}

// Takes slot out of its key's chain (before its key changes); a key left without slots leaves
// the index.
void unfold(FolderListings::Listing& l, uint32_t slot) {
    const std::string& key = l.keys[slot];
    if (key.empty()) return;
    const std::size_t h = KeyIndex::hash(key);
    const uint32_t head = l.folded.find(key, h, slot_keys(l));
    if (head == KeyIndex::kNone) return;
    const uint32_t next = l.next_twin[slot];
    l.next_twin[slot] = FolderListings::kNoSlot;
    if (head == slot) {
        if (next == FolderListings::kNoSlot)
            l.folded.erase(key, h, slot_keys(l));
        else
            l.folded.put(key, h, next, slot_keys(l));
        return;
    }
    for (uint32_t at = head; at != FolderListings::kNoSlot; at = l.next_twin[at])
        if (l.next_twin[at] == slot) {
            l.next_twin[at] = next;
            break;
        }
}

void remove_slot(FolderListings::Listing& l, uint32_t slot) {
    ++l.changes;
    if (l.keys[slot].empty()) l.unkeyed.erase(l.entries[slot].host_name);
    unfold(l, slot);
    l.live[slot] = false;
    l.entries[slot] = {};
    l.keys[slot].clear();
    ++l.dead;
}

void remove_slot(FolderListings::Listing& l, std::string_view host_name) {
    const uint32_t slot = l.slot_of(host_name);
    if (slot != FolderListings::kNoSlot) remove_slot(l, slot);
}

// An unwatched listing takes the folder's time stamp after the program's own change.
void take_own_stamp(FolderListings::Listing& l) {
    if (l.watched()) return;
    struct stat st {};
    if (::fstat(l.dir.get(), &st) != 0) return;
    l.dev = st.st_dev;
    l.ino = st.st_ino;
    l.mtime = st.st_mtim;
    l.own_mtime = st.st_mtim;
    l.racy = false;
}

}  // namespace

uint32_t FolderListings::Listing::slot_of(std::string_view host_name) const {
    thread_local std::string key;
    if (!key_of(host_name, key)) {
        const auto it = unkeyed.find(host_name);
        return it == unkeyed.end() ? kNoSlot : it->second;
    }
    return slot_of(host_name, key);
}

uint32_t FolderListings::Listing::slot_of(std::string_view host_name, std::string_view key) const {
    // The head of the chain is most often the entry itself: its host name tells that its key
    // is the one looked for, without a look at the key.
    const uint32_t first = folded.find_if(KeyIndex::hash(key), [&](uint32_t s) {
        return entries[s].host_name == host_name || keys[s] == key;
    });
    for (uint32_t slot = first; slot != kNoSlot; slot = next_twin[slot])
        if (entries[slot].host_name == host_name) return slot;
    return kNoSlot;
}

bool FolderListings::Listing::has_twin(std::string_view folded, std::string_view self) const {
    for (uint32_t slot = first_with_key(folded); slot != kNoSlot; slot = next_twin[slot])
        if (entries[slot].host_name != self) return true;
    return false;
}

void FolderListings::Listing::copy_entries(std::vector<DirEntry>& out) const {
    out.clear();
    out.reserve(entries.size() - dead);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (live[i]) out.push_back(entries[i]);
}

FolderListings::~FolderListings() {
    listings_.clear();
    if (inotify_ >= 0) ::close(inotify_);
}

int FolderListings::watch(int dir_fd) {
    if (inotify_ == -2) inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0 || !watchable(dir_fd)) return -1;
    // Through the open folder, so that the watch is on the very folder that is read.
    const std::string self = "/proc/self/fd/" + std::to_string(dir_fd);
    return ::inotify_add_watch(inotify_, self.c_str(), kWatchMask);
}

void FolderListings::drop(std::unordered_map<std::string, Listing>::iterator it) {
    ++epoch_;
    if (it->second.watched()) {
        if (it->second.watch == own_watch_) own_watch_ = -1;
        (void)::inotify_rm_watch(inotify_, it->second.watch);
        folder_of_watch_.erase(it->second.watch);
    }
    listings_.erase(it);
}

void FolderListings::catch_up() {
    if (inotify_ < 0 || folder_of_watch_.empty()) return;
    alignas(inotify_event) char buffer[16384];
    while (true) {
        const ssize_t n = ::read(inotify_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // nothing more (EAGAIN)
        // The watch last looked up and its listing (valid until a listing is dropped).
        int last_wd = -1;
        Listing* last = nullptr;
        uint64_t last_at = 0;
        for (const char* at = buffer; at < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(at);
            at += sizeof(inotify_event) + e->len;
            const std::string_view name(e->name, e->len == 0 ? 0 : ::strnlen(e->name, e->len));
            // The two events of the program's own last rename, when they come first, are in
            // the listing already. Anything else before them spoils the shortcut.
            if (own_watch_ >= 0) {
                if (e->wd == own_watch_ && own_cookie_ == 0 && e->mask == IN_MOVED_FROM &&
                    e->cookie != 0 && name == own_from_) {
                    own_cookie_ = e->cookie;
                    continue;
                }
                const bool to = e->wd == own_watch_ && own_cookie_ != 0 && e->mask == IN_MOVED_TO &&
                                e->cookie == own_cookie_ && name == own_to_;
                own_watch_ = -1;
                if (to) continue;
            }
            if ((e->mask & IN_Q_OVERFLOW) != 0) {  // events were lost: every listing is suspect
                ++outside_changes_;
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
            ++l.changes;
            ++outside_changes_;
            // The program's own changes are in the listing already; what still changes it was
            // done by someone else.
            if ((e->mask & (IN_CREATE | IN_MOVED_TO)) != 0) {
                if (l.holds(name)) continue;
                // The event tells a folder; a link to one shows as a file until the folder is
                // read again, which list() does for a listing others changed.
                std::string key;
                DirEntry entry =
                    make_entry(name, l.dir.get(), (e->mask & IN_ISDIR) != 0 ? DT_DIR : DT_REG, key);
                add_slot(l, std::move(entry), std::move(key));
                l.changed_by_others = true;
            } else if ((e->mask & (IN_DELETE | IN_MOVED_FROM)) != 0 && l.holds(name)) {
                remove_slot(l, name);
                l.changed_by_others = true;
            }
        }
        // A read that left room for more emptied the queue.
        if (static_cast<std::size_t>(n) + sizeof(inotify_event) + NAME_MAX + 1 <= sizeof buffer)
            return;
    }
}

std::unordered_map<std::string, FolderListings::Listing>::iterator FolderListings::locate(
    const std::string& folder) {
    // A run asks for its folder and the program's folder by turns: the last two are kept.
    if (last_epoch_ == epoch_) {
        if (last_->first == folder) return last_;
        if (before_last_->first == folder) {
            std::swap(last_, before_last_);
            return last_;
        }
    }
    const auto it = listings_.find(folder);
    if (it != listings_.end()) {
        before_last_ = last_epoch_ == epoch_ ? last_ : it;
        last_ = it;
        last_epoch_ = epoch_;
    }
    return it;
}

FolderListings::Listing* FolderListings::find(const std::string& folder) {
    const auto it = locate(folder);
    return it == listings_.end() ? nullptr : &it->second;
}

FolderListings::Listing* FolderListings::watched(const std::string& folder) {
    const auto it = locate(folder);
    if (it == listings_.end() || !it->second.watched()) return nullptr;
    it->second.last_use = ++use_counter_;
    return &it->second;
}

FolderListings::Listing* FolderListings::get(const std::string& folder) {
    catch_up();
    const auto it = locate(folder);
    if (it != listings_.end() && it->second.watched()) {
        it->second.last_use = ++use_counter_;
        return &it->second;
    }
    struct stat st {};
    if (!stat_folder(folder, st) || !S_ISDIR(st.st_mode)) {
        if (it != listings_.end()) drop(it);
        return nullptr;
    }
    // A listing read within moments of an outside change may lack a change made in the same
    // instant: it is read again until that moment has passed.
    if (it != listings_.end() && !it->second.racy && it->second.dev == st.st_dev &&
        it->second.ino == st.st_ino && same_time(it->second.mtime, st.st_mtim)) {
        it->second.last_use = ++use_counter_;
        return &it->second;
    }
    Listing* fresh = nullptr;
    (void)read(folder, &fresh);
    return fresh;
}

Error FolderListings::read(const std::string& folder, Listing** out) {
    *out = nullptr;
    catch_up();  // what an earlier watch of the folder saw belongs to the earlier listing
    const auto fail = [&](Error e) {
        if (const auto it = listings_.find(folder); it != listings_.end()) drop(it);
        return e;
    };
    const int at = opener_ != nullptr ? opener_->folder_fd(folder) : Opener::kByPath;
    if (at == Opener::kRefused) return fail(err::path_not_found);
    // Through the run's handle: a file description of its own, so that reading it leaves the
    // handle as it is.
    Fd fd(at >= 0 ? ::openat(at, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                  : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.ok()) {
        const int error = errno;
        return fail(error == EACCES || error == EPERM || error == EIO ? error_from_errno(error)
                                                                      : err::path_not_found);
    }
    // The time stamp is taken and the watch set before reading: a change while reading is
    // seen either way.
    Listing fresh;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return fail(error_from_errno(errno));
    fresh.dev = st.st_dev;
    fresh.ino = st.st_ino;
    fresh.mtime = st.st_mtim;
    fresh.watch = watch(fd.get());
    posix::Dir stream(fd.get());
    DIR* const dir = stream.get();
    if (dir == nullptr) {
        const int error = errno;
        if (fresh.watched() && folder_of_watch_.count(fresh.watch) == 0)
            (void)::inotify_rm_watch(inotify_, fresh.watch);
        return fail(error_from_errno(error));
    }
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view host_name = entry->d_name;
        if (host_name != "." && host_name != "..") {
            // The entries first; the index follows, made once at its full size.
            std::string key;
            fresh.entries.push_back(make_entry(host_name, fd.get(), entry->d_type, key));
            fresh.keys.push_back(std::move(key));
        }
        errno = 0;
    }
    const int read_error = errno;
    const std::size_t count = fresh.entries.size();
    fresh.live.assign(count, true);
    fresh.next_twin.assign(count, kNoSlot);
    fresh.folded.reserve(count);
    for (uint32_t slot = 0; slot < count; ++slot) {
        if (fresh.keys[slot].empty())
            fresh.unkeyed.emplace(fresh.entries[slot].host_name, slot);
        else
            fold(fresh, slot);
    }
    ++reads_;
    fresh.dir = std::move(fd);
    if (read_error != 0) {
        if (fresh.watched() && folder_of_watch_.count(fresh.watch) == 0)
            (void)::inotify_rm_watch(inotify_, fresh.watch);
        return fail(error_from_errno(read_error));
    }
    *out = keep(folder, std::move(fresh));
    return err::ok;
}

FolderListings::Listing* FolderListings::keep(const std::string& folder, Listing fresh) {
    ++epoch_;
    const auto old = listings_.find(folder);
    if (old != listings_.end()) {
        fresh.own_mtime = old->second.own_mtime;
        if (old->second.watched() && old->second.watch != fresh.watch) {
            (void)::inotify_rm_watch(inotify_, old->second.watch);
            folder_of_watch_.erase(old->second.watch);
        }
        old->second.watch = -1;
    } else if (listings_.size() >= kMaxListings) {
        drop(std::min_element(listings_.begin(), listings_.end(), [](const auto& a, const auto& b) {
            return a.second.last_use < b.second.last_use;
        }));
    }
    if (fresh.watched()) {
        // One watch per folder: the same folder reached by another path loses its listing.
        const auto other = folder_of_watch_.find(fresh.watch);
        if (other != folder_of_watch_.end() && other->second != folder) {
            listings_.erase(other->second);
            ++epoch_;
            folder_of_watch_.erase(other);
        }
        folder_of_watch_[fresh.watch] = folder;
    }
    // A time stamp the program's own last change gave the folder is not suspicious: reading
    // again on every use during a run would make the run quadratic.
    fresh.racy = !fresh.watched() && !same_time(fresh.mtime, fresh.own_mtime) &&
                 changed_recently(fresh.mtime);
    fresh.last_use = ++use_counter_;
    fresh.reading = ++readings_;
    Listing& slot = listings_[folder];
    slot = std::move(fresh);
    return &slot;
}

bool FolderListings::stat_folder(const std::string& folder, struct stat& st) {
    const int at = opener_ != nullptr ? opener_->folder_fd(folder) : Opener::kByPath;
    if (at == Opener::kRefused) return false;
    return at >= 0 ? ::fstat(at, &st) == 0 : ::stat(folder.c_str(), &st) == 0;
}

bool FolderListings::holds_entry(const std::string& folder, const std::string& host_name) {
    const int at = opener_ != nullptr ? opener_->folder_fd(folder) : Opener::kByPath;
    if (at == Opener::kRefused) return false;
    struct stat st {};
    return at >= 0 ? ::fstatat(at, host_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
                   : ::lstat(join(folder, host_name).c_str(), &st) == 0;
}

bool FolderListings::current(const std::string& folder) {
    catch_up();
    const auto it = locate(folder);
    if (it == listings_.end()) return false;
    if (it->second.watched()) return true;
    struct stat st {};
    if (stat_folder(folder, st) && it->second.dev == st.st_dev && it->second.ino == st.st_ino &&
        same_time(it->second.mtime, st.st_mtim))
        return true;
    drop(it);
    return false;
}

void FolderListings::note_change(const std::string& folder, bool was_current,
                                 const std::string* removed, const std::string* added) {
    if (!was_current) return;
    Listing* l = find(folder);
    if (l == nullptr) return;
    if (removed != nullptr && added != nullptr && l->holds(*removed) && !l->holds(*added)) {
        renamed(folder, *l, *removed, *added, from_utf8_lossy(*added));
        return;
    }
    if (removed != nullptr) remove_slot(*l, *removed);
    if (added != nullptr && !l->holds(*added)) {
        std::string key;
        DirEntry e = make_entry(*added, l->dir.get(), DT_UNKNOWN, key);
        add_slot(*l, std::move(e), std::move(key));
    }
    // Unwatched, another program changing the folder in the same instant goes unnoticed here.
    take_own_stamp(*l);
}

void FolderListings::renamed(const std::string& folder, Listing& l, std::string_view old_host,
                             std::string_view new_host, std::string_view new_name) {
    const uint32_t slot = l.slot_of(old_host);
    if (slot != kNoSlot) renamed(folder, l, slot, new_host, new_name);
}

void FolderListings::renamed(const std::string& folder, Listing& l, uint32_t slot,
                             std::string_view new_host, std::string_view new_name) {
    ++l.changes;
    // The key comes from the host name, as for an entry read from the folder (new_name may be
    // a stand-in for a name without a Windows-1252 form).
    const bool keyed = key_of(new_host, new_key_);
    const uint32_t stale = keyed ? l.slot_of(new_host, new_key_) : l.slot_of(new_host);
    if (stale != kNoSlot && stale != slot)
        remove_slot(l, stale);  // gone unnoticed: the rename never replaces anything
    // Out of the old key's chain, into the new one's.
    unfold(l, slot);
    DirEntry& e = l.entries[slot];
    if (l.keys[slot].empty()) l.unkeyed.erase(e.host_name);
    if (l.watched()) {
        // Its two events are the next the watch tells, unless someone else came between.
        own_watch_ = l.watch;
        own_cookie_ = 0;
        own_from_.assign(e.host_name);
        own_to_.assign(new_host);
    }
    const std::string old_folder = e.is_folder ? e.host_name : std::string();
    e.host_name.assign(new_host);
    e.name.assign(new_name);
    e.hidden = new_host.front() == '.';
    e.renamable = !has_control_character(new_name);
    if (keyed) {
        l.keys[slot].assign(new_key_);
        fold(l, slot);
    } else {
        l.keys[slot].clear();
        l.unkeyed.emplace(e.host_name, slot);
    }
    take_own_stamp(l);
    if (e.is_folder) forget(folder, old_folder);
}

void FolderListings::forget(const std::string& folder) {
    forget(folder, {});
}

void FolderListings::forget(const std::string& folder, std::string_view name) {
    // The path forgotten is folder, or folder + '/' + name.
    const bool slash = !name.empty() && (folder.empty() || folder.back() != kSeparator);
    const std::size_t size = folder.size() + (slash ? 1 : 0) + name.size();
    const auto is_path = [&](std::string_view path) {
        if (path.size() < size || path.compare(0, folder.size(), folder) != 0) return false;
        if (slash && path[folder.size()] != kSeparator) return false;
        return path.substr(folder.size() + (slash ? 1 : 0), name.size()) == name;
    };
    const bool ends_in_separator =
        name.empty() ? !folder.empty() && folder.back() == kSeparator : false;
    for (auto it = listings_.begin(); it != listings_.end();) {
        const std::string& path = it->first;
        const auto next = std::next(it);
        if (is_path(path) && (path.size() == size || ends_in_separator || path[size] == kSeparator))
            drop(it);
        it = next;
    }
}

void FolderListings::release(const std::string& folder) {
    if (const auto it = locate(folder); it != listings_.end()) drop(it);
}

std::vector<std::string> FolderListings::matches(const std::string& folder, std::string_view name,
                                                 const std::string* expected,
                                                 const std::string* known) {
    const std::string key = to_lower(name);
    for (int round = 0; round < 2; ++round) {
        Listing* l = nullptr;
        if (round == 0)
            l = get(folder);
        else
            (void)read(folder, &l);
        if (l == nullptr) return {};
        std::vector<std::string> found;
        for (uint32_t slot = l->first_with_key(key); slot != kNoSlot; slot = l->next_twin[slot])
            found.push_back(l->entries[slot].host_name);
        if (round == 1) return found;
        bool stale = !l->watched() && std::any_of(found.begin(), found.end(), [&](const auto& h) {
            if (known != nullptr && h == *known) return false;
            return !holds_entry(folder, h);
        });
        if (expected != nullptr && std::find(found.begin(), found.end(), *expected) == found.end())
            stale = true;
        if (!stale) return found;
    }
    return {};
}

}  // namespace ravelin::host
