/*
 * Turns integers and date texts into checked std::chrono dates, and dates into Turkish names and
 * labels. The helpers in the unnamed namespace check month and year ranges and throw
 * std::out_of_range or std::invalid_argument before any name table is indexed. TARIHBUL and
 * AYGUNBUL take today as an argument, and each has an overload that reads the local clock through
 * today(). parseDate and formatDate carry a date to and from the day.month.year text.
 */
#include "core/period.h"

#include <array>
#include <ctime>
#include <stdexcept>

namespace bordro {

namespace {

// Indexed by month - 1, so OCAK is month 1 and ARALIK month 12.
constexpr std::array<std::string_view, 12> kMonthNames = {
    "OCAK", "ŞUBAT", "MART", "NİSAN", "MAYIS", "HAZİRAN",
    "TEMMUZ", "AĞUSTOS", "EYLÜL", "EKİM", "KASIM", "ARALIK",
};

// Sunday comes first so that index weekday - 1 matches dayName's numbering of 1 = Sunday.
constexpr std::array<std::string_view, 7> kDayNames = {
    "PAZAR", "PAZARTESİ", "SALI", "ÇARŞAMBA", "PERŞEMBE", "CUMA", "CUMARTESİ",
};

void requireMonth(int month)
{
    // Called before every lookup in kMonthNames, so no month outside 1..12 reaches the array.
    if (month < 1 || month > 12)
        throw std::out_of_range("Geçersiz ay: " + std::to_string(month));
}

Date makeDate(int year, int month, int day)
{
    // The year is checked first because chrono::year accepts values far beyond four digits, which
    // ok() alone would let through.
    if (year < 1 || year > 9999)
        throw std::out_of_range("Geçersiz yıl: " + std::to_string(year));
    const Date date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                    std::chrono::day{static_cast<unsigned>(day)}};
    // ok() refuses days that do not exist: makeDate(2023, 2, 29) throws because 2023 is not a leap
    // year, while makeDate(2024, 2, 29) passes.
    if (!date.ok())
        throw std::out_of_range("Geçersiz tarih: " + std::to_string(day) + "." + std::to_string(month) +
                                "." + std::to_string(year));
    return date;
}

// Dates of this system have four-digit years.
void requireDate(Date date)
{
    // This also refuses a default-constructed date, and it keeps years within 1..9999, so
    // TARIHBUL's uint16 year and formatDate's four-digit year stay exact.
    if (!date.ok() || date.year() < std::chrono::year{1} || date.year() > std::chrono::year{9999})
        throw std::invalid_argument("Geçersiz tarih");
}

std::string_view dayNameOf(Date date)
{
    // Converting to sys_days gives the weekday; the date must be ok(), and every caller checks
    // that first.
    return dayName(std::chrono::weekday{std::chrono::sys_days{date}});
}

// One or more ASCII digits, at most maxDigits of them.
std::optional<int> parseDigits(std::string_view text, std::size_t minDigits, std::size_t maxDigits)
{
    // Empty text fails the minimum. Callers allow at most four digits, so value cannot overflow an
    // int.
    if (text.size() < minDigits || text.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string twoDigits(unsigned value)
{
    std::string digits = std::to_string(value);
    // Pads a single digit only: 5 gives "05", 12 stays "12".
    if (value < 10)
        digits.insert(digits.begin(), '0');
    return digits;
}

}  // namespace

Date today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    // Fills a local struct rather than shared static storage. tm_year counts from 1900 and tm_mon
    // from 0, which the next return corrects.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return makeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

char halfYearOf(int month)
{
    requireMonth(month);
    // Month 6 gives '1' and month 7 gives '2'.
    return month <= 6 ? '1' : '2';
}

Date payrollDate(int year, int month)
{
    requireMonth(month);
    return makeDate(year, month, 15);
}

std::string_view monthName(int month)
{
    requireMonth(month);
    return kMonthNames[static_cast<std::size_t>(month - 1)];
}

std::string_view dayName(int weekday)
{
    if (weekday < 1 || weekday > 7)
        throw std::out_of_range("Geçersiz haftanın günü: " + std::to_string(weekday));
    return kDayNames[static_cast<std::size_t>(weekday - 1)];
}

std::string_view dayName(std::chrono::weekday weekday)
{
    // c_encoding() counts from 0 = Sunday, the table from 1 = Sunday.
    return dayName(static_cast<int>(weekday.c_encoding()) + 1);
}

DateParts TARIHBUL(Date today)
{
    requireDate(today);
    DateParts parts;
    // The casts are exact because requireDate has limited the year to 1..9999 and day and month
    // fit too.
    parts.day = static_cast<std::uint16_t>(static_cast<unsigned>(today.day()));
    parts.month = static_cast<std::uint16_t>(static_cast<unsigned>(today.month()));
    parts.year = static_cast<std::uint16_t>(static_cast<int>(today.year()));
    parts.monthName = monthName(parts.month);
    parts.dayName = dayNameOf(today);
    return parts;
}

DateParts TARIHBUL()
{
    return TARIHBUL(today());
}

MonthDayNames AYGUNBUL(std::string_view dateText, Date today)
{
    requireDate(today);
    const Date date = parseDate(dateText);
    // The month comes from the parsed text but the day name comes from today, not from the parsed
    // date. A parse failure throws before any name is looked up.
    return MonthDayNames{std::string(monthName(static_cast<int>(static_cast<unsigned>(date.month())))),
                         std::string(dayNameOf(today))};
}

MonthDayNames AYGUNBUL(std::string_view dateText)
{
    return AYGUNBUL(dateText, today());
}

Date parseDate(std::string_view text)
{
    // This returns Date only so that `return fail()` type-checks; it always throws.
    const auto fail = [text]() -> Date {
        throw std::invalid_argument("'" + std::string(text) + "' geçerli bir tarih değil");
    };
    const std::size_t firstDot = text.find('.');
    if (firstDot == std::string_view::npos)
        return fail();
    const std::size_t secondDot = text.find('.', firstDot + 1);
    if (secondDot == std::string_view::npos)
        return fail();
    // The first dot ends the day and the second ends the month. Everything after the second dot is
    // the year, so a third dot makes the year fail the digit check. For "5.3.2024" the parts are
    // "5", "3" and "2024"; ".3.2024" fails on its empty day.
    const auto day = parseDigits(text.substr(0, firstDot), 1, 2);
    const auto month = parseDigits(text.substr(firstDot + 1, secondDot - firstDot - 1), 1, 2);
    const auto year = parseDigits(text.substr(secondDot + 1), 4, 4);
    if (!day || !month || !year)
        return fail();
    const Date date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                    std::chrono::day{static_cast<unsigned>(*day)}};
    // chrono treats year 0 as valid, so "01.01.0000" is refused here explicitly.
    if (!date.ok() || *year == 0)
        return fail();
    return date;
}

std::string formatDate(Date date)
{
    requireDate(date);
    std::string year = std::to_string(static_cast<int>(date.year()));
    // A year below 1000 is zero-padded: 999 becomes "0999".
    if (year.size() < 4)
        year.insert(0, 4 - year.size(), '0');
    return twoDigits(static_cast<unsigned>(date.day())) + "." + twoDigits(static_cast<unsigned>(date.month())) +
           "." + year;
}

std::string dateLabel(Date date)
{
    requireDate(date);
    const unsigned month = static_cast<unsigned>(date.month());
    // The day is not padded here, unlike in formatDate: 5 March 2024 gives "5-MART(3)-2024".
    return std::to_string(static_cast<unsigned>(date.day())) + "-" +
           std::string(monthName(static_cast<int>(month))) + "(" + std::to_string(month) + ")-" +
           std::to_string(static_cast<int>(date.year()));
}

std::string payrollPeriodLabel(int year, int month)
{
    // Only the month is checked, by monthName; the year is written as given.
    return "15 " + std::string(monthName(month)) + " " + std::to_string(year);
}

PromotionWindow promotionWindow(int month, int workingYear)
{
    requireMonth(month);
    const Date start = makeDate(workingYear, month, 15);
    // December wraps into the next year: month 12 of 2024 gives 15.12.2024 to 14.01.2025. With
    // workingYear 9999 the end year 10000 makes makeDate throw.
    const Date end = month == 12 ? makeDate(workingYear + 1, 1, 14) : makeDate(workingYear, month + 1, 14);
    return PromotionWindow{start, end};
}

std::optional<int> parseYearText(std::string_view text)
{
    // "0000" is refused; any other four digits are returned as the year.
    const auto year = parseDigits(text, 4, 4);
    if (!year || *year == 0)
        return std::nullopt;
    return year;
}

}  // namespace bordro
