#pragma once

#include <QObject>

#include <memory>

namespace bordro::app {

// The operating system's requests to end the program: a logout, a system shut-down, Ctrl+C in
// the terminal (on Linux SIGTERM, SIGHUP and SIGINT). They arrive asynchronously; this object
// turns them into the signal `requested` on the thread that owns it, so that the program closes
// through its ordinary path (dialogs ended, transaction rolled back, connection closed).
//
// The platform-specific half lives in its own file (shutdownrequests_posix.cpp on POSIX systems);
// only one instance may exist at a time.
class ShutdownRequests : public QObject {
    Q_OBJECT
public:
    explicit ShutdownRequests(QObject* parent = nullptr);
    ~ShutdownRequests() override;

    // Makes this program's handlers the ones the system calls. Libraries may install their own
    // (the database client does so on its first connection attempt): call this again after them.
    void listen();

signals:
    // `signal` is the request's number (SIGTERM, SIGINT, SIGHUP on POSIX).
    void requested(int signal);

private:
    struct Channel;
    std::unique_ptr<Channel> channel_;
};

}  // namespace bordro::app
