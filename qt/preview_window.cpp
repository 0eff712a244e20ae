/*
 * Shows what a run would rename before anything is renamed, and adds the button and the F5 key
 * that open this view. Opening it first makes a plan with the main window's controls locked while
 * a progress dialog offers to stop it. Only a complete plan reaches the preview dialog, whose
 * table model asks ui::Preview for each cell when the view needs it. The dialog renames nothing
 * itself: its Start button records the wish and closes, and the caller then clicks the main
 * window's Start button.
 */
#include "qt/preview_window.hpp"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <utility>

#include "engine/global.hpp"
#include "qt/help_topic.hpp"
#include "qt/main_window.hpp"
#include "qt/qt_view.hpp"

namespace ravelin::qt {

// The table's rows, drawn from the preview as they come into view.
class PreviewTableModel final : public QAbstractTableModel {
  public:
    // Keeps a reference only, so the preview must outlive the model. PreviewWindow holds both.
    explicit PreviewTableModel(ui::Preview& preview) : preview_(preview) {}

    // A table has no rows below a cell, so a valid parent gets 0. The count comes from the preview
    // each time and so follows its filter.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(preview_.rows());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        switch (section) {
            case 0:
                return QStringLiteral("Alter Name");
            case 1:
                return QStringLiteral("Neuer Name");
            default:
                return QStringLiteral("Was geschieht");
        }
    }

    // The view calls this for each cell and role it needs, so nothing is stored per row. The row
    // number counts the rows now shown, not the files of the plan. The tooltip repeats the cell's
    // text, because long names are cut off in a column that does not wrap.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const auto row = static_cast<std::size_t>(index.row());
        const bool not_done = preview_.not_done(row);
        switch (role) {
            case Qt::DisplayRole:
            case Qt::ToolTipRole:
                if (index.column() == 0) return to_qstring(preview_.old_name(row));
                if (index.column() == 1) return to_qstring(preview_.new_name(row));
                return to_qstring(preview_.what(row));
            case Qt::ForegroundRole:
                // Text and background colour are both set for such a row, so it stays readable
                // whatever palette the desktop uses.
                if (not_done) return QColor(0x9c, 0x00, 0x06);
                return {};
            case Qt::BackgroundRole:
                if (not_done) return QColor(0xff, 0xe4, 0xe1);
                return {};
            case Qt::DecorationRole:
                if (not_done && index.column() == 2)
                    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
                return {};
            default:
                return {};
        }
    }

    // The filter changed: every row may have gone or come.
    void set_only_not_done(bool only) {
        // The filter must change between the two calls: the row count changes with it, and the
        // view has to drop its old indexes before it reads again.
        beginResetModel();
        preview_.set_only_not_done(only);
        endResetModel();
    }

  private:
    ui::Preview& preview_;
};

