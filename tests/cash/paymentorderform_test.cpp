// The payment order form read back from its PDF: the line amounts, the totals that add them up to
// the kuruş, the amounts in words, the 30 line rows, the fixed texts and the Turkish letters.
#include "cashfixture.h"
#include "data/paymentorderprint.h"
#include "data/sql.h"
#include "fixture.h"
#include "reports/paymentorderform.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace bordro::testing {
namespace {

using data::PaymentOrderLine;
using reports::PaymentOrderForm;
using reports::PaymentOrderPrint;

Currency lira(const char* text) { return Currency::fromText(text); }

PaymentOrderLine line(const QString& account, const char* debit, const char* credit, const QString& text,
                      const QString& dur = {}) {
    PaymentOrderLine l;
    l.HESNO = account;
    l.K1 = "46";
    l.K2 = "01";
    l.K3 = "31";
    l.K4 = "00";
    l.F1 = "01";
    l.F2 = "3";
    l.F3 = "9";
    l.F4 = "00";
    l.FT = "5";
    l.E1 = "01";
    l.E2 = "1";
    l.E3 = "1";
    l.E4 = "01";
    l.BORC = lira(debit);
    l.ALACAK = lira(credit);
    l.TUR = l.BORC.isZero() ? "A" : "B";
    l.DUR = dur;
    l.ACIK = text;
    return l;
}

PaymentOrderPrint print() {
    PaymentOrderPrint p;
    p.institutionName = "ÇAĞLAYAN BELEDİYESİ";
    p.year = 2024;
    p.date = QDate(2024, 3, 15);
    p.unitName = "MALİ HİZMETLER MÜDÜRLÜĞÜ";
    p.payeeName = "ŞÜKRÜ IŞIKGÖZ";
    p.payeeTaxNumber = "12345678901";
    p.payeeTaxOffice = "KOZYATAĞI";
    p.reason = "AYLIK MEMUR MAAŞLARI";
    p.attachments = "Maaş bordrosu\nBanka listesi";
    p.preparerTitle = "Şef";
    p.preparerName = "Gülşen Öztürk";
    p.spendingOfficerName = "İsmail Çelik";
    p.spendingOfficerTitle = "Müdür";
    p.accountingOfficerName = "Ayşe Ünal";
    p.accountingOfficerTitle = "Muhasebe Müdürü";
    return p;
}

// Twelve lines: six debits, six credits. The debits carry sub-kuruş parts that a sum of the
// unrounded amounts would carry into the total (3 × 0,005 → 0,015 ≠ 0,01 + 0,01 + 0,01).
std::vector<PaymentOrderLine> twelveLines() {
    return {
        line("630.01.01.01.01", "10000.005", "0", "Memurların Temel Maaşları", "T"),
        line("630.01.01.01.02", "2500.005", "0", "Zam ve Tazminatlar", "T"),
        line("630.01.01.01.03", "1234.565", "0", "Sosyal Haklar", "T"),
        line("630.01.02.01.01", "800", "0", "SGK Devlet Primi", "T"),
        line("630.01.02.01.02", "199.99", "0", "Genel Sağlık Sigortası", "T"),
        line("630.01.03.01.01", "65.44", "0", "Ek Ödeme", "T"),
        line("360.01.01", "0", "1500.25", "Gelir Vergisi", "K"),
        line("360.01.02", "0", "98.77", "Damga Vergisi", "K"),
        line("361.01.01", "0", "2100", "SGK Primleri", "K"),
        line("333.01.01", "0", "250", "Sendika Aidatı", "K"),
        line("333.01.02", "0", "75.5", "İcra", "K"),
        line("103.01.01", "0", "10775.45", "Ödenecek Çekler", "C"),
    };
}

struct Printed {
    QTemporaryDir dir;
    QString pdf;
};

std::unique_ptr<Printed> writeForm(const PaymentOrderForm& form) {
    auto out = std::make_unique<Printed>();
    out->pdf = out->dir.filePath("odeme.pdf");
    reports::writePdf(form, out->pdf);
    return out;
}

bool isAmount(const QString& word) {
    static const QRegularExpression amount(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
    return amount.match(word).hasMatch();
}

// The amounts of a page's line rows: those above the word "TOPLAM", split into the debit and the
// credit column by their right edge (both columns are right-aligned to the total under them).
struct Columns {
    std::vector<qint64> debits, credits;
    qint64 debitTotal = 0, creditTotal = 0;
};
Columns readColumns(const std::vector<PdfWord>& words) {
    Columns c;
    const auto total = std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "TOPLAM"; });
    EXPECT_NE(total, words.end());
    if (total == words.end()) return c;
    std::vector<PdfWord> totals;
    for (const PdfWord& w : words)
        if (isAmount(w.text) && std::abs(w.yMin - total->yMin) < 2) totals.push_back(w);
    std::sort(totals.begin(), totals.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
    EXPECT_EQ(totals.size(), 2u);
    if (totals.size() != 2) return c;
    c.debitTotal = kurus(totals[0].text);
    c.creditTotal = kurus(totals[1].text);
    for (const PdfWord& w : words) {
        if (!isAmount(w.text) || w.yMin >= total->yMin - 1) continue;
        if (std::abs(w.xMax - totals[0].xMax) < 3) c.debits.push_back(kurus(w.text));
        else if (std::abs(w.xMax - totals[1].xMax) < 3) c.credits.push_back(kurus(w.text));
        else ADD_FAILURE() << "an amount outside the amount columns: " << w.text.toStdString();
    }
    return c;
}

qint64 sum(const std::vector<qint64>& values) {
    qint64 s = 0;
    for (qint64 v : values) s += v;
    return s;
}

QString oneLine(QString text) { return text.simplified(); }

TEST(PaymentOrderForm, TotalsAreTheSumsOfThePrintedAmounts) {
    const auto lines = twelveLines();
    data::PaymentOrderTotals totals;  // as the window would have built them
    totals.debit = lira("14800.0100");
    totals.credit = lira("14799.97");
    totals.accrual = totals.debit;
    totals.deduction = lira("4024.52");
    totals.cheque = lira("10775.45");
    const PaymentOrderForm form(print(), lines, totals);
    const auto out = writeForm(form);
    ASSERT_EQ(pdfPageCount(out->pdf), 1);
    const Columns c = readColumns(pdfWords(out->pdf, 1));

    // Each debit prints rounded half away from zero: 10.000,01 2.500,01 1.234,57 800,00 199,99 65,44.
    EXPECT_EQ(c.debits, (std::vector<qint64>{1000001, 250001, 123457, 80000, 19999, 6544}));
    EXPECT_EQ(c.credits, (std::vector<qint64>{150025, 9877, 210000, 25000, 7550, 1077545}));
    EXPECT_EQ(c.debitTotal, sum(c.debits));
    EXPECT_EQ(c.creditTotal, sum(c.credits));
    EXPECT_EQ(c.debitTotal, 1480002);  // 14.800,02: not 14.800,01 of the unrounded sum 14.800,015
    EXPECT_EQ(form.printedDebit(), lira("14800.02"));
    EXPECT_EQ(form.printedCredit(), lira("14799.97"));

    const QString text = oneLine(pdfText(out->pdf));
    // The debit total in words, and the cheque total in words on the receipt.
    EXPECT_TRUE(text.contains("Yukarıda yazılı OnDörtBinSekizyüz.TL İki.KR Bütçe Gideri Tahakkuk Etmiştir."))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Yalnız :OnBinYediyüzYetmişBeş.TL KırkBeş.KR Aldım")) << text.toStdString();
}

// The window's totals after the user edited amounts need not add up the printed lines: TOPLAM and
// the words under it follow the lines, the boxes of the foot print the window's totals.
TEST(PaymentOrderForm, EditedTotalsDoNotChangeTheLineTotal) {
    const std::vector<PaymentOrderLine> lines = {line("630.01.01.01.01", "1000", "0", "Maaşlar", "T"),
                                                 line("360.01.01", "0", "150", "Gelir Vergisi", "K"),
                                                 line("103.01.01", "0", "850", "Çekler", "C")};
    data::PaymentOrderTotals totals;
    totals.debit = lira("1200");  // the officer typed another amount and did not recalculate
    totals.deduction = lira("150");
    totals.cheque = lira("850");
    const auto out = writeForm(PaymentOrderForm(print(), lines, totals));
    const Columns c = readColumns(pdfWords(out->pdf, 1));
    EXPECT_EQ(c.debitTotal, 100000);
    EXPECT_EQ(c.creditTotal, 100000);
    const QString text = oneLine(pdfText(out->pdf));
    EXPECT_TRUE(text.contains("Yukarıda yazılı Bin.TL Bütçe Gideri")) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("Bütçe Gideri Tahakkuk Toplamı 1\\.200,00")));
    EXPECT_TRUE(text.contains(QRegularExpression("Kesinti Toplamı 150,00")));
    EXPECT_TRUE(text.contains(QRegularExpression("Ödenmesi Gereken 850,00")));
}

