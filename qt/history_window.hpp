#pragma once
// The history window "Verlauf": the runs that can be taken back, newest first, in a table; a
// run chosen and "bis hierhin zurücknehmen" takes back the newest runs down to it.

#include <QAbstractTableModel>
#include <QDialog>
#include <functional>

#include "ui/frm2.hpp"
#include "ui/history.hpp"

class QAction;
class QLabel;
class QMainWindow;
class QPushButton;
class QTableView;

namespace ravelin::qt {

// Runs a handler of the main window the way the window runs its own.
using Handle = std::function<void(const std::function<void(ui::Frm2&)>&)>;

class HistoryTable final : public QAbstractTableModel {
  public:
    explicit HistoryTable(const ui::HistoryWindow& window, QObject* parent = nullptr)
        : QAbstractTableModel(parent), window_(window) {}
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;
    void reset() {
        beginResetModel();
        endResetModel();
    }

  private:
    const ui::HistoryWindow& window_;
};

class HistoryDialog final : public QDialog {
  public:
    HistoryDialog(ui::Frm2& frm2, Handle handle, QWidget* parent);
    ui::HistoryWindow& model() { return model_; }
    // Reads the runs afresh (the names are checked now) and shows them.
    void reload();

  private:
    void show_model();

    ui::Frm2& frm2_;
    Handle handle_;
    ui::HistoryWindow model_;
    HistoryTable* table_model_;
    QTableView* table_;
    QLabel* hint_label_;
    QLabel* result_label_;
    QPushButton* take_back_button_;
    QPushButton* close_button_;
};

// The menu entry "Verlauf…" on the window's menu bar, after the entries made so far.
QAction* add_history_menu(QMainWindow* window, ui::Frm2& frm2, Handle handle);

}  // namespace ravelin::qt
