#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace bordro::data {

// Called now and then during long work with the number of backup bytes written (backup) or read
// (restore) so far. Returns false to cancel; the work then stops and leaves nothing behind.
using BackupProgress = std::function<bool(qint64 bytes)>;

// Writes a backup of the database `name` (a local file or "server:path", as databaseName gives)
// to `file` through the engine's service manager, in the engine's own backup format. The backup
// data come to this program and are written to a temporary file beside `file`, readable by its
// owner only, synced, and renamed to `file` only when the engine has finished without error; an
// earlier file of that name is then replaced. `file` must not be the database itself. Returns the
// size of the backup. Throws DataError; on failure no file is left at `file` and an earlier one
// stays.
qint64 backupDatabase(const QString& name, const QString& password, const QString& file,
                      const BackupProgress& progress = {});

// Restores the backup `file` into a new local database file `target`. Never writes over an
// existing file: the engine restores into a temporary name in the target's folder, the result is
// validated, and only then is it renamed to `target` (failing if `target` appeared meanwhile).
// Throws DataError; on failure the temporary file is removed and nothing exists at `target`.
void restoreDatabase(const QString& file, const QString& target, const QString& password,
                     const BackupProgress& progress = {});

// The engine's full validation of every page of a database.
struct CheckReport {
    bool sound = false;
    QStringList lines;  // what the engine reported (errors, counts); empty for a sound database
    // The database was in use by others, so the engine checked every table and index page while
    // they worked instead of every page of the file.
    bool partial = false;
};

// Validates the database `name` fully (every page, record and index); while other connections use
// it, validates every table's and index's pages instead (`partial`). A database that cannot be
// opened at all is reported as not sound with the engine's reason. Throws DataError only when the
// service itself cannot be reached. The engine may stop the whole process on some damaged files;
// the command line runs the check in a process of its own.
CheckReport checkDatabase(const QString& name, const QString& password);

}  // namespace bordro::data
