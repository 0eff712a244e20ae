/*
 * Builds two frameless modal dialogs from their ui models and keeps them in step with those
 * models. Each constructor copies captions, texts and the box size into widgets once; each show
 * runs the model's load handler and then takes over the position, and for frminfo the two pictures
 * as well. A button click goes to the model's click handler first, and the dialog then shows or
 * hides by the model's visible flag. Small helpers share the frame, heading and picture work.
 */
#include "qt/info_boxes.hpp"

#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include "qt/colors.hpp"
#include "qt/qt_view.hpp"
#include "qt/twips.hpp"
#include "ui/frm2.hpp"

namespace ravelin::qt {

namespace {

void set_up_box(QDialog* box, const char* name, const ui::WindowPlace& place) {
    // The style sheet below selects the dialog by this name, so both must stay the same; the
    // selector also keeps the border and background off the child widgets.
    box->setObjectName(name);
    // No border, no title bar, no entry of its own in the task bar.
    box->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    box->setModal(true);
    box->setFixedSize(px(place.width), px(place.height));
    box->setStyleSheet(QString("QDialog#%1 { background-color: rgb(255,192,128); "
                               "border: 5px solid black; }")
                           .arg(name));
}

QLabel* title(QWidget* parent, const char* name, const ui::Label& model, int y, int width) {
    auto* l = new QLabel(to_qstring(model.caption), parent);
    l->setObjectName(name);
    QFont font = l->font();
    // The half point needs setPointSizeF, as setPointSize takes whole numbers only.
    font.setPointSizeF(13.5);
    font.setBold(true);
    font.setUnderline(true);
    l->setFont(font);
    l->setStyleSheet("color: " + color_css(model.forecolor));
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(0, y, width, 28);
    return l;
}

// A picture read by its content, whatever its name says; a missing or unreadable one leaves
// its place empty.
void load_picture(QLabel* image, const std::string& path) {
    QImageReader reader(to_qstring(path));
    reader.setDecideFormatFromContent(true);
    const QImage picture = reader.read();
    // The pixmap is set on failure too, so a picture from an earlier show does not stay behind.
    image->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
}

}  // namespace

FrminfoDialog::FrminfoDialog(ui::Frm2& main, QWidget* parent) : QDialog(parent), main_(main) {
    set_up_box(this, "frminfo", box_.place);
    const int w = px(box_.place.width);
    title(this, "Label2", box_.Label2, 20, w);
    title(this, "Label3", box_.Label3, 52, w);
    for (const char* name : {"Image1", "Image2"}) {
        auto* image = new QLabel(this);
        image->setObjectName(name);
        // The picture is stretched to the label's rectangle, whatever its own size or proportions.
        image->setScaledContents(true);
    }
    // The lookup relies on the object names given in the loop above; a renamed label would make
    // findChild return null here and in showEvent.
    findChild<QLabel*>("Image1")->setGeometry(8, 8, px(1425), px(1230));
    // Placed from the right edge: at 15 twips a pixel, 1275 is 85 pixels, so the label starts at w
    // - 93 and leaves 8 pixels free.
    findChild<QLabel*>("Image2")->setGeometry(w - 8 - px(1275), 8, px(1275), px(1170));
    auto* back = new QPushButton(to_qstring(box_.Command1.caption), this);
    back->setObjectName("Command1");
    back->setStyleSheet("background-color: rgb(255,192,192);");
    back->setGeometry(w / 2 - 40, px(box_.place.height) - 36, 80, 26);
    connect(back, &QPushButton::clicked, this, [this] {
        ui::frminfo_Command1_Click(box_);
        setVisible(box_.visible);
    });
}

void FrminfoDialog::showEvent(QShowEvent* event) {
    // The load handler must run first, because the position and picture paths read below come from
    // box_.
    ui::frminfo_Form_Load(main_, box_);
    move(px(box_.place.left), px(box_.place.top));
    load_picture(findChild<QLabel*>("Image1"), box_.Image1);
    load_picture(findChild<QLabel*>("Image2"), box_.Image2);
    QDialog::showEvent(event);
}

FrmkontaktDialog::FrmkontaktDialog(ui::Frm2& main, QWidget* parent) : QDialog(parent), main_(main) {
    set_up_box(this, "frmkontakt", box_.place);
    const int w = px(box_.place.width);
    title(this, "Label1", box_.Label1, 14, w);
    title(this, "Label2", box_.Label2, 44, w);
    // Pairs each caption with its field; the pointers refer to box_ and are used only while the
    // constructor runs. The last row has no caption, so its field stands alone under the third.
    const struct {
        const char* label_name;
        const ui::Label* label;
        const char* text_name;
        const ui::InfoText* text;
    } rows[] = {{"Label3", &box_.Label3, "Text4", &box_.Text4},
                {"Label4", &box_.Label4, "Text3", &box_.Text3},
                {"Label5", &box_.Label5, "Text1", &box_.Text1},
                {nullptr, nullptr, "Text2", &box_.Text2}};
    // Rows are 20 pixels high at a step of 23, so the four fields start at 74, 97, 120 and 143.
    int y = 74;
    for (const auto& row : rows) {
        if (row.label != nullptr) {
            auto* l = new QLabel(to_qstring(row.label->caption), this);
            l->setObjectName(row.label_name);
            QFont font = l->font();
            font.setPointSizeF(9.75);
            font.setBold(true);
            font.setUnderline(true);
            l->setFont(font);
            l->setGeometry(16, y, 90, 20);
        }
        auto* t = new QLineEdit(to_qstring(row.text->text), this);
        t->setObjectName(row.text_name);
        t->setReadOnly(true);  // locked: selectable for copying, not editable
        t->setToolTip(to_qstring(row.text->tooltip));
        t->setStyleSheet("background-color: rgb(255,255,192); color: rgb(0,0,128);");
        // Starting at 110 with width w - 130, the field ends 20 pixels before the right edge, in
        // line with the button below.
        t->setGeometry(110, y, w - 130, 20);
        y += 23;
    }
    auto* back = new QPushButton(to_qstring(box_.cmdkestrow.caption), this);
    back->setObjectName("cmdkestrow");
    back->setGeometry(w - 100, px(box_.place.height) - 32, 80, 24);
    connect(back, &QPushButton::clicked, this, [this] {
        ui::frmkontakt_cmdkestrow_Click(box_);
        // The handler's result decides: the dialog closes only if visible is false afterwards.
        setVisible(box_.visible);
    });
}

void FrmkontaktDialog::showEvent(QShowEvent* event) {
    // Runs at each show, before the position is read from box_ and before the base class handles
    // the event.
    ui::frmkontakt_Form_Load(main_, box_);
    move(px(box_.place.left), px(box_.place.top));
    QDialog::showEvent(event);
}

}  // namespace ravelin::qt
