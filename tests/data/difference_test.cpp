// The data layer of the difference payrolls on a real database file: the rates of both forms, the
// persons listed, the year's tax bases before the run, the rows a run stores and replaces, and the
// all-or-nothing store when the database refuses one person's row.
#include "testsupport.h"

#include "data/differencepayroll.h"
#include "data/sampledata.h"
#include "data/sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <QThread>

#include <algorithm>
#include <exception>
#include <functional>
#include <thread>

using namespace bordro;
using namespace bordro::data;
using namespace bordro::testing;
using payroll::DifferenceForm;

namespace {

// The sample's second half-year of 2024, paid in July.
const DifferencePeriod kJuly{2024, QChar('2'), 7};

class DifferenceData : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = openNewDatabase(file(), "difference-data");
        fillSampleInstitution(db(), {"2024", 30, 7});
        // The rates of the test, whatever the sample holds: both half-years of 2024 start equal;
        // the new half-year's coefficient rises, and the half-year before the first one and the
        // row before the inflation raise are added with coefficients of their own.
        execSql(db(), "DELETE FROM MEMKANOR WHERE YIL='2023' OR DON='3'");
        execSql(db(), "UPDATE MEMKANOR SET KATSAYI=1.387871 WHERE YIL='2024' AND DON='1'");
        execSql(db(), "UPDATE MEMKANOR SET KATSAYI=1.45, TAK=24.0 WHERE YIL='2024' AND DON='2'");
        copyRates(2, "2023", "2", 1.30);
        copyRates(2, "2024", "3", 1.42);
    }
    QSqlDatabase db() const { return db_->db(); }
    QString file() const { return scratch_.path("FARK.GDB"); }

    // A MEMKANOR row like the row KAYNO `from`, for another period and coefficient.
    void copyRates(int from, const QString& year, const QString& halfYear, double katsayi) {
        execSql(db(),
                "INSERT INTO MEMKANOR (KAYNO, HNO, DON, YIL, KATSAYI, YOD, KAK, TAK, TAG, EYMG, EMKESM, EMKESD, "
                "AYRDP, CYRDP1, CYRDP2, MYOI, MYOP, GSSI, GSSP) SELECT (SELECT MAX(KAYNO) + 1 FROM MEMKANOR), HNO, "
                "?, ?, ?, YOD, KAK, TAK, TAG, EYMG, EMKESM, EMKESD, AYRDP, CYRDP1, CYRDP2, MYOI, MYOP, GSSI, GSSP "
                "FROM MEMKANOR WHERE KAYNO=?",
                {halfYear, year, katsayi, from});
    }

    DifferenceRun compute(DifferenceForm form, int unit = 0, DifferencePeriod period = kJuly) {
        payroll::DifferenceOptions options;
        options.differenceDays = form == DifferenceForm::inflation ? 30 : 14;
        options.pension = true;
        options.insurance = true;
        options.lateInterestPercent = form == DifferenceForm::inflation ? 5 : 0;
        return computeDifference(db(), form, period, unit, options);
    }

    int store(const DifferenceRun& run, bool auditOn = true) {
        DifferenceStoreRequest request;
        request.auditOn = auditOn;
        request.user = {"TEVRA", "Test"};
        return storeDifference(db(), run, request);
    }

    int count(const QString& sql, const QVariantList& binds = {}) { return scalar(db(), sql, binds).toInt(); }

    // Every column of the MEMMAAS and MEMARSIV rows of 2024 (any kind and month), NULLs marked,
    // in a stable order: what a store must leave as it was.
    QStringList allRows() { return payrollRows(db()); }

    // A stored row of a person no card lists any more, with its archive row.
    void insertStaleRow(int PKAYNO, int BKOD, const QString& year, int month, const QString& kind) {
        execSql(db(), "INSERT INTO MEMMAAS (PKAYNO, BKOD, PKOD, YIL, AY, TUR, VERMAT, MAAS) VALUES (?, ?, 1, ?, ?, ?, 1, 1)",
                {PKAYNO, BKOD, year, month, kind});
        execSql(db(), "INSERT INTO MEMARSIV (PKAYNO, BKOD, PKOD, YIL, AY, TUR) VALUES (?, ?, 1, ?, ?, ?)",
                {PKAYNO, BKOD, year, month, kind});
    }

    ScratchDir scratch_;
    std::unique_ptr<Database> db_;
};

