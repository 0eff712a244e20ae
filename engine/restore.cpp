#include "engine/restore.hpp"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/path_shape.hpp"
#include "host/text/text.hpp"
#include "journal/program_files.hpp"
#include "journal/undo_journal.hpp"

namespace ravelin::engine {

using namespace std::string_view_literals;

namespace {

// A restore that ends on an error shows it. Only a malformed journal (a record without its
// second line, 62) is deleted then, after its complete records have been restored; after any
// other error the journal stays as it is, so that the restore can be tried again.
RestoreReport abort_restore(RunContext& ctx, RestoreReport report, host::Error error) {
    ctx.messages.meldung(host::cat("Fehler beim Wiederherstellen.\rFehlernummer: "sv,
                                   std::to_string(host::number(error))));
    report.aborted = true;
    if (error != host::err::past_end_of_file) return report;
    const host::Result<std::string> looked_up = ctx.journal.find();
    if (!looked_up.ok()) return report;
    const std::string& found = looked_up.value();
    if (found != program_files::undo_journal && found != program_files::undo_journal_upper)
        return report;
    // A journal that keeps its attributes fails the remove below, which is told.
    (void)ctx.fs.set_attributes(ctx.g.programmpfad + found, {});
    const host::Error e = ctx.journal.remove(found);
    if (e != host::err::ok)
        ctx.messages.meldung(host::cat("Fehler beim "sv, found, " - Löschen.\rFehlernummer: "sv,
                                       std::to_string(host::number(e))));
    return report;
}

using host::last_name;

// What the restore works on: the journal's name as found, and the record in hand.
struct RestoreState {
    std::string undo_gefunden;
    std::string undopfad_alt;
    std::string undopfad_neu;
};

// Whether the record in undopfad_alt and undopfad_neu is done: its file has its old name,
// exactly as the folder lists it, and its new name is absent. Then the restore gave it back
// already (a restore killed or ended part way), or the run's rename never happened (a kill
// between a record and its rename). On a file system that ignores case only the listing tells
// a change of case apart. The disk has the last word: a listing out of date must never leave a
// file under its new name while the journal goes, so the new name is looked up on the disk; it
// may only find the file under its old name (a lookup finds an exact entry first, so an entry of
// exactly the new name is never taken for the old one).
bool is_done(RunContext& ctx, const RestoreState& st) {
    const host::Result<bool> old_listed = ctx.fs.lists_exactly(st.undopfad_alt);
    if (!old_listed.ok() || !old_listed.value()) return false;
    const std::string_view alt = last_name(st.undopfad_alt);
    const host::Result<std::string> found = ctx.fs.find(st.undopfad_neu, /*include_hidden=*/true);
    const host::Error e = found.error;
    if (e == host::err::file_not_found || e == host::err::path_not_found) return true;
    return e == host::err::ok && found.value() == alt;
}

// Whether a name is the temporary name a cycle of renames passes through (see
// host/temporary_name.hpp).
bool is_temporary(std::string_view name) {
    return name.starts_with(".ravelin-") && name.ends_with(".tmp");
}

// The old paths of a journal's records, asked for only where a restore started again finds a
// record's old name taken: whether a path is the old one of a record before a given one.
class GivenUp {
  public:
    bool earlier(const journal::Records& records, std::string_view path, std::size_t before) {
        if (first_.empty())
            for (std::size_t i = 0; i < records.size(); ++i) first_.emplace(records.alt(i), i);
        const auto at = first_.find(std::string(path));
        return at != first_.end() && at->second < before;
    }

  private:
    std::unordered_map<std::string, std::size_t> first_;
};

// Why a record's file could not be given its old name back, in words.
std::string why_not(RunContext& ctx, const RestoreState& st, host::Error e) {
    if (!ctx.fs.lists_exactly(st.undopfad_alt).ok() || e == host::err::path_not_found)
        return std::string("der Ordner fehlt oder ist nicht mehr derselbe"sv);
    if (e == host::err::file_not_found) return std::string("die Datei mit dem neuen Namen fehlt"sv);
    if (e == host::err::file_exists) return std::string("der alte Name ist schon vergeben"sv);
    if (e == host::err::permission_denied || e == host::err::path_access_error)
        return std::string("keine Berechtigung"sv);
    if (e == host::err::ok) return std::string("die Datei mit dem neuen Namen fehlt"sv);
    return host::cat("Fehler beim Umbenennen (Nr. "sv, std::to_string(host::number(e)), ")");
}

// The folders the restore works in, as the run that wrote the records worked in them: from the
// run's start folder down, each below its parent's handle, the start folder taken only as the
// very folder the run started in. Records of a journal without marks (written before marks were
// kept) are renamed as the host finds them.
class RestoreFolders {
  public:
    explicit RestoreFolders(host::FileSystem& fs) : fs_(fs) {}
    // Enters the run a record belongs to; false when its start folder is another one by now.
    bool enter(const journal::RunMarks::Start* start) {
        if (opened_ && start == start_) return start_ok_;
        session_.reset();
        const bool known = start != nullptr && start->known;
        session_ = known ? fs_.open_session_as(start->folder, start->id) : fs_.open_session({});
        start_ = start;
        opened_ = true;
        start_ok_ = !known || fs_.session_start().known;
        return start_ok_;
    }

