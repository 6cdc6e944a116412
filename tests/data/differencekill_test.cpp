// The month's difference payroll is stored whole or not at all, whatever happens to the storing
// process: `bordro difference --store` killed at random moments leaves either the previous
// complete set of kind-'2' rows or the new complete set, never a part of one or a mix of both.
#include "testsupport.h"

#include "data/differencepayroll.h"
#include "data/sampledata.h"
#include "data/sql.h"

#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace bordro;
using namespace bordro::data;
using namespace bordro::testing;

namespace {

const QString kYear = QString::number(QDate::currentDate().year());
constexpr int kMonth = 7;

// The month's kind-'2' rows as count and sums in kuruş, the archive rows counted too.
struct MonthSet {
    int rows = 0, archive = 0;
    qint64 gross = 0, deductions = 0, pay = 0;
    bool operator==(const MonthSet&) const = default;
};

MonthSet storedSet(const QSqlDatabase& db) {
    const QString where = QStringLiteral(" WHERE YIL=? AND AY=? AND TUR='2'");
    const QVariantList binds{kYear, kMonth};
    const auto sum = [&](const char* column) {
        return std::llround(
            scalar(db, QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM MEMMAAS").arg(column) + where, binds).toDouble() *
            100);
    };
    return {scalar(db, "SELECT COUNT(*) FROM MEMMAAS" + where, binds).toInt(),
            scalar(db, "SELECT COUNT(*) FROM MEMARSIV" + where, binds).toInt(), sum("GELTOP"), sum("KESTOP"),
            sum("MAAS")};
}

MonthSet computedSet(const QSqlDatabase& db, int differenceDays) {
    payroll::DifferenceOptions options;
    options.differenceDays = differenceDays;
    const DifferenceRun run =
        computeDifference(db, payroll::DifferenceForm::difference, {kYear.toInt(), QChar('2'), kMonth}, 0, options);
    MonthSet s;
    s.rows = s.archive = static_cast<int>(run.lines.size());
    for (const DifferenceLine& line : run.lines) {
        s.gross += std::llround(line.result.GELTOP.toDouble() * 100);
        s.deductions += std::llround(line.result.KESTOP.toDouble() * 100);
        s.pay += std::llround(line.result.MAAS.toDouble() * 100);
    }
    return s;
}

QStringList storeCommand(const QString& database, int differenceDays) {
    return {"difference", "--year", kYear, "--month", QString::number(kMonth), "--difference-days",
            QString::number(differenceDays), "--store", "--yes", "--db", database};
}

TEST(DifferenceStoreSafety, AKilledStoreLeavesThePreviousOrTheNewCompleteSet) {
    ScratchDir scratch;
    const QString file = scratch.path("FARKKILL.GDB");
    {
        auto db = openNewDatabase(file, "difference-kill-setup");
        fillSampleInstitution(db->db(), {kYear, 800, 11});
    }

    // How long the command takes here without storing and with it, so that the kills land mostly
    // while it stores: starting the program, reading and computing come first.
    const auto timed = [&](const QStringList& args) {
        QElapsedTimer timer;
        timer.start();
        QProcess p;
        p.start(bordroExecutable(), args);
        EXPECT_TRUE(p.waitForFinished(180000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return static_cast<int>(timer.elapsed());
    };
    QStringList computeOnly = storeCommand(file, 14);
    computeOnly.removeAll("--store");
    computeOnly.removeAll("--yes");
    const int computeRun = timed(computeOnly);
    int fullRun = timed(storeCommand(file, 14));
    ASSERT_FALSE(::testing::Test::HasFailure());

    int kills = 0, previous = 0, renewed = 0, finished = 0;
    for (int attempt = 1; kills < 6 && attempt <= 40; ++attempt) {
        // Every attempt stores other figures (difference days 1 to 29 in turn), so that a part or a
        // mix of two sets would show in the sums.
        const int days = 1 + attempt % 29;
        MonthSet before, expected;
        {
            Database db("difference-kill-check");
            db.open(file, {});
            before = storedSet(db.db());
            expected = computedSet(db.db(), days);
        }
        ASSERT_NE(before, expected);
        ASSERT_GT(expected.rows, 600);
        QProcess p;
        QElapsedTimer runTime;
        runTime.start();
        p.start(bordroExecutable(), storeCommand(file, days));
        ASSERT_TRUE(p.waitForStarted());
        // From a little before the store to a little after the run: a kill after the commit must
        // find the new set.
        const int earliest = std::min(computeRun * 9 / 10, fullRun / 2);
        const int delay = earliest + QRandomGenerator::global()->bounded(fullRun + fullRun / 4 - earliest + 1);
        const bool ended = p.waitForFinished(delay);
        if (ended) {
            fullRun = std::min(fullRun, static_cast<int>(runTime.elapsed()));
            ++finished;
        } else {
            p.kill();
            p.waitForFinished();
            ++kills;
        }
        Database db("difference-kill-check");
        db.open(file, {});
        const MonthSet after = storedSet(db.db());
        SCOPED_TRACE(QStringLiteral("attempt %1, killed after %2 ms").arg(attempt).arg(delay).toStdString());
        ASSERT_TRUE(after == before || after == expected)
            << "a part or a mix: " << after.rows << " rows, " << after.archive << " archive rows (before "
            << before.rows << ", new " << expected.rows << ")";
        if (ended) {
            EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
            EXPECT_EQ(after, expected);
        }
        (after == expected ? renewed : previous) += 1;
    }
    EXPECT_GE(kills, 6);
    std::printf("[ kill test ] %d kills (computing alone %d ms, computing and storing %d ms): previous set kept %d "
                "times, new set complete %d times; %d runs ended before their kill\n",
                kills, computeRun, fullRun, previous, renewed, finished);
}

}  // namespace
