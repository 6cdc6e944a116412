// `bordro print` run as a program: usage errors, failures and a written PDF.
#include "fixture.h"
#include "fulldisk.h"
#include "devicenode.h"

#include <QDate>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

namespace bordro::testing {
namespace {

// Prepends the subcommand "print", so each case lists only the options of `bordro print`; the exit
// code and both output streams come back in one CommandOutcome.
CommandOutcome runBordro(const QStringList& args) { return runCommand(QStringList{"print"} + args); }

// Every malformed command line must exit with 2, which tells usage errors apart from the runtime
// failures (exit 1) tested below. Stdout must stay empty, and stderr must hold both the case's own
// complaint and the usage line.
TEST(PrintCommand, WrongUsageExitsWithTwoAndSaysWhy) {
    struct Case {
        QStringList args;
        const char* says;
    };
    // The last case also lacks --year, --month and --pdf, yet only the unknown-option message is
    // required. Whatever else is missing, an unknown option is still reported. The eighth case
    // ends on a bare "--pdf", so the option has no value rather than being absent.
    const Case cases[] = {
        {{}, "--report verilmedi"},
        {{"--report", "liste", "--year", "2024", "--month", "3", "--pdf", "a.pdf"}, "Bilinmeyen belge: liste"},
        {{"--report", "summary", "--month", "3", "--pdf", "a.pdf"}, "--year verilmedi"},
        {{"--report", "summary", "--year", "24", "--month", "3", "--pdf", "a.pdf"}, "dört haneli"},
        {{"--report", "summary", "--year", "2024", "--month", "13", "--pdf", "a.pdf"}, "1 ile 12"},
        {{"--report", "summary", "--year", "2024", "--month", "3"}, "--pdf verilmedi"},
        {{"--report", "summary", "--year", "2024", "--month", "3", "--pdf", "a.pdf", "--unit", "x"}, "birim kodu"},
        {{"--report", "summary", "--year", "2024", "--month", "3", "--pdf"}, "--pdf seçeneği bir değer ister"},
        {{"--report=summary", "--colour", "red"}, "Bilinmeyen seçenek: --colour"},
    };
    for (const Case& c : cases) {
        const CommandOutcome o = runBordro(c.args);
        // Joining the arguments names the failing case in the test output, since the cases share
        // one loop.
        EXPECT_EQ(o.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_EQ(o.out, "");
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.says))) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("Kullanım: bordro print"))) << o.err.toStdString();
    }
}

