/*
 * Tests the rounding and day-proration helpers on Currency, which holds whole units of 0.0001
 * lira. The in-place forms (YUVARLA, YUVARLA1, YUVARLA2, GUNHES) must agree with the
 * value-returning forms. Kuruş and lira rounding send halves away from zero. Proration multiplies
 * by days and divides by 31 or a given divisor, and throws CurrencyOverflow or
 * CurrencyDivisionByZero instead of wrapping.
 */
#include "core/rounding.h"

#include <gtest/gtest.h>

#include <limits>
#include <string_view>

namespace bordro {
namespace {

// Amounts are written as comma-decimal text: "0,0050" is 50 units.
Currency amount(std::string_view text)
{
    return Currency::fromText(text);
}

struct RoundingCase {
    std::string_view before;
    std::string_view after;
};

TEST(Rounding, KurusHalvesGoAwayFromZero)
{
    // 0,0050 lira is exactly half a kuruş and goes to 0,01. 0,0049 falls short and drops to zero,
    // with no negative zero.
    const RoundingCase cases[] = {
        {"0,0050", "0,01"},   {"-0,0050", "-0,01"}, {"2,3449", "2,34"},   {"2,3450", "2,35"},
        {"1,0050", "1,01"},   {"-1,0050", "-1,01"}, {"1,0049", "1,00"},   {"-1,0049", "-1,00"},
        {"0,0049", "0"},      {"-0,0049", "0"},     {"0,0150", "0,02"},   {"0,0250", "0,03"},
        {"1234,5678", "1234,57"}, {"-1234,5678", "-1234,57"}, {"7,10", "7,10"}, {"0", "0"},
    };
    for (const RoundingCase& c : cases) {
        Currency value = amount(c.before);
        // The in-place form modifies its argument; its result is compared with the returning form
        // on the next line.
        YUVARLA1(value);
        EXPECT_EQ(value, amount(c.after)) << c.before;
        EXPECT_EQ(roundedToKurus(amount(c.before)), amount(c.after)) << c.before;
    }
}

TEST(Rounding, LiraHalvesGoAwayFromZero)
{
    // Rounding to whole lira: 12,5 goes to 13 and 12,4999 to 12, and 999,9999 carries into 1000.
    const RoundingCase cases[] = {
        {"0,5", "1"},       {"-0,5", "-1"},     {"12,5", "13"},  {"-12,5", "-13"}, {"12,4999", "12"},
        {"-12,4999", "-12"}, {"0,4999", "0"},   {"-0,4999", "0"}, {"13,5", "14"},  {"2,5", "3"},
        {"999,9999", "1000"}, {"7", "7"},        {"0", "0"},
    };
    for (const RoundingCase& c : cases) {
        Currency first = amount(c.before);
        YUVARLA(first);
        EXPECT_EQ(first, amount(c.after)) << "YUVARLA " << c.before;
        Currency second = amount(c.before);
        YUVARLA2(second);
        EXPECT_EQ(second, amount(c.after)) << "YUVARLA2 " << c.before;
    }
}

TEST(Rounding, NearTheEndsOfTheRange)
{
    const Currency largest = Currency::fromUnits(std::numeric_limits<std::int64_t>::max());
    const Currency smallest = Currency::fromUnits(std::numeric_limits<std::int64_t>::min());

    // 922337203685477,5807 rounds up to a lira that no longer fits.
    EXPECT_THROW(roundedToLira(largest), CurrencyOverflow);
    EXPECT_THROW(roundedToLira(smallest), CurrencyOverflow);
    // Rounding to kuruş gives 9223372036854775800 units, which still fits, so no overflow.
    EXPECT_EQ(roundedToKurus(largest), amount("922337203685477,58"));
    EXPECT_EQ(roundedToKurus(smallest), amount("-922337203685477,58"));
    EXPECT_EQ(roundedToLira(amount("922337203685477,4999")), amount("922337203685477"));
}

struct ProrationCase {
    std::string_view monthly;
    long double days;
    std::string_view expected;
};

TEST(Rounding, DayProrationDividesBy31)
{
    // 1000 × 15 / 31 = 483.870967… lira, which rounds to 483,8710 at 0.0001; zero days give zero.
    const ProrationCase cases[] = {
        {"1000", 15, "483,8710"},     // 483.870967…
        {"3100", 15, "1500"},
        {"3100", 31, "3100"},
        {"-1000", 15, "-483,8710"},
        {"1000", 1, "32,2581"},       // 32.258064…
        {"2875,43", 28, "2597,1626"}, // 2597.162580…
        {"1000", 0, "0"},
    };
    for (const ProrationCase& c : cases) {
        Currency value = amount(c.monthly);
        GUNHES(value, c.days);
        EXPECT_EQ(value, amount(c.expected)) << c.monthly << " for " << c.days << " days";
    }
}

TEST(Rounding, DayProrationLeavesZeroUntouched)
{
    // A zero amount stays zero for any day count, infinity included.
    const long double anyDays[] = {0.0L, 1.0L, 15.0L, 31.0L, 45.0L, std::numeric_limits<long double>::infinity()};
    for (const long double days : anyDays) {
        Currency value;
        GUNHES(value, days);
        EXPECT_TRUE(value.isZero()) << days;
    }
}

TEST(Rounding, DayProrationWithTheDayFieldsOfTheDifferencePayroll)
{
    const struct {
        std::string_view monthly;
        long double days;
        long double divisor;
        std::string_view expected;
    } cases[] = {
        {"3000", 14, 30, "1400"},
        {"1000", 14, 30, "466,6667"},  // 466.666…
        {"1000", 30, 30, "1000"},
        // Exact half units go to the even unit: 5 ÷ 2 = 2.5 → 2, 7 ÷ 2 = 3.5 → 4.
        {"0,0005", 1, 2, "0,0002"},
        {"0,0007", 1, 2, "0,0004"},
        {"-0,0005", 1, 2, "-0,0002"},
        {"0", 14, 30, "0"},
    };
    for (const auto& c : cases) {
        Currency value = amount(c.monthly);
        GUNHES(value, c.days, c.divisor);
        EXPECT_EQ(value, amount(c.expected)) << c.monthly << " ÷ " << c.divisor << " × " << c.days;
        EXPECT_EQ(prorated(amount(c.monthly), c.days, c.divisor), amount(c.expected));
    }
}

TEST(Rounding, DayProrationErrors)
{
    // The two-field form skips no amount, so a zero divisor fails even for 0.
    Currency zero;
    EXPECT_THROW(GUNHES(zero, 14, 0), CurrencyDivisionByZero);
    Currency some = amount("100");
    EXPECT_THROW(GUNHES(some, 14, 0), CurrencyDivisionByZero);
    EXPECT_EQ(some, amount("100"));

    Currency large = Currency::fromUnits(std::numeric_limits<std::int64_t>::max());
    // 62 days over 31 doubles the maximum, which does not fit, so the call throws.
    EXPECT_THROW(GUNHES(large, 62), CurrencyOverflow);
}

}  // namespace
}  // namespace bordro
