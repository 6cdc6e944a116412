/*
 * Tests the calendar helpers used by the payroll: half-year and payroll-date rules, Turkish
 * upper-case month and day names, today's date split into parts, dd.mm.yyyy text in and out,
 * labels, the promotion window and four-digit year text. The helpers work on std::chrono
 * year_month_day values. Month numbers outside 1..12 throw out_of_range, and malformed date text
 * throws invalid_argument.
 */
#include "core/period.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace bordro {
namespace {

using namespace std::chrono;

// Builds a Date from plain numbers so the cases below read as year, month, day.
constexpr Date date(int y, unsigned m, unsigned d)
{
    return Date{year{y}, month{m}, day{d}};
}

TEST(Period, HalfYearOfEveryMonth)
{
    // Months 1..6 fall in half year '1' and months 7..12 in '2'; the result is a character, not a
    // number.
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(halfYearOf(month), month <= 6 ? '1' : '2') << month;
    EXPECT_EQ(halfYearOf(6), '1');
    EXPECT_EQ(halfYearOf(7), '2');
    EXPECT_THROW(halfYearOf(0), std::out_of_range);
    EXPECT_THROW(halfYearOf(13), std::out_of_range);
}

TEST(Period, PayrollDateIsThe15th)
{
    // The payroll date of any month is its 15th.
    EXPECT_EQ(payrollDate(2024, 2), date(2024, 2, 15));
    EXPECT_EQ(payrollDate(2023, 12), date(2023, 12, 15));
    EXPECT_THROW(payrollDate(2024, 13), std::out_of_range);
}

TEST(Period, MonthAndDayNames)
{
    const std::array<std::string_view, 12> months = {"OCAK",   "ŞUBAT",   "MART",  "NİSAN", "MAYIS", "HAZİRAN",
                                                     "TEMMUZ", "AĞUSTOS", "EYLÜL", "EKİM",  "KASIM", "ARALIK"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(monthName(m), months[static_cast<std::size_t>(m - 1)]);
    EXPECT_THROW(monthName(0), std::out_of_range);
    EXPECT_THROW(monthName(13), std::out_of_range);

    // Day numbers are 1-based from Sunday, so 1 is PAZAR and 7 is CUMARTESİ; 0 and 8 throw.
    const std::array<std::string_view, 7> days = {"PAZAR",    "PAZARTESİ", "SALI",     "ÇARŞAMBA",
                                                  "PERŞEMBE", "CUMA",      "CUMARTESİ"};
    for (int d = 1; d <= 7; ++d)
        EXPECT_EQ(dayName(d), days[static_cast<std::size_t>(d - 1)]);
    // The chrono weekday form must give the same names as the numbered form.
    EXPECT_EQ(dayName(Sunday), "PAZAR");
    EXPECT_EQ(dayName(Saturday), "CUMARTESİ");
    EXPECT_THROW(dayName(0), std::out_of_range);
    EXPECT_THROW(dayName(8), std::out_of_range);
}

TEST(Period, TodayInParts)
{
    const struct {
        Date today;
        DateParts expected;
    } cases[] = {
        {date(2024, 3, 5), {5, 3, 2024, "MART", "SALI"}},
        {date(2023, 12, 31), {31, 12, 2023, "ARALIK", "PAZAR"}},
        {date(2024, 2, 29), {29, 2, 2024, "ŞUBAT", "PERŞEMBE"}},
        {date(2025, 6, 14), {14, 6, 2025, "HAZİRAN", "CUMARTESİ"}},
    };
    for (const auto& c : cases) {
        // Takes the date explicitly so the test does not depend on the clock.
        const DateParts parts = TARIHBUL(c.today);
        EXPECT_EQ(parts.day, c.expected.day);
        EXPECT_EQ(parts.month, c.expected.month);
        EXPECT_EQ(parts.year, c.expected.year);
        EXPECT_EQ(parts.monthName, c.expected.monthName);
        EXPECT_EQ(parts.dayName, c.expected.dayName);
    }
}

// The clock's date cannot be predicted, so only its validity and the agreement of the month name
// are checked.
TEST(Period, TodayFromTheClockIsAValidDate)
{
    const DateParts parts = TARIHBUL();
    EXPECT_TRUE(date(parts.year, parts.month, parts.day).ok());
    EXPECT_EQ(parts.monthName, monthName(parts.month));
}

TEST(Period, MonthOfTheGivenDateAndDayOfToday)
{
    // The month name comes from the typed date and the day name from the second date, which stands
    // for today: 1 December 2023 gives ARALIK, and 5 March 2024 gives SALI.
    const MonthDayNames names = AYGUNBUL("01.12.2023", date(2024, 3, 5));
    EXPECT_EQ(names.monthName, "ARALIK");
    EXPECT_EQ(names.dayName, "SALI");
    EXPECT_EQ(AYGUNBUL("5.3.2024", date(2024, 3, 10)).monthName, "MART");
    EXPECT_EQ(AYGUNBUL("5.3.2024", date(2024, 3, 10)).dayName, "PAZAR");
    // 31 February does not exist, so the typed date is refused rather than rolled into March.
    EXPECT_THROW(AYGUNBUL("31.02.2024", date(2024, 3, 5)), std::invalid_argument);
}

TEST(Period, DateTexts)
{
    EXPECT_EQ(parseDate("05.03.2024"), date(2024, 3, 5));
    EXPECT_EQ(parseDate("5.3.2024"), date(2024, 3, 5));
    EXPECT_EQ(parseDate("29.02.2024"), date(2024, 2, 29));

    // Day and month take one or two digits and the year exactly four. Impossible dates, zero
    // fields, year 0000 and any extra character, including a space or a trailing dot, are refused.
    const std::string_view invalid[] = {"",          "31.02.2024", "29.02.2023", "2024-03-05", "5.3.24",
                                        "a.b.cccc",  "1.1.2024.",  "00.01.2024", "1.13.2024",  "001.1.2024",
                                        "1.1.0000",  " 1.1.2024",  "1..2024"};
    for (const std::string_view text : invalid)
        EXPECT_THROW(parseDate(text), std::invalid_argument) << '"' << text << '"';

    // Formatting always pads day and month to two digits.
    EXPECT_EQ(formatDate(date(2024, 3, 5)), "05.03.2024");
    EXPECT_EQ(formatDate(date(2023, 12, 31)), "31.12.2023");
}

TEST(Period, Labels)
{
    // The label shows the day without padding, the month name with its number in brackets, and the
    // year.
    EXPECT_EQ(dateLabel(date(2024, 3, 5)), "5-MART(3)-2024");
    EXPECT_EQ(dateLabel(date(2023, 12, 31)), "31-ARALIK(12)-2023");
    EXPECT_EQ(payrollPeriodLabel(2024, 8), "15 AĞUSTOS 2024");
}

TEST(Period, PromotionWindowRunsFromThe15thToThe14thOfTheNextMonth)
{
    const struct {
        int month;
        int workingYear;
        Date start;
        Date end;
    } cases[] = {
        {1, 2024, date(2024, 1, 15), date(2024, 2, 14)},
        {3, 2024, date(2024, 3, 15), date(2024, 4, 14)},
        {11, 2024, date(2024, 11, 15), date(2024, 12, 14)},
        {12, 2024, date(2024, 12, 15), date(2025, 1, 14)},
    };
    for (const auto& c : cases) {
        const PromotionWindow window = promotionWindow(c.month, c.workingYear);
        EXPECT_EQ(window.start, c.start) << c.month;
        EXPECT_EQ(window.end, c.end) << c.month;
    }
    EXPECT_THROW(promotionWindow(0, 2024), std::out_of_range);
    EXPECT_THROW(promotionWindow(13, 2024), std::out_of_range);
}

TEST(Period, YearTexts)
{
    EXPECT_EQ(parseYearText("2024"), 2024);
    EXPECT_EQ(parseYearText("1999"), 1999);
    // Exactly four digits and nothing else; "0000" is refused even though it has four digits. A
    // refusal is an empty optional, not an exception.
    const std::string_view invalid[] = {"", "24", "20245", "20a4", " 2024", "2024 ", "0000", "-202"};
    for (const std::string_view text : invalid)
        EXPECT_FALSE(parseYearText(text).has_value()) << '"' << text << '"';
}

}  // namespace
}  // namespace bordro
