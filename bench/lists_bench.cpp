// The payroll lists over a year of a 10,000-person institution: the read of a list (readPayrollList)
// for one month and for the whole year ("TÜMÜ"), of the lists that read the stored rows without the
// cards: the pension list, the bank list with "Fark Ekle" and the tax list.
//
// The database is built before anything is timed: the sample institution with 10,000 persons, the
// month computed by the payroll engine, its rows inserted bare for every month of the year
// (MEMMAAS kind '1' and MEMARSIV) and the July difference payroll stored (kind '2', read by
// "Fark Ekle"). Each figure is the median of three reads on the same connection after one read
// that warms the engine's page cache.
//
// Prints the figure it is judged by: the time per listed row of the one-month list and of the
// whole-year list (ten to twelve times the rows) and their ratio; linear time is a ratio of at
// most 1.5 (1.00 = exactly linear). Also prints the plan of every statement the lists ran.
// BORDRO_BENCH_PERSONS changes the size (default 10000).
#include "data/connection.h"
#include "data/differencepayroll.h"
#include "data/firebirdenv.h"
#include "data/payrollinputs.h"
#include "data/payrolllists.h"
#include "data/payrollstore.h"
#include "data/queryplan.h"
#include "data/sampledata.h"
#include "data/schema.h"
#include "data/sql.h"
#include "reports/payrolllistreports.h"
#include "reports/report.h"

#include <QFile>
#include <QGuiApplication>
#include <QDate>
#include <QTemporaryDir>

#include "bare_insert.h"

#include <benchmark/benchmark.h>
#include <ibase.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace bordro;
using namespace bordro::data;
using namespace bordro::bench;

