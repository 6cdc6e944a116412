#include "data/amounts.h"

#include <charconv>
#include <cmath>

namespace bordro::data {

Currency amountFromDouble(const QVariant& value) {
    if (value.isNull()) return {};
    return Currency::fromDouble(value.toDouble());
}

Currency amountFromFloatColumn(const QVariant& value) {
    if (value.isNull()) return {};
    const float stored = static_cast<float>(value.toDouble());
    if (!std::isfinite(stored)) return Currency::fromDouble(stored);  // throws CurrencyOverflow
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, stored, std::chars_format::fixed);
    if (ec != std::errc()) return Currency::fromDouble(stored);
    const std::string_view digits(text, size_t(end - text));
    const size_t point = digits.find('.');
    // More than four decimals cannot be an amount as typed; fall back to the nearest 0.0001.
    if (point != std::string_view::npos && digits.size() - point - 1 > 4) return Currency::fromDouble(stored);
    return Currency::fromText(digits);
}

}  // namespace bordro::data
