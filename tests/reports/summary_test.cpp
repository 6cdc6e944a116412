// The summaries of the difference payrolls (TQRICMAL over kinds '2' and '8') and of the council,
// committee and deputy payrolls (TQRICMAL1), from stored rows written with SQL: read back from the
// PDF, each column's printed lines add up to the total printed under them, and the totals are the
// stored sums. Also `bordro print --report summary --kind`.
#include "fixture.h"

#include "data/dataerror.h"
#include "data/differencepayroll.h"
#include "data/sampledata.h"
#include "data/schema.h"
#include "data/sql.h"
#include "reports/specialsummary.h"
#include "reports/storedmonth.h"
#include "reports/summaryreport.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace bordro::reports {
namespace {

using namespace bordro::testing;
using data::execSql;

constexpr int kRegular = 1;    // 'FEN İŞLERİ', rows of kinds 1, 2 and 8
constexpr int kEmpty = 2;      // regular, no rows
constexpr int kCouncil = 3;    // MTUR 'M', kind '5'
constexpr int kCommittee = 4;  // MTUR 'E', kind '4'
constexpr int kDeputy = 5;     // MTUR 'K', kind '7'
constexpr int kSuspended = 4;  // PKAYNO of a suspended person (ACIKKES)

// A distinct amount with kuruş for column number c of person p.
double amountOf(int c, int p) { return std::round(((c + 1) * 31.17 + p * 7.03 + c * 0.13) * 100) / 100; }

// Inserts a stored row: `paid` and `deducted` make GELTOP and KESTOP, `other` is stored beside
// them; MAAS = GELTOP − KESTOP + `besides` (a column paid outside both) unless `other` sets it.
void insertRow(const QSqlDatabase& db, int pkayno, int unit, const char* kind, const QStringList& paid,
               const QStringList& deducted, const QVariantMap& other = {}, const QString& besides = {}) {
    QVariantMap values = other;
    double gross = 0, deductions = 0;
    int c = 0;
    for (const QString& column : paid) {
        const double v = values.contains(column) ? values[column].toDouble() : amountOf(c++, pkayno);
        values[column] = v;
        gross += v;
    }
    for (const QString& column : deducted) {
        const double v = values.contains(column) ? values[column].toDouble() : amountOf(c++, pkayno) / 4;
        values[column] = std::round(v * 100) / 100;
        deductions += values[column].toDouble();
    }
    values["GELTOP"] = std::round(gross * 100) / 100;
    if (!values.contains("KESTOP")) values["KESTOP"] = std::round(deductions * 100) / 100;
    if (!values.contains("MAAS"))
        values["MAAS"] = std::round((values["GELTOP"].toDouble() - values["KESTOP"].toDouble() +
                                     (besides.isEmpty() ? 0.0 : values[besides].toDouble())) * 100) / 100;
    QStringList columns{"PKAYNO", "BKOD", "PKOD", "YIL", "AY", "TUR"};
    QVariantList binds{pkayno, unit, pkayno, QStringLiteral("2024"), kMonth, QString::fromLatin1(kind)};
    for (auto it = values.begin(); it != values.end(); ++it) {
        columns << it.key();
        binds << it.value();
    }
    execSql(db, "INSERT INTO MEMMAAS (" + columns.join(',') + ") VALUES (" + QStringList(columns.size(), "?").join(',') + ")",
            binds);
}

const QStringList kDifferenceGross = {"AYTUT", "EGOSTUT", "TABAY", "KIDAY", "YANOD", "AILEYRD", "COCYRD",
                                      "OZHIZTAZ", "EKODTUT", "EMKESD", "MYOI", "GSSI"};
const QStringList kDifferenceDeductions = {"GELVER", "DAMVER", "EMKESM", "MYOP", "GSSP"};

class Summaries : public ::testing::Test {
protected:
    Summaries() {
        try {
            build();
        } catch (const data::DataError& e) {
            ADD_FAILURE() << e.message().toStdString() << " " << e.detail().toStdString();
            throw;
        }
    }
    void build() {
        file_ = dir_.filePath("PERSONEL.GDB");
        data::createNewDatabase(file_, {}, {QDate(2024, 3, 20), "sifre"});
        db_ = std::make_unique<data::Database>(QStringLiteral("summary-test"));
        db_->open(file_, {});
        const QSqlDatabase db = db_->db();
        data::Transaction t(db);
        execSql(db, "UPDATE PTANIM SET KURUM='ÖRNEK BELEDİYESİ', CYIL='2024', ASUCISTISNA='H'");
        for (const char* table : {"BIRIM", "MEMHESTUR", "MEMKES", "SENDIKA", "MEMKANOR", "VEROR"})
            execSql(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        const char* units[] = {"(1,'FEN İŞLERİ','M','N','A')", "(2,'ZABITA','M','N','A')",
                               "(3,'MECLİS','M','M','A')",     "(4,'ENCÜMEN','M','E','A')",
                               "(5,'MEMUR VEKALET','M','K','A')"};
        for (const char* u : units) execSql(db, QStringLiteral("INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES %1").arg(QString::fromUtf8(u)));
        execSql(db,
                "INSERT INTO MEMKANOR (KAYNO,YIL,DON,KATSAYI,YOD,KAK,TAK,EYMG,AYRDP,CYRDP1,CYRDP2) VALUES "
                "(1,'2024','1',0.354507,0.011243,20,39.568,8000,1500,500,250)");
        for (int p = 1; p <= 8; ++p) {
            const int unit = p <= 4 ? kRegular : p <= 6 ? kCouncil : p == 7 ? kCommittee : kDeputy;
            execSql(db, "INSERT INTO SICIL (PKAYNO,TUR,TCKNO,EMSNO,ADI,SOYADI) VALUES (?,'M',?,?,?,'Deneme')",
                    {p, QStringLiteral("1000000%1").arg(p, 4, 10, QLatin1Char('0')), QStringLiteral("E-%1").arg(p),
                     QStringLiteral("Kişi%1").arg(p)});
            execSql(db, "INSERT INTO MEMBORBIL (PKAYNO,BKOD,PKOD,PERTUR,DURUM) VALUES (?,?,?,'M',?)",
                    {p, unit, p, p == kSuspended ? "A" : "E"});
        }
        for (int p = 1; p <= 4; ++p) {
            const QVariantMap withheld = p == kSuspended ? QVariantMap{{"ACIKKES", 123.45}} : QVariantMap{};
            insertRow(db, p, kRegular, "2", kDifferenceGross, kDifferenceDeductions + QStringList{"EMKESD", "MYOI", "GSSI"},
                      withheld);
            // The inflation form: the 12 % share in the gross and the deductions (and repeated in
            // VIADE), the interest in PEKFARK, the card's service debt and other compensation copied.
            QVariantMap inflation = withheld;
            inflation["DVVIADE"] = 40.0 + p;
            inflation["VIADE"] = 40.0 + p;
            inflation["PEKFARK"] = 10.5 * p;
            inflation["HIZBOR"] = 77.0;
            inflation["DIGTAZ"] = 55.0;
            insertRow(db, p, kRegular, "8", kDifferenceGross + QStringList{"DVVIADE"},
                      kDifferenceDeductions + QStringList{"EMKESD", "MYOI", "GSSI", "DVVIADE"}, inflation, "PEKFARK");
        }
        // Council: fees with the other earning inside the gross; meal deduction and personal debt.
        for (int p = 5; p <= 6; ++p)
            insertRow(db, p, kCouncil, "5", {"OTRUCR", "KAZ1"}, {"GELVER", "DAMVER", "ICRA", "KES1", "KES2"});
        insertRow(db, 7, kCommittee, "4", {"OTRUCR"}, {"GELVER", "DAMVER"});
        // A civil-servant deputy, insured: the salary parts and the employer's premiums.
        insertRow(db, 8, kDeputy, "7", {"AYTUT", "EGOSTUT", "OZHIZTAZ", "EKTAZ", "YANOD", "MYOI", "GSSI"},
                  {"GELVER", "DAMVER", "MYOI", "GSSI", "MYOP", "GSSP"});
        t.commit();
    }
    ~Summaries() override { db_->close(); }

    QSqlDatabase db() const { return db_->db(); }
    double sum(const QString& expression, const QString& where) const {
        return data::scalar(db(), "SELECT SUM(" + expression + ") FROM MEMMAAS WHERE YIL='2024' AND AY=3 AND " + where).toDouble();
    }
    QString write(const Report& report, const QString& name) {
        const QString pdf = dir_.filePath(name);
        writePdf(report, pdf);
        return pdf;
    }

    QTemporaryDir dir_;
    QString file_;
    std::unique_ptr<data::Database> db_;
};

qint64 cents(QString amount) {
    const bool negative = amount.startsWith('-');
    amount.remove('-').remove('.').remove(',');
    return (negative ? -1 : 1) * amount.toLongLong();
}

// A summary's two columns as printed: the amounts between the first line ("Gelir ...", the first
// deduction) and the totals line ("KAZANÇLAR TOPLAMI"), left and right of the page's middle, and
// the two totals.
struct PrintedColumns {
    qint64 earnings = 0, deductions = 0;
    int earningLines = 0, deductionLines = 0;
    qint64 grossTotal = -1, deductionsTotal = -1;
};

PrintedColumns columnsOf(const QString& pdf) {
    static const QRegularExpression amount(QStringLiteral("^-?\\d{1,3}(?:\\.\\d{3})*,\\d{2}$"));
    const std::vector<PdfWord> words = pdfWords(pdf, 1);
    double top = 1e9, totals = 1e9;
    for (const PdfWord& w : words) {
        if (w.text == QLatin1String("Gelir")) top = std::min(top, w.yMin);
        if (w.text == QStringLiteral("KAZANÇLAR")) totals = std::min(totals, w.yMin);
    }
    EXPECT_LT(top, totals);
    const double middle = 595.0 / 2;
    PrintedColumns c;
    for (const PdfWord& w : words) {
        if (!amount.match(w.text).hasMatch()) continue;
        const bool left = w.xMax < middle;
        if (std::abs(w.yMin - totals) < 2) {
            (left ? c.grossTotal : c.deductionsTotal) = cents(w.text);
        } else if (w.yMin > top - 2 && w.yMin < totals - 2) {
            (left ? c.earnings : c.deductions) += cents(w.text);
            ++(left ? c.earningLines : c.deductionLines);
        }
    }
    return c;
}

qint64 centsOf(double amount) { return std::llround(amount * 100); }

// The line on which `caption` is printed, and its first amount.
QString amountAfter(const QString& text, const QString& caption) {
    for (const QString& line : text.split('\n')) {
        const qsizetype at = line.indexOf(caption);
        if (at < 0) continue;
        const QStringList amounts = amountsIn(line.mid(at + caption.size()));
        return amounts.isEmpty() ? QString() : amounts.first();
    }
    return QStringLiteral("<no %1>").arg(caption);
}

TEST_F(Summaries, DifferenceSummariesAddUpToTheStoredTotals) {
    struct Case {
        QChar kind;
        const char* subtitle;
    };
    for (const Case& k : {Case{u'2', "FARK BORDROSU"}, Case{u'8', "ENFLASYON FARKI BORDROSU"}}) {
        SCOPED_TRACE(k.subtitle);
        const QString where = QStringLiteral("TUR='%1' AND BKOD=1").arg(k.kind);
        const StoredMonth month = readStoredMonth(data::Session(db()), kYear, kMonth, kRegular, k.kind);
        ASSERT_EQ(month.persons.size(), 4u);
        const SummaryReport summary(month);
        // What the difference computes splits into lines; nothing is left over.
        EXPECT_TRUE(summary.totals().amount("G_FARK").isZero());
        EXPECT_TRUE(summary.totals().amount("K_FARK").isZero());
        const QString pdf = write(summary, QStringLiteral("icmal%1.pdf").arg(k.kind));
        const PrintedColumns c = columnsOf(pdf);
        EXPECT_EQ(c.earnings, c.grossTotal);
        EXPECT_EQ(c.deductions, c.deductionsTotal);
        EXPECT_EQ(c.grossTotal, centsOf(sum("GELTOP", where)));
        EXPECT_EQ(c.deductionsTotal, centsOf(sum("KESTOP", where)));
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(QString::fromUtf8(k.subtitle)));
        EXPECT_FALSE(text.contains(QStringLiteral("kalemlere ayrılamayan")));
        // The net is the computed pay less the safekeeping of the suspended person.
        EXPECT_EQ(amountAfter(text, QStringLiteral("NET ÖDEME TOPLAMI")), printed(sum("MAAS-COALESCE(ACIKKES,0)", where)));
        EXPECT_EQ(amountAfter(text, QStringLiteral("Açığa Alınan Personel Emaneti")), QStringLiteral("123,45"));
        EXPECT_EQ(amountAfter(text, QStringLiteral("Aylık Tutar")), printed(sum("AYTUT", where)));
        if (k.kind == u'8') {
            // The 12 % share on both sides; the interest paid besides the totals; VIADE is not
            // the minimum living allowance here, nor are the copied debt and compensation paid.
            EXPECT_EQ(amountAfter(text, QStringLiteral("S.G.K. Kesintisi % 12")), printed(sum("DVVIADE", where)));
            EXPECT_EQ(amountAfter(text, QStringLiteral("S.G. Kesintisi % 12")), printed(sum("DVVIADE", where)));
            EXPECT_EQ(amountAfter(text, QStringLiteral("Gecikme Faizi")), QStringLiteral("105,00"));
            EXPECT_FALSE(text.contains(QStringLiteral("Asgari Geçim")));
            EXPECT_EQ(amountAfter(text, QStringLiteral("Hizmet Borçlanması")), QStringLiteral("0,00"));
            EXPECT_EQ(amountAfter(text, QStringLiteral("Diğer Tazminatlar")), QStringLiteral("0,00"));
            EXPECT_EQ(summary.totals().amount("NET"),
                      summary.totals().amount("GELTOP") - summary.totals().amount("KESTOP") +
                          summary.totals().amount("O_FAIZ") - summary.totals().amount("ACIKKES"));
        } else {
            EXPECT_FALSE(text.contains(QStringLiteral("Gecikme Faizi")));
        }
    }
}

TEST_F(Summaries, SpecialSummaryIsTitledByTheUnitKindAndAddsUp) {
    struct Case {
        int unit;
        const char* title;
        const char* firstLine;  // the first earnings line and its stored sum
        const char* firstSum;
    };
    const Case cases[] = {
        {kCouncil, "MECLİS ÜCRETİ İCMALİ", "Oturum Ücreti", "GELTOP"},
        {kCommittee, "ENCÜMEN ÜCRETİ İCMALİ", "Oturum Ücreti", "GELTOP"},
        {kDeputy, "MEMUR VEKALET İCMALİ", "Aylık Tutar", "AYTUT"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.title);
        const QString where = QStringLiteral("BKOD=%1").arg(k.unit);
        const StoredMonth month = readSpecialMonth(data::Session(db()), kYear, kMonth, k.unit);
        const SpecialSummary summary(month);
        EXPECT_EQ(summary.title(), QString::fromUtf8(k.title));
        const QString pdf = write(summary, QStringLiteral("ozel%1.pdf").arg(k.unit));
        const PrintedColumns c = columnsOf(pdf);
        EXPECT_EQ(c.earnings, c.grossTotal);
        EXPECT_EQ(c.deductions, c.deductionsTotal);
        EXPECT_EQ(c.grossTotal, centsOf(sum("GELTOP", where)));
        EXPECT_EQ(c.deductionsTotal, centsOf(sum("KESTOP", where)));
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(QString::fromUtf8(k.title)));
        EXPECT_EQ(amountAfter(text, QString::fromUtf8(k.firstLine)), printed(sum(QString::fromUtf8(k.firstSum), where)));
        EXPECT_EQ(amountAfter(text, QStringLiteral("NET ÖDEME TOPLAMI")), printed(sum("MAAS", where)));
        EXPECT_FALSE(text.contains(QStringLiteral("kalemlere ayrılamayan")));
    }
    // The council's meal deduction and personal debt have lines of their own.
    const StoredMonth council = readSpecialMonth(data::Session(db()), kYear, kMonth, kCouncil);
    const QString text = pdfText(write(SpecialSummary(council), "meclis.pdf"));
    EXPECT_EQ(amountAfter(text, QStringLiteral("Yemek Kesintisi")), printed(sum("KES1", "BKOD=3")));
    EXPECT_EQ(amountAfter(text, QStringLiteral("Kişi Borcu")), printed(sum("KES2", "BKOD=3")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Personel Sayısı\\s+2\\b"))));

    // All special units: every kind of every such unit, never a regular unit's rows; the institution
    // is named and the title says the rows are of several kinds.
    const StoredMonth all = readSpecialMonth(data::Session(db()), kYear, kMonth, std::nullopt);
    EXPECT_EQ(all.persons.size(), 4u);
    const SpecialSummary allSummary(all);
    EXPECT_EQ(allSummary.title(), QStringLiteral("ÖZEL BORDROLAR İCMALİ"));
    const QString allPdf = write(allSummary, "tumu.pdf");
    const PrintedColumns c = columnsOf(allPdf);
    EXPECT_EQ(c.earnings, c.grossTotal);
    EXPECT_EQ(c.deductions, c.deductionsTotal);
    EXPECT_EQ(c.grossTotal, centsOf(sum("GELTOP", "BKOD IN (3,4,5)")));
    EXPECT_TRUE(pdfText(allPdf).contains(QStringLiteral("ÖRNEK BELEDİYESİ")));
}

// A stored row whose total holds more than its columns: the remainder prints on a line of its own,
// so that the column still adds up.
TEST_F(Summaries, ARemainderBeyondTheColumnsPrintsOnItsOwnLine) {
    execSql(db(), "UPDATE MEMMAAS SET KESTOP=KESTOP+5, MAAS=MAAS-5 WHERE PKAYNO=5");
    const StoredMonth council = readSpecialMonth(data::Session(db()), kYear, kMonth, kCouncil);
    const QString pdf = write(SpecialSummary(council), "kalan.pdf");
    const PrintedColumns c = columnsOf(pdf);
    EXPECT_EQ(c.deductions, c.deductionsTotal);
    EXPECT_EQ(amountAfter(pdfText(pdf), QStringLiteral("Diğer (kalemlere ayrılamayan)")), QStringLiteral("5,00"));
}

// The difference payrolls as the data layer computes and stores them on the sample institution
// (pension, insurance, a suspended person, a late-payment interest): the summary splits every
// row into its lines with nothing left over and pays what the run pays.
TEST(SummaryOfAStoredRun, PaysWhatTheRunPays) {
    QTemporaryDir dir;
    const QString file = dir.filePath("PERSONEL.GDB");
    data::createNewDatabase(file, {}, {QDate(2026, 12, 20), "sifre"});
    data::Database database(QStringLiteral("summary-run"));
    database.open(file, {});
    const QSqlDatabase db = database.db();
    data::fillSampleInstitution(db, {QStringLiteral("2026"), 24});
    execSql(db, "UPDATE MEMBORBIL SET DURUM='A' WHERE PKAYNO=(SELECT MIN(PKAYNO) FROM MEMBORBIL WHERE BKOD=1)");
    for (const payroll::DifferenceForm form : {payroll::DifferenceForm::difference, payroll::DifferenceForm::inflation}) {
        const QChar kind = QChar::fromLatin1(payroll::payrollKindOf(form));
        SCOPED_TRACE(QString(kind).toStdString());
        payroll::DifferenceOptions options;
        options.pension = true;
        options.insurance = true;
        if (form == payroll::DifferenceForm::inflation) {
            options.differenceDays = 30;
            options.lateInterestPercent = 5;
        }
        const data::DifferenceRun run = data::computeDifference(db, form, {2026, u'2', 12}, 0, options);
        ASSERT_FALSE(run.lines.empty());
        data::storeDifference(db, run, {});
        Currency gross, deductions, interest, withheld, paid;
        for (const data::DifferenceLine& l : run.lines) {
            gross += l.result.GELTOP;
            deductions += l.result.KESTOP;
            interest += l.result.EKFARK;
            withheld += l.result.ACIKKES;
            paid += l.result.NET;
        }
        EXPECT_FALSE(withheld.isZero());
        const StoredMonth month = readStoredMonth(data::Session(db), 2026, 12, std::nullopt, kind);
        ASSERT_EQ(month.persons.size(), run.lines.size());
        const SummaryReport summary(month);
        const Row& t = summary.totals();
        EXPECT_TRUE(t.amount("G_FARK").isZero()) << t.amount("G_FARK").toDouble();
        EXPECT_TRUE(t.amount("K_FARK").isZero()) << t.amount("K_FARK").toDouble();
        EXPECT_EQ(t.amount("GELTOP"), gross);
        EXPECT_EQ(t.amount("KESTOP"), deductions);
        EXPECT_EQ(t.amount("O_FAIZ"), interest);
        EXPECT_TRUE(t.amount("O_VIADE").isZero());
        EXPECT_EQ(t.amount("ACIKKES"), withheld);
        EXPECT_EQ(t.amount("NET"), paid);
        EXPECT_EQ(t.amount("NET"), gross - deductions + interest - withheld);
        Currency lines;
        for (const SummaryReport::Line& l : summary.earningLines()) lines += t.amount(l.field);
        EXPECT_EQ(lines, gross);
        lines = {};
        for (const SummaryReport::Line& l : summary.deductionLines()) lines += t.amount(l.field);
        EXPECT_EQ(lines, deductions);
    }
    database.close();
}

TEST_F(Summaries, PrintCommandWritesTheSummaryOfAKind) {
    db_->close();
    const QStringList base{"--report", "summary", "--year", "2024", "--month", "3", "--db", file_};
    struct Case {
        QStringList args;
        int exitCode;
        const char* says;     // in the output (0) or the error output
        const char* printed;  // in the PDF
    };
    const Case cases[] = {
        {{"--kind", "8", "--unit", "1"}, 0, "MEMUR MAAŞ İCMALİ yazıldı", "ENFLASYON FARKI BORDROSU"},
        {{"--kind", "2"}, 0, "MEMUR MAAŞ İCMALİ yazıldı", "FARK BORDROSU"},
        {{"--kind", "5"}, 0, "MECLİS ÜCRETİ İCMALİ yazıldı", "Oturum Ücreti"},
        {{"--kind", "7", "--unit", "5"}, 0, "MEMUR VEKALET İCMALİ yazıldı", "Ek Gösterge Tutarı"},
        {{"--kind", "2", "--unit", "2"}, 1, "ZABITA biriminin kayıtlı fark bordrosu yok", nullptr},
        {{"--kind", "6"}, 1, "kayıtlı 6 türü bordrosu yok", nullptr},
        {{"--kind", "3"}, 2, "Geçersiz bordro türü: 3", nullptr},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.args.join(' ').toStdString());
        const QString pdf = dir_.filePath(QStringLiteral("cli%1.pdf").arg(++n));
        const PrintOutcome o = runPrint(base + k.args + QStringList{"--pdf", pdf});
        EXPECT_EQ(o.exitCode, k.exitCode) << o.err.toStdString();
        EXPECT_TRUE((k.exitCode == 0 ? o.out : o.err).contains(QString::fromUtf8(k.says)))
            << o.out.toStdString() << o.err.toStdString();
        if (k.printed) {
            EXPECT_TRUE(pdfText(pdf).contains(QString::fromUtf8(k.printed)));
        } else {
            EXPECT_FALSE(QFileInfo::exists(pdf));
        }
    }
    const PrintOutcome wrong = runPrint({"--report", "collective", "--year", "2024", "--month", "3", "--kind", "2", "--pdf", "a.pdf"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("--kind yalnız --report summary ile kullanılır.")));
}

}  // namespace
}  // namespace bordro::reports
