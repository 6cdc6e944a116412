/*
 * Builds a complete payroll setup for the cash tests. It creates a new main database with units,
 * persons, their stored payroll rows for kYear and kMonth, and cash headers and lines. It also
 * creates an accounting database holding budget lines and payees, and connects a link to that
 * second database. The constructor runs build() and turns a DataError into a std::runtime_error
 * that carries the engine's full text. Tests then use storedSum to get expected totals straight
 * from MEMMAAS, and setRunValue to change a few PTANIM settings. The destructor disconnects the
 * link before closing the main database.
 */
#include "cashfixture.h"

#include "data/dataerror.h"
#include "data/schema.h"
#include "data/sql.h"

#include <QDate>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace bordro::testing {
namespace {

using data::execSql;

// The stored amount columns the fixture fills (every column a formula name reads, and a few more).
const QStringList kAmountColumns = {
    "AYTUT", "EGOSTUT", "TABAY",  "KIDAY",     "YANOD",     "OZHIZTAZ", "EKODTUT", "FAZMES", "LOJTAZ", "EKTAZ",
    "DILTAZ", "DIGTAZ", "AILEYRD", "COCYRD",   "COCYRD1",   "YEMEK",    "ARTIS",   "TERFAR", "KAZ1",   "KAZ2",
    "KAZ3",  "KAZ4",    "KAZ5",   "KAZ6",      "KAZ7",      "KAZ8",     "KAZ9",    "KAZ10",  "GELTOP", "EMKESM",
    "EMKESD", "DVVIADE", "MYOI",  "MYOP",      "GSSI",      "GSSP",     "GELVER",  "DAMVER", "GELVERKES",
    "DAMVERKES", "VIADE", "INDIRIM", "OZIN",   "HIZBOR",    "KIRA",     "PCEZA",   "KES1",   "KES2",   "KES3",
    "KES4",  "KES5",    "OZELKES", "SEN1",     "SEN2",      "SEN3",     "KEFALET", "BES",    "KESTOP", "EKFARK",
    "MAAS"};

// Each entry feeds SICIL, MEMBORBIL, MEMMAAS and MEMARSIV in the main database. When ckod is above
// 0, it also feeds a CARI row in the accounting database.
struct Person {
    int pkayno;
    int unit;
    int pkod;
    const char* name;
    const char* surname;
    int ckod;        // SICIL.CKOD, 0: none
    double icra;     // garnishment of every stored row
    const char* yig; // MEMARSIV.YIG
};

// The pkayno values 1 to 9 are unique, while pkod starts again at 1 in each unit.
const Person kPersons[] = {
    {1, CashFixture::kUnit, 1, "Ayşe", "Yılmaz", 701, 1250.40, "E"},
    {2, CashFixture::kUnit, 2, "Mehmet", "Öztürk", 702, 830.15, "H"},
    {3, CashFixture::kUnit, 3, "Gül", "Şahin", 703, 412.05, "H"},
    {4, CashFixture::kUnit, 4, "İsmail", "Çelik", 704, 0, "H"},
    {5, CashFixture::kUnit2, 1, "Fatma", "Aydın", 0, 0, "E"},
    {6, CashFixture::kUnit2, 2, "Ümit", "Doğan", 0, 0, "H"},
    {7, CashFixture::kPassiveUnit, 1, "Hüseyin", "Kaya", 707, 999.99, "E"},
    {8, CashFixture::kWorkersUnit, 1, "Zeynep", "Arslan", 708, 555.55, "E"},
    {9, CashFixture::kCouncilUnit, 1, "Cem", "Meclis", 0, 0, "H"},
};

// A distinct amount with kuruş for column `c` of person `p` in payroll kind `kind`: the columns
// lie 101 lira apart, so every column's sum differs from every other's.
double amountOf(int c, int p, int kind) {
    // For c=0, p=1, kind=1: 101 + 7.13 + 1.01 + 0 + 0 gives 109.14. For c=1, p=2, kind=2: 202 +
    // 14.26 + 2.02 + 0.17 + 0.02 gives 218.47. Rounding to kuruş removes the floating-point
    // remainder of the sum.
    const double value = (c + 1) * 101.0 + p * 7.13 + kind * 1.01 + c * 0.17 + (p * c % 7) * 0.01;
    return std::round(value * 100) / 100;
}

void insertStoredRow(const QSqlDatabase& db, const Person& p, int kind) {
    QStringList columns{"PKAYNO", "BKOD", "PKOD", "YIL", "AY", "TUR", "ICRA", "ACIKKES", "YEVNO"};
    // Only the person in kUnit whose pkod is kOpenDeductionPkod gets an open deduction of 500.
    // That person's MAAS is forced to 10000 instead of the computed amount.
    const bool openDeduction = p.unit == CashFixture::kUnit && p.pkod == CashFixture::kOpenDeductionPkod;
    QVariantList values{p.pkayno, p.unit, p.pkod, QString::number(CashFixture::kYear), CashFixture::kMonth,
                        QString::number(kind), p.icra, openDeduction ? 500.0 : 0.0, 0.0};
    for (int c = 0; c < kAmountColumns.size(); ++c) {
        columns << kAmountColumns[c];
        double v = amountOf(c, p.pkayno, kind);
        if (kAmountColumns[c] == QLatin1String("MAAS") && openDeduction) v = 10000;
        values << v;
    }
    // One placeholder is added per column, so the value list must keep pace with the column list.
    // The MEMARSIV row below uses the same key, month and kind as the MEMMAAS row.
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i) marks << "?";
    execSql(db, "INSERT INTO MEMMAAS (" + columns.join(',') + ") VALUES (" + marks.join(',') + ")", values);
    execSql(db,
            "INSERT INTO MEMARSIV (PKAYNO,BKOD,PKOD,YIL,AY,TUR,YIG,ADI,SOYADI) VALUES (?,?,?,?,?,?,?,?,?)",
            {p.pkayno, p.unit, p.pkod, QString::number(CashFixture::kYear), CashFixture::kMonth,
             QString::number(kind), p.yig, p.name, p.surname});
}

