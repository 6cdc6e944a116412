/*
 * Implements the client side of the rate service. It reads the address from the settings, opens
 * one blocking TCP connection per request, and sends the request name, year and period as
 * CRLF-ended lines followed by an empty line. It then reads one number per line until it holds as
 * many as the request's column list has. Each step that can stop the exchange returns the Answer
 * at once, with the numbers read so far and a short failure text, so the caller can always tell
 * how far the exchange got.
 */
#include "rateservice/rateclient.h"

#include "data/ratefile.h"
#include "data/settings.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

namespace bordro::rateservice {

ServiceAddress serviceAddress(const data::SettingsStore* settings) {
    ServiceAddress address;
    if (!settings) return address;
    address.host = settings->value(QString::fromLatin1(kHostSetting)).trimmed();
    bool ok = false;
    const int port = settings->value(QString::fromLatin1(kPortSetting)).trimmed().toInt(&ok);
    // A port that does not parse, is zero or is above 65535 leaves the default in place: "70000"
    // parses but is refused here, and so is "abc".
    if (ok && port > 0 && port <= 65535) address.port = quint16(port);
    return address;
}

QString requestName(Request request) {
    return request == Request::LegalRates ? QStringLiteral("MKAT1") : QStringLiteral("MKAT2");
}

int answerLines(Request request) {
    // The expected line count is the size of the data layer's column list for that request, so the
    // client reads exactly as many numbers as the rates file keeps for it.
    return int(request == Request::LegalRates ? data::legalRateServiceColumns().size()
                                              : data::taxRateServiceColumns().size());
}

int connectTimeoutMs(Request request) { return request == Request::LegalRates ? 1000 : 15000; }

Answer fetch(const ServiceAddress& address, Request request, const QString& year, const QString& period,
             int readTimeoutMs) {
    Answer answer;
    if (!address.configured()) {
        answer.failure = QStringLiteral("no host");
        return answer;
    }
    QTcpSocket socket;
    socket.connectToHost(address.host.trimmed(), address.port);
    if (!socket.waitForConnected(connectTimeoutMs(request))) {
        answer.failure = QStringLiteral("connect: ") + socket.errorString();
        return answer;
    }
    // Year and period are sent as the caller gives them, in Latin-1. The server accepts only a
    // four-digit year and a period of 1 to 3, so other text makes it close the connection and the
    // client ends up with a short answer.
    const QByteArray lines = (requestName(request) + "\r\n" + year + "\r\n" + period + "\r\n\r\n").toLatin1();
    socket.write(lines);
    if (!socket.waitForBytesWritten(readTimeoutMs)) {
        answer.failure = QStringLiteral("write: ") + socket.errorString();
        return answer;
    }
    const int wanted = answerLines(request);
    while (int(answer.values.size()) < wanted) {
        // The deadline restarts for every answer line, so a slow server can keep the whole
        // exchange going for up to `wanted` times readTimeoutMs.
        QDeadlineTimer deadline(readTimeoutMs);
        while (!socket.canReadLine()) {
            // A line longer than any number is not an answer.
            if (socket.bytesAvailable() > 256) {
                answer.failure = QStringLiteral("line too long");
                return answer;
            }
            // The deadline can pass or the server can close before a full line arrives. If the
            // socket is closed and bytes remain, the loop breaks so that readLine below takes that
            // unterminated last line. A socket that is still connected means a time-out, and a
            // closed one with nothing left means the answer ended early.
            if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime()))) {
                // The last line may end with the connection instead of a line break.
                if (socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() > 0) break;
                answer.failure = socket.state() == QAbstractSocket::ConnectedState
                                     ? QStringLiteral("time-out")
                                     : QStringLiteral("short answer (%1 lines)").arg(answer.values.size());
                return answer;
            }
        }
        // readLine returns at most 256 bytes here, which is the same bound as the length check
        // above. Trimming removes the CR of a CRLF ending before the number is parsed.
        const QString line = QString::fromLatin1(socket.readLine(257)).trimmed();
        const std::optional<double> value = data::parseRateNumber(line);
        if (!value) {
            answer.failure = QStringLiteral("not a number in line %1").arg(answer.values.size() + 1);
            return answer;
        }
        answer.values.push_back(*value);
    }
    // The connection is dropped only once every wanted line has been parsed. Any further lines the
    // server sends are never read.
    socket.disconnectFromHost();
    answer.complete = true;
    return answer;
}

}  // namespace bordro::rateservice
