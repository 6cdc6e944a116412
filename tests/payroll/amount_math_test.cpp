/*
 * Checks that the inline amount arithmetic of the payroll code (amountOfUnits, times,
 * amountOfLira, total, minus and the fast:: rounding and proration) gives the same amounts as the
 * Currency type and the shared operations, and throws CurrencyOverflow in the same cases.
 * Hand-picked edge values are paired with large samples from fixed-seed generators, so every run
 * checks the same numbers. The shared and inline versions are compared through outcome(), which
 * turns a throw into an empty optional, so that "both throw" counts as agreement.
 */
#include "payroll/amount_math.h"

#include "core/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>
#include <random>

namespace bordro::payroll {
namespace {

// The inline rounding of the computation must give what the money type's own rounding gives.
TEST(AmountMath, RoundsLikeTheMoneyType)
{
    // Ties at .5 of both signs, values just off a tie, and magnitudes near the int64 limits of
    // about ±9.22e18, where the range check and the rounding meet.
    const long double cases[] = {
        0.0L, 0.5L, 1.5L, 2.5L, -0.5L, -1.5L, -2.5L, 0.4999999L, 0.5000001L, -0.4999999L, -0.5000001L,
        12345.5L, 12346.5L, -12345.5L, -12346.5L, 1e15L + 0.5L, -1e15L - 0.5L, 4.6e18L, -4.6e18L,
        4611686018427387903.5L, 9.2e18L, -9.2e18L,
    };
    for (const long double units : cases)
        EXPECT_EQ(amountOfUnits(units), Currency::fromExtendedUnits(units)) << static_cast<double>(units);

    // A fixed seed makes the run repeatable; exponents from -30 to 62 give magnitudes from about
    // 1e-9 up to 2^62, about 4.6e18, which is still inside int64.
    std::mt19937_64 random(20240115);
    std::uniform_real_distribution<double> magnitude(-30.0, 62.0);
    std::uniform_int_distribution<int> half(0, 3);
    for (int i = 0; i < 200000; ++i) {
        long double units = std::pow(2.0L, static_cast<long double>(magnitude(random)));
        // About one sample in four is moved onto an exact tie to test the rounding to even.
        if (half(random) == 0)
            units = std::floor(units) + 0.5L;  // exact ties
        if (i % 2 == 1)
            units = -units;
        // ASSERT stops at the first disagreement instead of reporting up to 200000 failures.
        ASSERT_EQ(amountOfUnits(units), Currency::fromExtendedUnits(units)) << static_cast<double>(units);
    }
}

TEST(AmountMath, OutOfRangeAndNotANumberThrow)
{
    // 1e19 is past the int64 maximum of about 9.22e18.
    EXPECT_THROW(amountOfUnits(1e19L), CurrencyOverflow);
    EXPECT_THROW(amountOfUnits(-1e19L), CurrencyOverflow);
    EXPECT_THROW(amountOfUnits(std::nanl("")), CurrencyOverflow);
    EXPECT_THROW(amountOfUnits(INFINITY), CurrencyOverflow);
}

TEST(AmountMath, ProductsRoundOnceOnTheCountOfUnits)
{
    // 1000.0001 × 0.5 = 500.00005: a tie at the fifth decimal goes to the even unit.
    EXPECT_EQ(times(Currency::fromText("1000,0001"), 0.5L), Currency::fromText("500"));
    // 1000.0003 × 0.5 is 5000001.5 units, a tie that rounds to the even 5000002, that is 500.0002.
    EXPECT_EQ(times(Currency::fromText("1000,0003"), 0.5L), Currency::fromText("500,0002"));
    // 1500 × 0.907796 = 1361.694 exactly, with no rounding.
    EXPECT_EQ(amountOfLira(1500.0L * 0.907796L), Currency::fromText("1361,694"));
}

// A spread of amounts: small, typical, every remainder around the half kuruş and half lira, and
// the ends of the range.
std::vector<std::int64_t> sampleUnits()
{
    // Amounts are in units of 0.0001, so 50 is half a kuruş and 5000 half a lira.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::vector<std::int64_t> units = {0, 1, -1, 49, 50, 51, -49, -50, -51, 4999, 5000, 5001, -4999, -5000, -5001,
                                       kMax, kMax - 1, kMax - 49, kMax - 50, kMax - 51, kMax - 4999, kMax - 5000,
                                       kMax - 5001, kMin, kMin + 1, kMin + 49, kMin + 50, kMin + 51, kMin + 4999,
                                       kMin + 5000, kMin + 5001};
    // All 60001 values from -30000 to 30000.
    for (std::int64_t u = -30000; u <= 30000; ++u)
        units.push_back(u);
    std::mt19937_64 random(7);
    for (int i = 0; i < 200000; ++i) {
        const std::int64_t u = static_cast<std::int64_t>(random());
        units.push_back(u);
        // A right shift of 0 to 61 bits spreads the random values over every magnitude.
        units.push_back(u >> (random() % 62));
    }
    return units;
}

// The rounding of the shared operations, or the exception it throws.
template <typename Round>
std::optional<Currency> outcome(Round round, Currency amount)
{
    // amount is a copy, so round changes only this copy; its result is returned, or nullopt if it
    // threw CurrencyOverflow.
    try {
        round(amount);
        return amount;
    } catch (const CurrencyOverflow&) {
        return std::nullopt;
    }
}

TEST(AmountMath, InlineRoundingAgreesWithTheSharedOperations)
{
    // For every sample, the fast and shared versions must match on YUVARLA1, YUVARLA2,
    // roundedToKurus and GUNHES with 0, 1, 15, 30 and 31 days.
    for (const std::int64_t u : sampleUnits()) {
        const Currency amount = Currency::fromUnits(u);
        ASSERT_EQ(outcome([](Currency& a) { fast::YUVARLA1(a); }, amount),
                  outcome([](Currency& a) { YUVARLA1(a); }, amount)) << u;
        ASSERT_EQ(outcome([](Currency& a) { fast::YUVARLA2(a); }, amount),
                  outcome([](Currency& a) { YUVARLA2(a); }, amount)) << u;
        ASSERT_EQ(outcome([](Currency& a) { a = fast::roundedToKurus(a); }, amount),
                  outcome([](Currency& a) { a = roundedToKurus(a); }, amount)) << u;
        for (const long double days : {0.0L, 1.0L, 15.0L, 30.0L, 31.0L})
            ASSERT_EQ(outcome([days](Currency& a) { fast::GUNHES(a, days); }, amount),
                      outcome([days](Currency& a) { GUNHES(a, days); }, amount)) << u << " × " << static_cast<double>(days);
    }
}

TEST(AmountMath, ProrationByThirtyOneDays)
{
    const struct {
        const char* amount;
        long double days;
        const char* prorated;
    } cases[] = {
        {"1000", 15, "483,8710"},  // 1000 ÷ 31 × 15 = 483.870967…
        {"3100", 15, "1500"},
        {"3100", 31, "3100"},
        {"0", 15, "0"},
    };
    // The case 3100 over 31 days is exact: 100 per day, so 15 days give 1500.
    for (const auto& c : cases) {
        Currency amount = Currency::fromText(c.amount);
        fast::GUNHES(amount, c.days);
        EXPECT_EQ(amount, Currency::fromText(c.prorated)) << c.amount;
    }
}

TEST(AmountMath, SumsThrowWhereTheMoneyTypeThrows)
{
    const Currency largest = Currency::fromUnits(std::numeric_limits<std::int64_t>::max());
    const Currency smallest = Currency::fromUnits(std::numeric_limits<std::int64_t>::min());
    const Currency one = Currency::fromUnits(1);
    EXPECT_THROW(total(largest, one), CurrencyOverflow);
    EXPECT_THROW(total(one, largest, one, -one), CurrencyOverflow);  // a partial sum leaves the range
    EXPECT_THROW(minus(smallest, one), CurrencyOverflow);
    EXPECT_THROW(minus(one, smallest), CurrencyOverflow);
    // One step down and one step up keep each partial sum within range.
    EXPECT_EQ(total(largest, -one, one), largest);
    EXPECT_EQ(minus(largest, largest), Currency());
    EXPECT_EQ(total(Currency::fromText("1,5"), Currency::fromText("2,25"), Currency::fromText("-0,0001")),
              Currency::fromText("3,7499"));
}

}  // namespace
}  // namespace bordro::payroll
