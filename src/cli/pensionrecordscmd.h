#pragma once

#include <QStringList>
#include <QTextStream>

namespace bordro::cli {

// `bordro pension-records --year Y [--month M] [--fill [--overwrite]] [--db PATH]`: shows what
// filling the yearly pension records (EMKES) of the year or month from the stored monthly payrolls
// would change and, with --fill, fills them in one transaction: new and empty records; records
// typed by hand with other amounts only with --overwrite. The same fill as the records windows'
// "Bordrodan Doldur". `args` are the arguments after "pension-records".
int runPensionRecords(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace bordro::cli
