// The tax-refund list and its sheet TQRASGIND on a small stored year: the persons of a month whose
// monthly payroll paid the allowance, their yearly base and rate from the card and the year's first
// half-year rates, the allowance of the earlier months (monthly rows only: an inflation row's 12 %
// share in VIADE is no allowance), one unit or every unit; the PDF read back with pdftotext, every
// page's totals equal to the sum of the lines printed up to there, the fixed notes printed; and
// `bordro print --report tax-refund`.
#include "fixture.h"

#include "core/amount_format.h"
#include "core/currency.h"
#include "data/dataerror.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/taxrefund.h"
#include "reports/taxrefundsheet.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

namespace bordro::reports {
namespace {

using namespace bordro::testing;

constexpr int kYear = 2024;
constexpr int kMonth = 3;
constexpr int kFen = 1;      // persons 1..50
constexpr int kZabita = 2;   // persons 51..55
constexpr int kPersons = 55;
// Persons with something of their own.
constexpr int kSingle = 1;        // MHAL '2'
constexpr int kFamily = 2;        // MHAL '1', spouse not working, COC1 1, COC2 1, DIGCOC 2
constexpr int kWorkingSpouse = 3; // MHAL '1', ESI '1'
constexpr int kNoCard = 4;        // a stored row but no card
constexpr int kNoFebruary = 5;    // no row in February
constexpr int kInflation = 6;     // an inflation row (kind '8') with VIADE in February
constexpr int kNoneInMarch = 7;   // VIADE 0 in March: not listed
constexpr int kDivorced = 8;      // MHAL '3'

int unitOf(int p) { return p <= 50 ? kFen : kZabita; }
int pkodOf(int p) { return p <= 50 ? p : p - 50; }

// The allowance of person p in month m, in kuruş.
qint64 allowanceOf(int p, int m) { return 100'000 + p * 111 + m * 50; }

QString nameOf(int p) {
    static const char* const names[] = {"Ayşe", "Mehmet", "Gül", "İsmail", "Fatma", "Ümit", "Hüseyin", "Zeynep"};
    static const char* const surnames[] = {"Yılmaz", "Öztürk", "Şahin", "Çelik", "Aydın"};
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(names[(p - 1) % 8]), QString::fromUtf8(surnames[(p - 1) % 5]));
}

void insertRow(const QSqlDatabase& db, int p, int month, const char* kind, qint64 viade) {
    data::execSql(db,
                  "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR,VIADE,DVVIADE,MAAS) VALUES (?,?,?,?,?,?,?,?,?)",
                  {p, unitOf(p), pkodOf(p), QString::number(kYear), month, kind, double(viade) / 100, 0.0, 1000.0});
}

class TaxRefund : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        file_ = dir_->filePath("ASGIND.GDB");
        data::createNewDatabase(file_, {}, {QDate(kYear, 3, 20), "sifre"});
        database_ = new data::Database(QStringLiteral("tax-refund"));
        database_->open(file_, {});
        const QSqlDatabase db = database_->db();
        data::Transaction t(db);
        data::execSql(db, "UPDATE PTANIM SET KURUM='ÖRNEK BELEDİYESİ', CYIL='2024'");
        for (const char* table : {"BIRIM", "VEROR", "MEMMAAS", "MEMBORBIL", "SICIL"})
            data::execSql(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        data::execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (1,'FEN İŞLERİ','M','N','A')");
        data::execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (2,'ZABITA','M','N','A')");
        // The second half-year's minimum wage differs: the sheet takes the first half-year's. 2023
        // has only a second half-year row; 2022 none.
        const char* rates =
            "INSERT INTO VEROR (YIL,DON,ASUCR,BEKOR,EV1OR,EV2OR,COC1OR,COC2OR,COC3OR,OR1) VALUES (?,?,?,50,50,10,7.5,7.5,5,15)";
        data::execSql(db, rates, {"2024", "2", 25000.0});
        data::execSql(db, rates, {"2024", "1", 20002.5});
        data::execSql(db, rates, {"2023", "2", 13414.5});
        for (int p = 1; p <= kPersons; ++p) {
            const QStringList name = nameOf(p).split(' ');
            data::execSql(db, "INSERT INTO SICIL (PKAYNO,TUR,TCKNO,EMSNO,ADI,SOYADI) VALUES (?,'M',?,?,?,?)",
                          {p, QStringLiteral("3000000%1").arg(p, 4, 10, QLatin1Char('0')),
                           QStringLiteral("E-%1").arg(3000 + p), name[0], name[1]});
            if (p != kNoCard) {
                QString mhal = "2", esi;
                int coc1 = 0, coc2 = 0;
                if (p == kFamily) {
                    mhal = "1";
                    esi = "2";
                    coc1 = coc2 = 1;
                } else if (p == kWorkingSpouse) {
                    mhal = "1";
                    esi = "1";
                } else if (p == kDivorced) {
                    mhal = "3";
                } else if (p > 10 && p % 2 == 0) {
                    mhal = "1";
                    esi = "3";
                    coc1 = p % 3;
                }
                data::execSql(db,
                              "INSERT INTO MEMBORBIL (PKAYNO,BKOD,PKOD,PERTUR,DURUM,MHAL,ESI,COC1,COC2,DIGCOC) "
                              "VALUES (?,?,?,'M','E',?,?,?,?,?)",
                              {p, unitOf(p), pkodOf(p), mhal, esi, coc1, coc2, coc1 + coc2});
            }
            for (int m = 1; m <= kMonth; ++m) {
                if (p == kNoFebruary && m == 2) continue;
                insertRow(db, p, m, "1", p == kNoneInMarch && m == kMonth ? 0 : allowanceOf(p, m));
            }
        }
        // The inflation row stores its 12 % health share in VIADE: never an allowance.
        insertRow(db, kInflation, 2, "8", 77'777);
        insertRow(db, kSingle, kMonth, "8", 55'555);
        // A row of a later month is not an earlier month.
        insertRow(db, kSingle, 4, "1", 99'999);
        t.commit();
    }
    static void TearDownTestSuite() {
        database_->close();
        delete database_;
        delete dir_;
    }

    static data::TaxRefundList list(int month, std::optional<int> unit, int year = kYear) {
        return data::loadTaxRefundList(database_->db(), year, month, unit);
    }
    static const data::TaxRefundLine* find(const data::TaxRefundList& l, int PKAYNO) {
        for (const auto& line : l.lines)
            if (line.PKAYNO == PKAYNO) return &line;
        return nullptr;
    }
    static QString pdf(const Report& report, const QString& name) {
        const QString file = dir_->filePath(name);
        writePdf(report, file);
        return file;
    }

    static QTemporaryDir* dir_;
    static QString file_;
    static data::Database* database_;
};
QTemporaryDir* TaxRefund::dir_ = nullptr;
QString TaxRefund::file_;
data::Database* TaxRefund::database_ = nullptr;

Currency kurus(qint64 k) { return Currency::fromUnits(k * Currency::unitsPerKurus); }
QString text(Currency c) { return QString::fromStdString(formatAmount(c)); }

TEST_F(TaxRefund, ListsTheMonthsAllowanceRowsOfOneUnitOrEveryUnit) {
    const data::TaxRefundList all = list(kMonth, std::nullopt);
    // Every person but the one without an allowance in March, by unit then PKOD; the inflation row
    // of March is not a second line.
    ASSERT_EQ(all.lines.size(), std::size_t(kPersons - 1));
    std::vector<std::pair<int, int>> order;
    for (const auto& line : all.lines) order.emplace_back(line.BKOD, line.PKOD);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(find(all, kNoneInMarch), nullptr);
    const data::TaxRefundLine* single = find(all, kSingle);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->ADSOY, QStringLiteral("Ayşe Yılmaz"));
    EXPECT_EQ(single->EMSNO, QStringLiteral("E-3001"));
    EXPECT_EQ(single->BIRIM, QStringLiteral("FEN İŞLERİ"));
    EXPECT_EQ(single->VIADE, kurus(allowanceOf(kSingle, kMonth)));

    const data::TaxRefundList zabita = list(kMonth, kZabita);
    ASSERT_EQ(zabita.lines.size(), std::size_t(5));
    for (const auto& line : zabita.lines) {
        EXPECT_EQ(line.BKOD, kZabita);
        EXPECT_EQ(line.BIRIM, QStringLiteral("ZABITA"));
    }
    EXPECT_EQ(zabita.lines.front().PKAYNO, 51);

    // The units of the year: those whose monthly rows paid the allowance.
    const auto units = data::loadTaxRefundUnits(database_->db(), kYear);
    ASSERT_EQ(units.size(), std::size_t(2));
    EXPECT_EQ(units[0].BKOD, kFen);
    EXPECT_EQ(units[0].BIRIM, QStringLiteral("FEN İŞLERİ"));
    EXPECT_EQ(units[1].BIRIM, QStringLiteral("ZABITA"));
    EXPECT_TRUE(data::loadTaxRefundUnits(database_->db(), 2023).empty());
}

// The yearly base and rate from the card and the first half-year's minimum wage (20.002,50; the
// second half-year's 25.000 is not the one valid at the start of the year).
TEST_F(TaxRefund, ComputesTheYearlyBaseFromTheCardAndTheFirstHalfYearsRates) {
    const data::TaxRefundList l = list(kMonth, std::nullopt);
    EXPECT_EQ(l.rates.halfYear, QChar('1'));
    EXPECT_EQ(text(l.rates.yearlyMinimumWage()), QStringLiteral("240.030,00"));
    EXPECT_EQ(l.rates.warning(kYear), QString());
    struct Case {
        int person;
        double rate;
        const char* yearlyBase;
    };
    const Case cases[] = {
        // Single: 50 % of 20.002,50 = 10.001,25 a month.
        {kSingle, 50, "120.015,00"},
        // Married with the spouse not working: 50 % + 10 %; the two children (DIGCOC 2) at 7,5 %
        // each, counted once as the monthly allowance counts them: 15.001,875 → 15.001,88.
        {kFamily, 75, "180.022,56"},
        // Married, the spouse working: 50 % only.
        {kWorkingSpouse, 50, "120.015,00"},
        // Divorced: 50 %.
        {kDivorced, 50, "120.015,00"},
        // No card: the base share.
        {kNoCard, 50, "120.015,00"},
    };
    for (const Case& c : cases) {
        const data::TaxRefundLine* line = find(l, c.person);
        ASSERT_NE(line, nullptr) << c.person;
        EXPECT_DOUBLE_EQ(line->allowance.ORAN, c.rate) << c.person;
        EXPECT_EQ(text(line->allowance.ASGMAT), QString::fromUtf8(c.yearlyBase)) << c.person;
        EXPECT_EQ(line->allowance.ASGTUT, kurus(12 * allowanceOf(c.person, kMonth))) << c.person;
        EXPECT_EQ(line->cardFound, c.person != kNoCard) << c.person;
    }
}

TEST_F(TaxRefund, TakesTheEarlierMonthsOfTheMonthlyPayrollOnly) {
    const data::TaxRefundList march = list(kMonth, std::nullopt);
    const auto monthsOf = [&](int p) { return find(march, p)->months; };
    for (int p : {kSingle, kFamily, kNoCard, 55}) {
        const auto months = monthsOf(p);
        for (int m = 1; m <= kMonth; ++m) EXPECT_EQ(months[std::size_t(m - 1)], kurus(allowanceOf(p, m))) << p << m;
        // April's row is after the chosen month: left out.
        for (int m = kMonth + 1; m <= 12; ++m) EXPECT_TRUE(months[std::size_t(m - 1)].isZero()) << p << m;
    }
    // No February row: 0.
    EXPECT_TRUE(monthsOf(kNoFebruary)[1].isZero());
    EXPECT_EQ(monthsOf(kNoFebruary)[0], kurus(allowanceOf(kNoFebruary, 1)));
    // The inflation row of February holds 777,77 in VIADE: the monthly row's allowance is taken.
    EXPECT_EQ(monthsOf(kInflation)[1], kurus(allowanceOf(kInflation, 2)));

    // January: only the month itself.
    const data::TaxRefundList january = list(1, kFen);
    ASSERT_EQ(january.lines.size(), std::size_t(50));
    const auto months = find(january, kNoneInMarch)->months;
    EXPECT_EQ(months[0], kurus(allowanceOf(kNoneInMarch, 1)));
    for (int m = 2; m <= 12; ++m) EXPECT_TRUE(months[std::size_t(m - 1)].isZero());
}

TEST_F(TaxRefund, RatesFallBackToTheSecondHalfYearAndAnUnknownMonthIsRefused) {
    const data::TaxRefundRates second = data::loadTaxRefundRates(database_->db(), 2023);
    EXPECT_EQ(second.halfYear, QChar('2'));
    EXPECT_EQ(text(second.yearlyMinimumWage()), QStringLiteral("160.974,00"));
    EXPECT_TRUE(second.warning(2023).contains(QStringLiteral("Temmuz-Aralık oranlarından alındı")));
    const data::TaxRefundRates none = data::loadTaxRefundRates(database_->db(), 2022);
    EXPECT_TRUE(none.halfYear.isNull());
    EXPECT_TRUE(none.yearlyMinimumWage().isZero());
    EXPECT_TRUE(none.warning(2022).contains(QStringLiteral("2022 yılının vergi oranları tanımlı değil")));
    for (int month : {0, 13}) EXPECT_THROW(list(month, std::nullopt), data::DataError) << month;
}

// The numbers of a printed line: the running number, then the amounts (the name has no digits).
struct PrintedLine {
    int number = 0;
    std::vector<Currency> amounts;
};
Currency amountOf(const QString& printedAmount) {
    QString plain = printedAmount;
    plain.remove('.').replace(',', '.');
    return Currency::fromText(plain.toStdString());
}
// The totals line " T O P L A M L A R" (read back with its letters closed up).
bool isTotals(const QString& row) { return QString(row).remove(' ').contains(QStringLiteral("TOPLAMLAR")); }
std::vector<Currency> amountsOf(const QString& line) {
    std::vector<Currency> found;
    for (const QString& a : amountsIn(line)) found.push_back(amountOf(a));
    return found;
}

TEST_F(TaxRefund, EveryPagesTotalsAreTheSumOfTheLinesPrintedUpToThere) {
    const data::TaxRefundList l = list(kMonth, std::nullopt);
    const TaxRefundSheet sheet(l);
    const QString file = pdf(sheet, "tumu.pdf");
    const int pages = pdfPageCount(file);
    ASSERT_EQ(pages, 2);  // 54 lines
    static const QRegularExpression detail(QStringLiteral("^\\s*(\\d+)\\s+\\D+?\\s+(\\d[\\d.,\\s]*)$"));
    std::vector<Currency> running(5);  // ASGMAT, ASGTUT, AY1..AY3
    int lines = 0;
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdfText(file, page, page);
        EXPECT_TRUE(text.contains(QStringLiteral("ASGARİ GEÇİM İNDİRİMİNE AİT BORDRO")));
        EXPECT_TRUE(text.contains(QStringLiteral("240.030,00 YTL (*)"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("EK: 2")));
        bool totalsSeen = false;
        for (const QString& row : text.split('\n')) {
            if (isTotals(row)) {
                totalsSeen = true;
                const std::vector<Currency> totals = amountsOf(row);
                ASSERT_EQ(totals.size(), running.size()) << row.toStdString();
                for (std::size_t i = 0; i < running.size(); ++i) EXPECT_EQ(totals[i], running[i]) << page << " " << i;
                continue;
            }
            const auto match = detail.match(row);
            if (!match.hasMatch()) continue;
            const std::vector<Currency> amounts = amountsOf(row);
            if (amounts.size() != 6) continue;  // ORAN, ASGMAT, ASGTUT, AY1..AY3
            ++lines;
            EXPECT_EQ(match.captured(1).toInt(), lines);
            for (std::size_t i = 0; i < running.size(); ++i) running[i] += amounts[i + 1];
        }
        EXPECT_TRUE(totalsSeen) << page;
    }
    EXPECT_EQ(lines, 54);
    // The last page's totals are the list's.
    Currency base, allowance, march;
    for (const auto& line : l.lines) {
        base += line.allowance.ASGMAT;
        allowance += line.allowance.ASGTUT;
        march += line.VIADE;
    }
    EXPECT_EQ(running[0], base);
    EXPECT_EQ(running[1], allowance);
    EXPECT_EQ(running[4], march);
    EXPECT_EQ(sheet.totals().amount("AY3"), march);
}

TEST_F(TaxRefund, TheSheetPrintsItsHeadingsAndTheFixedNotes) {
    const TaxRefundSheet sheet(list(kMonth, kZabita));
    const QString text = pdfText(pdf(sheet, "zabita.pdf")).simplified();
    for (const char* heading : {"Sıra No", "Ücretlinin", "Adı ve Soyadı", "Oranı(%)", "Esas Tutar", "3.X%15/12",
                                "YARARLANILAN ASGARİ GEÇİM İNDİRİMİ TUTARI", "OCAK", "ŞUBAT", "MART", "ARALIK",
                                "SAYFA NO : 1", "2024", "Asgari Ücretin Yıllık Brüt Tutarı :"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(heading))) << heading;
    const QStringList notes = {
        "Not : Bu bordro, işverenlerce yukarıdaki muhteviyatına uygun olarak çoğaltılıp kullanılabilecektir. Her "
        "yıl için ayrı bordro düzenlenecektir.",
        "* Ücretin elde edildiği takvim yılı başında geçerli olan ve sanayi kesiminde çalışan 16 yaşından büyük "
        "işçiler için uygulanan asgarî ücretin yıllık brüt tutarı yazılacaktır.",
        "** Asgari ücretin yıllık brüt tutarının; mükellefin kendisi için % 50'si, çalışmayan ve herhangi bir geliri "
        "olmayan eşi için % 10'u, ilk iki çocuk için % 7,5, diğer çocuklar için % 5' idir.",
        "*** Ücretin elde edildiği takvim yılı başında geçerli olan asgarî ücretin yıllık brüt tutarının asgari "
        "geçim indirimi oranı ile çarpılması sonucu elde edilen tutar bu sütuna yazılacaktır",
        "**** Bu sütuna, (3) no.lu sütunda yer alan asgari geçim indirimine esas tutarın, Gelir Vergisi Kanununun "
        "103 ncü maddesinde yer alan tarifenin ilk dilimine ait oranın uygulanması ile elde edilen tutarın 12’ ye "
        "bölünmesiyle bulunan tutar yazılacaktır.",
    };
    for (const QString& note : notes) EXPECT_TRUE(text.contains(note)) << note.toStdString();
    EXPECT_EQ(sheet.detailCount(), 5);
}

// A month without allowance rows: an empty list, one page whose totals print 0.
TEST_F(TaxRefund, AnEmptyMonthPrintsASheetWhoseTotalsAreZero) {
    const data::TaxRefundList may = list(5, std::nullopt);
    EXPECT_TRUE(may.lines.empty());
    const TaxRefundSheet sheet(may);
    const QString file = pdf(sheet, "mayis.pdf");
    EXPECT_EQ(pdfPageCount(file), 1);
    bool totalsSeen = false;
    for (const QString& row : pdfText(file).split('\n')) {
        if (!isTotals(row)) continue;
        totalsSeen = true;
        // The base, the monthly allowance and January..May.
        EXPECT_EQ(amountsIn(row), QStringList(7, QStringLiteral("0,00"))) << row.toStdString();
    }
    EXPECT_TRUE(totalsSeen);
}

// `bordro print --report tax-refund` with `args`.
PrintOutcome runPrint(const QStringList& args) {
    return bordro::testing::runPrint(QStringList{"--report", "tax-refund"} + args);
}

TEST_F(TaxRefund, TheCommandLinePrintsTheSameList) {
    struct Case {
        QStringList args;
        const char* says;
        int persons;
    };
    const Case cases[] = {
        {{"--unit", "2"}, "ZABITA, 5 kişi, 1 sayfa", 5},
        {{}, "TÜMÜ, 54 kişi, 2 sayfa", 54},
    };
    for (const Case& c : cases) {
        const QString file = dir_->filePath("komut.pdf");
        const PrintOutcome o = runPrint(QStringList{"--year", "2024", "--month", "3", "--pdf", file, "--db", file_} + c.args);
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        EXPECT_EQ(o.err, QString());
        EXPECT_TRUE(o.out.contains(QStringLiteral("ASGARİ GEÇİM İNDİRİMİNE AİT BORDRO yazıldı"))) << o.out.toStdString();
        EXPECT_TRUE(o.out.contains(QString::fromUtf8(c.says))) << o.out.toStdString();
        const QString printedText = pdfText(file);
        EXPECT_EQ(printedText.contains(nameOf(51)), true);
        EXPECT_EQ(printedText.contains(nameOf(kSingle)), c.persons == 54);
    }
    // A unit whose monthly rows of the year paid no allowance, and a year without rates.
    const QString none = dir_->filePath("yok.pdf");
    const PrintOutcome unknown = runPrint({"--year", "2024", "--month", "3", "--unit", "9", "--pdf", none, "--db", file_});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("9 kodlu birimin asgari geçim indirimi ödenmiş aylık bordrosu yok")))
        << unknown.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(none));
    const PrintOutcome noRates = runPrint({"--year", "2022", "--month", "3", "--pdf", none, "--db", file_});
    EXPECT_EQ(noRates.exitCode, 0) << noRates.err.toStdString();
    EXPECT_TRUE(noRates.err.contains(QStringLiteral("2022 yılının vergi oranları tanımlı değil"))) << noRates.err.toStdString();
    EXPECT_TRUE(noRates.out.contains(QStringLiteral("0 kişi")));
}

}  // namespace
}  // namespace bordro::reports
