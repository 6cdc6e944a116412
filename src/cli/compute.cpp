#include "cli/compute.h"

#include "cli/commands.h"

namespace bordro::cli {

int runCompute(const QStringList&, QTextStream&, QTextStream& err) {
    err << "bordro: compute komutu henüz hazır değil.\n";
    return kFailed;
}

}  // namespace bordro::cli
