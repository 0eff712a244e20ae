#pragma once
// The Start button: applies the current action to the selected files of the folder shown, or
// of the whole tree below it.

#include "ui/frm2.hpp"

namespace ravelin::ui {

void cmdstart_Click(Frm2& f);

}  // namespace ravelin::ui
