// The yearly records, the yearly summary sheet and the notice form (written to PDF and read back),
// the notice sums, the correction of a person's pension identifiers and the merging of units.
#include "pensionfixture.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/namedrow.h"
#include "data/pensioncontributions.h"
#include "data/pensionpersons.h"
#include "data/pensionrecords.h"
#include "data/session.h"
#include "data/schema.h"
#include "data/sql.h"
#include "exports/pensionfile.h"
#include "exports/pensionrecords.h"
#include "exports/pensionreports.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace bordro::testing {
namespace {

Currency lira(const char* text) { return Currency::fromText(text); }

class PensionRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        file_ = dir_.filePath("PERSONEL.GDB");
        try {
            copyFixtureDatabase(file_);
        } catch (const data::DataError& e) {
            FAIL() << e.fullText().toStdString();
        }
        db_ = std::make_unique<data::Database>(QStringLiteral("pension-records-%1").arg(++connections_));
        db_->open(file_, {});
        session_ = std::make_unique<data::Session>(db_->db());
    }
    void TearDown() override {
        session_.reset();
        db_->close();
    }
    QSqlDatabase db() const { return db_->db(); }
    const data::Session& session() const { return *session_; }

    QTemporaryDir dir_;
    QString file_;
    std::unique_ptr<data::Database> db_;
    std::unique_ptr<data::Session> session_;
    static inline int connections_ = 0;
};

// Collapses runs of spaces so that a PDF row reads as "caption a b c".
QString squeezed(QString text) { return text.replace(QRegularExpression("[ \\t]+"), " "); }

QString lineWith(const QString& text, const QString& start) {
    for (const QString& line : text.split('\n')) {
        const QString row = squeezed(line).trimmed();
        if (const qsizetype at = row.indexOf(start); at >= 0) return row.mid(at);
    }
    return {};
}

// The row that begins with `start` (pdftotext closes up letter-spaced captions: "Y E K Ü N" reads
// "YEKÜN").
QString lineStarting(const QString& text, const QString& start) {
    for (const QString& line : text.split('\n')) {
        const QString row = squeezed(line).trimmed();
        if (row.startsWith(start)) return row;
    }
    return {};
}

TEST_F(PensionRecordsTest, UnitsAndPersonsOfTheRecordsWindow) {
    const auto units = exports::pensionUnits(session().codeLists());
    ASSERT_EQ(units.size(), 3u);  // the workers' unit of the same code is not listed
    EXPECT_EQ(units[0].BIRIM, QStringLiteral("FEN İŞLERİ"));
    EXPECT_EQ(units[1].BIRIM, QStringLiteral("İTFAİYE"));
    EXPECT_EQ(units[2].BIRIM, QStringLiteral("ZABITA"));
    const auto persons = data::yearlyPersons(db(), kUnitWorks);
    ASSERT_EQ(persons.size(), 5u);
    EXPECT_EQ(persons[0].ADSOY(), QStringLiteral("Ayşe Yılmaz"));
    EXPECT_EQ(persons[0].UNVAN, QStringLiteral("MEMUR"));
}

// A closed unit is not offered; a unit whose state was never set is open, as everywhere else.
TEST_F(PensionRecordsTest, UnitsOfferedAreTheOpenOnesOfTheCodeList) {
    data::execSql(db(), "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (8,'ARŞİV','M','N',NULL)");
    data::execSql(db(), "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (9,'KAPALI BİRİM','M','N','P')");
    std::vector<int> codes;
    for (const exports::PensionUnit& u : exports::pensionUnits(session().codeLists())) codes.push_back(u.BKOD);
    EXPECT_EQ(codes, (std::vector<int>{8, kUnitWorks, kUnitFire, kUnitPolice}));
}

