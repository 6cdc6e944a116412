// The printed payroll lists on tables built by hand: each report's title, header cells and column
// headings; the PDF read back with pdftotext, its totals equal to the sums of the printed lines; a
// list of many pages (running line numbers, one final total); the bank list grouped by unit with
// its unit totals and grand total; the report each list's choices pick; the union dues report.
#include "fixture.h"

#include "core/amount_format.h"
#include "reports/payrolllistreports.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace bordro::reports {
namespace {

using data::CellKind;
using data::ListCell;
using data::PayrollList;
using namespace bordro::testing;

QString money(Currency amount) { return QString::fromStdString(formatAmount(amount)); }

// "1.234,56" → its kuruş.
qint64 kurusOf(QString text) {
    // Dots and commas are dropped and the digits read as one number, so "1.234,56" becomes 123456
    // and "-5,00" becomes -500. Text that is not a number gives 0, as QString::toLongLong does on
    // failure.
    text.remove(u'.').remove(u',');
    return text.toLongLong();
}

// One column of a hand-built table. The field name also serves as the column's heading. `summed`
// is copied into the column and marks the columns whose totals the tests expect.
struct Field {
    const char* field;
    CellKind kind;
    bool summed = false;
};

// Eight names used in turn for ADSOY cells. Row r gets kNames[r % 8] followed by r + 1, so every
// row's name stays unique even past eight rows, and each test can find a row's printed line by
// that text.
const char* const kNames[] = {"Ayşe Yılmaz", "Mehmet Öztürk", "Gül Şahin", "İsmail Çelik", "Fatma Aydın",
                              "Ümit Güneş", "Hüseyin Koç", "Zeynep Kılıç"};

// An amount of row r in column c, whole kuruş.
Currency amountOf(int r, int c) { return Currency::fromUnits((qint64(r + 1) * 123457 + c * 1011) * 100); }

// Builds a table of `rows` rows for `list`, one column per Field. The year is always forced to
// 2026, whatever the filter held. Each row gets PKAYNO r + 1, AY 3, and a cell made from its row
// and column index, so a test can recompute any cell from those two numbers alone.
data::ListTable tableOf(PayrollList list, const std::vector<Field>& fields, int rows, data::ListFilter filter = {},
                        const std::vector<int>& units = {1}) {
    data::ListTable table;
    table.list = list;
    filter.year = 2026;
    table.filter = filter;
    for (const Field& f : fields)
        table.columns.push_back({QString::fromLatin1(f.field), QString::fromLatin1(f.field), f.kind, f.summed});
    for (int r = 0; r < rows; ++r) {
        data::ListRow row;
        // Spreads the rows evenly over `units` in order. With 9 rows and units {1, 2, 5}, rows 0–2
        // get BKOD 1, rows 3–5 get 2 and rows 6–8 get 5; the default {1} puts every row in unit 1.
        // With zero rows the loop never runs, so the division is never reached.
        row.BKOD = units[std::size_t(r) * units.size() / std::size_t(rows)];
        row.PKAYNO = r + 1;
        row.AY = 3;
        for (std::size_t c = 0; c < fields.size(); ++c) {
            const QString field = QString::fromLatin1(fields[c].field);
            switch (fields[c].kind) {
            case CellKind::text:
                // Other text fields get the field name plus the row number, e.g. BIRIM on row 3
                // becomes "BIRIM4". The grouped bank test expects exactly these strings as unit
                // names.
                row.cells.emplace_back(field == "ADSOY" ? QString::fromUtf8(kNames[r % 8]) + QString::number(r + 1)
                                                        : field + QString::number(r + 1));
                break;
            // Integer cells are 1000 + r, so row 0 holds 1000.
            case CellKind::integer: row.cells.emplace_back(qint64(1000 + r)); break;
            // The amount depends on the column's index in `fields`, not on its field name. That
            // lets the 5510 test recompute the cells of columns 2 to 5 with amountOf.
            case CellKind::amount: row.cells.emplace_back(amountOf(r, int(c))); break;
            // Every rate cell holds the same 15.0; no test sums rates.
            case CellKind::rate: row.cells.emplace_back(15.0); break;
            // Days run 1 to 28 and then wrap, so every date is a valid day of January 2020.
            case CellKind::date: row.cells.emplace_back(QDate(2020, 1, 1 + r % 28)); break;
            }
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

// A header with every caption value the reports print. The signatory names are searched for in
// each PDF. The five deduction names become the headings of KES1 to KES5 in the special-deductions
// lists.
data::ListHeader headerOf() {
    data::ListHeader h;
    h.KURUM = QStringLiteral("ÖRNEK BELEDİYESİ");
    h.unitName = QStringLiteral("FEN İŞLERİ");
    h.TAS = QStringLiteral("Ali Veli");
    h.TUN = QStringLiteral("Memur");
    h.SAS = QStringLiteral("Can Demir");
    h.SUN = QStringLiteral("Muhasebe Müdürü");
    h.IAS = QStringLiteral("Ece Kaya");
    h.IUN = QStringLiteral("Başkan Yardımcısı");
    h.monthText = QStringLiteral("MART");
    h.periodText = QStringLiteral("MART 2026");
    h.SENDIKA = QStringLiteral("BÜRO MEMUR-SEN");
    h.ADRES = QStringLiteral("Ankara");
    h.BHNO = QStringLiteral("TR12 0001");
    h.SENKOD = 4;
    h.deductionNames = {QStringLiteral("Lojman"), QStringLiteral("Kooperatif"), QStringLiteral("Spor"),
                        QStringLiteral("Yardım"), QStringLiteral("Diğer")};
    h.bankName = QStringLiteral("ZİRAAT / MERKEZ");
    return h;
}

// The sum of column `field` over the table's rows.
Currency sumOf(const data::ListTable& table, const QString& field) {
    Currency sum;
    // columnOf finds the column by field name. std::get then throws std::bad_variant_access if
    // that column's cells do not hold a Currency, so only amount columns may be summed.
    const int c = table.columnOf(field);
    for (const data::ListRow& row : table.rows) sum += std::get<Currency>(row.cells[std::size_t(c)]);
    return sum;
}

// The bank list's columns, shared by the per-report case table and the grouped bank test. All five
// amount columns are summed. BIRIM's text cells ("BIRIM1", "BIRIM2", …) are what the grouped form
// prints as unit names.
const std::vector<Field> kBankFields = {{"ADSOY", CellKind::text},         {"TCKNO", CellKind::text},
                                        {"BHN", CellKind::text},           {"BIRIM", CellKind::text},
                                        {"MAAS", CellKind::amount, true},  {"FARK", CellKind::amount, true},
                                        {"TOPLAM", CellKind::amount, true}, {"OZKES", CellKind::amount, true},
                                        {"NET", CellKind::amount, true}};

// For every list report, a 4-row table is checked twice. First the report object: title, headings
// with "S.No" put first, header captions, totals caption, orientation and totals. Then the
// one-page PDF: its text must show these, the signatories, each row's name and a totals line equal
// to the column sums.
TEST(PayrollListReports, EachReportPrintsItsTitleHeaderCellsHeadingsAndTheSumsOfItsLines) {
    struct Case {
        ListReport report;
        PayrollList list;
        std::vector<Field> fields;
        const char* title;
        QStringList headerCaptions;
        QStringList headings;  // after "S.No"
        const char* totalsCaption;
        QStringList summed;    // the fields with a printed total
        data::ListFilter filter = {};
    };
    // The personnel list has no summed column and a null totals caption, so it is the one case
    // expected to print no amounts at all.
    const QStringList noTotals;
    // deductionKind 2 picks the one-kind special-deductions case. Its only amount column is KES2,
    // whose heading is the second deduction name from headerOf.
    data::ListFilter oneKind;
    oneKind.deductionKind = 2;
    const std::vector<Case> cases = {
        {ListReport::TQRPERYAZ, PayrollList::personnel,
         {{"ADSOY", CellKind::text}, {"UNVAN", CellKind::text}, {"OGRDUR", CellKind::text}, {"KGT", CellKind::date},
          {"EMSNO", CellKind::text}, {"TCKNO", CellKind::text}, {"BHN", CellKind::text}, {"KIDEM", CellKind::integer}},
         "PERSONEL İSİM LİSTESİ", {"Birimi", "Birim Adı", "Ait Olduğu Ay"},
         {"Adı ve Soyadı", "Görev Ünvanı", "Öğrenim Durumu", "İşe Giriş Tar", "Em. Sicil No", "T.C.Kimlik No",
          "Banka Hesap No", "Kıdem Yılı"},
         nullptr, noTotals},
        {ListReport::TQRPEMKYAZ, PayrollList::pension,
         {{"ADSOY", CellKind::text}, {"EMSNO", CellKind::text}, {"EMKESM", CellKind::amount, true},
          {"EMKESD", CellKind::amount, true}, {"EMKES", CellKind::amount, true}, {"TARTIS", CellKind::amount, true},
          {"HIZBOR", CellKind::amount, true}},
         "EMEKLİ KESENEKLERİ KESİNTİLERİ LİSTESİ", {"Kurum Adı", "Birim Adı", "Ait Olduğu Ay"},
         {"Adı ve Soyadı", "Emekli Sic.No.", "Memur Kes.", "Devlet Kes.", "ToplamKesinti", "Artış", "Borçlanma"},
         "T O P L A M", {"EMKESM", "EMKESD", "EMKES", "TARTIS", "HIZBOR"}},
        {ListReport::TQRPGEC, PayrollList::pension12,
         {{"EMSNO", CellKind::text}, {"ADSOY", CellKind::text}, {"DVVIADE", CellKind::amount, true}},
         "%12 EMEKLİ KESİNTİSİ LİSTESİ", {"DAİRESİNİN ADI", "YIL/AY"},
         {"Emekli Sicil No", "Üyenin Adı Soyadı", "Tutarı"}, "TOPLAM TUTAR", {"DVVIADE"}},
        {ListReport::TQRPSENYAZ, PayrollList::unionDues,
         {{"EMSNO", CellKind::text}, {"ADSOY", CellKind::text}, {"SENTUT", CellKind::amount, true}},
         "MEMUR SENDİKA AİDAT TEVKİFAT LİSTESİ",
         {"SENDİKANIN ADI", "G.MERKEZ ADRESİ", "BANKA HESAP NO", "DAİRESİNİN ADI", "KODU", "YIL/AY"},
         {"Üye No", "Üyenin Adı Soyadı", "Tutarı"}, "TOPLAM TUTAR", {"SENTUT"}},
        {ListReport::TQRPKESYAZ, PayrollList::specialDeductions,
         {{"ADSOY", CellKind::text}, {"EMSNO", CellKind::text}, {"KES1", CellKind::amount, true},
          {"KES2", CellKind::amount, true}, {"KES3", CellKind::amount, true}, {"KES4", CellKind::amount, true},
          {"KES5", CellKind::amount, true}, {"KESTOP", CellKind::amount, true}},
         "MEMUR ÖZEL KESİNTİLER LİSTESİ", {"Kurum Adı", "Birim Adı", "Ait Olduğu Ay"},
         {"Adı ve Soyadı", "S.S.N", "Lojman", "Kooperatif", "Spor", "Yardım", "Diğer", "TOPLAM"}, "T O P L A M",
         {"KES1", "KES2", "KES3", "KES4", "KES5", "KESTOP"}},
        {ListReport::TQRPKESYAZ1, PayrollList::specialDeductions,
         {{"ADSOY", CellKind::text}, {"EMSNO", CellKind::text}, {"KES2", CellKind::amount, true}},
         "MEMUR ÖZEL KESİNTİLER LİSTESİ", {"Birim Adı", "Ait Olduğu Ay"}, {"Adı ve Soyadı", "S.S.N", "Kooperatif"},
         "T O P L A M", {"KES2"}, oneKind},
        {ListReport::TQRPICRYAZ, PayrollList::garnishment,
         {{"EMSNO", CellKind::text}, {"ADSOY", CellKind::text}, {"ICRA", CellKind::amount, true}},
         "MEMUR İCRA KESİNTİSİ LİSTESİ", {" Kurum Adı", " Kesinti Yılı / Ayı"},
         {"Emekli Sicil No", " Adı Soyadı", "Kesinti Tutarı"}, "TOPLAM TUTAR", {"ICRA"}},
        {ListReport::TQRKIRALST, PayrollList::rent,
         {{"ADSOY", CellKind::text}, {"UNVAN", CellKind::text}, {"EMSNO", CellKind::text}, {"KIRA", CellKind::amount, true}},
         "MEMUR KİRA LİSTESİ", {"BİRİMİ", "YIL/AY"}, {"Üyenin Adı Soyadı", "Görevi", "Emekli Sicil No", "Tutarı"},
         "TOPLAM TUTAR", {"KIRA"}},
        {ListReport::TQRPVERKYAZ, PayrollList::tax,
         {{"ADSOY", CellKind::text}, {"EMSNO", CellKind::text}, {"VERMAT", CellKind::amount, true},
          {"VEROR", CellKind::rate}, {"GELVER", CellKind::amount, true}, {"DVMAT", CellKind::amount, true},
          {"DAMVER", CellKind::amount, true}},
         "VERGİ KESİNTİLERİ LİSTESİ", {"Kurum Adı", "Birim Adı", "Ait Olduğu Ay"},
         {"Adı ve Soyadı", "Emekli Sic.No.", "G.V.Matrahı", "G.V.Oranı", "G.V.Tutarı", "D.V.Matrahı", "D.V.Tutarı"},
         "T O P L A M", {"VERMAT", "GELVER", "DVMAT", "DAMVER"}},
        {ListReport::TQRPKEFYAZ, PayrollList::guarantee,
         {{"EMSNO", CellKind::text}, {"ADSOY", CellKind::text}, {"KEFALET", CellKind::amount, true}},
         "MEMUR KEFALET KESİNTİSİ LİSTESİ", {" Kurum Adı", " Kesinti Yılı / Ayı"},
         {"Em.Sic.No.", " Adı Soyadı", "Kesinti Tutarı"}, "TOPLAM TUTAR", {"KEFALET"}},
        {ListReport::TQRPBANYAZ, PayrollList::bank, kBankFields,
         "AYLIKLARI BANKA VASITASI İLE ÖDENECEK PERSONEL LİSTESİ", {"Banka Adı", "Düzenleyen Kurum", "Ait Olduğu Ay"},
         {"Adı ve Soyadı", "T.C.Kimlik No", "Banka H.No", "Maaş Tutarı", "Maaş Farkı", "Toplam", "Kesinti T.",
          "Ele Geçen"},
         "T O P L A M", {"MAAS", "FARK", "TOPLAM", "OZKES", "NET"}},
        {ListReport::TQRBESLST, PayrollList::privatePension,
         {{"TCKNO", CellKind::text}, {"EMSNO", CellKind::text}, {"ADSOY", CellKind::text}, {"BES", CellKind::amount, true},
          {"EKMAT", CellKind::amount, true}, {"GSSMAT", CellKind::amount, true}},
         "B.E.S. KESİNTİSİ LİSTESİ", {"BİRİM ADI", "YIL/AY"},
         {"T.C.Kimlik No", "Emekli Sicil No", " Adı Soyadı", "B.E.S.Tutarı", "Em.Kes.Matrahı", "GSS.Matrahı"},
         "TOPLAM TUTAR", {"BES"}},
        {ListReport::TQRAGILST, PayrollList::allowance,
         {{"EMSNO", CellKind::text}, {"ADSOY", CellKind::text}, {"VIADE", CellKind::amount, true}}, "A.G.İ. LİSTESİ",
         {"BİRİM ADI", "YIL/AY"}, {"Emekli Sicil No", " Adı Soyadı", "Tutarı"}, "TOPLAM TUTAR", {"VIADE"}},
        {ListReport::TQREMANETYAZ, PayrollList::safekeeping,
         {{"EMSNO", CellKind::text}, {"ADSOY", CellKind::text}, {"ACIKKES", CellKind::amount, true}},
         "MEMUR AÇIĞA ALINAN PERSONEL EMANET LİSTESİ", {" Kurum Adı", " Kesinti Yılı / Ayı"},
         {"Emekli Sicil No", " Adı Soyadı", "Kesinti Tutarı"}, "TOPLAM TUTAR", {"ACIKKES"}},
    };
    // Every case's PDF is written here; the directory and its files are removed when the test
    // ends.
    QTemporaryDir dir;
    for (const Case& c : cases) {
        // Labels every failure below with the report's name, since all cases share one loop.
        SCOPED_TRACE(nameOf(c.report).toStdString());
        // Four rows fit on one page, which the page-count assertion below depends on.
        const data::ListTable table = tableOf(c.list, c.fields, 4, c.filter);
        const PayrollListReport report(c.report, table, headerOf());
        EXPECT_EQ(report.title(), QString::fromUtf8(c.title));
        EXPECT_EQ(report.headings(), QStringList{"S.No"} + c.headings);
        QStringList captions;
        for (const auto& [caption, value] : report.headerCells()) captions << caption;
        EXPECT_EQ(captions, c.headerCaptions);
        // The caption is compared trimmed, so only its visible letters matter. A null expected
        // caption maps to an empty QString, meaning the report must have none.
        EXPECT_EQ(report.totalsCaption().trimmed(), c.totalsCaption ? QString::fromUtf8(c.totalsCaption) : QString());
        // Only the personnel list is printed landscape; every other report must be portrait.
        EXPECT_EQ(report.pageSetup().orientation,
                  c.report == ListReport::TQRPERYAZ ? QPageLayout::Landscape : QPageLayout::Portrait);

        const QString pdf = dir.filePath(nameOf(c.report) + ".pdf");
        writePdf(report, pdf);
        // An ASSERT failure returns from the whole test body, so the cases after a failing one are
        // not checked.
        ASSERT_EQ(pdfPageCount(pdf), 1);
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.title)));
        // Headings and captions are compared trimmed, so the leading blanks some of them carry
        // need not survive text extraction.
        for (const QString& heading : c.headings) EXPECT_TRUE(text.contains(heading.trimmed())) << heading.toStdString();
        for (const QString& caption : c.headerCaptions) EXPECT_TRUE(text.contains(caption.trimmed())) << caption.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("SAYFA NO :")));
        for (const char* signatory : {"Düzenleyen", "Muhasebe Yetkilisi", "Harcama Yetkilisi", "Ali Veli", "Can Demir",
                                      "Ece Kaya"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(signatory))) << signatory;
        // Each of the four rows must appear by its unique name plus number, so no line is dropped.
        for (int r = 0; r < 4; ++r) EXPECT_TRUE(text.contains(QString::fromUtf8(kNames[r]) + QString::number(r + 1)));

