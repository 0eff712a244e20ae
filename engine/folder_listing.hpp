#pragma once
// Reading a folder as the file list shows it, in the one order the list, the runs, the
// numbering and the list of failures share.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/listed_file.hpp"
#include "host/file_system.hpp"

namespace ravelin::engine {

// An entry with the key it is sorted by.
struct KeyedEntry {
    std::string key;  // host::collation_key of the name
    ListedFile entry;
};
[[nodiscard]] KeyedEntry keyed(ListedFile entry);

// List order: German dictionary order (host/text/collation.hpp): case ignored, "Ärger" with the A,
// "Maß" with "Mass", runs of digits by their value ("bild2" before "bild10"); then the plain
// letter before the accented one, then the exact name, and last the host's spelling.
[[nodiscard]] bool in_order(const KeyedEntry& x, const KeyedEntry& y);

struct FolderListing {
    std::vector<ListedFile> files;        // sorted, none selected
    std::vector<std::string> subfolders;  // the visible subfolders, sorted
};

// Reads a folder (ending in the separator): the files (no folders, no hidden ones) that match
// pattern, and the visible subfolders. hidden_path is a full path never listed (the undo
// journal), compared without regard to case.
[[nodiscard]] host::Error list_folder(host::FileSystem& fs, const std::string& folder_path,
                                      std::string_view pattern, std::string_view hidden_path,
                                      FolderListing& out);

// A folder's entries as the host lists them, in the folder's order, read once and kept
// compactly: the names one after the other in one buffer, each entry a few bytes beside its
// name. What the tree walk works through while it renames in the folder, so that no entry is
// met twice and the host's listing is not copied entry by entry.
class FolderEntries {
  public:
    struct Entry {
        std::string_view name;  // valid while the entries are kept
        bool is_folder = false;
        bool is_link = false;
        bool renamable = true;
    };

    // Reads the folder (every entry, the hidden ones included); empty on failure.
    [[nodiscard]] host::Error read(host::FileSystem& fs, const std::string& folder_path);
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] Entry operator[](std::size_t i) const;

  private:
    static constexpr uint8_t kFolder = 1;
    static constexpr uint8_t kLink = 2;
    static constexpr uint8_t kRenamable = 4;
    struct Kept {
        uint32_t end = 0;  // where its name ends in names_
        uint8_t marks = 0;
    };
    std::string names_;
    std::vector<Kept> entries_;
};

}  // namespace ravelin::engine
