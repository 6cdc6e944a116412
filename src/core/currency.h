// The money type of the payroll: a signed 64-bit count of 0.0001 lira.
//
// Sums and differences are exact. Products and quotients with a rate, a count
// or another amount are computed in extended precision on the count of units
// and rounded back to the nearest unit, ties to even. An amount never wraps:
// every operation that leaves the 64-bit range throws CurrencyOverflow.
//
// There is deliberately no implicit conversion from or to floating point.
// Doubles enter only through fromDouble (database values) and fromExtended
// (a value computed from rates), and leave only through toDouble.
#pragma once

#include <compare>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace bordro {

static_assert(std::numeric_limits<long double>::digits >= 64,
              "amount arithmetic needs a long double with at least a 64-bit mantissa");

// An amount operation whose result does not fit the 64-bit count of units,
// or whose result is not a number at all (NaN or infinity).
class CurrencyOverflow : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

// Division of an amount by zero (a zero rate, count or amount).
class CurrencyDivisionByZero : public std::domain_error {
public:
    using std::domain_error::domain_error;
};

class Currency {
public:
    static constexpr std::int64_t unitsPerLira = 10000;
    static constexpr std::int64_t unitsPerKurus = 100;

    constexpr Currency() noexcept = default;

    static constexpr Currency fromUnits(std::int64_t units) noexcept { return Currency(units); }

    // Whole lira; throws CurrencyOverflow beyond the range.
    static Currency fromLira(std::int64_t lira);

    // A value read from the database: the nearest 0.0001, an exact half unit
    // going to the even unit (the rule of every other conversion of this type).
    // NaN, infinities and values outside the range throw CurrencyOverflow.
    static Currency fromDouble(double lira);

    // A lira value computed in extended precision from rates (for example
    // minimum wage × rate ÷ 100), assigned to an amount: nearest unit, ties to even.
    static Currency fromExtended(long double lira);

    // A count of units computed in extended precision, rounded to the nearest
    // unit, ties to even, range checked. Every product, quotient and conversion
    // of this type ends here.
    static Currency fromExtendedUnits(long double units);

    // A plain decimal number: optional sign, digits, at most one decimal
    // separator ('.' or ',') and at most four decimals ("1234,56", "-0.5",
    // ",50"). Thousands separators are not accepted; surrounding spaces are
    // ignored. Throws std::invalid_argument for anything else and
    // CurrencyOverflow for a number beyond the range.
    static Currency fromText(std::string_view text);

    constexpr std::int64_t units() const noexcept { return units_; }
    constexpr bool isZero() const noexcept { return units_ == 0; }
    constexpr bool isNegative() const noexcept { return units_ < 0; }

    // The nearest double, for writing to the database.
    double toDouble() const noexcept;

    Currency operator-() const;
    Currency& operator+=(Currency other);
    Currency& operator-=(Currency other);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }

    friend constexpr bool operator==(const Currency&, const Currency&) noexcept = default;
    friend constexpr std::strong_ordering operator<=>(const Currency&, const Currency&) noexcept = default;

    // amount × factor and amount ÷ divisor, where the factor or divisor is a
    // rate or a count.
    Currency mul(long double factor) const;
    Currency div(long double divisor) const;

    // amount × amount (units a × units b ÷ 10000) and amount ÷ amount taken as
    // an amount (units a ÷ units b × 10000).
    Currency mul(Currency other) const;
    Currency div(Currency other) const;

    // amount ÷ amount as a plain number (for example a share of a total).
    long double ratio(Currency other) const;

private:
    constexpr explicit Currency(std::int64_t units) noexcept : units_(units) {}

    std::int64_t units_ = 0;
};

}  // namespace bordro
