#pragma once

#include "data/connection.h"
#include "data/settings.h"

#include <QStringList>
#include <QTextStream>

namespace bordro::cli {

// Exit codes of the `bordro` command.
enum ExitCode : int {
    kOk = 0,
    kFailed = 1,          // the operation failed; standard error says why
    kUsage = 2,           // unknown command or option
    kDatabaseNewer = 3,   // the database belongs to a newer program
};

// Runs the command line `args` (without the program name). Output goes to `out`, errors to `err`.
int run(const QStringList& args, QTextStream& out, QTextStream& err);

// The database a command works on: `option` (--db) when given, else the one the settings name.
// Empty, with the reason written to `err`, when it names a local file that does not exist.
QString existingDatabaseName(const QString& option, const data::UserSettings& settings, QTextStream& err);

// Whether a command may work on a database of an earlier schema version.
enum class OlderDatabase {
    Refused,   // the command reads or writes payroll tables: the database is upgraded first
    Accepted,  // the command only needs the database to exist (init and sample --keep-existing)
};

// Opens the database `name` for a command and checks its schema version before anything else reads
// it. Returns kOk with `database` open when the command may work on it. Otherwise the reason is on
// `err`, `database` is closed again, nothing was written, and the return value is the command's
// exit code: kDatabaseNewer for a newer program's database, kFailed for an unreadable version or
// a refused older one. A failed connection throws DataError, as Database::open does.
int openCheckedDatabase(data::Database& database, const QString& name, const QString& password, QTextStream& err,
                        OlderDatabase older = OlderDatabase::Refused);

// The one way a command opens its database: the database `option` (--db) names, else the one the
// settings name, which must exist when it is a local file; then openCheckedDatabase.
int openCommandDatabase(data::Database& database, const QString& option, const data::SettingsStore& store,
                        const data::UserSettings& settings, QTextStream& err);

// The option at args[i] of a command: "--name value" or "--name=value" for the names in `valued`,
// "--name" alone for those in `flags`; `i` moves past a separate value. Returns an error text
// (unknown option, missing value), empty when `name` and `value` are filled.
QString readOption(const QStringList& args, qsizetype& i, const QStringList& valued, const QStringList& flags,
                   QString& name, QString& value);
// The values of --year (four digits), --month (1-12) and --unit (a unit code above 0): an error
// text, empty when the value is taken.
QString yearOption(const QString& value, int& year);
QString monthOption(const QString& value, int& month);
QString unitOption(const QString& value, int& unit);

// Writes a failure of the data, export or report layers to standard error: "bordro: " and the
// message, then the engine's detail when there is one.
template <typename Error>
void printError(const Error& e, QTextStream& err) {
    err << "bordro: " << e.message() << "\n";
    if (!e.detail().isEmpty()) err << e.detail() << "\n";
}

}  // namespace bordro::cli
