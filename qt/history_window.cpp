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

using namespace host::literals;

namespace {

enum Column { kWhen, kAction, kFolder, kFiles, kNames, kColumns };

}  // namespace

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
    setProperty(kHelpTopic, model_.help);
    table_model_ = new HistoryTable(model_, this);
    table_ = new QTableView(this);
    table_->setObjectName("lstverlauf");
    table_->setModel(table_model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    lblhinweis_ = new QLabel(this);
    lblhinweis_->setObjectName("lblhinweis");
    lblhinweis_->setWordWrap(true);
    lblergebnis_ = new QLabel(this);
    lblergebnis_->setObjectName("lblergebnis");
    cmdbishierhin_ = new QPushButton(this);
    cmdbishierhin_->setObjectName("cmdbishierhin");
    cmdschliessen_ = new QPushButton(this);
    cmdschliessen_->setObjectName("cmdschliessen");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdbishierhin_);
    buttons->addWidget(cmdschliessen_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(lblhinweis_);
    layout->addWidget(lblergebnis_);
    layout->addLayout(buttons);
    resize(960, 360);

    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = table_->selectionModel()->selectedRows();
        ui::lstverlauf_Click(model_, rows.isEmpty() ? -1 : rows.first().row());
        show_model();
    });
    connect(cmdbishierhin_, &QPushButton::clicked, this, [this] {
        handle_([this](ui::Frm2& m) { ui::cmdbishierhin_Click(m, model_); });
        table_model_->reset();
        show_model();
    });
    connect(cmdschliessen_, &QPushButton::clicked, this, &QDialog::accept);
}

void HistoryDialog::reload() {
    model_.selected = -1;
    ui::verlauf_Load(frm2_, model_);
    table_model_->reset();
    // Room beside the longest text, so that no cell cuts its last letters.
    table_->resizeColumnsToContents();
    for (int c = 0; c + 1 < kColumns; ++c) table_->setColumnWidth(c, table_->columnWidth(c) + 16);
    show_model();
}

void HistoryDialog::show_model() {
    lblhinweis_->setText(to_qstring(model_.lblhinweis.caption));
    lblergebnis_->setText(to_qstring(model_.lblergebnis.caption));
    lblergebnis_->setVisible(!model_.lblergebnis.caption.empty());
    cmdbishierhin_->setText(to_qstring(model_.cmdbishierhin.caption));
    cmdbishierhin_->setEnabled(model_.cmdbishierhin.enabled);
    cmdschliessen_->setText(to_qstring(model_.cmdschliessen.caption));
}

QAction* add_history_menu(QMainWindow* window, ui::Frm2& frm2, Handle handle) {
    auto* dialog = new HistoryDialog(frm2, std::move(handle), window);
    QAction* a = window->menuBar()->addAction(to_qstring(std::string("Ver&lauf…"_cp)));
    a->setObjectName("mnuverlauf");
    a->setProperty(kHelpTopic, ui::kHistoryHelpTopic);
    QObject::connect(a, &QAction::triggered, dialog, [dialog] {
        dialog->reload();
        dialog->open();
    });
    return a;
}

}  // namespace ravelin::qt
