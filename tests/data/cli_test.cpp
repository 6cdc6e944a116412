// The `bordro init` and `bordro upgrade` commands as another program or an administrator sees
// them: what they print, where, and their exit codes.
#include "testsupport.h"

#include "data/sql.h"
#include "data/users.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <sys/resource.h>

#include <csignal>
#include <random>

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
    for (const char* version : {"18.007", "18.008", "18.009", "18.010", "21.001", "21.002", "21.003", "21.004",
                                "22.001", "22.002", "22.003", "22.004", "22.005", "22.006", "22.007", "22.008",
                                "22.009", "23.001", "23.002"})
        expected << QString::fromLatin1(version) + " Güncellemeleri Başarıyla Yapıldı.";
    expected << "Veritabanı 18.006 sürümünden 23.002 sürümüne güncellendi.";
    EXPECT_EQ(first.out.trimmed().split('\n'), expected);
    EXPECT_EQ(first.err, "");

    const Outcome second = runBordro({"upgrade", "--db", file});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.out.trimmed(), "Veritabanı güncel (sürüm 23.002).");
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
    EXPECT_EQ(version.out, "bordro 23.002\n");
    const Outcome help = runBordro({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("init [--db YOL]") && help.out.contains("upgrade [--db YOL]"));
}

// Every command prints its own help for -h and --help, with exit code 0 and nothing on standard
// error.
TEST(Command, EveryCommandHasItsOwnHelp) {
    struct Case {
        const char* command;
        const char* option;  // one option the help must list, with its value's name
    };
    const Case cases[] = {
        {"init", "--keep-existing"},      {"upgrade", "--db YOL"},         {"compute", "--input DOSYA"},
        {"run", "--unit BKOD"},           {"sample", "--keep-existing"},   {"print", "--report BELGE"},
        {"bank-file", "--payment-date GG.AA.YYYY"}, {"pension-file", "--insurance E|5"},
        {"pension-records", "--overwrite"}, {"repair", "--yes"},          {"backup", "--out DOSYA"},
        {"restore", "--from DOSYA"},      {"check", "--db YOL"},           {"rate-service", "--port PORT"},
    };
    for (const Case& c : cases) {
        for (const char* help : {"--help", "-h"}) {
            SCOPED_TRACE(std::string(c.command) + " " + help);
            const Outcome o = runBordro({c.command, help});
            EXPECT_EQ(o.exitCode, 0);
            EXPECT_EQ(o.err, "");
            EXPECT_TRUE(o.out.startsWith(QStringLiteral("Kullanım: bordro %1 ").arg(c.command))) << o.out.toStdString();
            EXPECT_TRUE(o.out.contains("\nSeçenekler:\n")) << o.out.toStdString();
            EXPECT_TRUE(o.out.contains("  " + QString::fromUtf8(c.option) + " ")) << o.out.toStdString();
            EXPECT_TRUE(o.out.contains("  -h, --help ")) << o.out.toStdString();
            EXPECT_FALSE(o.out.contains("in-this-process"));  // the check's own child option stays hidden
        }
    }
    // One command's help in full.
    const Outcome repair = runBordro({"repair", "--help"});
    EXPECT_EQ(repair.out,
              "Kullanım: bordro repair [--db YOL] [--yes]\n"
              "\n"
              "Dosya kontrolünü çalışma yılı için yapar: artık olmayan bir birime ya da personele ait\n"
              "kayıtları bulur, diğer pencerelerin beklediği eksik kayıtları belirler ve bunları sayılarıyla\n"
              "yazar. Veritabanı yalnızca --yes ile değiştirilir.\n"
              "\n"
              "Seçenekler:\n"
              "  --db YOL    Veritabanı (verilmezse ayarlardaki).\n"
              "  --yes       Bulunan kayıtları siler ve eksik kayıtları oluşturur.\n"
              "  -h, --help  Bu yardımı gösterir.\n");
}

// Options are read the same way by every command: "--name value", "--name=value", "-name value";
// an empty value, a value for a flag and a stray argument are usage errors (exit 2) that name the
// argument, and nothing is opened or written.
TEST(Command, OptionsAreReadAlikeByEveryCommand) {
    ScratchDir scratch;
    const QString missing = scratch.path("YOK.GDB");
    struct Case {
        QStringList args;
        int exitCode;
        const char* errPart;
    };
    const Case cases[] = {
        {{"repair", "--db=" + missing}, 1, "Veritabanı dosyası yok"},
        {{"repair", "-db", missing}, 1, "Veritabanı dosyası yok"},
        {{"repair", "--db="}, 2, "--db seçeneği bir değer ister."},
        {{"sample", "--db="}, 2, "--db seçeneği bir değer ister."},
        {{"backup", "--out", "a.fbk", "fazla"}, 2, "Bilinmeyen seçenek: fazla"},
        {{"check", "--db=" + missing, "--yes"}, 2, "Bilinmeyen seçenek: --yes"},
        {{"pension-records", "--year=2024", "--fill=1"}, 2, "Bilinmeyen seçenek: --fill=1"},
        {{"run", "--year", "2024", "--month"}, 2, "--month seçeneği bir değer ister."},
        {{"rate-service", "--port", "70000", "--rates", missing}, 2, "--port 0 ile 65535 arasında"},
        {{"compute", "--input", "a.json", "--input", "b.json"}, 2, "--input yalnızca bir kez verilir."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome o = runBordro(c.args);
        EXPECT_EQ(o.exitCode, c.exitCode);
        EXPECT_EQ(o.out, "");
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.errPart))) << o.err.toStdString();
        if (c.exitCode == 2) EXPECT_TRUE(o.err.contains("Kullanım: bordro " + c.args.first())) << o.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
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

