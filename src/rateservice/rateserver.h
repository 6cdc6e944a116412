// The rate service's server: answers "MKAT1" (legal rates, 29 lines) and "MKAT2" (tax rates, 20
// lines) for a year and period from a rates file, so that an institution can publish the official
// rates to every workstation. Every connection is served on the event loop of the thread the
// server lives in, so any number of clients are answered side by side. A request that is not
// exactly "MKAT1"/"MKAT2", a four-digit year, a period code 1..3 and an empty line, a line longer
// than a request line can be, or a client silent for longer than the idle time gets its connection
// closed; so does a period the file does not hold (the protocol has no error answer). One log line
// is handed to the log per request, after the answer has gone out; the log must not wait (see
// LogWriter).
#pragma once

#include "data/ratefile.h"

#include <QHostAddress>
#include <QObject>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace bordro::rateservice {

class RateServer : public QObject {
    Q_OBJECT
public:
    using Log = std::function<void(const QString& line)>;
    RateServer(data::RatesFile rates, Log log, QObject* parent = nullptr);
    ~RateServer() override;

    // Starts listening; false with `error` set when the address or port cannot be used.
    bool listen(const QHostAddress& address, quint16 port, QString& error);
    quint16 port() const;
    void setIdleTimeoutMs(int ms) { idleTimeoutMs_ = ms; }

    static constexpr int kMaxLineLength = 32;

private:
    void accept();
    void serve(QTcpSocket* socket);
    void finish(QTcpSocket* socket, const QString& request, const QString& outcome);

    data::RatesFile rates_;
    Log log_;
    QTcpServer* server_;
    int idleTimeoutMs_ = 10000;
};

}  // namespace bordro::rateservice
