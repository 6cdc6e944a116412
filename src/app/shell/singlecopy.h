#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace bordro::app {

// The cross-process mark of a running copy of the program: a lock file that the operating system
// releases when the process ends, also when it crashes. A second copy only learns that another
// one runs; it is not stopped.
class SingleCopyLock {
public:
    // `path` empty: "MAASKOR.EXE.lock" in the temporary folder.
    explicit SingleCopyLock(const QString& path = {});
    // True when another copy held the lock when this one started.
    bool anotherCopyRuns() const { return anotherCopyRuns_; }

    static QString defaultPath();

private:
    std::unique_ptr<QLockFile> lock_;
    bool anotherCopyRuns_ = false;
};

QString secondCopyMessage();  // "Dikkat! MEMUR Programı zaten çalışıyor....\rBirden Fazla ..."

}  // namespace bordro::app
