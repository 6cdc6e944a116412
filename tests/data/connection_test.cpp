// Database names, the installation's password, opening and creating files, and two copies of the
// program on one local file.
#include "testsupport.h"

#include "data/dataerror.h"
#include "data/settings.h"
#include "data/sql.h"

#include <QFile>
#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

using namespace bordro;
using namespace bordro::testing;

namespace {

TEST(DatabaseName, LocalFolderOrServerAndFolder) {
    struct Case {
        const char* server;
        const char* folder;
        const char* expected;
    };
    const Case cases[] = {
        {"", "/srv/bordro/DATA", "/srv/bordro/DATA/PERSONEL.GDB"},
        {"", "/srv/bordro/DATA/", "/srv/bordro/DATA/PERSONEL.GDB"},
        {"", "C:\\TEVRA\\DATA\\", "C:\\TEVRA\\DATA\\PERSONEL.GDB"},
        {"sunucu", "/var/lib/bordro", "sunucu:/var/lib/bordro/PERSONEL.GDB"},
        {"127.0.0.1/3051", "/data", "127.0.0.1/3051:/data/PERSONEL.GDB"},
    };
    for (const Case& c : cases) EXPECT_EQ(data::databaseName(c.server, c.folder), c.expected);
}

class PasswordSetting : public ::testing::Test {
protected:
    void TearDown() override {
        qunsetenv("BORDRO_DB_PASSWORD");
        qunsetenv("BORDRO_DB_PASSWORD_FILE");
    }
    ScratchDir scratch;
};

TEST_F(PasswordSetting, ComesFromTheEnvironmentOrAFileNeverFromTheProgram) {
    EXPECT_EQ(data::installationPassword(), "");

    const QString file = scratch.path("pw");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("dosyadaki\nikinci satır\n");
    f.close();
    qputenv("BORDRO_DB_PASSWORD_FILE", file.toUtf8());
    EXPECT_EQ(data::installationPassword(), "dosyadaki");

    qputenv("BORDRO_DB_PASSWORD", "ortamdaki");
    EXPECT_EQ(data::installationPassword(), "ortamdaki");

    qunsetenv("BORDRO_DB_PASSWORD");
    qputenv("BORDRO_DB_PASSWORD_FILE", scratch.path("yok").toUtf8());
    EXPECT_THROW(data::installationPassword(), data::DataError);

    qunsetenv("BORDRO_DB_PASSWORD_FILE");
    data::SettingsStore store(scratch.path("ayar.ini"));
    {
        QSettings ini(scratch.path("ayar.ini"), QSettings::IniFormat);
        ini.setValue("DBSIFREDOSYASI", file);
    }
    data::SettingsStore reread(scratch.path("ayar.ini"));
    EXPECT_EQ(data::installationPassword(&reread), "dosyadaki");
}

TEST(OpenDatabase, MissingFileGivesATurkishMessageNamingIt) {
    ScratchDir scratch;
    data::Database db("open-missing");
    const QString name = scratch.path("YOK.GDB");
    try {
        db.open(name, "gizli-sifre");
        FAIL() << "opened a missing file";
    } catch (const data::DataError& e) {
        EXPECT_TRUE(e.message().startsWith("DİKKAT! Veritabanına bağlanılamadı"));
        EXPECT_TRUE(e.message().contains(name));
        EXPECT_FALSE(e.fullText().contains("gizli-sifre"));
    }
    EXPECT_FALSE(db.isOpen());
}

TEST(CreateDatabase, RefusesToOverwriteAnExistingFile) {
    ScratchDir scratch;
    const QString name = scratch.path("VAR.GDB");
    QFile existing(name);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("not a database");
    existing.close();
    EXPECT_THROW(data::createNewDatabase(name, {}, {fixedToday(), {}}), data::DataError);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "not a database");
}

TEST(Transaction, RollsBackUnlessCommitted) {
    ScratchDir scratch;
    const auto db = openNewDatabase(scratch.path("TX.GDB"), "tx-test");
    {
        data::Transaction tx(db->db());
        data::execSql(db->db(), "INSERT INTO BIRIM (BKOD, BIRIM, TUR) VALUES (1, 'GERİ ALINAN', 'M')");
    }
    {
        data::Transaction tx(db->db());
        data::execSql(db->db(), "INSERT INTO BIRIM (BKOD, BIRIM, TUR) VALUES (2, 'KAYDEDİLEN', 'M')");
        tx.commit();
    }
    EXPECT_EQ(data::scalar(db->db(), "SELECT LIST(BIRIM) FROM BIRIM").toString(), "KAYDEDİLEN");
}

// Closing a connection in the middle of a transaction (the program closing on a shut-down request)
// keeps none of its changes and leaves no attachment behind.
TEST(Database, CloseRollsBackAnOpenTransactionAndDetaches) {
    ScratchDir scratch;
    const QString file = scratch.path("CLOSE.GDB");
    const auto watcher = openNewDatabase(file, "close-watcher");
    auto attachedOthers = [&] {
        return data::scalar(watcher->db(),
                            "SELECT COUNT(*) FROM MON$ATTACHMENTS "
                            "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0")
            .toInt();
    };
    data::Database closing("close-test");
    closing.open(file, {});
    ASSERT_EQ(attachedOthers(), 1);
    ASSERT_TRUE(closing.db().transaction());
    data::execSql(closing.db(), "INSERT INTO BIRIM (BKOD, BIRIM, TUR) VALUES (3, 'YARIM', 'M')");
    closing.close();
    EXPECT_FALSE(closing.isOpen());
    EXPECT_EQ(attachedOthers(), 0);
    EXPECT_EQ(data::scalar(watcher->db(), "SELECT COUNT(*) FROM BIRIM WHERE BKOD=3").toInt(), 0);

    // The same connection opens again and works.
    closing.open(file, {});
    EXPECT_EQ(data::scalar(closing.db(), "SELECT COUNT(*) FROM BIRIM WHERE BKOD=3").toInt(), 0);
}

// Two copies of the program on one machine work on the same local file: this process keeps the
// file open with an uncommitted change while a second process opens it, checks its version and
// sees only committed rows.
TEST(TwoProcesses, OpenTheSameLocalFileAtOnce) {
    ScratchDir scratch;
    const QString file = scratch.path("ORTAK.GDB");
    const auto db = openNewDatabase(file, "two-processes");
    data::execSql(db->db(), "INSERT INTO BIRIM (BKOD, BIRIM, TUR) VALUES (7, 'ORTAK BİRİM', 'M')");
    data::Transaction pending(db->db());
    data::execSql(db->db(), "UPDATE BIRIM SET BIRIM='BEKLEYEN' WHERE BKOD=7");

    QProcess second;
    second.start(bordroExecutable(), {"upgrade", "--db", file});
    ASSERT_TRUE(second.waitForFinished(60000));
    const QString out = QString::fromUtf8(second.readAllStandardOutput());
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains("Veritabanı güncel (sürüm 23.002)")) << out.toStdString();

    QProcess third;
    third.start(bordroExecutable(), {"init", "--db", file});
    ASSERT_TRUE(third.waitForFinished(60000));
    EXPECT_EQ(third.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(third.readAllStandardError()).contains("zaten var"));

    pending.commit();
    EXPECT_EQ(data::scalar(db->db(), "SELECT BIRIM FROM BIRIM WHERE BKOD=7").toString(), "BEKLEYEN");
}

}  // namespace
