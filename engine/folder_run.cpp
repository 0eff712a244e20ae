#include "engine/folder_run.hpp"

#include <algorithm>
#include <string>

#include "engine/own_files.hpp"
#include "engine/rules.hpp"
#include "journal/logbook.hpp"
#include "journal/program_files.hpp"
#include "journal/undo_journal.hpp"

namespace ravelin::engine {

using namespace host::literals;

namespace {

bool has_rule(std::string_view aktion) {
    return std::find(aktion_code::all.begin(), aktion_code::all.end(), aktion) !=
           aktion_code::all.end();
}

// A journal that cannot be written ends the run: the file whose record failed and every
// selected one after it stay as they are and are listed.
void list_rest(const std::vector<ListedFile>& entries, std::size_t from, RunReport& report) {
    for (std::size_t i = from; i < entries.size(); ++i)
        if (entries[i].selected) report.not_processed.push_back(entries[i].name);
}

void walk_list(RunContext& ctx, RunReport& report) {
    Global& g = ctx.g;
    const ActionParams params = action_params(g, ctx.side);
    const std::string_view logbuch = logbook_of_action(g.aktion);
    const bool ist_proper = g.aktion == aktion_code::properfunktion;
    const bool ist_leerzeichen = g.aktion == aktion_code::leerzeichen;
    const std::vector<ListedFile>& entries = ctx.ports.listed_files();
    const auto anzahl = static_cast<int32_t>(entries.size());
    const OwnFiles own(ctx.fs, g);
    const OwnFiles::Kind folder_kind = own.kind(g.ordnerpfad);
    std::string neu;  // kept from one file to the next, as g.altname is

    for (int32_t pos = 0; pos < anzahl; ++pos) {
        g.listenpos = pos;
        if (!ctx.ports.keep_responsive()) return;  // the program is ending
        ctx.ports.next_busy_colour();
        ctx.ports.files_done(pos, anzahl);
        if (ist_leerzeichen) g.zwischenname.clear();
        // The list stays as it was while the run works; should it shrink, the run ends there.
        if (pos >= static_cast<int32_t>(entries.size())) break;
        const ListedFile& eintrag = entries[pos];
        if (!eintrag.selected) continue;
        g.altname = eintrag.name;
        const RuleResult r =
            apply_rule(g.aktion, {g.altname, g.ordnerpfad, g.listenpos, anzahl}, params);
        g.altname.insert(0, g.ordnerpfad);
        if (r.outcome == Outcome::skip) continue;
        neu.clear();
        if (r.outcome == Outcome::rename && ist_proper)
            neu = r.new_name;
        else if (r.outcome == Outcome::rename)
            neu.append(g.ordnerpfad).append(r.new_name);
        const bool geaendert = r.outcome == Outcome::rename && neu != g.altname;
        // A name the journal could not hold is never renamed; it is listed when its rule
        // would change it.
        if (!eintrag.renamable) {
            if (r.outcome != Outcome::rename || geaendert)
                report.not_processed.push_back(eintrag.name);
            continue;
        }
        if (r.outcome != Outcome::rename || (geaendert && own.is_own(folder_kind, eintrag.name)) ||
            (geaendert && would_hide(g.altname, neu))) {
            report.not_processed.push_back(eintrag.name);
            continue;
        }
        // The record is written before the rename, so that no renamed file can be missing
        // from the journal, whenever the run may be stopped.
        if (geaendert && !ctx.journal.undo_schreiben(g.altname, neu))
            return list_rest(entries, static_cast<std::size_t>(pos), report);
        if (ctx.fs.rename(g.altname, neu) != host::err::ok) {
            if (geaendert) ctx.journal.take_back();
            report.not_processed.push_back(eintrag.name);
            continue;
        }
        if (!geaendert) continue;
        ++g.anzahl_geaendert;
        if (!logbuch.empty() && on(g.logbuch_an) && (!ist_leerzeichen || r.treffer)) {
            g.logbuchname = std::string(logbuch);
            log_schreiben(g, ctx.logbooks, g.logbuchname, neu);
        }
    }
}

}  // namespace

std::string_view logbook_of_action(std::string_view aktion) {
    namespace a = aktion_code;
    namespace l = program_files::logbuch;
    if (aktion == a::leerzeichen) return l::leerzeichen;
    if (aktion == a::vorsetzen) return l::davor;
    if (aktion == a::anhängen) return l::angehängt;
    if (aktion == a::vorhinter) return l::vornhinten;
    if (aktion == a::löschalles || aktion == a::löscheinsvorne || aktion == a::löscheinshinten ||
        aktion == a::löschvornhinten)
        return l::löschen;
    if (aktion == a::properfunktion) return l::normal;
    if (aktion == a::zahlen_vorne) return l::zahldavor;
    return {};
}

RunReport folder_run(RunContext& ctx) {
    RunReport report;
    ctx.g.anzahl_geaendert = 0;
    if (!has_rule(ctx.g.aktion)) {
        (void)ctx.view.message_box(
            host::cat("Nischt ausgewählt oder ...\rFehler im Programm - peinlich, peinlich.."_cp),
            MsgButtons::ok, MsgIcon::information,
            std::string("Diese Meldung dürfte NIE erscheinen"_cp));
        return report;
    }
    const auto session = ctx.fs.open_session(ctx.g.ordnerpfad);  // the folder as listed, held
    ctx.journal.begin_run();
    ctx.logbooks.begin_run();
    walk_list(ctx, report);
    ctx.logbooks.end_run();
    ctx.journal.end_run();
    return report;
}

}  // namespace ravelin::engine
