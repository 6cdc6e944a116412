// The month's printed documents from stored rows: totals read back from the PDF equal the sums
// of the stored rows; the layouts' rules (packing, signatories, modes, paid-by-the-day persons,
// suspension, unpaid leave) seen in the text a reader gets.
#include "fixture.h"

#include "data/sql.h"
#include "reports/collectivesheet.h"
#include "reports/detailedsheet.h"
#include "reports/payslips.h"
#include "reports/storedmonth.h"
#include "reports/summaryreport.h"

#include <gtest/gtest.h>

namespace bordro::reports {
namespace {

using namespace bordro::testing;

// The text from the last line containing `marker` (or the line before it) to the end.
QString textFrom(const QString& text, const QString& marker, int linesBefore = 0) {
    QStringList lines = text.split('\n');
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines[i].contains(marker)) return lines.mid(std::max<qsizetype>(0, i - linesBefore)).join('\n');
    ADD_FAILURE() << "no " << marker.toStdString();
    return {};
}

// The first amount on the line that contains `caption`, in a text.
QString amountAfter(const QString& text, const QString& caption) {
    for (const QString& line : text.split('\n')) {
        const qsizetype at = line.indexOf(caption);
        if (at < 0) continue;
        const QStringList amounts = amountsIn(line.mid(at + caption.size()));
        return amounts.isEmpty() ? QString() : amounts.first();
    }
    return QStringLiteral("<no %1>").arg(caption);
}

int lineOf(const QString& text, const QString& part) {
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(part)) return i;
    return -1;
}

class Sheets : public ::testing::Test {
protected:
    StoredMonth read(std::optional<int> unit) {
        return readStoredMonth(data::Session(f_.database().db()), kYear, kMonth, unit);
    }
    QString write(const Report& report, const QString& name) {
        const QString pdf = f_.path(name);
        writePdf(report, pdf);
        return pdf;
    }
    double stored(const QString& column, int pkayno) {
        return data::scalar(f_.database().db(),
                            "SELECT " + column + " FROM MEMMAAS WHERE PKAYNO=? AND YIL='2024' AND AY=? AND TUR='1'",
                            {pkayno, kMonth})
            .toDouble();
    }
    Fixture f_;
};

// Every total line of the collective sheet, as the stored columns it sums.
const char* const kCollectiveTotals[] = {
    "AILEYRD", "COCYRD", "COCYRD1", "AYTUT+EGOSTUT", "TABAY", "KIDAY", "OZHIZTAZ", "FAZMES", "YANOD",
    "TERFAR", "MYOI", "GSSI", "EMKESD", "DVVIADE", "DIGTAZ+DILTAZ+LOJTAZ+EKTAZ", "EKODTUT", "KAZ1",
    "KAZ2", "KAZ3", "KAZ4", "KAZ5", "KAZ6", "KAZ7", "KAZ8", "KAZ9", "KAZ10", "YEMEK", "EKTAZ", "GELTOP",
    "GELVERKES", "DAMVERKES", "GSSP", "EMKESM", "MYOP", "ICRA", "KIRA", "BES", "SEN1+SEN2+SEN3", "2*ARTIS",
    "KEFALET", "HIZBOR", "KES1", "KES2", "KES3", "KES4", "KES5", "KESTOP", "MAAS-ACIKKES"};

