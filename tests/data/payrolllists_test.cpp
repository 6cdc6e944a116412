// The payroll lists over a small stored fixture of two months and two units: each list's rows,
// columns and totals, the filters (unit, month, union, deduction kind, insurance kind, "Fark
// Ekle", the bank list's choice), the report header, and the union dues over a date range.
#include "testsupport.h"

#include "data/payrolllists.h"
#include "data/sql.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace bordro;
using namespace bordro::data;
using namespace bordro::testing;

namespace {

// Builds an expected Currency from its text, so that a comparison with a computed total is exact
// and does not pass through a double.
Currency tl(const char* text) { return Currency::fromText(text); }

// The fixture (year 2024; a row of 2023 that no list may show):
//   units 1 ZABITA (MTUR 'N', civil servants) and 2 İTFAİYE (other personnel); the workers'
//   program has a unit 1 and a union 3 of its own.
//   P1 AHMET YILMAZ  unit 1, normal insurance, union 3; March and April monthly rows, a March
//                    row of kind '3', a March difference row (kind '2', MAAS 100, ACIKKES 10) and
//                    an April one (kind '8', MAAS −50: counts 0).
//   P2 BURAK ÇELİK   unit 1, 5510 insurance, union 4; March.
//   P3 CEMİL DEMİR   unit 2, card marked 'H', union 3; March.
//   P4 DERYA ERSOY   unit 2, union 3, and a second card in unit 1 (no union); March.
//   P5 ESRA FİDAN    unit 2, no card any more; May.
class PayrollListsTest : public ::testing::Test {
protected:
    // Builds the database once for the whole suite, and every test reads the same rows. A test
    // that adds rows (the kuruş test adds June 2025) must use a year no other test reads, or the
    // other tests' persons and totals would change.
    static void SetUpTestSuite() {
        dir = new ScratchDir;
        // The pointer is taken out of its owner and kept in the static member until
        // TearDownTestSuite closes and deletes it.
        database = openNewDatabase(dir->path("PERSONEL.GDB"), "payrolllists").release();
        const QSqlDatabase db = database->db();
        // The header test reads these settings back: KURUM as the institution's name, MBKOD 2 as
        // the unit whose signatories head a list of every unit, and TTBA and TTSA joined as
        // "ZİRAAT / MERKEZ". It also expects bankListFirstForm and preview set under the MBORTUR
        // and ONIZ values given here.
        execSql(db, "UPDATE PTANIM SET KURUM='ÖRNEK BELEDİYESİ', MBKOD=2, TTBA='ZİRAAT', TTSA='MERKEZ', "
                    "MBORTUR='1', ONIZ='E'");
        // Duplicate keys are deliberate. Unit 1 and union 3 each exist twice, once with TUR 'I',
        // and the lists must pick the other one. Person 4 has two cards, the unit-1 card with
        // SENDIKA 'H' and no union. Only deduction kinds 1 to 3 get names, so kinds 4 and 5 fall
        // back to "Kesinti 4" and "Kesinti 5".
        const char* units[] = {
            "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF,TAS,TUN,SAS,SUN,IAS,IUN) VALUES "
            "(1,'ZABITA','M','N','A','ALİ','ŞEF','VELİ','MUHASEBECİ','AYŞE','MÜDÜR')",
            "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF,TAS,TUN,SAS,SUN,IAS,IUN) VALUES "
            "(2,'İTFAİYE','M','S','A','CAN','MEMUR','EMRE','SAYMAN','NUR','AMİR')",
            "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (1,'İŞÇİ ZABITA','I','N','A')",
            "INSERT INTO SENDIKA (SENKOD,TUR,SENDIKA,ADRES,BHNO) VALUES (3,'M','BÜRO-SEN','ANKARA','TR11')",
            "INSERT INTO SENDIKA (SENKOD,TUR,SENDIKA,ADRES,BHNO) VALUES (4,'M','TÜM BEL-SEN','İZMİR','TR22')",
            "INSERT INTO SENDIKA (SENKOD,TUR,SENDIKA,ADRES,BHNO) VALUES (3,'I','İŞÇİ-SEN','BURSA','TR33')",
            "INSERT INTO MEMKES (HARNO,KESADI) VALUES (1,'LOJMAN')",
            "INSERT INTO MEMKES (HARNO,KESADI) VALUES (2,'KOOPERATİF')",
            "INSERT INTO MEMKES (HARNO,KESADI) VALUES (3,'YARDIM')",
            "INSERT INTO UNTAN (UKOD,UNVAN) VALUES (1,'ŞEF')",
            "INSERT INTO UNTAN (UKOD,UNVAN) VALUES (2,'MEMUR')",
            "INSERT INTO SICIL (PKAYNO,TCKNO,EMSNO,ADI,SOYADI,OGRDUR,KGT,BHN) VALUES "
            "(1,'11111111111','E1','AHMET','YILMAZ',5,'2001-02-03','BH1')",
            "INSERT INTO SICIL (PKAYNO,TCKNO,EMSNO,ADI,SOYADI,OGRDUR,KGT,BHN) VALUES "
            "(2,'22222222222','E2','BURAK','ÇELİK',7,NULL,'BH2')",
            "INSERT INTO SICIL (PKAYNO,TCKNO,EMSNO,ADI,SOYADI,OGRDUR,BHN) VALUES "
            "(3,'33333333333','E3','CEMİL','DEMİR',3,'BH3')",
            "INSERT INTO SICIL (PKAYNO,TCKNO,EMSNO,ADI,SOYADI,BHN) VALUES (4,'44444444444','E4','DERYA','ERSOY','BH4')",
            "INSERT INTO SICIL (PKAYNO,TCKNO,EMSNO,ADI,SOYADI) VALUES (5,'55555555555','E5','ESRA','FİDAN')",
            "INSERT INTO MEMBORBIL (PKAYNO,BKOD,PKOD,UKOD,DURUM,GSSTUR,SENDIKA,SENKOD,KIDEM) VALUES "
            "(1,1,1,1,'E','E','E',3,12)",
            "INSERT INTO MEMBORBIL (PKAYNO,BKOD,PKOD,UKOD,DURUM,GSSTUR,SENDIKA,SENKOD,KIDEM) VALUES "
            "(2,1,2,2,'E','5','E',4,3)",
            "INSERT INTO MEMBORBIL (PKAYNO,BKOD,PKOD,UKOD,DURUM,GSSTUR,SENDIKA,SENKOD,KIDEM) VALUES "
            "(3,2,1,2,'H','E','E',3,20)",
            "INSERT INTO MEMBORBIL (PKAYNO,BKOD,PKOD,UKOD,DURUM,GSSTUR,SENDIKA,SENKOD,KIDEM) VALUES "
            "(4,2,2,1,'E','E','E',3,7)",
            "INSERT INTO MEMBORBIL (PKAYNO,BKOD,PKOD,UKOD,DURUM,GSSTUR,SENDIKA,SENKOD,KIDEM) VALUES "
            "(4,1,3,2,'E','E','H',NULL,7)",
        };
        for (const char* sql : units) execSql(db, sql);

        // Ahmet's March monthly row feeds nearly every list. EMKESM 100 and EMKESD 200 give the
        // pension list's EMKES of 300. SEN1 20 and SEN2 7 make his 27 of the union total, 27 + 15
        // + 18 = 60. KIRA 60 is the rent list's only amount.
        row(1, 1, "2024", 3, "1",
            {{"EMKESM", 100}, {"EMKESD", 200}, {"ARTIS", 10}, {"HIZBOR", 5}, {"DVVIADE", 12}, {"SEN1", 20},
             {"SEN2", 7}, {"KES1", 30}, {"KES2", 40}, {"ICRA", 50}, {"KIRA", 60}, {"KEFALET", 8},
             {"VERMAT", 1000}, {"VEROR", 0.15}, {"GELVER", 150}, {"DVMAT", 2000}, {"DAMVER", 15.18},
             {"MAAS", 3000}});
        row(1, 1, "2024", 4, "1",
            {{"EMKESM", 110}, {"EMKESD", 220}, {"DVVIADE", 13}, {"SEN1", 20}, {"SEN2", 7}, {"KES1", 30},
             {"ICRA", 50}, {"VERMAT", 1100}, {"VEROR", 0.2}, {"GELVER", 220}, {"MAAS", 3100}});
        // This difference row changes the bank list only when differences are asked for: FARK =
        // MAAS 100 − ACIKKES 10 = 90. Its VERMAT 50 joins his March tax line at the shared 15 %
        // rate. Its KEFALET 2 is listed because the guarantee list takes every kind, and its SEN1
        // 1 counts in the dated union dues.
        row(1, 1, "2024", 3, "2",
            {{"MAAS", 100}, {"ACIKKES", 10}, {"VERMAT", 50}, {"VEROR", 0.15}, {"GELVER", 7.5}, {"KEFALET", 2},
             {"SEN1", 1}});
        // A negative MAAS on a difference row adds 0 to FARK. Its VERMAT −10 still lowers April's
        // grouped tax line: 1100 − 10 = 1090.
        row(1, 1, "2024", 4, "8", {{"MAAS", -50}, {"VERMAT", -10}, {"VEROR", 0.2}, {"GELVER", -2}});
        // The kind-'3' row is a line of its own in the bank and garnishment lists (ICRA 50 + 5 =
        // 55). It is merged into the monthly line of the grouped tax list: 1000 + 50 + 400 = 1450.
        row(1, 1, "2024", 3, "3", {{"MAAS", 400}, {"ICRA", 5}, {"VERMAT", 400}, {"VEROR", 0.15}, {"GELVER", 60}});
        row(2, 1, "2024", 3, "1",
            {{"MYOI", 110}, {"MYOP", 90}, {"GSSI", 75}, {"GSSP", 50}, {"SEN1", 15}, {"BES", 45}, {"EKMAT", 4000},
             {"GSSMAT", 3500}, {"VIADE", 33}, {"VERMAT", 900}, {"VEROR", 0.15}, {"GELVER", 135}, {"MAAS", 2500},
             {"KES3", 12}});
        // Cemil's card is marked 'H', so the lists that need a card leave out his ICRA 70, KIRA 20
        // and KES1 5. The lists with no card condition keep his DVVIADE 9, BES 5, VIADE 11 and
        // ACIKKES 100.
        row(3, 2, "2024", 3, "1",
            {{"EMKESM", 90}, {"DVVIADE", 9}, {"ICRA", 70}, {"KIRA", 20}, {"KES1", 5}, {"KEFALET", 4},
             {"SEN1", 10}, {"MAAS", 2000}, {"VIADE", 11}, {"BES", 5}, {"ACIKKES", 100}, {"VERMAT", 700},
             {"VEROR", 0.15}, {"GELVER", 105}});
        row(4, 2, "2024", 3, "1",
            {{"EMKESM", 80}, {"EMKESD", 160}, {"ACIKKES", 500}, {"MAAS", 1800}, {"VERMAT", 800}, {"VEROR", 0.2},
             {"GELVER", 160}, {"SEN1", 18}, {"KES2", 25}});
        // May holds only Esra's row, and she has no card. It shows whether a list can take a row
        // without one.
        row(5, 2, "2024", 5, "1", {{"ICRA", 40}, {"KES1", 3}, {"EMKESM", 70}});
        // Same person, unit and month as a 2024 row but year 2023. Its small amounts would show up
        // in any total that ignored the year, such as DVVIADE 34 becoming 35.
        row(1, 1, "2023", 3, "1",
            {{"EMKESM", 1}, {"DVVIADE", 1}, {"SEN1", 5}, {"ICRA", 1}, {"MAAS", 999}, {"BES", 1}, {"VIADE", 1}});
    }
    // Runs once after the last test of the suite. The database is closed before it and the scratch
    // directory are deleted.
    static void TearDownTestSuite() {
        database->close();
        delete database;
        delete dir;
    }

