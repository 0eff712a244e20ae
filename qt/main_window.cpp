#include "qt/main_window.hpp"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "app/lifecycle.hpp"
#include "host/program_folders.hpp"
#include "qt/frminput_dialog.hpp"
#include "qt/frmstop_dialog.hpp"
#include "qt/german.hpp"
#include "qt/help_viewer.hpp"
#include "qt/info_boxes.hpp"
#include "qt/qt_view.hpp"
#include "qt/help_topic.hpp"
#include "qt/history_window.hpp"
#include "qt/twips.hpp"
#include "ui/action_menu.hpp"
#include "ui/browser.hpp"
#include "ui/browser_events.hpp"
#include "ui/logbook_menu.hpp"
#include "ui/preferences.hpp"
#include "ui/selection_menu.hpp"
#include "ui/start.hpp"
#include "ui/undo.hpp"

namespace ravelin::qt {

namespace {


QString color_css(const ui::Color& c) {
    return QString("rgb(%1,%2,%3)").arg(c.r).arg(c.g).arg(c.b);
}

// A list whose mouse presses reach the handlers after the list has taken them, except the
// right button, which never changes the selection. A click on an entry already selected
// changes the selection only when the button is released, so the left button is reported
// then as well.
class PressList final : public QListWidget {
  public:
    using QListWidget::QListWidget;
    std::function<void(int button)> on_press;

