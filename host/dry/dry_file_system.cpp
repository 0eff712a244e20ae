#include "host/dry/dry_file_system.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

#include "host/dry/dry_folder.hpp"
#include "host/key_index.hpp"
#include "host/path_shape.hpp"
#include "host/posix/posix_support.hpp"
#include "host/temporary_name.hpp"
#include "host/text/name_rules.hpp"
#include "host/text/text.hpp"

namespace ravelin::host {

using dry::kNone;
using dry::valid_new_name;

DryFileSystem::DryFileSystem(FileSystem& real, bool guess_locks)
    : real_(real), guess_locks_(guess_locks), root_(std::make_unique<Folder>()) {
    root_->real_path = "/";
    root_->host_path = "/";
    root_->id = next_id_++;
}

DryFileSystem::~DryFileSystem() = default;

DryFileSystem::Folder& DryFileSystem::child(Folder& parent, uint32_t slot) {
    std::unique_ptr<Folder>& c = parent.children[slot];
    if (c) return *c;
    c = std::make_unique<Folder>();
    c->real_path = cat(parent.real_path, parent.entries.name(slot), "/");
    c->host_path = posix::join(parent.host_path, parent.entries.host(slot));
    c->id = next_id_++;
    return *c;
}

Error DryFileSystem::lookup(Folder& f, std::string_view name, uint32_t& slot, bool& ambiguous) {
    slot = kNone;
    ambiguous = false;
    if (const Error e = load(f); e != err::ok) return e;
    const std::string_view host = name;  // the program's name is the host's
    utf8::fold_key(name, key_);
    const std::size_t h = KeyIndex::hash(key_);
    look_ahead(f, h);
    uint32_t only = kNone;
    int count = 0;
    last_folder_ = &f;
    last_head_ = f.first(key_, h);
    for (uint32_t s = last_head_; s != kNone; s = f.entries.next_twin(s)) {
        if (f.entries.host(s) == host) {
            slot = s;
            return err::ok;
        }
        only = s;
        ++count;
    }
    // No exact entry: the one entry equal without regard to case, and none when there are two.
    if (count == 1) slot = only;
    ambiguous = count > 1;
    return slot == kNone ? err::file_not_found : err::ok;
}

void DryFileSystem::expect(std::string_view name) {
    std::string& key = rename_key_;  // key_ is the last lookup's
    utf8::fold_key(name, key);
    expected_.push_back(KeyIndex::hash(key));
    expected_bytes_.push_back(name.data());
}

void DryFileSystem::look_ahead(const Folder& f, std::size_t h) {
    // The name asked for is one of the next expected (those before it were passed over); the
    // index's bucket of a name a little further on and the record of one nearer are fetched
    // now, so that they are there when asked for, and so are the caller's bytes of a name
    // nearer still (see expect).
    constexpr std::size_t kSearch = 64;
    constexpr std::size_t kBucketAhead = 16;
    constexpr std::size_t kRecordAhead = 8;
    constexpr std::size_t kNameAhead = 4;
    const std::size_t end = std::min(expected_.size(), next_expected_ + kSearch);
    std::size_t at = next_expected_;
    while (at < end && expected_[at] != h) ++at;
    if (at == end) return;
    next_expected_ = at + 1;
    if (at + kBucketAhead < expected_.size()) f.folded.prefetch(expected_[at + kBucketAhead]);
    if (at + kNameAhead < expected_.size()) fetch_early(expected_bytes_[at + kNameAhead]);
    if (at + kRecordAhead < expected_.size()) {
        const uint32_t record = f.folded.probable(expected_[at + kRecordAhead]);
        if (record != kNone) f.entries.prefetch(record);
    }
}

const DryFileSystem::WalkCache* DryFileSystem::cached(std::string_view path) const {
    for (const WalkCache& c : cache_) {
        if (c.folder == nullptr || path.size() <= c.prefix.size() || !path.starts_with(c.prefix))
            continue;
        // One plain name below it (a folder's with its separator), as plainly written.
        std::string_view name = path.substr(c.prefix.size());
        if (name.back() == kSeparator) name.remove_suffix(1);
        if (name.empty() || name == "." || name == "..") continue;
        if (std::any_of(name.begin(), name.end(),
                        [](char ch) { return ch == kSeparator || ch == '\0'; }))
            continue;
        return &c;
    }
    return nullptr;
}

Error DryFileSystem::walk(std::string_view path, Found& out, bool spell) {
    return walk(path, out, spell, cached(path));
}

Error DryFileSystem::walk(std::string_view path, Found& out, bool spell, const WalkCache* c) {
    out.parent = nullptr;
    out.slot = kNone;
    out.folder = nullptr;
    out.spelled.clear();
    if (path.empty() || path.front() != kSeparator) return err::path_not_found;
    // A plainly written path whose folder part was walked a moment ago starts there: a run
    // asks for one folder again and again.
    Folder* at = root_.get();
    std::size_t from = 1;
    std::string_view prefix;
    if (c != nullptr) {
        at = c->folder;
        if (spell) out.spelled = c->spelled;
        from = c->prefix.size();
    } else {
        if (path.find('\0') != std::string_view::npos) return err::invalid_argument;
        spell = true;  // what the cache keeps
        out.spelled = "/";
        if (plainly_written(path)) {
            std::string_view body = path;
            if (body.back() == kSeparator) body.remove_suffix(1);
            prefix = path.substr(0, body.rfind(kSeparator) + 1);
        }
    }
    // The path taken apart as the real host does.
    const bool names_folder = split_names(path, from, names_);
    const std::vector<std::string_view>& names = names_;
    out.folder = at;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool last = i + 1 == names.size();
        const bool must_be_folder = !last || names_folder;
        uint32_t slot = kNone;
        bool ambiguous = false;
        const Error e = lookup(*at, names[i], slot, ambiguous);
        if (e == err::file_not_found)
            return must_be_folder ? err::path_not_found : err::file_not_found;
        if (e != err::ok) return e;
        const bool is_folder = at->entries.is_folder(slot);
        if (must_be_folder && !is_folder) return err::path_not_found;
        out.parent = at;
        out.slot = slot;
        if (spell) out.spelled += at->entries.name(slot);
        out.folder = nullptr;
        if (is_folder) {
            at = &child(*at, slot);
            out.folder = at;
        }
        if (must_be_folder && spell) out.spelled += kSeparator;
        if (i + 2 == names.size() && !prefix.empty()) {
            WalkCache& c = cache_[next_cache_++ % cache_.size()];
            c.prefix.assign(prefix);
            c.folder = at;
            c.spelled = out.spelled;
        }
    }
    return err::ok;
}

