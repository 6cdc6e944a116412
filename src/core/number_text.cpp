/*
 * Reads numbers as people type them, with a comma for decimals and dots between thousands, and
 * writes numbers back in the same form. split turns the trimmed text into a sign and two digit
 * strings and settles every question of separators; readAmount, readDecimal and readInteger then
 * build a value with overflow checks. A refused input does not throw: the reading gets a Turkish
 * message from messageFor instead. Only a decimals argument outside its range throws, through
 * checkDecimals. formatDecimal and formatInteger share withThousandsDots for grouping.
 */
#include "core/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace bordro {

namespace {

// Why a typed number was refused; each value has its own message in messageFor, except that
// Invalid and None share the plain one.
enum class Problem { None, Empty, Invalid, TooManyDecimals, Ambiguous, TooLarge };

// A typed number split into its sign and decimal digits, before any value is
// formed: `whole` has no leading zeros (empty for zero), `fraction` at most
// the field's number of decimals.
struct TypedDigits {
    // Stays true for "-0"; readAmount and readInteger turn that into zero, and readDecimal avoids
    // a negative zero.
    bool negative = false;
    std::string whole;
    std::string fraction;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view s)
{
    // An empty string is not all digits, so "1..234" and a leading or trailing dot are refused as
    // groups.
    return !s.empty() && std::all_of(s.begin(), s.end(), isDigit);
}

// Spaces, tabs and the no-break space (UTF-8 C2 A0) that copied numbers bring.
std::string_view trimmed(std::string_view text)
{
    // Removes one space, tab or no-break space at a time from either end and starts over, until
    // neither end changes.
    for (;;) {
        if (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        else if (text.size() >= 2 && text[0] == '\xC2' && text[1] == '\xA0')
            text.remove_prefix(2);
        else if (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            text.remove_suffix(1);
        else if (text.size() >= 2 && text[text.size() - 2] == '\xC2' && text.back() == '\xA0')
            text.remove_suffix(2);
        else
            return text;
    }
}

// Digits grouped by thousands dots: a first group of one to three digits not
// starting with 0, then groups of exactly three. Returns the digits without
// the dots, or nothing when the grouping is wrong.
std::optional<std::string> ungrouped(std::string_view s)
{
    // For example "1.234.567" gives "1234567", while "1.23" (a short later group) and "1234.567"
    // (a long first group) give nothing.
    std::string digits;
    std::size_t start = 0;
    bool first = true;
    for (;;) {
        const std::size_t dot = s.find('.', start);
        const std::string_view group = s.substr(start, dot == std::string_view::npos ? s.npos : dot - start);
        if (!allDigits(group))
            return std::nullopt;
        if (first) {
            // A leading zero is refused only when a dot follows, so "0.123" is never read as a
            // grouping.
            if (group.size() > 3 || (group.front() == '0' && dot != std::string_view::npos))
                return std::nullopt;
        } else if (group.size() != 3) {
            return std::nullopt;
        }
        digits += group;
        if (dot == std::string_view::npos)
            return digits;
        start = dot + 1;
        first = false;
    }
}

Problem split(std::string_view text, int decimals, TypedDigits& out)
{
    text = trimmed(text);
    if (text.empty())
        return Problem::Empty;
    // Only a minus sign is accepted; a plus sign fails the character check below.
    if (text.front() == '-') {
        out.negative = true;
        text.remove_prefix(1);
    }
    if (text.empty())
        return Problem::Invalid;
    // After the sign only digits, dots and commas remain; everything else is refused before any
    // separator is looked at.
    for (char c : text)
        if (!isDigit(c) && c != '.' && c != ',')
            return Problem::Invalid;

    // A comma is always the decimal separator, and any dots before it must be a valid grouping:
    // "1.234,56" gives whole "1234" and fraction "56", ",50" gives an empty whole, and "1," is
    // refused because the fraction is empty.
    const std::size_t comma = text.find(',');
    std::string whole;
    std::string fraction;
    if (comma != std::string_view::npos) {
        if (text.find(',', comma + 1) != std::string_view::npos)
            return Problem::Invalid;
        const std::string_view before = text.substr(0, comma);
        const std::string_view after = text.substr(comma + 1);
        if (!allDigits(after))
            return Problem::Invalid;
        if (before.find('.') == std::string_view::npos) {
            if (!before.empty() && !allDigits(before))
                return Problem::Invalid;
            whole = before;
        } else {
            auto digits = ungrouped(before);
            if (!digits)
                return Problem::Invalid;
            whole = *digits;
        }
        fraction = after;
    } else {
        // Without a comma: no dot means a whole number, two or more dots must all be thousands
        // dots ("1.234.567"), and a single dot needs the choice below.
        const std::size_t firstDot = text.find('.');
        if (firstDot == std::string_view::npos) {
            whole = text;
        } else if (text.find('.', firstDot + 1) != std::string_view::npos) {
            auto digits = ungrouped(text);
            if (!digits)
                return Problem::Invalid;
            whole = *digits;
        } else {
            const std::string_view before = text.substr(0, firstDot);
            const std::string_view after = text.substr(firstDot + 1);
            // "1." is refused; ".5" is accepted as 0.5.
            if (!allDigits(after) || (!before.empty() && !allDigits(before)))
                return Problem::Invalid;
            // One dot with three digits after it that also form a valid grouping, such as "1.234",
            // is read as 1234 where the field has at most two decimals. Where it could also be
            // 1.234, it is refused as Ambiguous. "0.123" and ".123" are not valid groupings, so
            // they stay decimals.
            const bool couldBeGroup = after.size() == 3 && ungrouped(text).has_value();
            if (couldBeGroup) {
                if (decimals >= 3)
                    return Problem::Ambiguous;
                whole = std::string(before) + std::string(after);
            } else {
                whole = before;
                fraction = after;
            }
        }
    }
    // Checked once the fraction is known: "1,234" in a two-decimal field is TooManyDecimals.
    if (fraction.size() > static_cast<std::size_t>(decimals))
        return Problem::TooManyDecimals;
    // Leading zeros go, so "007" gives "7" and "000" an empty whole.
    const std::size_t nonZero = whole.find_first_not_of('0');
    out.whole = nonZero == std::string::npos ? std::string() : whole.substr(nonZero);
    out.fraction = fraction;
    return Problem::None;
}

// The example a refusal shows, in the form the field takes.
std::string exampleFor(int decimals)
{
    switch (decimals) {
    case 0: return "1.234";
    case 1: return "1.234,5";
    case 2: return "1.234,56";
    // Three or more decimals take the first `decimals` characters of the fixed digit string after
    // "1,".
    default: return "1," + std::string("387871254").substr(0, static_cast<std::size_t>(decimals));
    }
}

std::string messageFor(Problem problem, std::string_view text, int decimals)
{
    // The message quotes the input without its surrounding spaces.
    const std::string shown(trimmed(text));
    const std::string example = "Örnek: " + exampleFor(decimals);
    switch (problem) {
    case Problem::Empty:
        return "Sayı yazılmadı. " + example;
    case Problem::TooManyDecimals:
        if (decimals == 0)
            return "Geçersiz sayı: \"" + shown + "\". Bu alana küsurat yazılmaz. " + example;
        return "Geçersiz sayı: \"" + shown + "\". En çok " + std::to_string(decimals) +
               " ondalık hane yazılabilir. " + example;
    case Problem::Ambiguous:
        return "Belirsiz sayı: \"" + shown + "\". Ondalık ayırıcı olarak virgül yazın. " + example;
    case Problem::TooLarge:
        return "Sayı çok büyük: \"" + shown + "\".";
    case Problem::Invalid:
    case Problem::None:
        break;
    }
    return "Geçersiz sayı: \"" + shown + "\". " + example;
}

// A wrong count of decimals is the caller's mistake, not the user's, so it throws instead of
// becoming a message.
void checkDecimals(int decimals, int most)
{
    if (decimals < 0 || decimals > most)
        throw std::invalid_argument("Ondalık hane sayısı 0 ile " + std::to_string(most) + " arasında olmalı");
}

// Decimal digits as an unsigned count; nothing when it does not fit.
std::optional<std::uint64_t> countOf(std::string_view digits)
{
    // Uses the GCC and Clang overflow builtins; twenty or more nines overflow and come back as
    // nothing, and an empty string is 0.
    std::uint64_t value = 0;
    for (char c : digits) {
        if (__builtin_mul_overflow(value, std::uint64_t{10}, &value) ||
            __builtin_add_overflow(value, static_cast<std::uint64_t>(c - '0'), &value))
            return std::nullopt;
    }
    return value;
}

// A magnitude with a sign as a signed 64-bit count; the most negative value is
// reachable, one more is not.
std::optional<std::int64_t> signedOf(std::uint64_t magnitude, bool negative)
{
    // INT64_MIN's magnitude is INT64_MAX + 1, which cannot be negated as a signed value, so it is
    // returned directly.
    constexpr std::uint64_t most = static_cast<std::uint64_t>(INT64_MAX);
    if (negative) {
        if (magnitude > most + 1)
            return std::nullopt;
        return magnitude == most + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > most)
        return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

// A dot goes before every digit with a multiple of three digits after it: "1234567" gives
// "1.234.567" and "123" stays "123".
std::string withThousandsDots(std::string_view digits)
{
    std::string text;
    text.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += '.';
        text += digits[i];
    }
    return text;
}

}  // namespace

NumberReading<Currency> readAmount(std::string_view text, int decimals)
{
    // Currency keeps four decimals, so no field may take more.
    checkDecimals(decimals, 4);
    NumberReading<Currency> reading;
    TypedDigits digits;
    Problem problem = split(text, decimals, digits);
    if (problem == Problem::None) {
        // The digits are padded to four decimals, so the count is the amount in units: "12,5"
        // gives "12" + "5" + "000", which is 125000 units, or 12.5 lira.
        std::string units = digits.whole + digits.fraction;
        units.append(4 - digits.fraction.size(), '0');
        const auto magnitude = countOf(units);
        // Too many digits for 64 bits or a value beyond the signed range both end as TooLarge.
        const auto count = magnitude ? signedOf(*magnitude, digits.negative) : std::nullopt;
        if (count)
            reading.value = Currency::fromUnits(*count);
        else
            problem = Problem::TooLarge;
    }
    if (problem != Problem::None)
        reading.error = messageFor(problem, text, decimals);
    return reading;
}

NumberReading<double> readDecimal(std::string_view text, int decimals)
{
    checkDecimals(decimals, 9);
    NumberReading<double> reading;
    TypedDigits digits;
    Problem problem = split(text, decimals, digits);
    // Fifteen whole digits keep every typed digit exact in a double.
    if (problem == Problem::None && digits.whole.size() > 15)
        problem = Problem::TooLarge;
    if (problem == Problem::None) {
        // from_chars always reads '.', so the value is rebuilt as "0.5" rather than parsed from
        // the typed ",5".
        std::string plain = digits.whole.empty() ? "0" : digits.whole;
        if (!digits.fraction.empty())
            plain += '.' + digits.fraction;
        double value = 0;
        const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
        if (error != std::errc() || end != plain.data() + plain.size())
            problem = Problem::Invalid;
        else
            reading.value = digits.negative && value != 0 ? -value : value;
    }
    if (problem != Problem::None)
        reading.error = messageFor(problem, text, decimals);
    return reading;
}

NumberReading<std::int64_t> readInteger(std::string_view text)
{
    NumberReading<std::int64_t> reading;
    TypedDigits digits;
    // With no decimals allowed, "1.234" reads as 1234 and "5,0" is refused as TooManyDecimals.
    Problem problem = split(text, 0, digits);
    if (problem == Problem::None) {
        const auto magnitude = countOf(digits.whole);
        const auto value = magnitude ? signedOf(*magnitude, digits.negative) : std::nullopt;
        if (value)
            reading.value = *value;
        else
            problem = Problem::TooLarge;
    }
    if (problem != Problem::None)
        reading.error = messageFor(problem, text, 0);
    return reading;
}

std::string formatDecimal(double value, int decimals, int minDecimals, bool grouping)
{
    checkDecimals(decimals, 9);
    // A minDecimals out of range keeps every decimal.
    if (minDecimals < 0 || minDecimals > decimals)
        minDecimals = decimals;
    // NaN and infinities give an empty string.
    if (!std::isfinite(value))
        return {};

    // The largest double written out in full is 309 digits.
    char buffer[400];
    // to_chars rounds to `decimals` places. For 1234.5 with two decimals, no minimum and grouping,
    // "1234.50" is trimmed to "1234.5" and then shown as "1.234,5".
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return {};
    std::string_view plain(buffer, static_cast<std::size_t>(end - buffer));

    bool negative = false;
    if (!plain.empty() && plain.front() == '-') {
        negative = true;
        plain.remove_prefix(1);
    }
    const std::size_t point = plain.find('.');
    std::string_view whole = plain.substr(0, point);
    std::string fraction(point == std::string_view::npos ? std::string_view() : plain.substr(point + 1));
    while (fraction.size() > static_cast<std::size_t>(minDecimals) && fraction.back() == '0')
        fraction.pop_back();

    // A small negative value can round to "-0.00"; the sign is dropped so it prints as zero.
    const bool zero = whole.find_first_not_of('0') == std::string_view::npos &&
                      fraction.find_first_not_of('0') == std::string::npos;
    std::string text = negative && !zero ? "-" : "";
    text += grouping ? withThousandsDots(whole) : std::string(whole);
    if (!fraction.empty()) {
        text += ',';
        text += fraction;
    }
    return text;
}

std::string formatInteger(std::int64_t value, bool grouping)
{
    // The magnitude is taken in unsigned arithmetic so INT64_MIN prints as
    // -9.223.372.036.854.775.808 without overflow.
    const std::uint64_t magnitude =
        value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    return (value < 0 ? "-" : "") + (grouping ? withThousandsDots(digits) : digits);
}

}  // namespace bordro
