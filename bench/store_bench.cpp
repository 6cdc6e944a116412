// Computing and storing a month: the whole run (read the scope, compute every person, store the
// MEMMAAS and MEMARSIV rows in one transaction) against bare fbclient inserts of the same rows in
// the same run, embedded and over a Firebird server on loopback; and the per-person time at
// 1,000, 10,000 and 30,000 persons with eleven earlier months of the year stored.
//
// Prints the figures it is judged by, medians of three rounds: run / bare inserts (embedded, goal
// at most 1.5), server / embedded run (goal at most 2), and the per-person times.
// BORDRO_BENCH_SIZES="1000,10000" limits the scaling sizes.
#include "../tests/data/fbserver.h"

#include "data/connection.h"
#include "data/firebirdenv.h"
#include "data/payrollinputs.h"
#include "data/payrollstore.h"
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
#include <stdexcept>
#include <vector>

using namespace bordro;
using namespace bordro::data;
using namespace bordro::bench;

namespace {

const QString kYear = QString::number(QDate::currentDate().year());

class YesDialog : public StoreDialog {
public:
    bool ask(const QString&) override { return true; }
    void tell(const QString&) override {}
};

// The run's rows inserted bare (bench::bareInsertSeconds).
Timing bareInsertSeconds(const QString& name, const QString& password, const MonthRun& run) {
    PayrollRows rows{storedColumns(), archiveColumns(), {}, {}};
    for (const RunLine& line : run.lines) {
        rows.stored.push_back(storedValues(run, line));
        rows.archive.push_back(archiveValues(run, line));
    }
    return bench::bareInsertSeconds(name, password, rows);
}

struct Store {
    QString name, password;
    std::unique_ptr<Database> db;
};

// The database is filled through a connection of its own and the month is run through a new one,
// as a payroll officer opens the program on an existing database: the engine's memory of an
// attachment that has just written ten thousand cards slows its later writes, which no real run
// pays for.
Store makeDatabase(const QString& name, const QString& password, int persons, const QString& connection) {
    createNewDatabase(name, password, {QDate::currentDate(), QStringLiteral("sifre")});
    {
        Database fill(connection + "-fill");
        fill.open(name, password);
        fillSampleInstitution(fill.db(), {kYear, persons, 42});
    }
    Store s{name, password, std::make_unique<Database>(connection)};
    s.db->open(name, password);
    return s;
}

// Computes and stores `month`; returns the seconds and the run.
Timing runAndStore(const QSqlDatabase& db, int month, MonthRun* computed = nullptr, Timing* computeTiming = nullptr) {
    Stopwatch timer;
    MonthRun run = computeMonth(db, {kYear, month}, {0});
    if (computeTiming) *computeTiming = {timer.seconds(), timer.cpuSeconds()};
    YesDialog yes;
    StoreRequest request;
    request.today = QDate(kYear.toInt(), month, 15);
    BORDROYAZ(db, run, yes, request);
    const Timing timing{timer.seconds(), timer.cpuSeconds()};
    if (computed) *computed = std::move(run);
    return timing;
}

void clearMonth(const QSqlDatabase& db, int month) {
    execSql(db, "DELETE FROM MEMMAAS WHERE YIL=? AND AY=?", {kYear, month});
    execSql(db, "DELETE FROM MEMARSIV WHERE YIL=? AND AY=?", {kYear, month});
    // Reading the deleted rows' places collects them, so the next writer does not pay for it.
    scalar(db, "SELECT COUNT(*) FROM MEMMAAS WHERE YIL=? AND AY=?", {kYear, month});
    scalar(db, "SELECT COUNT(*) FROM MEMARSIV WHERE YIL=? AND AY=?", {kYear, month});
}

struct Figures {
    Timing embeddedFirst, embeddedRun, embeddedBare, serverRun, serverBare;
    Timing embeddedCompute, serverCompute;
};
Figures figures;
QTemporaryDir* scratch = nullptr;

// Rounds of each measurement; the figures are their medians. One run of ten thousand persons
// takes about a second, and on a shared machine single runs of the same work differ by a tenth or
// more.
constexpr int kRounds = 3;


// The month is stored once before the measured stores: the first store of a month into a new file
// also pays for growing the file, while later stores and the bare inserts reuse the pages its rows
// left free. Every measured store and every bare insert then starts on a new connection after the
// month's rows were deleted and collected, so both write into the same freed pages.
void BM_StoreMonthEmbedded(benchmark::State& state) {
    const int persons = static_cast<int>(state.range(0));
    Store s = makeDatabase(scratch->filePath("EMB.GDB"), {}, persons, "bench-embedded");
    for (auto _ : state) {
        figures.embeddedFirst = runAndStore(s.db->db(), 12);
        clearMonth(s.db->db(), 12);
        std::vector<Timing> runs, computes, bares;
        for (int round = 0; round < kRounds; ++round) {
            s.db->close();
            s.db->open(s.name, s.password);
            MonthRun run;
            Timing compute;
            runs.push_back(runAndStore(s.db->db(), 12, &run, &compute));
            computes.push_back(compute);
            clearMonth(s.db->db(), 12);
            s.db->close();
            bares.push_back(bareInsertSeconds(s.name, {}, run));
            s.db->open(s.name, s.password);
            clearMonth(s.db->db(), 12);
        }
        figures.embeddedRun = median(runs);
        figures.embeddedCompute = median(computes);
        figures.embeddedBare = median(bares);
        state.SetIterationTime(figures.embeddedRun.seconds);
    }
    state.counters["bare_s"] = figures.embeddedBare.seconds;
    state.counters["ratio"] = figures.embeddedRun.seconds / figures.embeddedBare.seconds;
}

void BM_StoreMonthServer(benchmark::State& state) {
    const int persons = static_cast<int>(state.range(0));
    bordro::testing::FirebirdServer& server = bordro::testing::FirebirdServerEnvironment::server();
    const QString folder = server.dataFolder() + "/bench";
    QDir().mkpath(folder);
    Store s = makeDatabase(databaseName(server.address(), folder), server.password(), persons, "bench-server");
    for (auto _ : state) {
        runAndStore(s.db->db(), 12);
        clearMonth(s.db->db(), 12);
        std::vector<Timing> runs, computes;
        MonthRun run;
        for (int round = 0; round < kRounds; ++round) {
            s.db->close();
            s.db->open(s.name, s.password);
            Timing compute;
            runs.push_back(runAndStore(s.db->db(), 12, &run, &compute));
            computes.push_back(compute);
            clearMonth(s.db->db(), 12);
        }
        figures.serverRun = median(runs);
        figures.serverCompute = median(computes);
        // One round of one-row inserts is enough to show what batching saves.
        figures.serverBare = bareInsertSeconds(s.name, server.password(), run);
        state.SetIterationTime(figures.serverRun.seconds);
    }
    state.counters["bare_s"] = figures.serverBare.seconds;
    state.counters["vs_embedded"] = figures.serverRun.seconds / figures.embeddedRun.seconds;
}

std::vector<std::pair<int, double>> scaling;

void BM_StoreMonthAfterElevenMonths(benchmark::State& state) {
    const int persons = static_cast<int>(state.range(0));
    Store s = makeDatabase(scratch->filePath(QStringLiteral("SCALE%1.GDB").arg(persons)), {}, persons, "bench-scale");
    for (int month = 1; month <= 11; ++month) runAndStore(s.db->db(), month);
    for (auto _ : state) {
        const double seconds = runAndStore(s.db->db(), 12).seconds;
        state.SetIterationTime(seconds);
        scaling.emplace_back(persons, seconds);
    }
    state.counters["us_per_person"] = scaling.back().second * 1e6 / persons;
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

    benchmark::RegisterBenchmark("StoreMonth/embedded", BM_StoreMonthEmbedded)
        ->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StoreMonth/server", BM_StoreMonthServer)
        ->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    QList<int> sizes{1000, 10000, 30000};
    if (qEnvironmentVariableIsSet("BORDRO_BENCH_SIZES")) {
        sizes.clear();
        for (const QString& n : qEnvironmentVariable("BORDRO_BENCH_SIZES").split(',')) sizes << n.toInt();
    }
    for (int n : sizes)
        benchmark::RegisterBenchmark("StoreMonth/after11months", BM_StoreMonthAfterElevenMonths)
            ->Arg(n)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const Figures& f = figures;
    std::printf("\nMedians of %d rounds.\n", kRounds);
    std::printf("Embedded, 10000 persons: compute+store %.3f s (of which reading and computing %.3f s), bare fbclient "
                "inserts %.3f s, ratio %.2f (goal <= 1.5)\n",
                f.embeddedRun.seconds, f.embeddedCompute.seconds, f.embeddedBare.seconds,
                f.embeddedRun.seconds / f.embeddedBare.seconds);
    std::printf("  in process CPU time (all threads): compute+store %.3f s (reading and computing %.3f s), bare "
                "inserts %.3f s, ratio %.2f; the first store of the month into a new file %.3f s (CPU %.3f s)\n",
                f.embeddedRun.cpuSeconds, f.embeddedCompute.cpuSeconds, f.embeddedBare.cpuSeconds,
                f.embeddedRun.cpuSeconds / f.embeddedBare.cpuSeconds, f.embeddedFirst.seconds,
                f.embeddedFirst.cpuSeconds);
    std::printf("Server on loopback, 10000 persons: compute+store %.3f s (of which reading and computing %.3f s; bare "
                "one-row inserts %.3f s), server/embedded %.2f (goal <= 2)\n",
                f.serverRun.seconds, f.serverCompute.seconds, f.serverBare.seconds,
                f.serverRun.seconds / f.embeddedRun.seconds);
    for (const auto& [persons, seconds] : scaling)
        std::printf("After 11 stored months: %d persons %.3f s, %.1f us per person\n", persons, seconds,
                    seconds * 1e6 / persons);
    bordro::testing::FirebirdServerEnvironment().TearDown();
    return 0;
}
