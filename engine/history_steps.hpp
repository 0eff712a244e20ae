#pragma once
// The history's steps around a run and a restore, for both front ends: a run moves the journal
// before it into the history and keeps the count of the one it leaves; a restore first checks
// the newest run's journal, which is taken back only as far as it is readable when asked for.
// Messages of the history's own failures go through the given messages.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/messages.hpp"
#include "engine/rules.hpp"
#include "host/clock.hpp"
#include "host/file_system.hpp"
#include "journal/history.hpp"
#include "journal/undo_journal.hpp"

namespace ravelin::engine {

// The program's folder and the objects the history works with.
struct HistoryPlace {
    host::FileSystem& fs;
    const std::string& program_folder;  // ending in the separator
    Messages& messages;
    [[nodiscard]] journal::History history() const { return journal::History(fs, program_folder); }
};

// What the history keeps of a run as it starts: when, the action and its texts as its menu
// names them, the folder, the selection mode.
[[nodiscard]] journal::RunFacts run_facts(std::string_view aktion, std::string_view auswahl,
                                          const ActionParams& params, const std::string& folder,
                                          const host::LocalDateTime& when);

// The start of a run: the journal of the run before goes into the history. Its end: the count
// of the journal it leaves is kept beside it.
void history_move_in(const HistoryPlace& at, journal::UndoJournal& journal,
                     const journal::RunFacts& facts);
void history_run_ended(const HistoryPlace& at, journal::UndoJournal& journal);

// The newest run's journal, brought to undo.log and checked: whether it is damaged, and what
// the user is told of it.
struct JournalDamage {
    host::Error error = host::err::ok;  // reading it
    bool damaged = false;
    uint32_t readable = 0;                 // records readable from its start
    std::optional<uint32_t> expected;      // records it should hold, when known
    std::string text;                      // which run, and how it is damaged
    std::string aside;                     // where it will be kept, "verlauf/..."
    journal::Records records;  // the readable ones, when asked for
};
[[nodiscard]] JournalDamage check_newest(const HistoryPlace& at, bool keep_records = false);
// The question before a damaged journal is taken back as far as it is readable.
[[nodiscard]] std::string keep_readable_question(const JournalDamage& damage);
// The message of a journal that could not be checked.
[[nodiscard]] std::string unread_journal_text(host::Error error);
// Makes undo.log the readable records of the damaged journal, which is kept aside; kept_as
// receives where. False when that failed (its message has been shown; undo.log is as it was).
[[nodiscard]] bool keep_readable(const HistoryPlace& at, std::string& kept_as);
// After a restore, the run before it becomes the newest: true when a run is left to take back.
[[nodiscard]] bool history_after_restore(const HistoryPlace& at);

}  // namespace ravelin::engine
