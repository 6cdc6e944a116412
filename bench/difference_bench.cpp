// A difference payroll of 10,000 persons computed and stored on an embedded database (read the
// rates, the cards and the year's tax bases, compute every person, replace the month's kind-'2'
// MEMMAAS and MEMARSIV rows in one transaction) against bare fbclient inserts of the same rows in
// the same run.
//
// Prints the figure it is judged by, medians of five rounds: compute+store / bare inserts (goal
// at most 1.5).
#include "data/connection.h"
#include "data/differencepayroll.h"
#include "data/firebirdenv.h"
#include "data/schema.h"
#include "data/sampledata.h"
#include "data/sql.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bare_insert.h"

#include <benchmark/benchmark.h>
#include <ibase.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace bordro;
using namespace bordro::data;
using namespace bordro::bench;

namespace {

const int kYear = QDate::currentDate().year();
constexpr int kMonth = 7;  // the July difference: the second half-year's rates against the first's

// The run's rows inserted bare (bench::bareInsertSeconds).
Timing bareInsertSeconds(const QString& name, const DifferenceRun& run) {
    PayrollRows rows{differenceColumns(run.form), differenceArchiveColumns(), {}, {}};
    for (const DifferenceLine& line : run.lines) {
        rows.stored.push_back(differenceValues(run, line));
        rows.archive.push_back(differenceArchiveValues(run, line));
    }
    return bench::bareInsertSeconds(name, {}, rows);
}

// Computes and stores the month's difference payroll of every unit; returns the seconds and the run.
Timing runAndStore(const QSqlDatabase& db, DifferenceRun* computed = nullptr, Timing* computeTiming = nullptr) {
    Stopwatch timer;
    payroll::DifferenceOptions options;  // 14 of 30 days
    options.pension = true;
    options.insurance = true;
    DifferenceRun run = computeDifference(db, payroll::DifferenceForm::difference, {kYear, QChar('2'), kMonth}, 0, options);
    if (computeTiming) *computeTiming = {timer.seconds(), timer.cpuSeconds()};
    DifferenceStoreRequest request;
    storeDifference(db, run, request);
    const Timing timing{timer.seconds(), timer.cpuSeconds()};
    if (computed) *computed = std::move(run);
    return timing;
}

void clearMonth(const QSqlDatabase& db) {
    const QVariantList binds{QString::number(kYear), kMonth};
    execSql(db, "DELETE FROM MEMMAAS WHERE YIL=? AND AY=? AND TUR='2'", binds);
    execSql(db, "DELETE FROM MEMARSIV WHERE YIL=? AND AY=? AND TUR='2'", binds);
    // Reading the deleted rows' places collects them, so the next writer does not pay for it.
    scalar(db, "SELECT COUNT(*) FROM MEMMAAS WHERE YIL=? AND AY=? AND TUR='2'", binds);
    scalar(db, "SELECT COUNT(*) FROM MEMARSIV WHERE YIL=? AND AY=? AND TUR='2'", binds);
}

constexpr int kRounds = 5;


struct Figures {
    Timing first, run, compute, bare, cards;
    int persons = 0;
};
Figures figures;
QTemporaryDir* scratch = nullptr;

// The database is filled through a connection of its own and the payroll is run through a new one,
// as an officer opens the program on an existing database. The month is stored once before the
// measured stores (the first store into a new file also pays for growing it); every measured store
// and every bare insert then starts on a new connection after the month's rows were deleted and
// collected, so both write into the same freed pages.
void BM_StoreDifferenceEmbedded(benchmark::State& state) {
    const int persons = static_cast<int>(state.range(0));
    const QString name = scratch->filePath("FARK.GDB");
    createNewDatabase(name, {}, {QDate::currentDate(), QStringLiteral("sifre")});
    {
        Database fill("bench-difference-fill");
        fill.open(name, {});
        fillSampleInstitution(fill.db(), {QString::number(kYear), persons, 42});
    }
    Database db("bench-difference");
    db.open(name, {});
    for (auto _ : state) {
        DifferenceRun run;
        figures.first = runAndStore(db.db(), &run);
        figures.persons = static_cast<int>(run.lines.size());
        clearMonth(db.db());
        std::vector<Timing> runs, computes, bares, cards;
        for (int round = 0; round < kRounds; ++round) {
            db.close();
            db.open(name, {});
            // The share of reading the cards alone, on a connection of its own as well.
            {
                Stopwatch read;
                const std::vector<DifferenceCard> listed = loadDifferenceCards(db.db(), 0);
                benchmark::DoNotOptimize(listed.data());
                cards.push_back({read.seconds(), read.cpuSeconds()});
            }
            db.close();
            db.open(name, {});
            Timing compute;
            runs.push_back(runAndStore(db.db(), &run, &compute));
            computes.push_back(compute);
            clearMonth(db.db());
            db.close();
            bares.push_back(bareInsertSeconds(name, run));
            db.open(name, {});
            clearMonth(db.db());
        }
        figures.run = median(runs);
        figures.compute = median(computes);
        figures.bare = median(bares);
        figures.cards = median(cards);
        state.SetIterationTime(figures.run.seconds);
    }
    state.counters["bare_s"] = figures.bare.seconds;
    state.counters["ratio"] = figures.run.seconds / figures.bare.seconds;
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir engine;
    qputenv("BORDRO_FIREBIRD_ROOT", (engine.path() + "/root").toUtf8());
    qputenv("BORDRO_FIREBIRD_LOCK", (engine.path() + "/lock").toUtf8());
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    scratch = &dir;
    prepareEmbeddedEngine();

    benchmark::RegisterBenchmark("StoreDifference/embedded", BM_StoreDifferenceEmbedded)
        ->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const Figures& f = figures;
    std::printf("\nMedians of %d rounds.\n", kRounds);
    std::printf("Difference payroll, embedded, %d persons listed: compute+store %.3f s (of which reading and computing "
                "%.3f s), bare fbclient inserts %.3f s, ratio %.2f (goal <= 1.5)\n",
                f.persons, f.run.seconds, f.compute.seconds, f.bare.seconds, f.run.seconds / f.bare.seconds);
    std::printf("  reading the listed cards alone (loadDifferenceCards) %.3f s; storing alone about %.3f s, %.2f times "
                "the bare inserts\n",
                f.cards.seconds, f.run.seconds - f.compute.seconds, (f.run.seconds - f.compute.seconds) / f.bare.seconds);
    std::printf("  in process CPU time (all threads): compute+store %.3f s (reading and computing %.3f s), bare "
                "inserts %.3f s, ratio %.2f; the first store of the month into a new file %.3f s (CPU %.3f s)\n",
                f.run.cpuSeconds, f.compute.cpuSeconds, f.bare.cpuSeconds, f.run.cpuSeconds / f.bare.cpuSeconds,
                f.first.seconds, f.first.cpuSeconds);
    return 0;
}
