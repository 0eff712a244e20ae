#pragma once
// The undo journal: the renames of the last run as pairs of full paths, and the restore.
//
// A record is written before its rename is made and taken back when the rename fails, so that
// a run stopped at any point leaves a journal that names every file it renamed.

#include <string>

#include "ui/frm2.hpp"

namespace ravelin::journal {

// Appends one record (old full path, new full path). False when the record could not be
// written; its message has been shown then and the journal is as it was before.
bool undo_schreiben(ui::Frm2& f, const std::string& undoalt, const std::string& undoneu);

// Takes back the record that undo_schreiben appended last, for a rename that then failed.
void undo_zurücknehmen(ui::Frm2& f);

// Deletes the journal of the previous run.
void undo_lösch(ui::Frm2& f);

// "&Rückgängig!": renames every recorded file back, the last rename first, and deletes the
// journal.
void mnuundo_Click(ui::Frm2& f);

}  // namespace ravelin::journal
