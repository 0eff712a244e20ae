#pragma once
// The history of runs in the window: a run moves the journal before it into the history, a
// restore brings the run before it back as the newest, and the history window takes back the
// newest runs down to a chosen one.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls.hpp"
#include "ui/frm2.hpp"

namespace ravelin::ui {

// The start of a run: the journal of the run before goes into the history.
void history_move_in(Frm2& f);
// Before and after "Rückgängig!": the newest run's journal is undo.log; after the restore,
// the run before it becomes the newest. True when a run is left to take back.
void history_before_restore(Frm2& f);
[[nodiscard]] bool history_after_restore(Frm2& f);
// Whether a run is left to take back, in undo.log or in the history (the start-up asks).
[[nodiscard]] bool history_holds_run(Frm2& f);

// The help topic of the history window.
inline constexpr int kHistoryHelpTopic = 3050;

// Beyond this many renames, a run's names are checked on a sample of them.
inline constexpr std::size_t kNamesSample = 200;

// One run in the window, newest first; texts in Windows-1252.
struct HistoryRow {
    uint32_t number = 0;
    std::string when;
    std::string action;
    std::string folder;
    std::string files;
    std::string names;  // whether its files still carry the names it gave
    bool facts_readable = true;
    bool journal_readable = true;
};

struct HistoryWindow {
    std::string caption;
    std::vector<HistoryRow> rows;
    int selected = -1;
    Label lblhinweis;
    CommandButton cmdbishierhin;
    CommandButton cmdschliessen;
    int help = 0;
    HistoryWindow();
};

// The window opens: the runs are read, and their names checked.
void verlauf_Load(Frm2& f, HistoryWindow& w);
void lstverlauf_Click(HistoryWindow& w, int row);
// "bis hierhin zurücknehmen": the newest runs down to the chosen one, newest first, each through
// "Rückgängig!"; every file that could not be renamed back is listed.
void cmdbishierhin_Click(Frm2& f, HistoryWindow& w);

}  // namespace ravelin::ui
