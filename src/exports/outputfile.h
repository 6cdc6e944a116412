// Output files for outside parties (banks, the pension authority): written whole or not at all.
#pragma once

#include "core/file_write.h"

#include <QByteArray>
#include <QString>

#include <filesystem>

namespace bordro::exports {

// A file could not be written; the message is Turkish, names the file and says the reason.
using OutputFileError = FileWriteError;

// The path of a Qt file name, for the file functions of core.
std::filesystem::path filePath(const QString& path);

// Writes `bytes` to `path` through writeFileWhole (core/file_write.h): a temporary file beside
// it, every write checked and synced, renamed into place only when complete; an earlier file
// stays untouched on failure and a path that is not a regular file is refused. Files leave the
// program with personal data, so by default they are readable by the owner only.
// Throws OutputFileError.
void writeFileAtomically(const QString& path, const QByteArray& bytes,
                         FileAccess access = FileAccess::OwnerOnly);

// Throws OutputFileError when `path` exists and is not a regular file; to be asked before long
// work whose result would go there.
void requireRegularOutput(const QString& path);

// Creates `folder` with every missing parent; nothing happens when it is there already. When it
// cannot be made, throws OutputFileError naming the folder that is missing and the reason in
// Turkish ("Dosyanın yazılacağı klasör yok ve oluşturulamadı: <folder> (yazma izni yok). ...").
void createFolder(const QString& folder);

// Puts a finished work file (one a converter or a spreadsheet library wrote) at `path` through
// writeFileAtomically, so it gets the same checks, sync and mode as every other output file.
// Throws OutputFileError; the work file is removed either way.
void replaceFileWith(const QString& path, const QString& finishedTemporaryFile,
                     FileAccess access = FileAccess::OwnerOnly);

}  // namespace bordro::exports
