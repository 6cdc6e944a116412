// The difference sheets TQRFARKBOR (kind '2') and TQRFARKBOR1 (kind '8') from stored rows: the
// PDF read back with pdftotext; every total at the foot of a page equals the sum of the lines
// printed above it on that page (the carried line and the persons), the foot of a unit's last page
// equals the stored sums (SUM over MEMMAAS), and the units' lines of a sheet of all units add up to
// the grand total. The command line writes the same sheets.
#include "fixture.h"

#include "core/currency.h"
#include "data/schema.h"
#include "data/sql.h"
#include "reports/differencesheet.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

namespace bordro::reports {
namespace {

using namespace bordro::testing;
using payroll::DifferenceForm;

// Year of every stored row in the suite; storedSum writes '2025' into its SQL literally, so a
// change here must be made there as well.
constexpr int kYear = 2025;
// January, the month both sheets are read for; the rate cases show that January's difference is
// taken against the second half of the year before.
constexpr int kMonth = 1;
// Only ZABITA's persons 25..27 have rows in this month, all of kind '2', and person 26's GELTOP is
// stored 100 kuruş above the sum of its parts.
constexpr int kBrokenMonth = 2;  // one stored row whose gross is not the sum of its parts
constexpr int kFen = 1;          // 24 persons: two pages
constexpr int kZabita = 2;       // 3 persons
// Unit 3 is given MTUR 'M' in BIRIM, and storedSum's all-units filter keeps only MTUR 'N', so
// person 28 drops out of every all-units total.
constexpr int kMeclis = 3;       // a council unit: never on a sheet of all units
// Person 5 is the one stored with DURUM 'A' in MEMBORBIL and the only one whose ACIKKES is not
// zero.
constexpr int kSuspended = 5;    // DURUM 'A': safekeeping
constexpr int kPersons = 28;     // 1..24 FEN İŞLERİ, 25..27 ZABITA, 28 MECLİS

// Maps a person number to its unit by range: for example 24 gives kFen, 25 gives kZabita and 28
// gives kMeclis.
int unitOf(int p) { return p <= 24 ? kFen : p <= 27 ? kZabita : kMeclis; }

// A stored row as the engine leaves it: amounts in kuruş, the gross, deductions and pay adding up.
std::map<QString, qint64> storedAmounts(int p, char kind) {
    // Amounts are kept as whole kuruş so that sums in the test are exact; insertRow divides them
    // by 100 only when storing.
    std::map<QString, qint64> a;
    // Inflation rows ('8') are tripled so that a sheet that picked up the wrong kind would show
    // different totals.
    const qint64 scale = kind == '8' ? 3 : 1;
    a["AYTUT"] = scale * (41'000 + p * 123);
    // EGOSTUT is only set for every fourth person, so the AYTUT+EGOSTUT column mixes zero and
    // non-zero parts.
    a["EGOSTUT"] = p % 4 == 0 ? scale * 2'150 : 0;
    a["TABAY"] = scale * (9'000 + p * 7);
    a["KIDAY"] = scale * (1'200 + p * 11);
    a["YANOD"] = scale * (5'300 + p * 13);
    a["OZHIZTAZ"] = scale * (20'000 + p * 29);
    a["EKODTUT"] = scale * (7'700 + p * 3);
    a["AILEYRD"] = p % 2 == 0 ? scale * 2'345 : 0;
    a["COCYRD"] = p % 3 == 0 ? scale * 1'111 : 0;
    // Persons whose number is a multiple of 3 pay MYO/GSS shares instead of pension deductions;
    // each of the two groups leaves the other's four columns at zero.
    const bool pension = p % 3 != 0;  // GSSTUR 'E'; the others '5'
    a["EMKESD"] = pension ? scale * (3'000 + p * 5) : 0;
    a["EMKESM"] = pension ? scale * (2'400 + p * 4) : 0;
    a["MYOI"] = pension ? 0 : scale * (1'100 + p);
    a["GSSI"] = pension ? 0 : scale * (750 + p);
    a["MYOP"] = pension ? 0 : scale * (900 + p);
    a["GSSP"] = pension ? 0 : scale * (500 + p);
    // Only inflation rows of pension persons get this 12 % share, truncated by integer division:
    // for p=1, EMKESD 3·3005=9015 and TABAY 3·9007=27021 give 12·36036/100 = 4324 kuruş.
    a["DVVIADE"] = kind == '8' && pension ? 12 * (a["EMKESD"] + a["TABAY"]) / 100 : 0;
    a["VIADE"] = 0;
    a["GELVER"] = scale * (6'000 + p * 17);
    a["DAMVER"] = scale * (480 + p);
    // EMKESD, MYOI, GSSI and DVVIADE are added here and again to KESTOP below, so they cancel out
    // of the net pay.
    a["GELTOP"] = a["AYTUT"] + a["EGOSTUT"] + a["TABAY"] + a["KIDAY"] + a["YANOD"] + a["AILEYRD"] + a["COCYRD"] +
                  a["OZHIZTAZ"] + a["EKODTUT"] + a["EMKESD"] + a["MYOI"] + a["GSSI"] + a["DVVIADE"];
    a["KESTOP"] = a["GELVER"] + a["DAMVER"] + a["EMKESD"] + a["EMKESM"] + a["MYOI"] + a["MYOP"] + a["GSSI"] +
                  a["GSSP"] + a["DVVIADE"];
    // Net before interest; it is the base for PEKFARK and, with it, for MAAS.
    const qint64 net = a["GELTOP"] - a["KESTOP"];
    // Rounded half up by adding 50 before the integer division: a net of 1000 kuruş gives
    // (5000+50)/100 = 50 kuruş; kind '2' rows get no interest.
    a["PEKFARK"] = kind == '8' ? (net * 5 + 50) / 100 : 0;  // 5 % late-payment interest
    a["MAAS"] = net + a["PEKFARK"];
    // Safekeeping is a third of the pay less family and child allowances; for p=5 both allowances
    // are zero (5 is odd and not a multiple of 3), so it is MAAS/3.
    a["ACIKKES"] = p == kSuspended ? (a["MAAS"] - a["AILEYRD"] - a["COCYRD"]) / 3 : 0;
    // The card's other compensation, carried by the inflation row but not paid by it.
    a["DIGTAZ"] = kind == '8' ? 55'555 : 0;
    // These columns appear in the layouts' expressions, so they are stored explicitly as zero for
    // every row.
    for (const char* zero : {"COCYRD1", "FAZMES", "LOJTAZ", "EKTAZ", "DILTAZ"}) a[zero] = 0;
    return a;
}

// Ten first names and seven surnames combined by (p-1) modulo each, giving distinct full names for
// the 28 persons.
const char* const kNames[] = {"Ayşe", "Mehmet", "Gül", "İsmail", "Fatma", "Ümit", "Hüseyin", "Zeynep", "Emine", "Ali"};
const char* const kSurnames[] = {"Yılmaz", "Öztürk", "Şahin", "Çelik", "Aydın", "Doğan", "Kaya"};

// For example p=26 takes kNames[5] and kSurnames[4]; the print command test looks for that name in
// its warning about the unbalanced row.
QString nameOf(int p) {
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(kNames[(p - 1) % 10]), QString::fromUtf8(kSurnames[(p - 1) % 7]));
}

// Writes one MEMMAAS row with the amounts and one MEMARSIV row with the card data; extraGross is
// added to GELTOP alone, which is how the unbalanced row is made.
void insertRow(const QSqlDatabase& db, int p, int month, char kind, qint64 extraGross = 0) {
    QStringList columns{"PKAYNO", "BKOD", "PKOD", "YIL", "AY", "TUR", "VEROR"};
    // VEROR and the key columns come first, then one column per entry of storedAmounts.
    QVariantList values{p, unitOf(p), p, QString::number(kYear), month, QString(QChar::fromLatin1(kind)), 0.15};
    for (const auto& [column, kurus] : storedAmounts(p, kind)) {
        columns << column;
        // Kuruş become lira here; the 100 kuruş of extraGross make GELTOP one lira higher than its
        // parts.
        values << double(kurus + (column == QLatin1String("GELTOP") ? extraGross : 0)) / 100.0;
    }
    // One placeholder per column; columns and values are appended in the same map order, so they
    // stay paired whatever that order is.
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i) marks << "?";
    data::execSql(db, "INSERT INTO MEMMAAS (" + columns.join(',') + ") VALUES (" + marks.join(',') + ")", values);
    // UKOD alternates between title 1 and 2 (odd persons get 2, so person 1 prints as "Zabıta
    // Memuru"), and GOS 1100+p gives the "1101" the first test looks for.
    data::execSql(db,
                  "INSERT INTO MEMARSIV (PKAYNO,BKOD,PKOD,UKOD,YIL,AY,TUR,MHAL,ESI,COC1,COC2,KIDEM,DER,KAD,GOS,EGOS,"
                  "MDER,MKAD,MGOS,MEGOS,YOP,OHT) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                  {p, unitOf(p), p, 1 + p % 2, QString::number(kYear), month, QString(QChar::fromLatin1(kind)), "1", "2",
                   p % 3, 0, 10 + p % 20, 3, 2, 1100 + p, p % 4 == 0 ? 600 : 0, 3, 2, 1100 + p, 0, 300, 40});
}

// One database for the suite: the stored difference and inflation difference rows of January 2025
// in two regular units and a council unit, a monthly row of the same month (never on these
// sheets), and February's difference rows with one row that does not add up.
class DifferenceSheets : public ::testing::Test {
protected:
    // Runs once for the whole suite, so every test shares these rows; none of the tests writes to
    // the database, and their expectations rely on that.
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        file_ = dir_->filePath("FARK.GDB");
        // A fresh database file in the suite's temporary directory, so nothing outside the test is
        // read.
        data::createNewDatabase(file_, {}, {QDate(kYear, 1, 20), "sifre"});
        // A connection of its own name, so it does not clash with other connections the process
        // opens.
        database_ = new data::Database(QStringLiteral("difference-sheets"));
        database_->open(file_, {});
        const QSqlDatabase db = database_->db();
        // All setup rows go in one transaction, committed at the end of the function.
        data::Transaction t(db);
        // MBKOD=2 makes ZABITA the institution's unit, whose signatories sign the summary page of
        // a sheet of all units.
        data::execSql(db, "UPDATE PTANIM SET KURUM='ÖRNEK BELEDİYESİ', CYIL='2025', MBKOD=2");
        // The new database's rows of these tables are removed, so units, titles, rates and tax
        // rows are only the ones inserted below.
        for (const char* table : {"BIRIM", "UNTAN", "MEMKANOR", "VEROR"})
            data::execSql(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // Unit 1 carries its three signatories with their titles; the first test expects every one
        // of these names on both of its pages.
        data::execSql(db,
                      "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF,TAS,TUN,SAS,SUN,IAS,IUN) VALUES "
                      "(1,'FEN İŞLERİ','M','N','A','Deniz Hazırlar','Memur','Sevgi Sayar','Muhasebe Md.',"
                      "'Kemal Harcar','Başkan Yrd.')");
        data::execSql(db,
                      "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF,TAS,TUN,SAS,SUN,IAS,IUN) VALUES "
                      "(2,'ZABITA','M','N','A','Nur Yazan','Şef','Can Sayman','Müdür','Ece Veren','Müdür V.')");
        // The council unit has no signatories and MTUR 'M', which keeps it off every sheet of all
        // units.
        data::execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (3,'MECLİS','M','M','A')");
        data::execSql(db, "INSERT INTO UNTAN (UKOD,UNVAN) VALUES (1,'Tekniker')");
        data::execSql(db, "INSERT INTO UNTAN (UKOD,UNVAN) VALUES (2,'Zabıta Memuru')");
        // One MEMKANOR row: its key, year and half (DON), and the coefficient, YOD and TAK the
        // rate differences are taken from.
        struct Rates {
            int kayno;
            const char *year, *half;
            double K, YOD, TAK;
        };
        // The rate cases show which rows are paired: January's difference is row 1 less row 2
        // (0.4-0.354507=0.045493), July's is row 4 less row 1, and the inflation form subtracts
        // the year's row '3' from the current half.
        for (const Rates& r : {Rates{1, "2025", "1", 0.4, 0.0125, 45.5}, Rates{2, "2024", "2", 0.354507, 0.011243, 39.568},
                               Rates{3, "2025", "3", 0.39, 0.012, 44.0}, Rates{4, "2025", "2", 0.45, 0.014, 50.0}})
            data::execSql(db,
                          "INSERT INTO MEMKANOR (KAYNO,YIL,DON,KATSAYI,YOD,KAK,TAK,EYMG,AYRDP,CYRDP1,CYRDP2) VALUES "
                          "(?,?,?,?,?,20,?,8000,1500,500,250)",
                          {r.kayno, r.year, r.half, r.K, r.YOD, r.TAK});
        // Each person gets an identity row, a card and one stored row of each difference kind for
        // January.
        for (int p = 1; p <= kPersons; ++p) {
            const QStringList name = nameOf(p).split(' ');
            // The identity number is zero-padded to four digits after "2000000", so p=1 gives
            // "20000000001"; the pension number "E-2001" of p=1 is printed on the inflation sheet.
            data::execSql(db, "INSERT INTO SICIL (PKAYNO,TUR,TCKNO,EMSNO,ADI,SOYADI) VALUES (?,'M',?,?,?,?)",
                          {p, QStringLiteral("2000000%1").arg(p, 4, 10, QLatin1Char('0')),
                           QStringLiteral("E-%1").arg(2000 + p), name[0], name[1]});
            // Only person 5 is marked 'A'; all others are 'E'.
            data::execSql(db, "INSERT INTO MEMBORBIL (PKAYNO,BKOD,PKOD,PERTUR,DURUM) VALUES (?,?,?,'M',?)",
                          {p, unitOf(p), p, p == kSuspended ? "A" : "E"});
            insertRow(db, p, kMonth, '2');
            insertRow(db, p, kMonth, '8');
        }
        // A monthly row of the same month and person, there so that the sheets' kind filter is
        // exercised.
        insertRow(db, 1, kMonth, '1');  // the monthly payroll of the month
        // February's rows are only ZABITA's, and only person 26 is given the extra 100 kuruş.
        for (int p = 25; p <= 27; ++p) insertRow(db, p, kBrokenMonth, '2', p == 26 ? 100 : 0);
        t.commit();
    }
    // The connection is closed before the Database object and the directory holding the file are
    // deleted.
    static void TearDownTestSuite() {
        database_->close();
        delete database_;
        delete dir_;
    }

    // storedKindOf picks the stored TUR of the form; an empty unit means all units.
    static StoredMonth read(DifferenceForm form, std::optional<int> unit, int month = kMonth) {
        return readStoredMonth(data::Session(database_->db()), kYear, month, unit, storedKindOf(form));
    }
    // The PDF goes into the suite directory under the given name, so tests must use distinct names
    // to keep each other's files.
    static QString write(const Report& report, const QString& name) {
        const QString pdf = dir_->filePath(name);
        writePdf(report, pdf);
        return pdf;
    }
    // The expression is pasted into the SQL, so it may be a column or an arithmetic of columns
    // such as MAAS-ACIKKES; unit 0 means all regular units, which excludes the council unit.
    static double storedSum(char kind, const QString& expression, int unit) {
        QString sql = "SELECT SUM(" + expression + ") FROM MEMMAAS WHERE YIL='2025' AND AY=? AND TUR=?";
        QVariantList binds{kMonth, QString(QChar::fromLatin1(kind))};
        if (unit != 0) {
            sql += " AND BKOD=?";
            binds << unit;
        } else {
            sql += " AND BKOD IN (SELECT BKOD FROM BIRIM WHERE TUR='M' AND MTUR='N')";
        }
        // The month is always kMonth, so this sum cannot be used for February's rows.
        return data::scalar(database_->db(), sql, binds).toDouble();
    }

    static QTemporaryDir* dir_;
    static QString file_;
    static data::Database* database_;
};
QTemporaryDir* DifferenceSheets::dir_ = nullptr;
QString DifferenceSheets::file_;
data::Database* DifferenceSheets::database_ = nullptr;

// What each printed line of an entry holds, left to right, as stored columns.
struct Layout {
    // The stored column, or sum of columns, behind each amount of an entry's first and second
    // printed line, left to right.
    QStringList first, second;
};
// Fourteen amounts on the first line and nine on the second; EMKESD, MYOI and GSSI appear twice,
// once among the earnings and once among the deductions.
const Layout kDifferenceLayout{
    {"AYTUT+EGOSTUT", "KIDAY", "OZHIZTAZ", "AILEYRD+COCYRD+COCYRD1", "MYOI", "EMKESD", "GELTOP", "GELVER", "EMKESM",
     "MYOI", "MYOP", "KESTOP", "MAAS", "MAAS-ACIKKES"},
    {"TABAY", "YANOD", "EKODTUT", "GSSI", "DAMVER", "EMKESD", "GSSI", "GSSP", "ACIKKES"}};
// Sixteen and eleven amounts; DVVIADE appears both in the gross and in the deductions, and PEKFARK
// sits just before the net pay.
const Layout kInflationLayout{
    {"AYTUT+EGOSTUT", "TABAY", "YANOD", "OZHIZTAZ", "LOJTAZ+EKTAZ+DILTAZ", "DVVIADE", "MYOI", "GELTOP", "GELVER",
     "EMKESM", "DVVIADE", "MYOI", "MYOP", "KESTOP", "PEKFARK", "MAAS-ACIKKES"},
    {"AILEYRD+COCYRD+COCYRD1", "KIDAY", "FAZMES", "EKODTUT", "EMKESD", "GSSI", "DAMVER", "EMKESD", "GSSI", "GSSP",
     "ACIKKES"}};

// The entries of a page with amounts, each its two lines' amounts: below the column headings, the
// carried line (if any), the persons' (or units') entries and, last, the foot of the page.
struct PageEntries {
    // The page text is kept so that tests can search it alongside the parsed entries.
    QString text;
    std::vector<std::pair<QStringList, QStringList>> entries;
};
// Lines above the last column heading are skipped; after it, every line with amounts is paired
// with the next one, the first of a pair checked against layout.first and the second against
// layout.second.
PageEntries entriesOf(const QString& page, const Layout& layout, const QString& lastHeading) {
    PageEntries result{page, {}};
    const QStringList lines = page.split('\n');
    qsizetype i = 0;
    while (i < lines.size() && !lines[i].contains(lastHeading)) ++i;
    QStringList pending;
    for (++i; i < lines.size(); ++i) {
        const QStringList amounts = amountsOn(lines[i]);
        // Lines without amounts, such as names, titles and signatures, do not break the pairing.
        if (amounts.isEmpty()) continue;
        if (pending.isEmpty()) {
            EXPECT_EQ(amounts.size(), layout.first.size()) << lines[i].toStdString();
            pending = amounts;
        } else {
            EXPECT_EQ(amounts.size(), layout.second.size()) << lines[i].toStdString();
            result.entries.emplace_back(pending, amounts);
            pending.clear();
        }
    }
    // An odd number of amount lines leaves half an entry, which means the page was laid out or
    // read differently than the layout expects.
    EXPECT_TRUE(pending.isEmpty());
    return result;
}

// The foot of the page (its last entry) is the sum of the entries above it, column by column.
void expectFootIsTheSumAbove(const PageEntries& page) {
    // At least one entry besides the foot is needed, so an empty page fails here rather than
    // passing trivially.
    ASSERT_GE(page.entries.size(), 2u);
    const auto& foot = page.entries.back();
    for (int line = 0; line < 2; ++line) {
        const QStringList& footLine = line == 0 ? foot.first : foot.second;
        for (qsizetype c = 0; c < footLine.size(); ++c) {
            qint64 sum = 0;
            // e+1 stops before the last entry, which is the foot itself; a carried line, being an
            // entry, is counted in the sum.
            for (std::size_t e = 0; e + 1 < page.entries.size(); ++e) {
                const QStringList& l = line == 0 ? page.entries[e].first : page.entries[e].second;
                // QStringList::value returns an empty string for a column a shorter line lacks,
                // instead of reading out of range.
                sum += kurus(l.value(c));
            }
            EXPECT_EQ(kurus(footLine[c]), sum) << "line " << line + 1 << " column " << c + 1;
        }
    }
}

// Turns kuruş into the text the sheet prints, so expected amounts are formatted the same way as
// the PDF's.
QString amountText(qint64 kurusAmount) { return printed(double(kurusAmount) / 100.0); }

TEST_F(DifferenceSheets, DifferenceSheetOfAUnitCarriesItsPageTotalsToTheStoredSums) {
    const StoredMonth month = read(DifferenceForm::difference, kFen);
    // Only the kind '2' rows of unit 1 are read: the monthly row of person 1 and all inflation
    // rows stay out.
    ASSERT_EQ(month.persons.size(), 24u);  // not the monthly row, not the inflation rows
    const DifferenceSheet sheet(month, DifferenceForm::difference,
                                readRateDifferences(data::Session(database_->db()), DifferenceForm::difference, kYear, kMonth));
    EXPECT_TRUE(sheet.unbalancedLines().empty());
    const QString pdf = write(sheet, "fark.pdf");
    // Twenty-four persons do not fit on one page; the second page is needed for the test of the
    // carried total.
    ASSERT_EQ(pdfPageCount(pdf), 2);
    const QString all = pdfText(pdf);
    for (const char* s : {"MEMUR MAAŞ FARK BORDROSU", "KURUMU", ": FEN İŞLERİ", "AİT OLDUĞU AY", ": 15 OCAK 2025",
                          "0,0454930", "5,932", "0,0012570", "Sıra No", "Adı,Soyadı", "Görev Ünvanı", "Der. Kad.",
                          "Gösterge", "Kıd. Yılı", "Aylık Tutar", "Taban Aylığı", "Kıdem Aylığı", "Yan Ödeme",
                          "Özel Hiz. Tazminatı", "Ek Ödeme", "Aile Çocuk Yardımı", "MYO%11", "GSS%7.5", "Em.Kes.(D)",
                          "Tahakkuk Toplamı", "Gelir Vergisi", "Damga Vergisi", "Em.Kes. (Çalışan)",
                          "Em.Kes. (İşveren)", "MYO%9", "GSS%5", "Kesinti Toplamı", "Maaş Toplamı", "Emanete Alınan",
                          "Net Ele Geçen", "İmza", "Tekniker", "1101", "24 ", "Ayşe Yılmaz"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(s))) << s;
    // Person 25 belongs to ZABITA, so its name would show that the unit filter failed.
    EXPECT_FALSE(all.contains(nameOf(25)));  // ZABITA's
    EXPECT_EQ(all.count(QStringLiteral("SAYFA NO :")), 2);

    const QStringList pages = all.split('\f');
    const PageEntries first = entriesOf(pages[0], kDifferenceLayout, QStringLiteral("Damga Vergisi"));
    const PageEntries second = entriesOf(pages[1], kDifferenceLayout, QStringLiteral("Damga Vergisi"));
    // 24 persons plus a foot on each page plus the carried line at the top of page two make 27
    // entries.
    ASSERT_EQ(first.entries.size() + second.entries.size(), 24u + 3u);  // persons, two feet, one carried line
    expectFootIsTheSumAbove(first);
    expectFootIsTheSumAbove(second);
    // The second page starts with the first page's foot.
    EXPECT_TRUE(pages[1].contains(QStringLiteral("NAKLİ YEKÜN")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("NAKLİ YEKÜN")));
    // The carried line must repeat the first page's foot exactly, amount for amount.
    EXPECT_EQ(second.entries.front(), first.entries.back());
    // Both pages are signed by the unit's signatories under their totals.
    for (const QString& page : {pages[0], pages[1]}) {
        // Whitespace is allowed between the letters because the heading's letters may come back
        // from pdftotext spaced out.
        EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("T\\s*O\\s*P\\s*L\\s*A\\s*M\\s*L\\s*A\\s*R"))));
        for (const char* s : {"Düzenleyen", "Muhasebe Yetkilisi", "Harcama Yetkilisi", "Deniz Hazırlar", "Memur",
                              "Sevgi Sayar", "Muhasebe Md.", "Kemal Harcar", "Başkan Yrd."})
            EXPECT_TRUE(page.contains(QString::fromUtf8(s))) << s;
    }
    // The unit's foot is the stored sums and the sheet's totals.
    const auto& foot = second.entries.back();
    // Each foot amount is compared with SUM of the layout expression over the unit's stored rows,
    // so both lines of the foot are checked column by column.
    for (qsizetype c = 0; c < kDifferenceLayout.first.size(); ++c)
        EXPECT_EQ(foot.first[c], printed(storedSum('2', kDifferenceLayout.first[c], kFen))) << kDifferenceLayout.first[c].toStdString();
    for (qsizetype c = 0; c < kDifferenceLayout.second.size(); ++c)
        EXPECT_EQ(foot.second[c], printed(storedSum('2', kDifferenceLayout.second[c], kFen))) << kDifferenceLayout.second[c].toStdString();
    // The sheet's own totals agree with the database as well as with the printed foot.
    EXPECT_EQ(sheet.totals().amount("GELTOP"), Currency::fromDouble(storedSum('2', "GELTOP", kFen)));

    // The suspended person: the safekeeping and the net paid, the pay less the safekeeping.
    const auto amounts = storedAmounts(kSuspended, '2');
    // The check below would prove nothing if the safekeeping were zero.
    ASSERT_GT(amounts.at("ACIKKES"), 0);
    // The first page has no carried line, so entry p-1 is person p as long as persons are printed
    // in PKAYNO order.
    const auto& suspended = first.entries[kSuspended - 1];
    EXPECT_EQ(suspended.second.last(), amountText(amounts.at("ACIKKES")));
    // Index 12 of the first line is MAAS in kDifferenceLayout, the last is MAAS-ACIKKES, and the
    // second line ends with ACIKKES.
    EXPECT_EQ(suspended.first[12], amountText(amounts.at("MAAS")));
    EXPECT_EQ(suspended.first.last(), amountText(amounts.at("MAAS") - amounts.at("ACIKKES")));
}

TEST_F(DifferenceSheets, InflationSheetOfAllUnitsSignsEachUnitAndAddsTheUnitsUp) {
    const StoredMonth month = read(DifferenceForm::inflation, std::nullopt);
    // Persons 1..27 only: the council person 28 is not read for a sheet of all units.
    ASSERT_EQ(month.persons.size(), 27u);  // the council's row is not on a sheet of all units
    const DifferenceSheet sheet(month, DifferenceForm::inflation,
                                readRateDifferences(data::Session(database_->db()), DifferenceForm::inflation, kYear, kMonth));
    EXPECT_TRUE(sheet.unbalancedLines().empty());
    const QString pdf = write(sheet, "enflasyon.pdf");
    // FEN İŞLERİ on two pages, ZABITA on one, the units' lines on the last.
    ASSERT_EQ(pdfPageCount(pdf), 4);
    const QString all = pdfText(pdf);
    // The header rates are row 1 less the year's row '3': 0.4-0.39 = 0,0100000, 45.5-44 = 1,5 and
    // 0.0125-0.012 = 0,0005000.
    for (const char* s : {"MEMUR MAAŞ FARK BORDROSU", ": ÖRNEK BELEDİYESİ", ": OCAK 2025", "0,0100000", "1,5",
                          "0,0005000", "Adı ve Soyadı", "D/K", "Gös+Ek", "Aylık Tut.",
                          "Aile+Çocuk", "Taban A.", "Kıdem A.", "Yan Öd.", "Faz.Mes", "Öz.Hiz.T.", "Taz.Top.",
                          "Em.Kes.(D)", "GSS%12", "MYO%11", "GSS%7.5", "MYO%9", "GSS%5", "GELİR TOPLAMI", "G.Ver.",
                          "D.Ver.", "Em.Kes(M)", "Em.Kes(D)", "Kesinti T.", "Geç Öd.Faizi", "NET MAAŞ", "İmza"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(s))) << s;
    // pdftotext reads the spaces around the dash as one.
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("Görevi\\s+-\\s+Em.Sicil No"))));
    // Person 1 holds title 2 and pension number E-2001, so its line shows the pair the heading
    // describes.
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("Zabıta Memuru\\s+-\\s+E-2001"))));
    // The council person's name must appear on no page.
    EXPECT_FALSE(all.contains(nameOf(28)));
    const QStringList pages = all.split('\f');
    const QString lastHeading = QStringLiteral("D.Ver.");
    std::vector<PageEntries> entries;
    // Every page, the summary page included, must have a foot equal to the sum of the entries
    // above it.
    for (int p = 0; p < 4; ++p) {
        entries.push_back(entriesOf(pages[p], kInflationLayout, lastHeading));
        expectFootIsTheSumAbove(entries.back());
    }
    struct PageCase {
        int page;
        const char* unitLine;
        QStringList signatories, others;
    };
    // Each unit's pages carry only that unit's signatories; the summary page is signed by ZABITA's
    // because PTANIM.MBKOD is 2.
    const PageCase cases[] = {
        {0, ": FEN İŞLERİ", {"Deniz Hazırlar", "Sevgi Sayar", "Kemal Harcar"}, {"Nur Yazan"}},
        {1, ": FEN İŞLERİ", {"Deniz Hazırlar", "Sevgi Sayar", "Kemal Harcar"}, {"Nur Yazan"}},
        {2, ": ZABITA", {"Nur Yazan", "Can Sayman", "Ece Veren", "Müdür V."}, {"Deniz Hazırlar"}},
        // The whole sheet is signed by the institution's unit (PTANIM.MBKOD).
        {3, ": TÜMÜ", {"Nur Yazan", "Can Sayman", "Ece Veren"}, {"Deniz Hazırlar"}},
    };
    for (const PageCase& part : cases) {
        SCOPED_TRACE(part.page);
        const QString& page = pages[part.page];
        EXPECT_TRUE(page.contains(QString::fromUtf8(part.unitLine)));
        for (const QString& s : part.signatories) EXPECT_TRUE(page.contains(s)) << s.toStdString();
        for (const QString& s : part.others) EXPECT_FALSE(page.contains(s)) << s.toStdString();
    }
    EXPECT_TRUE(pages[1].contains(QStringLiteral("NAKLİ YEKÜN")));
    EXPECT_EQ(entries[1].entries.front(), entries[0].entries.back());
    // ZABITA's page has no carried line, because its unit's totals start from zero.
    EXPECT_FALSE(pages[2].contains(QStringLiteral("NAKLİ YEKÜN")));  // a unit starts afresh
    // The summary page's grand-total heading, again allowing spaces between letters.
    EXPECT_TRUE(pages[3].contains(QRegularExpression(QStringLiteral("G\\s*E\\s*N\\s*E\\s*L\\s+T\\s*O\\s*P\\s*L\\s*A\\s*M"))));

