// Database names, the installation's password, opening and creating files, and two copies of the
// program on one local file.
#include "testsupport.h"

#include "data/dataerror.h"
#include "data/settings.h"
#include "data/sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace bordro;
using namespace bordro::testing;

namespace {

// A trailing separator on the folder is not doubled, and a backslash folder keeps backslashes;
// with a server, "server:" goes in front, so "sunucu" and "/var/lib/bordro" give
// "sunucu:/var/lib/bordro/PERSONEL.GDB", and a "/3051" port passes through as written.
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
    // Clearing both variables here keeps one test's setting from reaching later tests, even when a
    // failed ASSERT ended the test early.
    void TearDown() override {
        qunsetenv("BORDRO_DB_PASSWORD");
        qunsetenv("BORDRO_DB_PASSWORD_FILE");
    }
    ScratchDir scratch;
};

// Order of precedence: nothing set gives an empty password; a file gives only its first line;
// BORDRO_DB_PASSWORD wins over the file; a named file that does not exist throws instead of giving
// empty; without either variable, the DBSIFREDOSYASI setting names the file.
TEST_F(PasswordSetting, ComesFromTheEnvironmentOrAFileNeverFromTheProgram) {
    // Expects the test process to start with neither variable set.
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
    // Built after the QSettings scope closed and wrote the INI file, so this store sees
    // DBSIFREDOSYASI.
    data::SettingsStore reread(scratch.path("ayar.ini"));
    EXPECT_EQ(data::installationPassword(&reread), "dosyadaki");
}

// The message must name the file, yet fullText must not carry the password passed to open, and the
// object stays closed.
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
    // The existing file is not a database, yet creation still refuses it, and its bytes are
    // checked unchanged afterwards.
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
    // LIST joins every BIRIM name, so a lone "KAYDEDİLEN" shows the uncommitted insert was rolled
    // back and the committed one kept.
    EXPECT_EQ(data::scalar(db->db(), "SELECT LIST(BIRIM) FROM BIRIM").toString(), "KAYDEDİLEN");
}

// Closing a connection in the middle of a transaction (the program closing on a shut-down request)
// keeps none of its changes and leaves no attachment behind.
TEST(Database, CloseRollsBackAnOpenTransactionAndDetaches) {
    ScratchDir scratch;
    const QString file = scratch.path("CLOSE.GDB");
    const auto watcher = openNewDatabase(file, "close-watcher");
    // Counts user attachments other than the watcher's own; MON$SYSTEM_FLAG = 0 leaves out the
    // server's system attachments.
    auto attachedOthers = [&] {
        return data::scalar(watcher->db(),
                            "SELECT COUNT(*) FROM MON$ATTACHMENTS "
                            "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0")
            .toInt();
    };
    data::Database closing("close-test");
    closing.open(file, {});
    ASSERT_EQ(attachedOthers(), 1);
    // Started on the QSqlDatabase directly instead of through data::Transaction, so only close()
    // can undo it.
    ASSERT_TRUE(closing.db().transaction());
    data::execSql(closing.db(), "INSERT INTO BIRIM (BKOD, BIRIM, TUR) VALUES (3, 'YARIM', 'M')");
    closing.close();
    EXPECT_FALSE(closing.isOpen());
    EXPECT_EQ(attachedOthers(), 0);
    EXPECT_EQ(data::scalar(watcher->db(), "SELECT COUNT(*) FROM BIRIM WHERE BKOD=3").toInt(), 0);

    // The same connection opens again and works.
    closing.open(file, {});
    // Reopening the same Database object after close works and still shows no BKOD 3 row.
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
    // Keeps an uncommitted change open while the child processes run; the committed name ORTAK
    // BİRİM is what they could read.
    data::Transaction pending(db->db());
    data::execSql(db->db(), "UPDATE BIRIM SET BIRIM='BEKLEYEN' WHERE BKOD=7");

    QProcess second;
    // The child reads only the version here, so it must succeed with this process still attached
    // and a transaction pending.
    second.start(bordroExecutable(), {"upgrade", "--db", file});
    ASSERT_TRUE(second.waitForFinished(60000));
    const QString out = QString::fromUtf8(second.readAllStandardOutput());
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains("Veritabanı güncel (sürüm 23.002)")) << out.toStdString();

    QProcess third;
    // init must refuse the file because it exists, even while another process holds it open.
    third.start(bordroExecutable(), {"init", "--db", file});
    ASSERT_TRUE(third.waitForFinished(60000));
    EXPECT_EQ(third.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(third.readAllStandardError()).contains("zaten var"));

    pending.commit();
    EXPECT_EQ(data::scalar(db->db(), "SELECT BIRIM FROM BIRIM WHERE BKOD=7").toString(), "BEKLEYEN");
}

