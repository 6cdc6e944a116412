// Contributions, deductions and net pay: insurance under law 5510 and the pension fund, the
// guarantee deduction and first-entry fee, garnishment and service debt, union dues, private
// pension, special deductions, suspension, unpaid leave, and the clean state of every person.
#include "test_support.h"

namespace bordro::payroll::testing {
namespace {

using Deductions = PayrollFixture;

// An insured person under law 5510 whose contribution base is 800.00: pension indicator
// 1600 × 0.5, no base salary, no seniority.
PayrollCard socialInsured()
{
    PayrollCard card = PayrollFixture::civilServant();
    card.GSSTUR = '5';
    card.GOS = 1600;
    card.MGOS = 1600;
    card.KIDEM = 0;
    return card;
}

TEST_F(Deductions, SocialInsurancePremiumsWithAndWithoutTheEmployerBearingTheDifference)
{
    memkanor.TAK = 0;
    const struct {
        bool employerBearsDifference;
        char state;
        const char *difference, *employerPension, *employeePension, *employerHealth, *employeeHealth;
    } cases[] = {
        // 1000 × 11 % + 200 × 9 % = 128; 800 × 9 % = 72; 1000 × 7.5 % + 200 × 5 % = 85; 800 × 5 % = 40.
        {true, 'E', "200", "128", "72", "85", "40"},
        {false, 'E', "0", "88", "72", "60", "40"},
        // Suspended: each premium halved.
        {false, 'A', "0", "44", "36", "30", "20"},
        {true, 'A', "200", "64", "36", "42,50", "20"},
    };
    for (const auto& c : cases) {
        settings.PEKFARK = c.employerBearsDifference;
        PayrollCard card = socialInsured();
        card.DURUM = c.state;
        const PayrollResult r = run(card);
        const std::string label = std::string(c.employerBearsDifference ? "PEKFARK " : "") + c.state;
        EXPECT_EQ(r.GSSMAT, L("800")) << label;
        EXPECT_EQ(r.PEKFARK, L(c.difference)) << label;
        EXPECT_EQ(r.MYOI, L(c.employerPension)) << label;
        EXPECT_EQ(r.MYOP, L(c.employeePension)) << label;
        EXPECT_EQ(r.GSSI, L(c.employerHealth)) << label;
        EXPECT_EQ(r.GSSP, L(c.employeeHealth)) << label;
        // No pension-fund values for this insurance kind.
        EXPECT_TRUE(r.EKMAT.isZero() && r.EMKESM.isZero() && r.EMKESD.isZero() && r.GECICI.isZero()) << label;
    }

    // The premiums in the totals: the employer shares are paid and deducted, the employee shares
    // leave the income-tax base. Full month, PEKFARK: GELTOP 800 + 100 + 128 + 85 = 1113;
    // GVMAT 800 + 100 − 72 − 40 = 788, tax 118.20; stamp 900 × 7.59 ‰ = 6.831 → 6.83.
    settings.PEKFARK = true;
    const PayrollResult r = run(socialInsured());
    EXPECT_EQ(r.GELTOP, L("1113"));
    EXPECT_EQ(r.GVMAT, L("788"));
    EXPECT_EQ(r.GELVER, L("118,20"));
    EXPECT_EQ(r.KESTOP, L("118,20") + L("6,83") + L("325"));
    EXPECT_EQ(r.MAAS, L("1113") - r.KESTOP);
}

TEST_F(Deductions, SocialInsuranceBaseTakesTheUnproratedSeniorityAndSpecialService)
{
    PayrollCard card = socialInsured();
    card.KIDEM = 10;
    card.OHT = 10;  // 400.00
    card.KGUN = 10;
    card.KISTEMKES = 'E';
    const PayrollResult r = run(card);
    // Pension indicator 800 ÷ 31 × 10 = 258.0645; base salary 1500 ÷ 31 × 10 = 483.8710;
    // seniority unprorated 100; special service 400 ÷ 31 × 10 = 129.0323. GSSMAT keeps the four
    // decimals: 970.9678.
    EXPECT_EQ(r.GSSMAT, L("970,9678"));
    EXPECT_EQ(r.KIDAY, L("32,26"));
}

TEST_F(Deductions, PensionSurchargeForAHigherPensionAdditionalIndicator)
{
    PayrollCard card = civilServant();
    card.EGOS = 0;
    card.MEGOS = 3600;
    const PayrollResult r = run(card);
    // Compensation at 60 %: 2400. EKMAT (1500 + 3600) × 0.5 + 1500 + 100 + 2400 = 6550.
    // What pay indicators would give: EKAYTUT 750 + EGOSTUT 0 + 1500 + 100 + 800 (20 % tier) = 3150.
    // Surcharge (6550 − 3150) × 20 % = 680; EMKESM 16 % × 6550 + 680 = 1728.
    EXPECT_EQ(r.intermediates.pensionCompensation, L("2400"));
    EXPECT_EQ(r.EKMAT, L("6550"));
    EXPECT_EQ(r.intermediates.pensionSurcharge, L("680"));
    EXPECT_EQ(r.EMKESM, L("1728"));
    EXPECT_EQ(r.EMKESD, L("1310"));
    EXPECT_EQ(r.GECICI, L("786"));

    // The same additional indicator for pay and pension: no surcharge.
    card.EGOS = 3600;
    const PayrollResult same = run(card);
    EXPECT_TRUE(same.intermediates.pensionSurcharge.isZero());
    EXPECT_EQ(same.EMKESM, L("1048"));
}

TEST_F(Deductions, GuaranteeDeductionByTheInstitutionsBase)
{
    const struct {
        char base;
        int days;
        const char* deduction;
    } cases[] = {
        {'1', 0, "15"},      // (750 + 0) × 2 %
        {'2', 0, "47"},      // (750 + 1500 + 100) × 2 %
        {'3', 0, "50"},      // 0.5 × 100
        {'3', 15, "24,19"},  // 50 ÷ 31 × 15 = 24.1935
        {'0', 0, "0"},
        {kNoCode, 0, "0"},
    };
    for (const auto& c : cases) {
        settings.KEF = c.base;
        PayrollCard card = civilServant();
        card.KEFALET = 'E';
        card.KGUN = c.days;
        card.KISTEMKES = 'E';
        const PayrollResult r = run(card);
        EXPECT_EQ(r.KEFTUT, L(c.deduction)) << c.base << ' ' << c.days;
    }
    PayrollCard card = civilServant();
    card.KEFALET = 'H';
    EXPECT_TRUE(run(card).KEFTUT.isZero());

    // In the totals: 15.00 is deducted and leaves the income-tax base.
    settings.KEF = '1';
    card.KEFALET = 'E';
    const PayrollResult r = run(card);
    EXPECT_EQ(r.GVMAT, L("1931"));
    EXPECT_EQ(r.GELVER, L("289,65"));
    EXPECT_EQ(r.KESTOP, L("1835,25"));  // 289.65 + 18.60 + 504 + 630 + 378 + 15
}

TEST_F(Deductions, FirstEntryFeeReplacesTheGuaranteeAndKeepsFourDecimalsUntilTheEnd)
{
    PayrollCard card = civilServant();
    card.KEFALET = 'E';
    card.YIG = 'E';
    EXPECT_EQ(run(card).KEFTUT, L("187,50"));  // 0.5 × 1500 ÷ 4

    // A fee with four decimals: 0.333603 × 1500 ÷ 4 = 125.101125 → 125.1011. The income-tax base
    // keeps it: overtime 1000 − 125.1011 = 874.8989, tax 131.234835 → 131.23; the deduction is
    // rounded at the end to 125.10.
    memkanor = MemkanorRow{.KATSAYI = 0.333603, .EMKESM = 16, .EMKESD = 20};
    PayrollCard fee;
    fee.KAZS.fill('H');
    fee.GSSTUR = 'E';
    fee.YIG = 'E';
    fee.MESAI = L("1000");
    const PayrollResult r = run(fee);
    EXPECT_EQ(r.intermediates.firstEntryFee, L("125,1011"));
    EXPECT_EQ(r.GVMAT, L("874,8989"));
    EXPECT_EQ(r.GELVER, L("131,23"));
    EXPECT_EQ(r.KEFTUT, L("125,10"));

    // Only pension-fund members pay the fee.
    PayrollCard insured = civilServant();
    insured.GSSTUR = '5';
    insured.YIG = 'E';
    memkanor.KATSAYI = 0.5;
    EXPECT_TRUE(run(insured).KEFTUT.isZero());
}

TEST_F(Deductions, GarnishmentAndServiceDebtFromTheRecords)
{
    const DebtRecord oneDebt[] = {{L("1000"), L("300"), 'D'}};
    const DebtRecord mixed[] = {{L("1000"), L("300"), 'D'}, {L("500"), L("50"), 'D'}, {L("800"), L("80"), 'T'}};
    const struct {
        std::span<const DebtRecord> records;
        bool balance;
        const char* deducted;
        const char* expected;
    } cases[] = {
        {mixed, false, "0", "350"},        // every running instalment, completed records aside
        {mixed, false, "5000", "350"},     // what was deducted before does not matter
        {oneDebt, true, "0", "300"},
        {oneDebt, true, "900", "100"},     // the last instalment is the rest of the debt
        {oneDebt, true, "1000", "0"},      // paid off
        {oneDebt, true, "1200", "0"},      // never negative
        {mixed, true, "1300", "200"},      // 350 due, but only 1500 − 1300 = 200 remain
        {{}, true, "0", "0"},
        {{}, false, "0", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(debtDeduction(c.records, c.balance, L(c.deducted)), L(c.expected))
            << c.records.size() << " records, balance " << c.balance << ", deducted " << c.deducted;
    }

    // The garnishment in a month: monthly entry mode sums the instalments; balance mode caps them.
    history.ICRA_KAYITLARI = oneDebt;
    history.ICRA_ODENEN = L("900");
    PayrollResult r = run(civilServant());
    EXPECT_EQ(r.ICRA, L("300"));
    EXPECT_EQ(r.KESTOP, L("1822,50") + L("300"));
    EXPECT_EQ(r.GVMAT, L("1946"));  // not a tax deduction
    settings.MKESDUR = 'O';
    r = run(civilServant());
    EXPECT_EQ(r.ICRA, L("100"));

    // Service debt: from the card, or in balance mode from the records (the card's amount unused).
    PayrollCard card = civilServant();
    card.HIZBOR = L("555,555");
    r = run(card);
    EXPECT_EQ(r.HIZBOR, L("555,56"));
    settings.HBORKESDUR = 'O';
    history.HIZBOR_KAYITLARI = oneDebt;
    history.HIZBOR_ODENEN = L("900");
    r = run(card);
    EXPECT_EQ(r.HIZBOR, L("100"));
    EXPECT_EQ(r.GVMAT, L("1846"));
}

TEST_F(Deductions, ServiceDebtPaidInAdvanceIsNotDeductedButStillLowersTheTaxBase)
{
    PayrollCard card = civilServant();
    card.HIZBOR = L("100");
    // Base 1946 − 100 = 1846, tax 276.90 either way.
    card.HIZBORDUR = false;
    PayrollResult r = run(card);
    EXPECT_EQ(r.GVMAT, L("1846"));
    EXPECT_EQ(r.HIZBOR, L("100"));
    EXPECT_EQ(r.KESTOP, L("1907,50"));  // 276.90 + 18.60 + 504 + 630 + 378 + 100
    EXPECT_EQ(r.MAAS, L("1550,50"));

    card.HIZBORDUR = true;  // "Peşin Ödeme"
    r = run(card);
    EXPECT_EQ(r.GVMAT, L("1846"));
    EXPECT_EQ(r.HIZBOR, L("100"));
    EXPECT_EQ(r.KESTOP, L("1807,50"));
    EXPECT_EQ(r.MAAS, L("1650,50"));
}

class UnionDues : public PayrollFixture {
protected:
    void SetUp() override
    {
        unions = {
            {.SENKOD = 1, .TUR = 'M', .SENDIKA = "Birinci Sendika", .ORN = 1, .HTUR = 'D'},
            {.SENKOD = 2, .TUR = 'M', .SENDIKA = "İkinci Sendika", .ORN = 5, .HTUR = 'T'},
            {.SENKOD = 3, .TUR = 'M', .SENDIKA = "Üçüncü Sendika", .ORN = 5, .HTUR = kNoCode},
            {.SENKOD = 7, .TUR = 'M', .SENDIKA = "Yedinci Sendika", .ORN = 5, .HTUR = 'T'},
            {.SENKOD = 8, .TUR = 'I', .SENDIKA = "İşçi Sendikası", .ORN = 5, .HTUR = 'T'},
        };
    }
    // Overtime 200 and language compensation 100 make the four salary bases differ:
    // '1' 750 + 0 + 100 + 1500 + 100 + 0 = 2450; '2' 1500; '3'/'4' 2450 + 200 + 100 = 2750;
    // stamp-tax base 2750.
    static PayrollCard member(int code)
    {
        PayrollCard card = civilServant();
        card.SENDIKA = 'E';
        card.SENKOD = code;
        card.MESAI = L("200");
        card.DTAZ = L("100");
        return card;
    }
};

TEST_F(UnionDues, PercentOfTheSalaryBaseChosenByTheInstitution)
{
    const struct {
        char mode;
        const char* dues;
    } cases[] = {{'1', "24,50"}, {'2', "15"}, {'3', "27,50"}, {'4', "27,50"}, {'0', "0"}, {kNoCode, "0"}};
    for (const auto& c : cases) {
        settings.SEN = c.mode;
        const PayrollResult r = run(member(1));
        EXPECT_EQ(r.SEN1, L(c.dues)) << c.mode;
        EXPECT_EQ(r.SENTUT, L(c.dues)) << c.mode;
        EXPECT_EQ(r.unionName(), "Birinci Sendika") << c.mode;
        // The dues leave the income-tax base: 1946 + 200 − dues.
        EXPECT_EQ(r.GVMAT, L("2146") - L(c.dues)) << c.mode;
    }
}

TEST_F(UnionDues, PerThousandOfTheStampTaxBaseAndTheColumnByUnionCode)
{
    const struct {
        int code;
        const char *first, *second, *third;
    } cases[] = {
        {2, "0", "13,75", "0"},  // 5 ‰ of 2750 in SEN2
        {3, "0", "0", "13,75"},  // empty kind: per thousand, in SEN3
        {7, "13,75", "0", "0"},  // any other code goes to SEN1
        {8, "0", "0", "0"},      // a union of the workers' payroll is no union here
        {9, "0", "0", "0"},      // unknown union: no dues
    };
    const PayrollResult noDues = run(member(9));
    for (const auto& c : cases) {
        const PayrollResult r = run(member(c.code));
        EXPECT_EQ(r.SEN1, L(c.first)) << c.code;
        EXPECT_EQ(r.SEN2, L(c.second)) << c.code;
        EXPECT_EQ(r.SEN3, L(c.third)) << c.code;
        // The dues are deducted (and lower the income tax).
        EXPECT_EQ(r.KESTOP - r.SENTUT - r.GELVER, noDues.KESTOP - noDues.GELVER) << c.code;
    }
}

TEST_F(UnionDues, TheResultKeepsItsOwnCopyOfTheUnionName)
{
    // 40 × "Ş" is 80 bytes of UTF-8: the copy keeps whole characters only (31 of them).
    std::string longName;
    for (int i = 0; i < 40; ++i)
        longName += "Ş";
    unions[0].SENDIKA = longName;
    PayrollResult r;
    {
        const RateContext c = rates();
        HESAPLA(member(1), c, history, r);
    }
    EXPECT_EQ(r.unionName(), longName.substr(0, 62));
}

TEST_F(UnionDues, NoneInAPartialMonthOrForANonMember)
{
    PayrollCard partial = member(1);
    partial.KGUN = 20;
    EXPECT_TRUE(run(partial).SENTUT.isZero());
    PayrollCard notMember = member(1);
    notMember.SENDIKA = 'H';
    const PayrollResult r = run(notMember);
    EXPECT_TRUE(r.SENTUT.isZero());
    EXPECT_TRUE(r.unionName().empty());
}

TEST_F(Deductions, PrivatePensionIsRoundedToWholeLira)
{
    // EKMAT 10,000.50: pension indicator 2001 × 0.5 = 1000.50, base salary 9 × 1000, no seniority,
    // no compensation. 3 % = 300.015 → 300.
    memkanor.TAK = 9;
    memkanor.EGOSK = 0;
    PayrollCard card = civilServant();
    card.MGOS = 2001;
    card.KIDEM = 0;
    card.BES = 'E';
    card.BESORAN = 3;
    PayrollResult r = run(card);
    EXPECT_EQ(r.EKMAT, L("10000,50"));
    EXPECT_EQ(r.BESTUT, L("300"));

    card.BESORAN = 3.005;  // 300.515025 → 301
    EXPECT_EQ(run(card).BESTUT, L("301"));

    // Under law 5510 the private pension is a share of GSSMAT: 800 × 3 % = 24.
    memkanor.TAK = 0;
    PayrollCard insured = socialInsured();
    insured.BES = 'E';
    insured.BESORAN = 3;
    r = run(insured);
    EXPECT_EQ(r.BESTUT, L("24"));
    EXPECT_EQ(r.KESTOP - r.BESTUT, run(socialInsured()).KESTOP);

    // Without insurance there is no base, so no private pension.
    PayrollCard uninsured = civilServant();
    uninsured.GSSTUR = 'Y';
    uninsured.BES = 'E';
    uninsured.BESORAN = 3;
    EXPECT_TRUE(run(uninsured).BESTUT.isZero());
}

TEST_F(Deductions, SpecialDeductionsFineAndRent)
{
    deductionKinds = {
        {.HARNO = 1, .KESADI = "Kooperatif", .AKTIF = 'A'},
        {.HARNO = 2, .KESADI = "Eski kesinti", .AKTIF = 'P'},
        {.HARNO = 5, .KESADI = "Lojman aidatı", .AKTIF = 'A'},
    };
    PayrollCard card = civilServant();
    card.KES = {L("10,005"), L("20"), L("30"), L("40"), L("50")};
    card.PCEZA = L("5,5");
    card.KIRA = L("100,125");
    const PayrollResult r = run(card);
    EXPECT_EQ(r.KESTUT[0], L("10,005"));
    EXPECT_TRUE(r.KESTUT[1].isZero());  // kind not in use
    EXPECT_TRUE(r.KESTUT[2].isZero());  // no such kind
    EXPECT_EQ(r.KESTUT[4], L("50"));
    EXPECT_EQ(r.OZKES, L("65,51"));     // 10.005 + 50 + 5.5 = 65.505
    EXPECT_EQ(r.KIRA, L("100,13"));
    EXPECT_EQ(r.PCEZA, L("5,5"));
    EXPECT_EQ(r.KESTOP, L("1822,50") + L("65,51") + L("100,13"));
}

TEST_F(Deductions, SuspendedPersonIsPaidTwoThirds)
{
    const DebtRecord garnishment[] = {{L("5000"), L("90"), 'D'}};
    history.ICRA_KAYITLARI = garnishment;
    PayrollCard card = civilServant();
    card.DURUM = 'A';
    card.MHAL = '1';
    card.ESI = '2';
    card.ACOCYRD = 'E';
    const PayrollResult r = run(card);
    // Contributions halved: 315, 252, 189. GELTOP 2450 + 750 + 315 + 189 = 3704.
    // GVMAT 2450 − 252 = 2198, tax 329.70; KESTOP 329.70 + 18.60 + 252 + 315 + 189 + 90 = 1194.30.
    // MAAS 2509.70; withheld (90 + 2509.70 − 0 − 750) ÷ 3 = 616.5667.
    EXPECT_EQ(r.EMKESD, L("315"));
    EXPECT_EQ(r.EMKESM, L("252"));
    EXPECT_EQ(r.GECICI, L("189"));
    EXPECT_EQ(r.GELTOP, L("3704"));
    EXPECT_EQ(r.GELVER, L("329,70"));
    EXPECT_EQ(r.KESTOP, L("1194,30"));
    EXPECT_EQ(r.MAAS, L("2509,70"));
    EXPECT_EQ(r.ACIKKES, L("616,5667"));
    EXPECT_EQ(r.NET, L("1893,1333"));
}

TEST_F(Deductions, UnpaidLeaveKeepsOnlyTheEmployersHealthPremium)
{
    PayrollCard card = civilServant();
    card.DURUM = kDurumUnpaidLeave;
    card.KIRA = L("100");
    card.PCEZA = L("10");
    card.BES = 'E';
    card.BESORAN = 3;
    const PayrollResult r = run(card);
    EXPECT_EQ(r.GECICI, L("378"));
    EXPECT_EQ(r.GELTOP, L("378"));
    EXPECT_EQ(r.KESTOP, L("378"));
    EXPECT_TRUE(r.MAAS.isZero());
    EXPECT_TRUE(r.NET.isZero());
    EXPECT_EQ(r.PKAYNO, 7);
    EXPECT_EQ(r.BKOD, 3);
    for (const Currency& field : {r.AYTUT, r.TABAY, r.KIDAY, r.EKMAT, r.EMKESM, r.EMKESD, r.GVMAT, r.GELVER, r.DVMAT,
                                  r.DAMVER, r.BESTUT, r.KIRA, r.PCEZA, r.OZKES, r.TOPAYTUT, r.TOPMAT})
        EXPECT_TRUE(field.isZero());
}

TEST_F(Deductions, EveryPersonStartsFromACleanState)
{
    // The person before is a union member with pension-fund insurance, a garnishment and a
    // promotion; the next one has no insurance, a private pension and nothing else. Computed into
    // the same result object, the second person must come out as computed alone: in particular
    // no pension base (so no private pension) and no union name from the person before.
    unions = {{.SENKOD = 1, .TUR = 'M', .SENDIKA = "Birinci Sendika", .ORN = 1, .HTUR = 'D'}};
    const RateContext c = rates();
    PayrollCard before = civilServant();
    before.SENDIKA = 'E';
    before.SENKOD = 1;
    before.TFA = 2;
    before.GF = 10;
    before.YIG = 'E';
    before.DURUM = 'A';
    const DebtRecord debt[] = {{L("900"), L("90"), 'D'}};
    PayrollHistory beforeHistory;
    beforeHistory.ICRA_KAYITLARI = debt;

    PayrollCard next = civilServant();
    next.GSSTUR = 'Y';
    next.BES = 'E';
    next.BESORAN = 3;

    const PayrollResult alone = HESAPLA(next, c, history);
    PayrollResult reused;
    HESAPLA(before, c, beforeHistory, reused);
    ASSERT_FALSE(reused.EKMAT.isZero());
    ASSERT_FALSE(reused.unionName().empty());
    HESAPLA(next, c, history, reused);

    EXPECT_TRUE(reused.EKMAT.isZero());
    EXPECT_TRUE(reused.BESTUT.isZero());
    EXPECT_TRUE(reused.unionName().empty());
    EXPECT_TRUE(reused.ICRA.isZero());
    EXPECT_TRUE(reused.ACIKKES.isZero());
    EXPECT_EQ(reused.MAAS, alone.MAAS);
    EXPECT_EQ(reused.KESTOP, alone.KESTOP);
    EXPECT_EQ(reused.GELTOP, alone.GELTOP);
}

}  // namespace
}  // namespace bordro::payroll::testing
