#pragma once
// The logbooks: one growing, human-readable list of renames per kind of action, in the
// program's folder, written while logbooks are on.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/clock.hpp"
#include "host/file_system.hpp"
#include "journal/journal_error.hpp"
#include "journal/program_files.hpp"

namespace ravelin::journal {

namespace logbuch = program_files::logbuch;

class Logbooks {
  public:
    // The logbooks live in program_folder (ending in the separator), until a run begins with
    // another one.
    Logbooks(host::FileSystem& fs, std::string program_folder, host::Clock& clock);

    // The folder the logbooks live in.
    [[nodiscard]] const std::string& folder() const { return program_folder_; }

    // A run begins, with the logbooks in program_folder from now on, and ends. In between, the
    // logbook a run writes to stays open while the program's folder is seen unchanged, and its
    // entries wait for flush_entries (one write per batch of the run); the end writes what waits,
    // syncs the logbook once and closes it. Each tells what failed, in order (create_logbook,
    // write_logbook): an entry that fails is lost, the run goes on.
    void begin_run(const std::string& program_folder);
    [[nodiscard]] JournalErrors end_run();
    [[nodiscard]] JournalErrors flush_entries();

    // Creates a logbook with its two header lines.
    JournalError log_neu(const std::string& logbuch);

    // Appends one entry: date, time, the old full path and the new one. The date and the time
    // written are then in date_text() and time_text().
    [[nodiscard]] JournalErrors append_entry(const std::string& logbuch, const std::string& alt,
                                             const std::string& neu);
    [[nodiscard]] const std::string& date_text() const { return datum_; }
    [[nodiscard]] const std::string& time_text() const { return zeit_; }

    // Deletes one logbook, if the program's folder holds it under any mix of capitals; one that
    // cannot be deleted is left as it is, silently.
    void remove(std::string_view logbuch);
    // Deletes all nine.
    void remove_all();

  private:
    JournalError create(const std::string& logbuch);
    // Makes sure of the eight logbooks, each failure added to failures; false when the folder
    // cannot be looked at.
    bool make_sure_of(const std::string& logbuch, JournalErrors& failures);
    // Appends whole lines to a logbook; the logbook stays as it was when they could not be
    // written.
    JournalError write_lines(const std::string& logbuch, std::string_view lines);
    bool unchanged_since_check();
    void remember_check();

    host::FileSystem& fs_;
    std::string program_folder_;
    host::Clock& clock_;
    // The program folder's stamp when the logbooks were last all found there.
    std::optional<host::FolderStamp> all_found_;
    // The date and the time of the last entry, as written.
    host::LocalDateTime stamp_{};
    bool stamp_valid_ = false;
    std::string datum_;
    std::string zeit_;
    // The logbook kept open for the run, by name; open only within a run.
    bool in_run_ = false;
    std::string open_name_;
    std::string entry_;    // the entry being written
    std::string line_;     // the text of the line being added
    std::string pending_;  // a run's entries not yet written, all for pending_name_
    std::string pending_name_;
    std::vector<std::size_t> pending_ends_;  // where each of them ends
    bool synced_ = true;
    static constexpr std::size_t kOneByOne = 16;
    std::size_t lines_in_run_ = 0;  // whether the run's lines written so far have been synced
    std::unique_ptr<host::OpenFile> open_;
};

}  // namespace ravelin::journal
