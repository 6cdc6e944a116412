// The data layer of the council, committee and deputy payrolls on a real database file: the units
// of each mode, the rates and fees of the half-year, the fee cases through the database, the
// garnishment already deducted by the person's other payrolls of the month, the tax bases without
// the rows a run replaces, the store with its archive and audit rows, the later-month refusal, the
// all-or-nothing store, and the values typed in the window's grid.
#include "testsupport.h"

#include "core/amount_format.h"
#include "data/payrollstore.h"
#include "data/sampledata.h"
#include "data/specialpayroll.h"
#include "data/sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace bordro {
// Amounts in failure messages as the sheets print them.
inline void PrintTo(const Currency& amount, std::ostream* os) { *os << formatAmount(amount); }
}  // namespace bordro

using namespace bordro;
using namespace bordro::data;
using namespace bordro::testing;
using payroll::SpecialKind;

namespace {

const SpecialPeriod kJuly{2024, QChar('2'), 7};

Currency lira(const char* text) { return Currency::fromText(text); }

// The special units of the fixture; the codes are far from the sample's.
constexpr int kCouncil = 81, kCommittee = 82, kCouncil2 = 83, kMayorDeputy = 84, kDeputy = 85, kPassive = 86;

class SpecialData : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = openNewDatabase(scratch_.path("OZEL.GDB"), "special-data");
        fillSampleInstitution(db(), {"2024", 30, 7});
        // The fixture's own special units and fees, whatever the sample holds.
        execSql(db(), "DELETE FROM MEMBORBIL WHERE BKOD IN (SELECT BKOD FROM BIRIM WHERE TUR='M' AND MTUR<>'N')");
        execSql(db(), "DELETE FROM BIRIM WHERE TUR='M' AND MTUR<>'N'");
        execSql(db(), "UPDATE VEROR SET BASKAN=30000, ENCUMEN=100, MECLIS=250, ENCMECVOR=0 WHERE YIL='2024'");
        struct Unit {
            int BKOD;
            const char* name;
            const char* MTUR;
            const char* AKTIF;
        };
        const Unit units[] = {{kCouncil, "ÖZEL MECLİS", "M", "A"},         {kCommittee, "ÖZEL ENCÜMEN", "E", "A"},
                              {kCouncil2, "ÖZEL OL MECLİS", "O", "A"},     {kMayorDeputy, "ÖZEL BAŞKAN VEKİLİ", "V", "A"},
                              {kDeputy, "ÖZEL MEMUR VEKALET", "K", "A"},  {kPassive, "ESKİ ENCÜMEN", "E", "P"}};
        for (const Unit& u : units)
            execSql(db(),
                    "INSERT INTO BIRIM (BKOD, BIRIM, TUR, MTUR, AKTIF, TAS, TUN) VALUES (?, ?, 'M', ?, ?, 'Düzenleyen', "
                    "'Memur')",
                    {u.BKOD, QString::fromUtf8(u.name), QString::fromLatin1(u.MTUR), QString::fromLatin1(u.AKTIF)});
    }
    QSqlDatabase db() const { return db_->db(); }

    // A card in a special unit: PKOD 100 + PKAYNO.
    void addCard(int PKAYNO, int BKOD, int OTURUM, const char* MEMUR = "", double KAZ1 = 0, double KES1 = 0,
                 double KES2 = 0) {
        execSql(db(),
                "INSERT INTO MEMBORBIL (PKAYNO, BKOD, PKOD, UKOD, OTURUM, MEMUR, KAZ1, KES1, KES2, DURUM, GSSTUR, "
                "PERTUR, MHAL, ESI) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, 'E', 'E', 'M', '1', '2')",
                {PKAYNO, BKOD, 100 + PKAYNO, OTURUM, QString::fromLatin1(MEMUR), KAZ1, KES1, KES2});
    }

    SpecialUnit unit(int BKOD) {
        const std::optional<SpecialUnit> u = loadSpecialUnit(db(), BKOD);
        if (!u) throw std::logic_error("no such special unit");
        return *u;
    }

    SpecialRun compute(int BKOD, SpecialPeriod period = kJuly, int dayCount = 30) {
        payroll::SpecialOptions options;
        options.dayCount = dayCount;
        return computeSpecial(db(), period, unit(BKOD), options);
    }

    int store(const SpecialRun& run) {
        SpecialStoreRequest request;
        request.auditOn = true;
        request.user = {"TEVRA", "Test"};
        return storeSpecial(db(), run, request);
    }

    const SpecialLine& lineOf(const SpecialRun& run, int PKAYNO) {
        const auto it = std::find_if(run.lines.begin(), run.lines.end(),
                                     [&](const SpecialLine& l) { return l.input.card.PKAYNO == PKAYNO; });
        if (it == run.lines.end()) throw std::logic_error("no line of the person");
        return *it;
    }

    int count(const QString& sql, const QVariantList& binds = {}) { return scalar(db(), sql, binds).toInt(); }
    double number(const QString& sql, const QVariantList& binds = {}) { return scalar(db(), sql, binds).toDouble(); }

    // Every column of every MEMMAAS and MEMARSIV row, NULLs marked, in a stable order.
    QStringList allRows() { return payrollRows(db()); }

    ScratchDir scratch_;
    std::unique_ptr<Database> db_;
};

