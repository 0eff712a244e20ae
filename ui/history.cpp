#include "ui/history.hpp"

#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "engine/global.hpp"
#include "host/text.hpp"
#include "host/text_reader.hpp"
#include "journal/history.hpp"
#include "ui/undo.hpp"

namespace ravelin::ui {

using namespace host::literals;

namespace {

journal::History history_of(Frm2& f) {
    return journal::History(f.fs, f.g.programmpfad, f.messages);
}

std::string without_accelerator(std::string caption) {
    std::erase(caption, '&');
    return caption;
}

// The menu item that chose the action of the run.
const MenuItem* action_item(const Frm2& f, std::string_view aktion) {
    namespace a = engine::aktion_code;
    if (aktion == a::grossbuchstaben) return &f.mnugross;
    if (aktion == a::kleinbuchstaben) return &f.mnuklein;
    if (aktion == a::leerzeichen) return &f.mnuleerzeich;
    if (aktion == a::vorsetzen) return &f.mnudavor;
    if (aktion == a::anhängen) return &f.mnuanhängen;
    if (aktion == a::vorhinter) return &f.mnuvorhinter;
    if (aktion == a::properfunktion) return &f.mnuproperfunktion;
    if (aktion == a::zahlen_vorne) return &f.mnunummervorn;
    if (aktion == a::länge8) return &f.mnulänge;
    if (aktion == a::ersetzen) return &f.mnuersetzen;
    if (aktion.starts_with(a::löschen)) return &f.mnulösch;
    return nullptr;
}

const MenuItem* mode_item(const Frm2& f, std::string_view auswahl) {
    namespace a = engine::auswahl_code;
    if (auswahl == a::verzeichnis) return &f.mnuverzeichnis;
    if (auswahl == a::endung) return &f.mnuendung;
    if (auswahl == a::manuell) return &f.mnumanuell;
    if (auswahl == a::unterverzeichnis) return &f.mnuunterverz;
    return nullptr;
}

journal::RunFacts run_facts(Frm2& f) {
    const engine::Global& g = f.g;
    journal::RunFacts facts;
    const host::LocalDateTime t = f.clock.now();
    char when[32];
    std::snprintf(when, sizeof when, "%02d.%02d.%04d %02d:%02d:%02d", t.day, t.month, t.year,
                  t.hour, t.minute, t.second);
    facts.when = when;
    const MenuItem* item = action_item(f, g.aktion);
    facts.action = item != nullptr ? without_accelerator(item->caption) : g.aktion;
    namespace a = engine::aktion_code;
    if (g.aktion == a::vorsetzen || g.aktion == a::vorhinter) facts.texts = g.zeichen_davor;
    if (g.aktion == a::anhängen || g.aktion == a::vorhinter)
        facts.texts += (facts.texts.empty() ? "" : " / ") + g.zeichen_dahinter;
    if (g.aktion.starts_with(a::löschen)) facts.texts = g.zeichen_loesch;
    if (g.aktion == a::ersetzen)
        facts.texts = host::cat(g.ersetzen_regel.suchen, " / ", g.ersetzen_regel.durch);
    facts.folder = g.ordnerpfad;
    const MenuItem* mode = mode_item(f, g.auswahl);
    facts.mode = mode != nullptr ? without_accelerator(mode->caption) : g.auswahl;
    return facts;
}

// Where a path stands once the later renames are applied: exactly, or through a folder of it
// that a later record renamed.
std::string traced(const std::unordered_map<std::string, std::string>& later,
                   const std::string& path) {
    if (const auto it = later.find(path); it != later.end()) return it->second;
    for (std::size_t slash = path.rfind(host::kSeparator); slash != std::string::npos && slash > 0;
         slash = path.rfind(host::kSeparator, slash - 1)) {
        if (const auto it = later.find(path.substr(0, slash)); it != later.end())
            return it->second + path.substr(slash);
    }
    return path;
}

bool stands_there(host::FileSystem& fs, const std::string& path) {
    const std::size_t slash = path.rfind(host::kSeparator);
    if (slash == std::string::npos) return false;
    const host::Result<std::string> found = fs.find(path, /*include_hidden=*/true);
    return found.ok() && found.value == std::string_view(path).substr(slash + 1);
}

}  // namespace

void history_move_in(Frm2& f) {
    journal::History h = history_of(f);
    std::string undo_gefunden;
    (void)h.move_in(run_facts(f), undo_gefunden);
}

void history_before_restore(Frm2& f) {
    history_of(f).bring_back_newest();
}

bool history_after_restore(Frm2& f) {
    journal::History h = history_of(f);
    h.settle();
    return h.holds_run();
}

bool history_holds_run(Frm2& f) {
    return history_of(f).holds_run();
}

HistoryWindow::HistoryWindow() {
    caption = "Verlauf"_cp;
    lblhinweis.caption = host::cat(
        "Ob die Dateien noch ihre neuen Namen tragen, wird beim Öffnen geprüft; bei "
        "Läufen mit mehr als "_cp,
        std::to_string(kNamesSample), " Dateien an einer Stichprobe."_cp);
    cmdbishierhin.caption = "&bis hierhin zurücknehmen"_cp;
    cmdbishierhin.enabled = false;
    cmdschliessen.caption = "&Schließen"_cp;
    help = kHistoryHelpTopic;
}

void verlauf_Load(Frm2& f, HistoryWindow& w) {
    journal::History h = history_of(f);
    const std::vector<journal::HistoryEntry> all = h.entries();
    w.rows.clear();
    // Newest first: each record is checked where the later renames have moved its file.
    std::unordered_map<std::string, std::string> later;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        HistoryRow row;
        row.number = it->number;
        if (const host::Result<journal::RunFacts> read = h.read_facts(*it); read.ok()) {
            const journal::RunFacts& facts = read.value;
            row.when = facts.when;
            row.action = facts.texts.empty()
                             ? facts.action
                             : host::cat(facts.action, " \x84", facts.texts, "\x93");
            row.folder = facts.folder;
        } else {
            row.facts_readable = false;
            row.when = "?";
            row.action = "(Angaben nicht lesbar)"_cp;
        }
        const std::string path = h.journal_path(*it, all);
        host::Result<std::string> bytes;
        if (it->set_aside()) {
            row.journal_readable = false;
            row.files = "?";
            row.names = "(Journal nicht lesbar)"_cp;
        } else if (path.empty()) {
            row.files = "0";
            row.names = "-";
        } else if (bytes = f.fs.read_text(path); !bytes.ok()) {
            row.journal_readable = false;
            row.files = "?";
            row.names = "(Journal nicht lesbar)"_cp;
        } else {
            std::vector<std::pair<std::string, std::string>> records;
            host::TextReader reader(std::move(bytes.value));
            while (!reader.at_end()) {
                std::pair<std::string, std::string> r;
                (void)reader.read_line(r.first);
                if (reader.read_line(r.second) != host::err::ok) break;
                records.push_back(std::move(r));
            }
            const std::size_t n = records.size();
            const std::size_t step = n > kNamesSample ? (n + kNamesSample - 1) / kNamesSample : 1;
            std::size_t checked = 0;
            std::size_t moved = 0;
            for (std::size_t i = n; i-- > 0;) {
                const std::string now = traced(later, records[i].second);
                if (i % step == 0) {
                    ++checked;
                    if (!stands_there(f.fs, now)) ++moved;
                }
                later[records[i].first] = now;
            }
            row.files = std::to_string(n);
            if (n == 0)
                row.names = "-";
            else if (moved == 0)
                row.names = step > 1 ? "ja (Stichprobe)"_cp : "ja";
            else
                row.names = host::cat(std::to_string(moved), " von ", std::to_string(checked),
                                      step > 1 ? " (Stichprobe) " : " ", "geändert"_cp);
        }
        w.rows.push_back(std::move(row));
    }
    if (w.selected >= static_cast<int>(w.rows.size())) w.selected = -1;
    w.cmdbishierhin.enabled = w.selected >= 0;
}

