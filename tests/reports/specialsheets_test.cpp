// The sheets of the special payrolls from stored rows: TQREKBOR titled and headed by the unit's
// kind, TQRMVEKBOR for a civil-servant deputy unit, TQRVEKBOR for one deputy's salary. The PDF is
// read back with pdftotext: every total at the foot of a page equals the sum of the lines printed
// above it (the carried line "NAKLİ YEKÜN" and the persons), and the foot of the last page equals the
// stored sums (SUM over MEMMAAS of the unit, month and kind). The command line prints the same sheets.
#include "fixture.h"

#include "data/sampledata.h"
#include "data/schema.h"
#include "data/specialpayroll.h"
#include "data/sql.h"
#include "payroll/special.h"
#include "reports/specialsheets.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

namespace bordro::reports {
namespace {

using namespace bordro::testing;

// Every sheet row is stored for this year and month; one extra row for kMonth + 1 checks that a
// sheet reads its own month only.
constexpr int kYear = 2024;
constexpr int kMonth = 3;
// Units and the persons of each (record numbers first..last).
struct UnitCase {
    int BKOD;
    const char* name;
    // The unit's kind letter, stored in BIRIM.MTUR; 'K' selects the deputy amounts in
    // storedAmounts and the deputy form of the sheet.
    char MTUR;
    char TUR;     // the payroll kind stored
    // Inclusive PKAYNO range of the unit's persons; the ranges of kUnits run on without gaps from
    // 1 to 94.
    int first, last;
    // Fee per count; storedAmounts uses it only outside 'K' units, and unit 3's 0 gives its
    // persons an OTRUCR of 0.
    qint64 fee;   // kuruş
};
// SetUpTestSuite creates persons 1 to the last unit's `last`, and unitOf finds a person's unit by
// these ranges, so the ranges must stay contiguous and ascending.
const UnitCase kUnits[] = {
    {1, "BELEDİYE MECLİSİ", 'M', '5', 1, 4, 150'000},
    {2, "BELEDİYE ENCÜMENİ", 'E', '4', 5, 44, 75'000},  // 40 persons: two pages
    {3, "OLAĞANÜSTÜ MECLİS", 'O', '6', 45, 47, 0},
    {4, "BAŞKAN VEKALETİ", 'V', '7', 48, 49, 100'000},
    {5, "MEMUR VEKALETİ", 'K', '7', 50, 94, 0},       // 45 persons: three pages
};
// A regular unit (MTUR 'N'), used to check that the special sheet and command refuse it.
constexpr int kRegular = 6;  // FEN İŞLERİ, a regular unit

// Linear search over the ranges; a record number outside all of them falls back to the first unit,
// e.g. p = 0 gives the council.
const UnitCase& unitOf(int p) {
    for (const UnitCase& u : kUnits)
        if (p >= u.first && p <= u.last) return u;
    return kUnits[0];
}

// A stored row as the special payroll leaves it, in kuruş; gross, deductions and net add up.
std::map<QString, qint64> storedAmounts(int p) {
    const UnitCase& u = unitOf(p);
    std::map<QString, qint64> a;
    // Every row gets these columns set to 0 first. insertRow writes one column per map key, so all
    // rows have the same column set, and a column unused by a kind is stored as 0 rather than left
    // out.
    for (const char* zero : {"OTRUCR", "KAZ1", "ICRA", "KES1", "KES2", "AYTUT", "EGOSTUT", "OZHIZTAZ", "EKTAZ", "YANOD",
                             "MYOI", "MYOP", "GSSI", "GSSP"})
        a[zero] = 0;
    // count runs from 1 to 4 and is OTURUM for fee units. Deputy units instead store 10 + p % 20,
    // i.e. 10 to 29.
    const qint64 count = 1 + p % 4;
    a["OTURUM"] = u.MTUR == 'K' ? 10 + p % 20 : count;
    if (u.MTUR == 'K') {
        // Deputy amounts in kuruş, e.g. p = 50: AYTUT 125'650, EGOSTUT 0 since 50 % 3 = 2,
        // OZHIZTAZ 303'550. Insured because even, so MYOI = 3'339'050 / 100 = 33'390 with integer
        // division dropping the half kuruş.
        a["AYTUT"] = 120'000 + p * 113;
        a["EGOSTUT"] = p % 3 == 0 ? 40'000 + p : 0;
        a["OZHIZTAZ"] = 300'000 + p * 71;
        a["EKTAZ"] = 90'000 + p * 7;
        a["YANOD"] = 60'000 + p * 19;
        if (p % 2 == 0) {  // insured of kind '5'
            a["MYOI"] = a["OZHIZTAZ"] * 11 / 100;
            a["GSSI"] = a["OZHIZTAZ"] * 75 / 1000;
            a["MYOP"] = a["OZHIZTAZ"] * 9 / 100;
            a["GSSP"] = a["OZHIZTAZ"] * 5 / 100;
        }
        const qint64 earnings = a["AYTUT"] + a["EGOSTUT"] + a["OZHIZTAZ"] + a["EKTAZ"] + a["YANOD"];
        // GELTOP adds the employer shares MYOI and GSSI to the earnings. VERMAT leaves OZHIZTAZ
        // and EKTAZ out, and DVMAT is the earnings without the shares.
        a["GELTOP"] = earnings + a["MYOI"] + a["GSSI"];
        a["VERMAT"] = a["AYTUT"] + a["EGOSTUT"] + a["YANOD"];
        a["DVMAT"] = earnings;
    } else {
        // A committee member whose number divides by 3 gets half the fee. p = 6: 75'000 / 2 =
        // 37'500, count 1 + 6 % 4 = 3, KAZ1 0 as 6 is even, so GELTOP = 112'500.
        a["OTRUCR"] = u.MTUR == 'E' && p % 3 == 0 ? u.fee / 2 : u.fee;
        a["KAZ1"] = p % 2 == 1 ? 10'000 + p * 3 : 0;
        a["GELTOP"] = a["KAZ1"] + a["OTRUCR"] * count;
        a["ICRA"] = p % 5 == 0 ? 20'000 : 0;
        a["KES1"] = p % 3 == 0 ? 5'000 + p : 0;
        a["KES2"] = p % 4 == 0 ? 7'500 : 0;
        a["VERMAT"] = a["GELTOP"];
        a["DVMAT"] = a["GELTOP"];
    }
    // Integer rates truncate to the kuruş. For p = 6: GELVER 16'875, DAMVER 85'387'500 / 100'000 =
    // 853, KES1 5'006, ICRA and KES2 0. So KESTOP = 22'734 and MAAS = 89'766.
    a["GELVER"] = a["VERMAT"] * 15 / 100;
    a["DAMVER"] = a["DVMAT"] * 759 / 100'000;
    a["KESTOP"] = a["GELVER"] + a["DAMVER"] + a["ICRA"] + a["KES1"] + a["KES2"] + a["MYOI"] + a["GSSI"] + a["MYOP"] +
                  a["GSSP"];
    // MAAS is exactly GELTOP less KESTOP, which keeps every generated row balanced; the sheets
    // built from them must report no unbalanced lines.
    a["MAAS"] = a["GELTOP"] - a["KESTOP"];
    return a;
}

const char* const kNames[] = {"Ayşe", "Mehmet", "Gül", "İsmail", "Fatma", "Ümit", "Hüseyin", "Zeynep", "Emine", "Ali"};
const char* const kSurnames[] = {"Yılmaz", "Öztürk", "Şahin", "Çelik", "Aydın", "Doğan", "Kaya"};

// Ten given names and seven surnames cycle independently, e.g. p = 11 takes the first given name
// with the fourth surname. The same full name returns only every 70 numbers.
QString nameOf(int p) {
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(kNames[(p - 1) % 10]), QString::fromUtf8(kSurnames[(p - 1) % 7]));
}

// One database serves the whole suite. It is built once, and the tests only read it and write PDFs
// into the same temporary folder; some tests read back a PDF written earlier in the same test.
class SpecialSheets : public ::testing::Test {
protected:
    // Inside one transaction the fixture does the following. It names the institution, replaces
    // all units and titles, and adds the five special units with signatories plus one regular
    // unit. It then adds 94 persons, each with SICIL, MEMBORBIL and a MEMMAAS/MEMARSIV pair for
    // kMonth. Only the commit at the end makes this visible.
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        file_ = dir_->filePath("OZEL.GDB");
        data::createNewDatabase(file_, {}, {QDate(kYear, 3, 20), "sifre"});
        database_ = new data::Database(QStringLiteral("special-sheets"));
        database_->open(file_, {});
        const QSqlDatabase db = database_->db();
        data::Transaction t(db);
        data::execSql(db, "UPDATE PTANIM SET KURUM='ÖRNEK BELEDİYESİ', CYIL='2024'");
        // Emptying BIRIM and UNTAN first leaves only the units and titles inserted here, which is
        // what makes unit 99 unknown.
        for (const char* table : {"BIRIM", "UNTAN"}) data::execSql(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        for (const UnitCase& u : kUnits)
            data::execSql(db,
                          "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF,TAS,TUN,SAS,SUN,IAS,IUN) VALUES "
                          "(?,?,'M',?,'A',?,'Memur','Sevgi Sayar','Muhasebe Md.','Kemal Harcar','Başkan Yrd.')",
                          {u.BKOD, QString::fromUtf8(u.name), QString(QChar::fromLatin1(u.MTUR)),
                           QStringLiteral("Düzen %1").arg(u.BKOD)});
        data::execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (6,'FEN İŞLERİ','M','N','A')");
        data::execSql(db, "INSERT INTO UNTAN (UKOD,UNVAN) VALUES (1,'Meclis Üyesi')");
        data::execSql(db, "INSERT INTO UNTAN (UKOD,UNVAN) VALUES (2,'Şef')");
        // The last unit's upper bound, 94, is the number of persons created.
        const int persons = kUnits[std::size(kUnits) - 1].last;
        for (int p = 1; p <= persons; ++p) {
            const UnitCase& u = unitOf(p);
            // TCKNO is the prefix followed by p padded to four digits (p = 7 gives "30000000007"),
            // and EMSNO is "E-" followed by 3000 + p.
            data::execSql(db, "INSERT INTO SICIL (PKAYNO,TUR,TCKNO,EMSNO,ADI,SOYADI) VALUES (?,'M',?,?,?,?)",
                          {p, QStringLiteral("3000000%1").arg(p, 4, 10, QLatin1Char('0')),
                           QStringLiteral("E-%1").arg(3000 + p), QString::fromUtf8(kNames[(p - 1) % 10]),
                           QString::fromUtf8(kSurnames[(p - 1) % 7])});
            data::execSql(db, "INSERT INTO MEMBORBIL (PKAYNO,BKOD,PKOD,PERTUR,DURUM) VALUES (?,?,?,'M','E')",
                          {p, u.BKOD, p});
            insertRow(db, p, u.BKOD, u.TUR, kMonth);
        }
        // Rows of the same units that are not the sheet's: another month, and a regular unit's row.
        insertRow(db, 1, 1, '5', kMonth + 1);
        // A kind '1' row of person 2 in the regular unit, in the same month, must be left out by
        // the special readers.
        insertRow(db, 2, kRegular, '1', kMonth);
        t.commit();
    }
    static void TearDownTestSuite() {
        // The connection is closed before the database object is freed; deleting the temporary
        // folder then removes the database file and every PDF.
        database_->close();
        delete database_;
        delete dir_;
    }

    static void insertRow(const QSqlDatabase& db, int p, int unit, char kind, int month) {
        QStringList columns{"PKAYNO", "BKOD", "PKOD", "YIL", "AY", "TUR", "VEROR", "ACIKKES"};
        // VEROR and ACIKKES are fixed per row; the amounts of storedAmounts follow in the map's
        // key order, so columns and values stay paired.
        QVariantList values{p, unit, p, QString::number(kYear), month, QString(QChar::fromLatin1(kind)), 0.15, 0};
        for (const auto& [column, value] : storedAmounts(p)) {
            columns << column;
            // Amounts are kept in kuruş and stored divided by 100, e.g. 37'500 becomes 375.0.
            // OTURUM is a count and is stored as an integer unchanged.
            values << (column == QLatin1String("OTURUM") ? QVariant(int(value)) : QVariant(double(value) / 100.0));
        }
        QStringList marks;
        // One placeholder per column, so the number of marks always equals the number of values
        // bound.
        for (qsizetype i = 0; i < columns.size(); ++i) marks << "?";
        data::execSql(db, "INSERT INTO MEMMAAS (" + columns.join(',') + ") VALUES (" + marks.join(',') + ")", values);
        // The MEMARSIV row carries the title: UKOD 2 for deputy ('K') persons, which the setup
        // names as the second title, otherwise 1.
        data::execSql(db,
                      "INSERT INTO MEMARSIV (PKAYNO,BKOD,PKOD,UKOD,YIL,AY,TUR,MHAL,ESI) VALUES (?,?,?,?,?,?,?,'1','2')",
                      {p, unit, p, unitOf(p).MTUR == 'K' ? 2 : 1, QString::number(kYear), month,
                       QString(QChar::fromLatin1(kind))});
    }

    // Reads the stored special payroll of one unit for kYear; `month` defaults to the month all
    // fixture rows use.
    static StoredMonth read(int unit, int month = kMonth) {
        return readSpecialMonth(data::Session(database_->db()), kYear, month, unit);
    }
    static QString write(const Report& report, const QString& name) {
        const QString pdf = dir_->filePath(name);
        writePdf(report, pdf);
        return pdf;
    }
    // Sums an SQL expression over the unit's rows of kMonth and its stored kind, giving the figure
    // a sheet's last foot must print; the expression is pasted into the query text.
    static double storedSum(const QString& expression, const UnitCase& u) {
        return data::scalar(database_->db(),
                            "SELECT SUM(" + expression + ") FROM MEMMAAS WHERE YIL='2024' AND AY=? AND BKOD=? AND TUR=?",
                            {kMonth, u.BKOD, QString(QChar::fromLatin1(u.TUR))})
            .toDouble();
    }

    // Suite-wide state, created in SetUpTestSuite and freed in TearDownTestSuite; file_ is also
    // handed to the print command.
    static QTemporaryDir* dir_;
    static QString file_;
    static data::Database* database_;
};
QTemporaryDir* SpecialSheets::dir_ = nullptr;
QString SpecialSheets::file_;
data::Database* SpecialSheets::database_ = nullptr;

// What an entry's lines print, left to right, as stored columns; "fee" is the fee per count, printed
// on a person's entry only (it is not summed).
struct Layout {
    QStringList first, second;
    // Person lines print the fee first on this line. Totals lines do not, as the fee is not
    // summed.
    int feeLine;  // 0 or 1: the line holding the fee, at its first amount
};
// One line per entry, with the fee at the start of a person's line.
const Layout kFeeLayout{{"KAZ1", "GELTOP", "GELVER", "DAMVER", "ICRA", "KES1", "KES2", "KESTOP", "MAAS"}, {}, 0};
// Two lines per entry with the fee starting the second line. MYOI and GSSI appear on both lines,
// once under the gross and again under the deductions.
const Layout kDeputyLayout{{"AYTUT", "OZHIZTAZ", "YANOD", "MYOI", "GELTOP", "VERMAT", "GELVER", "MYOI", "MYOP", "ICRA",
                            "KES2", "KESTOP", "MAAS"},
                           {"EGOSTUT", "EKTAZ", "KAZ1", "GSSI", "DVMAT", "DAMVER", "GSSI", "GSSP", "KES1"},
                           1};

// One entry of a page: the summed amounts of its lines, in layout order; `totals` for the carried
// line and the foot (captioned), else a person.
struct Entry {
    // True for the carried line and for the foot; false for a person.
    bool totals = false;
    QStringList amounts;
};
// The entries below the column headings (the heading line holding `lastHeading`).
std::vector<Entry> entriesOf(const QString& page, const Layout& layout, const QString& lastHeading) {
    std::vector<Entry> entries;
    const QStringList lines = page.split('\n');
    qsizetype i = 0;
    while (i < lines.size() && !lines[i].contains(lastHeading)) ++i;
    const bool two = !layout.second.isEmpty();
    bool pending = false;
    for (++i; i < lines.size(); ++i) {
        QStringList amounts = amountsOn(lines[i]);
        // Lines with no amounts, such as wrapped headings or signatures, neither start nor end an
        // entry.
        if (amounts.isEmpty()) continue;
        if (!pending) {
            Entry e;
            // The total caption may print with spaces between its letters, so it is matched letter
            // by letter with optional whitespace.
            e.totals = lines[i].contains(QStringLiteral("NAKLİ YEKÜN")) ||
                       lines[i].contains(QRegularExpression(QStringLiteral("T\\s*O\\s*P\\s*L\\s*A\\s*M")));
            // The person's fee is dropped so that the amounts line up with the layout's summed
            // columns.
            if (!e.totals && layout.feeLine == 0) amounts.removeFirst();
            EXPECT_EQ(amounts.size(), layout.first.size()) << lines[i].toStdString();
            e.amounts = amounts;
            entries.push_back(e);
            // In a two-line layout the next line with amounts completes this entry instead of
            // starting one.
            pending = two;
        } else {
            // Deputy entries carry the fee at the start of the second line, so it is dropped
            // there.
            if (!entries.back().totals && layout.feeLine == 1) amounts.removeFirst();
            EXPECT_EQ(amounts.size(), layout.second.size()) << lines[i].toStdString();
            entries.back().amounts += amounts;
            pending = false;
        }
    }
    // A first line left without its second at the page's end means the page did not match the
    // layout.
    EXPECT_FALSE(pending);
    return entries;
}

// The foot (the last entry) is the sum of the entries above it, column by column.
void expectFootIsTheSumAbove(const std::vector<Entry>& entries) {
    ASSERT_GE(entries.size(), 1u);
    const Entry& foot = entries.back();
    EXPECT_TRUE(foot.totals);
    for (qsizetype c = 0; c < foot.amounts.size(); ++c) {
        qint64 sum = 0;
        // The foot must equal the column sum of every entry above it, including a carried line. On
        // page 2 that is the previous foot plus the page's persons.
        for (std::size_t e = 0; e + 1 < entries.size(); ++e) sum += kurus(entries[e].amounts.value(c));
        EXPECT_EQ(kurus(foot.amounts[c]), sum) << "column " << c + 1;
    }
}

// Prints a kuruş amount as the sheets print money, e.g. 37'500 as the text for 375.0.
QString amountText(qint64 kurusAmount) { return printed(double(kurusAmount) / 100.0); }

// Whether `s` is on the page: as it stands, or as a column heading of the sheet that a narrow column
// sets on two lines (every word of it printed).
bool printedOn(const QString& text, const CarriedTotalsSheet& sheet, const QString& s) {
    if (text.contains(s)) return true;
    bool heading = false;
    // Only a heading of either line of some column may pass by its words alone; any other text
    // must appear whole.
    for (const SheetColumn& c : sheet.columns()) heading = heading || c.first.heading == s || c.second.heading == s;
    if (!heading) return false;
    // Each word only has to appear somewhere on the page, in any order, since a narrow column
    // splits the heading over two lines.
    for (const QString& word : s.split(' ', Qt::SkipEmptyParts))
        if (!text.contains(word)) return false;
    return true;
}

// For each of the five special units the sheet must show the texts common to all sheets and its
// own title and headings, and must list its first person.
TEST_F(SpecialSheets, EachUnitKindHasItsTitleAndColumns) {
    struct Case {
        int unit;
        QStringList texts;
    };
    const QStringList common{"BİRİMİ", "AİT OLDUĞU AY", ": 15 MART 2024", "SAYFA NO :", "Sıra No", "Adı Soyadı",
                             "Görev Ünvanı", "Diğer", "Gelir Toplamı", "Gelir Vergisi", "Damga Vergisi", "İcra Tutarı",
                             "Yemek Kesinti", "Kişi Borcu", "Kesinti Toplamı", "Net Tutar", "İmza", "Düzenleyen",
                             "Muhasebe Yetkilisi", "Harcama Yetkilisi", "Sevgi Sayar", "Kemal Harcar", "Başkan Yrd."};
    const Case cases[] = {
        {1, {"Meclis Oturum Ücretleri Bordrosu", ": BELEDİYE MECLİSİ", "Ay", "Ücreti", "Meclis Üyesi", "Düzen 1"}},
        {2, {"Encümen Huzur Hakkı Bordrosu", ": BELEDİYE ENCÜMENİ", "Toplantı Sayısı", "Ücreti", "Düzen 2"}},
        {3, {"MECLİS ÜYESİ HUZUR HAKKI", "Oturum Sayısı", "Oturum Ücreti", "Düzen 3"}},
        {4, {"Başkan Vekalet Ücreti", ": BAŞKAN VEKALETİ", "Gün Sayısı", "Günlük Ücret", "Düzen 4"}},
        {5, {"Memur Vekalet Ücreti", ": MEMUR VEKALETİ", "Gün Sayısı", "Günlük Ücret", "Gösterge Tutarı",
             "Ek Gösterge", "O.H.T. Tutarı", "Ek Tazminat", "Yan Ödeme", "G.V. Matrah", "D.V. Matrah", "MYO%11",
             "GSS%7.5", "MYO%9", "GSS%5", "Şef", "Düzen 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        const StoredMonth month = read(c.unit);
        const SpecialSheet sheet(month);
        const UnitCase& u = kUnits[c.unit - 1];
        // Counts only kMonth's rows, so unit 1's row for the next month does not add to its four
        // persons.
        EXPECT_EQ(sheet.detailCount(), u.last - u.first + 1);  // not the other month's row
        // Only the 'K' unit uses the two-line deputy form.
        EXPECT_EQ(sheet.deputyForm(), u.MTUR == 'K');
        EXPECT_TRUE(sheet.unbalancedLines().empty());
        const QString text = pdfText(write(sheet, QStringLiteral("birim%1.pdf").arg(c.unit)));
        for (const QString& s : common + c.texts) EXPECT_TRUE(printedOn(text, sheet, s)) << s.toStdString();
        // The grand total caption may print spaced out letter by letter, so the regex allows
        // whitespace between its letters.
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("A\\s*L\\s*T\\s+T\\s*O\\s*P\\s*L\\s*A\\s*M\\s*L\\s*A\\s*R"))));
        const QString first = nameOf(u.first);
        EXPECT_TRUE(text.contains(first)) << first.toStdString();
    }
    // Every sheet's columns fit the printable width of the page (282 mm).
    const SpecialSheetTitles titles = *specialSheetTitles(QStringLiteral("K"));
    for (const auto& columns : {SpecialSheet::feeColumns(titles), SpecialSheet::deputyColumns(titles),
                                DeputySalarySheet::slipColumns()}) {
        double width = 0;
        for (const SheetColumn& c : columns) width += c.width;
        EXPECT_LE(width, 282.0);
    }
    // The other sheets' headings are not on a fee sheet.
    const QString council = pdfText(dir_->filePath("birim1.pdf"));
    for (const char* s : {"Gösterge Tutarı", "G.V. Matrah", "MYO%9", "Toplantı Sayısı"})
        EXPECT_FALSE(council.contains(QString::fromUtf8(s))) << s;
}

// Unit 2 (40 persons) takes 2 pages in the fee layout and unit 5 (45 persons) 3 pages in the
// deputy layout. The foot of every page must be the sum above it, each next page must carry that
// foot, and the last foot must equal the stored sums.
TEST_F(SpecialSheets, PageTotalsAreCarriedToTheStoredSums) {
    struct Case {
        int unit;
        int pages;
        const Layout& layout;
        const char* lastHeading;
    };
    for (const Case& c : {Case{2, 2, kFeeLayout, "Net Tutar"}, Case{5, 3, kDeputyLayout, "Damga Vergisi"}}) {
        SCOPED_TRACE(c.unit);
        const UnitCase& u = kUnits[c.unit - 1];
        const StoredMonth month = read(c.unit);
        const SpecialSheet sheet(month);
        const QString pdf = write(sheet, QStringLiteral("sayfalar%1.pdf").arg(c.unit));
        ASSERT_EQ(pdfPageCount(pdf), c.pages);
        // Pages are split at form feeds, which pdftotext writes between pages.
        const QStringList pages = pdfText(pdf).split('\f');
        std::vector<std::vector<Entry>> entries;
        std::size_t persons = 0;
        for (int p = 0; p < c.pages; ++p) {
            SCOPED_TRACE(p + 1);
            entries.push_back(entriesOf(pages[p], c.layout, QString::fromUtf8(c.lastHeading)));
            expectFootIsTheSumAbove(entries.back());
            for (const Entry& e : entries.back()) persons += e.totals ? 0 : 1;
            // Every page after the first starts with the foot of the page before.
            EXPECT_EQ(pages[p].contains(QStringLiteral("NAKLİ YEKÜN")), p > 0);
            if (p > 0) {
                ASSERT_TRUE(entries[p].front().totals);
                // The carried line must repeat the previous page's foot amount for amount.
                EXPECT_EQ(entries[p].front().amounts, entries[p - 1].back().amounts);
            }
            for (const char* s : {"Düzenleyen", "Muhasebe Yetkilisi", "Harcama Yetkilisi", "Sevgi Sayar"})
                EXPECT_TRUE(pages[p].contains(QString::fromUtf8(s))) << s;
        }
        // Counting persons over all pages catches a person dropped or repeated at a page break.
        EXPECT_EQ(persons, std::size_t(u.last - u.first + 1));
        // The unit's foot is the stored sums, and the sheet's totals.
        const QStringList fields = c.layout.first + c.layout.second;
        const QStringList& foot = entries.back().back().amounts;
        ASSERT_EQ(foot.size(), fields.size());
        for (qsizetype f = 0; f < fields.size(); ++f) {
            EXPECT_EQ(foot[f], printed(storedSum(fields[f], u))) << fields[f].toStdString();
            // The sheet's totals call the MAAS column "NET", so that field is renamed before
            // lookup.
            EXPECT_EQ(foot[f], printed(sheet.totals().amount(fields[f] == "MAAS" ? "NET" : fields[f]).toDouble()));
        }
    }

    // A person's line: the fee per count printed, and the count; a civil servant on the committee at half.
    const auto half = storedAmounts(6);
    ASSERT_EQ(half.at("OTRUCR"), 37'500);
    const QString committee = pdfText(dir_->filePath("sayfalar2.pdf"), 1, 1);
    // The person's line must hold OTURUM (1 + 6 % 4 = 3) followed by the fee 375,00; the fee text
    // is escaped because it contains regex characters.
    const QRegularExpression line((nameOf(6) + QStringLiteral(".*\\s%1\\s+%2\\s")
                                      .arg(half.at("OTURUM"))
                                      .arg(QRegularExpression::escape(amountText(37'500)))));
    EXPECT_TRUE(committee.contains(line)) << committee.toStdString();
}

// Month 11 has no rows for units 2 and 5, yet each sheet is one page with a zero foot.
TEST_F(SpecialSheets, AnEmptyMonthPrintsOnePageOfZeros) {
    for (const int unit : {2, 5}) {
        SCOPED_TRACE(unit);
        const StoredMonth month = read(unit, 11);
        const SpecialSheet sheet(month);
        EXPECT_EQ(sheet.detailCount(), 0);
        const QString pdf = write(sheet, QStringLiteral("bos%1.pdf").arg(unit));
        ASSERT_EQ(pdfPageCount(pdf), 1);
        const QString text = pdfText(pdf);
        const QStringList amounts = amountsIn(text);
        const Layout& layout = unit == 5 ? kDeputyLayout : kFeeLayout;
        // Only the foot prints amounts, one per summed column: 9 in the fee layout, 22 in the
        // deputy layout. There is no carried line and no person.
        EXPECT_EQ(amounts.size(), layout.first.size() + layout.second.size());
        for (const QString& a : amounts) EXPECT_EQ(a, QStringLiteral("0,00"));
        EXPECT_TRUE(text.contains(QStringLiteral("Düzenleyen")));
        EXPECT_FALSE(text.contains(QStringLiteral("NAKLİ YEKÜN")));
    }
}

TEST_F(SpecialSheets, OnlyASpecialUnitHasTheSheet) {
    const StoredMonth regular = read(kRegular);
    // Building the sheet must throw; reaching the next line means it did not.
    try {
        const SpecialSheet sheet(regular);
        ADD_FAILURE() << "a regular unit's sheet was made";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("DİKKAT! FEN İŞLERİ meclis, encümen ya da vekalet birimi değil; bu "
                                              "bordro yalnız bu birimler için yazdırılır."));
    }
}

// A stored row that does not add up is printed as stored and named.
TEST(SpecialSheetLines, ARowThatDoesNotAddUpIsNamed) {
    // Rows are built by hand, without a database. Row 0 balances: GELTOP 1135 = KAZ1 10 + OTRUCR
    // 375 × OTURUM 3, and MAAS 956,14 = 1135 − (170,25 + 8,61).
    StoredMonth month;
    month.unit = 2;
    month.unitKind = QStringLiteral("E");
    month.unitName = QStringLiteral("BELEDİYE ENCÜMENİ");
    auto columns = std::make_shared<RowColumns>();
    // Row 1 adds 1 to GELTOP and MAAS, so its gross no longer equals KAZ1 plus fee times count.
    for (const qint64 extra : {0, 1}) {
        Row row(columns);
        row.set("TUR", QStringLiteral("4"));
        row.set("ADSOY", QStringLiteral("Kişi %1").arg(extra));
        row.set("OTURUM", 3);
        const std::pair<const char*, double> amounts[] = {{"OTRUCR", 375.0},  {"KAZ1", 10.0},  {"GELTOP", 1135.0 + extra},
                                                          {"GELVER", 170.25}, {"DAMVER", 8.61}, {"KESTOP", 178.86},
                                                          {"MAAS", 956.14 + extra}};
        for (const auto& [f, v] : amounts) row.set(QLatin1String(f), v);
        month.persons.push_back(row);
    }
    const SpecialSheet sheet(month);
    ASSERT_EQ(sheet.unbalancedLines(), std::vector<qsizetype>{1});
    // The unbalanced row is printed with its stored gross, 1136, not a recomputed one.
    EXPECT_EQ(sheet.line(1).amount("GELTOP"), Currency::fromDouble(1136.0));
}

// TQRVEKBOR: one deputy's salary for 30 days at KATSAYI 0.1 and GOS 1500: the indicator amount 50,00.
TEST(DeputySalarySheetTest, PrintsTheDeputysSalaryAndItsTotals) {
    payroll::MemkanorRow legal;
    legal.KATSAYI = 0.1;
    legal.YOD = 0.03;
    legal.EYMG = 9000;
    legal.MYOI = 11;
    legal.MYOP = 9;
    legal.GSSI = 7.5;
    legal.GSSP = 5;
    const payroll::VerorRow tax = fourBracketTax();
    // The rates come from these legal parameters and a four-bracket tax; the deputy result must
    // give AYTUT 50,00 and a nonzero MYOI.
    const payroll::SpecialRates rates = payroll::specialRates(legal, tax, {}, {});
    payroll::SpecialCard card;
    card.PKAYNO = 7;
    card.BKOD = 5;
    card.OTURUM = 30;
    card.GOS = 1500;
    card.EGOS = 900;
    card.OHT = 40;
    card.EKOD = 20;
    card.YOP = 500;
    // GSSTUR '5' is the insured kind, the case in which MYOI must be nonzero.
    card.GSSTUR = '5';
    const payroll::SpecialResult r = payroll::specialOf(payroll::SpecialKind::deputy, card, rates, {}, {});
    ASSERT_EQ(r.AYTUT, Currency::fromDouble(50.0));
    ASSERT_FALSE(r.MYOI.isZero());

    DeputySalarySlip slip;
    slip.unitName = QStringLiteral("MEMUR VEKALETİ");
    slip.period = QStringLiteral("15 MART 2024");
    slip.ADSOY = QStringLiteral("Hüseyin Kaya");
    slip.days = 30;
    slip.result = r;
    // Signatories are filled as name and title pairs, with the seventh entry left empty.
    slip.signatories = {"Nur Yazan", "Şef", "Can Sayman", "Müdür", "Ece Veren", "Başkan Yrd.", {}};
    const DeputySalarySheet sheet(slip);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("vekbor.pdf");
    writePdf(sheet, pdf);
    ASSERT_EQ(pdfPageCount(pdf), 1);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("VEKALET\\s+BORDROSU"))));
    for (const char* s : {"BİRİMİ", ": MEMUR VEKALETİ", "AİT OLDUĞU AY", ": 15 MART 2024", "SAYFA NO :", "Sıra No",
                          "Adı Soyadı", "Gün", "Gösterge Tutarı", "Ek Gösterge Tutarı", "Özel Hizmet Tazminatı",
                          "Ek Tazminat", "Yan Ödeme Farkı", "Sigorta İşveren Payı", "Toplam", "Gelir Vergisi",
                          "Damga Vergisi", "Sigorta Primleri", "Kesinti Toplamı", "Net Tutar", "İmza", "Hüseyin Kaya",
                          "Düzenleyen", "Muhasebe Yetkilisi", "Harcama Yetkilisi", "Nur Yazan", "Can Sayman",
                          "Ece Veren"})
        EXPECT_TRUE(printedOn(text, sheet, QString::fromUtf8(s))) << s;
    // The line, then the foot with the same amounts; the line's gross and deductions are the sums
    // of the amounts printed before them.
    QStringList lines;
    // Only the person's line and the foot carry amounts, so exactly two such lines are expected.
    for (const QString& l : text.split('\n'))
        if (!amountsOn(l).isEmpty()) lines << l;
    ASSERT_EQ(lines.size(), 2);
    const QStringList line = amountsOn(lines[0]);
    EXPECT_EQ(amountsOn(lines[1]), line);
    EXPECT_TRUE(lines[0].contains(QRegularExpression(QStringLiteral("Hüseyin Kaya\\s+30\\s"))));
    // The twelve printed amounts in order. Gross at index 6 must equal the first six, deductions
    // at index 10 must equal indices 7 to 9, and net at index 11 must be gross less deductions.
    const Currency parts[] = {r.AYTUT, r.EGOSTUT, r.OZHIZTAZ, r.EKTAZ, r.YANOD, r.MYOI + r.GSSI,
                              r.GELTOP, r.GELVER, r.DAMVER, r.MYOI + r.GSSI + r.MYOP + r.GSSP, r.KESTOP, r.MAAS};
    ASSERT_EQ(line.size(), qsizetype(std::size(parts)));
    for (std::size_t i = 0; i < std::size(parts); ++i) EXPECT_EQ(line[qsizetype(i)], printed(parts[i].toDouble())) << i;
    EXPECT_EQ(line[0], QStringLiteral("50,00"));
    qint64 gross = 0;
    for (int i = 0; i < 6; ++i) gross += kurus(line[i]);
    EXPECT_EQ(kurus(line[6]), gross);
    EXPECT_EQ(kurus(line[10]), kurus(line[7]) + kurus(line[8]) + kurus(line[9]));
    EXPECT_EQ(kurus(line[11]), kurus(line[6]) - kurus(line[10]));
}

// The sample's special units computed and stored by the special payroll, then printed from the
// stored rows: every line adds up on the sheet, and each sheet's totals are the run's and the stored
// sums.
TEST(SpecialSheetsOfTheSample, StoredPayrollsPrintAndAddUp) {
    QTemporaryDir dir;
    const QString file = dir.filePath("ORNEK.GDB");
    data::createNewDatabase(file, {}, {QDate(2024, 7, 15), "sifre"});
    data::Database database(QStringLiteral("special-sheets-sample"));
    database.open(file, {});
    const QSqlDatabase db = database.db();
    // Fills the sample institution. For every special unit of the three modes, the test then
    // computes and stores month 7, reads it back and prints it.
    data::fillSampleInstitution(db, {QStringLiteral("2024"), 60, 20260101});
    const data::SpecialPeriod period{2024, QChar('2'), 7};
    int units = 0;
    for (const data::SpecialMode mode :
         {data::SpecialMode::feeUnits, data::SpecialMode::mayorDeputy, data::SpecialMode::deputy}) {
        for (const data::SpecialUnit& unit : data::loadSpecialUnits(db, mode)) {
            SCOPED_TRACE(unit.BIRIM.toStdString());
            ++units;
            const data::SpecialRun run = data::computeSpecial(db, period, unit, {});
            ASSERT_FALSE(run.lines.empty());
            // The store must write one row per computed line.
            ASSERT_EQ(data::storeSpecial(db, run, {}), int(run.lines.size()));
            // The run's own gross and net, summed line by line, are what the sheet's totals must
            // equal.
            Currency gross, net;
            for (const data::SpecialLine& l : run.lines) {
                gross += l.result.GELTOP;
                net += l.result.MAAS;
            }
            const StoredMonth month = readSpecialMonth(data::Session(db), 2024, 7, unit.BKOD);
            const SpecialSheet sheet(month);
            EXPECT_EQ(sheet.deputyForm(), unit.kind == payroll::SpecialKind::deputy);
            EXPECT_EQ(sheet.detailCount(), qsizetype(run.lines.size()));
            EXPECT_TRUE(sheet.unbalancedLines().empty());
            EXPECT_EQ(sheet.totals().amount("GELTOP"), gross);
            EXPECT_EQ(sheet.totals().amount("NET"), net);
            // The sample's insured deputy and its committee member with a garnishment.
            if (unit.kind == payroll::SpecialKind::deputy) {
                EXPECT_FALSE(sheet.totals().amount("MYOI").isZero());
            }
            if (unit.kind == payroll::SpecialKind::committee) {
                EXPECT_FALSE(sheet.totals().amount("ICRA").isZero());
            }
            // The payroll kind stored for the unit's kind selects the rows whose SQL sums are
            // compared with the sheet.
            const char TUR = payroll::payrollKindOf(unit.kind);
            for (const char* column : {"GELTOP", "GELVER", "DAMVER", "KESTOP", "MAAS", "ICRA", "KAZ1", "MYOI", "GSSP"}) {
                const double stored =
                    data::scalar(db, QStringLiteral("SELECT SUM(%1) FROM MEMMAAS WHERE YIL='2024' AND AY=7 AND BKOD=? "
                                                    "AND TUR=?")
                                         .arg(QLatin1String(column)),
                                 {unit.BKOD, QString(QChar::fromLatin1(TUR))})
                        .toDouble();
                EXPECT_EQ(sheet.totals().amount(QLatin1String(column == std::string_view("MAAS") ? "NET" : column)),
                          Currency::fromDouble(stored))
                    << column;
            }
            const QString pdf = dir.filePath(QStringLiteral("ornek-%1.pdf").arg(unit.BKOD));
            writePdf(sheet, pdf);
            const QString text = pdfText(pdf);
            EXPECT_TRUE(text.contains(printed(gross.toDouble())));
            EXPECT_TRUE(text.contains(printed(net.toDouble())));
            EXPECT_TRUE(text.contains(unit.BIRIM));
        }
    }
    // Over the three modes the sample has four special units.
    EXPECT_EQ(units, 4);
    database.close();
}

// Units 1 and 5 print through the command line, and stdout names the sheet and the person count.
// The refusals below must exit with their code and leave no PDF.
TEST_F(SpecialSheets, PrintCommandWritesTheUnitsSheetOrSaysWhyNot) {
    struct Case {
        int unit;
        const char* says;
    };
    for (const Case& c : {Case{1, "Meclis Oturum Ücretleri Bordrosu yazıldı"}, Case{5, "Memur Vekalet Ücreti yazıldı"}}) {
        SCOPED_TRACE(c.unit);
        const UnitCase& u = kUnits[c.unit - 1];
        const QString pdf = dir_->filePath(QStringLiteral("cli-%1.pdf").arg(c.unit));
        const PrintOutcome o = runPrint({"--report", "special", "--unit", QString::number(c.unit), "--year", "2024",
                                    "--month", "3", "--pdf", pdf, "--db", file_});
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        EXPECT_EQ(o.err, "");
        EXPECT_TRUE(o.out.contains(QString::fromUtf8(c.says))) << o.out.toStdString();
        EXPECT_TRUE(o.out.contains(QStringLiteral("%1 kişi").arg(u.last - u.first + 1))) << o.out.toStdString();
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(printed(storedSum("GELTOP", u))));
        EXPECT_TRUE(text.contains(printed(storedSum("MAAS", u))));
    }
    const QString none = dir_->filePath("yok.pdf");
    struct Refusal {
        QStringList args;
        int exitCode;
        const char* says;
    };
    // A regular unit, a month without stored rows and an unknown unit are runtime failures (exit
    // 1). A missing --unit is a usage error (exit 2).
    const Refusal refusals[] = {
        {{"--unit", "6", "--month", "3"}, 1, "FEN İŞLERİ meclis, encümen ya da vekalet birimi değil"},
        {{"--unit", "2", "--month", "11"}, 1,
         "KASIM 2024 için BELEDİYE ENCÜMENİ biriminin kayıtlı bordrosu yok; önce bordro hesaplanıp kaydedilmelidir"},
        {{"--unit", "99", "--month", "3"}, 1, "99 kodlu birim yok"},
        {{"--month", "3"}, 2, "--report special bir birim ister: --unit BKOD."},
    };
    for (const Refusal& r : refusals) {
        const PrintOutcome o = runPrint(QStringList{"--report", "special", "--year", "2024", "--pdf", none, "--db", file_} + r.args);
        EXPECT_EQ(o.exitCode, r.exitCode) << r.says;
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(r.says))) << o.err.toStdString();
        // No refusal may create the PDF; the same path is checked after every case.
        EXPECT_FALSE(QFileInfo::exists(none));
    }
}

}  // namespace
}  // namespace bordro::reports