// Rows are read by column name: a statement that does not return the column asked for fails with
// a message instead of reading an empty value.
TEST_F(PensionRecordsTest, AColumnTheStatementDoesNotReturnIsAnError) {
    QSqlQuery q = data::execSql(db(), "SELECT BKOD, BIRIM AS NAME FROM BIRIM WHERE BKOD=1 AND TUR='M'");
    const data::NamedRow row(q);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(row.integer("BKOD"), kUnitWorks);
    EXPECT_EQ(row.text("NAME"), QStringLiteral("FEN İŞLERİ"));
    try {
        row.text("BIRIM");
        ADD_FAILURE() << "no error";
    } catch (const data::DataError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("DİKKAT! Veritabanından okunan satırda beklenen sütun yok."));
        EXPECT_EQ(e.detail(), QStringLiteral("BIRIM"));
    }
}

TEST_F(PensionRecordsTest, YearlyLinesTakeTheLastRecordOfAMonth) {
    const auto lines = exports::yearlySheetLines(session(), data::yearlyPersons(db(), kUnitWorks), kFixtureYearText);
    ASSERT_EQ(lines.size(), 5u);
    const exports::YearlySheetLine& ayse = lines[0];
    EXPECT_EQ(ayse.SIR, 1);
    EXPECT_EQ(ayse.MAY[0], lira("110"));  // employee + increase
    EXPECT_EQ(ayse.KAY[0], lira("135"));  // employer + increase
    EXPECT_EQ(ayse.HAY[0], lira("5"));
    // March: the monthly records of both units, then the difference record, read last, stands.
    EXPECT_EQ(ayse.MAY[2], lira("7"));
    EXPECT_EQ(ayse.KAY[2], lira("8"));
    EXPECT_FALSE(ayse.MAY[3].has_value());  // no record: an empty cell
    EXPECT_EQ(ayse.DKEG, QStringLiteral("7/2 - 1500"));  // pension grade/step - pay extra indicator
}

TEST_F(PensionRecordsTest, StoringATypedRecordChangesOnlyThatRow) {
    exports::PensionRecord r;
    r.PKAYNO = kSukru;
    r.BKOD = kUnitWorks;
    r.YIL = kFixtureYearText;
    r.AY = 5;
    r.MEM = lira("12.5");
    data::storePensionRecord(db(), std::nullopt, r);
    auto records = data::pensionRecords(db(), kSukru, kFixtureYearText);
    ASSERT_EQ(records.size(), 2u);
    exports::PensionRecord changed = records[1];
    EXPECT_EQ(changed.AY, 5);
    changed.AY = 6;
    changed.DEV = lira("99.99");
    data::storePensionRecord(db(), records[1], changed);
    records = data::pensionRecords(db(), kSukru, kFixtureYearText);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].AY, 2);
    EXPECT_EQ(records[0].MEM, lira("200"));
    EXPECT_EQ(records[1].AY, 6);
    EXPECT_EQ(records[1].MEM, lira("12.5"));
    EXPECT_EQ(records[1].DEV, lira("99.99"));
}