bool DryFileSystem::same_folder(Folder& a, Folder& b) {
    for (Folder* f : {&a, &b}) {
        if (f->stamp_read) continue;
        const Result<FolderStamp> stamp = real_.folder_stamp(f->real_path);
        const FolderStamp s = stamp.ok() ? stamp.value() : FolderStamp{};
        f->stamp_read = stamp.ok();
        f->device = s.device;
        f->inode = s.inode;
    }
    return a.stamp_read && b.stamp_read && a.device == b.device && a.inode == b.inode;
}

// --- FileSystem -------------------------------------------------------------------------------

Error DryFileSystem::list_each(const std::string& folder,
                               const std::function<void(std::size_t count)>& begin,
                               const std::function<void(const DirEntryView&)>& visit) {
    std::string path = folder;
    if (path.empty() || path.back() != kSeparator) path += kSeparator;
    Found r;
    if (const Error e = walk(path, r); e != err::ok) return e;
    Folder& f = *r.folder;
    if (const Error e = load(f); e != err::ok)
        return e == err::file_not_found ? err::path_not_found : e;
    std::size_t live = 0;
    for (uint32_t s = 0; s < f.entries.size(); ++s) live += f.entries.live(s) ? 1 : 0;
    begin(live);
    for (uint32_t s = 0; s < f.entries.size(); ++s) {
        if (f.entries.live(s)) visit(f.entries.view(s));
    }
    return err::ok;
}

