#pragma once

#include <QStringList>
#include <QTextStream>

namespace bordro::cli {

// `bordro rate-service --port P --rates FILE [--bind ADDRESS]`: answers the rate windows' requests
// from a rates file until the process is stopped. `args` are the arguments after "rate-service".
// Prints "Oran servisi ADDRESS:PORT adresinde dinliyor" once listening (with --port 0 the port the
// system chose), then one log line per request on standard output.
int runRateService(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace bordro::cli