TEST_F(PensionRecordsTest, YearlySheetCarriesTotalsFromPageToPage) {
    const auto persons = data::yearlyPersons(db(), kUnitWorks);
    exports::YearlyPensionSheet sheet(exports::yearlySheetHeader(session(), kFixtureYearText, kUnitWorks, "FEN İŞLERİ"),
                                      exports::yearlySheetLines(session(), persons, kFixtureYearText));
    const QString pdf = dir_.filePath("yearly.pdf");
    reports::writePdf(sheet, pdf);
    const QString page1 = pdfText(pdf, 1);
    const QString page2 = pdfText(pdf, 2);
    ASSERT_FALSE(page2.isEmpty()) << "five persons need two pages";
    EXPECT_TRUE(page1.contains("2024 YILINA AİT ŞAHIS EMEKLİLİK KESENEKLERİ İCMAL BORDROSU")) << page1.toStdString();
    EXPECT_TRUE(page1.contains("FEN İŞLERİ"));
    EXPECT_TRUE(page1.contains("Mutemet")) << page1.toStdString();
    EXPECT_TRUE(page1.contains("Tahakkuk Kişi"));
    // First page: nothing carried forward; its total: the four persons on it.
    const QString zeros = QStringLiteral("NAKLİ YEKÜN") + QString(" 0,00").repeated(13);
    EXPECT_EQ(lineWith(page1, "NAKLİ YEKÜN"), zeros);
    EXPECT_EQ(lineStarting(page1, "YEKÜN"), QStringLiteral("YEKÜN 250,00 700,00 15,00") +
                                                QString(" 0,00").repeated(9) + " 965,00");
    // Second page: the first page's total carried forward; the year's total at the foot.
    EXPECT_EQ(lineWith(page2, "NAKLİ YEKÜN"), QStringLiteral("NAKLİ YEKÜN 250,00 700,00 15,00") +
                                                  QString(" 0,00").repeated(9) + " 965,00");
    EXPECT_EQ(lineStarting(page2, "YEKÜN"), QStringLiteral("YEKÜN 250,00 700,00 15,00 0,00 0,00 2.000,00") +
                                                QString(" 0,00").repeated(6) + " 2.965,00");
    EXPECT_TRUE(page2.contains("Fark")) << page2.toStdString();
    // Person 1's line: January's employee share, an empty April, the year's sum.
    const QString kga = lineWith(page1, "K.G.A");
    EXPECT_EQ(kga, QStringLiteral("K.G.A 110,00 110,00 7,00 227,00")) << page1.toStdString();
}

TEST_F(PensionRecordsTest, NoticeSumsOfAUnitAndOfEveryUnit) {
    const data::NoticeSums police = data::noticeSums(db(), kFixtureYearText, kFixtureMonth, kUnitPolice);
    EXPECT_EQ(police.MEM, lira("1100"));
    EXPECT_EQ(police.ART25, Currency{});
    EXPECT_EQ(police.ART100, lira("19.95"));
    EXPECT_EQ(police.KURUM, lira("119.95"));
    EXPECT_EQ(police.BORC, Currency{});
    EXPECT_EQ(police.TEDAVI, lira("10.10"));
    EXPECT_EQ(police.total(), lira("1250"));
    const data::NoticeSums all = data::noticeSums(db(), kFixtureYearText, kFixtureMonth, std::nullopt);
    EXPECT_EQ(all.MEM, lira("1207"));                       // 100 + 7 + 1100
    EXPECT_EQ(all.TEDAVI, lira("60.60"));                   // every stored row of March
    EXPECT_EQ(data::unitSignatories(db(), kUnitPolice).SAS, QStringLiteral("Sayman Yetkili 2"));
}

// ---- filling the yearly records from the stored payrolls ----------------------------------------

// The record of a person, unit and month (kind '1'): the amounts of the rows of that key, summed,
// and how many rows there are.
struct StoredRecord {
    int rows = 0;
    Currency MEM, DEV, ARTIS, BORC, ITAS, CEZA;
};

StoredRecord recordOf(const QSqlDatabase& db, int person, int unit, int month) {
    QSqlQuery q = data::execSql(db,
                                "SELECT COUNT(*),SUM(MEM),SUM(DEV),SUM(ARTIS),SUM(BORC),SUM(ITAS),SUM(CEZA) FROM EMKES "
                                "WHERE PKAYNO=? AND BKOD=? AND TUR='1' AND YIL='2024' AND AY=?",
                                {person, unit, month});
    StoredRecord r;
    if (!q.next()) return r;
    r.rows = q.value(0).toInt();
    auto amount = [&q](int i) { return Currency::fromText(QString::number(q.value(i).toDouble(), 'f', 4).toStdString()); };
    r.MEM = amount(1);
    r.DEV = amount(2);
    r.ARTIS = amount(3);
    r.BORC = amount(4);
    r.ITAS = amount(5);
    r.CEZA = amount(6);
    return r;
}

struct PlanCounts {
    int added, emptied, same, differing;
    bool operator==(const PlanCounts&) const = default;
};
std::ostream& operator<<(std::ostream& os, const PlanCounts& c) {
    return os << "{new " << c.added << ", empty " << c.emptied << ", same " << c.same << ", differs " << c.differing << "}";
}
PlanCounts countsOf(const exports::PensionRecordPlan& plan) {
    return {plan.count(exports::RecordFill::New), plan.count(exports::RecordFill::Empty),
            plan.count(exports::RecordFill::Same), plan.count(exports::RecordFill::Differs)};
}

