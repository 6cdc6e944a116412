// The archive of stored payrolls over ten years of a 10,000-person institution (about 1.3 million
// MEMMAAS rows and as many MEMARSIV rows): the archive list of one unit-month with its cumulative
// tax base TGVMAT (readArchiveRows), one person's year (readPersonYear) and the year's monthly
// totals of the chart (readYearTotals, every kind and unit).
//
// The database is built once and kept: the sample institution, its January and July computed by
// the payroll engine, and those rows inserted bare for every month of ten years (kind '1', January's
// figures in the first half-year, July's in the second) with a July difference payroll (kind '2')
// each year. It is built under a temporary name and renamed when complete, in the folder named by
// BORDRO_BENCH_CACHE, else $XDG_CACHE_HOME/bordro-bench, else ~/.cache/bordro-bench; delete the file
// to build it again. BORDRO_BENCH_PERSONS changes the size (default 10000; the size is part of the
// file's name).
//
// Each figure is the median of five reads on one connection after one read that warms the engine's
// page cache. Prints each figure with its goal (under 100 ms, 100 ms and 1 s) and whether it is met,
// and the plans of the statements.
#include "data/archive.h"
#include "data/connection.h"
#include "data/firebirdenv.h"
#include "data/payrollinputs.h"
#include "data/payrollstore.h"
#include "data/queryplan.h"
#include "data/sampledata.h"
#include "data/schema.h"
#include "data/storedmonths.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "archive_figures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace bordro;
using namespace bordro::data;
using namespace bordro::bench;

namespace {

const int kYear = QDate::currentDate().year();  // the last of the ten years
constexpr int kYears = 10;
constexpr int kMonth = 7;  // the unit-month listed
constexpr int kRounds = 5;

int storedRows = 0;  // MEMMAAS rows inserted by the fill

// The rows of one month of one kind: the computed run's values with the year, month and kind set.
PayrollRows monthRows(const MonthRun& run, int year, int month, const QString& kind) {
    static const int storedYear = int(storedColumns().indexOf("YIL")), storedMonth = int(storedColumns().indexOf("AY")),
                     storedKind = int(storedColumns().indexOf("TUR"));
    static const int archiveYear = int(archiveColumns().indexOf("YIL")),
                     archiveMonth = int(archiveColumns().indexOf("AY")), archiveKind = int(archiveColumns().indexOf("TUR"));
    if (storedYear < 0 || storedMonth < 0 || storedKind < 0 || archiveYear < 0 || archiveMonth < 0 || archiveKind < 0)
        throw std::runtime_error("YIL, AY or TUR missing among the stored columns");
    PayrollRows rows{storedColumns(), archiveColumns(), {}, {}};
    for (const RunLine& line : run.lines) {
        QVariantList stored = storedValues(run, line);
        QVariantList archive = archiveValues(run, line);
        stored[storedYear] = archive[archiveYear] = QString::number(year);
        stored[storedMonth] = archive[archiveMonth] = month;
        stored[storedKind] = archive[archiveKind] = kind;
        rows.stored.push_back(std::move(stored));
        rows.archive.push_back(std::move(archive));
    }
    return rows;
}

void buildDatabase(const QString& name, int persons) {
    createNewDatabase(name, {}, {QDate(kYear, 12, 20), QStringLiteral("sifre")});
    MonthRun first, second;
    {
        Database db("bench-archive-fill");
        db.open(name, {});
        fillSampleInstitution(db.db(), {QString::number(kYear), persons, 42});
        first = computeMonth(db.db(), {QString::number(kYear), 1}, {0});
        second = computeMonth(db.db(), {QString::number(kYear), kMonth}, {0});
    }
    // One transaction a month, as the months are stored, and one month's values in memory.
    for (int year = kYear - kYears + 1; year <= kYear; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const PayrollRows rows = monthRows(month < kMonth ? first : second, year, month, QStringLiteral("1"));
            storedRows += int(rows.stored.size());
            bareInsertSeconds(name, {}, rows);
        }
        const PayrollRows difference = monthRows(second, year, kMonth, QStringLiteral("2"));
        storedRows += int(difference.stored.size());
        bareInsertSeconds(name, {}, difference);
        std::printf("  %d filled\n", year);
        std::fflush(stdout);
    }
}

