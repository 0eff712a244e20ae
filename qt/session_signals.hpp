#pragma once
// The end of a desktop session as the system tells it by signal: at log-out and shut-down the
// session's processes get SIGTERM (SIGHUP when their terminal goes). The program then ends as
// the End command ends it, from its event loop, never inside the signal handler.

#include <memory>

class QObject;

namespace ravelin::qt {

class MainWindow;

// While the object returned lives, SIGTERM and SIGHUP end the window's program as the session's
// end does (MainWindow::end_session); the handlers before are put back when it goes.
[[nodiscard]] std::unique_ptr<QObject> end_on_signals(MainWindow& window);

}  // namespace ravelin::qt