// The fields mirror the MEMNAKTAN columns except YIL. YIL is chosen at insert time: 2023 for HARNO
// 900 and 2024 for every other line.
struct Definition {
    int harno;
    int bkod;
    const char* naktur;
    const char* hkod;
    int bkayno;
    const char* tur;
    const char* dur;
    const char* acik;
    const char* hesap;
    const char* hesapdur;
};

// Written out of HARNO order on purpose: the order lists them by HARNO.
const Definition kDefinitions[] = {
    {30, CashFixture::kUnit, "1", "360.01.01.02", 0, "A", "K", "Gelir Vergisi", "GELVER", "T"},
    {10, CashFixture::kUnit, "1", "630.01.01.01.01", CashFixture::kBudgetLine, "B", "T", "Temel Maaşlar",
     "AYTUT+EKGOST+TABAN+KIDEM", "T"},
    {20, CashFixture::kUnit, "1", "630.02.01.06.01", CashFixture::kOtherBudgetLine, "B", "T",
     "Sosyal Güvenlik Primi Ödemeleri", "EMKESD+DVERVIADE+GSSI+MYOI", ""},
    {40, CashFixture::kUnit, "1", "360.03.01", 0, "A", "K", "Damga Vergisi", "DAMVER", "T"},
    {50, CashFixture::kUnit, "1", "333.03.01", 0, "A", "K", "Normal İcra Kesintisi", "ICRA", "A"},
    {60, CashFixture::kUnit, "1", "333.09.02", 0, "A", "K", "Boş Satır", "EKGOR", "T"},
    {70, CashFixture::kUnit, "1", "103.01", 0, "A", "C", "Verilen Çekler Hesabı", "MAAS", "T"},
    {80, CashFixture::kUnit, "1", "830.01.01.01.01", 0, "B", "", "Temel Maaşlar", "AYTUT", "T"},
    // The difference order of unit 1 ("Ayrı Ayrı" counts as a plain formula there).
    {110, CashFixture::kUnit, "2", "630.01.01.01.01", 0, "B", "T", "Temel Maaşlar Farkı", "AYTUT+EKGOST", "T"},
    {120, CashFixture::kUnit, "2", "333.03.01", 0, "A", "K", "İcra Farkı", "ICRA", "A"},
    {130, CashFixture::kUnit, "2", "103.01", 0, "A", "C", "Verilen Çekler Hesabı", "MAAS", "T"},
    // The committee order of unit 5.
    {210, CashFixture::kCouncilUnit, "4", "630.01.05.01.52", 0, "B", "T", "Encümen Ödemeleri", "GELTOP", "T"},
    {220, CashFixture::kCouncilUnit, "4", "360.01.01.01", 0, "A", "K", "Gelir Vergisi", "GELVER", "T"},
    {230, CashFixture::kCouncilUnit, "4", "103.01", 0, "A", "C", "Verilen Çekler Hesabı", "MAAS", "T"},
    // The merged order of every unit, kept under the payment unit.
    {310, CashFixture::kPaymentUnit, "B", "630.01.01.01.01", CashFixture::kBudgetLine, "B", "T", "Temel Maaşlar",
     "AYTUT+EKGOST", "T"},
    {320, CashFixture::kPaymentUnit, "B", "360.01.01.02", 0, "A", "K", "Gelir Vergisi", "GELVER", "T"},
    {330, CashFixture::kPaymentUnit, "B", "103.01", 0, "A", "C", "Verilen Çekler Hesabı", "MAAS", "T"},
    // Another year's line of unit 1: never read for 2024.
    {900, CashFixture::kUnit, "1", "630.09.09", 0, "B", "T", "Eski Yıl", "AYTUT", "T"},
};

