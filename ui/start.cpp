#include "ui/start.hpp"

#include "engine/run_request.hpp"
#include "ui/browser.hpp"
#include "ui/history.hpp"
#include "ui/not_done.hpp"
#include "ui/window_ports.hpp"

namespace ravelin::ui {

namespace {

void list_not_processed(Frm2& f, const engine::RunReport& report, const std::string& folder) {
    const std::size_t from = f.listfehler.items.size();
    f.listfehler.items.insert(f.listfehler.items.end(), report.not_processed.begin(),
                              report.not_processed.end());
    note_not_done(f, report, from, folder);
}

// The subfolder branch: the walk or the chain passes, then the browser ends on a folder that
// depends on the action.
void tree_mode(Frm2& f, engine::RunRequest request, engine::RunServices& services) {
    engine::Global& g = f.g;
    f.cmdstart.enabled = false;
    const std::string folder = request.folder;
    // The busy label shows while the walk works (it goes once the walk is over).
    f.lblfarbe.visible = true;
    engine::Report report = engine::run(std::move(request), services);
    f.lblfarbe.visible = false;
    f.tree = std::move(report.tree);
    history_run_ended(f);
    f.mnuundo.enabled = f.journal.holds_record() || history_holds_run(f);
    list_not_processed(f, report, folder);
    if (report.show_total) {
        f.Label4.visible = true;
        f.lblgesamt.visible = true;
        f.lblgesamt.caption = std::to_string(report.total);
    }
    if (report.show_count) f.xvony.caption = std::to_string(report.changed);

    // The browser ends on the run's folder, read afresh (without one, and when it cannot be
    // found, at the root of its drive).
    const std::string root =
        f.Drive1.drive.empty() ? std::string(1, host::kSeparator) : f.Drive1.drive;
    const std::string& target = report.end_folder.empty() ? root : report.end_folder;
    if (set_dir1_path(f, target) != host::err::ok) {
        f.listfehler.items.push_back(report.altname);
        if (set_dir1_path(f, root) != host::err::ok) f.filebox_refresh();
    }
    engine::play_own_sound(g, f.view, "fertig.wav");
}

}  // namespace

void cmdstart_Click(Frm2& f) {
    engine::Global& g = f.g;
    // Every mode.
    g.keine_warnung = 0;
    // The journal of the run before goes into the history.
    history_move_in(f);
    f.listfehler.items.clear();
    f.xvony.caption.clear();
    engine::play_own_sound(g, f.view, "start.wav");
    WindowPorts ports(f);
    engine::RunServices services = window_services(f, ports);
    engine::RunRequest request = start_request(f);
    if (request.selection == engine::Selection::tree)
        return tree_mode(f, std::move(request), services);

    // The folder run.
    f.cmdstart.enabled = false;
    f.view.set_busy_pointer(true);
    f.lblfarbe.visible = true;
    f.listfehler.items.clear();
    const std::string folder = request.folder;
    // The run's copy of the list is gone when it returns, before the list is read again.
    engine::Report report = engine::run(std::move(request), services);
    f.tree = std::move(report.tree);
    history_run_ended(f);
    list_not_processed(f, report, folder);

    // The end of the folder run.
    f.filebox_refresh();
    f.xvony.caption = std::to_string(report.changed);
    // Every entry of the list read afresh is selected again, and the count shows how many.
    if (g.auswahl != engine::auswahl_code::manuell) select_all_files(f);
    f.lblinfo.caption.clear();
    f.lblfarbe.visible = false;
    f.mnuundo.enabled = f.journal.holds_record() || history_holds_run(f);
    f.view.set_busy_pointer(false);
    engine::play_own_sound(g, f.view, "fertig.wav");
}

}  // namespace ravelin::ui
