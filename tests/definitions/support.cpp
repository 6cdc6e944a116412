/*
 * Builds the fixtures the definition tests share: a window context bound to a workplace's
 * database, rates text built from two fixed value lists, a child rate-service process whose port
 * is read from its own output, a loopback server that replies with fixed bytes, and a port with no
 * listener. RateServerProcess and CannedServer own their process or socket and thread and stop
 * them in their destructors, so each must outlive the client calls made against its port.
 * useRateService writes host and port into the workplace's MEMUR.ini so settings read afterwards
 * reach the server a test started.
 */
#include "support.h"

#include "data/ratefile.h"
#include "rateservice/rateclient.h"

#include <QSettings>
#include <QTextStream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace bordro::testing {

app::WindowContext definitionsContext(Workplace& place, ScriptedAsker& asker) {
    app::WindowContext context;
    context.session = std::make_shared<data::Session>(place.db());
    context.asker = &asker;
    context.settings = &place.settings();
    context.run.workingYear = QStringLiteral("2024");
    context.run.halfYear = QStringLiteral("2");
    context.today = testToday();
    return context;
}

std::vector<double> sampleLegalValues() {
    std::vector<double> v;
    // Twenty-nine values where index i holds i + 1.5: 1.5, 2.5, …, 29.5.
    for (int i = 0; i < 29; ++i) v.push_back(i + 1.5);
    return v;
}

std::vector<double> sampleTaxValues() {
    std::vector<double> v = {110000, 15, 230000, 20, 870000, 27, 3000000, 35};
    // The eight fixed values fill slots 0 to 7, and the loop pads with 101, 102, … until there are
    // 20, so slots 8 to 19 hold 101 to 112.
    for (int i = 0; v.size() < 20; ++i) v.push_back(101 + i);
    return v;
}

QString sampleRatesText() {
    QString text = QStringLiteral("# Deneme oranları\n[2024/2]\n");
    const std::vector<double> legal = sampleLegalValues();
    const std::vector<double> tax = sampleTaxValues();
    // Legal values have any '.' turned into ',', while tax values keep rateNumberText's form, so
    // the file carries both decimal separators. Both column lists must have at least 29 and 20
    // entries.
    for (int i = 0; i < 29; ++i)
        text += data::legalRateServiceColumns()[i] + " = " + data::rateNumberText(legal[size_t(i)]).replace('.', ',') + "\n";
    for (int i = 0; i < 20; ++i) text += data::taxRateServiceColumns()[i] + " = " + data::rateNumberText(tax[size_t(i)]) + "\n";
    return text;
}

RateServerProcess::RateServerProcess(const QString& ratesFile) {
    // Port 0 lets the service take any free port; the real one is read from its output below.
    process_.start(QStringLiteral(BORDRO_EXECUTABLE),
                   {"rate-service", "--port", "0", "--rates", ratesFile, "--bind", "127.0.0.1"});
    // On failure port_ stays 0, so started() reports false.
    if (!process_.waitForStarted(10000)) {
        qWarning("rate-service did not start: %s", qPrintable(process_.errorString()));
        return;
    }
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && port_ == 0) {
        // When no whole line is buffered, this waits 200 ms for more; once the process has exited,
        // the search stops.
        if (!process_.canReadLine() && !process_.waitForReadyRead(200)) {
            if (process_.state() != QProcess::Running) break;
            continue;
        }
        const QString line = QString::fromUtf8(process_.readLine()).trimmed();
        const qsizetype colon = line.lastIndexOf(':');
        // The port is the first word after the last colon, e.g. "…:41234 dinliyor" gives 41234. A
        // non-number gives 0 and the search goes on. Lines read here never reach output_, so log()
        // only sees later output.
        if (line.endsWith(QStringLiteral("dinliyor")) && colon > 0) port_ = quint16(line.mid(colon + 1).section(' ', 0, 0).toInt());
    }
    if (port_ == 0)
        qWarning("rate-service did not start (%d): %s %s", process_.exitCode(), process_.readAllStandardOutput().constData(),
                 process_.readAllStandardError().constData());
}

RateServerProcess::~RateServerProcess() {
    // Asks the process to end, and kills it if it has not finished within 5 s.
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(5000);
}

QStringList RateServerProcess::log() {
    // Waits up to 100 ms for new output, then adds it to everything read before; empty lines are
    // dropped.
    process_.waitForReadyRead(100);
    output_ += QString::fromUtf8(process_.readAllStandardOutput());
    return output_.split('\n', Qt::SkipEmptyParts);
}

CannedServer::CannedServer(QByteArray answer) : answer_(std::move(answer)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Serves one connection at a time until accept fails.
    thread_ = std::thread([this] {
        for (;;) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) return;  // the listener was shut down
            QByteArray request;
            char buffer[256];
            // Reads only until a blank line ends the header (CRLF or LF form), or until the peer
            // closes. The body and content are ignored, and the fixed answer is sent once.
            // MSG_NOSIGNAL keeps a departed client from raising SIGPIPE.
            while (!request.contains("\n\r\n") && !request.contains("\n\n")) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, n);
            }
            ::send(client, answer_.constData(), size_t(answer_.size()), MSG_NOSIGNAL);
            ::close(client);
        }
    });
}

// Shutting the listener down wakes the blocked accept so the join below can return; joining first
// would wait forever.
CannedServer::~CannedServer() {
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
}

quint16 closedPort() {
    // The system picks the port at bind time; after close the number is free, so connections to it
    // are refused.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);  // bound, never listened, closed: nothing answers there
    return ntohs(address.sin_port);
}

void useRateService(Workplace& place, quint16 port) {
    // The port is stored as text; sync writes the file now so code that opens MEMUR.ini afterwards
    // sees both values.
    QSettings settings(place.path("MEMUR.ini"), QSettings::IniFormat);
    settings.setValue(QString::fromLatin1(rateservice::kHostSetting), QStringLiteral("127.0.0.1"));
    settings.setValue(QString::fromLatin1(rateservice::kPortSetting), QString::number(port));
    settings.sync();
}

}  // namespace bordro::testing
