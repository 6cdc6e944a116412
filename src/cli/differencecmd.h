#pragma once

#include <QStringList>
#include <QTextStream>

namespace bordro::cli {

// `bordro difference --year Y --month M [--unit BKOD] [--month-days 30] [--difference-days 14]
// [--pension] [--insurance] [--store] [--yes] [--db PATH]`: computes (and stores) the difference
// payroll (kind '2') of a month, the rates of the month's half-year against the half-year before.
// `args` are the arguments after "difference".
int runDifference(const QStringList& args, QTextStream& out, QTextStream& err);

// `bordro inflation --year Y --month M [--unit BKOD] [--month-days 30] [--difference-days 30]
// [--late-interest PERCENT] [--pension] [--insurance] [--store] [--yes] [--db PATH]`: the
// inflation difference payroll (kind '8'), the rates of the month's half-year against the year's
// rates before the inflation raise. `args` are the arguments after "inflation".
int runInflation(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace bordro::cli