// The fixture's stored March 2024 is printed four ways for unit 1, then for all regular units.
// Then come the runtime failures, each of which must exit 1 and leave no PDF behind.
TEST(PrintCommand, WritesTheStoredMonthOrSaysWhyNot) {
    Fixture f;
    const QString db = f.databaseFile();
    struct Case {
        const char* report;
        const char* title;
        int pages;
    };
    // The page counts follow from unit 1's 15 persons: the detailed sheet holds two persons a
    // page, so 15 persons take 8 pages, and the collective sheet needs 2.
    for (const Case& c : {Case{"collective", "MEMUR MAAŞ BORDROSU", 2}, Case{"detailed", "MEMUR MAAŞ BORDROSU", 8},
                          Case{"summary", "MEMUR MAAŞ İCMALİ", 1},
                          // The fixture's rows have an amount in every column: a slip with every
                          // line fills its page (a computed month prints two a page).
                          Case{"payslips", "MEMUR MAAŞ FİŞİ", 15}}) {
        const QString pdf = f.path(QStringLiteral("%1.pdf").arg(c.report));
        const CommandOutcome o = runBordro({"--report", c.report, "--year", "2024", "--month", "3", "--unit", "1", "--pdf",
                                     pdf, "--db", db});
        EXPECT_EQ(o.exitCode, 0) << c.report << o.err.toStdString();
        EXPECT_EQ(o.err, "");
        // Stdout reports how many persons were printed; 15 is unit 1's head count in the fixture.
        EXPECT_TRUE(o.out.contains(QStringLiteral("15 kişi"))) << o.out.toStdString();
        EXPECT_TRUE(pdfText(pdf).contains(QString::fromUtf8(c.title))) << c.report;
        EXPECT_EQ(pdfPageCount(pdf), c.pages) << c.report;
    }
    // All regular units.
    const QString all = f.path("tumu.pdf");
    // The "--option=value" spelling is accepted as well. With no --unit the run covers all regular
    // units (18 persons), and the sheet must carry the GELTOP sum that storedSum gives for unit
    // argument 0.
    const CommandOutcome o = runBordro({"--report=collective", "--year=2024", "--month=3", "--pdf=" + all, "--db=" + db});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains(QStringLiteral("18 kişi"))) << o.out.toStdString();
    EXPECT_TRUE(pdfText(all).contains(printed(f.storedSum("GELTOP", 0))));

    struct Failure {
        QStringList args;
        const char* says;
    };
    // Month 7 has no stored rows, unit 99 does not exist, and the third case names a database file
    // that is absent.
    const Failure failures[] = {
        {{"--month", "7", "--db", db}, "kayıtlı maaş bordrosu yok"},
        {{"--month", "3", "--unit", "99", "--db", db}, "99 kodlu birim yok"},
        {{"--month", "3", "--db", f.path("YOK.GDB")}, "Veritabanı dosyası yok"},
    };
    for (const Failure& c : failures) {
        // One path serves every failure, so the exists check below stays meaningful only because
        // no failing case writes it.
        const QString pdf = f.path("yok.pdf");
        const CommandOutcome failed =
            runBordro(QStringList{"--report", "summary", "--year", "2024", "--pdf", pdf} + c.args);
        EXPECT_EQ(failed.exitCode, 1) << c.says;
        EXPECT_TRUE(failed.err.contains(QString::fromUtf8(c.says))) << failed.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
    // The PDF's parent folders do not exist, so the write fails after the month was read; the
    // message names the failed PDF write.
    const CommandOutcome unwritable = runBordro({"--report", "summary", "--year", "2024", "--month", "3", "--pdf",
                                          f.path("klasor/yok/a.pdf"), "--db", db});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_TRUE(unwritable.err.contains(QStringLiteral("PDF dosyası yazılamadı"))) << unwritable.err.toStdString();
}

// The sample institution's month stored by `bordro run --store`: the printed sheets and the
// summary carry the totals the run reported.
TEST(PrintCommand, TheSampleMonthStoredByTheRunPrintsTheRunsTotals) {
    QTemporaryDir dir;
    const QString db = dir.filePath("ORNEK.GDB");
    ASSERT_EQ(runCommand({"sample", "--db", db}).exitCode, 0);
    // The run and the two prints share one year and month, taken from today's date, so the printed
    // month is exactly the stored one.
    const QString year = QString::number(QDate::currentDate().year());
    const QString month = QString::number(QDate::currentDate().month());
    const CommandOutcome run = runCommand({"run", "--year", year, "--month", month, "--store", "--yes", "--db", db});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList totals;
    // Each line containing "TOPLAM" overwrites `totals`, so the amounts of the last such line are
    // kept.
    for (const QString& line : run.out.split('\n'))
        if (line.contains(QStringLiteral("TOPLAM"))) totals = amountsIn(line);
    ASSERT_EQ(totals.size(), 3) << run.out.toStdString();  // gross, deductions, net
    const QString collective = dir.filePath("toplu.pdf"), summary = dir.filePath("icmal.pdf");
    for (const auto& [report, pdf] : {std::pair{"collective", collective}, std::pair{"summary", summary}}) {
        const CommandOutcome o = runBordro({"--report", report, "--year", year, "--month", month, "--pdf", pdf, "--db", db});
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        EXPECT_TRUE(o.out.contains(QStringLiteral("61 kişi"))) << o.out.toStdString();
    }
    // Only the collective sheet's last page is read; that is where its grand totals print, and
    // each total of the run must be among its amounts.
    const int pages = pdfPageCount(collective);
    const QStringList printedTotals = amountsIn(pdfText(collective, pages, pages));
    for (const QString& total : totals) EXPECT_TRUE(printedTotals.contains(total)) << total.toStdString();
    const QString text = pdfText(summary);
    for (const auto& [caption, index] : {std::pair{"KAZANÇLAR TOPLAMI", 0}, std::pair{"KESİNTİLER TOPLAMI", 1},
                                         std::pair{"NET ÖDEME TOPLAMI", 2}}) {
        // If no line holds the caption, value(0) yields an empty line and the comparison fails
        // instead of crashing. Amounts are taken from the caption onward, so any amount before the
        // caption on the same line is skipped.
        const QString line = text.split('\n').filter(QString::fromUtf8(caption)).value(0);
        const QStringList amounts = amountsIn(line.mid(line.indexOf(QString::fromUtf8(caption))));
        EXPECT_EQ(amounts.value(0), totals[index]) << caption;
    }
}

