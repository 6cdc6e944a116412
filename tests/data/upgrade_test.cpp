// The schema version check and the upgrade chain, from several starting versions.
#include "testsupport.h"

#include "data/dataerror.h"
#include "data/password.h"
#include "data/sql.h"
#include "data/users.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace bordro;
using namespace bordro::testing;
using data::UpgradeOutcome;

namespace {

// The cases pin the accepted shape exactly: two digits, a point and three digits, read as major
// times 1000 plus minor, so "18.010" gives 18*1000+10 = 18010 and "00.000" gives 0. A missing
// point, a comma, a letter, a fourth minor digit, a leading space or a minus sign all give no
// value, and so does the empty string.
TEST(SchemaVersion, ParsesTwoDigitsPointThreeDigits) {
    struct Case {
        const char* text;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"23.001", 23001}, {"18.010", 18010}, {"00.000", 0},   {"", std::nullopt},
        {"23001", std::nullopt}, {"23,001", std::nullopt}, {"2x.001", std::nullopt},
        {"23.0011", std::nullopt}, {" 23.01", std::nullopt}, {"-3.001", std::nullopt},
    };
    // The input text is streamed into the failure message, so a failing case names the string that
    // broke it.
    for (const Case& c : cases) EXPECT_EQ(data::parseSchemaVersion(c.text), c.expected) << c.text;
    // Formatting is the inverse of parsing: 18007 splits into 18 and 7, and the minor part is
    // padded to three digits, giving "18.007".
    EXPECT_EQ(data::formatSchemaVersion(18007), "18.007");
    EXPECT_EQ(data::formatSchemaVersion(23001), "23.001");
}

TEST(SchemaVersion, ChainIsAscendingAndEndsAtTheProgramsVersion) {
    // Starting at the base version makes the first step's version compare against it. Each later
    // step must be strictly above the one before, so a duplicate or out-of-order version fails.
    // The version left at the end must be the program's own.
    int previous = data::kBaseSchemaVersion;
    for (const data::UpgradeStep& step : data::upgradeSteps()) {
        EXPECT_GT(step.version, previous);
        previous = step.version;
    }
    EXPECT_EQ(previous, data::kProgramSchemaVersion);
}

// Each test gets its own ScratchDir, so the database files of one test never meet those of
// another.
class Upgrade : public ::testing::Test {
protected:
    // A database of schema version `version`, made from the base by the chain itself.
    std::unique_ptr<data::Database> databaseAt(int version) {
        // Each version gets its own file and its own connection name, so several databases can be
        // open in one test without sharing a name.
        auto db = openBaseDatabase(scratch.path(QStringLiteral("V%1.GDB").arg(version)),
                                   QStringLiteral("upgrade-%1").arg(version));
        // The base needs no step. Any higher version is reached by running the real chain up to
        // it, so a test database holds exactly what the chain produces. The empty callback means
        // nothing is shown.
        if (version > data::kBaseSchemaVersion) {
            const auto report = data::upgradeTo(db->db(), fixedContext(), version, {});
            EXPECT_EQ(report.toVersion, version);
        }
        return db;
    }

    // What a step says when it is done: "22.004 Güncellemeleri Başarıyla Yapıldı." for step 22004.
    static QString stepDone(int version) {
        // The version is split the way formatSchemaVersion does it: 22004 / 1000 = 22 and 22004 %
        // 1000 = 4, padded to "004" by a width of 3 with '0' fill.
        return QStringLiteral("%1.%2 Güncellemeleri Başarıyla Yapıldı.").arg(version / 1000).arg(version % 1000, 3, 10, QChar('0'));
    }

    // Returns the messages expected when the chain starts from `version`: one for each later step,
    // in chain order. Starting from the program's version gives an empty list.
    static QStringList stepMessagesAfter(int version) {
        QStringList messages;
        for (const data::UpgradeStep& step : data::upgradeSteps())
            if (step.version > version) messages << stepDone(step.version);
        return messages;
    }