QByteArray contentOf(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList filesIn(const QString& folder) {
    // Hidden and system entries are included so that build temporaries are seen too; sorting by
    // name keeps list comparisons stable.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The new file appears at its name only when the build returned; a build that fails, or a file that
// appeared at the name meanwhile, leaves the folder as it found it (that other file untouched).
TEST(BuildDatabaseFile, PutsInPlaceOnlyACompleteBuildAndNeverOverAFile) {
    ScratchDir scratch;
    const QString target = scratch.path("PERSONEL.GDB");
    // The temporary sits in the target's own folder and its name starts with the target's name
    // plus ".yapim-".
    const QString building = data::databaseBuildName(target);
    EXPECT_EQ(QFileInfo(building).absolutePath(), QFileInfo(target).absolutePath());
    EXPECT_TRUE(QFileInfo(building).fileName().startsWith("PERSONEL.GDB.yapim-"));

    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    struct Failure {
        const char* what;
        const char* messagePart;
    };
    // Either the build throws or a file appears at the target while building; both must remove the
    // temporary, and the second must leave the other file's content as written.
    for (const Failure& c : {Failure{"build fails", "yarıda kaldı"},
                             Failure{"a file appears", "zaten var, üzerine yazılmaz"}}) {
        SCOPED_TRACE(c.what);
        const bool appears = QByteArray(c.what) == "a file appears";
        try {
            data::buildDatabaseFile(target, [&](const QString& name) {
                EXPECT_EQ(name, building);
                write(name, "half");
                if (appears)
                    write(target, "another workstation's database");
                else
                    throw data::DataError(QStringLiteral("DİKKAT! İşlem yarıda kaldı."));
            });
            ADD_FAILURE() << "no error";
        } catch (const data::DataError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.messagePart))) << e.message().toStdString();
        }
        // scratch.path("") names the scratch folder itself.
        EXPECT_EQ(filesIn(scratch.path("")), appears ? QStringList{"PERSONEL.GDB"} : QStringList{});
        if (appears) {
            EXPECT_EQ(contentOf(target), "another workstation's database");
        }
        // Removes the target so the next case starts from an empty folder.
        QFile::remove(target);
    }

    // A build that returns puts its file at the target name with no temporary left; a second build
    // over that file throws before its callback runs.
    data::buildDatabaseFile(target, [&](const QString& name) { write(name, "complete"); });
    EXPECT_EQ(filesIn(scratch.path("")), QStringList{"PERSONEL.GDB"});
    EXPECT_EQ(contentOf(target), "complete");
    EXPECT_THROW(data::buildDatabaseFile(target, [](const QString&) { ADD_FAILURE() << "built over a file"; }),
                 data::DataError);
    EXPECT_EQ(contentOf(target), "complete");
}

// Temporaries of builds whose process is gone are removed; those of a running process, of another
// machine or of another database name are kept.
TEST(BuildDatabaseFile, RemovesOnlyTheTemporariesOfVanishedBuilds) {
    ScratchDir scratch;
    const QString target = scratch.path("PERSONEL.GDB");
    QProcess gone;
    // Running "true" to its end gives the number of a process that has exited.
    gone.start("true");
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 gonePid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    const QString ours = QFileInfo(data::databaseBuildName(target)).fileName();
    // Everything up to the last '-', so appending a process number forms another build name of
    // this host.
    const QString prefix = ours.left(ours.lastIndexOf('-') + 1);  // "PERSONEL.GDB.yapim-<host>-"
    const QString dead = prefix + QString::number(gonePid);
    // The parent of the test process is still running, so its temporary must be kept.
    const QString running = prefix + QString::number(::getppid());
    const QStringList kept{running, "PERSONEL.GDB.yapim-baskamakine-1", "DIGER.GDB.yapim-x-1", ours};
    for (const QString& name : QStringList{dead} + kept) {
        QFile f(scratch.path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Returns how many temporaries were removed: only the dead process's one.
    EXPECT_EQ(data::removeAbandonedBuilds(target), 1);
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(filesIn(scratch.path("")), expected);
}

}  // namespace
