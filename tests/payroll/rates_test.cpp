/*
 * Tests ORANLAR, which folds the legal-rate, tax-rate and worker-rate rows, the earnings and
 * deduction kinds, the unions and the institution settings into one RateContext. The tests cover
 * how each rate is converted to the unit the computation uses, the derived amounts, the
 * missing-rate flag, and which kind, deduction and union rows are kept.
 */
#include "payroll/rates.h"

#include <gtest/gtest.h>

namespace bordro::payroll {
namespace {

// Parses the comma-decimal text the expectations are written in, such as "20002,5", into a
// Currency.
Currency amount(const char* text)
{
    return Currency::fromText(text);
}

// Percent rates become fractions (EGOSK 40 → 0.40), while EMKESM, RPOR and KEF stay in percent.
// DVER is per thousand (7.59 → 0.00759), and EYMM is EYMG × KATSAYI = 8000 × 0.5 = 4000.
TEST(ORANLAR, ConvertsEveryRateToTheUnitTheComputationUses)
{
    MemkanorRow m;
    m.KATSAYI = 0.5;
    m.YOD = 0.1;
    m.EYMG = 8000;
    m.EMKESM = 16;
    m.EGOSK = 40;
    m.EGOS7 = 275;
    m.MYOI = 11;
    m.GSSP = 5;
    m.RPOR = 25;
    m.KEF = 2;
    m.INDIRIM = 12.5;
    m.SAKDER2 = 1000;
    m.YEMEK = 55.55;
    VerorRow v;
    v.UST1 = 110000;
    v.OR1 = 15;
    v.OR4 = 27;
    v.DVER = 7.59;
    v.ASUCR = 20002.5;
    v.BEKOR = 50;
    v.COC6OR = 5;
    v.AGIUST = 3000;
    v.KAZVEROR = 1;
    // IsckanorRow{14, 1} supplies the two worker shares, 14 % and 1 %, that the minimum-wage tax
    // base subtracts.
    const RateContext c = ORANLAR(m, v, IsckanorRow{14, 1}, {}, {}, {}, InstitutionSettings{});

    EXPECT_FALSE(c.ratesMissing);
    EXPECT_EQ(c.EYMM, amount("4000"));  // 8000 × 0.5
    EXPECT_DOUBLE_EQ(c.EMKESM, 16);      // kept in percent
    EXPECT_DOUBLE_EQ(c.RPOR, 25);
    EXPECT_DOUBLE_EQ(c.KEF, 2);
    EXPECT_DOUBLE_EQ(c.EGOSK, 0.40);
    EXPECT_DOUBLE_EQ(c.EGOS7, 2.75);
    EXPECT_DOUBLE_EQ(c.MYOI, 0.11);
    EXPECT_DOUBLE_EQ(c.GSSP, 0.05);
    EXPECT_DOUBLE_EQ(c.OR1, 0.15);
    EXPECT_DOUBLE_EQ(c.OR4, 0.27);
    EXPECT_DOUBLE_EQ(c.DVER, 0.00759);  // per thousand
    EXPECT_DOUBLE_EQ(c.BEKOR, 0.5);
    EXPECT_DOUBLE_EQ(c.COC6OR, 0.05);
    EXPECT_EQ(c.UST1, amount("110000"));
    EXPECT_EQ(c.ASUCR, amount("20002,5"));
    EXPECT_EQ(c.AGIUST, amount("3000"));
    EXPECT_EQ(c.INDIRIM, amount("12,5"));
    EXPECT_EQ(c.SAKDER2, amount("1000"));
    EXPECT_EQ(c.YEMEK, amount("55,55"));
    EXPECT_EQ(c.KAZVEROR, 1);
    // 20002.50 − 2800.35 (14 %) − 200.025 (1 %, kept at four decimals) = 17002.125
    EXPECT_EQ(c.minimumWageTaxBase, amount("17002,125"));
}

// The shares come only from the worker row: 1000 − 140 − 10 = 850. An empty row subtracts nothing.
TEST(ORANLAR, MinimumWageTaxBaseTakesOffBothWorkerShares)
{
    VerorRow v;
    v.ASUCR = 1000;
    EXPECT_EQ(ORANLAR({}, v, IsckanorRow{14, 1}, {}, {}, {}, {}).minimumWageTaxBase, amount("850"));
    // Without the workers' rates the base is the whole minimum wage.
    EXPECT_EQ(ORANLAR({}, v, IsckanorRow{}, {}, {}, {}, {}).minimumWageTaxBase, amount("1000"));
}

// With every input empty, the coefficient is missing, so ratesMissing is set. The derived amounts
// stay zero rather than failing.
TEST(ORANLAR, WarnsWhenTheCoefficientIsMissing)
{
    const RateContext empty = ORANLAR({}, {}, {}, {}, {}, {}, {});
    EXPECT_TRUE(empty.ratesMissing);
    EXPECT_EQ(RateContext::kRatesMissingWarning, "Dikkat Kanuni Oranları Kontrol Etmelisiniz");
    EXPECT_TRUE(empty.minimumWageTaxBase.isZero());
    EXPECT_TRUE(empty.EYMM.isZero());
}

// Only kinds with DUR 'V' and TUR 'S' get a fixed amount, stored at index HNO − 1. Kind 4 is fixed
// but not in use ('Y'), so its amount stays zero. kind1Net follows kind 1's BRUTNET 'N'.
TEST(ORANLAR, OnlyFixedKindsInUseHaveAFixedAmount)
{
    const EarningsKindRow kinds[] = {
        {.HNO = 1, .ADI = "Net ikramiye", .DUR = 'V', .TUR = 'S', .BRUTNET = 'N', .TUTAR = 500},
        {.HNO = 2, .DUR = 'V', .TUR = 'D', .TUTAR = 300},
        {.HNO = 3, .DUR = 'V', .TUR = 'P', .TUTAR = 300},
        {.HNO = 4, .DUR = 'Y', .TUR = 'S', .TUTAR = 300},
        {.HNO = 5, .DUR = 'V', .TUR = 'S', .TUTAR = 123.45},
        {.HNO = 11, .DUR = 'V', .TUR = 'S', .TUTAR = 999},
    };
    const RateContext c = ORANLAR({}, {}, {}, kinds, {}, {}, {});
    EXPECT_EQ(c.fixedAmount[0], amount("500"));
    EXPECT_TRUE(c.kind1Net);
    EXPECT_TRUE(c.fixedAmount[1].isZero());
    EXPECT_TRUE(c.fixedAmount[2].isZero());
    EXPECT_TRUE(c.fixedAmount[3].isZero());
    EXPECT_EQ(c.fixedAmount[4], amount("123,45"));
    EXPECT_TRUE(c.kinds[4].present);
    EXPECT_FALSE(c.kinds[5].present);
    EXPECT_EQ(c.kinds[0].ADI, "Net ikramiye");
}

// Only AKTIF 'A' deductions are in use. For union code 1, the expected row is the first of kind
// 'M', not the 'I' row and not the later 'M' row. A code with no row gives null.
TEST(ORANLAR, KeepsDeductionKindsInUseAndUnionsOfThisPayroll)
{
    const DeductionKindRow deductions[] = {
        {.HARNO = 1, .KESADI = "Kooperatif", .AKTIF = 'A'},
        {.HARNO = 2, .KESADI = "Eski", .AKTIF = 'P'},
        {.HARNO = 6, .KESADI = "Fazla", .AKTIF = 'A'},
    };
    const UnionRow unions[] = {
        {.SENKOD = 1, .TUR = 'I', .SENDIKA = "İşçi sendikası", .ORN = 1},
        {.SENKOD = 1, .TUR = 'M', .SENDIKA = "Memur sendikası", .ORN = 2},
        {.SENKOD = 1, .TUR = 'M', .SENDIKA = "İkinci satır", .ORN = 3},
    };
    const RateContext c = ORANLAR({}, {}, {}, {}, deductions, unions, {});
    EXPECT_TRUE(c.deductionInUse[0]);
    EXPECT_FALSE(c.deductionInUse[1]);
    EXPECT_EQ(c.deductionName[0], "Kooperatif");
    ASSERT_NE(c.unionByCode(1), nullptr);
    EXPECT_EQ(c.unionByCode(1)->SENDIKA, "Memur sendikası");
    EXPECT_EQ(c.unionByCode(2), nullptr);
}

}  // namespace
}  // namespace bordro::payroll