        // The totals line: the sum of each summed column over the printed lines, and nothing else.
        std::vector<Currency> printedTotals, expectedTotals;
        // totals() holds one optional per column. Keeping only the set ones and comparing them in
        // order with c.summed checks that exactly the summed columns carry a total.
        for (const auto& total : report.totals())
            if (total) printedTotals.push_back(*total);
        for (const QString& field : c.summed) expectedTotals.push_back(sumOf(table, field));
        EXPECT_EQ(printedTotals, expectedTotals);
        if (!c.totalsCaption) {
            // Without a totals caption nothing in the PDF may read as an amount; `continue` then
            // skips the totals-line search.
            EXPECT_TRUE(amountsIn(text).isEmpty());
            continue;
        }
        // pdftotext closes up the spaced letters of "T O P L A M ": the line the caption's letters
        // begin, the last such line.
        QString pattern;
        // Spaces are removed and each remaining letter may be followed by whitespace. "T O P L A
        // M" thus gives a pattern matching both its spaced and its closed-up printed form, and
        // "TOPLAM TUTAR" still matches with its space.
        const QString letters = QString::fromUtf8(c.totalsCaption).remove(u' ');
        for (const QChar ch : letters)
            pattern += QRegularExpression::escape(QString(ch)) + QStringLiteral("\\s*");
        QString totalsLine;
        // The last matching line wins. In the full special-deductions case the heading "TOPLAM"
        // matches too, and the totals line comes after the headings.
        for (const QString& line : text.split(u'\n'))
            if (line.contains(QRegularExpression(pattern))) totalsLine = line;
        QStringList expected;
        // One formatted sum per summed column, in column order, as they must appear left to right.
        for (const QString& field : c.summed) expected << money(sumOf(table, field));
        // On failure the whole extracted text is printed, to show where the totals landed.
        EXPECT_EQ(amountsIn(totalsLine), expected) << text.toStdString();
    }
}

