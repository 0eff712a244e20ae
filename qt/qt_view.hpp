#pragma once
// The View of the real program: Qt message boxes, event processing, sound and the pointer.

#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>

#include "engine/view.hpp"

class QMenu;
namespace ravelin::qt {
class HelpViewer;
}
class QSoundEffect;
class QTimer;
class QWidget;

namespace ravelin::qt {

class QtView final : public engine::View {
  public:
    // parent: the window message boxes belong to; timer: the main window's timer.
    explicit QtView(QWidget* parent = nullptr, QTimer* timer = nullptr);
    // The main window, made after the view, gives itself and its timer here.
    void attach(QWidget* parent, QTimer* timer) {
        parent_ = parent;
        timer_ = timer;
    }
    ~QtView() override;

    engine::MsgResult message_box(const std::string& text, engine::MsgButtons buttons,
                                  engine::MsgIcon icon, const std::string& title) override;
    void show_modal(engine::Form form) override;
    void show_popup_menu(engine::PopupMenu menu) override;
    void process_events() override;
    engine::ScreenSize screen_size() override;
    void set_busy_pointer(bool busy) override;
    bool play_sound(const std::string& path) override;
    void show_help(int topic) override;
    void start_timer(int interval_ms) override;
    void quit() override;
    // True once the program itself has asked to end.
    [[nodiscard]] bool quitting() const { return quitting_; }

    // The forms register themselves here so that show_modal can find them; so do the menus
    // that open at the mouse.
    void set_form(engine::Form form, QWidget* widget);
    void set_popup_menu(engine::PopupMenu menu, QMenu* widget);
    // The help viewer and the help file it opens.
    void set_help(HelpViewer* viewer, QString help_file);
    // Called whenever pending events are processed during a run, to show its progress.
    std::function<void()> on_process_events;
    // A run asks for events to go through once per file; they go through at most this often,
    // which keeps the window as quick to answer as the eye can tell and leaves the run its pace.
    static constexpr std::chrono::milliseconds kEventInterval{10};
    // Called with true before every modal wait (message box, form, pop-up menu) and with false
    // after it, so that the window shows what the handler has set before it waits.
    std::function<void(bool waiting)> on_modal_wait;

  private:
    QPointer<QWidget> parent_;
    QTimer* timer_;
    std::unique_ptr<QSoundEffect> sound_;
    bool busy_ = false;
    bool quitting_ = false;
    std::chrono::steady_clock::time_point events_passed_{};  // when events last went through
    QPointer<QWidget> forms_[5];
    QPointer<QMenu> popups_[2];
    HelpViewer* help_ = nullptr;
    QString help_file_;
};

// Program text (UTF-8) <-> QString for display and input.
QString to_qstring(const std::string& text);
std::string from_qstring(const QString& text);
// A path or name Qt got from the file system (a drop, a file handed over): the host's bytes.
std::string host_bytes(const QString& path);

}  // namespace ravelin::qt
