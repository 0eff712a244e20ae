#pragma once
// The input dialog frminput as a frameless Qt dialog: it shows the controls of ui::Frminput and
// forwards clicks and keys to its handlers.

#include <QDialog>

#include "ui/frm2.hpp"
#include "ui/frminput.hpp"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace ravelin::qt {

class FrminputDialog final : public QDialog {
    Q_OBJECT
  public:
    // main_window: the window the dialog is centred on and belongs to.
    FrminputDialog(ui::Frm2& frm2, QWidget* main_window);

    ui::Frminput& model() { return model_; }

    // Shows the controls' present state in the widgets.
    void show_model();

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A showing ends only through the accept button: Escape does nothing.
    void reject() override {}

  private:
    void handle(void (*handler)(ui::Frm2&, ui::Frminput&));

    ui::Frm2& frm2_;
    ui::Frminput model_;
    QLabel* lblueberschrift_;
    QLabel* bild_;
    QWidget* frame1_;
    QRadioButton* optdavor_;
    QRadioButton* optdahinter_;
    QRadioButton* optvornhinten_;
    QRadioButton* optalles_;
    QLabel* lbloben_;
    QLineEdit* txtoben_;
    QLabel* lblunten_;
    QLineEdit* txtunten_;
    QLabel* lblgross_;
    QPushButton* cmdraus_;
    bool showing_ = false;  // the widgets are being updated, not used
};

}  // namespace ravelin::qt