TEST_F(Sheets, CollectiveSheetTotalsEqualTheStoredSums) {
    // One unit; a sheet of all units is checked unit by unit in CollectiveSheetOfAllUnits.
    for (const int unit : {kUnitA}) {
        const StoredMonth month = read(unit == 0 ? std::nullopt : std::optional<int>(unit));
        ASSERT_EQ(month.persons.size(), unit == 0 ? 18u : 15u);  // not the council's, not kind '2'
        const QString pdf = write(CollectiveSheet(month), QStringLiteral("toplu%1.pdf").arg(unit));
        const int pages = pdfPageCount(pdf);
        EXPECT_EQ(pages, 2) << unit;
        const QString totals = textFrom(pdfText(pdf, pages, pages), QStringLiteral("TOPLAMLAR"), 1);
        const QStringList amounts = amountsIn(totals);
        for (const char* expression : kCollectiveTotals)
            EXPECT_TRUE(amounts.contains(printed(f_.storedSum(QString::fromLatin1(expression), unit))))
                << expression << " unit " << unit << " wants " << printed(f_.storedSum(expression, unit)).toStdString();
        const QString all = pdfText(pdf);
        EXPECT_EQ(all.count(QStringLiteral("SAYFA NO :")), pages);
        EXPECT_TRUE(all.contains(unit == 0 ? QStringLiteral("TÜMÜ") : QStringLiteral("FEN İŞLERİ")));
        EXPECT_TRUE(all.contains(QStringLiteral("15 MART 2024")));
        for (const char* s : {"Deniz Hazırlar", "Sevgi Sayar", "Kemal Harcar", "Muhasebe Md.", "Başkan Yrd."})
            EXPECT_TRUE(totals.contains(QString::fromUtf8(s))) << s;
        // Headings: kinds by name; a kind without a row has no heading, never a column name.
        for (const char* s : {"Nöbet Ücreti", "Eski Prim", "Ek Ders", "Lojman Aidatı", "NET MAAŞ", "Para Cezası"})
            EXPECT_TRUE(all.contains(QString::fromUtf8(s))) << s;
        for (const char* s : {"KAZ4", "KAZ7", "KAZ10", "KES5"}) EXPECT_FALSE(all.contains(QString::fromUtf8(s))) << s;
        EXPECT_TRUE(all.contains(unit == 0 ? QStringLiteral("18 / E-1018") : QStringLiteral("15 / E-1015")));
        EXPECT_FALSE(all.contains(QStringLiteral("Cem Meclis")));
        // Child counts print as "#": no children leaves the cells empty, never "0".
        const QStringList lines = all.split('\n');
        const QRegularExpression loneZero(QStringLiteral("(^|\\s)0(\\s|$)"));
        for (const QString& line : lines) {
            if (line.contains(QStringLiteral("Ümit Doğan"))) {  // no children
                EXPECT_FALSE(loneZero.match(line).hasMatch()) << line.toStdString();
            }
            if (line.contains(QStringLiteral("Elif Erdoğan"))) {  // one and one
                EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("3/2\\s+1\\s+1\\s")))) << line.toStdString();
            }
        }
        // Captions come out as typed (no typographic ligatures such as "ﬁ" in "Terfi").
        EXPECT_TRUE(all.contains(QStringLiteral("Terfi Farkı")));
    }
}

