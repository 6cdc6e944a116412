/*
 * Opens, closes and creates the program's Firebird databases through the QIBASE driver and the
 * client library. It also builds a new local database file under a temporary name in the target
 * folder, so a half-built file never sits under the real name. A temporary name joins the target's
 * file name, a marker, the host name and the process id. buildDatabaseFile renames it into place
 * only after its callback returns, and removeAbandonedBuilds deletes such files whose process has
 * gone. Database keeps one named Qt connection, and Transaction rolls back on scope exit unless
 * commit succeeded.
 */
#include "data/connection.h"

#include "core/file_platform.h"

#include "data/dataerror.h"
#include "data/fbstatus.h"
#include "data/firebirdenv.h"
#include "data/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <ibase.h>

namespace bordro::data {
namespace {

// An unreadable file throws instead of yielding an empty password, so a password file that is
// configured but missing stops the caller; an empty file gives an empty password.
QString firstLineOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw DataError(QStringLiteral("DİKKAT! Veritabanı şifre dosyası okunamadı: %1").arg(path));
    return QString::fromUtf8(f.readLine()).trimmed();
}

// Quotes text as an SQL string literal by doubling each single quote, so O'Brien becomes
// 'O''Brien'.
QString sqlLiteral(QString text) { return "'" + text.replace('\'', "''") + "'"; }

const char* const kBuildMarker = ".yapim-";

QString hostName() {
    char buffer[256] = {};
    // The buffer starts zeroed and gethostname may fill at most 255 bytes, so a terminating zero
    // always remains; a failing call or an empty name falls back to a fixed name.
    if (gethostname(buffer, sizeof buffer - 1) != 0) return QStringLiteral("yerel");
    QString host = QString::fromLocal8Bit(buffer);
    // The host name becomes part of a file name, where a slash would be read as a folder.
    host.replace('/', '_');
    return host.isEmpty() ? QStringLiteral("yerel") : host;
}

// The prefix every temporary name of a build of `name` on this machine starts with.
QString buildPrefix(const QString& name) {
    // For /veri/PERSONEL.GDB on host pc1 this gives "PERSONEL.GDB.yapim-pc1-", without the folder.
    // The host is part of it because a process id is only meaningful on the machine that issued
    // it, which matters when several machines share the folder.
    return QFileInfo(name).fileName() + QString::fromLatin1(kBuildMarker) + hostName() + '-';
}

QString alreadyThereMessage(const QString& name) {
    return QStringLiteral("DİKKAT! Veritabanı dosyası zaten var, üzerine yazılmaz: %1").arg(name);
}

}  // namespace

QString databaseBuildName(const QString& name) {
    // The build file sits in the target's own folder, so the final rename stays within one folder:
    // /veri/PERSONEL.GDB in process 4242 on pc1 builds as /veri/PERSONEL.GDB.yapim-pc1-4242.
    return QFileInfo(name).dir().filePath(buildPrefix(name) + QString::number(::getpid()));
}

int removeAbandonedBuilds(const QString& name) {
    const QFileInfo target(name);
    const QString prefix = buildPrefix(name);
    const QStringList entries = target.dir().entryList({prefix + '*'}, QDir::Files | QDir::Hidden | QDir::System);
    int removed = 0;
    for (const QString& entry : entries) {
        bool ok = false;
        // The whole rest of the name after the prefix must parse as a number, so names ending in
        // "-pc1-12x" or "-pc1-" are skipped, as is this process's own build.
        const qint64 pid = entry.mid(prefix.size()).toLongLong(&ok);
        if (!ok || pid <= 0 || pid == ::getpid()) continue;
        // A process of that id still running may be building it; only a vanished one's file goes.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
        if (QFile::remove(target.dir().filePath(entry))) ++removed;
    }
    return removed;
}

void buildDatabaseFile(const QString& name, const std::function<void(const QString& buildName)>& build) {
    // An existing database is refused before any build work starts.
    if (QFileInfo::exists(name)) throw DataError(alreadyThereMessage(name));
    const QString buildName = databaseBuildName(name);
    QFile::remove(buildName);  // a file of an earlier process that had the same id
    try {
        build(buildName);
    } catch (...) {
        // The partial file is removed before the error goes on to the caller.
        QFile::remove(buildName);
        throw;
    }
    const std::filesystem::path to = QFile::encodeName(name).toStdString();
    // The rename never replaces a file. EEXIST means another file took the name during the build;
    // that file is kept and reported with the same message as the check at the start.
    if (const int error = platform::renameWithoutReplacing(QFile::encodeName(buildName).toStdString(), to);
        error != 0) {
        QFile::remove(buildName);
        if (error == EEXIST) throw DataError(alreadyThereMessage(name));
        throw DataError(QStringLiteral("DİKKAT! Yeni veritabanı yerine konulamadı: %1").arg(name),
                        QString::fromLocal8Bit(std::strerror(error)));
    }
    platform::syncFolder(to.parent_path());  // the rename itself; the database is already whole
}

bool isLocalDatabaseName(const QString& name) {
    // "host:/path" and "host/port:/path" name a server; "C:\..." is a local Windows drive.
    const qsizetype colon = name.indexOf(':');
    // "/veri/x.gdb" has no colon and is local; "C:\veri\x.gdb" has its colon at index 1 followed
    // by a separator and is local; "SRV:/veri/x.gdb" names a server; a bare "C:" is not local.
    return colon < 0 || (colon == 1 && name.size() > 2 && (name[2] == '\\' || name[2] == '/'));
}

