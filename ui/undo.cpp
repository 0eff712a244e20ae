#include "ui/undo.hpp"

#include "engine/run_request.hpp"
#include "host/path_shape.hpp"
#include "host/text/text.hpp"
#include "ui/browser.hpp"
#include "ui/history.hpp"
#include "ui/window_ports.hpp"

namespace ravelin::ui {

using namespace std::string_view_literals;

namespace {

// The restore may have given folders on the browser's path their old names back, and a folder
// may be gone: the browser shows its folder as the disk spells it now, or the nearest folder
// above it that exists.
void show_existing_folder(Frm2& f) {
    std::string folder = f.Dir1.path.empty() ? f.g.ordnerpfad : f.Dir1.path;
    std::string real;
    while (true) {
        host::with_separator(folder);
        if (host::Result<std::string> r = f.fs.resolve(folder); r.ok()) {
            real = std::move(r.value());
            break;
        }
        folder.pop_back();
        const std::size_t above = folder.rfind(host::kSeparator);
        if (above == std::string::npos) return;
        folder.resize(above + 1);
    }
    if (real.size() > 1 && real.back() == host::kSeparator) real.pop_back();
    // A folder gone meanwhile leaves the browser where it is.
    if (real != f.Dir1.path) (void)set_dir1_path(f, real);
}

}  // namespace

void mnuundo_Click(Frm2& f) {
    engine::Global& g = f.g;
    engine::play_own_sound(g, f.view, "undo.wav");
    f.listfehler.items.clear();
    f.lblfarbe.visible = true;

    // A damaged journal is taken back only as far as the user agrees.
    if (!history_before_restore(f)) {
        f.lblfarbe.visible = false;
        return;
    }
    WindowPorts ports(f);
    engine::RunServices services = window_services(f, ports);
    const engine::RestoreReport report = engine::restore(restore_request(f), services);
    // What the restore gave back shows in the list, read again.
    if (report.worked_through) f.filebox_refresh();
    f.restore_reasons = report.reasons;
    if (!report.not_restored.empty()) {
        f.listfehler.font_size = 6;
        f.listfehler.items.insert(f.listfehler.items.end(), report.not_restored.begin(),
                                  report.not_restored.end());
    }
    if (report.program_ending) return;
    if (report.aborted) {
        f.mnuundo.enabled = f.journal.holds_record();
        f.lblfarbe.visible = false;
        return;
    }
    if (report.restored) {
        show_existing_folder(f);
        // Every entry selected; where the window counts them, the count follows.
        if (g.auswahl == engine::auswahl_code::verzeichnis ||
            g.auswahl == engine::auswahl_code::endung)
            select_all_files(f);
        else
            f.filebox.select_all();
        f.lblinfo.forecolor = qb_color(3);
        f.lblinfo.caption.clear();
        f.lblstatus.caption = "Aktion: WIEDERHERGESTELLT !!"sv;
        f.cmdstart.enabled = false;
    }
    // The run before becomes the newest; while one is left, it can be taken back.
    f.mnuundo.enabled = history_after_restore(f);
    f.lblfarbe.visible = false;
    engine::play_own_sound(g, f.view, "undo.wav");
    if (!report.not_restored.empty())
        (void)f.view.message_box(  // one button: the answer says nothing
            std::string(
                "Es konnten nicht alle Dateinamen in den Originalzustand gebracht werden!"sv),
            engine::MsgButtons::ok, engine::MsgIcon::critical, std::string("Hinweis"sv));
}

}  // namespace ravelin::ui
