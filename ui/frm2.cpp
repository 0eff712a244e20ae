#include "ui/frm2.hpp"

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
    mnulogautolösch = item("Logbücher automatisch löschen"_cp, 8150);
}

double Frm2::rnd() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
}

void Frm2::farbe_wechseln() {
    lblfarbe.forecolor = qb_color(static_cast<int>(rnd() * 15 + 1));
}

engine::ShortenSide Frm2::shorten_side() const {
    if (mnukappvorn.checked) return engine::ShortenSide::vorne;
    if (mnukapphinten.checked) return engine::ShortenSide::hinten;
    return engine::ShortenSide::none;
}

std::string Frm2::undo_pfad() const {
    return g.programmpfad + "undo.log";
}

void Frm2::filebox_refresh() {
    // A folder that cannot be read shows an empty list.
    (void)refresh(filebox, fs, undo_pfad());
}

}  // namespace ravelin::ui
