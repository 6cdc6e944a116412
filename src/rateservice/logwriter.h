// The rate service's log, written so that whoever reads it can neither stop nor end the service.
// Lines go into a bounded queue and a thread of their own writes them to the output (standard
// output of the service), waiting for it as long as it takes; the serving thread only ever
// queues. When the reader falls behind and the queue is full, new lines are dropped and counted,
// and the count is written as a line of its own once the reader takes lines again. When the
// reader is gone (a closed pipe) or the output fails, logging stops for good and serving goes on.
#pragma once

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace bordro::rateservice {

class LogWriter {
public:
    static constexpr std::size_t kDefaultCapacity = 10000;  // lines waiting, about 1 MiB of text

    // Writes to the file descriptor `fd` (left open); at most `capacity` lines wait at a time.
    explicit LogWriter(int fd, std::size_t capacity = kDefaultCapacity);
    // Gives the writer a short time to write what is waiting, then ends it.
    ~LogWriter();
    LogWriter(const LogWriter&) = delete;
    LogWriter& operator=(const LogWriter&) = delete;

    // Queues one line (a line end is added); never waits for the output.
    void write(const QString& line);

    // Lines dropped so far because the queue was full or the output is gone.
    std::uint64_t dropped() const;
    // True once the output has failed or its reader has gone; nothing is written after that.
    bool stopped() const;

private:
    void run();

    const int fd_;
    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> queue_;
    std::uint64_t dropped_ = 0;          // all lines dropped
    std::uint64_t droppedUnsaid_ = 0;    // dropped lines the log has not yet said
    bool ending_ = false;
    bool stopped_ = false;
    std::thread thread_;
};

// The platform's half. Makes a write to a pipe whose reader has gone fail with an error in place
// of ending the process (on POSIX: SIGPIPE ignored).
void ignoreBrokenPipe();

// The outcome of handing bytes to an output.
struct OutputWrite {
    enum Status { Written, NotReady, Gone };
    Status status = Written;
    std::size_t bytes = 0;  // how many of the bytes were written (Written)
};
// Writes a first part of `size` bytes of `data` to `fd` once the output takes bytes, waiting at
// most `waitMs` for it: NotReady when it took none in that time, Gone when it failed or its
// reader has gone.
OutputWrite writeToOutput(int fd, const char* data, std::size_t size, int waitMs);

}  // namespace bordro::rateservice