TEST(PaymentOrderForm, TwelveLinesPrintThirtyRowsEighteenEmpty) {
    const PaymentOrderForm form(print(), twelveLines(), {});
    ASSERT_EQ(form.detailCount(), 30);
    for (qsizetype i = 0; i < form.detailCount(); ++i) {
        const reports::Band row = form.detail(i);
        const bool anyText = std::any_of(row.cells.begin(), row.cells.end(), [](const reports::Cell& c) {
            return !c.text.isEmpty();
        });
        EXPECT_EQ(anyText, i < 12) << "row " << i;
        EXPECT_EQ(row.cells.size(), 17u) << "row " << i;  // every row shows its boxes
    }
    const auto out = writeForm(form);
    EXPECT_EQ(pdfPageCount(out->pdf), 1);
}

// More than 30 lines continue on a second page of 30 rows; TOPLAM (of every line) prints once,
// on the last page.
TEST(PaymentOrderForm, LinesBeyondThirtyContinueOnTheNextPage) {
    std::vector<PaymentOrderLine> lines;
    for (int i = 1; i <= 31; ++i) lines.push_back(line(QStringLiteral("630.01.%1").arg(i), "10", "0", "Satır"));
    const PaymentOrderForm form(print(), lines, {});
    EXPECT_EQ(form.detailCount(), 60);
    const auto out = writeForm(form);
    ASSERT_EQ(pdfPageCount(out->pdf), 2);
    const auto pages = pdfPageWords(out->pdf);
    auto has = [](const std::vector<PdfWord>& words, const QString& text) {
        return std::any_of(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == text; });
    };
    EXPECT_FALSE(has(pages[0], "TOPLAM"));
    EXPECT_TRUE(has(pages[1], "TOPLAM"));
    EXPECT_TRUE(has(pages[0], "ÖDEME"));  // the heading on every page
    EXPECT_TRUE(has(pages[1], "ÖDEME"));
    EXPECT_TRUE(has(pages[1], "310,00"));
}

