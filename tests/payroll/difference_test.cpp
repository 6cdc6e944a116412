// One person's difference and inflation difference, figures worked out by hand.
//
// Rates: KATSAYI 0.04 → 0.05, YOD 0.7 → 0.8, TAK 0.6 → 0.7 (TAG 1000, KAK 20, EYMG 8000), family
// points 2273 and child points 500 / 250 in both half-years; pension 16 % / 20 %, insurance
// 11 / 9 / 7.5 / 5 %; income tax 15 % up to 100,000 then 20 %, stamp tax 7.59 ‰.
#include "payroll/difference.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace bordro::payroll {
namespace {

using testing::L;

// Rates of the earlier period. Every hand-worked figure below rests on these values, e.g. a month
// of seniority is 10 years × KAK 20 × ΔK 0.01 = 2.00, so changing a field invalidates the expected
// numbers.
MemkanorRow previousRates()
{
    MemkanorRow m;
    m.KATSAYI = 0.04;
    m.YOD = 0.7;
    m.KAK = 20;
    m.TAK = 0.6;
    m.TAG = 1000;
    m.EYMG = 8000;
    m.AYRDP = 2273;
    m.CYRDP1 = 500;
    m.CYRDP2 = 250;
    m.EMKESM = 16;
    m.EMKESD = 20;
    m.MYOI = 11;
    m.MYOP = 9;
    m.GSSI = 7.5;
    m.GSSP = 5;
    return m;
}

// Starts from the earlier row and changes only KATSAYI, YOD and TAK, so ΔKATSAYI = 0.01, ΔYOD =
// ΔTAK = 0.1 and every other field's difference, the family and child points included, is zero.
MemkanorRow currentRates()
{
    MemkanorRow m = previousRates();
    m.KATSAYI = 0.05;
    m.YOD = 0.8;
    m.TAK = 0.7;
    return m;
}

// Shared income-tax brackets: 15 % up to 100,000 of the year's base, then 20 %, with stamp tax at
// 7.59 ‰.
VerorRow taxRates() { return testing::bracketsOfTheExamples(); }

// Indicator 1000, 10 years, side-payment points 500; single, paid, pension fund.
PayrollCard person()
{
    // PKAYNO and BKOD are passed through to the result unchanged; the tests expect 7 and 3.
    PayrollCard c;
    c.PKAYNO = 7;
    c.BKOD = 3;
    c.GOS = 1000;
    c.MGOS = 1000;
    c.KIDEM = 10;
    // Side-payment points: 500 × ΔYOD 0.1 ÷ 30 × 14 = 23.3333 gives YANOD 23.33.
    c.YOP = 500;
    // Single, so no family allowance unless a test changes MHAL.
    c.MHAL = '2';
    // Pension-fund member; contributions still appear only when the options tick pension.
    c.GSSTUR = 'E';
    c.DURUM = 'E';
    c.PERTUR = 'M';
    return c;
}

DifferenceOptions days(int monthDays, int differenceDays)
{
    // Only the day counts are set. Pension, insurance and interest keep their defaults, and the
    // tests treat those as unticked with no interest.
    DifferenceOptions o;
    o.monthDays = monthDays;
    o.differenceDays = differenceDays;
    return o;
}

class DifferenceTest : public ::testing::Test {
protected:
    // Built once per test; the deltas and the missing-row flags come from these three rows.
    DifferenceRates rates = differenceRates(currentRates(), previousRates(), taxRates());