    // Inserts one MEMMAAS row with a '?' placeholder for each column and the values bound in the
    // same order. The std::map iterates its columns sorted, and the columns and values are
    // appended together, so they stay paired. PKOD is always 1. YIL and TUR are bound as text.
    static void row(int PKAYNO, int BKOD, const char* YIL, int AY, const char* TUR,
                    std::map<QString, double> amounts) {
        QStringList columns{"PKAYNO", "BKOD", "PKOD", "YIL", "AY", "TUR"};
        QVariantList values{PKAYNO, BKOD, 1, QString(YIL), AY, QString(TUR)};
        for (const auto& [column, value] : amounts) {
            columns << column;
            values << value;
        }
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i) marks << "?";
        execSql(database->db(),
                QString("INSERT INTO MEMMAAS (%1) VALUES (%2)").arg(columns.join(','), marks.join(',')), values);
    }

    // A filter left with year 0 is read as 2024, the fixture's year. A test that wants another
    // year, such as 2025, sets it itself.
    static ListTable read(PayrollList list, ListFilter filter) {
        if (filter.year == 0) filter.year = 2024;
        return readPayrollList(database->db(), list, filter);
    }

    static inline ScratchDir* dir = nullptr;
    static inline Database* database = nullptr;
};

// The filter most tests start from: 2024, March, no other choice.
ListFilter march() {
    ListFilter f;
    f.year = 2024;
    f.month = 3;
    return f;
}