TEST_F(DifferenceData, RatesOfBothFormsComeFromTheirRows) {
    // The tax rates of each half-year differ, so that the row read can be told apart.
    execSql(db(), "UPDATE VEROR SET UST1=211000 WHERE YIL='2024' AND DON='1'");
    execSql(db(), "UPDATE VEROR SET UST1=222000 WHERE YIL='2024' AND DON='2'");
    struct Case {
        const char* name;
        DifferenceForm form;
        QChar halfYear;
        double current, previous;
        Currency bracket;
    };
    const Case cases[] = {
        {"difference, first half-year: the second of the year before", DifferenceForm::difference, '1', 1.387871,
         1.30, Currency::fromLira(211000)},
        {"difference, second half-year: the first of the same year", DifferenceForm::difference, '2', 1.45, 1.387871,
         Currency::fromLira(222000)},
        {"inflation, first half-year: the row '3'", DifferenceForm::inflation, '1', 1.387871, 1.42,
         Currency::fromLira(211000)},
        {"inflation, second half-year: the row '3'", DifferenceForm::inflation, '2', 1.45, 1.42,
         Currency::fromLira(222000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const payroll::DifferenceRates rates = loadDifferenceRates(db(), c.form, {2024, c.halfYear, 1});
        EXPECT_DOUBLE_EQ(rates.current.KATSAYI, c.current);
        EXPECT_DOUBLE_EQ(rates.previous.KATSAYI, c.previous);
        EXPECT_DOUBLE_EQ(rates.current.TAG, 1000);
        EXPECT_EQ(rates.tax.UST1, c.bracket);
    }
    // A missing row reads as zeros.
    execSql(db(), "DELETE FROM MEMKANOR WHERE YIL='2023'");
    const payroll::DifferenceRates missing = loadDifferenceRates(db(), DifferenceForm::difference, {2024, '1', 1});
    EXPECT_DOUBLE_EQ(missing.previous.KATSAYI, 0);
    EXPECT_DOUBLE_EQ(missing.previous.TAG, 0);
    EXPECT_DOUBLE_EQ(missing.current.KATSAYI, 1.387871);
    // A period no form can have.
    EXPECT_THROW(loadDifferenceRates(db(), DifferenceForm::difference, {2024, '3', 1}), DataError);
}

TEST_F(DifferenceData, ListsThePayrollsPersonsOfOrdinaryUnitsOnly) {
    // The sample's deputies (insurance kind 'V') are persons 13 and 26. Person 5 becomes of
    // personnel kind 'D', person 6 leaves ('H'); persons 4 and 8 have no insurance kind (NULL and
    // empty), which counts as 'E'. Units added: a council unit, a passive unit and a unit of the
    // workers' program that shares code 1; each of the first two gets a card.
    execSql(db(), "UPDATE MEMBORBIL SET PERTUR='D' WHERE PKAYNO=5");
    execSql(db(), "UPDATE MEMBORBIL SET DURUM='H' WHERE PKAYNO=6");
    execSql(db(), "UPDATE MEMBORBIL SET GSSTUR=NULL WHERE PKAYNO=4");
    execSql(db(), "UPDATE MEMBORBIL SET GSSTUR='' WHERE PKAYNO=8");
    execSql(db(), "UPDATE MEMBORBIL SET PERTUR=NULL WHERE PKAYNO=9");
    execSql(db(), "INSERT INTO BIRIM (BKOD, BIRIM, TUR, MTUR, AKTIF) VALUES (4, 'BELEDİYE MECLİSİ', 'M', 'M', 'A')");
    execSql(db(), "INSERT INTO BIRIM (BKOD, BIRIM, TUR, MTUR, AKTIF) VALUES (5, 'KAPANAN MÜDÜRLÜK', 'M', 'N', 'P')");
    execSql(db(), "INSERT INTO BIRIM (BKOD, BIRIM, TUR, MTUR, AKTIF) VALUES (1, 'AAA İŞÇİ BİRİMİ', 'I', 'N', 'A')");
    for (const int unit : {4, 5})
        execSql(db(), "INSERT INTO MEMBORBIL (PKAYNO, BKOD, PKOD, GOS, DURUM, GSSTUR, PERTUR) VALUES (7, ?, ?, 1500, 'E', 'E', 'M')",
                {unit, 700 + unit});

    const std::vector<DifferenceCard> cards = loadDifferenceCards(db(), 0);
    const auto listed = [&](int PKAYNO) {
        return std::count_if(cards.begin(), cards.end(), [&](const DifferenceCard& c) { return c.card.PKAYNO == PKAYNO; });
    };
    EXPECT_EQ(cards.size(), 27u);  // 31 cards less two deputies, the kind 'D' and the one who left
    for (const int never : {5, 6, 13, 26}) EXPECT_EQ(listed(never), 0) << never;
    EXPECT_EQ(listed(2), 2);  // cards in two units
    EXPECT_EQ(listed(7), 1);  // only the card of the ordinary active unit
    for (const int empty : {4, 8}) {
        ASSERT_EQ(listed(empty), 1) << empty;
        EXPECT_EQ(std::find_if(cards.begin(), cards.end(), [&](const DifferenceCard& c) { return c.card.PKAYNO == empty; })
                      ->card.GSSTUR,
                  payroll::kNoCode);
    }
    EXPECT_EQ(listed(9), 1);
    for (const DifferenceCard& c : cards) EXPECT_TRUE(c.card.BKOD >= 1 && c.card.BKOD <= 3) << c.card.BKOD;

    // The order of the sheet: unit name ("FEN", "MALİ", "ZABITA" are units 1, 2, 3), then PKOD.
    for (std::size_t i = 1; i < cards.size(); ++i) {
        const DifferenceCard& a = cards[i - 1];
        const DifferenceCard& b = cards[i];
        EXPECT_TRUE(a.card.BKOD < b.card.BKOD || (a.card.BKOD == b.card.BKOD && a.PKOD < b.PKOD))
            << a.card.BKOD << "/" << a.PKOD << " before " << b.card.BKOD << "/" << b.PKOD;
    }
    EXPECT_EQ(cards.front().BIRIM, QStringLiteral("FEN İŞLERİ MÜDÜRLÜĞÜ"));

    // Names, title and the card's columns, as stored.
    const DifferenceCard& first = cards.front();
    QSqlQuery person = execSql(db(),
                               "SELECT S.ADI, S.SOYADI, S.EMSNO, U.UNVAN, B.GOS, B.KIDEM, B.DER, B.KAD, B.MHAL "
                               "FROM MEMBORBIL B JOIN SICIL S ON S.PKAYNO=B.PKAYNO LEFT JOIN UNTAN U ON U.UKOD=B.UKOD "
                               "WHERE B.PKAYNO=? AND B.BKOD=?",
                               {first.card.PKAYNO, first.card.BKOD});
    ASSERT_TRUE(person.next());
    EXPECT_EQ(first.ADSOY, person.value("ADI").toString().trimmed() + ' ' + person.value("SOYADI").toString().trimmed());
    EXPECT_EQ(first.EMSNO, person.value("EMSNO").toString());
    EXPECT_EQ(first.UNVAN, person.value("UNVAN").toString());
    EXPECT_EQ(first.card.GOS, person.value("GOS").toInt());
    EXPECT_EQ(first.card.KIDEM, person.value("KIDEM").toInt());
    EXPECT_EQ(first.DER, person.value("DER").toInt());
    EXPECT_EQ(first.KAD, person.value("KAD").toInt());
    EXPECT_EQ(first.archive.value("GOS").toInt(), first.card.GOS);
    EXPECT_EQ(first.archive.value("MHAL").toString(), person.value("MHAL").toString());
    EXPECT_EQ(first.archive.size(), 24);

    // One unit's list.
    const std::vector<DifferenceCard> unit2 = loadDifferenceCards(db(), 2);
    EXPECT_FALSE(unit2.empty());
    for (const DifferenceCard& c : unit2) EXPECT_EQ(c.card.BKOD, 2);
    EXPECT_TRUE(loadDifferenceCards(db(), 4).empty());

    // The units a run can be chosen for, in name order.
    const std::vector<DifferenceUnit> units = loadDifferenceUnits(db());
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[0].BKOD, 1);
    EXPECT_EQ(units[0].BIRIM, QStringLiteral("FEN İŞLERİ MÜDÜRLÜĞÜ"));
    EXPECT_EQ(units[1].BKOD, 2);
    EXPECT_EQ(units[2].BKOD, 3);
}

TEST_F(DifferenceData, TheEarlierTaxBaseLeavesOutOnlyTheRowsTheRunReplaces) {
    // Person 1 (a card in unit 1) has stored rows of several kinds, months and units.
    const auto row = [&](const QString& year, int month, const QString& kind, int unit, double vermat) {
        execSql(db(), "INSERT INTO MEMMAAS (PKAYNO, BKOD, PKOD, YIL, AY, TUR, VERMAT) VALUES (1, ?, 1, ?, ?, ?, ?)",
                {unit, year, month, kind, vermat});
    };
    row("2024", 1, "1", 1, 1000);   // an earlier month
    row("2024", 7, "1", 1, 2000);   // the month's monthly payroll: never replaced by a difference
    row("2024", 7, "2", 1, 300);    // the month's difference in the run's unit
    row("2024", 7, "2", 2, 50);     // the month's difference in another unit
    row("2024", 7, "8", 2, 70);     // the month's inflation difference in another unit
    row("2024", 8, "1", 1, 99999);  // a later month
    row("2023", 3, "1", 1, 88888);  // another year
    struct Case {
        const char* name;
        DifferenceForm form;
        int unit;
        Currency expected;
    };
    const Case cases[] = {
        {"difference of the unit: its own difference row goes", DifferenceForm::difference, 1, Currency::fromLira(3120)},
        {"difference of every unit: both difference rows go", DifferenceForm::difference, 0, Currency::fromLira(3070)},
        {"inflation of the unit: no inflation row of the unit", DifferenceForm::inflation, 1, Currency::fromLira(3420)},
        {"inflation of every unit: the inflation row goes", DifferenceForm::inflation, 0, Currency::fromLira(3350)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DifferenceRun run = compute(c.form, c.unit);
        const auto line = std::find_if(run.lines.begin(), run.lines.end(),
                                       [](const DifferenceLine& l) { return l.input.card.PKAYNO == 1; });
        ASSERT_NE(line, run.lines.end());
        EXPECT_EQ(line->earlierBases, c.expected);
        // A person without stored rows starts from nothing.
        for (const DifferenceLine& l : run.lines)
            if (l.input.card.PKAYNO != 1) {
                EXPECT_TRUE(l.earlierBases.isZero()) << l.input.card.PKAYNO;
            }
    }
}

TEST_F(DifferenceData, InvalidOptionsAndPeriodsAreRefused) {
    payroll::DifferenceOptions zeroDays;
    zeroDays.monthDays = 0;
    EXPECT_THROW(computeDifference(db(), DifferenceForm::difference, kJuly, 0, zeroDays), DataError);
    payroll::DifferenceOptions moreDaysThanTheMonth;
    moreDaysThanTheMonth.monthDays = 30;
    moreDaysThanTheMonth.differenceDays = 31;
    EXPECT_THROW(computeDifference(db(), DifferenceForm::inflation, kJuly, 0, moreDaysThanTheMonth), DataError);
    try {
        computeDifference(db(), DifferenceForm::difference, {2024, '2', 13}, 0, {});
        ADD_FAILURE() << "month 13 was accepted";
    } catch (const DataError& e) {
        EXPECT_TRUE(e.message().contains("ay 1 ile 12 arasında")) << e.message().toStdString();
    }
}

// Compares a stored row with the values the store was given, column by column.
void expectRow(const QSqlDatabase& db, const QString& table, const QStringList& columns, const QVariantList& expected,
               int PKAYNO, int BKOD, const QString& kind) {
    QSqlQuery q = execSql(db,
                          "SELECT " + columns.join(',') + " FROM " + table +
                              " WHERE YIL='2024' AND AY=7 AND TUR=? AND PKAYNO=? AND BKOD=?",
                          {kind, PKAYNO, BKOD});
    ASSERT_TRUE(q.next()) << table.toStdString();
    for (int i = 0; i < expected.size(); ++i) {
        const QVariant stored = q.value(columns[i]);
        if (expected[i].isNull())
            EXPECT_TRUE(stored.isNull()) << columns[i].toStdString();
        else if (expected[i].typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(stored.toDouble(), expected[i].toDouble()) << columns[i].toStdString();
        else
            EXPECT_EQ(stored.toString().trimmed(), expected[i].toString().trimmed()) << columns[i].toStdString();
    }
    EXPECT_FALSE(q.next()) << "one row per person and unit";
}

TEST_F(DifferenceData, AStoredRunReadsBackAsComputed) {
    // Person 3 is suspended, so that a safekeeping is stored; person 4 has a service debt and an
    // other compensation on the card, which no difference row carries.
    execSql(db(), "UPDATE MEMBORBIL SET DURUM='A' WHERE PKAYNO=3");
    execSql(db(), "UPDATE MEMBORBIL SET HIZBOR=250, DIGTAZ=300, OZIN=40 WHERE PKAYNO=4");
    // Person 10 has no insurance kind: a pension-fund member, who pays pension contributions.
    execSql(db(), "UPDATE MEMBORBIL SET GSSTUR=NULL WHERE PKAYNO=10");
    for (const DifferenceForm form : {DifferenceForm::difference, DifferenceForm::inflation}) {
        const bool inflation = form == DifferenceForm::inflation;
        SCOPED_TRACE(inflation ? "inflation" : "difference");
        const QString kind = inflation ? "8" : "2";
        const DifferenceRun run = compute(form);
        ASSERT_EQ(run.lines.size(), 29u);  // 31 cards less the two deputies
        EXPECT_EQ(store(run), 29);
        EXPECT_EQ(count("SELECT COUNT(*) FROM MEMMAAS WHERE YIL='2024' AND AY=7 AND TUR=?", {kind}), 29);
        EXPECT_EQ(count("SELECT COUNT(*) FROM MEMARSIV WHERE YIL='2024' AND AY=7 AND TUR=?", {kind}), 29);
        bool sawSafekeeping = false, sawPension = false;
        for (const DifferenceLine& line : run.lines) {
            SCOPED_TRACE(line.input.ADSOY.toStdString());
            const int PKAYNO = line.input.card.PKAYNO, BKOD = line.input.card.BKOD;
            expectRow(db(), "MEMMAAS", differenceColumns(form), differenceValues(run, line), PKAYNO, BKOD, kind);
            expectRow(db(), "MEMARSIV", differenceArchiveColumns(), differenceArchiveValues(run, line), PKAYNO, BKOD,
                      kind);
            // The columns mean what the result says.
            QSqlQuery q = execSql(db(),
                                  "SELECT AYTUT, MAAS, ACIKKES, GELVER, GELVERKES, DAMVER, DAMVERKES, EKMAT, VEROR, "
                                  "VIADE, DVVIADE, PEKFARK, HIZBOR, DIGTAZ, OZIN, EMKESM, VERMAT, PKOD FROM MEMMAAS "
                                  "WHERE YIL='2024' AND AY=7 AND TUR=? AND PKAYNO=? AND BKOD=?",
                                  {kind, PKAYNO, BKOD});
            ASSERT_TRUE(q.next());
            const payroll::DifferenceResult& r = line.result;
            const auto amount = [&](const char* column) { return Currency::fromDouble(q.value(column).toDouble()); };
            EXPECT_EQ(amount("AYTUT"), r.AYTUT);
            EXPECT_EQ(amount("MAAS"), r.MAAS);
            EXPECT_EQ(amount("ACIKKES"), r.ACIKKES);
            EXPECT_EQ(amount("GELVER"), r.GELVER);
            EXPECT_EQ(amount("GELVERKES"), r.GELVER);
            EXPECT_EQ(amount("DAMVER"), r.DAMVER);
            EXPECT_EQ(amount("DAMVERKES"), r.DAMVER);
            EXPECT_EQ(amount("EKMAT"), r.EKMAT);
            EXPECT_DOUBLE_EQ(q.value("VEROR").toDouble(), r.VEROR / 100);  // a fraction, like the monthly rows
            EXPECT_EQ(amount("VIADE"), Currency());  // never a minimum living allowance
            EXPECT_EQ(amount("DVVIADE"), inflation ? r.GSS12 : Currency());
            EXPECT_EQ(amount("PEKFARK"), inflation ? r.EKFARK : Currency());
            for (const char* zero : {"HIZBOR", "DIGTAZ", "OZIN"}) EXPECT_EQ(amount(zero), Currency()) << zero;
            EXPECT_EQ(amount("EMKESM"), r.EMKESM);
            EXPECT_EQ(amount("VERMAT"), r.VERMAT);
            EXPECT_EQ(q.value("PKOD").toInt(), line.input.PKOD);
            if (PKAYNO == 3) {
                EXPECT_FALSE(r.ACIKKES.isZero());
                sawSafekeeping = true;
            }
            if (PKAYNO == 10) {
                EXPECT_FALSE(r.EMKESM.isZero());
                EXPECT_TRUE(scalar(db(), "SELECT GSSTUR FROM MEMARSIV WHERE TUR=? AND PKAYNO=10", {kind}).isNull());
            }
            sawPension = sawPension || !r.EKMAT.isZero();
        }
        EXPECT_TRUE(sawSafekeeping);
        EXPECT_TRUE(sawPension);
        // The archive row repeats the card.
        const DifferenceLine& first = run.lines.front();
        QSqlQuery archive = execSql(db(), "SELECT GOS, KIDEM, GSSTUR, PKOD, MHAL FROM MEMARSIV WHERE YIL='2024' AND AY=7 "
                                          "AND TUR=? AND PKAYNO=? AND BKOD=?",
                                    {kind, first.input.card.PKAYNO, first.input.card.BKOD});
        ASSERT_TRUE(archive.next());
        EXPECT_EQ(archive.value("GOS").toInt(), first.input.card.GOS);
        EXPECT_EQ(archive.value("KIDEM").toInt(), first.input.card.KIDEM);
        EXPECT_EQ(archive.value("PKOD").toInt(), first.input.PKOD);
    }
    // The inflation form's late-payment interest is stored where the Part puts it.
    EXPECT_GT(scalar(db(), "SELECT SUM(PEKFARK) FROM MEMMAAS WHERE TUR='8'").toDouble(), 0);
}

TEST_F(DifferenceData, AStoreReplacesItsKindOfTheMonthInItsScopeOnly) {
    // Rows a store must never touch: the month's monthly payroll, another month's difference,
    // another year's difference, and the month's other difference kind.
    insertStaleRow(901, 1, "2024", 7, "1");
    insertStaleRow(902, 2, "2024", 6, "2");
    insertStaleRow(903, 3, "2023", 7, "2");
    insertStaleRow(904, 3, "2024", 7, "8");
    // Rows an earlier difference run of the month left, of a person no longer listed.
    for (const int unit : {1, 2, 3}) insertStaleRow(990 + unit, unit, "2024", 7, "2");
    const auto kept = [&] {
        return count("SELECT COUNT(*) FROM MEMMAAS WHERE PKAYNO BETWEEN 901 AND 904") +
               count("SELECT COUNT(*) FROM MEMARSIV WHERE PKAYNO BETWEEN 901 AND 904");
    };
    const auto stale = [&](int unit) {
        return count("SELECT COUNT(*) FROM MEMMAAS WHERE PKAYNO=?", {990 + unit}) +
               count("SELECT COUNT(*) FROM MEMARSIV WHERE PKAYNO=?", {990 + unit});
    };

    // One unit: its rows go, the other units' stay.
    const DifferenceRun unit2 = compute(DifferenceForm::difference, 2);
    ASSERT_FALSE(unit2.lines.empty());
    store(unit2);
    EXPECT_EQ(stale(2), 0);
    EXPECT_EQ(stale(1), 2);
    EXPECT_EQ(stale(3), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEMMAAS WHERE YIL='2024' AND AY=7 AND TUR='2' AND BKOD=2"),
              static_cast<int>(unit2.lines.size()));

    // The inflation form replaces kind '8' only.
    store(compute(DifferenceForm::inflation, 3));
    EXPECT_EQ(stale(3), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEMMAAS WHERE PKAYNO=904"), 0);  // the unit's kind-'8' row of the month
    execSql(db(), "DELETE FROM MEMMAAS WHERE TUR='8'");
    execSql(db(), "DELETE FROM MEMARSIV WHERE TUR='8'");
    insertStaleRow(904, 3, "2024", 7, "8");

    // "Tümü": every unit's difference rows of the month go, and nothing else.
    const DifferenceRun all = compute(DifferenceForm::difference);
    store(all);
    for (const int unit : {1, 2, 3}) EXPECT_EQ(stale(unit), 0) << unit;
    EXPECT_EQ(kept(), 8);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEMMAAS WHERE YIL='2024' AND AY=7 AND TUR='2'"),
              static_cast<int>(all.lines.size()));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEMARSIV WHERE YIL='2024' AND AY=7 AND TUR='2'"),
              static_cast<int>(all.lines.size()));

    // Storing the same run again leaves one row per person.
    store(all);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEMMAAS WHERE YIL='2024' AND AY=7 AND TUR='2'"),
              static_cast<int>(all.lines.size()));
}

TEST_F(DifferenceData, ALaterStoredMonthBlocksTheStoreOfItsScope) {
    insertStaleRow(901, 1, "2024", 8, "2");
    EXPECT_EQ(lastDifferenceMonth(db(), DifferenceForm::difference, 2024, 1), 8);
    EXPECT_EQ(lastDifferenceMonth(db(), DifferenceForm::difference, 2024, 0), 8);
    EXPECT_EQ(lastDifferenceMonth(db(), DifferenceForm::difference, 2024, 2), std::nullopt);
    EXPECT_EQ(lastDifferenceMonth(db(), DifferenceForm::inflation, 2024, 1), std::nullopt);
    EXPECT_EQ(lastDifferenceMonth(db(), DifferenceForm::difference, 2023, 1), std::nullopt);

    const QStringList before = allRows();
    for (const int unit : {1, 0}) {
        SCOPED_TRACE(unit);
        try {
            store(compute(DifferenceForm::difference, unit));
            ADD_FAILURE() << "the store succeeded";
        } catch (const DataError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("DİKKAT! Belirtilen ay için yeniden bordro düzenleyemezsiniz.."));
        }
        EXPECT_EQ(allRows(), before);
    }
    // Another unit, and the other kind, are free.
    EXPECT_GT(store(compute(DifferenceForm::difference, 2)), 0);
    EXPECT_GT(store(compute(DifferenceForm::inflation, 1)), 0);
}

