// The monthly payroll window (TFRMMBOR) on 10,000 persons in one scope ("Tümü"), on the offscreen
// platform: (a) reading and computing the scope through the same data and engine call the window
// makes (data::computeMonth), (b) opening the window on it until its grids are filled and the
// window is shown (its first page, "Bordro Bilgileri", laid out and painted; the result grid's
// columns are fitted when its page first shows).
//
// Prints the figures it is judged by: the ratio (b)/(a) of the medians of five rounds (goal at
// most 1.3; the processor-time ratio is printed beside it, as the wall clock moves with the
// machine's load), and the heap the window adds beyond the computed month (goal at most 30 MB):
// the bytes in use (glibc's mallinfo2, every arena and mapped block) after opening the window
// minus before, less the bytes one computed month holds, both measured in this run after a
// warm-up window. The window's bytes include its card editor and buttons, so the figure is an
// upper bound of what the grids add. (Under AddressSanitizer mallinfo2 reports nothing; the
// memory figure then reads 0 and only the resident-set change means something.)
//
// BORDRO_BENCH_PERSONS changes the number of persons (default 10000).
#include "app/payroll/tfrmmbor.h"
#include "app/shell/asker.h"
#include "data/connection.h"
#include "data/firebirdenv.h"
#include "data/institution.h"
#include "data/payrollinputs.h"
#include "data/sampledata.h"
#include "data/schema.h"
#include "data/session.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bordro;

const QString kYear = QString::number(QDate::currentDate().year());
const int kMonth = QDate::currentDate().month();
constexpr int kRounds = 5;

// Messages of the window go nowhere; a question would be a fault of the benchmark's data.
class SilentAsker final : public app::Asker {
public:
    void inform(QWidget*, const QString& text) override { messages.push_back(text); }
    void error(QWidget*, const QString& text, const QString&) override { messages.push_back(text); }
    bool confirm(QWidget*, const QString& text) override {
        messages.push_back(text);
        return false;
    }
    std::vector<QString> messages;
};

// The heap in use: small blocks of every arena and the blocks mapped on their own.
double heapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
}

// The processor time of the process (every thread), in seconds.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The resident set of the process (VmRSS), in bytes.
double residentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
    return 0;
}

struct Fixture {
    std::unique_ptr<data::Database> database;
    std::shared_ptr<data::Session> session;
    SilentAsker asker;
    int persons = 10000;

    app::WindowContext context() {
        app::WindowContext c;
        c.session = session;
        c.asker = &asker;
        c.run.workingYear = kYear;
        c.run.month = kMonth;
        c.run.halfYear = QString(QChar(halfYearOf(kMonth)));
        c.run.institution = data::readInstitution(*session);
        c.run.institution.MBKOD = 0;  // "Tümü": every regular unit
        c.user = {QStringLiteral("TEVRA"), QStringLiteral("Bench")};
        return c;
    }
};
Fixture* fixture = nullptr;

data::MonthRun readAndCompute() { return data::computeMonth(*fixture->session, {kYear, kMonth}, {0}); }

// Opens the window on "Tümü" and shows it: the grids are filled by the constructor's refresh and
// laid out and painted by the events of showing it.
std::unique_ptr<app::TFRMMBOR> openWindow() {
    auto window = std::make_unique<app::TFRMMBOR>(fixture->context());
    window->show();
    QApplication::processEvents();
    return window;
}

std::vector<double> computeSeconds, windowSeconds, computeCpu, windowCpu;
std::size_t listed = 0, shownRows = 0;

void BM_ReadAndCompute(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer timer;
        const double cpu = cpuSeconds();
        timer.start();
        data::MonthRun run = readAndCompute();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        computeCpu.push_back(cpuSeconds() - cpu);
        state.SetIterationTime(seconds);
        computeSeconds.push_back(seconds);
        listed = run.lines.size();
        benchmark::DoNotOptimize(run);
    }
    state.counters["persons"] = double(listed);
}

