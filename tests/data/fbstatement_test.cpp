// Statements through the client library on the attachment of a QIBASE connection: every value type
// the stores use reaches the column exactly as the SQL layer's own binding puts it there, a refused
// row comes back with the database's reason, and a transaction left without commit leaves nothing.
#include "testsupport.h"

#include "data/fbstatement.h"
#include "data/sampledata.h"
#include "data/sql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <functional>

using namespace bordro;
using namespace bordro::data;
using namespace bordro::testing;

namespace {

class FbStatementTest : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = openNewDatabase(scratch_.path("FB.GDB"), "fb-statement");
        execSql(db(), "CREATE TABLE DENEME (SIRA INTEGER NOT NULL, K SMALLINT, I INTEGER, B BIGINT, "
                      "D DOUBLE PRECISION, F FLOAT, N NUMERIC(15,2), V VARCHAR(5), C CHAR(3), T DATE, S TIME, "
                      "Z TIMESTAMP, CONSTRAINT DENEME_POZITIF CHECK (K IS NULL OR K >= 0))");
    }
    QSqlDatabase db() const { return db_->db(); }

    // Every column of row `no` as text: NULL marked, doubles with all their digits.
    QStringList row(int no) {
        QSqlQuery q = execSql(db(), "SELECT K, I, B, D, F, N, V, C, T, S, Z FROM DENEME WHERE SIRA=?", {no});
        if (!q.next()) return {"<no row>"};
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            if (v.isNull()) values << "<NULL>";
            else if (v.typeId() == QMetaType::Double) values << QString::number(v.toDouble(), 'g', 17);
            else values << v.toString();
        }
        return values;
    }
    int rows() { return scalar(db(), "SELECT COUNT(*) FROM DENEME").toInt(); }

    ScratchDir scratch_;
    std::unique_ptr<Database> db_;
};

TEST_F(FbStatementTest, EveryValueReachesItsColumnAsTheSqlLayerBindsIt) {
    // One value per case, bound once through QSqlQuery and once through FbStatement::setValue into
    // the same column: the stored values must be equal to the bit.
    struct Case {
        const char* column;
        QVariant value;
    };
    const Case cases[] = {
        {"K", 0},
        {"K", 32767},
        {"K", 2.5},
        {"K", 2.6},
        {"I", 2147483647},
        {"I", -2147483647 - 1},
        {"B", QVariant(qint64(1) << 40)},
        {"D", 0.1 + 0.2},
        {"D", -12345.6789},
        {"D", 1e-4},
        {"D", 12.0},  // an integer amount
        {"F", 12345.67},
        {"F", 0.5},
        {"N", 2.675},
        {"N", -1.005},
        {"N", 0.29},
        {"N", 1.999},
        {"N", 1234567.891},
        {"V", QStringLiteral("Çığ")},
        {"V", QStringLiteral("İŞĞÜÖ")},
        {"V", QStringLiteral("")},
        {"C", QStringLiteral("ab")},
        {"T", QDate(2024, 2, 29)},
        {"T", QDate(1858, 11, 17)},
        {"S", QTime(13, 45, 30, 250)},
        {"Z", QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999))},
        {"D", QVariant()},
        {"V", QVariant(QString())},
        {"T", QVariant(QDate())},
    };
    int no = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.value.toString().toStdString());
        const QString sql = QStringLiteral("INSERT INTO DENEME (SIRA, %1) VALUES (?, ?)").arg(QLatin1String(c.column));
        const int byQt = ++no, byClient = ++no;
        try {
            execSql(db(), sql, {byQt, c.value});
        } catch (const DataError& e) {
            ADD_FAILURE() << "QSqlQuery: " << e.fullText().toStdString();
        }
        try {
            FbTransaction transaction(db());
            FbStatement insert(transaction, sql);
            ASSERT_EQ(insert.parameterCount(), 2);
            insert.setInt(0, byClient);
            insert.setValue(1, c.value);
            insert.execute();
            transaction.commit();
        } catch (const DataError& e) {
            ADD_FAILURE() << e.fullText().toStdString();
        }
        EXPECT_EQ(row(byClient), row(byQt));
    }
    // The typed setters give what setValue gives.
    {
        FbTransaction transaction(db());
        FbStatement insert(transaction, "INSERT INTO DENEME (SIRA, K, D, F, V, T, S) VALUES (?, ?, ?, ?, ?, ?, ?)");
        insert.setInt(0, 1000);
        insert.setInt(1, 7);
        insert.setDouble(2, -12345.6789);
        insert.setDouble(3, 12345.67);
        insert.setText(4, QStringLiteral("Çığ"));
        insert.setDate(5, QDate(2024, 2, 29));
        insert.setTime(6, QTime(13, 45, 30, 250));
        insert.execute();
        transaction.commit();
    }
    execSql(db(), "INSERT INTO DENEME (SIRA, K, D, F, V, T, S) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {1001, 7, -12345.6789, 12345.67, QStringLiteral("Çığ"), QDate(2024, 2, 29), QTime(13, 45, 30, 250)});
    EXPECT_EQ(row(1000), row(1001));
}