TEST_F(PensionRecordsTest, FillingFromStoredMonthsKeepsTypedRecordsUnlessOverwriting) {
    // Ayşe's March record of unit 1 is empty as the data repair makes it, with a correction typed
    // in; her March record of unit 2 holds hand-typed amounts that differ from the stored month.
    data::execSql(db(), "UPDATE EMKES SET MEM=NULL,DEV=NULL,ARTIS=0,BORC=NULL,ITAS=3,CEZA=NULL "
                        "WHERE PKAYNO=1 AND BKOD=1 AND AY=3 AND TUR='1'");
    const exports::PensionRecordPlan plan = data::planPensionRecords(db(), "2024", std::nullopt);
    EXPECT_EQ(plan.storedMonths, (std::vector<int>{3, 4}));
    // New: Ayşe's April, Şükrü's March. The 5510 persons have no contribution to record, and the
    // difference payrolls are not the monthly payroll.
    EXPECT_EQ(countsOf(plan), (PlanCounts{2, 1, 0, 1}));
    EXPECT_EQ(plan.missing(), 3);
    EXPECT_EQ(exports::monthsMissing(plan), 2);
    EXPECT_EQ(exports::differingExamples(plan), QStringLiteral("Ayşe Yılmaz ZABITA MART"));
    const StoredRecord typed = recordOf(db(), kAyse, kUnitPolice, 3);

    // Without overwriting: the new and the empty records are filled, the typed one stays.
    exports::PensionRecordPlan done = data::fillPensionRecords(db(), "2024", std::nullopt, false);
    EXPECT_EQ(data::recordsWritten(done, false), 3);
    StoredRecord r = recordOf(db(), kAyse, kUnitWorks, 3);
    EXPECT_EQ(r.rows, 1);
    EXPECT_EQ(r.MEM, lira("1000.25"));  // EMKESM
    EXPECT_EQ(r.DEV, lira("800"));      // EMKESD
    EXPECT_EQ(r.ARTIS, lira("100"));
    EXPECT_EQ(r.BORC, Currency{});
    EXPECT_EQ(r.ITAS, lira("3"));  // the typed correction is kept
    r = recordOf(db(), kSukru, kUnitWorks, 3);
    EXPECT_EQ(r.rows, 1);
    EXPECT_EQ(r.DEV, lira("999.99"));
    EXPECT_EQ(r.ARTIS, lira("-10"));
    EXPECT_EQ(r.CEZA, lira("25"));  // PCEZA
    EXPECT_EQ(recordOf(db(), kAyse, kUnitWorks, 4).MEM, lira("777"));
    const StoredRecord kept = recordOf(db(), kAyse, kUnitPolice, 3);
    EXPECT_EQ(kept.MEM, typed.MEM);
    EXPECT_EQ(kept.DEV, typed.DEV);
    EXPECT_EQ(kept.ARTIS, typed.ARTIS);

    // Filling again changes nothing.
    const int rowsBefore = data::scalar(db(), "SELECT COUNT(*) FROM EMKES").toInt();
    done = data::fillPensionRecords(db(), "2024", std::nullopt, false);
    EXPECT_EQ(data::recordsWritten(done, false), 0);
    EXPECT_EQ(countsOf(done), (PlanCounts{0, 0, 3, 1}));
    EXPECT_EQ(data::scalar(db(), "SELECT COUNT(*) FROM EMKES").toInt(), rowsBefore);

    // Overwriting replaces the typed record with the stored month's amounts.
    done = data::fillPensionRecords(db(), "2024", 3, true);
    EXPECT_EQ(data::recordsWritten(done, true), 1);
    r = recordOf(db(), kAyse, kUnitPolice, 3);
    EXPECT_EQ(r.rows, 1);
    EXPECT_EQ(r.MEM, lira("234.25"));
    EXPECT_EQ(r.DEV, lira("200"));
    EXPECT_EQ(r.ARTIS, Currency{});
    EXPECT_EQ(r.BORC, lira("12.345"));
    EXPECT_EQ(countsOf(data::planPensionRecords(db(), "2024", std::nullopt)), (PlanCounts{0, 0, 4, 0}));
}

