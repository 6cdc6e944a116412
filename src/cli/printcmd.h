#pragma once

#include <QStringList>
#include <QTextStream>

namespace bordro::cli {

// `bordro print --report collective|detailed|summary|payslips --year Y --month M [--unit BKOD]
// --pdf FILE [--db PATH]`: renders a stored month to PDF. `args` are the arguments after "print".
int runPrint(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace bordro::cli
