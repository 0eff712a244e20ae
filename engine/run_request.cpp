#include "engine/run_request.hpp"

#include <utility>

#include "engine/folder_run.hpp"
#include "engine/tree_run.hpp"

namespace ravelin::engine {

namespace {

constexpr std::array<std::string_view, 4> kAuswahl = {auswahl_code::verzeichnis,
                                                      auswahl_code::endung, auswahl_code::manuell,
                                                      auswahl_code::unterverzeichnis};

// The settings a run reads, in the program-wide form the run's code takes them in.
Global settings_of(const RunRequest& r) {
    Global g;
    g.programmpfad = r.settings.program_folder;
    g.data_folder = r.settings.data_folder;
    g.programmname = r.settings.program_name;
    g.logbuch_an = r.settings.logbooks ? 1 : 0;
    g.auswahl = std::string(auswahl_of(r.selection));
    return g;
}

RunInput input_of(RunRequest&& r) {
    return {
        .files = std::move(r.files),
        .action = r.action,
        .params = std::move(r.params),
        .folder = std::move(r.folder),
        .start_folder = std::move(r.start_folder),
        .journal_folder = std::move(r.journal_folder),
        .pattern = std::move(r.pattern),
    };
}

}  // namespace

Selection selection_of(std::string_view auswahl) {
    for (std::size_t i = 0; i < kAuswahl.size(); ++i)
        if (kAuswahl[i] == auswahl) return static_cast<Selection>(i);
    return Selection::folder;
}

std::string_view auswahl_of(Selection selection) {
    return kAuswahl[static_cast<std::size_t>(selection)];
}

RunContext context_of(const Global& g, RunServices& s, TreeState& tree, RunInput input) {
    return RunContext{
        .g = g,
        .fs = s.fs,
        .view = s.view,
        .messages = s.messages,
        .journal = s.journal,
        .logbooks = s.logbooks,
        .progress = s.progress,
        .tree = tree,
        .input = std::move(input),
        .outcomes = s.outcomes,
    };
}

Report run(RunRequest request, RunServices& s) {
    const Global g = settings_of(request);
    Report report;
    report.tree = std::move(request.tree);
    const bool tree = request.selection == Selection::tree;
    RunContext ctx = context_of(g, s, report.tree, input_of(std::move(request)));
    static_cast<RunReport&>(report) = tree ? tree_run(ctx) : folder_run(ctx);
    return report;
}

Plan plan(RunRequest request, RunServices& s, const PlanLook& look) {
    const Global g = settings_of(request);
    TreeState tree = std::move(request.tree);
    return make_plan(context_of(g, s, tree, input_of(std::move(request))), look);
}

RestoreReport restore(const RunRequest& request, RunServices& s, journal::Records* walked) {
    const Global g = settings_of(request);
    TreeState tree = request.tree;
    RunContext ctx = context_of(g, s, tree, {.journal_folder = request.journal_folder});
    return restore(ctx, walked);
}

}  // namespace ravelin::engine
