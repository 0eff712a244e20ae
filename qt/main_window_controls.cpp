// The main window's controls: where each sits and which handler each of its events reaches.

#include <QComboBox>
#include <QFrame>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include "qt/help_topic.hpp"
#include "qt/main_window.hpp"
#include "ui/lifecycle.hpp"

#include "qt/file_list_model.hpp"
#include "qt/qt_view.hpp"
#include "qt/twips.hpp"
#include "ui/browser.hpp"
#include "ui/browser_events.hpp"
#include "ui/not_done.hpp"
#include "ui/selection_menu.hpp"
#include "ui/start.hpp"

namespace ravelin::qt {

namespace {

// A list whose mouse presses reach the handlers after the list has taken them, except the
// right button, which never changes the selection. A click on an entry already selected
// changes the selection only when the button is released, so the left button is reported
// then as well.
template <class List>
class PressList final : public List {
  public:
    using List::List;
    std::function<void(int button)> on_press;

  protected:
    void mousePressEvent(QMouseEvent* e) override {
        const int button = e->button() == Qt::RightButton ? ui::kRightButton : ui::kLeftButton;
        if (e->button() != Qt::RightButton) List::mousePressEvent(e);
        if (on_press) on_press(button);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        List::mouseReleaseEvent(e);
        if (e->button() == Qt::LeftButton && on_press) on_press(ui::kLeftButton);
    }
};

// Passes the combo's Backspace to its handler, which may swallow it. An editable combo box
// takes the keys itself and hands them to its edit field directly, so the filter sits on the
// combo box.
class KeyFilter final : public QObject {
  public:
    KeyFilter(QObject* parent, std::function<bool(int key)> on_key)
        : QObject(parent), on_key_(std::move(on_key)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Backspace && on_key_(ui::kBackspace)) return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<bool(int key)> on_key_;
};

// Every control of the window gets its name, its place (in 1/1440 inch), its tooltip and its
// help topic the same way.
template <class Widget, class Control>
Widget* place_control(Widget* widget, const char* name, const Control& control, int x, int y,
                      int width, int height) {
    widget->setObjectName(QString::fromUtf8(name));
    widget->setGeometry(px(x), px(y), px(width), px(height));
    widget->setToolTip(to_qstring(control.tooltip));
    widget->setProperty(kHelpTopic, control.help);
    return widget;
}

}  // namespace

void MainWindow::build_controls(QWidget* area) {
    ui::Frm2& f = frm2_;
    auto label = [&](const char* name, ui::Label& model, int x, int y, int w, int h,
                     Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        auto* l = place_control(new QLabel(area), name, model, x, y, w, h);
        l->setFont(font());  // the window's bold 8-point font, also under a style sheet
        l->setAlignment(align);
        labels_.emplace_back(&model, l);
        return l;
    };

    QLabel* status = label("lblstatus", f.lblstatus, 300, 60, 6420, 300, Qt::AlignCenter);
    QFont big = font();
    big.setPointSize(10);
    big.setUnderline(true);
    status->setFont(big);

    auto* dir1 =
        place_control(new PressList<QListWidget>(area), "Dir1", f.Dir1, 30, 390, 2340, 2790);
    dir1->on_press = [this](int button) {  // the left button is the click handled below
        if (button == ui::kRightButton)
            handle([](ui::Frm2& m) { ui::Dir1_MouseDown(m, ui::kRightButton); });
    };
    connect(dir1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = dir1_->row(item);
        if (row < 0 || row >= static_cast<int>(folder_paths_.size())) return;
        const std::string path = folder_paths_[row];
        handle([&](ui::Frm2& m) { ui::Dir1_Click(m, path); });
    });
    dir1_ = dir1;

    drive1_ = place_control(new QComboBox(area), "Drive1", f.Drive1, 0, 3420, 2370, 330);
    connect(drive1_, &QComboBox::activated, this, [this](int index) {
        const std::string drive = from_qstring(drive1_->itemText(index));
        handle([&](ui::Frm2& m) { ui::Drive1_Change(m, drive); });
    });

