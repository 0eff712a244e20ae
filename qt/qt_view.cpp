/*
 * Answers the engine's requests to the user with Qt: message boxes, forms, pop-up menus, the wait
 * pointer, sound, help and the timer. Forms, menus and the help viewer have to be registered first
 * through the set_ methods; a request for one that is not registered returns without doing
 * anything. Message boxes, forms and menus block the caller while Qt goes on handling events, and
 * a ModalWait around them tells the window. Between such waits a run calls process_events to keep
 * the window alive.
 */
#include "qt/qt_view.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <utility>

#include "host/text/escape.hpp"
#include "host/text/text.hpp"
#include "qt/help_viewer.hpp"

namespace ravelin::qt {

// The escaped form is for display: from_qstring does not turn \xNN back into the byte, so such a
// name differs after a round trip.
QString to_qstring(const std::string& text) {
    // A name that is not valid UTF-8 is shown with its bytes escaped (\xNN), not replaced.
    if (host::is_valid_utf8(text)) return QString::fromStdString(text);
    return QString::fromStdString(host::utf8::escape_for_output(text));
}

std::string from_qstring(const QString& text) {
    return text.toStdString();
}

std::string host_bytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QtView::QtView(QWidget* parent, QTimer* timer) : parent_(parent), timer_(timer) {}

namespace {

// Tells the window before and after a modal wait, also when the wait ends unusually.
class ModalWait {
  public:
    // Keeps a reference to the hook, not a copy, so the std::function has to outlive the wait; an
    // empty one is skipped.
    explicit ModalWait(const std::function<void(bool)>& hook) : hook_(hook) {
        if (hook_) hook_(true);
    }
    ~ModalWait() {
        if (hook_) hook_(false);
    }
    ModalWait(const ModalWait&) = delete;
    ModalWait& operator=(const ModalWait&) = delete;

