#include "ui/frm2.hpp"

#include "engine/menu_captions.hpp"

#include "ui/file_list.hpp"

namespace ravelin::ui {

using namespace std::string_view_literals;

namespace {

// The default leaves an item unticked, so the constructor spells out the argument for ticked ones
// only. The caption is copied, so the view need not outlive the call.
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
    filebox.tooltip = "Liste der zu bearbeitenden Dateien"sv;
    filebox.help = 2010;

    listfehler.tooltip = "nicht geänderte Dateien"sv;
    listfehler.help = 2070;
    Label1.caption = "nicht bearbeitete Dateien:"sv;
    Label2.caption = "geändert:"sv;
    Label2.help = 2050;
    xvony.caption = "0";
    xvony.tooltip = "geänderte Dateien"sv;
    xvony.help = 2050;

    Dir1.tooltip = "Ordner auswählen"sv;
    Dir1.help = 2000;
    Drive1.tooltip = "Laufwerk auswählen"sv;
    Drive1.help = 2020;
    Statuszeile.forecolor = kRed;
    Statuszeile.help = 2040;
    Label4.caption = "ausgewählt:"sv;
    Label4.help = 2060;
    lblgesamt.help = 2060;

    lblfarbe.caption = "in Arbeit.......in Arbeit.......in Arbeit.......in Arbeit......."sv;
    lblfarbe.visible = false;
    lblinfo.forecolor = kRed;
    lblinfo.tooltip = "Beispiel"sv;
    lblinfo.help = 2090;
    lblstatus.forecolor = kRed;
    lblstatus.help = 1030;

    cmdstart.caption = "&Start!"sv;
    cmdstart.help = 2080;
    cmdstart.enabled = false;  // until an action is chosen

    mnuundo = item("&Rückgängig!"sv, 3020);
    mnukappvorn = item("vorne abkürzen"sv, 9060);
    mnukapphinten = item("hinten abkürzen"sv, 9060);

    mnu44 = item("Logbücher manuell löschen"sv, 4060);
    mnuallelog = item("alle"sv, 8210);
    mnuleerlog = item("leerzeichen.log"sv, 8220);
    mnudavorlog = item("davor.log"sv, 8230);
    mnuangehängtlog = item("angehängt.log"sv, 8240);
    mnulöschenlog = item("löschen.log"sv, 8250);
    mnuvornhintenlog = item("vornhinten.log"sv, 8260);
    mnulognormal = item("normal.log"sv, 8270);
    mnulogunterverz = item("unterverzeichnis.log"sv, 8280);
    mnulogzahldavor = item("&zahldavor.log"sv, 8290);
    mnuloglänge8 = item("länge8.log"sv, 0);
    mnulogersetzen = item("ersetzen.log"sv, 8300);
    mnulogautolösch = item("Logbücher automatisch löschen"sv, 8150);

    place.width = 7020;
    place.height = 4305;
    Label3.caption = "ausgewählt:"sv;
    Label3.help = 2030;
    cmbendung.tooltip = "Endungen auswählen/ eingeben (Rücktaste=Löschen)"sv;
    cmbendung.help = 2030;
    cmbendung.visible = false;
    lblauswahl.caption = "Verzeichnis"sv;
    lblauswahl.forecolor = kRed;
    lblauswahl.help = 2030;
    lblunterverz.caption = "In dieser Auswahl keine Statistik !"sv;
    lblunterverz.forecolor = {0, 0, 255};
    lblunterverz.visible = false;
    cmdzurück.caption = "&Ende"sv;
    cmdzurück.tooltip = "Das ist das Ende"sv;
    cmdzurück.help = 2100;

    mnu1 = item("&Voreinstellungen"sv, 3000);
    mnu2 = item("Fenster&position"sv, 4030);
    mnuzentrieren = item("&zentrieren"sv, 8110, true);
    mnualtpos = item("&Position merken"sv, 8120);
    mnuwarn = item("keine &Warnmeldungen "sv, 4040);
    mnulogbuch = item("&Logbücher erstellen lassen"sv, 4050, true);
    mnuklang = item("Kl&änge aktiv"sv, 8160, true);
    mnuende = item("En&de"sv, 2100);

    mnu4 = item("&Auswahl"sv, 3030);
    mnuverzeichnis = item(engine::caption::verzeichnis, 4000, true);
    mnuendung = item(engine::caption::endung, 4010);
    mnumanuell = item(engine::caption::manuell, 4020);
    mnuunterverz = item(engine::caption::unterverz, 4005);

    mnu3 = item("&Manipulationen"sv, 3020);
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

    mnuf = item("&?"sv, 3040);
    mnuinfo = item("&Hilfe"sv, 7070);
    mnuueber = item("&Info"sv, 7080);
    mnukontakt = item("&Kontakt"sv, 9010);
}

bool Frm2::process_events() {
    view.process_events();
    // Read after the events have been processed, because a handler running among them may set the
    // flag; an earlier read would let the run go on for one more file.
    return !program_ending;
}

double Frm2::rnd() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
}

void Frm2::next_colour() {
    // rnd() stays below 1, so the cast cuts the sum to a whole number from 1 to 15: 0 gives 1, 0.5
    // gives 8.5 and so 8, 0.99 gives 15.85 and so 15.
    lblfarbe.forecolor = qb_color(static_cast<int>(rnd() * 15 + 1));
}

engine::ShortenSide Frm2::shorten_side() const {
    // Front wins if both items are ticked.
    if (mnukappvorn.checked) return engine::ShortenSide::front;
    if (mnukapphinten.checked) return engine::ShortenSide::back;
    return engine::ShortenSide::none;
}

std::string Frm2::undo_path() const {
    return journal.path();
}

// Folder and pattern come from filebox itself, so both must be set before the call. Positions in
// the list taken earlier no longer hold afterwards.
void Frm2::filebox_refresh() {
    // A folder that cannot be read shows an empty list.
    (void)refresh(filebox, fs, undo_path());
}

}  // namespace ravelin::ui