// The 5510 pension form prints a "Toplam" column that the table does not have. On each line it
// must equal the sum of that row's four amount columns, and its final total must equal the sum
// over all rows.
TEST(PayrollListReports, The5510PensionListAddsItsFourColumnsIntoToplam) {
    const data::ListTable table = tableOf(PayrollList::pension,
                                          {{"ADSOY", CellKind::text}, {"EMSNO", CellKind::text},
                                           {"MYOI", CellKind::amount, true}, {"MYOP", CellKind::amount, true},
                                           {"GSSI", CellKind::amount, true}, {"GSSP", CellKind::amount, true}},
                                          3);
    const PayrollListReport report(ListReport::TQRPEMKYAZ1, table, headerOf());
    // Eight headings for a six-column table: "S.No" in front and the added "Toplam" at the end.
    EXPECT_EQ(report.headings(), (QStringList{"S.No", "Adı ve Soyadı", "Emekli Sic.No.", "M.Y.O.İşveren%11",
                                              "M.Y.O.Memur %9", "GSS.İşveren%7,5", "GSS.Memur%5", "Toplam"}));
    QTemporaryDir dir;
    writePdf(report, dir.filePath("5510.pdf"));
    const QStringList lines = pdfText(dir.filePath("5510.pdf")).split(u'\n');
    Currency all;
    for (int r = 0; r < 3; ++r) {
        Currency four;
        // Columns 2 to 5 are the table's amount columns. For row 0 they hold 125479, 126490,
        // 127501 and 128512 kuruş, so its Toplam is 507982 kuruş, printed "5.079,82".
        for (int c = 2; c < 6; ++c) four += amountOf(r, c);
        all += four;
        const auto line = std::find_if(lines.begin(), lines.end(), [r](const QString& l) {
            return l.contains(QString::fromUtf8(kNames[r]) + QString::number(r + 1));
        });
        ASSERT_NE(line, lines.end());
        // Index 4 is the fifth amount on the line: four columns, then Toplam. QStringList::value
        // gives an empty string for a line with fewer amounts, so the check fails instead of
        // reading out of range.
        EXPECT_EQ(amountsIn(*line).value(4), money(four)) << line->toStdString();
    }
    // The last entry of totals() is the Toplam column's, dereferenced unchecked because this form
    // must total it.
    EXPECT_EQ(*report.totals().back(), all);
}

