#pragma once
// The preview window "Vorschau": the plan of a run as a table (a model over the plan, never a
// widget per row) with the old name, the new name and what happens; the rows that will not be
// done marked with their reason; the counts above the table; a choice to show only those rows;
// "Start" carries the plan out, "Schließen" and Escape close it, F1 opens its help.

#include <QDialog>
#include <functional>
#include <memory>

#include "ui/preview.hpp"

class QCheckBox;
class QLabel;
class QMainWindow;
class QPushButton;
class QTableView;

namespace ravelin::qt {

// The help topic of the preview window and of the button that opens it.
inline constexpr int kPreviewHelpTopic = 2110;

class PreviewTableModel;

class PreviewWindow final : public QDialog {
  public:
    // show_help opens the help at a topic number. The plan must outlive the window.
    PreviewWindow(const engine::Plan& plan, std::string start_folder,
                  std::function<void(int)> show_help, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // Whether the window was closed by its Start button: the caller then carries the plan out.
    [[nodiscard]] bool start_pressed() const { return start_pressed_; }
    [[nodiscard]] QTableView* table() const { return table_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    ui::Preview preview_;
    std::unique_ptr<PreviewTableModel> model_;
    std::function<void(int)> show_help_;
    QLabel* counts_;
    QCheckBox* only_not_done_;
    QTableView* table_;
    QPushButton* start_;
    QPushButton* close_;
    bool start_pressed_ = false;
};

// Puts the button "V&orschau" (Alt+O) beside the main window's Start button and the key F5 on
// the window; both call open. The button is enabled whenever Start is, and F5 works only then.
// Returns the button (objectName "cmdvorschau").
QPushButton* install_preview_button(QMainWindow* window, QPushButton* start,
                                    std::function<void()> open);

class MainWindow;

// The preview on the main window: the button and F5 (as above) make the plan of what Start would
// do now and show it; the preview's Start then presses the window's Start. F1 in the preview
// reaches the window's help through its own key handling (the topic is the preview's).
QPushButton* install_preview(MainWindow& window);

}  // namespace ravelin::qt