  protected:
    void mousePressEvent(QMouseEvent* e) override {
        const int button = e->button() == Qt::RightButton ? ui::kRightButton : ui::kLeftButton;
        if (e->button() != Qt::RightButton) QListWidget::mousePressEvent(e);
        if (on_press) on_press(button);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QListWidget::mouseReleaseEvent(e);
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

}  // namespace

MainWindow::MainWindow(const QString& program_folder, QWidget* parent)
    : QMainWindow(parent), timer1_(new QTimer(this)) {
    setObjectName("frm2");
    timer1_->setObjectName("Timer1");
    view_ = std::make_unique<QtView>(this, timer1_);
    frm2_ = std::make_unique<ui::Frm2>(global_, fs_, *view_, clock_);

    // A folder given by the caller holds everything; else the executable's folder does, unless
    // the program is installed.
    auto program_path = [](QString folder) {
        folder = QDir::cleanPath(folder);
        if (!folder.endsWith('/')) folder += '/';
        return from_qstring(folder);
    };
    if (program_folder.isEmpty()) {
        const host::ProgramFolders where = host::find_program_folders(
            QCoreApplication::applicationDirPath().toStdString(), "ravelin", "ravelin.hlp");
        global_.programmpfad = program_path(QString::fromStdString(where.own));
        global_.datenpfad = program_path(QString::fromStdString(where.data));
    } else {
        global_.programmpfad = program_path(program_folder);
        global_.datenpfad = global_.programmpfad;
    }
    global_.programmname = "ravelin";
    global_.auswahl = std::string(engine::auswahl_code::verzeichnis);

    (void)use_german_translation();
    setWindowTitle(QString::fromUtf8(" Ravelin    (by Kestrow)   V 4.1"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // A narrow sans-serif, so that the captions fit the places the window gives them.
    QFont font("DejaVu Sans Condensed");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    font.setBold(true);
    setFont(font);

    auto* area = new QWidget(this);
    area->setObjectName("frm2_area");
    area->setFixedSize(px(7020), px(4305));
    area->setAutoFillBackground(true);
    QPalette pal = area->palette();
    pal.setColor(QPalette::Window, QColor(255, 222, 184));
    area->setPalette(pal);
    setCentralWidget(area);
    build_controls(area);
    view_->set_form(engine::Form::frminput, new FrminputDialog(*frm2_, this));
    view_->set_form(engine::Form::frminfo, new FrminfoDialog(*frm2_, this));
    view_->set_form(engine::Form::frmkontakt, new FrmkontaktDialog(*frm2_, this));
    view_->set_help(new HelpViewer(this), to_qstring(global_.datenpfad + "ravelin.hlp"));
    build_menus();
    // F1 opens the help at the topic of the highlighted menu item or the focused control.
    qApp->installEventFilter(this);

    // While a run lets events through, the busy label keeps changing colour.
    view_->on_process_events = [this] {
        for (auto& [label, widget] : labels_)
            if (label == &frm2_->lblfarbe)
                widget->setStyleSheet("color: " + color_css(label->forecolor));
    };

    // What a handler set before it waits for the user is on screen while it waits; the controls
    // a run locks are live again behind the box, which takes all input until it closes.
    view_->on_modal_wait = [this](bool waiting) {
        if (waiting) {
            locked_before_wait_.push_back(working_);
            set_working(false);
            show_model();
            return;
        }
        const bool was_working = locked_before_wait_.back();
        locked_before_wait_.pop_back();
        set_working(was_working);
    };

    view_->set_form(engine::Form::frmstop, new FrmstopDialog(*frm2_, frmstop_, this));
    connect(timer1_, &QTimer::timeout, this, [this] { handle(app::Timer1_Timer); });
    // Closing because the desktop session ends is allowed and saves nothing.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { session_ending_ = true; });

    // Before the start-up sequence runs (and in tests that leave it out) the browser shows
    // the program folder.
    frm2_->g.startordner = global_.programmpfad;
    (void)ui::set_dir1_path(*frm2_, global_.programmpfad);
    for (const auto& v : fs_.volumes()) drive1_->addItem(to_qstring(v));
    frm2_->Drive1.drive = ui::volume_of(*frm2_, global_.ordnerpfad);
    show_model();
    setFixedSize(sizeHint());
}

bool MainWindow::start() {
    take_place();
    if (!app::frm2_Form_Load(*frm2_, frmstop_)) return false;
    move(px(frm2_->place.left), px(frm2_->place.top));
    show_model();
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    const app::UnloadMode mode = view_->quitting() ? app::UnloadMode::program
                                 : session_ending_ ? app::UnloadMode::session_end
                                                   : app::UnloadMode::window_system;
    bool cancel = false;
    handle([&](ui::Frm2& m) { cancel = app::Form_QueryUnload(m, mode); });
    if (cancel)
        event->ignore();
    else
        event->accept();
}

MainWindow::~MainWindow() {
    // The widgets still send signals while they go (a combo box losing the focus reports a
    // choice): none of them reaches the model from here on.
    destroying_ = true;
    qApp->removeEventFilter(this);
}

void MainWindow::build_controls(QWidget* area) {
    ui::Frm2& f = *frm2_;
    auto label = [&](const char* name, ui::Label& model, int x, int y, int w, int h,
                     Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        auto* l = new QLabel(area);
        l->setFont(font());  // the window's bold 8-point font, also under a style sheet
        l->setObjectName(name);
        l->setGeometry(px(x), px(y), px(w), px(h));
        l->setAlignment(align);
        l->setToolTip(to_qstring(model.tooltip));
        l->setProperty(kHelpTopic, model.help);
        labels_.emplace_back(&model, l);
        return l;
    };

    QLabel* status = label("lblstatus", f.lblstatus, 300, 60, 6420, 300, Qt::AlignCenter);
    QFont big = font();
    big.setPointSize(10);
    big.setUnderline(true);
    status->setFont(big);

    auto* dir1 = new PressList(area);
    dir1->setObjectName("Dir1");
    dir1->setGeometry(px(30), px(390), px(2340), px(2790));
    dir1->setToolTip(to_qstring(f.Dir1.tooltip));
    dir1->setProperty(kHelpTopic, f.Dir1.help);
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

    drive1_ = new QComboBox(area);
    drive1_->setObjectName("Drive1");
    drive1_->setGeometry(px(0), px(3420), px(2370), px(330));
    drive1_->setToolTip(to_qstring(f.Drive1.tooltip));
    drive1_->setProperty(kHelpTopic, f.Drive1.help);
    connect(drive1_, &QComboBox::activated, this, [this](int index) {
        const std::string drive = from_qstring(drive1_->itemText(index));
        handle([&](ui::Frm2& m) { ui::Drive1_Change(m, drive); });
    });

    auto* filebox = new PressList(area);
    filebox->setObjectName("filebox");
    filebox->setGeometry(px(2385), px(375), px(2520), px(2820));
    filebox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Every entry is one line of text: the list need not measure tens of thousands of them.
    filebox->setUniformItemSizes(true);
    filebox->setToolTip(to_qstring(f.filebox.tooltip));
    filebox->setProperty(kHelpTopic, f.filebox.help);
    filebox->on_press = [this](int button) {
        handle([button](ui::Frm2& m) { ui::filebox_MouseDown(m, button); });
    };
    connect(filebox, &QListWidget::itemSelectionChanged, this, [this] {
        if (showing_ || destroying_) return;
        take_file_selection();
        handle([](ui::Frm2& m) { ui::filebox_Click(m); });
    });
    filebox_ = filebox;

    label("Label3", f.Label3, 2535, 3465, 1065, 240);  // up to the combo box
    cmbendung_ = new QComboBox(area);
    cmbendung_->setObjectName("cmbendung");
    cmbendung_->setEditable(true);
    cmbendung_->setInsertPolicy(QComboBox::NoInsert);
    // The pattern is what the user types: no completion from the list.
    cmbendung_->setCompleter(nullptr);
    cmbendung_->setGeometry(px(3600), px(3405), px(1305), px(330));
    cmbendung_->setToolTip(to_qstring(f.cmbendung.tooltip));
    cmbendung_->setProperty(kHelpTopic, f.cmbendung.help);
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

    listfehler_ = new QListWidget(area);
    listfehler_->setObjectName("listfehler");
    listfehler_->setGeometry(px(4980), px(915), px(1980), px(1230));
    listfehler_->setSelectionMode(QAbstractItemView::NoSelection);
    listfehler_->setToolTip(to_qstring(f.listfehler.tooltip));
    listfehler_->setProperty(kHelpTopic, f.listfehler.help);

    QLabel* unterverz =
        label("lblunterverz", f.lblunterverz, 4935, 960, 2040, 1200, Qt::AlignCenter);
    // About 14 points: 13 keeps the notice on three lines in the narrow font.
    QFont fourteen = font();
    fourteen.setPointSize(13);
    unterverz->setFont(fourteen);
    unterverz->setWordWrap(true);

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
    label("lblfarbe", f.lblfarbe, 0, 3840, 4900, 240);
    label("Statuszeile", f.Statuszeile, 120, 4065, 6800, 240);

    cmdstart_ = new QPushButton(area);
    cmdstart_->setObjectName("cmdstart");
    cmdstart_->setGeometry(px(4935), px(3840), px(1005), px(375));
    cmdstart_->setDefault(true);
    cmdstart_->setProperty(kHelpTopic, f.cmdstart.help);
    connect(cmdstart_, &QPushButton::clicked, this, [this] {
        set_working(true);
        handle([](ui::Frm2& m) { ui::cmdstart_Click(m); });
        set_working(false);
    });

    cmdzurück_ = new QPushButton(area);
    cmdzurück_->setObjectName(QString::fromUtf8("cmdzurück"));
    cmdzurück_->setGeometry(px(6015), px(3840), px(960), px(375));
    cmdzurück_->setToolTip(to_qstring(f.cmdzurück.tooltip));
    cmdzurück_->setProperty(kHelpTopic, f.cmdzurück.help);
    connect(cmdzurück_, &QPushButton::clicked, this, [this] { handle(app::cmdzurück_Click); });
}

QMenu* MainWindow::add_menu(QMenu* parent, const char* name, ui::MenuItem& item) {
    QMenu* menu = parent == nullptr ? menuBar()->addMenu(to_qstring(item.caption))
                                    : parent->addMenu(to_qstring(item.caption));
    menu->setObjectName(QString::fromUtf8(name));
    menu->menuAction()->setObjectName(QString::fromUtf8(name));
    menu->menuAction()->setProperty(kHelpTopic, item.help);
    actions_.emplace_back(&item, menu->menuAction());
    menus_.push_back(menu);
    return menu;
}

QAction* MainWindow::add_item(QMenu* menu, const char* name, ui::MenuItem& item,
                              std::function<void(ui::Frm2&)> handler) {
    QAction* a = menu == nullptr ? menuBar()->addAction(to_qstring(item.caption))
                                 : menu->addAction(to_qstring(item.caption));
    a->setObjectName(QString::fromUtf8(name));
    a->setProperty(kHelpTopic, item.help);
    if (handler)
        connect(a, &QAction::triggered, this,
                [this, handler = std::move(handler)] { handle(handler); });
    actions_.emplace_back(&item, a);
    return a;
}

void MainWindow::build_menus() {
    ui::Frm2& f = *frm2_;

    QMenu* mnu1 = add_menu(nullptr, "mnu1", f.mnu1);
    QMenu* mnu2 = add_menu(mnu1, "mnu2", f.mnu2);
    add_item(mnu2, "mnuzentrieren", f.mnuzentrieren, ui::mnuzentrieren_Click);
    add_item(mnu2, "mnualtpos", f.mnualtpos, ui::mnualtpos_Click);
    add_item(mnu1, "mnuwarn", f.mnuwarn, ui::mnuwarn_Click);
    mnu1->addSeparator();
    add_item(mnu1, "mnulogbuch", f.mnulogbuch, ui::mnulogbuch_Click);
    QMenu* mnu44 = add_menu(mnu1, "mnu44", f.mnu44);
    add_item(mnu44, "mnuallelog", f.mnuallelog, ui::mnuallelog_Click);
    mnu44->addSeparator();
    add_item(mnu44, "mnuleerlog", f.mnuleerlog, ui::mnuleerlog_Click);
    add_item(mnu44, "mnudavorlog", f.mnudavorlog, ui::mnudavorlog_Click);
    add_item(mnu44, "mnuangehängtlog", f.mnuangehängtlog, ui::mnuangehängtlog_Click);
    add_item(mnu44, "mnulöschenlog", f.mnulöschenlog, ui::mnulöschenlog_Click);
    add_item(mnu44, "mnuvornhintenlog", f.mnuvornhintenlog, ui::mnuvornhintenlog_Click);
    add_item(mnu44, "mnulognormal", f.mnulognormal, ui::mnulognormal_Click);
    add_item(mnu44, "mnulogunterverz", f.mnulogunterverz, ui::mnulogunterverz_Click);
    add_item(mnu44, "mnulogzahldavor", f.mnulogzahldavor, ui::mnulogzahldavor_Click);
    add_item(mnu44, "mnuloglänge8", f.mnuloglänge8, ui::mnuloglänge8_Click);
    add_item(mnu1, "mnulogautolösch", f.mnulogautolösch, ui::mnulogautolösch_Click);
    mnu1->addSeparator();
    add_item(mnu1, "mnuklang", f.mnuklang, ui::mnuklang_Click);
    mnu1->addSeparator();
    add_item(mnu1, "mnuende", f.mnuende, app::mnuende_Click);

    QMenu* mnu4 = add_menu(nullptr, "mnu4", f.mnu4);
    connect(mnu4, &QMenu::aboutToShow, this, [this] { handle(ui::mnu4_Click); });
    add_item(mnu4, "mnuverzeichnis", f.mnuverzeichnis, ui::mnuverzeichnis_Click);
    add_item(mnu4, "mnuendung", f.mnuendung, ui::mnuendung_Click);
    add_item(mnu4, "mnumanuell", f.mnumanuell, ui::mnumanuell_Click);
    mnu4->addSeparator();
    add_item(mnu4, "mnuunterverz", f.mnuunterverz, ui::mnuunterverz_Click);
    view_->set_popup_menu(engine::PopupMenu::mnu4, mnu4);

    QMenu* mnu3 = add_menu(nullptr, "mnu3", f.mnu3);
    connect(mnu3, &QMenu::aboutToShow, this, [this] { handle(ui::mnu3_Click); });
    // The items that end in the input dialog get the dialog's model, centred on this window.
    auto* frminput = findChild<FrminputDialog*>("frminput");
    auto mit_dialog = [frminput](void (*item)(ui::Frm2&, ui::Frminput&)) {
        // handle() has put the window's present place into the model for the centring.
        return [frminput, item](ui::Frm2& m) { item(m, frminput->model()); };
    };
    add_item(mnu3, "mnugross", f.mnugross, ui::mnugross_Click);
    add_item(mnu3, "mnuklein", f.mnuklein, ui::mnuklein_Click);
    mnu3->addSeparator();
    add_item(mnu3, "mnuanhängen", f.mnuanhängen, mit_dialog(ui::mnuanhängen_Click));
    add_item(mnu3, "mnudavor", f.mnudavor, mit_dialog(ui::mnudavor_Click));
    add_item(mnu3, "mnuvorhinter", f.mnuvorhinter, mit_dialog(ui::mnuvorhinter_Click));
    mnu3->addSeparator();
    add_item(mnu3, "mnuleerzeich", f.mnuleerzeich, ui::mnuleerzeich_Click);
    mnu3->addSeparator();
    add_item(mnu3, "mnulösch", f.mnulösch, mit_dialog(ui::mnulösch_Click));
    QMenu* laenge = add_menu(mnu3, "mnulänge", f.mnulänge);
    add_item(laenge, "mnukappvorn", f.mnukappvorn, ui::mnukappvorn_Click);
    add_item(laenge, "mnukapphinten", f.mnukapphinten, ui::mnukapphinten_Click);
    mnu3->addSeparator();
    add_item(mnu3, "mnuproperfunktion", f.mnuproperfunktion, ui::mnuproperfunktion_Click);
    mnu3->addSeparator();
    add_item(mnu3, "mnunummervorn", f.mnunummervorn, mit_dialog(ui::mnunummervorn_Click));
    view_->set_popup_menu(engine::PopupMenu::mnu3, mnu3);

    add_item(nullptr, "mnuundo", f.mnuundo, [this](ui::Frm2& m) {
        set_working(true);
        ui::mnuundo_Click(m);
        set_working(false);
    });
    add_history_menu(this, f, [this](const auto& h) {
        set_working(true);
        handle(h);
        set_working(false);
    });

    QMenu* mnuf = add_menu(nullptr, "mnuf", f.mnuf);
    add_item(mnuf, "mnuinfo", f.mnuinfo, ui::mnuinfo_Click);
    add_item(mnuf, "mnuueber", f.mnuueber, ui::mnuueber_Click);
    add_item(mnuf, "mnukontakt", f.mnukontakt, ui::mnukontakt_Click);
}

void MainWindow::handle(const std::function<void(ui::Frm2&)>& handler) {
    if (destroying_) return;
    take_place();
    handler(*frm2_);
    show_model();
}

void MainWindow::take_place() {
    const QRect r = frameGeometry();
    ui::WindowPlace& p = frm2_->place;
    // A pixel is 15 twips: a window that has not moved keeps its place to the twip, so that a
    // stored position survives a start and an end.
    if (r.x() != px(p.left)) p.left = twips(r.x());
    if (r.y() != px(p.top)) p.top = twips(r.y());
    p.width = twips(r.width());
    p.height = twips(r.height());
}

int MainWindow::help_topic() const {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        if (QAction* a = menu->activeAction()) return a->property(kHelpTopic).toInt();
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr) focused = focusWidget();  // the window's own, while it is not active
    for (QWidget* w = focused; w != nullptr; w = w->parentWidget())
        if (const QVariant topic = w->property(kHelpTopic); topic.isValid()) return topic.toInt();
    return 0;
}

bool MainWindow::presses_default_button(QObject* watched, const QKeyEvent* key) {
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this) return false;
    if (QApplication::activePopupWidget() != nullptr) return false;  // a menu takes its Enter
    // A focused button takes Enter itself; any other control hands it to Start.
    QPushButton* button = qobject_cast<QPushButton*>(widget);
    if (button == nullptr) button = cmdstart_;
    if (!button->isEnabled() || !button->isVisible()) return false;
    button->click();
    return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (destroying_) return QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress &&
        presses_default_button(watched, static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        const int topic = help_topic();
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) menu->close();
        view_->show_help(topic);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::set_working(bool working) {
    // A control that is locked loses the focus; it gets it back when the work is done, so
    // that the user's keys go on where they went (Return in the file list, then the arrows).
    if (working && !working_) focus_before_work_ = QApplication::focusWidget();
    working_ = working;
    dir1_->setEnabled(!working);
    drive1_->setEnabled(!working);
    filebox_->setEnabled(!working);
    cmbendung_->setEnabled(!working);
    for (auto& [item, action] : actions_) action->setEnabled(item->enabled && !locked(action));
    if (working) {
        show_model();
        return;
    }
    if (focus_before_work_ && focus_before_work_->isEnabled() && focus_before_work_->isVisible() &&
        QApplication::focusWidget() != focus_before_work_)
        focus_before_work_->setFocus();
}

bool MainWindow::locked(const QAction* action) const {
    // During a run or a restore only the End command, and the menu that holds it, stay live.
    if (!working_) return false;
    const QString name = action->objectName();
    return name != "mnu1" && name != "mnuende";
}

void MainWindow::take_file_selection() {
    auto& entries = frm2_->filebox.entries;
    for (int i = 0; i < filebox_->count() && i < static_cast<int>(entries.size()); ++i)
        entries[i].selected = filebox_->item(i)->isSelected();
}

void MainWindow::show_file_list() {
    const auto& entries = frm2_->filebox.entries;
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const auto& e : entries) names.push_back(e.host_name);
    if (names != shown_files_) {
        filebox_->clear();
        QStringList items;
        items.reserve(static_cast<int>(names.size()));
        for (const auto& n : names)
            items << QString::fromUtf8(n.data(), static_cast<int>(n.size()));
        filebox_->addItems(items);
        shown_files_ = std::move(names);
    }
    QItemSelection selection;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        if (!entries[i].selected) continue;
        int j = i;
        while (j + 1 < static_cast<int>(entries.size()) && entries[j + 1].selected) ++j;
        selection.select(filebox_->model()->index(i, 0), filebox_->model()->index(j, 0));
        i = j;
    }
    filebox_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void MainWindow::show_folder_list() {
    // The folder list is read again when the browser moved or a run or restore renamed folders.
    if (frm2_->g.ordnerpfad == shown_folder_ && !working_) return;
    shown_folder_ = frm2_->g.ordnerpfad;
    const std::vector<ui::FolderLine> lines = ui::folder_lines(*frm2_);
    std::vector<std::string> paths;
    std::vector<bool> open;
    for (const auto& l : lines) {
        paths.push_back(l.path);
        open.push_back(l.open);
    }
    // A folder and its subfolder list the same lines; which of them are open tells them apart.
    if (paths == folder_paths_ && open == folder_open_) return;
    folder_open_ = std::move(open);
    dir1_->clear();
    for (const auto& l : lines) {
        auto* item = new QListWidgetItem(QString(l.depth * 3, ' ') +
                                         (l.open ? QString::fromUtf8("▾ ") : QString("  ")) +
                                         to_qstring(l.name));
        dir1_->addItem(item);
        if (l.path == frm2_->g.ordnerpfad) dir1_->setCurrentItem(item);
    }
    folder_paths_ = std::move(paths);
}

void MainWindow::show_model() {
    showing_ = true;
    ui::Frm2& f = *frm2_;
    const QPoint place(px(f.place.left), px(f.place.top));
    if (isVisible() && frameGeometry().topLeft() != place) move(place);
    for (auto& [label, widget] : labels_) {
        widget->setText(to_qstring(label->caption));
        widget->setVisible(label->visible);
        widget->setStyleSheet("color: " + color_css(label->forecolor));
    }
    for (auto& [item, action] : actions_) {
        action->setText(to_qstring(item->caption));
        action->setCheckable(item->checked);
        action->setChecked(item->checked);
        action->setEnabled(item->enabled && !locked(action));
        action->setVisible(item->visible);
    }
    cmdstart_->setText(to_qstring(f.cmdstart.caption));
    cmdstart_->setEnabled(f.cmdstart.enabled && !working_);
    cmdzurück_->setText(to_qstring(f.cmdzurück.caption));

    listfehler_->clear();
    for (const auto& n : f.listfehler.items) listfehler_->addItem(to_qstring(n));
    QFont lf = listfehler_->font();
    lf.setPointSize(f.listfehler.font_size);
    listfehler_->setFont(lf);
    listfehler_->setVisible(f.listfehler.visible);

    // The combo is touched only where it differs, so that the text being typed keeps its
    // cursor.
    QStringList patterns;
    for (const auto& n : f.cmbendung.items) patterns << to_qstring(n);
    QStringList shown_patterns;
    for (int i = 0; i < cmbendung_->count(); ++i) shown_patterns << cmbendung_->itemText(i);
    if (patterns != shown_patterns) {
        cmbendung_->clear();
        cmbendung_->addItems(patterns);
    }
    if (cmbendung_->currentIndex() != f.cmbendung.list_index)
        cmbendung_->setCurrentIndex(f.cmbendung.list_index);
    if (cmbendung_->currentText() != to_qstring(f.cmbendung.text))
        cmbendung_->setEditText(to_qstring(f.cmbendung.text));
    cmbendung_->setVisible(f.cmbendung.visible);

    drive1_->setCurrentText(to_qstring(f.Drive1.drive));

    show_folder_list();
    show_file_list();
    showing_ = false;
}

}  // namespace ravelin::qt
