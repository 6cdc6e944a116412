// The archive window TFRMARSIV ("ÖNCEKİ DÖNEM BORDROLARI") on ten years of a 10,000-person
// institution, offscreen: what an officer waits for, from choosing to seeing.
//
//  (a) opening the window on the largest unit and July of the last year until it is shown (the
//      choices filled, the list read through reports::readArchiveList, the grid filled and painted);
//  (b) choosing another month of the unit until the new list is shown;
//  (c) the page "Yıllık Grafik" of every unit read again until the chart is drawn
//      (data::readYearTotals and the chart, as every change of a choice does while it is shown);
//  (d) once, for scale: the whole year of every unit in the list ("Tümü" as month and unit), and
//      once each the reads below the window: the unit-month's rows (data), its list (reports) and
//      the unit's person list, which the window reads only when the officer opens it.
//
// Each of (a)-(c) is the median of five rounds after one warming round; goals: (a) and (b) under
// 100 ms, (c) under 1 s, as the archive's reads. The database is the one bench_archive builds and
// keeps (run it first); it is copied to a temporary folder, so that a bench_archive running at the
// same time never shares the file. BORDRO_BENCH_CACHE and BORDRO_BENCH_PERSONS name it as there.
#include "app/archive/tfrmarsiv.h"
#include "app/archive/yearchart.h"
#include "app/shell/asker.h"
#include "data/archive.h"
#include "data/connection.h"
#include "data/firebirdenv.h"
#include "data/institution.h"
#include "data/session.h"
#include "reports/archive.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>

#include "archive_figures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace bordro;
using namespace bordro::bench;

namespace {

const int kYear = QDate::currentDate().year();  // the last year bench_archive stores
constexpr int kYears = 10;
constexpr int kMonth = 7;
constexpr int kRounds = 5;

// Messages of the window go nowhere; one would be a fault of the benchmark's data, so they are kept.
class SilentAsker final : public app::Asker {
public:
    void inform(QWidget*, const QString& text) override { messages << text; }
    void error(QWidget*, const QString& text, const QString&) override { messages << text; }
    bool confirm(QWidget*, const QString& text) override {
        messages << text;
        return false;
    }
    QStringList messages;
};

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir engine;
    qputenv("BORDRO_FIREBIRD_ROOT", (engine.path() + "/root").toUtf8());
    qputenv("BORDRO_FIREBIRD_LOCK", (engine.path() + "/lock").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    data::prepareEmbeddedEngine();
    const int persons = qEnvironmentVariableIsSet("BORDRO_BENCH_PERSONS")
                            ? qEnvironmentVariableIntValue("BORDRO_BENCH_PERSONS")
                            : 10000;
    const QString cached = QStringLiteral("%1/ARSIV-%2Y-%3-%4.GDB").arg(archiveCacheFolder()).arg(kYears).arg(persons).arg(kYear);
    if (!QFileInfo::exists(cached)) {
        std::fprintf(stderr, "%s is missing: run bench_archive first, it builds the database\n", qPrintable(cached));
        return 1;
    }
    QTemporaryDir copy;
    const QString file = copy.filePath("ARSIV.GDB");
    Stopwatch copying;
    if (!QFile::copy(cached, file)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(cached));
        return 1;
    }
    QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    std::printf("Copied %s (%.0f MB) in %.1f s\n", qPrintable(cached), QFileInfo(file).size() / (1024.0 * 1024.0),
                copying.seconds());

