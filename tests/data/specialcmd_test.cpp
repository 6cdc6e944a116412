// `bordro special` as a month-end script sees it on the sample: every person's line and the totals
// (each the sum of the lines above it), the refusals of a unit of another kind, a bad day count and
// a later stored month, and the rows a store leaves.
#include "testsupport.h"

#include "data/sql.h"

#include <QDate>

#include <gtest/gtest.h>

#include <cmath>

using namespace bordro;
using namespace bordro::testing;

namespace {

const QString kYear = QString::number(QDate::currentDate().year());

// The sample's special units.
constexpr int kCouncil = 11, kCommittee = 12, kMayorDeputy = 13, kDeputy = 14;

// The printed table: every person's count and amounts, then the TOPLAM line's.
struct Printed {
    struct Line {
        qint64 count = 0;
        std::vector<qint64> amounts;
    };
    std::vector<Line> persons;
    Line total;
    bool hasTotal = false;
};

Printed printedTable(const QString& out, int amountColumns) {
    Printed p;
    const QStringList rows = out.split('\n');
    for (qsizetype i = 2; i < rows.size(); ++i) {  // the title line and the heading first
        const QStringList words = rows[i].split(' ', Qt::SkipEmptyParts);
        if (words.isEmpty()) continue;
        // What a store says follows; the TOPLAM line of a fee payroll has no fee total.
        const bool total = words[0] == "TOPLAM";
        if (words.size() < amountColumns + (total ? 1 : 2)) break;
        Printed::Line line;
        if (total && words.size() == amountColumns + 1) {
            // The fee per count is a rate: its total is left blank (read as 0 here).
            line.count = words[1].toLongLong();
            line.amounts.assign(1, 0);
            for (qsizetype w = 2; w < words.size(); ++w) line.amounts.push_back(printedKurus(words[w]));
        } else {
            const qsizetype first = words.size() - amountColumns;
            line.count = words[first - 1].toLongLong();
            for (qsizetype w = first; w < words.size(); ++w) line.amounts.push_back(printedKurus(words[w]));
        }
        if (total) {
            p.total = line;
            p.hasTotal = true;
            break;
        }
        p.persons.push_back(line);
    }
    return p;
}

QStringList command(const QString& kind, int unit, const QString& file, int month, const QStringList& more = {}) {
    return QStringList{"special", "--kind", kind, "--unit", QString::number(unit), "--year", kYear, "--month",
                       QString::number(month), "--db", file} +
           more;
}

QString makeSample(const ScratchDir& scratch, const QString& name) {
    const QString f = scratch.path(name);
    const Outcome o = runBordro({"sample", "--db", f});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    return f;
}

// The sample of `bordro sample`, made once for the tests that only read it.
const QString& sampleFile() {
    static ScratchDir scratch;
    static const QString file = makeSample(scratch, "ORNEK.GDB");
    return file;
}

int count(const QString& file, const QString& sql, const QVariantList& binds = {}) {
    data::Database db("special-cmd-count");
    db.open(file, {});
    return data::scalar(db.db(), sql, binds).toInt();
}

// Every stored row of the year's special kinds, for comparing before and after a refused store.
QString specialRows(const QString& file) {
    data::Database db("special-cmd-rows");
    db.open(file, {});
    QSqlQuery q = data::execSql(db.db(),
                                "SELECT BKOD, AY, TUR, PKAYNO, GELTOP, MAAS FROM MEMMAAS WHERE TUR IN ('4','5','6','7') "
                                "ORDER BY BKOD, AY, TUR, PKAYNO");
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1/%2/%3/%4/%5/%6")
                    .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                         q.value(4).toString(), q.value(5).toString());
    return rows.join('\n');
}

