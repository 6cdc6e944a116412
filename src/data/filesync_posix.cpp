/*
 * POSIX versions of the backup's file-system calls: fsync for files and folders, rename() when
 * replacing, and renameat2 with a hard-link fallback when the target must not be replaced.
 */
#include "data/filesync.h"

#include <QFile>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace bordro::data {

bool syncToDisk(int fd) { return fd >= 0 && ::fsync(fd) == 0; }

bool renameWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) return true;
    // EINVAL or ENOSYS means the kernel or file system lacks the flag, so the link path is tried;
    // any other error, such as EEXIST, is returned as a failure.
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // File systems without the one-step form: a hard link never replaces an existing name.
    if (::link(source.constData(), target.constData()) != 0) return false;
    ::unlink(source.constData());
    return true;
}

bool renameReplacing(const QString& from, const QString& to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool syncFolder(const QString& folder) {
    // A folder is opened read-only so that fsync can flush its entries.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace bordro::data