// The text of a row's cell of `field`.
QString textOf(const ListTable& t, const ListRow& r, const QString& field) {
    // A field the table lacks gives "?", so a wrong column name shows up as a failed comparison
    // rather than an out-of-range index.
    const int c = t.columnOf(field);
    if (c < 0) return "?";
    return std::visit(
        [](const auto& v) -> QString {
            using V = std::decay_t<decltype(v)>;
            // A Currency is divided by 10000 units and printed to two places, e.g. 1000100 units
            // gives "100.01". A date prints as dd.MM.yyyy, and any other alternative, such as an
            // empty cell, gives "".
            if constexpr (std::is_same_v<V, QString>) return v;
            else if constexpr (std::is_same_v<V, Currency>) return QString::number(double(v.units()) / 10000.0, 'f', 2);
            else if constexpr (std::is_same_v<V, qint64>) return QString::number(v);
            else if constexpr (std::is_same_v<V, double>) return QString::number(v, 'f', 2);
            else if constexpr (std::is_same_v<V, QDate>) return v.toString("dd.MM.yyyy");
            else return QString();
        },
        r.cells[std::size_t(c)]);
}

// The persons of the rows in order: "ADSOY/month/unit".
QStringList personsOf(const ListTable& t) {
    QStringList out;
    // AY is 0 for rows that belong to no month, as in the personnel list ("AHMET YILMAZ/0/1").
    // BKOD tells a person's two cards apart.
    for (const ListRow& r : t.rows) out << QString("%1/%2/%3").arg(textOf(t, r, "ADSOY")).arg(r.AY).arg(r.BKOD);
    return out;
}

// The summed columns' totals: "FIELD=1234.56".
QStringList totalsOf(const ListTable& t) {
    QStringList out;
    // totals() yields one sum per column. Only the summed columns are printed, in column order, so
    // the expected lists follow the table's column order.
    const std::vector<Currency> sums = t.totals();
    for (std::size_t i = 0; i < t.columns.size(); ++i)
        if (t.columns[i].summed)
            out << QString("%1=%2").arg(t.columns[i].field).arg(double(sums[i].units()) / 10000.0, 0, 'f', 2);
    return out;
}

QStringList headingsOf(const ListTable& t) {
    QStringList out;
    for (const ListColumn& c : t.columns) out << c.heading;
    return out;
}

// One row of the table-driven test: the list, a change to March's filter, and the expected persons
// and totals.
struct ListCase {
    const char* name;
    PayrollList list;
    std::function<void(ListFilter&)> choose;
    QStringList persons;
    QStringList totals;
};

