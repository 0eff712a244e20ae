// The undo journal's marks (see run_marks.hpp): the mark kept with the journal's file, the
// refused records marked in place and cut back when the run ends.

#include <algorithm>
#include <chrono>
#include <utility>

#include "journal/program_files.hpp"
#include "journal/undo_journal.hpp"

namespace ravelin::journal {

void UndoJournal::mark_start(bool created, int64_t size_before) {
    run_marked_ = true;
    if (created) {
        run_created_ = true;
        run_marks_ = {};
    } else if (!run_marks_.present) {
        // A journal this run appends to keeps what its mark said of the runs before.
        const host::Result<std::string> old = fs_.read_mark(path());
        if (old.ok()) run_marks_ = parse_marks(old.value());
    }
    run_marks_.present = true;
    RunMarks::Start start;
    start.offset = size_before < 0 ? 0 : static_cast<uint64_t>(size_before);
    const host::SessionStart session = fs_.session_start();
    start.known = session.known;
    start.id = session.id;
    start.folder = session.folder;
    run_marks_.starts.push_back(std::move(start));
    run_marks_.restore_begun = false;
    mark_dirty_ = true;
}

namespace {

// How long the finished mark may lag behind the batches while a run goes. A mark that lags is
// safe: a record behind it counts as one of a batch that may not have finished, whose file
// under its old name is taken as a rename never made; after a run that ends, none lags.
constexpr std::chrono::milliseconds kSettleEvery{500};

}  // namespace

void UndoJournal::settle_finished(bool at_end) {
    if (pending_finish_ <= run_marks_.finished) return;
    const auto now = std::chrono::steady_clock::now();
    if (!at_end && now - settled_at_ < kSettleEvery) return;
    settled_at_ = now;
    // The batch's renames reach the disk before the mark that says they were made: while a
    // folder's sync fails, the mark stays behind them (and a restore the more careful).
    for (const std::string& folder : pending_folders_)
        if (fs_.sync_folder(folder) != host::err::ok) return;
    pending_folders_.clear();
    run_marks_.finished = pending_finish_;
    mark_dirty_ = true;
}

void UndoJournal::write_mark() {
    if (!mark_dirty_ || !file_ || !run_marks_.present) return;
    // A file system that keeps no marks leaves the journal as journals were before marks.
    if (file_->set_mark(run_marks_.text()) == host::err::ok) mark_unsynced_ = true;
    mark_dirty_ = false;
}

bool UndoJournal::mark_refused(std::size_t k) {
    if (k >= batch_held_ || !file_) return false;
    const std::size_t from = k == 0 ? 0 : batch_ends_[k - 1];
    const std::size_t to = batch_ends_[k];
    if (to > batch_bytes_.size()) return false;
    const std::string_view record = std::string_view(batch_bytes_).substr(from, to - from);
    const std::size_t first_end = record.find("\r\n");
    if (first_end == std::string_view::npos || record.size() < first_end + 4) return false;
    const std::size_t neu_at = first_end + 2;
    const std::size_t new_name_size = record.size() - 2 - neu_at;
    const uint64_t base = batch_base_ < 0 ? 0 : static_cast<uint64_t>(batch_base_);
    if (file_->overwrite(base + from + neu_at, refused_mark(new_name_size)) != host::err::ok)
        return false;
    refused_.emplace_back(base + from, to - from);
    unsynced_ = true;
    --kept_;  // the record stands for no rename
    return true;
}

void UndoJournal::batch_done(const std::vector<std::string>& folders) {
    last_start_ = kUnknown;  // no record of the batch can be taken back on its own now
    last_counted_ = false;
    if (batch_held_ == 0) return;
    const uint64_t base = batch_base_ < 0 ? 0 : static_cast<uint64_t>(batch_base_);
    pending_finish_ = std::max(pending_finish_, base + batch_ends_[batch_held_ - 1]);
    for (const std::string& folder : folders)
        if (std::find(pending_folders_.begin(), pending_folders_.end(), folder) ==
            pending_folders_.end())
            pending_folders_.push_back(folder);
}

void UndoJournal::cut_refused() {
    if (refused_.empty() || !file_) return;
    std::sort(refused_.begin(), refused_.end());
    const std::vector<std::pair<uint64_t, uint64_t>> refused = std::exchange(refused_, {});
    host::Result<std::string> read = fs_.read_text(path());
    if (!read.ok()) return;
    const std::string& bytes = read.value();
    std::string clean;
    clean.reserve(bytes.size());
    uint64_t at = 0;
    for (const auto& [start, length] : refused) {
        if (start < at || start + length > bytes.size()) return;  // not the journal it marked
        clean.append(bytes, at, start - at);
        at = start + length;
    }
    clean.append(bytes, at, std::string::npos);
    // A run's start moves up by the refused records before it.
    RunMarks marks = run_marks_;
    for (RunMarks::Start& s : marks.starts) {
        uint64_t before = 0;
        for (const auto& [start, length] : refused)
            if (start < s.offset) before += length;
        s.offset -= before;
    }
    marks.finished = clean.size();
    if (clean.empty() && run_created_) {
        // Every record was refused: no journal is left, as when none was written.
        file_.reset();
        if (fs_.remove(path()) == host::err::ok) kept_ = 0;
        return;
    }
    // The journal without them is made whole beside it, then takes its place in one step: at
    // every moment the journal's name holds one of the two, each with every record of a rename
    // made.
    const std::string neu = program_folder_ + std::string(program_files::clean_journal);
    // One a kill left behind goes first; should it stay, it is not appended to (below).
    (void)fs_.remove(neu);
    host::Opened opened = fs_.open_append(neu);
    if (!opened.ok() || !opened.created) return;
    host::Error e = opened.file->append(clean).error;
    // A file system that keeps no marks leaves the journal as journals were before marks.
    if (e == host::err::ok && run_marks_.present) (void)opened.file->set_mark(marks.text());
    if (e == host::err::ok) e = opened.file->sync();
    opened.file.reset();
    if (e == host::err::ok) e = fs_.sync_folder(program_folder_);
    if (e == host::err::ok) {
        file_.reset();
        e = fs_.replace(neu, path());
    }
    if (e != host::err::ok) {
        // Best effort: one left behind goes before the next is made.
        (void)fs_.remove(neu);
        return;
    }
    // Lost in a power cut, the journal with its refused records marks is back, which a restore
    // passes over just as well.
    (void)fs_.sync_folder(program_folder_);
    run_marks_ = std::move(marks);
}

void UndoJournal::mark_restore_begun(const std::string& name) {
    RunMarks marks = marks_read_;
    if (!marks.present || marks.restore_begun) return;
    marks.restore_begun = true;
    host::Opened opened = fs_.open_append(program_folder_ + name);
    if (!opened.ok()) return;
    // Not on the disk, the mark only spares a restore started again less: it goes on.
    if (opened.file->set_mark(marks.text()) == host::err::ok) (void)opened.file->sync();
}

}  // namespace ravelin::journal
