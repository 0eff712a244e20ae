#pragma once
// The View of the real program: Qt message boxes, event processing, sound and the pointer.

#include <QObject>
#include <QPointer>
#include <memory>

#include "engine/view.hpp"

class QSoundEffect;
class QTimer;
class QWidget;

namespace ravelin::qt {

class QtView final : public engine::View {
  public:
    // parent: the window message boxes belong to; timer: the main window's timer.
    QtView(QWidget* parent, QTimer* timer);
    ~QtView() override;

    engine::MsgResult message_box(const std::string& text, engine::MsgButtons buttons,
                                  engine::MsgIcon icon, const std::string& title) override;
    void show_modal(engine::Form form) override;
    void process_events() override;
    engine::ScreenSize screen_size() override;
    void set_busy_pointer(bool busy) override;
    bool play_sound(const std::string& path) override;
    void show_help(int topic) override;
    void start_timer(int interval_ms) override;
    void quit() override;

    // The forms register themselves here so that show_modal can find them.
    void set_form(engine::Form form, QWidget* widget);

  private:
    QPointer<QWidget> parent_;
    QTimer* timer_;
    std::unique_ptr<QSoundEffect> sound_;
    bool busy_ = false;
    QPointer<QWidget> forms_[4];
};

// Windows-1252 text <-> QString for display.
QString to_qstring(const std::string& cp1252);
std::string from_qstring(const QString& text);

}  // namespace ravelin::qt
