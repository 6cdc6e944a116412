/*
 * Tests Currency, a fixed-point amount held as a signed 64-bit count of units of 0.0001 lira, so
 * one lira is 10000 units. Sums, differences and negation are exact. Outside the int64 range they
 * throw CurrencyOverflow, a std::overflow_error, and leave the operand unchanged. Products and
 * quotients, by a long double or by another amount, round to the nearest unit with ties to even.
 * The constructors fromText, fromDouble, fromExtended, fromExtendedUnits and fromLira are checked
 * for rounding, range and refused input.
 */
#include "core/currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

namespace bordro {
namespace {

constexpr std::int64_t kMaxUnits = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinUnits = std::numeric_limits<std::int64_t>::min();

// Builds an amount straight from a unit count, so the int64 limits are reached without going
// through text.
Currency units(std::int64_t count)
{
    return Currency::fromUnits(count);
}

TEST(Currency, SumsAndDifferencesAreExact)
{
    // 0.1 + 0.2 is 0.3 exactly, unlike in binary floating point.
    EXPECT_EQ(Currency::fromText("0,1") + Currency::fromText("0,2"), Currency::fromText("0,3"));
    Currency total;
    for (int i = 0; i < 1000; ++i)
        total += Currency::fromText("0,0001");
    // A thousand additions of 0.0001 give 0.1 exactly. Subtracting 0.1001 then leaves -0.0001, one
    // unit below zero.
    EXPECT_EQ(total, Currency::fromText("0,1"));
    total -= Currency::fromText("0,1001");
    EXPECT_EQ(total.units(), -1);
    // The minimum is one unit further from zero than the maximum, so their sum is -1 and not 0.
    EXPECT_EQ((units(kMinUnits) + units(kMaxUnits)).units(), -1);
}

TEST(Currency, ComparesByValue)
{
    EXPECT_LT(Currency::fromText("-2"), Currency::fromText("-1,9999"));
    EXPECT_GT(Currency::fromText("0,0001"), Currency{});
    EXPECT_EQ(Currency::fromLira(5), Currency::fromText("5,0000"));
    EXPECT_NE(Currency::fromLira(5), Currency::fromText("5,0001"));
}

TEST(Currency, ArithmeticBeyondTheRangeThrows)
{
    EXPECT_THROW(units(kMaxUnits) + units(1), CurrencyOverflow);
    EXPECT_THROW(units(kMinUnits) + units(-1), CurrencyOverflow);
    EXPECT_THROW(units(kMinUnits) - units(1), CurrencyOverflow);
    EXPECT_THROW(units(kMaxUnits) - units(-1), CurrencyOverflow);
    // Zero minus the minimum would be 2^63, one past the largest count, which is also why negating
    // the minimum throws.
    EXPECT_THROW(units(0) - units(kMinUnits), CurrencyOverflow);
    EXPECT_THROW(-units(kMinUnits), CurrencyOverflow);
    // 922337203685478 lira is 9223372036854780000 units, above the largest count
    // 9223372036854775807, while 922337203685477 lira still fits.
    EXPECT_THROW(Currency::fromLira(922337203685478), CurrencyOverflow);
    EXPECT_THROW(Currency::fromLira(-922337203685478), CurrencyOverflow);

    // The limits themselves are reachable.
    EXPECT_EQ((units(kMaxUnits - 1) + units(1)).units(), kMaxUnits);
    EXPECT_EQ((units(kMinUnits + 1) - units(1)).units(), kMinUnits);
    // Negating the maximum fits and gives the minimum plus one.
    EXPECT_EQ((-units(kMaxUnits)).units(), kMinUnits + 1);

    // A failed operation leaves the amount as it was.
    Currency amount = units(kMaxUnits);
    EXPECT_THROW(amount += units(1), CurrencyOverflow);
    EXPECT_EQ(amount.units(), kMaxUnits);
}

TEST(Currency, OverflowIsAStandardOverflowError)
{
    // Because CurrencyOverflow derives from std::overflow_error, callers may catch the standard
    // type instead.
    EXPECT_THROW(units(kMaxUnits) + units(1), std::overflow_error);
}

struct ProductCase {
    std::int64_t units;
    long double factor;
    std::int64_t expected;
};

// Products are rounded to the nearest unit, an exact half to the even unit.
TEST(Currency, ProductsRoundToNearestUnitTiesToEven)
{
    // For example, 15 × 0.5 is the tie 7.5 and goes to 8, while 25 × 0.5 is 12.5 and goes to 12. 7
    // × 0.3 is about 2.1 and rounds plainly to 2; rows like this one are far enough from a tie
    // that the inexact 0.3L does not matter.
    const ProductCase cases[] = {
        {5, 0.5L, 2},     {15, 0.5L, 8},    {25, 0.5L, 12},   {3, 0.5L, 2},
        {-5, 0.5L, -2},   {-15, 0.5L, -8},  {-3, 0.5L, -2},   {7, 0.3L, 2},
        {8, 0.3L, 2},     {9, 0.3L, 3},     {-9, 0.3L, -3},   {1, 0.49L, 0},
        {1, 0.51L, 1},    {10000000, 0.15L, 1500000},         {123456789, 1.0L, 123456789},
        {12345678, -2.0L, -24691356},
    };
    for (const ProductCase& c : cases)
        EXPECT_EQ(units(c.units).mul(c.factor).units(), c.expected) << c.units << " × " << c.factor;
}

TEST(Currency, QuotientsRoundToNearestUnitTiesToEven)
{
    // 10 ÷ 4 and 30 ÷ 4 are the ties 2.5 and 7.5, going to 2 and 8. 20 ÷ 3 is 6.67 and rounds to
    // 7. 1 ÷ -2 is -0.5 and goes to the even 0.
    const ProductCase cases[] = {
        {10, 4.0L, 2},  {30, 4.0L, 8},   {-10, 4.0L, -2}, {-30, 4.0L, -8},
        {10, 3.0L, 3},  {20, 3.0L, 7},   {1, -2.0L, 0},   {3, -2.0L, -2},
        {10000000, 31.0L, 322581},
    };
    for (const ProductCase& c : cases)
        EXPECT_EQ(units(c.units).div(c.factor).units(), c.expected) << c.units << " ÷ " << c.factor;
}

TEST(Currency, ProductsAndQuotientsBeyondTheRangeThrow)
{
    // Multiplying the maximum by 1.0000001 adds about 9.2e11 units. The infinity and NaN factors
    // below are reported with the same overflow error rather than a separate one.
    EXPECT_THROW(units(kMaxUnits).mul(1.0000001L), CurrencyOverflow);
    EXPECT_THROW(units(kMinUnits).mul(-1.0L), CurrencyOverflow);
    EXPECT_THROW(units(kMaxUnits / 2 + 1).mul(2.0L), CurrencyOverflow);
    EXPECT_THROW(units(kMaxUnits).div(0.5L), CurrencyOverflow);
    EXPECT_THROW(units(1).mul(std::numeric_limits<long double>::infinity()), CurrencyOverflow);
    EXPECT_THROW(units(1).mul(std::nan("")), CurrencyOverflow);
    // Amount times amount is divided by 10000. 1e8 lira is 1e12 units, so the product is 1e24 /
    // 1e4 = 1e20 units, far past the roughly 9.22e18 that fits.
    EXPECT_THROW(Currency::fromLira(100000000).mul(Currency::fromLira(100000000)), CurrencyOverflow);

    // Just below 2^63 a half unit rounds up (to even) past the largest count.
    EXPECT_THROW(Currency::fromExtendedUnits(9223372036854775807.5L), CurrencyOverflow);
    // 9223372036854775806.5 is a tie between ...806 and ...807 and goes to the even ...806, one
    // below the maximum. -2^63 is exactly the minimum and is accepted.
    EXPECT_EQ(Currency::fromExtendedUnits(9223372036854775806.5L).units(), kMaxUnits - 1);
    EXPECT_EQ(Currency::fromExtendedUnits(-9223372036854775808.0L).units(), kMinUnits);

    EXPECT_EQ(units(kMinUnits).mul(1.0L).units(), kMinUnits);
    // kMaxUnits / 2 is 4611686018427387903, and twice that is exactly the maximum minus one.
    EXPECT_EQ(units(kMaxUnits / 2).mul(2.0L).units(), kMaxUnits - 1);
}

TEST(Currency, DivisionByZeroThrows)
{
    // Even zero divided by zero gives this dedicated error rather than an overflow. The same holds
    // for a zero amount as divisor and for ratio.
    EXPECT_THROW(units(1).div(0.0L), CurrencyDivisionByZero);
    EXPECT_THROW(units(0).div(0.0L), CurrencyDivisionByZero);
    EXPECT_THROW(units(1).div(Currency{}), CurrencyDivisionByZero);
    EXPECT_THROW(static_cast<void>(units(1).ratio(Currency{})), CurrencyDivisionByZero);
}

TEST(Currency, AmountTimesAndDividedByAmount)
{
    EXPECT_EQ(Currency::fromText("1,5").mul(Currency::fromText("2")), Currency::fromText("3"));
    EXPECT_EQ(Currency::fromText("-1,5").mul(Currency::fromText("2,5")), Currency::fromText("-3,75"));
    // 2.5 units × 1 unit ÷ 10000 is 2.5 units: the tie goes to 2.
    EXPECT_EQ(Currency::fromText("2,5").mul(Currency::fromText("0,0001")).units(), 2);
    EXPECT_EQ(Currency::fromText("3,5").mul(Currency::fromText("0,0001")).units(), 4);

    // 1/3 lira is 3333.33 units and rounds to 3333; 2/3 is 6666.67 and rounds to 6667.
    EXPECT_EQ(Currency::fromText("1").div(Currency::fromText("3")), Currency::fromText("0,3333"));
    EXPECT_EQ(Currency::fromText("2").div(Currency::fromText("3")), Currency::fromText("0,6667"));
    // 1/32 and 3/32 lira are exact binary halves of a unit: 312.5 → 312, 937.5 → 938.
    EXPECT_EQ(units(1).div(units(32)).units(), 312);
    EXPECT_EQ(units(3).div(units(32)).units(), 938);

    // ratio gives a plain number rather than an amount: 150 over 600 lira is 0.25.
    EXPECT_DOUBLE_EQ(static_cast<double>(Currency::fromLira(150).ratio(Currency::fromLira(600))), 0.25);
}

TEST(Currency, FromDoubleRoundsToTheNearestUnit)
{
    struct Case {
        double value;
        std::int64_t expected;
    };
    // A double is read as lira, scaled by 10000 and rounded to the nearest unit. The half-unit
    // boundary is 0.00005, so 0.00004999 gives 0 and 0.00005001 gives 1. 922337203685477 is the
    // largest whole number of lira that fits.
    const Case cases[] = {
        {1234.5678, 12345678},
        {-1234.5678, -12345678},
        {0.1 + 0.2, 3000},  // 0.30000000000000004
        {0.00004999, 0},
        {0.00005001, 1},
        {-0.00005001, -1},
        {0.03125, 312},   // exactly 312.5 units: to even
        {0.09375, 938},   // exactly 937.5 units: to even
        {-0.03125, -312},
        {922337203685477.0, 9223372036854770000},
        {-922337203685477.0, -9223372036854770000},
        {0.0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Currency::fromDouble(c.value).units(), c.expected) << c.value;
}

TEST(Currency, FromDoubleRefusesWhatIsNoAmount)
{
    // 922337203685478 lira is one whole lira past the range. NaN and the infinities are refused
    // with the same CurrencyOverflow.
    const double values[] = {
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        922337203685478.0,
        -922337203685478.0,
        1e300,
    };
    for (const double value : values)
        EXPECT_THROW(Currency::fromDouble(value), CurrencyOverflow) << value;
}

TEST(Currency, DoubleRoundTrip)
{
    const std::int64_t values[] = {0, 1, -1, 12345678, -98765432109, 123456789012345, -4503599627370495};
    for (const std::int64_t value : values)
        EXPECT_EQ(Currency::fromDouble(units(value).toDouble()).units(), value) << value;
    EXPECT_EQ(Currency::fromText("1234,56").toDouble(), 1234.56);
}

TEST(Currency, FromExtendedRoundsLiraValuesTiesToEven)
{
    // A minimum-wage share: 1000.00 × 14 ÷ 100.
    EXPECT_EQ(Currency::fromExtended(1000.0L * 14.0L / 100.0L), Currency::fromLira(140));
    // fromExtended also takes lira, so 0.03125 is 312.5 units and the tie goes to the even 312.
    // 1e16 lira below would be 1e20 units, beyond the range.
    EXPECT_EQ(Currency::fromExtended(0.03125L).units(), 312);
    EXPECT_THROW(Currency::fromExtended(1e16L), CurrencyOverflow);
}

TEST(Currency, FromTextReadsPlainNumbers)
{
    struct Case {
        std::string_view text;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"1234,56", 12345600},
        {"1234.56", 12345600},
        {"-0,5", -5000},
        {"+3", 30000},
        {",50", 5000},
        {"12,", 120000},
        {"0,0001", 1},
        {"-0", 0},
        {"  7 ", 70000},
        {"007,5", 75000},
        {"922337203685477,5807", kMaxUnits},
        {"-922337203685477,5808", kMinUnits},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Currency::fromText(c.text).units(), c.expected) << c.text;
}

TEST(Currency, FromTextRefusesOtherTexts)
{
    // Grouping is refused, so '1.234,56' is an error and not 1234.56. More than four decimals are
    // refused rather than rounded, and exponents, inner spaces and doubled signs are not numbers.
    const std::string_view malformed[] = {"", " ", "-", ",", "1,2,3", "1.234,56", "12a", "1,23456", "1 234", "--1", "1e5"};
    for (const std::string_view text : malformed)
        EXPECT_THROW(Currency::fromText(text), std::invalid_argument) << '"' << text << '"';

    // Well-formed texts outside the int64 range throw CurrencyOverflow instead. The first two are
    // each one unit past a limit.
    const std::string_view tooLarge[] = {"922337203685477,5808", "-922337203685477,5809", "922337203685478",
                                         "99999999999999999999999"};
    for (const std::string_view text : tooLarge)
        EXPECT_THROW(Currency::fromText(text), CurrencyOverflow) << text;
}

}  // namespace
}  // namespace bordro