    static std::vector<data::UpgradeStep> stepsAbove(int version) {
        std::vector<data::UpgradeStep> steps;
        for (const auto& s : data::upgradeSteps())
            if (s.version > version) steps.push_back(s);
        return steps;
    }

    ScratchDir scratch;
};

// The schema of a database made the new way is the target that every upgraded database must reach.
TEST_F(Upgrade, RunsExactlyTheMissingStepsAndEndsLikeANewDatabase) {
    const auto fresh = openNewDatabase(scratch.path("NEW.GDB"), "upgrade-new");
    const QStringList freshSchema = data::describeSchema(fresh->db());
    ASSERT_FALSE(freshSchema.isEmpty());

    // The starting points are the base itself and versions partway along the chain, so both the
    // whole chain and shorter tails of it are checked.
    for (int start : {18006, 18007, 21003, 22009}) {
        SCOPED_TRACE(start);
        const auto db = databaseAt(start);
        EXPECT_EQ(schemaVersionOf(*db), data::formatSchemaVersion(start));
        QStringList shown;
        // The callback collects each message as it is shown. The test can then check that what was
        // shown and what the report keeps are the same list, in the same order.
        const auto report = data::VERKONT(db->db(), fixedContext(), [&](const QString& m) { shown << m; });
        EXPECT_EQ(report.outcome, UpgradeOutcome::Upgraded);
        EXPECT_FALSE(report.mayContinue());  // an upgrade ends the program
        EXPECT_EQ(report.fromVersion, start);
        EXPECT_EQ(report.toVersion, data::kProgramSchemaVersion);
        EXPECT_EQ(shown, stepMessagesAfter(start));
        EXPECT_EQ(report.messages, shown);
        // This literal ties the test to the program's current version. It has to change together
        // with kProgramSchemaVersion whenever a step is added.
        EXPECT_EQ(schemaVersionOf(*db), "23.002");
        // Comparing the describeSchema output with the new database's output makes any column the
        // chain adds wrongly, misses or types differently fail the test.
        EXPECT_EQ(data::describeSchema(db->db()), freshSchema);
    }
}

// From 22009 only the steps 23.001 and 23.002 remain. The report must name exactly those two, in
// that order.
TEST_F(Upgrade, OnlyTheLastStepsRunFrom22009) {
    const auto db = databaseAt(22009);
    const auto report = data::VERKONT(db->db(), fixedContext(), {});
    EXPECT_EQ(report.messages, (QStringList{"23.001 Güncellemeleri Başarıyla Yapıldı.",
                                            "23.002 Güncellemeleri Başarıyla Yapıldı."}));
    EXPECT_TRUE(columnsOf(*db, "MEMBORBIL").contains("HIZBORDUR"));
}

// A database created by the current program is the no-op case: nothing is shown, the program may
// go on, and the schema is untouched.
TEST_F(Upgrade, CurrentDatabaseNeedsNothing) {
    const auto db = openNewDatabase(scratch.path("CUR.GDB"), "upgrade-current");
    const auto before = data::describeSchema(db->db());
    const auto report = data::VERKONT(db->db(), fixedContext(), {});
    EXPECT_EQ(report.outcome, UpgradeOutcome::UpToDate);
    EXPECT_TRUE(report.mayContinue());
    EXPECT_TRUE(report.messages.isEmpty());
    EXPECT_EQ(data::describeSchema(db->db()), before);
}

