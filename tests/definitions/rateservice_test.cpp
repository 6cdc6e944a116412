// The rate service's server (`bordro rate-service`, a real process on 127.0.0.1) against good,
// malformed and many simultaneous clients, and the rates file it reads.
#include "support.h"

#include "data/dataerror.h"
#include "data/ratefile.h"
#include "rateservice/logwriter.h"
#include "rateservice/rateclient.h"

#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A pipe of two pages where the platform allows it, so that some hundred log lines fill it.
struct SmallPipe {
    int read = -1, write = -1;
    int size = 0;
    SmallPipe() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        read = fds[0];
        write = fds[1];
        ::fcntl(read, F_SETPIPE_SZ, 8192);
        size = ::fcntl(read, F_GETPIPE_SZ);
    }
    // The pipe takes no more bytes (as the system says to a writer that asks).
    bool full() const {
        pollfd p{write, POLLOUT, 0};
        return ::poll(&p, 1, 0) == 0;
    }
    ~SmallPipe() {
        closeRead();
        closeWrite();
    }
    void closeRead() {
        if (read >= 0) ::close(read);
        read = -1;
    }
    void closeWrite() {
        if (write >= 0) ::close(write);
        write = -1;
    }
    int waiting() const {
        int bytes = 0;
        ::ioctl(read, FIONREAD, &bytes);
        return bytes;
    }
    // Reads up to and with the next line end (empty at the end of the pipe).
    QByteArray line() const {
        QByteArray text;
        char c = 0;
        while (::read(read, &c, 1) == 1) {
            text += c;
            if (c == '\n') break;
        }
        return text;
    }
};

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

    // The log writer never makes its caller wait: with the reader stalled, lines beyond its queue
    // are dropped and counted, the count is written once the reader reads again, and a reader
    // that has gone stops the log (a write error, not the end of the process).
    void theLogNeverWaitsForItsReader() {
        rateservice::ignoreBrokenPipe();
        SmallPipe pipe;
        QVERIFY(pipe.read >= 0);
        const QByteArray text(60, 'x');
        constexpr int kLines = 2000;
        {
            rateservice::LogWriter log(pipe.write, 5);
            for (int i = 0; i < kLines; ++i) log.write(QString::number(i).rightJustified(4, '0') + text);
            QVERIFY(log.dropped() > 0);

            // Reading again, every line comes whole and in order, and the lines that did not come
            // are counted by the log itself.
            static const QRegularExpression noteForm(
                QStringLiteral("^\\S+ günlük ([0-9]+) satır yazılamadı: günlüğü okuyan yetişemedi\n$"));
            std::uint64_t noted = 0;
            int written = 0, last = -1;
            while (written + noted < kLines) {
                const QByteArray line = pipe.line();
                QVERIFY(!line.isEmpty());
                if (const auto note = noteForm.match(QString::fromUtf8(line)); note.hasMatch()) {
                    noted += note.captured(1).toULongLong();
                    continue;
                }
                const int index = line.left(4).toInt();
                QVERIFY2(index > last && (written > 0 || index == 0), line.constData());
                QCOMPARE(line, QString::number(index).rightJustified(4, '0').toLatin1() + text + "\n");
                last = index;
                ++written;
            }
            QCOMPARE(noted, log.dropped());

            // The reader goes: the log stops, its caller goes on.
            pipe.closeRead();
            log.write(QStringLiteral("okuyan yok"));
            QTRY_VERIFY_WITH_TIMEOUT(log.stopped(), 10000);
            const std::uint64_t dropped = log.dropped();
            log.write(QStringLiteral("yine okuyan yok"));
            QCOMPARE(log.dropped(), dropped + 1);
        }
    }

    // `bordro rate-service` answers while its standard output is a pipe nobody reads (filled to
    // the brim) and after that reader has closed the pipe; the service is not ended by it. (The
    // test keeps a write end of its own only to ask whether the pipe is full.)
    void theServiceAnswersWhateverBecomesOfItsLog() {
        SmallPipe pipe;
        QVERIFY(pipe.read >= 0 && pipe.size > 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe.write, STDOUT_FILENO);
        const QByteArray program = BORDRO_EXECUTABLE;
        const QByteArray rates = QFile::encodeName(ratesFile_);
        const char* argv[] = {program.constData(), "rate-service", "--port", "0", "--rates", rates.constData(), nullptr};
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        QCOMPARE(spawned, 0);
        auto stop = qScopeGuard([pid] {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        });

        const QByteArray first = pipe.line();
        QVERIFY2(first.contains("adresinde dinliyor"), first.constData());
        const quint16 port = quint16(first.mid(first.lastIndexOf(':') + 1).split(' ').first().toInt());
        QVERIFY(port != 0);

        // About 70 bytes of log per request: enough requests to fill the pipe and more.
        const int requests = pipe.size / 40 + 50;
        for (int i = 0; i < requests; ++i)
            QVERIFY2(exchange(port, "MKAT1\r\n2024\r\n2\r\n\r\n").startsWith("1.5\r\n"), qPrintable(QString::number(i)));
        // The log is written behind the answers: it fills the pipe shortly.
        QTRY_VERIFY_WITH_TIMEOUT(pipe.full() && pipe.waiting() > 4096, 10000);

        pipe.closeRead();
        for (int i = 0; i < 50; ++i)
            QVERIFY2(exchange(port, "MKAT2\r\n2024\r\n2\r\n\r\n").startsWith("110000\r\n"), qPrintable(QString::number(i)));
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, WNOHANG), 0);  // still running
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