void lstverlauf_Click(HistoryWindow& w, int row) {
    w.selected = row >= 0 && row < static_cast<int>(w.rows.size()) ? row : -1;
    w.cmdbishierhin.enabled = w.selected >= 0;
}

void cmdbishierhin_Click(Frm2& f, HistoryWindow& w) {
    if (w.selected < 0 || w.selected >= static_cast<int>(w.rows.size())) return;
    const uint32_t target = w.rows[static_cast<std::size_t>(w.selected)].number;
    std::vector<std::string> listed;
    journal::History h = history_of(f);
    const auto newest = [&h] {
        const std::vector<journal::HistoryEntry> all = h.entries();
        const journal::HistoryEntry* top = journal::newest_undoable(all);
        return top == nullptr ? uint32_t{0} : top->number;
    };
    for (uint32_t before = newest(); before != 0 && before >= target; before = newest()) {
        mnuundo_Click(f);
        listed.insert(listed.end(), f.listfehler.items.begin(), f.listfehler.items.end());
        if (newest() < before) continue;
        // A journal that cannot be read is set aside, and the runs before it go on; any other
        // restore that could not finish keeps its run the newest, and the rest waits for it.
        if (h.undo_log_present() && !f.fs.read_text(h.undo_log_path()).ok()) {
            h.set_aside_newest();
            if (newest() < before) continue;
        }
        break;
    }
    f.listfehler.items = std::move(listed);
    w.selected = -1;
    verlauf_Load(f, w);
}

}  // namespace ravelin::ui
