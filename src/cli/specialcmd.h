#pragma once

#include <QStringList>
#include <QTextStream>

namespace bordro::cli {

// `bordro special --kind council|committee|council2|mayor-deputy|deputy --unit BKOD --year Y
// --month M [--days 30] [--store] [--yes] [--db PATH]`: computes (and stores) the council,
// committee, second council, mayor's deputy or civil-servant deputy payroll of one special unit for
// a month, printing every person's line and the totals. `args` are the arguments after "special".
int runSpecial(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace bordro::cli
