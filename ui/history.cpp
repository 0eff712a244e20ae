/*
 * Moves runs into and out of the history, and fills the window that lists them and takes them
 * back. The run and restore functions pass the main window's file system, program folder and
 * messages to the engine, which does the work on the journals. Loading the window goes from the
 * newest run to the oldest and carries a map of later renames along, so an old record is looked up
 * under the name its file has now. Taking back repeats the ordinary undo on the newest run down to
 * the chosen one, stops early when a pass gets nowhere, and then reloads the rows.
 */
#include "ui/history.hpp"

#include <string_view>
#include <unordered_map>

#include "engine/actions.hpp"
#include "engine/global.hpp"
#include "host/text/text.hpp"
#include "journal/history.hpp"
#include "journal/journal_reading.hpp"
#include "ui/undo.hpp"

namespace ravelin::ui {

using namespace std::string_view_literals;

namespace {

journal::History history_of(Frm2& f) {
    return journal::History(f.fs, f.g.programmpfad);
}

engine::HistoryPlace place_of(Frm2& f) {
    return {f.fs, f.g.programmpfad, f.messages};
}

// Where a path stands once the later renames are applied: exactly, or through a folder of it
// that a later record renamed.
std::string traced(const std::unordered_map<std::string, std::string>& later,
                   const std::string& path) {
    // The path itself is tried first; failing that, its folders from the deepest up. With / as
    // separator and /a renamed to /b, the path /a/x/f misses at /a/x, hits at /a and becomes
    // /b/x/f.
    if (const auto it = later.find(path); it != later.end()) return it->second;
    // The test for slash > 0 also keeps slash - 1 from wrapping around when the path begins with a
    // separator.
    for (std::size_t slash = path.rfind(host::kSeparator); slash != std::string::npos && slash > 0;
         slash = path.rfind(host::kSeparator, slash - 1)) {
        if (const auto it = later.find(path.substr(0, slash)); it != later.end())
            return it->second + path.substr(slash);
    }
    return path;
}

// Compares the name the folder lists with the wanted one exactly, so a file found under a
// different spelling, such as other capitals, counts as not there. A path without a separator
// gives false.
bool stands_there(host::FileSystem& fs, const std::string& path) {
    const std::size_t slash = path.rfind(host::kSeparator);
    if (slash == std::string::npos) return false;
    const host::Result<std::string> found = fs.find(path, /*include_hidden=*/true);
    return found.ok() && found.value() == std::string_view(path).substr(slash + 1);
}

}  // namespace

void history_move_in(Frm2& f) {
    const engine::Global& g = f.g;
    engine::history_move_in(
        place_of(f), f.journal,
        engine::run_facts(g.aktion, g.auswahl, engine::action_params(g, f.shorten_side()),
                          g.ordnerpfad, f.clock.now()));
}

void history_run_ended(Frm2& f) {
    engine::history_run_ended(place_of(f), f.journal);
}

// An unreadable journal gives a message and false, an undamaged one gives true without a question.
// A damaged one needs a yes, and then the result is whether its readable records could be kept.
bool history_before_restore(Frm2& f) {
    const JournalDamage damage = history_check_newest(f);
    if (damage.error != host::err::ok) {
        // Unread, it is not trusted: it stays as it is, for another try.
        f.messages.meldung(engine::unread_journal_text(damage.error));
        return false;
    }
    if (!damage.damaged) return true;
    if (f.view.message_box(engine::keep_readable_question(damage), engine::MsgButtons::yes_no,
                           engine::MsgIcon::question,
                           std::string("Rückgängig"sv)) != engine::MsgResult::yes)
        return false;
    std::string kept_as;
    return history_keep_readable(f, kept_as);
}

JournalDamage history_check_newest(Frm2& f, bool keep_records) {
    return engine::check_newest(place_of(f), keep_records);
}

bool history_keep_readable(Frm2& f, std::string& kept_as) {
    return engine::keep_readable(place_of(f), kept_as);
}

bool history_after_restore(Frm2& f) {
    return engine::history_after_restore(place_of(f));
}

bool history_holds_run(Frm2& f) {
    return history_of(f).holds_run();
}

HistoryWindow::HistoryWindow() {
    caption = "Verlauf"sv;
    hint_label.caption = host::cat(
        "Ob die Dateien noch ihre neuen Namen tragen, wird beim Öffnen geprüft; bei "
        "Läufen mit mehr als "sv,
        std::to_string(kNamesSample), " Dateien an einer Stichprobe."sv);
    take_back_button.caption = "&bis hierhin zurücknehmen"sv;
    // Taking back needs a chosen row; run_list_Click and history_window_Load enable the button
    // once there is one.
    take_back_button.enabled = false;
    close_button.caption = "&Schließen"sv;
    help = kHistoryHelpTopic;
}

void history_window_Load(Frm2& f, HistoryWindow& w) {
    journal::History h = history_of(f);
    const std::vector<journal::HistoryEntry> all = h.entries();
    w.rows.clear();
    // Newest first: each record is checked where the later renames have moved its file.
    std::unordered_map<std::string, std::string> later;
    // The order matters: if an older run renamed a to b and a newer one b to c, the newer run
    // enters b -> c first, so the older record is checked at c and enters a -> c.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        HistoryRow row;
        row.number = it->number;
        if (const host::Result<journal::RunFacts> read = h.read_facts(*it); read.ok()) {
            const journal::RunFacts& facts = read.value();
            row.when = facts.when;
            row.action = facts.texts.empty() ? facts.action
                                             : host::cat(facts.action, " „", facts.texts, "“");
            row.folder = facts.folder;
        } else {
            row.facts_readable = false;
            row.when = "?";
            row.action = "(Angaben nicht lesbar)"sv;
        }
        const std::string path = h.journal_path(*it, all);
        // Declared out here because the condition of a later branch assigns it and the last branch
        // reads it.
        host::Result<std::string> bytes;
        row.set_aside = it->set_aside();
        // Asked before the path, so a run set aside shows as unreadable and not as one without
        // files. Its renames do not enter the map.
        if (it->set_aside()) {
            row.journal_readable = false;
            row.files = "?";
            row.names = "(Journal nicht lesbar)"sv;
        } else if (path.empty()) {
            row.files = "0";
            row.names = "-";
        } else if (bytes = f.fs.read_text(path); !bytes.ok()) {
            row.journal_readable = false;
            row.files = "?";
            row.names = "(Journal nicht lesbar)"sv;
        } else {
            const journal::JournalReading reading =
                journal::read_journal(bytes.value(), /*keep_records=*/true);
            const journal::Records& records = reading.records;
            // A journal in the history is measured by its name, undo.log by its count.
            const std::optional<journal::JournalCount> count =
                !it->journal_name.empty()
                    ? std::optional<journal::JournalCount>({it->records, it->bytes})
                    : h.undo_log_count();
            const std::size_t n = records.size();
            row.records = reading.readable;
            // Rounded up, so at most kNamesSample names are looked up on disk: 200 records give
            // step 1, 201 give step 2 and 101 checks, 450 give step 3 and 150 checks.
            const std::size_t step = n > kNamesSample ? (n + kNamesSample - 1) / kNamesSample : 1;
            std::size_t checked = 0;
            std::size_t moved = 0;
            // Within a run too the last record comes first, because a later record may have
            // renamed a file or folder that an earlier one names.
            for (std::size_t i = n; i-- > 0;) {
                const std::string now = traced(later, records[i].neu);
                if (i % step == 0) {
                    ++checked;
                    if (!stands_there(f.fs, now)) ++moved;
                }
                // Entered for unsampled records as well; a gap here would send the older runs to
                // outdated paths.
                later[records[i].alt] = now;
            }
            row.files = std::to_string(n);
            if (!reading.whole(count))
                row.names =
                    count ? host::cat("(Journal beschädigt: "sv, std::to_string(n), " von ",
                                      std::to_string(count->records), " lesbar)")
                          : host::cat("(Journal beschädigt: "sv, std::to_string(n), " lesbar)");
            else if (n == 0)
                row.names = "-";
            else if (moved == 0)
                row.names = step > 1 ? "ja (Stichprobe)"sv : "ja";
            else
                row.names = host::cat(std::to_string(moved), " von ", std::to_string(checked),
                                      step > 1 ? " (Stichprobe) " : " ", "geändert"sv);
        }
        w.rows.push_back(std::move(row));
    }
    // A reload keeps the selected index while such a row still exists.
    if (w.selected >= static_cast<int>(w.rows.size())) w.selected = -1;
    w.take_back_button.enabled = w.selected >= 0;
    w.result_label.caption.clear();
}

