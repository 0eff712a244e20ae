#pragma once
// What the dry host's parts share (host/dry_file_system.hpp); not for use outside host/.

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

struct DryFileSystem::Folder {
    std::string real_path;  // where the real file system has it (Windows-1252, ending in '/')
    std::string host_path;  // the same as a host path: "/" or "/a/b"
    uint64_t id = 0;
    bool loaded = false;
    Error load_error = err::ok;
    // The entries in the order the real folder listed them; a gone entry leaves a dead slot,
    // a new one (a text file written here) comes last.
    std::vector<DirEntry> entries;
    std::vector<bool> live;
    std::vector<bool> moved;          // renamed here: the real file system knows it by another name
    std::vector<uint32_t> next_twin;  // the next slot whose name is equal without regard to case
    KeyIndex folded;                  // small letters -> first slot of that chain
    std::size_t real_count = 0;       // slots read from the real folder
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
        return [this](uint32_t s) { return dry::Folded{entries[s].name}; };
    }
    void fold(uint32_t slot, std::string& key) {
        to_lower(entries[slot].name, key);
        const std::size_t h = KeyIndex::hash(key);
        next_twin[slot] = folded.exchange(key, h, slot, key_of());
    }
    void unfold(uint32_t slot, std::string& key) {
        to_lower(entries[slot].name, key);
        const std::size_t h = KeyIndex::hash(key);
        const uint32_t head = folded.find(key, h, key_of());
        const uint32_t next = std::exchange(next_twin[slot], dry::kNone);
        if (head == slot) {
            if (next == dry::kNone)
                folded.erase(key, h, key_of());
            else
                folded.put(key, h, next, key_of());
            return;
        }
        for (uint32_t at = head; at != dry::kNone; at = next_twin[at])
            if (next_twin[at] == slot) {
                next_twin[at] = next;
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
