#include "ui/lifecycle.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "host/text/text.hpp"
#include "journal/program_files.hpp"
#include "ui/browser.hpp"
#include "ui/browser_events.hpp"
#include "ui/history.hpp"
#include "ui/logbook_menu.hpp"
#include "ui/preferences.hpp"
#include "ui/settings_window.hpp"

namespace ravelin::ui {

using namespace std::string_view_literals;
using engine::MsgButtons;
using engine::MsgIcon;
using engine::MsgResult;

namespace {

void play(Frm2& f, std::string_view file) {
    engine::play_own_sound(f.g, f.view, file);
}

void place_window(Frm2& f) {
    engine::Global& g = f.g;
    if (g.fensterposition == "zentrieren") {
        f.mnuzentrieren.checked = true;
        f.mnualtpos.checked = false;
        center_on_screen(f);
        return;
    }
    f.mnualtpos.checked = true;
    f.mnuzentrieren.checked = false;
    f.place.left = g.fenster_links;
    f.place.top = g.fenster_oben;
}

void apply_warnings(Frm2& f) {
    engine::Global& g = f.g;
    if (engine::on(g.warn_an)) {
        f.mnuwarn.checked = false;
        return;
    }
    f.mnuwarn.checked = true;
    if (!engine::on(g.startmeldung_an)) return;
    // One button: the answer says nothing.
    (void)f.view.message_box(
        safety_notice("Sie haben sämtliche Sicherheitshinweise deaktiviert!"sv), MsgButtons::ok,
        MsgIcon::critical, std::string("Nur dieser Hinweis noch . . ."sv));
    const MsgResult answer = f.view.message_box(
        std::string(
            "Diese Meldung beim Start immer zeigen, wenn Warnmeldungen deaktiviert sind?"sv),
        MsgButtons::yes_no, MsgIcon::question, std::string("Meldung bei jedem Start?"sv));
    g.startmeldung_an = answer == MsgResult::no ? 0 : 1;
}

// Points the browser at the start folder; when that folder no longer exists, at the program's
// folder, and the start-up goes on. The status line shows the folder opened, unshortened.
void show_start_folder(Frm2& f) {
    engine::Global& g = f.g;
    // Failing that too, the browser stays where it is.
    if (set_dir1_path(f, g.startordner) != host::err::ok) (void)set_dir1_path(f, g.programmpfad);
    f.Statuszeile.caption = g.ordnerpfad;
    f.Drive1.drive = volume_of(f, g.ordnerpfad);
}

// The name the program's folder lists the file under, when it is there.
std::optional<std::string> found_in_program_folder(Frm2& f, std::string_view name,
                                                   bool include_hidden) {
    host::Result<std::string> found = f.fs.find(host::cat(f.g.programmpfad, name), include_hidden);
    if (!found.ok()) return std::nullopt;
    return std::move(found.value());
}

}  // namespace

bool frm2_Form_Load(Frm2& f, Frmstop& frmstop) {
    engine::Global& g = f.g;
    g.auswahl = std::string(engine::auswahl_code::verzeichnis);
    f.cmbendung.visible = false;
    if (startkontrolle(f, frmstop) == StartDecision::end_program) return false;
    const bool first_start =
        f.fs.find(app::settings_path(g), true).error == host::err::file_not_found;
    ini_lesen(f);
    // The first start opens at the user's home folder, not among the program's own files.
    if (first_start && !f.home_folder.empty()) g.startordner = f.home_folder;
    g.altpos_links = g.fenster_links;
    g.altpos_oben = g.fenster_oben;
    place_window(f);
    apply_warnings(f);
    f.lblauswahl.caption = "Verzeichnis";
    select_all_files(f);
    f.lblfarbe.visible = false;
    show_start_folder(f);

    f.mnuundo.enabled = f.journal.holds_record();
    // Earlier runs in the history can be taken back too.
    if (!f.mnuundo.enabled) f.mnuundo.enabled = history_holds_run(f);
    if (engine::on(g.logbuch_an)) {
        for (const std::string_view name : program_files::logbuch::all) {
            if (found_in_program_folder(f, name, false)) continue;
            const std::string logbuchname(name);
            engine::show_failures(f.messages, f.logbooks.log_neu(logbuchname));
        }
    }
    f.lblunterverz.visible = false;
    f.xvony.caption = "0";
    f.cmdstart.enabled = false;
    // A count beyond the 21 places of the list ends the start-up here, without a message.
    for (int i = 0; i < g.endungen_anzahl; ++i) {
        if (i > 20) return true;
        f.cmbendung.add_item(g.endungen[i]);
    }
    play(f, "welcome.wav");
    return true;
}

bool Form_QueryUnload(Frm2& f, UnloadMode mode) {
    // The desktop session ends: nothing may hold it up, and nothing of it is lost.
    if (mode == UnloadMode::session_end) {
        session_ends(f);
        return false;
    }
    if (mode != UnloadMode::window_system) return false;
    // One button: the answer says nothing.
    (void)f.view.message_box(
        host::cat("Hallo!\r"sv, "Ich würde mich ja gerne beenden, aber....\r"sv,
                  "Der sture Programmierer will, dass Sie das Programm \r"sv,
                  "über den Menüpunkt 'ENDE' verlassen.\r"sv,
                  "Was er sich dabei wohl gedacht hat ???? "sv),
        MsgButtons::ok, MsgIcon::information, std::string("eine völlig überflüssige Meldung"sv));
    return true;
}

namespace {

// What the End command keeps of the session: the settings written, the marker removed, the
// logbooks deleted when that is asked for.
void save_and_leave(Frm2& f) {
    engine::Global& g = f.g;
    g.endungen_anzahl = static_cast<int16_t>(std::min<std::size_t>(f.cmbendung.items.size(), 21));
    if (f.mnuzentrieren.checked) {
        g.fensterposition = "zentrieren";
    } else if (f.mnualtpos.checked) {
        g.fensterposition = "alte Position";
        g.fenster_links = app::as_int16(f.place.left);
        g.fenster_oben = app::as_int16(f.place.top);
    }
    g.startordner = g.ordnerpfad;
    g.warn_an = f.mnuwarn.checked ? 0 : 1;
    ini_schreiben(f);
    // A marker or logbook that cannot be deleted does not keep the program from ending.
    if (found_in_program_folder(f, app::kMarkerName, false) == app::kMarkerName) {
        const std::string path = app::marker_path(g);
        (void)f.fs.set_attributes(path, {});
        (void)f.fs.remove(path);
    }
    if (engine::on(g.log_autoloesch)) mnuallelog_Click(f);
}

}  // namespace

void cmdzurück_Click(Frm2& f) {
    play(f, "bye.wav");
    f.Timer1_enabled = true;
    f.Timer1_interval = 500;
    f.view.start_timer(500);
    save_and_leave(f);
}

void session_ends(Frm2& f) {
    // The End command has saved everything already: its timer only waits to close.
    if (!f.Timer1_enabled && !f.program_ending) save_and_leave(f);
    // A run under way renames no further file.
    f.program_ending = true;
}

void mnuende_Click(Frm2& f) {
    cmdzurück_Click(f);
}

void Timer1_Timer(Frm2& f) {
    f.Timer1_enabled = false;
    f.program_ending = true;
    f.view.quit();
}

}  // namespace ravelin::ui
