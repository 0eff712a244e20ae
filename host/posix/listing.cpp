// One kept folder listing: its entries, their keys and the index that finds them.

#include <fcntl.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "host/posix/folder_listings.hpp"
#include "host/posix/listing_ops.hpp"
#include "host/text/text.hpp"

namespace ravelin::host {
namespace listing_ops {

// An entry as the listing shows it. d_type DT_UNKNOWN: its type is looked up.
DirEntry make_entry(std::string_view host_name, int dir_fd, unsigned char d_type,
                    std::string& key) {
    DirEntry e;
    e.host_name = host_name;
    e.renamable = !has_control_character(host_name);
    e.name = host_name;
    e.hidden = host_name.front() == '.';
    utf8::fold_key(host_name, key);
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

}  // namespace listing_ops

namespace {

// The key of a slot's host name (which has one), made to be looked up. A comparison of keys
// makes its keys in a buffer of its own.
std::string_view own_key(std::string_view host_name) {
    thread_local std::string key;
    utf8::fold_key(host_name, key);
    return key;
}

}  // namespace

uint32_t FolderListings::Listing::store(DirEntry e) {
    const auto slot = static_cast<uint32_t>(hosts.size());
    marks.push_back(static_cast<uint8_t>(kLive | (e.is_folder ? kFolder : 0) |
                                         (e.is_link ? kLink : 0) | (e.hidden ? kHidden : 0) |
                                         (e.renamable ? kRenamable : 0)));
    hosts.push_back(std::move(e.host_name));
    return slot;
}

bool FolderListings::Listing::has_key(uint32_t slot, std::string_view key) const {
    if ((marks[slot] & kLive) == 0) return false;
    const std::string& host = hosts[slot];
    // Plain ASCII, the common case, is compared letter by letter; up to the first other
    // character a host name and its key go along.
    for (std::size_t i = 0; i < host.size(); ++i) {
        const auto c = static_cast<unsigned char>(host[i]);
        if (c >= 0x80) {
            thread_local std::string compared;
            utf8::fold_key(host, compared);
            return compared == key;
        }
        if (i >= key.size() ||
            static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) != key[i])
            return false;
    }
    return host.size() == key.size();
}

uint32_t FolderListings::Listing::first_with_key(std::string_view key) const {
    return folded.find_if(KeyIndex::hash(key), [&](uint32_t s) { return has_key(s, key); });
}

void FolderListings::Listing::fold(uint32_t slot, std::string_view key) {
    fold(slot, key, KeyIndex::hash(key));
}

void FolderListings::Listing::fold(uint32_t slot, std::string_view key, std::size_t h) {
    next_twin[slot] = folded.exchange_if(h, slot, [&](uint32_t s) { return has_key(s, key); });
}

void FolderListings::Listing::add(DirEntry e, std::string key) {
    ++changes;
    const uint32_t slot = store(std::move(e));
    next_twin.push_back(kNoSlot);
    fold(slot, key);
}

void FolderListings::Listing::unfold(uint32_t slot) {
    if ((marks[slot] & kLive) == 0) return;
    // The slot a lookup has just found comes with its key's hash.
    std::string_view key;
    std::size_t h = 0;
    if (slot == found_slot) {
        h = found_hash;
    } else {
        key = own_key(hosts[slot]);
        h = KeyIndex::hash(key);
    }
    const uint32_t next = next_twin[slot];
    // Most often the slot heads its key's chain, which its number alone tells.
    const auto is_slot = [slot](uint32_t s) { return s == slot; };
    if (folded.find_if(h, is_slot) != KeyIndex::kNone) {
        next_twin[slot] = kNoSlot;
        if (next == kNoSlot)
            folded.erase_if(h, is_slot);
        else
            folded.put_if(h, next, is_slot);
        return;
    }
    if (key.empty()) key = own_key(hosts[slot]);
    const uint32_t head = folded.find_if(h, [&](uint32_t s) { return has_key(s, key); });
    if (head == KeyIndex::kNone) return;
    next_twin[slot] = kNoSlot;
    for (uint32_t at = head; at != kNoSlot; at = next_twin[at])
        if (next_twin[at] == slot) {
            next_twin[at] = next;
            break;
        }
}

void FolderListings::Listing::remove(uint32_t slot) {
    ++changes;
    unfold(slot);
    if (slot == found_slot) found_slot = kNoSlot;
    marks[slot] = 0;
    hosts[slot] = {};
    ++dead;
}

void FolderListings::Listing::remove(std::string_view host_name) {
    const uint32_t slot = slot_of(host_name);
    if (slot != kNoSlot) remove(slot);
}

void FolderListings::Listing::take_own_stamp() {
    if (watched()) return;
    struct stat st {};
    if (::fstat(dir.get(), &st) != 0) return;
    dev = st.st_dev;
    ino = st.st_ino;
    mtime = st.st_mtim;
    own_mtime = st.st_mtim;
    racy = false;
}

void FolderListings::Listing::rename(uint32_t slot, std::string_view new_host,
                                     const std::string& new_key) {
    ++changes;
    const std::size_t new_hash = KeyIndex::hash(new_key);
    const uint32_t stale = slot_of(new_host, new_key, new_hash);
    if (stale != kNoSlot && stale != slot) remove(stale);  // gone unnoticed: nothing is replaced
    // Out of the old key's chain, into the new one's.
    unfold(slot);
    found_slot = kNoSlot;
    hosts[slot].assign(new_host);
    uint8_t& m = marks[slot];
    m = static_cast<uint8_t>(m & (kLive | kFolder | kLink));
    if (new_host.front() == '.') m |= kHidden;
    if (!has_control_character(new_host)) m |= kRenamable;
    fold(slot, new_key, new_hash);
    take_own_stamp();
}

void FolderListings::Listing::add_by_others(DirEntry e, std::string key) {
    add(std::move(e), std::move(key));
    changed_by_others = true;
}

void FolderListings::Listing::remove_by_others(std::string_view host_name) {
    remove(host_name);
    changed_by_others = true;
}

void FolderListings::Listing::host_names_of_key(std::string_view key,
                                                std::vector<std::string>& out) const {
    for (uint32_t slot = first_with_key(key); slot != kNoSlot; slot = next_twin[slot])
        out.push_back(hosts[slot]);
}

void FolderListings::Listing::begin_reading(const struct stat& st, int watch_id) {
    dev = st.st_dev;
    ino = st.st_ino;
    mtime = st.st_mtim;
    watch = watch_id;
}

void FolderListings::Listing::end_reading(posix::Fd folder) {
    // The index is made once, at its full size.
    const std::size_t count = hosts.size();
    next_twin.assign(count, kNoSlot);
    folded.reserve(count);
    for (uint32_t slot = 0; slot < count; ++slot) fold(slot, own_key(hosts[slot]));
    dir = std::move(folder);
}

bool FolderListings::Listing::same_stamp(const struct stat& st) const {
    return dev == st.st_dev && ino == st.st_ino && posix::same_time(mtime, st.st_mtim);
}

void FolderListings::Listing::judge_racy() {
    // A time stamp the program's own last change gave the folder is not suspicious: reading
    // again on every use during a run would make the run quadratic.
    racy = !watched() && !posix::same_time(mtime, own_mtime) && posix::changed_recently(mtime);
}

uint32_t FolderListings::Listing::slot_of(std::string_view host_name) const {
    thread_local std::string key;
    utf8::fold_key(host_name, key);
    return slot_of(host_name, key);
}

uint32_t FolderListings::Listing::slot_of(std::string_view host_name, std::string_view key) const {
    return slot_of(host_name, key, KeyIndex::hash(key));
}

uint32_t FolderListings::Listing::slot_of(std::string_view host_name, std::string_view key,
                                          std::size_t h) const {
    // The head of the chain is most often the entry itself: its host name tells that its key
    // is the one looked for, without a look at the key.
    const uint32_t first =
        folded.find_if(h, [&](uint32_t s) { return hosts[s] == host_name || has_key(s, key); });
    for (uint32_t slot = first; slot != kNoSlot; slot = next_twin[slot])
        if (hosts[slot] == host_name) {
            found_slot = slot;
            found_hash = h;
            return slot;
        }
    return kNoSlot;
}

bool FolderListings::Listing::has_twin(std::string_view folded, std::string_view self) const {
    for (uint32_t slot = first_with_key(folded); slot != kNoSlot; slot = next_twin[slot])
        if (hosts[slot] != self) return true;
    return false;
}

void FolderListings::Listing::visit_entries(
    const std::function<void(const DirEntryView&)>& visit) const {
    for (uint32_t i = 0; i < hosts.size(); ++i) {
        const uint8_t m = marks[i];
        if ((m & kLive) == 0) continue;
        const std::string_view host = hosts[i];
        visit({host, host, (m & kFolder) != 0, (m & kLink) != 0, (m & kHidden) != 0,
               (m & kRenamable) != 0});
    }
}

void FolderListings::Listing::copy_entries(std::vector<DirEntry>& out) const {
    out.clear();
    out.reserve(hosts.size() - dead);
    for (uint32_t i = 0; i < hosts.size(); ++i) {
        const uint8_t m = marks[i];
        if ((m & kLive) == 0) continue;
        DirEntry& e = out.emplace_back();
        e.host_name = hosts[i];
        e.name = hosts[i];
        e.is_folder = (m & kFolder) != 0;
        e.is_link = (m & kLink) != 0;
        e.hidden = (m & kHidden) != 0;
        e.renamable = (m & kRenamable) != 0;
    }
}

}  // namespace ravelin::host
