#pragma once
// Filling the file list from its folder, in the one order the list, the runs, the numbering and
// the list of failures share.

#include <string_view>

#include "host/file_system.hpp"
#include "ui/controls.hpp"

namespace ravelin::ui {

// List order: German dictionary order (host/collation.hpp): case ignored, "Ärger" with the A,
// "Maß" with "Mass", runs of digits by their value ("bild2" before "bild10"); then the plain
// letter before the accented one, and last the exact name.
[[nodiscard]] bool list_order_less(std::string_view a, std::string_view b);

// Re-reads the list from its folder: the files (no folders, no hidden ones) that match its
// pattern, sorted, none selected. hidden_path is a full path the list never shows (the undo
// journal), compared without regard to case.
[[nodiscard]] host::Error refresh(FileList& list, host::FileSystem& fs,
                                  std::string_view hidden_path);

}  // namespace ravelin::ui