    // The list shows the model's entries as they are: no item and no copy of a name per file.
    auto* filebox =
        place_control(new PressList<QListView>(area), "filebox", f.filebox, 2385, 375, 2520, 2820);
    file_rows_ = new FileListModel(f.filebox, filebox);
    filebox->setModel(file_rows_);
    filebox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    filebox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every entry is one line of text: the list need not measure tens of thousands of them.
    filebox->setUniformItemSizes(true);
    filebox->on_press = [this](int button) {
        handle([button](ui::Frm2& m) { ui::filebox_MouseDown(m, button); });
    };
    connect(filebox->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (showing_ || destroying_) return;
        take_file_selection();
        handle([](ui::Frm2& m) { ui::filebox_Click(m); });
    });
    filebox_ = filebox;

    label("Label3", f.Label3, 2535, 3465, 1065, 240);  // up to the combo box
    cmbendung_ =
        place_control(new QComboBox(area), "cmbendung", f.cmbendung, 3600, 3405, 1305, 330);
    cmbendung_->setEditable(true);
    cmbendung_->setInsertPolicy(QComboBox::NoInsert);
    // The pattern is what the user types: no completion from the list.
    cmbendung_->setCompleter(nullptr);
    // Only the user's own edits are edits of the text: a choice from the list comes as
    // activated, and the window's own updates come as neither.
    connect(cmbendung_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (showing_) return;
        const std::string typed = from_qstring(text);
        handle([&](ui::Frm2& m) {
            m.cmbendung.text = typed;
            m.cmbendung.list_index = -1;
            ui::cmbendung_Change(m);
        });
    });
    connect(cmbendung_, &QComboBox::activated, this, [this](int index) {
        handle([index](ui::Frm2& m) {
            m.cmbendung.list_index = index;
            ui::cmbendung_Click(m);
        });
    });
    cmbendung_->installEventFilter(new KeyFilter(this, [this](int key) {
        bool swallowed = false;
        handle([&](ui::Frm2& m) { swallowed = ui::cmbendung_KeyPress(m, key) == 0; });
        return swallowed;
    }));
    // Wide enough for "Verzeichnis\ Unterverz."; in that mode the example above it is one line.
    label("lblauswahl", f.lblauswahl, 3660, 3480, 2280, 240);

    // Two lines, between the top strip and the list below.
    QLabel* label1 = label("Label1", f.Label1, 5160, 360, 1860, 540, Qt::AlignCenter);
    QFont ten = font();
    ten.setPointSize(10);
    label1->setFont(ten);
    label1->setWordWrap(true);

    listfehler_ =
        place_control(new QListWidget(area), "listfehler", f.listfehler, 4980, 915, 1980, 1230);
    listfehler_->setSelectionMode(QAbstractItemView::NoSelection);
    // The entry the user picks says in the status line why it was not done (its tooltip says
    // it too).
    connect(listfehler_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (showing_ || destroying_ || row < 0) return;
        handle([row](ui::Frm2& m) {
            const std::string why = ui::not_done_reason(m, static_cast<std::size_t>(row));
            if (!why.empty()) m.Statuszeile.caption = why;
        });
    });

    QLabel* subfolder_notice =
        label("lblunterverz", f.lblunterverz, 4935, 960, 2040, 1200, Qt::AlignCenter);
    // About 14 points: 13 keeps the notice on three lines in the narrow font.
    QFont fourteen = font();
    fourteen.setPointSize(13);
    subfolder_notice->setFont(fourteen);
    subfolder_notice->setWordWrap(true);

    auto line = [&](const char* name, int y) {
        auto* l = new QFrame(area);
        l->setObjectName(name);
        l->setFrameShape(QFrame::HLine);
        l->setGeometry(px(4935), px(y), px(2040), 2);
    };
    line("Line1", 2280);
    label("Label2", f.Label2, 4935, 2280, 1095, 240);
    label("xvony", f.xvony, 6030, 2295, 900, 240, Qt::AlignRight | Qt::AlignVCenter);
    label("Label4", f.Label4, 4935, 2520, 1095, 240);
    label("lblgesamt", f.lblgesamt, 6030, 2550, 900, 240, Qt::AlignRight | Qt::AlignVCenter);
    line("Line2", 2760);
    QLabel* info = label("lblinfo", f.lblinfo, 4920, 2835, 2055, 855, Qt::AlignCenter);
    info->setWordWrap(true);
    // Above Start and End, below the example's third line and right of the selection mode's
    // caption: a place no other control's text reaches.
    label("progress", f.progress, 4935, 3585, 2040, 240, Qt::AlignRight | Qt::AlignVCenter);
    label("lblfarbe", f.lblfarbe, 0, 3840, 4900, 240);

    label("Statuszeile", f.Statuszeile, 120, 4065, 6800, 240);

    // The preview's button "V&orschau" (and F5) joins beside Start and End.
    cmdstart_ = place_control(new QPushButton(area), "cmdstart", f.cmdstart, 4935, 3840, 1005, 375);
    cmdstart_->setDefault(true);
    connect(cmdstart_, &QPushButton::clicked, this, [this] {
        set_working(true);
        handle([](ui::Frm2& m) { ui::cmdstart_Click(m); });
        set_working(false);
    });

    cmdzurück_ =
        place_control(new QPushButton(area), "cmdzurück", f.cmdzurück, 6015, 3840, 960, 375);
    connect(cmdzurück_, &QPushButton::clicked, this, [this] { handle(ui::cmdzurück_Click); });
}

}  // namespace ravelin::qt
