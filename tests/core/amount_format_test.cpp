/*
 * Checks the three amount formatters on amounts parsed by Currency::fromText, with each row's
 * input streamed into the failure message so a failing row names itself. formatAmount groups
 * thousands with '.' and always shows two decimals after ','. formatFixed shows a chosen number of
 * decimals without grouping. formatTrimmed shows at most two decimals and drops trailing zeros.
 * All three round half away from zero, and a value that rounds to zero loses its minus sign.
 */
#include "core/amount_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string_view>

namespace bordro {
namespace {

struct FormatCase {
    std::string_view amount;
    std::string_view expected;
};

TEST(AmountFormat, GroupedWithTwoDecimals)
{
    const FormatCase cases[] = {
        {"1234,56", "1.234,56"},
        {"0", "0,00"},
        {"-0,5", "-0,50"},
        {"-1234,56", "-1.234,56"},
        {"1234567,891", "1.234.567,89"},
        {"100", "100,00"},
        {"1000", "1.000,00"},
        {"100000", "100.000,00"},
        {"0,005", "0,01"},      // the display rounds half away from zero
        {"-0,005", "-0,01"},
        {"0,0049", "0,00"},
        {"-0,0049", "0,00"},    // no sign on a value shown as zero
        {"999,995", "1.000,00"},
        {"-999999,995", "-1.000.000,00"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(formatAmount(Currency::fromText(c.amount)), c.expected) << c.amount;

    // The int64 limits are 922337203685477.5807 and -922337203685477.5808 lira in units of 0.0001.
    // Both round at the second decimal to ,58. The minimum, whose magnitude has no positive int64,
    // still formats with the same digits.
    EXPECT_EQ(formatAmount(Currency::fromUnits(std::numeric_limits<std::int64_t>::max())), "922.337.203.685.477,58");
    EXPECT_EQ(formatAmount(Currency::fromUnits(std::numeric_limits<std::int64_t>::min())), "-922.337.203.685.477,58");
}

TEST(AmountFormat, FixedDecimalsWithoutGrouping)
{
    const struct {
        std::string_view amount;
        int decimals;
        std::string_view expected;
    } cases[] = {
        {"1234,5", 2, "1234,50"},  {"1234567,891", 2, "1234567,89"}, {"12,5", 0, "13"},
        {"-12,5", 0, "-13"},       {"12,4999", 0, "12"},             {"0,0001", 4, "0,0001"},
        {"-0,0001", 4, "-0,0001"}, {"2,345", 1, "2,3"},              {"2,35", 1, "2,4"},
        {"0", 2, "0,00"},          {"-0,004", 2, "0,00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFixed(Currency::fromText(c.amount), c.decimals), c.expected) << c.amount;

    // An optional third argument replaces the decimal comma, so '.' turns 1234,5 into 1234.50.
    EXPECT_EQ(formatFixed(Currency::fromText("1234,5"), 2, '.'), "1234.50");
    // Five decimals and negative decimals throw std::invalid_argument; the rows use 0 to 4
    // decimals, four being the unit's precision.
    EXPECT_THROW(formatFixed(Currency{}, 5), std::invalid_argument);
    EXPECT_THROW(formatFixed(Currency{}, -1), std::invalid_argument);
}

TEST(AmountFormat, AtMostTwoDecimalsTrailingZerosDropped)
{
    const FormatCase cases[] = {
        {"1234,50", "1234,5"}, {"1234", "1234"},   {"1234,56", "1234,56"}, {"1234,05", "1234,05"},
        {"0,005", "0,01"},     {"1234,999", "1235"}, {"-0,5", "-0,5"},       {"0", "0"},
        {"-0,001", "0"},       {"1000000", "1000000"},
    };
    // 1234,999 first rounds to 1235,00, and its zeros are then dropped. -0,001 rounds to zero and
    // so shows as 0 without a sign.
    for (const FormatCase& c : cases)
        EXPECT_EQ(formatTrimmed(Currency::fromText(c.amount)), c.expected) << c.amount;

    EXPECT_EQ(formatTrimmed(Currency::fromText("1234,5"), '.'), "1234.5");
}

}  // namespace
}  // namespace bordro
