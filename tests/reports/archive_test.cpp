// The archive's reports: the derived values of a stored row, the list of a year and kind with its
// unit, signatories and rates, the collective sheet whose totals are the sums of the printed lines,
// the detailed sheet of past months with the names the month stored and its period's rates, the
// payslip of a stored row with the taxes of the row's own year, one person's year, and
// `bordro print --report archive-*` / person-year.
#include "fixture.h"

#include "data/sql.h"
#include "reports/archive.h"
#include "reports/detailedsheet.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

namespace bordro::reports {
namespace {

using namespace bordro::testing;

// --- The derived values ---

Row storedRow(std::initializer_list<std::pair<const char*, QVariant>> values) {
    // Each pair is set under its Latin-1 name; a column left out is simply absent, which the
    // caption checks below use to reach the default captions.
    Row row;
    for (const auto& [name, value] : values) row.set(QLatin1String(name), value);
    return row;
}

// The expected values work out from the inputs: TOPAYTUT is 10000.10 + 0.20, ACOCYRD 1000.00 +
// 250.05 + 125.01, EMKES 2000.00 + 1600.40, KAZTOP1 KAZ3 + KAZ4, KAZTOP2 KAZ5 + KAZ6, SENTUT the
// three SEN amounts, OZKESB OZELKES + HIZBOR, ARTIS2 twice ARTIS, NET MAAS − ACIKKES, and TOPCOC
// COC1 + COC2.
TEST(ArchiveFields, DerivedValuesOfAStoredRow) {
    Row row = storedRow({
        {"YIL", "2023"}, {"AY", 7}, {"TUR", "8"}, {"ODE", "2"},
        {"AYTUT", 10000.10}, {"EGOSTUT", 0.20}, {"COC1", 2}, {"COC2", 1},
        {"AILEYRD", 1000.00}, {"COCYRD", 250.05}, {"COCYRD1", 125.01},
        {"EMKESD", 2000.00}, {"EMKESM", 1600.40}, {"DER", 3}, {"KAD", 2},
        {"DILTAZ", 100.00}, {"DIGTAZ", 0.03}, {"KAZ3", 1.10}, {"KAZ4", 2.20}, {"KAZ5", 3.30}, {"KAZ6", 4.40},
        {"SEN1", 10.00}, {"SEN2", 20.00}, {"SEN3", 0.01}, {"OZELKES", 50.00}, {"HIZBOR", 25.25},
        {"ARTIS", 123.45}, {"MAAS", 9000.00}, {"ACIKKES", 1000.50},
        {"GELVER", 900.00}, {"GELVERKES", 300.00}, {"DAMVER", 75.90}, {"DAMVERKES", 5.00},
        {"SADI", ""}, {"AADI", "Ayşe"}, {"ASOYADI", "Yılmaz"}, {"SEMSNO", ""}, {"AEMSN", "E-77"},
    });
    addArchiveFields(row);
    // Exactly one of amount and text is set per case; an amount is compared as Currency parsed
    // from a dot-decimal string, so being one kuruş off fails.
    struct Case {
        const char* field;
        const char* amount;  // an amount, to the kuruş
        const char* text;    // or a text
    };
    const Case cases[] = {
        {"TOPAYTUT", "10000.30", nullptr},
        {"ACOCYRD", "1375.06", nullptr},  // with the aid of children over six
        {"EMKES", "3600.40", nullptr},
        {"TOPTAZ", "100.03", nullptr},
        {"KAZTOP1", "3.30", nullptr},
        {"KAZTOP2", "7.70", nullptr},
        {"SENTUT", "30.01", nullptr},
        {"OZKESB", "75.25", nullptr},
        {"ARTIS2", "246.90", nullptr},
        {"NET", "7999.50", nullptr},
        {"GELVERB", "300.00", nullptr},  // a row of 2023: the taxes deducted
        {"DAMVERB", "5.00", nullptr},
        {"TOPCOC", nullptr, "3"},
        {"DK", nullptr, "3/2"},
        {"DON", nullptr, "2023/7"},
        {"TURAD", nullptr, "Enflasyon Farkı Bordrosu"},
        {"ODEAD", nullptr, "Ödenmedi"},
        {"ADSOY", nullptr, "Ayşe Yılmaz"},  // no registry row: the snapshot's
        {"EMSNO", nullptr, "E-77"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A non-null amount selects the amount comparison; otherwise the text is decoded as UTF-8
        // so the Turkish captions compare correctly.
        if (c.amount) EXPECT_EQ(row.amount(QLatin1String(c.field)), Currency::fromText(c.amount));
        else EXPECT_EQ(row.text(QLatin1String(c.field)), QString::fromUtf8(c.text));
    }
}

// Before 2022 the computed GELVER (900) is the tax even when a deduction is stored. From 2022 a
// stored GELVERKES wins, including 0.00, and only a null falls back to 900. A non-empty SADI gives
// SADI with SSOYADI, an empty one the snapshot's AADI ASOYADI, and the unknown kind "9" gives an
// empty TURAD.
TEST(ArchiveFields, PersonAndTaxesFollowTheRowItself) {
    struct Case {
        const char* year;
        QVariant GELVERKES;
        const char* SADI;
        const char* tax;     // GELVERB
        const char* ADSOY;
        const char* TURAD;
        const char* TUR;
    };
    const Case cases[] = {
        {"2021", 300.0, "Mehmet", "900.00", "Mehmet Öztürk", "Maaş Bordrosu", "1"},   // before 2022: computed
        {"2022", 300.0, "", "300.00", "Ayşe Yılmaz", "Fark Bordrosu", "2"},           // from 2022: deducted
        {"2024", QVariant(), "", "900.00", "Ayşe Yılmaz", "Başkan Vekalet Bordrosu", "7"},  // not stored: computed
        {"2024", 0.0, "", "0.00", "Ayşe Yılmaz", "", "9"},                              // exempt in full; unknown kind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        Row row = storedRow({{"YIL", c.year}, {"AY", 1}, {"TUR", c.TUR}, {"GELVER", 900.0}, {"GELVERKES", c.GELVERKES},
                             {"SADI", c.SADI}, {"SSOYADI", "Öztürk"}, {"AADI", "Ayşe"}, {"ASOYADI", "Yılmaz"},
                             {"SEMSNO", "S-1"}, {"AEMSN", "A-1"}});
        addArchiveFields(row);
        EXPECT_EQ(row.amount("GELVERB"), Currency::fromText(c.tax));
        EXPECT_EQ(row.text("ADSOY"), QString::fromUtf8(c.ADSOY));
        EXPECT_EQ(row.text("EMSNO"), QStringLiteral("S-1"));  // the registry's, whatever the name
        EXPECT_EQ(row.text("TURAD"), QString::fromUtf8(c.TURAD));
    }
    // A stored caption wins and is trimmed ("Aidat " gives "Aidat"); without one, the caption is
    // the kind word followed by the slot number.
    EXPECT_EQ(storedEarningCaption(storedRow({{"KAZA2", "Nöbet"}}), 2), QStringLiteral("Nöbet"));
    EXPECT_EQ(storedEarningCaption(storedRow({}), 3), QStringLiteral("Kazanç 3"));
    EXPECT_EQ(storedDeductionCaption(storedRow({{"KESA5", "Aidat "}}), 5), QStringLiteral("Aidat"));
    EXPECT_EQ(storedDeductionCaption(storedRow({}), 1), QStringLiteral("Kesinti 1"));
}

// --- The list ---

TEST(ArchiveList, UnitSignatoriesRatesAndRowsOfTheFilter) {
    // The filter is year, kind '1', then an optional month, unit and person. Units A and B in
    // March give 15 and 3 rows, and no filter gives 38 rows over both months. September has no
    // rows and no rates, so rates are absent rather than defaulted.
    Fixture f;
    const data::Session session(f.database().db());
    struct Case {
        std::optional<int> month, unit, person;
        std::size_t rows;
        const char* unitText;
        const char* preparer;
        bool rates;
    };
    const Case cases[] = {
        {3, kUnitA, std::nullopt, 15, "FEN İŞLERİ", "Deniz Hazırlar", true},
        {3, kUnitB, std::nullopt, 3, "ZABITA", "Nur Yazan", true},
        // Every unit: the institution's active unit signs; every month: the first half-year's rates.
        {std::nullopt, std::nullopt, std::nullopt, 38, "Tümü", "Deniz Hazırlar", true},
        {std::nullopt, kUnitA, 2, 2, "FEN İŞLERİ", "Deniz Hazırlar", true},
        {9, kUnitA, std::nullopt, 0, "FEN İŞLERİ", "Deniz Hazırlar", false},  // no rates of the second half
    };
    for (const Case& c : cases) {
        // The trace prints 0 for an absent month or unit so that the failing case can be told
        // apart.
        SCOPED_TRACE(::testing::Message() << c.month.value_or(0) << "/" << c.unit.value_or(0));
        const ArchiveList list = readArchiveList(session, {kYear, u'1', c.month, c.unit, c.person});
        EXPECT_EQ(list.rows.size(), c.rows);
        EXPECT_EQ(list.unitText, QString::fromUtf8(c.unitText));
        EXPECT_EQ(list.signatories.TAS, QString::fromUtf8(c.preparer));
        EXPECT_EQ(list.institution, QStringLiteral("ÖRNEK BELEDİYESİ"));
        ASSERT_EQ(list.rates.has_value(), c.rates);
        if (c.rates) {
            EXPECT_DOUBLE_EQ(list.rates->KATSAYI, 0.354507);
        }
    }
    // A row of the list: the unit's and title's names, the derived values, the yearly base over
    // every kind up to the row's month (person 1 has a difference row in March too).
    const ArchiveList list = readArchiveList(session, {kYear, u'1', kMonth, kUnitA, 1});
    // Person 1 in March, kind 1, unit A is a single row; March's difference row is another kind
    // and stays out of the list.
    ASSERT_EQ(list.rows.size(), 1u);
    const Row& row = list.rows.front();
    EXPECT_EQ(row.text("BIRIM"), QStringLiteral("FEN İŞLERİ"));
    EXPECT_EQ(row.text("UNVAN"), QStringLiteral("Zabıta Memuru"));  // UKOD 1 + 1 % 2
    EXPECT_EQ(row.text("ADSOY"), QStringLiteral("Ayşe Yılmaz"));
    EXPECT_EQ(row.text("TURAD"), QStringLiteral("Maaş Bordrosu"));
    // The base is summed over every kind up to March straight from MEMMAAS, so TGVMAT includes the
    // difference row that the list itself leaves out.
    const double bases = data::scalar(f.database().db(),
                                      "SELECT SUM(VERMAT) FROM MEMMAAS WHERE PKAYNO=1 AND YIL='2024' AND AY<=3")
                             .toDouble();
    EXPECT_EQ(row.amount("TGVMAT"), Currency::fromDouble(bases));
    // storedColumns names only what came from the table: KAZA1 is stored, while TOPAYTUT is
    // derived.
    EXPECT_TRUE(list.storedColumns.contains(QStringLiteral("KAZA1")));
    EXPECT_FALSE(list.storedColumns.contains(QStringLiteral("TOPAYTUT")));
}

// --- The collective sheet ---

struct Word {
    // One printed word: x is the right edge because amounts are right-aligned, and y is the top,
    // used to group words into lines.
    QString text;
    double x, y;  // right edge, top
};

bool isAmount(const QString& word) {
    // Matches the Turkish number form with dot thousands and two comma decimals. "1.234,56" and
    // "-10,01" match, but "1234,56" and "10,005" do not, so running numbers and dates are not
    // taken for amounts.
    static const QRegularExpression amount("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$");
    return amount.match(word).hasMatch();
}

// Every page's lines, top to bottom: words whose tops are within a point of each other.
std::vector<std::vector<Word>> printedLines(const QString& pdf) {
    std::vector<std::vector<Word>> lines;
    for (const auto& page : pdfPageWords(pdf)) {
        std::vector<PdfWord> words = page;
        // Sorting by top within a page puts the words of one printed line next to each other,
        // whatever their x order.
        std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) { return a.yMin < b.yMin; });
        // The starting top lies far above any word, so the first word opens the first line.
        double top = -100;
        for (const PdfWord& w : words) {
            // A word joins the current line while its top is within a point of that line's first
            // word, not of the previous word, so a slow drift cannot chain two lines together.
            if (w.yMin - top > 1.0) {
                lines.emplace_back();
                top = w.yMin;
            }
            lines.back().push_back({w.text, w.xMax, w.yMin});
        }
    }
    return lines;
}