TEST_F(DifferenceData, ARefusedRowStoresNothingAndNamesItsPerson) {
    const DifferenceRun first = compute(DifferenceForm::difference);
    store(first);
    const QStringList before = allRows();
    const int auditRows = count("SELECT COUNT(*) FROM IZLEM");
    execSql(db(), "UPDATE MEMBORBIL SET GOS=GOS+100");
    const DifferenceRun run = compute(DifferenceForm::difference);
    ASSERT_EQ(run.lines.size(), first.lines.size());
    execSql(db(), "CREATE EXCEPTION KAYIT_RED 'Kayıt reddedildi'");

    struct Case {
        const char* name;
        std::size_t line;
        const char* table;
    };
    const Case cases[] = {
        {"the second person's payroll row", 1, "MEMMAAS"},
        {"a person's archive row in the middle", 15, "MEMARSIV"},
        {"the last person's payroll row", 28, "MEMMAAS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DifferenceLine& refused = run.lines[c.line];
        execSql(db(), QStringLiteral("CREATE OR ALTER TRIGGER KAYIT_RED_TR FOR %1 BEFORE INSERT AS BEGIN "
                                     "IF (NEW.PKAYNO = %2 AND NEW.BKOD = %3) THEN EXCEPTION KAYIT_RED; END")
                          .arg(QLatin1String(c.table))
                          .arg(refused.input.card.PKAYNO)
                          .arg(refused.input.card.BKOD));
        try {
            store(run);
            ADD_FAILURE() << "the store succeeded";
        } catch (const StorePersonError& e) {
            EXPECT_EQ(e.PKAYNO, refused.input.card.PKAYNO);
            EXPECT_EQ(e.BKOD, refused.input.card.BKOD);
            EXPECT_TRUE(e.message().contains(refused.input.ADSOY.trimmed())) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("Sicil No %1").arg(refused.input.PKOD)))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("önceki kayıtlar olduğu gibi duruyor")))
                << e.message().toStdString();
            EXPECT_TRUE(e.detail().contains("Kayıt reddedildi")) << e.detail().toStdString();
        }
        EXPECT_EQ(allRows(), before);
        EXPECT_EQ(count("SELECT COUNT(*) FROM IZLEM"), auditRows);
        execSql(db(), "DROP TRIGGER KAYIT_RED_TR");
    }

    // A value that does not fit its column names the person and the column.
    DifferenceRun spoilt = run;
    spoilt.lines[7].input.archive["KIDEM"] = 40000;
    try {
        store(spoilt);
        ADD_FAILURE() << "the store succeeded";
    } catch (const StorePersonError& e) {
        EXPECT_EQ(e.PKAYNO, run.lines[7].input.card.PKAYNO);
        EXPECT_TRUE(e.message().contains(run.lines[7].input.ADSOY.trimmed())) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("MEMARSIV tablosunun KIDEM sütununa"))) << e.message().toStdString();
    }
    EXPECT_EQ(allRows(), before);

    // Asked to end before the commit: nothing stored.
    DifferenceStoreRequest cancelled;
    cancelled.auditOn = true;
    int asked = 0;
    cancelled.cancelled = [&] { return ++asked > 1; };
    EXPECT_THROW(storeDifference(db(), run, cancelled), StoreCancelled);
    EXPECT_EQ(allRows(), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IZLEM"), auditRows);

    // Without the refusal the same run stores.
    EXPECT_EQ(store(run), static_cast<int>(run.lines.size()));
    EXPECT_NE(allRows(), before);
}

