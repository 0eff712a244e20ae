#include "fuzz/ini_lesen_input.hpp"

#include <cstddef>

#include "app/settings.hpp"
#include "engine/quiet_view.hpp"
#include "engine/view.hpp"
#include "host/clock.hpp"
#include "host/posix/posix_file_system.hpp"
#include "ui/settings_window.hpp"

namespace ravelin::fuzz {

namespace {

// Answers every message with OK and only counts them; nothing waits for a user.

constexpr std::string_view kName = "ravelin";

// A fresh program state whose settings file lives in folder.
struct Program {
    explicit Program(const std::string& folder) {
        g.programmpfad = folder;
        g.programmname = std::string(kName);
    }
    engine::Global g;
    host::PosixFileSystem fs;
    engine::QuietView view;
    host::SystemClock clock;
    ui::Frm2 f{g, fs, view, clock};
};

// The first value that differs between what was read and what was read back, or "".
std::string first_difference(const ui::Frm2& a, const engine::Global& b) {
    const engine::Global& g = a.g;
    if (g.fensterposition != b.fensterposition) return "fensterposition";
    if (g.startordner != b.startordner) return "startordner";
    if (g.endungen_anzahl != b.endungen_anzahl) return "endungen_anzahl";
    for (int i = 0; i < g.endungen_anzahl; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (a.cmbendung.items[k] != b.endungen[k]) return "endungen[" + std::to_string(i) + "]";
    }
    if (g.startmeldung_an != b.startmeldung_an) return "startmeldung_an";
    if (g.fenster_oben != b.fenster_oben) return "fenster_oben";
    if (g.fenster_links != b.fenster_links) return "fenster_links";
    if (g.warn_an != b.warn_an) return "warn_an";
    if (g.logbuch_an != b.logbuch_an) return "logbuch_an";
    if (g.log_autoloesch != b.log_autoloesch) return "log_autoloesch";
    if (g.klang_an != b.klang_an) return "klang_an";
    return {};
}

}  // namespace

InputOutcome ini_lesen_input(std::string_view bytes, const std::string& folder) {
    InputOutcome out;
    Program first(folder);
    const std::string path = app::settings_path(first.g);
    if (first.fs.write_text(path, bytes) != host::err::ok) return out;

    ui::ini_lesen(first.f);
    out.read_cleanly = first.view.messages == 0;
    if (!out.read_cleanly) return out;

    // As the start-up and the shut-down do: the patterns go into the list, the list is saved.
    for (int i = 0; i < first.g.endungen_anzahl; ++i)
        first.f.cmbendung.add_item(first.g.endungen[static_cast<std::size_t>(i)]);
    ui::ini_schreiben(first.f);

    Program second(folder);
    ui::ini_lesen(second.f);
    if (first.view.messages != 0 || second.view.messages != 0) {
        out.round_trip_ok = false;
        out.mismatch = "a message while writing or reading back";
        return out;
    }
    out.mismatch = first_difference(first.f, second.g);
    out.round_trip_ok = out.mismatch.empty();
    return out;
}

}  // namespace ravelin::fuzz
