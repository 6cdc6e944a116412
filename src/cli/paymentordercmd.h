#pragma once

#include <QStringList>
#include <QTextStream>

namespace bordro::cli {

// `bordro payment-order --mode 1..9 --year Y --month M [--unit BKOD] [--person PKOD] [--pdf FILE]
// [--transfer --yes] [--db PATH] [--accounting-db PATH]`: builds the payment order of a stored
// payroll from the unit's cash definitions, prints its lines and five totals, writes the form to
// --pdf and, with --transfer and --yes, writes it as a voucher into the accounting database.
// `args` are the arguments after "payment-order".
int runPaymentOrder(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace bordro::cli
