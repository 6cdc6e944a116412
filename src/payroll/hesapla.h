// One person's monthly payroll: `HESAPLA` and the operations it is made of.
//
// `HESAPLA` is a pure function of the payroll card, the rate context of the period and what the
// person's earlier stored payrolls contribute. Every call starts from a clean state: no value of a
// person computed before can reach the next one. It allocates nothing, so a run can call it for
// every person of a unit as often as the window needs the values.
//
// Amounts follow the arithmetic of the money type (four decimals; a product or quotient is rounded
// to the nearest 0.0001, ties to even) and are rounded to kuruş or lira only at the steps that say
// so. The only exception the computation raises is CurrencyOverflow, for amounts beyond about
// ±922 trillion lira.
#pragma once

#include "core/currency.h"
#include "payroll/card.h"
#include "payroll/history.h"
#include "payroll/rates.h"
#include "payroll/result.h"

#include <array>

namespace bordro::payroll {

// Computes the person's month into `result` (every field is overwritten).
void HESAPLA(const PayrollCard& card, const RateContext& rates, const PayrollHistory& history,
             PayrollResult& result);
PayrollResult HESAPLA(const PayrollCard& card, const RateContext& rates, const PayrollHistory& history);

// The rules a computation follows: the monthly run's, or those of the payroll calculator of the
// personnel windows, which shows a card's month without storing it and differs from the run in
// these points:
//   - no meal allowance: no YEMEK, no meal excess in the contribution bases, nothing in the gross
//     total or the tax bases;
//   - no monthly salary AYTUT for personnel of kind 'D' (so none in the guarantee, union or tax
//     bases either), and the additional payment EKODTUT for every personnel kind;
//   - the additional compensation EKTAZTUT is the card's EKTAZ as an amount (0 for a deputy,
//     prorated in a partial month), not a percentage of EYMM;
//   - the service debt is always the card's HIZBOR and always deducted (no debt records, no
//     advance payment);
//   - one union dues amount in SEN1, whatever the union's code;
//   - the increase ARTIS1 is counted once in the gross total and once in the deductions (the run
//     counts it twice on both sides), so that it leaves the net pay unchanged as in the run;
//   - the minimum-wage exemption applies whenever ASUCISTISNA is 'E', to part-time persons too;
//   - the income tax follows GELIRVERGISI1 as the exemption's tax does (contract personnel at the
//     first rate only when SOZPERVOR is 1);
//   - the minimum living allowance's share AGIMAT × OR1 is rounded to kuruş before it is compared
//     with the ceiling AGIUST.
enum class PayrollRules { monthly, calculator };

void HESAPLA(const PayrollCard& card, const RateContext& rates, const PayrollHistory& history, PayrollRules rules,
             PayrollResult& result);
// The calculator's computation of a card (PayrollRules::calculator).
PayrollResult calculateCard(const PayrollCard& card, const RateContext& rates, const PayrollHistory& history);

// --- The operations HESAPLA is made of, for the payroll view and the tests. ---

// Rate of the pension compensation for an additional indicator: the highest of the seven tiers
// (below 2200, from 2200, 3600, 4800, 6400, 7600, 8400) the indicator reaches.
double pensionCompensationRate(int additionalIndicator, const RateContext& rates);

// `KAZDEGERAL`: the ten extra earnings of the card, each rounded to kuruş. `kind1Amount` is what
// a person entitled to fixed kind 1 receives (the fixed amount, or its gross when it is net).
std::array<Currency, 10> KAZDEGERAL(const PayrollCard& card, const RateContext& rates, Currency kind1Amount);

// `KAZHESAPLA`: the gross of kind 1's net fixed amount, by the estimated income-tax base of the
// year and by whether kind 1 is in the pension base. The ratios and the threshold of 14,800.00
// are constants of the system, not rates of the period.
Currency KAZHESAPLA(Currency netAmount, Currency estimatedYearBase, bool inPensionBase);

// Sums of the extra earnings by the kinds' flags.
Currency GVMATRAHHESAPLA(const std::array<Currency, 10>& earnings, Currency meal, const RateContext& rates);
Currency DVMATRAHHESAPLA(const std::array<Currency, 10>& earnings, Currency meal, const RateContext& rates);
Currency EKMATHESAPLA(const std::array<Currency, 10>& earnings, const RateContext& rates);

// The deduction of the month from the person's garnishment or service-debt records: the running
// records' instalments; in the balance mode no more than their total less what was deducted
// before, and never below 0.
Currency debtDeduction(std::span<const DebtRecord> records, bool balanceMode, Currency alreadyDeducted);

// Income tax of a month's base with the year's cumulative brackets.
struct IncomeTax {
    Currency tax;      // before rounding to kuruş
    Currency TOPMAT;   // the year's base including this month (0 when KAZVEROR is 1)
    double rate = 0;   // the rate of the bracket reached, a fraction
};

// `GELIRVERGISI`: `base` is this month's income-tax base, `earlierBases` the year's bases stored
// before (without this run's own row). Contract personnel pay the first rate.
IncomeTax GELIRVERGISI(Currency base, Currency earlierBases, char PERTUR, const RateContext& rates);

// `GELIRVERGISI1`: the same on the minimum wage's base (the exempt part of the tax); contract
// personnel pay the first rate only when SOZPERVOR is 1.
IncomeTax GELIRVERGISI1(Currency base, Currency earlierBases, char PERTUR, const RateContext& rates);

}  // namespace bordro::payroll
