// Backups as an officer and an administrator meet them: `bordro backup`, `restore` and `check` on
// real database files, run as child processes like a script would, since a damaged file can stop
// the engine and its process.
#include "fbserver.h"
#include "testsupport.h"

#include "data/backup.h"
#include "data/dataerror.h"
#include "data/sql.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace bordro;
using namespace bordro::testing;

namespace {

// What a database holds, for comparing a restore with its original: every user table's row
// count, and a digest of every row of the tables a month's pay is made of.
struct Contents {
    // Row count of each user table, keyed by its trimmed name; a table found in only one of the
    // two databases makes the maps unequal.
    QMap<QString, int> rowCounts;
    // Hex SHA-256 of the sorted rows of MEMBORBIL, MEMMAAS and SICIL, so that any changed value
    // shows even when the engine returns the rows in another order.
    QMap<QString, QByteArray> digests;
    bool operator==(const Contents&) const = default;
};

// Opens the database file or server name with the given password (empty by default, as for local
// files), counts the rows of every user table, then digests the three pay tables.
Contents contentsOf(const QString& name, const QString& password = {}) {
    data::Database db("backup-contents");
    db.open(name, password);
    Contents c;
    // COALESCE counts a table whose system flag is NULL as a user table, and a non-NULL view BLR
    // marks a view, which is left out. TRIM drops the padding of the fixed-width name column, so
    // the names can be used as map keys and in the queries below.
    QSqlQuery tables = data::execSql(db.db(),
                                     "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                     "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL");
    QStringList names;
    while (tables.next()) names << tables.value(0).toString();
    for (const QString& table : names)
        c.rowCounts[table] = data::scalar(db.db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    // Only these three tables get a digest; the others are compared by row count alone.
    for (const char* table : {"MEMBORBIL", "MEMMAAS", "SICIL"}) {
        QSqlQuery q = data::execSql(db.db(), QStringLiteral("SELECT * FROM %1").arg(table));
        QStringList rows;
        while (q.next()) {
            QStringList values;
            // Each value becomes text, with NULL written as "<null>" so that a NULL and an empty
            // string give different rows.
            for (int i = 0; i < q.record().count(); ++i)
                values << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
            rows << values.join('|');
        }
        // The SELECT has no ORDER BY, so the rows are sorted before hashing to make the digest
        // independent of read order.
        rows.sort();
        c.digests[table] = QCryptographicHash::hash(rows.join('\n').toUtf8(), QCryptographicHash::Sha256).toHex();
    }
    return c;
}

// Gives an empty array when the file cannot be opened, so a missing file and an empty file compare
// equal here.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fatal assertions return from this helper only; the calling test keeps running, but the
// failure is recorded.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Names in `folder` other than those given: temporary files left behind.
QStringList leftovers(const QString& folder, const QStringList& expected) {
    // Hidden files are listed so that dot-named temporary files count as leftovers; folders are
    // not listed, since only QDir::Files is asked for.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    // Removing an expected name that is absent is no error, so the expected list may name files
    // that were never made.
    for (const QString& e : expected) names.removeAll(e);
    return names;
}

// A sample database made once for the whole program; tests copy it.
const QString& sampleDatabase() {
    // The static folder lives until the program ends, so the sample file stays in place for every
    // test that copies it.
    static ScratchDir dir;
    // The lambda runs once, on the first call, and each later call returns the same path.
    static const QString file = [] {
        const QString path = dir.path("ORNEK.GDB");
        const Outcome made = runBordro({"sample", "--db", path});
        // EXPECT rather than ASSERT, because a fatal gtest assertion needs a function returning
        // void and this lambda returns the path.
        EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
        // A stored month, so that the stored payroll rows are backed up too.
        const QDate today = QDate::currentDate();
        // Runs and stores the current month, so that the sample holds stored payroll rows for the
        // backups to carry.
        const Outcome stored = runBordro({"run", "--year", QString::number(today.year()), "--month",
                                          QString::number(today.month()), "--store", "--db", path});
        EXPECT_EQ(stored.exitCode, 0) << stored.err.toStdString();
        return path;
    }();
    return file;
}

QString copyOfSample(const ScratchDir& scratch, const QString& name) {
    const QString path = scratch.path(name);
    EXPECT_TRUE(QFile::copy(sampleDatabase(), path));
    // The copy is set to owner read and write only, whatever permissions it carried over.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// Overwrites the header of the last data page of `file` (never the database header page), the way
// a failing disk garbles a page.
void damageDataPage(const QString& file) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray header = f.read(32);
    // The page size is read little-endian from bytes 16 and 17 of the header: bytes 0x00, 0x40
    // give 0 | (64 << 8) = 16384.
    const int pageSize = quint8(header[16]) | (quint8(header[17]) << 8);
    // Any other page size fails here, before anything is written.
    ASSERT_EQ(pageSize, 16384);
    // A part page at the end of the file, if any, is ignored.
    const qint64 pages = f.size() / pageSize;
    qint64 dataPage = -1;
    // Page 0 is skipped, and every later page is checked, so dataPage ends as the last page whose
    // type byte is 5.
    for (qint64 page = 1; page < pages; ++page) {
        ASSERT_TRUE(f.seek(page * pageSize));
        if (f.read(1) == QByteArray(1, char(5))) dataPage = page;  // page type 5: data page
    }
    // Still -1 when no data page was found, which fails the test without writing.
    ASSERT_GT(dataPage, 0);
    // The 32 bytes of 0xff start at offset 16 inside the page; byte 0, the page type, is left as
    // it was.
    ASSERT_TRUE(f.seek(dataPage * pageSize + 16));
    ASSERT_EQ(f.write(QByteArray(32, char(0xff))), 32);
}

// Backs up, restores into a new file, and compares the two databases by row counts and digests,
// through the command-line tool as a script would use it.
TEST(Backup, RestoreGivesBackTheSameRowsInANewFile) {
    ScratchDir scratch;
    const QString original = copyOfSample(scratch, "PERSONEL.GDB");
    const QString backup = scratch.path("yedek.fbk");
    const QString restored = scratch.path("GERI.GDB");

    const Outcome saved = runBordro({"backup", "--out", backup, "--db", original});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    EXPECT_TRUE(saved.out.startsWith(QStringLiteral("Yedek alındı: %1 (").arg(backup))) << saved.out.toStdString();
    // 0x0077 masks the Qt group and other permission bits, so any read, write or execute right for
    // anyone but the owner fails this check.
    EXPECT_EQ(QFileInfo(backup).permissions() & 0x0077, 0)
        << "the backup holds personal data: its owner only may read it";

    const Outcome back = runBordro({"restore", "--from", backup, "--db", restored});
    ASSERT_EQ(back.exitCode, 0) << back.err.toStdString();
    EXPECT_TRUE(back.out.startsWith(QStringLiteral("Yedek geri yüklendi ve denetlendi: %1\n").arg(restored)));

    const Contents before = contentsOf(original);
    const Contents after = contentsOf(restored);
    // Non-empty pay tables keep the comparisons below from passing on two empty databases.
    EXPECT_GT(before.rowCounts.value("MEMBORBIL"), 0);
    EXPECT_GT(before.rowCounts.value("MEMMAAS"), 0);
    EXPECT_EQ(after.rowCounts, before.rowCounts);
    EXPECT_EQ(after.digests, before.digests);
    // Only the three named files may remain in the folder: no temporary files from the backup or
    // the restore.
    EXPECT_EQ(leftovers(scratch.path(""), {"PERSONEL.GDB", "yedek.fbk", "GERI.GDB"}), QStringList());

    // A second backup to the same name replaces the first whole.
    const Outcome again = runBordro({"backup", "--out", backup, "--db", restored});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(leftovers(scratch.path(""), {"PERSONEL.GDB", "yedek.fbk", "GERI.GDB"}), QStringList());
}

// A restore onto an existing file fails with exit 1, both for a file that is not a database and
// for the live database, and leaves both byte for byte as they were.
TEST(Backup, RestoreRefusesAnExistingTargetAndLeavesItAlone) {
    ScratchDir scratch;
    const QString original = copyOfSample(scratch, "PERSONEL.GDB");
    const QString backup = scratch.path("yedek.fbk");
    ASSERT_EQ(runBordro({"backup", "--out", backup, "--db", original}).exitCode, 0);

    const QString other = scratch.path("BASKA.GDB");
    writeBytes(other, "başka bir dosya");
    const QByteArray databaseBefore = bytesOf(original);
    // The loop tries both kinds of existing target.
    for (const QString& target : {other, original}) {
        const Outcome refused = runBordro({"restore", "--from", backup, "--db", target});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.contains(
            QStringLiteral("Hedef dosya zaten var, üzerine yazılmaz: %1. Yeni bir dosya adı veriniz.").arg(target)))
            << refused.err.toStdString();
    }
    EXPECT_EQ(bytesOf(other), QByteArray("başka bir dosya"));
    EXPECT_EQ(bytesOf(original), databaseBefore);
    EXPECT_EQ(leftovers(scratch.path(""), {"PERSONEL.GDB", "yedek.fbk", "BASKA.GDB"}), QStringList());
}

TEST(Backup, BrokenOrCutBackupsRestoreNothing) {
    ScratchDir scratch;
    const QString original = copyOfSample(scratch, "PERSONEL.GDB");
    const QString backup = scratch.path("yedek.fbk");
    ASSERT_EQ(runBordro({"backup", "--out", backup, "--db", original}).exitCode, 0);
    const QByteArray whole = bytesOf(backup);
    // The cut backup keeps the first half of the bytes: a backup of 1000 bytes gives a 500-byte
    // file.
    writeBytes(scratch.path("yarim.fbk"), whole.left(whole.size() / 2));
    writeBytes(scratch.path("bozuk.fbk"), QByteArray(4096, 'x'));

    // olmayan.fbk is never created, so the third case is a backup that does not exist.
    for (const char* file : {"yarim.fbk", "bozuk.fbk", "olmayan.fbk"}) {
        SCOPED_TRACE(file);
        const Outcome failed = runBordro({"restore", "--from", scratch.path(file), "--db", scratch.path("YENI.GDB")});
        EXPECT_EQ(failed.exitCode, 1);
        EXPECT_TRUE(failed.err.contains("Geri yükleme yapılmadı; hiçbir dosya değiştirilmedi.")) << failed.err.toStdString();
        // The target is never created by a failed restore, not even as an empty file.
        EXPECT_FALSE(QFileInfo::exists(scratch.path("YENI.GDB")));
    }
    EXPECT_EQ(leftovers(scratch.path(""), {"PERSONEL.GDB", "yedek.fbk", "yarim.fbk", "bozuk.fbk"}), QStringList());
}

TEST(Backup, FailedBackupLeavesNoFileAndKeepsTheEarlierOne) {
    ScratchDir scratch;
    const QString original = copyOfSample(scratch, "PERSONEL.GDB");
    writeBytes(scratch.path("bir-dosya"), "x");
    QDir().mkpath(scratch.path("salt-okunur"));
    // With read and execute rights only for the owner, the folder can be listed but no file can be
    // made in it.
    QFile::setPermissions(scratch.path("salt-okunur"), QFile::ReadOwner | QFile::ExeOwner);

    struct Case {
        const char* what;
        QString out;
    };
    std::vector<Case> cases = {
        {"folder missing", scratch.path("yok/yedek.fbk")},
        {"parent is a file", scratch.path("bir-dosya/yedek.fbk")},
        {"system folder nobody writes", QStringLiteral("/proc/bordro-yedek.fbk")},
        {"name of a folder", scratch.path("salt-okunur")},
    };
    // Left out when running as root, since an effective user id of 0 writes despite the folder's
    // permissions.
    if (geteuid() != 0) cases.push_back({"read-only folder", scratch.path("salt-okunur/yedek.fbk")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome failed = runBordro({"backup", "--out", c.out, "--db", original});
        EXPECT_EQ(failed.exitCode, 1);
        EXPECT_TRUE(failed.err.endsWith("Yedek dosyası yazılmadı.\n")) << failed.err.toStdString();
        // isFile rather than exists, since in the "name of a folder" case the path exists as a
        // folder.
        EXPECT_FALSE(QFileInfo(c.out).isFile());
    }
    EXPECT_TRUE(QDir(scratch.path("salt-okunur")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    // The database itself is never the backup's name.
    const QByteArray databaseBefore = bytesOf(original);
    // Naming the database itself as the backup fails with exit 1, and the database file stays byte
    // for byte the same.
    const Outcome onItself = runBordro({"backup", "--out", original, "--db", original});
    EXPECT_EQ(onItself.exitCode, 1);
    EXPECT_TRUE(onItself.err.contains(QStringLiteral("Yedek dosyası veritabanının kendisi olamaz: %1").arg(original)));
    EXPECT_EQ(bytesOf(original), databaseBefore);

    // A backup of a damaged database fails and the earlier backup of that name stays as it was.
    const QString backup = scratch.path("yedek.fbk");
    ASSERT_EQ(runBordro({"backup", "--out", backup, "--db", original}).exitCode, 0);
    const QByteArray earlier = bytesOf(backup);
    const QString damaged = copyOfSample(scratch, "BOZUK.GDB");
    damageDataPage(damaged);
    // The damaged copy is backed up onto the name of a good earlier backup; the failure must leave
    // that earlier backup untouched.
    const Outcome failed = runBordro({"backup", "--out", backup, "--db", damaged});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.startsWith(QStringLiteral("bordro: DİKKAT! Yedek alınamadı: %1\n").arg(backup)))
        << failed.err.toStdString();
    EXPECT_EQ(bytesOf(backup), earlier);
    // Gives the owner write permission back on the folder before the end of the test.
    QFile::setPermissions(scratch.path("salt-okunur"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The salt-okunur folder is not in the expected list because leftovers lists files only.
    EXPECT_EQ(leftovers(scratch.path(""), {"PERSONEL.GDB", "BOZUK.GDB", "yedek.fbk", "bir-dosya"}), QStringList());
}

// check exits 0 with one line on stdout for a sound file; for a damaged file it exits 1, prints
// nothing on stdout and gives a warning and what to do on stderr.
TEST(Backup, CheckTellsASoundDatabaseFromADamagedOne) {
    ScratchDir scratch;
    const QString sound = copyOfSample(scratch, "PERSONEL.GDB");
    const Outcome good = runBordro({"check", "--db", sound});
    EXPECT_EQ(good.exitCode, 0) << good.err.toStdString();
    EXPECT_EQ(good.out, QStringLiteral("Veritabanı sağlam: %1\n").arg(sound));

    const QString damaged = copyOfSample(scratch, "BOZUK.GDB");
    damageDataPage(damaged);
    const Outcome bad = runBordro({"check", "--db", damaged});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.out.isEmpty());
    EXPECT_TRUE(bad.err.startsWith(QStringLiteral("DİKKAT! Veritabanı bozuk ya da denetlenemedi: %1\n").arg(damaged)))
        << bad.err.toStdString();
    EXPECT_TRUE(bad.err.endsWith("Veritabanını kullanmayınız; son sağlam yedeği yeni bir dosyaya geri yükleyiniz "
                                 "(bordro restore) ve ayarlardaki YOL'u o dosyaya çeviriniz.\n"))
        << bad.err.toStdString();

    // In use by another connection: the engine checks tables and indexes and says so.
    {
        data::Database inUse("backup-check-in-use");
        // The open connection is held for the whole check, so the tool can run only the partial
        // check, which still exits 0.
        inUse.open(sound, {});
        const Outcome partial = runBordro({"check", "--db", sound});
        EXPECT_EQ(partial.exitCode, 0) << partial.err.toStdString();
        EXPECT_TRUE(partial.out.startsWith(QStringLiteral("Tablolarda ve indekslerde hata bulunmadı: %1\n"
                                                          "Veritabanı başka bir bağlantıda açık olduğu için tam denetim "
                                                          "yapılamadı;")
                                               .arg(sound)))
            << partial.out.toStdString();
    }

    // Not a database at all.
    writeBytes(scratch.path("METIN.GDB"), QByteArray(40000, 'a'));
    // A file of 40000 letters with a database name also fails with exit 1 and the same advice to
    // restore.
    const Outcome notDatabase = runBordro({"check", "--db", scratch.path("METIN.GDB")});
    EXPECT_EQ(notDatabase.exitCode, 1);
    EXPECT_TRUE(notDatabase.err.contains("son sağlam yedeği")) << notDatabase.err.toStdString();
}

TEST(Backup, WrongUsageExitsWithTwo) {
    // Each case lacks a required option or has an unknown one; each must exit 2 and print the
    // usage of the command it names.
    const QStringList usages[] = {
        {"backup"},
        {"backup", "--db", "/tmp/x.GDB"},
        {"backup", "--out"},
        {"restore", "--from", "yedek.fbk"},
        {"restore", "--db", "YENI.GDB"},
        {"check", "--fix"},
    };
    for (const QStringList& args : usages) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Outcome wrong = runBordro(args);
        EXPECT_EQ(wrong.exitCode, 2);
        EXPECT_TRUE(wrong.err.contains("Kullanım: bordro " + args.first())) << wrong.err.toStdString();
    }
}

// The backup of a database on a server comes to this computer; it restores into a local file.
TEST(Backup, ServerDatabaseIsBackedUpToALocalFile) {
    FirebirdServer& server = FirebirdServerEnvironment::server();
    // The name joins the server address and a path in the server's data folder with a colon.
    const QString name = server.address() + ":" + server.dataFolder() + "/YEDEKLEME.GDB";
    data::createNewDatabase(name, server.password(), {fixedToday(), {}});
    {
        data::Database db("backup-server");
        db.open(name, server.password());
        // A row with a non-ASCII name, so that the restored file can show the row and its text
        // came across.
        data::execSql(db.db(), "INSERT INTO BIRIM (BKOD, BIRIM, TUR) VALUES (7, 'ZABITA MÜDÜRLÜĞÜ', 'M')");
    }
    ScratchDir scratch;
    const QString backup = scratch.path("sunucu.fbk");
    qint64 lastProgress = 0;
    // The callback records each byte count it is given and always returns true; the last count
    // must equal the final size.
    const qint64 size = data::backupDatabase(name, server.password(), backup, [&](qint64 bytes) {
        lastProgress = bytes;
        return true;
    });
    EXPECT_EQ(size, QFileInfo(backup).size());
    EXPECT_EQ(lastProgress, size);
    // A wrong password throws, and no backup file is left behind.
    EXPECT_THROW(data::backupDatabase(name, "yanlis", scratch.path("yanlis.fbk")), data::DataError);
    EXPECT_FALSE(QFileInfo::exists(scratch.path("yanlis.fbk")));
    EXPECT_TRUE(data::checkDatabase(name, server.password()).sound);

    const QString local = scratch.path("YEREL.GDB");
    try {
        // A DataError is turned into a test failure that shows its full text.
        data::restoreDatabase(backup, local, {});
    } catch (const data::DataError& e) {
        FAIL() << e.fullText().toStdString();
    }
    data::Database db("backup-server-restored");
    db.open(local, {});
    EXPECT_EQ(data::scalar(db.db(), "SELECT BIRIM FROM BIRIM WHERE BKOD = 7").toString(), "ZABITA MÜDÜRLÜĞÜ");
    // Restoring onto a server name must throw, even with the correct password.
    EXPECT_THROW(data::restoreDatabase(backup, name, server.password()), data::DataError)
        << "a restore never goes onto a server";
}

}  // namespace
