/*
 * Shows the model of a red, frameless, modal notice with three buttons. Each button runs its ui::
 * handler and then show_model, which copies the changed state into the widgets and hides the
 * dialog once the model is no longer visible. Each showing also centres the dialog and refreshes
 * it first.
 */
#include "qt/frmstop_dialog.hpp"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "qt/qt_view.hpp"
#include "qt/twips.hpp"

namespace ravelin::qt {

FrmstopDialog::FrmstopDialog(ui::Frm2& main, ui::Frmstop& model, QWidget* parent)
    : QDialog(parent), main_(main), model_(model) {
    setObjectName("frmstop");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    const int w = px(model_.place.width);
    const int h = px(model_.place.height);
    setFixedSize(w, h);
    // Red, with a dark green frame along the edge.
    setStyleSheet(
        "QDialog#frmstop { background-color: rgb(255,0,0); "
        "border: 3px solid rgb(0,100,0); }");

    lblhinweis_ = new QLabel(this);
    lblhinweis_->setObjectName("lblhinweis");
    QFont big = lblhinweis_->font();
    big.setPointSizeF(13.5);
    big.setBold(true);
    lblhinweis_->setFont(big);
    lblhinweis_->setAlignment(Qt::AlignCenter);
    lblhinweis_->setWordWrap(true);
    lblhinweis_->setGeometry((w - px(3975)) / 2, 8, px(3975), px(1575));

    // Takes nearly the same place as lblhinweis_, at the same top and height; the visible flags in
    // the model decide which of the two is seen.
    txthinweis_ = new QPlainTextEdit(this);
    txthinweis_->setObjectName("txthinweis");
    txthinweis_->setReadOnly(true);
    txthinweis_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txthinweis_->setStyleSheet("background-color: rgb(255,222,184);");
    txthinweis_->setGeometry((w - px(4320)) / 2, 8, px(4320), px(1575));

    // Captions are read only here; show_model does not renew them. The third button starts at w -
    // 106 and is 96 wide, leaving 10 at the right as the first does at the left.
    auto button = [&](const char* name, const ui::CommandButton& b, int x) {
        auto* p = new QPushButton(to_qstring(b.caption), this);
        p->setObjectName(name);
        p->setGeometry(x, h - 34, 96, 26);
        return p;
    };
    cmdhinweis_ = button("cmdhinweis", model_.cmdhinweis, 10);
    cmdkillen_ = button("cmdkillen", model_.cmdkillen, (w - 96) / 2);
    cmdkillen_->setStyleSheet("background-color: rgb(255,192,203);");
    command1_ = button("Command1", model_.Command1, w - 106);
    command1_->setDefault(true);  // Enter gives up the start
    command1_->setAutoDefault(true);

    connect(cmdhinweis_, &QPushButton::clicked, this, [this] {
        ui::cmdhinweis_Click(model_);
        show_model();
    });
    connect(cmdkillen_, &QPushButton::clicked, this, [this] {
        ui::cmdkillen_Click(main_, model_);
        show_model();
    });
    connect(command1_, &QPushButton::clicked, this, [this] {
        ui::Command1_Click(main_, model_);
        show_model();
    });
}

// The model must be visible by now, since show_model would otherwise hide the dialog again.
// Without a primary screen the position stays as it was.
void FrmstopDialog::showEvent(QShowEvent* event) {
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        move(r.center() - rect().center());
    }
    show_model();
    QDialog::showEvent(event);
    command1_->setFocus();
}

void FrmstopDialog::show_model() {
    QString notice = to_qstring(model_.lblhinweis.caption);
    // A lone carriage return is a line break in the caption: "a\rb" is shown on two lines.
    notice.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lblhinweis_->setText(notice);
    lblhinweis_->setVisible(model_.lblhinweis.visible);
    QString text = to_qstring(model_.txthinweis.text);
    // toPlainText separates lines with \n alone. With a \r left in, the comparison below would
    // differ each time, and setting the text anew would lose the reader's scroll position.
    text.remove(QLatin1Char('\r'));
    if (txthinweis_->toPlainText() != text) txthinweis_->setPlainText(text);
    txthinweis_->setVisible(model_.txthinweis.visible);
    cmdkillen_->setVisible(model_.cmdkillen.visible);
    if (!model_.visible) hide();
}

}  // namespace ravelin::qt
