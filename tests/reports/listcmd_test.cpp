// `bordro list` run as a program on the sample institution with this month stored by `bordro run
// --store`: usage errors, every list written as CSV with the rows and totals the command reports,
// the printed reports' totals equal to the command's, the unit filter, the union dues over a date
// range, and failures that leave no file.
#include "fixture.h"

#include "data/connection.h"
#include "data/sql.h"

#include <QRegularExpression>

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>

namespace bordro::testing {
namespace {

// Prefixes every argument list with the "list" subcommand, so each test passes only the options
// and runs the command as a separate program through runCommand.
CommandOutcome runList(const QStringList& args) { return runCommand(QStringList{"list"} + args); }

// "1.234,56" or "1234,56" → kuruş.
qint64 kurusOf(QString text) {
    // Drops thousands dots and the decimal comma, so "1.234,56" becomes "123456", that is 123456
    // kuruş; an empty field becomes "" and toLongLong gives 0, so a missing cell adds nothing to a
    // sum.
    text.remove(u'.').remove(u',');
    return text.toLongLong();
}

// The command's report: the number of rows and "TOPLAM <heading>: <amount>" per summed column.
struct Reported {
    // Stays -1 when the output has no "(…, N satır)" summary, which makes any row-count comparison
    // fail instead of matching an empty list.
    int rows = -1;
    // Pairs of column heading and amount text, kept in the order the command printed them, so
    // tests can index them by position as well as by heading.
    std::vector<std::pair<QString, QString>> totals;
};
Reported reportedBy(const QString& out) {
    Reported r;
    // Static so the pattern is compiled once; it captures the digits between ", " and " satır)",
    // e.g. "(…, 42 satır)" gives 42.
    static const QRegularExpression rows(QStringLiteral(", (\\d+) satır\\)"));
    if (const auto m = rows.match(out); m.hasMatch()) r.rows = m.captured(1).toInt();
    // A line such as "TOPLAM Kesinti Tutarı: 1.234,56" yields the heading "Kesinti Tutarı" (text
    // after the seven-character prefix up to the first ": ") and the amount "1.234,56" (text after
    // the last ": ").
    for (const QString& line : out.split(u'\n'))
        if (line.startsWith(QStringLiteral("TOPLAM ")))
            r.totals.emplace_back(line.mid(7).section(QStringLiteral(": "), 0, 0), line.section(QStringLiteral(": "), -1));
    return r;
}

// Each case must be refused with exit code 2, nothing on stdout, and stderr holding both the
// specific reason and the usage text.
TEST(ListCommand, WrongUsageExitsWithTwoAndSaysWhy) {
    struct Case {
        QStringList args;
        const char* says;
    };
    // Appended to most cases so an output is present and the only thing wrong is the option under
    // test; the third case leaves it out on purpose to trigger the missing-output message.
    const QStringList csv{"--csv", "a.csv"};
    const Case cases[] = {
        {QStringList{"--year", "2026"} + csv, "--name verilmedi"},
        {QStringList{"--name", "maas", "--year", "2026"} + csv, "Bilinmeyen liste: maas"},
        {{"--name", "tax", "--year", "2026"}, "--pdf, --xlsx ya da --csv veriniz"},
        {{"--name", "tax", "--year", "2026", "--csv", "a.csv", "--pdf", "a.pdf"}, "yalnız birini"},
        {QStringList{"--name", "tax"} + csv, "--year verilmedi"},
        {QStringList{"--name", "tax", "--year", "26"} + csv, "dört haneli"},
        {QStringList{"--name", "tax", "--year", "2026", "--month", "13"} + csv, "1 ile 12"},
        {QStringList{"--name", "pension", "--year", "2026", "--union", "1"} + csv, "--union yalnız --name union"},
        {QStringList{"--name", "union", "--year", "2026", "--union", "x"} + csv, "sendika kodu"},
        {QStringList{"--name", "pension", "--year", "2026", "--kind", "emekli"} + csv, "normal ya da 5510"},
        {QStringList{"--name", "special-deductions", "--year", "2026", "--kind", "6"} + csv, "1 ile 5"},
        {QStringList{"--name", "bank", "--year", "2026", "--kind", "memur"} + csv, "civil-servants"},
        {QStringList{"--name", "rent", "--year", "2026", "--kind", "1"} + csv, "--kind yalnız"},
        {QStringList{"--name", "rent", "--year", "2026", "--with-differences"} + csv, "tax ve bank"},
        {QStringList{"--name", "tax", "--year", "2026", "--from", "2026-01-01"} + csv, "yalnız --name union-period"},
        {QStringList{"--name", "union-period", "--to", "2026-01-31"} + csv, "--from verilmedi"},
        {QStringList{"--name", "union-period", "--from", "01.01.2026", "--to", "2026-01-31"} + csv, "--from bir tarih"},
        {QStringList{"--name", "union-period", "--from", "2026-02-01", "--to", "2026-01-31"} + csv,
         "Başlangıç tarihi bitiş tarihinden sonra"},
        {QStringList{"--name", "union-period", "--year", "2026", "--from", "2026-01-01", "--to", "2026-01-31"} + csv,
         "--year union-period ile kullanılmaz"},
    };
    for (const Case& c : cases) {
        const CommandOutcome o = runList(c.args);
        // The joined arguments identify which case failed, since all cases share one loop.
        EXPECT_EQ(o.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_EQ(o.out, "");
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.says))) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("Kullanım: bordro list"))) << o.err.toStdString();
    }
}

