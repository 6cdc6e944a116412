#pragma once

#include <QStringList>
#include <QTextStream>

namespace bordro::cli {

// `bordro bank-file --year Y --month M [--unit BKOD] [--with-differences] [--out FILE] [--db PATH]`
// and the further choices of the bank list window: writes the month's bank transfer file in the
// institution's bank file kind. `args` are the arguments after "bank-file".
int runBankFile(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace bordro::cli