TEST_F(PensionRecordsTest, NoticeSumsAfterFillingEqualTheStoredMonth) {
    // Records as the data repair leaves them: rows without amounts.
    data::execSql(db(), "UPDATE EMKES SET MEM=NULL,DEV=NULL,ARTIS=NULL,BORC=NULL");
    for (int unit : {kUnitWorks, kUnitPolice})
        EXPECT_EQ(data::noticeSums(db(), "2024", 3, unit).MEM, Currency{}) << unit;
    data::fillPensionRecords(db(), "2024", 3, false);
    for (int unit : {kUnitWorks, kUnitPolice}) {
        // The stored monthly payroll of the unit, summed here on its own.
        QSqlQuery q = data::execSql(db(),
                                    "SELECT SUM(EMKESM),SUM(EMKESD),SUM(ARTIS),SUM(HIZBOR) FROM MEMMAAS "
                                    "WHERE YIL='2024' AND AY=3 AND TUR='1' AND BKOD=?",
                                    {unit});
        ASSERT_TRUE(q.next());
        auto amount = [&q](int i) { return Currency::fromText(QString::number(q.value(i).toDouble(), 'f', 4).toStdString()); };
        const data::NoticeSums sums = data::noticeSums(db(), "2024", 3, unit);
        EXPECT_NE(sums.MEM, Currency{}) << unit;
        EXPECT_EQ(sums.MEM, amount(0)) << unit;
        EXPECT_EQ(sums.ART100, amount(2)) << unit;
        EXPECT_EQ(sums.KURUM, amount(1) + amount(2)) << unit;
        EXPECT_EQ(sums.BORC, amount(3)) << unit;
    }
    // Every unit: the monthly payroll's contributions (1000,25 + 234,25 + 0).
    EXPECT_EQ(data::noticeSums(db(), "2024", 3, std::nullopt).MEM, lira("1234.5"));
}

TEST_F(PensionRecordsTest, AFailedFillChangesNothing) {
    // The April record cannot be written; the March records written before it in the same
    // transaction must not stay.
    data::execSql(db(), "ALTER TABLE EMKES ADD CONSTRAINT EMKES_NOT_APRIL CHECK (AY<>4)");
    const QString before =
        data::scalar(db(), "SELECT LIST(PKAYNO||'/'||BKOD||'/'||AY||'/'||COALESCE(MEM,0), ' ') FROM EMKES").toString();
    EXPECT_THROW(data::fillPensionRecords(db(), "2024", std::nullopt, true), data::DataError);
    EXPECT_EQ(data::scalar(db(), "SELECT LIST(PKAYNO||'/'||BKOD||'/'||AY||'/'||COALESCE(MEM,0), ' ') FROM EMKES").toString(),
              before);
    EXPECT_EQ(recordOf(db(), kSukru, kUnitWorks, 3).rows, 0);
}

