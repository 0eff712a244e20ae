#pragma once
// The preferences menu "&Voreinstellungen" and the "&?" menu.

#include "ui/frm2.hpp"

namespace ravelin::ui {

void mnuzentrieren_Click(Frm2& f);
void mnualtpos_Click(Frm2& f);
void mnuwarn_Click(Frm2& f);
void mnulogbuch_Click(Frm2& f);
void mnuklang_Click(Frm2& f);
void mnuinfo_Click(Frm2& f);
void mnuueber_Click(Frm2& f);
void mnukontakt_Click(Frm2& f);

}  // namespace ravelin::ui
