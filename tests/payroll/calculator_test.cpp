// The payroll calculator of the personnel windows against the monthly run: one case per point in
// which their rules differ, each computed both ways on the small period of test_support.h.
#include "test_support.h"

#include <functional>

namespace bordro::payroll::testing {
namespace {

// Runs calculateCard with the fixture's rates() and history, so changes a case makes to the
// fixture take effect for the calculator too.
struct Calculator : PayrollFixture {
    PayrollResult calculate(const PayrollCard& card) const { return calculateCard(card, rates(), history); }
};

// A fresh period for every case of a table.
struct Period final : Calculator {
    // An empty body makes the fixture concrete, so a case can build its own instance inside the
    // running test.
    void TestBody() override {}
};

// setUp changes the fixture and the card before both the run and the calculator compute the same
// card.
struct Case {
    const char* name;
    std::function<void(PayrollFixture&, PayrollCard&)> setUp;
    // Checks the run's result `m` against the calculator's `c`.
    std::function<void(const PayrollResult& m, const PayrollResult& c)> check;
};

TEST_F(Calculator, DiffersFromTheMonthlyRunWhereItsRulesSay)
{
    // Captured by reference in a case; the array lives until the loop ends.
    const DebtRecord serviceDebt[] = {{L("1000"), L("80"), 'D'}};
    const Case cases[] = {
        {"the plain card is computed alike",
         [](PayrollFixture&, PayrollCard&) {},
         [](const PayrollResult& m, const PayrollResult& c) {
             // The plain card sets the common ground: gross 3458 and net 1635.50 on both sides.
             EXPECT_EQ(m.GELTOP, L("3458"));
             EXPECT_EQ(c.GELTOP, m.GELTOP);
             EXPECT_EQ(c.KESTOP, m.KESTOP);
             EXPECT_EQ(c.MAAS, L("1635,50"));
         }},
        {"no meal allowance, in no base",
         [](PayrollFixture& f, PayrollCard& k) {
             f.settings.YEMEKGV = true;
             f.settings.YEMEKGSS = true;
             k.YEMEKGUN = 20;  // 20 × 40.00
         },
         [](const PayrollResult& m, const PayrollResult& c) {
             // 20 days × 40.00 = 800.
             EXPECT_EQ(m.YEMEK, L("800"));
             EXPECT_TRUE(m.intermediates.mealExcess > Currency());
             EXPECT_TRUE(c.YEMEK.isZero());
             EXPECT_TRUE(c.intermediates.mealExcess.isZero());
             // As the plain card: nothing of the meal anywhere.
             EXPECT_EQ(c.EKMAT, L("3150"));
             EXPECT_EQ(c.GELTOP, L("3458"));
             EXPECT_EQ(c.DVMAT, L("2450"));
             EXPECT_EQ(c.GVMAT, L("1946"));
             EXPECT_EQ(c.MAAS, L("1635,50"));
         }},
        {"kind 'D': no monthly salary, not in the guarantee or union bases",
         [](PayrollFixture& f, PayrollCard& k) {
             // The union with code 1, which the card joins below.
             f.unions = {{.SENKOD = 1, .TUR = 'M', .SENDIKA = "BİR SEN", .ORN = 1, .HTUR = 'D'}};
             k.PERTUR = 'D';
             k.KEFALET = 'E';  // KEF '1': 2 % of AYTUT + EGOSTUT
             k.SENDIKA = 'E';
             k.SENKOD = 1;     // SEN '1': 1 % of AYTUT + EGOSTUT + KIDAY + TABAY + YANOD + OHTTUT
         },
         [](const PayrollResult& m, const PayrollResult& c) {
             EXPECT_EQ(m.AYTUT, L("750"));
             EXPECT_EQ(m.KEFTUT, L("15"));
             EXPECT_EQ(m.SEN1, L("24,50"));  // (750 + 100 + 1500 + 100) × 1 %
             EXPECT_TRUE(c.AYTUT.isZero());
             EXPECT_TRUE(c.KEFTUT.isZero());
             EXPECT_EQ(c.SEN1, L("17"));     // (100 + 1500 + 100) × 1 %
         }},
        {"additional payment for every personnel kind",
         [](PayrollFixture&, PayrollCard& k) {
             k.PERTUR = 'D';
             k.EKOD = 20;  // 20 % of 4000.00
         },
         [](const PayrollResult& m, const PayrollResult& c) {
             EXPECT_TRUE(m.EKODTUT.isZero());
             // The calculator pays EKOD to kind 'D' as well; the run leaves it at zero.
             EXPECT_EQ(c.EKODTUT, L("800"));
         }},
        {"additional compensation is the card's amount",
         [](PayrollFixture&, PayrollCard& k) { k.EKTAZ = 150; },
         [](const PayrollResult& m, const PayrollResult& c) {
             EXPECT_EQ(m.EKTAZTUT, L("6000"));  // 150 % of 4000.00
             EXPECT_EQ(c.EKTAZTUT, L("150"));
             // The plain card's 3458 plus the 150 of compensation.
             EXPECT_EQ(c.GELTOP, L("3608"));
         }},
        {"additional compensation prorated in a partial month",
         [](PayrollFixture&, PayrollCard& k) {
             k.EKTAZ = 150;
             k.KGUN = 15;
         },
         [](const PayrollResult&, const PayrollResult& c) {
             // 150 ÷ 31 × 15 = 72.5806…, rounded to 72.58.
             EXPECT_EQ(c.EKTAZTUT, L("72,58"));  // 150 / 31 × 15
         }},
        {"no additional compensation for a deputy",
         [](PayrollFixture&, PayrollCard& k) {
             k.EKTAZ = 150;
             k.VEKIL = 'E';
         },
         [](const PayrollResult&, const PayrollResult& c) { EXPECT_TRUE(c.EKTAZTUT.isZero()); }},
        {"service debt: always the card's amount, always deducted",
         [&serviceDebt](PayrollFixture& f, PayrollCard& k) {
             f.settings.HBORKESDUR = 'O';
             f.history.HIZBOR_KAYITLARI = serviceDebt;
             k.HIZBOR = L("50");
             k.HIZBORDUR = true;  // "Peşin Ödeme"
         },
         [](const PayrollResult& m, const PayrollResult& c) {
             EXPECT_EQ(m.HIZBOR, L("80"));  // from the records
             EXPECT_EQ(c.HIZBOR, L("50"));
             // The run does not deduct a debt paid in advance; the calculator does. The debt
             // leaves the income-tax base: 30.00 less of it there is 4.50 more tax.
             EXPECT_EQ(c.KESTOP, m.KESTOP + L("50") + L("4,50"));
         }},
        {"one union dues amount whatever the union's code",
         [](PayrollFixture& f, PayrollCard& k) {
             f.unions = {{.SENKOD = 2, .TUR = 'M', .SENDIKA = "İKİ SEN", .ORN = 1, .HTUR = 'D'}};
             k.SENDIKA = 'E';
             k.SENKOD = 2;
         },
         [](const PayrollResult& m, const PayrollResult& c) {
             EXPECT_EQ(m.SEN2, L("24,50"));
             EXPECT_TRUE(m.SEN1.isZero());
             // The calculator puts every union's dues in SEN1, and the total SENTUT comes out the
             // same.
             EXPECT_EQ(c.SEN1, L("24,50"));
             EXPECT_TRUE(c.SEN2.isZero());
             EXPECT_EQ(c.SENTUT, m.SENTUT);
         }},
        {"the increase counted once, the net pay unchanged",
         [](PayrollFixture&, PayrollCard& k) {
             k.TFA = 1;
             k.GF = 10;  // ARTIS1 10 × 0.5 = 5.00
         },
         [](const PayrollResult& m, const PayrollResult& c) {
             EXPECT_EQ(m.ARTIS1, L("5"));
             EXPECT_EQ(c.ARTIS1, L("5"));
             // Both totals drop by 5.00, so their difference, the net pay, stays the same.
             EXPECT_EQ(c.GELTOP, m.GELTOP - L("5"));
             EXPECT_EQ(c.KESTOP, m.KESTOP - L("5"));
             EXPECT_EQ(c.MAAS, m.MAAS);
         }},
        {"minimum-wage exemption for a part-time person",
         [](PayrollFixture& f, PayrollCard& k) {
             f.settings.ASUCISTISNA = 'E';
             k.KISZAMAN = 'E';
         },
         [](const PayrollResult& m, const PayrollResult& c) {
             EXPECT_TRUE(m.DVMAT1.isZero());
             EXPECT_TRUE(m.GVMAT1.isZero());
             EXPECT_EQ(c.DVMAT1, L("1000"));
             EXPECT_EQ(c.DAMVER1, L("7,59"));
             EXPECT_EQ(c.GVMAT1, L("850"));
             EXPECT_EQ(c.GELVER1, L("127,50"));
             EXPECT_EQ(c.GELVERK, L("164,40"));  // 291.90 − 127.50
             EXPECT_EQ(c.DAMVERK, L("11,01"));   // 18.60 − 7.59
             // The run deducts the full taxes, the calculator the taxes after the exemption.
             EXPECT_EQ(c.KESTOP, m.KESTOP - L("127,50") - L("7,59"));
         }},
        {"no exemption without ASUCISTISNA: the full taxes are deducted",
         [](PayrollFixture& f, PayrollCard& k) {
             f.settings.ASUCISTISNA = 'H';
             k.KISZAMAN = 'E';
         },
         [](const PayrollResult& m, const PayrollResult& c) {
             // Without the setting the calculator has no exemption base and no remaining tax.
             EXPECT_TRUE(c.DVMAT1.isZero());
             EXPECT_TRUE(c.GELVERK.isZero());
             EXPECT_EQ(c.KESTOP, m.KESTOP);
         }},
        {"contract personnel in the brackets unless SOZPERVOR is 1",
         [](PayrollFixture& f, PayrollCard& k) {
             f.history.VERMAT = L("20000");  // the year's base lies in the 20 % bracket
             k.PERTUR = 'S';
         },
         [](const PayrollResult& m, const PayrollResult& c) {
             EXPECT_EQ(m.GELVER, L("291,90"));  // 1946 × 15 %: contract personnel at the first rate
             EXPECT_EQ(c.GELVER, L("389,20"));  // 1946 × 20 %
             // The rate used is reported as 20.
             EXPECT_DOUBLE_EQ(c.GVOR, 20);
         }},
        {"contract personnel at the first rate with SOZPERVOR 1",
         [](PayrollFixture& f, PayrollCard& k) {
             f.history.VERMAT = L("20000");
             f.veror.SOZPERVOR = 1;
             k.PERTUR = 'S';
         },
         [](const PayrollResult& m, const PayrollResult& c) {
             EXPECT_EQ(m.GELVER, L("291,90"));
             EXPECT_EQ(c.GELVER, L("291,90"));
         }},
        {"minimum living allowance at its ceiling",
         [](PayrollFixture& f, PayrollCard& k) {
             f.veror.ASUCR = 1000.03;  // AGIMAT 500.02 (after rounding), share 75.003
             f.veror.AGIUST = 75;
             k.AGI = 'E';
         },
         [](const PayrollResult& m, const PayrollResult& c) {
             EXPECT_EQ(c.AGIMAT, L("500,02"));
             // The share of 75.003 is capped at AGIUST, 75.
             EXPECT_EQ(c.ASGIND, L("75"));
             EXPECT_EQ(m.ASGIND, c.ASGIND);
         }},
    };
    // Each case gets a new Period, so changes to settings, history or unions do not carry over
    // into the next case.
    for (const Case& c : cases) {
        Period f;
        PayrollCard card = civilServant();
        c.setUp(f, card);
        SCOPED_TRACE(c.name);
        // The run and the calculator get the same card, and the check receives their results in
        // the order m, c.
        c.check(f.run(card), f.calculate(card));
    }
}

// The calculator shares the rest of the run's rules: unpaid leave keeps only the health premium.
TEST_F(Calculator, UnpaidLeaveKeepsOnlyTheHealthPremium)
{
    PayrollCard card = civilServant();
    // The unpaid-leave status keeps only the health premium: GECICI is counted in both the income
    // and the deductions, so both totals are 378.
    card.DURUM = kDurumUnpaidLeave;
    const PayrollResult r = calculate(card);
    EXPECT_EQ(r.GECICI, L("378"));
    EXPECT_EQ(r.GELTOP, L("378"));
    EXPECT_EQ(r.KESTOP, L("378"));
    // With nothing else paid, the monthly salary and the net pay are zero.
    EXPECT_TRUE(r.AYTUT.isZero() && r.MAAS.isZero());
}

}  // namespace
}  // namespace bordro::payroll::testing