// Each case writes MVER directly. A version above the program's is refused as newer. Empty, NULL
// or malformed text is refused as unreadable, with the raw value quoted in the message; NULL is
// quoted the same as the empty string.
TEST_F(Upgrade, RefusesANewerOrUnreadableVersion) {
    struct Case {
        const char* mver;  // nullptr: NULL
        UpgradeOutcome outcome;
        const char* messagePart;
    };
    const Case cases[] = {
        {"23.003", UpgradeOutcome::DatabaseNewer, "DİKKAT! Program Versiyonu Eski Olduğundan Çalışamazsınız.."},
        {"99.999", UpgradeOutcome::DatabaseNewer, "DİKKAT! Program Versiyonu Eski Olduğundan Çalışamazsınız.."},
        {"", UpgradeOutcome::VersionUnreadable, "PTANIM.MVER = \"\""},
        {nullptr, UpgradeOutcome::VersionUnreadable, "PTANIM.MVER = \"\""},
        {"23001", UpgradeOutcome::VersionUnreadable, "PTANIM.MVER = \"23001\""},
        {"2x.001", UpgradeOutcome::VersionUnreadable, "PTANIM.MVER = \"2x.001\""},
    };
    const auto db = openNewDatabase(scratch.path("ODD.GDB"), "upgrade-odd");
    const auto before = data::describeSchema(db->db());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mver ? c.mver : "NULL");
        // A null QVariant binds SQL NULL. That is the only difference between the nullptr case and
        // the "" case.
        data::execSql(db->db(), "UPDATE PTANIM SET MVER=?", {c.mver ? QVariant(c.mver) : QVariant()});
        const auto report = data::VERKONT(db->db(), fixedContext(), {});
        EXPECT_EQ(report.outcome, c.outcome);
        EXPECT_FALSE(report.mayContinue());
        // ASSERT_EQ returns from the whole test on failure, so first() below is never called on an
        // empty list.
        ASSERT_EQ(report.messages.size(), 1);
        EXPECT_TRUE(report.messages.first().contains(QString::fromUtf8(c.messagePart))) << report.messages.first().toStdString();
        EXPECT_EQ(data::describeSchema(db->db()), before);  // nothing ran
    }
}

// The database is stopped at 22003, so that the next step to run is 22004.
TEST_F(Upgrade, AFailedStepKeepsTheLastGoodVersionAndIsRetriedNextTime) {
    const auto db = databaseAt(22003);
    // Someone added one of the step's columns by hand, with another type: the step's third
    // statement fails (a column of the step's own type would be taken as it is).
    data::execSql(db->db(), "ALTER TABLE MEMKANOR ADD YEMEK VARCHAR(10)");

    const auto failed = data::VERKONT(db->db(), fixedContext(), {});
    // On failure the outcome is StepFailed, a single message names the failed step, and the
    // database detail goes into failureDetail rather than into messages. Both toVersion and MVER
    // stay at the last step that succeeded.
    EXPECT_EQ(failed.outcome, UpgradeOutcome::StepFailed);
    EXPECT_FALSE(failed.mayContinue());
    EXPECT_EQ(failed.messages, QStringList{"DİKKAT! Hata oluştuğundan 22.004 Güncellemeleri Yapılamadı."});
    EXPECT_EQ(failed.failureDetail, "MEMKANOR tablosunda YEMEK sütunu zaten var, ama türü DOUBLE PRECISION değil.");
    EXPECT_EQ(failed.toVersion, 22003);
    EXPECT_EQ(schemaVersionOf(*db), "22.003");
    // The step's earlier statements were rolled back with it; later steps did not run.
    EXPECT_FALSE(columnsOf(*db, "MEMBORBIL").contains("YEMEKGUN"));
    EXPECT_FALSE(columnsOf(*db, "MEMMAAS").contains("YEMEK"));
    EXPECT_FALSE(columnsOf(*db, "PTANIM").contains("YEMEKGV"));

    // Dropping the conflicting column removes the cause. The next VERKONT starts again from 22003,
    // so step 22004 and every step after it run.
    data::execSql(db->db(), "ALTER TABLE MEMKANOR DROP YEMEK");
    const auto retried = data::VERKONT(db->db(), fixedContext(), {});
    EXPECT_EQ(retried.outcome, UpgradeOutcome::Upgraded);
    EXPECT_EQ(retried.messages, stepMessagesAfter(22003));
    EXPECT_EQ(schemaVersionOf(*db), "23.002");
}

