#include "engine/restore.hpp"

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
    ctx.messages.meldung(
        host::cat("Fehler beim Wiederherstellen.\rFehlernummer: "_cp, std::to_string(error)));
    report.aborted = true;
    if (error != host::err::past_end_of_file) return report;
    host::Error e = host::err::ok;
    std::string& gefunden = ctx.g.undo_gefunden;
    gefunden = ctx.journal.find(e);
    if (e != host::err::ok) return report;
    if (gefunden != program_files::undo_journal && gefunden != program_files::undo_journal_upper)
        return report;
    (void)ctx.fs.set_attributes(ctx.g.programmpfad + gefunden, {});
    e = ctx.journal.remove(gefunden);
    if (e != host::err::ok)
        ctx.messages.meldung(host::cat("Fehler beim "_cp, gefunden,
                                       " - Löschen.\rFehlernummer: "_cp, std::to_string(e)));
    return report;
}

// Whether a file stands under exactly this full path.
bool has_its_old_name(RunContext& ctx, const std::string& alt) {
    std::string found;
    const std::size_t slash = alt.rfind(host::kSeparator);
    return ctx.fs.find(alt, /*include_hidden=*/true, found) == host::err::ok &&
           found == std::string_view(alt).substr(slash + 1);
}

}  // namespace

RestoreReport restore(RunContext& ctx) {
    Global& g = ctx.g;
    RestoreReport report;
    const auto session = ctx.fs.open_session({});  // keeps its folders for the whole restore
    host::Error e = host::err::ok;
    g.undo_gefunden = ctx.journal.find(e);
    if (e != host::err::ok) return abort_restore(ctx, std::move(report), e);
    if (host::to_upper(g.undo_gefunden) != program_files::undo_journal_upper) return report;

    // The records are read first and restored from the last to the first: a later rename
    // may have taken a name that an earlier one gave up.
    std::vector<journal::Record> records;
    host::Error lesefehler = host::err::ok;
    e = ctx.journal.read(g.undo_gefunden, records, lesefehler);
    if (e != host::err::ok) return abort_restore(ctx, std::move(report), e);

    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (!ctx.ports.keep_responsive()) {
            // The program is ending: the journal keeps the records not yet restored, so that
            // the next restore does the rest and reports none of those already done.
            if (it != records.rbegin())
                (void)ctx.journal.cut_back(g.undo_gefunden, (it - 1)->start);
            report.program_ending = true;
            return report;
        }
        ctx.ports.next_busy_colour();
        ctx.ports.files_done(static_cast<int32_t>(it - records.rbegin()),
                             static_cast<int32_t>(records.size()));
        g.undopfad_alt = it->alt;
        g.undopfad_neu = it->neu;
        // The old name may have stood beside one that differs only in case.
        const host::Error e =
            ctx.fs.rename(g.undopfad_neu, g.undopfad_alt, host::FileSystem::Clash::exact);
        if (e == host::err::ok) continue;
        // A run killed between its last record and that record's rename left the file under
        // its old name: that record is done.
        if (it == records.rbegin() && e == host::err::file_not_found &&
            has_its_old_name(ctx, g.undopfad_alt))
            continue;
        // This file stays as it is; every other record is still restored.
        report.not_restored.push_back(g.undopfad_alt);
    }
    if (lesefehler != host::err::ok) return abort_restore(ctx, std::move(report), lesefehler);

    ctx.ports.reread_list();
    e = ctx.journal.remove(g.undo_gefunden);
    if (e != host::err::ok) return abort_restore(ctx, std::move(report), e);
    report.restored = true;
    return report;
}

}  // namespace ravelin::engine
