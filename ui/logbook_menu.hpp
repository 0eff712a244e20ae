#pragma once
// The logbook menu: deleting logbooks by hand, and deleting them all at every end.

#include "ui/frm2.hpp"

namespace ravelin::ui {

void mnuallelog_Click(Frm2& f);
void mnuleerlog_Click(Frm2& f);
void mnudavorlog_Click(Frm2& f);
void mnuangehängtlog_Click(Frm2& f);
void mnulöschenlog_Click(Frm2& f);
void mnuvornhintenlog_Click(Frm2& f);
void mnulognormal_Click(Frm2& f);
void mnulogunterverz_Click(Frm2& f);
void mnulogzahldavor_Click(Frm2& f);
void mnuloglänge8_Click(Frm2& f);
void mnulogersetzen_Click(Frm2& f);
void mnulogautolösch_Click(Frm2& f);

}  // namespace ravelin::ui
