// Output files for outside parties (banks, the pension authority): written whole or not at all.
#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace bordro::exports {

// A file could not be written; the message is Turkish and names the file.
class OutputFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes `bytes` to `path` through a temporary file in the same folder that takes the place of
// `path` only when every byte is on disk, so a failure never leaves a half-written file at the
// output path. An existing file is replaced. Throws OutputFileError.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

// Creates `folder` with every missing parent; nothing happens when it is there already. When it
// cannot be made, throws OutputFileError naming the folder that is missing and the reason in
// Turkish ("Dosyanın yazılacağı klasör yok ve oluşturulamadı: <folder> (yazma izni yok). ...").
void createFolder(const QString& folder);

// Moves a finished temporary file (for example one a converter wrote) over `path` in one step.
// Throws OutputFileError; the temporary file is removed either way.
void replaceFileWith(const QString& path, const QString& finishedTemporaryFile);

}  // namespace bordro::exports