  private:
    const std::function<void(bool)>& hook_;
};

// The standard buttons' German captions, whether Qt's translation is there or not.
void name_buttons(QMessageBox& box) {
    const std::pair<QMessageBox::StandardButton, const char*> names[] = {
        {QMessageBox::Ok, "OK"},
        {QMessageBox::Cancel, "Abbrechen"},
        {QMessageBox::Yes, "&Ja"},
        {QMessageBox::No, "&Nein"},
        {QMessageBox::Abort, "&Abbrechen"},
        {QMessageBox::Retry, "&Wiederholen"},
        {QMessageBox::Ignore, "&Ignorieren"},
    };
    // button() gives null for a button the box does not have, so the table can list them all; the
    // standard buttons must be set before this runs.
    for (const auto& [which, caption] : names)
        if (QAbstractButton* b = box.button(which)) b->setText(QString::fromUtf8(caption));
}

}  // namespace

QtView::~QtView() {
    // Qt keeps override cursors on a stack for the whole application, so one still set is taken
    // off here or the wait pointer would stay.
    if (busy_) QApplication::restoreOverrideCursor();
}

engine::MsgResult QtView::message_box(const std::string& text, engine::MsgButtons buttons,
                                      engine::MsgIcon icon, const std::string& title) {
    using engine::MsgButtons;
    using engine::MsgIcon;
    using engine::MsgResult;
    QMessageBox box(parent_);
    box.setObjectName("meldung");
    // Lines are separated by CR in the program's texts.
    QString body = to_qstring(text);
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(body);
    box.setWindowTitle(title.empty() ? QApplication::applicationName() : to_qstring(title));
    switch (icon) {
        case MsgIcon::none:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MsgIcon::critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgIcon::question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::information:
            box.setIcon(QMessageBox::Information);
            break;
    }
    QMessageBox::StandardButtons set;
    switch (buttons) {
        case MsgButtons::ok:
            set = QMessageBox::Ok;
            break;
        case MsgButtons::ok_cancel:
            set = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case MsgButtons::abort_retry_ignore:
            set = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
            break;
        case MsgButtons::yes_no_cancel:
            set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
        case MsgButtons::yes_no:
            set = QMessageBox::Yes | QMessageBox::No;
            break;
        case MsgButtons::retry_cancel:
            set = QMessageBox::Retry | QMessageBox::Cancel;
            break;
    }
    box.setStandardButtons(set);
    name_buttons(box);
    // Made once the box is complete and destroyed before it, so the hook gets true just before
    // exec() and false once the answer is known.
    const ModalWait wait(on_modal_wait);
    switch (box.exec()) {
        case QMessageBox::Cancel:
            return MsgResult::cancel;
        case QMessageBox::Abort:
            return MsgResult::abort;
        case QMessageBox::Retry:
            return MsgResult::retry;
        case QMessageBox::Ignore:
            return MsgResult::ignore;
        case QMessageBox::Yes:
            return MsgResult::yes;
        case QMessageBox::No:
            return MsgResult::no;
        default:
            return MsgResult::ok;
    }
}

void QtView::set_form(engine::Form form, QWidget* widget) {
    forms_[static_cast<int>(form)] = widget;
}

void QtView::show_modal(engine::Form form) {
    QWidget* w = forms_[static_cast<int>(form)];
    if (w == nullptr) return;
    const ModalWait wait(on_modal_wait);
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    // Wait until the form hides itself, keeping the rest of the program painted.
    QEventLoop loop;
    while (w != nullptr && w->isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void QtView::set_popup_menu(engine::PopupMenu menu, QMenu* widget) {
    popups_[static_cast<int>(menu)] = widget;
}

void QtView::show_popup_menu(engine::PopupMenu menu) {
    QMenu* m = popups_[static_cast<int>(menu)];
    if (m == nullptr) return;
    const ModalWait wait(on_modal_wait);
    m->exec(QCursor::pos());
}

// After a pass at 0 ms, calls at 4 and 9 ms return at once and one at 10 ms goes through. The time
// is stored before the events run, so a nested call within the interval returns at once too.
void QtView::process_events() {
    const auto now = std::chrono::steady_clock::now();
    if (now - events_passed_ < kEventInterval) return;
    events_passed_ = now;
    if (on_process_events) on_process_events();
    QApplication::processEvents();
}

engine::ScreenSize QtView::screen_size() {
    const QScreen* s = QApplication::primaryScreen();
    if (s == nullptr) return {};
    const QSize px = s->size();
    return {px.width() * 15, px.height() * 15};
}

void QtView::set_busy_pointer(bool busy) {
    // A repeated value must not reach Qt: two pushes followed by one restore would leave the wait
    // pointer on.
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// True means that the file exists and playing was asked for, not that the sound was heard. The
// effect is a member because a local one would end with the call and cut the sound off.
bool QtView::play_sound(const std::string& path) {
    const QString file = to_qstring(path);
    if (!QFileInfo::exists(file)) return false;
    if (!sound_) sound_ = std::make_unique<QSoundEffect>();
    sound_->stop();  // a new sound ends the one still playing
    sound_->setSource(QUrl::fromLocalFile(file));
    sound_->play();
    return true;
}

void QtView::set_help(HelpViewer* viewer, QString help_file) {
    // Kept as a plain pointer and not owned, so the viewer must live as long as show_help can be
    // called.
    help_ = viewer;
    help_file_ = std::move(help_file);
}

void QtView::show_help(int topic) {
    if (help_ != nullptr) help_->open(help_file_, topic);
}

void QtView::start_timer(int interval_ms) {
    if (timer_ == nullptr) return;
    timer_->setInterval(interval_ms);
    timer_->start();
}

void QtView::quit() {
    // Set before close(), so that a close handler asking quitting() already sees true.
    quitting_ = true;
    if (parent_) parent_->close();
    QApplication::quit();
}

}  // namespace ravelin::qt
