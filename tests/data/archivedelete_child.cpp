// The process the archive's kill test kills: opens the database file given as its first argument
// and deletes the stored month given by the others (year, kind, month, unit) through the data
// layer, as the archive window and `bordro archive delete` do. Exit 0 once the deletion is
// committed, 1 on a failure.
#include "data/archive.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/firebirdenv.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

using namespace bordro::data;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: %s FILE YEAR KIND MONTH UNIT\n", argv[0]);
        return 2;
    }
    int code = 0;
    {
        Database db(QStringLiteral("archive-delete-child"));
        try {
            db.open(args[1], {});
            const ArchiveMonth month{args[2].toInt(), args[3].at(0), args[4].toInt(), args[5].toInt()};
            const DeletedMonth deleted = deleteArchiveMonth(
                db.db(), month, {{QStringLiteral("KILLTEST"), QStringLiteral("KILL TEST")}, QDateTime::currentDateTime()});
            std::printf("%d %d %d\n", deleted.payrollRows, deleted.snapshotRows, deleted.pensionRows);
        } catch (const DataError& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.fullText()));
            code = 1;
        }
        db.close();
    }
    std::fflush(stdout);
    shutdownEmbeddedEngine();
    return code;
}