TEST_F(SpecialData, EachModeOffersItsActiveUnitsByName) {
    const auto codes = [&](SpecialMode mode) {
        std::vector<int> c;
        for (const SpecialUnit& u : loadSpecialUnits(db(), mode)) c.push_back(u.BKOD);
        return c;
    };
    // Mode 2 in name order: "ÖZEL ENCÜMEN", "ÖZEL MECLİS", "ÖZEL OL MECLİS"; the passive committee and
    // the regular units are never offered.
    EXPECT_EQ(codes(SpecialMode::feeUnits), (std::vector<int>{kCommittee, kCouncil, kCouncil2}));
    EXPECT_EQ(codes(SpecialMode::mayorDeputy), (std::vector<int>{kMayorDeputy}));
    EXPECT_EQ(codes(SpecialMode::deputy), (std::vector<int>{kDeputy}));

    const SpecialUnit committee = unit(kCommittee);
    EXPECT_EQ(committee.kind, SpecialKind::committee);
    EXPECT_EQ(committee.BIRIM, QStringLiteral("ÖZEL ENCÜMEN"));
    EXPECT_EQ(committee.TAS, QStringLiteral("Düzenleyen"));
    EXPECT_EQ(unit(kCouncil2).kind, SpecialKind::council2);
    EXPECT_FALSE(loadSpecialUnit(db(), 1).has_value());         // a regular unit
    EXPECT_FALSE(loadSpecialUnit(db(), kPassive).has_value());  // passive
    EXPECT_FALSE(loadSpecialUnit(db(), 999).has_value());

    EXPECT_EQ(specialModeOf(2), SpecialMode::feeUnits);
    EXPECT_FALSE(specialModeOf(0).has_value());
    EXPECT_FALSE(specialModeOf(4).has_value());
}

TEST_F(SpecialData, RatesAndFeesComeFromTheHalfYearsRows) {
    execSql(db(), "UPDATE VEROR SET ENCUMEN=120, ENCMECVOR=1 WHERE YIL='2024' AND DON='1'");
    const payroll::SpecialRates second = loadSpecialRates(db(), kJuly);
    EXPECT_EQ(second.BASKAN, lira("30000"));
    EXPECT_EQ(second.ENCUMEN, lira("100"));
    EXPECT_EQ(second.MECLIS, lira("250"));
    EXPECT_FALSE(second.firstRateOnly);
    EXPECT_FALSE(second.ratesMissing);
    EXPECT_DOUBLE_EQ(second.tax.KATSAYI, 1.387871);

    // The half-year of the period, not the month's: month 7 with the first half-year's rates.
    const payroll::SpecialRates first = loadSpecialRates(db(), {2024, QChar('1'), 7});
    EXPECT_EQ(first.ENCUMEN, lira("120"));
    EXPECT_TRUE(first.firstRateOnly);
    EXPECT_DOUBLE_EQ(first.tax.KATSAYI, 1.296347);

    // No rows for the year: zeros, and the warning's flag.
    const payroll::SpecialRates none = loadSpecialRates(db(), {2031, QChar('1'), 1});
    EXPECT_TRUE(none.ratesMissing);
    EXPECT_EQ(none.ENCUMEN, Currency());

    EXPECT_THROW(loadSpecialRates(db(), {2024, QChar('3'), 7}), DataError);
    EXPECT_THROW(loadSpecialRates(db(), {2024, QChar('2'), 13}), DataError);
}

