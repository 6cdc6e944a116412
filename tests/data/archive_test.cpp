// The archive of stored payrolls over a small hand-made fixture: the list's filters and its
// cumulative tax base, the unit and person lists (two persons of the same name stay apart), a
// person's year, the year's monthly totals, deleting a stored month (exactly its rows, with the
// audit row, all or nothing), correcting and adding tax bases; and on the sample institution, a
// corrected or added base changing the next month's income tax as the brackets say.
#include "testsupport.h"

#include "core/amount_format.h"
#include "data/archive.h"
#include "data/dataerror.h"
#include "data/fbstatement.h"
#include "data/namedrow.h"
#include "data/payrollinputs.h"
#include "data/payrollstore.h"
#include "data/queryplan.h"
#include "data/sampledata.h"
#include "data/sql.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

using namespace bordro;
using namespace bordro::data;
using namespace bordro::testing;

namespace {

Currency tl(const char* text) { return Currency::fromText(text); }

AuditStamp stamp() { return {{QStringLiteral("MEMUR1"), QStringLiteral("MAAŞ MEMURU")}, QDateTime(QDate(2024, 9, 20), QTime(10, 30))}; }

// One stored row: its key and the amounts the tests look at.
struct Stored {
    int PKAYNO, BKOD, PKOD;
    const char* YIL;
    int AY;
    const char* TUR;
    double VERMAT, GELTOP, KESTOP, MAAS, ACIKKES;
};

// The fixture (the institution's audit setting is off, as a new database has it):
//   units 1 ZABITA, 2 ITFAIYE (active), 3 ESKI BIRIM (passive), 4 BELEDIYE (AKTIF empty), and a
//   unit 1 of the workers' program.
//   P1 AHMET YILMAZ and P2 AHMET YILMAZ: two persons of the same name, both in unit 1.
//   P3 BURAK ÇELİK: a kind-'1' row in unit 2 and a kind-'3' row in unit 1.
//   P4 CEMİL DEMİR: no payroll, one base-only row (May, kind '3').
//   P5 DERYA ERSOY: a card, never paid.
// Kind-'1' rows have their snapshot (MEMARSIV) and their pension rows (EMKES).
const Stored kRows[] = {
    {1, 1, 1, "2024", 1, "1", 1000.00, 5000, 1000, 4000, 0},
    {1, 1, 1, "2024", 2, "1", 1100.00, 5100, 1100, 4000, 100},
    {1, 1, 1, "2024", 3, "1", 1200.07, 5200, 1200, 4000, 0},
    {2, 1, 2, "2024", 2, "1", 500.00, 3000, 500, 2500, 0},
    {2, 1, 2, "2024", 3, "1", 600.00, 3100, 600, 2500, 0},
    {1, 1, 1, "2024", 2, "2", 50.00, 60, 10, 50, 0},
    {3, 2, 1, "2024", 3, "1", 700.00, 4000, 700, 3300, 300},
    {3, 1, 3, "2024", 2, "3", 300.00, 400, 100, 300, 0},
    {1, 1, 1, "2023", 3, "1", 9999.00, 9999, 0, 9999, 0},
};

class ArchiveTest : public ::testing::Test {
protected:
    // Every test gets a database of its own (several tests delete or change the fixture's rows).
    void SetUp() override {
        dir = new ScratchDir;
        database = openNewDatabase(dir->path("PERSONEL.GDB"), "archive-test").release();
        const QSqlDatabase db = database->db();
        const char* fixture[] = {
            "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (1,'ZABITA','M','N','A')",
            "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (2,'ITFAIYE','M','N','A')",
            "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (3,'ESKI BIRIM','M','N','P')",
            "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (4,'BELEDIYE','M','N',NULL)",
            "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (1,'ISCI ZABITA','I','N','A')",
            "INSERT INTO UNTAN (UKOD,UNVAN) VALUES (1,'ŞEF')",
            "INSERT INTO UNTAN (UKOD,UNVAN) VALUES (2,'MEMUR')",
            "INSERT INTO SICIL (PKAYNO,TCKNO,EMSNO,ADI,SOYADI) VALUES (1,'11111111111','E1','AHMET','YILMAZ')",
            "INSERT INTO SICIL (PKAYNO,TCKNO,EMSNO,ADI,SOYADI) VALUES (2,'22222222222','E2','AHMET','YILMAZ')",
            "INSERT INTO SICIL (PKAYNO,TCKNO,EMSNO,ADI,SOYADI) VALUES (3,'33333333333','E3','BURAK','ÇELİK')",
            "INSERT INTO SICIL (PKAYNO,TCKNO,EMSNO,ADI,SOYADI) VALUES (4,'44444444444','E4','CEMİL','DEMİR')",
            "INSERT INTO SICIL (PKAYNO,TCKNO,EMSNO,ADI,SOYADI) VALUES (5,'55555555555','E5','DERYA','ERSOY')",
            "INSERT INTO MEMBORBIL (PKAYNO,BKOD,PKOD,UKOD,DURUM) VALUES (1,1,1,1,'E')",
            "INSERT INTO MEMBORBIL (PKAYNO,BKOD,PKOD,UKOD,DURUM) VALUES (2,1,2,2,'E')",
            "INSERT INTO MEMBORBIL (PKAYNO,BKOD,PKOD,UKOD,DURUM) VALUES (3,2,1,2,'E')",
            "INSERT INTO MEMBORBIL (PKAYNO,BKOD,PKOD,UKOD,DURUM) VALUES (3,1,3,NULL,'E')",
            "INSERT INTO MEMBORBIL (PKAYNO,BKOD,PKOD,UKOD,DURUM) VALUES (5,2,2,1,'E')",
        };
        for (const char* sql : fixture) execSql(db, QString::fromUtf8(sql));
        for (const Stored& r : kRows) {
            execSql(db,
                    "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR,VERMAT,VERMAT1,GELTOP,KESTOP,MAAS,ACIKKES,GELVER) "
                    "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                    {r.PKAYNO, r.BKOD, r.PKOD, QString(r.YIL), r.AY, QString(r.TUR), r.VERMAT, r.VERMAT / 10, r.GELTOP,
                     r.KESTOP, r.MAAS, r.ACIKKES, r.VERMAT * 0.15});
            if (QLatin1String(r.TUR) != QLatin1String("1")) continue;
            execSql(db,
                    "INSERT INTO MEMARSIV (PKAYNO,BKOD,PKOD,YIL,AY,TUR,DER,KAD,ADI,SOYADI,EMSN) "
                    "VALUES (?,?,?,?,?,?,1,4,'ESKİADI','ESKİSOYADI','A' || ?)",
                    {r.PKAYNO, r.BKOD, r.PKOD, QString(r.YIL), r.AY, QString(r.TUR), r.PKAYNO});
            execSql(db, "INSERT INTO EMKES (PKAYNO,BKOD,TUR,YIL,AY,MEM,DEV) VALUES (?,?,?,?,?,10,20)",
                    {r.PKAYNO, r.BKOD, QString(r.TUR), QString(r.YIL), r.AY});
        }
        // The base-only row of P4, as the bases window enters it.
        execSql(db, "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR,VERMAT,VERMAT1) VALUES (4,1,9,'2024',5,'3',250,0)");
    }
    void TearDown() override {
        database->close();
        delete database;
        delete dir;
    }
    static QSqlDatabase db() { return database->db(); }

