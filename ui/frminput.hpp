#pragma once
// The input dialog frminput: asks for the characters or the start number of the actions that
// need them, stores them in the program-wide variables and shows an example in the main window.
// It is loaded once and then only shown and hidden, so its controls keep their state.

#include "ui/controls.hpp"
#include "ui/frm2.hpp"

namespace ravelin::ui {

struct Frminput {
    Frminput();

    bool loaded = false;  // Form_Load has run
    bool visible = false;
    WindowPlace place;  // in 1/1440 inch

    Label lblüberschrift;
    PictureBox bild;
    Frame frame1;
    OptionButton optdavor;
    OptionButton optdahinter;
    OptionButton optvornhinten;
    OptionButton optalles;
    Label lbloben;
    TextBox txtoben;
    Label lblunten;
    TextBox txtunten;
    Label lblgroß;
    CommandButton cmdraus;  // the default button: Enter presses it
};

void Form_Load(Frm2& f, Frminput& d);
void Form_Activate(Frm2& f, Frminput& d);

void optdavor_Click(Frm2& f, Frminput& d);
void optdahinter_Click(Frm2& f, Frminput& d);
void optvornhinten_Click(Frm2& f, Frminput& d);
void optalles_Click(Frm2& f, Frminput& d);

// Key filters: take the character code of a key and return it, or 0 to refuse the key.
[[nodiscard]] int txtoben_KeyPress(Frm2& f, Frminput& d, int KeyAscii);
[[nodiscard]] int txtunten_KeyPress(Frm2& f, Frminput& d, int KeyAscii);

void cmdraus_Click(Frm2& f, Frminput& d);

// Shows the dialog modally, loading it at its first showing; returns when it is hidden again.
void show_frminput(Frm2& f, Frminput& d);

}  // namespace ravelin::ui