Result<bool> DryFileSystem::lists_exactly(const std::string& path) {
    const std::size_t slash = path.rfind(kSeparator);
    if (slash == std::string::npos || slash + 1 == path.size()) return {err::ok, false};
    Found r;
    if (const Error e = walk(std::string_view(path).substr(0, slash + 1), r); e != err::ok)
        return failed(e, path);
    Folder& f = *r.folder;
    if (const Error e = load(f); e != err::ok)
        return failed(e == err::file_not_found ? err::path_not_found : e, path);
    uint32_t slot = kNone;
    bool ambiguous = false;
    const std::string_view name = std::string_view(path).substr(slash + 1);
    (void)lookup(f, name, slot, ambiguous);
    // The lookup finds an exact entry first.
    return {err::ok, slot != kNone && f.entries.host(slot) == name && f.entries.renamable(slot)};
}

Result<std::string> DryFileSystem::find(const std::string& path, bool include_hidden) {
    Found r;
    if (const Error e = walk(path, r); e != err::ok) return failed(e, path);
    if (r.parent == nullptr) return {err::ok};
    const EntryNames& e = r.parent->entries;
    if (!include_hidden && e.host(r.slot).front() == '.') return failed(err::file_not_found, path);
    return {err::ok, std::string(e.name(r.slot))};
}

Result<std::string> DryFileSystem::resolve(const std::string& path) {
    Found r;
    if (const Error e = walk(path, r, true); e != err::ok) return failed(e, path);
    return {err::ok, std::move(r.spelled)};
}

Error DryFileSystem::rename(const std::string& old_path, const std::string& new_path, Clash clash) {
    // A new last name in the folder part of a path walked a moment ago, written byte for byte as
    // the old one, has that folder's shape; any other pair is looked at name by name.
    const std::size_t slash = old_path.rfind(kSeparator);
    const WalkCache* const walked = cached(old_path);
    const bool same_part = slash != std::string::npos && old_path.back() != kSeparator &&
                           new_path.size() > slash + 1 && new_path.back() != kSeparator &&
                           new_path.compare(0, slash + 1, old_path, 0, slash + 1) == 0 &&
                           new_path.find(kSeparator, slash + 1) == std::string::npos &&
                           walked != nullptr;
    if (!same_part && !same_folder_shape(old_path, new_path)) return err::invalid_argument;
    NewName& parsed = parsed_;
    if (const Error e = new_name_of(old_path, new_path, parsed); e != err::ok) return e;
    const std::string_view new_name = parsed.name;
    const std::string& new_host = parsed.host;

    // The old name only as written.
    if (clash == Clash::exact_old) {
        const Result<bool> listed = lists_exactly(old_path);
        if (listed.ok() && !listed.value()) return err::file_not_found;
        clash = Clash::exact;
    }
    Found old;
    const Error e = walk(old_path, old, false, walked);
    if (e == err::file_not_found && clash == Clash::exact)
        return rename_left_over(old_path, new_path);
    if (e != err::ok) return e;
    if (old.parent == nullptr) return err::invalid_argument;  // the root has no name to change
    Folder& f = *old.parent;

    // Only the last name changes: the new folder part has to be the old folder.
    const std::string_view new_folder_part = parsed.folder_part;
    const std::string_view old_folder_part =
        std::string_view(old_path).substr(0, old_path.rfind(kSeparator) + 1);
    if (new_folder_part != old_folder_part) {
        Found nf;
        if (walk(new_folder_part, nf) != err::ok || nf.folder == nullptr)
            return err::invalid_argument;
        if (nf.folder != &f && !same_folder(*nf.folder, f)) return err::invalid_argument;
    }
    const uint32_t slot = old.slot;
    if (new_host == f.entries.host(slot)) return err::ok;

    // Any other entry equal to the new name without regard to case blocks it (with
    // Clash::exact only an entry of exactly that name, where the file system tells them apart).
    std::string& key = rename_key_;
    utf8::fold_key(new_name, key);
    const bool by_case = clash == Clash::ignoring_case || f.ignores_case;
    // The walk has just looked the old name up: a change of case finds its twins in that chain.
    const uint32_t head = last_folder_ == &f && key == key_ ? last_head_ : f.first(key);
    for (uint32_t s = head; s != kNone; s = f.entries.next_twin(s)) {
        if (s == slot) continue;
        if (by_case || f.entries.host(s) == new_host) return err::file_exists;
    }
    if (f.fat_names && fat_refuses(new_name)) return err::invalid_argument;
    if (f.ascii_names_only && !is_plain_ascii(new_name)) return err::invalid_argument;
    if (f.rename_error != err::ok) return f.rename_error;
    if (locked(f, slot)) return err::file_locked;
    if (f.ignores_case && f.entries.is_folder(slot) && !f.folder_case_changes &&
        utf8::equal_ignoring_case(f.entries.name(slot), new_name))
        return err::path_access_error;

    // An exact clash allows a file the name a folder path found in other capitals.
    if (clash == Clash::exact)
        for (WalkCache& c : cache_) c.folder = nullptr;
    if (f.entries.is_folder(slot)) {
        (void)child(f, slot);                            // it keeps where it really is
        for (WalkCache& c : cache_) c.folder = nullptr;  // paths through it now lead elsewhere
    }
    // A change of case keeps the entry's place in the index, which ignores case, unless its
    // record moves.
    // (The walk has just made the old name's key, unless it went on to the new folder part.)
    const bool same_key = last_folder_ == &f
                              ? key == key_
                              : utf8::equal_ignoring_case(f.entries.name(slot), new_name);
    const bool refold = !same_key || !f.entries.fits(slot, new_name, new_host);
    if (refold) f.unfold(slot, key);
    f.entries.set_names(slot, new_name, new_host);
    f.entries.set_renamed(slot);
    if (refold) f.fold(slot, key);
    f.entries.set_moved(slot, slot < f.real_count);
    ++f.changes;
    return err::ok;
}

