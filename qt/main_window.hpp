#pragma once
// The main window frm2 as Qt widgets: it shows the controls of ui::Frm2 and turns the user's
// clicks, keys and choices into the same handler calls the tests make.

#include <QMainWindow>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/global.hpp"
#include "ui/frm2.hpp"
#include "ui/program.hpp"

class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QListView;
class QListWidget;
class QMenu;
class QPushButton;
class QTimer;
class QWidget;

namespace ravelin::qt {

class FileListModel;
class QtView;

class MainWindow final : public QMainWindow {
    Q_OBJECT
  public:
    // Draws the program's window model; view is the program's view, which the window makes the
    // parent of its message boxes. Both outlive the window.
    MainWindow(ui::Program& program, QtView& view, QWidget* parent = nullptr);
    ~MainWindow() override;

    engine::Global& global() { return program_.global; }
    ui::Frm2& model() { return frm2_; }

    // Shows the controls' present state in the widgets.
    void show_model();

    // The start-up sequence; false when the program is to end before its window is shown.
    // folder (UTF-8, may be relative): the folder to show instead of the start folder.
    [[nodiscard]] bool start(const QString& folder = {});

    // The desktop session ends (the session manager's request to save, or a signal): the
    // program ends as the End command ends it, at once and without a question.
    void end_session();

    // Shows a folder (UTF-8, may be relative) as the browser would; false when it is none.
    bool open_folder(const QString& folder);

    // Paths handed over (the command line, the file manager, a drop; may be relative): with
    // files among them, the window shows the first file's folder with "manuell" and exactly
    // those of its files selected, and a notice names every path that takes no part (files of
    // other folders, folders, what is not there); without, a folder opens. False when nothing
    // was taken.
    bool hand_over(const QStringList& paths);

    // For the parts that join the window (the history's menu entry and window, the preview's
    // button): runs a handler of the model and shows what it changed; the area the controls
    // sit on, placed in 1/1440 inch (qt/twips.hpp).
    void handle(const std::function<void(ui::Frm2&)>& handler);
    [[nodiscard]] QWidget* control_area() const { return centralWidget(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A folder dropped on the window is opened; files dropped are selected (hand_over).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void build_controls(QWidget* area);
    void build_menus();
    QAction* add_item(QMenu* menu, const char* name, ui::MenuItem& item,
                      std::function<void(ui::Frm2&)> handler);
    QMenu* add_menu(QMenu* parent, const char* name, ui::MenuItem& item);
    // While a run or a restore works, only the End command takes input.
    void set_working(bool working);
    [[nodiscard]] bool locked(const QAction* action) const;
    // The labels' text, visibility and colour, where they differ from the widgets.
    void show_labels();
    void show_file_list();
    void show_folder_list();
    void take_file_selection();
    // The window's present place, in 1/1440 inch, into the model.
    void take_place();
    // The controls' places for the control area's present size: at the laid-out size each
    // sits where build_controls put it; the extra room goes to the folder tree, the file list
    // and the list of files not done, and every other control keeps its distance to its corner.
    void remember_layout();
    void lay_out_controls();
    // The size the settings keep (the control area's, in 1/1440 inch), given to the window.
    void apply_remembered_size();
    // Return and Enter press the focused button, or else Start (the window's default button).
    bool presses_default_button(QObject* watched, const QKeyEvent* key);
    // Return, Enter and Space in the folder tree open the folder highlighted there, when it is
    // not the one shown (Return then goes on to Start).
    bool opens_highlighted_folder(QObject* watched, const QKeyEvent* key);
    // The help topic of the highlighted menu item or the focused control (0: none).
    [[nodiscard]] int help_topic() const;

    ui::Program& program_;
    ui::Frm2& frm2_;
    QtView& view_;
    QTimer* timer1_;
    bool session_ending_ = false;

    std::vector<std::pair<const ui::Label*, QLabel*>> labels_;
    std::vector<std::pair<const ui::MenuItem*, QAction*>> actions_;
    std::vector<QMenu*> menus_;
    QListWidget* dir1_ = nullptr;
    QComboBox* drive1_ = nullptr;
    QListView* filebox_ = nullptr;
    FileListModel* file_rows_ = nullptr;  // the file list's rows, read from the model's list
    QListWidget* listfehler_ = nullptr;
    QComboBox* cmbendung_ = nullptr;
    QPushButton* cmdstart_ = nullptr;
    QPushButton* cmdzurück_ = nullptr;
    std::vector<std::string> folder_paths_;  // the path of each line of the folder list
    std::vector<bool> folder_open_;          // and whether it is on the way to the folder shown
    std::string shown_folder_;               // the folder the folder list was read for
    // The runs of selected entries (first, last) the file list shows, to select only on change.
    std::vector<std::pair<int, int>> shown_selection_;
    bool showing_ = false;  // the widgets are being updated, not used
    bool working_ = false;
    std::chrono::steady_clock::time_point labels_drawn_{};  // when a run last had them drawn
    bool destroying_ = false;
    QPointer<QWidget> focus_before_work_;   // where the focus was when a run or restore began
    std::vector<bool> locked_before_wait_;  // working_ before each modal wait under way
    // A control of the area with its laid-out place and the shares of the extra width and
    // height by which it moves (x, y) and grows (w, h).
    struct Anchored {
        QWidget* widget;
        QRect base;
        double x, w, y, h;
    };
    std::vector<Anchored> anchored_;
    QPoint placed_;  // where the window was last put or found: the model moves it only from there
};

}  // namespace ravelin::qt
