// Every command that opens a database checks its schema version first: a newer program's database
// (exit 3) and one whose version cannot be read (exit 1) are left exactly as they were, and no file
// is written.
#include "testsupport.h"

#include "data/sql.h"

#include <QDate>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace bordro;
using namespace bordro::testing;

namespace {

QString thisYear() { return QString::number(QDate::currentDate().year()); }
QString thisMonth() { return QString::number(QDate::currentDate().month()); }
// A month of the working year that is not stored.
QString otherMonth() { return QString::number(QDate::currentDate().month() % 12 + 1); }

void setVersion(const QString& file, const QString& version) {
    data::Database db("version-set");
    db.open(file, {});
    data::execSql(db.db(), "UPDATE PTANIM SET MVER=?", {version});
}

// What a command could have changed: the version and the row counts of every table the commands
// write (stored months, audit rows, pension records, rows the file check creates).
QStringList fingerprint(const QString& file) {
    data::Database db("version-fingerprint");
    db.open(file, {});
    QStringList values{data::scalar(db.db(), "SELECT MVER FROM PTANIM").toString()};
    for (const char* table : {"MEMMAAS", "IZLEM", "EMKES", "GVER", "MEMNAKBIL", "SICIL"})
        values << QStringLiteral("%1=%2").arg(table).arg(
            data::scalar(db.db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt());
    return values;
}

struct Command {
    const char* name;
    QStringList args;
    QString out;  // the file the command would write, empty when none
};

std::vector<Command> commandsOn(const QString& file, const ScratchDir& scratch) {
    const QStringList stored{"--year", thisYear(), "--month", thisMonth(), "--db", file};
    return {
        {"run --store", {"run", "--year", thisYear(), "--month", otherMonth(), "--store", "--yes", "--db", file}, {}},
        {"print", QStringList{"print", "--report", "collective", "--pdf", scratch.path("BORDRO.pdf")} + stored,
         scratch.path("BORDRO.pdf")},
        {"bank-file", QStringList{"bank-file", "--out", scratch.path("BANKA.TXT")} + stored, scratch.path("BANKA.TXT")},
        {"pension-file", QStringList{"pension-file", "--insurance", "E", "--out", scratch.path("EMEKLI.TXT")} + stored,
         scratch.path("EMEKLI.TXT")},
        {"pension-records", {"pension-records", "--year", thisYear(), "--fill", "--overwrite", "--db", file}, {}},
        {"repair", {"repair", "--yes", "--db", file}, {}},
        {"upgrade", {"upgrade", "--db", file}, {}},
        {"init --keep-existing", {"init", "--keep-existing", "--db", file}, {}},
        {"sample --keep-existing", {"sample", "--keep-existing", "--db", file}, {}},
    };
}

TEST(VersionCheck, EveryCommandLeavesANewerOrUnreadableDatabaseAndWritesNothing) {
    ScratchDir scratch;
    const QString file = scratch.path("PERSONEL.GDB");
    ASSERT_EQ(runBordro({"sample", "--db", file}).exitCode, 0);
    // A stored month, so that every command below would otherwise have something to write.
    const Outcome stored = runBordro({"run", "--year", thisYear(), "--month", thisMonth(), "--store", "--db", file});
    ASSERT_EQ(stored.exitCode, 0) << stored.err.toStdString();

    struct Version {
        QString value;
        int exitCode;
        QString message;
    };
    const Version versions[] = {
        {"99.999", 3, "DİKKAT! Program Versiyonu Eski Olduğundan Çalışamazsınız.."},
        {"abc", 1, "DİKKAT! Veritabanı sürüm bilgisi okunamadı (PTANIM.MVER = \"abc\")."},
    };
    for (const Version& version : versions) {
        setVersion(file, version.value);
        const QStringList before = fingerprint(file);
        for (const Command& command : commandsOn(file, scratch)) {
            SCOPED_TRACE(std::string(command.name) + " on MVER " + version.value.toStdString());
            const Outcome refused = runBordro(command.args);
            EXPECT_EQ(refused.exitCode, version.exitCode) << refused.err.toStdString();
            EXPECT_EQ(refused.out, "");
            EXPECT_TRUE(refused.err.contains(version.message)) << refused.err.toStdString();
            if (!command.out.isEmpty()) EXPECT_FALSE(QFileInfo::exists(command.out));
            EXPECT_EQ(fingerprint(file), before);
        }
    }
    // The newer database's refusal names both versions and what to do.
    setVersion(file, "99.999");
    const Outcome newer = runBordro(commandsOn(file, scratch).front().args);
    EXPECT_TRUE(newer.err.contains("Veritabanı 99.999 sürümünde, bu program " +
                                   data::formatSchemaVersion(data::kProgramSchemaVersion) +
                                   " sürümünde; programın yeni sürümünü kurunuz."))
        << newer.err.toStdString();
}

TEST(VersionCheck, AnOlderDatabaseIsUpgradedBeforeACommandWorksOnIt) {
    ScratchDir scratch;
    const QString file = scratch.path("PERSONEL.GDB");
    openNewDatabase(file, "version-older").reset();
    setVersion(file, "23.001");
    const QStringList before = fingerprint(file);

    const Outcome run = runBordro({"run", "--year", "2024", "--month", "9", "--store", "--yes", "--db", file});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "bordro: DİKKAT! Veritabanı eski bir sürümde (23.001); bu program " +
                           data::formatSchemaVersion(data::kProgramSchemaVersion) +
                           " sürümüyle çalışır. Önce veritabanını güncelleyiniz: bordro upgrade --db " + file + "\n");
    EXPECT_EQ(fingerprint(file), before);

    // Keeping an existing database only needs it to exist: the upgrade comes later.
    const Outcome kept = runBordro({"init", "--keep-existing", "--db", file});
    EXPECT_EQ(kept.exitCode, 0) << kept.err.toStdString();
    EXPECT_EQ(kept.out, "Veritabanı zaten var: " + file + "\n");
    EXPECT_EQ(fingerprint(file), before);
}

}  // namespace