TEST_F(DifferenceData, TwoWorkstationsStoringTheSameMonthLeaveOneCompleteSet) {
    // The month has no difference rows yet, so that a second store that did not wait for the
    // first would find nothing to delete in its snapshot and add a second set of rows. Another
    // workstation (the connection `other`) stores unit 1's difference rows; this one starts its
    // store meanwhile, waits for the other, and then gives up without writing anything.
    const DifferenceRun run = compute(DifferenceForm::difference, 1);
    ASSERT_FALSE(run.lines.empty());
    Database other("difference-other");
    other.open(file(), {});
    ASSERT_TRUE(other.db().transaction());
    execSql(other.db(), "UPDATE BIRIM SET BKOD=BKOD WHERE TUR='M' AND BKOD=1");

    std::exception_ptr failure;
    std::thread workstation([&] {
        try {
            Database own("difference-second");
            own.open(file(), {});
            storeDifference(own.db(), run, {});
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // Once this store waits on the unit's lock, the other workstation writes its rows and commits.
    Database watch("difference-watch");
    watch.open(file(), {});
    int waiting = 0;
    for (int tries = 0; tries < 600 && waiting == 0; ++tries) {
        QThread::msleep(50);
        waiting = scalar(watch.db(), "SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE=1 AND "
                                     "MON$SQL_TEXT STARTING WITH 'UPDATE BIRIM' AND MON$ATTACHMENT_ID<>CURRENT_CONNECTION")
                      .toInt();
    }
    EXPECT_EQ(waiting, 1) << "the second store reached the lock";
    const auto insert = [](const char* table, const QStringList& columns) {
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(QLatin1String(table), columns.join(','), QStringList(columns.size(), "?").join(','));
    };
    for (const DifferenceLine& line : run.lines) {
        execSql(other.db(), insert("MEMMAAS", differenceColumns(run.form)), differenceValues(run, line));
        execSql(other.db(), insert("MEMARSIV", differenceArchiveColumns()), differenceArchiveValues(run, line));
    }
    ASSERT_TRUE(other.db().commit());
    workstation.join();
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const StoreConflict& e) {
        EXPECT_EQ(e.message(), QStringLiteral("DİKKAT! Bu ayın fark bordrosu aynı anda başka bir iş istasyonunda "
                                              "kaydedildi; bu kayıt yapılmadı. Kaydedilen bordroyu kontrol ediniz."));
    } catch (const std::exception& e) {
        ADD_FAILURE() << "not a conflict: " << e.what();
    }
    const int persons = static_cast<int>(run.lines.size());
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEMMAAS WHERE YIL='2024' AND AY=7 AND TUR='2'"), persons);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEMARSIV WHERE YIL='2024' AND AY=7 AND TUR='2'"), persons);
}

