// The server form of the database name: a Firebird server started by the tests on 127.0.0.1,
// with a SYSDBA password that only the installation knows.
#include "fbserver.h"
#include "testsupport.h"

#include "data/archive.h"
#include "data/dataerror.h"
#include "data/sql.h"

#include <gtest/gtest.h>

using namespace bordro;
using namespace bordro::testing;

namespace {

TEST(Server, TwoWorkstationsShareOneDatabaseThroughTheServer) {
    FirebirdServer& server = FirebirdServerEnvironment::server();
    const QString name = data::databaseName(server.address(), server.dataFolder());
    ASSERT_TRUE(name.startsWith("127.0.0.1/"));

    data::createNewDatabase(name, server.password(), {fixedToday(), {}});
    EXPECT_THROW(data::createNewDatabase(name, server.password(), {fixedToday(), {}}), data::DataError);

    data::Database first("server-first"), second("server-second");
    first.open(name, server.password());
    second.open(name, server.password());
    EXPECT_EQ(schemaVersionOf(first), "23.002");
    EXPECT_EQ(data::VERKONT(second.db(), fixedContext(), {}).outcome, data::UpgradeOutcome::UpToDate);

    data::execSql(first.db(), "INSERT INTO BIRIM (BKOD, BIRIM, TUR) VALUES (1, 'MALİ HİZMETLER', 'M')");
    EXPECT_EQ(data::scalar(second.db(), "SELECT BIRIM FROM BIRIM WHERE BKOD=1").toString(), "MALİ HİZMETLER");
}

TEST(Server, WrongPasswordIsRefusedAndNotRepeated) {
    FirebirdServer& server = FirebirdServerEnvironment::server();
    const QString name = data::databaseName(server.address(), server.dataFolder());
    data::Database db("server-wrong");
    try {
        db.open(name, "yanlis-sifre");
        FAIL() << "opened with a wrong password";
    } catch (const data::DataError& e) {
        EXPECT_TRUE(e.message().contains(name));
        EXPECT_FALSE(e.fullText().contains("yanlis-sifre"));
        EXPECT_FALSE(e.fullText().contains(server.password()));
    }
}

// Through a server the archive list reads the snapshots and the cumulative bases on its own
// connection, one after the other (an embedded one reads them beside the rows): the rows of a
// unit-month keep their snapshot, a row without one has those columns empty, and TGVMAT adds up
// the person's bases of every kind up to the month.
TEST(Server, TheArchiveListOfAUnitMonthHasItsSnapshotsAndBases) {
    FirebirdServer& server = FirebirdServerEnvironment::server();
    const QString name = server.address() + ':' + server.dataFolder() + "/ARSIV.GDB";
    data::createNewDatabase(name, server.password(), {fixedToday(), {}});
    data::Database db("server-archive");
    db.open(name, server.password());
    const char* fixture[] = {
        "INSERT INTO SICIL (PKAYNO,TCKNO,EMSNO,ADI,SOYADI) VALUES (1,'11111111110','E1','AHMET','YILMAZ')",
        "INSERT INTO SICIL (PKAYNO,TCKNO,EMSNO,ADI,SOYADI) VALUES (2,'22222222220','E2','AYŞE','KAYA')",
        // P1: January to April of kind '1' and a February difference; P2: March only.
        "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR,VERMAT) VALUES (1,1,1,'2024',1,'1',100)",
        "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR,VERMAT) VALUES (1,1,1,'2024',2,'1',200)",
        "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR,VERMAT) VALUES (1,1,1,'2024',2,'2',50)",
        "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR,VERMAT) VALUES (1,1,1,'2024',3,'1',300.5)",
        "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR,VERMAT) VALUES (1,1,1,'2024',4,'1',999)",
        "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR,VERMAT) VALUES (2,1,2,'2024',3,'1',70)",
        "INSERT INTO MEMARSIV (PKAYNO,BKOD,PKOD,YIL,AY,TUR,DER,ADI) VALUES (1,1,1,'2024',3,'1',5,'AHMET')",
    };
    for (const char* sql : fixture) data::execSql(db.db(), sql);

    const data::StoredRows rows = data::readArchiveRows(db.db(), {2024, u'1', 3, 1, {}});
    ASSERT_EQ(rows.values.size(), 2u);
    const auto cell = [&](std::size_t row, const char* column) {
        return rows.values[row][std::size_t(rows.columns.indexOf(QLatin1String(column)))];
    };
    EXPECT_EQ(cell(0, "PKAYNO").toInt(), 1);
    EXPECT_EQ(cell(0, "DER").toInt(), 5);
    EXPECT_EQ(cell(0, "AADI").toString().trimmed(), "AHMET");
    EXPECT_DOUBLE_EQ(cell(0, "TGVMAT").toDouble(), 650.5);
    EXPECT_EQ(cell(1, "PKAYNO").toInt(), 2);
    EXPECT_FALSE(cell(1, "DER").isValid());
    EXPECT_EQ(cell(1, "SADI").toString().trimmed(), "AYŞE");
    EXPECT_DOUBLE_EQ(cell(1, "TGVMAT").toDouble(), 70);
}

}  // namespace
