#include "exports/outputfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace bordro::exports {

void writeFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw OutputFileError(QStringLiteral("Dosya oluşturulamadı: %1 (%2)").arg(path, file.errorString()).toStdString());
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        throw OutputFileError(QStringLiteral("Dosya yazılamadı: %1 (%2)").arg(path, file.errorString()).toStdString());
    }
}

void replaceFileWith(const QString& path, const QString& finishedTemporaryFile) {
    // rename(2) replaces the target in one step on the same file system.
    const QByteArray from = QFile::encodeName(finishedTemporaryFile);
    const QByteArray to = QFile::encodeName(path);
    if (std::rename(from.constData(), to.constData()) != 0) {
        QFile::remove(finishedTemporaryFile);
        throw OutputFileError(QStringLiteral("Dosya yazılamadı: %1").arg(path).toStdString());
    }
}

}  // namespace bordro::exports