TEST_F(DifferenceData, TheStoreWritesItsAuditRowInTheSameTransaction) {
    store(compute(DifferenceForm::difference, 2));
    store(compute(DifferenceForm::inflation));
    store(compute(DifferenceForm::difference, 3), false);
    QSqlQuery q = execSql(db(), "SELECT BOLUM, ACIK, TUR, USR FROM IZLEM ORDER BY BOLUM");
    QStringList rows;
    while (q.next()) {
        QStringList values;
        for (const char* column : {"BOLUM", "ACIK", "TUR", "USR"}) values << q.value(column).toString().trimmed();
        rows << values.join('|');
    }
    EXPECT_EQ(rows, (QStringList{"E-FARKBOR|YIL:2024 AY:7 Birim Kodu:0|D|TEVRA", "FARKBOR|YIL:2024 AY:7 Birim Kodu:2|D|TEVRA"}));

    // The progress reaches every person once, last with the whole count.
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    const DifferenceRun all = computeDifference(db(), DifferenceForm::difference, kJuly, 0, {},
                                                [&](std::size_t done, std::size_t total) { progress.emplace_back(done, total); });
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(all.lines.size(), all.lines.size()));

    // A run without persons stores nothing and deletes nothing.
    const QStringList before = allRows();
    execSql(db(), "INSERT INTO BIRIM (BKOD, BIRIM, TUR, MTUR, AKTIF) VALUES (6, 'BOŞ MÜDÜRLÜK', 'M', 'N', 'A')");
    const DifferenceRun empty = compute(DifferenceForm::difference, 6);
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_EQ(store(empty), 0);
    EXPECT_EQ(allRows(), before);
}

}  // namespace