TEST_F(Sheets, DetailedSheetPrintsTwoAPageAndTheGrandTotalsOfTheStoredRows) {
    // The persons of the first page have nothing of the kinds out of use.
    data::execSql(f_.database().db(), "UPDATE MEMMAAS SET KAZ2=0, KES2=0 WHERE PKAYNO IN (1, 2)");
    const StoredMonth month = read(kUnitA);
    const QString pdf = write(DetailedSheet(month, DetailedMode::Month), "detay.pdf");
    ASSERT_EQ(pdfPageCount(pdf), 8);  // 15 persons two a page; the totals fit under the last
    const QString totals = textFrom(pdfText(pdf, 8, 8), QStringLiteral("KURUMU : "));
    const QStringList amounts = amountsIn(totals);
    // The salary lines hold what the gross holds: not the salary a person paid by the day has
    // computed, nor the card's other compensation stored in a partial month.
    for (const char* expression :
         {"IIF(PKAYNO=3,0,AYTUT)", "IIF(PKAYNO=3,0,EGOSTUT)", "IIF(PKAYNO=3,0,TABAY)", "IIF(PKAYNO=3,0,KIDAY)",
          "IIF(PKAYNO=3,0,YANOD)", "IIF(PKAYNO=3,0,FAZMES)", "AILEYRD", "COCYRD+COCYRD1", "IIF(PKAYNO=3,0,TERFAR)",
          "IIF(PKAYNO=3,0,ARTIS)", "2*ARTIS", "EMKESD", "EMKESM", "IIF(PKAYNO=3,0,OZHIZTAZ)",
          "IIF(PKAYNO=3,0,EKODTUT)", "IIF(PKAYNO=3,0,LOJTAZ)", "IIF(PKAYNO=3,0,EKTAZ)",
          "IIF(PKAYNO=6,0,DIGTAZ)+IIF(PKAYNO=3,0,DILTAZ)", "YEMEK",
          "DVVIADE", "MYOI", "MYOP", "GSSI", "GSSP", "KAZ1", "KAZ3", "KES1", "KES3", "GELVER", "GELVERKES", "DAMVER",
          "DAMVERKES", "HIZBOR", "KIRA", "ICRA", "SEN1+SEN2+SEN3", "KEFALET", "PCEZA", "BES", "GELTOP", "KESTOP",
          "VIADE", "MAAS", "ACIKKES", "MAAS-ACIKKES"})
        EXPECT_TRUE(amounts.contains(printed(f_.storedSum(QString::fromLatin1(expression), kUnitA)))) << expression;
    EXPECT_EQ(amountAfter(totals, QStringLiteral("NET ÖDEME TOPLAMI")), printed(f_.storedSum("MAAS-ACIKKES", kUnitA)));
    for (const char* s : {"Deniz Hazırlar", "Sevgi Sayar", "Kemal Harcar", "Düzenleyen", "Harcama Yetkilisi"})
        EXPECT_TRUE(totals.contains(QString::fromUtf8(s))) << s;

    // Kinds in use packed one under another; kinds out of use absent where the person has no
    // amount of them, and under their names where it has (its amount is in its totals).
    const QString first = pdfText(pdf, 1, 1);
    EXPECT_EQ(lineOf(first, QStringLiteral("Ek Ders")), lineOf(first, QStringLiteral("Nöbet Ücreti")) + 1);
    EXPECT_EQ(lineOf(first, QStringLiteral("Spor Kulübü")), lineOf(first, QStringLiteral("Lojman Aidatı")) + 1);
    EXPECT_FALSE(first.contains(QStringLiteral("Eski Prim")));
    EXPECT_FALSE(first.contains(QStringLiteral("Kooperatif")));
    const QString second = pdfText(pdf, 2, 2);
    EXPECT_EQ(amountAfter(second, QStringLiteral("Eski Prim")), printed(stored("KAZ2", 3)));
    EXPECT_EQ(amountAfter(second, QStringLiteral("Kooperatif")), printed(stored("KES2", 3)));
    EXPECT_EQ(first.count(QStringLiteral("MEMUR MAAŞ BORDROSU")), 2);
    EXPECT_TRUE(first.contains(QStringLiteral("ÖRNEK BELEDİYESİ")));

    // Page 2: the person paid by the day shows 0 in the five salary rows, the next person its own.
    const QString page2 = pdfText(pdf, 2, 2);
    const qsizetype split = page2.lastIndexOf(QStringLiteral("MEMUR MAAŞ BORDROSU"));
    const QString daily = page2.left(split), next = page2.mid(split);
    ASSERT_TRUE(daily.contains(QStringLiteral("Gül Şahin")) && next.contains(QStringLiteral("İsmail Çelik")));
    struct Salary {
        const char* caption;
        const char* column;
    };
    for (const Salary& s : {Salary{"Aylık Tutar", "AYTUT"}, Salary{"Ek Gösterge Tutarı", "EGOSTUT"},
                            Salary{"Taban Aylığı Tutarı", "TABAY"}, Salary{"Kıdem Aylığı Tutarı", "KIDAY"},
                            Salary{"Yan Ödeme Tutarı", "YANOD"}}) {
        EXPECT_EQ(amountAfter(daily, QString::fromUtf8(s.caption)), QStringLiteral("0,00")) << s.caption;
        EXPECT_EQ(amountAfter(next, QString::fromUtf8(s.caption)), printed(stored(s.column, 4))) << s.caption;
    }
    // Page 3: the suspended person's net payment is the pay less the amount withheld.
    const QString page3 = pdfText(pdf, 3, 3);
    const QString suspended = page3.left(page3.lastIndexOf(QStringLiteral("MEMUR MAAŞ BORDROSU")));
    ASSERT_TRUE(suspended.contains(QStringLiteral("Fatma Aydın")));
    EXPECT_EQ(amountAfter(suspended, QStringLiteral("EMANETE ALINAN")), QStringLiteral("250,55"));
    EXPECT_EQ(amountAfter(suspended, QStringLiteral("NET ÖDEME TOPLAMI")), printed(stored("MAAS", kSuspended) - 250.55));
}

