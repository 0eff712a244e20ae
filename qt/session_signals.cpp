/*
 * Turns a termination signal into an ordinary call from the Qt event loop. The handler does no
 * more than write one byte into a socket pair; the notifier on the other end wakes the loop,
 * empties the socket and calls the window's end_session. The handler finds its end through the
 * global g_signal_fd, so only one watch may live at a time.
 */
#include "qt/session_signals.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <QObject>
#include <QSocketNotifier>
#include <array>
#include <csignal>

#include "qt/main_window.hpp"

namespace ravelin::qt {

namespace {

// The write end of the pipe the handler tells the event loop through.
int g_signal_fd = -1;

extern "C" void on_signal(int number) {
    const char byte = static_cast<char>(number);
    // A full pipe already holds a wake-up: the byte may be dropped.
    if (g_signal_fd >= 0) (void)!::write(g_signal_fd, &byte, 1);
}

constexpr std::array<int, 2> kSignals = {SIGTERM, SIGHUP};

class SignalWatch final : public QObject {
  public:
    explicit SignalWatch(MainWindow& window) {
        // Non-blocking at both ends: the handler cannot hang on a full socket, and the read loop
        // below stops once the socket is empty.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds_.data()) != 0)
            return;
        g_signal_fd = fds_[0];
        auto* notifier = new QSocketNotifier(fds_[1], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, &window] {
            char bytes[16];
            while (::read(fds_[1], bytes, sizeof bytes) > 0) {
            }
            window.end_session();
        });
        struct sigaction act {};
        act.sa_handler = on_signal;
        sigemptyset(&act.sa_mask);
        act.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            ::sigaction(kSignals[i], &act, &before_[i]);
    }
    ~SignalWatch() override {
        if (fds_[0] < 0) return;
        // The old handlers go back first, so a later signal no longer writes to a descriptor about
        // to be closed.
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            ::sigaction(kSignals[i], &before_[i], nullptr);
        g_signal_fd = -1;
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

  private:
    std::array<int, 2> fds_{-1, -1};
    std::array<struct sigaction, kSignals.size()> before_{};
};

}  // namespace

std::unique_ptr<QObject> end_on_signals(MainWindow& window) {
    return std::make_unique<SignalWatch>(window);
}

}  // namespace ravelin::qt
