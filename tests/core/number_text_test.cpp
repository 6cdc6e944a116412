/*
 * Tests the text-to-number readers and number-to-text writers, which use the Turkish comma-decimal
 * form and also accept a dot. Amounts become whole units of 0.0001 lira. Rates become doubles with
 * a fixed number of decimals. Each refusal carries a Turkish message with an example of what to
 * type. The last test sets the process locale and checks that parsing and formatting give the same
 * results under it.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string_view>

namespace bordro {
namespace {

// One accepted amount text and the units it must read as: 1234,56 lira is 1234.56 × 10000 =
// 12345600 units.
struct AmountCase {
    std::string_view typed;
    std::int64_t units;  // 0.0001 lira
};

TEST(NumberText, AmountsInEveryAcceptedForm)
{
    // With the default two decimals, a comma is always the decimal mark. A dot followed by three
    // digits groups thousands ("1.234" → 1234 lira), while "1234.56" reads the dot as decimal.
    // Spaces around the digits, leading zeros and a missing integer part are all accepted.
    const AmountCase cases[] = {
        {"1234,56", 12345600},     {"1.234,56", 12345600},   {"1234.56", 12345600},
        {"1234", 12340000},        {"1.234", 12340000},      {"1.234.567", 12345670000},
        {"1.234.567,8", 12345678000}, {"1250,50", 12505000}, {"1250.5", 12505000},
        {"-1.234,56", -12345600},  {"-1234.5", -12345000},   {"-0", 0},
        {"0,05", 500},             {",5", 5000},             {".5", 5000},
        {"  12,5 ", 125000},       {"\xC2\xA0" "12,5", 125000},  // no-break space of copied text
        {"007", 70000},            {"0,00", 0},              {"123.456.789.012,34", 1234567890123400},
    };
    for (const AmountCase& c : cases) {
        const auto reading = readAmount(c.typed);
        // ASSERT rather than EXPECT, since value() below would throw on a refusal; the typed text
        // and the refusal message are printed with it.
        ASSERT_TRUE(reading) << c.typed << ": " << reading.error;
        EXPECT_EQ(reading.value.value().units(), c.units) << c.typed;
        // A successful reading must leave the error text empty, so callers can test either the
        // result or the message.
        EXPECT_TRUE(reading.error.empty());
    }
}

struct RefusalCase {
    std::string_view typed;
    std::string_view message;
};

// Three kinds of refusal: malformed text gets only the example, more than two decimals adds the
// decimal limit, and an empty or blank text gets the "no number" message. A value past the unit
// range gets the "too big" message with no example.
TEST(NumberText, AmountRefusalsSayWhatToType)
{
    // "1,234" counts as four-decimal-too-many rather than as grouping, because the comma never
    // groups. Dots must stand every three digits from the first group on, so "1.23.456" and
    // "1234.567,8" are refused.
    const RefusalCase cases[] = {
        {"12a", "Geçersiz sayı: \"12a\". Örnek: 1.234,56"},
        {"1,2,3", "Geçersiz sayı: \"1,2,3\". Örnek: 1.234,56"},
        {"12,345", "Geçersiz sayı: \"12,345\". En çok 2 ondalık hane yazılabilir. Örnek: 1.234,56"},
        {"1,234", "Geçersiz sayı: \"1,234\". En çok 2 ondalık hane yazılabilir. Örnek: 1.234,56"},
        {"1.2345", "Geçersiz sayı: \"1.2345\". En çok 2 ondalık hane yazılabilir. Örnek: 1.234,56"},
        {"0.123", "Geçersiz sayı: \"0.123\". En çok 2 ondalık hane yazılabilir. Örnek: 1.234,56"},
        {"12.34,5", "Geçersiz sayı: \"12.34,5\". Örnek: 1.234,56"},
        {"1234.567,8", "Geçersiz sayı: \"1234.567,8\". Örnek: 1.234,56"},
        {"1.23.456", "Geçersiz sayı: \"1.23.456\". Örnek: 1.234,56"},
        {"1.234.56", "Geçersiz sayı: \"1.234.56\". Örnek: 1.234,56"},
        {"0.123.456", "Geçersiz sayı: \"0.123.456\". Örnek: 1.234,56"},
        {"1,5.0", "Geçersiz sayı: \"1,5.0\". Örnek: 1.234,56"},
        {"12,", "Geçersiz sayı: \"12,\". Örnek: 1.234,56"},
        {"12.", "Geçersiz sayı: \"12.\". Örnek: 1.234,56"},
        {",", "Geçersiz sayı: \",\". Örnek: 1.234,56"},
        {"-", "Geçersiz sayı: \"-\". Örnek: 1.234,56"},
        {"--5", "Geçersiz sayı: \"--5\". Örnek: 1.234,56"},
        {"5-", "Geçersiz sayı: \"5-\". Örnek: 1.234,56"},
        {"+5", "Geçersiz sayı: \"+5\". Örnek: 1.234,56"},
        {"1 234", "Geçersiz sayı: \"1 234\". Örnek: 1.234,56"},
        {"1e3", "Geçersiz sayı: \"1e3\". Örnek: 1.234,56"},
        {"", "Sayı yazılmadı. Örnek: 1.234,56"},
        {"   ", "Sayı yazılmadı. Örnek: 1.234,56"},
        {"99999999999999999", "Sayı çok büyük: \"99999999999999999\"."},
    };
    for (const RefusalCase& c : cases) {
        const auto reading = readAmount(c.typed);
        EXPECT_FALSE(reading) << c.typed;
        EXPECT_EQ(reading.error, c.message) << c.typed;
    }
}

// The second argument is how many decimals the field allows; it ranges over 0..4 here, and 5
// throws.
TEST(NumberText, AmountRangeEndsAndFieldDecimals)
{
    // The whole range of the amount type can be typed, and not one unit beyond.
    EXPECT_EQ(readAmount("922.337.203.685.477,5807", 4).value.value().units(), std::numeric_limits<std::int64_t>::max());
    // The int64 limits are 9223372036854775807 units, which is 922337203685477,5807 lira, and its
    // negative minus one unit.
    EXPECT_EQ(readAmount("-922337203685477,5808", 4).value.value().units(), std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(readAmount("922337203685477,5808", 4));
    EXPECT_FALSE(readAmount("-922337203685477,5809", 4));

    // With four decimals, 1,2345 lira is exactly 12345 units.
    EXPECT_EQ(readAmount("1,2345", 4).value.value().units(), 12345);
    // With zero decimals, "1.234" can only be grouping, so it reads as 1234 lira.
    EXPECT_EQ(readAmount("1.234", 0).value.value().units(), 12340000);
    EXPECT_EQ(readAmount("12,5", 0).error, "Geçersiz sayı: \"12,5\". Bu alana küsurat yazılmaz. Örnek: 1.234");
    // Five decimals cannot fit units of 0.0001, so the call throws instead of returning a refusal.
    EXPECT_THROW(readAmount("1", 5), std::invalid_argument);
}

TEST(NumberText, RatesKeepTheirDecimalsAndRefuseTheAmbiguousDot)
{
    // Each case gives the text, the decimals the field allows and the double it must read as.
    const struct {
        std::string_view typed;
        int decimals;
        double value;
    } cases[] = {
        {"1,387871", 6, 1.387871},   {"1.387871", 6, 1.387871}, {"0,0123", 6, 0.0123},
        {"13184,7745", 4, 13184.7745}, {"13.184,7745", 4, 13184.7745}, {"15", 2, 15.0},
        {"1.234,5", 6, 1234.5},      {"-2,5", 3, -2.5},          {"1.5", 6, 1.5},
        {"1234.567", 6, 1234.567},   {"1.234", 2, 1234.0},       {"-0,000", 3, 0.0},
    };
    for (const auto& c : cases) {
        const auto reading = readDecimal(c.typed, c.decimals);
        ASSERT_TRUE(reading) << c.typed << ": " << reading.error;
        // Exact double comparison: reading must give the same double as the literal with those
        // digits.
        EXPECT_EQ(*reading.value, c.value) << c.typed;  // the nearest double of the typed digits
    }
    // A negative zero reads as a positive zero, so no "-0" can appear when it is shown again.
    EXPECT_FALSE(std::signbit(*readDecimal("-0,000", 3).value));

    // All these are read with six decimals, so the example in each message is a rate.
    const RefusalCase refusals[] = {
        {"1.234", "Belirsiz sayı: \"1.234\". Ondalık ayırıcı olarak virgül yazın. Örnek: 1,387871"},
        {"1,3878712", "Geçersiz sayı: \"1,3878712\". En çok 6 ondalık hane yazılabilir. Örnek: 1,387871"},
        {"1,3x", "Geçersiz sayı: \"1,3x\". Örnek: 1,387871"},
        {"1234567890123456", "Sayı çok büyük: \"1234567890123456\"."},
    };
    for (const RefusalCase& c : refusals) {
        const auto reading = readDecimal(c.typed, 6);
        EXPECT_FALSE(reading) << c.typed;
        EXPECT_EQ(reading.error, c.message) << c.typed;
    }
}

// Integers accept grouping dots but refuse any fraction, with either separator; the full int64
// range must parse.
TEST(NumberText, Integers)
{
    EXPECT_EQ(*readInteger("1.500").value, 1500);
    EXPECT_EQ(*readInteger("-42").value, -42);
    EXPECT_EQ(*readInteger("9.223.372.036.854.775.807").value, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(*readInteger("-9223372036854775808").value, std::numeric_limits<std::int64_t>::min());
    // One past the int64 maximum is refused as too big rather than wrapping around.
    EXPECT_EQ(readInteger("9223372036854775808").error, "Sayı çok büyük: \"9223372036854775808\".");
    EXPECT_EQ(readInteger("1,5").error, "Geçersiz sayı: \"1,5\". Bu alana küsurat yazılmaz. Örnek: 1.234");
    EXPECT_EQ(readInteger("1.5").error, "Geçersiz sayı: \"1.5\". Bu alana küsurat yazılmaz. Örnek: 1.234");

    EXPECT_EQ(formatInteger(1234567), "1.234.567");
    // The second argument turns grouping off; grouping is on when it is left out.
    EXPECT_EQ(formatInteger(1234567, false), "1234567");
    EXPECT_EQ(formatInteger(-1000), "-1.000");
    EXPECT_EQ(formatInteger(999), "999");
    // The minimum must print in full, so formatting cannot negate the value first, since
    // +9223372036854775808 does not fit int64.
    EXPECT_EQ(formatInteger(std::numeric_limits<std::int64_t>::min()), "-9.223.372.036.854.775.808");
}

TEST(NumberText, DecimalsShownTheTurkishWay)
{
    // decimals is the rounding precision. minDecimals is the count of trailing zeros kept, and -1
    // keeps all of them: -2.5 with 2 gives "-2,50". With 0, zeros are trimmed down to a bare
    // integer: 15.0 gives "15".
    const struct {
        double value;
        int decimals;
        int minDecimals;
        bool grouping;
        std::string_view expected;
    } cases[] = {
        {1.387871, 6, -1, false, "1,387871"},
        {13184.7745, 4, -1, false, "13184,7745"},
        {13184.7745, 4, -1, true, "13.184,7745"},
        {15.5, 4, 0, false, "15,5"},
        {15.0, 4, 0, false, "15"},
        {15.0, 4, 2, false, "15,00"},
        {0.1, 6, 2, false, "0,10"},
        {-2.5, 2, -1, false, "-2,50"},
        {-0.0000001, 4, 0, false, "0"},  // rounds to zero: no sign
        {1234567.891, 2, -1, true, "1.234.567,89"},
        {0.0, 0, -1, false, "0"},
        {std::numeric_limits<double>::quiet_NaN(), 2, -1, false, ""},
        {std::numeric_limits<double>::infinity(), 2, -1, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDecimal(c.value, c.decimals, c.minDecimals, c.grouping), c.expected) << c.value;
    // Ten decimals is over the allowed limit and throws rather than formatting.
    EXPECT_THROW(formatDecimal(1.0, 10), std::invalid_argument);

    // What is shown reads back to the same value.
    for (double v : {1.387871, 0.000001, 98765.4321, -12.5})
        EXPECT_EQ(*readDecimal(formatDecimal(v, 6, 0, true), 6).value, v) << v;
}

// Only locales that setlocale accepts are tried; a dot-decimal locale and a comma-decimal locale
// must give the same results as "C".
TEST(NumberText, TheProcessLocaleChangesNothing)
{
    const char* names[] = {"C.UTF-8", "tr_TR.UTF-8", "de_DE.UTF-8"};
    for (const char* name : names) {
        if (!std::setlocale(LC_ALL, name))
            continue;  // not installed on this machine
        EXPECT_EQ(readAmount("1.234,56").value.value().units(), 12345600) << name;
        EXPECT_EQ(readAmount("1234.56").value.value().units(), 12345600) << name;
        EXPECT_EQ(*readDecimal("1,387871", 6).value, 1.387871) << name;
        EXPECT_EQ(formatDecimal(13184.7745, 4, -1, true), "13.184,7745") << name;
    }
    // Restores the "C" locale, because setlocale changes the whole process and would otherwise
    // carry into later tests.
    std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace bordro