// The sample institution with this month computed and stored, once for the suite.
class ListCommandOnSample : public ::testing::Test {
protected:
    // Builds the sample database once, then computes and stores the current month, so every test
    // in the suite lists real stored data; an ASSERT here stops the setup at the first failing
    // command.
    static void SetUpTestSuite() {
        // Held by pointer so the directory outlives each test and is removed only in
        // TearDownTestSuite, when the QTemporaryDir is deleted.
        dir_ = new QTemporaryDir;
        db_ = dir_->filePath("ORNEK.GDB");
        ASSERT_EQ(runCommand({"sample", "--db", db_}).exitCode, 0);
        const CommandOutcome run = runCommand({"run", "--year", year(), "--month", month(), "--store", "--yes", "--db", db_});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    // Year and month come from the current date, matching the month stored by the run in
    // SetUpTestSuite.
    static QString year() { return QString::number(QDate::currentDate().year()); }
    static QString month() { return QString::number(QDate::currentDate().month()); }
    // Common arguments for a one-month list against the suite's database; callers add the output
    // option.
    QStringList monthArgs(const char* name) const {
        return {"--name", name, "--year", year(), "--month", month(), "--db", db_};
    }
    static QString path(const QString& name) { return dir_->filePath(name); }

    static QTemporaryDir* dir_;
    static QString db_;
};
QTemporaryDir* ListCommandOnSample::dir_ = nullptr;
QString ListCommandOnSample::db_;

// Every list as CSV: the rows the command counts are the file's lines, and each total it reports
// is the sum of that column of the file.
TEST_F(ListCommandOnSample, EveryListWritesItsRowsAndReportsTheirTotals) {
    // Thirteen list names, each written to its own CSV in the suite directory.
    for (const char* name : {"personnel", "pension", "pension12", "union", "special-deductions", "garnishment", "rent",
                             "tax", "guarantee", "bank", "private-pension", "allowance", "safekeeping"}) {
        SCOPED_TRACE(name);
        const QString csv = path(QStringLiteral("%1.csv").arg(QLatin1String(name)));
        const CommandOutcome o = runList(monthArgs(name) + QStringList{"--csv", csv});
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        const Reported reported = reportedBy(o.out);
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Lines end with CR LF, so splitting a file that ends with CR LF leaves an empty last
        // element, which the next line removes and checks.
        QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.takeLast(), QString());  // the last line ends with CR LF too
        // The first line holds the semicolon-separated column headings that the reported totals
        // are looked up in.
        const QStringList headings = lines.takeFirst().split(u';');
        EXPECT_EQ(reported.rows, lines.size()) << o.out.toStdString();
        // The sample's month has rows on every list but the safekeeping list (nobody suspended).
        EXPECT_EQ(lines.isEmpty(), QByteArray(name) == "safekeeping");
        // The "Listede satır yok" warning must appear exactly when the file has no data lines.
        EXPECT_EQ(o.err.contains(QStringLiteral("Listede satır yok")), lines.isEmpty()) << o.err.toStdString();
        // Personnel is the only list here expected to report no summed column.
        EXPECT_EQ(reported.totals.empty(), QByteArray(name) == "personnel") << o.out.toStdString();
        for (const auto& [heading, total] : reported.totals) {
            // indexOf returns -1 for a heading absent from the file, which the assertion turns
            // into a failure naming the heading.
            const qsizetype column = headings.indexOf(heading);
            ASSERT_GE(column, 0) << heading.toStdString();
            qint64 sum = 0;
            // value() gives an empty string for a line with fewer fields, counting as zero in the
            // sum.
            for (const QString& line : lines) sum += kurusOf(line.split(u';').value(column));
            EXPECT_EQ(sum, kurusOf(total)) << heading.toStdString();
        }
    }
}