// The database is taken from 18007 with rows like those an older schema holds, to check that each
// column the chain adds is filled on existing rows.
TEST_F(Upgrade, StepsFillTheColumnsTheyAddOnExistingRows) {
    const auto db = databaseAt(18007);
    {
        // The setup rows are committed together in one transaction before the upgrade runs.
        data::Transaction tx(db->db());
        data::execSql(db->db(), "UPDATE PTANIM SET CYIL='2019'");
        data::execSql(db->db(), "INSERT INTO VEROR (UST1, OR1) VALUES (1000, 15)");
        data::execSql(db->db(), "INSERT INTO MEMNAKTAN (HARNO, BKOD, NAKTUR) VALUES (1, 3, '1')");
        data::execSql(db->db(), "INSERT INTO MEMNAKTAN (HARNO, BKOD, NAKTUR) VALUES (2, NULL, '1')");
        data::execSql(db->db(), "INSERT INTO MEMBORBIL (PKAYNO, BKOD, PKOD) VALUES (1, 1, 1)");
        tx.commit();
    }
    // The context year 2030 differs from the CYIL of 2019. The "2019" later expected in VEROR
    // therefore shows that the year comes from the database rather than from the context.
    ASSERT_EQ(data::VERKONT(db->db(), {"2030", "2"}, {}).outcome, UpgradeOutcome::Upgraded);

    QSqlQuery veror = data::execSql(db->db(), "SELECT YIL, DON FROM VEROR");
    ASSERT_TRUE(veror.next());
    EXPECT_EQ(veror.value(0).toString(), "2019");  // the institution's working year
    EXPECT_EQ(veror.value(1).toString(), "2");
    // The fill depends on the row. The MEMNAKTAN row with a BKOD gets a year, while the row whose
    // BKOD is NULL keeps a NULL YIL.
    EXPECT_EQ(data::scalar(db->db(), "SELECT YIL FROM MEMNAKTAN WHERE HARNO=1").toString(), "2020");
    EXPECT_TRUE(data::scalar(db->db(), "SELECT YIL FROM MEMNAKTAN WHERE HARNO=2").isNull());
    EXPECT_EQ(data::scalar(db->db(), "SELECT KISZAMAN FROM MEMBORBIL").toString(), "H");
    EXPECT_EQ(data::scalar(db->db(), "SELECT HIZBORDUR FROM MEMBORBIL").toBool(), false);
    EXPECT_EQ(data::scalar(db->db(), "SELECT ASUCISTISNA FROM PTANIM").toString(), "E");
    // Names are 25 characters wide after the chain.
    data::execSql(db->db(), "INSERT INTO SICIL (PKAYNO, TCKNO, EMSNO, ADI, SOYADI) VALUES (1, '1', '1', ?, ?)",
                  {QString(25, 'A'), QString(25, QChar(0x15E))});
    EXPECT_EQ(data::scalar(db->db(), "SELECT SOYADI FROM SICIL").toString(), QString(25, QChar(0x15E)));
}

// At 22008 a 16-character first name is refused with a DataError. Since 25 characters fit after
// the chain, the widening happens in a step above 22008.
TEST_F(Upgrade, NamesWereNarrowBeforeTheWideningStep) {
    const auto db = databaseAt(22008);
    EXPECT_THROW(data::execSql(db->db(),
                               "INSERT INTO SICIL (PKAYNO, TCKNO, EMSNO, ADI, SOYADI) VALUES (1, '1', '1', ?, 'B')",
                               {QString(16, 'A')}),
                 data::DataError);
}