    // Each unit's foot, each unit's line and the grand total are the stored sums.
    auto expectStored = [](const std::pair<QStringList, QStringList>& entry, int unit) {
        for (qsizetype c = 0; c < kInflationLayout.first.size(); ++c)
            EXPECT_EQ(entry.first[c], printed(storedSum('8', kInflationLayout.first[c], unit)))
                << kInflationLayout.first[c].toStdString() << " unit " << unit;
        for (qsizetype c = 0; c < kInflationLayout.second.size(); ++c)
            EXPECT_EQ(entry.second[c], printed(storedSum('8', kInflationLayout.second[c], unit)))
                << kInflationLayout.second[c].toStdString() << " unit " << unit;
    };
    expectStored(entries[1].entries.back(), kFen);
    expectStored(entries[2].entries.back(), kZabita);
    // The summary page holds one line per regular unit and the grand total, nothing for the
    // council unit.
    ASSERT_EQ(entries[3].entries.size(), 3u);  // FEN İŞLERİ, ZABITA, the grand total
    expectStored(entries[3].entries[0], kFen);
    expectStored(entries[3].entries[1], kZabita);
    // The grand total is the sum over every regular unit, which the foot check above also ties to
    // the two unit lines.
    expectStored(entries[3].entries[2], 0);

    // The inflation form's pay: the gross less the deductions plus the interest is the pay, the
    // safekeeping of the suspended person comes off it; the card's compensation it carries is not
    // printed as paid.
    const auto& grand = entries[3].entries[2];
    // Indices into kInflationLayout: GELTOP (7) less KESTOP (13) plus PEKFARK (14) less ACIKKES
    // (second line, 10) must equal MAAS-ACIKKES (15).
    EXPECT_EQ(kurus(grand.first[7]) - kurus(grand.first[13]) + kurus(grand.first[14]) - kurus(grand.second[10]),
              kurus(grand.first[15]));
    // Interest is non-zero here, so the identity above really includes it.
    EXPECT_NE(grand.first[14], QStringLiteral("0,00"));
    EXPECT_NE(grand.first[5], QStringLiteral("0,00"));  // the 12 % health share, in the gross ...
    EXPECT_EQ(grand.first[10], grand.first[5]);          // ... and in the deductions
    // The other-compensation column stays zero although each inflation row stores DIGTAZ 55.555
    // kuruş.
    EXPECT_EQ(grand.first[4], QStringLiteral("0,00"));
    // The sheet's net total is the stored pay less safekeeping over all regular units.
    EXPECT_EQ(sheet.totals().amount("NET"), Currency::fromDouble(storedSum('8', "MAAS-ACIKKES", 0)));
}