// Each case reads March 2024 with its own filter change. The expected totals can be checked by
// hand against the fixture. For example, the bank MAAS 9700 is 3000 + 400 + 2500 + 2000 + 1800,
// and NET 9100 is that minus Cemil's 100 and Derya's 500 ACIKKES.
TEST_F(PayrollListsTest, EachListsRowsAndTotalsOfAMonth) {
    const auto none = [](ListFilter&) {};
    const std::vector<ListCase> cases = {
        {"personnel: the cards not marked 'H', a person with two cards on both", PayrollList::personnel, none,
         {"AHMET YILMAZ/0/1", "BURAK ÇELİK/0/1", "DERYA ERSOY/0/1", "DERYA ERSOY/0/2"}, {}},
        {"pension, normal insurance", PayrollList::pension, none, {"AHMET YILMAZ/3/1", "DERYA ERSOY/3/2"},
         {"EMKESM=180.00", "EMKESD=360.00", "EMKES=540.00", "TARTIS=20.00", "HIZBOR=5.00"}},
        {"pension, 5510", PayrollList::pension, [](ListFilter& f) { f.insurance = InsuranceKind::law5510; },
         {"BURAK ÇELİK/3/1"}, {"MYOI=110.00", "MYOP=90.00", "GSSI=75.00", "GSSP=50.00", "TOPLAM=325.00"}},
        {"12 %: every monthly row, no card condition", PayrollList::pension12, none,
         {"AHMET YILMAZ/3/1", "BURAK ÇELİK/3/1", "CEMİL DEMİR/3/2", "DERYA ERSOY/3/2"}, {"DVVIADE=21.00"}},
        {"union, every union", PayrollList::unionDues, none,
         {"AHMET YILMAZ/3/1", "BURAK ÇELİK/3/1", "DERYA ERSOY/3/2"}, {"SENTUT=60.00"}},
        {"special deductions, every kind", PayrollList::specialDeductions, none,
         {"AHMET YILMAZ/3/1", "BURAK ÇELİK/3/1", "DERYA ERSOY/3/2"},
         {"KES1=30.00", "KES2=65.00", "KES3=12.00", "KES4=0.00", "KES5=0.00", "KESTOP=107.00"}},
        {"garnishment: every kind", PayrollList::garnishment, none, {"AHMET YILMAZ/3/1", "AHMET YILMAZ/3/1"},
         {"ICRA=55.00"}},
        {"rent", PayrollList::rent, none, {"AHMET YILMAZ/3/1"}, {"KIRA=60.00"}},
        {"tax: monthly rows", PayrollList::tax, none,
         {"AHMET YILMAZ/3/1", "BURAK ÇELİK/3/1", "CEMİL DEMİR/3/2", "DERYA ERSOY/3/2"},
         {"VERMAT=3400.00", "GELVER=550.00", "DVMAT=2000.00", "DAMVER=15.18"}},
        {"guarantee: every kind, no card condition", PayrollList::guarantee, none,
         {"AHMET YILMAZ/3/1", "AHMET YILMAZ/3/1", "CEMİL DEMİR/3/2"}, {"KEFALET=14.00"}},
        {"bank: every kind but the differences", PayrollList::bank, none,
         {"AHMET YILMAZ/3/1", "AHMET YILMAZ/3/1", "BURAK ÇELİK/3/1", "CEMİL DEMİR/3/2", "DERYA ERSOY/3/2"},
         {"MAAS=9700.00", "FARK=0.00", "TOPLAM=9700.00", "OZKES=0.00", "NET=9100.00"}},
        {"private pension", PayrollList::privatePension, none, {"BURAK ÇELİK/3/1", "CEMİL DEMİR/3/2"},
         {"BES=50.00"}},
        {"allowance", PayrollList::allowance, none, {"BURAK ÇELİK/3/1", "CEMİL DEMİR/3/2"}, {"VIADE=44.00"}},
        {"safekeeping: monthly rows only", PayrollList::safekeeping, none, {"CEMİL DEMİR/3/2", "DERYA ERSOY/3/2"},
         {"ACIKKES=600.00"}},
    };
    for (const ListCase& c : cases) {
        // Names the case in any failure message, since all the cases share one test.
        SCOPED_TRACE(c.name);
        ListFilter f = march();
        c.choose(f);
        const ListTable t = read(c.list, f);
        EXPECT_EQ(personsOf(t), c.persons);
        EXPECT_EQ(totalsOf(t), c.totals);
        // Every row must carry exactly one cell per column, or columnOf indexes would not line up
        // with cells.
        for (const ListRow& r : t.rows) EXPECT_EQ(r.cells.size(), t.columns.size());
    }
}