// The fixture's own rows of the accounting database, beside whatever the sample holds.
void fillAccounting(const QString& file) {
    // The rows go in within one committed transaction, and the connection is closed before the
    // link opens the file. The TCKNO format matches the one build() writes into SICIL, for example
    // pkayno 1 gives 10000000001.
    data::Database acc(QStringLiteral("cash-fixture-accounting-fill"));
    acc.open(file, {});
    const QSqlDatabase db = acc.db();
    data::Transaction t(db);
    execSql(db, "INSERT INTO GIDBUT (KAYNO,KKOD,FKOD,FTIP,EKOD,ODENEK,YIL) VALUES (?,?,?,?,?,?,?)",
            {CashFixture::kBudgetLine, "46.01.32.01", "01.3.2.00", "2", "01.1.1.01", 1000000.0, "2024"});
    execSql(db, "INSERT INTO GIDBUT (KAYNO,KKOD,FKOD,FTIP,EKOD,ODENEK,YIL) VALUES (?,?,?,?,?,?,?)",
            {CashFixture::kOtherBudgetLine, "46.01.32.01", "01.3.2.00", "2", "03.2.1.01", 5000.0, "2024"});
    execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TADSOY,TGOR,HADSOY,HGOR,YIL) VALUES (?,?,?,?,?,?,?)",
            {"07", "MAAŞ MUHASEBE BİRİMİ", "Deniz Hazırlar", "Memur", "Kemal Harcar", "Başkan Yrd.", "2024"});
    execSql(db, "INSERT INTO CARI (CKOD,CARI,YETKILI,VERDA,VERNO,TCKNO) VALUES (?,?,?,?,?,?)",
            {CashFixture::kPayee, "MEMUR MAAŞ HESABI", "Sevgi Sayar", "MERKEZ", "1234567890", "12345678901"});
    for (const Person& p : kPersons)
        if (p.ckod > 0)
            execSql(db, "INSERT INTO CARI (CKOD,CARI,YETKILI,VERDA,VERNO,TCKNO) VALUES (?,?,?,?,?,?)",
                    {p.ckod, QStringLiteral("%1 %2").arg(QString::fromUtf8(p.name), QString::fromUtf8(p.surname)),
                     "", "MERKEZ", "", QStringLiteral("1000000%1").arg(p.pkayno, 4, 10, QLatin1Char('0'))});
    t.commit();
    acc.close();
}

}  // namespace

