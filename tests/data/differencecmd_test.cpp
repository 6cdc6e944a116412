// `bordro difference` and `bordro inflation` as a month-end script sees them: the unit totals they
// print, their warnings and refusals, their exit codes, and the kind-'2' / kind-'8' rows a store
// leaves in the database.
#include "testsupport.h"

#include "data/sampledata.h"
#include "data/sql.h"

#include <QDate>

#include <gtest/gtest.h>

#include <cmath>

using namespace bordro;
using namespace bordro::testing;

namespace {

const QString kYear = QString::number(QDate::currentDate().year());

// One printed line of totals: BKOD (0 for the total line), persons, gross, deductions, net.
struct Totals {
    int unit = 0;
    int persons = 0;
    qint64 gross = 0, deductions = 0, net = 0;
};

// The printed totals: the unit lines, then the TOPLAM line last.
std::vector<Totals> printedTotals(const QString& out) {
    std::vector<Totals> lines;
    const QStringList rows = out.trimmed().split('\n');
    for (qsizetype i = 2; i < rows.size(); ++i) {  // the period line and the heading first
        const QStringList words = rows[i].split(' ', Qt::SkipEmptyParts);
        if (words.size() < 5) {
            ADD_FAILURE() << rows[i].toStdString();
            continue;
        }
        const qsizetype n = words.size();
        lines.push_back({words[0] == "TOPLAM" ? 0 : words[0].toInt(), words[n - 4].toInt(), printedKurus(words[n - 3]),
                         printedKurus(words[n - 2]), printedKurus(words[n - 1])});
        if (words[0] == "TOPLAM") break;  // what a store says follows
    }
    return lines;
}

struct Stored {
    int rows = 0, archive = 0;
    qint64 gross = 0, deductions = 0, net = 0;  // kuruş; net is what is paid: MAAS less the safekeeping
    bool operator==(const Stored&) const = default;
};

Stored stored(const QString& file, char kind, int month, int unit = 0) {
    data::Database db("difference-cmd-check");
    db.open(file, {});
    QString where = QStringLiteral(" WHERE YIL=? AND AY=? AND TUR='%1'").arg(QChar(kind));
    QVariantList binds{kYear, month};
    if (unit) {
        where += " AND BKOD=?";
        binds << unit;
    }
    const auto sum = [&](const char* column) {
        return std::llround(
            data::scalar(db.db(), QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM MEMMAAS").arg(column) + where, binds)
                .toDouble() *
            100);
    };
    Stored s;
    s.rows = data::scalar(db.db(), "SELECT COUNT(*) FROM MEMMAAS" + where, binds).toInt();
    s.archive = data::scalar(db.db(), "SELECT COUNT(*) FROM MEMARSIV" + where, binds).toInt();
    s.gross = sum("GELTOP");
    s.deductions = sum("KESTOP");
    s.net = sum("MAAS - COALESCE(ACIKKES, 0)");
    return s;
}

int differenceRows(const QString& file) {
    data::Database db("difference-cmd-count");
    db.open(file, {});
    return data::scalar(db.db(), "SELECT COUNT(*) FROM MEMMAAS WHERE TUR IN ('2', '8')").toInt() +
           data::scalar(db.db(), "SELECT COUNT(*) FROM MEMARSIV WHERE TUR IN ('2', '8')").toInt();
}

QStringList command(const char* name, const QString& file, int month, const QStringList& more = {}) {
    return QStringList{QString::fromLatin1(name), "--year", kYear, "--month", QString::number(month), "--db", file} + more;
}

// The sample of `bordro sample`, made once for the tests that only read it.
const QString& sampleFile() {
    static ScratchDir scratch;
    static const QString file = [] {
        const QString f = scratch.path("ORNEK.GDB");
        const Outcome o = runBordro({"sample", "--db", f});
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        return f;
    }();
    return file;
}

// A small institution whose differences are known to the kuruş: four cards (person 2 works in
// units 2 and 3) of indicator 1000 and nothing else that a rate change pays for; the salary
// coefficient rises by 0.01 from the first half-year to the second and by 0.02 from the rates
// before the inflation raise, every other rate stays.
class DifferenceCommandFigures : public ::testing::Test {
protected:
    void SetUp() override {
        file = scratch.path("KUCUK.GDB");
        auto db = openNewDatabase(file, "difference-cmd-fixture");
        data::fillSampleInstitution(db->db(), {kYear, 3, 20260101});
        data::execSql(db->db(),
                      "UPDATE MEMBORBIL SET GOS=1000, EGOS=0, MGOS=1000, MEGOS=0, KIDEM=0, YOP=0, OHT=0, EKOD=0, "
                      "MHAL='2', ESI=NULL, COC1=0, COC2=0, DIGCOC=0, GSSTUR='E', DURUM='E', PERTUR='M'");
        data::execSql(db->db(), "UPDATE MEMKANOR SET TAK=22, YOD=0.4, AYRDP=1500, CYRDP1=500, CYRDP2=250");
        for (const auto& [don, katsayi] : {std::pair{"1", 0.50}, {"2", 0.51}, {"3", 0.49}})
            data::execSql(db->db(), "UPDATE MEMKANOR SET KATSAYI=? WHERE YIL=? AND DON=?", {katsayi, kYear, don});
    }
    ScratchDir scratch;
    QString file;
};

// 1000 × 0.01 ÷ 30 × 14 = 4.67 a card; income tax 15 % of it 0.70, stamp tax 7.59 ‰ 0.04.
TEST_F(DifferenceCommandFigures, DifferencePrintsTheUnitTotalsToTheKurusAndStoresThem) {
    const Outcome computed = runBordro(command("difference", file, 7));
    ASSERT_EQ(computed.exitCode, 0) << computed.err.toStdString();
    EXPECT_TRUE(computed.out.startsWith("Fark bordrosu   Dönem: 15 TEMMUZ " + kYear + "   Birim: Tümü   Ay Günü: 30   "
                                        "Fark Günü: 14\n"))
        << computed.out.toStdString();
    const std::vector<Totals> lines = printedTotals(computed.out);
    ASSERT_EQ(lines.size(), 4u) << computed.out.toStdString();
    const Totals expected[] = {{1, 1, 467, 74, 393}, {2, 1, 467, 74, 393}, {3, 2, 934, 148, 786}, {0, 4, 1868, 296, 1572}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].unit, expected[i].unit);
        EXPECT_EQ(lines[i].persons, expected[i].persons);
        EXPECT_EQ(lines[i].gross, expected[i].gross);
        EXPECT_EQ(lines[i].deductions, expected[i].deductions);
        EXPECT_EQ(lines[i].net, expected[i].net);
    }
    EXPECT_TRUE(computed.out.contains("18,68")) << "amounts are printed in Turkish";
    EXPECT_EQ(differenceRows(file), 0) << "computing alone stores nothing";