    // Every row of MEMMAAS, MEMARSIV and EMKES as text, by table.
    static QStringList everyRow() {
        QStringList rows = payrollRows(db());
        QSqlQuery q = execSql(db(), "SELECT * FROM EMKES ORDER BY YIL, AY, TUR, BKOD, PKAYNO");
        while (q.next()) {
            QStringList values{QStringLiteral("EMKES")};
            for (int i = 0; i < q.record().count(); ++i) values << q.value(i).toString();
            rows << values.join('|');
        }
        return rows;
    }
    static int count(const QString& sql, const QVariantList& binds = {}) { return scalar(db(), sql, binds).toInt(); }
    static std::vector<AuditRow> auditRows() { return readAuditRows(db(), {}); }

    static inline ScratchDir* dir = nullptr;
    static inline Database* database = nullptr;
};

// A list row's key and TGVMAT: "PKAYNO/BKOD/YIL-AY/TUR TGVMAT".
QStringList listed(const StoredRows& rows) {
    const auto at = [&rows](const std::vector<QVariant>& values, const char* column) {
        return values[std::size_t(rows.columns.indexOf(QLatin1String(column)))];
    };
    QStringList out;
    for (const std::vector<QVariant>& v : rows.values)
        out << QStringLiteral("P%1/B%2/%3-%4/%5 %6")
                   .arg(at(v, "PKAYNO").toInt())
                   .arg(at(v, "BKOD").toInt())
                   .arg(at(v, "YIL").toString().trimmed())
                   .arg(at(v, "AY").toInt())
                   .arg(at(v, "TUR").toString().trimmed())
                   .arg(QString::fromStdString(formatFixed(Currency::fromDouble(at(v, "TGVMAT").toDouble()), 2, '.')));
    return out;
}

ArchiveFilter filterOf(int year, QChar kind, std::optional<int> month = {}, std::optional<int> unit = {},
                       std::optional<int> person = {}) {
    return {year, kind, month, unit, person};
}

