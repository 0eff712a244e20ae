/*
 * Builds the input dialog's widgets and keeps them in step with the ui::Frminput it owns. Clicks
 * run a ui:: handler on the model, after which show_model copies the model into the widgets. Typed
 * text goes the other way, from the boxes into the model, and showing_ keeps the two directions
 * apart. A key reaches its handler before the box takes it, so the handler can refuse it. The
 * dialog hides once the accept handler has left model_.visible false.
 */
#include "qt/frminput_dialog.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <functional>
#include <utility>

#include "qt/help_topic.hpp"
#include "qt/qt_view.hpp"
#include "qt/twips.hpp"

namespace ravelin::qt {

namespace {

// Hands the character code of each key to a key filter, which may refuse it. Keys without a
// character code (Delete, the arrows) and Enter, which belongs to the default button, pass.
class KeyPressFilter final : public QObject {
  public:
    KeyPressFilter(QObject* parent, std::function<int(int)> on_key)
        : QObject(parent), on_key_(std::move(on_key)) {}

  protected:
    // Runs before the box handles the key, so at that moment the model's text does not yet hold
    // the new character. Returning true swallows the key.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* k = static_cast<QKeyEvent*>(event);
        // -1 marks a key that is not offered to the filter. Ctrl+C, for example, has the text
        // 0x03, which is below the space, and so passes unasked.
        int code = -1;
        // Backspace needs its own case: its text is a control character, which the test below
        // leaves out.
        if (k->key() == Qt::Key_Backspace) {
            code = 8;
        } else if (!k->text().isEmpty() && k->text().at(0) >= QChar(' ') &&
                   k->text().at(0) != QChar(0x7f)) {
            // The character's code point.
            const QList<uint> c = k->text().toUcs4();
            // A character outside the 16-bit range arrives as two QChars but counts as one code:
            // D83D DE00 gives 128512. Only the first character of the key's text is asked about.
            if (!c.isEmpty()) code = static_cast<int>(c.front());
        }
        // Only 0 refuses. With another result the key goes on unchanged; the result does not
        // replace it.
        if (code >= 0 && on_key_(code) == 0) return true;
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<int(int)> on_key_;
};

void show_label(QLabel* w, const ui::Label& m) {
    w->setText(to_qstring(m.caption));
    w->setVisible(m.visible);
}

void show_box(QLineEdit* w, const ui::TextBox& m) {
    // Setting equal text again would send the cursor to the end of the box, so it is set only when
    // it differs.
    if (from_qstring(w->text()) != m.text) w->setText(to_qstring(m.text));
    // A limit of 0 or less means none is set; 32767 is QLineEdit's own default.
    w->setMaxLength(m.max_length > 0 ? m.max_length : 32767);
    w->setVisible(m.visible);
    w->setProperty(kHelpTopic, m.help);
}

void show_option(QRadioButton* w, const ui::OptionButton& m) {
    w->setText(to_qstring(m.caption));
    w->setToolTip(to_qstring(m.tooltip));
    // Qt ignores unchecking the checked button of an exclusive group. When the choice moves from
    // optdavor to optalles, optdavor stays checked until optalles is set and unchecks it.
    w->setChecked(m.value);
    w->setVisible(m.visible);
    w->setProperty(kHelpTopic, m.help);
}

}  // namespace

// Sizes and positions are in the model's unit and pass through px. All widgets must exist before
// show_model at the end, which uses each of them.
FrminputDialog::FrminputDialog(ui::Frm2& frm2, QWidget* main_window)
    : QDialog(main_window, Qt::Dialog | Qt::FramelessWindowHint), frm2_(frm2) {
    setObjectName("frminput");
    setFixedSize(px(model_.place.width), px(model_.place.height));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 204, 153));
    setPalette(pal);

    auto label = [this](const char* name, int x, int y, int w, int h) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromUtf8(name));
        l->setGeometry(px(x), px(y), px(w), px(h));
        return l;
    };
    lblueberschrift_ = label("lblüberschrift", 150, 120, 5100, 450);
    lblueberschrift_->setAlignment(Qt::AlignCenter);
    QFont big = font();
    big.setPointSize(14);
    big.setBold(true);
    big.setUnderline(true);
    lblueberschrift_->setFont(big);
    lblueberschrift_->setStyleSheet("color: rgb(0,0,255)");

    bild_ = label("bild", 300, 750, 1500, 1200);
    bild_->setAlignment(Qt::AlignCenter);
    bild_->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(48, 48));

    // Covers the picture's place (300 to 1800 lies within 150 to 2250), so the model's two visible
    // flags decide which is seen. Made later, the frame lies on top if both are.
    frame1_ = new QWidget(this);
    frame1_->setObjectName("frame1");
    frame1_->setGeometry(px(150), px(690), px(2100), px(1320));
    // The buttons are children of frame1_: their positions count from its corner, they hide with
    // it, and sharing a parent makes them one exclusive group. The last ends at 990 + 300 = 1290,
    // inside the height of 1320.
    auto option = [this](const char* name, int y) {
        auto* o = new QRadioButton(frame1_);
        o->setObjectName(QString::fromUtf8(name));
        o->setGeometry(0, px(y), px(2100), px(300));
        return o;
    };
    optdavor_ = option("optdavor", 0);
    optdahinter_ = option("optdahinter", 330);
    optvornhinten_ = option("optvornhinten", 660);
    optalles_ = option("optalles", 990);

    lbloben_ = label("lbloben", 2400, 780, 1200, 300);
    txtoben_ = new QLineEdit(this);
    txtoben_->setObjectName("txtoben");
    txtoben_->setGeometry(px(3600), px(750), px(1500), px(345));
    lblunten_ = label("lblunten", 2400, 1380, 1200, 300);
    txtunten_ = new QLineEdit(this);
    txtunten_->setObjectName("txtunten");
    txtunten_->setGeometry(px(3600), px(1350), px(1500), px(345));
    lblgross_ = label("lblgroß", 150, 2190, 3300, 300);
    lblgross_->setStyleSheet("color: rgb(255,0,0)");

    cmdraus_ = new QPushButton(this);
    cmdraus_->setObjectName("cmdraus");
    cmdraus_->setGeometry(px(3750), px(2070), px(1350), px(420));
    cmdraus_->setDefault(true);

    for (QRadioButton* o : {optdavor_, optdahinter_, optvornhinten_, optalles_})
        o->setAutoExclusive(true);
    // clicked, unlike toggled, is not emitted by setChecked, so show_model cannot set off a
    // handler here.
    connect(optdavor_, &QRadioButton::clicked, this, [this] { handle(ui::optdavor_Click); });
    connect(optdahinter_, &QRadioButton::clicked, this, [this] { handle(ui::optdahinter_Click); });
    connect(optvornhinten_, &QRadioButton::clicked, this,
            [this] { handle(ui::optvornhinten_Click); });
    connect(optalles_, &QRadioButton::clicked, this, [this] { handle(ui::optalles_Click); });

    // Without the test of showing_, a text cut by setMaxLength during show_model would be written
    // back into the model.
    connect(txtoben_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!showing_) model_.txtoben.text = from_qstring(t);
    });
    connect(txtunten_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!showing_) model_.txtunten.text = from_qstring(t);
    });
    // The dialog owns the filter as its parent; installEventFilter takes no ownership. No
    // show_model follows these handlers, so other changes they make to the model show at its next
    // call.
    txtoben_->installEventFilter(new KeyPressFilter(
        this, [this](int code) { return ui::txtoben_KeyPress(frm2_, model_, code); }));
    txtunten_->installEventFilter(new KeyPressFilter(
        this, [this](int code) { return ui::txtunten_KeyPress(frm2_, model_, code); }));

    connect(cmdraus_, &QPushButton::clicked, this, [this] {
        handle(ui::cmdraus_Click);
        // The handler may keep the dialog open by leaving visible true; show_model itself never
        // hides it.
        if (!model_.visible) hide();
    });
    show_model();
}