// The printed reports total what the command reports: the pension list's "T O P L A M " line, and
// the grouped bank list's "Genel Toplam" (MBORTUR other than '1'), the sum of its units' totals.
TEST_F(ListCommandOnSample, ThePrintedTotalsAreTheCommandsTotals) {
    const QString pension = path("emekli.pdf");
    CommandOutcome o = runList(monthArgs("pension") + QStringList{"--pdf", pension});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    QStringList expected;
    for (const auto& [heading, total] : reportedBy(o.out).totals) expected << total;
    // The pension list reports five summed columns, and the printed totals line must carry the
    // same five amounts in the same order.
    ASSERT_EQ(expected.size(), 5);
    const int pages = pdfPageCount(pension);
    QString totalsLine;
    // Only the last page is read; the pattern allows spaces between letters so a spaced-out "T O P
    // L A M" matches, and the last matching line is kept.
    for (const QString& line : pdfText(pension, pages, pages).split(u'\n'))
        if (line.contains(QRegularExpression(QStringLiteral("T\\s*O\\s*P\\s*L\\s*A\\s*M")))) totalsLine = line;
    EXPECT_EQ(amountsIn(totalsLine), expected) << totalsLine.toStdString();

    {
        // A separate named connection is opened inside a block so the committed change is written
        // and the connection closed before the command runs on the same file.
        data::Database database(QStringLiteral("list-command-test"));
        database.open(db_, {});
        data::Transaction t(database.db());
        // Sets MBORTUR to '2' in every PTANIM row, which switches the bank list to its grouped
        // printout with unit totals.
        data::execSql(database.db(), "UPDATE PTANIM SET MBORTUR='2'");
        t.commit();
    }
    const QString bank = path("banka.pdf");
    o = runList(monthArgs("bank") + QStringList{"--pdf", bank});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.startsWith(QStringLiteral("BANKA LİSTESİ yazıldı"))) << o.out.toStdString();
    QString net;
    for (const auto& [heading, total] : reportedBy(o.out).totals)
        if (heading == QStringLiteral("Ele Geçen")) net = total;
    const QString text = pdfText(bank);
    qint64 units = 0;
    int unitCount = 0;
    // Each "Bölüm Toplamı" line contributes its first amount; with at least two units, their sum
    // must equal the command's "Ele Geçen" total.
    for (const QString& line : text.split(u'\n'))
        if (line.contains(QStringLiteral("Bölüm Toplamı"))) {
            units += kurusOf(amountsIn(line).value(0));
            ++unitCount;
        }
    EXPECT_GE(unitCount, 2);
    EXPECT_EQ(units, kurusOf(net));
    // The rest of the line after "Genel Toplam" must contain exactly one amount, the net total.
    EXPECT_EQ(amountsIn(text.section(QStringLiteral("Genel Toplam"), 1).section(u'\n', 0, 0)), QStringList{net});
    // A unit heading ending in the bare code "1" would mean the unit's name was not printed.
    EXPECT_FALSE(text.contains(QStringLiteral("BİRİMİ : 1\n"))) << "units are named";
}

