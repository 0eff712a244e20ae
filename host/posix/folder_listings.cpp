#include "host/posix/folder_listings.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

#include "host/text/text.hpp"

#include "host/posix/listing_ops.hpp"

namespace ravelin::host {

using listing_ops::make_entry;
using posix::changed_recently;
using posix::Fd;
using posix::join;
using posix::same_time;

FolderListings::~FolderListings() {
    listings_.clear();
}

void FolderListings::drop(std::unordered_map<std::string, Listing>::iterator it) {
    ++epoch_;
    if (it->second.watched()) {
        const int watch = it->second.watch_id();
        // The events of its renames so far stay queued, in their turn (then the watch's last,
        // IN_IGNORED): the program's renames are still told apart.
        watch_.remove(watch);
        folder_of_watch_.erase(watch);
    }
    listings_.erase(it);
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
    it->second.used(++use_counter_);
    return &it->second;
}

FolderListings::Listing* FolderListings::get(const std::string& folder) {
    catch_up();
    const auto it = locate(folder);
    if (it != listings_.end() && it->second.watched()) {
        it->second.used(++use_counter_);
        return &it->second;
    }
    struct stat st {};
    if (!stat_folder(folder, st) || !S_ISDIR(st.st_mode)) {
        if (it != listings_.end()) drop(it);
        return nullptr;
    }
    // A listing read within moments of an outside change may lack a change made in the same
    // instant: it is read again until that moment has passed.
    if (it != listings_.end() && it->second.still_as_read(st)) {
        it->second.used(++use_counter_);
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
    fresh.begin_reading(st, watch_.add(fd.get()));
    posix::Dir stream(fd.get());
    DIR* const dir = stream.get();
    if (dir == nullptr) {
        const int error = errno;
        if (fresh.watched() && folder_of_watch_.count(fresh.watch_id()) == 0)
            watch_.remove(fresh.watch_id());
        return fail(error_from_errno(error));
    }
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view host_name = entry->d_name;
        if (host_name != "." && host_name != "..") {
            // The entries first; the index follows, made once at its full size.
            std::string key;  // made again with the index, once the listing is whole
            DirEntry e = make_entry(host_name, fd.get(), entry->d_type, key);
            fresh.read_entry(std::move(e));
        }
        errno = 0;
    }
    const int read_error = errno;
    ++reads_;
    fresh.end_reading(std::move(fd));
    if (read_error != 0) {
        if (fresh.watched() && folder_of_watch_.count(fresh.watch_id()) == 0)
            watch_.remove(fresh.watch_id());
        return fail(error_from_errno(read_error));
    }
    *out = keep(folder, std::move(fresh));
    return err::ok;
}

FolderListings::Listing* FolderListings::keep(const std::string& folder, Listing fresh) {
    ++epoch_;
    const auto old = listings_.find(folder);
    if (old != listings_.end()) {
        fresh.carry_own_stamp(old->second);
        if (old->second.watched() && old->second.watch_id() != fresh.watch_id()) {
            watch_.remove(old->second.watch_id());
            folder_of_watch_.erase(old->second.watch_id());
        }
        old->second.give_up_watch();
    } else if (listings_.size() >= kMaxListings) {
        drop(std::min_element(listings_.begin(), listings_.end(), [](const auto& a, const auto& b) {
            return a.second.last_used() < b.second.last_used();
        }));
    }
    if (fresh.watched()) {
        // One watch per folder: the same folder reached by another path loses its listing.
        const auto other = folder_of_watch_.find(fresh.watch_id());
        if (other != folder_of_watch_.end() && other->second != folder) {
            listings_.erase(other->second);
            ++epoch_;
            folder_of_watch_.erase(other);
        }
        folder_of_watch_[fresh.watch_id()] = folder;
    }
    fresh.judge_racy();
    fresh.used(++use_counter_);
    fresh.set_reading(++readings_);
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
    if (stat_folder(folder, st) && it->second.same_stamp(st)) return true;
    drop(it);
    return false;
}

void FolderListings::note_change(const std::string& folder, bool was_current,
                                 const std::string* removed, const std::string* added) {
    if (!was_current) return;
    Listing* l = find(folder);
    if (l == nullptr) return;
    if (removed != nullptr && added != nullptr && l->holds(*removed) && !l->holds(*added)) {
        renamed(folder, *l, *removed, *added);
        return;
    }
    if (removed != nullptr) l->remove(*removed);
    if (added != nullptr && !l->holds(*added)) {
        std::string key;
        DirEntry e = make_entry(*added, l->dir_fd(), DT_UNKNOWN, key);
        l->add(std::move(e), std::move(key));
    }
    // Unwatched, another program changing the folder in the same instant goes unnoticed here.
    l->take_own_stamp();
}

void FolderListings::renamed(const std::string& folder, Listing& l, std::string_view old_host,
                             std::string_view new_host) {
    const uint32_t slot = l.slot_of(old_host);
    if (slot != kNoSlot) renamed(folder, l, slot, new_host);
}

void FolderListings::renamed(const std::string& folder, Listing& l, uint32_t slot,
                             std::string_view new_host, const std::string* new_key) {
    if (l.watched()) {
        // Its two events come after those of the program's renames before it. Should the watch
        // not be read for very long, the oldest are taken as anyone's.
        if (own_.size() >= kMostOwnRenames) forget_own_renames();
        const std::string& from = l.host_name(slot);
        own_.push_back({l.watch_id(), static_cast<uint32_t>(own_names_.size()),
                        static_cast<uint32_t>(from.size()),
                        static_cast<uint32_t>(new_host.size())});
        own_names_.append(from).append(new_host);
    }
    const bool folder_renamed = l.is_folder(slot);
    const std::string old_folder = folder_renamed ? l.host_name(slot) : std::string();
    // The key comes from the host name, as for an entry read from the folder.
    if (new_key == nullptr) {
        utf8::fold_key(new_host, new_key_);
        new_key = &new_key_;
    }
    l.rename(slot, new_host, *new_key);
    if (folder_renamed) forget(folder, old_folder);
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
    const std::string key = utf8::fold_key(name);
    for (int round = 0; round < 2; ++round) {
        Listing* l = nullptr;
        if (round == 0)
            l = get(folder);
        else
            (void)read(folder, &l);
        if (l == nullptr) return {};
        std::vector<std::string> found;
        l->host_names_of_key(key, found);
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