void BM_OpenWindow(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer timer;
        const double cpu = cpuSeconds();
        timer.start();
        std::unique_ptr<app::TFRMMBOR> window = openWindow();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        windowCpu.push_back(cpuSeconds() - cpu);
        state.SetIterationTime(seconds);
        windowSeconds.push_back(seconds);
        shownRows = std::size_t(window->grid()->model()->rowCount());
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(shownRows);
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir engine;
    qputenv("BORDRO_FIREBIRD_ROOT", (engine.path() + "/root").toUtf8());
    qputenv("BORDRO_FIREBIRD_LOCK", (engine.path() + "/lock").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    data::prepareEmbeddedEngine();

    Fixture f;
    fixture = &f;
    if (qEnvironmentVariableIsSet("BORDRO_BENCH_PERSONS")) f.persons = qEnvironmentVariableIntValue("BORDRO_BENCH_PERSONS");
    QTemporaryDir dir;
    const QString name = dir.filePath("PERSONEL.GDB");
    const QString password = QStringLiteral("sifre");
    QElapsedTimer build;
    build.start();
    data::createNewDatabase(name, password, {QDate::currentDate(), password});
    {
        // Filled through a connection of its own; the window then opens the database anew, as an
        // officer does on an existing database.
        data::Database fill(QStringLiteral("bench-fill"));
        fill.open(name, password);
        data::fillSampleInstitution(fill.db(), {kYear, f.persons, 42});
    }
    f.database = std::make_unique<data::Database>(QStringLiteral("bench"));
    f.database->open(name, password);
    f.session = std::make_shared<data::Session>(f.database->db());
    std::printf("Database of %d persons built in %.1f s\n", f.persons, double(build.elapsed()) / 1000.0);

    // Warm-up: the engine's page cache, the code lists, the fonts and the style are loaded once per
    // process, not per opening.
    { const data::MonthRun warm = readAndCompute(); }
    { const auto warm = openWindow(); }
    QApplication::processEvents();

    // The heap of one computed month, then of one opened window, in this run.
    double monthBytes = 0, windowBytes = 0, windowResident = 0;
    {
        const double before = heapBytes();
        const data::MonthRun run = readAndCompute();
        monthBytes = heapBytes() - before;
    }
    {
        QApplication::processEvents();
        const double before = heapBytes();
        const double residentBefore = residentBytes();
        const auto window = openWindow();
        windowBytes = heapBytes() - before;
        windowResident = residentBytes() - residentBefore;
    }
    QApplication::processEvents();

    benchmark::RegisterBenchmark("PayrollWindow/readAndCompute", BM_ReadAndCompute)
        ->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PayrollWindow/openWindow", BM_OpenWindow)
        ->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double a = median(computeSeconds), b = median(windowSeconds);
    constexpr double MB = 1024.0 * 1024.0;
    std::printf("\nMedians of %zu rounds, %zu persons listed, %zu rows in the grid.\n", windowSeconds.size(), listed,
                shownRows);
    std::printf("(a) reading and computing the scope: %.3f s\n", a);
    std::printf("(b) opening the window until the grids are filled: %.3f s\n", b);
    std::printf("ratio (b)/(a): %.2f (goal <= 1.3)\n", a > 0 ? b / a : 0.0);
    const double aCpu = median(computeCpu), bCpu = median(windowCpu);
    std::printf("processor time: (a) %.3f s, (b) %.3f s, ratio %.2f (the wall-clock ratio above is the figure; "
                "this one does not move with the machine's load)\n",
                aCpu, bCpu, aCpu > 0 ? bCpu / aCpu : 0.0);
    std::printf("heap of the computed month: %.1f MB; heap of the opened window: %.1f MB (resident set change %.1f MB)\n",
                monthBytes / MB, windowBytes / MB, windowResident / MB);
    std::printf("memory the window adds beyond the computed month: %.1f MB (goal <= 30 MB)\n",
                (windowBytes - monthBytes) / MB);
    if (!f.asker.messages.empty())
        std::printf("messages of the window: %s\n", f.asker.messages.front().toUtf8().constData());
    return 0;
}