// The column of an amount: its right edge, to within two points (amounts are right-aligned).
int columnOf(std::vector<double>& edges, double x) {
    // The edges are shared by every line, so a column keeps one index across persons and pages.
    // With edges {100.0}, x 101.5 gives 0, while x 150 is appended and gives 1.
    for (std::size_t i = 0; i < edges.size(); ++i)
        if (std::abs(edges[i] - x) < 2.0) return int(i);
    edges.push_back(x);
    return int(edges.size() - 1);
}

// The sheet is printed to PDF and read back. The person lines' amounts are summed per (line,
// column) and compared with the totals block, so any total that does not add up what is printed
// fails.
TEST(ArchiveCollectiveSheet, EveryTotalIsTheSumOfThePrintedLinesAbove) {
    Fixture f;
    const QSqlDatabase db = f.database().db();
    // Half kuruş amounts: each prints rounded, and the total adds up what is printed.
    data::execSql(db, "UPDATE MEMMAAS SET KIRA = 10.005, ICRA = ICRA + 0.004 WHERE TUR='1'");
    const data::Session session(db);
    // Every month and unit: several pages and two months.
    const ArchiveList list = readArchiveList(session, {kYear, u'1', std::nullopt, std::nullopt, std::nullopt});
    // The 38 rows are the fixture's whole kind-1 year, which is enough to need more than one page.
    ASSERT_EQ(list.rows.size(), 38u);
    const ArchiveCollectiveSheet sheet(list);
    const QString pdf = f.path("arsiv-toplu.pdf");
    writePdf(sheet, pdf);
    ASSERT_GE(pdfPageCount(pdf), 2);

    // A person's first line holds the running number and the name, the second the pension number.
    // The totals' first line follows the caption "A L T ..." and the second comes after it.
    std::map<std::pair<int, int>, qint64> sums, totals;  // (line, column) → kuruş
    std::vector<double> edges;
    const auto lines = printedLines(pdf);
    int persons = 0, totalLines = 0;
    // Lines are scanned in pairs; i + 1 < size keeps the look-ahead lines[i + 1] in range.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const auto& next = lines[i + 1];
        // A person's first line is recognized by the pension number beginning with "E-10" on the
        // line after it. The totals caption is printed letter by letter, so the single words "A"
        // and "L" mark it.
        const bool personLine = std::any_of(next.begin(), next.end(), [](const Word& w) { return w.text.startsWith("E-10"); });
        const bool totalsLine = std::any_of(lines[i].begin(), lines[i].end(), [](const Word& w) { return w.text == "A"; }) &&
                                std::any_of(lines[i].begin(), lines[i].end(), [](const Word& w) { return w.text == "L"; });
        if (!personLine && !totalsLine) continue;
        auto& into = personLine ? sums : totals;
        // Both lines of the pair are read, keyed 0 or 1 for first or second line, so each amount
        // meets the total in the same line and column.
        for (int l = 0; l < 2; ++l)
            for (const Word& w : lines[i + std::size_t(l)])
                if (isAmount(w.text)) into[{l, columnOf(edges, w.x)}] += kurus(w.text);
        if (personLine) ++persons;
        else ++totalLines;
        // The second line of the pair has already been consumed here, so the scan skips it.
        ++i;
    }
    EXPECT_EQ(persons, 38);
    // A single totals block means totals are printed once for the whole list, not once per page.
    ASSERT_EQ(totalLines, 1);
    EXPECT_GE(totals.size(), 38u);  // every amount line of columns 4 to 23
    for (const auto& [key, total] : totals) {
        EXPECT_EQ(total, sums[key]) << "line " << key.first + 1 << ", column at " << edges[std::size_t(key.second)];
    }
    // Equal key counts mean no column has person amounts without a matching total.
    EXPECT_EQ(sums.size(), totals.size());
    // The rent: 38 × 10,01, not 38 × 10,005 rounded once.
    EXPECT_EQ(sheet.totals().amount("KIRA"), Currency::fromText("380.38"));

    // Checks the headers, the stored caption of column 10, the signatories and the rate. March
    // appears in the period text either as the range "2 - 3" or on its own, and the regex below
    // accepts both.
    const QString text = pdfText(pdf);
    for (const char* s : {"MEMUR MAAŞ BORDROSU", "KURUMU", ": Tümü", "AİT OLDUĞU AY", ": 2024 / 2", "SAYFA NO :",
                          "Nöbet",  // column 10: the first additional earning's stored name
                          "Düzenleyen", "Deniz Hazırlar", "Harcama Yetkilisi", "Kemal Harcar", "Başkan Yrd.",
                          "0,354507", "Em.Sicil No -Görevi", "E-1001 - Zabıta Memuru"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral(": 2024 / 2 - 3|: 2024 / 3"))));
    EXPECT_FALSE(text.contains(QStringLiteral("Sevgi Sayar")));  // the sheet has no accounting officer
}

