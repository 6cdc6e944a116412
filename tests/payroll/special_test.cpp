// The special payrolls, figures worked out by hand.
//
// Rates: KATSAYI 0.05, EYMG 8000, YOD 0.8; insurance 11 / 9 / 7.5 / 5 %; income tax 15 % up to
// 100,000 then 20 %, stamp tax 7.59 ‰; fees MECLIS 100, ENCUMEN 100, BASKAN 30,000.
#include "payroll/special.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

namespace bordro::payroll {
namespace {

using testing::L;

MemkanorRow legalRates()
{
    MemkanorRow m;
    m.KATSAYI = 0.05;
    m.YOD = 0.8;
    m.EYMG = 8000;
    m.MYOI = 11;
    m.MYOP = 9;
    m.GSSI = 7.5;
    m.GSSP = 5;
    return m;
}

VerorRow taxRates() { return testing::bracketsOfTheExamples(); }

SpecialFeeRow fees(int ENCMECVOR = 0)
{
    SpecialFeeRow f;
    f.BASKAN = 30000;
    f.ENCUMEN = 100;
    f.MECLIS = 100;
    f.ENCMECVOR = ENCMECVOR;
    return f;
}

// A member with KAZ1 20, meal deduction 10, personal debt 5.
SpecialCard member(int count, char MEMUR = kNoCode)
{
    SpecialCard c;
    c.PKAYNO = 11;
    c.BKOD = 4;
    c.OTURUM = count;
    c.MEMUR = MEMUR;
    c.KAZ1 = L("20");
    c.KES1 = L("10");
    c.KES2 = L("5");
    return c;
}

// A deputy for 15 days: GOS 1500, EGOS 1000, OHT 100 %, EKOD 50 %, YOP 400.
SpecialCard deputy(char GSSTUR)
{
    SpecialCard c;
    c.PKAYNO = 21;
    c.BKOD = 9;
    c.OTURUM = 15;
    c.GOS = 1500;
    c.EGOS = 1000;
    c.OHT = 100;
    c.EKOD = 50;
    c.YOP = 400;
    c.GSSTUR = GSSTUR;
    return c;
}

SpecialOptions dayCount(int days)
{
    SpecialOptions o;
    o.dayCount = days;
    return o;
}

class SpecialTest : public ::testing::Test {
protected:
    InstitutionSettings settings;
    SpecialRates rates = specialRates(legalRates(), taxRates(), fees(), settings);

