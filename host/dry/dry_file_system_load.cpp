// The dry host's reading of a folder (host/dry_file_system.hpp): its entries from the real
// listing, indexed without regard to case, and what the folder and its entries will answer to
// renames (host/rename_refusals.hpp), with the file system's ways with names.

#include "host/dry/dry_file_system.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "host/dry/dry_folder.hpp"
#include "host/key_index.hpp"
#include "host/posix/posix_support.hpp"
#include "host/posix/volumes.hpp"
#include "host/text/name_rules.hpp"
#include "host/text/text.hpp"

namespace ravelin::host {

using dry::kNone;

Error DryFileSystem::load(Folder& f) {
    if (f.loaded) return f.load_error;
    f.loaded = true;
    ++folders_read_;
    std::string key;
    // Each entry put into the index asks first for its bucket (the buckets lie at random in a
    // large table) and is put in a few entries later: the keys and hashes in between wait in a
    // ring. The entries come from the real host's listing as they are, without a copy of each.
    constexpr uint32_t kAhead = 8;
    std::array<std::size_t, kAhead> hashes{};
    std::array<std::string, kAhead> keys;
    std::size_t n = 0;
    const auto put_waiting = [&](std::size_t s) {
        f.put(static_cast<uint32_t>(s), keys[s % kAhead], hashes[s % kAhead]);
    };
    // What the folder answers to renames in it, and whether its entries can refuse theirs by
    // their own attributes: then each renamable entry's host spelling is kept for asking it.
    const FolderRefusal refusal = folder_refusal(f.host_path);
    const bool ask_entries = refusal.renames == err::ok && refusal.entries_may_lock;
    std::string names;
    std::vector<uint32_t> ends;
    const auto begin = [&](std::size_t count) {
        f.entries.reserve(count);
        f.folded.reserve(count);
        if (ask_entries) ends.reserve(count);
    };
    f.load_error = real_.list_each(f.real_path, begin, [&](const DirEntryView& e) {
        if (n >= kAhead) put_waiting(n - kAhead);
        (void)f.entries.push_back(e);
        if (ask_entries) {
            if (e.renamable) names.append(e.host_name);
            names.push_back('\0');
            ends.push_back(static_cast<uint32_t>(names.size()));
        }
        std::size_t& h = hashes[n % kAhead];
        std::string& k = keys[n % kAhead];
        utf8::fold_key(e.name, k);
        h = KeyIndex::hash(k);
        f.folded.prefetch(h);
        ++n;
    });
    if (f.load_error != err::ok) {
        f.entries = {};
        return f.load_error;
    }
    for (std::size_t s = n > kAhead ? n - kAhead : 0; s < n; ++s) put_waiting(s);
    f.real_count = n;
    f.write_error = refusal.writes;
    f.rename_error = refusal.renames;
    if (ask_entries && n != 0) {
        f.locked = std::make_unique<LockedEntries>(f.host_path, std::move(names), std::move(ends));
        if (!askers_) askers_ = std::make_unique<Askers>();
        askers_->add(*f.locked);
    }
    // The file system's type, looked up once per device (a tree has many folders).
    struct stat self {};
    std::string type;
    if (::stat(f.host_path.c_str(), &self) == 0) {
        const auto [it, made] = types_.try_emplace(static_cast<uint64_t>(self.st_dev));
        if (made) it->second = file_system_type(f.host_path);
        type = it->second;
    } else {
        type = file_system_type(f.host_path);
    }
    f.fat_names = fat_kind(type);
    f.ascii_names_only = ascii_names_only(type);
    f.ignores_case = f.fat_names;
    // Elsewhere one look tells whether the folder ignores case (casefolded ext4): a name in
    // other capitals that the folder does not list but finds.
    for (uint32_t s = 0; s < n && !f.ignores_case; ++s) {
        if (!f.entries.renamable(s)) continue;
        const std::string_view name = f.entries.name(s);
        std::string other = utf8::to_upper(name);
        if (other == name) other = utf8::to_lower(name);
        if (other == name) continue;
        bool found = false;
        utf8::fold_key(other, key);
        for (uint32_t t = f.first(key); t != kNone && !found; t = f.entries.next_twin(t))
            found = f.entries.name(t) == other;
        if (found) continue;
        struct stat st {};
        f.ignores_case = ::lstat(posix::join(f.host_path, std::string(other)).c_str(), &st) == 0;
        break;
    }
    f.folder_case_changes = !f.ignores_case || type != "fuse.fusefat";  // it loses their entries
    return err::ok;
}

bool DryFileSystem::locked(Folder& f, uint32_t slot) {
    if (slot >= f.real_count || !f.locked) return false;  // an entry made here is free
    if (!guess_locks_) return f.locked->locked(slot);
    bool is_locked = false;
    if (f.locked->known(slot, is_locked)) return is_locked;
    guessed_.emplace_back(&f, slot);
    return false;
}

bool DryFileSystem::guesses_held() {
    std::vector<std::pair<Folder*, uint32_t>> guessed = std::move(guessed_);
    guessed_.clear();
    for (const auto& [f, slot] : guessed)
        if (f->locked->locked(slot)) return false;
    return true;
}

}  // namespace ravelin::host
