// The POSIX half of the rate service's log writer: poll for the output to take bytes, then write
// at most what a pipe takes at once (PIPE_BUF), so that the write itself does not wait.
#include "rateservice/logwriter.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <poll.h>
#include <unistd.h>

namespace bordro::rateservice {

void ignoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }

OutputWrite writeToOutput(int fd, const char* data, std::size_t size, int waitMs) {
    pollfd p{};
    p.fd = fd;
    p.events = POLLOUT;
    const int ready = ::poll(&p, 1, waitMs);
    if (ready < 0) return {errno == EINTR ? OutputWrite::NotReady : OutputWrite::Gone, 0};
    if (ready == 0) return {OutputWrite::NotReady, 0};
    if (p.revents & (POLLERR | POLLNVAL)) return {OutputWrite::Gone, 0};
    const ssize_t n = ::write(fd, data, size < PIPE_BUF ? size : PIPE_BUF);
    if (n < 0) {
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return {OutputWrite::NotReady, 0};
        return {OutputWrite::Gone, 0};  // EPIPE (the reader has gone), EIO, ENOSPC...
    }
    return {OutputWrite::Written, std::size_t(n)};
}

}  // namespace bordro::rateservice
