// Arithmetic of the computation on amounts, written inline for the per-person path.
//
// Every function here gives exactly the result of the money type and of the shared rounding
// operations (core/currency.h, core/rounding.h), including when they throw; only the library
// calls, the 64-bit divisions by a run-time step and the repeated range checks are gone. The
// computation forms a hundred or more sums and several dozen products and roundings per person,
// and these forms are what lets it compute a million persons a second. Tests compare each of them
// with the shared operation on a large set of values, ties and range ends included.
#pragma once

#include "core/currency.h"

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>

namespace bordro::payroll {

// Throws CurrencyOverflow with the money type's message.
[[noreturn]] void throwAmountOverflow();

// The count of units of an amount, as an extended-precision number.
inline long double unitsOf(Currency amount)
{
    return static_cast<long double>(amount.units());
}

// A count of units computed in extended precision, assigned to an amount: nearest unit, ties to
// even (Currency::fromExtendedUnits).
inline Currency amountOfUnits(long double units)
{
#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
    // The x87 extended format: a 64-bit significand with an explicit integer bit, then the sign
    // and a 15-bit exponent biased by 16383. The value is significand × 2^(exponent − 63); the
    // whole part and the fraction are read off the significand with shifts, so the rounding does
    // not depend on the floating-point control word (and needs no switch of it).
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &units, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&units) + 8, sizeof signAndExponent);
    const int exponent = (signAndExponent & 0x7FFF) - 16383;
    if (exponent >= 62)  // 2^62 and beyond, infinities and NaN: the range-checked general path
        return Currency::fromExtendedUnits(units);
    if (exponent < -1)  // below one half (zero and denormals included)
        return Currency();
    const int shift = 63 - exponent;  // 2..64
    std::uint64_t whole = shift == 64 ? 0 : significand >> shift;
    const std::uint64_t fraction = shift == 64 ? significand : significand & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (fraction > half || (fraction == half && (whole & 1) != 0))
        ++whole;
    const auto magnitude = static_cast<std::int64_t>(whole);
    return Currency::fromUnits((signAndExponent & 0x8000) != 0 ? -magnitude : magnitude);
#else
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
#endif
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

// Sums and differences, exact, throwing when a partial result leaves the range.
inline Currency minus(Currency a, Currency b)
{
    std::int64_t units = 0;
    if (__builtin_sub_overflow(a.units(), b.units(), &units))
        throwAmountOverflow();
    return Currency::fromUnits(units);
}

template <typename... Amounts>
inline Currency total(Currency first, Amounts... rest)
{
    std::int64_t units = first.units();
    bool overflow = false;
    ((overflow |= __builtin_add_overflow(units, rest.units(), &units)), ...);
    if (overflow)
        throwAmountOverflow();
    return Currency::fromUnits(units);
}

// The shared rounding operations of core/rounding.h with the same results, called as
// fast::YUVARLA1 and so on.
namespace fast {

// Nearest multiple of Step units, a half step away from zero (roundedToKurus, roundedToLira):
// one division by a constant on the magnitude. Within half a step of the ends of the range the
// general form decides, throwing where the rounded value no longer fits.
template <std::int64_t Step>
inline Currency roundedToStep(Currency amount)
{
    constexpr std::int64_t kHalf = Step / 2;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const std::int64_t units = amount.units();
    if (units >= 0 && units <= kMax - kHalf) {
        const auto magnitude = static_cast<std::uint64_t>(units);
        return Currency::fromUnits(static_cast<std::int64_t>((magnitude + kHalf) / Step * Step));
    }
    if (units < 0 && units >= kMin + kHalf) {
        const auto magnitude = static_cast<std::uint64_t>(-units);
        return Currency::fromUnits(-static_cast<std::int64_t>((magnitude + kHalf) / Step * Step));
    }
    std::int64_t quotient = units / Step;
    const std::int64_t remainder = units % Step;
    if (remainder >= kHalf)
        ++quotient;
    else if (remainder <= -kHalf)
        --quotient;
    std::int64_t result = 0;
    if (__builtin_mul_overflow(quotient, Step, &result))
        throwAmountOverflow();
    return Currency::fromUnits(result);
}

inline Currency roundedToKurus(Currency amount)
{
    return roundedToStep<Currency::unitsPerKurus>(amount);
}

// To kuruş; 0 is left untouched.
inline void YUVARLA1(Currency& amount)
{
    if (!amount.isZero())
        amount = roundedToStep<Currency::unitsPerKurus>(amount);
}

// To whole lira; 0 is left untouched.
inline void YUVARLA2(Currency& amount)
{
    if (!amount.isZero())
        amount = roundedToStep<Currency::unitsPerLira>(amount);
}

// amount ÷ 31 × days, division first; 0 is left untouched.
inline void GUNHES(Currency& amount, long double days)
{
    if (!amount.isZero())
        amount = amountOfUnits(unitsOf(amount) / 31.0L * days);
}

}  // namespace fast

}  // namespace bordro::payroll
