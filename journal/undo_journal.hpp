#pragma once
// The undo journal: the renames of the last run as pairs of full paths, in the program's folder.
//
// A record is written before its rename is made and taken back when the rename fails, so that
// a run stopped at any point leaves a journal that names every file it renamed. A record of a
// batch whose rename is refused is marked so in place and taken back when the run ends, with
// every other such record (see run_marks.hpp for the marks a journal keeps).

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/file_system.hpp"
#include "journal/journal_count.hpp"
#include "journal/journal_error.hpp"
#include "journal/records.hpp"
#include "journal/run_marks.hpp"

namespace ravelin::journal {

// What UndoJournal::read finds: the journal's complete records, and read_error 62 when its last
// record lacks its second line or bytes that are no record follow (the complete records before
// them are there then; see journal_reading.hpp). Lines may end in CR LF or LF alone. error tells
// why the journal could not be read at all.
struct [[nodiscard]] JournalRecords {
    host::Error error = host::err::ok;
    Records records{};
    host::Error read_error = host::err::ok;
    // read_error comes from a last line cut short alone (a write the journal never finished),
    // the complete records ending at whole_end.
    bool torn_tail = false;
    uint64_t whole_end = 0;
};

// What UndoJournal::commit did: how many of the staged records the journal holds, and why it
// holds no more (error.failed is write_record then).
struct [[nodiscard]] Committed {
    std::size_t held = 0;
    JournalError error{};
};

// What UndoJournal::undo_lösch did: the name the journal was found under ("" when there was
// none), and why it could not be deleted (error.failed is delete_journal then).
struct [[nodiscard]] Deleted {
    std::string found;
    JournalError error{};
};

class UndoJournal {
  public:
    // The journal lives in program_folder (ending in the separator), until a run begins with
    // another one.
    UndoJournal(host::FileSystem& fs, std::string program_folder);

    // The folder the journal lives in, and its full path there under its own name.
    [[nodiscard]] const std::string& folder() const { return program_folder_; }
    [[nodiscard]] std::string path() const;

    // The name under which the journal is found in the program's folder, hidden files
    // included, or "" when there is none (the error is ok then).
    [[nodiscard]] host::Result<std::string> find() const;

    // A run begins, with the journal in program_folder from now on, and ends. In between, the
    // journal's file stays open once the first record is written (one write per record); the end
    // brings it to the disk and closes it, however the run ended.
    void begin_run(const std::string& program_folder);
    void end_run();

    // Appends one record. A failure (write_record) leaves the journal as it was before.
    JournalError undo_schreiben(const std::string& undoalt, const std::string& undoneu);

    // Takes back the record that undo_schreiben appended last, for a rename that then failed.
    void take_back();

    // A batch: its records are staged one by one, then written in one write and brought to the
    // disk (with the journal's name in the program's folder, when the batch makes the journal)
    // before any of the batch's renames is made. commit tells how many of the staged records
    // the journal holds: all of them, or those before the first that could not be written (with
    // the failure, write_record). A record whose rename then fails stays: the restore finds
    // its file under the old name and the new one absent, and passes over it.
    void stage(std::string_view undoalt, std::string_view undoneu);
    Committed commit();
    // Keeps the first keep records of the last batch and cuts the others back: their renames
    // have not been made (a rename that failed, and those after it, which come again in the
    // next batch). A cut that a power cut undoes leaves records the restore passes over.
    void keep_of_batch(std::size_t keep);

    // The rename of record k of the last batch (its place among the batch's records) was
    // refused: the record is marked so in place, within the journal's format, without a sync of
    // its own (the next batch's sync or the run's end brings it out), and the run's end cuts it
    // back with every other such record. False when the journal cannot mark it: the caller
    // cuts it back then as keep_of_batch does.
    [[nodiscard]] bool mark_refused(std::size_t k);

    // The group of renames of the last batch has been carried out, in folders: the journal's
    // mark says so once those folders' renames are on the disk (with a later batch's records, at
    // most every half second, or when the run ends), so that a restore knows its renames were
    // made.
    void batch_done(const std::vector<std::string>& folders);

