#include "ui/preferences.hpp"

#include "host/text/text.hpp"

namespace ravelin::ui {

using namespace std::string_view_literals;
using engine::MsgButtons;
using engine::MsgIcon;

namespace {

// Toggles a check mark and the flag that goes with it.
void toggle(MenuItem& item, uint8_t& flag) {
    item.checked = !item.checked;
    flag = item.checked ? 1 : 0;
}

}  // namespace

void center_on_screen(Frm2& f) {
    const engine::ScreenSize screen = f.view.screen_size();
    // Half the screen less half the window: 15360 wide and a window of 5850 give 7680 - 2925 =
    // 4755.
    f.place.left = screen.width / 2 - f.place.width / 2;
    f.place.top = screen.height / 2 - f.place.height / 2;
}

void mnuzentrieren_Click(Frm2& f) {
    center_on_screen(f);
    f.g.fensterposition = "zentrieren";
    f.mnualtpos.checked = false;
    f.mnuzentrieren.checked = true;
}

void mnualtpos_Click(Frm2& f) {
    f.mnuzentrieren.checked = false;
    f.mnualtpos.checked = true;
    // The position read at start-up; the shut-down saves wherever the window is then.
    f.place.left = f.g.altpos_links;
    f.place.top = f.g.altpos_oben;
}

std::string safety_notice(std::string_view first_line) {
    return host::cat(first_line, "\r"sv, "Alle Veränderungen an den Dateinamen\r"sv,
                     "-außer Groß- und Kleinschreibung-\r"sv,
                     "können zu Störungen führen, wenn System- oder Programmdateien\r"sv,
                     "manipuliert werden."sv);
}

void mnuwarn_Click(Frm2& f) {
    // The item says "no warnings": its check mark is the flag turned round.
    f.mnuwarn.checked = !f.mnuwarn.checked;
    f.g.warn_an = f.mnuwarn.checked ? 0 : 1;
    // One button each: the answer says nothing.
    if (f.g.warn_an == 0) {
        (void)f.view.message_box(
            safety_notice("Hiermit schalten Sie sämtliche Sicherheitshinweise aus!"sv),
            MsgButtons::ok, MsgIcon::critical, std::string("Nur dieser Hinweis noch . . ."sv));
        return;
    }
    (void)f.view.message_box(std::string("Warnmeldungen wieder aktiviert"sv), MsgButtons::ok,
                             MsgIcon::information, std::string("Sicherheitsabfragen aktiv"sv));
}

void mnulogbuch_Click(Frm2& f) {
    toggle(f.mnulogbuch, f.g.logbuch_an);
}

void mnuklang_Click(Frm2& f) {
    toggle(f.mnuklang, f.g.klang_an);
}

void mnuinfo_Click(Frm2& f) {
    f.view.show_help(0);
}

void mnuueber_Click(Frm2& f) {
    f.view.show_modal(engine::Form::frminfo);
}

void mnukontakt_Click(Frm2& f) {
    f.view.show_modal(engine::Form::frmkontakt);
}

}  // namespace ravelin::ui
