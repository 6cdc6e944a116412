/*
 * Implements Currency as a signed 64-bit count of units with checked arithmetic. Floating-point
 * inputs go through fromExtendedUnits, which rejects NaN, infinity and out-of-range values and
 * rounds half to even; fromDouble, fromExtended and every mul and div end there. fromText reads
 * the digits exactly, without floating point. Negation, addition and subtraction test for overflow
 * before acting and throw CurrencyOverflow instead of wrapping; a zero divisor throws
 * CurrencyDivisionByZero.
 */
#include "core/currency.h"

#include <cmath>
#include <string>

namespace bordro {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// 2^63: exactly representable in long double, one past the largest count.
constexpr long double kLimit = 9223372036854775808.0L;

[[noreturn]] void throwOverflow()
{
    throw CurrencyOverflow("Tutar sınır dışı: sonuç ±922.337.203.685.477,5807 aralığını aşıyor");
}

[[noreturn]] void throwNotANumber()
{
    throw CurrencyOverflow("Tutar sayı değil (NaN ya da sonsuz)");
}

[[noreturn]] void throwDivisionByZero()
{
    throw CurrencyDivisionByZero("Tutar sıfıra bölünemez");
}

[[noreturn]] void throwBadText(std::string_view text)
{
    throw std::invalid_argument("Geçersiz tutar: '" + std::string(text) + "'");
}

}  // namespace

Currency Currency::fromExtendedUnits(long double units)
{
    if (std::isnan(units) || std::isinf(units))
        throwNotANumber();
    // -2^63 itself is allowed, since it is the smallest count.
    if (units >= kLimit || units < -kLimit)
        throwOverflow();

    // Round to nearest, an exact half to the even neighbour. Done by hand so
    // that the result does not depend on the floating-point environment.
    long double whole = std::floor(units);
    // Traced: 2.5 gives whole 2, fraction 0.5, 2 is even so it stays 2; 3.5 gives 4; -2.5 has
    // floor -3, which is odd, so it becomes -2.
    const long double fraction = units - whole;  // exact for binary floating point
    if (fraction > 0.5L || (fraction == 0.5L && std::fmod(whole, 2.0L) != 0.0L))
        whole += 1.0L;
    // A value just below 2^63 can round up to 2^63, one past the largest count.
    if (whole >= kLimit)
        throwOverflow();
    return Currency(static_cast<std::int64_t>(whole));
}

Currency Currency::fromLira(std::int64_t lira)
{
    if (lira > kMax / unitsPerLira || lira < kMin / unitsPerLira)
        throwOverflow();
    return Currency(lira * unitsPerLira);
}

Currency Currency::fromDouble(double lira)
{
    return fromExtended(static_cast<long double>(lira));
}

Currency Currency::fromExtended(long double lira)
{
    return fromExtendedUnits(lira * static_cast<long double>(unitsPerLira));
}

Currency Currency::fromText(std::string_view text)
{
    const std::string_view original = text;
    // Only spaces are trimmed; a tab or other blank is rejected as a bad character below.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);

    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }

    // The magnitude is gathered as an unsigned count of units so that the
    // smallest amount (-2^63 units) can be read too.
    const std::uint64_t magnitudeLimit = negative ? std::uint64_t{1} << 63 : static_cast<std::uint64_t>(kMax);
    std::uint64_t lira = 0;
    std::uint64_t fraction = 0;
    int fractionDigits = 0;
    int digits = 0;
    bool separatorSeen = false;
    for (const char c : text) {
        // Either comma or point is the decimal separator, and only one is allowed, so "1.234,56"
        // is rejected.
        if (c == ',' || c == '.') {
            if (separatorSeen)
                throwBadText(original);
            separatorSeen = true;
            continue;
        }
        if (c < '0' || c > '9')
            throwBadText(original);
        const auto digit = static_cast<std::uint64_t>(c - '0');
        ++digits;
        if (separatorSeen) {
            if (++fractionDigits > 4)
                throwBadText(original);
            fraction = fraction * 10 + digit;
        } else {
            // Checked before multiplying so that lira * 10 + digit never exceeds the largest whole
            // lira the limit allows.
            if (lira > (magnitudeLimit / unitsPerLira - digit) / 10)
                throwOverflow();
            lira = lira * 10 + digit;
        }
    }
    // Text with no digits, such as "", "-" or ",", is rejected; ",5" is read as 0,5.
    if (digits == 0)
        throwBadText(original);

    // The fraction is padded to four digits: "1,5" gives fraction 5, which becomes 5000 units.
    for (int i = fractionDigits; i < 4; ++i)
        fraction *= 10;
    const std::uint64_t liraUnits = lira * static_cast<std::uint64_t>(unitsPerLira);
    // liraUnits cannot overflow because lira was kept within the limit; only the added fraction
    // needs this check.
    if (liraUnits > magnitudeLimit - fraction)
        throwOverflow();
    const std::uint64_t magnitude = liraUnits + fraction;

    if (!negative)
        return Currency(static_cast<std::int64_t>(magnitude));
    // 2^63 cannot be negated as an int64, so the smallest count is returned directly.
    if (magnitude == std::uint64_t{1} << 63)
        return Currency(kMin);
    return Currency(-static_cast<std::int64_t>(magnitude));
}

double Currency::toDouble() const noexcept
{
    return static_cast<double>(static_cast<long double>(units_) / static_cast<long double>(unitsPerLira));
}

Currency Currency::operator-() const
{
    // The smallest count has no positive counterpart.
    if (units_ == kMin)
        throwOverflow();
    return Currency(-units_);
}

Currency& Currency::operator+=(Currency other)
{
    // The tests are rearranged so that kMax - other and kMin - other stay in range and the
    // comparison itself cannot overflow.
    if ((other.units_ > 0 && units_ > kMax - other.units_) ||
        (other.units_ < 0 && units_ < kMin - other.units_))
        throwOverflow();
    units_ += other.units_;
    return *this;
}

Currency& Currency::operator-=(Currency other)
{
    if ((other.units_ < 0 && units_ > kMax + other.units_) ||
        (other.units_ > 0 && units_ < kMin + other.units_))
        throwOverflow();
    units_ -= other.units_;
    return *this;
}

Currency Currency::mul(long double factor) const
{
    return fromExtendedUnits(static_cast<long double>(units_) * factor);
}

Currency Currency::div(long double divisor) const
{
    if (divisor == 0.0L)
        throwDivisionByZero();
    return fromExtendedUnits(static_cast<long double>(units_) / divisor);
}

Currency Currency::mul(Currency other) const
{
    // Multiplying two unit counts gives units squared, so the product is divided by unitsPerLira
    // once to return to units.
    return fromExtendedUnits(static_cast<long double>(units_) * static_cast<long double>(other.units_) /
                             static_cast<long double>(unitsPerLira));
}

Currency Currency::div(Currency other) const
{
    // The ratio is scaled back to units, so 10 lira divided by 4 lira gives 2,5 lira.
    return fromExtendedUnits(ratio(other) * static_cast<long double>(unitsPerLira));
}

long double Currency::ratio(Currency other) const
{
    if (other.units_ == 0)
        throwDivisionByZero();
    return static_cast<long double>(units_) / static_cast<long double>(other.units_);
}

}  // namespace bordro
