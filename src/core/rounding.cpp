#include "core/rounding.h"

#include <cstdint>
#include <limits>

namespace bordro {

namespace {

// Rounds the count of units to a multiple of step, a half step away from zero.
// Integer arithmetic throughout, so the result is the same for every amount.
Currency roundedToStep(Currency amount, std::int64_t step)
{
    const std::int64_t units = amount.units();
    std::int64_t quotient = units / step;        // toward zero
    const std::int64_t remainder = units % step;  // same sign as units
    if (remainder >= step / 2)
        ++quotient;
    else if (remainder <= -(step / 2))
        --quotient;
    if (quotient > std::numeric_limits<std::int64_t>::max() / step ||
        quotient < std::numeric_limits<std::int64_t>::min() / step)
        throw CurrencyOverflow("Tutar sınır dışı: yuvarlanmış değer aralığı aşıyor");
    return Currency::fromUnits(quotient * step);
}

}  // namespace

Currency roundedToKurus(Currency amount)
{
    return roundedToStep(amount, Currency::unitsPerKurus);
}

Currency roundedToLira(Currency amount)
{
    return roundedToStep(amount, Currency::unitsPerLira);
}

Currency prorated(Currency amount, long double days, long double divisor)
{
    if (divisor == 0.0L)
        throw CurrencyDivisionByZero("Gün hesabında bölen sıfır olamaz");
    return Currency::fromExtendedUnits(static_cast<long double>(amount.units()) / divisor * days);
}

void YUVARLA(Currency& amount)
{
    amount = roundedToLira(amount);
}

void YUVARLA1(Currency& amount)
{
    if (!amount.isZero())
        amount = roundedToKurus(amount);
}

void YUVARLA2(Currency& amount)
{
    if (!amount.isZero())
        amount = roundedToLira(amount);
}

void GUNHES(Currency& amount, long double days)
{
    if (!amount.isZero())
        amount = prorated(amount, days, 31.0L);
}

void GUNHES(Currency& amount, long double days, long double divisor)
{
    amount = prorated(amount, days, divisor);
}

}  // namespace bordro