std::unique_ptr<Database> connection;

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir engine;
    qputenv("BORDRO_FIREBIRD_ROOT", (engine.path() + "/root").toUtf8());
    qputenv("BORDRO_FIREBIRD_LOCK", (engine.path() + "/lock").toUtf8());
    QCoreApplication app(argc, argv);
    prepareEmbeddedEngine();
    const int persons = qEnvironmentVariableIsSet("BORDRO_BENCH_PERSONS")
                            ? qEnvironmentVariableIntValue("BORDRO_BENCH_PERSONS")
                            : 10000;

    const QString folder = archiveCacheFolder();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create the cache folder %s\n", qPrintable(folder));
        return 1;
    }
    const QString file = QStringLiteral("%1/ARSIV-%2Y-%3-%4.GDB").arg(folder).arg(kYears).arg(persons).arg(kYear);
    if (QFileInfo::exists(file)) {
        std::printf("Using the database built before: %s (%.0f MB)\n", qPrintable(file),
                    QFileInfo(file).size() / (1024.0 * 1024.0));
    } else {
        std::printf("Building %s once: %d persons, %d years\n", qPrintable(file), persons, kYears);
        Stopwatch fill;
        buildDatabaseFile(file, [&](const QString& buildName) { buildDatabase(buildName, persons); });
        std::printf("Filled in %.1f s: %d MEMMAAS rows and as many MEMARSIV rows (%.0f MB)\n", fill.seconds(),
                    storedRows, QFileInfo(file).size() / (1024.0 * 1024.0));
    }

    connection = std::make_unique<Database>("bench-archive");
    connection->open(file, {});
    {
    const QSqlDatabase db = connection->db();

    // The largest unit of the listed month, and a person listed in it.
    ArchiveFilter unitMonth{kYear, u'1', kMonth, {}, {}};
    int unitRows = -1;
    for (const ArchiveUnit& unit : readArchiveUnits(db, true)) {
        const int rows = readYearTotals(db, {kYear, u'1', unit.BKOD, {}})[kMonth - 1].persons;
        if (rows > unitRows) {
            unitRows = rows;
            unitMonth.unit = unit.BKOD;
        }
    }
    const StoredRows sample = readArchiveRows(db, unitMonth);
    if (sample.values.empty()) {
        std::fprintf(stderr, "no stored rows in the database\n");
        return 1;
    }
    const int person = sample.values[sample.values.size() / 2][std::size_t(sample.columns.indexOf("PKAYNO"))].toInt();
    const PersonYearQuery personYear{person, kYear, unitMonth.unit, {}};
    const YearTotalsQuery wholeYear{kYear, {}, {}, {}};

    measureFigure("ArchiveList/unit-month", 0.1, kRounds, [&] { return int(readArchiveRows(db, unitMonth).values.size()); });
    measureFigure("PersonYear", 0.1, kRounds, [&] { return int(readPersonYear(db, personYear).values.size()); });
    measureFigure("YearTotals/every-kind-and-unit", 1.0, kRounds, [&] {
        int persons = 0;
        for (const MonthTotals& m : readYearTotals(db, wholeYear)) persons += m.persons;
        return persons;
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nMedians of %d reads after a warming read (wall clock; process CPU in brackets), year %d, unit %d, "
                "month %d, person %d:\n",
                kRounds, kYear, *unitMonth.unit, kMonth, person);
    const char* counted[] = {"rows listed", "rows", "persons summed over the months"};
    for (std::size_t i = 0; i < figures().size(); ++i) {
        const Figure& f = figures()[i];
        const bool met = f.timing.seconds < f.goalSeconds;
        std::printf("  %-32s %8.1f ms (CPU %6.1f ms), %6d %s; goal < %.0f ms: %s\n", f.name, f.timing.seconds * 1e3,
                    f.timing.cpuSeconds * 1e3, f.rows, counted[i], f.goalSeconds * 1e3, met ? "met" : "MISSED");
    }
    std::printf("\nPlans:\n");
    for (const QString& sql : archiveListStatements(unitMonth))
        std::printf("  list: %s\n", qPrintable(statementPlan(db, sql).simplified()));
    std::printf("  person year: %s\n", qPrintable(statementPlan(db, personYearStatementText(personYear)).simplified()));
    std::printf("  year totals: %s\n", qPrintable(statementPlan(db, yearTotalsStatementText(wholeYear)).simplified()));

    // For comparison: the same unit-month through the stored-month read of the sheets
    // (readStoredRows, one statement through QSqlQuery, the snapshot joined through the person
    // index), measured as the figures are.
    std::size_t storedCount = readStoredRows(db, kYear, kMonth, unitMonth.unit, u'1').values.size();
    std::vector<Timing> storedRounds;
    for (int round = 0; round < kRounds; ++round) {
        Stopwatch timer;
        storedCount = readStoredRows(db, kYear, kMonth, unitMonth.unit, u'1').values.size();
        storedRounds.push_back({timer.seconds(), timer.cpuSeconds()});
    }
    const Timing stored = median(storedRounds);
    std::printf("\nFor comparison, the same unit-month by readStoredRows: %.1f ms (CPU %.1f ms), %zu rows\n",
                stored.seconds * 1e3, stored.cpuSeconds * 1e3, storedCount);
    }
    connection.reset();
    shutdownEmbeddedEngine();
    return 0;
}