// A line with only a debit prints an empty credit cell (not "0,00"), and the reverse.
TEST(PaymentOrderForm, ZeroAmountsPrintEmpty) {
    const std::vector<PaymentOrderLine> lines = {line("630.01.01.01.01", "1234.56", "0", "Borçlu Satır", "T"),
                                                 line("360.01.01", "0", "234.56", "Alacaklı Satır", "K")};
    const auto out = writeForm(PaymentOrderForm(print(), lines, {}));
    const QStringList rows = pdfText(out->pdf).split('\n');
    int checked = 0;
    for (const QString& row : rows) {
        if (row.contains("Borçlu Satır")) {
            EXPECT_EQ(amountsOn(row), QStringList{"1.234,56"}) << row.toStdString();
            ++checked;
        }
        if (row.contains("Alacaklı Satır")) {
            EXPECT_EQ(amountsOn(row), QStringList{"234,56"}) << row.toStdString();
            ++checked;
        }
    }
    EXPECT_EQ(checked, 2);
}

TEST(PaymentOrderForm, FixedTextsAndTheHeadersValues) {
    const auto out = writeForm(PaymentOrderForm(print(), twelveLines(), {}));
    const QString text = oneLine(pdfText(out->pdf));
    const QStringList expected = {
        "ÖDEME EMRİ BELGESİ",
        "B.B.M.Y. Örnek 32",
        "(*) Gerçekleştirme görevlileri arasından harcama yetkilisince görevlendirilen kişi tarafından "
        "imzalanacaktır.",
        "Kurum Adı", "ÇAĞLAYAN BELEDİYESİ", "Bütçe Yılı", "2024", "Yevmiyenin", "Tarihi", "15/03/2024",
        "Birim Adı", "MALİ HİZMETLER MÜDÜRLÜĞÜ", "İlgilinin", "Adı, Soyadı", "ŞÜKRÜ IŞIKGÖZ",
        "T.C. /Vergi Kimlik No", "12345678901", "Bağlı Olduğu V. Dairesi", "KOZYATAĞI",
        "Muhasebe Adı", "Kurum-Birim Kodu", "No. su", "Ödeme Emri No",
        "Hesap", "Kurumsal Kod", "Fonksiyonel", "Fns.", "Kodu", "Ekonomik/Hesap", "Ayrıntı Kodu",
        // The letter-spaced "B o r ç" and "A l a c a k" read back closed up.
        "Borç", "Alacak", "Hesap / Ayrıntı Adı", "TOPLAM",
        "Ödenmesi / Mahsubu gerekir.", "Düzenleyen *", "Şef", "Gülşen Öztürk",
        "Uygundur.", "Harcama Yetkilisi", "İsmail Çelik", "Müdür",
        "Ödeyiniz / Mahsup Ediniz", "Muhasebe Yetkilisi", "Ayşe Ünal", "Muhasebe Müdürü",
        "Bütçe Gideri Tahakkuk Toplamı", "Özel Gider İndirimi Toplamı", "Kesinti Toplamı", "Ödenmesi Gereken",
        "Açıklama ve Ekler", "AYLIK MEMUR MAAŞLARI", "Maaş bordrosu", "Banka listesi",
        "Tetkik Eden", "Memur", "Muhasebe Yetkilisi Yrd.", "Ödemeye Esas Belgenin", "Türü", "No.su", "Tutarı",
        "Çek/ Gönderme Emri No", "İmza",
        // A line as printed: the main account, the code parts, the text with its Turkish letters.
        "630 46 01 31 00 01 3 9 00 5 01 1 1 01 10.000,01 Memurların Temel Maaşları",
        "İcra", "Genel Sağlık Sigortası",
    };
    for (const QString& e : expected) EXPECT_TRUE(text.contains(e)) << e.toStdString();
    // The signature date appears on the header and in each of the three signed blocks.
    EXPECT_EQ(text.count("15/03/2024"), 4);
}

