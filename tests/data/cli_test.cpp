// The `bordro init` and `bordro upgrade` commands as another program or an administrator sees
// them: what they print, where, and their exit codes.
#include "testsupport.h"

#include "data/sql.h"
#include "data/users.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <QProcess>

#include <gtest/gtest.h>

using namespace bordro;
using namespace bordro::testing;

namespace {

TEST(Command, UpgradePrintsEveryStepThenReportsTheDatabaseCurrent) {
    ScratchDir scratch;
    const QString file = scratch.path("ESKI.GDB");
    openBaseDatabase(file, "cli-old").reset();

    const Outcome first = runBordro({"upgrade", "--db", file});
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    QStringList expected;
    for (const auto& step : data::upgradeSteps()) expected << data::stepSuccessMessage(step.version);
    expected << QStringLiteral("Veritabanı 18.006 sürümünden %1 sürümüne güncellendi.")
                    .arg(data::formatSchemaVersion(data::kProgramSchemaVersion));
    EXPECT_EQ(first.out.trimmed().split('\n'), expected);
    EXPECT_EQ(first.err, "");

    const Outcome second = runBordro({"upgrade", "--db", file});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.out.trimmed(),
              QStringLiteral("Veritabanı güncel (sürüm %1).").arg(data::formatSchemaVersion(data::kProgramSchemaVersion)));
}

TEST(Command, UpgradeFailuresGoToStandardErrorWithTheirExitCodes) {
    ScratchDir scratch;
    const QString newer = scratch.path("YENI.GDB");
    {
        auto db = openNewDatabase(newer, "cli-newer");
        data::execSql(db->db(), "UPDATE PTANIM SET MVER='99.001'");
    }
    const Outcome refused = runBordro({"upgrade", "--db", newer});
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_EQ(refused.out, "");
    EXPECT_TRUE(refused.err.contains("DİKKAT! Program Versiyonu Eski Olduğundan Çalışamazsınız..")) << refused.err.toStdString();

    const QString broken = scratch.path("BOZUK.GDB");
    {
        auto db = openBaseDatabase(broken, "cli-broken");
        data::upgradeTo(db->db(), fixedContext(), 22003, {});
        data::execSql(db->db(), "ALTER TABLE MEMKANOR ADD YEMEK VARCHAR(10)");  // not the step's type
    }
    const Outcome failed = runBordro({"upgrade", "--db", broken});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.contains("DİKKAT! Hata oluştuğundan 22.004 Güncellemeleri Yapılamadı.")) << failed.err.toStdString();
    EXPECT_TRUE(failed.err.contains("22.003 sürümünde kaldı"));
    EXPECT_FALSE(failed.out.contains("22.004"));

    const Outcome missing = runBordro({"upgrade", "--db", scratch.path("YOK.GDB")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_TRUE(missing.err.contains("DİKKAT! Veritabanına bağlanılamadı"));
}

TEST(Command, InitCreatesOnceAndKeepExistingLeavesTheFile) {
    ScratchDir scratch;
    const QString file = scratch.path("YENI.GDB");
    const Outcome created = runBordro({"init", "--db", file});
    EXPECT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_TRUE(created.out.startsWith("Veritabanı oluşturuldu: " + file));

    const Outcome again = runBordro({"init", "--db", file});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("zaten var, üzerine yazılmaz"));

    const Outcome kept = runBordro({"init", "--db", file, "--keep-existing"}, QString());
    EXPECT_EQ(kept.exitCode, 0);
    EXPECT_EQ(kept.out.trimmed(), "Veritabanı zaten var: " + file);
}

// TEVRA's first password comes from the installation: the setting, or the terminal; without
// either, or with one the login field cannot take, nothing is created.
TEST(Command, InitTakesTevrasPasswordFromTheSettingOnly) {
    ScratchDir scratch;
    struct Case {
        QString password;  // null: setting absent
        const char* errPart;
    };
    const Case refused[] = {
        {QString(), "BORDRO_TEVRA_PASSWORD"},
        {"", "BORDRO_TEVRA_PASSWORD"},
        {"123456", "1 ile 5 karakter"},
    };
    for (const Case& c : refused) {
        const QString file = scratch.path("RED.GDB");
        const Outcome o = runBordro({"init", "--db", file}, c.password);
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.errPart))) << o.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(file));
    }
    const QString file = scratch.path("KABUL.GDB");
    const Outcome o = runBordro({"init", "--db", file}, "Ab3%'");
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    data::Database db("cli-tevra");
    db.open(file, {});
    EXPECT_EQ(data::checkLogin(db.db(), "TEVRA", "Ab3%'").check, data::LoginCheck::LoggedIn);
    EXPECT_FALSE(data::scalar(db.db(), "SELECT PSSWD FROM USERS").toString().contains("Ab3"));
}

TEST(Command, WrongUsageExitsWithTwo) {
    struct Case {
        QStringList args;
        const char* errPart;
    };
    const Case cases[] = {
        {{"frob"}, "bilinmeyen komut: frob"},
        {{"init", "--db"}, "--db seçeneği bir veritabanı yolu ister."},
        {{"upgrade", "--force"}, "Bilinmeyen seçenek: --force"},
        {{"upgrade", "--keep-existing"}, "--keep-existing yalnızca init"},
        {{"--db", "/tmp/PERSONEL.GDB"}, "komut verilmedi"},
    };
    for (const Case& c : cases) {
        const Outcome o = runBordro(c.args);
        EXPECT_EQ(o.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_EQ(o.out, "");
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.errPart))) << o.err.toStdString();
    }
    const Outcome version = runBordro({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.trimmed(), "bordro " + data::formatSchemaVersion(data::kProgramSchemaVersion));
    const Outcome help = runBordro({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("init [--db YOL]") && help.out.contains("upgrade [--db YOL]"));
}

// Without the setting, `bordro init` on a terminal asks twice, without echo; the answers must agree.
TEST(Command, InitAsksForTevrasPasswordOnATerminal) {
    const QString scriptTool = QStandardPaths::findExecutable("script");
    if (scriptTool.isEmpty()) GTEST_SKIP() << "no 'script' program to give the command a terminal";
    ScratchDir scratch;
    struct Case {
        const char* typed;
        int exitCode;
    };
    int n = 0;
    for (const Case& c : {Case{"Ab1\nAb2\n", 1}, Case{"Ab1\nAb1\n", 0}}) {
        const QString file = scratch.path(QStringLiteral("TTY%1.GDB").arg(++n));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("BORDRO_TEVRA_PASSWORD");
        p.setProcessEnvironment(env);
        p.start(scriptTool, {"-qec", bordroExecutable() + " init --db " + file, "/dev/null"});
        ASSERT_TRUE(p.waitForStarted());
        p.write(c.typed);
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString out = QString::fromUtf8(p.readAll());
        EXPECT_EQ(p.exitCode(), c.exitCode) << out.toStdString();
        EXPECT_TRUE(out.contains("TEVRA kullanıcısının ilk şifresi")) << out.toStdString();
        EXPECT_EQ(QFileInfo::exists(file), c.exitCode == 0);
    }
    data::Database db("cli-tty");
    db.open(scratch.path("TTY2.GDB"), {});
    EXPECT_EQ(data::checkLogin(db.db(), "TEVRA", "Ab1").check, data::LoginCheck::LoggedIn);
}

}  // namespace