// --- The detailed sheet of stored rows ---

TEST(ArchiveDetailedSheet, PastMonthKeepsItsEarningNamesAndPrintsThePeriodsRates) {
    // Renames the earning and deduction kinds after the month was stored, and changes stored
    // amounts. This shows that the archive sheet prints the month's stored captions and the
    // period's rates, not the current names or a person's stored amounts.
    Fixture f;
    const QSqlDatabase db = f.database().db();
    // The kinds renamed after the month was stored (the month stored "Nöbet" and "Lojman").
    data::execSql(db, "UPDATE MEMHESTUR SET ADI='Vardiya Primi' WHERE HNO=1");
    data::execSql(db, "UPDATE MEMKES SET KESADI='Site Aidatı' WHERE HARNO=1");
    // Person 16's March row gets YANOD 4321.12 and TABAY 1234.56 as markers; neither may appear in
    // the coefficient lines.
    data::execSql(db, "UPDATE MEMMAAS SET YANOD=4321.12, TABAY=1234.56 WHERE PKAYNO=16 AND AY=3");
    // KESA1 is March's stored deduction caption, which must be printed as it is.
    data::execSql(db, "UPDATE MEMMAAS SET KESA1='Mart Aidatı' WHERE AY=3");
    const data::Session session(db);
    const ArchiveList list = readArchiveList(session, {kYear, u'1', kMonth, kUnitB, std::nullopt});
    ASSERT_EQ(list.rows.size(), 3u);
    const StoredMonth month = archiveDetailedMonth(session, list, 0);
    const DetailedSheet sheet(month, DetailedMode::Archive);
    // An archive sheet has no summary, which is why the three persons fill two pages with no
    // totals page after them.
    EXPECT_FALSE(sheet.summary().has_value());
    const QString pdf = f.path("arsiv-detay.pdf");
    writePdf(sheet, pdf);
    EXPECT_EQ(pdfPageCount(pdf), 2);  // three persons, two a page, no totals page
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Nöbet")));
    EXPECT_TRUE(text.contains(QStringLiteral("Mart Aidatı")));
    EXPECT_FALSE(text.contains(QStringLiteral("Vardiya")));
    EXPECT_FALSE(text.contains(QStringLiteral("Site Aidatı")));
    // The stored "Nöbet" must be printed without the longer name of the current kind.
    EXPECT_FALSE(text.contains(QStringLiteral("Nöbet Ücreti")));
    EXPECT_TRUE(text.contains(QStringLiteral("MART 2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("ZABITA")));
    EXPECT_TRUE(text.contains(QStringLiteral("Leyla Tekin")));
    // The header's coefficients are the period's rates, not the person's stored amounts.
    const QStringList header = text.split('\n').filter(QStringLiteral("Yan Ödeme Katsayısı"));
    ASSERT_FALSE(header.isEmpty());
    EXPECT_TRUE(header.front().contains(QStringLiteral("0,011243"))) << header.front().toStdString();
    EXPECT_TRUE(header.front().contains(QStringLiteral("39,568"))) << header.front().toStdString();
    // The markers set above must not leak into the coefficient lines.
    EXPECT_FALSE(text.split('\n').filter(QStringLiteral("Taban Aylığı Katsayısı")).join(' ').contains(QStringLiteral("1.234,56")));
    EXPECT_FALSE(header.front().contains(QStringLiteral("4.321,12")));
    const QStringList highest = text.split('\n').filter(QStringLiteral("En Yüksek Memur Göstergesi"));
    ASSERT_FALSE(highest.isEmpty());
    EXPECT_TRUE(highest.front().contains(QStringLiteral("8.000"))) << highest.front().toStdString();
}

// --- The payslip of a stored row ---

TEST(ArchivePayslip, TheRowsOwnYearDecidesComputedOrDeductedTaxes) {
    // Two May rows of person 1, for 2021 and 2022, each hold both a computed tax (1234.56, 98.76)
    // and a deducted one (234.56, 8.76), so the payslip reveals which pair it picked.
    Fixture f;
    const QSqlDatabase db = f.database().db();
    for (const char* year : {"2021", "2022"}) {
        data::execSql(db,
                      "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR,GELVER,GELVERKES,DAMVER,DAMVERKES,VERMAT,EKMAT,"
                      "KAZA1,KAZ1,MAAS,VEROR) VALUES (1,1,1,?,5,'1',1234.56,234.56,98.76,8.76,5555.55,7777.77,"
                      "'Eski Nöbet',321.09,4444.44,0.15)",
                      {QString::fromLatin1(year)});
    }
    const data::Session session(db);
    struct Case {
        const char* year;
        const char* workingYear;  // the workstation's year: it decides nothing
        const char* shown[2];
        const char* hidden[2];
    };
    const Case cases[] = {
        {"2021", "2022", {"1.234,56", "98,76"}, {"234,56", "8,76"}},
        {"2022", "2021", {"234,56", "8,76"}, {"1.234,56", "98,76"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        // Each time, the workstation year is set to the other year, to show that CYIL does not
        // decide.
        data::execSql(db, "UPDATE PTANIM SET CYIL=?", {QString::fromLatin1(c.workingYear)});
        const auto data = readArchivePayslip(session, {1, 5, "1", QString::fromLatin1(c.year), kUnitA});
        ASSERT_TRUE(data.has_value());
        // Deducted taxes are used for the 2022 row but not for the 2021 row.
        EXPECT_EQ(data->deductedTaxes, QByteArray(c.year) != "2021");
        EXPECT_EQ(data->earningCaptions[0], QStringLiteral("Eski Nöbet"));
        // KAZA2 was not inserted, so the second caption falls back to the default.
        EXPECT_EQ(data->earningCaptions[1], QStringLiteral("Kazanç 2"));
        // 5555.55 is person 1's only VERMAT in that year, so the cumulative base equals it.
        EXPECT_EQ(data->TOPMAT, Currency::fromText("5555.55"));
        const QString pdf = f.path(QStringLiteral("fis-%1.pdf").arg(QLatin1String(c.year)));
        writePdf(ArchivePayslip(*data), pdf);
        EXPECT_EQ(pdfPageCount(pdf), 1);
        // Whole words are compared rather than the text, since "234,56" is a substring of
        // "1.234,56" and a text search could not tell them apart.
        const QStringList words = [&] {
            QStringList w;
            for (const PdfWord& p : pdfWords(pdf, 1)) w << p.text;
            return w;
        }();
        for (const char* s : c.shown) EXPECT_TRUE(words.contains(QString::fromUtf8(s))) << s;
        for (const char* s : c.hidden) EXPECT_FALSE(words.contains(QString::fromUtf8(s))) << s;
        const QString text = pdfText(pdf);
        for (const char* s : {"MEMUR MAAŞ BORDROSU", "FEN İŞLERİ", "MAYIS", "Top.Ver.Mat", "5.555,55", "Em.Kes.Mat.",
                              "7.777,77", "Eski Nöbet", "321,09", "NET ÖDENEN", "4.444,44", "Ayşe Yılmaz"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    }
    // The cumulative base of a month counts every kind of the year up to it.
    const auto march = readArchivePayslip(session, {1, kMonth, "1", "2024", kUnitA});
    ASSERT_TRUE(march.has_value());
    // The March base sums every kind up to that month, so the difference row counts too.
    EXPECT_EQ(march->TOPMAT, Currency::fromDouble(data::scalar(db, "SELECT SUM(VERMAT) FROM MEMMAAS WHERE PKAYNO=1 "
                                                                       "AND YIL='2024' AND AY<=3").toDouble()));
    ASSERT_TRUE(march->rates.has_value());
    EXPECT_DOUBLE_EQ(march->rates->KATSAYI.value_or(0), 0.354507);
    // April has no stored row, and person 1's rows are stored under unit A, so both reads give no
    // payslip; the unit is part of the key.
    EXPECT_FALSE(readArchivePayslip(session, {1, 4, "1", "2024", kUnitA}).has_value());
    EXPECT_FALSE(readArchivePayslip(session, {1, kMonth, "1", "2024", kUnitB}).has_value());
}

// --- One person's year ---

TEST(PersonYearList, TheTotalIsTheSumOfThePrintedNetPay) {
    // Each net pay of 1000.005 prints as 1.000,01, and the total must add those printed amounts:
    // three of them make 3.000,03.
    Fixture f;
    const QSqlDatabase db = f.database().db();
    data::execSql(db, "UPDATE MEMMAAS SET MAAS = 1000.005 WHERE PKAYNO=1");
    const data::Session session(db);
    const PersonYear year = readPersonYearList(session, {1, kYear, std::nullopt, std::nullopt});
    ASSERT_EQ(year.rows.size(), 3u);  // February, March and March's difference
    EXPECT_EQ(year.ADSOY, QStringLiteral("Ayşe Yılmaz"));
    EXPECT_EQ(year.EMSNO, QStringLiteral("E-1001"));
    const PersonYearList list(year);
    EXPECT_EQ(list.total(), Currency::fromText("3000.03"));  // 3 × 1.000,01 as printed
    const QString pdf = f.path("yil.pdf");
    writePdf(list, pdf);
    const QString text = pdfText(pdf);
    for (const char* s : {"BORDRO LİSTESİ", "SAYFA NO :", "Kurum Adı", "ÖRNEK BELEDİYESİ", "Bordro Yılı", "2024",
                          "Emekli Sicil No", "E-1001", "Adı ve Soyadı", "Ayşe Yılmaz", "Bordro Ayı", "Bordro Türü",
                          "ŞUBAT", "MART", "Maaş", "Fark", "Net Ödenen", "Toplam"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    // Exactly one line carries "Toplam", and its only amount is the total.
    const QStringList totalLine = text.split('\n').filter(QStringLiteral("Toplam"));
    ASSERT_EQ(totalLine.size(), 1);
    EXPECT_EQ(amountsOn(totalLine.front()), QStringList{"3.000,03"});
    // Each row's net is printed once, three times in all.
    EXPECT_EQ(amountsIn(text).count(QStringLiteral("1.000,01")), 3);
    // From a first month on.
    EXPECT_EQ(readPersonYearList(session, {1, kYear, kUnitA, 3}).rows.size(), 2u);
}

// --- The command line ---

TEST(PrintArchive, WrongUsageExitsWithTwoAndSaysWhy) {
    // Wrong usage exits with 2, writes nothing to standard output, and puts the reason together
    // with the usage text on standard error. The cases cover each required option, an invalid
    // kind, a non-numeric person and options a report refuses.
    struct Case {
        QStringList args;
        const char* says;
    };
    const Case cases[] = {
        {{"--report", "archive-collective", "--year", "2024", "--pdf", "a.pdf"}, "--kind verilmedi"},
        {{"--report", "archive-detailed", "--year", "2024", "--kind", "9", "--pdf", "a.pdf"}, "Geçersiz bordro türü: 9"},
        {{"--report", "archive-collective", "--kind", "1", "--pdf", "a.pdf"}, "--year verilmedi"},
        {{"--report", "archive-collective", "--year", "2024", "--kind", "1"}, "--pdf verilmedi"},
        {{"--report", "archive-collective", "--year", "2024", "--kind", "1", "--person", "x", "--pdf", "a.pdf"},
         "kişi numarası (PKAYNO)"},
        {{"--report", "archive-payslip", "--year", "2024", "--kind", "1", "--unit", "1", "--person", "1", "--pdf",
          "a.pdf"},
         "--month verilmedi"},
        {{"--report", "archive-payslip", "--year", "2024", "--kind", "1", "--month", "3", "--person", "1", "--pdf",
          "a.pdf"},
         "--unit verilmedi"},
        {{"--report", "archive-payslip", "--year", "2024", "--kind", "1", "--month", "3", "--unit", "1", "--pdf",
          "a.pdf"},
         "--person verilmedi"},
        {{"--report", "person-year", "--year", "2024", "--pdf", "a.pdf"}, "--person verilmedi"},
        {{"--report", "person-year", "--year", "2024", "--person", "1", "--kind", "1", "--pdf", "a.pdf"}, "--kind almaz"},
        {{"--report", "summary", "--year", "2024", "--month", "3", "--person", "1", "--pdf", "a.pdf"},
         "--person yalnız arşiv belgeleriyle"},
    };
    for (const Case& c : cases) {
        const PrintOutcome o = runPrint(c.args);
        EXPECT_EQ(o.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_EQ(o.out, "");
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.says))) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("Kullanım: bordro print"))) << o.err.toStdString();
    }
}

// Each run gets the year, the output path and the database file. The PDF is removed first so that
// a file left by an earlier case cannot pass the check.
TEST(PrintArchive, WritesEachArchiveReportOrSaysWhyNot) {
    Fixture f;
    const QString db = f.databaseFile();
    struct Case {
        QStringList args;
        const char* out;
        const char* inPdf;
    };
    const Case cases[] = {
        {{"--report", "archive-collective", "--kind", "1", "--month", "3", "--unit", "1"}, "15 satır", "TOPLAMLAR"},
        {{"--report", "archive-collective", "--kind", "2"}, "1 satır", "Ayşe Yılmaz"},
        {{"--report", "archive-detailed", "--kind", "1", "--unit", "2"}, "6 satır", "ŞUBAT 2024"},
        {{"--report", "archive-payslip", "--kind", "1", "--month", "3", "--unit", "2", "--person", "17"}, "Oğuz Polat",
         "NET ÖDENEN"},
        {{"--report", "person-year", "--person", "17"}, "2 bordro", "BORDRO LİSTESİ"},
    };
    for (const Case& c : cases) {
        const QString pdf = f.path("arsiv.pdf");
        QFile::remove(pdf);
        const PrintOutcome o = runPrint(c.args + QStringList{"--year", "2024", "--pdf", pdf, "--db", db});
        EXPECT_EQ(o.exitCode, 0) << c.args.join(' ').toStdString() << o.err.toStdString();
        EXPECT_EQ(o.err, "");
        // Standard output reports what was written: a row count, a person's name or a number of
        // payslips.
        EXPECT_TRUE(o.out.contains(QString::fromUtf8(c.out))) << o.out.toStdString();
        EXPECT_TRUE(pdfText(pdf).contains(QString::fromUtf8(c.inPdf))) << c.args.join(' ').toStdString();
    }
    // Runs that find no stored rows exit with 1, name what is missing on standard error and create
    // no PDF.
    const Case failures[] = {
        {{"--report", "archive-collective", "--kind", "3"}, "kayıtlı Ek Bordro satırı yok", nullptr},
        {{"--report", "archive-detailed", "--kind", "1", "--month", "7"}, "kayıtlı Maaş Bordrosu satırı yok", nullptr},
        {{"--report", "archive-payslip", "--kind", "1", "--month", "3", "--unit", "1", "--person", "17"},
         "17 numaralı kişinin", nullptr},
        {{"--report", "person-year", "--person", "99"}, "99 numaralı kişinin 2024 yılında kayıtlı bordrosu yok", nullptr},
    };
    for (const Case& c : failures) {
        const QString pdf = f.path("yok.pdf");
        const PrintOutcome o = runPrint(c.args + QStringList{"--year", "2024", "--pdf", pdf, "--db", db});
        EXPECT_EQ(o.exitCode, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.out))) << o.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}

}  // namespace
}  // namespace bordro::reports