// Step 23.002 widens the password column and replaces every clear password by its hash; a new
// database never held TEVRA's password in the clear at all.
TEST_F(Upgrade, StoredPasswordsBecomeHashesThatVerify) {
    // The three users cover a password with a quote and a percent sign (the quote written as ''
    // inside the SQL literal) and an empty password, next to TEVRA's. The check before the upgrade
    // confirms that TEVRA's password is still held in the clear at 23001.
    const auto db = databaseAt(23001);
    data::execSql(db->db(), "INSERT INTO USERS (USR, HNO, PSSWD, ACIK, OZEL) VALUES ('AYSE', 2, 'a''%b', 'Ayşe', '3')");
    data::execSql(db->db(), "INSERT INTO USERS (USR, HNO, PSSWD, ACIK, OZEL) VALUES ('BOS', 3, '', 'Boş', '3')");
    EXPECT_EQ(data::scalar(db->db(), "SELECT PSSWD FROM USERS WHERE HNO=1").toString(), "sifre");

    // From 23001 only step 23.002 is left to run.
    const auto report = data::VERKONT(db->db(), fixedContext(), {});
    ASSERT_EQ(report.outcome, UpgradeOutcome::Upgraded) << report.failureDetail.toStdString();
    EXPECT_EQ(report.messages, QStringList{"23.002 Güncellemeleri Başarıyla Yapıldı."});

    struct Case {
        int hno;
        QString name, password;
    };
    // For each user, the stored value must look like a hash and verify against the original
    // password. checkLogin must log the user in with that password and report WrongPassword when
    // an extra "x" is appended, including for the empty password.
    for (const Case& c : {Case{1, "TEVRA", "sifre"}, Case{2, "AYSE", "a'%b"}, Case{3, "BOS", ""}}) {
        const QString stored = data::scalar(db->db(), "SELECT PSSWD FROM USERS WHERE HNO=?", {c.hno}).toString();
        EXPECT_TRUE(data::isPasswordHash(stored)) << stored.toStdString();
        EXPECT_TRUE(data::verifyPassword(c.password, stored)) << c.hno;
        EXPECT_EQ(data::checkLogin(db->db(), c.name, c.password).check, data::LoginCheck::LoggedIn) << c.hno;
        EXPECT_EQ(data::checkLogin(db->db(), c.name, c.password + "x").check, data::LoginCheck::WrongPassword);
    }

    // A database made new is checked as well: TEVRA's stored password is already a hash there, and
    // the upgraded schema equals the new one.
    const auto fresh = openNewDatabase(scratch.path("HASHED.GDB"), "upgrade-hashed");
    const QString tevra = data::scalar(fresh->db(), "SELECT PSSWD FROM USERS WHERE USR='TEVRA'").toString();
    EXPECT_TRUE(data::isPasswordHash(tevra));
    EXPECT_TRUE(data::verifyPassword("sifre", tevra));
    EXPECT_EQ(data::describeSchema(db->db()), data::describeSchema(fresh->db()));
}

// Rows the fill statements of the chain work on, as an old database holds them.
void insertOldRows(const QSqlDatabase& db) {
    // These are the same rows as in StepsFillTheColumnsTheyAddOnExistingRows, committed in one
    // transaction.
    data::Transaction tx(db);
    data::execSql(db, "UPDATE PTANIM SET CYIL='2019'");
    data::execSql(db, "INSERT INTO VEROR (UST1, OR1) VALUES (1000, 15)");
    data::execSql(db, "INSERT INTO MEMNAKTAN (HARNO, BKOD, NAKTUR) VALUES (1, 3, '1')");
    data::execSql(db, "INSERT INTO MEMNAKTAN (HARNO, BKOD, NAKTUR) VALUES (2, NULL, '1')");
    data::execSql(db, "INSERT INTO MEMBORBIL (PKAYNO, BKOD, PKOD) VALUES (1, 1, 1)");
    tx.commit();
}

// What the chain makes of those rows, however often a step ran.
void expectFilledRows(const QSqlDatabase& db) {
    // Unlike the earlier test, VEROR must hold exactly one row, so a step that runs more than once
    // must not insert a second row.
    QSqlQuery veror = data::execSql(db, "SELECT YIL, DON FROM VEROR");
    ASSERT_TRUE(veror.next());
    EXPECT_EQ(veror.value(0).toString(), "2019");
    EXPECT_EQ(veror.value(1).toString(), "2");
    EXPECT_FALSE(veror.next());
    EXPECT_EQ(data::scalar(db, "SELECT YIL FROM MEMNAKTAN WHERE HARNO=1").toString(), "2020");
    EXPECT_TRUE(data::scalar(db, "SELECT YIL FROM MEMNAKTAN WHERE HARNO=2").isNull());
    EXPECT_EQ(data::scalar(db, "SELECT KISZAMAN FROM MEMBORBIL").toString(), "H");
    EXPECT_EQ(data::scalar(db, "SELECT ASUCISTISNA FROM PTANIM").toString(), "E");
    // The password must still verify against "sifre", however many times the chain has run over
    // it.
    const QString tevra = data::scalar(db, "SELECT PSSWD FROM USERS WHERE USR='TEVRA'").toString();
    EXPECT_TRUE(data::verifyPassword("sifre", tevra)) << tevra.toStdString();
}

