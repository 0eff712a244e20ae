#include "journal/logbook.hpp"

#include <cstdio>

namespace ravelin::journal {

using engine::MsgButtons;
using engine::MsgIcon;

namespace {

// Nothing in the program reads a logbook back; a TAB between the fields keeps the columns
// apart for the eye and for any spreadsheet the user opens it with.
constexpr std::string_view kTrenner = "\t";
constexpr std::string_view kZeilenende = "\r\n";

constexpr std::string_view kKeinZugriff = "Kein Zugriff auf Datenträger möglich!"_cp;
constexpr std::string_view kKopfzeile =
    "[Auflistung der veränderten Dateien mit den Originaldateinamen]"_cp;

// The eight logbooks that every entry makes sure of; "länge8.log" gets no entries, so only
// the start-up creates it.
constexpr std::array<std::string_view, 8> kPrüfen = {
    logbuch::leerzeichen, logbuch::davor,  logbuch::angehängt,        logbuch::löschen,
    logbuch::vornhinten,  logbuch::normal, logbuch::unterverzeichnis, logbuch::zahldavor,
};

// The order in which "alle" deletes them.
constexpr std::array<std::string_view, 9> kAlleLöschen = {
    logbuch::angehängt,        logbuch::davor,      logbuch::leerzeichen,
    logbuch::löschen,          logbuch::vornhinten, logbuch::normal,
    logbuch::unterverzeichnis, logbuch::zahldavor,  logbuch::länge8,
};

void meldung(ui::Frm2& f, std::string_view text) {
    (void)f.view.message_box(std::string(text), MsgButtons::ok, MsgIcon::none, "");
}

// One line of a logbook: the four fields, then CR LF.
std::string zeile(std::string_view a, std::string_view b, std::string_view c, std::string_view d) {
    return host::cat(a, kTrenner, b, kTrenner, c, kTrenner, d, kZeilenende);
}

void log_schreiben_fehler(ui::Frm2& f, host::Error e, const std::string& logbuch) {
    if (e == host::err::device_unavailable) return meldung(f, kKeinZugriff);
    meldung(f, host::cat("Fehler bei der Erstellung des Logbuches "_cp, logbuch));
}

// Deletes one logbook, if the program's folder holds it under any mix of capitals.
void logbuch_löschen(ui::Frm2& f, std::string_view logbuch) {
    std::string gefunden;
    if (f.fs.find(f.g.programmpfad + std::string(logbuch), /*include_hidden=*/false, gefunden) !=
        host::err::ok)
        return;
    if (host::to_upper(gefunden) != host::to_upper(logbuch)) return;
    // Names are case-sensitive here: the entry that was found is the one to delete.
    // A logbook that cannot be deleted (write-protected, in use) is left as it is and nothing
    // is shown: the user asked for no confirmation either, and the shut-down runs this too,
    // where a message would only hold up leaving the program.
    (void)f.fs.remove(f.g.programmpfad + gefunden);
}

}  // namespace

namespace {

// log_neu, telling whether the logbook was made.
bool logbuch_anlegen(ui::Frm2& f, const std::string& logbuch) {
    const std::string kopf = host::cat(
        kKopfzeile, kZeilenende,
        zeile("[Datum]", "[Zeit]", "[Pfad und Originalname]", "[geändert in ........]"_cp));
    const host::Error e = f.fs.append_text(f.g.programmpfad + logbuch, kopf);
    if (e == host::err::ok) return true;
    if (e == host::err::device_unavailable)
        meldung(f, kKeinZugriff);
    else
        meldung(f, "Fehler beim Erstellen des Logbuches"_cp);
    return false;
}

// Whether the stamp of the program's folder shows that the logbooks found there last time
// are all still there: nothing was added, removed or renamed in it since.
bool unverändert_seit_prüfung(ui::Frm2& f) {
    host::FolderStamp jetzt;
    return f.logbücher_geprüft && f.fs.folder_stamp(f.g.programmpfad, jetzt) == host::err::ok &&
           jetzt.same_as(*f.logbücher_geprüft);
}

void geprüft_merken(ui::Frm2& f) {
    host::FolderStamp jetzt;
    f.logbücher_geprüft.reset();
    if (f.fs.folder_stamp(f.g.programmpfad, jetzt) == host::err::ok && jetzt.settled)
        f.logbücher_geprüft = jetzt;
}

}  // namespace

void log_neu(ui::Frm2& f, const std::string& logbuch) {
    (void)logbuch_anlegen(f, logbuch);
}

void log_schreiben(ui::Frm2& f, const std::string& logbuch, const std::string& neu) {
    auto& g = f.g;
    // The eight logbooks are made sure of before every entry; a run writes one entry per
    // file, so the folder's stamp spares the lookups while nothing in it has changed.
    if (!unverändert_seit_prüfung(f)) {
        bool alle_da = true;
        for (const std::string_view name : kPrüfen) {
            std::string gefunden;
            const host::Error e =
                f.fs.find(g.programmpfad + std::string(name), /*include_hidden=*/false, gefunden);
            if (e == host::err::ok) continue;
            if (e == host::err::file_not_found || e == host::err::path_not_found) {
                // A failure is reported; the other logbooks are still made sure of.
                alle_da = logbuch_anlegen(f, std::string(name)) && alle_da;
                continue;
            }
            // The folder cannot even be looked at: this entry is lost, the run goes on.
            f.logbücher_geprüft.reset();
            return log_schreiben_fehler(f, e, logbuch);
        }
        if (alle_da)
            geprüft_merken(f);
        else
            f.logbücher_geprüft.reset();
    }

    const host::LocalDateTime jetzt = f.clock.now();
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d", jetzt.hour, jetzt.minute);
    g.log_zeit = text;
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", jetzt.day, jetzt.month, jetzt.year);
    g.log_datum = text;

    const host::Error e =
        f.fs.append_text(g.programmpfad + logbuch, zeile(g.log_datum, g.log_zeit, g.altname, neu));
    if (e != host::err::ok) log_schreiben_fehler(f, e, logbuch);
}

void mnuallelog_Click(ui::Frm2& f) {
    for (const std::string_view name : kAlleLöschen) logbuch_löschen(f, name);
}

void mnuleerlog_Click(ui::Frm2& f) {
    logbuch_löschen(f, logbuch::leerzeichen);
}
void mnudavorlog_Click(ui::Frm2& f) {
    logbuch_löschen(f, logbuch::davor);
}
void mnuangehängtlog_Click(ui::Frm2& f) {
    logbuch_löschen(f, logbuch::angehängt);
}
void mnulöschenlog_Click(ui::Frm2& f) {
    logbuch_löschen(f, logbuch::löschen);
}
void mnuvornhintenlog_Click(ui::Frm2& f) {
    logbuch_löschen(f, logbuch::vornhinten);
}
void mnulognormal_Click(ui::Frm2& f) {
    logbuch_löschen(f, logbuch::normal);
}
void mnulogunterverz_Click(ui::Frm2& f) {
    logbuch_löschen(f, logbuch::unterverzeichnis);
}
void mnulogzahldavor_Click(ui::Frm2& f) {
    logbuch_löschen(f, logbuch::zahldavor);
}
void mnuloglänge8_Click(ui::Frm2& f) {
    logbuch_löschen(f, logbuch::länge8);
}

void mnulogautolösch_Click(ui::Frm2& f) {
    f.mnulogautolösch.checked = !f.mnulogautolösch.checked;
    f.g.log_autoloesch = f.mnulogautolösch.checked ? 1 : 0;
}

}  // namespace ravelin::journal
