// Amounts as text under Turkish conventions: decimal comma, thousands dot.
//
// Every form rounds the four-decimal amount to the decimals it shows, a half
// away from zero (1,005 shows as 1,01 and -1,005 as -1,01), as the display of
// the payroll always has. A value that rounds to zero shows without a sign.
#pragma once

#include "core/currency.h"

#include <string>

namespace bordro {

// The pattern "#,0.00" of printed sheets and grids: "1.234,56", "0,00", "-0,50".
std::string formatAmount(Currency amount);

// The pattern "0.00" with the given number of decimals (0 to 4), no thousands
// separator: formatFixed(1234.5) is "1234,50", with 0 decimals "1235". The
// decimal separator can be changed for files that want a point.
std::string formatFixed(Currency amount, int decimals = 2, char decimalSeparator = ',');

// The pattern "0.##" of the transfer files: at most two decimals, trailing zero
// decimals dropped: 1234,50 → "1234,5", 1234,00 → "1234".
std::string formatTrimmed(Currency amount, char decimalSeparator = ',');

}  // namespace bordro