TEST_F(ArchiveTest, TheListShowsTheRowsOfItsFiltersWithTheCumulativeTaxBase) {
    struct Case {
        const char* name;
        ArchiveFilter filter;
        QStringList expected;  // in list order
    };
    // TGVMAT: the person's VERMAT of the year up to the row's month over every kind and unit
    // (P1's March: 1000 + 1100 + 50 (kind '2') + 1200.07; P3's March in unit 2 takes the kind-'3'
    // February row of unit 1), never a later month or another year.
    const Case cases[] = {
        {"every month of the kind",
         filterOf(2024, u'1'),
         {"P1/B1/2024-1/1 1000.00", "P1/B1/2024-2/1 2150.00", "P2/B1/2024-2/1 500.00", "P1/B1/2024-3/1 3350.07",
          "P2/B1/2024-3/1 1100.00", "P3/B2/2024-3/1 1000.00"}},
        {"one month", filterOf(2024, u'1', 3), {"P1/B1/2024-3/1 3350.07", "P2/B1/2024-3/1 1100.00", "P3/B2/2024-3/1 1000.00"}},
        {"one month of one unit", filterOf(2024, u'1', 3, 1), {"P1/B1/2024-3/1 3350.07", "P2/B1/2024-3/1 1100.00"}},
        {"one unit, every month", filterOf(2024, u'1', {}, 2), {"P3/B2/2024-3/1 1000.00"}},
        {"one person of a shared name", filterOf(2024, u'1', {}, {}, 2), {"P2/B1/2024-2/1 500.00", "P2/B1/2024-3/1 1100.00"}},
        {"the other person of that name", filterOf(2024, u'1', 2, 1, 1), {"P1/B1/2024-2/1 2150.00"}},
        {"the difference kind", filterOf(2024, u'2'), {"P1/B1/2024-2/2 2150.00"}},
        {"the additional kind", filterOf(2024, u'3', 2), {"P3/B1/2024-2/3 300.00"}},
        {"another year", filterOf(2023, u'1'), {"P1/B1/2023-3/1 9999.00"}},
        {"a month without rows", filterOf(2024, u'1', 6), {}},
        {"the inflation kind, never stored here", filterOf(2024, u'8'), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StoredRows rows = readArchiveRows(db(), c.filter);
        EXPECT_EQ(listed(rows), c.expected);
        for (const auto& v : rows.values) EXPECT_EQ(v.size(), std::size_t(rows.columns.size()));
    }
    // The snapshot's, the registry's and the card's columns under their names.
    const StoredRows one = readArchiveRows(db(), filterOf(2024, u'1', 3, 2));
    ASSERT_EQ(one.values.size(), 1u);
    const auto value = [&](const char* column) {
        EXPECT_TRUE(one.columns.contains(QLatin1String(column))) << column;
        return one.values[0][std::size_t(one.columns.indexOf(QLatin1String(column)))].toString().trimmed();
    };
    EXPECT_EQ(value("AADI"), "ESKİADI");
    EXPECT_EQ(value("AEMSN"), "A3");
    EXPECT_EQ(value("SADI"), "BURAK");
    EXPECT_EQ(value("SSOYADI"), "ÇELİK");
    EXPECT_EQ(value("SEMSNO"), "E3");
    EXPECT_EQ(value("DER"), "1");
    EXPECT_EQ(value("DURUM"), "E");
    EXPECT_EQ(value("ACIKKES"), "300");

    // A row without a snapshot (the difference kind here) lists the snapshot's columns empty; a
    // snapshot written twice lists its row once.
    const StoredRows difference = readArchiveRows(db(), filterOf(2024, u'2'));
    ASSERT_EQ(difference.values.size(), 1u);
    for (const char* column : {"UKOD", "DER", "AADI", "AEMSN"})
        EXPECT_TRUE(difference.values[0][std::size_t(difference.columns.indexOf(QLatin1String(column)))].isNull()) << column;
    EXPECT_EQ(difference.values[0][std::size_t(difference.columns.indexOf("SADI"))].toString(), "AHMET");
    execSql(db(), "INSERT INTO MEMARSIV (PKAYNO,BKOD,PKOD,YIL,AY,TUR,DER) VALUES (2,1,2,'2024',3,'1',9)");
    EXPECT_EQ(listed(readArchiveRows(db(), filterOf(2024, u'1', 3, 1))),
              (QStringList{"P1/B1/2024-3/1 3350.07", "P2/B1/2024-3/1 1100.00"}));
}

TEST_F(ArchiveTest, TheUnitAndPersonListsKeepPassiveUnitsOutAndPersonsOfOneNameApart) {
    const auto units = [](bool withPassive) {
        std::set<int> codes;
        for (const ArchiveUnit& u : readArchiveUnits(db(), withPassive)) {
            codes.insert(u.BKOD);
            if (u.BKOD == 1) {
                EXPECT_EQ(u.BIRIM, "ZABITA");  // never the workers' unit of the same code
            }
        }
        return codes;
    };
    EXPECT_EQ(units(false), (std::set<int>{1, 2, 4}));  // an empty AKTIF is not passive
    EXPECT_EQ(units(true), (std::set<int>{1, 2, 3, 4}));
    const std::vector<ArchiveUnit> ordered = readArchiveUnits(db(), true);
    ASSERT_EQ(ordered.size(), 4u);
    EXPECT_EQ(ordered.front().BIRIM, "BELEDIYE");
    EXPECT_EQ(ordered.back().BIRIM, "ZABITA");

    const auto persons = [](std::optional<int> unit) {
        QStringList out;
        for (const ArchivePerson& p : readArchivePersons(db(), unit)) out << QStringLiteral("%1 %2").arg(p.PKAYNO).arg(p.ADSOY);
        return out;
    };
    // Both AHMET YILMAZ, each with their own number; P5 has a card but no stored row.
    EXPECT_EQ(persons(1), (QStringList{"1 AHMET YILMAZ", "2 AHMET YILMAZ", "3 BURAK ÇELİK", "4 CEMİL DEMİR"}));
    EXPECT_EQ(persons(2), (QStringList{"3 BURAK ÇELİK"}));
    EXPECT_EQ(persons(std::nullopt), (QStringList{"1 AHMET YILMAZ", "2 AHMET YILMAZ", "3 BURAK ÇELİK", "4 CEMİL DEMİR"}));
    EXPECT_TRUE(persons(3).isEmpty());
}

// A unit's persons are read year by year: a person of the unit in any stored year is listed
// once, also a year long before the others, and years not of four digits are not lost.
TEST_F(ArchiveTest, TheUnitsPersonsOfEveryStoredYear) {
    const char* added[] = {
        "INSERT INTO SICIL (PKAYNO,TCKNO,EMSNO,ADI,SOYADI) VALUES (6,'66666666666','E6','EMRE','FIRAT')",
        "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR) VALUES (5,2,2,'1999',12,'1')",
        "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR) VALUES (5,2,2,'2021',1,'1')",
        "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR) VALUES (6,3,1,'2021',6,'1')",
        "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR) VALUES (6,4,1,'98',1,'1')",
        "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR) VALUES (5,4,1,'9999',1,'1')",
    };
    for (const char* sql : added) execSql(db(), QString::fromUtf8(sql));
    const auto persons = [](std::optional<int> unit) {
        QStringList out;
        for (const ArchivePerson& p : readArchivePersons(db(), unit)) out << QStringLiteral("%1 %2").arg(p.PKAYNO).arg(p.ADSOY);
        return out;
    };
    const std::vector<std::pair<std::optional<int>, QStringList>> cases{
        {1, {"1 AHMET YILMAZ", "2 AHMET YILMAZ", "3 BURAK ÇELİK", "4 CEMİL DEMİR"}},
        {2, {"3 BURAK ÇELİK", "5 DERYA ERSOY"}},  // 1999 and 2021, listed once
        {3, {"6 EMRE FIRAT"}},
        {4, {"5 DERYA ERSOY", "6 EMRE FIRAT"}},   // years '9999' and '98'
        {std::nullopt, {"1 AHMET YILMAZ", "2 AHMET YILMAZ", "3 BURAK ÇELİK", "4 CEMİL DEMİR", "5 DERYA ERSOY", "6 EMRE FIRAT"}},
    };
    for (const auto& [unit, expected] : cases)
        EXPECT_EQ(persons(unit), expected) << (unit ? *unit : 0);
}

TEST_F(ArchiveTest, APersonsYearAndTheUnitsPersons) {
    const auto months = [](const PersonYearQuery& q) {
        const StoredRows rows = readPersonYear(db(), q);
        QStringList out;
        for (const auto& v : rows.values)
            out << QStringLiteral("%1/%2/B%3 %4")
                       .arg(v[std::size_t(rows.columns.indexOf("AY"))].toInt())
                       .arg(v[std::size_t(rows.columns.indexOf("TUR"))].toString())
                       .arg(v[std::size_t(rows.columns.indexOf("BKOD"))].toInt())
                       .arg(v[std::size_t(rows.columns.indexOf("EMSNO"))].toString().trimmed());
        for (const char* column : {"DER", "KAD", "GOS", "EGOS", "RAPOR", "AYTUT", "VERMAT", "MAAS", "KAZ6", "GELTOP", "KESTOP"})
            EXPECT_TRUE(rows.columns.contains(QLatin1String(column))) << column;
        return out;
    };
    // After a person search, every unit; the registry's pension number, not the snapshot's.
    EXPECT_EQ(months({3, 2024, {}, {}}), (QStringList{"2/3/B1 E3", "3/1/B2 E3"}));
    EXPECT_EQ(months({3, 2024, 2, {}}), (QStringList{"3/1/B2 E3"}));
    EXPECT_EQ(months({1, 2024, 1, 2}), (QStringList{"2/1/B1 E1", "2/2/B1 E1", "3/1/B1 E1"}));
    EXPECT_EQ(months({2, 2023, {}, {}}), QStringList{});

    QStringList unit1;
    for (const UnitPerson& p : readUnitPersons(db(), 1))
        unit1 << QStringLiteral("%1:%2 %3 %4 %5 %6").arg(p.PKOD).arg(p.PKAYNO).arg(p.ADI, p.SOYADI, p.EMSNO, p.UNVAN);
    EXPECT_EQ(unit1, (QStringList{"1:1 AHMET YILMAZ E1 ŞEF", "2:2 AHMET YILMAZ E2 MEMUR", "3:3 BURAK ÇELİK E3 "}));
}

TEST_F(ArchiveTest, TheYearsTotalsHaveTwelveMonthsAndCountEachPersonOnce) {
    // "month persons GELTOP KESTOP NET" for the months with rows; every other month is all zero.
    const auto totals = [](const YearTotalsQuery& q) {
        const std::vector<MonthTotals> months = readYearTotals(db(), q);
        EXPECT_EQ(months.size(), 12u);
        QStringList out;
        for (std::size_t i = 0; i < months.size(); ++i) {
            const MonthTotals& t = months[i];
            EXPECT_EQ(t.month, int(i) + 1);
            if (t.persons == 0 && t.GELTOP.isZero() && t.KESTOP.isZero() && t.NET.isZero()) continue;
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(t.month)
                       .arg(t.persons)
                       .arg(QString::fromStdString(formatFixed(t.GELTOP, 2, '.')),
                            QString::fromStdString(formatFixed(t.KESTOP, 2, '.')),
                            QString::fromStdString(formatFixed(t.NET, 2, '.')));
        }
        return out;
    };
    // February: P1 in kinds '1' and '2', P2, and P3 in kind '3' of unit 1: three persons. May holds
    // only P4's base-only row: nobody was paid.
    EXPECT_EQ(totals({2024, {}, {}, {}}),
              (QStringList{"1 1 5000.00 1000.00 4000.00", "2 3 8560.00 1710.00 6750.00", "3 3 12300.00 2500.00 9500.00"}));
    EXPECT_EQ(totals({2024, u'1', 1, {}}),
              (QStringList{"1 1 5000.00 1000.00 4000.00", "2 2 8100.00 1600.00 6400.00", "3 2 8300.00 1800.00 6500.00"}));
    EXPECT_EQ(totals({2024, {}, {}, 1}),
              (QStringList{"1 1 5000.00 1000.00 4000.00", "2 1 5160.00 1110.00 3950.00", "3 1 5200.00 1200.00 4000.00"}));
    EXPECT_EQ(totals({2024, u'1', 2, {}}), (QStringList{"3 1 4000.00 700.00 3000.00"}));
    EXPECT_EQ(totals({2025, {}, {}, {}}), QStringList{});
}

TEST_F(ArchiveTest, TheFollowingMonthsRowsWarnBeforeDeletingAMonthThatIsNotTheLast) {
    struct Case {
        ArchiveMonth month;
        int expected;
    };
    const Case cases[] = {
        {{2024, u'1', 2, 1}, 2},   // March of unit 1: P1 and P2
        {{2024, u'1', 3, 1}, 0},   // the last stored month
        {{2024, u'1', 2, 2}, 1},   // unit 2 has March
        {{2024, u'2', 1, 1}, 1},   // the difference kind's February
        {{2024, u'1', 12, 1}, 0},  // after December: nothing
        {{2023, u'1', 2, 1}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(followingMonthRows(db(), c.month), c.expected)
            << c.month.year << " " << c.month.month << " " << c.month.unit << " " << c.month.kind.toLatin1();
}

TEST_F(ArchiveTest, DeletingAMonthTakesExactlyItsRowsOfTheThreeTablesAndLeavesATrace) {
    const QStringList before = everyRow();
    const DeletedMonth deleted = deleteArchiveMonth(db(), {2024, u'1', 2, 1}, stamp());
    EXPECT_EQ(deleted.payrollRows, 2);
    EXPECT_EQ(deleted.snapshotRows, 2);
    EXPECT_EQ(deleted.pensionRows, 2);

    // Exactly February's kind-'1' rows of unit 1 went (two of each table): every other row is
    // there as it was, the neighbours among them.
    const QStringList after = everyRow();
    EXPECT_EQ(after.size(), before.size() - 6);
    for (const QString& row : after) EXPECT_TRUE(before.contains(row)) << row.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEMMAAS WHERE YIL='2024' AND AY=2 AND TUR='1' AND BKOD=1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEMARSIV WHERE YIL='2024' AND AY=2 AND TUR='1' AND BKOD=1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMKES WHERE YIL='2024' AND AY=2 AND TUR='1' AND BKOD=1"), 0);
    // The neighbours: the kind-'2' and kind-'3' February rows of unit 1, March, January.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEMMAAS WHERE YIL='2024' AND AY=2 AND BKOD=1"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEMMAAS WHERE YIL='2024' AND AY IN (1, 3) AND TUR='1'"), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMKES WHERE YIL='2024'"), 4);

    // The audit row, though the institution's audit setting is off.
    ASSERT_EQ(scalar(db(), "SELECT IZL FROM PTANIM").toString(), "H");
    const std::vector<AuditRow> audit = auditRows();
    ASSERT_EQ(audit.size(), 1u);
    EXPECT_EQ(audit[0].BOLUM, "ARŞİV");
    EXPECT_EQ(audit[0].TUR, "S");
    EXPECT_EQ(audit[0].ACIK, "YIL:2024 AY:2 TUR:1 Birim Kodu:1 Silinen:2");
    EXPECT_EQ(audit[0].USR, "MEMUR1");
    EXPECT_EQ(audit[0].TARIH, QDate(2024, 9, 20));

    // A month without rows deletes nothing and still leaves its trace.
    const QStringList now = everyRow();
    const DeletedMonth none = deleteArchiveMonth(db(), {2024, u'1', 7, 1}, stamp());
    EXPECT_EQ(none.payrollRows + none.snapshotRows + none.pensionRows, 0);
    EXPECT_EQ(everyRow(), now);
    EXPECT_EQ(auditRows().size(), 2u);
}

TEST_F(ArchiveTest, ADeletionThatFailsOrIsRefusedChangesNothing) {
    // A failure at the last table, and at the audit row after all three tables: both roll back.
    execSql(db(), "CREATE EXCEPTION ARSIV_TEST_HATA 'deneme'");
    execSql(db(), "CREATE TRIGGER ARSIV_TEST_EMKES FOR EMKES INACTIVE BEFORE DELETE AS BEGIN "
                  "EXCEPTION ARSIV_TEST_HATA; END");
    execSql(db(), "CREATE TRIGGER ARSIV_TEST_IZLEM FOR IZLEM INACTIVE BEFORE INSERT AS BEGIN "
                  "EXCEPTION ARSIV_TEST_HATA; END");
    const QStringList before = everyRow();
    for (const char* trigger : {"ARSIV_TEST_EMKES", "ARSIV_TEST_IZLEM"}) {
        SCOPED_TRACE(trigger);
        execSql(db(), QStringLiteral("ALTER TRIGGER %1 ACTIVE").arg(QLatin1String(trigger)));
        try {
            deleteArchiveMonth(db(), {2024, u'1', 3, 1}, stamp());
            ADD_FAILURE() << "the deletion went through";
        } catch (const DataError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("DİKKAT! Veritabanı komutu çalıştırılamadı."));
            EXPECT_TRUE(e.detail().contains("ARSIV_TEST_HATA")) << e.detail().toStdString();
        }
        execSql(db(), QStringLiteral("ALTER TRIGGER %1 INACTIVE").arg(QLatin1String(trigger)));
        EXPECT_EQ(everyRow(), before);
        EXPECT_TRUE(auditRows().empty());
    }

    // A month, kind or year that names no stored month is refused with the Turkish text.
    const ArchiveMonth refused[] = {{2024, u'1', 0, 1}, {2024, u'1', 13, 1}, {2024, u'9', 3, 1}, {0, u'1', 3, 1}};
    for (const ArchiveMonth& m : refused) {
        try {
            deleteArchiveMonth(db(), m, stamp());
            ADD_FAILURE() << "month " << m.month << " kind " << m.kind.toLatin1() << " was accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("DİKKAT! Silinecek bordronun yılını, türünü ve ayını seçiniz."));
        }
    }
    EXPECT_EQ(everyRow(), before);
    EXPECT_TRUE(auditRows().empty());
}

// A row's bases as "AY/TUR/BKOD VERMAT VERMAT1".
QStringList basesOf(const QSqlDatabase& db, int person, int year) {
    QStringList out;
    for (const TaxBaseRow& r : readTaxBases(db, person, year))
        out << QStringLiteral("%1/%2/%3 %4 %5")
                   .arg(r.key.AY)
                   .arg(r.key.TUR)
                   .arg(r.key.BKOD)
                   .arg(QString::fromStdString(formatFixed(r.VERMAT, 2, '.')),
                        QString::fromStdString(formatFixed(r.VERMAT1, 2, '.')));
    return out;
}

TEST_F(ArchiveTest, ABaseCorrectionIsStoredToTheKurusWithItsTrace) {
    EXPECT_EQ(basesOf(db(), 1, 2024), (QStringList{"1/1/1 1000.00 100.00", "2/1/1 1100.00 110.00", "2/2/1 50.00 5.00",
                                             "3/1/1 1200.07 120.01"}));
    const std::vector<TaxBaseRow> rows = readTaxBases(db(), 1, 2024);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3].key.YIL, "2024");
    EXPECT_EQ(rows[3].PKOD, 1);
    EXPECT_EQ(rows[3].GELVER, Currency::fromDouble(1200.07 * 0.15));
    EXPECT_DOUBLE_EQ(rows[3].VEROR, 0);

    correctTaxBase(db(), rows[3].key, tl("1234.56"), tl("0.01"), stamp());
    EXPECT_EQ(basesOf(db(), 1, 2024), (QStringList{"1/1/1 1000.00 100.00", "2/1/1 1100.00 110.00", "2/2/1 50.00 5.00",
                                             "3/1/1 1234.56 0.01"}));
    // The list's cumulative base follows.
    EXPECT_EQ(listed(readArchiveRows(db(), filterOf(2024, u'1', 3, 1, 1))), QStringList{"P1/B1/2024-3/1 3384.56"});
    const std::vector<AuditRow> audit = auditRows();
    ASSERT_EQ(audit.size(), 1u);
    EXPECT_EQ(audit[0].BOLUM, "MATRAH");
    EXPECT_EQ(audit[0].TUR, "D");
    EXPECT_EQ(audit[0].KAYNO1, 1);
    EXPECT_EQ(audit[0].ACIK, "PKAYNO:1 BKOD:1 YIL:2024 AY:3 TUR:1 VERMAT:1200.07>1234.56 VERMAT1:120.01>0.01");

    // A row that is not there, and a key naming two rows: nothing changes.
    execSql(db(), "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR,VERMAT,VERMAT1) VALUES (2,1,2,'2024',3,'1',7,0)");
    const QStringList before = everyRow();
    struct Case {
        StoredRowKey key;
        const char* message;
    };
    const Case cases[] = {
        {{1, 4, "1", "2024", 1}, "DİKKAT! Bordro kaydı bulunamadı."},
        {{1, 3, "1", "2024", 2}, "DİKKAT! Bordro kaydı bulunamadı."},
        {{2, 3, "1", "2024", 1}, "DİKKAT! Bu ay ve tür için birden çok bordro kaydı var; matrah düzeltilemedi."},
    };
    for (const Case& c : cases) {
        try {
            correctTaxBase(db(), c.key, tl("1"), tl("1"), stamp());
            ADD_FAILURE() << c.message;
        } catch (const DataError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
    EXPECT_EQ(everyRow(), before);
    EXPECT_EQ(auditRows().size(), 1u);
}

TEST_F(ArchiveTest, AnAddedBaseRowCarriesOnlyItsBasesAndIsRefusedWhenItExists) {
    NewTaxBase base;
    base.PKAYNO = 2;
    base.BKOD = 1;
    base.PKOD = 2;
    base.year = 2024;
    base.kind = u'3';
    base.month = 4;
    base.VERMAT = tl("2500.55");
    base.VERMAT1 = tl("330.30");
    addTaxBase(db(), base, stamp());
    EXPECT_EQ(basesOf(db(), 2, 2024), (QStringList{"2/1/1 500.00 50.00", "3/1/1 600.00 60.00", "4/3/1 2500.55 330.30"}));
    QSqlQuery q = execSql(db(), "SELECT PKOD, GELTOP, MAAS, KAZA1 FROM MEMMAAS WHERE PKAYNO=2 AND AY=4");
    const NamedRow added(q);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(added.integer("PKOD"), 2);
    for (const char* column : {"GELTOP", "MAAS", "KAZA1"}) EXPECT_TRUE(added.isNull(column)) << column;
    const std::vector<AuditRow> audit = auditRows();
    ASSERT_EQ(audit.size(), 1u);
    EXPECT_EQ(audit[0].BOLUM, "MATRAH");
    EXPECT_EQ(audit[0].TUR, "Y");
    EXPECT_EQ(audit[0].ACIK, "PKAYNO:2 BKOD:1 YIL:2024 AY:4 TUR:3 VERMAT:2500.55 VERMAT1:330.30");

    // Refusals: nothing written, not even the audit row.
    const QStringList before = everyRow();
    struct Case {
        const char* name;
        QChar kind;
        int month;
        int PKAYNO;
        const char* message;
    };
    const Case cases[] = {
        {"no month", u'1', 0, 2, "Dikkat! Ay bilgisini giriniz.."},
        {"month 13", u'1', 13, 2, "Dikkat! Ay bilgisini giriniz.."},
        {"the row just added", u'3', 4, 2, "Dikkat! Bu bilgi mevcuttur, mükerrer kayıt yapamazsınız.."},
        {"a stored payroll row", u'1', 3, 2, "Dikkat! Bu bilgi mevcuttur, mükerrer kayıt yapamazsınız.."},
        {"a kind the window does not offer", u'5', 4, 2, "Dikkat! Matrah türünü seçiniz.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewTaxBase b = base;
        b.kind = c.kind;
        b.month = c.month;
        b.PKAYNO = c.PKAYNO;
        try {
            addTaxBase(db(), b, stamp());
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
    EXPECT_EQ(everyRow(), before);
    EXPECT_EQ(auditRows().size(), 1u);
    // The same month and kind of the person of the same name is another row.
    base.PKAYNO = 1;
    base.PKOD = 1;
    EXPECT_NO_THROW(addTaxBase(db(), base, stamp()));
}

// Whether the plan reads one of `names` by scanning the whole table.
bool scans(const QString& plan, const QStringList& names) {
    for (const QString& name : names)
        if (plan.contains(QRegularExpression(QStringLiteral(R"((^|[\s(,])%1\s+NATURAL)").arg(name)))) return true;
    return false;
}

TEST_F(ArchiveTest, TheArchiveReadsTheStoredRowsThroughTheirIndexes) {
    std::vector<std::pair<QString, QString>> statements;  // what, statement
    const ArchiveFilter filters[] = {filterOf(2024, u'1'), filterOf(2024, u'1', 3), filterOf(2024, u'1', 3, 1),
                                     filterOf(2024, u'1', {}, 1), filterOf(2024, u'2', {}, {}, 1),
                                     filterOf(2024, u'1', 3, 1, 2)};
    for (const ArchiveFilter& f : filters)
        for (const QString& sql : archiveListStatements(f)) statements.emplace_back("list", sql);
    statements.emplace_back("person year", personYearStatementText({1, 2024, {}, {}}));
    statements.emplace_back("person year of a unit", personYearStatementText({1, 2024, 1, 3}));
    statements.emplace_back("year totals", yearTotalsStatementText({2024, {}, {}, {}}));
    statements.emplace_back("year totals of a unit", yearTotalsStatementText({2024, u'1', 1, {}}));
    statements.emplace_back("year totals of a person", yearTotalsStatementText({2024, {}, {}, 1}));
    for (const QString& sql : archivePersonsStatements(1)) statements.emplace_back("persons of a unit", sql);
    for (const QString& sql : archivePersonsStatements(std::nullopt)) statements.emplace_back("persons", sql);
    for (const auto& [what, sql] : statements) {
        const QString plan = statementPlan(db(), sql);
        EXPECT_FALSE(scans(plan, {"M", "T", "A", "MEMMAAS"})) << what.toStdString() << "\n"
                                                               << sql.toStdString() << "\n"
                                                               << plan.toStdString();
    }
    // The cumulative bases read each listed person's year through the person index.
    const QString bases = statementPlan(db(), archiveListStatements(filterOf(2024, u'1', 3, 1)).constLast());
    EXPECT_TRUE(bases.contains("T INDEX (MEMMAAS_KISI_YIL")) << bases.toStdString();
    // A unit's persons: the stored years through the period index, each year's probe through the
    // person index.
    const QStringList persons = archivePersonsStatements(1);
    ASSERT_GE(persons.size(), 2);
    const QString years = statementPlan(db(), persons.at(0)), probe = statementPlan(db(), persons.at(1));
    EXPECT_TRUE(years.contains("MEMMAAS_DONEM")) << years.toStdString();
    EXPECT_TRUE(probe.contains("M INDEX (MEMMAAS_KISI_YIL")) << probe.toStdString();
}

// --- The engine: a corrected or added base changes the next month's income tax ---

class ArchiveTaxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new ScratchDir;
        database = openNewDatabase(dir->path("VERGI.GDB"), "archive-tax").release();
        fillSampleInstitution(database->db(), {"2024", 6, 7});
        const MonthRun march = computeMonth(database->db(), {"2024", 3}, {0});
        FbTransaction t(database->db(), FbTransaction::Mode::Bulk);
        writeMonthRows(t, march);
        t.commit();
    }
    static void TearDownTestSuite() {
        database->close();
        delete database;
        delete dir;
    }
    static inline ScratchDir* dir = nullptr;
    static inline Database* database = nullptr;
};

// April's line of the person's card in the unit.
const RunLine* lineOf(const MonthRun& run, int PKAYNO, int BKOD) {
    for (const RunLine& l : run.lines)
        if (l.input.card.PKAYNO == PKAYNO && l.input.card.BKOD == BKOD) return &l;
    return nullptr;
}

// Income tax the brackets give (15 % to 190,000, 20 % above) on `base` after `earlier`, rounded to
// the kuruş, half away from zero.
Currency bracketTax(Currency earlier, Currency base) {
    const long double ceiling = 190000.0L;
    const long double from = earlier.units() / 10000.0L, to = from + base.units() / 10000.0L;
    long double tax = 0;
    if (from < ceiling) tax += (std::min(to, ceiling) - from) * 0.15L;
    if (to > ceiling) tax += (to - std::max(from, ceiling)) * 0.20L;
    return Currency::fromUnits(std::llround(tax * 100) * 100);
}

TEST_F(ArchiveTaxTest, ACorrectedOrAddedBaseChangesTheNextMonthsIncomeTax) {
    const QSqlDatabase db = database->db();
    // A person whose April is taxed at 15 % with March's stored base as the year's earlier base.
    const MonthRun april = computeMonth(db, {"2024", 4}, {0});
    const RunLine* chosen = nullptr;
    for (const RunLine& l : april.lines) {
        if (l.input.card.PERTUR == 'S' || l.result.GVMAT < tl("20000") || std::lround(l.result.GVOR) != 15) continue;
        if (readTaxBases(db, l.input.card.PKAYNO, 2024).size() != 1) continue;  // one March row
        chosen = &l;
        break;
    }
    ASSERT_NE(chosen, nullptr) << "no fitting person in the sample";
    const int PKAYNO = chosen->input.card.PKAYNO, BKOD = chosen->input.card.BKOD;
    const Currency base = chosen->result.GVMAT;
    const TaxBaseRow march = readTaxBases(db, PKAYNO, 2024).front();
    ASSERT_EQ(march.key.AY, 3);
    EXPECT_EQ(chosen->result.GELVER, bracketTax(march.VERMAT, base));

    // March's base corrected to 5,000 below the first ceiling: April crosses it.
    correctTaxBase(db, march.key, tl("185000"), march.VERMAT1, stamp());
    const MonthRun corrected = computeMonth(db, {"2024", 4}, {0});
    const RunLine* after = lineOf(corrected, PKAYNO, BKOD);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->result.GVMAT, base);
    EXPECT_EQ(after->result.GELVER, bracketTax(tl("185000"), base));
    EXPECT_EQ(std::lround(after->result.GVOR), 20);
    EXPECT_GT(after->result.GELVER, chosen->result.GELVER);

    // An added "İkramiye" base of March counts as well: the whole of April at 20 %.
    NewTaxBase bonus;
    bonus.PKAYNO = PKAYNO;
    bonus.BKOD = BKOD;
    bonus.PKOD = chosen->input.PKOD;
    bonus.year = 2024;
    bonus.kind = u'3';
    bonus.month = 3;
    bonus.VERMAT = tl("10000");
    addTaxBase(db, bonus, stamp());
    const MonthRun withBonus = computeMonth(db, {"2024", 4}, {0});
    const RunLine* added = lineOf(withBonus, PKAYNO, BKOD);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->result.GELVER, bracketTax(tl("195000"), base));
    // A base entered for a later month is no part of April's earlier bases.
    bonus.month = 5;
    addTaxBase(db, bonus, stamp());
    const MonthRun withLater = computeMonth(db, {"2024", 4}, {0});
    const RunLine* later = lineOf(withLater, PKAYNO, BKOD);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->result.GELVER, bracketTax(tl("195000"), base));
}

}  // namespace
