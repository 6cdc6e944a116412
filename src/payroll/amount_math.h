// Arithmetic of the computation on amounts: a product or quotient is evaluated in extended
// precision on the amount's count of units and assigned back by rounding to the nearest unit of
// 0.0001, ties to even, exactly as Currency::fromExtendedUnits does.
//
// The computation assigns several dozen such values per person, so the rounding here is an
// inline form of the same rule that avoids the library calls of the general one; values outside
// the fast range (and NaN) go through Currency::fromExtendedUnits, which range-checks and throws.
// A test compares the two on a large set of values, ties included.
#pragma once

#include "core/currency.h"

#include <cstdint>

namespace bordro::payroll {

// The count of units of an amount, as an extended-precision number.
inline long double unitsOf(Currency amount)
{
    return static_cast<long double>(amount.units());
}

// Nearest unit, ties to even; the same result as Currency::fromExtendedUnits for every value.
inline Currency amountOfUnits(long double units)
{
    // 2^62: within it the count converts to int64 exactly and the fraction below is exact.
    constexpr long double kFastLimit = 4611686018427387904.0L;
    if (!(units > -kFastLimit && units < kFastLimit))
        return Currency::fromExtendedUnits(units);
    std::int64_t whole = static_cast<std::int64_t>(units);  // toward zero
    const long double fraction = units - static_cast<long double>(whole);
    if (fraction > 0.5L || (fraction == 0.5L && (whole & 1) != 0))
        ++whole;
    else if (fraction < -0.5L || (fraction == -0.5L && (whole & 1) != 0))
        --whole;
    return Currency::fromUnits(whole);
}

// A value in lira computed from rates and counts (for example an indicator × KATSAYI).
inline Currency amountOfLira(long double lira)
{
    return amountOfUnits(lira * static_cast<long double>(Currency::unitsPerLira));
}

// amount × factor, one rounding.
inline Currency times(Currency amount, long double factor)
{
    return amountOfUnits(unitsOf(amount) * factor);
}

}  // namespace bordro::payroll
