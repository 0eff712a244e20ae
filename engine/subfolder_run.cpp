#include "engine/subfolder_run.hpp"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/rules.hpp"
#include "host/patterns.hpp"
#include "host/text_reader.hpp"
#include "journal/logbook.hpp"
#include "journal/undo_journal.hpp"
#include "ui/browser.hpp"

namespace ravelin::engine {

using namespace host::literals;

namespace {

constexpr std::size_t kMaxKette = 10;

bool ist_kettenaktion(std::string_view aktion) {
    return aktion == aktion_code::zahlen_vorne || aktion == aktion_code::länge8;
}

void mit_trenner(std::string& pfad) {
    if (pfad.empty() || pfad.back() != host::kSeparator) pfad += host::kSeparator;
}

// The program's folder may lie inside the tree: the files the program itself writes there are
// never renamed, or the journal and the logbooks would be lost to the run that fills them.
class Programmordner {
  public:
    explicit Programmordner(ui::Frm2& f) : f_(f) {
        gefunden_ = f.fs.folder_stamp(f.g.programmpfad, stempel_) == host::err::ok;
    }

    [[nodiscard]] bool ist(const host::FolderStamp& s) const {
        return gefunden_ && s.device == stempel_.device && s.inode == stempel_.inode;
    }
    [[nodiscard]] bool ist(const std::string& ordner) const {
        host::FolderStamp s;
        return f_.fs.folder_stamp(ordner, s) == host::err::ok && ist(s);
    }

    [[nodiscard]] bool eigene_datei(std::string_view name) const {
        if (host::equal_ignoring_case(name, "undo.log")) return true;
        if (host::equal_ignoring_case(name, "gestartet.ktr")) return true;
        if (host::equal_ignoring_case(name, host::cat(f_.g.programmname, ".ini"))) return true;
        return std::any_of(journal::logbuch::all.begin(), journal::logbuch::all.end(),
                           [&](std::string_view l) { return host::equal_ignoring_case(name, l); });
    }

