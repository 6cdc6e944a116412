// Typed numbers read, and rates and counts shown, under Turkish conventions
// (decimal comma, thousands dot) whatever the machine's locale. Amounts are
// shown by amount_format.h; this file adds the reverse direction and the
// numbers that are not amounts.
//
// Accepted typed forms (surrounding spaces are ignored, a leading '-' makes
// the number negative):
//   1234        plain digits
//   1234,56     a comma is always the decimal separator
//   1.234,56    dots before the comma must be correct thousands groups
//   1234.56     without a comma, a single dot followed by one or two digits
//               is a decimal point
//   1.234       without a comma, dots followed by exactly three digits are
//               thousands groups (1.234 is 1234, 1.234.567 is 1234567)
// A field that takes three or more decimals (a rate) refuses a single dot
// followed by exactly three digits without a comma ("1.234"), because the
// person may have meant either 1234 or 1,234: such a number is typed with a
// comma there. Everything else is refused with a Turkish message saying what
// to type: letters, two commas, a dot after the comma, badly grouped dots,
// more decimals than the field allows, a missing digit ("12,", ",").
#pragma once

#include "core/currency.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bordro {

// A typed number: its value, or the message that says why it was refused.
template <typename T>
struct NumberReading {
    std::optional<T> value;
    std::string error;  // Turkish, empty when value is set

    explicit operator bool() const { return value.has_value(); }
};

// An amount with at most `decimals` decimals (0 to 4; fields of money take 2).
// An empty text is refused; fields that mean zero by an empty text say so
// themselves.
NumberReading<Currency> readAmount(std::string_view text, int decimals = 2);

// A rate or other decimal with at most `decimals` decimals (0 to 9). The
// typed digits are converted to the nearest double once, exactly as the
// database would read the same decimal text.
NumberReading<double> readDecimal(std::string_view text, int decimals);

// A whole number; dots as thousands groups are accepted ("1.500"), decimals
// are not.
NumberReading<std::int64_t> readInteger(std::string_view text);

// A rate or other decimal rounded to `decimals` decimals (0 to 9), with
// trailing zeros dropped down to `minDecimals` (default: keep all). With
// `grouping` the whole part gets thousands dots. formatDecimal(1.387871, 6)
// is "1,387871"; formatDecimal(15.5, 4, 0) is "15,5"; formatDecimal(15, 4, 0)
// is "15". A value that rounds to zero shows without a sign; NaN and
// infinities show as an empty text.
std::string formatDecimal(double value, int decimals, int minDecimals = -1, bool grouping = false);

// A whole number, with thousands dots or without: 1234567 → "1.234.567".
std::string formatInteger(std::int64_t value, bool grouping = true);

}  // namespace bordro
