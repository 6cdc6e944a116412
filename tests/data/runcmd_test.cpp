// `bordro sample` and `bordro run` as a month-end script sees them: what they print, where, their
// exit codes, and what a store leaves in the database.
#include "testsupport.h"

#include "data/registry.h"
#include "data/sql.h"

#include <QDate>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace bordro;
using namespace bordro::testing;

namespace {

// The run commands get the current year and month, so storedRows looks up that same period. The
// year goes as text because YIL is compared as a string.
QString thisYear() { return QString::number(QDate::currentDate().year()); }
QString thisMonth() { return QString::number(QDate::currentDate().month()); }

// Opens its own connection under a separate name on each call. It therefore counts the kind '1'
// MEMMAAS rows of the current month that another bordro run has already written.
int storedRows(const QString& file) {
    data::Database db("run-cmd-check");
    db.open(file, {});
    return data::scalar(db.db(), "SELECT COUNT(*) FROM MEMMAAS WHERE TUR='1' AND AY=? AND YIL=?",
                        {QDate::currentDate().month(), thisYear()})
        .toInt();
}

// Every step works on the same file and depends on the step before it: sample, compute, store,
// export files, a second store of one unit, and a second sample.
TEST(RunCommand, SampleThenRunPrintsUnitTotalsAndStoresOnlyWhenToldTo) {
    ScratchDir scratch;
    const QString file = scratch.path("ORNEK.GDB");
    const Outcome sample = runBordro({"sample", "--db", file});
    ASSERT_EQ(sample.exitCode, 0) << sample.err.toStdString();
    EXPECT_TRUE(sample.out.contains("ÖRNEK VERİ"));
    EXPECT_FALSE(sample.out.contains("şifresi")) << "a configured password is not printed";
    {
        // The keys handed out next come after the sample's own persons and debt rows.
        data::Database db("run-cmd-keys");
        db.open(file, {});
        // GEN_ID with an increment of 0 reads the generator without moving it. Adding 1 gives the
        // key the next real GEN_ID call would hand out.
        const auto next = [&](const char* generator) {
            return data::scalar(db.db(), QStringLiteral("SELECT GEN_ID(%1, 0) + 1 FROM RDB$DATABASE").arg(generator))
                .toInt();
        };
        EXPECT_GT(next("GEN_PKAYNO"), data::scalar(db.db(), "SELECT MAX(PKAYNO) FROM SICIL").toInt());
        // One generator serves the HARNO keys of both debt tables, so it must already be past the
        // highest key in ICRA and in HIZBOR.
        EXPECT_GT(next("GEN_HARNO"), data::scalar(db.db(), "SELECT MAX(HARNO) FROM ICRA").toInt());
        EXPECT_GT(next("GEN_HARNO"), data::scalar(db.db(), "SELECT MAX(HARNO) FROM HIZBOR").toInt());
        // The sample's identity numbers are well formed, so its persons can be edited as they are.
        QSqlQuery numbers = data::execSql(db.db(), "SELECT TCKNO FROM SICIL");
        // Every TCKNO of the sample must pass checkIdentityNumber. The value is printed with a
        // failure so the bad number can be seen.
        while (numbers.next())
            EXPECT_EQ(data::checkIdentityNumber(numbers.value(0).toString()), data::IdentityNumberCheck::Valid)
                << numbers.value(0).toString().toStdString();
    }

    // These are the arguments shared by every later run. The later calls append --store, --unit
    // and --yes to them.
    const QStringList month{"run", "--year", thisYear(), "--month", thisMonth(), "--db", file};
    const Outcome computed = runBordro(month);
    ASSERT_EQ(computed.exitCode, 0) << computed.err.toStdString();
    // Trimming first drops the trailing newline, which would otherwise split into a seventh, empty
    // entry.
    const QStringList lines = computed.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 6) << computed.out.toStdString();  // period, heading, three units, total
    EXPECT_TRUE(lines[2].contains("FEN İŞLERİ MÜDÜRLÜĞÜ"));
    EXPECT_TRUE(lines[5].contains("TOPLAM"));
    // The spaces around 61 make it match the person count on the total line, not digits inside an
    // amount. The same 61 is the store's count further down.
    EXPECT_TRUE(lines[5].contains(" 61 ")) << lines[5].toStdString();
    EXPECT_EQ(storedRows(file), 0) << "computing alone stores nothing";