QString databaseFileName() { return QString::fromLatin1(kDatabaseStem) + ".GDB"; }

QString databaseName(const QString& server, const QString& folder) {
    QString path = folder;
    // A separator is added only when the folder lacks one, and an empty folder leaves the bare
    // file name; server SRV with folder /veri gives SRV:/veri/PERSONEL.GDB.
    if (!path.isEmpty() && !path.endsWith('/') && !path.endsWith('\\')) path += '/';
    path += databaseFileName();
    return server.isEmpty() ? path : server + ':' + path;
}

QString installationPassword(const SettingsStore* settings) {
    if (const QString pw = qEnvironmentVariable("BORDRO_DB_PASSWORD"); !pw.isEmpty()) return pw;
    if (const QString file = qEnvironmentVariable("BORDRO_DB_PASSWORD_FILE"); !file.isEmpty())
        return firstLineOf(file);
    if (settings) {
        if (const QString file = settings->value("DBSIFREDOSYASI"); !file.isEmpty())
            return firstLineOf(file);
    }
    return {};
}

Database::Database(QString connectionName) : connectionName_(std::move(connectionName)) {}

Database::~Database() {
    close();
    // Dropping the registration lets a later Database with the same connection name add it anew.
    if (QSqlDatabase::contains(connectionName_)) QSqlDatabase::removeDatabase(connectionName_);
}

void Database::open(const QString& name, const QString& password) {
    prepareEmbeddedEngine();
    // Closing first lets a connection that is already open reopen under another name. An existing
    // registration is fetched without opening it (false); otherwise a new QIBASE connection is
    // added.
    close();
    QSqlDatabase db = QSqlDatabase::contains(connectionName_)
                          ? QSqlDatabase::database(connectionName_, false)
                          : QSqlDatabase::addDatabase("QIBASE", connectionName_);
    db.setDatabaseName(name);
    db.setUserName("SYSDBA");
    db.setPassword(password);
    if (!db.open()) {
        const QString detail = db.lastError().text();
        // The password is cleared before throwing too, so a failed attempt keeps no password in
        // the connection.
        db.setPassword({});
        throw DataError(QStringLiteral("DİKKAT! Veritabanına bağlanılamadı: %1").arg(name), detail);
    }
    db.setPassword({});  // the driver needs it only while connecting
}

void Database::close() {
    if (QSqlDatabase::contains(connectionName_)) {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isOpen()) {
            // An open transaction is rolled back before detaching, so that closing never keeps
            // half a change. With none open this does nothing.
            db.rollback();
            db.close();
        }
    }
}

bool Database::isOpen() const {
    return QSqlDatabase::contains(connectionName_) &&
           QSqlDatabase::database(connectionName_, false).isOpen();
}

QSqlDatabase Database::db() const { return QSqlDatabase::database(connectionName_, false); }

void createDatabaseFile(const QString& name, const QString& password) {
    prepareEmbeddedEngine();
    // A local name can be checked on disk here; a server name goes straight to the engine.
    if (isLocalDatabaseName(name) && QFileInfo::exists(name))
        throw DataError(alreadyThereMessage(name));
    QString sql = "CREATE DATABASE " + sqlLiteral(name) + " USER 'SYSDBA'";
    // Without a password the clause is left out, giving CREATE DATABASE '/veri/PERSONEL.GDB' USER
    // 'SYSDBA' PAGE_SIZE 16384 DEFAULT CHARACTER SET WIN1254.
    if (!password.isEmpty()) sql += " PASSWORD " + sqlLiteral(password);
    sql += " PAGE_SIZE 16384 DEFAULT CHARACTER SET WIN1254";
    const QByteArray utf8 = sql.toUtf8();

    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = 0;
    isc_tr_handle transaction = 0;
    // Both handles start at zero; the statement runs as UTF-8 text in dialect 3, and on success
    // handle refers to the new attachment.
    if (isc_dsql_execute_immediate(status, &handle, &transaction, 0, utf8.constData(),
                                   SQL_DIALECT_V6, nullptr)) {
        throw DataError(QStringLiteral("DİKKAT! Veritabanı oluşturulamadı: %1").arg(name),
                        fbStatusText(status));
    }
    // The new database is detached at once, leaving only the empty file.
    isc_detach_database(status, &handle);
}

Transaction::Transaction(QSqlDatabase db) : db_(std::move(db)) {
    if (!db_.transaction())
        throw DataError(QStringLiteral("DİKKAT! Veritabanı işlemi başlatılamadı."),
                        db_.lastError().text());
    // Set only after the transaction has begun, so a throwing constructor leaves nothing to roll
    // back.
    open_ = true;
}

Transaction::~Transaction() {
    if (open_) db_.rollback();
}

void Transaction::commit() {
    if (!db_.commit())
        throw DataError(QStringLiteral("DİKKAT! Değişiklikler kaydedilemedi."), db_.lastError().text());
    // A failed commit throws before this point, leaving open_ true so the destructor still rolls
    // back.
    open_ = false;
}

}  // namespace bordro::data
