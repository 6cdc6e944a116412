// The rate service's server (`bordro rate-service`, a real process on 127.0.0.1) against good,
// malformed and many simultaneous clients, and the rates file it reads.
#include "support.h"

#include "data/dataerror.h"
#include "data/ratefile.h"
#include "rateservice/rateclient.h"

#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTest>

#include <future>

using namespace bordro;
using namespace bordro::testing;

namespace {

// Sends `request` raw and returns everything the server wrote before it closed the connection
// (null when it kept the connection open for longer than `waitMs`).
QByteArray exchange(quint16 port, const QByteArray& request, int waitMs = 5000) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(5000)) return "no connection";
    socket.write(request);
    socket.waitForBytesWritten(5000);
    QByteArray answer("");
    QDeadlineTimer deadline(waitMs);
    while (socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        answer += socket.readAll();
    }
    answer += socket.readAll();
    if (socket.state() == QAbstractSocket::ConnectedState) return QByteArray();
    return answer;
}

class RateServiceTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString ratesFile_;
    std::unique_ptr<RateServerProcess> server_;

private slots:
    void initTestCase() {
        ratesFile_ = dir_.filePath("oranlar.txt");
        QFile file(ratesFile_);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(sampleRatesText().toUtf8());
        file.close();
        server_ = std::make_unique<RateServerProcess>(ratesFile_);
        QVERIFY(server_->started());
    }
    void cleanupTestCase() { server_.reset(); }

    void bothRequestsAreAnsweredLineByLine() {
        const QByteArray legal = exchange(server_->port(), "MKAT1\r\n2024\r\n2\r\n\r\n");
        const QList<QByteArray> lines = legal.split('\n');
        QCOMPARE(lines.size(), 30);  // 29 lines and the empty rest after the last line break
        QCOMPARE(lines.first(), QByteArray("1.5\r"));
        QCOMPARE(lines[28], QByteArray("29.5\r"));
        const QByteArray tax = exchange(server_->port(), "MKAT2\n2024\n2\n\n");  // bare line feeds too
        QVERIFY(tax.startsWith("110000\r\n15\r\n230000\r\n"));
        QCOMPARE(tax.count('\n'), 20);

        // The client reads the same answers.
        const rateservice::ServiceAddress address{QStringLiteral("127.0.0.1"), server_->port()};
        const rateservice::Answer answer = rateservice::fetch(address, rateservice::Request::TaxRates, "2024", "2");
        QVERIFY2(answer.complete, qPrintable(answer.failure));
        QCOMPARE(answer.values, sampleTaxValues());
    }

    void malformedRequestsGetTheConnectionClosed_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("unknown request") << QByteArray("MKAT3\r\n2024\r\n2\r\n\r\n");
        QTest::newRow("lower-case name") << QByteArray("mkat1\r\n2024\r\n2\r\n\r\n");
        QTest::newRow("year of two digits") << QByteArray("MKAT1\r\n24\r\n2\r\n\r\n");
        QTest::newRow("period 4") << QByteArray("MKAT1\r\n2024\r\n4\r\n\r\n");
        QTest::newRow("no empty line but text") << QByteArray("MKAT1\r\n2024\r\n2\r\nX\r\n");
        QTest::newRow("a very long line") << QByteArray(100000, 'A');
        QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe\r\n\x01\r\n", 8);
        QTest::newRow("a period the file does not hold") << QByteArray("MKAT2\r\n1999\r\n1\r\n\r\n");
    }
    void malformedRequestsGetTheConnectionClosed() {
        QFETCH(QByteArray, request);
        const QByteArray answer = exchange(server_->port(), request);
        QVERIFY2(!answer.isNull(), "the connection stayed open");
        QCOMPARE(answer, QByteArray(""));
    }

    void aSilentClientIsDisconnectedAndTheServerGoesOn() {
        // A client that sends half a request and waits is cut off after the idle time.
        const QByteArray answer = exchange(server_->port(), "MKAT1\r\n20", 20000);
        QVERIFY2(!answer.isNull(), "the connection stayed open");
        QCOMPARE(answer, QByteArray(""));
        QVERIFY(exchange(server_->port(), "MKAT1\r\n2024\r\n2\r\n\r\n").startsWith("1.5\r\n"));
    }

    void manyClientsAtOnceAreAllAnswered() {
        // Twenty clients connect first and send their requests only when all are connected; a
        // slow client holding its connection open does not keep the others waiting.
        QTcpSocket slow;
        slow.connectToHost(QStringLiteral("127.0.0.1"), server_->port());
        QVERIFY(slow.waitForConnected(5000));
        slow.write("MKAT1\r\n");
        std::promise<void> go;
        std::shared_future<void> start = go.get_future().share();
        std::vector<std::future<rateservice::Answer>> answers;
        for (int i = 0; i < 20; ++i)
            answers.push_back(std::async(std::launch::async, [this, i, start] {
                start.wait();
                const rateservice::ServiceAddress address{QStringLiteral("127.0.0.1"), server_->port()};
                return rateservice::fetch(address, i % 2 ? rateservice::Request::TaxRates : rateservice::Request::LegalRates,
                                          "2024", "2", 5000);
            }));
        go.set_value();
        for (int i = 0; i < 20; ++i) {
            const rateservice::Answer a = answers[size_t(i)].get();
            QVERIFY2(a.complete, qPrintable(a.failure));
            QCOMPARE(a.values, i % 2 ? sampleTaxValues() : sampleLegalValues());
        }
        QCOMPARE(slow.state(), QAbstractSocket::ConnectedState);
    }

    void everyRequestIsLoggedInOneLine() {
        const QStringList log = server_->log();
        QVERIFY(log.filter("\"MKAT1 2024 2\" 29 satır gönderildi").size() >= 1);
        QVERIFY(log.filter("\"MKAT2 2024 2\" 20 satır gönderildi").size() >= 1);
        QVERIFY(log.filter("hatalı istek (bilinmeyen istek)").size() >= 1);
        QVERIFY(log.filter("dönem dosyada yok").size() >= 1);
        for (const QString& line : log) {
            QVERIFY2(line.size() < 300, qPrintable(line));
            for (QChar c : line) QVERIFY2(c.isPrint(), qPrintable(line));  // raw bytes of a client never reach the log
        }
    }

    void badRatesFilesAreRefusedWithTheirLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString good = sampleRatesText();
        QTest::newRow("a column missing") << QString(good).remove(QRegularExpression("AGIUST = [0-9]+\n"))
                                          << "satır 2: [2024/2] dönemi eksik: AGIUST";
        QTest::newRow("an unknown column") << good + "FOO = 1\n" << "bilinmeyen sütun FOO";
        QTest::newRow("a value twice") << good + "KATSAYI = 1\n" << "KATSAYI iki kez";
        QTest::newRow("not a number") << QString(good).replace("OR1 = 15", "OR1 = 15%") << "OR1 için sayı değil";
        QTest::newRow("a value before any period") << "KATSAYI = 1\n" << "satır 1:";
        QTest::newRow("a period twice") << good + "[2024/2]\n" << "iki kez yazılmış";
        QTest::newRow("a bad period") << "[2024/4]\n" << "anlaşılmayan satır";
    }
    void badRatesFilesAreRefusedWithTheirLine() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            data::parseRatesText(text, "oranlar.txt");
            QFAIL("accepted");
        } catch (const data::DataError& e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }

    // A rates file is a few KiB; one larger than 4 MiB, or an endless device, is refused quickly
    // instead of being read into memory without end.
    void oversizedRatesFilesAreRefused() {
        // Up to the limit the file is read: the rates and a long comment line, exactly 4 MiB.
        const QByteArray rates = sampleRatesText().toUtf8() + "#";
        const QString padded = dir_.filePath("dolgulu.txt");
        QFile file(padded);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(rates + QByteArray(4 * 1024 * 1024 - rates.size() - 1, 'x') + "\n");
        file.close();
        QCOMPARE(QFileInfo(padded).size(), qint64(4 * 1024 * 1024));
        QVERIFY(data::readRatesFile(padded).find("2024", "2"));

        // One byte more, or a device that never ends: refused by the command with exit code 1.
        QVERIFY(file.open(QIODevice::Append));
        file.write("\n");
        file.close();
        for (const QString& path : {padded, QStringLiteral("/dev/zero")}) {
            QProcess p;
            p.start(QStringLiteral(BORDRO_EXECUTABLE), {"rate-service", "--port", "0", "--rates", path});
            QVERIFY(p.waitForFinished(20000));
            QCOMPARE(p.exitCode(), 1);
            const QString err = QString::fromUtf8(p.readAllStandardError());
            QVERIFY2(err.contains(QStringLiteral("Oran dosyası çok büyük: %1 en çok 4 MiB olabilir.").arg(path)),
                     qPrintable(err));
            QCOMPARE(p.readAllStandardOutput(), QByteArray());
        }
    }

    void theCommandRefusesBadArguments() {
        QProcess p;
        p.start(QStringLiteral(BORDRO_EXECUTABLE), {"rate-service", "--port", "70000", "--rates", ratesFile_});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 2);
        p.start(QStringLiteral(BORDRO_EXECUTABLE), {"rate-service", "--port", "0", "--rates", dir_.filePath("yok.txt")});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains("Oran dosyası okunamadı"));
    }
};

}  // namespace

QObject* makeRateServiceTest() { return new RateServiceTest; }

#include "rateservice_test.moc"