// build() may throw part way through. The wrapped exception still carries the engine's own message
// into the test failure.
CashFixture::CashFixture(const QString& connectionSuffix) {
    try {
        build(connectionSuffix);
    } catch (const data::DataError& e) {
        // The engine's words in the test's failure, not only the message for the user.
        throw std::runtime_error(e.fullText().toStdString());
    }
}

void CashFixture::build(const QString& connectionSuffix) {
    // A failed EXPECT is recorded but does not stop the build.
    EXPECT_TRUE(dir_.isValid());
    mainFile_ = dir_.filePath("PERSONEL.GDB");
    accountingFile_ = dir_.filePath("DFTX2024.GDB");
    // The date falls in kYear and kMonth, the same period the stored payroll rows and storedSum
    // use.
    data::createNewDatabase(mainFile_, {}, {QDate(kYear, kMonth, 20), "sifre"});
    db_ = std::make_unique<data::Database>("cash-main-" + connectionSuffix);
    db_->open(mainFile_, {});
    const QSqlDatabase db = db_->db();
    {
        data::Transaction t(db);
        // MODEMEBKOD names kPaymentUnit, the unit that holds the merged kind "B" definitions.
        execSql(db, "UPDATE PTANIM SET KURUM='ÖRNEK BELEDİYESİ', CYIL='2024', ASUCISTISNA='H', MBKOD=1, "
                    "MODEMEBKOD=?",
                {kPaymentUnit});
        // The new database may already hold rows in these tables. Emptying them leaves only the
        // fixture's own units, headers and lines.
        for (const char* table : {"BIRIM", "MEMNAKBIL", "MEMNAKTAN", "MEMQRNAK"})
            execSql(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        const char* units =
            "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF,TAS,TUN,SAS,SUN,IAS,IUN) VALUES (?,?,?,?,?,?,?,?,?,?,?)";
        execSql(db, units, {kUnit, "FEN İŞLERİ", "M", "N", "A", "Deniz Hazırlar", "Memur", "Sevgi Sayar",
                            "Muhasebe Md.", "Kemal Harcar", "Başkan Yrd."});
        execSql(db, units, {kUnit2, "ZABITA", "M", "N", "A", "Nur Yazan", "Şef", "Can Sayman", "Müdür", "Ece Veren",
                            "Müdür"});
        // The passive unit (AKTIF 'P') and the workers unit (TUR 'I') are both left out of
        // storedSum when it is called with unit 0.
        execSql(db, units, {kPassiveUnit, "KAPANAN BİRİM", "M", "N", "P", "", "", "", "", "", ""});
        execSql(db, units, {kWorkersUnit, "İŞÇİ BİRİMİ", "I", "N", "A", "", "", "", "", "", ""});
        execSql(db, units, {kCouncilUnit, "ENCÜMEN", "M", "E", "A", "Ali Yazar", "Memur", "Can Sayman", "Müdür",
                            "Ece Veren", "Başkan"});
        execSql(db, units, {kPaymentUnit, "MAAŞ ÖDEME", "M", "N", "A", "Deniz Hazırlar", "Memur", "Sevgi Sayar",
                            "Muhasebe Md.", "Kemal Harcar", "Başkan Yrd."});
        for (const Person& p : kPersons) {
            execSql(db, "INSERT INTO SICIL (PKAYNO,TUR,TCKNO,EMSNO,ADI,SOYADI,CKOD) VALUES (?,'M',?,?,?,?,?)",
                    {p.pkayno, QStringLiteral("1000000%1").arg(p.pkayno, 4, 10, QLatin1Char('0')),
                     QStringLiteral("E-%1").arg(1000 + p.pkayno), p.name, p.surname,
                     p.ckod > 0 ? QVariant(p.ckod) : QVariant()});
            execSql(db, "INSERT INTO MEMBORBIL (PKAYNO,BKOD,PKOD,PERTUR,DURUM) VALUES (?,?,?,'M','E')",
                    {p.pkayno, p.unit, p.pkod});
            // Council unit persons get stored rows for kinds 3 to 7 only. Everyone else gets kind
            // 1, and the persons in kUnit and kUnit2 also get kinds 2 and 8.
            if (p.unit == kCouncilUnit) {
                for (int kind = 3; kind <= 7; ++kind) insertStoredRow(db, p, kind);
                continue;
            }
            insertStoredRow(db, p, 1);
            if (p.unit == kUnit || p.unit == kUnit2) {
                insertStoredRow(db, p, 2);
                insertStoredRow(db, p, 8);
            }
        }
        // A row of another month and one of another year: never summed.
        execSql(db, "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR,AYTUT,MAAS,ICRA) "
                    "VALUES (1,1,1,'2024',2,'1',77777.77,77777.77,7777.77)");
        execSql(db, "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR,AYTUT,MAAS,ICRA) "
                    "VALUES (1,1,1,'2023',3,'1',88888.88,88888.88,8888.88)");

        const char* header = "INSERT INTO MEMNAKBIL (BKOD,NAKTUR,KURAD,SAYAD,CKOD,BKOD5,EKLER) VALUES (?,?,?,?,?,?,?)";
        execSql(db, header, {kUnit, "1", "FEN İŞLERİ MAAŞ", "AYLIK MEMUR MAAŞLARI", kPayee, "07", "Maaş Bordrosu"});
        execSql(db, header, {kUnit, "2", "FEN İŞLERİ FARK", "FARK ÖDEMESİ", kPayee, "07", "Fark Bordrosu"});
        execSql(db, header, {kCouncilUnit, "4", "ENCÜMEN", "ENCÜMEN ÜCRETLERİ", kPayee, "07", "Encümen Bordrosu"});
        execSql(db, header, {kPaymentUnit, "B", "BİRLEŞİK MAAŞ", "AYLIK MEMUR MAAŞLARI", kPayee, "07",
                             "Birleşik Bordro"});
        // The definitions are inserted in array order with their explicit HARNO, so the generator
        // is not used for them.
        for (const Definition& d : kDefinitions)
            execSql(db,
                    "INSERT INTO MEMNAKTAN (HARNO,BKOD,NAKTUR,YIL,HKOD,BKAYNO,TUR,DUR,ACIK,HESAP,HESAPDUR) "
                    "VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                    {d.harno, d.bkod, d.naktur, d.harno == 900 ? "2023" : "2024", d.hkod, d.bkayno, d.tur, d.dur,
                     d.acik, d.hesap, d.hesapdur});
        t.commit();
    }

    // The accounting file must exist and be filled before the link connects to it. fillAccounting
    // also closes its own connection first.
    data::createAccountingDatabase(accountingFile_, {}, QStringLiteral("2024"));
    fillAccounting(accountingFile_);
    link_ = std::make_unique<data::AccountingLink>("cash-accounting-" + connectionSuffix);
    link_->setTarget({accountingFile_, {}, u'1'});
    link_->MUHIBASEAC();
}

