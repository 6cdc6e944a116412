// The server form of the database name: a Firebird server started by the tests on 127.0.0.1,
// with a SYSDBA password that only the installation knows.
#include "fbserver.h"
#include "testsupport.h"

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

}  // namespace
