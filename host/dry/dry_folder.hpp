#pragma once
// What the dry host's parts share (host/dry_file_system.hpp); not for use outside host/.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/dry/compact_text_file.hpp"
#include "host/dry/dry_file_system.hpp"
#include "host/key_index.hpp"
#include "host/posix/rename_refusals.hpp"
#include "host/text/name_rules.hpp"
#include "host/text/text.hpp"

namespace ravelin::host {

namespace dry {

inline constexpr uint32_t kNone = KeyIndex::kNone;

// The same line the real host draws for every new name.
using host::valid_new_name;

// The small letter of each character, as lower_char gives it, in a table of this file.
inline const std::array<unsigned char, 256>& small_letters() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (std::size_t c = 0; c < t.size(); ++c) t[c] = lower_char(static_cast<unsigned char>(c));
        return t;
    }();
    return table;
}

// Whether a name is plain ASCII, eight bytes at a time.
inline bool plain_ascii(std::string_view name) {
    return is_plain_ascii(name);
}

// A slot's name compared with a key (host/text/case_folding.hpp) without regard to case, as
// equal_ignoring_case compares (a lookup compares one name each time): a plain ASCII name byte
// by byte, any other by its key.
struct Folded {
    std::string_view name;
    friend bool operator==(Folded a, std::string_view key) {
        if (!plain_ascii(a.name)) {
            thread_local std::string own;
            utf8::fold_key(a.name, own);
            return own == key;
        }
        if (a.name.size() != key.size()) return false;
        const std::array<unsigned char, 256>& small = small_letters();
        for (std::size_t i = 0; i < key.size(); ++i)
            if (small[static_cast<unsigned char>(a.name[i])] !=
                small[static_cast<unsigned char>(key[i])])
                return false;
        return true;
    }
};

}  // namespace dry

// The entries of a folder, kept compactly (a plan of a large folder holds one entry per file,
// and looks one up at random for every rename): each entry one record in blocks that never move,
// its numbers followed by its name and its host spelling (when that differs), so that a lookup
// finds all it compares in one place. A slot (the entry's place in the listing) leads to its
// record, and a record names its slot; the index of a folder holds records, so that a lookup
// goes from the index to the record at once. A new name is written over the old one when it
// fits there, and otherwise the record is written anew (it moves: see fits).
class EntryNames {
  public:
    [[nodiscard]] std::size_t size() const { return at_.size(); }
    void reserve(std::size_t n) { at_.reserve(n); }

    // Adds an entry at the end; returns its slot.
    uint32_t push_back(const DirEntryView& e) {
        Head h;
        h.slot = static_cast<uint32_t>(at_.size());
        h.flags =
            static_cast<uint8_t>((e.is_folder ? kFolder : 0) | (e.is_link ? kLink : 0) |
                                 (e.hidden ? kHidden : 0) | (e.renamable ? kRenamable : 0) | kLive);
        at_.push_back(place(h, e.name, e.host_name));
        return static_cast<uint32_t>(at_.size() - 1);
    }
    // Whether a new name and host spelling fit into the entry's record, which otherwise moves.
    [[nodiscard]] bool fits(uint32_t slot, std::string_view name, std::string_view host) const {
        const Head& h = head(slot);
        return h.name_size + h.host_size >= name.size() + (name == host ? 0 : host.size());
    }
    // Gives an entry a new name and host spelling.
    void set_names(uint32_t slot, std::string_view name, std::string_view host) {
        Head& h = head(slot);
        if (!fits(slot, name, host)) {
            at_[slot] = place(h, name, host);
            if (memo_slot_ == slot) memo_at_ = at_[slot];
            return;
        }
        write(h, name, host);
    }

    // Where a slot's record lies, and the slot of a record.
    [[nodiscard]] uint32_t at(uint32_t slot) const {
        return slot == memo_slot_ ? memo_at_ : at_[slot];
    }
    [[nodiscard]] uint32_t slot_of(uint32_t at) const {
        const uint32_t slot = record(at).slot;
        memo_slot_ = slot;  // the slot is asked for next
        memo_at_ = at;
        return slot;
    }
    // Brings a record towards the cache (see DryFileSystem::expect).
    void prefetch(uint32_t at) const {
        const char* p = reinterpret_cast<const char*>(&record(at));
        fetch_early(p);
        fetch_early(p + 63);  // a record may reach into the next line
    }
    // A record's name.
    [[nodiscard]] std::string_view name_at(uint32_t at) const {
        const Head& h = record(at);
        return {text(h), h.name_size};
    }

