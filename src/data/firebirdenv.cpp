#include "data/firebirdenv.h"

#include "data/dataerror.h"
#include "data/lockfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtGlobal>

#include <ibase.h>

#include <atomic>
#include <mutex>

#ifndef BORDRO_FIREBIRD_SYSTEM_DIR
#define BORDRO_FIREBIRD_SYSTEM_DIR "/usr/lib/x86_64-linux-gnu/firebird/3.0"
#endif

namespace bordro::data {
namespace {

QString envOr(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

// Copies `from` to `to` unless an identical-sized copy is already there. The engine refuses a
// symbolic link for the character-set module, so this is a real copy.
void copyIfChanged(const QString& from, const QString& to) {
    const QFileInfo src(from), dst(to);
    if (!src.exists())
        throw DataError(QStringLiteral("DİKKAT! Firebird kurulumu eksik: %1 bulunamadı.").arg(from));
    if (dst.exists() && !dst.isSymLink() && dst.size() == src.size()) return;
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw DataError(QStringLiteral("DİKKAT! Firebird dosyası kopyalanamadı: %1").arg(to));
}

void writeIfChanged(const QString& path, const QByteArray& content) {
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content) return;
    existing.close();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit())
        throw DataError(QStringLiteral("DİKKAT! Firebird ayar dosyası yazılamadı: %1").arg(path));
}

bool sameFolder(const QString& a, const QString& b) {
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

// The lock folder: BORDRO_FIREBIRD_LOCK, else the engine's own FIREBIRD_LOCK (so a machine set up
// for Firebird keeps its one lock folder), else the default. When both variables are set they must
// name the same folder: the engine reads FIREBIRD_LOCK, and quietly replacing it would leave this
// program and the user's other Firebird programs locking in different folders.
QString lockFolder() {
    const QString own = qEnvironmentVariable("BORDRO_FIREBIRD_LOCK");
    const QString engine = qEnvironmentVariable("FIREBIRD_LOCK");
    if (own.isEmpty()) return engine.isEmpty() ? QStringLiteral("/tmp/bordro-firebird-lock") : engine;
    if (!engine.isEmpty() && !sameFolder(own, engine))
        throw DataError(QStringLiteral("DİKKAT! BORDRO_FIREBIRD_LOCK (%1) ile FIREBIRD_LOCK (%2) farklı kilit "
                                       "klasörleri gösteriyor. Aynı veritabanını açan bütün programlar tek bir "
                                       "kilit klasörü kullanmalıdır: ikisine aynı klasörü veriniz ya da birini "
                                       "kaldırınız.")
                            .arg(own, engine));
    return own;
}

EngineDirs prepare() {
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EngineDirs dirs;
    dirs.root = envOr("BORDRO_FIREBIRD_ROOT", dataHome + "/TEVRA/MEMUR/firebird");
    dirs.lock = lockFolder();

    // Every user of the machine shares the lock folder; it is refused when someone else could
    // delete the engine's lock files in it.
    if (const QString refusal = prepareSharedLockFolder(dirs.lock); !refusal.isEmpty()) throw DataError(refusal);
    if (!QDir().mkpath(dirs.root + "/intl"))
        throw DataError(QStringLiteral("DİKKAT! Firebird klasörü oluşturulamadı: %1").arg(dirs.root));

    const QString system = envOr("BORDRO_FIREBIRD_SYSTEM_DIR", QStringLiteral(BORDRO_FIREBIRD_SYSTEM_DIR));
    copyIfChanged(system + "/intl/fbintl.conf", dirs.root + "/intl/fbintl.conf");
    copyIfChanged(system + "/intl/libfbintl.so", dirs.root + "/intl/libfbintl.so");
    if (QFileInfo::exists(system + "/firebird.msg"))
        copyIfChanged(system + "/firebird.msg", dirs.root + "/firebird.msg");
    writeIfChanged(dirs.root + "/firebird.conf",
                   "# Written by bordro: the embedded engine shares local files between processes.\n"
                   "ServerMode = SuperClassic\n");

    qputenv("FIREBIRD", QFile::encodeName(dirs.root));
    qputenv("FIREBIRD_LOCK", QFile::encodeName(dirs.lock));
    return dirs;
}

}  // namespace

namespace {
std::atomic<bool> enginePrepared{false};
}  // namespace

EngineDirs prepareEmbeddedEngine() {
    static std::once_flag once;
    static EngineDirs dirs;
    static QString failure;
    std::call_once(once, [] {
        try {
            dirs = prepare();
        } catch (const DataError& e) {
            failure = e.message();
        }
    });
    if (!failure.isEmpty()) throw DataError(failure);
    enginePrepared = true;
    return dirs;
}

void shutdownEmbeddedEngine() {
    if (enginePrepared.exchange(false)) fb_shutdown(0, fb_shutrsn_app_stopped);
}

}  // namespace bordro::data