// Files in a folder, hidden ones too.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// `init` whose process may write only so many bytes to a file (a full disk, a quota) fails with
// exit code 1 and leaves no file at all: neither the database nor its temporary, wherever the
// writing stopped.
TEST(Command, InitThatCannotWriteTheWholeFileLeavesNothing) {
    ScratchDir scratch;
    for (rlim_t limit : {rlim_t(64) << 10, rlim_t(1) << 20, rlim_t(4) << 20}) {
        SCOPED_TRACE(limit);
        const QString folder = scratch.path(QStringLiteral("L%1").arg(limit));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + "/PERSONEL.GDB";
        const Outcome o = runBordro({"init", "--db", file}, QStringLiteral("sifre"), [limit] {
            // A write past the limit fails with EFBIG instead of ending the process.
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit rl{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &rl);
        });
        EXPECT_EQ(o.exitCode, 1) << o.out.toStdString();
        EXPECT_TRUE(o.err.startsWith("bordro: DİKKAT! ")) << o.err.toStdString();
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(filesIn(folder), QStringList{});
    }
}

// A complete sample database: current version, TEVRA, the sample institution with its persons,
// and the schema of `reference`.
void expectCompleteSample(const QString& file, const QStringList& referenceSchema) {
    data::Database db("cli-sample-check");
    db.open(file, {});
    EXPECT_EQ(schemaVersionOf(db), "23.002");
    EXPECT_EQ(data::scalar(db.db(), "SELECT COUNT(*) FROM USERS WHERE USR='TEVRA'").toInt(), 1);
    EXPECT_EQ(data::scalar(db.db(), "SELECT KURUM FROM PTANIM").toString(), "ÖRNEK BELEDİYESİ (ÖRNEK VERİ)");
    EXPECT_EQ(data::scalar(db.db(), "SELECT COUNT(*) FROM SICIL").toInt(), 60);
    if (!referenceSchema.isEmpty()) {
        EXPECT_EQ(data::describeSchema(db.db()), referenceSchema);
    }
}

// `sample` killed at a random moment of its run leaves either nothing at the target or a complete
// database, never a half-built one; the next `sample --keep-existing` then gives a complete sample
// and removes what the killed run left under its temporary name.
TEST(Command, SampleKilledAtAnyMomentLeavesNoHalfBuiltDatabase) {
    ScratchDir scratch;
    const QString whole = scratch.path("TAM.GDB");
    QElapsedTimer clock;
    clock.start();
    const Outcome complete = runBordro({"sample", "--db", whole});
    const qint64 runMs = clock.elapsed();
    ASSERT_EQ(complete.exitCode, 0) << complete.err.toStdString();
    QStringList schema;
    {
        data::Database db("cli-sample-reference");
        db.open(whole, {});
        schema = data::describeSchema(db.db());
    }
    expectCompleteSample(whole, schema);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(QStringLiteral("seed %1, whole run %2 ms").arg(seed).arg(runMs).toStdString());
    std::mt19937 dice(seed);
    const int runs = 4;
    for (int i = 0; i < runs; ++i) {
        // Each run is killed within its own slice of the whole run's time.
        std::uniform_int_distribution<qint64> within(runMs * i / runs, runMs * (i + 1) / runs);
        const qint64 delayMs = within(dice);
        SCOPED_TRACE(QStringLiteral("killed after %1 ms").arg(delayMs).toStdString());
        const QString folder = scratch.path(QStringLiteral("K%1").arg(i));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + "/PERSONEL.GDB";

        QProcess p;
        p.setProcessEnvironment(bordroEnvironment());
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(bordroExecutable(), {"sample", "--db", file});
        ASSERT_TRUE(p.waitForStarted());
        if (!p.waitForFinished(int(delayMs))) {
            p.kill();
            ASSERT_TRUE(p.waitForFinished(60000));
        }
        if (QFileInfo::exists(file)) expectCompleteSample(file, schema);

        const Outcome next = runBordro({"sample", "--keep-existing", "--db", file});
        EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
        expectCompleteSample(file, schema);
        EXPECT_EQ(filesIn(folder), QStringList{"PERSONEL.GDB"});
    }
}

}  // namespace
