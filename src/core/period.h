// Payroll periods and the calendar: half-year, payroll date, Turkish month and
// day names, today's date in parts, the promotion window and date texts.
//
// Dates are std::chrono::year_month_day. Functions that the payroll knows as
// "today's date" take today as an argument so that they are deterministic;
// an overload without it reads the computer's local date.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bordro {

using Date = std::chrono::year_month_day;

// The computer's local date.
Date today();

// Half-year `DON` of a month: '1' for January to June, '2' for July to December.
// Throws std::out_of_range for a month outside 1..12.
char halfYearOf(int month);

// The payroll date: the 15th of the month. Throws std::out_of_range for an
// invalid year or month.
Date payrollDate(int year, int month);

// "OCAK" .. "ARALIK" for 1..12; throws std::out_of_range otherwise.
std::string_view monthName(int month);

// "PAZAR" .. "CUMARTESİ" for 1 = Sunday .. 7 = Saturday; throws std::out_of_range otherwise.
std::string_view dayName(int weekday);
std::string_view dayName(std::chrono::weekday weekday);

// Today's date in parts with its month and day names.
struct DateParts {
    std::uint16_t day = 0;
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    std::string monthName;
    std::string dayName;
};

DateParts TARIHBUL(Date today);
DateParts TARIHBUL();

// The month name of a date given as text and the day name of today. The only
// caller passes today's date, so both names describe today.
struct MonthDayNames {
    std::string monthName;
    std::string dayName;
};

// Throws std::invalid_argument when the text is not a date (see parseDate).
MonthDayNames AYGUNBUL(std::string_view dateText, Date today);
MonthDayNames AYGUNBUL(std::string_view dateText);

// A date in the Turkish short form "day.month.year": day and month of one or
// two digits, the year of four ("5.3.2024", "05.03.2024"). The date must exist.
// Throws std::invalid_argument otherwise.
Date parseDate(std::string_view text);

// "dd.mm.yyyy".
std::string formatDate(Date date);

// The date label of the main window: day-MONTHNAME(month)-year, "5-MART(3)-2024".
std::string dateLabel(Date date);

// The period label of the payroll windows and sheets: "15 MART 2024".
std::string payrollPeriodLabel(int year, int month);

// The pay period in which promotions fall due: from the 15th of the month of
// the working year to the 14th of the next month; in December to 14 January of
// the next year. Throws std::out_of_range for an invalid year or month.
struct PromotionWindow {
    Date start;
    Date end;
};

PromotionWindow promotionWindow(int month, int workingYear);

// A year as the system keeps it: a text of exactly four digits (not 0000).
// Returns the year, or nothing when the text is not such a year.
std::optional<int> parseYearText(std::string_view text);

}  // namespace bordro
