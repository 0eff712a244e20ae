#include "journal/undo_journal.hpp"

#include <utility>
#include <vector>

#include "host/text.hpp"
#include "host/text_reader.hpp"

namespace ravelin::journal {

using namespace host::literals;
using engine::MsgButtons;
using engine::MsgIcon;

namespace {

constexpr std::string_view kJournalName = "undo.log";

void meldung(ui::Frm2& f, const std::string& text, MsgIcon icon = MsgIcon::none,
             const std::string& title = {}) {
    (void)f.view.message_box(text, MsgButtons::ok, icon, title);
}

// The name under which the journal is found in the program's folder, hidden files included,
// or "" when there is none.
std::string journal_finden(ui::Frm2& f, host::Error& error) {
    std::string found;
    error = f.fs.find(f.undo_pfad(), /*include_hidden=*/true, found);
    if (error == host::err::file_not_found || error == host::err::path_not_found) {
        error = host::err::ok;
        return {};
    }
    return error == host::err::ok ? found : std::string();
}

void klang(ui::Frm2& f, std::string_view datei) {
    if (engine::on(f.g.klang_an))
        engine::klang_spielen(f.view, host::cat(f.g.datenpfad, datei), engine::SND_FILENAME);
}

// A restore that cannot read its journal ends here: the journal is deleted, if it is found
// under its own name in small or in capital letters.
void wiederherstellen_abbrechen(ui::Frm2& f, host::Error error) {
    meldung(f,
            host::cat("Fehler beim Wiederherstellen.\rFehlernummer: "_cp, std::to_string(error)));
    host::Error e = host::err::ok;
    f.g.undo_gefunden = journal_finden(f, e);
    if (host::to_upper(f.g.undo_gefunden) == "UNDO.LOG") {
        if (f.g.undo_gefunden == "undo.log" || f.g.undo_gefunden == "UNDO.LOG") {
            const std::string pfad = f.g.programmpfad + f.g.undo_gefunden;
            (void)f.fs.set_attributes(pfad, {});
            e = f.fs.remove(pfad);
        }
    }
    f.lblfarbe.visible = false;
    if (e != host::err::ok)
        meldung(f, host::cat("Fehler beim "_cp, f.g.undo_gefunden, " - Löschen.\rFehlernummer: "_cp,
                             std::to_string(e)));
}

}  // namespace

bool undo_schreiben(ui::Frm2& f, const std::string& undoalt, const std::string& undoneu) {
    const std::string pfad = f.undo_pfad();
    // Until the append tells where the journal ended, there is nothing to take back.
    f.undo_ende_vorher = ui::Frm2::kUndoEndeUnbekannt;
    host::Error e =
        f.fs.append_text(pfad, host::cat(undoalt, "\r\n", undoneu, "\r\n"), &f.undo_ende_vorher);
    // A journal the append has just created is marked hidden; one that was there already
    // kept its mark, since nothing between two appends of a run clears it.
    if (e == host::err::ok && f.undo_ende_vorher == -1) {
        host::Attributes hidden;
        hidden.hidden = true;
        e = f.fs.set_attributes(pfad, hidden);
    }
    if (e != host::err::ok) {
        // A record written in part must not stay: it names no rename.
        undo_zurücknehmen(f);
        meldung(f, host::cat("Fehler im Modul 'undo_schreiben' -Fehler-Nr "_cp, std::to_string(e)));
        return false;
    }
    f.mnuundo.enabled = true;
    return true;
}

void undo_zurücknehmen(ui::Frm2& f) {
    const int64_t ende = std::exchange(f.undo_ende_vorher, ui::Frm2::kUndoEndeUnbekannt);
    if (ende == ui::Frm2::kUndoEndeUnbekannt) return;
    const std::string pfad = f.undo_pfad();
    if (ende < 0)
        (void)f.fs.remove(pfad);
    else
        (void)f.fs.truncate(pfad, static_cast<uint64_t>(ende));
}

void undo_lösch(ui::Frm2& f) {
    host::Error e = host::err::ok;
    f.g.undo_gefunden = journal_finden(f, e);
    if (e == host::err::ok && f.g.undo_gefunden == kJournalName) {
        const std::string pfad = f.undo_pfad();
        e = f.fs.set_attributes(pfad, {});
        if (e == host::err::ok) e = f.fs.remove(pfad);
    }
    if (e != host::err::ok)
        meldung(f, host::cat("Fehler beim Löschen der UNDO.LOG -Datei.\rFehlernummer: "_cp,
                             std::to_string(e)));
}

void mnuundo_Click(ui::Frm2& f) {
    auto& g = f.g;
    klang(f, "undo.wav");
    f.listfehler.items.clear();
    f.lblfarbe.visible = true;

    host::Error e = host::err::ok;
    g.undo_gefunden = journal_finden(f, e);
    if (e != host::err::ok) return wiederherstellen_abbrechen(f, e);

    bool fehlgeschlagen = false;
    if (host::to_upper(g.undo_gefunden) == "UNDO.LOG") {
        const std::string pfad = g.programmpfad + g.undo_gefunden;
        std::string bytes;
        e = f.fs.set_attributes(pfad, {});
        if (e == host::err::ok) e = f.fs.read_text(pfad, bytes);
        if (e != host::err::ok) return wiederherstellen_abbrechen(f, e);

        // The records are read first and restored from the last to the first: a later rename
        // may have taken a name that an earlier one gave up.
        std::vector<std::pair<std::string, std::string>> records;
        host::TextReader reader(std::move(bytes));
        host::Error lesefehler = host::err::ok;
        while (!reader.at_end()) {
            std::string alt, neu;
            (void)reader.read_line(alt);
            lesefehler = reader.read_line(neu);
            if (lesefehler != host::err::ok) break;
            records.emplace_back(std::move(alt), std::move(neu));
        }
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            // The program is ending: the journal stays whole, so what is not yet restored
            // still can be.
            if (!f.ereignisse()) return;
            f.farbe_wechseln();
            g.undopfad_alt = it->first;
            g.undopfad_neu = it->second;
            // The old name may have stood beside one that differs only in case.
            if (f.fs.rename(g.undopfad_neu, g.undopfad_alt, host::FileSystem::Clash::exact) !=
                host::err::ok) {
                // This file stays as it is; every other record is still restored.
                f.listfehler.font_size = 6;
                f.listfehler.items.push_back(g.undopfad_alt);
                fehlgeschlagen = true;
            }
        }
        if (lesefehler != host::err::ok) return wiederherstellen_abbrechen(f, lesefehler);

        f.filebox_refresh();
        e = f.fs.remove(pfad);
        if (e != host::err::ok) return wiederherstellen_abbrechen(f, e);
        f.filebox.select_all();
        f.lblinfo.forecolor = ui::qb_color(3);
        f.lblinfo.caption.clear();
        f.lblstatus.caption = "Aktion: WIEDERHERGESTELLT !!"_cp;
        f.cmdstart.enabled = false;
    }
    f.mnuundo.enabled = false;
    f.lblfarbe.visible = false;
    klang(f, "undo.wav");
    if (fehlgeschlagen)
        meldung(f,
                std::string(
                    "Es konnten nicht alle Dateinamen in den Originalzustand gebracht werden!"_cp),
                MsgIcon::critical, std::string("Hinweis"_cp));
}

}  // namespace ravelin::journal