// A special-deduction kind without a name keeps the table's heading, as the tab shows it.
TEST(PayrollListReports, AnUnnamedDeductionKindKeepsTheTablesHeading) {
    // Only the first two deduction kinds are named here. Columns without a name keep the heading
    // the table gives them.
    data::ListTable table = tableOf(PayrollList::specialDeductions,
                                    {{"ADSOY", CellKind::text}, {"EMSNO", CellKind::text}, {"KES1", CellKind::amount, true},
                                     {"KES2", CellKind::amount, true}, {"KES3", CellKind::amount, true},
                                     {"KES4", CellKind::amount, true}, {"KES5", CellKind::amount, true},
                                     {"KESTOP", CellKind::amount, true}},
                                    2);
    // Column 4 is KES3 (ADSOY, EMSNO, KES1, KES2, KES3). Its heading is changed, and "Kesinti 3"
    // must appear unchanged in the report.
    table.columns[4].heading = QStringLiteral("Kesinti 3");
    data::ListHeader header = headerOf();
    // Empty names for the last three kinds, so KES3 to KES5 fall back to the table's headings.
    header.deductionNames = {QStringLiteral("Lojman"), QStringLiteral("Kooperatif"), {}, {}, {}};
    // mid(3) skips "S.No", "Adı ve Soyadı" and "S.S.N". KES4 and KES5 print their field names
    // because tableOf uses the field as heading.
    EXPECT_EQ(PayrollListReport(ListReport::TQRPKESYAZ, table, header).headings().mid(3),
              (QStringList{"Lojman", "Kooperatif", "Kesinti 3", "KES4", "KES5", "TOPLAM"}));
}

