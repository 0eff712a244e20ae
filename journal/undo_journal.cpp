#include "journal/undo_journal.hpp"

#include <utility>

#include "host/text/stored_line.hpp"
#include "host/text/text.hpp"
#include "journal/history.hpp"
#include "journal/journal_reading.hpp"
#include "journal/program_files.hpp"

namespace ravelin::journal {

UndoJournal::UndoJournal(host::FileSystem& fs, std::string program_folder)
    : fs_(fs), program_folder_(std::move(program_folder)) {}

std::string UndoJournal::path() const {
    return host::cat(program_folder_, program_files::undo_journal);
}

host::Result<std::string> UndoJournal::find() const {
    host::Result<std::string> found = fs_.find(path(), /*include_hidden=*/true);
    if (found.error == host::err::file_not_found || found.error == host::err::path_not_found)
        return {host::err::ok};
    return found;
}

void UndoJournal::begin_run(const std::string& program_folder) {
    if (program_folder != program_folder_) program_folder_ = program_folder;
    file_.reset();
    last_start_ = kUnknown;
    written_ = false;
    unsynced_ = false;
    appended_ = 0;
    kept_ = 0;
    run_marks_ = {};
    run_marked_ = false;
    mark_dirty_ = false;
    mark_unsynced_ = false;
    run_created_ = false;
    pending_finish_ = 0;
    pending_folders_.clear();
    refused_.clear();
}

void UndoJournal::end_run() {
    // One flush per run, so that a power cut after the run loses no record. Records (and the
    // refusals marked in them) go first; a mark alone goes with the last one's sync below. A
    // failed sync is not told: every record of a batch was on the disk before its renames
    // (commit); what this one brings out is marks and refused records, which a restore passes
    // over without it.
    if (file_ && written_ && unsynced_ && file_->sync() == host::err::ok) mark_unsynced_ = false;
    unsynced_ = false;
    if (file_ && written_) {
        // The last batch's mark follows the sync of what it marked.
        settle_finished(/*at_end=*/true);
        write_mark();
        // Lost, the mark tells of fewer finished batches: the restore is the more careful.
        if (mark_unsynced_) (void)file_->sync();
        mark_unsynced_ = false;
    }
    cut_refused();
    // The count of what the run left, once the refused records are gone.
    note_end();
    file_.reset();
    last_start_ = kUnknown;
}

void UndoJournal::note_end() {
    ended_.reset();
    if (!std::exchange(counting_, false) || kept_ < 0) return;
    uint64_t bytes = 0;
    // The journal cleaned of refused records took the place of the one this run wrote to.
    // Not opened, it keeps no count: the journal's bytes tell alone (below).
    if (!file_ && kept_ > 0) (void)open_file();
    if (file_) {
        // An empty append writes nothing and tells the file's size.
        const host::Appended size = file_->append({});
        if (!size.ok() || size.size_before < 0) return;
        bytes = static_cast<uint64_t>(size.size_before);
    } else if (kept_ > 0) {
        return;
    }
    ended_ = JournalCount{static_cast<uint32_t>(kept_), bytes};
}

UndoJournal::Opening UndoJournal::open_file() {
    if (file_) return {};
    host::Opened opened = fs_.open_append(path());
    file_ = std::move(opened.file);
    return {opened.error, opened.created};
}

JournalError UndoJournal::undo_schreiben(const std::string& undoalt, const std::string& undoneu) {
    // Until the append tells where the journal ended, there is nothing to take back.
    last_start_ = kUnknown;
    last_counted_ = false;
    const Opening opening = open_file();
    const bool created = opening.created;
    host::Error e = opening.error;
    if (e == host::err::ok) {
        // One buffer for every record of a run.
        record_.clear();
        host::utf8::append_stored_line(record_, undoalt);
        record_.append("\r\n");
        host::utf8::append_stored_line(record_, undoneu);
        record_.append("\r\n");
        const host::Appended appended = file_->append(record_);
        e = appended.error;
        // A failed append has cut its bytes back itself; a journal made for it goes again.
        if (e == host::err::ok)
            last_start_ = created ? -1 : appended.size_before;
        else if (created)
            last_start_ = -1;
    } else if (created) {
        last_start_ = -1;
    }
    // A journal this record has just created is marked hidden; one that was there already
    // kept its mark, since nothing between two appends of a run clears it.
    if (e == host::err::ok && created) {
        host::Attributes hidden;
        hidden.hidden = true;
        e = fs_.set_attributes(path(), hidden);
    }
    if (e != host::err::ok) {
        // A record written in part must not stay: it names no rename.
        take_back();
        return {e, JournalFailure::write_record};
    }
    written_ = true;
    unsynced_ = true;
    ++kept_;
    last_counted_ = true;
    return {};
}

void UndoJournal::take_back() {
    const int64_t cut_at = std::exchange(last_start_, kUnknown);
    if (cut_at == kUnknown) return;
    // A record whose taking back failed stays counted: the journal may still hold it.
    const bool kept = std::exchange(last_counted_, false);
    if (cut_at >= 0) {
        if (file_ && file_->truncate(static_cast<uint64_t>(cut_at)) == host::err::ok && kept)
            --kept_;
        return;
    }
    // The journal was made for this record: it goes again, and the next record makes it anew.
    file_.reset();
    if (fs_.remove(path()) == host::err::ok && kept) --kept_;
}

void UndoJournal::stage(std::string_view undoalt, std::string_view undoneu) {
    host::utf8::append_stored_line(staged_, undoalt);
    staged_.append("\r\n");
    host::utf8::append_stored_line(staged_, undoneu);
    staged_.append("\r\n");
    staged_ends_.push_back(staged_.size());
}

Committed UndoJournal::commit() {
    batch_ends_.swap(staged_ends_);
    staged_ends_.clear();
    batch_held_ = 0;
    last_start_ = kUnknown;
    last_counted_ = false;
    const std::size_t count = batch_ends_.size();
    if (count == 0) return {};
    const Opening opening = open_file();
    const bool created = opening.created;
    host::Error e = opening.error;
    int64_t size_before = 0;
    std::size_t held = 0;
    if (e == host::err::ok && created) {
        // A journal made anew has its mark on the disk before its first record: a journal
        // with records always tells that its run keeps marks, and of which folder.
        mark_start(/*created=*/true, 0);
        write_mark();
        if (mark_unsynced_ && file_->sync() == host::err::ok) mark_unsynced_ = false;
    }
    // The first records of a run go one write each, so that a journal that fills up early
    // ends the run at the very record it could not take; the rest of a batch goes in one.
    // A failed append has cut its bytes back itself.
    while (e == host::err::ok && held < count) {
        const std::size_t from = held == 0 ? 0 : batch_ends_[held - 1];
        const std::size_t to = appended_ < kOneByOne ? batch_ends_[held] : staged_.size();
        const host::Appended appended =
            file_->append(std::string_view(staged_).substr(from, to - from));
        e = appended.error;
        if (e != host::err::ok) break;
        if (held == 0) size_before = appended.size_before;
        const std::size_t records = appended_ < kOneByOne ? 1 : count - held;
        held += records;
        appended_ += records;
    }
    batch_bytes_.swap(staged_);
    staged_.clear();
    const host::Error append_error = e;
    batch_base_ = created ? -1 : size_before;
    if (held > 0 && !run_marked_) mark_start(created, size_before);
    if (held > 0 && created) {
        // A journal the batch has just created is marked hidden, and its name reaches the
        // disk with the program's folder.
        host::Attributes hidden;
        hidden.hidden = true;
        e = fs_.set_attributes(path(), hidden);
        if (e == host::err::ok) e = fs_.sync_folder(program_folder_);
    }
    if (held > 0 && e == host::err::ok) {
        write_mark();  // the run's start, with its first records
        e = file_->sync();
        if (e == host::err::ok) mark_unsynced_ = false;
        // The batch before has finished: its renames and the records it marked refused are on
        // the disk now, and so the mark that says so goes out with the next sync.
        if (e == host::err::ok) {
            settle_finished();
            write_mark();
        }
    }
    if (held > 0 && e != host::err::ok) {
        // None of the batch's renames is made: its records go again.
        kept_ += static_cast<int64_t>(held);
        batch_held_ = held;
        keep_of_batch(0);
        held = 0;
    } else if (held == 0 && created) {
        // The journal was made for this batch: it goes again.
        file_.reset();
        // Left behind, the journal holds no record: nothing to take back, and the next batch
        // appends to it.
        (void)fs_.remove(path());
    }
    if (e == host::err::ok) e = append_error;
    const JournalError failure =
        e == host::err::ok ? JournalError{} : JournalError{e, JournalFailure::write_record};
    if (held == 0) return {0, failure};
    written_ = true;
    unsynced_ = false;
    kept_ += static_cast<int64_t>(held);
    batch_held_ = held;
    batch_ends_.resize(held);
    // A record committed alone can be taken back, like one of undo_schreiben.
    if (count == 1) {
        last_start_ = batch_base_;
        last_counted_ = true;
    }
    return {held, failure};
}

void UndoJournal::keep_of_batch(std::size_t keep) {
    if (keep >= batch_held_) return;
    last_start_ = kUnknown;
    last_counted_ = false;
    host::Error e = host::err::ok;
    if (keep == 0 && batch_base_ < 0) {
        // The journal was made for this batch: it goes again, and the next record makes it anew.
        file_.reset();
        e = fs_.remove(path());
    } else {
        const uint64_t base = batch_base_ < 0 ? 0 : static_cast<uint64_t>(batch_base_);
        e = file_ ? file_->truncate(base + (keep == 0 ? 0 : batch_ends_[keep - 1]))
                  : host::err::path_access_error;
    }
    // Records whose cutting back failed stay counted: the journal may still hold them.
    if (e == host::err::ok) kept_ -= static_cast<int64_t>(batch_held_ - keep);
    // Refused records among those cut back are gone with them (and were counted out already).
    const uint64_t cut_at = (batch_base_ < 0 ? 0 : static_cast<uint64_t>(batch_base_)) +
                            (keep == 0 ? 0 : batch_ends_[keep - 1]);
    const auto gone = std::erase_if(refused_, [&](const auto& r) { return r.first >= cut_at; });
    if (e == host::err::ok) kept_ += static_cast<int64_t>(gone);
    batch_held_ = keep;
    batch_ends_.resize(keep);
}

bool UndoJournal::holds_record() {
    if (kept_ > 0) return true;
    const host::Result<std::string> name = find();
    // A journal that cannot be looked at may hold records: the restore tells what it finds.
    if (!name.ok()) return true;
    if (name.value().empty()) return false;
    host::Result<std::string> bytes = fs_.read_text(program_folder_ + name.value());
    if (!bytes.ok()) return true;
    // A journal with bytes that are no record is shown to the user, who is told so.
    const JournalReading reading = read_journal(bytes.value(), /*keep_records=*/false);
    return reading.readable > 0 || reading.damaged;
}

Deleted UndoJournal::undo_lösch() {
    file_.reset();
    kept_ = 0;
    host::Result<std::string> found = find();
    host::Error e = found.error;
    if (e == host::err::ok && found.value() == program_files::undo_journal) {
        const std::string pfad = path();
        e = fs_.set_attributes(pfad, {});
        if (e == host::err::ok) e = fs_.remove(pfad);
    }
    Deleted deleted;
    if (found.ok()) deleted.found = std::move(found.value());
    if (e != host::err::ok) deleted.error = {e, JournalFailure::delete_journal};
    return deleted;
}

JournalRecords UndoJournal::read(const std::string& name) {
    const std::string pfad = program_folder_ + name;
    if (const host::Error e = fs_.set_attributes(pfad, {}); e != host::err::ok) return {e};
    host::Result<std::string> bytes = fs_.read_text(pfad);
    if (!bytes.ok()) return {bytes.error};
    const host::Result<std::string> mark = fs_.read_mark(pfad);
    marks_read_ = mark.ok() ? parse_marks(mark.value()) : RunMarks{};
    // The records before the first bytes that are no record (a last line cut off in a power cut
    // before its sync, a record without its second line): 62 tells of the rest.
    JournalReading reading = read_journal(bytes.value(), /*keep_records=*/true);
    JournalRecords read;
    read.records = std::move(reading.records);
    if (reading.damaged || reading.cut_tail) read.read_error = host::err::past_end_of_file;
    read.torn_tail = reading.cut_tail && !reading.damaged;
    read.whole_end = reading.readable_end;
    return read;
}

host::Error UndoJournal::remove(const std::string& name) {
    file_.reset();
    kept_ = 0;
    return fs_.remove(program_folder_ + name);
}

host::Error UndoJournal::cut_back(const std::string& name, uint64_t size) {
    file_.reset();
    const std::string pfad = program_folder_ + name;
    // The count kept for the journal holds no more: it goes first (or nothing is cut).
    if (const host::Error e = forget_undo_log_counts(fs_, program_folder_); e != host::err::ok)
        return e;
    host::Error e = fs_.truncate(pfad, size);
    // The journal has changed: it is brought to the disk like after a run.
    if (e != host::err::ok) return e;
    const host::Opened opened = fs_.open_append(pfad);
    if (!opened.ok()) return opened.error;
    return opened.file->sync();
}

}  // namespace ravelin::journal