// A stored amount holding a fraction of a kuruş is listed to the kuruş, so that a total is the sum
// of the printed lines and a derived column the sum of its printed parts: two lines of 100,01
// (stored 100,005) total 200,02, where the stored values would total 200,01.
TEST_F(PayrollListsTest, AmountsAreListedToTheKurusSoTotalsAddUp) {
    // Ahmet and Derya's unit-1 card (normal insurance) get June 2025 rows with half-kuruş amounts.
    // 100.005 prints as 100.01 and 0.004 as 0.00.
    row(1, 1, "2025", 6, "1", {{"EMKESM", 100.005}, {"EMKESD", 0.004}, {"MAAS", 10.005}});
    row(4, 1, "2025", 6, "1", {{"EMKESM", 100.005}, {"MAAS", 10.005}});
    ListFilter f;
    f.year = 2025;
    f.month = 6;
    // Each pension line shows 100.01, so the EMKESM total is 100.01 + 100.01 = 200.02. EMKES shows
    // 100.01 + 0.00 = 100.01 on the line.
    const ListTable pension = read(PayrollList::pension, f);
    ASSERT_EQ(pension.rows.size(), 2u);
    for (const ListRow& r : pension.rows) EXPECT_EQ(textOf(pension, r, "EMKESM"), "100.01");
    EXPECT_EQ(textOf(pension, pension.rows[0], "EMKESD"), "0.00");
    EXPECT_EQ(textOf(pension, pension.rows[0], "EMKES"), "100.01");
    EXPECT_EQ(totalsOf(pension),
              (QStringList{"EMKESM=200.02", "EMKESD=0.00", "EMKES=200.02", "TARTIS=0.00", "HIZBOR=0.00"}));
    // Bank MAAS 10.005 on two lines totals 10.01 + 10.01 = 20.02, and TOPLAM and NET follow from
    // the printed amounts.
    const ListTable bank = read(PayrollList::bank, f);
    EXPECT_EQ(totalsOf(bank),
              (QStringList{"MAAS=20.02", "FARK=0.00", "TOPLAM=20.02", "OZKES=0.00", "NET=20.02"}));
}

TEST_F(PayrollListsTest, ColumnsCarryTheReportsHeadingsAndDerivedValues) {
    const ListTable pension = read(PayrollList::pension, march());
    EXPECT_EQ(headingsOf(pension), (QStringList{"Adı ve Soyadı", "Emekli Sic.No.", "Memur Kes.", "Devlet Kes.",
                                                "ToplamKesinti", "Artış", "Borçlanma"}));
    // EMKES = EMKESM 100 + EMKESD 200 on Ahmet's March line.
    EXPECT_EQ(textOf(pension, pension.rows[0], "EMKES"), "300.00");
    EXPECT_EQ(textOf(pension, pension.rows[0], "TARTIS"), "20.00");
    EXPECT_EQ(textOf(pension, pension.rows[0], "EMSNO"), "E1");

    const ListTable bank = read(PayrollList::bank, march());
    EXPECT_EQ(headingsOf(bank), (QStringList{"Adı ve Soyadı", "T.C.Kimlik No", "Banka H.No", "Maaş Tutarı",
                                             "Maaş Farkı", "Toplam", "Kesinti T.", "Ele Geçen"}));
    // Bank rows come in the order Ahmet, Ahmet (kind '3'), Burak, Cemil, Derya, so index 3 is
    // Cemil.
    const ListRow& cemil = bank.rows[3];
    EXPECT_EQ(textOf(bank, cemil, "NET"), "1900.00");  // MAAS 2000 − ACIKKES 100
    EXPECT_EQ(textOf(bank, cemil, "BHN"), "BH3");

    const ListTable personnel = read(PayrollList::personnel, march());
    ASSERT_EQ(personnel.rows.size(), 4u);
    // Personnel rows are Ahmet/1, Burak/1, Derya/1, Derya/2. Derya's record has no OGRDUR, so row
    // 2 shows "".
    EXPECT_EQ(textOf(personnel, personnel.rows[0], "OGRDUR"), "Lisans");
    EXPECT_EQ(textOf(personnel, personnel.rows[1], "OGRDUR"), "Okuryazar");
    EXPECT_EQ(textOf(personnel, personnel.rows[2], "OGRDUR"), "");
    EXPECT_EQ(textOf(personnel, personnel.rows[0], "KGT"), "03.02.2001");
    // Burak's KGT is stored NULL, and the cell stays empty rather than holding a default date.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(personnel.rows[1].cells[std::size_t(personnel.columnOf("KGT"))]));
    EXPECT_EQ(textOf(personnel, personnel.rows[0], "UNVAN"), "ŞEF");
    EXPECT_EQ(textOf(personnel, personnel.rows[0], "KIDEM"), "12");
    EXPECT_EQ(headingsOf(personnel), (QStringList{"Adı ve Soyadı", "Görev Ünvanı", "Öğrenim Durumu", "İşe Giriş Tar",
                                                  "Em. Sicil No", "T.C.Kimlik No", "Banka Hesap No", "Kıdem Yılı"}));

    const ListTable tax = read(PayrollList::tax, march());
    // VEROR is stored as a fraction and listed as a rate in percent: Derya's 0.2 prints "20.00".
    EXPECT_EQ(tax.columns[std::size_t(tax.columnOf("VEROR"))].kind, CellKind::rate);
    EXPECT_EQ(textOf(tax, tax.rows[0], "VEROR"), "15.00");  // stored as 0.15
    EXPECT_EQ(textOf(tax, tax.rows[3], "VEROR"), "20.00");

    const ListTable union_ = read(PayrollList::unionDues, march());
    // Union 3 exists for both the civil servants and the workers. The list takes the civil
    // servants' BÜRO-SEN.
    EXPECT_EQ(textOf(union_, union_.rows[0], "SENDIKA"), "BÜRO-SEN");  // not the workers' union of code 3
    EXPECT_EQ(textOf(union_, union_.rows[1], "SENDIKA"), "TÜM BEL-SEN");
}