TEST_F(DifferenceSheets, ARowThatDoesNotAddUpIsNamedAndPrintedAsStored) {
    // February's ZABITA rows, among which person 26's gross is one lira above its parts.
    const StoredMonth month = read(DifferenceForm::difference, kZabita, kBrokenMonth);
    ASSERT_EQ(month.persons.size(), 3u);
    // No rate differences are passed, as the header rates do not matter to this check.
    const DifferenceSheet sheet(month, DifferenceForm::difference, {});
    // Exactly one line is reported; the other two February rows add up.
    ASSERT_EQ(sheet.unbalancedLines().size(), 1u);
    const qsizetype index = sheet.unbalancedLines().front();
    // The reported index counts persons in the order readStoredMonth returned them.
    EXPECT_EQ(month.persons[std::size_t(index)].integer("PKAYNO"), 26);
    // The line keeps the stored gross, with the extra lira, instead of recomputing it from the
    // parts.
    EXPECT_EQ(sheet.line(index).amount("GELTOP"), Currency::fromDouble(double(storedAmounts(26, '2').at("GELTOP") + 100) / 100.0));
    const QString text = pdfText(write(sheet, "bozuk.pdf"));
    EXPECT_TRUE(text.contains(amountText(storedAmounts(26, '2').at("GELTOP") + 100)));

    // A month without rows still lays out: one page, its foot zero.
    const StoredMonth empty = read(DifferenceForm::difference, kFen, 3);
    const QString nothing = write(DifferenceSheet(empty, DifferenceForm::difference, {}), "bos.pdf");
    // Even with no persons the sheet produces a page, with its foot.
    EXPECT_EQ(pdfPageCount(nothing), 1);
}

