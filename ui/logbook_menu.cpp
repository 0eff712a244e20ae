/*
 * Deletes the logbook that belongs to the clicked menu item, or all of them, through the main
 * window's logbooks object. Saving at the program's end also calls mnuallelog_Click when automatic
 * deletion is switched on.
 */
#include "ui/logbook_menu.hpp"

#include "journal/program_files.hpp"

namespace ravelin::ui {

namespace logbuch = program_files::logbuch;

void mnuallelog_Click(Frm2& f) {
    f.logbooks.remove_all();
}
void mnuleerlog_Click(Frm2& f) {
    f.logbooks.remove(logbuch::leerzeichen);
}
void mnudavorlog_Click(Frm2& f) {
    f.logbooks.remove(logbuch::davor);
}
void mnuangehängtlog_Click(Frm2& f) {
    f.logbooks.remove(logbuch::angehängt);
}
void mnulöschenlog_Click(Frm2& f) {
    f.logbooks.remove(logbuch::löschen);
}
void mnuvornhintenlog_Click(Frm2& f) {
    f.logbooks.remove(logbuch::vornhinten);
}
void mnulognormal_Click(Frm2& f) {
    f.logbooks.remove(logbuch::normal);
}
void mnulogunterverz_Click(Frm2& f) {
    f.logbooks.remove(logbuch::unterverzeichnis);
}
void mnulogzahldavor_Click(Frm2& f) {
    f.logbooks.remove(logbuch::zahldavor);
}
void mnuloglänge8_Click(Frm2& f) {
    f.logbooks.remove(logbuch::länge8);
}

void mnulogersetzen_Click(Frm2& f) {
    f.logbooks.remove(logbuch::ersetzen);
}

// Flips the check mark and copies it to log_autoloesch as 1 or 0. Nothing is deleted here; the
// setting takes effect when the session is saved.
void mnulogautolösch_Click(Frm2& f) {
    f.mnulogautolösch.checked = !f.mnulogautolösch.checked;
    f.g.log_autoloesch = f.mnulogautolösch.checked ? 1 : 0;
}

}  // namespace ravelin::ui
