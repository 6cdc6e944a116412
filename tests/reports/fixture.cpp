/*
 * Builds two throwaway payroll databases for report tests, plus helpers that read generated PDFs
 * back and run the program as a child process. Fixture writes the stored rows of the month, and of
 * the month before it, straight into MEMMAAS and MEMARSIV, so their amounts are known and are not
 * produced by the payroll computation. ComputedMonth fills the sample institution, edits a few
 * cards, then computes the month and stores it through BORDROYAZ. Each class's storedSum sums its
 * own month's kind-'1' rows, so tests can compare printed totals with the database. The PDF
 * helpers shell out to pdftotext and pdfinfo, and the amount helpers work on Turkish-style
 * "1.234,56" text.
 */
#include "fixture.h"

#include "core/amount_format.h"
#include "data/amounts.h"
#include "data/payrollinputs.h"
#include "data/payrollstore.h"
#include "data/sampledata.h"
#include "data/schema.h"
#include "data/sql.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace bordro::testing {
namespace {

using data::execSql;

// The stored amount columns the fixture fills; each person gets distinct values.
const QStringList kAmountColumns = {
    "AYTUT", "EGOSTUT", "TABAY", "KIDAY", "YANOD", "OZHIZTAZ", "EKODTUT", "FAZMES", "LOJTAZ", "EKTAZ",
    "DILTAZ", "DIGTAZ", "AILEYRD", "COCYRD", "COCYRD1", "YEMEK", "ARTIS", "TERFAR", "KAZ1", "KAZ2", "KAZ3",
    "KAZ4", "KAZ5", "KAZ6", "KAZ7", "KAZ8", "KAZ9", "KAZ10", "GELTOP", "EKMAT", "EMKESM", "EMKESD", "DVVIADE",
    "GSSMAT", "MYOI", "MYOP", "GSSI", "GSSP", "PEKFARK", "VERMAT", "GELVER", "DVMAT", "DAMVER", "VERMAT1",
    "GELVER1", "DVMAT1", "DAMVER1", "GELVERKES", "DAMVERKES", "VIADE", "HIZBOR", "ICRA", "KIRA", "PCEZA",
    "KES1", "KES2", "KES3", "KES4", "KES5", "OZELKES", "SEN1", "SEN2", "SEN3", "KEFALET", "BES", "KESTOP",
    "MAAS"};

// One card of the fixture: PKOD restarts at 1 within each unit, and PERTUR and DURUM go unchanged
// into MEMBORBIL.
struct Person {
    int pkayno;
    int unit;
    int pkod;
    const char* name;
    const char* surname;
    const char* pertur;
    const char* durum;
};

// Nineteen persons: 1–15 in kUnitA, 16–18 in kUnitB and 19 in kCouncil. The record number also
// seeds amountOf, so each person's amounts differ.
const Person kPersons[] = {
    {1, kUnitA, 1, "Ayşe", "Yılmaz", "M", "E"},      {2, kUnitA, 2, "Mehmet", "Öztürk", "M", "E"},
    {3, kUnitA, 3, "Gül", "Şahin", "D", "E"},        {4, kUnitA, 4, "İsmail", "Çelik", "M", "E"},
    {5, kUnitA, 5, "Fatma", "Aydın", "M", "A"},      {6, kUnitA, 6, "Ümit", "Doğan", "M", "Ü"},
    {7, kUnitA, 7, "Hüseyin", "Kaya", "M", "H"},     {8, kUnitA, 8, "Zeynep", "Arslan", "M", "E"},
    {9, kUnitA, 9, "Emine", "Koç", "M", "E"},        {10, kUnitA, 10, "Ali", "Kurt", "M", "E"},
    {11, kUnitA, 11, "Hatice", "Özdemir", "M", "E"}, {12, kUnitA, 12, "Mustafa", "Aslan", "M", "E"},
    {13, kUnitA, 13, "Elif", "Erdoğan", "M", "E"},   {14, kUnitA, 14, "Ahmet", "Yıldız", "M", "E"},
    {15, kUnitA, 15, "Şükrü", "Güneş", "M", "E"},    {16, kUnitB, 1, "Leyla", "Tekin", "M", "E"},
    {17, kUnitB, 2, "Oğuz", "Polat", "M", "E"},      {18, kUnitB, 3, "Derya", "Uçar", "M", "E"},
    {19, kCouncil, 1, "Cem", "Meclis", "M", "E"},
};

// A distinct amount with kuruş for column `c` of person `p`; zero for a few cells on purpose.
double amountOf(int c, int p) {
    // The bounds are positions in kAmountColumns, so reordering that list changes which columns
    // are zeroed.
    if (c >= 55 && c <= 58 && p % 2 == 0) return 0;  // KES2..KES5 of every other person
    // GELTOP, KESTOP and MAAS get this formula too, so the stored totals are not the sums of their
    // columns. For example, c=2 and p=3 give 291 + 40.11 + 0.22 + 0.06 = 331.39.
    const double value = (c + 1) * 97.0 + p * 13.37 + c * 0.11 + (p * c % 7) * 0.01;
    // Rounds to whole kuruş so that float noise does not reach the database.
    return std::round(value * 100) / 100;
}

// Writes one person's MEMMAAS row and the matching MEMARSIV row for a month and kind (TUR).
// ACIKKES is 250.55 only for kSuspended. `columns` and `values` must stay aligned pair by pair.
void insertStoredRow(const QSqlDatabase& db, const Person& p, int month, const char* kind) {
    QStringList columns{"PKAYNO", "BKOD", "PKOD", "YIL", "AY", "TUR", "ACIKKES", "VEROR", "VEROR1",
                        "KAZA1", "KESA1"};
    QVariantList values{p.pkayno, p.unit, p.pkod, QString::number(kYear), month, kind,
                        p.pkayno == kSuspended ? 250.55 : 0.0, 0.15, 15.0, "Nöbet", "Lojman"};
    for (int c = 0; c < kAmountColumns.size(); ++c) {
        columns << kAmountColumns[c];
        double v = amountOf(c, p.pkayno);
        // A third of the full amount, rounded to kuruş: 110.37 becomes round(3679.0)/100 = 36.79.
        if (p.pkayno == kUnpaidLeave) v = std::round(v * 100 / 3) / 100;  // ten days of the month
        values << v;
    }
    QStringList marks;
    // One placeholder per column, so the placeholder count always matches `values`.
    for (qsizetype i = 0; i < columns.size(); ++i) marks << "?";
    execSql(db, "INSERT INTO MEMMAAS (" + columns.join(',') + ") VALUES (" + marks.join(',') + ")", values);
    // The 28 columns here are bound by position. UKOD alternates between titles 1 and 2, KGUN is
    // 10 only for kUnpaidLeave, and EMSN repeats SICIL's number (person 18 gets "E-1018").
    execSql(db,
            "INSERT INTO MEMARSIV (PKAYNO,BKOD,PKOD,UKOD,YIL,AY,TUR,MHAL,ESI,COC1,COC2,KIDEM,DER,KAD,GOS,EGOS,"
            "MDER,MKAD,MGOS,MEGOS,YOP,OHT,RAPOR,KGUN,YEMEKGUN,ADI,SOYADI,EMSN) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            {p.pkayno, p.unit, p.pkod, 1 + p.pkayno % 2, QString::number(kYear), month, kind, "1", "2",
             p.pkayno % 3, p.pkayno % 2, 10 + p.pkayno, 3, 2, 1100 + p.pkayno, 0, 3, 2, 1100 + p.pkayno, 0,
             300, 40, 0, p.pkayno == kUnpaidLeave ? 10.0 : 0.0, 20, p.name, p.surname,
             QStringLiteral("E-%1").arg(1000 + p.pkayno)});
}

}  // namespace

