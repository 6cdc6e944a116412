// The tax steps of HESAPLA: the tax allowance, the cumulative income tax, the stamp tax, the
// minimum-wage exemption and the minimum living allowance.
#include "test_support.h"

namespace bordro::payroll::testing {
namespace {

using Taxes = PayrollFixture;

struct BracketCase {
    const char* earlier;
    const char* base;
    const char* tax;
    double ratePercent;
    const char* yearBase;
};

TEST_F(Taxes, CumulativeBracketsSplitTheMonthAtEveryCeilingItCrosses)
{
    veror.UST1 = 10000;
    const RateContext c = rates();
    const BracketCase cases[] = {
        {"0", "3000", "450", 15, "3000"},
        {"7000", "3000", "450", 15, "10000"},        // exactly the ceiling: all at 15 %
        {"9000", "3000", "550", 20, "12000"},        // 1000 × 15 % + 2000 × 20 %
        {"10500", "3000", "600", 20, "13500"},       // already above: 3000 × 20 %
        {"40000", "5000", "1350", 27, "45000"},      // inside the third bracket
        // Across two ceilings: 1000 × 15 % + 20000 × 20 % + 9000 × 27 %.
        {"9000", "30000", "6580", 27, "39000"},
        // Across every ceiling: 10000 × 15 % + 20000 × 20 % + 50000 × 27 % + 120000 × 35 %
        // + 50000 × 35 % (no fifth rate above UST4).
        {"0", "250000", "78500", 35, "250000"},
        {"250000", "1000", "350", 35, "251000"},
        // Each piece is rounded to 0.0001 before the pieces are added:
        // 0.3333 × 15 % = 0.049995 → 0.0500; 0.6667 × 20 % = 0.13334 → 0.1333.
        {"9999,6667", "1", "0,1833", 20, "10000,6667"},
    };
    for (const BracketCase& t : cases) {
        const IncomeTax tax = GELIRVERGISI(L(t.base), L(t.earlier), 'M', c);
        EXPECT_EQ(tax.tax, L(t.tax)) << t.earlier << " + " << t.base;
        EXPECT_DOUBLE_EQ(tax.rate * 100, t.ratePercent) << t.earlier << " + " << t.base;
        EXPECT_EQ(tax.TOPMAT, L(t.yearBase)) << t.earlier << " + " << t.base;
    }
}

TEST_F(Taxes, ContractPersonnelAndFlatRateSettings)
{
    RateContext c = rates();
    // Contract personnel pay the first rate in GELIRVERGISI, whatever SOZPERVOR says.
    IncomeTax tax = GELIRVERGISI(L("3000"), L("50000"), 'S', c);
    EXPECT_EQ(tax.tax, L("450"));
    EXPECT_DOUBLE_EQ(tax.rate, 0.15);
    EXPECT_EQ(tax.TOPMAT, L("53000"));
    // In GELIRVERGISI1 only when SOZPERVOR is 1.
    EXPECT_EQ(GELIRVERGISI1(L("3000"), L("9000"), 'S', c).tax, L("550"));
    veror.SOZPERVOR = 1;
    c = rates();
    EXPECT_EQ(GELIRVERGISI1(L("3000"), L("9000"), 'S', c).tax, L("450"));
    EXPECT_EQ(GELIRVERGISI1(L("3000"), L("9000"), 'M', c).tax, L("550"));

    // KAZVEROR 1: everybody at the first rate, and the year's base counts as 0.
    veror.KAZVEROR = 1;
    c = rates();
    for (const auto& f : {GELIRVERGISI, GELIRVERGISI1}) {
        tax = f(L("3000"), L("50000"), 'M', c);
        EXPECT_EQ(tax.tax, L("450"));
        EXPECT_DOUBLE_EQ(tax.rate, 0.15);
        EXPECT_TRUE(tax.TOPMAT.isZero());
    }
}

TEST_F(Taxes, IncomeTaxOfTheMonthFollowsTheYearsEarlierBases)
{
    // 1946.00 on top of 9,000.00: 1000 × 15 % + 946 × 20 % = 339.20.
    history.VERMAT = L("9000");
    PayrollResult r = run(civilServant());
    EXPECT_EQ(r.GVMAT, L("1946"));
    EXPECT_EQ(r.TOPMAT, L("10946"));
    EXPECT_EQ(r.GELVER, L("339,20"));
    EXPECT_DOUBLE_EQ(r.GVOR, 20);

    // A contract employee with the same history pays 15 % on the month.
    PayrollCard contract = civilServant();
    contract.PERTUR = 'S';
    r = run(contract);
    EXPECT_EQ(r.GELVER, L("291,90"));
    EXPECT_DOUBLE_EQ(r.GVOR, 15);

    // KAZVEROR: the same.
    veror.KAZVEROR = 1;
    r = run(civilServant());
    EXPECT_EQ(r.GELVER, L("291,90"));
    EXPECT_TRUE(r.TOPMAT.isZero());
}

TEST_F(Taxes, TaxAllowanceByDisabilityDegree)
{
    memkanor.INDIRIM = 46;
    const char* allowances[] = {"46", "1046", "646", "346", "46"};
    for (int degree = 0; degree <= 4; ++degree) {
        PayrollCard card = civilServant();
        card.SAKDER = degree;
        const PayrollResult r = run(card);
        EXPECT_EQ(r.INDIRIM, L(allowances[degree])) << degree;
        EXPECT_EQ(r.GVMAT, L("1946") - L(allowances[degree])) << degree;
    }

    // Private insurance and service debt leave the base too; a base below 0 is 0.
    PayrollCard card = civilServant();
    card.OZIN = L("1000");
    card.HIZBOR = L("1000");
    const PayrollResult r = run(card);
    EXPECT_TRUE(r.GVMAT.isZero());
    EXPECT_TRUE(r.GELVER.isZero());
}

TEST_F(Taxes, MinimumWageExemptionOnOffAndPartTime)
{
    // Off: the full taxes are deducted, the exemption fields are 0.
    PayrollResult r = run(civilServant());
    EXPECT_TRUE(r.GVMAT1.isZero() && r.GELVER1.isZero() && r.GELVERK.isZero() && r.TOPMAT1.isZero());
    EXPECT_TRUE(r.DVMAT1.isZero() && r.DAMVER1.isZero());
    EXPECT_EQ(r.DAMVERK, L("18,60"));
    EXPECT_EQ(r.KESTOP, L("1822,50"));

    // On: the minimum wage's taxes are exempt. Income tax on 850.00 is 127.50, stamp tax on
    // 1000.00 is 7.59; deducted 291.90 − 127.50 = 164.40 and 18.60 − 7.59 = 11.01.
    settings.ASUCISTISNA = 'E';
    r = run(civilServant());
    EXPECT_EQ(r.GVMAT1, L("850"));
    EXPECT_EQ(r.TOPMAT1, L("850"));
    EXPECT_EQ(r.GELVER1, L("127,50"));
    EXPECT_DOUBLE_EQ(r.GVOR1, 15);
    EXPECT_EQ(r.GELVERK, L("164,40"));
    EXPECT_EQ(r.DVMAT1, L("1000"));
    EXPECT_EQ(r.DAMVER1, L("7,59"));
    EXPECT_EQ(r.DAMVERK, L("11,01"));
    EXPECT_EQ(r.GELVER, L("291,90"));
    EXPECT_EQ(r.KESTOP, L("1687,41"));
    EXPECT_EQ(r.MAAS, L("1770,59"));

    // The exemption's own cumulative base: 9,500.00 before, so 850.00 crosses 10,000.00:
    // 500 × 15 % + 350 × 20 % = 145.00.
    history.VERMAT1 = L("9500");
    r = run(civilServant());
    EXPECT_EQ(r.TOPMAT1, L("10350"));
    EXPECT_EQ(r.GELVER1, L("145"));
    EXPECT_DOUBLE_EQ(r.GVOR1, 20);
    history.VERMAT1 = Currency();

    // The exemption is never more than the tax. Without indicator and base salary the month has
    // KIDAY 100 + YANOD 100 less EMKESM 16 % × (100 + 800) = 144: base 56.00, tax 8.40 below the
    // exempt 127.50; stamp tax 200 × 7.59 ‰ = 1.518 → 1.52 below 7.59.
    PayrollCard small = civilServant();
    small.GOS = 0;
    small.MGOS = 0;
    memkanor.TAK = 0;
    r = run(small);
    EXPECT_EQ(r.GVMAT, L("56"));
    EXPECT_EQ(r.GELVER, L("8,40"));
    EXPECT_TRUE(r.GELVERK.isZero());
    EXPECT_EQ(r.DAMVER, L("1,52"));
    EXPECT_TRUE(r.DAMVERK.isZero());
    memkanor.TAK = 1.5;

    // Part-time: no exemption, full taxes.
    PayrollCard partTime = civilServant();
    partTime.KISZAMAN = 'E';
    r = run(partTime);
    EXPECT_TRUE(r.GVMAT1.isZero() && r.GELVER1.isZero() && r.GELVERK.isZero());
    EXPECT_TRUE(r.DVMAT1.isZero() && r.DAMVER1.isZero());
    EXPECT_EQ(r.DAMVERK, r.DAMVER);
    EXPECT_EQ(r.KESTOP, L("1822,50"));
}

TEST_F(Taxes, StampTaxBase)
{
    PayrollCard card = civilServant();
    card.MESAI = L("200,005");  // overtime, rounded to 200.01
    card.EGOS = 600;            // 300.00
    const PayrollResult r = run(card);
    EXPECT_EQ(r.FMESTUT, L("200,01"));
    EXPECT_EQ(r.DVMAT, L("2950,01"));  // 750 + 300 + 1500 + 100 + 100 + 200.01
    EXPECT_EQ(r.DAMVER, L("22,39"));   // × 7.59 ‰ = 22.3906
}

TEST_F(Taxes, MinimumLivingAllowanceBase)
{
    const struct {
        char married;
        char spouse;
        int children;
        const char* base;
    } cases[] = {
        {'2', kNoCode, 0, "500"},  // single: 50 % of 1000
        {'2', kNoCode, 1, "575"},  // + 7.5 %
        {'1', '2', 2, "750"},      // 50 % + 10 % + 2 × 7.5 % (the second child counts as the first)
        {'1', '1', 1, "575"},      // spouse employed: no spouse share
        {'1', '3', 3, "850"},      // spouse retired counts like not employed; third child 10 %
        {'3', kNoCode, 4, "800"},  // divorced: 50 % + 15 % + 10 % + 5 %
        {'1', '2', 5, "950"},
        {'1', '2', 6, "1000"},
        {'1', '2', 7, "1000"},     // seven count as six
        {kNoCode, kNoCode, 2, "150"},
    };
    for (const auto& c : cases) {
        PayrollCard card = civilServant();
        card.AGI = 'E';
        card.MHAL = c.married;
        card.ESI = c.spouse;
        card.DIGCOC = c.children;
        const PayrollResult r = run(card);
        EXPECT_EQ(r.AGIMAT, L(c.base)) << c.married << '/' << c.spouse << '/' << c.children;
        // 15 % of the base, below the ceiling of 400 and the income tax of 291.90.
        EXPECT_EQ(r.ASGIND, L(c.base).mul(0.15L)) << c.married << '/' << c.spouse << '/' << c.children;
        EXPECT_EQ(r.MAAS, L("1635,50") + r.ASGIND + r.AILEYRD) << c.married << '/' << c.spouse << '/' << c.children;
    }

    // Without the allowance neither the base nor the allowance is kept.
    PayrollCard none = civilServant();
    none.AGI = 'H';
    const PayrollResult r = run(none);
    EXPECT_TRUE(r.AGIMAT.isZero());
    EXPECT_TRUE(r.ASGIND.isZero());
}

TEST_F(Taxes, MinimumLivingAllowanceIsCappedByTheCeilingAndByTheIncomeTax)
{
    // AGIMAT 3000 (single share 300 %), 15 % = 450 above the ceiling 400; the month's income tax
    // is 300.00 (base 1946 + 54 overtime = 2000), so the allowance is 300.00.
    veror.BEKOR = 300;
    PayrollCard card = civilServant();
    card.AGI = 'E';
    card.MESAI = L("54");
    PayrollResult r = run(card);
    EXPECT_EQ(r.AGIMAT, L("3000"));
    EXPECT_EQ(r.GELVER, L("300"));
    EXPECT_EQ(r.ASGIND, L("300"));

    // The ceiling alone: with a larger tax the allowance is 400.
    card.MESAI = L("2000");
    r = run(card);
    EXPECT_EQ(r.ASGIND, L("400"));

    // Capped by the full income tax, not by the tax after the exemption.
    settings.ASUCISTISNA = 'E';
    card.MESAI = L("54");
    r = run(card);
    EXPECT_EQ(r.GELVERK, L("172,50"));  // 300 − 127.50
    EXPECT_EQ(r.ASGIND, L("300"));
}

}  // namespace
}  // namespace bordro::payroll::testing