    // earlier is the income-tax base already taxed in the year, so the brackets continue from it;
    // the default is zero, with 14 of 30 days in the difference form.
    DifferenceResult run(const PayrollCard& card, const DifferenceOptions& options = days(30, 14),
                         DifferenceForm form = DifferenceForm::difference, Currency earlier = {}) const
    {
        return differenceOf(form, card, rates, options, earlier);
    }
};

TEST_F(DifferenceTest, RateDifferencesAndMissingRows)
{
    // Compared within a tolerance because 0.05 − 0.04 in double arithmetic is not exactly 0.01.
    EXPECT_NEAR(rates.dKATSAYI, 0.01, 1e-12);
    EXPECT_NEAR(rates.dTAK, 0.1, 1e-12);
    EXPECT_NEAR(rates.dYOD, 0.1, 1e-12);
    EXPECT_DOUBLE_EQ(rates.dAYRDP, 0);
    EXPECT_FALSE(rates.currentMissing);
    EXPECT_FALSE(rates.previousMissing);

    // A default row on one side sets that side's missing flag and leaves the other flag false.
    const DifferenceRates noPrevious = differenceRates(currentRates(), MemkanorRow{}, taxRates());
    EXPECT_TRUE(noPrevious.previousMissing);
    EXPECT_FALSE(noPrevious.currentMissing);
    EXPECT_TRUE(differenceRates(MemkanorRow{}, previousRates(), taxRates()).currentMissing);
    EXPECT_EQ(std::string(kPreviousRatesMissing), "Dikkat Önceki Dönem Kanuni Oranları Kontrol Etmelisiniz");
    EXPECT_EQ(std::string(kCurrentRatesMissing), "Dikkat Yeni Kanuni Oranları Kontrol Etmelisiniz");
    // Each form maps to its own payroll-kind code.
    EXPECT_EQ(payrollKindOf(DifferenceForm::difference), '2');
    EXPECT_EQ(payrollKindOf(DifferenceForm::inflation), '8');
}

// GOS 1000 × ΔK 0.01 ÷ 30 × 14 = 4.6667 → 4.67, and every line of a person without pension.
TEST_F(DifferenceTest, FourteenDaysOfAPersonWithoutPension)
{
    // Totals: 4.6667 + 46.6667 + 0.9333 + 23.3333 = 75.60; tax 15 % = 11.34; stamp 75.60 × 7.59 ‰
    // = 0.5738 → 0.57; KESTOP 11.91; MAAS 75.60 − 11.91 = 63.69.
    const DifferenceResult r = run(person());
    EXPECT_EQ(r.PKAYNO, 7);
    EXPECT_EQ(r.BKOD, 3);
    EXPECT_EQ(r.AYTUT, L("4.67"));
    EXPECT_EQ(r.EGOSTUT, Currency());
    EXPECT_EQ(r.TABAY, L("46.67"));  // 0.1 × 1000 ÷ 30 × 14
    EXPECT_EQ(r.KIDAY, L("0.93"));   // 10 × 20 × 0.01 ÷ 30 × 14
    EXPECT_EQ(r.YANOD, L("23.33"));  // 500 × 0.1 ÷ 30 × 14
    EXPECT_EQ(r.GELTOP, L("75.60"));
    EXPECT_EQ(r.VERMAT, L("75.60"));
    EXPECT_EQ(r.GELVER, L("11.34"));
    EXPECT_DOUBLE_EQ(r.VEROR, 15);
    EXPECT_EQ(r.DVMAT, L("75.60"));
    EXPECT_EQ(r.DAMVER, L("0.57"));
    EXPECT_EQ(r.KESTOP, L("11.91"));
    EXPECT_EQ(r.MAAS, L("63.69"));
    EXPECT_EQ(r.NET, L("63.69"));
    // With nothing ticked, every pension and insurance line stays zero.
    EXPECT_EQ(r.EMKESD + r.EMKESM + r.EKMAT + r.pensionIndicatorPart, Currency());
    EXPECT_EQ(r.MYOI + r.MYOP + r.GSSI + r.GSSP + r.GSSMAT + r.GSS12 + r.EKFARK + r.ACIKKES, Currency());
}

TEST_F(DifferenceTest, SpecialServiceAndAdditionalPaymentAreScaledAndStampTaxed)
{
    PayrollCard c = person();
    c.OHT = 40;    // 0.40 × 0.01 × 8000 = 32 ÷ 30 × 14 = 14.9333
    c.EKOD = 100;  // 1.00 × 0.01 × 8000 = 80 ÷ 30 × 14 = 37.3333
    const DifferenceResult r = run(c);
    EXPECT_EQ(r.OZHIZTAZ, L("14.93"));
    EXPECT_EQ(r.EKODTUT, L("37.33"));
    // 75.60 + 14.93 + 37.33 = 127.86, which is also the stamp base: 127.86 × 7.59 ‰ = 0.9704 →
    // 0.97.
    EXPECT_EQ(r.GELTOP, L("127.86"));
    EXPECT_EQ(r.VERMAT, L("75.60"));  // neither is in the income-tax base
    EXPECT_EQ(r.DVMAT, L("127.86"));
    EXPECT_EQ(r.DAMVER, L("0.97"));
}

// The pension indicator part is not scaled by the days; the contributions are rounded to kuruş and
// the employee's share leaves the income-tax base.
TEST_F(DifferenceTest, PensionContributionsOnlyWhenTickedAndOfThePensionFund)
{
    DifferenceOptions ticked = days(30, 14);
    // Pension contributions are computed only when this is set.
    ticked.pension = true;

    const DifferenceResult r = run(person(), ticked);
    EXPECT_EQ(r.pensionIndicatorPart, L("10.00"));  // (1000 + 0) × 0.01, whole
    EXPECT_EQ(r.EKMAT, L("57.60"));                 // 10 + 46.6667 + 0.9333
    EXPECT_EQ(r.EMKESD, L("11.52"));
    EXPECT_EQ(r.EMKESM, L("9.22"));                 // 9.216, rounded
    // The employer's 11.52 is an earning: 75.60 + 11.52 = 87.12. KESTOP is 9.96 tax + 0.57 stamp +
    // 9.22 + 11.52 = 31.27, so MAAS is 87.12 − 31.27 = 55.85.
    EXPECT_EQ(r.GELTOP, L("87.12"));
    EXPECT_EQ(r.VERMAT, L("66.38"));                // 75.60 − 9.22
    EXPECT_EQ(r.GELVER, L("9.96"));
    EXPECT_EQ(r.KESTOP, L("31.27"));
    EXPECT_EQ(r.MAAS, L("55.85"));

    // An empty insurance kind is the pension fund.
    PayrollCard empty = person();
    // kNoCode counts as the pension fund, giving the same 20 % × 57.60 = 11.52.
    empty.GSSTUR = kNoCode;
    EXPECT_EQ(run(empty, ticked).EMKESD, L("11.52"));

    // Law 5510 and no insurance pay no pension contribution; unticked, nobody does.
    for (char kind : {'5', 'Y'}) {
        PayrollCard c = person();
        c.GSSTUR = kind;
        const DifferenceResult other = run(c, ticked);
        EXPECT_EQ(other.EMKESD + other.EMKESM + other.EKMAT, Currency()) << kind;
    }
    const DifferenceResult unticked = run(person());
    EXPECT_EQ(unticked.EMKESD + unticked.EMKESM, Currency());
}

TEST_F(DifferenceTest, InsuranceOfLaw5510OnTheUnroundedBase)
{
    PayrollCard c = person();
    c.GSSTUR = '5';
    DifferenceOptions o = days(30, 14);
    // Both are ticked, but a law-5510 person gets only the insurance lines. As the previous test
    // shows, pension contributions stay zero for kind '5'.
    o.insurance = true;
    o.pension = true;
    const DifferenceResult r = run(c, o);
    EXPECT_EQ(r.GSSMAT, L("70.00"));  // 46.6667 + 23.3333
    EXPECT_EQ(r.MYOI, L("7.70"));
    EXPECT_EQ(r.MYOP, L("6.30"));
    EXPECT_EQ(r.GSSI, L("5.25"));
    EXPECT_EQ(r.GSSP, L("3.50"));
    // 75.60 + MYOI 7.70 + GSSI 5.25 = 88.55; the employee shares give the tax base 75.60 − 6.30 −
    // 3.50 = 65.80, and 15 % = 9.87.
    EXPECT_EQ(r.GELTOP, L("88.55"));  // the employer's shares are earnings too
    EXPECT_EQ(r.VERMAT, L("65.80"));  // less the employee's shares
    EXPECT_EQ(r.GELVER, L("9.87"));
    // 9.87 + 0.57 + 7.70 + 6.30 + 5.25 + 3.50 = 33.19, and MAAS is 88.55 − 33.19 = 55.36.
    EXPECT_EQ(r.KESTOP, L("33.19"));
    EXPECT_EQ(r.MAAS, L("55.36"));

    // Unticked, or of the pension fund: no insurance.
    EXPECT_EQ(run(c).MYOI, Currency());
    // Insurance ticked but pension not: a pension-fund person still gets no insurance lines.
    o.pension = false;
    EXPECT_EQ(run(person(), o).GSSI, Currency());
}

// The allowances are KATSAYI × points, so unchanged points still pay ΔK × points.
TEST_F(DifferenceTest, FamilyAndChildAllowancesFollowTheMonthlyConditions)
{
    struct Case {
        const char* name;
        char MHAL, ESI, ACOCYRD;
        const char* family;
        const char* child;
    };
    const Case cases[] = {
        {"married, spouse not working", '1', '2', 'E', "10.61", "4.67"},
        {"married, spouse working", '1', '1', 'E', "0", "4.67"},
        {"divorced with children", '3', '2', 'E', "0", "4.67"},
        {"single", '2', '2', 'E', "0", "0"},
        {"no allowance on the card", '1', '2', 'H', "0", "0"},
    };
    // Only the married case with ESI '2' and ACOCYRD 'E' gets the family allowance. The child
    // allowance needs ACOCYRD 'E' and is not paid to a single person.
    for (const Case& k : cases) {
        PayrollCard c = person();
        c.MHAL = k.MHAL;
        c.ESI = k.ESI;
        c.ACOCYRD = k.ACOCYRD;
        // Child allowance: (0.01 × 500 × 1 + 0.01 × 250 × 2) ÷ 30 × 14 = 4.6667 → 4.67.
        c.COC1 = 1;  // 0.01 × 500 × 1 + 0.01 × 250 × 2 = 10 ÷ 30 × 14
        c.COC2 = 2;
        const DifferenceResult r = run(c);
        EXPECT_EQ(r.AILEYRD, L(k.family)) << k.name;  // 0.01 × 2273 ÷ 30 × 14 = 10.6073
        EXPECT_EQ(r.COCYRD, L(k.child)) << k.name;
        EXPECT_EQ(r.AILECOC, r.AILEYRD + r.COCYRD) << k.name;
        EXPECT_EQ(r.GELTOP, L("75.60") + r.AILECOC) << k.name;
        EXPECT_EQ(r.VERMAT, L("75.60")) << k.name;  // allowances are not taxed
    }

    // Changed points: K₁·P₁ − K₀·P₀ = 113.65 − 80.00 = 33.65 ÷ 30 × 14 = 15.7033.
    MemkanorRow before = previousRates();
    before.AYRDP = 2000;
    // Only the earlier family points change, so the allowance becomes 0.05 × 2273 − 0.04 × 2000
    // rather than ΔK × points.
    const DifferenceRates changed = differenceRates(currentRates(), before, taxRates());
    PayrollCard c = person();
    c.MHAL = '1';
    c.ESI = '2';
    c.ACOCYRD = 'E';
    EXPECT_EQ(differenceOf(DifferenceForm::difference, c, changed, days(30, 14), {}).AILEYRD, L("15.70"));
}

TEST_F(DifferenceTest, SeniorityCountsTheMonthlyCap)
{
    // KAK 20 per year, capped at 500 points. 24 years give 480 × 0.01 ÷ 30 × 14 = 2.24; 25 and 30
    // years both give 500 × 0.01 ÷ 30 × 14 = 2.3333 → 2.33.
    const std::pair<int, const char*> cases[] = {
        {0, "0"}, {10, "0.93"}, {24, "2.24"}, {25, "2.33"}, {30, "2.33"},  // 480 and then 500 points
    };
    for (const auto& [years, expected] : cases) {
        PayrollCard c = person();
        c.KIDEM = years;
        EXPECT_EQ(run(c).KIDAY, L(expected)) << years << " years";
    }
}

TEST_F(DifferenceTest, IncomeTaxContinuesTheYearsBrackets)
{
    // 50.00 of the base at 15 %, 25.60 at 20 %.
    const DifferenceResult r = run(person(), days(30, 14), DifferenceForm::difference, L("99950"));
    EXPECT_EQ(r.GELVER, L("12.62"));
    EXPECT_DOUBLE_EQ(r.VEROR, 20);

    // Contract personnel pay the first rate.
    PayrollCard contract = person();
    // With PERTUR 'S', the whole 75.60 is taxed at 15 % despite the earlier base: 11.34.
    contract.PERTUR = 'S';
    const DifferenceResult s = run(contract, days(30, 14), DifferenceForm::difference, L("99950"));
    EXPECT_EQ(s.GELVER, L("11.34"));
}

TEST_F(DifferenceTest, SuspendedPersonsSafekeepingIsAThirdWithoutTheAllowances)
{
    PayrollCard c = person();
    c.DURUM = 'A';
    // Suspended: a third of MAAS is withheld, 63.69 ÷ 3 = 21.23, so NET is 63.69 − 21.23 = 42.46.
    const DifferenceResult r = run(c);
    EXPECT_EQ(r.MAAS, L("63.69"));
    EXPECT_EQ(r.ACIKKES, L("21.23"));
    EXPECT_EQ(r.NET, L("42.46"));

    c.MHAL = '1';
    c.ESI = '2';
    c.ACOCYRD = 'E';
    // The family allowance raises MAAS but is left out of the withheld third, so ACIKKES stays
    // 21.23.
    const DifferenceResult family = run(c);
    EXPECT_EQ(family.MAAS, L("74.30"));                 // 63.69 + 10.61
    EXPECT_EQ(family.ACIKKES, L("21.23"));              // (74.30 − 10.61) ÷ 3
    EXPECT_EQ(family.NET, family.MAAS - family.ACIKKES);
}

TEST_F(DifferenceTest, InflationFormWholeAndHalfMonth)
{
    // The inflation form with 30 of 30 days pays whole months: 1000 × 0.01 = 10.00, 0.1 × 1000 =
    // 100.00 and 500 × 0.1 = 50.00. With 15 days each is halved.
    const DifferenceResult whole = run(person(), days(30, 30), DifferenceForm::inflation);
    EXPECT_EQ(whole.AYTUT, L("10.00"));
    EXPECT_EQ(whole.TABAY, L("100.00"));
    EXPECT_EQ(whole.YANOD, L("50.00"));
    const DifferenceResult half = run(person(), days(30, 15), DifferenceForm::inflation);
    EXPECT_EQ(half.AYTUT, L("5.00"));
    EXPECT_EQ(half.TABAY, L("50.00"));
    EXPECT_EQ(half.YANOD, L("25.00"));
}

// The 12 % health share is both an earning and a deduction: the net is what it would be without.
TEST_F(DifferenceTest, InflationHealthShareLeavesTheNetUnchanged)
{
    DifferenceOptions o = days(30, 14);
    o.pension = true;
    // Same options in both forms, so the only difference is the 12 % share.
    const DifferenceResult plain = run(person(), o, DifferenceForm::difference);
    const DifferenceResult r = run(person(), o, DifferenceForm::inflation);
    // The share adds to earnings and deductions alike, so MAAS matches the difference form and
    // netBeforeInterest is the same 55.85.
    EXPECT_EQ(r.GSS12, L("6.91"));  // 57.60 × 0.12 = 6.912
    EXPECT_EQ(r.GELTOP, plain.GELTOP + r.GSS12);
    EXPECT_EQ(r.KESTOP, plain.KESTOP + r.GSS12);
    EXPECT_EQ(r.netBeforeInterest, L("55.85"));
    EXPECT_EQ(r.MAAS, plain.MAAS);

    // The inflation form's indicator part belongs to pension-fund members only.
    PayrollCard insured = person();
    insured.GSSTUR = '5';
    EXPECT_EQ(run(insured, o, DifferenceForm::inflation).pensionIndicatorPart, Currency());
    EXPECT_EQ(run(insured, o, DifferenceForm::difference).pensionIndicatorPart, L("10.00"));
}

TEST_F(DifferenceTest, LatePaymentInterestIsAddedToTheInflationNet)
{
    DifferenceOptions o = days(30, 14);
    o.pension = true;
    // 5 % of netBeforeInterest 55.85 = 2.7925 → 2.79, added to MAAS: 55.85 + 2.79 = 58.64.
    o.lateInterestPercent = 5;
    const DifferenceResult r = run(person(), o, DifferenceForm::inflation);
    EXPECT_EQ(r.EKFARK, L("2.79"));  // 55.85 × 5 % = 2.7925
    EXPECT_EQ(r.MAAS, L("58.64"));
    EXPECT_EQ(r.NET, L("58.64"));
    // The difference form has no interest.
    EXPECT_EQ(run(person(), o, DifferenceForm::difference).EKFARK, Currency());
}

TEST_F(DifferenceTest, EveryComputationStartsClean)
{
    PayrollCard rich = person();
    rich.DURUM = 'A';
    rich.MHAL = '1';
    rich.ESI = '2';
    rich.ACOCYRD = 'E';
    rich.COC1 = 3;
    rich.GSSTUR = '5';
    DifferenceOptions o = days(30, 14);
    o.insurance = true;
    o.pension = true;
    o.lateInterestPercent = 3;

    DifferenceResult reused;
    // This overload writes into a caller-supplied result. The first call fills suspension, family,
    // insurance, interest and a high earlier base.
    differenceOf(DifferenceForm::inflation, rich, rates, o, L("150000"), reused);
    // The second call reuses the object and must match a fresh computation. VEROR 15 shows the
    // earlier 150,000 base did not carry over.
    differenceOf(DifferenceForm::inflation, person(), rates, o, {}, reused);
    const DifferenceResult fresh = run(person(), o, DifferenceForm::inflation);
    EXPECT_EQ(reused.MAAS, fresh.MAAS);
    EXPECT_EQ(reused.ACIKKES, Currency());
    EXPECT_EQ(reused.AILECOC, Currency());
    EXPECT_EQ(reused.MYOI, Currency());
    EXPECT_DOUBLE_EQ(reused.VEROR, 15);
}

TEST(DifferenceOptionsTest, DaysAndInterestAreChecked)
{
    struct Case {
        int month, difference;
        double interest;
        const char* message;
    };
    // A non-empty message marks invalid options. Month days must be 1 to 31, difference days 1 to
    // month days, and interest 0 to 100 percent inclusive.
    const Case cases[] = {
        {30, 14, 0, ""},
        {30, 30, 5, ""},
        {31, 1, 0, ""},
        {0, 14, 0, "Ay Günü sıfırdan büyük olmalıdır."},
        {-30, 14, 0, "Ay Günü sıfırdan büyük olmalıdır."},
        {32, 14, 0, "Ay Günü 31'den büyük olamaz."},
        {30, 0, 0, "Fark Günü sıfırdan büyük olmalıdır."},
        {30, -1, 0, "Fark Günü sıfırdan büyük olmalıdır."},
        {30, 31, 0, "Fark Günü, Ay Günü'nden büyük olamaz."},
        {30, 14, -1, "Geç ödeme faizi yüzdesi 0 ile 100 arasında olmalıdır."},
        {30, 14, 101, "Geç ödeme faizi yüzdesi 0 ile 100 arasında olmalıdır."},
    };
    const DifferenceRates rates = differenceRates(currentRates(), previousRates(), taxRates());
    for (const Case& k : cases) {
        DifferenceOptions o = days(k.month, k.difference);
        o.lateInterestPercent = k.interest;
        EXPECT_EQ(std::string(invalidDifferenceOptions(o)), k.message) << k.month << "/" << k.difference;
        // Every case with a message must make differenceOf throw std::invalid_argument, and every
        // valid case must compute without throwing.
        if (*k.message != '\0')
            EXPECT_THROW(differenceOf(DifferenceForm::difference, person(), rates, o, {}), std::invalid_argument);
        else
            EXPECT_NO_THROW(differenceOf(DifferenceForm::difference, person(), rates, o, {}));
    }
}

}  // namespace
}  // namespace bordro::payroll
