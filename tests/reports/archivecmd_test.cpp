// `bordro archive` run as a program on the fixture's stored February and March 2024: usage errors
// that change nothing, the list written as CSV and as a spreadsheet with the rows and totals the
// command reports, a file that cannot be written, and the deletion of a stored month with the
// window's questions (the following-month warning), only with --yes, of the one unit, kind and
// month, with its audit row.
#include "fixture.h"
#include "fulldisk.h"

#include "data/sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace bordro::testing {
namespace {

// The command with settings of its own (the user TEVRA), so that the machine's do not count.
QProcessEnvironment commandEnvironment(const QTemporaryDir& config) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", config.path());
    return env;
}

CommandOutcome runArchive(const QStringList& args) {
    QTemporaryDir config;
    return runCommand(QStringList{"archive"} + args, commandEnvironment(config));
}

int count(const Fixture& f, const QString& sql, const QVariantList& binds = {}) {
    return data::scalar(f.database().db(), sql, binds).toInt();
}

// The stored rows of a unit, kind and month of 2024 in MEMMAAS, MEMARSIV and EMKES.
struct Stored {
    int payroll, snapshot, pension;
    bool operator==(const Stored&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Stored& s) {
    return os << "{" << s.payroll << ", " << s.snapshot << ", " << s.pension << "}";
}
Stored stored(const Fixture& f, int unit, const char* kind, int month) {
    const QVariantList key{unit, QString::fromLatin1(kind), month};
    return {count(f, "SELECT COUNT(*) FROM MEMMAAS WHERE YIL='2024' AND BKOD=? AND TUR=? AND AY=?", key),
            count(f, "SELECT COUNT(*) FROM MEMARSIV WHERE YIL='2024' AND BKOD=? AND TUR=? AND AY=?", key),
            count(f, "SELECT COUNT(*) FROM EMKES WHERE YIL='2024' AND BKOD=? AND TUR=? AND AY=?", key)};
}

TEST(ArchiveCommand, WrongUsageExitsWithTwoSaysWhyAndDeletesNothing) {
    Fixture f;
    const QString db = f.databaseFile();
    const QString csv = f.path("a.csv");
    struct Case {
        QStringList args;
        const char* says;
    };
    const Case cases[] = {
        {{}, "list ya da delete verilmedi"},
        {{"show", "--year", "2024"}, "Bilinmeyen arşiv komutu: show"},
        {{"list", "--csv", csv, "--db", db}, "--year verilmedi"},
        {{"list", "--year", "24", "--csv", csv, "--db", db}, "dört haneli"},
        {{"list", "--year", "2024", "--kind", "9", "--csv", csv, "--db", db}, "--kind 1 ile 8 arasında"},
        {{"list", "--year", "2024", "--kind", "12", "--csv", csv, "--db", db}, "--kind 1 ile 8 arasında"},
        {{"list", "--year", "2024", "--month", "13", "--csv", csv, "--db", db}, "1 ile 12"},
        {{"list", "--year", "2024", "--unit", "x", "--csv", csv, "--db", db}, "birim kodu"},
        {{"list", "--year", "2024", "--person", "0", "--csv", csv, "--db", db}, "personel kayıt numarası"},
        {{"list", "--year", "2024", "--db", db}, "--xlsx ya da --csv veriniz"},
        {{"list", "--year", "2024", "--csv", csv, "--xlsx", f.path("a.xlsx"), "--db", db}, "yalnız birini"},
        // Each of year, kind, month and unit missing or wrong, with --yes: nothing is deleted.
        {{"delete", "--year", "2024", "--kind", "1", "--month", "3", "--yes", "--db", db}, "--unit verilmelidir"},
        {{"delete", "--year", "2024", "--month", "3", "--unit", "2", "--yes", "--db", db}, "--unit verilmelidir"},
        {{"delete", "--year", "2024", "--kind", "1", "--unit", "2", "--yes", "--db", db}, "--unit verilmelidir"},
        {{"delete", "--kind", "1", "--month", "3", "--unit", "2", "--yes", "--db", db}, "--unit verilmelidir"},
        {{"delete", "--year", "2024", "--kind", "0", "--month", "3", "--unit", "2", "--yes", "--db", db},
         "--kind 1 ile 8 arasında"},
        {{"delete", "--year", "2024", "--kind", "1", "--month", "0", "--unit", "2", "--yes", "--db", db}, "1 ile 12"},
        {{"delete", "--year", "2024", "--kind", "1", "--month", "3", "--unit", "-2", "--yes", "--db", db},
         "birim kodu"},
    };
    for (const Case& c : cases) {
        const CommandOutcome o = runArchive(c.args);
        EXPECT_EQ(o.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_EQ(o.out, "") << c.args.join(' ').toStdString();
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.says))) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("Kullanım: bordro archive list"))) << o.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(csv));
    EXPECT_EQ(stored(f, kUnitB, "1", kMonth), (Stored{3, 3, 0}));
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM IZLEM WHERE BOLUM='ARŞİV'"), 0);
}

