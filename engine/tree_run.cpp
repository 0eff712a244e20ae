#include "engine/tree_run.hpp"

#include <string>
#include <utility>
#include <vector>

#include "engine/actions.hpp"
#include "engine/messages.hpp"
#include "host/path_shape.hpp"
#include "journal/logbook.hpp"
#include "journal/undo_journal.hpp"

namespace ravelin::engine {

RunReport tree_run(RunContext& ctx) {
    RunReport report;
    const std::optional<Action> action = ctx.input.action;
    const WalkRule rule = action ? info(*action).walk : WalkRule::none;
    const auto session = ctx.fs.open_session(ctx.input.start_folder);  // the tree as listed, held
    ctx.journal.begin_run(ctx.input.journal_folder);
    ctx.logbooks.begin_run(ctx.input.journal_folder);
    ctx.view.set_busy_pointer(true);
    if (rule == WalkRule::chain) {
        ctx.tree.depth = 0;
        ctx.tree.tiefster_ordner.clear();
    }
    std::string start = ctx.input.start_folder;
    std::vector<std::string> folders_with_files;  // a chain action's
    report.walk_end = GetAllFiles(ctx, report, start, "*.*", &folders_with_files);
    ctx.progress.walk_ended();
    ctx.view.set_busy_pointer(false);

    // The start folder keeps its name: the run ends there, unless a pass or the word-capital
    // walk chooses another folder.
    std::string end_folder = ctx.input.folder;
    if (action == Action::number_front || action == Action::shorten8) {
        // A pass ends on the last chain folder it showed.
        std::vector<std::string> worked;
        if (action == Action::number_front)
            unter_nummer(ctx, report, worked);
        else
            unter_kapp(ctx, report, worked);
        // The pass follows one chain of folders: the rest of the tree is said to be left (a
        // numbering refused for its long chain has said so already).
        if (report.walk_end == WalkEnd::finished && !worked.empty())
            leave_outside_chain(ctx, report, folders_with_files, worked);
        if (!report.end_folder.empty()) end_folder = report.end_folder;
    } else if (action == Action::word_capitals) {
        alter_ordner(ctx);
        // Without any record the run ends at the root of its drive.
        end_folder = ctx.tree.proper_ziel;
        if (!end_folder.empty()) host::with_separator(end_folder);
    }
    show_failures(ctx.messages, ctx.logbooks.end_run());
    ctx.journal.end_run();
    report.end_folder = std::move(end_folder);
    return report;
}

}  // namespace ravelin::engine