TEST_F(SpecialData, FeeCasesThroughTheDatabase) {
    addCard(3, kCommittee, 3, "M", 50);  // a civil servant on the committee: half the fee
    addCard(4, kCommittee, 3, "", 50);
    addCard(5, kMayorDeputy, 10, "", 25);
    addCard(6, kCouncil2, 4, "M", 75);
    addCard(7, kCouncil, 2);
    addCard(8, kCommittee, 1);
    execSql(db(), "UPDATE MEMBORBIL SET DURUM='H' WHERE PKAYNO=8 AND BKOD=?", {kCommittee});  // has left

    struct Case {
        const char* name;
        int BKOD;
        int PKAYNO;
        const char* fee;
        const char* gross;
    };
    const Case cases[] = {
        {"committee, civil servant: 3 × 50 + 50", kCommittee, 3, "50", "200"},
        {"committee, not a civil servant: 3 × 100 + 50", kCommittee, 4, "100", "350"},
        {"mayor's deputy: 10 days of 30 000 ÷ 30 + 25", kMayorDeputy, 5, "1000", "10025"},
        {"second council: only KAZ1", kCouncil2, 6, "0", "75"},
        {"council: 2 months of 250", kCouncil, 7, "250", "500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpecialRun run = compute(c.BKOD);
        const SpecialLine& line = lineOf(run, c.PKAYNO);
        EXPECT_TRUE(line.refusal.isEmpty());
        EXPECT_EQ(line.result.OTRUCR, lira(c.fee));
        EXPECT_EQ(line.result.GELTOP, lira(c.gross));
        EXPECT_EQ(line.result.VERMAT, lira(c.gross));
        // No earlier bases in the year: the first bracket's 15 %; stamp tax 7,59 per thousand.
        EXPECT_EQ(line.result.GELVER, lira(c.gross).mul(0.15L));
        EXPECT_EQ(line.result.MAAS, line.result.GELTOP - line.result.KESTOP);
    }
    // The committee lists its two members in PKOD order; the one who left is not listed.
    const SpecialRun committee = compute(kCommittee);
    ASSERT_EQ(committee.lines.size(), 2u);
    EXPECT_EQ(committee.lines[0].input.card.PKAYNO, 3);
    EXPECT_EQ(committee.lines[1].input.card.PKAYNO, 4);
    EXPECT_EQ(committee.lines[0].input.PKOD, 103);
    EXPECT_EQ(committee.lines[0].input.card.MEMUR, 'M');
    EXPECT_FALSE(committee.lines[0].input.ADSOY.trimmed().isEmpty());
    EXPECT_EQ(committee.lines[0].input.UNVAN, QStringLiteral("Memur"));
    EXPECT_EQ(committee.lines[0].input.MHAL, QStringLiteral("1"));

    // The mayor's fee divided by another day count; a day count of 0 is refused.
    EXPECT_EQ(lineOf(compute(kMayorDeputy, kJuly, 31), 5).result.OTRUCR, lira("967.74"));
    EXPECT_THROW(compute(kMayorDeputy, kJuly, 0), std::invalid_argument);

    // ENCMECVOR 1: the first rate whatever the year's bases.
    execSql(db(), "INSERT INTO MEMMAAS (PKAYNO, BKOD, PKOD, YIL, AY, TUR, VERMAT) VALUES (4, 1, 4, '2024', 6, '1', 500000)");
    EXPECT_EQ(lineOf(compute(kCommittee), 4).result.GELVER, lira("94.5"));  // the third bracket's 27 %
    execSql(db(), "UPDATE VEROR SET ENCMECVOR=1 WHERE YIL='2024'");
    EXPECT_EQ(lineOf(compute(kCommittee), 4).result.GELVER, lira("52.5"));

    // A negative count is refused on its line; the rest are computed.
    execSql(db(), "UPDATE MEMBORBIL SET OTURUM=-1 WHERE PKAYNO=3 AND BKOD=?", {kCommittee});
    const SpecialRun refused = compute(kCommittee);
    EXPECT_FALSE(lineOf(refused, 3).refusal.isEmpty());
    EXPECT_EQ(lineOf(refused, 3).result.GELTOP, Currency());
    EXPECT_TRUE(lineOf(refused, 4).refusal.isEmpty());
    EXPECT_THROW(store(refused), DataError);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEMMAAS WHERE BKOD=?", {kCommittee}), 0);
}

TEST_F(SpecialData, GarnishmentIsWhatTheMonthsOtherPayrollsLeftOfTheInstalment) {
    // Person 3 of the sample has a running garnishment with an instalment of 1 500.
    addCard(3, kCommittee, 3, "M");
    struct Case {
        const char* name;
        const char* otherRows;  // the ICRA of the person's other rows, or nothing
        const char* expected;
    };
    const Case cases[] = {
        {"no other payroll this month: the whole instalment", nullptr, "1500"},
        {"the monthly payroll deducted all of it", "1500", "0"},
        {"the monthly payroll deducted a part", "1000", "500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        execSql(db(), "DELETE FROM MEMMAAS WHERE TUR='1'");
        if (c.otherRows)
            execSql(db(), "INSERT INTO MEMMAAS (PKAYNO, BKOD, PKOD, YIL, AY, TUR, ICRA) VALUES (3, 3, 3, '2024', 7, '1', ?)",
                    {QString::fromLatin1(c.otherRows).toDouble()});
        EXPECT_EQ(lineOf(compute(kCommittee), 3).result.ICRA, lira(c.expected));
    }
    // The run's own stored rows are replaced, so they do not count as deducted: run twice, the
    // same garnishment.
    execSql(db(), "DELETE FROM MEMMAAS WHERE TUR='1'");
    const SpecialRun run = compute(kCommittee);
    ASSERT_EQ(lineOf(run, 3).result.ICRA, lira("1500"));
    store(run);
    EXPECT_EQ(lineOf(compute(kCommittee), 3).result.ICRA, lira("1500"));
    // Another special payroll of the month that deducted it counts like the monthly one.
    addCard(3, kCouncil, 1);
    EXPECT_EQ(lineOf(compute(kCouncil), 3).result.ICRA, Currency());
}

TEST_F(SpecialData, InTheBalanceModeEarlierSpecialPayrollsCountAsPaid) {
    // A garnishment of 2 000 at 1 500 a month, deducted up to the open balance: the committee's
    // June payroll deducts 1 500, July's the 500 left, and a later July run the same 500.
    execSql(db(), "UPDATE PTANIM SET MKESDUR='O'");
    execSql(db(), "UPDATE ICRA SET TUTAR=2000 WHERE PKAYNO=3");
    addCard(3, kCommittee, 3);
    const SpecialRun june = compute(kCommittee, {2024, QChar('1'), 6});
    ASSERT_EQ(lineOf(june, 3).result.ICRA, lira("1500"));
    store(june);
    const SpecialRun july = compute(kCommittee);
    EXPECT_EQ(lineOf(july, 3).result.ICRA, lira("500"));
    store(july);
    EXPECT_EQ(lineOf(compute(kCommittee), 3).result.ICRA, lira("500"));
}

TEST_F(SpecialData, RunningTheSameMonthTwiceGivesTheSameTax) {
    // 189 000 of the year's base before: the committee's 3 000 crosses into the second bracket
    // (1 000 at 15 % and 2 000 at 20 %). Counting the month's own stored rows again would put all
    // of it at 20 %.
    addCard(4, kCommittee, 30);
    execSql(db(), "INSERT INTO MEMMAAS (PKAYNO, BKOD, PKOD, YIL, AY, TUR, VERMAT) VALUES (4, 1, 4, '2024', 6, '1', 189000)");
    // A row of a later month does not count.
    execSql(db(), "INSERT INTO MEMMAAS (PKAYNO, BKOD, PKOD, YIL, AY, TUR, VERMAT) VALUES (4, 1, 4, '2024', 9, '1', 50000)");
    const SpecialRun first = compute(kCommittee);
    EXPECT_EQ(lineOf(first, 4).result.GELTOP, lira("3000"));
    EXPECT_EQ(lineOf(first, 4).result.GELVER, lira("550"));
    EXPECT_DOUBLE_EQ(lineOf(first, 4).result.VEROR, 20);
    ASSERT_EQ(store(first), 1);
    const SpecialRun again = compute(kCommittee);
    EXPECT_EQ(lineOf(again, 4).result.GELVER, lira("550"));
    // The stored fee counts in the person's base of the council's payroll of the month.
    addCard(4, kCouncil, 4);  // 1 000 at 20 %
    EXPECT_EQ(lineOf(compute(kCouncil), 4).result.GELVER, lira("200"));
}

TEST_F(SpecialData, StoredRowsAreReadBackWithArchiveAndAudit) {
    addCard(3, kCommittee, 3, "M", 50, 10, 20);
    addCard(4, kCommittee, 2);
    execSql(db(), "UPDATE MEMBORBIL SET MHAL='2', ESI=NULL WHERE PKAYNO=4 AND BKOD=?", {kCommittee});
    const SpecialRun run = compute(kCommittee);
    ASSERT_EQ(store(run), 2);

    QSqlQuery q = execSql(db(),
                          "SELECT * FROM MEMMAAS WHERE BKOD=? AND YIL='2024' AND AY=7 ORDER BY PKOD", {kCommittee});
    for (const SpecialLine& line : run.lines) {
        SCOPED_TRACE(line.input.card.PKAYNO);
        ASSERT_TRUE(q.next());
        const payroll::SpecialResult& r = line.result;
        EXPECT_EQ(q.value("PKAYNO").toInt(), line.input.card.PKAYNO);
        EXPECT_EQ(q.value("PKOD").toInt(), line.input.PKOD);
        EXPECT_EQ(q.value("TUR").toString(), QStringLiteral("4"));
        EXPECT_DOUBLE_EQ(q.value("OTURUM").toDouble(), r.OTURUM);
        for (const auto& [column, amount] :
             std::vector<std::pair<const char*, Currency>>{{"GELTOP", r.GELTOP}, {"VERMAT", r.GELTOP}, {"DVMAT", r.GELTOP},
                                                          {"GELVER", r.GELVER}, {"GELVERKES", r.GELVER},
                                                          {"DAMVER", r.DAMVER}, {"DAMVERKES", r.DAMVER},
                                                          {"KESTOP", r.KESTOP}, {"MAAS", r.MAAS},
                                                          {"OTRUCR", r.OTRUCR}, {"KAZ1", r.KAZ1}, {"ICRA", r.ICRA},
                                                          {"KES1", r.KES1}, {"KES2", r.KES2}, {"ACIKKES", Currency()}})
            EXPECT_DOUBLE_EQ(q.value(column).toDouble(), amount.toDouble()) << column;
        EXPECT_DOUBLE_EQ(q.value("VEROR").toDouble(), 0.15);
    }
    EXPECT_FALSE(q.next());
    // Person 3: 200 gross, 30 + 1,52 tax, 1 500 garnishment, 10 + 20 card deductions.
    EXPECT_DOUBLE_EQ(number("SELECT KESTOP FROM MEMMAAS WHERE PKAYNO=3 AND BKOD=?", {kCommittee}), 1561.52);

    QSqlQuery a = execSql(db(), "SELECT * FROM MEMARSIV WHERE BKOD=? ORDER BY PKOD", {kCommittee});
    ASSERT_TRUE(a.next());
    EXPECT_EQ(a.value("PKAYNO").toInt(), 3);
    EXPECT_EQ(a.value("PKOD").toInt(), 103);
    EXPECT_EQ(a.value("UKOD").toInt(), 1);
    EXPECT_EQ(a.value("YIL").toString(), QStringLiteral("2024"));
    EXPECT_EQ(a.value("AY").toInt(), 7);
    EXPECT_EQ(a.value("TUR").toString().trimmed(), QStringLiteral("4"));
    EXPECT_EQ(a.value("MHAL").toString(), QStringLiteral("1"));
    EXPECT_EQ(a.value("ESI").toString(), QStringLiteral("2"));
    ASSERT_TRUE(a.next());
    EXPECT_EQ(a.value("MHAL").toString(), QStringLiteral("2"));
    EXPECT_TRUE(a.value("ESI").isNull());
    EXPECT_FALSE(a.next());

    QSqlQuery audit = execSql(db(), "SELECT BOLUM, TUR, ACIK FROM IZLEM");
    ASSERT_TRUE(audit.next());
    EXPECT_EQ(audit.value("BOLUM").toString(), QStringLiteral("ENCÜMEN"));
    EXPECT_EQ(audit.value("TUR").toString(), QStringLiteral("D"));
    EXPECT_EQ(audit.value("ACIK").toString(), QStringLiteral("YIL:2024 AY:7 Birim Kodu:82"));
    EXPECT_FALSE(audit.next());
    EXPECT_EQ(lastSpecialMonth(db(), 2024, kCommittee, SpecialKind::committee), 7);
    EXPECT_FALSE(lastSpecialMonth(db(), 2024, kCouncil, SpecialKind::council).has_value());

    // Storing again replaces the month's rows of the unit and kind, and nothing else: the
    // monthly row of the person and the mayor's deputy's rows of the same kind '7' stay.
    execSql(db(), "INSERT INTO MEMMAAS (PKAYNO, BKOD, PKOD, YIL, AY, TUR, MAAS) VALUES (3, 3, 3, '2024', 7, '1', 1)");
    addCard(5, kMayorDeputy, 10);
    ASSERT_EQ(store(compute(kMayorDeputy)), 1);
    execSql(db(), "DELETE FROM MEMBORBIL WHERE PKAYNO=4 AND BKOD=?", {kCommittee});
    ASSERT_EQ(store(compute(kCommittee)), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEMMAAS WHERE BKOD=?", {kCommittee}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEMARSIV WHERE BKOD=?", {kCommittee}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEMMAAS WHERE TUR='1'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEMMAAS WHERE BKOD=? AND TUR='7'", {kMayorDeputy}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IZLEM WHERE BOLUM='VEKALET'"), 1);
}

TEST_F(SpecialData, DeputyRowsStoreTheAllowanceColumns) {
    execSql(db(),
            "INSERT INTO MEMBORBIL (PKAYNO, BKOD, PKOD, UKOD, OTURUM, DURUM, GSSTUR, PERTUR, GOS, EGOS, OHT, EKOD, YOP) "
            "VALUES (9, ?, 109, 1, 30, 'E', '5', 'M', 1500, 0, 40, 0, 800)",
            {kDeputy});
    const SpecialRun run = compute(kDeputy);
    ASSERT_EQ(run.lines.size(), 1u);
    const payroll::SpecialResult& r = run.lines[0].result;
    EXPECT_EQ(r.AYTUT, lira("693.94"));  // 1,387871 × 1500 ÷ 3
    EXPECT_FALSE(r.MYOI.isZero());      // insurance kind '5'
    ASSERT_EQ(store(run), 1);
    QSqlQuery q = execSql(db(), "SELECT * FROM MEMMAAS WHERE BKOD=?", {kDeputy});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("TUR").toString(), QStringLiteral("7"));
    for (const auto& [column, amount] : std::vector<std::pair<const char*, Currency>>{
             {"AYTUT", r.AYTUT}, {"OZHIZTAZ", r.OZHIZTAZ}, {"YANOD", r.YANOD}, {"MYOI", r.MYOI}, {"MYOP", r.MYOP},
             {"GSSI", r.GSSI}, {"GSSP", r.GSSP}, {"VERMAT", r.VERMAT}, {"DVMAT", r.DVMAT}, {"MAAS", r.MAAS}})
        EXPECT_DOUBLE_EQ(q.value(column).toDouble(), amount.toDouble()) << column;
    EXPECT_TRUE(q.value("OTRUCR").isNull());
    EXPECT_EQ(count("SELECT COUNT(*) FROM IZLEM WHERE BOLUM='M.VEKALET'"), 1);
}

