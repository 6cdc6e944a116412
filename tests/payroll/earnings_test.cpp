// The earnings steps of HESAPLA: indicator salaries, compensations, allowances, extra earnings,
// promotion, partial months, deputies and sick days.
#include "test_support.h"

namespace bordro::payroll::testing {
namespace {

using Earnings = PayrollFixture;

TEST_F(Earnings, PlainCivilServantFullMonth)
{
    const PayrollResult r = run(civilServant());
    EXPECT_EQ(r.PKAYNO, 7);
    EXPECT_EQ(r.BKOD, 3);
    EXPECT_EQ(r.AYTUT, L("750"));
    EXPECT_EQ(r.EKAYTUT, L("750"));
    EXPECT_EQ(r.TOPAYTUT, L("750"));
    EXPECT_EQ(r.TABAY, L("1500"));
    EXPECT_EQ(r.KIDAY, L("100"));
    EXPECT_EQ(r.YANOD, L("100"));
    EXPECT_EQ(r.intermediates.pensionCompensation, L("800"));
    EXPECT_EQ(r.EKMAT, L("3150"));
    EXPECT_EQ(r.EMKESD, L("630"));
    EXPECT_EQ(r.EMKESM, L("504"));
    EXPECT_EQ(r.GECICI, L("378"));
    EXPECT_EQ(r.GELTOP, L("3458"));
    EXPECT_EQ(r.DVMAT, L("2450"));
    EXPECT_EQ(r.DAMVER, L("18,60"));
    EXPECT_EQ(r.GVMAT, L("1946"));
    EXPECT_EQ(r.GELVER, L("291,90"));
    EXPECT_DOUBLE_EQ(r.GVOR, 15);
    EXPECT_EQ(r.TOPMAT, L("1946"));
    EXPECT_EQ(r.KESTOP, L("1822,50"));
    EXPECT_EQ(r.MAAS, L("1635,50"));
    EXPECT_EQ(r.NET, L("1635,50"));
    EXPECT_TRUE(r.ACIKKES.isZero());
    EXPECT_TRUE(r.GSSMAT.isZero());
    EXPECT_TRUE(r.ICRA.isZero());
}

TEST_F(Earnings, PensionCompensationTakesTheHighestTierReached)
{
    const RateContext c = rates();
    const struct {
        int indicator;
        double rate;
    } cases[] = {
        {0, 0.20},    {2199, 0.20}, {2200, 0.40}, {3599, 0.40}, {3600, 0.60}, {4799, 0.60}, {4800, 0.80},
        {6399, 0.80}, {6400, 1.00}, {7599, 1.00}, {7600, 1.20}, {8399, 1.20}, {8400, 1.40}, {9999, 1.40},
    };
    for (const auto& tier : cases)
        EXPECT_DOUBLE_EQ(pensionCompensationRate(tier.indicator, c), tier.rate) << tier.indicator;

    // MEGOS 2200: 8000 × 0.5 × 40 % = 1600.00.
    PayrollCard card = civilServant();
    card.MEGOS = 2200;
    EXPECT_EQ(run(card).intermediates.pensionCompensation, L("1600"));
}

TEST_F(Earnings, SeniorityCountsAtMostTwentyFiveYears)
{
    const struct {
        int years;
        int kak;
        const char* seniority;
    } cases[] = {
        {0, 20, "0"},
        {10, 20, "100"},   // 10 × 20 × 0.5
        {24, 20, "240"},   // 480 × 0.5
        {25, 20, "250"},   // 500 × 0.5
        {30, 20, "250"},   // counted as 25
        {30, 30, "250"},   // 500 points whatever KAK is
        {24, 30, "360"},   // 24 × 30 × 0.5
    };
    for (const auto& c : cases) {
        memkanor.KAK = c.kak;
        PayrollCard card = civilServant();
        card.KIDEM = c.years;
        EXPECT_EQ(run(card).KIDAY, L(c.seniority)) << c.years << " years, KAK " << c.kak;
    }
}

TEST_F(Earnings, PartialMonthProratesByThirtyOneAndDropsWhatItMust)
{
    PayrollCard card = civilServant();
    card.GOS = 6200;  // 3100.00
    card.KGUN = 15;
    card.DTAZ = L("100");
    card.DIGTAZ = L("50");
    card.TFA = 2;
    card.GF = 10;
    card.MHAL = '1';
    card.ESI = '1';
    card.ACOCYRD = 'E';
    card.COC1 = 1;
    card.COC2 = 1;
    card.KISTEMKES = 'H';
    const PayrollResult r = run(card);

    EXPECT_EQ(r.AYTUT, L("1500"));          // 3100 ÷ 31 × 15
    EXPECT_EQ(r.TABAY, L("725,81"));        // 1500 ÷ 31 × 15 = 725.8065
    EXPECT_EQ(r.KIDAY, L("48,39"));         // 100 ÷ 31 × 15 = 48.3871
    EXPECT_EQ(r.YANOD, L("48,39"));
    EXPECT_TRUE(r.DILTAZ.isZero());
    EXPECT_TRUE(r.DIGTAZTUT.isZero());
    EXPECT_TRUE(r.ARTIS1.isZero());
    EXPECT_TRUE(r.TERFI.isZero());
    EXPECT_EQ(r.COCYRD, L("120,97"));       // 0.5 × 500 = 250 ÷ 31 × 15 = 120.9677
    EXPECT_EQ(r.COCYRD1, L("125"));         // over 6: not prorated
    EXPECT_EQ(r.TCOCYRD, L("245,97"));

    // Without pension deductions in the partial month: no pension base or contributions, but the
    // health premium stays: (0 + 1500 + 100 + 800 ÷ 31 × 15 = 387.0968) = 1987.0968 → 1987.10,
    // × 12 % = 238.452 → 238.45.
    EXPECT_TRUE(r.EKMAT.isZero());
    EXPECT_TRUE(r.EMKESD.isZero());
    EXPECT_TRUE(r.EMKESM.isZero());
    EXPECT_EQ(r.GECICI, L("238,45"));
    EXPECT_TRUE(r.intermediates.pensionIndicatorSalary.isZero());
}

TEST_F(Earnings, PartialMonthWithPensionDeductionsProratesThePensionIndicatorOnly)
{
    PayrollCard card = civilServant();
    card.KGUN = 15;
    card.KISTEMKES = 'E';
    const PayrollResult r = run(card);
    // Pension indicator 750 ÷ 31 × 15 = 362.9032, compensation 387.0968; the base salary and the
    // seniority salary enter unprorated: 362.9032 + 1500 + 100 + 387.0968 = 2350.00.
    EXPECT_EQ(r.intermediates.pensionIndicatorSalary, L("362,90"));
    EXPECT_EQ(r.EKMAT, L("2350"));
    EXPECT_EQ(r.EMKESD, L("470"));
    EXPECT_EQ(r.EMKESM, L("376"));
    EXPECT_EQ(r.GECICI, L("282"));
}

TEST_F(Earnings, DeputyReceivesTwoThirds)
{
    memkanor.TAK = 0.3;  // base salary 300.00
    PayrollCard card = civilServant();
    card.VEKIL = 'E';
    card.GOS = 2001;   // 1000.50
    card.MGOS = 2001;
    card.EGOS = 1000;  // 500.00
    card.LTAZ = L("100");
    card.EKTAZ = 10;
    const PayrollResult r = run(card);

    EXPECT_EQ(r.AYTUT, L("666"));        // trunc(1000.50 ÷ 3 = 333.5) × 2
    EXPECT_EQ(r.TABAY, L("200"));        // 300 ÷ 3 × 2
    EXPECT_EQ(r.EGOSTUT, L("500"));      // no deputy cut
    EXPECT_TRUE(r.LOJTAZ.isZero());
    EXPECT_TRUE(r.EKTAZTUT.isZero());
    EXPECT_EQ(r.intermediates.fullBaseSalary, L("300"));
    EXPECT_EQ(r.intermediates.pensionIndicatorSalary, L("666"));
    EXPECT_EQ(r.intermediates.pensionCompensation, L("533,3333"));  // 800 ÷ 3 × 2
    // A deputy's pension base takes the reduced base salary and keeps four decimals:
    // 666 + 200 + 100 + 533.3333 = 1499.3333.
    EXPECT_EQ(r.EKMAT, L("1499,3333"));
    EXPECT_EQ(r.EMKESD, L("299,87"));  // 299.86666
    EXPECT_EQ(r.EMKESM, L("239,89"));  // 239.89333
    EXPECT_EQ(r.GECICI, L("179,92"));  // 179.92
}

TEST_F(Earnings, BaseSalaryByInsuranceKind)
{
    const struct {
        char insurance;
        int days;
        const char* base;
    } cases[] = {
        {'E', 0, "1500"},
        {kNoCode, 0, "1500"},  // empty counts as the pension fund
        {'5', 0, "1500"},
        {'Y', 0, "0"},         // no insurance, full month: no base salary
        {'Y', 10, "483,87"},   // partial month keeps the prorated base salary, 1500 ÷ 31 × 10
        {'V', 0, "0"},
        {'V', 10, "0"},
    };
    for (const auto& c : cases) {
        PayrollCard card = civilServant();
        card.GSSTUR = c.insurance;
        card.KGUN = c.days;
        const PayrollResult r = run(card);
        EXPECT_EQ(r.TABAY, L(c.base)) << c.insurance << ' ' << c.days;
    }

    // The empty insurance kind pays pension-fund contributions.
    PayrollCard empty = civilServant();
    empty.GSSTUR = kNoCode;
    EXPECT_EQ(run(empty).EMKESM, L("504"));
    // Kinds 'Y' and 'V' have no contributions at all.
    for (const char insurance : {'Y', 'V'}) {
        PayrollCard card = civilServant();
        card.GSSTUR = insurance;
        const PayrollResult r = run(card);
        EXPECT_TRUE(r.EKMAT.isZero() && r.EMKESM.isZero() && r.EMKESD.isZero() && r.GECICI.isZero()) << insurance;
        EXPECT_TRUE(r.GSSMAT.isZero() && r.MYOP.isZero()) << insurance;
    }
}

TEST_F(Earnings, CompensationsAsPercentOfTheHighestSalary)
{
    PayrollCard card = civilServant();
    card.OHT = 50;     // 50 % of 4000
    card.EKOD = 10;    // 10 % of 4000
    card.EKTAZ = 12.5; // 12.5 % of 4000
    card.LTAZ = L("120,555");
    card.DTAZ = L("30");
    card.DIGTAZ = L("20,004");
    PayrollResult r = run(card);
    EXPECT_EQ(r.OHTTUT, L("2000"));
    EXPECT_EQ(r.EKODTUT, L("400"));
    EXPECT_EQ(r.EKTAZTUT, L("500"));
    EXPECT_EQ(r.LOJTAZ, L("120,56"));
    EXPECT_EQ(r.DILTAZ, L("30"));
    EXPECT_EQ(r.DIGTAZTUT, L("20"));
    EXPECT_EQ(r.TOPTAZ, L("670,56"));  // 20 + 30 + 120.56 + 500
    // Compensations are in the gross total and the stamp-tax base, not in the income-tax base.
    EXPECT_EQ(r.GELTOP, L("3458") + L("2000") + L("400") + L("500") + L("120,56") + L("30") + L("20"));
    EXPECT_EQ(r.DVMAT, L("2450") + L("2000") + L("400") + L("500") + L("120,56") + L("30") + L("20"));
    EXPECT_EQ(r.GVMAT, L("1946"));

    // Personnel of kind 'D' get no additional payment.
    card.PERTUR = 'D';
    r = run(card);
    EXPECT_TRUE(r.EKODTUT.isZero());
}

TEST_F(Earnings, OtherPersonnelArePaidOnlyTheirExtrasAndAllowances)
{
    PayrollCard card = civilServant();
    card.PERTUR = 'D';
    const PayrollResult r = run(card);
    // GELTOP of kind 'D': extras, other compensation, allowances, employer shares and meal only:
    // 630 + 378. The stamp base is only the kinds' part (0); the income-tax base of a full month
    // is the kinds' part less the deductions, so 0. The deductions still apply: MAAS is negative.
    EXPECT_EQ(r.GELTOP, L("1008"));
    EXPECT_TRUE(r.DVMAT.isZero());
    EXPECT_TRUE(r.GVMAT.isZero());
    EXPECT_EQ(r.KESTOP, L("1512"));
    EXPECT_EQ(r.MAAS, L("-504"));

    // In a partial month kind 'D' takes the full income-tax base formula.
    PayrollCard partial = card;
    partial.KGUN = 31;
    partial.KISTEMKES = 'E';
    // Nothing changes with 31 days, so the base is that of a civil servant: 1946.
    EXPECT_EQ(run(partial).GVMAT, L("1946"));
}

TEST_F(Earnings, ExtraEarningsByKind)
{
    kinds = {
        {.HNO = 1, .DUR = 'V', .TUR = 'S', .BRUTNET = 'B', .GV = 'E', .DV = 'E', .EMK = 'H', .IND = 'H', .TUTAR = 250},
        {.HNO = 2, .DUR = 'V', .TUR = 'D', .GV = 'E', .DV = 'H', .EMK = 'H', .IND = 'E'},
        {.HNO = 3, .DUR = 'V', .TUR = 'P', .SEK = '2', .GV = 'E', .DV = 'E', .EMK = 'E', .IND = 'H'},
        {.HNO = 4, .DUR = 'V', .TUR = 'P', .SEK = '1', .GV = 'H', .DV = 'H', .EMK = 'E', .IND = 'H'},
        {.HNO = 5, .DUR = 'Y', .TUR = 'D', .GV = 'E', .DV = 'E', .EMK = 'E'},
        {.HNO = 6, .DUR = 'Y', .TUR = 'S', .GV = 'E', .DV = 'E', .EMK = 'E', .TUTAR = 77},
        {.HNO = 7, .DUR = 'V', .TUR = 'S', .GV = 'E', .TUTAR = 99},
    };
    PayrollCard card = civilServant();
    card.KAZS[0] = 'E';
    card.KAZ[1] = L("123,456");
    card.KAZ[2] = L("20");   // 20 % of EYMM 4000
    card.KAZ[3] = L("100");  // 100 × KATSAYI
    card.KAZ[4] = L("999");  // kind not in use
    card.KAZS[5] = 'E';      // fixed kind not in use
    card.KAZS[6] = 'H';      // fixed kind in use, person not entitled
    const PayrollResult r = run(card);

    const Currency expected[10] = {L("250"), L("123,46"), L("800"), L("50")};
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(r.KAZTUT[i], expected[i]) << "KAZ" << i + 1 << "TUT";

    // Income-tax kinds 250 + 123.46 + 800, less the allowance kind 123.46: 1050; stamp kinds
    // 250 + 800; pension kinds 800 + 50 raise EKMAT to 4000.
    EXPECT_EQ(r.EKMAT, L("4000"));
    EXPECT_EQ(r.EMKESD, L("800"));
    EXPECT_EQ(r.EMKESM, L("640"));
    EXPECT_EQ(r.GECICI, L("480"));
    EXPECT_EQ(r.GVMAT, L("2860"));       // 1050 + 2450 − 640
    EXPECT_EQ(r.GELVER, L("429"));
    EXPECT_EQ(r.DVMAT, L("3500"));       // 1050 + 2450
    EXPECT_EQ(r.DAMVER, L("26,57"));     // 26.565
    EXPECT_EQ(r.GELTOP, L("4953,46"));   // 2450 + 800 + 480 + 1223.46
    EXPECT_EQ(r.MAAS, L("2577,89"));     // 4953.46 − (429 + 26.57 + 640 + 800 + 480)
}

TEST_F(Earnings, PointsOfTheHighestSalary)
{
    // A kind of points on EYMM: card value 20 with EYMM 10,000.00 gives 2,000.00.
    memkanor.EYMG = 20000;  // × 0.5
    kinds = {{.HNO = 3, .DUR = 'V', .TUR = 'P', .SEK = '2'}};
    PayrollCard card = civilServant();
    card.KAZ[2] = L("20");
    EXPECT_EQ(run(card).KAZTUT[2], L("2000"));
}

TEST_F(Earnings, SickDaysCutTheAdditionalCompensationSidePaymentAndSpecialService)
{
    const struct {
        int sickDays;
        int daysWorked;
        const char* additional;
        const char* side;
        const char* special;
    } cases[] = {
        {0, 0, "600", "100", "2000"},
        {1, 0, "600", "100", "2000"},       // one day cuts nothing
        {5, 0, "500", "100", "2000"},       // 600 − 600 ÷ 30 × 5
        {7, 0, "460", "100", "2000"},       // 600 − 140
        // 600 − 160; 100 − 100 ÷ 30 × 1 × 25 % = 0.8333; 2000 − 16.6667
        {8, 0, "440", "99,17", "1983,33"},
        // 600 − 600 ÷ 30 × 10 = 400; 100 − 100 ÷ 30 × 3 × 25 % = 2.5; 2000 − 50
        {10, 0, "400", "97,50", "1950"},
        // a partial month is prorated instead: 600 ÷ 31 × 20 = 387.0968
        {8, 20, "387,10", "64,52", "1290,32"},
    };
    for (const auto& c : cases) {
        PayrollCard card = civilServant();
        card.OHT = 50;
        card.EKTAZ = 15;
        card.RAPOR = c.sickDays;
        card.KGUN = c.daysWorked;
        const PayrollResult r = run(card);
        EXPECT_EQ(r.EKTAZTUT, L(c.additional)) << c.sickDays << " sick days, " << c.daysWorked << " days";
        EXPECT_EQ(r.YANOD, L(c.side)) << c.sickDays << " sick days, " << c.daysWorked << " days";
        EXPECT_EQ(r.OHTTUT, L(c.special)) << c.sickDays << " sick days, " << c.daysWorked << " days";
    }
}

TEST_F(Earnings, PromotionDifferenceAndIncrease)
{
    PayrollCard card = civilServant();
    card.TFA = 3;
    card.GF = 20;
    card.EKGF = 10;
    card.KIDART = 4;
    PayrollResult r = run(card);
    EXPECT_EQ(r.TERFI, L("30"));   // (3 − 1) × 30 × 0.5
    EXPECT_EQ(r.ARTIS1, L("17"));  // 30 × 0.5 + 4 × 0.5
    EXPECT_EQ(r.ARTIS2, L("34"));
    // TERFI enters the pension base (3180), the gross, both tax bases; ARTIS1 is paid twice and
    // deducted twice, and leaves the income-tax base.
    EXPECT_EQ(r.EKMAT, L("3180"));
    EXPECT_EQ(r.GELTOP, L("3531,60"));  // 2450 + 30 + 34 + 636 + 381.60
    EXPECT_EQ(r.GVMAT, L("1954,20"));   // 2450 + 30 − 508.80 − 17
    EXPECT_EQ(r.DVMAT, L("2480"));
    EXPECT_EQ(r.KESTOP, L("1872,35"));  // 293.13 + 18.82 + 508.80 + 636 + 34 + 381.60
    EXPECT_EQ(r.MAAS, L("1659,25"));

    // One month of difference: the increase without past months.
    card.TFA = 1;
    card.KIDART = 0;
    r = run(card);
    EXPECT_TRUE(r.TERFI.isZero());
    EXPECT_EQ(r.ARTIS1, L("15"));

    // A seniority increase alone.
    PayrollCard seniority = civilServant();
    seniority.KIDART = 4;
    EXPECT_EQ(run(seniority).ARTIS1, L("2"));

    // No indicator difference: no promotion.
    PayrollCard noDifference = civilServant();
    noDifference.TFA = 3;
    r = run(noDifference);
    EXPECT_TRUE(r.TERFI.isZero());
    EXPECT_TRUE(r.ARTIS1.isZero());
}

TEST_F(Earnings, FamilyAndChildAllowances)
{
    const struct {
        char married;
        char spouse;
        char paid;
        const char* family;
        const char* youngChildren;
        const char* olderChildren;
    } cases[] = {
        {'1', '2', 'E', "750", "500", "125"},  // 0.5 × 1500; 0.5 × 500 × 2; 0.5 × 250 × 1
        {'1', '1', 'E', "0", "500", "125"},    // spouse employed: no family allowance
        {'1', '3', 'E', "0", "500", "125"},    // spouse retired: no family allowance
        {'3', '2', 'E', "0", "500", "125"},    // divorced: children only
        {'2', kNoCode, 'E', "0", "0", "0"},    // single: none
        {'1', '2', 'H', "0", "0", "0"},        // allowances not paid
    };
    for (const auto& c : cases) {
        PayrollCard card = civilServant();
        card.MHAL = c.married;
        card.ESI = c.spouse;
        card.ACOCYRD = c.paid;
        card.COC1 = 2;
        card.COC2 = 1;
        const PayrollResult r = run(card);
        const std::string label = std::string(1, c.married) + "/" + std::string(1, c.spouse) + "/" + c.paid;
        EXPECT_EQ(r.AILEYRD, L(c.family)) << label;
        EXPECT_EQ(r.COCYRD, L(c.youngChildren)) << label;
        EXPECT_EQ(r.COCYRD1, L(c.olderChildren)) << label;
        EXPECT_EQ(r.intermediates.allowanceTotal, L(c.family) + L(c.youngChildren) + L(c.olderChildren)) << label;
        // Allowances are paid in the gross and stay out of both tax bases.
        EXPECT_EQ(r.GELTOP, L("3458") + r.intermediates.allowanceTotal) << label;
        EXPECT_EQ(r.GVMAT, L("1946")) << label;
        EXPECT_EQ(r.DVMAT, L("2450")) << label;
    }

    // Family allowance in a partial month is prorated and rounded again: 750 ÷ 31 × 10 = 241.9355.
    PayrollCard partial = civilServant();
    partial.MHAL = '1';
    partial.ESI = '2';
    partial.ACOCYRD = 'E';
    partial.KGUN = 10;
    EXPECT_EQ(run(partial).AILEYRD, L("241,94"));
}

TEST_F(Earnings, MealAllowanceAndItsTaxAndInsurance)
{
    PayrollCard card = civilServant();
    card.YEMEKGUN = 20;  // × 40.00
    PayrollResult r = run(card);
    EXPECT_EQ(r.YEMEK, L("800"));
    EXPECT_EQ(r.GELTOP, L("4258"));
    EXPECT_EQ(r.DVMAT, L("3250"));  // always in the stamp base
    EXPECT_EQ(r.GVMAT, L("1946"));  // not in the income-tax base unless YEMEKGV
    EXPECT_EQ(r.EKMAT, L("3150"));  // not insured unless YEMEKGSS

    settings.YEMEKGV = true;
    EXPECT_EQ(run(card).GVMAT, L("2746"));

    // Insured above the exempt daily amount: 1000 ÷ 30 = 33.3333, × 6 % = 1.999998 → 2.00;
    // (40 − 2) × 20 days = 760 enters the pension base.
    settings.YEMEKGSS = true;
    r = run(card);
    EXPECT_EQ(r.intermediates.mealExcess, L("760"));
    EXPECT_EQ(r.EKMAT, L("3910"));
    EXPECT_EQ(r.EMKESM, L("625,60"));

    // A daily allowance below the exempt amount has nothing to insure; it does not lower the base.
    memkanor.YEMEK = 1.5;
    r = run(card);
    EXPECT_TRUE(r.intermediates.mealExcess.isZero());
    EXPECT_EQ(r.EKMAT, L("3150"));
}

// Kind 1 as a net fixed amount: its gross is the net divided by a ratio chosen by the estimated
// income-tax base of the year and by whether the kind is in the pension base.
class NetFixedKind : public PayrollFixture {
protected:
    void SetUp() override
    {
        kinds = {{.HNO = 1, .DUR = 'V', .TUR = 'S', .BRUTNET = 'N', .GV = 'E', .DV = 'E', .EMK = 'E', .TUTAR = 1000}};
    }
    static PayrollCard entitled()
    {
        PayrollCard card = civilServant();
        card.KAZS[0] = 'E';
        return card;
    }
};

TEST_F(NetFixedKind, RatiosAndThreshold)
{
    EXPECT_EQ(KAZHESAPLA(L("1000"), L("14799,9999"), true), L("1415,5003"));   // ÷ 0.706464
    EXPECT_EQ(KAZHESAPLA(L("1000"), L("14800"), true), L("1505"));             // ÷ 0.66445182
    EXPECT_EQ(KAZHESAPLA(L("1000"), L("14799,9999"), false), L("1187"));       // ÷ 0.84245998
    EXPECT_EQ(KAZHESAPLA(L("1000"), L("14800"), false), L("1262"));            // ÷ 0.792393
}

TEST_F(NetFixedKind, EstimateIsThePersonsOwnMonthWithoutKindOne)
{
    // Without kind 1 the person's month has the base terms 750 + 1500 + 100 + 100 − 504 = 1946.
    PayrollResult r = run(entitled());
    EXPECT_TRUE(r.intermediates.kind1Converted);
    EXPECT_EQ(r.intermediates.kind1Estimate, L("1946"));
    EXPECT_EQ(r.KAZTUT[0], L("1415,50"));
    EXPECT_EQ(r.EKMAT, L("4565,50"));  // 3150 + 1415.50

    // The year's earlier bases count: 12,854.00 + 1,946.00 reaches 14,800.00.
    history.VERMAT = L("12854");
    r = run(entitled());
    EXPECT_EQ(r.intermediates.kind1Estimate, L("14800"));
    EXPECT_EQ(r.KAZTUT[0], L("1505"));

    // Outside the pension base the other pair of ratios applies.
    history.VERMAT = Currency();
    kinds[0].EMK = 'H';
    EXPECT_EQ(run(entitled()).KAZTUT[0], L("1187"));

    // A gross kind 1, or a person not entitled, is not converted.
    kinds[0].BRUTNET = 'B';
    r = run(entitled());
    EXPECT_FALSE(r.intermediates.kind1Converted);
    EXPECT_EQ(r.KAZTUT[0], L("1000"));
    PayrollCard notEntitled = entitled();
    notEntitled.KAZS[0] = 'H';
    kinds[0].BRUTNET = 'N';
    EXPECT_TRUE(run(notEntitled).KAZTUT[0].isZero());
}

TEST_F(NetFixedKind, DoesNotDependOnWhoWasComputedBefore)
{
    const RateContext c = rates();
    const PayrollResult alone = HESAPLA(entitled(), c, history);

    // A person with a much larger month computed first, into the same result object.
    PayrollCard big = civilServant();
    big.GOS = 60000;
    big.MESAI = L("50000");
    PayrollHistory bigHistory;
    bigHistory.VERMAT = L("900000");
    PayrollResult reused;
    HESAPLA(big, c, bigHistory, reused);
    ASSERT_GT(reused.GVMAT, L("14800"));
    HESAPLA(entitled(), c, history, reused);

    EXPECT_EQ(reused.KAZTUT[0], alone.KAZTUT[0]);
    EXPECT_EQ(reused.intermediates.kind1Estimate, alone.intermediates.kind1Estimate);
    EXPECT_EQ(reused.MAAS, alone.MAAS);
}

}  // namespace
}  // namespace bordro::payroll::testing