TEST(SpecialCommand, EveryKindPrintsItsPersonsAndTotalsThatAreTheirSums) {
    struct Case {
        const char* kind;
        int unit;
        int amountColumns;
        std::size_t persons;
        const char* title;
        qint64 gross;  // the total gross in kuruş, when known from the sample's fees
    };
    const Case cases[] = {
        // 6 000 a month: 1 + 1 + 2 months.
        {"council", kCouncil, 10, 3, "Meclis Oturum Ücretleri Bordrosu", 2400000},
        // 1 500 a meeting, half for the civil servant: 4 × 750 + 4 × 1 500 + 3 × 1 500 + 250.
        {"committee", kCommittee, 10, 3, "Encümen Huzur Hakkı Bordrosu", 1375000},
        // 150 000 ÷ 30 a day: 10 + 5 days.
        {"mayor-deputy", kMayorDeputy, 10, 2, "Başkan Vekalet Ücreti", 7500000},
        {"deputy", kDeputy, 14, 2, "Memur Vekalet Ücreti", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const Outcome o = runBordro(command(c.kind, c.unit, sampleFile(), 7));
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        EXPECT_TRUE(o.out.startsWith(QString::fromUtf8(c.title) + "   Dönem: 15 TEMMUZ " + kYear)) << o.out.toStdString();
        const Printed p = printedTable(o.out, c.amountColumns);
        ASSERT_TRUE(p.hasTotal) << o.out.toStdString();
        ASSERT_EQ(p.persons.size(), c.persons) << o.out.toStdString();
        Printed::Line sum;
        sum.amounts.assign(static_cast<std::size_t>(c.amountColumns), 0);
        for (const Printed::Line& line : p.persons) {
            EXPECT_GT(line.count, 0);
            sum.count += line.count;
            for (std::size_t i = 0; i < line.amounts.size(); ++i) sum.amounts[i] += line.amounts[i];
            // Net = gross − deductions on every line.
            const std::size_t n = line.amounts.size();
            const std::size_t gross = c.amountColumns == 10 ? 2 : 7;
            EXPECT_EQ(line.amounts[n - 1], line.amounts[gross] - line.amounts[n - 2]);
        }
        if (c.amountColumns == 10) sum.amounts[0] = 0;  // the fee column's total stays blank
        EXPECT_EQ(p.total.count, sum.count);
        EXPECT_EQ(p.total.amounts, sum.amounts);
        if (c.gross >= 0) EXPECT_EQ(p.total.amounts[2], c.gross) << o.out.toStdString();
    }
    // The committee's civil servant has the garnishment instalment of the sample (1 500) deducted.
    const Outcome committee = runBordro(command("committee", kCommittee, sampleFile(), 7));
    EXPECT_TRUE(committee.out.contains("750,00")) << committee.out.toStdString();
    EXPECT_TRUE(committee.out.contains("1.500,00")) << committee.out.toStdString();
    EXPECT_EQ(count(sampleFile(), "SELECT COUNT(*) FROM MEMMAAS"), 0) << "computing alone stores nothing";

    // Another day count divides the mayor's pay by it: 150 000 ÷ 31 = 4 838,71 a day.
    const Outcome days = runBordro(command("mayor-deputy", kMayorDeputy, sampleFile(), 7, {"--days", "31"}));
    ASSERT_EQ(days.exitCode, 0) << days.err.toStdString();
    EXPECT_TRUE(days.out.contains("Gün Sayısı: 31")) << days.out.toStdString();
    EXPECT_EQ(printedTable(days.out, 10).total.amounts[2], 15 * 483871);
}

TEST(SpecialCommand, RefusesWhatItCannotRun) {
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        const char* message;
    };
    const QString& f = sampleFile();
    const Case cases[] = {
        {"a unit of another kind", command("council", kCommittee, f, 7), 2,
         "DİKKAT! 12 kodlu birim (BELEDİYE ENCÜMENİ) bir encümen birimi; bu birimin bordrosu --kind committee ile "
         "hesaplanır."},
        {"a regular unit", command("committee", 1, f, 7), 2,
         "DİKKAT! 1 kodlu etkin bir meclis, encümen ya da vekalet birimi yok"},
        {"an unknown kind", command("mayor", kMayorDeputy, f, 7), 2, "Bilinmeyen birim türü: mayor"},
        {"no kind", {"special", "--unit", "12", "--year", kYear, "--month", "7", "--db", f}, 2, "--kind verilmelidir"},
        {"no unit", {"special", "--kind", "council", "--year", kYear, "--month", "7", "--db", f}, 2,
         "--unit, --year ve --month verilmelidir."},
        {"zero days", command("mayor-deputy", kMayorDeputy, f, 7, {"--days", "0"}), 2,
         "--days: Gün sayısı sıfırdan büyük olmalıdır."},
        {"too many days", command("mayor-deputy", kMayorDeputy, f, 7, {"--days", "32"}), 2,
         "--days: Gün sayısı 31'den büyük olamaz."},
        {"days not a number", command("mayor-deputy", kMayorDeputy, f, 7, {"--days", "otuz"}), 2,
         "--days bir gün sayısı ister: otuz"},
        {"--yes without --store", command("council", kCouncil, f, 7, {"--yes"}), 2,
         "--yes yalnızca --store ile kullanılır."},
        {"another year than the working year",
         {"special", "--kind", "council", "--unit", "11", "--year", "2001", "--month", "7", "--db", f}, 1,
         "DİKKAT! --year 2001 çalışma yılı ile aynı değil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = runBordro(c.args);
        EXPECT_EQ(o.exitCode, c.exitCode) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.message))) << o.err.toStdString();
        EXPECT_TRUE(o.out.isEmpty()) << o.out.toStdString();
    }
    EXPECT_EQ(count(f, "SELECT COUNT(*) FROM MEMMAAS"), 0);
}

