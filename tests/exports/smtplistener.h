// A small SMTP server on 127.0.0.1 for the tests: it offers AUTH PLAIN and LOGIN (no TLS), accepts
// one user and password, and keeps every message it receives. It serves on a thread of its own,
// so that a sender blocking the test's thread can talk to it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace bordro::testing {

struct ReceivedMail {
    QByteArray user;       // as authenticated
    QByteArray mailFrom;   // the envelope sender, without the brackets
    QList<QByteArray> recipients;
    QByteArray data;       // the message as sent after DATA (dots unstuffed)

    QByteArray header(const QByteArray& name) const;  // first header of that name, unfolded
    QByteArray attachment() const;                    // the base64 part, decoded
    QString attachmentName() const;
};

class SmtpListener {
public:
    SmtpListener(QByteArray user, QByteArray password);
    ~SmtpListener();
    int port() const { return port_; }
    std::vector<ReceivedMail> received();
    int refusedLogins() const { return refused_; }

private:
    void serve();
    void session(int socket);

    QByteArray user_, password_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> refused_{0};
    std::mutex mutex_;
    std::vector<ReceivedMail> received_;
    std::thread thread_;
};

// Decodes "=?UTF-8?B?...?=" words of a header value.
QString decodeHeader(const QByteArray& value);

// A port on 127.0.0.1 where nothing listens.
int unusedPort();

}  // namespace bordro::testing
