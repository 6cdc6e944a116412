#pragma once

#include <QStringList>
#include <QTextStream>

namespace bordro::cli {

// `bordro backup --out FILE [--db PATH]`: writes a backup of the database to FILE.
int runBackup(const QStringList& args, QTextStream& out, QTextStream& err);

// `bordro restore --from FILE --db PATH`: restores a backup into a new database file PATH.
int runRestore(const QStringList& args, QTextStream& out, QTextStream& err);

// `bordro check [--db PATH]`: validates every page of the database; exit 0 when it is sound, 1
// when it is damaged or cannot be checked.
int runCheck(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace bordro::cli
