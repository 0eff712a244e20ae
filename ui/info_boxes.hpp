#pragma once
// The about box frminfo and the contact box frmkontakt: small borderless boxes centred on the
// main window, closed by "&zurück".

#include <string>

#include "ui/controls.hpp"

namespace ravelin::ui {

struct Frm2;

// A locked text box whose text can be selected and copied.
struct InfoText {
    std::string text;
    std::string tooltip;
};

struct Frminfo {
    Frminfo();
    WindowPlace place;  // 5850 x 2250
    bool visible = false;
    Label Label2;
    Label Label3;
    std::string Image1;  // picture files, full paths
    std::string Image2;
    CommandButton Command1;
};

struct Frmkontakt {
    Frmkontakt();
    WindowPlace place;  // 5850 x 3030
    bool visible = false;
    Label Label1;
    Label Label2;
    Label Label3;
    Label Label4;
    Label Label5;
    InfoText Text4;  // author
    InfoText Text3;  // e-mail address
    InfoText Text1;  // web addresses
    InfoText Text2;
    CommandButton cmdkestrow;
};

// Load events: each box centres itself on the main window; the about box names its pictures.
void frminfo_Form_Load(const Frm2& f, Frminfo& box);
void frmkontakt_Form_Load(const Frm2& f, Frmkontakt& box);
void frminfo_Command1_Click(Frminfo& box);
void frmkontakt_cmdkestrow_Click(Frmkontakt& box);

}  // namespace ravelin::ui