    {
        data::Database database("bench-archive-window");
        database.open(file, {});
        SilentAsker asker;
        app::WindowContext context;
        context.session = std::make_shared<data::Session>(database.db());
        context.asker = &asker;
        context.run.workingYear = QString::number(kYear);
        context.run.month = kMonth;
        context.run.halfYear = QStringLiteral("2");
        context.run.institution = data::readInstitution(*context.session);
        context.today = QDate(kYear, kMonth, 15);
        context.user = {QStringLiteral("TEVRA"), QStringLiteral("Bench")};

        // The largest unit of the month.
        int unit = 0, unitRows = -1;
        for (const data::ArchiveUnit& u : data::readArchiveUnits(*context.session, true)) {
            const int rows = data::readYearTotals(*context.session, {kYear, u'1', u.BKOD, {}})[kMonth - 1].persons;
            if (rows > unitRows) {
                unitRows = rows;
                unit = u.BKOD;
            }
        }

        measureFigure("OpenWindow/unit-month", 0.1, kRounds, [&] {
            app::TFRMARSIV window(context, unit);
            window.show();
            QApplication::processEvents();
            return int(window.list().rows.size());
        });

        app::TFRMARSIV window(context, unit);
        window.show();
        QApplication::processEvents();
        int month = kMonth;
        measureFigure("ChooseMonth/unit-month", 0.1, kRounds, [&] {
            month = month == kMonth ? kMonth - 1 : kMonth;
            window.chooseMonth(month);
            QApplication::processEvents();
            return int(window.list().rows.size());
        });
        bool everyUnit = false;
        measureFigure("ShowChart/every-unit", 1.0, kRounds, [&] {
            if (!everyUnit) {
                // Once, before the rounds: every unit, the chart's page on display.
                window.chooseUnit(0);
                window.pages()->setCurrentWidget(window.yearChart());
                QApplication::processEvents();
                everyUnit = true;
            }
            window.chartAgain();
            QApplication::processEvents();
            int shown = 0;
            for (const data::MonthTotals& m : window.yearChart()->totals()) shown += m.persons;
            return shown;
        });

        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();

        // Once, for scale: every month of every unit.
        window.pages()->setCurrentIndex(0);
        window.chooseUnit(0);
        Stopwatch whole;
        window.chooseMonth(0);
        QApplication::processEvents();
        const double wholeSeconds = whole.seconds();
        const std::size_t wholeRows = window.list().rows.size();

        std::printf("\nMedians of %d rounds after a warming round (wall clock; process CPU in brackets), year %d, "
                    "unit %d, month %d:\n",
                    kRounds, kYear, unit, kMonth);
        const char* counted[] = {"rows shown", "rows shown", "persons charted over the months"};
        for (std::size_t i = 0; i < figures().size(); ++i) {
            const Figure& f = figures()[i];
            std::printf("  %-24s %8.1f ms (CPU %6.1f ms), %6d %s; goal < %.0f ms: %s\n", f.name, f.timing.seconds * 1e3,
                        f.timing.cpuSeconds * 1e3, f.rows, counted[i], f.goalSeconds * 1e3,
                        f.timing.seconds < f.goalSeconds ? "met" : "MISSED");
        }
        std::printf("Once, every month of every unit listed: %.0f ms, %zu rows\n", wholeSeconds * 1e3, wholeRows);

        // Once each, for comparison: what the window waits for in the layers below it.
        const data::ArchiveFilter unitMonth{kYear, u'1', kMonth, unit, {}};
        Stopwatch rows;
        const std::size_t rowCount = data::readArchiveRows(*context.session, unitMonth).values.size();
        const double rowSeconds = rows.seconds();
        Stopwatch list;
        const std::size_t listCount = reports::readArchiveList(*context.session, unitMonth).rows.size();
        const double listSeconds = list.seconds();
        Stopwatch people;
        const std::size_t personCount = data::readArchivePersons(*context.session, unit).size();
        const double peopleSeconds = people.seconds();
        std::printf("Once each, the unit-month below the window: data::readArchiveRows %.0f ms (%zu rows), "
                    "reports::readArchiveList %.0f ms (%zu rows); the unit's person list "
                    "data::readArchivePersons %.0f ms (%zu persons; read when the list is first opened)\n",
                    rowSeconds * 1e3, rowCount, listSeconds * 1e3, listCount, peopleSeconds * 1e3, personCount);
        // The reports layer's share of the list: medians of kRounds reads of the rows alone and of
        // the list built on them (after one warming read each), on the same connection.
        const auto medianMs = [](const std::function<void()>& read) {
            read();
            std::vector<Timing> rounds;
            for (int round = 0; round < kRounds; ++round) {
                Stopwatch timer;
                read();
                rounds.push_back({timer.seconds(), timer.cpuSeconds()});
            }
            return median(rounds);
        };
        const Timing rowsMedian =
            medianMs([&] { benchmark::DoNotOptimize(data::readArchiveRows(*context.session, unitMonth).values.size()); });
        const Timing listMedian = medianMs(
            [&] { benchmark::DoNotOptimize(reports::readArchiveList(*context.session, unitMonth).rows.size()); });
        std::printf("Medians of %d reads of the unit-month: data::readArchiveRows %.0f ms (CPU %.0f ms), "
                    "reports::readArchiveList %.0f ms (CPU %.0f ms): the reports layer adds %.0f ms (CPU %.0f ms)\n",
                    kRounds, rowsMedian.seconds * 1e3, rowsMedian.cpuSeconds * 1e3, listMedian.seconds * 1e3,
                    listMedian.cpuSeconds * 1e3, (listMedian.seconds - rowsMedian.seconds) * 1e3,
                    (listMedian.cpuSeconds - rowsMedian.cpuSeconds) * 1e3);
        if (!asker.messages.isEmpty())
            std::printf("Messages of the window (none expected): %s\n", qPrintable(asker.messages.join(" | ")));
    }
    data::shutdownEmbeddedEngine();
    return 0;
}
