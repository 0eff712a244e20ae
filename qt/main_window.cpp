#include "qt/main_window.hpp"

#include "qt/colors.hpp"
#include "qt/file_list_model.hpp"
#include "qt/history_window.hpp"
#include "qt/preview_window.hpp"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <algorithm>
#include <chrono>

#include "app/version.hpp"
#include "qt/frminput_dialog.hpp"
#include "qt/frmstop_dialog.hpp"
#include "qt/german.hpp"
#include "qt/help_topic.hpp"
#include "qt/help_viewer.hpp"
#include "qt/info_boxes.hpp"
#include "qt/qt_view.hpp"
#include "qt/twips.hpp"
#include "ui/action_menu.hpp"
#include "ui/browser.hpp"
#include "ui/browser_events.hpp"
#include "ui/lifecycle.hpp"
#include "ui/logbook_menu.hpp"
#include "ui/not_done.hpp"
#include "ui/preferences.hpp"
#include "ui/selection_menu.hpp"
#include "ui/start.hpp"
#include "ui/undo.hpp"

namespace ravelin::qt {

MainWindow::MainWindow(ui::Program& program, QtView& view, QWidget* parent)
    : QMainWindow(parent),
      program_(program),
      frm2_(program.frm2),
      view_(view),
      timer1_(new QTimer(this)) {
    setObjectName("frm2");
    timer1_->setObjectName("Timer1");
    view_.attach(this, timer1_);

    (void)use_german_translation();  // without it the boxes still name their buttons in German
    setWindowTitle(QString::fromUtf8(" Ravelin    (by Kestrow)   V ") +
                   QString::fromUtf8(app::kVersion.data(), app::kVersion.size()));
    // The window grows and can be maximised; its laid-out size is the smallest.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    // A narrow sans-serif, so that the captions fit the places the window gives them.
    QFont font("DejaVu Sans Condensed");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    font.setBold(true);
    setFont(font);

    auto* area = new QWidget(this);
    area->setObjectName("frm2_area");
    area->setMinimumSize(px(7020), px(4305));
    area->resize(px(7020), px(4305));
    area->setAutoFillBackground(true);
    QPalette pal = area->palette();
    pal.setColor(QPalette::Window, QColor(255, 222, 184));
    area->setPalette(pal);
    setCentralWidget(area);
    setAcceptDrops(true);
    build_controls(area);
    install_preview(*this);
    view_.set_form(engine::Form::frminput, new FrminputDialog(frm2_, this));
    view_.set_form(engine::Form::frminfo, new FrminfoDialog(frm2_, this));
    view_.set_form(engine::Form::frmkontakt, new FrmkontaktDialog(frm2_, this));
    view_.set_help(new HelpViewer(this), to_qstring(program_.global.data_folder + "ravelin.hlp"));
    build_menus();
    // F1 opens the help at the topic of the highlighted menu item or the focused control.
    qApp->installEventFilter(this);

    // While a run lets events through, the labels show what it set (the busy line, its colour,
    // how many files are done), at most every 100 ms: a screen cannot show more, and the run
    // keeps its pace. A label that appears or goes is shown at once.
    view_.on_process_events = [this] {
        const auto now = std::chrono::steady_clock::now();
        const bool appearing = std::ranges::any_of(labels_, [this](const auto& pair) {
            return pair.second->isVisibleTo(this) != pair.first->visible;
        });
        if (!appearing && now - labels_drawn_ < std::chrono::milliseconds(100)) return;
        labels_drawn_ = now;
        show_labels();
    };

    // What a handler set before it waits for the user is on screen while it waits; the controls
    // a run locks are live again behind the box, which takes all input until it closes.
    view_.on_modal_wait = [this](bool waiting) {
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

    view_.set_form(engine::Form::frmstop, new FrmstopDialog(frm2_, program_.frmstop, this));
    connect(timer1_, &QTimer::timeout, this, [this] { handle(ui::Timer1_Timer); });
    // The session manager asks every program to save before the session ends: this one ends
    // as the End command ends it, so that nothing holds up the log-out.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { end_session(); });

    for (const auto& v : program_.fs.volumes()) drive1_->addItem(to_qstring(v));
    frm2_.Drive1.drive = ui::volume_of(frm2_, program_.global.ordnerpfad);
    show_model();
    remember_layout();
    setMinimumSize(sizeHint());
    resize(sizeHint());
}

bool MainWindow::start(const QString& folder) {
    take_place();
    if (!ui::frm2_Form_Load(frm2_, program_.frmstop)) return false;
    apply_remembered_size();
    if (!folder.isEmpty()) open_folder(folder);
    move(px(frm2_.place.left), px(frm2_.place.top));
    placed_ = QPoint(px(frm2_.place.left), px(frm2_.place.top));
    show_model();
    return true;
}

bool MainWindow::open_folder(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir() || working_) return false;
    QString path = QDir::cleanPath(info.absoluteFilePath());
    if (!path.endsWith('/')) path += '/';
    bool shown = false;
    handle([&](ui::Frm2& m) {
        const std::string before = m.g.ordnerpfad;
        shown = ui::set_dir1_path(m, host_bytes(path)) == host::err::ok;
        if (shown) ui::leave_run_counts(m, before);
    });
    return shown;
}

void MainWindow::end_session() {
    if (destroying_ || session_ending_) return;
    session_ending_ = true;
    handle(ui::session_ends);
    view_.quit();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    const ui::UnloadMode mode = view_.quitting()  ? ui::UnloadMode::program
                                : session_ending_ ? ui::UnloadMode::session_end
                                                  : ui::UnloadMode::window_system;
    bool cancel = false;
    handle([&](ui::Frm2& m) { cancel = ui::Form_QueryUnload(m, mode); });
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

void MainWindow::handle(const std::function<void(ui::Frm2&)>& handler) {
    if (destroying_) return;
    take_place();
    handler(frm2_);
    show_model();
}

void MainWindow::take_place() {
    ui::Frm2& f = frm2_;
    f.maximised = isMaximized();
    // A maximised window keeps the place and size it had before, which it goes back to.
    if (f.maximised) return;
    if (isVisible()) {
        f.area_width_px = centralWidget()->width();
        f.area_height_px = centralWidget()->height();
    }
    const QRect r = frameGeometry();
    ui::WindowPlace& p = f.place;
    // A pixel is 15 twips: a window that has not moved keeps its place to the twip, so that a
    // stored position survives a start and an end.
    if (r.x() != px(p.left)) p.left = twips(r.x());
    if (r.y() != px(p.top)) p.top = twips(r.y());
    p.width = twips(r.width());
    p.height = twips(r.height());
    placed_ = QPoint(px(p.left), px(p.top));
}

int MainWindow::help_topic() const {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        if (QAction* a = menu->activeAction()) return a->property(kHelpTopic).toInt();
    // An entry of the menu bar without a menu below it ("Verlauf…"), highlighted.
    if (QAction* a = menuBar()->activeAction(); a != nullptr && a->menu() == nullptr)
        if (const QVariant topic = a->property(kHelpTopic); topic.isValid()) return topic.toInt();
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

bool MainWindow::opens_highlighted_folder(QObject* watched, const QKeyEvent* key) {
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Space)
        return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    if (watched != dir1_ && watched != dir1_->viewport()) return false;
    const int row = dir1_->currentRow();
    if (row < 0 || row >= static_cast<int>(folder_paths_.size())) return false;
    const std::string path = folder_paths_[static_cast<std::size_t>(row)];
    if (path == frm2_.g.ordnerpfad) return key->key() == Qt::Key_Space;  // nothing to open
    handle([&](ui::Frm2& m) { ui::Dir1_Click(m, path); });
    return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (destroying_) return QMainWindow::eventFilter(watched, event);
    if (watched == centralWidget() && event->type() == QEvent::Resize) lay_out_controls();
    if (watched == listfehler_->viewport() && event->type() == QEvent::ToolTip) {
        // An entry's tooltip says why the file was not done; elsewhere the list's own.
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex at = listfehler_->indexAt(help->pos());
        const std::string why =
            at.isValid() ? ui::not_done_reason(frm2_, static_cast<std::size_t>(at.row())) : "";
        if (!why.empty()) {
            QToolTip::showText(help->globalPos(), to_qstring(why), listfehler_);
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress &&
        opens_highlighted_folder(watched, static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::KeyPress &&
        presses_default_button(watched, static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        const int topic = help_topic();
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) menu->close();
        view_.show_help(topic);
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
    // The history takes runs back: never while a run or a restore works.
    if (auto* history = findChild<QAction*>("mnuverlauf")) history->setEnabled(!working);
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
    auto& entries = frm2_.filebox.entries;
    const int rows = std::min(file_rows_->rowCount(), static_cast<int>(entries.size()));
    std::vector<std::pair<int, int>> runs;
    for (const QItemSelectionRange& r : filebox_->selectionModel()->selection())
        if (r.top() < rows) runs.emplace_back(r.top(), std::min(r.bottom(), rows - 1));
    std::ranges::sort(runs);
    std::vector<std::pair<int, int>> merged;
    for (const auto& r : runs) {
        if (!merged.empty() && r.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, r.second);
        else
            merged.push_back(r);
    }
    std::size_t at = 0;
    for (int i = 0; i < rows; ++i) {
        while (at < merged.size() && merged[at].second < i) ++at;
        entries.set_selected(static_cast<std::size_t>(i),
                             at < merged.size() && merged[at].first <= i);
    }
    shown_selection_ = std::move(merged);
}

void MainWindow::show_file_list() {
    const bool read_anew = file_rows_->follow();
    const auto& entries = frm2_.filebox.entries;
    const int rows = std::min(file_rows_->rowCount(), static_cast<int>(entries.size()));
    std::vector<std::pair<int, int>> runs;
    for (int i = 0; i < rows; ++i) {
        if (!entries[i].selected) continue;
        int j = i;
        while (j + 1 < rows && entries[j + 1].selected) ++j;
        runs.emplace_back(i, j);
        i = j;
    }
    if (!read_anew && runs == shown_selection_) return;
    QItemSelection selection;
    for (const auto& [first, last] : runs)
        selection.select(file_rows_->index(first, 0), file_rows_->index(last, 0));
    filebox_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    shown_selection_ = std::move(runs);
}

void MainWindow::show_folder_list() {
    // The folder list is read again when the browser moved or a run or restore renamed folders.
    if (frm2_.g.ordnerpfad == shown_folder_ && !working_) return;
    shown_folder_ = frm2_.g.ordnerpfad;
    const std::vector<ui::FolderLine> lines = ui::folder_lines(frm2_);
    std::vector<std::string> paths;
    std::vector<bool> open;
    for (const auto& l : lines) {
        paths.push_back(l.path);
        open.push_back(l.open);
    }
    // A folder and its subfolder may list the same lines; which of them are open tells them
    // apart, and the highlight shows the folder shown.
    if (paths != folder_paths_ || open != folder_open_) {
        folder_open_ = std::move(open);
        dir1_->clear();
        for (const auto& l : lines)
            dir1_->addItem(QString(l.depth * 3, ' ') +
                           (l.open ? QString::fromUtf8("▾ ") : QString("  ")) + to_qstring(l.name));
        folder_paths_ = std::move(paths);
    }
    const auto at = std::ranges::find(folder_paths_, frm2_.g.ordnerpfad);
    if (at != folder_paths_.end())
        dir1_->setCurrentRow(static_cast<int>(at - folder_paths_.begin()));
}

void MainWindow::show_labels() {
    for (auto& [label, widget] : labels_) {
        const QString text = to_qstring(label->caption);
        if (widget->text() != text) widget->setText(text);
        if (widget->isVisibleTo(this) != label->visible) widget->setVisible(label->visible);
        const QString style = "color: " + color_css(label->forecolor);
        if (widget->styleSheet() != style) widget->setStyleSheet(style);
    }
}

void MainWindow::show_model() {
    showing_ = true;
    ui::Frm2& f = frm2_;
    // The window moves only when a handler gave it another place ("&Position merken"): where
    // the user put it meanwhile (during a run, behind a box) it stays.
    const QPoint place(px(f.place.left), px(f.place.top));
    if (place != placed_ && isVisible() && !isMaximized() && frameGeometry().topLeft() != place)
        move(place);
    placed_ = place;
    show_labels();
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
