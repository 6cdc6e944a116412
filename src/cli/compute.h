#pragma once

#include <QStringList>
#include <QTextStream>

namespace bordro::cli {

// `bordro compute [--input FILE]`: computes the cards of one JSON document and writes the results
// as JSON. `args` are the arguments after "compute".
int runCompute(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace bordro::cli