    [[nodiscard]] std::string_view name(uint32_t slot) const {
        const Head& h = head(slot);
        return {text(h), h.name_size};
    }
    [[nodiscard]] std::string_view host(uint32_t slot) const {
        const Head& h = head(slot);
        if ((h.flags & kSameHost) != 0) return {text(h), h.name_size};
        return {text(h) + h.name_size, h.host_size};
    }
    [[nodiscard]] bool is_folder(uint32_t slot) const { return has(slot, kFolder); }
    [[nodiscard]] bool renamable(uint32_t slot) const { return has(slot, kRenamable); }
    [[nodiscard]] bool live(uint32_t slot) const { return has(slot, kLive); }
    [[nodiscard]] bool moved(uint32_t slot) const { return has(slot, kMoved); }
    void set_live(uint32_t slot, bool on) { set(slot, kLive, on); }
    void set_moved(uint32_t slot, bool on) { set(slot, kMoved, on); }
    void set_renamed(uint32_t slot) {
        set(slot, kRenamable, true);
        set(slot, kHidden, host(slot).front() == '.');
    }
    [[nodiscard]] uint32_t& next_twin(uint32_t slot) { return head(slot).next_twin; }
    [[nodiscard]] uint32_t next_twin(uint32_t slot) const { return head(slot).next_twin; }

    // The entry as the host lists it.
    [[nodiscard]] DirEntry entry(uint32_t slot) const {
        DirEntry e;
        e.name.assign(name(slot));
        e.host_name.assign(host(slot));
        e.is_folder = has(slot, kFolder);
        e.is_link = has(slot, kLink);
        e.hidden = has(slot, kHidden);
        e.renamable = has(slot, kRenamable);
        return e;
    }
    // The same, its names lent for the moment it is handed over.
    [[nodiscard]] DirEntryView view(uint32_t slot) const {
        return {name(slot),       host(slot),         has(slot, kFolder),
                has(slot, kLink), has(slot, kHidden), has(slot, kRenamable)};
    }

  private:
    enum : uint8_t {
        kFolder = 1,
        kLink = 2,
        kHidden = 4,
        kRenamable = 8,
        kLive = 16,
        kMoved = 32,
        kSameHost = 64,  // the host spelling is the name: it is kept once
    };
    struct Head {
        uint32_t slot = 0;
        uint32_t next_twin = KeyIndex::kNone;
        uint16_t name_size = 0;
        uint16_t host_size = 0;
        uint8_t flags = 0;
    };
    static constexpr unsigned kOffsetBits = 20;  // 1 MB per block
    static constexpr std::size_t kBlock = std::size_t{1} << kOffsetBits;

    [[nodiscard]] Head& record(uint32_t at) const {
        return *std::launder(
            reinterpret_cast<Head*>(blocks_[at >> kOffsetBits].get() + (at & (kBlock - 1))));
    }
    [[nodiscard]] Head& head(uint32_t slot) { return record(at(slot)); }
    [[nodiscard]] const Head& head(uint32_t slot) const { return record(at(slot)); }
    [[nodiscard]] static const char* text(const Head& h) {
        return reinterpret_cast<const char*>(&h) + sizeof(Head);
    }
    [[nodiscard]] bool has(uint32_t slot, uint8_t flag) const {
        return (head(slot).flags & flag) != 0;
    }
    void set(uint32_t slot, uint8_t flag, bool on) {
        uint8_t& f = head(slot).flags;
        f = static_cast<uint8_t>(on ? f | flag : f & ~flag);
    }
    // The names into a record whose room holds them.
    static void write(Head& h, std::string_view name, std::string_view host) {
        const bool same = name == host;
        if (same) host = {};
        h.name_size = static_cast<uint16_t>(name.size());
        h.host_size = static_cast<uint16_t>(host.size());
        h.flags = static_cast<uint8_t>(same ? h.flags | kSameHost : h.flags & ~kSameHost);
        char* to = reinterpret_cast<char*>(&h) + sizeof(Head);
        std::copy(name.begin(), name.end(), to);
        std::copy(host.begin(), host.end(), to + name.size());
    }
    // A new record with the numbers of h and the names; returns where it lies. A record (a name
    // of at most 255 bytes, its host spelling at most three times that) never straddles two
    // blocks.
    uint32_t place(const Head& h, std::string_view name, std::string_view host) {
        used_ = (used_ + alignof(Head) - 1) / alignof(Head) * alignof(Head);
        const std::size_t n = sizeof(Head) + name.size() + (name == host ? 0 : host.size());
        if (blocks_.empty() || used_ + n > kBlock) {
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlock));
            used_ = 0;
        }
        Head* record = new (blocks_.back().get() + used_) Head(h);
        write(*record, name, host);
        const auto at = static_cast<uint32_t>(((blocks_.size() - 1) << kOffsetBits) | used_);
        used_ += n;
        return at;
    }

    std::vector<uint32_t> at_;  // each slot's record: block << kOffsetBits | offset
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = 0;
    // The slot of the record found last, and that record: a rename asks for the entry it has
    // just looked up several times.
    mutable uint32_t memo_slot_ = KeyIndex::kNone;
    mutable uint32_t memo_at_ = 0;
};

