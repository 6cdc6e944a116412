// The month is stored whole or not at all, whatever happens to the storing process: killed at
// random moments, it leaves either the previous complete month or the new complete month; two
// workstations storing the same unit and month at once through a server leave exactly one
// complete month, and the one that lost is told so.
#include "fbserver.h"
#include "testsupport.h"

#include "data/payrollinputs.h"
#include "data/payrollstore.h"
#include "data/sampledata.h"
#include "data/sql.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

using namespace bordro;
using namespace bordro::data;
using namespace bordro::testing;

namespace {

const QString kYear = QString::number(QDate::currentDate().year());
const int kMonth = QDate::currentDate().month();

// One MEMMAAS row as text, the same whether it comes from the database or from a computed run.
QString rowText(const QVariantList& values) {
    QStringList parts;
    for (const QVariant& v : values) parts << (v.isNull() ? QString() : v.toString().trimmed());
    return parts.join('|');
}

QStringList storedMonth(const QSqlDatabase& db, int unit = 0) {
    QSqlQuery q = execSql(db,
                          "SELECT " + storedColumns().join(',') + " FROM MEMMAAS WHERE YIL=? AND AY=? AND TUR='1'" +
                              (unit ? QStringLiteral(" AND BKOD=%1").arg(unit) : QString()),
                          {kYear, kMonth});
    QStringList rows;
    const int columns = q.record().count();
    while (q.next()) {
        QVariantList values;
        for (int i = 0; i < columns; ++i) values << q.value(i);
        rows << rowText(values);
    }
    rows.sort();
    return rows;
}

QStringList expectedMonth(const MonthRun& run) {
    QStringList rows;
    for (const RunLine& line : run.lines) rows << rowText(storedValues(run, line));
    rows.sort();
    return rows;
}

int archiveRows(const QSqlDatabase& db, int unit = 0) {
    return scalar(db,
                  "SELECT COUNT(*) FROM MEMARSIV WHERE YIL=? AND AY=? AND TUR='1'" +
                      (unit ? QStringLiteral(" AND BKOD=%1").arg(unit) : QString()),
                  {kYear, kMonth})
        .toInt();
}

class YesDialog : public StoreDialog {
public:
    bool ask(const QString&) override { return true; }
    void tell(const QString&) override {}
};

QStringList storeCommand(const QString& database, int unit = 0) {
    QStringList args{"run", "--year", kYear, "--month", QString::number(kMonth), "--store", "--yes", "--db", database};
    if (unit) args << "--unit" << QString::number(unit);
    return args;
}

TEST(StoreSafety, AKilledStoreLeavesThePreviousOrTheNewCompleteMonth) {
    ScratchDir scratch;
    const QString file = scratch.path("KILL.GDB");
    {
        auto db = openNewDatabase(file, "kill-setup");
        fillSampleInstitution(db->db(), {kYear, 400, 11});
        YesDialog yes;
        StoreRequest request;
        BORDROYAZ(db->db(), computeMonth(db->db(), {kYear, kMonth}, {0}), yes, request);
    }

    // How long a whole store takes here, to spread the kills over it.
    QElapsedTimer timer;
    timer.start();
    {
        QProcess p;
        p.start(bordroExecutable(), storeCommand(file));
        ASSERT_TRUE(p.waitForFinished(180000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    // A run that ends before its kill shortens the estimate, so that the kills keep landing inside
    // the runs however the machine's load changes.
    int fullRun = static_cast<int>(timer.elapsed());

    int kills = 0, previous = 0, renewed = 0, finished = 0;
    for (int attempt = 1; kills < 20 && attempt <= 100; ++attempt) {
        QStringList before, expected;
        {
            Database db("kill-check");
            db.open(file, {});
            // Every attempt stores different figures, so that a mix of two months would show.
            execSql(db.db(), "UPDATE MEMBORBIL SET MESAI=?", {attempt * 10.0});
            before = storedMonth(db.db());
            expected = expectedMonth(computeMonth(db.db(), {kYear, kMonth}, {0}));
            ASSERT_NE(before, expected);
        }
        QProcess p;
        QElapsedTimer runTime;
        runTime.start();
        p.start(bordroExecutable(), storeCommand(file));
        ASSERT_TRUE(p.waitForStarted());
        // Mostly inside the run, some just after it: a kill after the commit must find the new month.
        const int delay = QRandomGenerator::global()->bounded(fullRun + fullRun / 4 + 1);
        const bool ended = p.waitForFinished(delay);
        if (ended) fullRun = std::min(fullRun, static_cast<int>(runTime.elapsed()));
        if (!ended) {
            p.kill();
            p.waitForFinished();
            ++kills;
        } else {
            ++finished;
        }
        Database db("kill-check");
        db.open(file, {});
        const QStringList after = storedMonth(db.db());
        SCOPED_TRACE(QStringLiteral("attempt %1, killed after %2 ms").arg(attempt).arg(delay).toStdString());
        ASSERT_TRUE(after == before || after == expected) << "a mix of two months: " << after.size() << " rows";
        ASSERT_EQ(archiveRows(db.db()), after.size());
        (after == before ? previous : renewed) += 1;
    }
    EXPECT_GE(kills, 20);
    std::printf("[ kill test ] %d kills (whole store %d ms): previous month kept %d times, new month complete %d "
                "times; %d runs ended before their kill\n",
                kills, fullRun, previous, renewed, finished);
}

TEST(StoreSafety, TwoWorkstationsStoringTheSameMonthEndWithOneCompleteMonth) {
    FirebirdServer& server = FirebirdServerEnvironment::server();
    const QString folder = server.dataFolder() + "/eszamanli";
    QDir().mkpath(folder);
    const QString name = databaseName(server.address(), folder);
    createNewDatabase(name, server.password(), {QDate::currentDate(), {}});
    Database holder("concurrent-holder");
    holder.open(name, server.password());
    fillSampleInstitution(holder.db(), {kYear, 60, 5});
    const int unitCards =
        scalar(holder.db(), "SELECT COUNT(*) FROM MEMBORBIL WHERE BKOD=1 AND DURUM<>'H'").toInt();

    // The test holds the unit's lock while both workstations compute and reach their store, so
    // that both are surely storing at the same time when it lets go.
    ASSERT_TRUE(holder.db().transaction());
    execSql(holder.db(), "UPDATE BIRIM SET BKOD=BKOD WHERE TUR='M' AND BKOD=1");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("BORDRO_DB_PASSWORD", server.password());
    QProcess first, second;
    for (QProcess* p : {&first, &second}) {
        p->setProcessEnvironment(env);
        p->start(bordroExecutable(), storeCommand(name, 1));
        ASSERT_TRUE(p->waitForStarted());
    }
    // Let go once both wait on the lock (statements of other connections still running on it).
    Database watch("concurrent-watch");
    watch.open(name, server.password());
    QElapsedTimer waited;
    waited.start();
    int waiting = 0;
    while (waiting < 2 && waited.elapsed() < 120000) {
        QThread::msleep(100);
        waiting = scalar(watch.db(),
                         "SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE=1 AND "
                         "MON$SQL_TEXT STARTING WITH 'UPDATE BIRIM' AND MON$ATTACHMENT_ID<>CURRENT_CONNECTION")
                      .toInt();
    }
    EXPECT_EQ(waiting, 2) << "both workstations reached the store";
    holder.db().rollback();
    ASSERT_TRUE(first.waitForFinished(120000));
    ASSERT_TRUE(second.waitForFinished(120000));

    const int codes[] = {first.exitCode(), second.exitCode()};
    const QString errors[] = {QString::fromUtf8(first.readAllStandardError()), QString::fromUtf8(second.readAllStandardError())};
    EXPECT_EQ(std::count(std::begin(codes), std::end(codes), 0), 1) << errors[0].toStdString() << errors[1].toStdString();
    const int loser = codes[0] == 0 ? 1 : 0;
    EXPECT_EQ(codes[loser], 1);
    EXPECT_TRUE(errors[loser].contains("DİKKAT! Bu ayın bordrosu aynı anda başka bir iş istasyonunda kaydedildi; bu kayıt "
                                       "yapılmadı. Kaydedilen bordroyu kontrol ediniz."))
        << errors[loser].toStdString();

    EXPECT_EQ(storedMonth(holder.db(), 1).size(), unitCards);
    EXPECT_EQ(scalar(holder.db(),
                     "SELECT COUNT(DISTINCT PKAYNO) FROM MEMMAAS WHERE BKOD=1 AND AY=? AND YIL=? AND TUR='1'",
                     {kMonth, kYear})
                  .toInt(),
              unitCards);
    EXPECT_EQ(archiveRows(holder.db(), 1), unitCards);
}

}  // namespace
