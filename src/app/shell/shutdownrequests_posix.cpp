// The POSIX half of ShutdownRequests: a self-pipe. The signal handler only writes the signal's
// number into a non-blocking pipe (write() is async-signal-safe); a QSocketNotifier on the other
// end hands it to the event loop.
#include "app/shell/shutdownrequests.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace bordro::app {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The write end of the pipe of the one live instance; -1 when there is none.
volatile sig_atomic_t writeEnd = -1;

extern "C" void onShutdownSignal(int signal) {
    const int savedErrno = errno;
    const int fd = writeEnd;
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signal);
        // A full pipe already holds a request: losing this byte loses nothing.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

struct ShutdownRequests::Channel {
    int fds[2] = {-1, -1};
    QSocketNotifier* notifier = nullptr;
};

ShutdownRequests::ShutdownRequests(QObject* parent) : QObject(parent), channel_(std::make_unique<Channel>()) {
    if (::pipe2(channel_->fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        channel_->fds[0] = channel_->fds[1] = -1;
        qWarning("Kapatma istekleri dinlenemiyor: pipe2 başarısız (errno %d).", errno);
        return;
    }
    writeEnd = channel_->fds[1];
    channel_->notifier = new QSocketNotifier(channel_->fds[0], QSocketNotifier::Read, this);
    connect(channel_->notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char bytes[16];
        ssize_t n = 0;
        while ((n = ::read(channel_->fds[0], bytes, sizeof bytes)) > 0)
            for (ssize_t i = 0; i < n; ++i) emit requested(bytes[i]);
    });
    listen();
}

ShutdownRequests::~ShutdownRequests() {
    if (channel_->fds[1] < 0) return;
    // Back to the system's default action before the pipe goes away.
    for (int s : kSignals) std::signal(s, SIG_DFL);
    writeEnd = -1;
    ::close(channel_->fds[0]);
    ::close(channel_->fds[1]);
}

void ShutdownRequests::listen() {
    if (channel_->fds[1] < 0) return;
    struct sigaction action {};
    action.sa_handler = onShutdownSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // interrupted system calls of other code carry on
    for (int s : kSignals) ::sigaction(s, &action, nullptr);
}

}  // namespace bordro::app
