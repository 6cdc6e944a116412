#pragma once

#include <QStringList>
#include <QTextStream>

namespace bordro::cli {

// `bordro run --year Y --month M [--unit BKOD] [--store] [--yes] [--db PATH]`: computes (and
// stores) a month without windows. `args` are the arguments after "run".
int runMonth(const QStringList& args, QTextStream& out, QTextStream& err);

// `bordro sample [--db PATH]`: a new database with a sample institution.
int runSample(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace bordro::cli