// One unit at a time: the units' rows add up to the rows of "TÜMÜ"; the spreadsheet is written.
TEST_F(ListCommandOnSample, TheUnitsRowsMakeUpTheWholeList) {
    // The whole-list spreadsheet is only checked for being written and non-empty; its rows and
    // total come from the command's report.
    const CommandOutcome all = runList(monthArgs("pension12") + QStringList{"--xlsx", path("tumu.xlsx")});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    EXPECT_TRUE(QFileInfo(path("tumu.xlsx")).size() > 0);
    int rows = 0;
    qint64 total = 0;
    // Units 1, 2 and 3 are listed one by one; their row counts and first totals must add up to the
    // whole list's.
    for (const char* unit : {"1", "2", "3"}) {
        const CommandOutcome o =
            runList(monthArgs("pension12") + QStringList{"--unit", unit, "--csv", path(QStringLiteral("b%1.csv").arg(unit))});
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        const Reported r = reportedBy(o.out);
        rows += r.rows;
        total += kurusOf(r.totals.at(0).second);
    }
    EXPECT_EQ(rows, reportedBy(all.out).rows);
    EXPECT_EQ(total, kurusOf(reportedBy(all.out).totals.at(0).second));
}

TEST_F(ListCommandOnSample, TheUnionDuesOverTheYearPrint) {
    // The range runs over the whole current year, which contains the month stored in setup.
    const QString y = year();
    const QString pdf = path("sendet.pdf");
    const CommandOutcome o = runList({"--name", "union-period", "--from", y + "-01-01", "--to", y + "-12-31", "--pdf", pdf,
                               "--db", db_});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    const Reported r = reportedBy(o.out);
    EXPECT_GT(r.rows, 0);
    // The union dues range list reports three totals, which must be the three amounts on the
    // printout's "TOPLAM TUTAR" line, in order.
    ASSERT_EQ(r.totals.size(), 3u);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("MEMUR SENDİKA AİDAT TEVKİFAT LİSTESİ")));
    EXPECT_EQ(amountsIn(text.section(QStringLiteral("TOPLAM TUTAR"), 1).section(u'\n', 0, 0)),
              (QStringList{r.totals[0].second, r.totals[1].second, r.totals[2].second}));
}

// Runtime failures exit with 1, unlike usage errors, and must not leave a partial output file or a
// created directory behind.
TEST_F(ListCommandOnSample, FailuresExitWithOneAndLeaveNoFile) {
    struct Failure {
        QStringList args;
        const char* says;
    };
    // The first two write into a missing subdirectory "yok"; the third has a writable output but a
    // missing database file.
    const Failure failures[] = {
        {{"--name", "tax", "--year", "2026", "--csv", path("yok/a.csv"), "--db", db_}, "yok"},
        {{"--name", "tax", "--year", "2026", "--pdf", path("yok/a.pdf"), "--db", db_}, "PDF dosyası yazılamadı"},
        {{"--name", "tax", "--year", "2026", "--csv", path("a.csv"), "--db", path("YOK.GDB")}, "Veritabanı dosyası yok"},
    };
    for (const Failure& c : failures) {
        const CommandOutcome o = runList(c.args);
        EXPECT_EQ(o.exitCode, 1) << c.says;
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.says))) << o.err.toStdString();
        // Only the third case names a.csv, and it fails on the database, so the file must not
        // exist after any case.
        EXPECT_FALSE(QFileInfo::exists(path("a.csv")));
        EXPECT_FALSE(QFileInfo::exists(path("yok")));
    }
}

}  // namespace
}  // namespace bordro::testing