TEST_F(FbStatementTest, ReadsRowsAndScalarsOfItsOwnTransaction) {
    FbTransaction transaction(db());
    FbStatement insert(transaction, "INSERT INTO DENEME (SIRA, K, N, V) VALUES (?, ?, ?, ?)");
    for (int i = 1; i <= 3; ++i) {
        insert.setInt(0, i);
        insert.setInt(1, i * 10);
        insert.setDouble(2, i + 0.25);
        insert.setText(3, QStringLiteral("ş%1").arg(i));
        insert.execute();
    }
    // Rows not yet committed are seen by the transaction that wrote them.
    EXPECT_EQ(fbScalar(transaction, "SELECT SUM(K) FROM DENEME WHERE SIRA<=?", {2}), 30.0);
    EXPECT_EQ(fbScalar(transaction, "SELECT MAX(K) FROM DENEME WHERE SIRA>?", {99}), std::nullopt);
    FbStatement select(transaction, "SELECT SIRA, N, V FROM DENEME ORDER BY SIRA");
    for (int pass = 0; pass < 2; ++pass) {  // a statement runs again after its rows were read
        select.execute();
        QStringList seen;
        while (select.next())
            seen << QStringLiteral("%1 %2 %3").arg(select.toText(0)).arg(select.toDouble(1)).arg(select.toText(2));
        EXPECT_EQ(seen, (QStringList{"1 1.25 ş1", "2 2.25 ş2", "3 3.25 ş3"}));
    }
    transaction.commit();
    EXPECT_EQ(rows(), 3);
}

TEST_F(FbStatementTest, ARefusedRowGivesTheDatabasesReasonAndAnUncommittedTransactionLeavesNothing) {
    {
        FbTransaction transaction(db());
        FbStatement insert(transaction, "INSERT INTO DENEME (SIRA, K) VALUES (?, ?)");
        insert.setInt(0, 1);
        insert.setInt(1, 5);
        insert.execute();
        // A value the database refuses: the check constraint names itself.
        insert.setInt(0, 2);
        insert.setInt(1, -1);
        try {
            insert.execute(QStringLiteral("DİKKAT! Deneme satırı yazılamadı."));
            FAIL() << "the row was accepted";
        } catch (const FbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("DİKKAT! Deneme satırı yazılamadı."));
            EXPECT_TRUE(e.detail().contains("DENEME_POZITIF")) << e.detail().toStdString();
            EXPECT_FALSE(e.isConflict());
        }
        // The statement and the transaction stay usable after a refused row.
        insert.setInt(0, 3);
        insert.setInt(1, 6);
        insert.execute();
        // NOT NULL, and a text too long for its column: refused, never cut silently.
        insert.setNull(0);
        EXPECT_THROW(insert.execute(), FbError);
        FbStatement text(transaction, "INSERT INTO DENEME (SIRA, V) VALUES (4, ?)");
        text.setText(0, QStringLiteral("abcdef"));
        try {
            text.execute();
            FAIL() << "a six-character text went into VARCHAR(5)";
        } catch (const FbError& e) {
            EXPECT_TRUE(e.detail().contains("truncation")) << e.detail().toStdString();
        }
        // A value outside the parameter's range is refused before it reaches the database.
        EXPECT_THROW(insert.setInt(1, 40000), DataError);
        EXPECT_EQ(fbScalar(transaction, "SELECT COUNT(*) FROM DENEME"), 2.0);
        // No commit: everything of the transaction goes.
    }
    EXPECT_EQ(rows(), 0);

    // A statement the database cannot prepare.
    FbTransaction transaction(db());
    try {
        FbStatement bad(transaction, "INSERT INTO YOK_BOYLE_TABLO (A) VALUES (?)");
        FAIL() << "prepared a statement on a missing table";
    } catch (const FbError& e) {
        EXPECT_TRUE(e.detail().contains("YOK_BOYLE_TABLO")) << e.detail().toStdString();
    }
}