TEST_F(SpecialData, DeputySalaryOfOneCardForTheDaysTyped) {
    execSql(db(),
            "INSERT INTO MEMBORBIL (PKAYNO, BKOD, PKOD, UKOD, OTURUM, DURUM, GSSTUR, PERTUR, GOS, EGOS, OHT, EKOD, YOP) "
            "VALUES (9, ?, 109, 1, 30, 'E', 'E', 'M', 1500, 0, 40, 0, 800)",
            {kDeputy});
    const SpecialLine line = computeDeputySalary(db(), kJuly, kDeputy, 9, 15);
    EXPECT_EQ(line.input.card.OTURUM, 15);
    EXPECT_EQ(line.result.AYTUT, lira("346.97"));  // half of 693,94 (693,9355 ÷ 2 rounded)
    EXPECT_TRUE(line.result.MYOI.isZero());       // no insurance for kind 'E'
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEMMAAS"), 0);  // nothing stored
    EXPECT_THROW(computeDeputySalary(db(), kJuly, kDeputy, 9, 0), std::invalid_argument);
    EXPECT_THROW(computeDeputySalary(db(), kJuly, kDeputy, 9, -3), std::invalid_argument);
    EXPECT_THROW(computeDeputySalary(db(), kJuly, kDeputy, 10, 15), DataError);  // no card
    addCard(4, kCommittee, 3);
    EXPECT_THROW(computeDeputySalary(db(), kJuly, kCommittee, 4, 15), DataError);  // not a deputy unit
}

