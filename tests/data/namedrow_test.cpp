// The one row reader of the data layer: values and NULLs as each accessor reads them, names in
// any case and either string type, one reader for every row of a statement, and a column the
// statement does not return refused with a message.
#include "data/dataerror.h"
#include "data/namedrow.h"
#include "data/sql.h"

#include "testsupport.h"

#include <gtest/gtest.h>

namespace bordro::data {
namespace {

using testing::ScratchDir;

// Each test gets a base database of its own in a scratch folder, closed in TearDown.
class NamedRowTest : public ::testing::Test {
protected:
    void SetUp() override { database = testing::openBaseDatabase(dir.path("PERSONEL.GDB"), "namedrow"); }
    void TearDown() override { database->close(); }

    ScratchDir dir;
    std::unique_ptr<Database> database;
};

TEST_F(NamedRowTest, NullsReadAsTheEmptyValueOfEachAccessor) {
    QSqlQuery q = execSql(database->db(),
                          "SELECT CAST(NULL AS CHAR(8)) AS T, CAST(NULL AS INTEGER) AS I, "
                          "CAST(NULL AS DOUBLE PRECISION) AS A, CAST(NULL AS DATE) AS D, "
                          "CAST(NULL AS SMALLINT) AS F FROM RDB$DATABASE");
    // The reader is built before the first next(), while the query is not yet on a row.
    const NamedRow row(q);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(row.text("T"), QString());
    EXPECT_EQ(row.integer("I"), 0);
    EXPECT_EQ(row.optionalInteger("I"), std::nullopt);
    EXPECT_EQ(row.number("A"), 0.0);
    EXPECT_EQ(row.amount("A"), Currency());
    EXPECT_FALSE(row.date("D").isValid());
    // A NULL SMALLINT reads as false, like a zero.
    EXPECT_FALSE(row.boolean("F"));
    for (const char* column : {"T", "I", "A", "D", "F"}) {
        SCOPED_TRACE(column);
        EXPECT_TRUE(row.isNull(column));
        // value gives an invalid QVariant for NULL, while stored gives a null one, so a caller can
        // tell a NULL from a zero stored in the column.
        EXPECT_FALSE(row.value(column).isValid());  // not the zero of the column's type
        EXPECT_TRUE(row.stored(column).isNull());
    }
}

TEST_F(NamedRowTest, ValuesAreReadByNameInAnyCaseFromEveryRow) {
    // ORDER BY 2 sorts on PKAYNO, so row 7 comes first and row 9 second; ' ALİ ' in CHAR(8) also
    // carries the padding the column adds.
    QSqlQuery q = execSql(database->db(),
                          "SELECT CAST(' ALİ ' AS CHAR(8)) AS ADI, 7 AS PKAYNO, CAST(1234.5678 AS DOUBLE PRECISION) "
                          "AS TUTAR, DATE '2024-09-20' AS TARIH FROM RDB$DATABASE UNION ALL "
                          "SELECT CAST('VELİ' AS CHAR(8)), 9, CAST(-0.5 AS DOUBLE PRECISION), DATE '2023-01-31' "
                          "FROM RDB$DATABASE ORDER BY 2");
    // One reader serves both rows: each accessor reads whatever row the query is on at the time.
    const NamedRow row(q);  // made once, before the first row
    ASSERT_TRUE(q.next());
    // Text comes back with its leading space and the CHAR padding trimmed.
    EXPECT_EQ(row.text("ADI"), QStringLiteral("ALİ"));
    EXPECT_EQ(row.text(QStringLiteral("adi")), QStringLiteral("ALİ"));
    EXPECT_EQ(row.integer("PKAYNO"), 7);
    EXPECT_EQ(row.optionalInteger("pkayno"), 7);
    EXPECT_EQ(row.amount("TUTAR"), Currency::fromText("1234.5678"));
    EXPECT_EQ(row.date("Tarih"), QDate(2024, 9, 20));
    EXPECT_TRUE(row.has("tutar"));
    EXPECT_FALSE(row.has("BKOD"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(row.text("ADI"), QStringLiteral("VELİ"));
    EXPECT_EQ(row.integer("PKAYNO"), 9);
    EXPECT_EQ(row.amount("TUTAR"), Currency::fromText("-0.5"));
    EXPECT_EQ(row.date("TARIH"), QDate(2023, 1, 31));
}

TEST_F(NamedRowTest, AColumnTheStatementDoesNotReturnIsRefusedByEveryAccessor) {
    // The second column has no alias, and BIRIM is not among the columns at all.
    QSqlQuery q = execSql(database->db(), "SELECT 1 AS BKOD, 2 + 3 FROM RDB$DATABASE");
    const NamedRow row(q);
    ASSERT_TRUE(q.next());
    // Every accessor is tried, including optionalInteger with a QString name and isNull, which
    // refuses a missing column instead of reporting NULL.
    const std::vector<std::function<void()>> reads = {
        [&] { row.text("BIRIM"); },    [&] { row.integer("BIRIM"); }, [&] { row.number("BIRIM"); },
        [&] { row.amount("BIRIM"); },  [&] { row.date("BIRIM"); },    [&] { row.value("BIRIM"); },
        [&] { row.optionalInteger(QStringLiteral("BIRIM")); },      [&] { row.isNull("BIRIM"); },
    };
    for (std::size_t i = 0; i < reads.size(); ++i) {
        SCOPED_TRACE(i);
        try {
            reads[i]();
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("DİKKAT! Veritabanından okunan satırda beklenen sütun yok."));
            EXPECT_EQ(e.detail(), QStringLiteral("BIRIM"));
        }
    }
    // The refusals leave the reader usable for a column the statement does return.
    EXPECT_EQ(row.integer("BKOD"), 1);
}

}  // namespace
}  // namespace bordro::data