// `bordro pension-records`: what filling would do, then the fill, through the same code.
TEST_F(PensionRecordsTest, CommandLineShowsThenFills) {
    const int before = data::scalar(db(), "SELECT COUNT(*) FROM EMKES").toInt();
    db_->close();  // the command opens the file with the embedded engine of its own
    struct Run {
        int exitCode;
        QString out, err;
    };
    auto bordro = [this](QStringList args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", dir_.filePath(".config"));
        p.setProcessEnvironment(env);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(QStringLiteral(BORDRO_EXECUTABLE), QStringList{"pension-records"} + args);
        EXPECT_TRUE(p.waitForFinished(180000));
        return Run{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    };
    Run run = bordro({"--year", "2024", "--db", file_});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("bordrosu kaydedilmiş aylar: MART, NİSAN")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("yeni kayıt: 2, boş kayıt: 0, bordroyla aynı: 0, elle girilmiş ve farklı: 2"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("farklı: Ayşe Yılmaz (kayıt no 1), birim 2, MART")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("--fill")) << run.out.toStdString();

    run = bordro({"--year", "2024", "--fill", "--db", file_});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("Emekli kesenek kayıtları dolduruldu: 2 kayıt.")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Elle girilmiş 2 farklı kayıt olduğu gibi bırakıldı.")) << run.out.toStdString();
    run = bordro({"--year", "2024", "--month", "3", "--fill", "--overwrite", "--db", file_});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("Emekli kesenek kayıtları dolduruldu: 2 kayıt.")) << run.out.toStdString();

    const struct {
        QStringList args;
        const char* says;
    } bad[] = {
        {{"--month", "3"}, "--year verilmedi"},
        {{"--year", "2024", "--overwrite"}, "--overwrite yalnızca --fill ile"},
        {{"--year", "2024", "--month", "13"}, "--month"},
        {{"--year", "2024", "--unit", "1"}, "Bilinmeyen seçenek"},
    };
    for (const auto& b : bad) {
        run = bordro(b.args + QStringList{"--db", file_});
        EXPECT_EQ(run.exitCode, 2) << b.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(b.says))) << run.err.toStdString();
    }

    db_->open(file_, {});
    // Two records added (Ayşe's April, Şükrü's March); the typed ones replaced in place.
    EXPECT_EQ(data::scalar(db(), "SELECT COUNT(*) FROM EMKES").toInt(), before + 2);
    EXPECT_EQ(countsOf(data::planPensionRecords(db(), "2024", std::nullopt)), (PlanCounts{0, 0, 4, 0}));
}

TEST(NoticeWords, TotalAsCurrencyTextInWords) {
    struct Case {
        const char* amount;
        const char* text;
        const char* words;
    };
    const Case cases[] = {
        {"1250", "1250", "BinİkiyüzElli.TL "},
        {"1234.56", "1234,56", "BinİkiyüzOtuzDört.TL ElliAltı.KR"},
        {"12.5", "12,5", "Onİki.TL Elli.KR"},
        {"0", "0", ".TL "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exports::currencyText(lira(c.amount)), c.text);
        EXPECT_EQ(exports::totalInWords(lira(c.amount)), QString::fromUtf8(c.words));
    }
    EXPECT_EQ(exports::totalInWords(lira("-5")), QString());
}

TEST_F(PensionRecordsTest, NoticeFormPrintsTheSumsAndTheTotalInWords) {
    exports::NoticeFormValues v;
    v.paymentDate = "15.03.2024";
    v.institution = "DENEME BELEDİYESİ";
    v.bank = "T.C. ZİRAAT BANKASI";
    v.district = "MERKEZ";
    v.period = "MART 2024";
    v.issueDate = "20.09.2024";
    v.correspondentNo = "4711";
    v.officerName = "Sayman Yetkili 2";
    v.officerTitle = "Mali Hiz. Müdürü";
    v.sums = data::noticeSums(db(), kFixtureYearText, kFixtureMonth, kUnitPolice);
    const QString pdf = dir_.filePath("notice.pdf");
    reports::writePdf(exports::PensionNoticeForm(v), pdf);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("EMEKLİ KESİNTİLERİ İCMAL VE İHBAR FİŞİ"));
    EXPECT_TRUE(text.contains("T.C. ZİRAAT BANKASI / MERKEZ"));
    EXPECT_TRUE(text.contains("MART 2024"));
    EXPECT_TRUE(text.contains("Genel Toplam")) << text.toStdString();
    EXPECT_TRUE(text.contains(": BinİkiyüzElli.TL")) << text.toStdString();
    // The line and the total row: employee, health, 25 % (zero), 100 %, institution, debt,
    // supplementary (empty on the line, 0,00 in the total), total.
    EXPECT_EQ(lineWith(text, "15.03.2024"),
              QStringLiteral("15.03.2024 DENEME BELEDİYESİ 1.100,00 10,10 0,00 19,95 119,95 0,00 1.250,00"));
    EXPECT_EQ(lineStarting(text, "TOPLAM 1"), QStringLiteral("TOPLAM 1.100,00 10,10 0,00 19,95 119,95 0,00 0,00 1.250,00"));
    EXPECT_TRUE(text.contains("Sayman Yetkili 2"));
    EXPECT_TRUE(text.contains("Valor"));
}