TEST_F(SpecialData, LaterMonthAndEmptyUnitChangeNothing) {
    addCard(3, kCommittee, 3);
    ASSERT_EQ(store(compute(kCommittee, {2024, QChar('2'), 8})), 1);
    const QStringList before = allRows();
    try {
        store(compute(kCommittee));
        ADD_FAILURE() << "an earlier month was stored";
    } catch (const DataError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("DİKKAT! Belirtilen ay için yeniden bordro düzenleyemezsiniz.."));
    }
    EXPECT_EQ(allRows(), before);
    // The council's kind '5' is another payroll: its July is free.
    addCard(3, kCouncil, 1);
    EXPECT_EQ(store(compute(kCouncil)), 1);

    // An empty unit stores nothing and leaves the month's rows.
    const QStringList withCouncil = allRows();
    execSql(db(), "DELETE FROM MEMBORBIL WHERE BKOD=?", {kCouncil});
    const SpecialRun empty = compute(kCouncil);
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_EQ(store(empty), 0);
    EXPECT_EQ(allRows(), withCouncil);
}

TEST_F(SpecialData, RefusedRowLeavesTheMonthAsItWas) {
    addCard(3, kCommittee, 3);
    addCard(4, kCommittee, 2);
    addCard(5, kCommittee, 1);
    ASSERT_EQ(store(compute(kCommittee)), 3);
    execSql(db(), "UPDATE MEMBORBIL SET OTURUM=OTURUM+1 WHERE BKOD=?", {kCommittee});
    const SpecialRun run = compute(kCommittee);
    const QStringList before = allRows();
    const int auditRows = count("SELECT COUNT(*) FROM IZLEM");
    execSql(db(), "CREATE EXCEPTION KAYIT_RED 'Kayıt reddedildi'");
    for (const char* table : {"MEMMAAS", "MEMARSIV"}) {
        SCOPED_TRACE(table);
        // The third person's row: the two before it were inserted already.
        execSql(db(), QStringLiteral("CREATE OR ALTER TRIGGER KAYIT_RED_TR FOR %1 BEFORE INSERT AS BEGIN "
                                     "IF (NEW.PKAYNO = 5) THEN EXCEPTION KAYIT_RED; END")
                          .arg(QLatin1String(table)));
        try {
            store(run);
            ADD_FAILURE() << "the store succeeded";
        } catch (const StorePersonError& e) {
            EXPECT_EQ(e.PKAYNO, 5);
            EXPECT_TRUE(e.message().contains(QStringLiteral("kişisinin encümen bordrosu satırı veritabanınca kabul "
                                                            "edilmedi")))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("önceki kayıtlar olduğu gibi duruyor")));
        }
        EXPECT_EQ(allRows(), before);
        EXPECT_EQ(count("SELECT COUNT(*) FROM IZLEM"), auditRows);
        execSql(db(), "DROP TRIGGER KAYIT_RED_TR");
    }
    // A value that does not fit its column names the person and the column.
    SpecialRun spoilt = run;
    spoilt.lines[1].input.PKOD = 40000;
    try {
        store(spoilt);
        ADD_FAILURE() << "the store succeeded";
    } catch (const StorePersonError& e) {
        EXPECT_EQ(e.PKAYNO, 4);
        EXPECT_TRUE(e.message().contains(QStringLiteral("MEMMAAS tablosunun PKOD sütununa"))) << e.message().toStdString();
    }
    EXPECT_EQ(allRows(), before);
    // Without the faults the same run stores.
    EXPECT_EQ(store(run), 3);
}

