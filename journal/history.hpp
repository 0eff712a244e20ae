#pragma once
// The history of runs: the folder `verlauf` beside the undo journal keeps the journals of the
// runs before the newest one, so that more than the last run can be taken back.
//
// In the folder, run n (numbered from 1, eight digits) has
//   n.txt              what the window shows of it, written when the run starts,
//   n_R_B.log          its journal once a later run has moved it in (R records, B bytes),
//   n_unlesbar.log     instead, a journal that could not be read when it was to be taken back:
//                      set aside, so that the runs before it can still be taken back.
// The newest run's journal is undo.log in the program's folder, exactly as without a history.
// Moving a journal in or out is one rename, so that whatever moment a kill picks, every
// journal is either undo.log or in the folder: a run without a journal there has nothing left
// to take back.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/file_system.hpp"
#include "journal/messages.hpp"

namespace ravelin::journal {

// What the history window shows of a run beside its journal, in Windows-1252.
struct RunFacts {
    std::string when;    // "25.12.2026 14:03:59"
    std::string action;  // as its menu names it
    std::string texts;   // the texts the action was given, "" when none
    std::string folder;  // the folder the run started in
    std::string mode;    // the selection mode, as its menu names it
};

struct HistoryLimits {
    std::size_t runs = 50;
    uint64_t bytes = uint64_t{256} << 20;
};

// One run the history knows of.
struct HistoryEntry {
    uint32_t number = 0;
    bool has_facts = false;
    std::string journal_name;  // its journal in the history folder, "" when none is there
    uint32_t records = 0;      // of that journal
    uint64_t bytes = 0;
    std::string set_aside_name;  // its journal, set aside unread ("" when none)
    [[nodiscard]] bool set_aside() const { return !set_aside_name.empty(); }
};

class History {
  public:
    // program_folder is the folder of the undo journal, ending in the separator.
    History(host::FileSystem& fs, std::string program_folder, Messages& messages,
            HistoryLimits limits = {});

    [[nodiscard]] std::string folder() const;         // with its separator
    [[nodiscard]] std::string undo_log_path() const;  // the newest run's journal

    // The runs, oldest first; error (when given) receives the error of reading the folder, and
    // the list is empty then.
    [[nodiscard]] std::vector<HistoryEntry> entries(host::Error* error = nullptr) const;

    // Whether undo.log is there (under its exact name).
    [[nodiscard]] bool undo_log_present() const;

    // The run entry belongs to: the full path of its journal, "" when it has none.
    [[nodiscard]] std::string journal_path(const HistoryEntry& entry,
                                           const std::vector<HistoryEntry>& all) const;

    // Reads what the window shows of a run; an error when its file is missing or unreadable.
    [[nodiscard]] host::Result<RunFacts> read_facts(const HistoryEntry& entry) const;

    // A run starts: the journal of the run before (undo.log) moves into the history and the
    // new run's facts are written; then the oldest runs beyond the limits go. found receives
    // the name undo.log was found under. False when undo.log could not be moved: the message
    // has been shown then, and the run appends to the journal that stays.
    bool move_in(const RunFacts& new_run, std::string& found);

    // Before a restore: when undo.log is missing but the newest run's journal lies in the
    // history (a kill came between the steps below), it becomes undo.log again.
    void bring_back_newest();

    // After a restore: once undo.log is gone, the runs left without a journal at the top are
    // forgotten and the newest journal in the history becomes undo.log.
    void settle();

    // The newest run's journal (undo.log) cannot be read: it is set aside, and the run before
    // becomes the newest.
    void set_aside_newest();

    // Whether any run is left to take back (undo.log holding a record, or a journal in the
    // history).
    [[nodiscard]] bool holds_run() const;

  private:
    // The runs the folder holds, without the one undo.log may stand for alone.
    [[nodiscard]] std::vector<HistoryEntry> entries_in_folder(host::Error* error) const;
    void prune(std::vector<HistoryEntry>& all);
    void forget(const HistoryEntry& entry);
    // The entry undo.log belongs to, when it is present: the newest that is not set aside,
    // unless that one has its journal here (then undo.log stands alone, as the last entry).
    // Its place in all, or all.size() when there is none.
    [[nodiscard]] static std::size_t owner_of_undo_log(const std::vector<HistoryEntry>& all);
    [[nodiscard]] std::string facts_path(uint32_t number) const;

    host::FileSystem& fs_;
    std::string program_folder_;
    Messages& messages_;
    HistoryLimits limits_;
};

// The newest entry that is not set aside, or null.
[[nodiscard]] const HistoryEntry* newest_undoable(const std::vector<HistoryEntry>& all);

// The facts as the file holds them, and back.
[[nodiscard]] std::string facts_text(const RunFacts& facts);
[[nodiscard]] std::optional<RunFacts> parse_facts(const std::string& text);

}  // namespace ravelin::journal