TEST(PaymentOrderForm, AmountsInWords) {
    const struct {
        const char* amount;
        const char* words;
    } cases[] = {
        {"1234.56", "BinİkiyüzOtuzDört.TL ElliAltı.KR"},
        {"1234.555", "BinİkiyüzOtuzDört.TL ElliAltı.KR"},  // rounded to kuruş first, half up
        {"2000000", "İkiMilyon.TL "},
        {"0", ".TL "},
        {"-75.5", "Eksi YetmişBeş.TL Elli.KR"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reports::amountInWords(lira(c.amount)), QString::fromUtf8(c.words)) << c.amount;
}

// What the form prints beside the lines, read from both databases: the institution's name from the
// header's KURAD, else the unit's name, else the institution's; the unit's signatories; the
// accounting unit's and the payee's names only when the link is connected.
TEST(PaymentOrderPrintValues, ReadFromBothDatabases) {
    CashFixture f(QStringLiteral("printvalues"));
    const QSqlDatabase db = f.db();
    data::execSql(db,
                  "UPDATE BIRIM SET BIRIM='FEN İŞLERİ MÜDÜRLÜĞÜ',TAS='Gülşen Öztürk',TUN='Şef',SAS='Ayşe Ünal',"
                  "SUN='Muhasebe Müdürü',IAS='İsmail Çelik',IUN='Müdür' WHERE BKOD=? AND TUR='M'",
                  {CashFixture::kUnit});
    data::execSql(db, "UPDATE PTANIM SET KURUM='ÇAĞLAYAN BELEDİYESİ'");
    const QSqlDatabase acc = f.link().db();
    data::execSql(acc, "INSERT INTO BIRIM (BKOD,BIRIM,YIL) VALUES ('Z9','MALİ HİZMETLER','2024')");
    data::execSql(acc, "INSERT INTO CARI (CKOD,CARI,VERDA,TCKNO) VALUES (8801,'ŞÜKRÜ IŞIK','KOZYATAĞI','12345678901')");

    const data::PaymentOrderPrintValues v =
        data::readPaymentOrderPrintValues(db, &f.link(), CashFixture::kUnit, "", "Z9", 8801, "2024");
    EXPECT_EQ(v.institutionName, "FEN İŞLERİ MÜDÜRLÜĞÜ");
    EXPECT_EQ(v.unitName, "FEN İŞLERİ MÜDÜRLÜĞÜ");
    EXPECT_EQ(QStringList({v.TAS, v.TUN, v.SAS, v.SUN, v.IAS, v.IUN}),
              QStringList({"Gülşen Öztürk", "Şef", "Ayşe Ünal", "Muhasebe Müdürü", "İsmail Çelik", "Müdür"}));
    EXPECT_EQ(v.accountingUnitName, "MALİ HİZMETLER");
    EXPECT_EQ(QStringList({v.CARI, v.VERDA, v.TCKNO}), QStringList({"ŞÜKRÜ IŞIK", "KOZYATAĞI", "12345678901"}));

    const struct {
        int unit;
        const char* kurad;
        const char* institution;
    } cases[] = {
        {CashFixture::kUnit, "İSTANBUL BELEDİYESİ ", "İSTANBUL BELEDİYESİ"},  // the header's KURAD first
        {CashFixture::kUnit, "", "FEN İŞLERİ MÜDÜRLÜĞÜ"},                     // else the unit's name
        {0, "", "ÇAĞLAYAN BELEDİYESİ"},                                        // every unit: the institution
    };
    for (const auto& c : cases)
        EXPECT_EQ(data::readPaymentOrderPrintValues(db, nullptr, c.unit, QString::fromUtf8(c.kurad), "Z9", 8801, "2024")
                      .institutionName,
                  QString::fromUtf8(c.institution))
            << c.unit << " " << c.kurad;

    // Without the link the accounting values stay empty.
    const data::PaymentOrderPrintValues unlinked =
        data::readPaymentOrderPrintValues(db, nullptr, CashFixture::kUnit, "", "Z9", 8801, "2024");
    EXPECT_TRUE(unlinked.accountingUnitName.isEmpty());
    EXPECT_TRUE(unlinked.CARI.isEmpty());
    EXPECT_EQ(unlinked.TAS, "Gülşen Öztürk");
}

}  // namespace
}  // namespace bordro::testing
