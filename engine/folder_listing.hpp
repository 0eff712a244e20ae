#pragma once
// Reading a folder as the file list shows it, in the one order the list, the runs, the
// numbering and the list of failures share.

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

}  // namespace ravelin::engine
