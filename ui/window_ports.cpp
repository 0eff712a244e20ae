#include "ui/window_ports.hpp"

#include <charconv>

#include "ui/browser.hpp"

namespace ravelin::ui {

void WindowPorts::folder_reached(const engine::ListedFolder& folder) {
    show_listed_folder(f_, folder);
}

bool WindowPorts::tick(int32_t done, int32_t total) {
    if (!f_.process_events()) return false;  // the program is ending
    f_.next_colour();
    show_count(f_, done, total);
    return true;
}

void show_count(Frm2& f, int32_t done, int32_t total) {
    if (done == 0 && total < 0) return;  // nothing counted yet
    // Told once per file: the line is written over the last one, without a string made on the
    // way.
    std::string& text = f.progress.caption;
    char number[16];
    text.assign(number, std::to_chars(number, number + sizeof number, done).ptr);
    if (total >= 0)
        text.append(" von ").append(number,
                                    std::to_chars(number, number + sizeof number, total).ptr);
    f.progress.visible = true;
}

namespace {

engine::RunSettings settings_of(const engine::Global& g) {
    return {.program_folder = g.programmpfad,
            .data_folder = g.data_folder,
            .program_name = g.programmname,
            .logbooks = engine::on(g.logbuch_an)};
}

}  // namespace

engine::RunRequest restore_request(const Frm2& f) {
    engine::RunRequest request;
    request.journal_folder = f.g.programmpfad;
    request.settings = settings_of(f.g);
    return request;
}

engine::RunRequest start_request(const Frm2& f) {
    const engine::Global& g = f.g;
    return {
        .action = engine::parse_action(g.aktion),
        .params = engine::action_params(g, f.shorten_side()),
        .selection = engine::selection_of(g.auswahl),
        .files = f.filebox.entries,
        .pattern = f.filebox.pattern,
        .folder = g.ordnerpfad,
        .start_folder = f.Dir1.path.empty() ? g.ordnerpfad : f.Dir1.path,
        .journal_folder = g.programmpfad,
        .settings = settings_of(g),
        .tree = f.tree,
    };
}

engine::RunServices window_services(Frm2& f, engine::Progress& progress) {
    return {
        .fs = f.fs,
        .journal = f.journal,
        .logbooks = f.logbooks,
        .messages = f.messages,
        .view = f.view,
        .progress = progress,
        .outcomes = f.outcomes,
    };
}

engine::RunContext run_context(Frm2& f, engine::Progress& progress) {
    engine::RunServices services = window_services(f, progress);
    return engine::context_of(
        f.g, services, f.tree,
        {
            .files = {},
            .action = engine::parse_action(f.g.aktion),
            .params = engine::action_params(f.g, f.shorten_side()),
            .folder = f.g.ordnerpfad,
            .start_folder = f.Dir1.path.empty() ? f.g.ordnerpfad : f.Dir1.path,
            .journal_folder = f.g.programmpfad,
            .pattern = f.filebox.pattern,
        });
}

engine::RunContext start_context(Frm2& f, engine::Progress& progress) {
    engine::RunContext ctx = run_context(f, progress);
    // A copy that shares the list's entries: it costs nothing, and a change of the window's list
    // from now on (a mark set, the list read again) leaves it as it is.
    ctx.input.files = f.filebox.entries;
    return ctx;
}

}  // namespace ravelin::ui
