#include "app/settings.hpp"

#include <algorithm>
#include <cstdint>

#include "host/text/text_reader.hpp"
#include "journal/program_files.hpp"

namespace ravelin::app {

namespace {

using namespace host::literals;
using engine::MsgButtons;
using engine::MsgIcon;
using host::Error;
namespace err = host::err;

constexpr std::string_view kCrLf = "\r\n";

// The device part of a message: the same four texts for reading and writing.
std::string_view device_text(Error e, std::string_view otherwise) {
    switch (e) {
        case err::disk_full:
            return "Datenträger voll!"_cp;
        case err::device_unavailable:
            return "Datenträger nicht vorhanden!"_cp;
        case err::disk_not_ready:
            return "Kein Diskettenzugriff möglich!"_cp;
        case err::path_not_found:
            return "Pfad nicht gefunden"_cp;
        default:
            return otherwise;
    }
}

// First start: the program runs on its defaults.
void set_defaults(ui::Frm2& f) {
    engine::Global& g = f.g;
    f.view.message_box(host::cat("Einstellungsdatei nicht gefunden. Evtl. wurde das Programm"_cp,
                                 "\r", "zum ersten Mal gestartet."_cp, "\r",
                                 "Es werden Standardeinstellungen übernommen."_cp),
                       MsgButtons::ok, MsgIcon::information,
                       std::string("Einstellungsdatei lesen"_cp));
    g.fensterposition = std::string("zentrieren"_cp);
    g.fenster_links = 100;
    g.fenster_oben = 100;
    g.warn_an = 1;
    g.klang_an = 1;
    g.ordnerpfad = g.programmpfad;
    g.startordner = g.ordnerpfad;
    g.startmeldung_an = 1;
    f.mnulogbuch.checked = true;
    g.logbuch_an = 1;
}

// The read's one error handler. True: reading goes on with the next step (a step that failed
// with an invalid argument is only skipped). False: the routine ends; the message, if any, is
// shown.
bool keep_reading(ui::Frm2& f, Error e) {
    if (e == err::ok || e == err::invalid_argument) return true;
    if (e == err::file_not_found) {
        set_defaults(f);
        return false;
    }
    f.view.message_box(std::string(device_text(e, "Fehler beim Lesen der Einstellungsdatei"_cp)),
                       MsgButtons::ok, MsgIcon::critical, std::string("Einstellungdatei lesen"_cp));
    return false;
}

// A number framed by blanks, its minus in place of the leading blank: " 2 ", "-120 ".
std::string number_line(int value) {
    const std::string digits = std::to_string(value);
    return value < 0 ? host::cat(digits, " ", kCrLf) : host::cat(" ", digits, " ", kCrLf);
}

std::string text_line(std::string_view value) {
    return host::cat(value, kCrLf);
}

// The whole file as one attempt writes it.
std::string file_content(const engine::Global& g, const ui::ComboBox& cmbendung) {
    std::string out = host::cat(text_line(g.fensterposition), text_line(g.startordner),
                                number_line(g.endungen_anzahl));
    for (int i = 0; i < g.endungen_anzahl; ++i) {
        // An entry beyond the list reads as an empty text, as the list answers for it.
        const auto index = static_cast<std::size_t>(i);
        out += text_line(index < cmbendung.items.size() ? cmbendung.items[index] : "");
    }
    for (const int value :
         {int{g.startmeldung_an}, int{g.fenster_oben}, int{g.fenster_links}, int{g.warn_an},
          int{g.logbuch_an}, int{g.log_autoloesch}, int{g.klang_an}})
        out += number_line(value);
    return out;
}

// The window's size follows only when the user changed it: the file of a user who never
// resized keeps its bytes, and a reader that stops after the last flag reads it as before.
std::string size_lines(const ui::Frm2& f) {
    if (f.area_width_px == ui::Frm2::kLaidOutWidthPx &&
        f.area_height_px == ui::Frm2::kLaidOutHeightPx && !f.maximised)
        return {};
    return host::cat(number_line(f.area_width_px), number_line(f.area_height_px),
                     number_line(f.maximised ? 1 : 0));
}

// Those lines, when the file has them; anything else there leaves the laid-out size.
void read_size(ui::Frm2& f, host::TextReader& in) {
    int16_t width = 0;
    int16_t height = 0;
    uint8_t maximised = 0;
    if (in.at_end() || in.read_int16(width) != err::ok || in.read_int16(height) != err::ok ||
        in.read_byte(maximised) != err::ok)
        return;
    f.area_width_px = std::max<int>(width, ui::Frm2::kLaidOutWidthPx);
    f.area_height_px = std::max<int>(height, ui::Frm2::kLaidOutHeightPx);
    f.maximised = maximised == 1;
}

[[nodiscard]] Error try_write(ui::Frm2& f, const std::string& path) {
    // Only a check mark turns the sound on; an unchecked mark leaves the flag as it was.
    if (f.mnuklang.checked) f.g.klang_an = 1;
    return f.fs.write_text(path, file_content(f.g, f.cmbendung) + size_lines(f));
}

}  // namespace

std::string settings_path(const engine::Global& g) {
    return (g.settings_folder.empty() ? g.programmpfad : g.settings_folder) +
           program_files::settings(g.programmname);
}

void ini_lesen(ui::Frm2& f) {
    engine::Global& g = f.g;
    // These stay when the file is missing or ends before the position lines.
    g.fenster_links = as_int16(f.place.left);
    g.fenster_oben = as_int16(f.place.top);
    f.cmbendung.items.clear();
    f.cmbendung.list_index = -1;

    host::Result<std::string> bytes = f.fs.read_text(settings_path(g));
    if (!keep_reading(f, bytes.error)) return;
    // A file that cannot be read as text (5) is read as an empty one.
    host::TextReader in(bytes.ok() ? std::move(bytes).value() : std::string());

    if (!keep_reading(f, in.read_line(g.fensterposition))) return;
    if (!keep_reading(f, in.read_line(g.startordner))) return;
    if (!keep_reading(f, in.read_int16(g.endungen_anzahl))) return;
    for (int i = 0; i < g.endungen_anzahl; ++i) {
        if (i >= static_cast<int>(g.endungen.size())) {
            keep_reading(f, err::subscript_out_of_range);
            return;
        }
        if (!keep_reading(f, in.read_line(g.endungen[static_cast<std::size_t>(i)]))) return;
    }
    if (!keep_reading(f, in.read_byte(g.startmeldung_an))) return;
    if (!keep_reading(f, in.read_int16(g.fenster_oben))) return;
    if (!keep_reading(f, in.read_int16(g.fenster_links))) return;
    if (!keep_reading(f, in.read_byte(g.warn_an))) return;
    if (!keep_reading(f, in.read_byte(g.logbuch_an))) return;
    if (!keep_reading(f, in.read_byte(g.log_autoloesch))) return;
    if (!keep_reading(f, in.read_byte(g.klang_an))) return;
    read_size(f, in);

    // An empty start folder means the root of this host.
    if (g.startordner.empty()) g.startordner = std::string(1, host::kSeparator);
    f.mnuklang.checked = engine::on(g.klang_an);
    f.mnulogbuch.checked = engine::on(g.logbuch_an);
    f.mnulogautolösch.checked = engine::on(g.log_autoloesch);
}

void ini_schreiben(ui::Frm2& f) {
    const std::string path = settings_path(f.g);
    Error e = try_write(f, path);
    if (e == err::ok) return;

    // Start again on a clean slate. A file that is not there needs no deleting: the failed
    // attempt may not have created it.
    e = f.fs.remove(path);
    if (e == err::ok || e == err::file_not_found) e = try_write(f, path);
    if (e == err::ok) return;

    f.view.message_box(
        host::cat("Fehler!"_cp, device_text(e, "Fehler beim Schreiben der Einstellungsdatei"_cp)),
        MsgButtons::ok, MsgIcon::critical, std::string("Einstellungdatei speichern"_cp));
}

}  // namespace ravelin::app
