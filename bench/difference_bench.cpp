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

namespace {

const int kYear = QDate::currentDate().year();
constexpr int kMonth = 7;  // the July difference: the second half-year's rates against the first's

// Wall-clock and process CPU seconds since start().
class Stopwatch {
public:
    Stopwatch() { start(); }
    void start() {
        wall_.start();
        cpu_ = processCpu();
    }
    double seconds() const { return wall_.nsecsElapsed() / 1e9; }
    double cpuSeconds() const { return processCpu() - cpu_; }

private:
    static double processCpu() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec + t.tv_nsec / 1e9;
    }
    QElapsedTimer wall_;
    double cpu_ = 0;
};

struct Timing {
    double seconds = 0, cpuSeconds = 0;
};

void check(const ISC_STATUS* status, const char* what) {
    if (status[0] == 1 && status[1]) {
        char text[512];
        const ISC_STATUS* p = status;
        fb_interpret(text, sizeof text, &p);
        throw std::runtime_error(std::string(what) + ": " + text);
    }
}

// One prepared insert through the client library's own interface, parameters bound from the same
// values the run stores.
class BareInsert {
public:
    BareInsert(isc_db_handle* db, isc_tr_handle* tr, const QString& sql) : db_(db), tr_(tr) {
        isc_dsql_allocate_statement(status_, db_, &stmt_);
        check(status_, "allocate");
        const QByteArray text = sql.toUtf8();
        isc_dsql_prepare(status_, tr_, &stmt_, 0, text.constData(), 3, nullptr);
        check(status_, "prepare");
        in_ = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(200)));
        in_->version = SQLDA_VERSION1;
        in_->sqln = 200;
        isc_dsql_describe_bind(status_, &stmt_, 1, in_);
        check(status_, "describe");
        buffers_.resize(in_->sqld);
        nulls_.resize(in_->sqld);
        for (int i = 0; i < in_->sqld; ++i) {
            XSQLVAR& v = in_->sqlvar[i];
            buffers_[i].resize(v.sqllen + sizeof(short));
            v.sqldata = buffers_[i].data();
            v.sqlind = &nulls_[i];
            v.sqltype |= 1;
        }
    }
    ~BareInsert() {
        isc_dsql_free_statement(status_, &stmt_, DSQL_drop);
        std::free(in_);
    }
    void exec(const QVariantList& values) {
        for (int i = 0; i < in_->sqld; ++i) {
            XSQLVAR& v = in_->sqlvar[i];
            const QVariant& value = values[i];
            nulls_[i] = value.isNull() ? -1 : 0;
            if (value.isNull()) continue;
            switch (v.sqltype & ~1) {
            case SQL_DOUBLE: *reinterpret_cast<double*>(v.sqldata) = value.toDouble(); break;
            case SQL_FLOAT: *reinterpret_cast<float*>(v.sqldata) = value.toFloat(); break;
            case SQL_SHORT: *reinterpret_cast<short*>(v.sqldata) = static_cast<short>(value.toInt()); break;
            case SQL_LONG: *reinterpret_cast<ISC_LONG*>(v.sqldata) = value.toInt(); break;
            case SQL_TYPE_DATE: {
                const QDate d = value.toDate();
                tm t{};
                t.tm_year = d.year() - 1900;
                t.tm_mon = d.month() - 1;
                t.tm_mday = d.day();
                isc_encode_sql_date(&t, reinterpret_cast<ISC_DATE*>(v.sqldata));
                break;
            }
            case SQL_VARYING: {
                const QByteArray bytes = value.toString().toUtf8().left(v.sqllen);
                const short length = static_cast<short>(bytes.size());
                std::memcpy(v.sqldata, &length, sizeof length);
                std::memcpy(v.sqldata + sizeof length, bytes.constData(), bytes.size());
                break;
            }
            default: nulls_[i] = -1;
            }
        }
        isc_dsql_execute(status_, tr_, &stmt_, 1, in_);
        check(status_, "insert");
    }

private:
    ISC_STATUS_ARRAY status_{};
    isc_db_handle* db_;
    isc_tr_handle* tr_;
    isc_stmt_handle stmt_ = 0;
    XSQLDA* in_ = nullptr;
    std::vector<std::vector<char>> buffers_;
    std::vector<short> nulls_;
};

// Inserts the run's rows one statement per row, in one transaction, as bare as the client allows.
Timing bareInsertSeconds(const QString& name, const DifferenceRun& run) {
    const QStringList& stored = differenceColumns(run.form);
    const QStringList& archive = differenceArchiveColumns();
    std::vector<QVariantList> storedRows, archiveRows;
    for (const DifferenceLine& line : run.lines) {
        storedRows.push_back(differenceValues(run, line));
        archiveRows.push_back(differenceArchiveValues(run, line));
    }
    QByteArray dpb;
    auto add = [&](char tag, const QByteArray& value) {
        dpb += tag;
        dpb += static_cast<char>(value.size());
        dpb += value;
    };
    dpb += static_cast<char>(isc_dpb_version1);
    add(isc_dpb_user_name, "SYSDBA");
    add(isc_dpb_lc_ctype, "UTF8");
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    const QByteArray path = name.toUtf8();
    isc_attach_database(status, 0, path.constData(), &db, static_cast<short>(dpb.size()), dpb.constData());
    check(status, "attach");
    Stopwatch timer;
    isc_start_transaction(status, &tr, 1, &db, 0, nullptr);
    check(status, "start");
    {
        BareInsert memmaas(&db, &tr, "INSERT INTO MEMMAAS (" + stored.join(',') + ") VALUES (" +
                                         QStringList(stored.size(), "?").join(',') + ")");
        BareInsert memarsiv(&db, &tr, "INSERT INTO MEMARSIV (" + archive.join(',') + ") VALUES (" +
                                          QStringList(archive.size(), "?").join(',') + ")");
        for (std::size_t i = 0; i < storedRows.size(); ++i) {
            memmaas.exec(storedRows[i]);
            memarsiv.exec(archiveRows[i]);
        }
    }
    isc_commit_transaction(status, &tr);
    check(status, "commit");
    const Timing timing{timer.seconds(), timer.cpuSeconds()};
    isc_detach_database(status, &db);
    return timing;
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

Timing median(std::vector<Timing> timings) {
    const auto middle = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::vector<double> wall, cpu;
    for (const Timing& t : timings) {
        wall.push_back(t.seconds);
        cpu.push_back(t.cpuSeconds);
    }
    return {middle(wall), middle(cpu)};
}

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