  private:
    host::FileSystem& fs_;
    std::unique_ptr<host::Session> session_;
    const journal::RunMarks::Start* start_ = nullptr;
    bool opened_ = false;
    bool start_ok_ = true;
};

// The restore's renames go in batches, as a run's do: the host reads its watches once per batch
// for the restore's questions, not once per file. A restore's rename clashes only with an entry
// of exactly the old name, which the rename itself refuses (nothing is ever replaced), so no
// rename of a batch is ever taken back at its end.
class RestoreBatches {
  public:
    explicit RestoreBatches(host::FileSystem& fs) : fs_(fs) { fs_.begin_batch(); }
    ~RestoreBatches() { end(); }
    RestoreBatches(const RestoreBatches&) = delete;
    RestoreBatches& operator=(const RestoreBatches&) = delete;
    // One more record is worked on; a batch full goes to its end and the next begins.
    void next() {
        if (++in_batch_ < kRecords) return;
        end();
        fs_.begin_batch();
        open_ = true;
    }
    void end() {
        if (!std::exchange(open_, false)) return;
        in_batch_ = 0;
        // Empty: an exact clash is refused by the rename itself, never taken back.
        (void)fs_.end_batch();
    }

  private:
    static constexpr std::size_t kRecords = 1024;
    host::FileSystem& fs_;
    std::size_t in_batch_ = 0;
    bool open_ = true;
};

}  // namespace

RestoreReport restore(RunContext& ctx, journal::Records* walked) {
    RestoreState st;
    RestoreReport report;
    RestoreFolders folders(ctx.fs);  // keeps its folders for the whole restore
    (void)folders.enter(nullptr);    // no run's start folder: nothing to find changed
    host::Result<std::string> looked_up = ctx.journal.find();
    if (!looked_up.ok()) return abort_restore(ctx, std::move(report), looked_up.error);
    st.undo_gefunden = std::move(looked_up.value());
    if (host::utf8::to_upper(st.undo_gefunden) != program_files::undo_journal_upper) return report;

    // The records are read first and restored from the last to the first: a later rename
    // may have taken a name that an earlier one gave up.
    journal::JournalRecords read = ctx.journal.read(st.undo_gefunden);
    if (read.error != host::err::ok) return abort_restore(ctx, std::move(report), read.error);
    journal::Records& records = read.records;
    host::Error read_error = read.read_error;
    // The marks tell which records stand for renames known to have been made (their batch
    // finished), which for refused ones, and in which folder each run worked. A restore begun
    // before may have given files back already: then a file found under its old name is done.
    const journal::RunMarks marks = ctx.journal.marks();
    const bool begun_before = !marks.present || marks.restore_begun;
    // A last line cut short behind every finished batch is the write of a batch that a kill or
    // a power cut stopped: a batch renames only once its records are whole on the disk, so none
    // of them stands for a rename made, and the cut is no damage to tell of.
    if (read.torn_tail && !begun_before && read.whole_end >= marks.finished)
        read_error = host::err::ok;
    if (marks.present && !records.empty()) ctx.journal.mark_restore_begun(st.undo_gefunden);
    const auto not_restored = [&](std::string reason) {
        // This file stays as it is; every other record is still restored.
        report.not_restored.push_back(st.undopfad_alt);
        report.reasons.push_back(std::move(reason));
    };

    GivenUp given_up;
    bool look_first = false;
    // The folders the restore renamed in reach the disk before the journal is cut back or goes:
    // a power cut never keeps a journal's end without the renames it names given back.
    std::set<std::string, std::less<>> renamed_in;
    std::string last_folder;  // the folder of the last rename back, in renamed_in
    // A failed sync keeps the journal as it is: the files it gave back are found under their
    // old names by the next restore.
    const auto sync_folders = [&] {
        host::Error synced = host::err::ok;
        for (const std::string& folder : renamed_in)
            if (const host::Error e = ctx.fs.sync_folder(folder); synced == host::err::ok)
                synced = e;
        renamed_in.clear();
        last_folder.clear();
        return synced;
    };
    RestoreBatches batches(ctx.fs);
    // From the last record to the first: k is the record's place in the journal.
    for (std::size_t k = records.size(); k-- > 0;) {
        batches.next();
        if (!ctx.progress.tick(static_cast<int32_t>(records.size() - 1 - k),
                               static_cast<int32_t>(records.size()))) {
            // The program is ending: the journal keeps the records not yet restored, so that
            // the next restore does the rest and reports none of those already done.
            batches.end();
            // Not cut back, the journal names files given back already, which the next
            // restore finds under their old names.
            if (sync_folders() == host::err::ok && k + 1 < records.size())
                (void)ctx.journal.cut_back(st.undo_gefunden, records.start(k + 1));
            report.program_ending = true;
            return report;
        }
        st.undopfad_alt = records.alt(k);
        st.undopfad_neu = records.neu(k);
        const uint64_t record_start = records.start(k);
        // A refused rename's record stands for no rename; so does one to no name at all.
        if (journal::is_refused_mark(st.undopfad_neu)) continue;
        if (st.undopfad_neu.empty() || st.undopfad_neu.back() == host::kSeparator) continue;
        const journal::RunMarks::Start* run = marks.start_of(record_start);
        if (!folders.enter(run)) {
            not_restored(std::string("der Ordner des Laufs ist nicht mehr derselbe"sv));
            continue;
        }
        if (run != nullptr && run->known && !st.undopfad_alt.starts_with(run->folder)) {
            not_restored(std::string("liegt nicht im Ordner des Laufs"sv));
            continue;
        }
        // A record of a batch that finished stands for a rename made: a file that cannot have
        // its old name back is listed, whatever the folder shows. One of the last batch of a
        // run that was stopped may stand for a rename never made (refused, or not yet tried):
        // a file under its old name is taken as that.
        const bool finished = !begun_before && record_start < marks.finished;
        const std::string_view alt = last_name(st.undopfad_alt);
        const std::string_view neu = last_name(st.undopfad_neu);
        if (!finished) {
            // A change of case that has been taken back already is no failure for the file
            // system (the new name finds the file in other capitals): only the listing tells,
            // so it is asked before such a record is renamed back. So it is for the records
            // after one found done: a restore started again meets the records already done
            // first, and a rename that fails costs more than a question.
            look_first =
                (look_first || (alt != neu && host::utf8::equal_ignoring_case(alt, neu))) &&
                is_done(ctx, st);
            if (look_first) continue;
        }
        // A finished change of capitals: the new name would find a file under the old one in
        // other capitals (another file put in place of the one renamed), so the new name must
        // stand as written (else "not found"). The old name may have stood beside one that
        // differs only in case.
        using Clash = host::FileSystem::Clash;
        const bool case_back = finished && alt != neu && host::utf8::equal_ignoring_case(alt, neu);
        const host::Error e = ctx.fs.rename(st.undopfad_neu, st.undopfad_alt,
                                            case_back ? Clash::exact_old : Clash::exact);
        if (e == host::err::ok) {
            // Looked up before it is made: a record's folder is nearly always there already.
            const std::string_view folder =
                std::string_view(st.undopfad_alt).substr(0, st.undopfad_alt.size() - alt.size());
            if (last_folder != folder && renamed_in.find(folder) == renamed_in.end())
                renamed_in.emplace(folder);
            last_folder = folder;
            // A cycle's last step given back (its file has its temporary name again): a restore
            // started again must not meet its record, or it would take the file the record's
            // new name holds by then for the one the cycle renamed. The journal ends before it.
            // Should the sync or the cut fail, the journal keeps the record: only a restore
            // stopped after this one and started again could then meet it.
            if (is_temporary(alt) && sync_folders() == host::err::ok)
                (void)ctx.journal.cut_back(st.undo_gefunden, record_start);
            continue;
        }
        if (!finished) {
            look_first = is_done(ctx, st);
            if (look_first) continue;
        }
        if (!begun_before && !finished) {
            // Refused, or never tried: the file kept its old name (the new one may be another
            // file's, which stays as it is).
            const host::Result<bool> old_listed = ctx.fs.lists_exactly(st.undopfad_alt);
            if (old_listed.ok() && old_listed.value()) continue;
        }
        // A restore started again, where the new name is one an earlier record's file gave up
        // (a shift or a cycle of "Suchen und Ersetzen"): the file under the old name is this
        // record's, given back before (or never renamed), and the new name holds the earlier
        // record's file again.
        if (begun_before && e == host::err::file_exists &&
            given_up.earlier(records, st.undopfad_neu, k)) {
            const host::Result<bool> old_listed = ctx.fs.lists_exactly(st.undopfad_alt);
            if (old_listed.ok() && old_listed.value()) continue;
        }
        not_restored(why_not(ctx, st, e));
    }
    batches.end();
    // Gone before the window reads its list again, unless the caller tells them.
    if (walked != nullptr)
        *walked = std::move(records);
    else
        records.release();
    if (const host::Error e = sync_folders(); e != host::err::ok)
        return abort_restore(ctx, std::move(report), e);
    if (read_error != host::err::ok) return abort_restore(ctx, std::move(report), read_error);

    report.worked_through = true;
    const host::Error e = ctx.journal.remove(st.undo_gefunden);
    if (e != host::err::ok) return abort_restore(ctx, std::move(report), e);
    report.restored = true;
    return report;
}

}  // namespace ravelin::engine
