#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace bordro::testing {

// A Firebird server of the tests' own, listening on 127.0.0.1 on a free port, with a private
// root, security database and SYSDBA password. It is started on first use and stopped when the
// test program ends. The server binary comes from the Debian package firebird3.0-server unpacked
// by the project's install script (BORDRO_FIREBIRD_SERVER_DIR overrides its folder).
class FirebirdServer {
public:
    FirebirdServer();
    ~FirebirdServer();

    // "127.0.0.1/<port>": the server part of a database name.
    QString address() const { return QStringLiteral("127.0.0.1/%1").arg(port_); }
    const QString& password() const { return password_; }
    // A folder the server may create database files in.
    QString dataFolder() const { return root_.path() + "/data"; }
    // Ends the server at once (SIGKILL), as a crash of the server machine would: its clients'
    // connections are lost.
    void kill();

private:
    QTemporaryDir root_;
    QProcess process_;
    int port_ = 0;
    QString password_;
};

class FirebirdServerEnvironment : public ::testing::Environment {
public:
    void TearDown() override;
    // The running server; starts it on the first call.
    static FirebirdServer& server();

private:
    static std::unique_ptr<FirebirdServer>& instance();
};

}  // namespace bordro::testing
