#pragma once
// "&Rückgängig!": renames every recorded file back, the last rename first, and deletes the
// journal.

#include "ui/frm2.hpp"

namespace ravelin::ui {

void mnuundo_Click(Frm2& f);

}  // namespace ravelin::ui
