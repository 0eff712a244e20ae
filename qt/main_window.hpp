#pragma once
// The main window frm2 as the Qt widgets draw it.

#include <QMainWindow>
#include <memory>

#include "engine/global.hpp"

class QTimer;

namespace ravelin::qt {

class QtView;

class MainWindow final : public QMainWindow {
    Q_OBJECT
  public:
    // program_folder: where the program keeps its files; empty means the executable's folder.
    explicit MainWindow(const QString& program_folder = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    engine::Global& global() { return global_; }

  private:
    engine::Global global_;
    QTimer* timer1_;
    std::unique_ptr<QtView> view_;
};

}  // namespace ravelin::qt
