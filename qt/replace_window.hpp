#pragma once
// The dialog "Suchen und Ersetzen": draws ui::ReplaceDialog and forwards its keys and clicks to
// its handlers, with the live table below (a model over the plan of the rule typed so far, never
// a widget per row), refreshed after every change within the time a key may take.

#include <QDialog>
#include <memory>

#include "ui/frm2.hpp"
#include "ui/replace_dialog.hpp"
#include "ui/replace_preview.hpp"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace ravelin::qt {

class ReplaceTableModel;

class ReplaceWindow final : public QDialog {
  public:
    ReplaceWindow(ui::Frm2& frm2, QWidget* main_window);
    ~ReplaceWindow() override;

    ui::ReplaceDialog& model() { return model_; }
    // Shows the controls' present state in the widgets.
    void show_model();
    // Makes the table afresh for the rule in the boxes (the dialog does it after every change).
    void refresh_table();
    [[nodiscard]] QTableView* table() const { return table_; }
    // How long the last refresh of the table took, in milliseconds.
    [[nodiscard]] double last_refresh_ms() const { return last_refresh_ms_; }

  protected:
    void showEvent(QShowEvent* event) override;
    // Escape: the action stays as it was.
    void reject() override;

  private:
    void changed();
    void take();
    void refresh_once();

    ui::Frm2& frm2_;
    ui::ReplaceDialog model_;
    std::unique_ptr<ui::ReplacePreview> preview_;
    std::unique_ptr<ReplaceTableModel> table_model_;
    QComboBox* suchen_;
    QLabel* fehlersuchen_;
    QComboBox* durch_;
    QLabel* fehlerdurch_;
    QCheckBox* regex_;
    QCheckBox* grossklein_;
    QCheckBox* endung_;
    QLineEdit* start_;
    QLineEdit* schritt_;
    QLabel* fehlerzaehler_;
    QLabel* counts_;
    QTableView* table_;
    QPushButton* uebernehmen_;
    QPushButton* abbrechen_;
    bool showing_ = false;  // the widgets are being updated, not used
    double last_refresh_ms_ = 0;
    bool refreshing_ = false;     // a plan is being made for the table
    bool refresh_again_ = false;  // the rule changed meanwhile
};

}  // namespace ravelin::qt
