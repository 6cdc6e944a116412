// A small period with round rates, so that every expected figure of the tests can be worked out by
// hand, and a plain civil servant's card on it.
//
// The period: KATSAYI 0.5, EYMG 8000 (EYMM 4000), base salary TAK 1.5 × TAG 1000 = 1500,
// KAK 20, Yod 0.1; pension fund 16 % employee, 20 % employer; premiums MYOI 11, MYOP 9, GSSI 7.5,
// GSSP 5 %; pension compensation tiers 20, 40, 60, 80, 100, 120, 140 %; brackets 10,000 /
// 30,000 / 80,000 / 200,000 at 15, 20, 27, 35 %; stamp tax 7.59 per thousand; minimum wage 1000.00
// (tax base 850.00 after 14 % + 1 %); living allowance shares single 50, married 50 + spouse 10,
// children 7.5, 7.5, 10, 5, 5, 5 %, ceiling 400.00.
//
// The card: indicator 1500 (AYTUT 750.00), pension indicator 1500, 10 years (KIDAY 100.00),
// 1000 side-payment points (YANOD 100.00), single, pension fund, civil servant, paid.
// Its month: pension compensation 8000 × 0.5 × 20 % = 800.00; EKMAT 750 + 1500 + 100 + 800 =
// 3150.00; EMKESD 630.00, EMKESM 504.00, GECICI 378.00; GELTOP 2450 + 630 + 378 = 3458.00;
// DVMAT 2450.00, DAMVER 18.5955 → 18.60; GVMAT 2450 − 504 = 1946.00, GELVER 291.90;
// KESTOP 291.90 + 18.60 + 504 + 630 + 378 = 1822.50; MAAS 1635.50.
#pragma once

#include "payroll/hesapla.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>
#include <vector>

namespace bordro {

inline void PrintTo(const Currency& amount, std::ostream* out)
{
    const std::int64_t units = amount.units();
    const std::int64_t magnitude = units < 0 ? -units : units;
    *out << (units < 0 ? "-" : "") << magnitude / 10000 << ',';
    const std::int64_t fraction = magnitude % 10000;
    *out << fraction / 1000 << fraction / 100 % 10 << fraction / 10 % 10 << fraction % 10;
}

namespace payroll::testing {

inline Currency L(std::string_view text)
{
    return Currency::fromText(text);
}

// The brackets the tests of the special and difference payrolls work with: income tax 15 % up to
// 100,000, 20 % up to 200,000, 27 % up to 500,000, 35 % above; stamp tax 7.59 per thousand.
inline VerorRow bracketsOfTheExamples()
{
    VerorRow v;
    v.UST1 = 100000;
    v.UST2 = 200000;
    v.UST3 = 500000;
    v.OR1 = 15;
    v.OR2 = 20;
    v.OR3 = 27;
    v.OR4 = 35;
    v.DVER = 7.59;
    return v;
}

struct PayrollFixture : ::testing::Test {
    MemkanorRow memkanor{
        .KATSAYI = 0.5, .YOD = 0.1, .KAK = 20, .TAK = 1.5, .TAG = 1000, .EYMG = 8000,
        .EMKESM = 16, .EMKESD = 20, .SAKDER1 = 1000, .SAKDER2 = 600, .SAKDER3 = 300, .INDIRIM = 0,
        .AYRDP = 1500, .CYRDP1 = 500, .CYRDP2 = 250, .RPOR = 25, .KEF = 2,
        .EGOSK = 20, .EGOSB = 40, .EGOSEB = 60, .EGOS4 = 80, .EGOS5 = 100, .EGOS6 = 120, .EGOS7 = 140,
        .MYOI = 11, .MYOP = 9, .GSSI = 7.5, .GSSP = 5, .YEMEK = 40,
    };
    VerorRow veror{
        .UST1 = 10000, .UST2 = 30000, .UST3 = 80000, .UST4 = 200000,
        .OR1 = 15, .OR2 = 20, .OR3 = 27, .OR4 = 35, .DVER = 7.59, .ASUCR = 1000,
        .BEKOR = 50, .EV1OR = 50, .EV2OR = 10,
        .COC1OR = 7.5, .COC2OR = 7.5, .COC3OR = 10, .COC4OR = 5, .COC5OR = 5, .COC6OR = 5,
        .AGIUST = 400, .KAZVEROR = 0, .SOZPERVOR = 0,
    };
    IsckanorRow isckanor{.SHI = 14, .ISSIZI = 1};
    std::vector<EarningsKindRow> kinds;
    std::vector<DeductionKindRow> deductionKinds;
    std::vector<UnionRow> unions;
    InstitutionSettings settings{.KEF = '1', .SEN = '1', .MKESDUR = 'A', .HBORKESDUR = 'A', .ASUCISTISNA = 'H'};
    PayrollHistory history;

    RateContext rates() const
    {
        return ORANLAR(memkanor, veror, isckanor, kinds, deductionKinds, unions, settings);
    }

    static PayrollCard civilServant()
    {
        PayrollCard card;
        card.PKAYNO = 7;
        card.BKOD = 3;
        card.GOS = 1500;
        card.MGOS = 1500;
        card.KIDEM = 10;
        card.YOP = 1000;
        card.MHAL = '2';
        card.GSSTUR = 'E';
        card.PERTUR = 'M';
        card.DURUM = 'E';
        card.KAZS.fill('H');
        return card;
    }

    PayrollResult run(const PayrollCard& card) const
    {
        return HESAPLA(card, rates(), history);
    }
};

}  // namespace payroll::testing
}  // namespace bordro