TEST_F(PayrollListsTest, UnitAndMonthFilters) {
    // Unit 1 keeps Ahmet and Burak in pension12. The personnel list also keeps Derya's unit-1
    // card. A unit with no rows, 77, gives an empty list.
    ListFilter unit1 = march();
    unit1.unit = 1;
    EXPECT_EQ(personsOf(read(PayrollList::pension12, unit1)), (QStringList{"AHMET YILMAZ/3/1", "BURAK ÇELİK/3/1"}));
    EXPECT_EQ(personsOf(read(PayrollList::personnel, unit1)),
              (QStringList{"AHMET YILMAZ/0/1", "BURAK ÇELİK/0/1", "DERYA ERSOY/0/1"}));
    unit1.unit = 77;
    EXPECT_TRUE(read(PayrollList::pension12, unit1).rows.empty());

    // "TÜMÜ" as month: every month of the working year, each person once per month.
    ListFilter year;
    year.year = 2024;
    for (const PayrollList list : {PayrollList::pension12, PayrollList::unionDues, PayrollList::specialDeductions}) {
        const ListTable t = read(list, year);
        std::set<std::pair<int, int>> seen;
        for (const ListRow& r : t.rows) EXPECT_TRUE(seen.insert({r.PKAYNO, r.AY}).second) << commandNameOf(list).toStdString();
    }
    EXPECT_EQ(personsOf(read(PayrollList::unionDues, year)),
              (QStringList{"AHMET YILMAZ/3/1", "AHMET YILMAZ/4/1", "BURAK ÇELİK/3/1", "DERYA ERSOY/3/2"}));
    // 12 + 13 + 9 = 34: Ahmet's March and April and Cemil's March, without the 2023 row's 1.
    EXPECT_EQ(totalsOf(read(PayrollList::pension12, year)), QStringList{"DVVIADE=34.00"});  // not the 2023 row
    // 55 in March, Ahmet's 50 in April and Esra's 40 in May. Cemil's 70 stays out with his 'H'
    // card.
    EXPECT_EQ(totalsOf(read(PayrollList::garnishment, year)), QStringList{"ICRA=145.00"});

    // A stored row whose card is gone is not a card marked 'H': the deductions taken from it are
    // listed; the lists that need the card's own values (insurance kind, union) cannot take it.
    ListFilter may = march();
    // Esra's May row has no card, so it is listed only by the lists that do not need one.
    may.month = 5;
    EXPECT_EQ(personsOf(read(PayrollList::garnishment, may)), QStringList{"ESRA FİDAN/5/2"});
    EXPECT_EQ(personsOf(read(PayrollList::specialDeductions, may)), QStringList{"ESRA FİDAN/5/2"});
    EXPECT_TRUE(read(PayrollList::pension, may).rows.empty());
    EXPECT_TRUE(read(PayrollList::unionDues, may).rows.empty());

    ListFilter april = march();
    april.month = 4;
    EXPECT_EQ(personsOf(read(PayrollList::pension, april)), QStringList{"AHMET YILMAZ/4/1"});
    // Month 13 matches no stored row, so the list is empty rather than an error.
    april.month = 13;
    EXPECT_TRUE(read(PayrollList::pension, april).rows.empty());
}

TEST_F(PayrollListsTest, UnionDeductionKindAndInsuranceChoices) {
    ListFilter f = march();
    // Union 3 sums Ahmet's 20 + 7 and Derya's 18 = 45. Union 4 keeps only Burak, and an unknown
    // code gives nothing.
    f.unionCode = 3;
    EXPECT_EQ(personsOf(read(PayrollList::unionDues, f)), (QStringList{"AHMET YILMAZ/3/1", "DERYA ERSOY/3/2"}));
    EXPECT_EQ(totalsOf(read(PayrollList::unionDues, f)), QStringList{"SENTUT=45.00"});
    f.unionCode = 4;
    EXPECT_EQ(personsOf(read(PayrollList::unionDues, f)), QStringList{"BURAK ÇELİK/3/1"});
    f.unionCode = 99;
    EXPECT_TRUE(read(PayrollList::unionDues, f).rows.empty());

    // One deduction kind: only its column, titled with its name, and the persons who have it.
    ListFilter kind = march();
    // Kind 2 keeps Ahmet's 40 and Derya's 25 and heads the column with that kind's name.
    kind.deductionKind = 2;
    const ListTable k2 = read(PayrollList::specialDeductions, kind);
    EXPECT_EQ(headingsOf(k2), (QStringList{"Adı ve Soyadı", "S.S.N", "KOOPERATİF"}));
    EXPECT_EQ(personsOf(k2), (QStringList{"AHMET YILMAZ/3/1", "DERYA ERSOY/3/2"}));
    EXPECT_EQ(totalsOf(k2), QStringList{"KES2=65.00"});
    // An unnamed kind still gets its KES column, but no row. A kind beyond the five columns also
    // gives no row.
    kind.deductionKind = 4;  // not defined: no name, no rows
    const ListTable k4 = read(PayrollList::specialDeductions, kind);
    EXPECT_TRUE(k4.rows.empty());
    EXPECT_EQ(k4.columns.back().field, "KES4");
    kind.deductionKind = 9;
    EXPECT_TRUE(read(PayrollList::specialDeductions, kind).rows.empty());

    const ListTable all = read(PayrollList::specialDeductions, march());
    EXPECT_EQ(headingsOf(all), (QStringList{"Adı ve Soyadı", "S.S.N", "LOJMAN", "KOOPERATİF", "YARDIM", "Kesinti 4",
                                            "Kesinti 5", "TOPLAM"}));
}