// show_help may be empty, as install_preview passes it; F1 then does nothing. The model refers to
// preview_ and has no Qt parent, because model_ owns it.
PreviewWindow::PreviewWindow(const engine::Plan& plan, std::string start_folder,
                             std::function<void(int)> show_help, QWidget* parent)
    : QDialog(parent),
      preview_(plan, std::move(start_folder)),
      model_(std::make_unique<PreviewTableModel>(preview_)),
      show_help_(std::move(show_help)) {
    setObjectName("frmvorschau");
    setWindowTitle(QStringLiteral("Vorschau"));
    setProperty(kHelpTopic, kPreviewHelpTopic);
    auto* layout = new QVBoxLayout(this);

    counts_ = new QLabel(to_qstring(preview_.counts()), this);
    counts_->setObjectName("lblanzahlen");
    counts_->setWordWrap(true);  // a chain pass's note below the counts names its folders
    layout->addWidget(counts_);

    table_ = new QTableView(this);
    table_->setObjectName("tabelle");
    table_->setModel(model_.get());
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->setAlternatingRowColors(false);
    // Every row as high as the font needs, fixed: a table of 100,000 rows is not measured row
    // by row.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setColumnWidth(0, 240);
    table_->setColumnWidth(1, 240);
    // The third column holds the longest of the few texts of what happens, with its mark.
    int what = 0;
    // Measures the text of each reason from 0 up to folder_replaced. The loop relies on that being
    // the last enumerator and on the values having no gaps; a reason added after it would not
    // count towards the width.
    for (int r = 0; r <= static_cast<int>(engine::NotDoneReason::folder_replaced); ++r) {
        const engine::FileOutcome o{{},
                                    {},
                                    false,
                                    engine::FileFate::not_done,
                                    static_cast<engine::NotDoneReason>(r),
                                    static_cast<host::Error>(999)};
        what =
            std::max(what, table_->fontMetrics().horizontalAdvance(to_qstring(ui::fate_text(o))));
    }
    // Room for the warning icon and the cell's margins. With a widest text of 244 pixels and an
    // icon of 16, the column gets 244 + 16 + 40 = 300, and the window below becomes 240 + 240 +
    // 300 + 60 = 840 wide.
    what += table_->iconSize().width() + 40;
    table_->setColumnWidth(2, what);
    layout->addWidget(table_, 1);

    only_not_done_ = new QCheckBox(QStringLiteral("Nur die Zeilen &zeigen, die nicht gehen"), this);
    only_not_done_->setObjectName("chknurfehler");
    connect(only_not_done_, &QCheckBox::toggled, this,
            [this](bool on) { model_->set_only_not_done(on); });
    layout->addWidget(only_not_done_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    start_ = new QPushButton(QStringLiteral("&Start"), this);
    start_->setObjectName("cmdstart");
    close_ = new QPushButton(QStringLiteral("Schließen"), this);
    close_->setObjectName("cmdschliessen");
    // Enter closes the preview unless another button has the focus, so a run is not started by a
    // stray key.
    close_->setDefault(true);
    connect(start_, &QPushButton::clicked, this, [this] {
        // Set before accept() so that the caller finds it once exec() returns. Closing in any
        // other way leaves it unset.
        start_pressed_ = true;
        accept();
    });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(start_);
    buttons->addWidget(close_);
    layout->addLayout(buttons);
    resize(240 + 240 + what + 60, 520);
}

PreviewWindow::~PreviewWindow() {
    // The members, model_ among them, are destroyed before the child widgets. Detaching the model
    // here keeps the table from outliving a model it still uses.
    table_->setModel(nullptr);
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    // Only F1 without modifiers is taken, and it goes no further even when there is no help to
    // show.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        if (show_help_) show_help_(kPreviewHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);  // Escape closes
}

namespace {

// Keeps the preview button's state the same as the Start button's.
class FollowStart final : public QObject {
  public:
    // The button is the parent, so the filter goes when the button does. The state is copied once
    // here, because the filter hears only later changes.
    FollowStart(QPushButton* start, QPushButton* button) : QObject(button), button_(button) {
        start->installEventFilter(this);
        button_->setEnabled(start->isEnabled());
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt sends this event also when a parent widget is disabled, so locking the whole area
        // reaches the button too.
        if (event->type() == QEvent::EnabledChange)
            button_->setEnabled(static_cast<QWidget*>(watched)->isEnabled());
        return false;
    }

  private:
    QPushButton* button_;
};

// The busy line of a run reaches under the button: while it shows (Start and the button are
// disabled then), the button steps aside.
class YieldToBusyLine final : public QObject {
  public:
    YieldToBusyLine(QWidget* busy, QPushButton* button) : QObject(button), button_(button) {
        busy->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        (void)watched;
        // Only visibility changes here; whether the button is enabled is left to FollowStart.
        if (event->type() == QEvent::Show) button_->hide();
        if (event->type() == QEvent::Hide) button_->show();
        return false;
    }

  private:
    QPushButton* button_;
};

// Shows how far a plan is, once it takes longer than a moment, with "Abbrechen" (and Escape,
// and closing it) to stop it; the main window's events go on meanwhile.
class PlanProgressDialog final : public ui::PlanProgress {
  public:
    // The range 0 to 0 makes the bar a plain busy sign until a total is known.
    explicit PlanProgressDialog(QWidget* parent)
        : dialog_(QStringLiteral("Die Vorschau wird erstellt …"), QStringLiteral("Abbrechen"), 0, 0,
                  parent) {
        dialog_.setObjectName("frmvorschau_fortschritt");
        dialog_.setWindowTitle(QStringLiteral("Vorschau"));
        dialog_.setWindowModality(Qt::WindowModal);
        // Without these two settings the dialog would reset and hide itself as soon as the value
        // reached the maximum, although the plan may still be in the making.
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
        dialog_.setMinimumDuration(kShowAfterMs);
        clock_.start();
    }
    // A negative total means that the number of files is not known yet; then only the text
    // changes. Calls at 40, 110, 180 and 215 ms draw at 110 and 215, since 180 is only 70 ms after
    // the last drawing.
    void files_done(int32_t done, int32_t total) override {
        // Drawn at most every 100 ms: a plan of a large tree has many entries.
        if (clock_.elapsed() - drawn_ < 100) return;
        drawn_ = clock_.elapsed();
        if (total >= 0) {
            // The maximum is at least 1, because 0 would bring back the busy sign. setValue on a
            // modal progress dialog also processes waiting events, so other handlers can run
            // inside this call.
            dialog_.setMaximum(std::max(total, 1));
            dialog_.setValue(std::min(done, std::max(total, 1)));
            dialog_.setLabelText(QStringLiteral("Die Vorschau wird erstellt: %1 von %2 Dateien")
                                     .arg(done)
                                     .arg(total));
        } else {
            dialog_.setLabelText(
                QStringLiteral("Die Vorschau wird erstellt: %1 Dateien").arg(done));
        }
    }
    bool go_on() override { return !dialog_.wasCanceled(); }

  private:
    static constexpr int kShowAfterMs = 300;
    QProgressDialog dialog_;
    QElapsedTimer clock_;
    qint64 drawn_ = 0;
};

}  // namespace

// start's parent widget owns the button, and the button owns its two filters. open is copied into
// the connections, so it must not refer to locals of the caller.
QPushButton* install_preview_button(QMainWindow* window, QPushButton* start,
                                    std::function<void()> open) {
    auto* button = new QPushButton(QStringLiteral("V&orschau"), start->parentWidget());
    button->setObjectName("cmdvorschau");
    button->setProperty(kHelpTopic, kPreviewHelpTopic);
    button->setToolTip(QStringLiteral("Zeigt jeden neuen Namen, bevor etwas umbenannt wird"));
    // Beside Start, on its left, as large as it.
    const QRect s = start->geometry();
    // Start begins at 4935 and is 1005 wide in 1/1440 inch, so this button begins just left of
    // 3930 and overlaps lblfarbe, which reaches to 4900. remember_layout has no rule for this name
    // and so anchors the button at the bottom right, like Start, if it exists by then.
    button->setGeometry(s.x() - s.width() - 4, s.y(), s.width(), s.height());
    // A child added to a window that is already visible stays hidden until it is shown.
    button->show();
    new FollowStart(start, button);
    if (auto* busy = start->parentWidget()->findChild<QWidget*>("lblfarbe"))
        new YieldToBusyLine(busy, button);
    // The F5 shortcut belongs to the window and knows nothing of the button's state, so the check
    // is made here for both ways in.
    const auto open_if_enabled = [button, open] {
        if (button->isEnabled()) open();
    };
    QObject::connect(button, &QPushButton::clicked, button, open_if_enabled);
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), window);
    f5->setObjectName("shortcut_vorschau");
    QObject::connect(f5, &QShortcut::activated, button, open_if_enabled);
    return button;
}

