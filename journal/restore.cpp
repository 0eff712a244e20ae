#include "journal/restore.hpp"

#include "engine/program_files.hpp"
#include "host/text.hpp"
#include "journal/undo_journal.hpp"

namespace ravelin::journal {

using namespace host::literals;

namespace {

// A restore that cannot read its journal ends here: the journal is deleted, if it is found
// under its own name in small or in capital letters.
RestoreReport abort_restore(engine::RunContext& ctx, RestoreReport report, host::Error error) {
    ctx.messages.meldung(
        host::cat("Fehler beim Wiederherstellen.\rFehlernummer: "_cp, std::to_string(error)));
    host::Error e = host::err::ok;
    std::string& gefunden = ctx.g.undo_gefunden;
    gefunden = ctx.journal.find(e);
    if (host::to_upper(gefunden) == program_files::undo_journal_upper) {
        if (gefunden == program_files::undo_journal ||
            gefunden == program_files::undo_journal_upper) {
            (void)ctx.fs.set_attributes(ctx.g.programmpfad + gefunden, {});
            e = ctx.journal.remove(gefunden);
        }
    }
    if (e != host::err::ok)
        ctx.messages.meldung(host::cat("Fehler beim "_cp, gefunden,
                                       " - Löschen.\rFehlernummer: "_cp, std::to_string(e)));
    report.aborted = true;
    return report;
}

}  // namespace

RestoreReport restore(engine::RunContext& ctx) {
    engine::Global& g = ctx.g;
    RestoreReport report;
    host::Error e = host::err::ok;
    g.undo_gefunden = ctx.journal.find(e);
    if (e != host::err::ok) return abort_restore(ctx, std::move(report), e);
    if (host::to_upper(g.undo_gefunden) != program_files::undo_journal_upper) return report;

    // The records are read first and restored from the last to the first: a later rename
    // may have taken a name that an earlier one gave up.
    std::vector<Record> records;
    host::Error lesefehler = host::err::ok;
    e = ctx.journal.read(g.undo_gefunden, records, lesefehler);
    if (e != host::err::ok) return abort_restore(ctx, std::move(report), e);

    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        // The program is ending: the journal stays whole, so what is not yet restored
        // still can be.
        if (!ctx.ports.keep_responsive()) {
            report.program_ending = true;
            return report;
        }
        ctx.ports.next_busy_colour();
        g.undopfad_alt = it->alt;
        g.undopfad_neu = it->neu;
        // The old name may have stood beside one that differs only in case.
        if (ctx.fs.rename(g.undopfad_neu, g.undopfad_alt, host::FileSystem::Clash::exact) !=
            host::err::ok) {
            // This file stays as it is; every other record is still restored.
            report.nicht_wiederhergestellt.push_back(g.undopfad_alt);
        }
    }
    if (lesefehler != host::err::ok) return abort_restore(ctx, std::move(report), lesefehler);

    ctx.ports.reread_list();
    e = ctx.journal.remove(g.undo_gefunden);
    if (e != host::err::ok) return abort_restore(ctx, std::move(report), e);
    report.restored = true;
    return report;
}

}  // namespace ravelin::journal
