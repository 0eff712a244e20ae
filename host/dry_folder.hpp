#pragma once
// What the dry host's parts share (host/dry_file_system.hpp); not for use outside host/.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/dry_file_system.hpp"
#include "host/dry_file_system_texts.hpp"
#include "host/key_index.hpp"
#include "host/name_rules.hpp"
#include "host/text.hpp"

namespace ravelin::host {

namespace dry {

inline constexpr uint32_t kNone = KeyIndex::kNone;

// The same line the real host draws for every new name.
using host::valid_new_name;

// A slot's name compared with a key (a name in small letters) without regard to case.
struct Folded {
    std::string_view name;
    friend bool operator==(Folded a, std::string_view key) {
        return equal_ignoring_case(a.name, key);
    }
};

}  // namespace dry

// The names of a folder's entries, kept compactly (a plan of a large folder holds one entry per
// file, and looks one up at random for every rename): each entry a few numbers, its name and its
// host spelling (when that differs) in blocks that never move. A renamed entry's new name is
// stored anew; the old bytes stay unused.
class EntryNames {
  public:
    [[nodiscard]] std::size_t size() const { return slots_.size(); }
    void reserve(std::size_t n) { slots_.reserve(n); }

    // Adds an entry at the end; returns its slot.
    uint32_t push_back(const DirEntry& e, bool live = true) {
        Slot s;
        s.flags = static_cast<uint8_t>((e.is_folder ? kFolder : 0) | (e.is_link ? kLink : 0) |
                                       (e.hidden ? kHidden : 0) | (e.renamable ? kRenamable : 0) |
                                       (live ? kLive : 0));
        slots_.push_back(s);
        set_names(static_cast<uint32_t>(slots_.size() - 1), e.name, e.host_name);
        return static_cast<uint32_t>(slots_.size() - 1);
    }
    // Gives an entry a new name and host spelling.
    // Gives an entry a new name and host spelling: in its old place when they fit there.
    void set_names(uint32_t slot, std::string_view name, std::string_view host) {
        Slot& s = slots_[slot];
        const bool same = name == host;
        if (same) host = {};
        const bool fits = s.name_size + s.host_size >= name.size() + host.size() && s.set;
        s.name_size = static_cast<uint16_t>(name.size());
        s.host_size = static_cast<uint16_t>(host.size());
        s.flags = static_cast<uint8_t>(same ? s.flags | kSameHost : s.flags & ~kSameHost);
        s.set = true;
        if (!fits) {
            s.at = store(name, host);
            return;
        }
        char* to = blocks_[s.at >> kOffsetBits].get() + (s.at & (kBlock - 1));
        std::copy(name.begin(), name.end(), to);
        std::copy(host.begin(), host.end(), to + name.size());
    }

    [[nodiscard]] std::string_view name(uint32_t slot) const {
        const Slot& s = slots_[slot];
        return {bytes(s.at), s.name_size};
    }
    [[nodiscard]] std::string_view host(uint32_t slot) const {
        const Slot& s = slots_[slot];
        if ((s.flags & kSameHost) != 0) return {bytes(s.at), s.name_size};
        return {bytes(s.at) + s.name_size, s.host_size};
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
    [[nodiscard]] uint32_t& next_twin(uint32_t slot) { return slots_[slot].next_twin; }
    [[nodiscard]] uint32_t next_twin(uint32_t slot) const { return slots_[slot].next_twin; }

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

  private:
    enum : uint8_t {
        kFolder = 1,
        kLink = 2,
        kHidden = 4,
        kRenamable = 8,
        kLive = 16,
        kMoved = 32,
        kSameHost = 64,
    };
    struct Slot {
        uint32_t at = 0;  // in the blocks: block << kOffsetBits | offset
        uint32_t next_twin = kNone;
        uint16_t name_size = 0;
        uint16_t host_size = 0;
        uint8_t flags = 0;
        bool set = false;  // names stored
    };
    static constexpr uint32_t kNone = KeyIndex::kNone;
    static constexpr unsigned kOffsetBits = 20;  // 1 MB per block
    static constexpr std::size_t kBlock = std::size_t{1} << kOffsetBits;

    [[nodiscard]] bool has(uint32_t slot, uint8_t flag) const {
        return (slots_[slot].flags & flag) != 0;
    }
    void set(uint32_t slot, uint8_t flag, bool on) {
        uint8_t& f = slots_[slot].flags;
        f = static_cast<uint8_t>(on ? f | flag : f & ~flag);
    }
    [[nodiscard]] const char* bytes(uint32_t at) const {
        return blocks_[at >> kOffsetBits].get() + (at & (kBlock - 1));
    }
    // A name (at most 255 bytes, its host spelling at most three times that) never straddles
    // two blocks.
    uint32_t store(std::string_view a, std::string_view b) {
        const std::size_t n = a.size() + b.size();
        if (blocks_.empty() || used_ + n > kBlock) {
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlock));
            used_ = 0;
        }
        char* to = blocks_.back().get() + used_;
        std::copy(a.begin(), a.end(), to);
        std::copy(b.begin(), b.end(), to + a.size());
        const auto at = static_cast<uint32_t>(((blocks_.size() - 1) << kOffsetBits) | used_);
        used_ += n;
        return at;
    }

    std::vector<Slot> slots_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = 0;
};

struct DryFileSystem::Folder {
    std::string real_path;  // where the real file system has it (Windows-1252, ending in '/')
    std::string host_path;  // the same as a host path: "/" or "/a/b"
    uint64_t id = 0;
    bool loaded = false;
    Error load_error = err::ok;
    // The entries in the order the real folder listed them; a gone entry leaves a dead slot,
    // a new one (a text file written here) comes last. An entry renamed here is one the real
    // file system knows by another name (moved). Each entry links to the next slot whose name
    // is equal without regard to case (next_twin).
    EntryNames entries;
    KeyIndex folded;             // small letters -> first slot of that chain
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
    bool folder_case_changes = true;
    Error write_error = err::ok;

    auto key_of() const {
        return [this](uint32_t s) { return dry::Folded{entries.name(s)}; };
    }
    void fold(uint32_t slot, std::string& key) {
        to_lower(entries.name(slot), key);
        const std::size_t h = KeyIndex::hash(key);
        entries.next_twin(slot) = folded.exchange(key, h, slot, key_of());
    }
    void unfold(uint32_t slot, std::string& key) {
        to_lower(entries.name(slot), key);
        const std::size_t h = KeyIndex::hash(key);
        const uint32_t head = folded.find(key, h, key_of());
        const uint32_t next = std::exchange(entries.next_twin(slot), dry::kNone);
        if (head == slot) {
            if (next == dry::kNone)
                folded.erase(key, h, key_of());
            else
                folded.put(key, h, next, key_of());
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
        return folded.find(key, KeyIndex::hash(key), key_of());
    }
};

struct DryFileSystem::Found {
    Folder* parent = nullptr;  // the folder holding the entry; null for the root
    uint32_t slot = dry::kNone;
    Folder* folder = nullptr;  // the folder itself, when the path names one that was entered
    std::string spelled;       // the path as the folders spell it
};

}  // namespace ravelin::host