    const Outcome storedRun = runBordro(command("difference", file, 7, {"--store"}));
    ASSERT_EQ(storedRun.exitCode, 0) << storedRun.err.toStdString();
    EXPECT_TRUE(storedRun.out.contains("Fark bordrosu kaydedildi: 4 kişi. Net ödeme: 15,72")) << storedRun.out.toStdString();
    EXPECT_EQ(stored(file, '2', 7), (Stored{4, 4, 1868, 296, 1572}));

    // Half the days pay half the difference: 1000 × 0.01 ÷ 30 × 15 = 5.00 a card.
    const Outcome half = runBordro(command("difference", file, 7, {"--difference-days", "15"}));
    ASSERT_EQ(half.exitCode, 0) << half.err.toStdString();
    EXPECT_EQ(printedTotals(half.out).back().gross, 2000);
}

// The whole month's difference 1000 × 0.02 = 20.00; net 20.00 − 3.00 − 0.15 = 16.85; the late
// payment interest of 5 % is R2(16.85 × 0.05) = 0.84, added to the pay and kept in PEKFARK.
TEST_F(DifferenceCommandFigures, InflationWithLateInterestStoresTheInterestInPekfark) {
    const Outcome o = runBordro(command("inflation", file, 7, {"--late-interest", "5", "--store"}));
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.startsWith("Enflasyon farkı bordrosu   Dönem: 15 TEMMUZ")) << o.out.toStdString();
    EXPECT_EQ(printedTotals(o.out).back().net, 4 * 1769) << o.out.toStdString();
    EXPECT_TRUE(o.out.contains("Enflasyon farkı bordrosu kaydedildi: 4 kişi.")) << o.out.toStdString();
    data::Database db("difference-cmd-pekfark");
    db.open(file, {});
    QSqlQuery q = data::execSql(db.db(), "SELECT MAAS, PEKFARK, GELTOP, KESTOP FROM MEMMAAS WHERE TUR='8' AND AY=7 AND YIL=?",
                                {kYear});
    int rows = 0;
    while (q.next()) {
        ++rows;
        const double interest = q.value("PEKFARK").toDouble();
        EXPECT_DOUBLE_EQ(interest, 0.84);
        EXPECT_NEAR(q.value("MAAS").toDouble(), 17.69, 1e-9);
        // The interest is 5 % of the net before it.
        const double net = q.value("GELTOP").toDouble() - q.value("KESTOP").toDouble();
        EXPECT_NEAR(interest, std::round(net * 5) / 100, 1e-9);
    }
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(stored(file, '2', 7).rows, 0) << "the inflation form stores kind 8 only";

    // "2,5" and "2.5" are the same percent: R2(16.85 × 0.025) = 0.42.
    for (const char* percent : {"2,5", "2.5"}) {
        SCOPED_TRACE(percent);
        const Outcome p = runBordro(command("inflation", file, 7, {"--late-interest", percent}));
        ASSERT_EQ(p.exitCode, 0) << p.err.toStdString();
        EXPECT_EQ(printedTotals(p.out).back().net, 4 * (1685 + 42)) << p.out.toStdString();
    }
}