namespace {

const int kYear = QDate::currentDate().year();
constexpr int kMonth = 7;  // the one-month lists: July, the month of the stored difference payroll
constexpr int kRounds = 3;

QString listDatabase;
int storedRows = 0;      // kind-'1' MEMMAAS rows of the year
int differenceRows = 0;  // kind-'2' rows of July

// The year's stored rows: the month computed once for the first half-year and once for the second
// (their rates differ), inserted bare for every month with AY set to the month, through an
// attachment of their own after the computing connection is closed.
void fillYear() {
    MonthRun first, second;
    {
        Database compute("bench-lists-compute");
        compute.open(listDatabase, {});
        first = computeMonth(compute.db(), {QString::number(kYear), 1}, {0});
        second = computeMonth(compute.db(), {QString::number(kYear), kMonth}, {0});
    }
    const int storedMonth = static_cast<int>(storedColumns().indexOf(QStringLiteral("AY")));
    const int archiveMonth = static_cast<int>(archiveColumns().indexOf(QStringLiteral("AY")));
    if (storedMonth < 0 || archiveMonth < 0) throw std::runtime_error("no AY column among the stored columns");
    // One transaction a month, as the months are stored, and only one month's values in memory.
    for (int month = 1; month <= 12; ++month) {
        const MonthRun& run = month < kMonth ? first : second;
        PayrollRows rows{storedColumns(), archiveColumns(), {}, {}};
        for (const RunLine& line : run.lines) {
            QVariantList stored = storedValues(run, line);
            QVariantList archive = archiveValues(run, line);
            stored[storedMonth] = month;
            archive[archiveMonth] = month;
            rows.stored.push_back(std::move(stored));
            rows.archive.push_back(std::move(archive));
        }
        storedRows += static_cast<int>(rows.stored.size());
        bareInsertSeconds(listDatabase, {}, rows);
    }
}

// The July difference payroll of every unit, computed and stored as the program stores it.
void storeJulyDifference() {
    Database difference("bench-lists-difference");
    difference.open(listDatabase, {});
    const auto& db = difference.db();
    payroll::DifferenceOptions options;
    options.pension = true;
    options.insurance = true;
    const DifferenceRun run =
        computeDifference(db, payroll::DifferenceForm::difference, {kYear, QChar('2'), kMonth}, 0, options);
    storeDifference(db, run, DifferenceStoreRequest{});
    differenceRows = static_cast<int>(run.lines.size());
}

void buildDatabase(int persons) {
    createNewDatabase(listDatabase, {}, {QDate(kYear, 12, 20), QStringLiteral("sifre")});
    {
        Database fill("bench-lists-sample");
        fill.open(listDatabase, {});
        fillSampleInstitution(fill.db(), {QString::number(kYear), persons, 42});
    }
    fillYear();
    storeJulyDifference();
}

struct Measured {
    Timing read, pdf;
    int rows = 0;
    double pdfMegabytes = 0;
};
// By list and period (0: the whole year, else the month).
std::map<std::pair<PayrollList, int>, Measured> measured;
std::unique_ptr<Database> connection;

ListFilter filterOf(PayrollList list, int month) {
    ListFilter filter;
    filter.year = kYear;
    if (month) filter.month = month;
    filter.withDifferences = list == PayrollList::bank;
    return filter;
}

void BM_ReadList(benchmark::State& state, PayrollList list, int month) {
    const ListFilter filter = filterOf(list, month);
    Measured& m = measured[{list, month}];
    for (auto _ : state) {
        benchmark::DoNotOptimize(readPayrollList(connection->db(), list, filter).rows.size());  // warms the cache
        std::vector<Timing> reads;
        for (int round = 0; round < kRounds; ++round) {
            Stopwatch timer;
            const ListTable table = readPayrollList(connection->db(), list, filter);
            reads.push_back({timer.seconds(), timer.cpuSeconds()});
            m.rows = static_cast<int>(table.rows.size());
        }
        m.read = median(reads);
        state.SetIterationTime(m.read.seconds);
    }
    state.counters["rows"] = m.rows;
    state.counters["us_per_row"] = m.rows ? m.read.seconds * 1e6 / m.rows : 0;
}

// The list's report written to PDF from a table read once: the report and the file, not the read.
QTemporaryDir* pdfFolder = nullptr;
void BM_ListToPdf(benchmark::State& state, PayrollList list, int month) {
    const ListFilter filter = filterOf(list, month);
    const ListTable table = readPayrollList(connection->db(), list, filter);
    const ListHeader header = readListHeader(connection->db(), list, filter);
    const QString file = pdfFolder->filePath(QStringLiteral("%1-%2.pdf").arg(commandNameOf(list)).arg(month));
    Measured& m = measured[{list, month}];
    for (auto _ : state) {
        std::vector<Timing> writes;
        for (int round = 0; round < kRounds; ++round) {
            Stopwatch timer;
            reports::writePdf(reports::PayrollListReport(table, header), file);
            writes.push_back({timer.seconds(), timer.cpuSeconds()});
        }
        m.pdf = median(writes);
        state.SetIterationTime(m.pdf.seconds);
    }
    m.rows = static_cast<int>(table.rows.size());
    m.pdfMegabytes = double(QFile(file).size()) / (1024.0 * 1024.0);
    state.counters["rows"] = m.rows;
    state.counters["us_per_row"] = m.rows ? m.pdf.seconds * 1e6 / m.rows : 0;
    state.counters["pdf_MB"] = m.pdfMegabytes;
}

// The process's peak resident memory in MB (VmHWM).
double peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').constFirst().toDouble() / 1024.0;
    return 0;
}

const PayrollList kMeasured[] = {PayrollList::pension, PayrollList::bank, PayrollList::tax};

