/*
 * Shows past runs in a table and lets the user take them back, with a ui::HistoryWindow as the
 * single state that the table and the labels are drawn from. A menu entry has the dialog reload
 * that state and then opens it. Choosing a row or pressing the take-back button calls a ui handler
 * that works on the state, and show_model then copies captions and the enabled flag into the
 * widgets. The table reads the rows in place, so a change to them shows only after
 * HistoryTable::reset.
 */
#include "qt/history_window.hpp"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "host/text/text.hpp"
#include "qt/help_topic.hpp"
#include "qt/qt_view.hpp"

namespace ravelin::qt {

using namespace std::string_view_literals;

namespace {

// The order is the order on screen. kColumns is the number of columns (5) and has to stay last.
enum Column { kWhen, kAction, kFolder, kFiles, kNames, kColumns };

}  // namespace

// The table is flat: a valid parent is a cell, and cells have no rows below them.
int HistoryTable::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(window_.rows.size());
}

int HistoryTable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant HistoryTable::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const ui::HistoryRow& r = window_.rows[static_cast<std::size_t>(index.row())];
    if (role == Qt::TextAlignmentRole && index.column() == kFiles)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // The tooltip repeats the cell's text, so a text too long for its column can still be read.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    switch (index.column()) {
        case kWhen:
            return to_qstring(r.when);
        case kAction:
            return to_qstring(r.action);
        case kFolder:
            return to_qstring(r.folder);
        case kFiles:
            return to_qstring(r.files);
        case kNames:
            return to_qstring(r.names);
        default:
            return {};
    }
}

QVariant HistoryTable::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    switch (section) {
        case kWhen:
            return to_qstring("Datum und Zeit");
        case kAction:
            return to_qstring("Aktion");
        case kFolder:
            return to_qstring("Ordner");
        case kFiles:
            return to_qstring("Dateien");
        case kNames:
            return to_qstring("Namen noch wie vergeben");
        default:
            return {};
    }
}

HistoryDialog::HistoryDialog(ui::Frm2& frm2, Handle handle, QWidget* parent)
    : QDialog(parent), frm2_(frm2), handle_(std::move(handle)) {
    setObjectName("frmverlauf");
    setWindowTitle(to_qstring(model_.caption));
    // MainWindow::help_topic climbs from the focused widget to its parents, so the controls in
    // here find this topic.
    setProperty(kHelpTopic, model_.help);
    table_model_ = new HistoryTable(model_, this);
    table_ = new QTableView(this);
    table_->setObjectName("run_list");
    table_->setModel(table_model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    hint_label_ = new QLabel(this);
    hint_label_->setObjectName("hint_label");
    hint_label_->setWordWrap(true);
    result_label_ = new QLabel(this);
    result_label_->setObjectName("result_label");
    take_back_button_ = new QPushButton(this);
    take_back_button_->setObjectName("take_back_button");
    close_button_ = new QPushButton(this);
    close_button_->setObjectName("close_button");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(take_back_button_);
    buttons->addWidget(close_button_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(hint_label_);
    layout->addWidget(result_label_);
    layout->addLayout(buttons);
    resize(960, 360);

    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = table_->selectionModel()->selectedRows();
        // No row chosen is passed on as -1; the third row arrives as 2.
        ui::run_list_Click(model_, rows.isEmpty() ? -1 : rows.first().row());
        show_model();
    });
    connect(take_back_button_, &QPushButton::clicked, this, [this] {
        // Taking back works on the main window's model, so it goes through handle_; a mere choice
        // of row touches only model_ and is called directly.
        handle_([this](ui::Frm2& m) { ui::take_back_button_Click(m, model_); });
        table_model_->reset();
        show_model();
    });
    connect(close_button_, &QPushButton::clicked, this, &QDialog::accept);
}

void HistoryDialog::reload() {
    // The table's reset drops its selection without sending selectionChanged, so the chosen row is
    // cleared by hand.
    model_.selected = -1;
    ui::history_window_Load(frm2_, model_);
    table_model_->reset();
    // Room beside the longest text, so that no cell cuts its last letters.
    table_->resizeColumnsToContents();
    // The last column is left out because it stretches over the remaining width.
    for (int c = 0; c + 1 < kColumns; ++c) table_->setColumnWidth(c, table_->columnWidth(c) + 16);
    show_model();
}

void HistoryDialog::show_model() {
    hint_label_->setText(to_qstring(model_.hint_label.caption));
    result_label_->setText(to_qstring(model_.result_label.caption));
    // Hidden while empty, so that it takes no room in the layout.
    result_label_->setVisible(!model_.result_label.caption.empty());
    take_back_button_->setText(to_qstring(model_.take_back_button.caption));
    take_back_button_->setEnabled(model_.take_back_button.enabled);
    close_button_->setText(to_qstring(model_.close_button.caption));
}

QAction* add_history_menu(QMainWindow* window, ui::Frm2& frm2, Handle handle) {
    auto* dialog = new HistoryDialog(frm2, std::move(handle), window);
    QAction* a = window->menuBar()->addAction(to_qstring(std::string("Ver&lauf…"sv)));
    // MainWindow::set_working looks the entry up by this name to disable it during a run; under
    // another name it would stay live.
    a->setObjectName("mnuverlauf");
    a->setProperty(kHelpTopic, ui::kHistoryHelpTopic);
    // One dialog serves every opening, so the runs are read again before each.
    QObject::connect(a, &QAction::triggered, dialog, [dialog] {
        dialog->reload();
        dialog->open();
    });
    return a;
}

}  // namespace ravelin::qt
