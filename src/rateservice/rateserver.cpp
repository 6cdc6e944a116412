/*
 * Serves the rate protocol from a QTcpServer. accept adopts each pending socket, arms a
 * single-shot idle timer on it and routes its readyRead signal to serve. serve keeps the request
 * lines gathered so far in a dynamic property of the socket between calls and checks each line as
 * it arrives. Once four valid lines are in, serve writes the period's numbers and hands over to
 * finish. finish acts once per socket, guarded by a second property: it closes the connection and
 * then passes one log line to the log callback.
 */
#include "rateservice/rateserver.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace bordro::rateservice {
namespace {

// The request lines a connection has sent so far.
const char* const kLinesProperty = "bordroRequestLines";

}  // namespace

RateServer::RateServer(data::RatesFile rates, Log log, QObject* parent)
    : QObject(parent), rates_(std::move(rates)), log_(std::move(log)), server_(new QTcpServer(this)) {
    connect(server_, &QTcpServer::newConnection, this, &RateServer::accept);
}

RateServer::~RateServer() = default;

bool RateServer::listen(const QHostAddress& address, quint16 port, QString& error) {
    if (server_->listen(address, port)) return true;
    error = server_->errorString();
    return false;
}

quint16 RateServer::port() const { return server_->serverPort(); }

void RateServer::accept() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        // Parenting to the server means sockets still open are destroyed with it. The disconnected
        // connection below schedules the deletion of each one that closes earlier.
        socket->setParent(this);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The timer is a child of the socket and is started once and never restarted here. The
        // idle time therefore bounds the whole request, not the gap between two reads.
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, [this, socket] {
            finish(socket, socket->property(kLinesProperty).toStringList().join(' '),
                   QStringLiteral("zaman aşımı, bağlantı kapatıldı"));
        });
        idle->start(idleTimeoutMs_);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        // Starting with an empty list lets serve and the time-out handler read the property before
        // any line has come in.
        socket->setProperty(kLinesProperty, QStringList());
    }
}

void RateServer::finish(QTcpSocket* socket, const QString& request, const QString& outcome) {
    // The time-out, a malformed line and a served answer can each reach finish for the same
    // socket. Only the first of them closes the connection and logs.
    if (socket->property("bordroFinished").toBool()) return;
    socket->setProperty("bordroFinished", true);
    // What a client sent is shown printable and short, whatever bytes it was.
    QString shown = request.left(80);
    for (QChar& c : shown)
        if (!c.isPrint()) c = QLatin1Char('?');
    const QString peer = socket->peerAddress().toString() + ":" + QString::number(socket->peerPort());
    // The client first: the answer goes out and the connection closes before the log line.
    socket->disconnectFromHost();
    // A socket that still has output pending stays in the closing state and is deleted through its
    // disconnected connection. One that is already unconnected is scheduled for deletion here.
    if (socket->state() == QAbstractSocket::UnconnectedState) socket->deleteLater();
    if (log_)
        log_(QStringLiteral("%1 %2 \"%3\" %4")
                 .arg(QDateTime::currentDateTime().toString(Qt::ISODate), peer, shown, outcome));
}

void RateServer::serve(QTcpSocket* socket) {
    // Bytes arriving after the request has been finished are read and thrown away, so they do not
    // collect in the socket's buffer.
    if (socket->property("bordroFinished").toBool()) {
        socket->readAll();
        return;
    }
    QStringList lines = socket->property(kLinesProperty).toStringList();
    static const QRegularExpression year(QStringLiteral("^[0-9]{4}$"));
    static const QRegularExpression period(QStringLiteral("^[123]$"));
    auto malformed = [&](const QString& why) {
        finish(socket, lines.join(' '), QStringLiteral("hatalı istek (%1), bağlantı kapatıldı").arg(why));
    };
    // The four lines are the name, the year, the period and the empty terminator. A partial
    // request is stored back in the property and resumed on the next readyRead.
    while (lines.size() < 4) {
        if (!socket->canReadLine()) {
            // With no complete line yet, more than 32 buffered bytes can no longer be a valid
            // line, so the client is cut off instead of being buffered without limit.
            if (socket->bytesAvailable() > kMaxLineLength) return malformed(QStringLiteral("satır çok uzun"));
            socket->setProperty(kLinesProperty, lines);
            return;
        }
        // readLine with kMaxLineLength + 2 returns at most 33 bytes, so 32 bytes of line including
        // any CR fit with their LF. A longer line comes back without its LF and is refused.
        const QByteArray raw = socket->readLine(kMaxLineLength + 2);
        if (!raw.endsWith('\n')) return malformed(QStringLiteral("satır çok uzun"));
        QString line = QString::fromLatin1(raw);
        while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
        lines << line.trimmed();
        const qsizetype i = lines.size() - 1;
        // Each line is checked as soon as it arrives, so a wrong request name is refused before
        // the year and period have been sent.
        if (i == 0 && lines[0] != QLatin1String("MKAT1") && lines[0] != QLatin1String("MKAT2"))
            return malformed(QStringLiteral("bilinmeyen istek"));
        if (i == 1 && !year.match(lines[1]).hasMatch()) return malformed(QStringLiteral("yıl"));
        if (i == 2 && !period.match(lines[2]).hasMatch()) return malformed(QStringLiteral("dönem"));
        if (i == 3 && !lines[3].isEmpty()) return malformed(QStringLiteral("boş satır beklenirdi"));
    }
    socket->setProperty(kLinesProperty, lines);
    const bool legal = lines[0] == QLatin1String("MKAT1");
    // The log shows the name, year and period; the empty fourth line adds nothing to it.
    const QString request = lines.mid(0, 3).join(' ');
    const data::PeriodRates* rates = rates_.find(lines[1], lines[2]);
    if (!rates) {
        // The protocol has no error reply, so a missing period is answered only by closing the
        // connection. The client then reports a short answer.
        finish(socket, request, QStringLiteral("dönem dosyada yok, bağlantı kapatıldı"));
        return;
    }
    const std::vector<double>& values = legal ? rates->legal : rates->tax;
    QByteArray answer;
    // Each number is sent in the rates file's text form followed by CRLF, in the order the file
    // keeps them.
    for (double v : values) answer += data::rateNumberText(v).toLatin1() + "\r\n";
    socket->write(answer);
    // The answer is pushed to the socket before finish calls disconnectFromHost.
    // disconnectFromHost then lets anything still pending go out before the connection closes.
    socket->flush();
    finish(socket, request, QStringLiteral("%1 satır gönderildi").arg(values.size()));
}

}  // namespace bordro::rateservice
