#include "engine/restore.hpp"

#include <set>
#include <string>
#include <string_view>

#include "host/text.hpp"
#include "journal/program_files.hpp"
#include "journal/undo_journal.hpp"

namespace ravelin::engine {

using namespace host::literals;

namespace {

// A restore that ends on an error shows it. Only a malformed journal (a record without its
// second line, 62) is deleted then, after its complete records have been restored; after any
// other error the journal stays as it is, so that the restore can be tried again.
RestoreReport abort_restore(RunContext& ctx, RestoreReport report, host::Error error) {
    ctx.messages.meldung(host::cat("Fehler beim Wiederherstellen.\rFehlernummer: "_cp,
                                   std::to_string(host::number(error))));
    report.aborted = true;
    if (error != host::err::past_end_of_file) return report;
    const auto [looked_up, found] = ctx.journal.find();
    if (looked_up != host::err::ok) return report;
    if (found != program_files::undo_journal && found != program_files::undo_journal_upper)
        return report;
    (void)ctx.fs.set_attributes(ctx.g.programmpfad + found, {});
    const host::Error e = ctx.journal.remove(found);
    if (e != host::err::ok)
        ctx.messages.meldung(host::cat("Fehler beim "_cp, found, " - Löschen.\rFehlernummer: "_cp,
                                       std::to_string(host::number(e))));
    return report;
}

std::string_view last_name(std::string_view path) {
    return path.substr(path.rfind(host::kSeparator) + 1);
}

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
    if (!old_listed.ok() || !old_listed.value) return false;
    const std::string_view alt = last_name(st.undopfad_alt);
    const auto [e, found] = ctx.fs.find(st.undopfad_neu, /*include_hidden=*/true);
    if (e == host::err::file_not_found || e == host::err::path_not_found) return true;
    return e == host::err::ok && found == alt;
}

}  // namespace

RestoreReport restore(RunContext& ctx) {
    RestoreState st;
    RestoreReport report;
    const auto session = ctx.fs.open_session({});  // keeps its folders for the whole restore
    host::Result<std::string> looked_up = ctx.journal.find();
    if (!looked_up.ok()) return abort_restore(ctx, std::move(report), looked_up.error);
    st.undo_gefunden = std::move(looked_up.value);
    if (host::to_upper(st.undo_gefunden) != program_files::undo_journal_upper) return report;

    // The records are read first and restored from the last to the first: a later rename
    // may have taken a name that an earlier one gave up.
    journal::JournalRecords read = ctx.journal.read(st.undo_gefunden);
    if (read.error != host::err::ok) return abort_restore(ctx, std::move(report), read.error);
    std::vector<journal::Record>& records = read.records;
    const host::Error read_error = read.read_error;

    bool look_first = false;
    // The folders the restore renamed in reach the disk before the journal is cut back or goes:
    // a power cut never keeps a journal's end without the renames it names given back.
    std::set<std::string, std::less<>> renamed_in;
    std::string last_folder;  // the folder of the last rename back, in renamed_in
    const auto sync_folders = [&] {
        for (const std::string& folder : renamed_in) (void)ctx.fs.sync_folder(folder);
        renamed_in.clear();
        last_folder.clear();
    };
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (!ctx.ports.keep_responsive()) {
            // The program is ending: the journal keeps the records not yet restored, so that
            // the next restore does the rest and reports none of those already done.
            sync_folders();
            if (it != records.rbegin())
                (void)ctx.journal.cut_back(st.undo_gefunden, (it - 1)->start);
            report.program_ending = true;
            return report;
        }
        ctx.ports.next_busy_colour();
        ctx.ports.files_done(static_cast<int32_t>(it - records.rbegin()),
                             static_cast<int32_t>(records.size()));
        st.undopfad_alt = it->alt;
        st.undopfad_neu = it->neu;
        // A change of case that has been taken back already is no failure for the file system
        // (the new name finds the file in other capitals): only the listing tells, so it is
        // asked before such a record is renamed back. So it is for the records after one found
        // done: a restore started again meets the records already done first, and a rename that
        // fails costs more than a question.
        const std::string_view alt = last_name(st.undopfad_alt);
        const std::string_view neu = last_name(st.undopfad_neu);
        look_first =
            (look_first || (alt != neu && host::equal_ignoring_case(alt, neu))) && is_done(ctx, st);
        if (look_first) continue;
        // The old name may have stood beside one that differs only in case.
        const host::Error e =
            ctx.fs.rename(st.undopfad_neu, st.undopfad_alt, host::FileSystem::Clash::exact);
        if (e == host::err::ok) {
            // Looked up before it is made: a record's folder is nearly always there already.
            const std::string_view folder =
                std::string_view(st.undopfad_alt).substr(0, st.undopfad_alt.size() - alt.size());
            if (last_folder != folder && renamed_in.find(folder) == renamed_in.end())
                renamed_in.emplace(folder);
            last_folder = folder;
            continue;
        }
        look_first = is_done(ctx, st);
        if (look_first) continue;
        // This file stays as it is; every other record is still restored.
        report.not_restored.push_back(st.undopfad_alt);
    }
    sync_folders();
    if (read_error != host::err::ok) return abort_restore(ctx, std::move(report), read_error);

    std::vector<journal::Record>().swap(records);  // gone before the list is read again
    ctx.ports.reread_list();
    const host::Error e = ctx.journal.remove(st.undo_gefunden);
    if (e != host::err::ok) return abort_restore(ctx, std::move(report), e);
    report.restored = true;
    return report;
}

}  // namespace ravelin::engine
