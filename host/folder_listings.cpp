#include "host/folder_listings.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "host/posix_support.hpp"
#include "host/text.hpp"

namespace ravelin::host {

using posix::changed_recently;
using posix::Fd;
using posix::join;
using posix::same_time;

bool FolderListings::Listing::holds(const std::string& host_name) const {
    const std::optional<std::string> cp = from_utf8(host_name);
    if (!cp) return false;
    const auto it = by_folded.find(to_lower(*cp));
    if (it == by_folded.end()) return false;
    return std::find(it->second.begin(), it->second.end(), host_name) != it->second.end();
}

FolderListings::Listing* FolderListings::get(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        listings_.erase(folder);
        return nullptr;
    }
    // A listing read within moments of an outside change may lack a change made in the same
    // instant: it is read again until that moment has passed.
    const auto it = listings_.find(folder);
    if (it != listings_.end() && !it->second.racy && it->second.dev == st.st_dev &&
        it->second.ino == st.st_ino && same_time(it->second.mtime, st.st_mtim)) {
        it->second.last_use = ++use_counter_;
        return &it->second;
    }
    Listing* fresh = nullptr;
    (void)read(folder, &fresh);
    return fresh;
}

Error FolderListings::read(const std::string& folder, Listing** out,
                           std::vector<DirEntry>* entries) {
    *out = nullptr;
    if (entries != nullptr) entries->clear();
    const auto fail = [&](Error e) {
        listings_.erase(folder);
        if (entries != nullptr) entries->clear();
        return e;
    };
    // The time stamp is taken before reading: a change while reading gives the folder a newer
    // one, and the next use reads it again.
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return fail(err::path_not_found);
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.ok()) return fail(errno == ENOENT ? err::path_not_found : error_from_errno(errno));
    DIR* dir = ::fdopendir(::dup(fd.get()));
    if (dir == nullptr) return fail(error_from_errno(errno));

    Listing fresh;
    fresh.dev = st.st_dev;
    fresh.ino = st.st_ino;
    fresh.mtime = st.st_mtim;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view host_name = entry->d_name;
        if (host_name == "." || host_name == "..") {
            errno = 0;
            continue;
        }
        // A name without a Windows-1252 form can never be asked for.
        const std::optional<std::string> cp = from_utf8(host_name);
        if (cp) fresh.by_folded[to_lower(*cp)].emplace_back(host_name);
        if (entries != nullptr) {
            DirEntry e;
            e.host_name = host_name;
            e.renamable = cp.has_value() && !has_control_character(*cp);
            e.name = cp ? *cp : from_utf8_lossy(host_name);
            e.hidden = host_name.front() == '.';
            // Links count as what they point to (a link to a folder is a folder); a dangling
            // link is a file. The entry's type usually comes with the listing.
            if (entry->d_type == DT_DIR) {
                e.is_folder = true;
            } else if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
                struct stat target {};
                if (::fstatat(fd.get(), e.host_name.c_str(), &target, 0) == 0)
                    e.is_folder = S_ISDIR(target.st_mode);
            }
            entries->push_back(std::move(e));
        }
        errno = 0;
    }
    const int read_error = errno;
    ::closedir(dir);
    ++reads_;
    if (read_error != 0) return fail(error_from_errno(read_error));
    *out = keep(folder, std::move(fresh));
    return err::ok;
}

FolderListings::Listing* FolderListings::keep(const std::string& folder, Listing fresh) {
    const auto old = listings_.find(folder);
    if (old != listings_.end()) {
        fresh.own_mtime = old->second.own_mtime;
    } else if (listings_.size() >= kMaxListings) {
        const auto least_used = std::min_element(
            listings_.begin(), listings_.end(),
            [](const auto& a, const auto& b) { return a.second.last_use < b.second.last_use; });
        listings_.erase(least_used);
    }
    // A time stamp the program's own last change gave the folder is not suspicious: reading
    // again on every use during a run would make the run quadratic.
    fresh.racy = !same_time(fresh.mtime, fresh.own_mtime) && changed_recently(fresh.mtime);
    fresh.last_use = ++use_counter_;
    Listing& slot = listings_[folder];
    slot = std::move(fresh);
    return &slot;
}

bool FolderListings::current(const std::string& folder) {
    const auto it = listings_.find(folder);
    if (it == listings_.end()) return false;
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0 && it->second.dev == st.st_dev &&
        it->second.ino == st.st_ino && same_time(it->second.mtime, st.st_mtim))
        return true;
    listings_.erase(it);
    return false;
}

void FolderListings::note_change(const std::string& folder, bool was_current,
                                 const std::string* removed, const std::string* added) {
    if (!was_current) return;
    const auto it = listings_.find(folder);
    if (it == listings_.end()) return;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        listings_.erase(it);
        return;
    }
    Listing& l = it->second;
    if (removed != nullptr) {
        if (const std::optional<std::string> cp = from_utf8(*removed)) {
            const auto entry = l.by_folded.find(to_lower(*cp));
            if (entry != l.by_folded.end()) {
                std::erase(entry->second, *removed);
                if (entry->second.empty()) l.by_folded.erase(entry);
            }
        }
    }
    if (added != nullptr && !l.holds(*added)) {
        if (const std::optional<std::string> cp = from_utf8(*added))
            l.by_folded[to_lower(*cp)].push_back(*added);
    }
    // Another program changing the folder in the same instant goes unnoticed; that is the one
    // race left, and the renames themselves never replace anything even then.
    l.dev = st.st_dev;
    l.ino = st.st_ino;
    l.mtime = st.st_mtim;
    l.own_mtime = st.st_mtim;
    l.racy = false;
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
        if (const auto it = l->by_folded.find(key); it != l->by_folded.end()) found = it->second;
        if (round == 1) return found;
        bool stale = std::any_of(found.begin(), found.end(), [&](const std::string& host) {
            if (known != nullptr && host == *known) return false;
            struct stat st {};
            return ::lstat(join(folder, host).c_str(), &st) != 0;
        });
        if (expected != nullptr && std::find(found.begin(), found.end(), *expected) == found.end())
            stale = true;
        if (!stale) return found;
    }
    return {};
}

}  // namespace ravelin::host