// Returns st_mode, or 0 when stat fails; 0 masked with 07777 is not 0600, so a missing file fails
// the mode check.
unsigned modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode) : 0u;
}

// The pages name persons and their pay: the PDF is readable by its owner only under the usual
// umask, a device is never written over, and a full disk keeps the earlier PDF and says so.
TEST(PrintCommand, PdfIsPrivateWholeAndNeverOverADevice) {
    Fixture f;
    const QStringList month{"--report", "summary", "--year", "2024", "--month", "3", "--unit", "1",
                            "--db", f.databaseFile()};
    // Under umask 022 a plainly created file would be 0644. Expecting 0600 means the program sets
    // the mode itself. The earlier mask is put back right after the run.
    const mode_t umaskBefore = ::umask(022);
    const QString fresh = f.path("yeni.pdf");
    CommandOutcome o = runBordro(month + QStringList{"--pdf", fresh});
    ::umask(umaskBefore);
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(modeOf(fresh) & 07777, 0600u);
    EXPECT_EQ(pdfPageCount(fresh), 1);

    // makeDeviceNode puts a device node where the PDF would go. The print must refuse it with exit
    // 1, and afterwards the path must still be a device.
    const QString device = f.path("aygit");
    ASSERT_TRUE(makeDeviceNode(device.toStdString()));
    o = runBordro(month + QStringList{"--pdf", device});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(o.err.contains(QStringLiteral("normal bir dosya değil"))) << o.err.toStdString();
    EXPECT_TRUE(isDeviceNode(device.toStdString()));

    // The folder starts with these bytes as icmal.pdf. After the write fails for lack of space,
    // fileAfter must still equal them and folderAfter must list icmal.pdf alone. A failed write
    // thus neither truncates the earlier PDF nor leaves a partial file beside it.
    const QByteArray earlier = "%PDF-1.4 eski rapor\n";
    const FullDiskRun full =
        runOnFullDisk(bordroExecutable(), QStringList{"print"} + month + QStringList{"--pdf", "@FOLDER@/icmal.pdf"},
                      "icmal.pdf", earlier, QProcessEnvironment::systemEnvironment());
    // Where no small file system can be mounted the full-disk part is skipped rather than failed,
    // after the mode and device checks have run.
    if (!full.ran) GTEST_SKIP() << "no small file system could be mounted here: " << full.err.toStdString();
    EXPECT_EQ(full.exitCode, 1) << full.out.toStdString();
    EXPECT_TRUE(full.err.contains(QStringLiteral("PDF dosyası yazılamadı"))) << full.err.toStdString();
    EXPECT_TRUE(full.err.contains(QStringLiteral("diskte yer yok"))) << full.err.toStdString();
    EXPECT_EQ(full.out, "");
    EXPECT_EQ(full.fileAfter, earlier);
    EXPECT_EQ(full.folderAfter, QStringList{"icmal.pdf"});
}

}  // namespace
}  // namespace bordro::testing
