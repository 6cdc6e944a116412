/*
 * Bridges Qt file names to the whole-file writer of core, building std::filesystem paths from
 * UTF-16 so that letters outside ASCII pass without a local-encoding conversion. Writes and target
 * checks go through writeFileWhole and requireRegularTarget. createFolder makes a missing output
 * folder and turns the failing error code into a Turkish reason an officer can act on.
 * replaceFileWith reads a work file finished by another tool into memory and writes it at the
 * destination by the same atomic route, removing the work file on every exit.
 */
#include "exports/outputfile.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace bordro::exports {

std::filesystem::path filePath(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

void writeFileAtomically(const QString& path, const QByteArray& bytes, FileAccess access) {
    writeFileWhole(filePath(path), std::string_view(bytes.constData(), std::size_t(bytes.size())), access);
}

void requireRegularOutput(const QString& path) { requireRegularTarget(filePath(path)); }

namespace {

// The reason a folder could not be made, in the words an officer can act on; the system's own
// text for the rare rest.
QString folderFailureReason(const std::error_code& error) {
    // Compares portable conditions rather than raw values, so the same branch is chosen whether
    // the platform reports a POSIX errno or a Windows system error.
    const std::error_condition c = error.default_error_condition();
    if (c == std::errc::permission_denied || c == std::errc::operation_not_permitted)
        return QStringLiteral("yazma izni yok");
    if (c == std::errc::read_only_file_system) return QStringLiteral("disk salt okunur");
    if (c == std::errc::no_space_on_device) return QStringLiteral("diskte yer yok");
    if (c == std::errc::not_a_directory || c == std::errc::file_exists)
        return QStringLiteral("yolun bir parçası klasör değil, bir dosya");
    if (c == std::errc::filename_too_long) return QStringLiteral("yol çok uzun");
    if (c == std::errc::no_such_file_or_directory) return QStringLiteral("sürücü ya da üst klasör yok");
    return QString::fromLocal8Bit(error.message().c_str());
}

}  // namespace

void createFolder(const QString& folder) {
    // An existing folder returns at once, so the usual case never reaches create_directories.
    if (QFileInfo(folder).isDir()) return;
    std::error_code error;
    const std::filesystem::path path(folder.toStdU16String());
    std::filesystem::create_directories(path, error);
    // create_directories reports no error when a file of that name is already there; the
    // check after it catches that too.
    if (error || !QFileInfo(folder).isDir()) {
        // When create_directories reported success but the path is still not a folder,
        // not_a_directory is supplied as the cause, so the message says a part of the path is a
        // file.
        if (!error) error = std::make_error_code(std::errc::not_a_directory);
        throw OutputFileError(QStringLiteral("Dosyanın yazılacağı klasör yok ve oluşturulamadı: %1 (%2). Klasörü "
                                             "oluşturunuz ya da ayarlardan başka bir klasör seçiniz.")
                                  .arg(folder, folderFailureReason(error))
                                  .toStdString(),
                              error.value());
    }
}

void replaceFileWith(const QString& path, const QString& finishedTemporaryFile, FileAccess access) {
    // The guard removes the work file however the function leaves: on return, on either read
    // failure below, or when writeFileAtomically throws.
    struct RemoveWhenDone {
        const QString& file;
        ~RemoveWhenDone() { QFile::remove(file); }
    } removeWhenDone{finishedTemporaryFile};
    QFile finished(finishedTemporaryFile);
    if (!finished.open(QIODevice::ReadOnly))
        throw OutputFileError(QStringLiteral("Dosya yazılamadı: %1 (hazırlanan dosya okunamadı: %2)")
                                  .arg(path, finished.errorString())
                                  .toStdString(),
                              0);
    // The contents are rewritten rather than the file renamed, so the destination gets
    // writeFileWhole's sync and access mode instead of whatever the converter left.
    const QByteArray bytes = finished.readAll();
    // readAll returns what it managed to read; checking error() afterwards keeps a truncated read
    // from being written as a complete file. The code 0 is passed where createFolder passes the
    // system error value.
    if (finished.error() != QFileDevice::NoError)
        throw OutputFileError(QStringLiteral("Dosya yazılamadı: %1 (hazırlanan dosya okunamadı: %2)")
                                  .arg(path, finished.errorString())
                                  .toStdString(),
                              0);
    finished.close();
    // The guard runs after this call, so the work file is removed only once the write has finished
    // or failed.
    writeFileAtomically(path, bytes, access);
}

}  // namespace bordro::exports