    const Outcome stored = runBordro(month + QStringList{"--store"});
    EXPECT_EQ(stored.exitCode, 0) << stored.err.toStdString();
    EXPECT_TRUE(stored.out.contains("Bordro kaydedildi: 61 kişi.")) << stored.out.toStdString();
    EXPECT_EQ(storedRows(file), 61);

    // The stored month of the sample gives the bank transfer file and the pension file.
    const QStringList stamp{"--year", thisYear(), "--month", thisMonth(), "--db", file};
    // bank-file and pension-file read the stored month, so they must run after the --store call.
    // Only a non-empty output file is checked.
    const Outcome bank = runBordro(QStringList{"bank-file"} + stamp + QStringList{"--out", scratch.path("BANKA.TXT")});
    EXPECT_EQ(bank.exitCode, 0) << bank.err.toStdString();
    EXPECT_GT(QFileInfo(scratch.path("BANKA.TXT")).size(), 0);
    const Outcome pension = runBordro(QStringList{"pension-file"} + stamp +
                                      QStringList{"--insurance", "E", "--out", scratch.path("EMEKLI.TXT")});
    EXPECT_EQ(pension.exitCode, 0) << pension.err.toStdString();
    EXPECT_GT(QFileInfo(scratch.path("EMEKLI.TXT")).size(), 0);

    // Storing again asks the "already stored" question: No unless --yes.
    const Outcome declined = runBordro(month + QStringList{"--store", "--unit", "2"});
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_TRUE(declined.err.contains("AYI MAASLARI YAPILMIŞTIR.")) << declined.err.toStdString();
    EXPECT_TRUE(declined.err.contains("Bordro kaydedilmedi."));
    const Outcome replaced = runBordro(month + QStringList{"--store", "--unit", "2", "--yes"});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_TRUE(replaced.out.contains("Bordro kaydedildi: 20 kişi."));
    // With --yes, unit 2's 20 rows replace its earlier ones. The month's total stays 61, so
    // nothing was added beside them.
    EXPECT_EQ(storedRows(file), 61);

    // A second sample on an existing file fails with exit 1. With --keep-existing it prints one
    // line and exits 0 without rebuilding, as the unchanged 61 rows show.
    const Outcome again = runBordro({"sample", "--db", file});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("zaten var"));
    const Outcome kept = runBordro({"sample", "--db", file, "--keep-existing"});
    EXPECT_EQ(kept.exitCode, 0) << kept.err.toStdString();
    EXPECT_EQ(kept.out.trimmed(), "Veritabanı zaten var: " + file);
    EXPECT_EQ(storedRows(file), 61);  // the stored month is untouched
}

// Option errors exit with 2 and requests that cannot be carried out exit with 1. Each case leaves
// standard output empty.
TEST(RunCommand, BadOptionsAndImpossibleRequestsGiveTheirExitCodes) {
    ScratchDir scratch;
    const QString file = scratch.path("ORNEK.GDB");
    ASSERT_EQ(runBordro({"sample", "--db", file}).exitCode, 0);
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    // The last case points at a file that was never created, so only the "bordro:" prefix of its
    // message is checked.
    const Case cases[] = {
        {{"run", "--year", thisYear(), "--db", file}, 2, "--year ve --month verilmelidir."},
        {{"run", "--year", thisYear(), "--month", "13", "--db", file}, 2, "--month 1 ile 12 arasında"},
        {{"run", "--year", thisYear(), "--month", "1", "--yes", "--db", file}, 2, "--yes yalnızca --store"},
        {{"run", "--year", thisYear(), "--month", "1", "--colour", "--db", file}, 2, "Bilinmeyen seçenek: --colour"},
        {{"run", "--year", "1999", "--month", "1", "--db", file}, 1, "çalışma yılı ile aynı değil"},
        {{"run", "--year", thisYear(), "--month", "1", "--unit", "9", "--db", file}, 1, "9 kodlu etkin bir memur birimi yok"},
        {{"run", "--year", thisYear(), "--month", "1", "--db", scratch.path("YOK.GDB")}, 1, "bordro:"},
    };
    for (const Case& c : cases) {
        // Prints the case's arguments with any failure, so the failing row of the table can be
        // found.
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome o = runBordro(c.args);
        EXPECT_EQ(o.exitCode, c.exitCode);
        // The messages are UTF-8 bytes in plain char arrays. fromUtf8 is needed for their Turkish
        // letters to match the error text.
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.message))) << o.err.toStdString();
        EXPECT_EQ(o.out, "");
    }
}

}  // namespace
