#pragma once
// The history of runs in the window: a run moves the journal before it into the history, a
// restore brings the run before it back as the newest, and the history window takes back the
// newest runs down to a chosen one.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/history_steps.hpp"
#include "journal/undo_journal.hpp"
#include "ui/controls.hpp"
#include "ui/frm2.hpp"

namespace ravelin::ui {

// The start of a run: the journal of the run before goes into the history. Its end: the count
// of the journal it leaves is kept beside it.
void history_move_in(Frm2& f);
void history_run_ended(Frm2& f);
// Before and after "Rückgängig!": the newest run's journal is undo.log, checked before it is
// trusted; a damaged one is taken back only as far as it is readable, when the user says so
// (false: nothing is to be taken back). After the restore, the run before it becomes the
// newest: true when a run is left to take back.
[[nodiscard]] bool history_before_restore(Frm2& f);
[[nodiscard]] bool history_after_restore(Frm2& f);

// The newest run's journal, brought to undo.log and checked (engine/history_steps.hpp).
using engine::JournalDamage;
[[nodiscard]] JournalDamage history_check_newest(Frm2& f, bool keep_records = false);
// Makes undo.log the readable records of the damaged journal, which is kept aside; kept_as
// receives where. False when that failed (its message has been shown; undo.log is as it was).
[[nodiscard]] bool history_keep_readable(Frm2& f, std::string& kept_as);
// Whether a run is left to take back, in undo.log or in the history (the start-up asks).
[[nodiscard]] bool history_holds_run(Frm2& f);

// The help topic of the history window.
inline constexpr int kHistoryHelpTopic = 3050;

// Beyond this many renames, a run's names are checked on a sample of them.
inline constexpr std::size_t kNamesSample = 200;

// One run in the window, newest first.
struct HistoryRow {
    uint32_t number = 0;
    std::string when;
    std::string action;
    std::string folder;
    std::string files;
    std::string names;  // whether its files still carry the names it gave
    bool facts_readable = true;
    bool journal_readable = true;
    bool set_aside = false;
    uint32_t records = 0;  // readable in its journal
};

struct HistoryWindow {
    std::string caption;
    std::vector<HistoryRow> rows;
    int selected = -1;
    Label hint_label;
    Label result_label;  // how the last "bis hierhin zurücknehmen" went
    CommandButton take_back_button;
    CommandButton close_button;
    int help = 0;
    HistoryWindow();
};

// The window opens: the runs are read, and their names checked.
void history_window_Load(Frm2& f, HistoryWindow& w);
void run_list_Click(HistoryWindow& w, int row);
// "bis hierhin zurücknehmen": asks once, then takes back the newest runs down to the chosen
// one, newest first, each through "Rückgängig!"; every file that could not be renamed back is
// listed, the main window counts the names that came back, and result_label says how it went.
void take_back_button_Click(Frm2& f, HistoryWindow& w);
// Its question, for the runs down to row: "n Läufe mit m Umbenennungen zurücknehmen?".
[[nodiscard]] std::string take_back_question(const HistoryWindow& w, int row);

}  // namespace ravelin::ui
