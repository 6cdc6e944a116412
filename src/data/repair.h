#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace bordro::data {

// Where the data repair reports: each memo line as it is produced, and the gauge (0-100).
struct RepairSink {
    std::function<void(const QString&)> line;
    std::function<void(int)> gauge;
};

// The data consistency repair ("BAŞLAT" of the file-check window): deletes title, card, monthly
// tax and cash rows that refer to no unit or no person, and creates the monthly tax rows, the
// pension rows of `workingYear` and the cash headers that other windows expect. Every step runs
// in its own transaction; a failure throws DataError and leaves the earlier steps done. Running
// it twice creates nothing the second time.
//
// The unit column of the titles and cards is BKOD. The monthly tax rows it creates carry the
// card's unit BKOD (the column is required, and the check looks for it).
void runRepair(const QSqlDatabase& db, const QString& workingYear, const RepairSink& sink);

}  // namespace bordro::data