// 300 lines: several pages, each with its number and the column headings; the line numbers run on
// across pages; the one total is on the last page and equals the sum of every line printed before.
TEST(PayrollListReports, AManyPageListRunsItsLineNumbersAndPrintsOneFinalTotal) {
    const data::ListTable table = tableOf(
        PayrollList::garnishment, {{"EMSNO", CellKind::text}, {"ADSOY", CellKind::text}, {"ICRA", CellKind::amount, true}},
        300);
    const PayrollListReport report(ListReport::TQRPICRYAZ, table, headerOf());
    QTemporaryDir dir;
    const QString pdf = dir.filePath("icra.pdf");
    writePdf(report, pdf);
    const int pages = pdfPageCount(pdf);
    // At least four pages, so that the line numbers and the single total are checked across more
    // than one page break.
    ASSERT_GE(pages, 4);
    qint64 lines = 0;
    QStringList lastPageAmounts;
    for (int p = 1; p <= pages; ++p) {
        const QString text = pdfText(pdf, p, p);
        EXPECT_TRUE(text.contains(QStringLiteral("SAYFA NO :"))) << p;
        EXPECT_TRUE(text.contains(QStringLiteral("Kesinti Tutarı"))) << p;
        // "TOPLAM TUTAR" must appear on the last page only: one final total, no per-page totals.
        EXPECT_EQ(text.contains(QStringLiteral("TOPLAM TUTAR")), p == pages) << p;
        QStringList amounts = amountsIn(text);
        if (p == pages) {
            ASSERT_FALSE(amounts.isEmpty());
            lastPageAmounts = amounts;
            // On the last page the final amount is the total itself. It is dropped so that `lines`
            // adds up only the printed line amounts. Every other amount on every page is taken to
            // be a line's ICRA amount.
            amounts.removeLast();
        }
        for (const QString& a : amounts) lines += kurusOf(a);
    }
    // The printed total must equal both the kuruş sum of every printed line and the table's own
    // sum, so no line can be missing or printed twice.
    EXPECT_EQ(kurusOf(lastPageAmounts.last()), lines);
    EXPECT_EQ(lastPageAmounts.last(), money(sumOf(table, "ICRA")));
    // The running numbers: the last page ends at 300.
    const QString last = pdfText(pdf, pages, pages);
    // The start of the text or a newline must come before 300, because without a multiline option
    // ^ matches only at the very start. The 300th line's running number must therefore begin a
    // line of the last page.
    EXPECT_TRUE(last.contains(QRegularExpression(QStringLiteral("(^|\\n)\\s*300\\s")))) << last.toStdString();
}