TEST_F(PensionRecordsTest, CorrectingPensionIdentifiers) {
    const data::PensionIdentity before = data::readPensionIdentity(db(), kSukru, kFixtureYearText, kFixtureMonth);
    EXPECT_EQ(before.EMSNO, QStringLiteral("12 3"));
    EXPECT_EQ(before.GSSTUR, QStringLiteral("E"));
    EXPECT_EQ(before.BIRIM, QStringLiteral("FEN İŞLERİ"));
    // A number another person holds is refused and nothing is stored.
    data::PensionIdentity taken = before;
    taken.EMSNO = QStringLiteral("44");
    taken.TCKNO = QStringLiteral("99999999990");
    EXPECT_THROW(data::storePensionIdentity(db(), before, taken, kFixtureYearText, kFixtureMonth),
                 data::PensionNumberTaken);
    EXPECT_EQ(data::scalar(db(), "SELECT TCKNO FROM SICIL WHERE PKAYNO=?", {kSukru}).toString(), "22222222220");
    // Moving the person to law 5510 with a promotion date: the March file follows.
    data::PensionIdentity after = before;
    after.EMSNO = QStringLiteral("12 4");
    after.GSSTUR = QStringLiteral("5");
    after.TERTAR = QDate(2020, 2, 29);
    EXPECT_TRUE(data::storePensionIdentity(db(), before, after, kFixtureYearText, kFixtureMonth));
    exports::PensionListRequest r;
    r.year = kFixtureYearText;
    r.month = kFixtureMonth;
    r.insurance = exports::kSocialInsurance;
    const auto rows = data::readPensionList(db(), r);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].EMSNO, QStringLiteral("12 4"));
    EXPECT_EQ(rows[0].TERTAR, QDate(2020, 2, 29));
    EXPECT_EQ(data::scalar(db(), "SELECT GSSTUR FROM MEMBORBIL WHERE PKAYNO=?", {kSukru}).toString(), "5");
    EXPECT_FALSE(data::storePensionIdentity(db(), after, after, kFixtureYearText, kFixtureMonth));
}

TEST_F(PensionRecordsTest, MergingUnits) {
    auto codes = [](const std::vector<exports::PensionUnit>& units) {
        std::vector<int> c;
        for (const auto& u : units) c.push_back(u.BKOD);
        return c;
    };
    EXPECT_EQ(codes(data::mergeCandidates(db(), kUnitWorks)), (std::vector<int>{kUnitPolice, kUnitFire}));
    data::addMergedUnit(db(), kUnitWorks, kUnitPolice);
    EXPECT_EQ(codes(data::mergedUnits(db(), kUnitWorks)), (std::vector<int>{kUnitPolice}));
    EXPECT_EQ(data::mergedUnits(db(), kUnitWorks)[0].BIRIM, QStringLiteral("ZABITA"));
    EXPECT_EQ(codes(data::mergeCandidates(db(), kUnitWorks)), (std::vector<int>{kUnitFire}));
    // A unit merged into one is offered to no other.
    EXPECT_EQ(codes(data::mergeCandidates(db(), kUnitFire)), (std::vector<int>{kUnitWorks}));
    data::removeMergedUnit(db(), kUnitWorks, kUnitPolice);
    EXPECT_TRUE(data::mergedUnits(db(), kUnitWorks).empty());
    EXPECT_EQ(codes(data::mergeCandidates(db(), kUnitWorks)), (std::vector<int>{kUnitPolice, kUnitFire}));
}

}  // namespace
}  // namespace bordro::testing