// The rows of the tables the chain's fill statements change, as text.
QStringList filledRowsOf(const QSqlDatabase& db) {
    // Each row becomes "TABLE|v1|v2|...", with NULL written as the word NULL. The list is sorted
    // so that a comparison does not depend on the order in which the database returns rows.
    QStringList rows;
    for (const char* table : {"PTANIM", "VEROR", "MEMNAKTAN", "MEMBORBIL"}) {
        QSqlQuery q = data::execSql(db, QStringLiteral("SELECT * FROM %1").arg(table));
        while (q.next()) {
            QStringList values{table};
            for (int i = 0; i < q.record().count(); ++i)
                values << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
            rows << values.join('|');
        }
    }
    rows.sort();
    return rows;
}

// A run stopped after the first k statements of a step were committed but before the step's
// version was: the next run completes the step, and the database equals one that ran the step
// uninterrupted (schema and rows). Every step and every k; each trial starts from a copy of the
// database at the step's starting version, so the database after the last step is compared with a
// new one as well.
TEST_F(Upgrade, ARunStoppedAfterAnyStatementOfAStepCompletesNextTime) {
    // The new database is opened inside its own block, so its object is destroyed before the
    // trials start copying files.
    QStringList freshSchema;
    {
        const auto fresh = openNewDatabase(scratch.path("NEW.GDB"), "upgrade-new");
        freshSchema = data::describeSchema(fresh->db());
    }
    // START.GDB holds the database at the starting version of the current step. TRIAL.GDB is a
    // fresh copy of it for each trial.
    const QString start = scratch.path("START.GDB");
    const QString trial = scratch.path("TRIAL.GDB");
    {
        const auto base = openBaseDatabase(start, "upgrade-start");
        insertOldRows(base->db());
    }
    int previous = data::kBaseSchemaVersion;
    for (const data::UpgradeStep& step : data::upgradeSteps()) {
        // An old trial file is removed first, because QFile::copy does not overwrite an existing
        // file.
        ASSERT_TRUE(!QFile::exists(trial) || QFile::remove(trial));
        ASSERT_TRUE(QFile::copy(start, trial));
        // The step run uninterrupted, on the copy; the start file stays at the starting version.
        QStringList expectedSchema, expectedRows;
        {
            // Reference run: the step runs uninterrupted on the copy, and the resulting schema and
            // filled rows are recorded as the expected result for every trial.
            data::Database db("upgrade-trial");
            db.open(trial, {});
            ASSERT_EQ(data::upgradeTo(db.db(), fixedContext(), step.version, {}).toVersion, step.version);
            expectedSchema = data::describeSchema(db.db());
            expectedRows = filledRowsOf(db.db());
        }
        // For each k, statements 0..k are applied to a fresh copy. For example, a step with three
        // statements gets trials that stop after the first, the second and the third statement.
        for (size_t k = 0; k < step.statements.size(); ++k) {
            SCOPED_TRACE(QStringLiteral("%1, statements 0..%2").arg(step.version).arg(k).toStdString());
            ASSERT_TRUE(QFile::remove(trial));
            ASSERT_TRUE(QFile::copy(start, trial));
            data::Database db("upgrade-trial");
            db.open(trial, {});
            // Each statement commits in its own transaction, as a run stopped between statements
            // would leave them. MVER is not touched, which the check after the loop confirms.
            for (size_t i = 0; i <= k; ++i) {
                data::Transaction tx(db.db());
                data::runUpgradeStatement(db.db(), step.statements[i], fixedContext());
                tx.commit();
            }
            ASSERT_EQ(schemaVersionOf(db), data::formatSchemaVersion(previous));

            // upgradeTo reruns the whole step from its first statement. Statements 0..k therefore
            // run a second time and must still give the same schema and rows as one uninterrupted
            // run.
            const auto report = data::upgradeTo(db.db(), fixedContext(), step.version, {});
            ASSERT_EQ(report.outcome, UpgradeOutcome::Upgraded) << report.failureDetail.toStdString();
            EXPECT_EQ(report.messages, QStringList{stepDone(step.version)});
            EXPECT_EQ(data::describeSchema(db.db()), expectedSchema);
            EXPECT_EQ(filledRowsOf(db.db()), expectedRows);
            // Only after the last step is the result also compared with a new database and with
            // the fixed expected values.
            if (step.version == data::kProgramSchemaVersion) {
                EXPECT_EQ(data::describeSchema(db.db()), freshSchema);
                expectFilledRows(db.db());
            }
        }
        // TRIAL.GDB now stands at step.version: the reference run and every trial ended there. It
        // becomes the starting file for the next step.
        ASSERT_TRUE(QFile::remove(start));
        ASSERT_TRUE(QFile::rename(trial, start));  // the last trial completed the step
        previous = step.version;
    }
}