// Three units on the grouped bank list: each unit's "BİRİMİ : " heading, its lines, its "Bölüm
// Toplamı" (the sum of NET of its lines); "Genel Toplam" the sum of the unit totals.
TEST(PayrollListReports, TheGroupedBankListTotalsEachUnitAndTheWhole) {
    // Nine rows over units {1, 2, 5} give three rows per unit, in the order rows 0–2, 3–5, 6–8.
    const data::ListTable table = tableOf(PayrollList::bank, kBankFields, 9, {}, {1, 2, 5});
    // The grouped bank form: its own title, TCKNO before ADSOY in the headings, and a subtotal per
    // unit.
    const PayrollListReport report(ListReport::TQRPBANYAZ2, table, headerOf());
    EXPECT_EQ(report.title(), QStringLiteral("BANKA LİSTESİ"));
    EXPECT_EQ(report.headings(), (QStringList{"S.No", "T.C.Kimlik No", "Adı ve Soyadı", "Banka H.No", "Maaş Tutarı",
                                              "Maaş Farkı", "Toplam", "Kesinti T.", "Ele Geçen"}));
    // unitTotals pairs each unit's printed name with its NET total, in order of appearance.
    const auto units = report.unitTotals();
    ASSERT_EQ(units.size(), 3u);
    const int net = table.columnOf("NET");
    Currency grand;
    for (int u = 0; u < 3; ++u) {
        Currency sum;
        for (int r = u * 3; r < u * 3 + 3; ++r) sum += std::get<Currency>(table.rows[std::size_t(r)].cells[std::size_t(net)]);
        // A unit is named by the BIRIM text of its first row, rows 0, 3 and 6, hence "BIRIM1",
        // "BIRIM4" and "BIRIM7".
        EXPECT_EQ(units[std::size_t(u)].first, QStringLiteral("BIRIM%1").arg(u * 3 + 1));
        EXPECT_EQ(units[std::size_t(u)].second, sum);
        // The report's unit total must also match the table's own totalsOfUnit for that BKOD at
        // the NET column.
        EXPECT_EQ(units[std::size_t(u)].second, table.totalsOfUnit(std::array{1, 2, 5}[std::size_t(u)])[std::size_t(net)]);
        grand += sum;
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath("banka.pdf");
    writePdf(report, pdf);
    const QString text = pdfText(pdf);
    for (const char* line : {"T.C.", "ÖRNEK BELEDİYESİ", "BANKA LİSTESİ"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
    // Month and year may be split by any whitespace in the extracted text.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("MART\\s+2026"))));
    QStringList unitSums;
    for (const QString& line : text.split(u'\n'))
        if (line.contains(QStringLiteral("Bölüm Toplamı"))) unitSums << amountsIn(line);
    EXPECT_EQ(unitSums, (QStringList{money(units[0].second), money(units[1].second), money(units[2].second)}));
    for (int u = 0; u < 3; ++u)
        EXPECT_TRUE(text.contains(QStringLiteral("BİRİMİ : BIRIM%1").arg(u * 3 + 1))) << text.toStdString();
    // Takes the text after the first "Genel Toplam" up to the end of its line; that line must hold
    // the grand total alone.
    const QString grandLine = text.section(QStringLiteral("Genel Toplam"), 1).section(u'\n', 0, 0);
    EXPECT_EQ(amountsIn(grandLine), QStringList{money(grand)});
    // The unit headings come in order, each before its lines.
    EXPECT_LT(text.indexOf("BİRİMİ : BIRIM1"), text.indexOf(QString::fromUtf8(kNames[0]) + "1"));
    // The last row of each unit (row 2, row 5) must come before the next unit's heading, so the
    // lines are not mixed across groups.
    EXPECT_LT(text.indexOf(QString::fromUtf8(kNames[2]) + "3"), text.indexOf("BİRİMİ : BIRIM4"));
    EXPECT_LT(text.indexOf(QString::fromUtf8(kNames[5]) + "6"), text.indexOf("BİRİMİ : BIRIM7"));
}

TEST(PayrollListReports, TheListsChoicesPickTheirReport) {
    struct Case {
        PayrollList list;
        data::ListFilter filter;
        bool firstBankForm;
        ListReport report;
    };
    // Default filters pick the plain form. Law 5510 insurance switches the pension list, and a
    // single deduction kind switches the special-deductions list.
    data::ListFilter normal, law5510, oneKind;
    law5510.insurance = data::InsuranceKind::law5510;
    oneKind.deductionKind = 3;
    const Case cases[] = {
        {PayrollList::personnel, normal, false, ListReport::TQRPERYAZ},
        {PayrollList::pension, normal, false, ListReport::TQRPEMKYAZ},
        {PayrollList::pension, law5510, false, ListReport::TQRPEMKYAZ1},
        {PayrollList::pension12, normal, false, ListReport::TQRPGEC},
        {PayrollList::unionDues, normal, false, ListReport::TQRPSENYAZ},
        {PayrollList::specialDeductions, normal, false, ListReport::TQRPKESYAZ},
        {PayrollList::specialDeductions, oneKind, false, ListReport::TQRPKESYAZ1},
        {PayrollList::garnishment, normal, false, ListReport::TQRPICRYAZ},
        {PayrollList::rent, normal, false, ListReport::TQRKIRALST},
        {PayrollList::tax, normal, false, ListReport::TQRPVERKYAZ},
        {PayrollList::guarantee, normal, false, ListReport::TQRPKEFYAZ},
        {PayrollList::bank, normal, true, ListReport::TQRPBANYAZ},
        {PayrollList::bank, normal, false, ListReport::TQRPBANYAZ2},
        {PayrollList::privatePension, normal, false, ListReport::TQRBESLST},
        {PayrollList::allowance, normal, false, ListReport::TQRAGILST},
        {PayrollList::safekeeping, normal, false, ListReport::TQREMANETYAZ},
    };
    for (const Case& c : cases) {
        data::ListHeader header;
        // Only the bank list looks at this header flag: the first form gives TQRPBANYAZ, otherwise
        // the grouped TQRPBANYAZ2.
        header.bankListFirstForm = c.firstBankForm;
        EXPECT_EQ(nameOf(listReportOf(c.list, c.filter, header)), nameOf(c.report));
        // Of all the reports, only the first bank form is always previewed.
        EXPECT_EQ(alwaysPreviewed(c.report), c.report == ListReport::TQRPBANYAZ);
    }
}

TEST(PayrollListReports, TheUnionDuesOverAPeriodPrintTheirThreeTotals) {
    data::UnionDuesPeriod period;
    for (int r = 0; r < 5; ++r) {
        data::UnionDuesRow row;
        row.ADSOY = QString::fromUtf8(kNames[r]);
        row.TCKNO = QStringLiteral("1000000000%1").arg(r);
        row.PKAYNO = r + 1;
        row.SEN1 = amountOf(r, 1);
        // SEN2 is zero on even rows, so its total comes from rows 1 and 3 only, while a zero entry
        // is still printed on the other lines.
        row.SEN2 = r % 2 ? amountOf(r, 2) : Currency{};
        row.SEN3 = amountOf(r, 3);
        // Dates fall in January to May 2026, inside the period passed below.
        row.TAR = QDate(2026, 1 + r, 15);
        period.rows.push_back(row);
        // The period's totals are accumulated alongside the rows, as the report is expected to
        // print them.
        period.SEN1 += row.SEN1;
        period.SEN2 += row.SEN2;
        period.SEN3 += row.SEN3;
    }
    const auto report = unionDuesReport(period, headerOf(), QDate(2026, 1, 1), QDate(2026, 6, 30));
    EXPECT_EQ(report->title(), QStringLiteral("MEMUR SENDİKA AİDAT TEVKİFAT LİSTESİ"));
    EXPECT_EQ(report->headings(), (QStringList{"S.No", "Üyenin Adı Soyadı", "Sendika1", "Sendika2", "Sendika3"}));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sendet.pdf");
    writePdf(*report, pdf);
    const QString text = pdfText(pdf);
    // The period is printed as its two dates in dd.MM.yyyy form, joined by " - ".
    EXPECT_TRUE(text.contains(QStringLiteral("01.01.2026 - 30.06.2026")));
    // The rest of the line after "TOPLAM TUTAR" must hold exactly the three union totals, in
    // order.
    const QString totalsLine = text.section(QStringLiteral("TOPLAM TUTAR"), 1).section(u'\n', 0, 0);
    EXPECT_EQ(amountsIn(totalsLine), (QStringList{money(period.SEN1), money(period.SEN2), money(period.SEN3)}));
}

// Formatting per kind. An empty cell prints nothing and text is trimmed. Integers are not grouped.
// Currency uses dot thousands and a comma decimal, at 10000 units per lira, so -50000 gives
// "-5,00". Rates show two decimals and dates dd.MM.yyyy.
TEST(PayrollListReports, CellsPrintByTheirKind) {
    struct Case {
        ListCell cell;
        const char* text;
    };
    const Case cases[] = {
        {ListCell{}, ""},
        {ListCell{QStringLiteral(" Şule ")}, "Şule"},
        {ListCell{qint64(1234567)}, "1234567"},
        {ListCell{Currency::fromUnits(12345678900)}, "1.234.567,89"},
        {ListCell{Currency::fromUnits(-50000)}, "-5,00"},
        {ListCell{15.0}, "15,00"},
        {ListCell{QDate(2026, 3, 7)}, "07.03.2026"},
    };
    for (const Case& c : cases) EXPECT_EQ(listCellText(c.cell), QString::fromUtf8(c.text));
}

}  // namespace
}  // namespace bordro::reports