    SpecialResult run(SpecialKind kind, const SpecialCard& card, const SpecialHistory& history = {},
                      const SpecialOptions& options = {}) const
    {
        return specialOf(kind, card, rates, options, history);
    }
};

TEST_F(SpecialTest, UnitKindsAndRates)
{
    struct Case {
        char MTUR;
        SpecialKind kind;
        char TUR;
    };
    for (const Case& c : std::array<Case, 5>{{{'M', SpecialKind::council, '5'},
                                              {'E', SpecialKind::committee, '4'},
                                              {'O', SpecialKind::council2, '6'},
                                              {'V', SpecialKind::mayorDeputy, '7'},
                                              {'K', SpecialKind::deputy, '7'}}}) {
        SCOPED_TRACE(c.MTUR);
        ASSERT_EQ(specialKindOf(c.MTUR), c.kind);
        EXPECT_EQ(unitKindCode(c.kind), c.MTUR);
        EXPECT_EQ(payrollKindOf(c.kind), c.TUR);
    }
    EXPECT_FALSE(specialKindOf('N').has_value());
    EXPECT_FALSE(specialKindOf(kNoCode).has_value());

    EXPECT_FALSE(rates.ratesMissing);
    EXPECT_FALSE(rates.firstRateOnly);
    EXPECT_TRUE(specialRates(MemkanorRow{}, taxRates(), fees(), settings).ratesMissing);
    EXPECT_TRUE(specialRates(legalRates(), taxRates(), fees(1), settings).firstRateOnly);
    EXPECT_EQ(rates.BASKAN, L("30000"));
}

// Count × fee + KAZ1 20, by unit kind, with the taxes and deductions of each gross:
//   committee, civil servant: 3 × (100 ÷ 2) = 150 + 20 = 170; tax 170 × 15 % = 25.50; stamp
//     170 × 7.59 ‰ = 1.2903 → 1.29; deductions 10 + 25.50 + 1.29 + 5 = 41.79; net 128.21;
//   committee, not a civil servant: 3 × 100 = 300 + 20 = 320; tax 48.00; stamp 2.4288 → 2.43;
//     deductions 65.43; net 254.57;
//   council, 3 months (the half fee is the committee's alone): 320 as above;
//   second council: no fee, 20 only; tax 3.00; stamp 0.1518 → 0.15; deductions 18.15; net 1.85;
//   mayor's deputy, 10 days of 30,000 ÷ 30 = 1,000: 10,000 + 20 = 10,020; tax 1,503.00; stamp
//     76.0518 → 76.05; deductions 1,594.05; net 8,425.95;
//   mayor's deputy with a day count of 31: 30,000 ÷ 31 = 967.7419 → 967.74 a day; 9,677.40 + 20
//     = 9,697.40; tax 1,454.61; stamp 73.6033 → 73.60; deductions 1,543.21; net 8,154.19.
TEST_F(SpecialTest, FeePayrollsByUnitKind)
{
    struct Case {
        const char* name;
        SpecialKind kind;
        char MEMUR;
        int count;
        int days;
        const char *fee, *gross, *tax, *stamp, *deductions, *net;
    };
    const std::array<Case, 6> cases{{
        {"committee, civil servant", SpecialKind::committee, 'M', 3, 30, "50", "170", "25.50", "1.29", "41.79",
         "128.21"},
        {"committee", SpecialKind::committee, kNoCode, 3, 30, "100", "320", "48", "2.43", "65.43", "254.57"},
        {"council", SpecialKind::council, 'M', 3, 30, "100", "320", "48", "2.43", "65.43", "254.57"},
        {"second council", SpecialKind::council2, kNoCode, 3, 30, "0", "20", "3", "0.15", "18.15", "1.85"},
        {"mayor's deputy", SpecialKind::mayorDeputy, kNoCode, 10, 30, "1000", "10020", "1503", "76.05", "1594.05",
         "8425.95"},
        {"mayor's deputy, 31 days", SpecialKind::mayorDeputy, kNoCode, 10, 31, "967.74", "9697.40", "1454.61",
         "73.60", "1543.21", "8154.19"},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpecialResult r = run(c.kind, member(c.count, c.MEMUR), {}, dayCount(c.days));
        EXPECT_EQ(r.PKAYNO, 11);
        EXPECT_EQ(r.BKOD, 4);
        EXPECT_EQ(r.OTURUM, c.count);
        EXPECT_EQ(r.OTRUCR, L(c.fee));
        EXPECT_EQ(r.KAZ1, L("20"));
        EXPECT_EQ(r.GELTOP, L(c.gross));
        EXPECT_EQ(r.VERMAT, r.GELTOP);
        EXPECT_EQ(r.GELVER, L(c.tax));
        EXPECT_DOUBLE_EQ(r.VEROR, 15);
        EXPECT_EQ(r.DVMAT, r.GELTOP);
        EXPECT_EQ(r.DAMVER, L(c.stamp));
        EXPECT_EQ(r.KES1 + r.KES2, L("15"));
        EXPECT_EQ(r.ICRA, Currency());
        EXPECT_EQ(r.KESTOP, L(c.deductions));
        EXPECT_EQ(r.MAAS, L(c.net));
        EXPECT_EQ(r.AYTUT + r.EGOSTUT + r.OZHIZTAZ + r.EKTAZ + r.YANOD + r.MYOI + r.GSSI + r.ACIKKES, Currency());
    }
}

// A gross of 320 on top of a year's base of 99,900: the monthly brackets tax 100 at 15 % and 220
// at 20 %, 15 + 44 = 59.00 (rate reached 20 %); with ENCMECVOR 1 the whole 320 at 15 % = 48.00,
// whatever the year's base.
TEST_F(SpecialTest, FeeIncomeTaxIsCumulativeUnlessFirstRateOnly)
{
    SpecialHistory history;
    history.VERMAT = L("99900");
    const SpecialResult cumulative = run(SpecialKind::committee, member(3), history);
    EXPECT_EQ(cumulative.GELVER, L("59"));
    EXPECT_DOUBLE_EQ(cumulative.VEROR, 20);

    const SpecialRates firstRate = specialRates(legalRates(), taxRates(), fees(1), settings);
    for (const char* earlier : {"0", "99900", "450000"}) {
        SCOPED_TRACE(earlier);
        history.VERMAT = L(earlier);
        const SpecialResult r = specialOf(SpecialKind::committee, member(3), firstRate, {}, history);
        EXPECT_EQ(r.GELVER, L("48"));
        EXPECT_DOUBLE_EQ(r.VEROR, 15);
        // The deputy allowance too: base 180.83 (see below) × 15 % = 27.1245 → 27.12.
        EXPECT_EQ(specialOf(SpecialKind::deputy, deputy('E'), firstRate, {}, history).GELVER, L("27.12"));
    }

    // A contract person is taxed at the first rate as in the monthly payroll.
    SpecialCard contract = member(3);
    contract.PERTUR = 'S';
    history.VERMAT = L("99900");
    EXPECT_EQ(run(SpecialKind::committee, contract, history).GELVER, L("48"));
}

// The month's garnishment instalment is deducted once in the month: the fee payroll deducts only
// what the person's other payrolls of the month have not. Gross 320, taxes 48 + 2.43, KES 15:
// without garnishment the deductions are 65.43 and the net 254.57.
TEST_F(SpecialTest, GarnishmentOnlyWhatTheMonthHasNotDeducted)
{
    const std::array<DebtRecord, 2> records{{{L("10000"), L("500"), 'D'}, {L("800"), L("100"), 'K'}}};
    struct Case {
        const char* name;
        char MKESDUR;
        const char *paidBefore, *thisMonth, *icra;
    };
    const std::array<Case, 6> cases{{
        // Only the running record counts: instalment 500.
        {"nothing deducted yet", kNoCode, "0", "0", "500"},
        // The monthly payroll deducted the whole instalment: nothing again (the old rule deducted
        // 500 once more: 320 − 565.43 = −245.43).
        {"monthly payroll deducted it", kNoCode, "0", "500", "0"},
        {"part deducted", kNoCode, "0", "200", "300"},
        {"more deducted than the instalment", kNoCode, "0", "700", "0"},
        // Balance mode: 10,000 − 9,800 = 200 left, of which 150 was deducted this month: 50.
        {"balance mode", 'O', "9800", "150", "50"},
        {"balance mode, settled", 'O', "10000", "0", "0"},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstitutionSettings s;
        s.MKESDUR = c.MKESDUR;
        const SpecialRates withSettings = specialRates(legalRates(), taxRates(), fees(), s);
        SpecialHistory history;
        history.ICRA_KAYITLARI = records;
        history.ICRA_ODENEN = L(c.paidBefore);
        history.ICRA_BU_AY = L(c.thisMonth);
        const SpecialResult r = specialOf(SpecialKind::committee, member(3), withSettings, {}, history);
        EXPECT_EQ(r.ICRA, L(c.icra));
        EXPECT_EQ(r.KESTOP, L("65.43") + L(c.icra));
        EXPECT_EQ(r.MAAS, L("254.57") - L(c.icra));
    }
}

// 15 days of the deputy card:
//   indicator 0.05 × 1500 ÷ 3 ÷ 30 × 15 = 12.50; extra indicator 0.05 × 1000 ÷ 3 ÷ 30 × 15 =
//   8.3333 → 8.33; special service 100 % × 0.05 × 8000 ÷ 30 × 15 = 200.00; extra payment 50 % ×
//   0.05 × 8000 ÷ 30 × 15 = 100.00; side payment 0.8 × 400 ÷ 30 × 15 = 160.00; earnings 480.83.
//   Kind '5', on the special service 200 alone: employer 11 % 22.00 and 7.5 % 15.00, person 9 %
//   18.00 and 5 % 10.00; gross 480.83 + 22 + 15 = 517.83.
//   Income-tax base 160 + 12.50 + 8.33 = 180.83, tax 27.1245 → 27.12.
//   Stamp-tax base the earnings 480.83 without the employer's shares (with them it would be
//   517.83 and the stamp 3.93): 3.6495 → 3.65.
//   Deductions 27.12 + 3.65 + 22 + 15 + 18 + 10 = 95.77; net 517.83 − 95.77 = 422.06.
//   Any other kind: no insurance; gross 480.83, deductions 30.77, net 450.06.
TEST_F(SpecialTest, DeputyAllowanceWithInsuranceOnlyForKindFive)
{
    const SpecialResult r = run(SpecialKind::deputy, deputy('5'));
    EXPECT_EQ(r.PKAYNO, 21);
    EXPECT_EQ(r.OTURUM, 15);
    EXPECT_EQ(r.AYTUT, L("12.50"));
    EXPECT_EQ(r.EGOSTUT, L("8.33"));
    EXPECT_EQ(r.OZHIZTAZ, L("200"));
    EXPECT_EQ(r.EKTAZ, L("100"));
    EXPECT_EQ(r.YANOD, L("160"));
    EXPECT_EQ(r.MYOI, L("22"));
    EXPECT_EQ(r.GSSI, L("15"));
    EXPECT_EQ(r.MYOP, L("18"));
    EXPECT_EQ(r.GSSP, L("10"));
    EXPECT_EQ(r.GELTOP, L("517.83"));
    EXPECT_EQ(r.VERMAT, L("180.83"));
    EXPECT_EQ(r.GELVER, L("27.12"));
    EXPECT_DOUBLE_EQ(r.VEROR, 15);
    EXPECT_EQ(r.DVMAT, L("480.83"));
    EXPECT_EQ(r.DAMVER, L("3.65"));
    EXPECT_EQ(r.KESTOP, L("95.77"));
    EXPECT_EQ(r.MAAS, L("422.06"));
    EXPECT_EQ(r.OTRUCR + r.KAZ1 + r.KES1 + r.KES2 + r.ICRA, Currency());

    for (char kind : {'E', 'Y', 'V', kNoCode}) {
        SCOPED_TRACE(kind);
        const SpecialResult other = run(SpecialKind::deputy, deputy(kind));
        EXPECT_EQ(other.MYOI + other.MYOP + other.GSSI + other.GSSP, Currency());
        EXPECT_EQ(other.GELTOP, L("480.83"));
        EXPECT_EQ(other.DVMAT, L("480.83"));
        EXPECT_EQ(other.KESTOP, L("30.77"));
        EXPECT_EQ(other.MAAS, L("450.06"));
    }

    // No garnishment and no card deductions on the deputy allowance.
    const std::array<DebtRecord, 1> records{{{L("1000"), L("100"), 'D'}}};
    SpecialHistory history;
    history.ICRA_KAYITLARI = records;
    SpecialCard withDeductions = deputy('5');
    withDeductions.KES1 = L("10");
    EXPECT_EQ(run(SpecialKind::deputy, withDeductions, history).MAAS, L("422.06"));
}

// A result object reused for another person and kind holds nothing of the one before.
TEST_F(SpecialTest, EveryCallStartsClean)
{
    SpecialResult r;
    specialOf(SpecialKind::deputy, deputy('5'), rates, {}, {}, r);
    ASSERT_EQ(r.MYOI, L("22"));
    specialOf(SpecialKind::council2, member(0), rates, {}, {}, r);
    EXPECT_EQ(r.PKAYNO, 11);
    EXPECT_EQ(r.OTURUM, 0);
    EXPECT_EQ(r.AYTUT + r.EGOSTUT + r.OZHIZTAZ + r.EKTAZ + r.YANOD, Currency());
    EXPECT_EQ(r.MYOI + r.MYOP + r.GSSI + r.GSSP, Currency());
    EXPECT_EQ(r.GELTOP, L("20"));
    EXPECT_EQ(r.MAAS, L("1.85"));
}

// A day count of 0 or less (or above 31) and a negative count on a card are refused with a reason
// and no figure; a count of 0 on a card is a member who attended nothing.
TEST_F(SpecialTest, RefusedDayCountsAndCounts)
{
    struct Case {
        int days;
        const char* reason;
    };
    for (const Case& c : std::array<Case, 5>{{{0, "Gün sayısı sıfırdan büyük olmalıdır."},
                                               {-3, "Gün sayısı sıfırdan büyük olmalıdır."},
                                               {32, "Gün sayısı 31'den büyük olamaz."},
                                               {1, ""},
                                               {31, ""}}}) {
        SCOPED_TRACE(c.days);
        EXPECT_EQ(std::string(invalidSpecialOptions(dayCount(c.days))), c.reason);
        if (*c.reason == '\0')
            continue;
        for (SpecialKind kind : {SpecialKind::mayorDeputy, SpecialKind::committee, SpecialKind::deputy}) {
            SpecialResult r;
            r.MAAS = L("1");
            try {
                specialOf(kind, member(10), rates, dayCount(c.days), {}, r);
                ADD_FAILURE() << "not refused";
            } catch (const std::invalid_argument& e) {
                EXPECT_EQ(std::string(e.what()), c.reason);
            }
            EXPECT_EQ(r.MAAS, L("1"));  // untouched
        }
        EXPECT_THROW(unitFee(SpecialKind::mayorDeputy, rates, dayCount(c.days)), std::invalid_argument);
    }

    EXPECT_EQ(std::string(invalidSpecialCard(member(-1))), "Sayı veya gün sıfırdan küçük olamaz; kartta düzeltin.");
    EXPECT_EQ(std::string(invalidSpecialCard(member(0))), "");
    EXPECT_THROW(run(SpecialKind::mayorDeputy, member(-1)), std::invalid_argument);
    SpecialCard negativeDays = deputy('5');
    negativeDays.OTURUM = -15;
    EXPECT_THROW(run(SpecialKind::deputy, negativeDays), std::invalid_argument);

    // No days: the deputy is owed nothing; no meetings: only KAZ1.
    SpecialCard noDays = deputy('5');
    noDays.OTURUM = 0;
    const SpecialResult none = run(SpecialKind::deputy, noDays);
    EXPECT_EQ(none.GELTOP + none.KESTOP + none.MAAS, Currency());
    EXPECT_EQ(run(SpecialKind::committee, member(0)).GELTOP, L("20"));
}

// The deputy card keeps the stood-for post's indicators and what its points exceed the deputy's
// own by: side-payment points 800 for a post with 1200 → 400, for a post with 600 → 0.
TEST(SpecialDeputyCard, DifferencesOfThePost)
{
    struct Case {
        PostValues own, stoodFor, stored;
    };
    const std::array<Case, 4> cases{{
        {{0, 0, 20, 10, 800}, {3000, 1500, 40, 10, 1200}, {3000, 1500, 20, 0, 400}},
        {{0, 0, 20, 10, 800}, {2200, 0, 10, 30, 600}, {2200, 0, 0, 20, 0}},
        // A stood-for value of 0 or less counts as 0.
        {{0, 0, 0, 0, 0}, {1500, 0, -5, 0, -100}, {1500, 0, 0, 0, 0}},
        {{900, 200, 0, 0, 0}, {1100, 0, 35, 15, 250}, {1100, 0, 35, 15, 250}},
    }};
    for (const Case& c : cases) {
        const PostValues v = deputyCardValues(c.own, c.stoodFor);
        EXPECT_EQ(v.GOS, c.stored.GOS);
        EXPECT_EQ(v.EGOS, c.stored.EGOS);
        EXPECT_EQ(v.OHT, c.stored.OHT);
        EXPECT_EQ(v.EKOD, c.stored.EKOD);
        EXPECT_EQ(v.YOP, c.stored.YOP);
    }
}

// Minimum wage 1,000; shares single 50 %, self 50 %, spouse 10 %, first child 7.5 %, second
// child 7.5 %, third child 5 %, fourth 3 %, fifth 2 %, sixth 1 %.
VerorRow allowanceRates()
{
    VerorRow v;
    v.ASUCR = 1000;
    v.BEKOR = 50;
    v.EV1OR = 50;
    v.EV2OR = 10;
    v.COC1OR = 7.5;
    v.COC2OR = 7.5;
    v.COC3OR = 5;
    v.COC4OR = 3;
    v.COC5OR = 2;
    v.COC6OR = 1;
    return v;
}

TEST(SpecialYearlyAllowance, MaritalStateAsTheMonthlyAllowance)
{
    struct Case {
        const char* name;
        AllowanceCard card;
        double rate;
        const char *monthly, *yearly;
    };
    const std::array<Case, 12> cases{{
        {"single", {'2', kNoCode, 0, 0, 0}, 50, "500", "6000"},
        {"married, spouse not employed", {'1', '2', 0, 0, 0}, 60, "600", "7200"},
        {"married, spouse retired", {'1', '3', 0, 0, 0}, 60, "600", "7200"},
        {"married, spouse employed", {'1', '1', 0, 0, 0}, 50, "500", "6000"},
        {"divorced", {'3', '2', 0, 0, 0}, 50, "500", "6000"},
        {"no card", {}, 50, "500", "6000"},
        // The children counted once, by DIGCOC (= COC1 + COC2 on a card the children window wrote),
        // as the monthly allowance counts them: 600 + 2 × 75 = 750; rate 60 + 2 × 7.5 = 75.
        {"married with two children", {'1', '2', 1, 1, 2}, 75, "750", "9000"},
        // 500 + 2 × 75 + 50 = 700; rate 50 + 15 + 5 = 70.
        {"single with three children", {'2', kNoCode, 2, 1, 3}, 70, "700", "8400"},
        // The fourth, fifth and sixth child add their shares: 600 + 150 + (5 + 3) % = 830.
        {"four children", {'1', '2', 2, 2, 4}, 83, "830", "9960"},
        {"six children", {'1', '2', 3, 3, 6}, 86, "860", "10320"},
        // A seventh child counts like the sixth.
        {"seven children", {'1', '2', 3, 4, 7}, 86, "860", "10320"},
        // Without DIGCOC no child counts, as in the monthly allowance.
        {"age groups without DIGCOC", {'2', kNoCode, 2, 1, 0}, 50, "500", "6000"},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const YearlyAllowance a = yearlyAllowanceOf(c.card, allowanceRates(), L("75.50"));
        EXPECT_DOUBLE_EQ(a.ORAN, c.rate);
        EXPECT_EQ(a.monthlyBase, L(c.monthly));
        EXPECT_EQ(a.ASGMAT, L(c.yearly));
        EXPECT_EQ(a.ASGTUT, L("906"));  // 12 × 75.50
    }

    // Each share to 0.0001 as it is added, the month's base to kuruş: minimum wage 1,000.01,
    // single 500.005, two children 1,000.01 × 7.5 % × 2 = 150.0015; 650.0065 → 650.01; × 12.
    VerorRow odd = allowanceRates();
    odd.ASUCR = 1000.01;
    const YearlyAllowance a = yearlyAllowanceOf({'2', kNoCode, 2, 0, 2}, odd, Currency());
    EXPECT_EQ(a.monthlyBase, L("650.01"));
    EXPECT_EQ(a.ASGMAT, L("7800.12"));
    EXPECT_EQ(a.ASGTUT, Currency());

    // No rates row: nothing.
    const YearlyAllowance none = yearlyAllowanceOf({'1', '2', 1, 0, 0}, VerorRow{}, L("10"));
    EXPECT_EQ(none.ASGMAT, Currency());
    EXPECT_DOUBLE_EQ(none.ORAN, 0);
}

}  // namespace
}  // namespace bordro::payroll