TEST(ArchiveCommand, DeletesAStoredMonthOnlyWithYesAndWarnsWhenItIsNotTheLast) {
    Fixture f;
    const QString db = f.databaseFile();
    {
        data::Transaction t(f.database().db());
        for (int month : {kMonth - 1, kMonth})
            for (int person : {16, 17})
                data::execSql(f.database().db(),
                              "INSERT INTO EMKES (PKAYNO,BKOD,TUR,YIL,AY,MEM,DEV) VALUES (?,?,'1','2024',?,100,200)",
                              {person, kUnitB, month});
        t.commit();
    }
    const QString question =
        QStringLiteral("DİKKAT! Belirtilen aya ait Bordro bilgilerinin tamamı silinecektir Onaylıyormusunuz");
    const QString notLast = QStringLiteral(
        "DİKKAT! Belirtilen ay son ay olmadığından silme işlemini yapmamalısınız. Devam etmek istermisiniz..");
    auto month = [&](int unit, const char* kind, int m) {
        return QStringList{"delete", "--year", "2024", "--kind", kind, "--month", QString::number(m), "--unit",
                           QString::number(unit), "--db", db};
    };

    // Without --yes: the questions answered No, nothing deleted. February is followed by March.
    struct Refusal {
        QStringList args;
        bool followed;
    };
    for (const Refusal& r : {Refusal{month(kUnitB, "1", kMonth - 1), true}, Refusal{month(kUnitB, "1", kMonth), false}}) {
        const CommandOutcome o = runArchive(r.args);
        EXPECT_EQ(o.exitCode, 1) << o.err.toStdString();
        EXPECT_TRUE(o.out.contains(QStringLiteral("ZABITA"))) << o.out.toStdString();
        EXPECT_TRUE(o.out.contains(QStringLiteral("3 satır"))) << o.out.toStdString();
        EXPECT_TRUE(o.err.contains(question + "\nHayır (--yes verilmedi)")) << o.err.toStdString();
        EXPECT_EQ(o.err.contains(notLast), r.followed) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("Hiçbir kayıt silinmedi."))) << o.err.toStdString();
    }
    EXPECT_EQ(stored(f, kUnitB, "1", kMonth - 1), (Stored{3, 3, 2}));
    EXPECT_EQ(stored(f, kUnitB, "1", kMonth), (Stored{3, 3, 2}));

    // With --yes: the unit's month of the kind goes from all three tables, with the audit row;
    // the unit's other month and the other unit stay.
    CommandOutcome o = runArchive(month(kUnitB, "1", kMonth) + QStringList{"--yes"});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(question + "\nEvet (--yes)")) << o.err.toStdString();
    EXPECT_FALSE(o.err.contains(notLast));
    EXPECT_TRUE(o.out.contains(QStringLiteral("Silindi: MEMMAAS 3 satır, MEMARSIV 3 satır, EMKES 2 satır.")))
        << o.out.toStdString();
    EXPECT_EQ(stored(f, kUnitB, "1", kMonth), (Stored{0, 0, 0}));
    EXPECT_EQ(stored(f, kUnitB, "1", kMonth - 1), (Stored{3, 3, 2}));
    EXPECT_EQ(stored(f, kUnitA, "1", kMonth), (Stored{15, 15, 0}));
    const QSqlDatabase conn = f.database().db();
    EXPECT_EQ(data::scalar(conn, "SELECT MAX(ACIK) FROM IZLEM WHERE BOLUM='ARŞİV' AND TUR='S' AND USR='TEVRA' "
                                 "AND ADSOY='bordro archive delete'")
                  .toString(),
              QStringLiteral("YIL:2024 AY:3 TUR:1 Birim Kodu:2 Silinen:3"));

    // The kind counts: the month's difference row of unit A goes, its monthly rows stay.
    o = runArchive(month(kUnitA, "2", kMonth) + QStringList{"--yes"});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains(QStringLiteral("Fark Bordrosu"))) << o.out.toStdString();
    EXPECT_EQ(stored(f, kUnitA, "2", kMonth), (Stored{0, 0, 0}));
    EXPECT_EQ(stored(f, kUnitA, "1", kMonth), (Stored{15, 15, 0}));

    // A month with nothing stored: said, exit 1, no audit row.
    o = runArchive(month(kUnitB, "1", kMonth) + QStringList{"--yes"});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(o.err.contains(QStringLiteral("kaydedilmiş bordro yok; hiçbir şey silinmedi"))) << o.err.toStdString();
    EXPECT_FALSE(o.out.contains(QStringLiteral("Silindi")));
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM IZLEM WHERE BOLUM='ARŞİV'"), 2);
}

// "1.234,56" in kuruş.
qint64 kurusOf(QString text) {
    text.remove(u'.').remove(u',');
    return text.toLongLong();
}

QString reported(const QString& out, const QString& caption) {
    for (const QString& line : out.split(u'\n'))
        if (line.startsWith(caption + ": ")) return line.mid(caption.size() + 2);
    return {};
}

