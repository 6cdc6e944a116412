#pragma once

#include <QStringList>
#include <QTextStream>

namespace bordro::cli {

// `bordro compute [--input FILE]`: computes the payroll cards of one JSON document (FILE, or
// standard input when FILE is absent or "-") and writes one result per card as JSON to `out`.
// `args` are the arguments after "compute".
//
// Exit codes: 0 computed (a missing-rates warning may be on `err`); 2 bad input or usage: a
// message naming the field on `err` and nothing on `out`.
int runCompute(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace bordro::cli
