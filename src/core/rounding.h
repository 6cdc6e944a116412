// Rounding of amounts to kuruş and to whole lira, and proration by days.
//
// The payroll rules round only where they say so; everywhere else an amount
// keeps its four decimals. The names in capitals are the operations the payroll
// rules call by name and change the amount in place; the lower-case forms
// return the rounded value.
#pragma once

#include "core/currency.h"

namespace bordro {

// Nearest kuruş (0.01), a half kuruş away from zero: 1.0050 → 1.01,
// -1.0050 → -1.01, 1.0049 → 1.00.
Currency roundedToKurus(Currency amount);

// Nearest whole lira, half a lira away from zero: 12.5 → 13, -12.5 → -13,
// 12.4999 → 12. Throws CurrencyOverflow when the nearest lira lies beyond the
// range (only within half a lira of the ends).
Currency roundedToLira(Currency amount);

// Amount ÷ divisor × days, evaluated on the count of units in that order
// (division first) in extended precision, rounded to the nearest unit, ties to
// even. A zero divisor throws CurrencyDivisionByZero, whatever the amount.
Currency prorated(Currency amount, long double days, long double divisor);

void YUVARLA(Currency& amount);   // to whole lira
void YUVARLA1(Currency& amount);  // to kuruş
void YUVARLA2(Currency& amount);  // to whole lira; an amount of 0 is left untouched

// Day proration of a monthly amount: amount ÷ 31 × days, 31 for every month
// whatever its length. An amount of 0 is left untouched.
void GUNHES(Currency& amount, long double days);

// The form of the difference payrolls, whose divisor and day count are the two
// day fields of the window (by default 30 and 14). No amount is skipped, so a
// zero divisor is an error even for an amount of 0.
void GUNHES(Currency& amount, long double days, long double divisor);

}  // namespace bordro
