/*
 * Switches which files a run takes, by storing a selection code in f.g.auswahl and bringing the
 * list, labels and menu items into line with it. The three folder modes share show_panel and
 * enable_six, which undo what the subfolder mode hides or disables. In each mode the pattern is
 * set through set_pattern, which reads the list again, so a selection has to be made after it.
 */
#include "ui/selection_menu.hpp"

#include "engine/actions.hpp"
#include "host/text/text.hpp"
#include "ui/browser.hpp"

namespace ravelin::ui {

using namespace std::string_view_literals;
namespace auswahl_code = engine::auswahl_code;

namespace {

void show_panel(Frm2& f) {
    f.lblunterverz.visible = false;
    f.xvony.visible = true;
    f.lblgesamt.visible = true;
    f.Label2.visible = true;
    f.Label4.visible = true;
    f.Label1.visible = true;
    f.listfehler.visible = true;
}

void enable_six(Frm2& f) {
    for (MenuItem* m : {&f.mnuanhängen, &f.mnudavor, &f.mnuvorhinter, &f.mnuleerzeich, &f.mnulösch,
                        &f.mnunummervorn})
        m->enabled = true;
}

// Compares addresses, so chosen must be one of these four items itself; a copy would leave all of
// them unchecked.
void check_mode(Frm2& f, MenuItem& chosen) {
    for (MenuItem* m : {&f.mnuverzeichnis, &f.mnuendung, &f.mnumanuell, &f.mnuunterverz})
        m->checked = m == &chosen;
}

void set_pattern(Frm2& f, const std::string& pattern) {
    f.filebox.pattern = pattern;
    f.filebox_refresh();
}

}  // namespace

void mnu4_Click(Frm2& f) {
    // In the subfolder mode nothing may change here: the steps below would bring back the
    // statistics panel and enable mnulösch, which that mode disables.
    if (f.mnuunterverz.checked) return;
    show_panel(f);
    f.lblgesamt.caption.clear();
    for (MenuItem* m : {&f.mnuanhängen, &f.mnudavor, &f.mnuvorhinter, &f.mnuleerzeich, &f.mnulösch})
        m->enabled = true;
}

void mnuverzeichnis_Click(Frm2& f) {
    set_pattern(f, "*.*");
    f.lblauswahl.visible = true;
    f.cmbendung.visible = false;
    check_mode(f, f.mnuverzeichnis);
    f.g.auswahl = std::string(auswahl_code::verzeichnis);
    f.lblauswahl.caption = "Verzeichnis";
    select_all_files(f);
    f.xvony.caption.clear();
    show_panel(f);
    enable_six(f);
}

void mnuendung_Click(Frm2& f) {
    show_panel(f);
    enable_six(f);
    f.lblauswahl.visible = false;
    f.cmbendung.visible = true;
    f.lblinfo.forecolor = kRed;
    f.lblinfo.caption.clear();
    // An empty box would give no usable pattern, so it falls back to all files and shows that in
    // the box too.
    if (f.cmbendung.text.empty()) f.cmbendung.text = "*.*";
    set_pattern(f, f.cmbendung.text);
    check_mode(f, f.mnuendung);
    f.g.auswahl = std::string(auswahl_code::endung);
    select_all_files(f);
    f.xvony.caption.clear();
}

void mnumanuell_Click(Frm2& f) {
    show_panel(f);
    enable_six(f);
    f.xvony.caption.clear();
    f.cmbendung.visible = false;
    f.lblauswahl.visible = true;
    check_mode(f, f.mnumanuell);
    f.g.auswahl = std::string(auswahl_code::manuell);
    f.lblauswahl.caption = "Manuell";
    set_pattern(f, "*.*");
    // The count, its label and the selection go to none together, after the refresh, so that they
    // agree when the user starts picking files.
    f.anzahl_ausgewaehlt = 0;
    f.lblgesamt.caption = "0";
    f.filebox.entries.select_all(false);
}

void mnuunterverz_Click(Frm2& f) {
    f.cmdstart.enabled = false;
    for (MenuItem* m :
         {&f.mnuanhängen, &f.mnudavor, &f.mnuvorhinter, &f.mnuleerzeich, &f.mnunummervorn}) {
        m->checked = false;
        m->enabled = true;
    }
    f.mnulösch.checked = false;
    f.mnulösch.enabled = false;
    set_pattern(f, "*.*");
    f.lblauswahl.visible = true;
    f.cmbendung.visible = false;
    check_mode(f, f.mnuunterverz);
    f.lblgesamt.visible = false;
    // The loop above clears only check marks; f.g.aktion is untouched and decides here. For
    // shorten8 the statistics labels and listfehler show and lblunterverz hides; for any other
    // action it is the reverse. lblgesamt stays hidden in both cases until a run has a total to
    // show.
    const bool with_statistics = engine::parse_action(f.g.aktion) == engine::Action::shorten8;
    f.lblunterverz.visible = !with_statistics;
    if (!with_statistics) f.lblunterverz.caption = "In dieser Auswahl keine Statistik !";
    for (Label* l : {&f.Label2, &f.xvony, &f.Label4, &f.Label1}) l->visible = with_statistics;
    f.listfehler.visible = with_statistics;
    f.g.auswahl = std::string(auswahl_code::unterverzeichnis);
    f.lblauswahl.caption = "Verzeichnis\\ Unterverz.";
}

}  // namespace ravelin::ui
