#pragma once
// The action menu "&Manipulationen": what the next run does to the file names, with the
// warning that names the logbook the run will write.

#include <string>

#include "ui/frm2.hpp"
#include "ui/frminput.hpp"
#include "ui/replace_dialog.hpp"

namespace ravelin::ui {

void mnu3_Click(Frm2& f);

void mnugross_Click(Frm2& f);
void mnuklein_Click(Frm2& f);
void mnuleerzeich_Click(Frm2& f);
void mnukappvorn_Click(Frm2& f);
void mnukapphinten_Click(Frm2& f);
void mnuproperfunktion_Click(Frm2& f);

// The items that end by asking for their characters or start number in the input dialog.
void mnuanhängen_Click(Frm2& f, Frminput& d);
void mnudavor_Click(Frm2& f, Frminput& d);
void mnuvorhinter_Click(Frm2& f, Frminput& d);
void mnulösch_Click(Frm2& f, Frminput& d);
void mnunummervorn_Click(Frm2& f, Frminput& d);

// "Suchen und Ersetzen": its own dialog; the action changes only when the dialog takes a rule.
void mnuersetzen_Click(Frm2& f, ReplaceDialog& d);

// The warning before an action that changes more than the letter case; modus is the action
// code. Returns when the user has closed the message.
void meldung(Frm2& f, const std::string& modus);

}  // namespace ravelin::ui