TEST(DifferenceCommand, OnTheSampleBothPayrollsPayAndEveryTotalIsTheSumOfItsLines) {
    const QString& file = sampleFile();
    struct Case {
        const char* name;
        int month;
    };
    // January's difference is against the year before's second half-year, July's against the first.
    for (const Case& c : {Case{"difference", 1}, Case{"difference", 7}, Case{"inflation", 1}, Case{"inflation", 7}}) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.month));
        const Outcome o = runBordro(command(c.name, file, c.month));
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        EXPECT_EQ(o.err, "") << "no warning in January and July with the sample's rates";
        const std::vector<Totals> lines = printedTotals(o.out);
        ASSERT_EQ(lines.size(), 4u) << o.out.toStdString();  // three units and the total
        Totals sum;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            EXPECT_GT(lines[i].net, 0) << "unit " << lines[i].unit;
            sum.persons += lines[i].persons;
            sum.gross += lines[i].gross;
            sum.deductions += lines[i].deductions;
            sum.net += lines[i].net;
        }
        const Totals& total = lines.back();
        EXPECT_EQ(total.unit, 0);
        EXPECT_EQ(total.persons, sum.persons);
        EXPECT_EQ(total.gross, sum.gross);
        EXPECT_EQ(total.deductions, sum.deductions);
        EXPECT_EQ(total.net, sum.net);
    }
    EXPECT_EQ(differenceRows(file), 0);
}

TEST(DifferenceCommand, AMonthOtherThanJanuaryOrJulyWarnsAndStillComputes) {
    const Outcome o = runBordro(command("difference", sampleFile(), 3));
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains("DİKKAT! Fark Ayı Değil...")) << o.err.toStdString();
    EXPECT_EQ(printedTotals(o.out).size(), 4u) << o.out.toStdString();
    const Outcome inflation = runBordro(command("inflation", sampleFile(), 12));
    EXPECT_EQ(inflation.exitCode, 0);
    EXPECT_TRUE(inflation.err.contains("DİKKAT! Fark Ayı Değil..."));
}

TEST(DifferenceCommand, ASecondStoreReplacesTheMonthAndAnEarlierMonthIsRefused) {
    ScratchDir scratch;
    const QString file = scratch.path("ORNEK.GDB");
    ASSERT_EQ(runBordro({"sample", "--db", file}).exitCode, 0);

    const Outcome first = runBordro(command("difference", file, 7, {"--store"}));
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    const Stored whole = stored(file, '2', 7);
    const Totals printed = printedTotals(first.out).back();
    EXPECT_GT(whole.rows, 0);
    EXPECT_EQ(whole, (Stored{printed.persons, printed.persons, printed.gross, printed.deductions, printed.net}));

    // Stored already: asked, answered No without --yes, nothing changes.
    const Outcome declined = runBordro(command("difference", file, 7, {"--store", "--difference-days", "7"}));
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_TRUE(declined.err.contains("TEMMUZ AYI FARK BORDROSU YAPILMIŞTIR.")) << declined.err.toStdString();
    EXPECT_TRUE(declined.err.contains("Bordro kaydedilmedi."));
    EXPECT_EQ(stored(file, '2', 7), whole);

    // With --yes the month's rows are replaced by the new figures, never added to.
    const Outcome replaced = runBordro(command("difference", file, 7, {"--store", "--yes", "--difference-days", "7"}));
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    const Totals halfPrinted = printedTotals(replaced.out).back();
    const Stored half = stored(file, '2', 7);
    EXPECT_EQ(half, (Stored{whole.rows, whole.rows, halfPrinted.gross, halfPrinted.deductions, halfPrinted.net}));
    EXPECT_LT(half.gross, whole.gross);

    // One unit replaces that unit's rows only.
    const Stored unit1 = stored(file, '2', 7, 1), unit2Before = stored(file, '2', 7, 2);
    const Outcome unit2 = runBordro(command("difference", file, 7, {"--store", "--yes", "--unit", "2"}));
    ASSERT_EQ(unit2.exitCode, 0) << unit2.err.toStdString();
    EXPECT_EQ(stored(file, '2', 7, 1), unit1);
    EXPECT_EQ(stored(file, '2', 7, 2).rows, unit2Before.rows);
    EXPECT_GT(stored(file, '2', 7, 2).gross, unit2Before.gross) << "14 difference days again instead of 7";
    EXPECT_EQ(stored(file, '2', 7).rows, whole.rows);

    // A difference payroll of July stored: January's cannot be made any more, in the unit or in all.
    for (const QStringList& scope : {QStringList{}, QStringList{"--unit", "2"}}) {
        const Outcome refused = runBordro(command("difference", file, 1, QStringList{"--store", "--yes"} + scope));
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.contains("DİKKAT! Belirtilen ay için yeniden bordro düzenleyemezsiniz..")) << refused.err.toStdString();
        EXPECT_EQ(stored(file, '2', 1).rows, 0);
    }
    // The inflation payroll is a kind of its own: July's difference does not block its January.
    const Outcome inflation = runBordro(command("inflation", file, 1, {"--store", "--yes"}));
    EXPECT_EQ(inflation.exitCode, 0) << inflation.err.toStdString();
    EXPECT_GT(stored(file, '8', 1).rows, 0);
    EXPECT_EQ(stored(file, '2', 7).rows, whole.rows);
}

