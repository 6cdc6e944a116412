#include "fbserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace bordro::testing {
namespace {

// A non-empty BORDRO_FIREBIRD_SERVER_DIR overrides the package directory fixed at build time.
QString serverPackageDir() {
    const QString dir = qEnvironmentVariable("BORDRO_FIREBIRD_SERVER_DIR");
    return dir.isEmpty() ? QStringLiteral(BORDRO_FIREBIRD_SERVER_DIR) : dir;
}

[[noreturn]] void fail(const QString& what) { throw std::runtime_error(what.toStdString()); }

// The port stays 0 from value-initialization, so bind lets the kernel choose a free port, which
// getsockname then reads back. The socket is closed so the server can bind that port itself.
int freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        fail("no free port on 127.0.0.1");
    ::close(fd);
    return ntohs(addr.sin_port);
}

// connect succeeds only once something listens on the loopback port, which makes this the
// readiness probe for the started server.
bool portAccepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(quint16(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

void copyFile(const QString& from, const QString& to) {
    if (!QFile::copy(from, to)) fail("cannot copy " + from);
}

}  // namespace

FirebirdServer::FirebirdServer() {
    const QString package = serverPackageDir();
    const QString binary = package + "/usr/sbin/firebird";
    const QString securitySql = package + "/usr/share/firebird/3.0/security.sql";
    if (!QFile::exists(binary) || !QFile::exists(securitySql))
        fail("Firebird server not unpacked at " + package + " (run scripts/install-deps.sh)");

    const QString root = root_.path();
    QDir().mkpath(root + "/intl");
    QDir().mkpath(root + "/lock");
    QDir().mkpath(dataFolder());
    const QString system = QStringLiteral(BORDRO_FIREBIRD_SYSTEM_DIR);
    copyFile(system + "/intl/fbintl.conf", root + "/intl/fbintl.conf");
    copyFile(system + "/intl/libfbintl.so", root + "/intl/libfbintl.so");
    copyFile(system + "/firebird.msg", root + "/firebird.msg");

    port_ = freeLoopbackPort();
    // A random 64-bit number written in base 36 becomes the SYSDBA password.
    password_ = QString::number(QRandomGenerator::global()->generate64(), 36);
    QFile conf(root + "/firebird.conf");
    if (!conf.open(QIODevice::WriteOnly)) fail("cannot write firebird.conf");
    conf.write(QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\n"
                              "SecurityDatabase = %2/security3.fdb\nServerMode = Super\n")
                   .arg(port_)
                   .arg(root)
                   .toUtf8());
    conf.close();

    // FIREBIRD and FIREBIRD_LOCK point isql and the server at the scratch root, so both use its
    // firebird.conf, intl files and lock directory.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FIREBIRD", root);
    env.insert("FIREBIRD_LOCK", root + "/lock");

    // The security database, created with the embedded engine, holds the SYSDBA password.
    QFile script(securitySql);
    if (!script.open(QIODevice::ReadOnly)) fail("cannot read " + securitySql);
    QProcess isql;
    isql.setProcessEnvironment(env);
    // The SQL is fed through stdin. Closing the write channel ends the input so that isql can exit
    // and report its exit code.
    isql.start("isql-fb", {"-q"});
    isql.write(QStringLiteral("CREATE DATABASE '%1/security3.fdb' USER 'SYSDBA';\n").arg(root).toUtf8());
    isql.write(script.readAll());
    isql.write(QStringLiteral("\nCOMMIT;\nCREATE OR ALTER USER SYSDBA PASSWORD '%1';\nCOMMIT;\n")
                   .arg(password_)
                   .toUtf8());
    isql.closeWriteChannel();
    if (!isql.waitForFinished(60000) || isql.exitCode() != 0)
        fail("security database: " + QString::fromUtf8(isql.readAllStandardError()));

    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(binary, {"-e", root, "-el", root + "/lock"});
    if (!process_.waitForStarted(10000)) fail("firebird server did not start");
    QElapsedTimer timer;
    timer.start();
    // Polls every 20 ms for up to 15 s. It fails early if the process stops running, and the
    // message includes the server's merged output.
    while (!portAccepts(port_)) {
        if (timer.elapsed() > 15000 || process_.state() != QProcess::Running)
            fail("firebird server does not listen: " + QString::fromUtf8(process_.readAll()));
        QThread::msleep(20);
    }
}

// Asks the process to terminate first and kills it only if it is still alive after 10 s.
FirebirdServer::~FirebirdServer() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

void FirebirdServer::kill() {
    process_.kill();
    process_.waitForFinished(10000);
}

std::unique_ptr<FirebirdServer>& FirebirdServerEnvironment::instance() {
    static std::unique_ptr<FirebirdServer> server;
    return server;
}

FirebirdServer& FirebirdServerEnvironment::server() {
    // Created on first use; later calls return the same server until TearDown resets it.
    if (!instance()) instance() = std::make_unique<FirebirdServer>();
    return *instance();
}

void FirebirdServerEnvironment::TearDown() { instance().reset(); }

}  // namespace bordro::testing
