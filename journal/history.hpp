#pragma once
// The history of runs: the folder `verlauf` beside the undo journal keeps the journals of the
// runs before the newest one, so that more than the last run can be taken back.
//
// In the folder, run n (numbered from 1, eight digits) has
//   n.txt              what the window shows of it, written when the run starts.
//                      Its last line "zahl R B" (or "zahl -") is the count of its journal
//                      while that is undo.log: added when the run ends (and when the journal
//                      comes back from the history), so that a journal cut or emptied since is
//                      told apart from a whole one, and the move into the history need not
//                      read it. Without one, only the journal's bytes tell.
//   n_R_B.log          its journal once a later run has moved it in (R records, B bytes),
//   n_unlesbar.log     instead, a journal that could not be read when it was to be taken back:
//                      set aside, so that the runs before it can still be taken back.
//   n_beschaedigt.log  a damaged journal kept aside once its readable records were taken back
//                      (no run of the history any more; never deleted by the program).
// The newest run's journal is undo.log in the program's folder, exactly as without a history.
// Moving a journal in or out is one rename, so that whatever moment a kill picks, every
// journal is either undo.log or in the folder: a run without a journal there has nothing left
// to take back.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/file_system.hpp"
#include "journal/journal_count.hpp"
#include "journal/journal_error.hpp"
#include "journal/journal_reading.hpp"

namespace ravelin::journal {

// What the history window shows of a run beside its journal.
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

// What undo.log holds, read before it is trusted.
struct UndoLogCheck {
    host::Error error = host::err::ok;  // reading it
    bool present = false;
    uint32_t number = 0;  // the run it belongs to, 0 when that has no entry of its own
    std::optional<JournalCount> count;
    JournalReading reading;
    [[nodiscard]] bool whole() const { return !present || reading.whole(count); }
};

// What History::move_in did: the name undo.log was found under ("" when there was none), and
// what failed, in order: delete_journal when undo.log could not be moved (the run appends to
// the journal that stays), or sync_history for each folder whose sync after the move failed
// (the move stands, and the run goes on).
struct [[nodiscard]] MovedIn {
    std::string found;
    JournalErrors failures;
    [[nodiscard]] bool ok() const { return failures.empty(); }
};

class History {
  public:
    // program_folder is the folder of the undo journal, ending in the separator.
    History(host::FileSystem& fs, std::string program_folder, HistoryLimits limits = {});

    [[nodiscard]] std::string folder() const;         // with its separator
    [[nodiscard]] std::string undo_log_path() const;  // the newest run's journal

    // The runs, oldest first. A history folder that cannot be read holds none: undo.log alone
    // stands for a run then.
    [[nodiscard]] std::vector<HistoryEntry> entries() const;

    // Whether the folder surely holds no undo journal (not when it could not be looked at).
    [[nodiscard]] bool undo_log_absent() const;
    // Whether undo.log is there (under its exact name).
    [[nodiscard]] bool undo_log_present() const;

    // The run entry belongs to: the full path of its journal, "" when it has none.
    [[nodiscard]] std::string journal_path(const HistoryEntry& entry,
                                           const std::vector<HistoryEntry>& all) const;

    // Reads what the window shows of a run; an error when its file is missing or unreadable.
    [[nodiscard]] host::Result<RunFacts> read_facts(const HistoryEntry& entry) const;

    // A run starts: the journal of the run before (undo.log) moves into the history and the
    // new run's facts are written; then the oldest runs beyond the limits go.
    MovedIn move_in(const RunFacts& new_run);

    // Before a restore: when undo.log is missing but the newest run's journal lies in the
    // history (a kill came between the steps below), it becomes undo.log again. Failing, it
    // stays there for the next restore.
    void bring_back_newest();

    // After a restore: once undo.log is gone, the runs left without a journal at the top are
    // forgotten and the newest journal in the history becomes undo.log. A run that cannot be
    // forgotten stops it, so that no journal comes back as the journal of a later run; the
    // next restore settles again.
    void settle();

    // The newest run's journal (undo.log) cannot be read: it is set aside, and the run before
    // becomes the newest.
    void set_aside_newest();

    // Whether any run is left to take back (undo.log holding a record, or a journal in the
    // history).
    [[nodiscard]] bool holds_run() const;

    // The run that wrote undo.log has ended with the journal holding count.
    void keep_count(const JournalCount& count);
    // Reads undo.log (its records kept in the reading when asked for) and compares it with the
    // count kept for it.
    [[nodiscard]] UndoLogCheck check_undo_log(bool keep_records = false) const;
    // A damaged undo.log whose readable records are to be taken back: a copy of all its bytes
    // is kept aside in the history (its name given back), then undo.log is cut back to its
    // readable records, whose count is no longer kept. An error leaves undo.log as it was.
    [[nodiscard]] host::Result<std::string> keep_aside(const UndoLogCheck& check);
    // The count kept for undo.log, when one is.
    [[nodiscard]] std::optional<JournalCount> undo_log_count() const;
    // The name keep_aside gives a damaged journal of run number, said before it is made.
    [[nodiscard]] std::string aside_name(uint32_t number) const;

  private:
    // The runs the folder holds, without the one undo.log may stand for alone; the error of
    // reading the folder.
    [[nodiscard]] host::Result<std::vector<HistoryEntry>> entries_in_folder() const;
    // The same, none when the folder cannot be read.
    [[nodiscard]] std::vector<HistoryEntry> runs_in_folder() const;
    void prune(std::vector<HistoryEntry>& all);
    // Removes the entry's files, its journal first; the first error stops it (a file already
    // gone is no error).
    [[nodiscard]] host::Error forget(const HistoryEntry& entry);
    friend host::Error forget_undo_log_counts(host::FileSystem&, const std::string&);
    // The entry undo.log belongs to, when it is present: the newest that is not set aside,
    // unless that one has its journal here (then undo.log stands alone, as the last entry).
    // Its place in all, or all.size() when there is none.
    [[nodiscard]] static std::size_t owner_of_undo_log(const std::vector<HistoryEntry>& all);
    [[nodiscard]] std::string facts_path(uint32_t number) const;
    // The file of the history named for run number, followed by tail ("_unlesbar.log").
    [[nodiscard]] std::string path_of(uint32_t number, std::string_view tail) const;
    // The count kept in the entry's facts for its journal, and keeping one there (none: what
    // was kept holds no more).
    [[nodiscard]] std::optional<JournalCount> kept_count(const HistoryEntry& entry) const;
    [[nodiscard]] host::Error set_count(const HistoryEntry& entry,
                                        const std::optional<JournalCount>& count);

    host::FileSystem& fs_;
    std::string program_folder_;
    HistoryLimits limits_;
};

// Forgets every count kept for undo.log (it is being cut back): ok when none is left.
[[nodiscard]] host::Error forget_undo_log_counts(host::FileSystem& fs,
                                                 const std::string& program_folder);

// The newest entry that is not set aside, or null.
[[nodiscard]] const HistoryEntry* newest_undoable(const std::vector<HistoryEntry>& all);

// The facts as the file holds them, and back.
[[nodiscard]] std::string facts_text(const RunFacts& facts);
[[nodiscard]] std::optional<RunFacts> parse_facts(const std::string& text);

}  // namespace ravelin::journal
