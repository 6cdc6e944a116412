#pragma once

#include <QStringList>
#include <QTextStream>

namespace bordro::cli {

// `bordro repair [--db PATH] [--yes]`: the data repair of the file-check window for the database's
// working year. Prints the lines the window's memo shows, with their counts; without --yes nothing
// is written. `args` are the arguments after "repair".
int runRepairCommand(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace bordro::cli
