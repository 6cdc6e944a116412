// `bordro repair` as an administrator's script sees it: without --yes it prints what it would
// change and writes nothing; with --yes it mends the orphans and keeps what the sample made.
#include "testsupport.h"

#include "data/sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace bordro;
using namespace bordro::testing;

namespace {

// Every row of the tables the repair reads or writes, as sorted texts.
QStringList contents(const QString& file) {
    // Reads the seven tables the repair touches, marking NULLs as <null>. The rows are sorted, so
    // the order the database returns them in does not affect comparisons.
    data::Database db("repair-cmd-contents");
    db.open(file, {});
    QStringList rows;
    for (const char* table : {"BIRIM", "UNTAN", "MEMBORBIL", "SICIL", "GVER", "EMKES", "MEMNAKBIL"}) {
        QSqlQuery q = data::execSql(db.db(), QStringLiteral("SELECT * FROM %1").arg(table));
        while (q.next()) {
            QStringList values{table};
            for (int i = 0; i < q.record().count(); ++i)
                values << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
            rows << values.join('|');
        }
    }
    rows.sort();
    return rows;
}

// Opens the file just for one scalar query, so the file can be read between runs of the command.
int count(const QString& file, const char* sql) {
    data::Database db("repair-cmd-count");
    db.open(file, {});
    return data::scalar(db.db(), sql).toInt();
}

TEST(RepairCommand, PrintsWithoutChangingThenMendsOrphansOnlyWithYes) {
    ScratchDir scratch;
    const QString file = scratch.path("ORNEK.GDB");
    ASSERT_EQ(runBordro({"sample", "--db", file}).exitCode, 0);
    // Counted before the orphan card is added, so these are the sample's own cards and units.
    const int cards = count(file, "SELECT COUNT(*) FROM MEMBORBIL");
    const int units = count(file, "SELECT COUNT(*) FROM BIRIM");
    {
        // Orphans: a card and a title of the deleted unit 77, pension records of a person without
        // a card.
        data::Database db("repair-cmd-orphans");
        db.open(file, {});
        // Unit 77 is the deleted unit: a card and a title refer to it, and person 999's pension
        // records have no card.
        data::execSql(db.db(), "INSERT INTO MEMBORBIL (PKAYNO, BKOD, PKOD) VALUES (1, 77, 901)");
        data::execSql(db.db(), "INSERT INTO UNTAN (UKOD, UNVAN, BKOD) VALUES (700, 'ESKİ ÜNVAN', 77)");
        for (int month : {1, 2})
            data::execSql(db.db(), "INSERT INTO EMKES (PKAYNO, BKOD, TUR, YIL, AY) VALUES (999, 1, '1', '2020', ?)",
                          {month});
    }
    const QStringList before = contents(file);
    // The number of rows the repair is expected to create, derived from the sample's counts. With
    // 10 cards and 2 units it would be 30 + 120 + 6 = 156.
    const QString created = QString::number(3 * cards + 12 * cards + 3 * units);

    const Outcome preview = runBordro({"repair", "--db", file});
    EXPECT_EQ(preview.exitCode, 0) << preview.err.toStdString();
    const QStringList lines = preview.out.trimmed().split('\n');
    ASSERT_GE(lines.size(), 2);
    // Without --yes the first line says that nothing was written.
    EXPECT_EQ(lines.first(), "DENEME: --yes verilmediği için aşağıdaki değişiklikler veritabanına yazılmadı.");
    for (const QString& expected : {
             QStringLiteral("UNVAN TANIMLARINDA TANIMSIZ 1 KURUM KAYDI SİLİNDİ"),
             QStringLiteral("PERSONEL TANIMLARINDA TANIMSIZ 1 BİRİM KAYDI SİLİNDİ"),
             QStringLiteral("EMEKLİ KESENEKLERİNDE KARTI BULUNMAYAN 2 PERSONEL KAYDI SİLİNDİ"),
             QStringLiteral("BULUNMAYAN %1 EMEKLİ KESENEKLERİ KAYDI OLUŞTURULDU").arg(12 * cards),
             QStringLiteral("KONTROL İŞLEMİ SONA ERMİŞTİR."),
         })
        EXPECT_TRUE(lines.contains(expected)) << expected.toStdString() << "\n" << preview.out.toStdString();
    // 4 deletions: 1 title, 1 card and 2 pension records.
    EXPECT_EQ(lines.last(), QStringLiteral("Hiçbir kayıt değiştirilmedi. Silinecek kayıt: 4, oluşturulacak kayıt: %1. "
                                           "Değişiklikleri yapmak için komutu --yes ile çalıştırınız.")
                                .arg(created));
    EXPECT_EQ(contents(file), before) << "without --yes nothing is written";

    const Outcome mended = runBordro({"repair", "--yes", "--db", file});
    EXPECT_EQ(mended.exitCode, 0) << mended.err.toStdString();
    EXPECT_FALSE(mended.out.contains("DENEME"));
    // Skipping the preview's first line and both runs' closing summaries, the mended run prints
    // the same lines as the preview.
    EXPECT_EQ(mended.out.trimmed().split('\n').mid(0, lines.size() - 2), lines.mid(1, lines.size() - 2))
        << "the same lines as the preview";
    EXPECT_TRUE(mended.out.trimmed().endsWith(
        QStringLiteral("Değişiklikler kaydedildi: 4 kayıt silindi, %1 kayıt oluşturuldu.").arg(created)))
        << mended.out.toStdString();
    EXPECT_EQ(count(file, "SELECT COUNT(*) FROM MEMBORBIL WHERE BKOD=77"), 0);
    EXPECT_EQ(count(file, "SELECT COUNT(*) FROM UNTAN WHERE UKOD=700"), 0);
    EXPECT_EQ(count(file, "SELECT COUNT(*) FROM EMKES WHERE PKAYNO=999"), 0);
    // Everything else the sample made is still there.
    QStringList lost;
    const QStringList after = contents(file);
    // Rows present before but missing after must be only the 4 orphans.
    for (const QString& row : before)
        if (!after.contains(row)) lost << row;
    EXPECT_EQ(lost.size(), 4) << lost.join('\n').toStdString();

    // A second run finds nothing to change and leaves the contents as they were.
    const Outcome again = runBordro({"repair", "--yes", "--db", file});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(again.out.trimmed().split('\n').last(), "Değiştirilecek kayıt yok.");
    EXPECT_EQ(contents(file), after);
}

TEST(RepairCommand, WrongUsageAndAMissingDatabaseGiveTheirExitCodes) {
    ScratchDir scratch;
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    // The usage errors exit with 2, and --yes=1 is refused as an unknown option before the missing
    // file is looked at. A missing database file exits with 1.
    const Case cases[] = {
        {{"repair", "--colour"}, 2, "Bilinmeyen seçenek: --colour"},
        {{"repair", "--db"}, 2, "--db seçeneği bir değer ister."},
        {{"repair", "--yes=1", "--db", scratch.path("YOK.GDB")}, 2, "Bilinmeyen seçenek: --yes=1"},
        {{"repair", "--db", scratch.path("YOK.GDB")}, 1, "Veritabanı dosyası yok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome o = runBordro(c.args);
        EXPECT_EQ(o.exitCode, c.exitCode);
        // Every error goes to standard error; nothing is printed to standard output.
        EXPECT_EQ(o.out, "");
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.message))) << o.err.toStdString();
    }
}

}  // namespace
