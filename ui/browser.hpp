#pragma once
// The browser of the main window: the folder list's change handling, the select-all of the file
// list and the shortened path of the status line.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/run_context.hpp"
#include "host/errors.hpp"
#include "ui/frm2.hpp"

namespace ravelin::ui {

// A path shortened to at most MaxLength characters: its root, "...", and the tail from the first
// separator that leaves it short enough.
[[nodiscard]] std::string longfix(std::string_view originaltext, int16_t MaxLength);

// Every entry of the file list selected; the count shown in lblgesamt.
void select_all_files(Frm2& f);

// The folder list's path changed: the browser's folder, the file list and the status line follow.
void Dir1_Change(Frm2& f);

// Points the folder list at a folder a run has listed (a chain pass): as set_dir1_path, with the
// run's entries instead of reading the folder again.
void show_listed_folder(Frm2& f, const engine::ListedFolder& folder);

// Points the folder list at a folder by program, found without regard to case, and runs
// Dir1_Change. A folder that cannot be found leaves the browser as it was.
[[nodiscard]] host::Error set_dir1_path(Frm2& f, const std::string& path);

}  // namespace ravelin::ui