TEST_F(PayrollListsTest, TaxListWithDifferencesGroupsEveryKindPerPersonMonthAndRate) {
    // With differences, the tax list groups rows by person, month and rate, so Ahmet's three March
    // rows at 15 % make one line.
    ListFilter f = march();
    f.withDifferences = true;
    const ListTable t = read(PayrollList::tax, f);
    // Ahmet's monthly, kind-'3' and difference rows of March share the rate 15 %: one line.
    EXPECT_EQ(personsOf(t), (QStringList{"AHMET YILMAZ/3/1", "BURAK ÇELİK/3/1", "CEMİL DEMİR/3/2",
                                         "DERYA ERSOY/3/2"}));
    // VERMAT 1000 + 50 + 400 = 1450 and GELVER 150 + 7.5 + 60 = 217.5.
    EXPECT_EQ(textOf(t, t.rows[0], "VERMAT"), "1450.00");
    EXPECT_EQ(textOf(t, t.rows[0], "GELVER"), "217.50");

    ListFilter april = f;
    april.month = 4;  // the April difference row has the monthly row's rate: one line of 1090
    const ListTable a = read(PayrollList::tax, april);
    EXPECT_EQ(personsOf(a), QStringList{"AHMET YILMAZ/4/1"});
    EXPECT_EQ(textOf(a, a.rows[0], "VERMAT"), "1090.00");
}

TEST_F(PayrollListsTest, BankListDifferencesAndChoices) {
    // With differences, the bank list adds each person's difference rows of a month to their
    // monthly line as FARK, never to a kind-'3' line.
    ListFilter f = march();
    f.withDifferences = true;
    const ListTable t = read(PayrollList::bank, f);
    // The difference rows themselves are never listed; March's (100 − 10) goes once onto Ahmet's
    // monthly row, not again onto his kind-'3' row of the same month.
    EXPECT_EQ(personsOf(t), (QStringList{"AHMET YILMAZ/3/1", "AHMET YILMAZ/3/1", "BURAK ÇELİK/3/1",
                                         "CEMİL DEMİR/3/2", "DERYA ERSOY/3/2"}));
    EXPECT_EQ(textOf(t, t.rows[0], "MAAS"), "3000.00");
    EXPECT_EQ(textOf(t, t.rows[0], "FARK"), "90.00");
    EXPECT_EQ(textOf(t, t.rows[0], "TOPLAM"), "3090.00");
    EXPECT_EQ(textOf(t, t.rows[0], "NET"), "3090.00");
    EXPECT_EQ(textOf(t, t.rows[1], "FARK"), "0.00");
    // MAAS 9700 is unchanged. FARK 90 raises TOPLAM to 9790 and NET to 9100 + 90 = 9190.
    EXPECT_EQ(totalsOf(t), (QStringList{"MAAS=9700.00", "FARK=90.00", "TOPLAM=9790.00", "OZKES=0.00", "NET=9190.00"}));
    // Unit 2 alone: Cemil's 2000 − 100 + Derya's 1800 − 500 = 3200.
    EXPECT_EQ(t.totalsOfUnit(2)[std::size_t(t.columnOf("NET"))], tl("3200"));

    // April's difference row has a negative MAAS: it counts 0.
    ListFilter april = f;
    april.month = 4;
    const ListTable a = read(PayrollList::bank, april);
    EXPECT_EQ(personsOf(a), QStringList{"AHMET YILMAZ/4/1"});
    EXPECT_EQ(textOf(a, a.rows[0], "FARK"), "0.00");

    // "TÜMÜ" as month: each row's difference of its own month.
    ListFilter year = f;
    // With the month cleared, each monthly line takes only its own month's difference. April's
    // negative one adds 0, so the year's FARK is still 90.
    year.month.reset();
    const ListTable y = read(PayrollList::bank, year);
    EXPECT_EQ(totalsOf(y)[1], "FARK=90.00");
    for (const ListRow& r : y.rows)
        if (r.AY == 4) EXPECT_EQ(textOf(y, r, "FARK"), "0.00");

    // The choice: civil servants' units (MTUR 'N') or the others; with a chosen unit, that unit.
    ListFilter civil = march();
    // civilServants keeps units with MTUR 'N', here unit 1, and others keeps unit 2. Derya's March
    // row is in unit 2, so her unit-1 card does not put her in the civil servants' list.
    civil.bank = BankChoice::civilServants;
    EXPECT_EQ(personsOf(read(PayrollList::bank, civil)),
              (QStringList{"AHMET YILMAZ/3/1", "AHMET YILMAZ/3/1", "BURAK ÇELİK/3/1"}));
    ListFilter others = march();
    others.bank = BankChoice::others;
    EXPECT_EQ(personsOf(read(PayrollList::bank, others)), (QStringList{"CEMİL DEMİR/3/2", "DERYA ERSOY/3/2"}));
    // With a unit chosen, that unit's three rows are listed even under the others choice.
    others.unit = 1;
    EXPECT_EQ(read(PayrollList::bank, others).rows.size(), 3u);
}