// Opens the new database and makes every change inside one transaction, committed only after the
// last row is written.
Fixture::Fixture() {
    EXPECT_TRUE(dir_.isValid());
    file_ = dir_.filePath("PERSONEL.GDB");
    data::createNewDatabase(file_, {}, {QDate(2024, 3, 20), "sifre"});
    db_ = std::make_unique<data::Database>(QStringLiteral("reports-fixture"));
    db_->open(file_, {});
    const QSqlDatabase db = db_->db();
    data::Transaction t(db);
    execSql(db, "UPDATE PTANIM SET KURUM='ÖRNEK BELEDİYESİ', CYIL='2024', ASUCISTISNA='E', MBKOD=1");
    // Empties these lookup tables, so only the rows inserted below exist and codes and totals stay
    // predictable.
    for (const char* table : {"BIRIM", "MEMHESTUR", "MEMKES", "SENDIKA", "UNTAN", "MEMKANOR", "VEROR"})
        execSql(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    execSql(db,
            "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF,TAS,TUN,SAS,SUN,IAS,IUN,BASLIK) VALUES "
            "(1,'FEN İŞLERİ','M','N','A','Deniz Hazırlar','Memur','Sevgi Sayar','Muhasebe Md.','Kemal Harcar',"
            "'Başkan Yrd.','')");
    execSql(db,
            "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF,TAS,TUN,SAS,SUN,IAS,IUN,BASLIK) VALUES "
            "(2,'ZABITA','M','N','A','Nur Yazan','Şef','Can Sayman','Müdür','Ece Veren','Müdür',"
            "'ZABITA MAAŞ BORDROSU')");
    // MTUR 'M' keeps this unit out of storedSum(…, 0), which takes only MTUR 'N' units.
    execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (3,'MECLİS','M','M','A')");
    // Earnings kinds 1 and 3 in use, 2 not; deduction kinds 1 and 3 in use, 2 not.
    execSql(db, "INSERT INTO MEMHESTUR (HNO,BKOD,ADI,DUR) VALUES (1,0,'Nöbet Ücreti','V')");
    execSql(db, "INSERT INTO MEMHESTUR (HNO,BKOD,ADI,DUR) VALUES (2,0,'Eski Prim','P')");
    execSql(db, "INSERT INTO MEMHESTUR (HNO,BKOD,ADI,DUR) VALUES (3,0,'Ek Ders','V')");
    execSql(db, "INSERT INTO MEMKES (HARNO,KESADI,AKTIF) VALUES (1,'Lojman Aidatı','A')");
    execSql(db, "INSERT INTO MEMKES (HARNO,KESADI,AKTIF) VALUES (2,'Kooperatif','P')");
    execSql(db, "INSERT INTO MEMKES (HARNO,KESADI,AKTIF) VALUES (3,'Spor Kulübü','A')");
    execSql(db, "INSERT INTO SENDIKA (SENKOD,TUR,SENDIKA) VALUES (1,'M','Birlik Sen')");
    execSql(db, "INSERT INTO SENDIKA (SENKOD,TUR,SENDIKA) VALUES (2,'M','Memur Sen')");
    execSql(db, "INSERT INTO UNTAN (UKOD,UNVAN) VALUES (1,'Tekniker')");
    execSql(db, "INSERT INTO UNTAN (UKOD,UNVAN) VALUES (2,'Zabıta Memuru')");
    execSql(db,
            "INSERT INTO MEMKANOR (KAYNO,YIL,DON,KATSAYI,YOD,KAK,TAK,EYMG,AYRDP,CYRDP1,CYRDP2) VALUES "
            "(1,'2024','1',0.354507,0.011243,20,39.568,8000,1500,500,250)");
    execSql(db, "INSERT INTO VEROR (YIL,DON,ASUCR) VALUES ('2024','1',20002.50)");
    for (const Person& p : kPersons) {
        // TCKNO is "1000000" followed by the record number padded to four digits; person 7 gets
        // "10000000007".
        execSql(db, "INSERT INTO SICIL (PKAYNO,TUR,TCKNO,EMSNO,ADI,SOYADI) VALUES (?,'M',?,?,?,?)",
                {p.pkayno, QStringLiteral("1000000%1").arg(p.pkayno, 4, 10, QLatin1Char('0')),
                 QStringLiteral("E-%1").arg(1000 + p.pkayno), p.name, p.surname});
        execSql(db, "INSERT INTO MEMBORBIL (PKAYNO,BKOD,PKOD,PERTUR,DURUM) VALUES (?,?,?,?,?)",
                {p.pkayno, p.unit, p.pkod, p.pertur, p.durum});
        // Only the kMonth rows are read by storedSum; the earlier month only has to exist.
        insertStoredRow(db, p, kMonth, "1");
        insertStoredRow(db, p, kMonth - 1, "1");  // February: part of the yearly base
    }
    // Person 1 gets a second row for March of kind '2'; storedSum's TUR='1' filter leaves it out.
    insertStoredRow(db, kPersons[0], kMonth, "2");  // a difference payroll of the month: not printed
    t.commit();
}

// Closes the connection while the temporary directory, whose member is destroyed after this body,
// still holds the file.
Fixture::~Fixture() { db_->close(); }

// `expression` is pasted into the SQL text, so it can be any column arithmetic such as
// "MAAS-ACIKKES". Unit 0 selects units 1 and 2 through BIRIM, and the year is fixed at '2024'.
double Fixture::storedSum(const QString& expression, int unit) const {
    QString sql = "SELECT SUM(" + expression + ") FROM MEMMAAS WHERE YIL='2024' AND AY=? AND TUR='1'";
    QVariantList binds{kMonth};
    if (unit != 0) {
        sql += " AND BKOD=?";
        binds << unit;
    } else {
        sql += " AND BKOD IN (SELECT BKOD FROM BIRIM WHERE TUR='M' AND MTUR='N')";
    }
    return data::scalar(db_->db(), sql, binds).toDouble();
}

namespace {

// The store's questions answered Yes.
class YesDialog : public data::StoreDialog {
public:
    // Every confirmation asked during storing is accepted, and messages are dropped, so storing
    // never waits for input.
    bool ask(const QString&) override { return true; }
    void tell(const QString&) override {}
};

}  // namespace

// The card edits are committed in their own transaction before computeMonth, so the computation
// reads the edited cards.
ComputedMonth::ComputedMonth() {
    EXPECT_TRUE(dir_.isValid());
    const QString file = dir_.filePath("HESAP.GDB");
    data::createNewDatabase(file, {}, {QDate(kYear, kMonth, 15), "sifre"});
    db_ = std::make_unique<data::Database>(QStringLiteral("reports-computed"));
    db_->open(file, {});
    const QSqlDatabase db = db_->db();
    data::fillSampleInstitution(db, {QString::number(kYear), 32, 20260101});
    {
        // The kinds of line the sample's cards do not all have.
        data::Transaction t(db);
        execSql(db, "UPDATE MEMBORBIL SET DURUM='A' WHERE PKAYNO=?", {kSuspended});
        execSql(db, "UPDATE MEMBORBIL SET PERTUR='D' WHERE PKAYNO=?", {kDaily});
        execSql(db, "UPDATE MEMBORBIL SET HIZBOR=300, HIZBORDUR=TRUE WHERE PKAYNO=?", {kDebtInAdvance});
        execSql(db, "UPDATE MEMBORBIL SET HIZBOR=200, HIZBORDUR=FALSE WHERE PKAYNO=?", {kDebtDeducted});
        execSql(db, "UPDATE MEMBORBIL SET KISZAMAN='E' WHERE PKAYNO=?", {kPartTime});
        // Persons 4 and 6 get private pension at rate 3.
        execSql(db, "UPDATE MEMBORBIL SET BES='E', BESORAN=3 WHERE PKAYNO IN (4, 6)");
        // Union members are split between SENKOD 1 and 2, so that two union columns carry amounts.
        execSql(db, "UPDATE MEMBORBIL SET SENDIKA='E', SENKOD=1 WHERE PKAYNO IN (1, 2, 3)");
        execSql(db, "UPDATE MEMBORBIL SET SENDIKA='E', SENKOD=2 WHERE PKAYNO IN (7, 9)");
        t.commit();
    }
    YesDialog yes;
    data::StoreRequest request;
    request.today = QDate(kYear, kMonth, 15);
    const data::RunPeriod period{QString::number(kYear), kMonth};
    // The computed month goes straight to BORDROYAZ, and the test expects it to be stored rather
    // than refused.
    const data::StoreOutcome outcome = data::BORDROYAZ(db, data::computeMonth(db, period, {0}), yes, request);
    EXPECT_EQ(outcome.verdict, data::StoreVerdict::Store);
}

ComputedMonth::~ComputedMonth() { db_->close(); }

// Unlike Fixture::storedSum, unit 0 adds no unit filter, so every kind-'1' row of the month
// counts.
double ComputedMonth::storedSum(const QString& expression, int unit) const {
    QString sql = "SELECT SUM(" + expression + ") FROM MEMMAAS WHERE YIL=? AND AY=? AND TUR='1'";
    QVariantList binds{QString::number(kYear), kMonth};
    if (unit != 0) {
        sql += " AND BKOD=?";
        binds << unit;
    }
    return data::scalar(db_->db(), sql, binds).toDouble();
}

namespace {

// The words of pdftotext -bbox output, a list per page.
std::vector<std::vector<PdfWord>> wordsOf(const QStringList& arguments) {
    // Runs pdftotext with -bbox and "-" as output, so the HTML with word boxes arrives on standard
    // output.
    QProcess p;
    p.start("pdftotext", QStringList{"-bbox", "-enc", "UTF-8"} + arguments + QStringList{"-"});
    // Waits at most 60 s; output is read only after the process ends.
    EXPECT_TRUE(p.waitForFinished(60000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // One pattern matches either a page start or a word with its four coordinates, so page breaks
    // and words arrive in document order.
    static const QRegularExpression item(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    std::vector<std::vector<PdfWord>> pages;
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == QLatin1String("<page ")) {
            pages.emplace_back();
            continue;
        }
        QString text = m.captured(5);
        text.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
        // A word seen before any page marker still gets a page to go into.
        if (pages.empty()) pages.emplace_back();
        pages.back().push_back({text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                                m.captured(4).toDouble()});
    }
    return pages;
}

}  // namespace

// The page range is limited to one page, so the first list is that page; the result is empty when
// nothing was read.
std::vector<PdfWord> pdfWords(const QString& pdf, int page) {
    auto pages = wordsOf({"-f", QString::number(page), "-l", QString::number(page), pdf});
    return pages.empty() ? std::vector<PdfWord>{} : std::move(pages.front());
}

std::vector<std::vector<PdfWord>> pdfPageWords(const QString& pdf) { return wordsOf({pdf}); }

// Zero for `first` or `last` leaves that end of the range open. With -layout, columns keep their
// horizontal positions, and pages are separated by form feeds.
QString pdfText(const QString& pdf, int first, int last) {
    QStringList args{"-layout", "-enc", "UTF-8"};
    if (first > 0) args << "-f" << QString::number(first);
    if (last > 0) args << "-l" << QString::number(last);
    args << pdf << "-";
    QProcess p;
    p.start("pdftotext", args);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the "Pages:" line of pdfinfo; without a match the capture is empty and the count is 0.
int pdfPageCount(const QString& pdf) {
    QProcess p;
    p.start("pdfinfo", {pdf});
    EXPECT_TRUE(p.waitForFinished(60000));
    const QRegularExpression pages("Pages:\\s+(\\d+)");
    return pages.match(QString::fromUtf8(p.readAllStandardOutput())).captured(1).toInt();
}

QStringList amountsIn(const QString& text) {
    // Unanchored, so it also finds amounts inside longer digit runs: in "0,1234567" it finds
    // "0,12", where amountsOn finds nothing.
    static const QRegularExpression amount("-?\\d{1,3}(?:\\.\\d{3})*,\\d{2}");
    QStringList found;
    for (auto it = amount.globalMatch(text); it.hasNext();) found << it.next().captured(0);
    return found;
}

payroll::VerorRow fourBracketTax() {
    payroll::VerorRow tax;
    tax.UST1 = 100000;
    tax.UST2 = 200000;
    tax.UST3 = 500000;
    tax.OR1 = 15;
    tax.OR2 = 20;
    tax.OR3 = 27;
    tax.OR4 = 35;
    tax.DVER = 7.59;
    return tax;
}

QStringList amountsOn(const QString& line) {
    static const QRegularExpression amount(QStringLiteral("(?<![\\d,.])-?\\d{1,3}(?:\\.\\d{3})*,\\d{2}(?![\\d])"));
    QStringList found;
    for (auto it = amount.globalMatch(line); it.hasNext();) found << it.next().captured(0);
    return found;
}

// Drops both separators and keeps a leading minus: "1.234,56" gives 123456 and "-0,50" gives -50.
// It relies on exactly two decimals.
qint64 kurus(const QString& amount) {
    QString digits = amount;
    digits.remove('.').remove(',');
    return digits.toLongLong();
}

// Goes through the same amount type and formatter as the sheets, so the result can be compared
// with extracted text.
QString printed(double amount) { return QString::fromStdString(formatAmount(data::amountFromDouble(amount))); }

// The path comes from a compile-time definition.
QString bordroExecutable() { return QStringLiteral(BORDRO_EXECUTABLE); }

// Waits up to 120 s; the exit code and both output streams are read after the wait.
CommandOutcome runCommand(const QStringList& args, const QProcessEnvironment& environment) {
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(bordroExecutable(), args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Prepends the "print" subcommand and uses the system environment.
PrintOutcome runPrint(const QStringList& args) { return runCommand(QStringList{"print"} + args); }

}  // namespace bordro::testing
