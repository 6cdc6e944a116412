// The shared lock folder on POSIX systems: creation with the sticky bit and the ownership and mode
// check (see lockfolder.h).
#include "data/lockfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bordro::data {
namespace {

// The C library's message for `error`, decoded with the local 8-bit encoding.
QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The permission bits, including the sticky, setuid and setgid bits, as four octal digits: mode
// 041777 gives "1777" and 040755 gives "0755".
QString octalMode(mode_t mode) { return QStringLiteral("%1").arg(unsigned(mode & 07777), 4, 8, QChar('0')); }

// The account name of `uid`, or its number when the password database has no entry for it.
QString userName(uid_t uid) {
    if (const passwd* entry = ::getpwuid(uid)) return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(uid);
}

}  // namespace

// The steps run in a fixed order: the parents, the folder, its mode when it is new, then stat and
// the owner and mode checks. The checks run on a new folder and an existing one alike.
QString prepareSharedLockFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const QString parent = QFileInfo(path).absolutePath();
    // Only the parent is made with mkpath; the folder itself must come from mkdir so that its mode
    // is set below.
    if (!QDir().mkpath(parent))
        return QStringLiteral("DİKKAT! Firebird kilit klasörü oluşturulamadı: %1 (üst klasör oluşturulamadı).")
            .arg(path);
    // Created closed first and opened with chmod afterwards, since mkdir's mode passes through the
    // umask and cannot set the sticky bit everywhere; the folder is never open without it.
    if (::mkdir(native.constData(), 0700) == 0) {
        // chmod is not filtered by the umask, so the new folder ends up exactly 01777.
        if (::chmod(native.constData(), 01777) != 0) {
            const int error = errno;
            return QStringLiteral("DİKKAT! Firebird kilit klasörünün izinleri ayarlanamadı: %1 (%2).")
                .arg(path, systemReason(error));
        }
    } else if (errno != EEXIST) {
        // Any failure other than EEXIST stops here; an existing path falls through to the checks
        // without being changed.
        const int error = errno;
        return QStringLiteral("DİKKAT! Firebird kilit klasörü oluşturulamadı: %1 (%2).").arg(path, systemReason(error));
    }

    struct stat info {};
    // stat follows a symbolic link, so the checks below apply to the folder it names.
    if (::stat(native.constData(), &info) != 0) {
        const int error = errno;
        return QStringLiteral("DİKKAT! Firebird kilit klasörü okunamadı: %1 (%2).").arg(path, systemReason(error));
    }
    // A file or any other non-folder at the path is refused rather than replaced.
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("DİKKAT! Firebird kilit klasörü olarak verilen %1 bir klasör değil. "
                              "BORDRO_FIREBIRD_LOCK ile bir klasör gösteriniz ya da bu dosyayı kaldırınız.")
            .arg(path);
    // A folder owned by anyone other than the effective user or root is refused.
    if (info.st_uid != ::geteuid() && info.st_uid != 0)
        return QStringLiteral("DİKKAT! Firebird kilit klasörü %1 başka bir kullanıcıya (%2) ait; o kullanıcı "
                              "veritabanı motorunun kilit dosyalarını silebilir ve veritabanı bozulabilir. "
                              "Program bu klasörle çalışmaz. Sistem yöneticisi klasörü root kullanıcısına "
                              "vermelidir (chown root %1 ve chmod 1777 %1).")
            .arg(path, userName(info.st_uid));
    // Example: mode 0777 is refused, while 1777 and 0755 pass.
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (info.st_mode & S_ISVTX) == 0)
        return QStringLiteral("DİKKAT! Firebird kilit klasörü %1 yapışkan bit olmadan başka kullanıcılara yazma "
                              "izni veriyor (izinler %2); başkaları veritabanı motorunun kilit dosyalarını "
                              "silebilir ve veritabanı bozulabilir. Program bu klasörle çalışmaz. Klasörün "
                              "sahibi ya da sistem yöneticisi yapışkan biti eklemelidir: chmod +t %1")
            .arg(path, octalMode(info.st_mode));
    // An empty text tells the caller the folder can be used.
    return {};
}

}  // namespace bordro::data
