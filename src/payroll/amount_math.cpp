/*
 * Defines the out-of-line throw that the inline amount arithmetic of amount_math.h shares.
 */
#include "payroll/amount_math.h"

namespace bordro::payroll {

void throwAmountOverflow()
{
    throw CurrencyOverflow("Tutar sınır dışı: sonuç ±922.337.203.685.477,5807 aralığını aşıyor");
}

}  // namespace bordro::payroll
