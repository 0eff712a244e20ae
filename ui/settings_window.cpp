#include "ui/settings_window.hpp"

namespace ravelin::ui {

void ini_lesen(Frm2& f) {
    engine::Global& g = f.g;
    // These stay when the file is missing or ends before the position lines.
    g.fenster_links = app::as_int16(f.place.left);
    g.fenster_oben = app::as_int16(f.place.top);
    f.cmbendung.items.clear();
    f.cmbendung.list_index = -1;

    app::WindowSize size{f.area_width_px, f.area_height_px, f.maximised};
    switch (app::read_settings(f.fs, g, f.view, size)) {
        case app::SettingsRead::defaults:
            f.mnulogbuch.checked = true;
            return;
        case app::SettingsRead::stopped:
            return;
        case app::SettingsRead::whole:
            break;
    }
    f.area_width_px = size.width_px;
    f.area_height_px = size.height_px;
    f.maximised = size.maximised;
    f.mnuklang.checked = engine::on(g.klang_an);
    f.mnulogbuch.checked = engine::on(g.logbuch_an);
    f.mnulogautolösch.checked = engine::on(g.log_autoloesch);
}

void ini_schreiben(Frm2& f) {
    // Only a check mark turns the sound on; an unchecked mark leaves the flag as it was.
    if (f.mnuklang.checked) f.g.klang_an = 1;
    app::write_settings(f.fs, f.g, f.view, f.cmbendung.items,
                        {f.area_width_px, f.area_height_px, f.maximised});
}

}  // namespace ravelin::ui
