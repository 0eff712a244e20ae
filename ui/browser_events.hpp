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

// A run's counts and its list of files not done belong to the folder it ran in: once the
// browser shows another folder than folder_before, they are cleared.
void leave_run_counts(Frm2& f, const std::string& folder_before);

// Files handed over (by the file manager, the command line, a drop) in the folder shown: the
// selection becomes "manuell" with exactly those of its files selected. names are last names
// as the program spells them; returns those the file list does not hold, in their order.
[[nodiscard]] std::vector<std::string> select_files(Frm2& f, const std::vector<std::string>& names);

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

// One line of the folder list: the folders from the root down to the current one, the
// subfolders of the current one and of each folder the user opened on the way, each indented by
// its depth.
struct FolderLine {
    std::string name;  // as shown (the root shows as "/")
    std::string path;  // the full path, ending in the separator
    int depth = 0;
    bool open = false;  // its subfolders are listed below it (all of them, or its way down)
};
[[nodiscard]] std::vector<FolderLine> folder_lines(Frm2& f);

}  // namespace ravelin::ui