  private:
    ui::Frm2& f_;
    host::FolderStamp stempel_;
    bool gefunden_ = false;
};

// Renames one folder of the tree to another spelling; a failure is ignored and a root has no
// name to change. Folder renames are recorded nowhere.
void ordner_umbenennen(ui::Frm2& f, const std::string& neu) {
    if (f.aktueller_ordner.empty() || neu.empty()) return;
    (void)f.fs.rename(f.aktueller_ordner, neu);
}

struct Walk {
    ui::Frm2& f;
    const Programmordner& programm;
    const std::string& mask;
    // The folders walked so far: a link back up the tree is not followed a second time.
    std::set<std::pair<uint64_t, uint64_t>> gesehen;
};

// The target of one file by a walk action, or "" when the file is left alone.
std::string ziel_im_walk(ui::Frm2& f, const std::string& directory, const std::string& name) {
    Global& g = f.g;
    const std::string_view a = g.aktion;
    if (a == aktion_code::grossbuchstaben) return host::to_upper(directory + name);
    if (a == aktion_code::kleinbuchstaben) return host::to_lower(directory + name);
    if (a == aktion_code::properfunktion) {
        f.ordner_proper = proper_text(g, directory);
        std::string ordner = f.ordner_proper;
        ordner.pop_back();
        ordner_umbenennen(f, ordner);
        return f.ordner_proper + proper_text(g, name);
    }
    if (a == aktion_code::leerzeichen) {
        std::string out = directory;
        for (const char c : name)
            if (c != ' ') out += c;
        return out;
    }
    if (a == aktion_code::vorsetzen) return host::cat(directory, g.zeichen_davor, name);
    if (a == aktion_code::anhängen || a == aktion_code::vorhinter) {
        g.dateiendung.clear();
        NameSplit split = endung_abtrennen(name);
        g.namensteil = std::move(split.namensteil);
        g.dateiendung = std::move(split.dateiendung);
        if (g.namensteil.ends_with(g.zeichen_dahinter)) return {};
        const std::string_view davor =
            a == aktion_code::vorhinter ? std::string_view(g.zeichen_davor) : std::string_view();
        return host::cat(directory, davor, g.namensteil, g.zeichen_dahinter, g.dateiendung);
    }
    // The delete actions are not offered in this mode; anything else renames nothing.
    return {};
}

// One file by a walk action. False when the journal could not be written.
bool datei_im_walk(ui::Frm2& f, const std::string& directory, const std::string& name) {
    Global& g = f.g;
    const std::string ziel = ziel_im_walk(f, directory, name);
    if (!ziel.empty()) {
        g.altname = directory + name;
        g.undopfad_alt = g.altname;
        g.undopfad_neu = ziel;
        // Every renamed file is recorded, also one whose name stays; the record comes first,
        // so that a run stopped at any point leaves every renamed file in the journal.
        if (!journal::undo_schreiben(f, g.undopfad_alt, g.undopfad_neu)) return false;
        if (f.fs.rename(g.altname, ziel) != host::err::ok) {
            journal::undo_zurücknehmen(f);
        } else if (on(g.logbuch_an) && ziel != g.altname) {
            journal::log_schreiben(f, g.logbuchname, ziel);
        }
    }
    if (g.aktion == aktion_code::grossbuchstaben)
        ordner_umbenennen(f, host::to_upper(f.aktueller_ordner));
    else if (g.aktion == aktion_code::kleinbuchstaben)
        ordner_umbenennen(f, host::to_lower(f.aktueller_ordner));
    return true;
}

// A chain action renames nothing in the walk: it only remembers the deepest folder with a file,
// the last one met among equally deep ones.
void datei_für_kette(ui::Frm2& f, const std::string& directory) {
    Global& g = f.g;
    const auto l = static_cast<int>(directory.size());
    if (l >= g.hilfszaehler) f.tiefster_ordner = directory;
    if (l > g.hilfszaehler) g.hilfszaehler = static_cast<int16_t>(std::min(l, 32767));
}

bool walk(Walk& w, std::string directory) {
    ui::Frm2& f = w.f;
    f.g.logbuchname = std::string(journal::logbuch::unterverzeichnis);
    f.lblfarbe.visible = true;
    f.cmdstart.enabled = false;
    mit_trenner(directory);

    host::FolderStamp stempel;
    if (f.fs.folder_stamp(directory, stempel) != host::err::ok) return true;
    if (!w.gesehen.emplace(stempel.device, stempel.inode).second) return true;
    // The whole listing is read before anything in it is renamed, so no file is met twice.
    std::vector<host::DirEntry> einträge;
    if (f.fs.list(directory, einträge) != host::err::ok) return true;
    const bool im_programmordner = w.programm.ist(stempel);
    const bool kette = ist_kettenaktion(f.g.aktion);
    for (const host::DirEntry& e : einträge) {
        if (!f.ereignisse()) return false;  // the program is ending
        f.farbe_wechseln();
        if (!host::matches_pattern(e.name, w.mask)) continue;
        // A name the journal could not hold is never renamed, nor a path built through it; the
        // walk reports nothing.
        if (!e.renamable) continue;
        if (e.is_folder) {
            if (!walk(w, directory + e.name)) return false;
            continue;
        }
        if (im_programmordner && w.programm.eigene_datei(e.name)) continue;
        f.aktueller_ordner = directory.substr(0, directory.size() - 1);
        if (kette) {
            datei_für_kette(f, directory);
            continue;
        }
        if (!datei_im_walk(f, directory, e.name)) return false;
    }
    return true;
}

// The chain: the browser's folder, then each folder below it on the way to tiefster_ordner.
// Returns the number of chain folders, which may exceed the ten that kettenordner holds.
int kette_bilden(ui::Frm2& f) {
    Global& g = f.g;
    f.kettenordner.fill({});
    const std::string& tief = f.tiefster_ordner;
    std::string start = g.ordnerpfad;
    mit_trenner(start);
    if (tief.empty() || !tief.starts_with(start)) return 0;
    int anzahl = 0;
    const auto hinzu = [&](std::size_t länge) {
        if (anzahl < static_cast<int>(kMaxKette)) f.kettenordner[anzahl] = tief.substr(0, länge);
        ++anzahl;
    };
    hinzu(start.size());
    for (std::size_t i = start.size(); i < tief.size(); ++i)
        if (tief[i] == host::kSeparator) hinzu(i + 1);
    g.anzahl_geaendert = static_cast<int16_t>(anzahl);
    return anzahl;
}

// The entries of the file list a pass works on: the program's own files stay out of it.
std::vector<ui::FileListEntry> dateien_der_liste(ui::Frm2& f, const Programmordner& programm) {
    std::vector<ui::FileListEntry> out;
    const bool im_programmordner = programm.ist(f.g.ordnerpfad);
    const std::size_t n = std::min<std::size_t>(f.filebox.entries.size(), 32767);
    for (std::size_t i = 0; i < n; ++i) {
        const ui::FileListEntry& e = f.filebox.entries[i];
        if (im_programmordner && programm.eigene_datei(e.name)) continue;
        out.push_back(e);
    }
    return out;
}

// Moves the browser to each chain folder and adds up the files its list shows.
int16_t dateien_zählen(ui::Frm2& f, std::size_t ordner, const Programmordner& programm) {
    int summe = 0;
    for (std::size_t k = 0; k < ordner; ++k) {
        if (ui::set_dir1_path(f, f.kettenordner[k]) != host::err::ok) continue;
        summe += static_cast<int>(dateien_der_liste(f, programm).size());
    }
    return static_cast<int16_t>(std::min(summe, 32767));
}

void kette_zu_lang(ui::Frm2& f, std::string_view folge) {
    (void)f.view.message_box(
        host::cat("Die Kette der Unterverzeichnisse ist länger als 10 Ordner.\r"_cp, folge),
        MsgButtons::ok, MsgIcon::information, std::string("Hinweis"_cp));
}

// The outcome of one pass rename: done, or failed (the journal record taken back), or the
// journal could not be written.
enum class Umbenannt : uint8_t { ja, nein, journal_voll };

Umbenannt pass_umbenennen(ui::Frm2& f, const ui::FileListEntry& e, const std::string& neu) {
    Global& g = f.g;
    if (!e.renamable) return Umbenannt::nein;
    if (!journal::undo_schreiben(f, g.altname, neu)) return Umbenannt::journal_voll;
    if (f.fs.rename(g.altname, neu) != host::err::ok) {
        journal::undo_zurücknehmen(f);
        return Umbenannt::nein;
    }
    return Umbenannt::ja;
}

}  // namespace

bool GetAllFiles(ui::Frm2& f, std::string& directory, const std::string& mask) {
    mit_trenner(directory);
    const Programmordner programm(f);
    Walk w{f, programm, mask, {}};
    return walk(w, directory);
}

void alter_ordner(ui::Frm2& f) {
    Global& g = f.g;
    const auto hinweis = [&] {
        (void)f.view.message_box(std::string("Klicken Sie zur Aktualisierung der Verzeichnisnamen\r"
                                             "bitte auf die/den übergeordneten Ordner"_cp),
                                 MsgButtons::ok, MsgIcon::information, std::string("Hinweis"_cp));
    };
    std::string gefunden;
    const host::Error e = f.fs.find(f.undo_pfad(), /*include_hidden=*/true, gefunden);
    if (e != host::err::ok && e != host::err::file_not_found && e != host::err::path_not_found)
        return hinweis();
    g.undo_gefunden = e == host::err::ok ? gefunden : std::string();

    std::string bester;
    if (host::to_upper(g.undo_gefunden) == "UNDO.LOG") {
        const std::string pfad = g.programmpfad + g.undo_gefunden;
        std::string bytes;
        host::Error fehler = f.fs.set_attributes(pfad, {});
        if (fehler == host::err::ok) fehler = f.fs.read_text(pfad, bytes);
        if (fehler != host::err::ok) return hinweis();
        f.view.process_events();
        host::TextReader reader(std::move(bytes));
        while (!reader.at_end()) {
            (void)reader.read_line(g.undopfad_alt);
            if (reader.read_line(g.undopfad_neu) != host::err::ok) return hinweis();
            // Among equally long new paths the first one wins.
            if (g.undopfad_neu.find(host::kSeparator) != std::string::npos &&
                g.undopfad_neu.size() > bester.size())
                bester = g.undopfad_neu;
        }
    }
    const std::size_t p = bester.rfind(host::kSeparator);
    f.proper_ziel = p == std::string::npos ? std::string() : bester.substr(0, p + 1);
}

void unter_nummer(ui::Frm2& f) {
    Global& g = f.g;
    f.laufnummer = 0;
    g.anzahl_geaendert = 0;
    g.hilfstext.clear();
    const int kette = kette_bilden(f);
    if (kette > static_cast<int>(kMaxKette)) {
        kette_zu_lang(f, "Es wurde nichts nummeriert."_cp);
        return;
    }
    const Programmordner programm(f);
    const auto ordner = static_cast<std::size_t>(kette);
    g.hilfszaehler = dateien_zählen(f, ordner, programm);
    const double summe = static_cast<double>(g.hilfszaehler) + g.startzahl;

    for (std::size_t k = 0; k < ordner; ++k) {
        const std::string& kettenordner = f.kettenordner[k];
        if (ui::set_dir1_path(f, kettenordner) != host::err::ok) continue;
        for (const ui::FileListEntry& e : dateien_der_liste(f, programm)) {
            ++f.laufnummer;
            if (!f.ereignisse()) return;  // the program is ending
            f.farbe_wechseln();
            g.altname = kettenordner + e.name;
            const std::string neu =
                host::cat(kettenordner, nummer_text(f.laufnummer + g.startzahl - 1, summe), e.name);
            const Umbenannt u = pass_umbenennen(f, e, neu);
            if (u == Umbenannt::journal_voll) return;
            if (u == Umbenannt::nein) {
                // The first failure ends the pass; what is numbered stays numbered.
                f.listfehler.items.push_back(e.name);
                return;
            }
            g.logbuchname = std::string(journal::logbuch::unterverzeichnis);
            if (on(g.logbuch_an)) journal::log_schreiben(f, g.logbuchname, neu);
        }
    }
}

void unter_kapp(ui::Frm2& f) {
    Global& g = f.g;
    int16_t gekürzt = 0;
    g.anzahl_geaendert = 0;
    g.hilfstext.clear();
    const int kette = kette_bilden(f);
    const auto ordner = std::min<std::size_t>(static_cast<std::size_t>(kette), kMaxKette);
    const Programmordner programm(f);
    g.hilfszaehler = dateien_zählen(f, ordner, programm);
    f.Label4.visible = true;
    f.lblgesamt.visible = true;
    f.lblgesamt.caption = std::to_string(g.hilfszaehler);

    const bool vorne = f.mnukappvorn.checked;
    const bool hinten = f.mnukapphinten.checked;
    bool journal_voll = false;
    for (std::size_t k = 0; k < ordner && !journal_voll; ++k) {
        if (ui::set_dir1_path(f, f.kettenordner[k]) != host::err::ok) continue;
        f.filebox_refresh();
        for (const ui::FileListEntry& e : dateien_der_liste(f, programm)) {
            if (!f.ereignisse()) return;  // the program is ending
            f.farbe_wechseln();
            NameSplit split = endung_abtrennen(e.name);
            g.namensteil = std::move(split.namensteil);
            g.dateiendung = std::move(split.dateiendung);
            g.hilfstext = g.namensteil;
            g.altname = g.ordnerpfad + e.name;
            if (vorne && g.namensteil.size() > 8) g.namensteil.erase(0, g.namensteil.size() - 8);
            if (hinten && g.namensteil.size() > 8) g.namensteil.resize(8);
            const std::string neu = host::cat(g.ordnerpfad, g.namensteil, g.dateiendung);
            if (neu == g.altname) continue;
            const Umbenannt u = pass_umbenennen(f, e, neu);
            if (u == Umbenannt::journal_voll) {
                journal_voll = true;
                break;
            }
            if (u == Umbenannt::nein) {
                // The name the file was to get is listed: that is the one already taken.
                f.listfehler.items.push_back(g.namensteil + g.dateiendung);
                continue;
            }
            ++gekürzt;
        }
    }
    f.xvony.caption = std::to_string(gekürzt);
    if (kette > static_cast<int>(kMaxKette))
        kette_zu_lang(f, "Nur die ersten 10 Ordner wurden gekürzt."_cp);
}

void unterverzeichnis_lauf(ui::Frm2& f) {
    Global& g = f.g;
    f.view.set_busy_pointer(true);
    if (ist_kettenaktion(g.aktion)) {
        g.anzahl_geaendert = 0;
        g.listenpos = 0;
        g.hilfszaehler = 0;
        f.tiefster_ordner.clear();
    }
    std::string start = f.Dir1.path.empty() ? g.ordnerpfad : f.Dir1.path;
    (void)GetAllFiles(f, start, "*.*");
    f.lblfarbe.visible = false;
    f.view.set_busy_pointer(false);

    const std::string_view a = g.aktion;
    std::string zielordner = g.ordnerpfad;
    if (a == aktion_code::grossbuchstaben) {
        zielordner = host::to_upper(g.ordnerpfad);
    } else if (a == aktion_code::kleinbuchstaben) {
        zielordner = host::to_lower(g.ordnerpfad);
    } else if (a == aktion_code::zahlen_vorne) {
        unter_nummer(f);
        zielordner = g.ordnerpfad;
    } else if (a == aktion_code::länge8) {
        unter_kapp(f);
        zielordner = g.ordnerpfad;
    } else if (a == aktion_code::properfunktion) {
        alter_ordner(f);
        zielordner = f.proper_ziel;
        mit_trenner(zielordner);
    }

    // Through the drive's root, so that the folder list is read afresh, to the folder to end at.
    const std::string wurzel =
        f.Drive1.drive.empty() ? std::string(1, host::kSeparator) : f.Drive1.drive;
    if (ui::set_dir1_path(f, wurzel) != host::err::ok ||
        ui::set_dir1_path(f, zielordner) != host::err::ok)
        f.listfehler.items.push_back(g.altname);
    f.filebox_refresh();
    if (on(g.klang_an)) klang_spielen(f.view, host::cat(g.datenpfad, "fertig.wav"), SND_FILENAME);
}

}  // namespace ravelin::engine