CashFixture::~CashFixture() {
    link_->disconnect();
    db_->close();
}

// The expression is pasted into the SELECT as SQL text, so it can be a column sum such as
// "AYTUT+EKGOST". SUM over no matching rows gives NULL, and that reads back as 0.
double CashFixture::storedSum(const QString& expression, const QString& kind, int unit) const {
    QString sql = "SELECT SUM(" + expression + ") FROM MEMMAAS WHERE YIL='2024' AND AY=? AND TUR=?";
    QVariantList binds{kMonth, kind};
    if (unit != 0) {
        sql += " AND BKOD=?";
        binds << unit;
    } else {
        sql += " AND BKOD IN (SELECT BKOD FROM BIRIM WHERE TUR='M' AND AKTIF='A')";
    }
    return data::scalar(db_->db(), sql, binds).toDouble();
}

void CashFixture::setRunValue(const QString& column, const QVariant& value) {
    // The column name is also pasted into the SQL, so only these PTANIM columns are accepted. On a
    // failed ASSERT the function returns without running the update.
    static const QStringList allowed = {"ASUCISTISNA", "MODEMEBKOD", "CYIL", "ONIZ", "KURUM"};
    ASSERT_TRUE(allowed.contains(column)) << column.toStdString();
    data::Transaction t(db_->db());
    execSql(db_->db(), QStringLiteral("UPDATE PTANIM SET %1=?").arg(column), {value});
    t.commit();
}

}  // namespace bordro::testing