void run_list_Click(HistoryWindow& w, int row) {
    w.selected = row >= 0 && row < static_cast<int>(w.rows.size()) ? row : -1;
    w.take_back_button.enabled = w.selected >= 0;
}

namespace {

std::string counted(uint64_t n, std::string_view one, std::string_view many) {
    return host::cat(std::to_string(n), " ", n == 1 ? one : many);
}

}  // namespace

// Sums up rows 0 to row, skipping runs set aside. Two runs with 3 and 1 readable records give "2
// Läufe mit 4 Umbenennungen zurücknehmen?". The row must not be negative: the cast would make it
// huge and count the whole list.
std::string take_back_question(const HistoryWindow& w, int row) {
    uint64_t runs = 0;
    uint64_t renames = 0;
    for (std::size_t i = 0; i <= static_cast<std::size_t>(row) && i < w.rows.size(); ++i) {
        if (w.rows[i].set_aside) continue;
        ++runs;
        renames += w.rows[i].records;
    }
    return host::cat(counted(runs, "Lauf", "Läufe"sv), " mit ",
                     counted(renames, "Umbenennung", "Umbenennungen"), " zurücknehmen?"sv);
}

void take_back_button_Click(Frm2& f, HistoryWindow& w) {
    if (w.selected < 0 || w.selected >= static_cast<int>(w.rows.size())) return;
    // The run number is kept, not the row, because the history shrinks while runs are taken back.
    const uint32_t target = w.rows[static_cast<std::size_t>(w.selected)].number;
    // Asked once, with what it comes to.
    if (f.view.message_box(take_back_question(w, w.selected), engine::MsgButtons::yes_no,
                           engine::MsgIcon::question, w.caption) != engine::MsgResult::yes)
        return;

    std::vector<std::string> listed;
    uint64_t came_back = 0;
    uint64_t not_back = 0;
    journal::History h = history_of(f);
    // Reads the history afresh at each call; 0 means that no run is left to undo. The number is
    // copied out because top points into the local list.
    const auto newest = [&h] {
        const std::vector<journal::HistoryEntry> all = h.entries();
        const journal::HistoryEntry* top = journal::newest_undoable(all);
        return top == nullptr ? uint32_t{0} : top->number;
    };
    // Another pass follows only when the newest number has dropped, so the loop cannot repeat the
    // same run forever.
    for (uint32_t before = newest(); before != 0 && before >= target; before = newest()) {
        // What the newest run's journal holds, as the restore will read it.
        h.bring_back_newest();
        // Counted before the undo, since the totals below need the state the restore started from.
        const journal::UndoLogCheck check = h.check_undo_log();
        mnuundo_Click(f);
        listed.insert(listed.end(), f.listfehler.items.begin(), f.listfehler.items.end());
        if (newest() < before) {
            // With 10 records counted, 8 readable and 1 left in the error list, 7 names came back
            // and 3 did not: the 1 left over and the 2 unreadable.
            const uint64_t left = f.listfehler.items.size();
            const uint64_t readable = check.reading.readable;
            came_back += readable > left ? readable - left : 0;
            not_back += left;
            if (check.count && check.count->records > readable)
                not_back += check.count->records - readable;
            continue;
        }
        // A journal that cannot be read is set aside, and the runs before it go on; any other
        // restore that could not finish keeps its run the newest, and the rest waits for it.
        if (h.undo_log_present() && !f.fs.read_text(h.undo_log_path()).ok()) {
            h.set_aside_newest();
            if (newest() < before) continue;
        }
        break;
    }
    // Puts the entries gathered from all passes into the list, in place of what the last undo left
    // there.
    f.listfehler.items = std::move(listed);
    // The main window counts what this restore changed.
    f.xvony.caption = std::to_string(came_back);
    // Cleared before the reload, which would otherwise keep the old index on a different run.
    w.selected = -1;
    history_window_Load(f, w);
    // Set after the reload, because history_window_Load empties this label.
    w.result_label.caption = host::cat(counted(came_back, "Name", "Namen"), " zurückbenannt, "sv,
                                       std::to_string(not_back), " nicht zurückbenannt."sv);
}

}  // namespace ravelin::ui