Error DryFileSystem::rename_left_over(const std::string& old_path, const std::string& new_path) {
    // The restore's last try: a change of case cut short by a kill left the file under the
    // temporary name it passes through.
    Found r;
    if (walk(std::string_view(old_path).substr(0, old_path.rfind(kSeparator) + 1), r, true) !=
            err::ok ||
        r.folder == nullptr)
        return err::file_not_found;
    Folder& f = *r.folder;
    const std::string_view new_name =
        std::string_view(new_path).substr(new_path.rfind(kSeparator) + 1);
    for (const std::string_view target :
         {std::string_view(old_path).substr(old_path.rfind(kSeparator) + 1), new_name}) {
        const std::string target_host = std::string(target);
        for (int i = 0; i < kTemporaryAttempts; ++i) {
            const std::string temporary = temporary_name(target_host, i);
            uint32_t slot = kNone;
            bool ambiguous = false;
            if (lookup(f, temporary, slot, ambiguous) != err::ok ||
                f.entries.host(slot) != temporary)
                break;
            const std::string new_path_in_folder = cat(r.spelled, new_name);
            return rename(cat(r.spelled, temporary), new_path_in_folder, Clash::exact);
        }
    }
    return err::file_not_found;
}

Error DryFileSystem::remove(const std::string& path) {
    Found r;
    if (const Error e = walk(path, r); e != err::ok) return e;
    if (r.parent == nullptr || path.back() == kSeparator) return err::path_access_error;
    Folder& f = *r.parent;
    if (f.entries.is_folder(r.slot)) return err::path_access_error;  // files only
    if (f.rename_error != err::ok) return f.rename_error;
    if (locked(f, r.slot)) return err::file_locked;
    std::string key;
    f.unfold(r.slot, key);
    f.entries.set_live(r.slot, false);
    f.texts.erase(r.slot);
    ++f.changes;
    return err::ok;
}

Error DryFileSystem::set_attributes(const std::string& path, const Attributes& attributes) {
    (void)attributes;  // nothing reads them back; the real ones stay as they are
    Found r;
    return walk(path, r);
}

Result<FolderStamp> DryFileSystem::folder_stamp(const std::string& folder) {
    std::string path = folder;
    if (path.empty() || path.back() != kSeparator) path += kSeparator;
    Found r;
    if (const Error e = walk(path, r); e != err::ok) return failed(e, folder);
    Folder& f = *r.folder;
    (void)same_folder(f, f);  // reads the real stamp once
    Result<FolderStamp> stamp;
    FolderStamp& out = stamp.value();
    out.device = f.device;
    out.inode = f.stamp_read ? f.inode : f.id;
    // The folder's own counter of changes stands in for a watch.
    out.watch_reading = f.id;
    out.watch_changes = f.changes;
    out.settled = true;
    return stamp;
}

std::vector<std::string> DryFileSystem::volumes() {
    return real_.volumes();
}

}  // namespace ravelin::host
