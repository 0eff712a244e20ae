#include "ui/frm2.hpp"

#include "engine/menu_captions.hpp"

#include "ui/file_list.hpp"

namespace ravelin::ui {

using namespace host::literals;

namespace {

MenuItem item(std::string_view caption, int help, bool checked = false) {
    MenuItem m;
    m.caption = std::string(caption);
    m.help = help;
    m.checked = checked;
    return m;
}

}  // namespace

Frm2::Frm2(engine::Global& global, host::FileSystem& file_system, engine::View& v, host::Clock& c)
    : g(global), fs(file_system), view(v), clock(c), rng_(std::random_device{}()) {
    filebox.tooltip = "Liste der zu bearbeitenden Dateien"_cp;
    filebox.help = 2010;

    listfehler.tooltip = "nicht geänderte Dateien"_cp;
    listfehler.help = 2070;
    Label1.caption = "nicht bearbeitete Dateien:"_cp;
    Label2.caption = "geändert:"_cp;
    Label2.help = 2050;
    xvony.caption = "0";
    xvony.tooltip = "geänderte Dateien"_cp;
    xvony.help = 2050;

    Dir1.tooltip = "Ordner auswählen"_cp;
    Dir1.help = 2000;
    Drive1.tooltip = "Laufwerk auswählen"_cp;
    Drive1.help = 2020;
    Statuszeile.forecolor = kRed;
    Statuszeile.help = 2040;
    Label4.caption = "ausgewählt:"_cp;
    Label4.help = 2060;
    lblgesamt.help = 2060;

    lblfarbe.caption = "in Arbeit.......in Arbeit.......in Arbeit.......in Arbeit......."_cp;
    lblfarbe.visible = false;
    lblinfo.forecolor = kRed;
    lblinfo.tooltip = "Beispiel"_cp;
    lblinfo.help = 2090;
    lblstatus.forecolor = kRed;
    lblstatus.help = 1030;

    cmdstart.caption = "&Start!"_cp;
    cmdstart.help = 2080;
    cmdstart.enabled = false;  // until an action is chosen

    mnuundo = item("&Rückgängig!"_cp, 3020);
    mnukappvorn = item("vorne abkürzen"_cp, 9060);
    mnukapphinten = item("hinten abkürzen"_cp, 9060);

    mnu44 = item("Logbücher manuell löschen"_cp, 4060);
    mnuallelog = item("alle"_cp, 8210);
    mnuleerlog = item("leerzeichen.log"_cp, 8220);
    mnudavorlog = item("davor.log"_cp, 8230);
    mnuangehängtlog = item("angehängt.log"_cp, 8240);
    mnulöschenlog = item("löschen.log"_cp, 8250);
    mnuvornhintenlog = item("vornhinten.log"_cp, 8260);
    mnulognormal = item("normal.log"_cp, 8270);
    mnulogunterverz = item("unterverzeichnis.log"_cp, 8280);
    mnulogzahldavor = item("&zahldavor.log"_cp, 8290);
    mnuloglänge8 = item("länge8.log"_cp, 0);
    mnulogersetzen = item("ersetzen.log"_cp, 8300);
    mnulogautolösch = item("Logbücher automatisch löschen"_cp, 8150);

    place.width = 7020;
    place.height = 4305;
    Label3.caption = "ausgewählt:"_cp;
    Label3.help = 2030;
    cmbendung.tooltip = "Endungen auswählen/ eingeben (Rücktaste=Löschen)"_cp;
    cmbendung.help = 2030;
    cmbendung.visible = false;
    lblauswahl.caption = "Verzeichnis"_cp;
    lblauswahl.forecolor = kRed;
    lblauswahl.help = 2030;
    lblunterverz.caption = "In dieser Auswahl keine Statistik !"_cp;
    lblunterverz.forecolor = {0, 0, 255};
    lblunterverz.visible = false;
    cmdzurück.caption = "&Ende"_cp;
    cmdzurück.tooltip = "Das ist das Ende"_cp;
    cmdzurück.help = 2100;

    mnu1 = item("&Voreinstellungen"_cp, 3000);
    mnu2 = item("Fenster&position"_cp, 4030);
    mnuzentrieren = item("&zentrieren"_cp, 8110, true);
    mnualtpos = item("&Position merken"_cp, 8120);
    mnuwarn = item("keine &Warnmeldungen "_cp, 4040);
    mnulogbuch = item("&Logbücher erstellen lassen"_cp, 4050, true);
    mnuklang = item("Kl&änge aktiv"_cp, 8160, true);
    mnuende = item("En&de"_cp, 2100);

    mnu4 = item("&Auswahl"_cp, 3030);
    mnuverzeichnis = item(engine::caption::verzeichnis, 4000, true);
    mnuendung = item(engine::caption::endung, 4010);
    mnumanuell = item(engine::caption::manuell, 4020);
    mnuunterverz = item(engine::caption::unterverz, 4005);

    mnu3 = item("&Manipulationen"_cp, 3020);
    mnugross = item(engine::caption::gross, 4070);
    mnuklein = item(engine::caption::klein, 4080);
    mnuanhängen = item(engine::caption::anhängen, 4090);
    mnudavor = item(engine::caption::davor, 4100);
    mnuvorhinter = item(engine::caption::vorhinter, 4110);
    mnuleerzeich = item(engine::caption::leerzeich, 4120);
    mnulösch = item(engine::caption::lösch, 4130);
    mnulänge = item(engine::caption::länge, 9060);
    mnuproperfunktion = item(engine::caption::proper, 4135);
    mnunummervorn = item(engine::caption::nummervorn, 4136);
    mnuersetzen = item(engine::caption::ersetzen, 4137);

    mnuf = item("&?"_cp, 3040);
    mnuinfo = item("&Hilfe"_cp, 7070);
    mnuueber = item("&Info"_cp, 7080);
    mnukontakt = item("&Kontakt"_cp, 9010);
}

bool Frm2::process_events() {
    view.process_events();
    return !program_ending;
}

double Frm2::rnd() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
}

void Frm2::next_colour() {
    lblfarbe.forecolor = qb_color(static_cast<int>(rnd() * 15 + 1));
}

engine::ShortenSide Frm2::shorten_side() const {
    if (mnukappvorn.checked) return engine::ShortenSide::front;
    if (mnukapphinten.checked) return engine::ShortenSide::back;
    return engine::ShortenSide::none;
}

std::string Frm2::undo_path() const {
    return journal.path();
}

void Frm2::filebox_refresh() {
    // A folder that cannot be read shows an empty list.
    (void)refresh(filebox, fs, undo_path());
}

}  // namespace ravelin::ui