TEST_F(DifferenceSheets, RateDifferencesOfAStoredMonth) {
    struct Case {
        DifferenceForm form;
        int year, month;
        RateDifferences want;
    };
    const Case cases[] = {
        // January: the second half of the year before.
        {DifferenceForm::difference, 2025, 1, {0.4 - 0.354507, 45.5 - 39.568, 0.0125 - 0.011243}},
        // July: the first half of the same year.
        {DifferenceForm::difference, 2025, 7, {0.05, 4.5, 0.0015}},
        // The inflation form: the year's row '3'.
        {DifferenceForm::inflation, 2025, 1, {0.01, 1.5, 0.0005}},
        {DifferenceForm::inflation, 2025, 8, {0.06, 6.0, 0.002}},
        // No rows: zeros.
        {DifferenceForm::difference, 2027, 3, {0, 0, 0}},
    };
    const data::Session session(database_->db());
    for (const Case& c : cases) {
        const RateDifferences got = readRateDifferences(session, c.form, c.year, c.month);
        // EXPECT_NEAR because the expected values are themselves floating-point differences.
        EXPECT_NEAR(got.KATSAYI, c.want.KATSAYI, 1e-9) << c.year << "/" << c.month;
        EXPECT_NEAR(got.TAK, c.want.TAK, 1e-9) << c.year << "/" << c.month;
        EXPECT_NEAR(got.YOD, c.want.YOD, 1e-9) << c.year << "/" << c.month;
    }
    // rateDifferencesOf takes the engine's differences straight over; the values are compared
    // exactly.
    payroll::DifferenceRates rates;
    rates.dKATSAYI = 0.1;
    rates.dTAK = 2;
    rates.dYOD = 0.003;
    const RateDifferences shown = rateDifferencesOf(rates);
    EXPECT_EQ(shown.KATSAYI, 0.1);
    EXPECT_EQ(shown.TAK, 2);
    EXPECT_EQ(shown.YOD, 0.003);
}

