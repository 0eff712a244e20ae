#include "engine/folder_run.hpp"

#include <algorithm>
#include <string>

#include "engine/rules.hpp"
#include "engine/subfolder_run.hpp"
#include "journal/logbook.hpp"
#include "journal/undo_journal.hpp"

namespace ravelin::engine {

using namespace host::literals;

namespace {

// Positions and counters are 16-bit: a run walks at most this many list items.
constexpr int kMaxItems = 32767;

void klang(ui::Frm2& f, std::string_view datei) {
    if (on(f.g.klang_an)) klang_spielen(f.view, host::cat(f.g.datenpfad, datei), SND_FILENAME);
}

bool hat_regel(std::string_view aktion) {
    return std::find(aktion_code::all.begin(), aktion_code::all.end(), aktion) !=
           aktion_code::all.end();
}

void nicht_bearbeitet(ui::Frm2& f, const std::string& name) {
    f.listfehler.items.push_back(name);
}

// Walks the list and renames the selected files. A journal that cannot be written ends the
// walk: a rename after that point could not be undone.
void ordner_lauf(ui::Frm2& f) {
    Global& g = f.g;
    const ActionParams params = action_params(g, f.shorten_side());
    const std::string_view logbuch = logbuch_der_aktion(g.aktion);
    const bool ist_proper = g.aktion == aktion_code::properfunktion;
    const bool ist_leerzeichen = g.aktion == aktion_code::leerzeichen;
    const int16_t anzahl = f.filebox.list_count();

    int pos = 0;
    for (; pos < anzahl; ++pos) {
        g.listenpos = static_cast<int16_t>(pos);
        if (!f.ereignisse()) return;  // the program is ending
        f.farbe_wechseln();
        if (ist_leerzeichen) g.zwischenname.clear();
        // The list is read afresh for every item; it stays as it was while the run works.
        if (pos >= static_cast<int>(f.filebox.entries.size())) break;
        const ui::FileListEntry& eintrag = f.filebox.entries[pos];
        if (!eintrag.selected) continue;
        if (!eintrag.renamable) {
            // The journal could not hold this name, so it is never renamed.
            nicht_bearbeitet(f, eintrag.name);
            continue;
        }
        g.altname = eintrag.name;
        const RuleResult r =
            apply_rule(g.aktion, {g.altname, g.ordnerpfad, g.listenpos, anzahl}, params);
        g.altname = g.ordnerpfad + g.altname;
        if (r.outcome == Outcome::skip) continue;
        if (r.outcome != Outcome::rename) {
            nicht_bearbeitet(f, eintrag.name);
            continue;
        }
        const std::string neu = ist_proper ? r.new_name : g.ordnerpfad + r.new_name;
        const bool geaendert = neu != g.altname;
        // The record is written before the rename, so that no renamed file can be missing
        // from the journal, whenever the run may be stopped.
        if (geaendert && !journal::undo_schreiben(f, g.altname, neu)) return;
        if (f.fs.rename(g.altname, neu) != host::err::ok) {
            if (geaendert) journal::undo_zurücknehmen(f);
            nicht_bearbeitet(f, eintrag.name);
            continue;
        }
        if (!geaendert) continue;
        ++g.anzahl_geaendert;
        if (!logbuch.empty() && on(g.logbuch_an) && (!ist_leerzeichen || r.treffer)) {
            g.logbuchname = std::string(logbuch);
            journal::log_schreiben(f, g.logbuchname, neu);
        }
    }
    // Items beyond what a 16-bit position reaches are listed, never renamed.
    for (std::size_t i = kMaxItems; i < f.filebox.entries.size(); ++i)
        if (f.filebox.entries[i].selected) nicht_bearbeitet(f, f.filebox.entries[i].name);
}

}  // namespace

std::string_view logbuch_der_aktion(std::string_view aktion) {
    namespace a = aktion_code;
    namespace l = journal::logbuch;
    if (aktion == a::leerzeichen) return l::leerzeichen;
    if (aktion == a::vorsetzen) return l::davor;
    if (aktion == a::anhängen) return l::angehängt;
    if (aktion == a::vorhinter) return l::vornhinten;
    if (aktion == a::löschalles || aktion == a::löscheinsvorne || aktion == a::löscheinshinten ||
        aktion == a::löschvornhinten)
        return l::löschen;
    if (aktion == a::properfunktion) return l::normal;
    if (aktion == a::zahlen_vorne) return l::zahldavor;
    return {};
}

void cmdstart_Click(ui::Frm2& f) {
    Global& g = f.g;
    // A. Every mode.
    g.keine_warnung = 0;
    journal::undo_lösch(f);
    f.listfehler.items.clear();
    f.xvony.caption.clear();
    klang(f, "start.wav");
    if (g.auswahl == auswahl_code::unterverzeichnis) {
        unterverzeichnis_lauf(f);
        return;
    }

    // B. The folder run.
    f.cmdstart.enabled = false;
    f.view.set_busy_pointer(true);
    f.lblfarbe.visible = true;
    g.anzahl_geaendert = 0;
    f.listfehler.items.clear();
    if (hat_regel(g.aktion)) {
        ordner_lauf(f);
    } else {
        (void)f.view.message_box(
            host::cat("Nischt ausgewählt oder ...\rFehler im Programm - peinlich, peinlich.."_cp),
            MsgButtons::ok, MsgIcon::information,
            std::string("Diese Meldung dürfte NIE erscheinen"_cp));
    }

    // D. The end of the folder run.
    f.filebox_refresh();
    f.xvony.caption = std::to_string(g.anzahl_geaendert);
    if (g.auswahl != auswahl_code::manuell) f.filebox.select_all();
    f.lblinfo.caption.clear();
    f.lblfarbe.visible = false;
    f.mnuundo.enabled = true;
    f.view.set_busy_pointer(false);
    klang(f, "fertig.wav");
}

}  // namespace ravelin::engine
