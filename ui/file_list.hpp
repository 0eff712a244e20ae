#pragma once
// Filling the file list from its folder, in the one order the list, the runs, the numbering and
// the list of failures share.

#include <string>
#include <string_view>

#include "engine/folder_listing.hpp"
#include "host/file_system.hpp"
#include "ui/controls.hpp"

namespace ravelin::ui {

// The list's order is the folder listing's.
using engine::in_order;
using engine::keyed;
using engine::KeyedEntry;

// Re-reads the list from its folder: the files (no folders, no hidden ones) that match its
// pattern, sorted, none selected. hidden_path is a full path the list never shows (the undo
// journal), compared without regard to case.
[[nodiscard]] host::Error refresh(FileList& list, host::FileSystem& fs,
                                  std::string_view hidden_path);

}  // namespace ravelin::ui