// A version set back by hand runs the whole chain again: nothing is added twice, and rows changed
// since the first run keep their values (no fill statement overwrites them, no hash is hashed again).
TEST_F(Upgrade, AVersionSetBackByHandRunsTheChainAgainWithoutUndoingLaterChanges) {
    // The chain runs once over the old rows. Then values are changed by hand and MVER is set back
    // to the base, all in one transaction.
    const auto db = databaseAt(18006);
    insertOldRows(db->db());
    ASSERT_EQ(data::VERKONT(db->db(), fixedContext(), {}).outcome, UpgradeOutcome::Upgraded);
    const QStringList upgraded = data::describeSchema(db->db());
    {
        data::Transaction tx(db->db());
        data::execSql(db->db(), "UPDATE VEROR SET YIL='2023', DON='1'");
        data::execSql(db->db(), "UPDATE MEMNAKTAN SET YIL='2024'");
        data::execSql(db->db(), "UPDATE MEMBORBIL SET KISZAMAN='E'");
        data::execSql(db->db(), "UPDATE PTANIM SET ASUCISTISNA='H', MVER='18.006'");
        tx.commit();
    }
    // The second run goes through every step again. The schema must match the first result, VEROR
    // must give "2023"||"1" = "20231", and both MEMNAKTAN rows must have YIL '2024', including the
    // row whose YIL the chain had left NULL.
    const auto again = data::VERKONT(db->db(), fixedContext(), {});
    ASSERT_EQ(again.outcome, UpgradeOutcome::Upgraded) << again.failureDetail.toStdString();
    EXPECT_EQ(again.messages, stepMessagesAfter(18006));
    EXPECT_EQ(data::describeSchema(db->db()), upgraded);
    EXPECT_EQ(data::scalar(db->db(), "SELECT YIL || DON FROM VEROR").toString(), "20231");
    EXPECT_EQ(data::scalar(db->db(), "SELECT COUNT(*) FROM MEMNAKTAN WHERE YIL='2024'").toInt(), 2);
    EXPECT_EQ(data::scalar(db->db(), "SELECT KISZAMAN FROM MEMBORBIL").toString(), "E");
    EXPECT_EQ(data::scalar(db->db(), "SELECT ASUCISTISNA FROM PTANIM").toString(), "H");
    const QString tevra = data::scalar(db->db(), "SELECT PSSWD FROM USERS WHERE USR='TEVRA'").toString();
    EXPECT_TRUE(data::verifyPassword("sifre", tevra));
}

}  // namespace