// Needs the window's controls to exist already; without a "cmdstart" button nothing is installed
// and the result is null.
QPushButton* install_preview(MainWindow& window) {
    auto* start = window.findChild<QPushButton*>("cmdstart");
    if (start == nullptr) return nullptr;
    // While a plan is made (the window's events go on), the button and F5 do not start another.
    auto making = std::make_shared<bool>(false);
    // This function object is copied for the button and for F5. The copies share one flag through
    // the shared pointer, so each sees a plan the other has begun.
    return install_preview_button(&window, start, [&window, start, making] {
        if (*making) return;
        *making = true;
        ui::Frm2& f = window.model();
        // The window's events go on while the plan is made, its controls locked as during a run.
        QWidget* area = window.centralWidget();
        // The former state is remembered and put back, so an area that was already disabled does
        // not come back enabled. Disabling it also disables Start and, through FollowStart, the
        // preview button.
        const bool area_enabled = area == nullptr || area->isEnabled();
        if (area != nullptr) area->setEnabled(false);
        engine::Plan plan;
        {
            // The inner block ends the progress dialog's life before the preview opens.
            PlanProgressDialog progress(&window);
            plan = ui::plan_of_start(f, progress);
        }
        if (area != nullptr) area->setEnabled(area_enabled);
        *making = false;
        // Stopped, or the program is ending: there is nothing whole to show.
        if (!plan.complete) return;
        // The folder is handed over only when the selection mode covers subfolders; otherwise the
        // preview gets an empty string.
        const bool tree = f.g.auswahl == engine::auswahl_code::unterverzeichnis;
        PreviewWindow preview(plan, tree ? f.Dir1.path : std::string(), {}, &window);
        preview.exec();
        // The plan is not passed on: the click runs cmdstart_Click just as the user's own press
        // would. Start is checked again because its state may have changed while the preview was
        // open.
        if (preview.start_pressed() && start->isEnabled()) start->click();
    });
}

}  // namespace ravelin::qt
