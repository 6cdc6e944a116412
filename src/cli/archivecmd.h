#pragma once

#include <QStringList>
#include <QTextStream>

namespace bordro::cli {

// `bordro archive list --year Y [--kind K] [--month M] [--unit BKOD] [--person PKAYNO]
// (--xlsx FILE | --csv FILE) [--db PATH]`: the stored rows the archive window lists with the same
// filters, written through the window's export; prints the number of rows and the totals of the
// gross, the deductions and the net.
// `bordro archive delete --year Y --kind K --month M --unit BKOD [--yes] [--db PATH]`: deletes one
// stored month of a unit and payroll kind (MEMMAAS, MEMARSIV, EMKES) after the window's questions,
// which --yes answers; without it nothing is deleted.
// `args` are the arguments after "archive".
int runArchive(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace bordro::cli
