#include "ui/frminput.hpp"

#include <algorithm>
#include <string_view>

#include "engine/action_limits.hpp"
#include "engine/actions.hpp"
#include "host/text/text.hpp"

namespace ravelin::ui {

using namespace std::string_view_literals;
namespace aktion_code = engine::aktion_code;

namespace {

const int kMaxChars = static_cast<int>(engine::max_length(engine::InputBox::text));
const int kMaxStartNumber = static_cast<int>(engine::max_length(engine::InputBox::start_number));

using engine::limits::number_value;
using engine::limits::stars;
using engine::limits::trimmed;

// Compares addresses, so box must be one of d's own two boxes; the other one loses the focus flag
// in the same call.
void focus(Frminput& d, TextBox& box) {
    d.txtoben.focus = &box == &d.txtoben;
    d.txtunten.focus = &box == &d.txtunten;
}

// Keeps the four options exclusive: setting one clears the other three. accept_delete tests them
// in turn and relies on this.
void choose(Frminput& d, OptionButton& opt) {
    for (OptionButton* o : {&d.optdavor, &d.optdahinter, &d.optvornhinten, &d.optalles})
        o->value = o == &opt;
}

void show_upper(Frminput& d, bool visible) {
    d.lbloben.visible = visible;
    d.txtoben.visible = visible;
}

void show_lower(Frminput& d, bool visible) {
    d.lblunten.visible = visible;
    d.txtunten.visible = visible;
}

bool deleting(const Frm2& f) {
    return engine::menu_info(f.g.aktion).dialog == engine::InputDialog::delete_choice;
}

void show_example(Frm2& f, std::string text) {
    f.lblinfo.caption = std::move(text);
}

void accept_delete(Frm2& f, Frminput& d) {
    engine::Global& g = f.g;
    if (d.optdavor.value) {
        g.aktion = std::string(aktion_code::löscheinsvorne);
        g.zeichen_davor = trimmed(d.txtoben.text);
        if (g.zeichen_davor.find('*') != std::string::npos) {
            g.anzahl_vorne = stars(g.zeichen_davor);
            show_example(f, host::cat(std::to_string(g.anzahl_vorne), "  Zeichen vorne weg"sv));
        } else if (!g.zeichen_davor.empty()) {
            show_example(f, host::cat("jede(s) erste '"sv, g.zeichen_davor, "' weg"sv));
        } else {
            show_example(f, {});
        }
        return;
    }
    if (d.optdahinter.value) {
        g.aktion = std::string(aktion_code::löscheinshinten);
        g.zeichen_dahinter = trimmed(d.txtunten.text);
        if (g.zeichen_dahinter.find('*') != std::string::npos) {
            g.anzahl_hinten = stars(g.zeichen_dahinter);
            show_example(f, host::cat(std::to_string(g.anzahl_hinten), " Zeichen hinten weg"sv));
        } else if (!g.zeichen_dahinter.empty()) {
            show_example(f, host::cat("jede(s) letzte '"sv, g.zeichen_dahinter, "' weg"sv));
        } else {
            show_example(f, {});
        }
        return;
    }
    if (d.optvornhinten.value) {
        g.aktion = std::string(aktion_code::löschvornhinten);
        g.zeichen_davor = trimmed(d.txtoben.text);
        g.zeichen_dahinter = trimmed(d.txtunten.text);
        g.anzahl_vorne = stars(g.zeichen_davor);
        g.anzahl_hinten = stars(g.zeichen_dahinter);
        if (g.zeichen_davor.empty() || g.zeichen_dahinter.empty()) {
            show_example(f, {});
            f.cmdstart.enabled = false;
            return;
        }
        const std::string front =
            g.anzahl_vorne > 0 ? host::cat(std::to_string(g.anzahl_vorne), " Zeichen vorne weg"sv)
            : g.anzahl_hinten > 0 ? host::cat("jede(s) '"sv, g.zeichen_davor, "' vorne weg;"sv)
                                  : host::cat("jede(s) erste '"sv, g.zeichen_davor, "' weg"sv);
        const std::string back =
            g.anzahl_hinten > 0
                ? host::cat(std::to_string(g.anzahl_hinten), " Zeichen hinten weg"sv)
                : host::cat("jede(s) letzte '"sv, g.zeichen_dahinter, "' weg"sv);
        show_example(f, host::cat(front, "\r", back));
        return;
    }
    if (d.optalles.value) {
        g.aktion = std::string(aktion_code::löschalles);
        g.zeichen_loesch = trimmed(d.txtoben.text);
        show_example(f, host::cat("lösche alle: "sv, g.zeichen_loesch));
        if (g.zeichen_loesch.empty()) {
            f.cmdstart.enabled = false;
            show_example(f, {});
        }
    }
}

}  // namespace

Frminput::Frminput() {
    place.width = 5400;
    place.height = 2700;
    lblüberschrift.caption = "Ihre Eingabe bitte:"sv;
    lblüberschrift.forecolor = {0, 0, 255};
    frame1.visible = false;
    optdavor.caption = "da&vor"sv;
    optdavor.tooltip = "entfernt Zeichen vor dem Dateinamen"sv;
    optdavor.value = true;
    optdahinter.caption = "&dahinter"sv;
    optdahinter.tooltip = "entfernt Zeichen hinter dem Dateinamen"sv;
    optvornhinten.caption = "vorn &u. hinten"sv;
    optvornhinten.tooltip = "entfernt Zeichen vor und hinter dem Dateinamen"sv;
    optalles.caption = "&alle enthaltenen"sv;
    optalles.tooltip = "löscht aus allen Dateinamen das/die eingegebene/n Zeichen"sv;
    lbloben.caption = "davor:"sv;
    lblunten.caption = "dahinter:"sv;
    txtoben.max_length = 10;
    txtunten.max_length = 10;
    lblgroß.caption = "Groß/Kleinschreibung beachten!!"sv;
    lblgroß.visible = false;
    cmdraus.caption = "ü&bernehmen"sv;
}

void Form_Load(Frm2& f, Frminput& d) {
    center_on(f.place, d.place);
}

void Form_Activate(Frm2& f, Frminput& d) {
    engine::Global& g = f.g;
    engine::play_own_sound(g, f.view, "activate.wav");
    center_on(f.place, d.place);
    d.frame1.visible = false;
    d.bild.visible = true;
    f.lblinfo.caption.clear();
    d.lblgroß.visible = false;
    d.txtoben.max_length = kMaxChars;
    d.txtunten.max_length = kMaxChars;

    switch (engine::menu_info(g.aktion).dialog) {
        case engine::InputDialog::front:
            show_upper(d, true);
            show_lower(d, false);
            focus(d, d.txtoben);
            d.txtoben.help = 5000;
            break;
        case engine::InputDialog::back:
            show_lower(d, true);
            show_upper(d, false);
            focus(d, d.txtunten);
            d.txtunten.help = 5010;
            break;
        case engine::InputDialog::front_and_back:
            show_upper(d, true);
            show_lower(d, true);
            focus(d, d.txtoben);
            d.txtoben.help = 5000;
            d.txtunten.help = 5010;
            break;
        case engine::InputDialog::start_number:
            show_upper(d, true);
            show_lower(d, false);
            focus(d, d.txtoben);
            d.txtoben.max_length = kMaxStartNumber;
            d.lbloben.caption = "Startzahl:"sv;
            break;
        case engine::InputDialog::delete_choice:
            d.lblgroß.visible = true;
            d.frame1.visible = true;
            show_upper(d, true);
            d.bild.visible = false;
            show_lower(d, false);
            focus(d, d.txtoben);
            d.lbloben.caption = "davor:"sv;
            d.txtoben.max_length = kMaxChars;
            d.txtunten.max_length = kMaxChars;
            d.txtoben.help = 5070;
            d.txtunten.help = 5080;
            d.optdavor.help = 5030;
            d.optdahinter.help = 5040;
            d.optvornhinten.help = 5050;
            d.optalles.help = 5060;
            break;
        case engine::InputDialog::none:
        case engine::InputDialog::replace:  // a dialog of its own
            break;
    }
}

void optdavor_Click(Frm2& f, Frminput& d) {
    choose(d, d.optdavor);
    show_upper(d, true);
    show_lower(d, false);
    d.lbloben.caption = "davor:"sv;
    d.txtoben.text.clear();
    d.txtoben.max_length = kMaxChars;
    focus(d, d.txtoben);
    if (deleting(f)) d.lblgroß.visible = true;
}

// Leaves any text in the upper box, which is hidden now; accept_delete reads only the lower box
// for this option.
void optdahinter_Click(Frm2& f, Frminput& d) {
    choose(d, d.optdahinter);
    show_lower(d, true);
    show_upper(d, false);
    d.txtunten.text.clear();
    d.txtunten.max_length = kMaxChars;
    focus(d, d.txtunten);
    if (deleting(f)) d.lblgroß.visible = true;
}

void optvornhinten_Click(Frm2& f, Frminput& d) {
    choose(d, d.optvornhinten);
    show_upper(d, true);
    show_lower(d, true);
    d.lbloben.caption = "davor:"sv;
    d.txtoben.text.clear();
    d.txtunten.text.clear();
    d.txtoben.max_length = kMaxChars;
    d.txtunten.max_length = kMaxChars;
    focus(d, d.txtoben);
    if (deleting(f)) d.lblgroß.visible = true;
}

void optalles_Click(Frm2&, Frminput& d) {
    choose(d, d.optalles);
    show_upper(d, true);
    d.frame1.visible = true;
    show_lower(d, false);
    d.lblgroß.visible = false;
    d.lbloben.caption = "Zeichen:"sv;
    d.txtoben.text.clear();
    d.txtoben.max_length = kMaxChars;
    focus(d, d.txtoben);
}

int txtoben_KeyPress(Frm2& f, Frminput&, int KeyAscii) {
    // The start number takes digits only; even Backspace is refused.
    const engine::InputBox box =
        engine::menu_info(f.g.aktion).dialog == engine::InputDialog::start_number
            ? engine::InputBox::start_number
            : engine::InputBox::text;
    return engine::accepts_key(box, KeyAscii) ? KeyAscii : 0;
}

int txtunten_KeyPress(Frm2&, Frminput&, int KeyAscii) {
    return engine::accepts_key(engine::InputBox::text, KeyAscii) ? KeyAscii : 0;
}

void cmdraus_Click(Frm2& f, Frminput& d) {
    engine::Global& g = f.g;
    g.anzahl_vorne = 0;
    g.anzahl_hinten = 0;
    engine::play_own_sound(g, f.view, "ok.wav");

    switch (engine::menu_info(g.aktion).dialog) {
        case engine::InputDialog::front: {
            g.zeichen_davor = d.txtoben.text;
            const std::string front = trimmed(g.zeichen_davor);
            if (!front.empty()) {
                f.cmdstart.enabled = true;
                show_example(f, host::cat(front, "DATEINAME"));
            }
            break;
        }
        case engine::InputDialog::back: {
            g.zeichen_dahinter = d.txtunten.text;
            const std::string back = trimmed(g.zeichen_dahinter);
            if (!back.empty()) {
                f.cmdstart.enabled = true;
                show_example(f, host::cat("DATEINAME", back));
            }
            break;
        }
        case engine::InputDialog::front_and_back: {
            g.zeichen_davor = d.txtoben.text;
            g.zeichen_dahinter = d.txtunten.text;
            const std::string front = trimmed(g.zeichen_davor);
            const std::string back = trimmed(g.zeichen_dahinter);
            if (!front.empty() && !back.empty()) {
                f.cmdstart.enabled = true;
                show_example(f, host::cat(front, "DATEINAME", back));
            }
            break;
        }
        case engine::InputDialog::start_number: {
            const std::string number = trimmed(d.txtoben.text);
            if (!number.empty()) {
                g.startzahl = number_value(number);
                show_example(
                    f, host::cat(std::to_string(static_cast<long long>(g.startzahl)), "DATEINAME"));
            } else {
                g.startzahl = 0;
                f.cmdstart.enabled = false;
                show_example(f, {});
            }
            break;
        }
        case engine::InputDialog::delete_choice:
            accept_delete(f, d);
            break;
        case engine::InputDialog::replace:  // a dialog of its own
            break;
        case engine::InputDialog::none:
            g.zeichen_davor.clear();
            g.zeichen_dahinter.clear();
            g.zeichen_loesch.clear();
            break;
    }

    d.txtoben.text.clear();
    d.txtunten.text.clear();
    choose(d, d.optdavor);
    d.lbloben.caption = "davor";
    d.txtoben.max_length = kMaxChars;
    d.txtunten.max_length = kMaxChars;
    if (!f.lblinfo.caption.empty()) f.cmdstart.enabled = true;
    d.visible = false;
}

// g.aktion must be set by now, and the layout must be finished before show_modal, which holds the
// caller until the dialog is hidden. When this returns, accepted input is already in
// engine::Global.
void show_frminput(Frm2& f, Frminput& d) {
    if (!d.loaded) {
        Form_Load(f, d);
        d.loaded = true;
    }
    d.visible = true;
    Form_Activate(f, d);
    f.view.show_modal(engine::Form::frminput);
}

}  // namespace ravelin::ui