TEST_F(SpecialData, TypedValuesAreWrittenToTheCardOrRefused) {
    addCard(3, kCommittee, 3);
    addCard(5, kMayorDeputy, 10);
    const auto card = [&](int BKOD) { return loadSpecialCards(db(), BKOD).at(0).card; };

    writeSpecialCardValue(db(), 3, kCommittee, 103, SpecialCardField::OTURUM, QStringLiteral("12"));
    EXPECT_EQ(card(kCommittee).OTURUM, 12);
    writeSpecialCardValue(db(), 3, kCommittee, 103, SpecialCardField::OTURUM, 7);
    EXPECT_EQ(card(kCommittee).OTURUM, 7);
    writeSpecialCardValue(db(), 3, kCommittee, 103, SpecialCardField::KAZ1, QStringLiteral("1.234,56"));
    EXPECT_EQ(card(kCommittee).KAZ1, lira("1234.56"));
    writeSpecialCardValue(db(), 3, kCommittee, 103, SpecialCardField::KES1, 45.5);
    EXPECT_EQ(card(kCommittee).KES1, lira("45.5"));
    writeSpecialCardValue(db(), 3, kCommittee, 103, SpecialCardField::KES2, QStringLiteral(""));
    EXPECT_EQ(card(kCommittee).KES2, Currency());
    writeSpecialCardValue(db(), 3, kCommittee, 103, SpecialCardField::MEMUR, QStringLiteral("M"));
    EXPECT_EQ(card(kCommittee).MEMUR, 'M');
    writeSpecialCardValue(db(), 3, kCommittee, 103, SpecialCardField::MEMUR, QStringLiteral(""));
    EXPECT_EQ(card(kCommittee).MEMUR, payroll::kNoCode);

    struct Case {
        const char* name;
        int PKAYNO, BKOD, PKOD;
        SpecialCardField field;
        QVariant value;
        const char* message;  // the start of the message
    };
    const Case cases[] = {
        {"count above 999", 3, kCommittee, 103, SpecialCardField::OTURUM, 1000,
         "Sayı 0 ile 999 arasında bir tam sayı olmalıdır."},
        {"negative count", 3, kCommittee, 103, SpecialCardField::OTURUM, QStringLiteral("-1"),
         "Sayı 0 ile 999 arasında bir tam sayı olmalıdır."},
        {"fractional count", 3, kCommittee, 103, SpecialCardField::OTURUM, QStringLiteral("2,5"),
         "Sayı 0 ile 999 arasında bir tam sayı olmalıdır."},
        {"negative amount", 3, kCommittee, 103, SpecialCardField::KAZ1, -5.0, "Tutar negatif olamaz."},
        {"negative typed amount", 3, kCommittee, 103, SpecialCardField::KES2, QStringLiteral("-5"),
         "Tutar negatif olamaz."},
        {"amount the card cannot hold to the kuruş", 3, kCommittee, 103, SpecialCardField::KAZ1, 200000.55,
         "Tutar 131.071,99'dan büyük olamaz"},
        {"three decimals", 3, kCommittee, 103, SpecialCardField::KAZ1, 1.005, "Tutar en çok iki ondalık"},
        {"civil-servant mark other than M", 3, kCommittee, 103, SpecialCardField::MEMUR, QStringLiteral("X"),
         "Memur işareti yalnız 'M' olabilir."},
        {"civil-servant mark on a mayor's deputy", 5, kMayorDeputy, 105, SpecialCardField::MEMUR,
         QStringLiteral("M"), "Memur işareti yalnız encümen ve OL.MECLİS"},
        {"no such card", 4, kCommittee, 104, SpecialCardField::OTURUM, 3, "DİKKAT! Kart bulunamadı"},
        {"a regular unit's card", 1, 1, 1, SpecialCardField::KAZ1, 10.0, "DİKKAT! 1 kodlu birim"},
    };
    const auto unchanged = [&] {
        QSqlQuery q = execSql(db(), "SELECT OTURUM, KAZ1, KES1, KES2, MEMUR FROM MEMBORBIL ORDER BY PKAYNO, BKOD");
        QStringList values;
        while (q.next())
            for (int i = 0; i < 5; ++i) values << q.value(i).toString();
        return values;
    };
    const QStringList before = unchanged();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            writeSpecialCardValue(db(), c.PKAYNO, c.BKOD, c.PKOD, c.field, c.value);
            ADD_FAILURE() << "the value was written";
        } catch (const DataError& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
        EXPECT_EQ(unchanged(), before);
    }
    // The edge values are taken.
    writeSpecialCardValue(db(), 3, kCommittee, 103, SpecialCardField::OTURUM, 999);
    writeSpecialCardValue(db(), 3, kCommittee, 103, SpecialCardField::KAZ1, QStringLiteral("131.071,99"));
    EXPECT_EQ(card(kCommittee).OTURUM, 999);
    EXPECT_EQ(card(kCommittee).KAZ1, lira("131071.99"));
}

}  // namespace