    // Deletes the journal of the previous run; tells the name it was found under.
    Deleted undo_lösch();

    // Reads the records of the journal found under name (in the program's folder), clearing its
    // attributes first.
    JournalRecords read(const std::string& name);

    // The mark of the journal that read() read last (see run_marks.hpp).
    [[nodiscard]] const RunMarks& marks() const { return marks_read_; }

    // Deletes the journal found under name.
    [[nodiscard]] host::Error remove(const std::string& name);

    // Cuts the journal found under name back to its first size bytes: the records after them
    // are done with.
    [[nodiscard]] host::Error cut_back(const std::string& name, uint64_t size);

    // A restore of the journal found under name begins: its mark says so, brought to the disk
    // before the first rename back, so that a restore started again knows the files it
    // finds with their old names may be the ones given back already.
    void mark_restore_begun(const std::string& name);

    // Whether a record was written since the run began.
    [[nodiscard]] bool written() const { return written_; }

    // Whether the journal holds a whole record now, so that there is something to undo.
    [[nodiscard]] bool holds_record();

    // The count kept beside the journal when a run ends. count_from_empty(true): the run about
    // to begin starts without a journal (the one before has gone into the history), so that the
    // journal it leaves holds only its records; ended_count then gives their number and the
    // journal's bytes once the run has ended (none for any other run).
    void count_from_empty(bool fresh) {
        counting_ = fresh;
        ended_.reset();
    }
    [[nodiscard]] const std::optional<JournalCount>& ended_count() const { return ended_; }

  private:
    // Takes the count of a run that began without a journal, while its file is open still.
    void note_end();
    bool counting_ = false;
    std::optional<JournalCount> ended_;

    // Opens the journal for the run unless it is open; created tells whether this made it.
    struct Opening {
        host::Error error = host::err::ok;
        bool created = false;
    };
    [[nodiscard]] Opening open_file();
    // The journal's mark (undo_marks.cpp): the run's start once its first records are written,
    // which batches finished; the refused records cut back once the run ends.
    void mark_start(bool created, int64_t size_before);
    // The finished mark moves on at most every kSettleEvery while the run goes (each move costs
    // a sync of the folders renamed in and a sync of the journal's inode), and when it ends.
    void settle_finished(bool at_end = false);
    void write_mark();
    void cut_refused();
    RunMarks marks_read_;
    RunMarks run_marks_;
    bool run_marked_ = false;
    bool mark_dirty_ = false;
    bool mark_unsynced_ = false;  // a mark was set since the journal's last sync
    bool run_created_ = false;    // whether this run made the journal
    uint64_t pending_finish_ = 0;
    std::chrono::steady_clock::time_point settled_at_{};
    std::vector<std::string> pending_folders_;
    std::string batch_bytes_;  // the last batch's records as written
    std::vector<std::pair<uint64_t, uint64_t>> refused_;
    static constexpr int64_t kUnknown = -2;
    std::string record_;                    // the record being written
    std::string staged_;                    // the records of the batch, one after the other
    std::vector<std::size_t> staged_ends_;  // where each of them ends in staged_
    // The last batch committed: where the journal ended before it (-1: the batch created it),
    // where each of its records ends after that, and how many of them the journal holds.
    int64_t batch_base_ = 0;
    std::vector<std::size_t> batch_ends_;
    std::size_t batch_held_ = 0;
    static constexpr std::size_t kOneByOne = 16;
    std::size_t appended_ = 0;  // records this run has written
    bool unsynced_ = false;     // whether a record was written since the last sync

    host::FileSystem& fs_;
    std::string program_folder_;
    // Where the journal ended before its last record was appended (-1: the append created it),
    // so that the record of a rename that then failed can be taken back.
    int64_t last_start_ = kUnknown;
    bool written_ = false;
    // Records this run appended and kept: while there is one, the journal holds a record.
    int64_t kept_ = 0;
    bool last_counted_ = false;  // whether the last record appended is among them
    std::unique_ptr<host::OpenFile> file_;
};

}  // namespace ravelin::journal