struct DryFileSystem::Folder {
    std::string real_path;  // where the real file system has it (ending in '/')
    std::string host_path;  // the same as a host path: "/" or "/a/b"
    uint64_t id = 0;
    bool loaded = false;
    Error load_error = err::ok;
    // The entries in the order the real folder listed them; a gone entry leaves a dead slot,
    // a new one (a text file written here) comes last. An entry renamed here is one the real
    // file system knows by another name (moved). Each entry links to the next slot whose name
    // is equal without regard to case (next_twin).
    EntryNames entries;
    KeyIndex folded;             // small letters -> the record of the first slot of that chain
    std::size_t real_count = 0;  // slots read from the real folder
    std::unordered_map<uint32_t, std::unique_ptr<Folder>> children;
    std::unordered_map<uint32_t, std::shared_ptr<dry::Text>> texts;
    bool stamp_read = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t changes = 0;
    // What the file system the folder lies on allows.
    bool ignores_case = false;
    bool fat_names = false;
    bool ascii_names_only = false;  // fusefat
    bool folder_case_changes = true;
    Error write_error = err::ok;   // new entries (FolderRefusal::writes)
    Error rename_error = err::ok;  // renames and removals of entries (FolderRefusal::renames)
    // Which entries of the real listing are immutable or append-only; null where none can be.
    std::unique_ptr<LockedEntries> locked;

    auto key_of() const {
        return [this](uint32_t at) { return dry::Folded{entries.name_at(at)}; };
    }
    // Puts an entry into the index, or takes it out, by the key of its name as it is (key is
    // room to make it in). An entry whose record is to move is taken out first and put in again.
    void fold(uint32_t slot, std::string& key) {
        utf8::fold_key(entries.name(slot), key);
        put(slot, key, KeyIndex::hash(key));
    }
    // The same with the key made already.
    void put(uint32_t slot, std::string_view key, std::size_t h) {
        const uint32_t before = folded.exchange(key, h, entries.at(slot), key_of());
        entries.next_twin(slot) = before == dry::kNone ? dry::kNone : entries.slot_of(before);
    }
    void unfold(uint32_t slot, std::string& key) {
        utf8::fold_key(entries.name(slot), key);
        const std::size_t h = KeyIndex::hash(key);
        const uint32_t head_at = folded.find(key, h, key_of());
        const uint32_t head = head_at == dry::kNone ? dry::kNone : entries.slot_of(head_at);
        const uint32_t next = std::exchange(entries.next_twin(slot), dry::kNone);
        if (head == slot) {
            if (next == dry::kNone)
                folded.erase(key, h, key_of());
            else
                folded.put(key, h, entries.at(next), key_of());
            return;
        }
        for (uint32_t at = head; at != dry::kNone; at = entries.next_twin(at))
            if (entries.next_twin(at) == slot) {
                entries.next_twin(at) = next;
                return;
            }
    }
    // The first slot whose name equals key (small letters) without regard to case.
    [[nodiscard]] uint32_t first(std::string_view key) const {
        return first(key, KeyIndex::hash(key));
    }
    [[nodiscard]] uint32_t first(std::string_view key, std::size_t h) const {
        const uint32_t at = folded.find(key, h, key_of());
        return at == dry::kNone ? dry::kNone : entries.slot_of(at);
    }
};

struct DryFileSystem::Found {
    Folder* parent = nullptr;  // the folder holding the entry; null for the root
    uint32_t slot = dry::kNone;
    Folder* folder = nullptr;  // the folder itself, when the path names one that was entered
    std::string spelled;       // the path as the folders spell it
};

}  // namespace ravelin::host