// The engine's results, stored as the difference store writes them, add up on their printed lines:
// the gross, the deductions and the pay, whatever the person's kind of card and the run's ticks.
TEST(DifferenceSheetLines, TheEnginesResultsAddUpOnTheirLines) {
    // The previous rates; current copies them and changes four, so differenceRates has non-zero
    // differences to work with.
    payroll::MemkanorRow previous;
    previous.KATSAYI = 0.04;
    previous.YOD = 0.7;
    previous.KAK = 20;
    previous.TAK = 0.6;
    previous.TAG = 1000;
    previous.EYMG = 8000;
    previous.AYRDP = 2273;
    previous.CYRDP1 = 500;
    previous.CYRDP2 = 250;
    previous.EMKESM = 16;
    previous.EMKESD = 20;
    previous.MYOI = 11;
    previous.MYOP = 9;
    previous.GSSI = 7.5;
    previous.GSSP = 5;
    payroll::MemkanorRow current = previous;
    current.KATSAYI = 0.0513;
    current.YOD = 0.83;
    current.TAK = 0.71;
    current.AYRDP = 2400;
    // The tax brackets come from the test fixture and feed the differenceRates call.
    const payroll::VerorRow tax = fourBracketTax();
    const payroll::DifferenceRates rates = payroll::differenceRates(current, previous, tax);

    // Pension fund, 5510 insurance, no insurance; married with children; special service and
    // additional payment; suspended.
    std::vector<payroll::PayrollCard> cards;
    // Six cards cover the cases named above: GSSTUR 'E' for most, '5' for 3, 'Y' for 5 and the
    // no-code value for 6; person 2 suspended; even persons with a second indicator and EGOS;
    // persons 3 and 6 with OHT; odd persons with EKOD.
    for (int p = 1; p <= 6; ++p) {
        payroll::PayrollCard c;
        c.PKAYNO = p;
        c.BKOD = 1;
        c.GOS = 900 + 100 * p;
        c.EGOS = p % 2 == 0 ? 1600 : 0;
        c.MGOS = c.GOS;
        c.KIDEM = 5 * p;
        c.YOP = 400 + 50 * p;
        c.OHT = p % 3 == 0 ? 60 : 0;
        c.EKOD = p % 2 == 1 ? 40 : 0;
        c.MHAL = p % 2 == 0 ? '1' : '2';
        c.ESI = p == 4 ? '1' : '2';
        c.ACOCYRD = 'E';
        c.COC1 = p % 3;
        c.COC2 = p % 2;
        // kNoCode is converted to char so it fits the same field as the other codes.
        c.GSSTUR = p == 3 ? '5' : p == 5 ? 'Y' : p == 6 ? char(payroll::kNoCode) : 'E';
        c.DURUM = p == 2 ? 'A' : 'E';
        c.PERTUR = 'M';
        cards.push_back(c);
    }
    // Both forms are run over the same cards: 14 days without interest for the difference, 30 days
    // with 5 % interest for the inflation form.
    for (const DifferenceForm form : {DifferenceForm::difference, DifferenceForm::inflation}) {
        payroll::DifferenceOptions options;
        options.differenceDays = form == DifferenceForm::inflation ? 30 : 14;
        options.pension = true;
        options.insurance = true;
        options.lateInterestPercent = form == DifferenceForm::inflation ? 5 : 0;
        const bool inflation = form == DifferenceForm::inflation;
        StoredMonth month;
        month.year = 2025;
        month.month = 1;
        month.unit = 1;
        month.unitName = QStringLiteral("FEN İŞLERİ");
        // All rows of the month share one column set.
        auto columns = std::make_shared<RowColumns>();
        std::vector<payroll::DifferenceResult> results;
        for (const payroll::PayrollCard& card : cards) {
            const payroll::DifferenceResult r = payroll::differenceOf(form, card, rates, options, Currency{});
            Row row(columns);
            row.set("PKAYNO", r.PKAYNO);
            row.set("BKOD", 1);
            // Results are stored in the columns the sheet reads; the inflation form alone stores
            // the 12 % health share as DVVIADE and the interest as PEKFARK, the difference form
            // stores zero there.
            const std::pair<const char*, Currency> stored[] = {
                {"AYTUT", r.AYTUT},     {"EGOSTUT", r.EGOSTUT}, {"TABAY", r.TABAY},     {"KIDAY", r.KIDAY},
                {"YANOD", r.YANOD},     {"AILEYRD", r.AILEYRD}, {"COCYRD", r.COCYRD},   {"OZHIZTAZ", r.OZHIZTAZ},
                {"EKODTUT", r.EKODTUT}, {"EMKESD", r.EMKESD},   {"EMKESM", r.EMKESM},   {"GELTOP", r.GELTOP},
                {"VERMAT", r.VERMAT},   {"GELVER", r.GELVER},   {"DAMVER", r.DAMVER},   {"KESTOP", r.KESTOP},
                {"DVMAT", r.DVMAT},     {"EKMAT", r.EKMAT},     {"MAAS", r.MAAS},       {"MYOI", r.MYOI},
                {"MYOP", r.MYOP},       {"GSSI", r.GSSI},       {"GSSP", r.GSSP},       {"GSSMAT", r.GSSMAT},
                {"ACIKKES", r.ACIKKES}, {"GELVERKES", r.GELVER}, {"DAMVERKES", r.DAMVER},
                {"VIADE", Currency{}}, {"DVVIADE", inflation ? r.GSS12 : Currency{}},
                {"PEKFARK", inflation ? r.EKFARK : Currency{}}};
            for (const auto& [column, amount] : stored) row.setAmount(QLatin1String(column), amount);
            addDisplayFields(row, false);
            month.persons.push_back(row);
            results.push_back(r);
        }
        // The sheet is built from rows shaped by hand, so no database is needed for this test.
        const DifferenceSheet sheet(month, form, rateDifferencesOf(rates));
        EXPECT_TRUE(sheet.unbalancedLines().empty()) << int(form);
        Currency paid;
        for (std::size_t i = 0; i < results.size(); ++i) {
            // Each printed line's net must equal the engine's NET for that card.
            EXPECT_EQ(sheet.line(qsizetype(i)).amount("NET"), results[i].NET) << int(form) << " person " << i + 1;
            paid += results[i].NET;
        }
        // The net total is the sum of the engines' nets, computed in Currency.
        EXPECT_EQ(sheet.totals().amount("NET"), paid);
        // The run's ticks gave every kind of line an amount somewhere.
        for (const char* column : {"EMKESD", "MYOI", "AILECOC", "OZHIZTAZ", "EKODTUT", "ACIKKES"})
            EXPECT_FALSE(sheet.totals().amount(QLatin1String(column)).isZero()) << column;
        if (inflation) {
            // The inflation form's own columns are also reached.
            EXPECT_FALSE(sheet.totals().amount("GSS12").isZero());
            EXPECT_FALSE(sheet.totals().amount("PEKFARK").isZero());
        }
        EXPECT_EQ(rateDifferencesOf(rates).KATSAYI, rates.dKATSAYI);
    }
}

