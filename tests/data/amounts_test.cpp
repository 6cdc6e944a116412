// Amounts read back from the card's 32-bit float columns and from double columns.
#include "testsupport.h"

#include "data/amounts.h"
#include "data/sql.h"

#include <gtest/gtest.h>

using namespace bordro;
using namespace bordro::testing;

namespace {

// Each value goes through the database and back, so the 32-bit float column shows its rounding
// before being read.
TEST(Amounts, CardFloatsReadBackAsTyped) {
    ScratchDir scratch;
    const auto db = openNewDatabase(scratch.path("A.GDB"), "amounts");
    struct Case {
        double typed;
        std::int64_t expectedUnits;
    };
    const Case cases[] = {
        {12345.67, 123456700}, {0.1, 1000},       {99999.99, 999999900}, {1234.5, 12345000},
        {-250.75, -2507500},   {0.0, 0},          {131071.99, 1310719900}, {17.5, 175000},
    };
    for (const Case& c : cases) {
        // The table is emptied on each pass so that the SELECT below finds only this pass's row.
        data::execSql(db->db(), "DELETE FROM MEMBORBIL");
        data::execSql(db->db(), "INSERT INTO MEMBORBIL (PKAYNO, BKOD, PKOD, KAZ1, KES4) VALUES (1, 1, 1, ?, ?)",
                      {c.typed, c.typed});
        QSqlQuery q = data::execSql(db->db(), "SELECT KAZ1, KES4 FROM MEMBORBIL");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(data::amountFromFloatColumn(q.value(0)).units(), c.expectedUnits) << c.typed;
        EXPECT_EQ(data::amountFromDouble(q.value(1)).units(), c.expectedUnits) << c.typed;
    }
    // The nearest 0.0001 of the float itself would have been a kuruş off.
    data::execSql(db->db(), "UPDATE MEMBORBIL SET KAZ1=12345.67");
    // 12345.67 as a float converts to a double just under 12345.67. Rounded to 0.0001 that gives
    // 123456699 units instead of 123456700.
    EXPECT_EQ(Currency::fromDouble(data::scalar(db->db(), "SELECT KAZ1 FROM MEMBORBIL").toDouble()).units(), 123456699);
}

TEST(Amounts, EmptyColumnsReadAsZero) {
    // A null QVariant, as an empty column reads, gives zero instead of throwing.
    EXPECT_TRUE(data::amountFromFloatColumn(QVariant()).isZero());
    EXPECT_TRUE(data::amountFromDouble(QVariant()).isZero());
    // A double is rounded to the nearest 0.0001: 1234.56789 is 12345678.9 units, which rounds to
    // 12345679.
    EXPECT_EQ(data::amountFromDouble(QVariant(1234.56789)).units(), 12345679);
}

}  // namespace
