#pragma once
// The preferences menu "&Voreinstellungen" and the "&?" menu.

#include <string>
#include <string_view>

#include "ui/frm2.hpp"

namespace ravelin::ui {

// The notice shown when the warnings are switched off, and at start-up while they are: its
// first line, then what the user risks.
[[nodiscard]] std::string safety_notice(std::string_view first_line);

// Places the main window in the middle of the screen.
void center_on_screen(Frm2& f);
void mnuzentrieren_Click(Frm2& f);
void mnualtpos_Click(Frm2& f);
void mnuwarn_Click(Frm2& f);
void mnulogbuch_Click(Frm2& f);
void mnuklang_Click(Frm2& f);
void mnuinfo_Click(Frm2& f);
void mnuueber_Click(Frm2& f);
void mnukontakt_Click(Frm2& f);

}  // namespace ravelin::ui