TEST_F(FbStatementTest, ReadsEveryColumnAsTheSqlLayerHandsItOut) {
    // The payroll cards are read through FbStatement::value; every column of the tables a run
    // reads, and of the scratch table with its NULLs, must come out with the type and the value
    // QSqlQuery gives.
    fillSampleInstitution(db(), {"2024", 12, 3});
    execSql(db(), "INSERT INTO DENEME (SIRA, K, I, B, D, F, N, V, C, T, S, Z) VALUES "
                  "(1, 7, -5, 1099511627776, 0.30000000000000004, 12345.67, -1.25, 'Çığ', 'ab', '2024-02-29', "
                  "'13:45:30.2500', '2024-12-31 23:59:59.9990')");
    execSql(db(), "INSERT INTO DENEME (SIRA) VALUES (2)");
    execSql(db(), "UPDATE MEMBORBIL SET KGUN=17.5, TERTAR='2023-05-01' WHERE PKAYNO=3");
    for (const char* sql : {"SELECT * FROM MEMBORBIL ORDER BY PKAYNO, BKOD", "SELECT * FROM SICIL ORDER BY PKAYNO",
                            "SELECT * FROM BIRIM ORDER BY BKOD", "SELECT * FROM DENEME ORDER BY SIRA"}) {
        SCOPED_TRACE(sql);
        QSqlQuery byQt = execSql(db(), sql);
        FbTransaction transaction(db(), FbTransaction::Mode::Read);
        FbStatement byClient(transaction, sql);
        byClient.execute();
        const QSqlRecord record = byQt.record();
        ASSERT_EQ(byClient.columnCount(), record.count());
        int rows = 0;
        while (byQt.next()) {
            ASSERT_TRUE(byClient.next());
            ++rows;
            for (int i = 0; i < record.count(); ++i) {
                const QVariant expected = byQt.value(i), actual = byClient.value(i);
                SCOPED_TRACE(record.fieldName(i).toStdString());
                EXPECT_EQ(byClient.columnName(i), record.fieldName(i));
                EXPECT_EQ(byClient.columnIndex(record.fieldName(i)), i);
                EXPECT_EQ(actual.isNull(), expected.isNull());
                EXPECT_EQ(actual.metaType(), expected.metaType());
                if (expected.typeId() == QMetaType::Double)
                    EXPECT_EQ(QString::number(actual.toDouble(), 'g', 17), QString::number(expected.toDouble(), 'g', 17));
                else
                    EXPECT_EQ(actual, expected);
            }
        }
        EXPECT_FALSE(byClient.next());
        EXPECT_GT(rows, 0);
    }
}

TEST_F(FbStatementTest, NeedsAnOpenFirebirdConnection) {
    Database closed("fb-statement-closed");
    EXPECT_THROW(FbTransaction{closed.db()}, DataError);
}

}  // namespace
