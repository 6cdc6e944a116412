#pragma once

#include "core/currency.h"

#include <QVariant>

namespace bordro::data {

// Amounts at the database boundary. An empty (NULL) column reads as 0.

// A DOUBLE PRECISION column: the nearest 0.0001.
Currency amountFromDouble(const QVariant& value);

// A 32-bit FLOAT column of the payroll card. The float holds only about seven significant digits,
// so the nearest 0.0001 of its exact binary value is often not what was typed (12345.67 is stored
// as 12345.669921875). The shortest decimal that reads back as the same float is what was typed,
// for every amount with two decimals below 131072 (2^17), and that is the value returned.
Currency amountFromFloatColumn(const QVariant& value);

// The value to bind when writing an amount.
inline QVariant toDatabase(Currency amount) { return amount.toDouble(); }

}  // namespace bordro::data
