#pragma once
// What the user does in the browser: picking a drive or a folder, clicking in the file list,
// typing or choosing an extension pattern.

#include <string>

#include "ui/frm2.hpp"

namespace ravelin::ui {

// Mouse buttons as the handlers receive them.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kBackspace = 8;

// The user picked a volume in the drive list.
void Drive1_Change(Frm2& f, const std::string& drive);
// A single click on a folder of the folder list opens it.
void Dir1_Click(Frm2& f, const std::string& folder);
void Dir1_MouseDown(Frm2& f, int button);
// After the user changed the file list's selection.
void filebox_Click(Frm2& f);
void filebox_MouseDown(Frm2& f, int button);

// Every edit of the combo's text (the new text is in cmbendung.text).
void cmbendung_Change(Frm2& f);
// An entry chosen from the combo's list (cmbendung.list_index).
void cmbendung_Click(Frm2& f);
// A key typed into the combo; returns the key to pass on (0: swallowed).
int cmbendung_KeyPress(Frm2& f, int key_ascii);

// The volume a path lies on: the longest mount point that holds it.
[[nodiscard]] std::string volume_of(Frm2& f, std::string_view path);

// One line of the folder list: the folders from the root down to the current one, then its
// subfolders, each indented by its depth.
struct FolderLine {
    std::string name;  // as shown (the root shows as "/")
    std::string path;  // the full path, ending in the separator
    int depth = 0;
    bool open = false;  // on the way to the current folder, or the current folder itself
};
[[nodiscard]] std::vector<FolderLine> folder_lines(Frm2& f);

}  // namespace ravelin::ui
