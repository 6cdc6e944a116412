#include "cli/runcmd.h"

#include "cli/commands.h"

namespace bordro::cli {

int runMonth(const QStringList&, QTextStream&, QTextStream& err) {
    err << "bordro: run komutu henüz hazır değil.\n";
    return kFailed;
}

int runSample(const QStringList&, QTextStream&, QTextStream& err) {
    err << "bordro: sample komutu henüz hazır değil.\n";
    return kFailed;
}

}  // namespace bordro::cli
