#include "app/settings.hpp"

#include <algorithm>
#include <cstdint>

#include "host/text/stored_line.hpp"
#include "host/text/text_reader.hpp"
#include "journal/program_files.hpp"

namespace ravelin::app {

namespace {

using namespace std::string_view_literals;
using engine::MsgButtons;
using engine::MsgIcon;
using host::Error;
namespace err = host::err;

constexpr std::string_view kCrLf = "\r\n";

// The device part of a message: the same four texts for reading and writing.
std::string_view device_text(Error e, std::string_view otherwise) {
    switch (e) {
        case err::disk_full:
            return "Datenträger voll!"sv;
        case err::device_unavailable:
            return "Datenträger nicht vorhanden!"sv;
        case err::disk_not_ready:
            return "Kein Diskettenzugriff möglich!"sv;
        case err::path_not_found:
            return "Pfad nicht gefunden"sv;
        default:
            return otherwise;
    }
}

// First start: the program runs on its defaults.
void set_defaults(engine::Global& g, engine::View& view) {
    view.message_box(host::cat("Einstellungsdatei nicht gefunden. Evtl. wurde das Programm"sv, "\r",
                               "zum ersten Mal gestartet."sv, "\r",
                               "Es werden Standardeinstellungen übernommen."sv),
                     MsgButtons::ok, MsgIcon::information,
                     std::string("Einstellungsdatei lesen"sv));
    g.fensterposition = std::string("zentrieren"sv);
    g.fenster_links = 100;
    g.fenster_oben = 100;
    g.warn_an = 1;
    g.klang_an = 1;
    g.ordnerpfad = g.programmpfad;
    g.startordner = g.ordnerpfad;
    g.startmeldung_an = 1;
    g.logbuch_an = 1;
}

// The read's one error handler. True: reading goes on with the next step (a step that failed
// with an invalid argument is only skipped). False: the routine ends; the message, if any, is
// shown.
bool keep_reading(engine::Global& g, engine::View& view, SettingsRead& end, Error e) {
    if (e == err::ok || e == err::invalid_argument) return true;
    if (e == err::file_not_found) {
        set_defaults(g, view);
        end = SettingsRead::defaults;
        return false;
    }
    end = SettingsRead::stopped;
    view.message_box(std::string(device_text(e, "Fehler beim Lesen der Einstellungsdatei"sv)),
                     MsgButtons::ok, MsgIcon::critical, std::string("Einstellungdatei lesen"sv));
    return false;
}

// A number framed by blanks, its minus in place of the leading blank: " 2 ", "-120 ".
std::string number_line(int value) {
    const std::string digits = std::to_string(value);
    return value < 0 ? host::cat(digits, " ", kCrLf) : host::cat(" ", digits, " ", kCrLf);
}

// A text as the file stores it: Windows-1252 where it has that form.
std::string text_line(std::string_view value) {
    return host::cat(host::utf8::encode_stored_line(value), kCrLf);
}

// The whole file as one attempt writes it.
std::string file_content(const engine::Global& g, const std::vector<std::string>& patterns) {
    std::string out = host::cat(text_line(g.fensterposition), text_line(g.startordner),
                                number_line(g.endungen_anzahl));
    for (int i = 0; i < g.endungen_anzahl; ++i) {
        // An entry beyond the list reads as an empty text, as the list answers for it.
        const auto index = static_cast<std::size_t>(i);
        out += text_line(index < patterns.size() ? patterns[index] : "");
    }
    for (const int value :
         {int{g.startmeldung_an}, int{g.fenster_oben}, int{g.fenster_links}, int{g.warn_an},
          int{g.logbuch_an}, int{g.log_autoloesch}, int{g.klang_an}})
        out += number_line(value);
    return out;
}

// The window's size follows only when the user changed it: the file of a user who never
// resized keeps its bytes, and a reader that stops after the last flag reads it as before.
std::string size_lines(const WindowSize& size) {
    if (size.width_px == kLaidOutWidthPx && size.height_px == kLaidOutHeightPx && !size.maximised)
        return {};
    return host::cat(number_line(size.width_px), number_line(size.height_px),
                     number_line(size.maximised ? 1 : 0));
}

// Those lines, when the file has them; anything else there leaves the laid-out size.
void read_size(WindowSize& size, host::TextReader& in) {
    int16_t width = 0;
    int16_t height = 0;
    uint8_t maximised = 0;
    if (in.at_end() || in.read_int16(width) != err::ok || in.read_int16(height) != err::ok ||
        in.read_byte(maximised) != err::ok)
        return;
    size.width_px = std::max<int>(width, kLaidOutWidthPx);
    size.height_px = std::max<int>(height, kLaidOutHeightPx);
    size.maximised = maximised == 1;
}

}  // namespace

std::string settings_path(const engine::Global& g) {
    return (g.settings_folder.empty() ? g.programmpfad : g.settings_folder) +
           program_files::settings(g.programmname);
}

SettingsRead read_settings(host::FileSystem& fs, engine::Global& g, engine::View& view,
                           WindowSize& size) {
    SettingsRead end = SettingsRead::whole;
    const auto keep = [&](Error e) { return keep_reading(g, view, end, e); };
    host::Result<std::string> bytes = fs.read_text(settings_path(g));
    if (!keep(bytes.error)) return end;
    // A file that cannot be read as text (5) is read as an empty one.
    host::TextReader in(bytes.ok() ? std::move(bytes).value() : std::string());

    if (!keep(in.read_line(g.fensterposition))) return end;
    if (!keep(in.read_line(g.startordner))) return end;
    if (!keep(in.read_int16(g.endungen_anzahl))) return end;
    for (int i = 0; i < g.endungen_anzahl; ++i) {
        if (i >= static_cast<int>(g.endungen.size())) {
            keep(err::subscript_out_of_range);
            return end;
        }
        if (!keep(in.read_line(g.endungen[static_cast<std::size_t>(i)]))) return end;
    }
    if (!keep(in.read_byte(g.startmeldung_an))) return end;
    if (!keep(in.read_int16(g.fenster_oben))) return end;
    if (!keep(in.read_int16(g.fenster_links))) return end;
    if (!keep(in.read_byte(g.warn_an))) return end;
    if (!keep(in.read_byte(g.logbuch_an))) return end;
    if (!keep(in.read_byte(g.log_autoloesch))) return end;
    if (!keep(in.read_byte(g.klang_an))) return end;
    read_size(size, in);

    // An empty start folder means the root of this host.
    if (g.startordner.empty()) g.startordner = std::string(1, host::kSeparator);
    return SettingsRead::whole;
}

void write_settings(host::FileSystem& fs, const engine::Global& g, engine::View& view,
                    const std::vector<std::string>& patterns, const WindowSize& size) {
    const std::string path = settings_path(g);
    const std::string content = file_content(g, patterns) + size_lines(size);
    Error e = fs.write_text(path, content);
    if (e == err::ok) return;

    // Start again on a clean slate. A file that is not there needs no deleting: the failed
    // attempt may not have created it.
    e = fs.remove(path);
    if (e == err::ok || e == err::file_not_found) e = fs.write_text(path, content);
    if (e == err::ok) return;

    view.message_box(
        host::cat("Fehler!"sv, device_text(e, "Fehler beim Schreiben der Einstellungsdatei"sv)),
        MsgButtons::ok, MsgIcon::critical, std::string("Einstellungdatei speichern"sv));
}

}  // namespace ravelin::app
