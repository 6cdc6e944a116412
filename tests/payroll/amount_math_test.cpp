#include "payroll/amount_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace bordro::payroll {
namespace {

// The inline rounding of the computation must give what the money type's own rounding gives.
TEST(AmountMath, RoundsLikeTheMoneyType)
{
    const long double cases[] = {
        0.0L, 0.5L, 1.5L, 2.5L, -0.5L, -1.5L, -2.5L, 0.4999999L, 0.5000001L, -0.4999999L, -0.5000001L,
        12345.5L, 12346.5L, -12345.5L, -12346.5L, 1e15L + 0.5L, -1e15L - 0.5L, 4.6e18L, -4.6e18L,
        4611686018427387903.5L, 9.2e18L, -9.2e18L,
    };
    for (const long double units : cases)
        EXPECT_EQ(amountOfUnits(units), Currency::fromExtendedUnits(units)) << static_cast<double>(units);

    std::mt19937_64 random(20240115);
    std::uniform_real_distribution<double> magnitude(-30.0, 62.0);
    std::uniform_int_distribution<int> half(0, 3);
    for (int i = 0; i < 200000; ++i) {
        long double units = std::pow(2.0L, static_cast<long double>(magnitude(random)));
        if (half(random) == 0)
            units = std::floor(units) + 0.5L;  // exact ties
        if (i % 2 == 1)
            units = -units;
        ASSERT_EQ(amountOfUnits(units), Currency::fromExtendedUnits(units)) << static_cast<double>(units);
    }
}

TEST(AmountMath, OutOfRangeAndNotANumberThrow)
{
    EXPECT_THROW(amountOfUnits(1e19L), CurrencyOverflow);
    EXPECT_THROW(amountOfUnits(-1e19L), CurrencyOverflow);
    EXPECT_THROW(amountOfUnits(std::nanl("")), CurrencyOverflow);
    EXPECT_THROW(amountOfUnits(INFINITY), CurrencyOverflow);
}

TEST(AmountMath, ProductsRoundOnceOnTheCountOfUnits)
{
    // 1000.0001 × 0.5 = 500.00005: a tie at the fifth decimal goes to the even unit.
    EXPECT_EQ(times(Currency::fromText("1000,0001"), 0.5L), Currency::fromText("500"));
    EXPECT_EQ(times(Currency::fromText("1000,0003"), 0.5L), Currency::fromText("500,0002"));
    EXPECT_EQ(amountOfLira(1500.0L * 0.907796L), Currency::fromText("1361,694"));
}

}  // namespace
}  // namespace bordro::payroll
