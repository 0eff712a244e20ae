#pragma once
// The about box frminfo and the contact box frmkontakt as Qt dialogs drawn from their models.

#include <QDialog>

#include "ui/info_boxes.hpp"

namespace ravelin::ui {
struct Frm2;
}

namespace ravelin::qt {

class FrminfoDialog final : public QDialog {
  public:
    FrminfoDialog(ui::Frm2& main, QWidget* parent);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    ui::Frm2& main_;
    ui::Frminfo box_;
};

class FrmkontaktDialog final : public QDialog {
  public:
    FrmkontaktDialog(ui::Frm2& main, QWidget* parent);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    ui::Frm2& main_;
    ui::Frmkontakt box_;
};

}  // namespace ravelin::qt
