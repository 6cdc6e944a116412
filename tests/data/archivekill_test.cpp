// A stored month is deleted whole or not at all, whatever happens to the deleting process: killed
// at random moments during the deletion, it leaves either the whole month in all three tables
// (MEMMAAS, MEMARSIV, EMKES) without an audit row, or none of it with its audit row; the
// neighbouring months and units stay as they were either way.
#include "testsupport.h"

#include "data/sql.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace bordro;
using namespace bordro::data;
using namespace bordro::testing;

namespace {

constexpr int kMonthRows = 20000;  // rows of the deleted month in each table
constexpr int kNeighbourRows = 100;

// What the deletion may touch, counted.
struct MonthState {
    int payroll = 0, snapshot = 0, pension = 0;  // the month's rows
    int neighbours = 0;                          // other months' and units' rows, all three tables
    int audit = 0;                               // the month's audit rows
    bool operator==(const MonthState&) const = default;
};

MonthState stateOf(const QSqlDatabase& db) {
    const auto count = [&](const char* sql) { return scalar(db, QString::fromUtf8(sql)).toInt(); };
    MonthState s;
    s.payroll = count("SELECT COUNT(*) FROM MEMMAAS WHERE YIL='2024' AND AY=3 AND TUR='1' AND BKOD=1");
    s.snapshot = count("SELECT COUNT(*) FROM MEMARSIV WHERE YIL='2024' AND AY=3 AND TUR='1' AND BKOD=1");
    s.pension = count("SELECT COUNT(*) FROM EMKES WHERE YIL='2024' AND AY=3 AND TUR='1' AND BKOD=1");
    s.neighbours = count("SELECT COUNT(*) FROM MEMMAAS WHERE NOT (YIL='2024' AND AY=3 AND TUR='1' AND BKOD=1)") +
                   count("SELECT COUNT(*) FROM MEMARSIV WHERE NOT (YIL='2024' AND AY=3 AND TUR='1' AND BKOD=1)") +
                   count("SELECT COUNT(*) FROM EMKES WHERE NOT (YIL='2024' AND AY=3 AND TUR='1' AND BKOD=1)");
    s.audit = count("SELECT COUNT(*) FROM IZLEM WHERE BOLUM='ARŞİV' AND ACIK STARTING WITH 'YIL:2024 AY:3 TUR:1 Birim Kodu:1 '");
    return s;
}

// The month's rows in the three tables (kMonthRows persons), numbers from a table of 0..199 crossed
// with itself: one statement per table instead of one per row.
void fillMonth(const QSqlDatabase& db, int month, int unit, int rows) {
    const QString numbers = QStringLiteral("SELECT A.N * 100 + B.N + 1 AS P FROM SAYI A CROSS JOIN SAYI B WHERE B.N < 100 "
                                           "AND A.N * 100 + B.N < ?");
    execSql(db,
            "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR,VERMAT,GELTOP,KESTOP,MAAS) "
            "SELECT P, ?, P, '2024', ?, '1', 1000, 5000, 1000, 4000 FROM (" + numbers + ")",
            {unit, month, rows});
    execSql(db,
            "INSERT INTO MEMARSIV (PKAYNO,BKOD,PKOD,YIL,AY,TUR,DER,KAD,ADI,SOYADI,EMSN) "
            "SELECT P, ?, P, '2024', ?, '1', 1, 4, 'AD', 'SOYAD', 'E' FROM (" + numbers + ")",
            {unit, month, rows});
    execSql(db,
            "INSERT INTO EMKES (PKAYNO,BKOD,TUR,YIL,AY,MEM,DEV) "
            "SELECT P, ?, '1', '2024', ?, 10, 20 FROM (" + numbers + ")",
            {unit, month, rows});
}

TEST(ArchiveDeleteSafety, AKilledDeletionLeavesTheMonthWholeOrDeletedWithItsTrace) {
    ScratchDir scratch;
    const QString file = scratch.path("ARSIVKILL.GDB");
    MonthState filled;
    {
        auto db = openNewDatabase(file, "archive-kill-setup");
        execSql(db->db(), "CREATE TABLE SAYI (N INTEGER)");
        for (int n = 0; n < 200; ++n) execSql(db->db(), "INSERT INTO SAYI (N) VALUES (?)", {n});
        fillMonth(db->db(), 3, 1, kMonthRows);
        fillMonth(db->db(), 2, 1, kNeighbourRows);  // the month before
        fillMonth(db->db(), 4, 1, kNeighbourRows);  // the month after
        fillMonth(db->db(), 3, 2, kNeighbourRows);  // another unit's month
        filled = stateOf(db->db());
    }
    ASSERT_EQ(filled, (MonthState{kMonthRows, kMonthRows, kMonthRows, 9 * kNeighbourRows, 0}));

    const QStringList deleteMarch{file, "2024", "1", "3", "1"};
    const auto run = [&](const QStringList& args) {
        QElapsedTimer timer;
        timer.start();
        QProcess p;
        p.start(QStringLiteral(BORDRO_ARCHIVE_DELETE_CHILD), args);
        EXPECT_TRUE(p.waitForFinished(180000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return static_cast<int>(timer.elapsed());
    };
    // How long the process takes to open the database (a month without rows), and to delete the
    // month: the kills land mostly during the deletion.
    const int opening = run({file, "2024", "1", "7", "1"});
    int fullRun = run(deleteMarch);
    ASSERT_FALSE(::testing::Test::HasFailure());
    int audits = 1;
    {
        Database db("archive-kill-check");
        db.open(file, {});
        ASSERT_EQ(stateOf(db.db()), (MonthState{0, 0, 0, 9 * kNeighbourRows, audits}));
    }

    int kills = 0, kept = 0, deleted = 0, finished = 0;
    bool refill = true;
    for (int attempt = 1; kills < 8 && attempt <= 40; ++attempt) {
        if (refill) {
            Database db("archive-kill-check");
            db.open(file, {});
            fillMonth(db.db(), 3, 1, kMonthRows);
            ASSERT_EQ(stateOf(db.db()), (MonthState{kMonthRows, kMonthRows, kMonthRows, 9 * kNeighbourRows, audits}));
        }
        QProcess p;
        QElapsedTimer runTime;
        runTime.start();
        p.start(QStringLiteral(BORDRO_ARCHIVE_DELETE_CHILD), deleteMarch);
        ASSERT_TRUE(p.waitForStarted());
        // From about when the database is open to a little after the whole run: a kill after the
        // commit must find the month deleted with its audit row.
        const int earliest = std::min(opening * 9 / 10, fullRun / 2);
        const int delay = earliest + QRandomGenerator::global()->bounded(fullRun + fullRun / 4 - earliest + 1);
        const bool ended = p.waitForFinished(delay);
        if (ended) {
            fullRun = std::min(fullRun, static_cast<int>(runTime.elapsed()));
            ++finished;
            EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        } else {
            p.kill();  // SIGKILL
            p.waitForFinished();
            ++kills;
        }
        Database db("archive-kill-check");
        db.open(file, {});
        const MonthState after = stateOf(db.db());
        SCOPED_TRACE(QStringLiteral("attempt %1, killed after %2 ms").arg(attempt).arg(delay).toStdString());
        const MonthState whole{kMonthRows, kMonthRows, kMonthRows, 9 * kNeighbourRows, audits};
        const MonthState gone{0, 0, 0, 9 * kNeighbourRows, audits + 1};
        ASSERT_TRUE(after == whole || after == gone)
            << "a part of the month: " << after.payroll << " payroll, " << after.snapshot << " snapshot, " << after.pension
            << " pension rows, " << after.audit << " audit rows (before " << audits << "), " << after.neighbours
            << " neighbouring rows";
        if (ended) {
            EXPECT_EQ(after, gone);
        }
        refill = after == gone;
        if (refill) {
            ++audits;
            ++deleted;
        } else {
            ++kept;
        }
    }
    EXPECT_GE(kills, 8);
    std::printf("[ kill test ] %d kills (opening %d ms, opening and deleting %d rows %d ms): month kept whole %d times, "
                "deleted with its audit row %d times; %d runs ended before their kill\n",
                kills, opening, 3 * kMonthRows, fullRun, kept, deleted, finished);
}

}  // namespace