TEST_F(Sheets, DetailedSheetModesAndTheUnitsTitle) {
    const StoredMonth month = read(kUnitA);
    const QString one = write(DetailedSheet(month, DetailedMode::OnePerson, 8), "tek.pdf");
    EXPECT_EQ(pdfPageCount(one), 1);
    const QString text = pdfText(one);
    EXPECT_TRUE(text.contains(QStringLiteral("Zeynep Arslan")));
    EXPECT_FALSE(text.contains(QStringLiteral("Ayşe Yılmaz")));
    EXPECT_FALSE(text.contains(QStringLiteral("Sevgi Sayar")));  // no totals, no signatures
    EXPECT_EQ(amountAfter(text, QStringLiteral("Aylık Tutar")), printed(stored("AYTUT", 8)));

    const QString caller = write(DetailedSheet(month, DetailedMode::CallerRows), "cagiran.pdf");
    EXPECT_EQ(pdfPageCount(caller), 8);
    EXPECT_FALSE(pdfText(caller, 8, 8).contains(QStringLiteral("Harcama Yetkilisi")));

    const StoredMonth zabita = read(kUnitB);
    const QString titled = pdfText(write(DetailedSheet(zabita, DetailedMode::Month), "zabita.pdf"));
    EXPECT_TRUE(titled.contains(QStringLiteral("ZABITA MAAŞ BORDROSU")));
    EXPECT_FALSE(titled.contains(QStringLiteral("MEMUR MAAŞ BORDROSU")));
}

