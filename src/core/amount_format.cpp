/*
 * Turns a Currency into text for display and files. Each public form first calls roundedParts,
 * which rounds the unit count half away from zero to the decimals shown and splits it into sign,
 * whole part and fraction. The forms then differ only in whether the whole part gets thousands
 * dots, how the fraction is padded and whether a trailing zero is dropped. The helpers keep no
 * state and can be called in any order.
 */
#include "core/amount_format.h"

#include <cstdint>
#include <stdexcept>

namespace bordro {

namespace {

// The amount rounded to `decimals` decimals, half away from zero, split into a
// sign, the whole part and the decimals as an integer. Works on the unsigned
// magnitude so that the smallest amount needs no separate handling.
struct RoundedParts {
    bool negative = false;
    std::uint64_t whole = 0;
    std::uint64_t fraction = 0;
};

RoundedParts roundedParts(Currency amount, int decimals)
{
    // A scale larger than the four-decimal unit would make step zero, and the division below would
    // then fail.
    if (decimals < 0 || decimals > 4)
        throw std::invalid_argument("Ondalık hane sayısı 0 ile 4 arasında olmalı");
    std::uint64_t scale = 1;  // 10^decimals
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // With four-decimal units and 2 decimals, scale is 100 and step is 100 units per shown last
    // digit.
    const std::uint64_t step = static_cast<std::uint64_t>(Currency::unitsPerLira) / scale;

    const std::int64_t units = amount.units();
    // Negation in unsigned arithmetic gives -2^63 units its magnitude 2^63 without signed
    // overflow.
    const std::uint64_t magnitude =
        units < 0 ? ~static_cast<std::uint64_t>(units) + 1 : static_cast<std::uint64_t>(units);
    // Adding half a step before dividing rounds the magnitude half up, which is half away from
    // zero for the value: 1,005 lira is 10050 units, (10050 + 50) / 100 = 101, so whole is 1,
    // fraction is 1, shown as "1,01".
    const std::uint64_t rounded = (magnitude + step / 2) / step;  // in steps of 10^-decimals lira

    RoundedParts parts;
    // -0,004 rounds to 0 steps, so no minus sign appears.
    parts.negative = units < 0 && rounded != 0;
    parts.whole = rounded / scale;
    parts.fraction = rounded % scale;
    return parts;
}

std::string digitsOf(std::uint64_t value, int width)
{
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

std::string withThousandsDots(const std::string& digits)
{
    std::string text;
    text.reserve(digits.size() + digits.size() / 3);
    const std::size_t length = digits.size();
    for (std::size_t i = 0; i < length; ++i) {
        // A dot goes before each digit that has a multiple of three digits after it: "1234567"
        // becomes "1.234.567".
        if (i > 0 && (length - i) % 3 == 0)
            text += '.';
        text += digits[i];
    }
    return text;
}

}  // namespace

std::string formatAmount(Currency amount)
{
    const RoundedParts parts = roundedParts(amount, 2);
    std::string text = parts.negative ? "-" : "";
    text += withThousandsDots(std::to_string(parts.whole));
    text += ',';
    text += digitsOf(parts.fraction, 2);
    return text;
}

std::string formatFixed(Currency amount, int decimals, char decimalSeparator)
{
    const RoundedParts parts = roundedParts(amount, decimals);
    std::string text = parts.negative ? "-" : "";
    text += std::to_string(parts.whole);
    if (decimals > 0) {
        text += decimalSeparator;
        text += digitsOf(parts.fraction, decimals);
    }
    return text;
}

std::string formatTrimmed(Currency amount, char decimalSeparator)
{
    const RoundedParts parts = roundedParts(amount, 2);
    std::string text = parts.negative ? "-" : "";
    text += std::to_string(parts.whole);
    if (parts.fraction != 0) {
        std::string decimals = digitsOf(parts.fraction, 2);
        // At most one zero can go, because fraction is not zero: 50 gives "5", but 5 stays "05".
        if (decimals.back() == '0')
            decimals.pop_back();
        text += decimalSeparator;
        text += decimals;
    }
    return text;
}

}  // namespace bordro
