#include "cli/printcmd.h"

#include "cli/commands.h"

namespace bordro::cli {

int runPrint(const QStringList&, QTextStream&, QTextStream& err) {
    err << "bordro: print komutu henüz hazır değil.\n";
    return kFailed;
}

}  // namespace bordro::cli
