#include "engine/subfolder_run.hpp"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/own_files.hpp"
#include "engine/rules.hpp"
#include "host/patterns.hpp"
#include "journal/logbook.hpp"
#include "journal/program_files.hpp"
#include "journal/undo_journal.hpp"

namespace ravelin::engine {

using namespace host::literals;

namespace {

constexpr std::size_t kMaxChain = 10;

bool is_chain_action(std::string_view aktion) {
    return aktion == aktion_code::zahlen_vorne || aktion == aktion_code::länge8;
}

void with_separator(std::string& pfad) {
    if (pfad.empty() || pfad.back() != host::kSeparator) pfad += host::kSeparator;
}

struct Walk {
    RunContext& ctx;
    RunReport& report;
    // The program's folder may lie inside the tree: the files the program itself keeps there
    // are never renamed, or the journal and the logbooks would be lost to the run that fills
    // them.
    const OwnFiles& own;
    const std::string& mask;
    // The folders walked so far: no folder is walked twice, whatever leads to it again.
    std::set<std::pair<uint64_t, uint64_t>> seen;
    // The folders whose own name the case actions have treated.
    std::set<std::string> folders_treated;
};

std::string_view last_name(std::string_view path) {
    const std::size_t p = path.rfind(host::kSeparator);
    return p == std::string_view::npos ? path : path.substr(p + 1);
}

// Renames the folder being walked to another spelling, once per folder: a case action renames
// every folder that holds a file. The rename is recorded in the journal first, like a file's,
// so that the restore gives the folder its name back. False when the journal could not be
// written; a failed rename is otherwise ignored, and a root has no name to change.
bool rename_folder(Walk& w, const std::string& neu) {
    RunContext& ctx = w.ctx;
    const std::string& ordner = ctx.tree.aktueller_ordner;
    if (ordner.empty() || neu.empty()) return true;
    if (!w.folders_treated.insert(ordner).second) return true;
    if (last_name(ordner) == last_name(neu)) return true;
    if (!ctx.journal.undo_schreiben(ordner, neu)) {
        w.report.not_processed.push_back(ordner);
        return false;
    }
    if (ctx.fs.rename(ordner, neu) != host::err::ok) ctx.journal.take_back();
    return true;
}

// The target of one file by a walk action, or "" when the file is left alone. False in
// journal_ok when the journal could not take the rename of the folder.
std::string walk_target(Walk& w, const std::string& directory, const std::string& name,
                        bool& journal_ok) {
    RunContext& ctx = w.ctx;
    Global& g = ctx.g;
    const std::string_view a = g.aktion;
    if (a == aktion_code::grossbuchstaben) return host::to_upper(directory + name);
    if (a == aktion_code::kleinbuchstaben) return host::to_lower(directory + name);
    if (a == aktion_code::properfunktion) {
        ctx.tree.ordner_proper = proper_text(g, directory);
        std::string ordner = ctx.tree.ordner_proper;
        ordner.pop_back();
        journal_ok = rename_folder(w, ordner);
        return ctx.tree.ordner_proper + proper_text(g, name);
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
bool walk_file(Walk& w, const std::string& directory, const std::string& name) {
    RunContext& ctx = w.ctx;
    Global& g = ctx.g;
    bool journal_ok = true;
    const std::string ziel = walk_target(w, directory, name, journal_ok);
    if (!journal_ok) return false;
    if (!ziel.empty() && would_hide(name, ziel)) {
        // The new name would hide the file: it stays as it is.
        w.report.not_processed.push_back(directory + name);
    } else if (!ziel.empty()) {
        g.altname.assign(directory).append(name);
        g.undopfad_alt = g.altname;
        g.undopfad_neu = ziel;
        // Every renamed file is recorded, also one whose name stays; the record comes first,
        // so that a run stopped at any point leaves every renamed file in the journal.
        if (!ctx.journal.undo_schreiben(g.undopfad_alt, g.undopfad_neu)) {
            w.report.not_processed.push_back(g.altname);
            return false;
        }
        if (ctx.fs.rename(g.altname, ziel) != host::err::ok) {
            ctx.journal.take_back();
        } else if (on(g.logbuch_an) && ziel != g.altname) {
            log_schreiben(g, ctx.logbooks, g.logbuchname, ziel);
        }
    }
    if (g.aktion == aktion_code::grossbuchstaben)
        return rename_folder(w, host::to_upper(ctx.tree.aktueller_ordner));
    if (g.aktion == aktion_code::kleinbuchstaben)
        return rename_folder(w, host::to_lower(ctx.tree.aktueller_ordner));
    return true;
}

// A chain action renames nothing in the walk: it only remembers the deepest folder with a file,
// the last one met among equally deep ones.
void note_chain_file(RunContext& ctx, const std::string& directory) {
    Global& g = ctx.g;
    const auto l = static_cast<int>(directory.size());
    if (l >= g.hilfszaehler) ctx.tree.tiefster_ordner = directory;
    if (l > g.hilfszaehler) g.hilfszaehler = l;
}

bool walk(Walk& w, std::string directory) {
    RunContext& ctx = w.ctx;
    ctx.g.logbuchname = std::string(program_files::logbuch::unterverzeichnis);
    ctx.ports.show_busy_label(true);
    with_separator(directory);

    host::FolderStamp stamp;
    if (ctx.fs.folder_stamp(directory, stamp) != host::err::ok) return true;
    if (!w.seen.emplace(stamp.device, stamp.inode).second) return true;
    // The whole listing is read before anything in it is renamed, so no file is met twice.
    std::vector<host::DirEntry> entries;
    if (ctx.fs.list(directory, entries) != host::err::ok) return true;
    const OwnFiles::Kind folder_kind = w.own.kind(stamp);
    const bool chain = is_chain_action(ctx.g.aktion);
    for (const host::DirEntry& e : entries) {
        if (!ctx.ports.keep_responsive()) return false;  // the program is ending
        ctx.ports.next_busy_colour();
        if (!host::matches_pattern(e.name, w.mask)) continue;
        // A name the journal could not hold is never renamed, nor a path built through it; the
        // walk reports nothing.
        if (!e.renamable) continue;
        // A link is a name of its own: the walk never follows one into a folder, so nothing
        // outside the tree is reached, and a link to a folder is no folder of the tree.
        if (e.is_link && e.is_folder) continue;
        if (e.is_folder) {
            if (!walk(w, directory + e.name)) return false;
            continue;
        }
        if (w.own.is_own(folder_kind, e.name)) continue;
        ctx.tree.aktueller_ordner.assign(directory, 0, directory.size() - 1);
        if (chain) {
            note_chain_file(ctx, directory);
            continue;
        }
        if (!walk_file(w, directory, e.name)) return false;
    }
    return true;
}

// The chain: the browser's folder, then each folder below it on the way to tiefster_ordner.
// Returns the number of chain folders, which may exceed the ten that kettenordner holds.
int build_chain(RunContext& ctx) {
    Global& g = ctx.g;
    TreeState& t = ctx.tree;
    t.kettenordner.fill({});
    const std::string& tief = t.tiefster_ordner;
    std::string start = g.ordnerpfad;
    with_separator(start);
    if (tief.empty() || !tief.starts_with(start)) return 0;
    int anzahl = 0;
    const auto add = [&](std::size_t länge) {
        if (anzahl < static_cast<int>(kMaxChain)) t.kettenordner[anzahl] = tief.substr(0, länge);
        ++anzahl;
    };
    add(start.size());
    for (std::size_t i = start.size(); i < tief.size(); ++i)
        if (tief[i] == host::kSeparator) add(i + 1);
    g.anzahl_geaendert = anzahl;
    return anzahl;
}

// The entries of the file list a pass works on: the program's own files stay out of it.
std::vector<ListedFile> files_of_list(RunContext& ctx, const OwnFiles& own) {
    std::vector<ListedFile> out;
    const OwnFiles::Kind folder_kind = own.kind(ctx.g.ordnerpfad);
    const std::vector<ListedFile>& entries = ctx.ports.listed_files();
    for (const ListedFile& e : entries) {
        if (own.is_own(folder_kind, e.name)) continue;
        out.push_back(e);
    }
    return out;
}

// Moves the browser to each chain folder and adds up the files its list shows.
int32_t count_files(RunContext& ctx, std::size_t ordner, const OwnFiles& own) {
    int summe = 0;
    for (std::size_t k = 0; k < ordner; ++k) {
        if (ctx.ports.show_folder(ctx.tree.kettenordner[k]) != host::err::ok) continue;
        summe += static_cast<int32_t>(files_of_list(ctx, own).size());
    }
    return summe;
}

void chain_too_long(RunContext& ctx, std::string_view folge) {
    (void)ctx.view.message_box(
        host::cat("Die Kette der Unterverzeichnisse ist länger als 10 Ordner.\r"_cp, folge),
        MsgButtons::ok, MsgIcon::information, std::string("Hinweis"_cp));
}

// The outcome of one pass rename: done, or failed (the journal record taken back), or the
// journal could not be written.
enum class Renamed : uint8_t { yes, no, journal_full };

Renamed pass_rename(RunContext& ctx, const ListedFile& e, const std::string& neu) {
    Global& g = ctx.g;
    if (!e.renamable || would_hide(g.altname, neu)) return Renamed::no;
    if (!ctx.journal.undo_schreiben(g.altname, neu)) return Renamed::journal_full;
    if (ctx.fs.rename(g.altname, neu) != host::err::ok) {
        ctx.journal.take_back();
        return Renamed::no;
    }
    return Renamed::yes;
}

}  // namespace

bool GetAllFiles(RunContext& ctx, RunReport& report, std::string& directory,
                 const std::string& mask) {
    with_separator(directory);
    const OwnFiles own(ctx.fs, ctx.g);
    Walk w{ctx, report, own, mask, {}, {}};
    return walk(w, directory);
}

void alter_ordner(RunContext& ctx) {
    Global& g = ctx.g;
    const auto hint = [&] {
        (void)ctx.view.message_box(
            std::string("Klicken Sie zur Aktualisierung der Verzeichnisnamen\r"
                        "bitte auf die/den übergeordneten Ordner"_cp),
            MsgButtons::ok, MsgIcon::information, std::string("Hinweis"_cp));
    };
    host::Error e = host::err::ok;
    const std::string gefunden = ctx.journal.find(e);
    if (e != host::err::ok) return hint();
    g.undo_gefunden = gefunden;

    std::string bester;
    if (host::to_upper(g.undo_gefunden) == program_files::undo_journal_upper) {
        std::vector<journal::Record> records;
        host::Error read_error = host::err::ok;
        if (ctx.journal.read(g.undo_gefunden, records, read_error) != host::err::ok) return hint();
        ctx.view.process_events();
        for (const journal::Record& r : records) {
            g.undopfad_alt = r.alt;
            g.undopfad_neu = r.neu;
            // Among equally long new paths the first one wins.
            if (g.undopfad_neu.find(host::kSeparator) != std::string::npos &&
                g.undopfad_neu.size() > bester.size())
                bester = g.undopfad_neu;
        }
        if (read_error != host::err::ok) return hint();
    }
    const std::size_t p = bester.rfind(host::kSeparator);
    ctx.tree.proper_ziel = p == std::string::npos ? std::string() : bester.substr(0, p + 1);
}

void unter_nummer(RunContext& ctx, RunReport& report) {
    Global& g = ctx.g;
    TreeState& t = ctx.tree;
    t.laufnummer = 0;
    g.anzahl_geaendert = 0;
    g.hilfstext.clear();
    const int kette = build_chain(ctx);
    if (kette > static_cast<int>(kMaxChain)) {
        chain_too_long(ctx, "Es wurde nichts nummeriert."_cp);
        return;
    }
    const OwnFiles own(ctx.fs, g);
    const auto ordner = static_cast<std::size_t>(kette);
    g.hilfszaehler = count_files(ctx, ordner, own);
    const double summe = static_cast<double>(g.hilfszaehler) + g.startzahl;

    for (std::size_t k = 0; k < ordner; ++k) {
        const std::string kettenordner = t.kettenordner[k];
        if (ctx.ports.show_folder(kettenordner) != host::err::ok) continue;
        for (const ListedFile& e : files_of_list(ctx, own)) {
            ++t.laufnummer;
            if (!ctx.ports.keep_responsive()) return;  // the program is ending
            ctx.ports.next_busy_colour();
            g.altname = kettenordner + e.name;
            const std::string neu =
                host::cat(kettenordner, nummer_text(t.laufnummer + g.startzahl - 1, summe), e.name);
            const Renamed u = pass_rename(ctx, e, neu);
            if (u == Renamed::journal_full) {
                report.not_processed.push_back(e.name);
                return;
            }
            if (u == Renamed::no) {
                // The first failure ends the pass; what is numbered stays numbered.
                report.not_processed.push_back(e.name);
                return;
            }
            g.logbuchname = std::string(program_files::logbuch::unterverzeichnis);
            if (on(g.logbuch_an)) log_schreiben(g, ctx.logbooks, g.logbuchname, neu);
        }
    }
}

void unter_kapp(RunContext& ctx, RunReport& report) {
    Global& g = ctx.g;
    int32_t gekürzt = 0;
    g.anzahl_geaendert = 0;
    g.hilfstext.clear();
    const int kette = build_chain(ctx);
    const auto ordner = std::min<std::size_t>(static_cast<std::size_t>(kette), kMaxChain);
    const OwnFiles own(ctx.fs, g);
    g.hilfszaehler = count_files(ctx, ordner, own);
    report.show_total = true;
    report.total = g.hilfszaehler;

    const bool vorne = ctx.side == ShortenSide::vorne;
    const bool hinten = ctx.side == ShortenSide::hinten;
    bool journal_full = false;
    for (std::size_t k = 0; k < ordner && !journal_full; ++k) {
        if (ctx.ports.show_folder(ctx.tree.kettenordner[k]) != host::err::ok) continue;
        ctx.ports.reread_list();
        for (const ListedFile& e : files_of_list(ctx, own)) {
            if (!ctx.ports.keep_responsive()) return;  // the program is ending
            ctx.ports.next_busy_colour();
            NameSplit split = endung_abtrennen(e.name);
            g.namensteil = std::move(split.namensteil);
            g.dateiendung = std::move(split.dateiendung);
            g.hilfstext = g.namensteil;
            g.altname = g.ordnerpfad + e.name;
            if (vorne && g.namensteil.size() > 8) g.namensteil.erase(0, g.namensteil.size() - 8);
            if (hinten && g.namensteil.size() > 8) g.namensteil.resize(8);
            const std::string neu = host::cat(g.ordnerpfad, g.namensteil, g.dateiendung);
            if (neu == g.altname) continue;
            const Renamed u = pass_rename(ctx, e, neu);
            if (u == Renamed::journal_full) {
                report.not_processed.push_back(e.name);
                journal_full = true;
                break;
            }
            if (u == Renamed::no) {
                // The name the file was to get is listed: that is the one already taken.
                report.not_processed.push_back(g.namensteil + g.dateiendung);
                continue;
            }
            ++gekürzt;
        }
    }
    report.show_count = true;
    report.changed = gekürzt;
    if (kette > static_cast<int>(kMaxChain))
        chain_too_long(ctx, "Nur die ersten 10 Ordner wurden gekürzt."_cp);
}

RunReport tree_run(RunContext& ctx) {
    Global& g = ctx.g;
    RunReport report;
    const auto session = ctx.fs.open_session(ctx.start_folder);  // the tree as listed, held
    ctx.journal.begin_run();
    ctx.logbooks.begin_run();
    ctx.view.set_busy_pointer(true);
    if (is_chain_action(g.aktion)) {
        g.anzahl_geaendert = 0;
        g.listenpos = 0;
        g.hilfszaehler = 0;
        ctx.tree.tiefster_ordner.clear();
    }
    std::string start = ctx.start_folder;
    (void)GetAllFiles(ctx, report, start, "*.*");
    ctx.ports.show_busy_label(false);
    ctx.view.set_busy_pointer(false);

    const std::string_view a = g.aktion;
    std::string zielordner = g.ordnerpfad;
    if (a == aktion_code::grossbuchstaben) {
        zielordner = host::to_upper(g.ordnerpfad);
    } else if (a == aktion_code::kleinbuchstaben) {
        zielordner = host::to_lower(g.ordnerpfad);
    } else if (a == aktion_code::zahlen_vorne) {
        unter_nummer(ctx, report);
        zielordner = g.ordnerpfad;
    } else if (a == aktion_code::länge8) {
        unter_kapp(ctx, report);
        zielordner = g.ordnerpfad;
    } else if (a == aktion_code::properfunktion) {
        alter_ordner(ctx);
        // Without any record the browser ends at the root of its drive.
        zielordner = ctx.tree.proper_ziel;
        if (!zielordner.empty()) with_separator(zielordner);
    }
    ctx.logbooks.end_run();
    ctx.journal.end_run();
    report.end_folder = std::move(zielordner);
    return report;
}

}  // namespace ravelin::engine
