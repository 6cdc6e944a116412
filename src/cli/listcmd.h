#pragma once

#include <QStringList>
#include <QTextStream>

namespace bordro::cli {

// `bordro list --name LIST --year Y [--month M] [--unit BKOD] [--union SENKOD] [--kind ...]
// [--with-differences] (--pdf FILE | --xlsx FILE | --csv FILE) [--db PATH]`: one payroll list of the
// list window, read with the window's filters (data::readPayrollList) and written as its printed
// report, as a spreadsheet or as CSV; `--name union-period --from YYYY-MM-DD --to YYYY-MM-DD
// [--unit BKOD]` the union dues over a date range. Prints the number of rows and the totals.
// `args` are the arguments after "list".
int runList(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace bordro::cli