QString nameOf(PayrollList list) {
    return commandNameOf(list) + (list == PayrollList::bank ? QStringLiteral(" (Fark Ekle)") : QString());
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir engine;
    qputenv("BORDRO_FIREBIRD_ROOT", (engine.path() + "/root").toUtf8());
    qputenv("BORDRO_FIREBIRD_LOCK", (engine.path() + "/lock").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    pdfFolder = &dir;
    listDatabase = dir.filePath("LISTE.GDB");
    prepareEmbeddedEngine();
    const int persons = qEnvironmentVariableIsSet("BORDRO_BENCH_PERSONS")
                            ? qEnvironmentVariableIntValue("BORDRO_BENCH_PERSONS")
                            : 10000;

    Stopwatch fill;
    buildDatabase(persons);
    std::printf("Filled in %.1f s: %d persons, %d stored rows of kind '1' (12 months), %d difference rows of July\n",
                fill.seconds(), persons, storedRows, differenceRows);

    connection = std::make_unique<Database>("bench-lists");
    connection->open(listDatabase, {});
    for (const char* what : {"ReadList", "ListToPdf"}) {
        for (const PayrollList list : kMeasured) {
            for (const int month : {kMonth, 0}) {
                const std::string name = QStringLiteral("%1/%2/%3")
                                             .arg(QLatin1String(what), commandNameOf(list),
                                                  month ? QStringLiteral("month") : QStringLiteral("year"))
                                             .toStdString();
                benchmark::RegisterBenchmark(name.c_str(), std::strcmp(what, "ReadList") == 0 ? BM_ReadList : BM_ListToPdf,
                                             list, month)
                    ->Iterations(1)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    {
        // Warm-up: the font database and the glyph caches are loaded once per process, not per report.
        ListTable table = readPayrollList(connection->db(), PayrollList::tax, filterOf(PayrollList::tax, kMonth));
        table.rows.resize(std::min<std::size_t>(table.rows.size(), 50));
        reports::writePdf(reports::PayrollListReport(table, readListHeader(connection->db(), PayrollList::tax,
                                                                           filterOf(PayrollList::tax, kMonth))),
                          dir.filePath("warm.pdf"));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nMedians of %d rounds (the reads after a warming read); wall-clock time per listed row, one month "
                "(July) against the whole year (TÜMÜ), every unit; linear time: ratio <= 1.5 (1.00 = linear). The "
                "ratio of the process CPU time (all threads) does not grow while other work holds the processor.\n",
                kRounds);
    for (const PayrollList list : kMeasured) {
        const Measured& m = measured[{list, kMonth}];
        const Measured& y = measured[{list, 0}];
        if (!m.rows || !y.rows) {
            std::printf("%-18s no rows listed (month %d, year %d)\n", qPrintable(nameOf(list)), m.rows, y.rows);
            continue;
        }
        const auto line = [&](const char* what, const Timing& month, const Timing& year) {
            if (month.seconds <= 0 || year.seconds <= 0) return;
            const double perRowMonth = month.seconds * 1e6 / m.rows, perRowYear = year.seconds * 1e6 / y.rows;
            const double cpuRatio = (year.cpuSeconds / y.rows) / (month.cpuSeconds / m.rows);
            std::printf("%-18s %-5s %6d rows %7.3f s = %6.2f us/row; %7d rows %7.3f s = %6.2f us/row; ratio %.2f "
                        "(CPU time: %.2f)\n",
                        qPrintable(nameOf(list)), what, m.rows, month.seconds, perRowMonth, y.rows, year.seconds,
                        perRowYear, perRowYear / perRowMonth, cpuRatio);
        };
        line("read", m.read, y.read);
        line("PDF", m.pdf, y.pdf);
        if (y.pdfMegabytes > 0) std::printf("%-18s PDF files %.1f MB and %.1f MB\n", "", m.pdfMegabytes, y.pdfMegabytes);
    }
    std::printf("Peak memory of the process (VmHWM, the fill included): %.1f MB\n", peakMegabytes());
    std::printf("\nPlans of the statements the lists ran:\n");
    for (const PayrollList list : kMeasured) {
        for (const int month : {kMonth, 0}) {
            for (const QString& sql : payrollListStatements(list, filterOf(list, month)))
                std::printf("  %s, %s: %s\n", qPrintable(nameOf(list)), month ? "one month" : "year",
                            qPrintable(statementPlan(connection->db(), sql).simplified()));
        }
    }
    connection.reset();
    return 0;
}