TEST_F(DifferenceSheets, PrintCommandWritesBothSheetsOrSaysWhyNot) {
    struct Case {
        const char* report;
        QStringList unit;
        const char* says;
        char kind;
        int unitCode;
    };
    // The difference sheet is printed for unit 1 only, the inflation sheet for all units; unitCode
    // 0 makes storedSum sum all regular units.
    for (const Case& c : {Case{"difference", {"--unit", "1"}, "24 kişi", '2', kFen},
                          Case{"inflation", {}, "27 kişi", '8', 0}}) {
        // One file per report, so the two runs do not overwrite each other.
        const QString pdf = dir_->filePath(QStringLiteral("cli-%1.pdf").arg(c.report));
        const PrintOutcome o = runPrint(QStringList{"--report", c.report, "--year", "2025", "--month", "1", "--pdf", pdf,
                                               "--db", file_} + c.unit);
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        EXPECT_EQ(o.err, "");
        EXPECT_TRUE(o.out.contains(QString::fromUtf8(c.says))) << o.out.toStdString();
        EXPECT_TRUE(o.out.contains(QStringLiteral("MEMUR MAAŞ FARK BORDROSU yazıldı"))) << o.out.toStdString();
        const QString text = pdfText(pdf);
        // The PDF's totals are checked against the database's sums, the same ones the sheet's foot
        // must print.
        EXPECT_TRUE(text.contains(printed(storedSum(c.kind, "GELTOP", c.unitCode)))) << c.report;
        EXPECT_TRUE(text.contains(printed(storedSum(c.kind, "MAAS-ACIKKES", c.unitCode)))) << c.report;
    }
    const QString none = dir_->filePath("yok.pdf");
    // Month 3 has no stored difference rows, so the command refuses and names the month and unit
    // it looked for.
    const PrintOutcome noDifference = runPrint({"--report", "difference", "--year", "2025", "--month", "3", "--unit", "1",
                                           "--pdf", none, "--db", file_});
    EXPECT_EQ(noDifference.exitCode, 1);
    EXPECT_TRUE(noDifference.err.contains(QStringLiteral("MART 2025 için FEN İŞLERİ biriminin kayıtlı fark bordrosu yok")))
        << noDifference.err.toStdString();
    EXPECT_TRUE(noDifference.err.contains(QStringLiteral("bordro difference --store"))) << noDifference.err.toStdString();
    // February holds only kind '2' rows, so there is nothing stored for the inflation form.
    const PrintOutcome noInflation = runPrint({"--report", "inflation", "--year", "2025", "--month", "2", "--pdf", none,
                                          "--db", file_});
    EXPECT_EQ(noInflation.exitCode, 1);
    EXPECT_TRUE(noInflation.err.contains(QStringLiteral("kayıtlı enflasyon farkı bordrosu yok")))
        << noInflation.err.toStdString();
    // Neither refusal writes the PDF.
    EXPECT_FALSE(QFileInfo::exists(none));

    // A row that does not add up is printed, and named.
    const QString broken = dir_->filePath("cli-bozuk.pdf");
    // No unit is given; February's stored rows are ZABITA's, and the row of person 26 is printed
    // but named on stderr while the run still exits 0.
    const PrintOutcome warned = runPrint({"--report", "difference", "--year", "2025", "--month", "2", "--pdf", broken,
                                     "--db", file_});
    EXPECT_EQ(warned.exitCode, 0) << warned.err.toStdString();
    EXPECT_TRUE(warned.err.contains(nameOf(26) + QStringLiteral(" satırının toplamları"))) << warned.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(broken));
}

}  // namespace
}  // namespace bordro::reports
