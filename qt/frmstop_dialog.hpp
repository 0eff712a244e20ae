#pragma once
// The notice frmstop that a second start of the program shows, drawn from its model.

#include <QDialog>

#include "ui/startkontrolle.hpp"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ravelin::qt {

class FrmstopDialog final : public QDialog {
  public:
    FrmstopDialog(ui::Frm2& main, ui::Frmstop& model, QWidget* parent);

  protected:
    void showEvent(QShowEvent* event) override;
    void reject() override {}  // no way out but the three buttons

  private:
    // Shows the model's state; hides the notice when the model says so.
    void show_model();

    ui::Frm2& main_;
    ui::Frmstop& model_;
    QLabel* lblhinweis_;
    QPlainTextEdit* txthinweis_;
    QPushButton* cmdhinweis_;
    QPushButton* cmdkillen_;
    QPushButton* command1_;
};

}  // namespace ravelin::qt
