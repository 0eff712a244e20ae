/*
 * Fills the about box and the contact box with their texts, centres them on the main window and
 * shows or hides them. The constructors set sizes and captions once; the load functions set the
 * position and make the box visible, and the close buttons merely hide it, so its contents stay
 * for the next showing.
 */
#include "ui/info_boxes.hpp"

#include "app/version.hpp"
#include "host/text/text.hpp"
#include "ui/frm2.hpp"

namespace ravelin::ui {

using namespace std::string_view_literals;

namespace {

// The contact box's values: who answers questions about this program.
constexpr std::string_view kAutor = "Das Ravelin-Team";
constexpr std::string_view kEmail = "kontakt@ravelin.invalid";
constexpr std::string_view kWeb1 = "https://ravelin.invalid/";
constexpr std::string_view kWeb2 = "https://ravelin.invalid/hilfe/";

Label titel(std::string_view text) {
    Label l;
    l.caption = std::string(text);
    l.forecolor = kRed;
    return l;
}

}  // namespace

// The size has to be set before the load event, which centres the box by its place.
Frminfo::Frminfo() {
    place.width = 5850;
    place.height = 2250;
    Label2 = titel("Ravelin !");
    Label3 = titel("Version " + std::string(app::kVersion));
    Command1.caption = "&zurück"sv;
}

Frmkontakt::Frmkontakt() {
    place.width = 5850;
    place.height = 3030;
    Label1 = titel("Ravelin!");
    Label2 = titel("Version " + std::string(app::kVersion));
    Label3.caption = "Autor:";
    Label4.caption = "eMail:";
    Label5.caption = "Internet:";
    // The first value is the text shown, the second its tooltip.
    Text4 = {std::string(kAutor), "Autor"};
    Text3 = {std::string(kEmail), "eMail Adresse zum Kopieren"};
    const std::string_view web = "Webseite (hier Möglichkeit zum Kopieren)"sv;
    Text1 = {std::string(kWeb1), std::string(web)};
    Text2 = {std::string(kWeb2), std::string(web)};
    cmdkestrow.caption = "&zurück"sv;
}

void frminfo_Form_Load(const Frm2& f, Frminfo& box) {
    center_on(f.place, box.place);
    // The names are appended without a separator, so data_folder must already end with one.
    box.Image1 = f.g.data_folder + "thumbup.wmf";
    box.Image2 = f.g.data_folder + "contract.wmf";
    box.visible = true;
}

void frmkontakt_Form_Load(const Frm2& f, Frmkontakt& box) {
    center_on(f.place, box.place);
    box.visible = true;
}

void frminfo_Command1_Click(Frminfo& box) {
    box.visible = false;
}

void frmkontakt_cmdkestrow_Click(Frmkontakt& box) {
    box.visible = false;
}

}  // namespace ravelin::ui