TEST(ArchiveCommand, ListWritesTheFileWithTheRowsAndTotalsItReports) {
    Fixture f;
    const QString db = f.databaseFile();
    const QStringList march{"list", "--year", "2024", "--month", "3", "--unit", "1", "--db", db};

    const QString csv = f.path("arsiv.csv");
    CommandOutcome o = runArchive(march + QStringList{"--csv", csv});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(o.err, "");
    EXPECT_TRUE(o.out.contains(QStringLiteral("2024 yılı, Maaş Bordrosu, MART, FEN İŞLERİ, 15 satır)")))
        << o.out.toStdString();
    EXPECT_TRUE(o.out.contains(QStringLiteral("Dosya oluşturma işlemi tamamlandı...")));
    // The totals are the stored ones and the sums of the file's columns.
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 16);
    const QStringList titles = lines[0].split(u';');
    // Every earning occurs in the fixture; the first is titled with the name the rows stored.
    EXPECT_EQ(titles[titles.indexOf("FAZLA MESAİ") + 1], QStringLiteral("Nöbet"));
    EXPECT_EQ(titles.indexOf("GELİR TOPLAMI") - titles.indexOf("FAZLA MESAİ"), 11);
    struct Total {
        const char* caption;
        const char* column;
        const char* stored;
    };
    for (const Total& t : {Total{"GELİR TOPLAMI", "GELİR TOPLAMI", "GELTOP"},
                           Total{"KESİNTİ TOPLAMI", "KESİNTİ TOPLAMI", "KESTOP"},
                           Total{"NET MAAŞ", "NET MAAŞ", "MAAS-ACIKKES"}}) {
        const int column = titles.indexOf(QString::fromUtf8(t.column));
        ASSERT_GE(column, 0) << t.column;
        qint64 sum = 0;
        for (int l = 1; l < lines.size(); ++l) sum += kurusOf(lines[l].split(u';')[column]);
        const QString total = reported(o.out, QString::fromUtf8(t.caption));
        EXPECT_EQ(kurusOf(total), sum) << t.caption;
        EXPECT_EQ(total, printed(f.storedSum(QString::fromLatin1(t.stored), kUnitA))) << t.caption;
    }

    // One person of the unit, as a spreadsheet.
    const QString xlsx = f.path("arsiv.xlsx");
    o = runArchive(march + QStringList{"--person", "2", "--xlsx", xlsx});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains(QStringLiteral(", 1 satır)"))) << o.out.toStdString();
    QFile book(xlsx);
    ASSERT_TRUE(book.open(QIODevice::ReadOnly));
    EXPECT_TRUE(book.read(2) == "PK");

    // Every unit and month of the year: both months of the three units.
    o = runArchive({"list", "--year", "2024", "--csv", csv, "--db", db});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains(QStringLiteral("2024 yılı, Maaş Bordrosu, Tümü, Tümü, 38 satır)"))) << o.out.toStdString();

    // Nothing stored: the titles alone, and a warning.
    o = runArchive({"list", "--year", "2023", "--csv", csv, "--db", db});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains(QStringLiteral(", 0 satır)"))) << o.out.toStdString();
    EXPECT_TRUE(o.err.contains(QStringLiteral("Listede satır yok"))) << o.err.toStdString();
}

TEST(ArchiveCommand, AFileThatCannotBeWrittenIsReportedAndTheEarlierOneStays) {
    Fixture f;
    const QStringList march{"list", "--year", "2024", "--month", "3", "--unit", "2", "--db", f.databaseFile()};
    ASSERT_TRUE(QDir(f.path("")).mkdir("klasor.xlsx"));
    CommandOutcome o = runArchive(march + QStringList{"--xlsx", f.path("klasor.xlsx")});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(o.err.contains(QStringLiteral("DİKKAT! Hata oluştuğundan işlem yapılamadı..."))) << o.err.toStdString();
    EXPECT_FALSE(o.out.contains(QStringLiteral("tamamlandı")));
    EXPECT_TRUE(QFileInfo(f.path("klasor.xlsx")).isDir());

    // A full disk: the reason, the earlier file byte for byte, no work file left.
    QTemporaryDir config;
    const QByteArray earlier = "PK eski tablo";
    const FullDiskRun full = runOnFullDisk(bordroExecutable(),
                                           QStringList{"archive"} + march + QStringList{"--xlsx", "@FOLDER@/arsiv.xlsx"},
                                           "arsiv.xlsx", earlier, commandEnvironment(config));
    if (!full.ran) GTEST_SKIP() << "no small file system could be mounted here: " << full.err.toStdString();
    EXPECT_EQ(full.exitCode, 1) << full.out.toStdString();
    EXPECT_TRUE(full.err.contains(QStringLiteral("DİKKAT! Hata oluştuğundan işlem yapılamadı..."))) << full.err.toStdString();
    EXPECT_TRUE(full.err.contains(QStringLiteral("yazılamadı"))) << full.err.toStdString();
    EXPECT_FALSE(full.out.contains(QStringLiteral("tamamlandı")));
    EXPECT_EQ(full.fileAfter, earlier);
    EXPECT_EQ(full.folderAfter, QStringList{"arsiv.xlsx"});
}

}  // namespace
}  // namespace bordro::testing
