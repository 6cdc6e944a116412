#pragma once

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

}  // namespace bordro::cli
