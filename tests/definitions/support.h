// What the definition tests share: a window context on a workplace's database, a rates file, the
// project's own rate server started as a process, and a misbehaving server for the client's
// failure paths.
#pragma once

#include "apptest.h"

#include "app/shell/windows.h"

#include <QProcess>
#include <QString>

#include <memory>
#include <thread>

namespace bordro::testing {

// A context as the main window gives it: the working year 2024, second half-year.
app::WindowContext definitionsContext(Workplace& place, ScriptedAsker& asker);

// A rates file text holding 2024/2 with the legal values 1.5, 2.5, ... (in answer order) and the
// tax values UST1 110000, OR1 15, UST2 230000, OR2 20, UST3 870000, OR3 27, UST4 3000000, OR4 35,
// then 101, 102, ... for the rest.
QString sampleRatesText();
std::vector<double> sampleLegalValues();
std::vector<double> sampleTaxValues();

// `bordro rate-service` on 127.0.0.1 and a port the system chooses, stopped when destroyed.
class RateServerProcess {
public:
    explicit RateServerProcess(const QString& ratesFile);
    ~RateServerProcess();
    quint16 port() const { return port_; }
    bool started() const { return port_ != 0; }
    // The log lines written so far.
    QStringList log();

private:
    QProcess process_;
    quint16 port_ = 0;
    QString output_;
};

// A server that accepts connections on 127.0.0.1 and answers every request (after its empty line)
// with `answer`, then closes. Runs on its own thread until destroyed.
class CannedServer {
public:
    explicit CannedServer(QByteArray answer);
    ~CannedServer();
    quint16 port() const { return port_; }

private:
    int listener_ = -1;
    quint16 port_ = 0;
    QByteArray answer_;
    std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens.
quint16 closedPort();

// Points the settings at the rate service on 127.0.0.1:port.
void useRateService(Workplace& place, quint16 port);

}  // namespace bordro::testing