TEST(DifferenceCommand, BadOptionsAreRefusedWithTheUsageExitCodeAndChangeNothing) {
    const QString& file = sampleFile();
    struct Case {
        const char* name;
        QStringList more;
        const char* message;
    };
    const Case cases[] = {
        {"difference", {"--month-days", "0"}, "Ay Günü sıfırdan büyük olmalıdır."},
        {"difference", {"--month-days", "-5"}, "Ay Günü sıfırdan büyük olmalıdır."},
        {"difference", {"--month-days", "32", "--difference-days", "14"}, "Ay Günü 31'den büyük olamaz."},
        {"difference", {"--difference-days", "0"}, "Fark Günü sıfırdan büyük olmalıdır."},
        {"difference", {"--difference-days", "31"}, "Fark Günü, Ay Günü'nden büyük olamaz."},
        // The inflation's 30 difference days are above a month of 28.
        {"inflation", {"--month-days", "28"}, "Fark Günü, Ay Günü'nden büyük olamaz."},
        {"difference", {"--month-days", "otuz"}, "--month-days bir gün sayısı ister: otuz"},
        {"difference", {"--difference-days", "14,5"}, "--difference-days bir gün sayısı ister: 14,5"},
        {"difference", {"--unit", "9"}, "9 kodlu etkin bir memur birimi yok"},
        {"difference", {"--unit", "iki"}, "--unit bir birim kodu (BKOD) ister: iki"},
        {"difference", {"--late-interest", "5"}, "Bilinmeyen seçenek: --late-interest"},
        {"inflation", {"--late-interest", "beş"}, "--late-interest 0 ile 100 arasında bir yüzde ister"},
        {"inflation", {"--late-interest", "-1"}, "--late-interest 0 ile 100 arasında bir yüzde ister"},
        {"inflation", {"--late-interest", "2,5,0"}, "--late-interest 0 ile 100 arasında bir yüzde ister"},
        {"difference", {"--yes"}, "--yes yalnızca --store ile kullanılır."},
    };
    for (const Case& c : cases) {
        // Even told to store and to answer Yes, a refused command writes nothing.
        const QStringList args =
            command(c.name, file, 7, c.more.contains("--yes") ? c.more : c.more + QStringList{"--store", "--yes"});
        SCOPED_TRACE(args.join(' ').toStdString());
        const Outcome o = runBordro(args);
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.message))) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains("Kullanım: bordro " + QString::fromLatin1(c.name))) << o.err.toStdString();
        EXPECT_EQ(o.out, "");
    }
    const Outcome missing = runBordro({"difference", "--year", kYear, "--db", file});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains("--year ve --month verilmelidir."));
    const Outcome otherYear = runBordro({"difference", "--year", "1999", "--month", "7", "--db", file, "--store"});
    EXPECT_EQ(otherYear.exitCode, 1);
    EXPECT_TRUE(otherYear.err.contains("çalışma yılı ile aynı değil")) << otherYear.err.toStdString();
    EXPECT_EQ(differenceRows(file), 0);
}

}  // namespace