TEST_F(PayrollListsTest, HeaderOfTheReports) {
    ListFilter f = march();
    f.unit = 1;
    f.unionCode = 3;
    // Unit 1 is named from the civil servants' ZABITA, not the workers' unit of the same code. The
    // union fields come from the civil servants' union 3.
    const ListHeader h = readListHeader(database->db(), PayrollList::unionDues, f);
    EXPECT_EQ(h.KURUM, "ÖRNEK BELEDİYESİ");
    EXPECT_EQ(h.unitName, "ZABITA");
    EXPECT_EQ(QStringList({h.TAS, h.TUN, h.SAS, h.SUN, h.IAS, h.IUN}),
              (QStringList{"ALİ", "ŞEF", "VELİ", "MUHASEBECİ", "AYŞE", "MÜDÜR"}));
    EXPECT_EQ(h.monthText, "MART");
    EXPECT_EQ(h.periodText, "MART 2024");
    EXPECT_EQ(QStringList({h.SENDIKA, h.ADRES, h.BHNO}), (QStringList{"BÜRO-SEN", "ANKARA", "TR11"}));
    EXPECT_EQ(h.SENKOD, 3);
    // One name per deduction column, five in all. The undefined kinds 4 and 5 give empty names.
    EXPECT_EQ(h.deductionNames, (QStringList{"LOJMAN", "KOOPERATİF", "YARDIM", "", ""}));
    EXPECT_EQ(h.bankName, "ZİRAAT / MERKEZ");
    EXPECT_TRUE(h.bankListFirstForm);
    EXPECT_TRUE(h.preview);

    // Every unit: "TÜMÜ" and the signatories of the institution's active unit (2).
    ListFilter all;
    all.year = 2024;
    const ListHeader a = readListHeader(database->db(), PayrollList::bank, all);
    EXPECT_EQ(a.unitName, "TÜMÜ");
    EXPECT_EQ(a.monthText, "TÜMÜ");
    EXPECT_EQ(a.periodText, "TÜMÜ 2024");
    EXPECT_EQ(a.TAS, "CAN");
    EXPECT_EQ(a.IUN, "AMİR");
}

TEST_F(PayrollListsTest, UnionDuesOverADateRange) {
    const QDate from(2024, 3, 1), to(2024, 3, 31);
    // Unlike the monthly lists, the dated union dues include Cemil's 'H' card and Ahmet's
    // difference row. SEN1 20 + 1 + 15 + 10 + 18 = 64.
    const UnionDuesPeriod p = readUnionDuesPeriod(database->db(), from, to, std::nullopt);
    // Derya has two cards: listed once. The difference row with dues counts too.
    QStringList persons;
    for (const UnionDuesRow& r : p.rows) persons << QString("%1/%2").arg(r.ADSOY).arg(r.SENKOD);
    EXPECT_EQ(persons, (QStringList{"AHMET YILMAZ/3", "AHMET YILMAZ/3", "BURAK ÇELİK/4", "CEMİL DEMİR/3",
                                    "DERYA ERSOY/3"}));
    EXPECT_EQ(p.SEN1, tl("64"));
    EXPECT_EQ(p.SEN2, tl("7"));
    EXPECT_EQ(p.SEN3, tl("0"));
    // Rows are dated on the 15th of their month, which the bounds below rely on.
    EXPECT_EQ(p.rows.front().TAR, QDate(2024, 3, 15));
    EXPECT_EQ(p.rows.front().TCKNO, "11111111111");

    // Both bounds are included; the 2023 row stays out.
    EXPECT_EQ(readUnionDuesPeriod(database->db(), QDate(2024, 3, 15), QDate(2024, 4, 15), std::nullopt).rows.size(), 6u);
    EXPECT_TRUE(readUnionDuesPeriod(database->db(), QDate(2024, 3, 16), QDate(2024, 4, 14), std::nullopt).rows.empty());
    const UnionDuesPeriod unit2 = readUnionDuesPeriod(database->db(), from, to, 2);
    ASSERT_EQ(unit2.rows.size(), 2u);
    // Unit 2 sums Cemil's 10 and Derya's 18 = 28.
    EXPECT_EQ(unit2.SEN1, tl("28"));
}

TEST(PayrollListNames, CommandNamesCaptionsAndHeadings) {
    // Each list's command name maps back to the same list. A name that is no command gives
    // std::nullopt.
    for (const PayrollList list : kPayrollLists) EXPECT_EQ(listOfCommandName(commandNameOf(list)), list);
    EXPECT_EQ(commandNameOf(PayrollList::specialDeductions), "special-deductions");
    EXPECT_EQ(commandNameOf(PayrollList::unionDues), "union");
    EXPECT_EQ(listOfCommandName("banka"), std::nullopt);
    EXPECT_EQ(buttonCaptionOf(PayrollList::privatePension), "B.E.S.Listesi");
    EXPECT_EQ(headingOf(PayrollList::pension12), "EMEKLİ KESENEKLERİNİN %12 Sİ");
    EXPECT_EQ(headingOf(PayrollList::allowance), "A.G.İ. LİSTESİ");
}

// Builds every list's SQL with a year, unit and union set. The year must not appear in any
// statement's text, so the values are bound as parameters.
TEST(PayrollListStatements, ValuesAreBoundNeverWrittenIntoTheStatement) {
    ListFilter f;
    f.year = 2024;
    f.month = 3;
    f.unit = 7;
    f.unionCode = 5;
    f.withDifferences = true;
    for (const PayrollList list : kPayrollLists) {
        const QStringList statements = payrollListStatements(list, f);
        ASSERT_FALSE(statements.isEmpty());
        for (const QString& s : statements) {
            EXPECT_FALSE(s.contains("2024")) << s.toStdString();
            EXPECT_TRUE(s.startsWith("SELECT")) << s.toStdString();
        }
    }
    // The bank list with differences needs two statements, and each of them is a SELECT.
    EXPECT_EQ(payrollListStatements(PayrollList::bank, f).size(), 2);
}

}  // namespace