TEST(SpecialCommand, StoresReplacesOnlyWhenToldAndNeverBeforeALaterMonth) {
    ScratchDir scratch;
    const QString file = makeSample(scratch, "KAYIT.GDB");

    const Outcome stored = runBordro(command("committee", kCommittee, file, 8, {"--store"}));
    ASSERT_EQ(stored.exitCode, 0) << stored.err.toStdString();
    EXPECT_TRUE(stored.out.contains("Encümen Huzur Hakkı Bordrosu kaydedildi: 3 kişi. Net ödeme: "))
        << stored.out.toStdString();
    EXPECT_EQ(count(file, "SELECT COUNT(*) FROM MEMMAAS WHERE BKOD=? AND AY=8 AND TUR='4'", {kCommittee}), 3);
    EXPECT_EQ(count(file, "SELECT COUNT(*) FROM MEMARSIV WHERE BKOD=? AND AY=8 AND TUR='4'", {kCommittee}), 3);
    // The printed net is the stored one.
    const Printed p = printedTable(stored.out, 10);
    {
        data::Database db("special-cmd-net");
        db.open(file, {});
        EXPECT_EQ(std::llround(data::scalar(db.db(), "SELECT SUM(MAAS) FROM MEMMAAS WHERE TUR='4'").toDouble() * 100),
                  p.total.amounts.back());
    }
    const QString after = specialRows(file);

    // The same month again: the question is answered No without --yes.
    const Outcome again = runBordro(command("committee", kCommittee, file, 8, {"--store"}));
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("D İ K K A T AĞUSTOS AYI ENCÜMEN BORDROSU YAPILMIŞTIR.\nESKİ BİLGİLER SİLİNECEKTİR\n"
                                   "Hayır (--yes verilmedi)\nBordro kaydedilmedi."))
        << again.err.toStdString();
    EXPECT_EQ(specialRows(file), after);

    // An earlier month is refused.
    const Outcome earlier = runBordro(command("committee", kCommittee, file, 7, {"--store", "--yes"}));
    EXPECT_EQ(earlier.exitCode, 1);
    EXPECT_TRUE(earlier.err.contains("DİKKAT! Belirtilen ay için yeniden bordro düzenleyemezsiniz..")) << earlier.err.toStdString();
    EXPECT_EQ(specialRows(file), after);

    // With --yes the month is replaced; the deputy unit of the same kind '7' stores beside it.
    const Outcome replaced = runBordro(command("committee", kCommittee, file, 8, {"--store", "--yes"}));
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_EQ(specialRows(file), after);
    ASSERT_EQ(runBordro(command("mayor-deputy", kMayorDeputy, file, 8, {"--store"})).exitCode, 0);
    const Outcome deputy = runBordro(command("deputy", kDeputy, file, 8, {"--store"}));
    ASSERT_EQ(deputy.exitCode, 0) << deputy.err.toStdString();
    EXPECT_EQ(count(file, "SELECT COUNT(*) FROM MEMMAAS WHERE AY=8 AND TUR='7'"), 4);
    EXPECT_EQ(count(file, "SELECT COUNT(*) FROM MEMMAAS WHERE BKOD=? AND AY=8 AND TUR='7'", {kDeputy}), 2);
}

}  // namespace
