#include "ui/action_menu.hpp"

#include <array>
#include <string_view>

#include "engine/actions.hpp"
#include "host/text/text.hpp"

namespace ravelin::ui {

using namespace std::string_view_literals;
namespace aktion_code = engine::aktion_code;

namespace {

std::array<MenuItem*, 10> main_group(Frm2& f) {
    return {&f.mnugross,     &f.mnuklein, &f.mnuanhängen,       &f.mnudavor,      &f.mnuvorhinter,
            &f.mnuleerzeich, &f.mnulösch, &f.mnuproperfunktion, &f.mnunummervorn, &f.mnuersetzen};
}

// A main-group item marks itself alone in its group; the shortening marks stay as they are.
void check_main(Frm2& f, MenuItem& chosen) {
    for (MenuItem* m : main_group(f)) m->checked = m == &chosen;
}

// A shortening item marks itself alone in the sub-menu and leaves no main-group item marked.
void check_shortening(Frm2& f, MenuItem& chosen) {
    for (MenuItem* m : main_group(f)) m->checked = false;
    f.mnukappvorn.checked = &chosen == &f.mnukappvorn;
    f.mnukapphinten.checked = &chosen == &f.mnukapphinten;
}

// A warned item's code, and the silencer when the item is chosen again: the mark is tested
// before the item sets it.
void set_action(Frm2& f, std::string_view code, const MenuItem& item) {
    f.g.aktion = std::string(code);
    if (item.checked) f.g.keine_warnung = 1;
}

// The warning, unless warnings are off or silenced.
void warn(Frm2& f) {
    if (engine::on(f.g.warn_an) && !engine::on(f.g.keine_warnung)) meldung(f, f.g.aktion);
}

void show_action(Frm2& f, std::string_view status, std::string_view example, bool start) {
    f.lblinfo.forecolor = kRed;
    f.lblinfo.caption = std::string(example);
    f.lblstatus.caption = std::string(status);
    f.cmdstart.enabled = start;
}

// The actions that change only the letters: no warning, no dialog.
void without_warning(Frm2& f, std::string_view code, MenuItem& item, std::string_view status,
                     std::string_view example) {
    f.g.aktion = std::string(code);
    check_main(f, item);
    show_action(f, status, example, true);
}

void with_dialog(Frm2& f, Frminput& d, std::string_view code, MenuItem& item,
                 std::string_view status, std::string_view example, bool start) {
    set_action(f, code, item);
    warn(f);
    check_main(f, item);
    show_action(f, status, example, start);
    show_frminput(f, d);
}

void choose_shortening(Frm2& f, MenuItem& item, std::string_view status, std::string_view example) {
    set_action(f, aktion_code::länge8, item);
    warn(f);
    check_shortening(f, item);
    show_action(f, status, example, true);
    for (Label* l : {&f.Label1, &f.Label2, &f.xvony, &f.Label4}) l->visible = true;
    f.listfehler.visible = true;
    f.lblunterverz.visible = false;
}

}  // namespace

void mnu3_Click(Frm2& f) {
    f.xvony.caption.clear();
}

void mnugross_Click(Frm2& f) {
    without_warning(f, aktion_code::grossbuchstaben, f.mnugross,
                    "Aktion: Dateinamen groß schreiben"sv, "DATEINAME");
}

void mnuklein_Click(Frm2& f) {
    without_warning(f, aktion_code::kleinbuchstaben, f.mnuklein,
                    "Aktion: Dateinamen klein schreiben"sv, "dateiname");
}

void mnuproperfunktion_Click(Frm2& f) {
    without_warning(f, aktion_code::properfunktion, f.mnuproperfunktion,
                    "Aktion: Ersten Buchstaben Groß Schreiben"sv, "Datei Name");
}

void mnuleerzeich_Click(Frm2& f) {
    set_action(f, aktion_code::leerzeichen, f.mnuleerzeich);
    check_main(f, f.mnuleerzeich);
    show_action(f, "Aktion: Leerzeichen entfernen"sv, "", true);
    warn(f);  // this item warns only after it has marked itself
}

void mnukappvorn_Click(Frm2& f) {
    choose_shortening(f, f.mnukappvorn, "Aktion: Dateinamen auf 8 Zeichen (vorne kürzen)"sv,
                      "...Datei 8.3");
}

void mnukapphinten_Click(Frm2& f) {
    choose_shortening(f, f.mnukapphinten, "Aktion: Dateinamen auf 8 Zeichen (hinten kürzen)"sv,
                      "Datei... 8.3");
}

void mnuanhängen_Click(Frm2& f, Frminput& d) {
    with_dialog(f, d, aktion_code::anhängen, f.mnuanhängen, "Aktion: Zeichen anhängen"sv, "",
                false);
}

void mnudavor_Click(Frm2& f, Frminput& d) {
    with_dialog(f, d, aktion_code::vorsetzen, f.mnudavor, "Aktion: Zeichen davorsetzen"sv, "",
                false);
}

void mnuvorhinter_Click(Frm2& f, Frminput& d) {
    with_dialog(f, d, aktion_code::vorhinter, f.mnuvorhinter,
                "Aktion: Zeichen davor UND dahinter"sv, "", false);
}

void mnulösch_Click(Frm2& f, Frminput& d) {
    with_dialog(f, d, aktion_code::löschen, f.mnulösch, "Aktion: Zeichen aus Dateinamen löschen"sv,
                "", false);
}

void mnunummervorn_Click(Frm2& f, Frminput& d) {
    with_dialog(f, d, aktion_code::zahlen_vorne, f.mnunummervorn,
                "Aktion: Dateinamen vorne durchnummerieren"sv, "001DATEINAME", true);
}

void mnuersetzen_Click(Frm2& f, ReplaceDialog& d) {
    // The action stays as it was unless the dialog is left through "Übernehmen".
    if (!show_replace_dialog(f, d)) return;
    set_action(f, aktion_code::ersetzen, f.mnuersetzen);
    check_main(f, f.mnuersetzen);
    show_action(f, "Aktion: Suchen und Ersetzen", "", true);
    warn(f);
}

void meldung(Frm2& f, const std::string& modus) {
    // A code without a warning leaves the name of the last one.
    const std::string_view warning = engine::menu_info(modus).warning;
    if (!warning.empty()) f.logbuchname = std::string(warning);
    // The warning names this spelling, unlike the logbook the subfolder run writes.
    if (f.g.auswahl == engine::auswahl_code::unterverzeichnis)
        f.logbuchname = "Unterverzeichnis.log";

    const std::string text =
        host::cat("Verwenden Sie diese Option bitte äußerst vosichtig!"sv, "\r",
                  "Wenden Sie sie nicht auf Programm- und Systemdateien an!"sv, "\r",
                  "Alle gemachten Veränderungen werden gespeichert in:"sv, "\r",
                  std::string(21, ' '), f.logbuchname);
    // One button: the answer says nothing.
    (void)f.view.message_box(text, engine::MsgButtons::ok, engine::MsgIcon::critical, "Warnung !");
    f.g.keine_warnung = 0;
}

}  // namespace ravelin::ui