void FrminputDialog::handle(void (*handler)(ui::Frm2&, ui::Frminput&)) {
    handler(frm2_, model_);
    show_model();
}

void FrminputDialog::show_model() {
    showing_ = true;
    show_label(lblueberschrift_, model_.lblüberschrift);
    bild_->setVisible(model_.bild.visible);
    frame1_->setVisible(model_.frame1.visible);
    show_option(optdavor_, model_.optdavor);
    show_option(optdahinter_, model_.optdahinter);
    show_option(optvornhinten_, model_.optvornhinten);
    show_option(optalles_, model_.optalles);
    show_label(lbloben_, model_.lbloben);
    show_box(txtoben_, model_.txtoben);
    show_label(lblunten_, model_.lblunten);
    show_box(txtunten_, model_.txtunten);
    show_label(lblgross_, model_.lblgroß);
    cmdraus_->setText(to_qstring(model_.cmdraus.caption));
    move(px(model_.place.left), px(model_.place.top));
    // The focus flags are read but not cleared. With both set, txtunten comes last and gets the
    // focus.
    if (model_.txtoben.focus && model_.txtoben.visible) txtoben_->setFocus();
    if (model_.txtunten.focus && model_.txtunten.visible) txtunten_->setFocus();
    showing_ = false;
}

void FrminputDialog::showEvent(QShowEvent* event) {
    // The model can be changed through model() while the dialog is hidden, so the widgets catch up
    // before they appear.
    show_model();
    QDialog::showEvent(event);
    activateWindow();
}

void FrminputDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // Shape1: the thick border that stands in for the missing window frame.
    QPainter p(this);
    QPen pen(QColor(128, 64, 0));
    pen.setWidth(6);
    p.setPen(pen);
    // A pen 6 wide reaches 3 to each side of its line; inset by 3, the border fills the outer 6
    // pixels and none is clipped.
    p.drawRect(rect().adjusted(3, 3, -3, -3));
}

void FrminputDialog::closeEvent(QCloseEvent* event) {
    // Only the accept button ends a showing.
    if (model_.visible) event->ignore();
}

}  // namespace ravelin::qt
