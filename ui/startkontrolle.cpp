#include "ui/startkontrolle.hpp"

#include "host/text/text.hpp"

namespace ravelin::ui {

using app::hold_marker;
using app::kMarkerName;
using app::marker_path;
using app::MarkerHold;
using app::MarkerResult;
using app::unguarded_lines;

namespace {

using namespace std::string_view_literals;
using engine::MsgButtons;
using engine::MsgIcon;
using host::Error;
namespace err = host::err;

constexpr std::string_view kStopEnd = "beenden";
constexpr std::string_view kStopRetry = "raus";

std::string long_notice() {
    return host::cat(
        "Achtung!"sv, "\r\n",
        "Sollte diese Meldung nicht stimmen -also das Programm Ravelin! noch nicht gestartet "
        "sein- dann wurde aus irgendeinem Grund beim letzten Beenden des Programmes die Datei "
        "\"gestartet.ktr\" im Programmverzeichnis nicht gelöscht. Sie können diese Datei "
        "manuell löschen oder den \"KILL\"-Button betätigen. "sv,
        "\r\n", "VERGEWISSERN SIE SICH ABER, DASS DAS PROGRAMM WIRKLICH NICHT SCHON LÄUFT !!"sv,
        "\r\n");
}

void close_notice(Frmstop& frmstop) {
    frmstop.visible = false;
}

// The guard's one error handler: without a marker it holds, the program does not start.
StartDecision start_error(Frm2& f, Error e) {
    std::string text;
    for (const std::string& line : unguarded_lines(e, f.g.programmpfad)) {
        if (!text.empty()) text += '\r';
        text += line;
    }
    // One button: the answer says nothing.
    (void)f.view.message_box(text, MsgButtons::ok, MsgIcon::critical,
                             std::string("Ravelin startet nicht"sv));
    f.view.quit();
    return StartDecision::end_program;
}

StartDecision already_running(Frm2& f) {
    // One button: the answer says nothing.
    (void)f.view.message_box(host::cat("Hoppla -"sv, "\r", "Programm nur einmal starten!"sv),
                             MsgButtons::ok, MsgIcon::none, std::string());
    f.view.quit();
    return StartDecision::end_program;
}

}  // namespace

Frmstop::Frmstop() {
    place.width = 4725;
    place.height = 2190;
    cmdhinweis.caption = std::string("&Hinweis"sv);
    cmdkillen.caption = std::string("&KILL"sv);
    Command1.caption = std::string("&ist ja gut..."sv);
    txthinweis.text = long_notice();
}

StartDecision startkontrolle(Frm2& f, Frmstop& frmstop) {
    engine::Global& g = f.g;
    const std::string path = marker_path(g);

    // Hidden and system files do not count as a marker.
    const host::Result<std::string> marker = f.fs.find(path, false);
    const Error e = marker.error;
    if (e != err::ok && e != err::file_not_found) return start_error(f, e);
    const std::string found = e == err::ok ? marker.value() : std::string();

    // Only a marker that a running copy holds locked means a running copy.
    if (e == err::ok && host::utf8::equal_ignoring_case(found, kMarkerName) &&
        host::InstanceLock::held_elsewhere(host::cat(g.programmpfad, found))) {
        frmstop.hilfstext = host::cat("Hoppla -"sv, "\r", "Programm nur einmal starten!"sv);
        frmstop.visible = true;
        Form_Load(f, frmstop);
        f.view.show_modal(engine::Form::frmstop);
    }

    if (g.stop_ergebnis == kStopEnd) {
        f.view.quit();
        return StartDecision::end_program;
    }

    const MarkerResult held = hold_marker(f.fs, path, frmstop.lock);
    if (held.hold == MarkerHold::held_elsewhere) return already_running(f);
    if (held.hold == MarkerHold::failed) return start_error(f, held.error);
    return StartDecision::go_on;
}

void Form_Load(Frm2& f, Frmstop& frmstop) {
    frmstop.cmdkillen.visible = false;
    frmstop.txthinweis.visible = false;
    frmstop.lblhinweis.visible = true;
    frmstop.lblhinweis.caption = frmstop.hilfstext;
}

void cmdhinweis_Click(Frmstop& frmstop) {
    // KILL is reachable only once the long notice has been read.
    frmstop.lblhinweis.visible = false;
    frmstop.txthinweis.visible = true;
    frmstop.cmdkillen.visible = true;
}

void cmdkillen_Click(Frm2& f, Frmstop& frmstop) {
    engine::Global& g = f.g;
    const std::string path = marker_path(g);

    // A read-only marker must go too, so its attributes are reset first.
    Error e = f.fs.set_attributes(path, host::Attributes{});
    if (e == err::ok) e = f.fs.remove(path);

    if (e == err::ok) {
        g.stop_ergebnis.clear();
        close_notice(frmstop);
        return;
    }
    if (e == err::file_not_found) {
        f.view.message_box(host::cat("Die Datei 'gestartet.ktr' ist nicht vorhanden."sv, "\r",
                                     "Es wird nochmals versucht, das Programm zu starten!"sv),
                           MsgButtons::ok, MsgIcon::none, std::string("Fehler beim Löschen"sv));
        g.stop_ergebnis = std::string(kStopRetry);
        close_notice(frmstop);
        return;
    }
    // Anything else (the marker in use, the folder write-protected): the notice stays open, and
    // giving up ends the program unless a later KILL succeeds.
    f.view.message_box(host::cat("Fehler- Nummer  "sv, std::to_string(host::number(e))),
                       MsgButtons::ok, MsgIcon::none, std::string());
    g.stop_ergebnis = std::string(kStopEnd);
}

void Command1_Click(Frm2& f, Frmstop& frmstop) {
    f.g.stop_ergebnis = std::string(kStopEnd);
    close_notice(frmstop);
}

}  // namespace ravelin::ui
