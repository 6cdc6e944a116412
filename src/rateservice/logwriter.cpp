#include "rateservice/logwriter.h"

#include <QDateTime>

#include <chrono>
#include <vector>

namespace bordro::rateservice {
namespace {

// How long one wait for the output lasts before the writer looks whether it is to end, and how
// long an ending writer still tries to write what is waiting.
constexpr int kWaitMs = 100;
constexpr auto kEndingGrace = std::chrono::seconds(1);

// The line that says how many lines the log lost.
std::string droppedLine(std::uint64_t count) {
    return QStringLiteral("%1 günlük %2 satır yazılamadı: günlüğü okuyan yetişemedi\n")
        .arg(QDateTime::currentDateTime().toString(Qt::ISODate))
        .arg(count)
        .toStdString();
}

}  // namespace

LogWriter::LogWriter(int fd, std::size_t capacity) : fd_(fd), capacity_(capacity) {
    thread_ = std::thread([this] { run(); });
}

LogWriter::~LogWriter() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void LogWriter::write(const QString& line) {
    std::string text = line.toStdString();
    text += '\n';
    {
        std::lock_guard lock(mutex_);
        if (stopped_ || queue_.size() >= capacity_) {
            ++dropped_;
            if (!stopped_) ++droppedUnsaid_;
            return;
        }
        queue_.push_back(std::move(text));
    }
    wake_.notify_one();
}

std::uint64_t LogWriter::dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

bool LogWriter::stopped() const {
    std::lock_guard lock(mutex_);
    return stopped_;
}

void LogWriter::run() {
    std::chrono::steady_clock::time_point giveUpAt = std::chrono::steady_clock::time_point::max();
    for (;;) {
        // The waiting lines are taken whole; the lines dropped meanwhile came after them, so the
        // count follows them.
        std::deque<std::string> lines;
        std::uint64_t unsaid = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return ending_ || !queue_.empty() || droppedUnsaid_ > 0; });
            if (ending_ && giveUpAt == std::chrono::steady_clock::time_point::max())
                giveUpAt = std::chrono::steady_clock::now() + kEndingGrace;
            if (queue_.empty() && droppedUnsaid_ == 0) return;  // ending, nothing left
            lines.swap(queue_);
            unsaid = droppedUnsaid_;
            droppedUnsaid_ = 0;
        }
        if (unsaid > 0) lines.push_back(droppedLine(unsaid));
        bool gone = false;
        std::size_t written = 0;
        for (const std::string& text : lines) {
            std::size_t done = 0;
            while (done < text.size()) {
                const OutputWrite w = writeToOutput(fd_, text.data() + done, text.size() - done, kWaitMs);
                if (w.status == OutputWrite::Gone) {
                    gone = true;
                    break;
                }
                if (w.status == OutputWrite::Written) {
                    done += w.bytes;
                    continue;
                }
                // Not ready: the reader has stalled. Wait on, unless the writer is ending and its
                // grace time has passed.
                std::lock_guard lock(mutex_);
                if (ending_ && giveUpAt == std::chrono::steady_clock::time_point::max())
                    giveUpAt = std::chrono::steady_clock::now() + kEndingGrace;
                if (std::chrono::steady_clock::now() >= giveUpAt) return;
            }
            if (gone) break;
            ++written;
        }
        if (gone) {
            std::lock_guard lock(mutex_);
            stopped_ = true;
            // The log lines of the batch not written (the count's own line is none of them).
            const std::size_t logLines = lines.size() - (unsaid > 0 ? 1 : 0);
            dropped_ += (logLines > written ? logLines - written : 0) + queue_.size();
            queue_.clear();
            droppedUnsaid_ = 0;
            return;
        }
    }
}

}  // namespace bordro::rateservice
