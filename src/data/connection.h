#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace bordro::data {

class SettingsStore;

// The stem and the name of the database file in the folder `YOL`.
inline constexpr const char* kDatabaseStem = "PERSONEL";
QString databaseFileName();  // "PERSONEL.GDB"

// The database name the client library opens: the folder and the file name, with "SRV:" in front
// when a server is named (the server's own form of a remote database; "host/port:" names a port).
// A plain path opens the file with the embedded engine of this process.
QString databaseName(const QString& server, const QString& folder);

// True when `name` is a local file opened by the embedded engine, false for "server:path".
bool isLocalDatabaseName(const QString& name);

// The database password of the installation, never a constant of the program: the environment
// variable BORDRO_DB_PASSWORD, else the first line of the file named by BORDRO_DB_PASSWORD_FILE,
// else the first line of the file named by the settings value DBSIFREDOSYASI. Empty when none is
// configured (the embedded engine does not check passwords).
QString installationPassword(const SettingsStore* settings = nullptr);

// One named connection through the QIBASE driver as user SYSDBA. The program keeps one main
// connection for its whole run; tests and the command line open their own.
class Database {
public:
    explicit Database(QString connectionName = QStringLiteral("main"));
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens `name` (see databaseName). Throws DataError with a Turkish message naming the
    // database; the password never appears in it.
    void open(const QString& name, const QString& password);
    // Rolls back an open transaction, then closes the connection.
    void close();
    bool isOpen() const;
    QSqlDatabase db() const;
    const QString& connectionName() const { return connectionName_; }

private:
    QString connectionName_;
};

// Creates an empty database file (page size 16384, default character set WIN1254) through the
// client library; QIBASE cannot create databases. Refuses to touch an existing local file.
void createDatabaseFile(const QString& name, const QString& password);

// Builds the new local database file `name` without ever leaving a half-built file there: `build`
// receives a temporary name in the same folder ("PERSONEL.GDB.yapim-<host>-<pid>"), creates and
// completes the database under it and closes every connection to it; only then the file is
// renamed to `name`, never over an existing file (a file that appeared meanwhile is kept, and the
// build fails). When `build` throws or the rename fails the temporary file is removed and the
// error passed on. Throws DataError when `name` already exists.
void buildDatabaseFile(const QString& name, const std::function<void(const QString& buildName)>& build);

// The temporary name buildDatabaseFile builds `name` under in this process.
QString databaseBuildName(const QString& name);

// Removes the temporary files that builds of `name` on this machine left behind when their process
// was killed (a process that is still running keeps its file). Returns how many were removed.
int removeAbandonedBuilds(const QString& name);

// Rolls back on scope exit unless committed: a store is all or nothing.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    QSqlDatabase db_;
    bool open_ = false;
};

}  // namespace bordro::data
