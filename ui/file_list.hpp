#pragma once
// Filling the file list from its folder, in the one order the list, the runs, the numbering and
// the list of failures share.

#include <string>
#include <string_view>

#include "host/file_system.hpp"
#include "ui/controls.hpp"

namespace ravelin::ui {

// An entry with the key it is sorted by.
struct KeyedEntry {
    std::string key;  // host::collation_key of the name
    FileListEntry entry;
};
[[nodiscard]] KeyedEntry keyed(FileListEntry entry);

// List order: German dictionary order (host/collation.hpp): case ignored, "Ärger" with the A,
// "Maß" with "Mass", runs of digits by their value ("bild2" before "bild10"); then the plain
// letter before the accented one, then the exact name, and last the host's spelling.
[[nodiscard]] bool in_order(const KeyedEntry& x, const KeyedEntry& y);

// Re-reads the list from its folder: the files (no folders, no hidden ones) that match its
// pattern, sorted, none selected. hidden_path is a full path the list never shows (the undo
// journal), compared without regard to case.
[[nodiscard]] host::Error refresh(FileList& list, host::FileSystem& fs,
                                  std::string_view hidden_path);

}  // namespace ravelin::ui