TEST_F(Sheets, SummaryEqualsTheStoredRowsAndTheCollectiveTotals) {
    const StoredMonth month = read(kUnitA);
    const SummaryReport summary(month);
    const CollectiveSheet sheet(month);
    for (const char* field : {"GELTOP", "KESTOP", "NET"})
        EXPECT_EQ(summary.totals().amount(field), sheet.totals().amount(field)) << field;
    const QString text = pdfText(write(summary, "icmal.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("MEMUR MAAŞ İCMALİ")));
    EXPECT_TRUE(text.contains(QStringLiteral("FEN İŞLERİ")));
    EXPECT_TRUE(text.contains(QStringLiteral("MART 2024")));
    // The rates of the printed month's half-year, whatever today's date.
    EXPECT_TRUE(text.contains(QStringLiteral("0,354507")));
    EXPECT_EQ(amountAfter(text, QStringLiteral("En Y.M.G.")), QStringLiteral("8.000,00"));
    struct Line {
        const char* caption;
        const char* expression;
    };
    for (const Line& l : {Line{"KAZANÇLAR TOPLAMI", "GELTOP"}, Line{"KESİNTİLER TOPLAMI", "KESTOP"},
                          Line{"NET ÖDEME TOPLAMI", "MAAS-ACIKKES"}, Line{"% 100 Artış Tutarı", "2*ARTIS"},
                          Line{"% 100 Artış (Memur)", "IIF(PKAYNO=3,0,ARTIS)"}, Line{"Gelir vergisi Tutarı", "GELVERKES"},
                          Line{"Damga Vergisi Tutarı", "DAMVERKES"}, Line{"Emekli Kesintisi Toplamı", "EMKESM+EMKESD"},
                          Line{"Birlik Sen", "SEN1"}, Line{"Memur Sen", "SEN2"}, Line{"Nöbet Ücreti", "KAZ1"},
                          Line{"Açığa Alınan Personel Emaneti", "ACIKKES"}, Line{"Yemek Bedeli", "YEMEK"}})
        EXPECT_EQ(amountAfter(text, QString::fromUtf8(l.caption)), printed(f_.storedSum(l.expression, kUnitA)))
            << l.caption;
    // The person whose card was marked as left after the month was paid still counts.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Personel Sayısı\\s+15\\b"))));

    // An active special deduction with a zero sum has no line; an active earnings kind keeps its
    // line with 0,00. With all units the institution is named.
    data::execSql(f_.database().db(), "UPDATE MEMMAAS SET KES3=0, KAZ3=0 WHERE BKOD=2");
    const StoredMonth zabita = read(kUnitB);
    const QString b = pdfText(write(SummaryReport(zabita), "icmal2.pdf"));
    EXPECT_FALSE(b.contains(QStringLiteral("Spor Kulübü")));
    EXPECT_TRUE(b.contains(QStringLiteral("Lojman Aidatı")));
    EXPECT_EQ(amountAfter(b, QStringLiteral("Ek Ders")), QStringLiteral("0,00"));
    const StoredMonth all = read(std::nullopt);
    const QString t = pdfText(write(SummaryReport(all), "icmal3.pdf"));
    EXPECT_TRUE(t.contains(QStringLiteral("ÖRNEK BELEDİYESİ")));
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Personel Sayısı\\s+18\\b"))));
    EXPECT_EQ(amountAfter(t, QStringLiteral("KAZANÇLAR TOPLAMI")), printed(f_.storedSum("GELTOP", 0)));
}

TEST_F(Sheets, PayslipOfAPersonOnUnpaidLeaveShowsItsOwnPartialMonth) {
    const StoredMonth month = read(kUnitA);
    const QString text = pdfText(write(Payslips(month), "fis.pdf"));
    const QStringList slips = text.split(QStringLiteral("MEMUR MAAŞ FİŞİ"));
    ASSERT_EQ(slips.size(), 16);  // the text before the first slip, then one per person
    const QString suspended = slips[kSuspended], unpaid = slips[kUnpaidLeave];
    ASSERT_TRUE(unpaid.contains(QStringLiteral("Ümit Doğan")));
    EXPECT_TRUE(unpaid.contains(QStringLiteral("FEN İŞLERİ")) && unpaid.contains(QStringLiteral("15 MART 2024")));
    const QStringList amounts = amountsIn(unpaid);
    for (const char* column : {"AYTUT", "YANOD", "GELTOP", "KESTOP", "MAAS", "GELVERKES", "DAMVERKES", "EKMAT"})
        EXPECT_TRUE(amounts.contains(printed(stored(column, kUnpaidLeave)))) << column;
    // Nothing of the suspended person before it is carried over.
    EXPECT_FALSE(amounts.contains(printed(stored("AYTUT", kSuspended))));
    EXPECT_FALSE(amounts.contains(QStringLiteral("250,55")));
    // The yearly income-tax base: February and March.
    const double yearly = data::scalar(f_.database().db(),
                                       "SELECT SUM(VERMAT) FROM MEMMAAS WHERE PKAYNO=? AND YIL='2024' AND AY<=3",
                                       {kUnpaidLeave})
                              .toDouble();
    EXPECT_TRUE(amounts.contains(printed(yearly)));
    // NET: the pay, as nothing is withheld; for the suspended person the pay less the withheld.
    EXPECT_EQ(amountsIn(textFrom(unpaid, QStringLiteral("ÖDENEN"))).last(), printed(stored("MAAS", kUnpaidLeave)));
    EXPECT_EQ(amountsIn(textFrom(suspended, QStringLiteral("ÖDENEN"))).last(),
              printed(stored("MAAS", kSuspended) - 250.55));
}

TEST_F(Sheets, AnUnknownUnitIsRefused) {
    EXPECT_THROW(read(99), ReportError);
    const StoredMonth empty = readStoredMonth(data::Session(f_.database().db()), kYear, 7, kUnitA);
    EXPECT_TRUE(empty.persons.empty());
}

}  // namespace
}  // namespace bordro::reports
