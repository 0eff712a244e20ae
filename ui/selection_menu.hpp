#pragma once
// The selection menu "&Auswahl": which files the next run takes.

#include "ui/frm2.hpp"

namespace ravelin::ui {

void mnu4_Click(Frm2& f);
void mnuverzeichnis_Click(Frm2& f);
void mnuendung_Click(Frm2& f);
void mnumanuell_Click(Frm2& f);
void mnuunterverz_Click(Frm2& f);

}  // namespace ravelin::ui
