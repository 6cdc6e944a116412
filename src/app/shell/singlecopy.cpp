#include "app/shell/singlecopy.h"

#include <QDir>

namespace bordro::app {

QString SingleCopyLock::defaultPath() { return QDir::temp().filePath(QStringLiteral("MAASKOR.EXE.lock")); }

SingleCopyLock::SingleCopyLock(const QString& path)
    : lock_(std::make_unique<QLockFile>(path.isEmpty() ? defaultPath() : path)) {
    lock_->setStaleLockTime(0);  // a lock is stale only when its process is gone
    anotherCopyRuns_ = !lock_->tryLock(0) && lock_->error() == QLockFile::LockFailedError;
}

QString secondCopyMessage() {
    return QStringLiteral("Dikkat! MEMUR Programı zaten çalışıyor....\rBirden Fazla Çalıştıramazsınız.");
}

}  // namespace bordro::app
