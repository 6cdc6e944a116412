// The deductions of the payroll cards and of the stored payroll rows as the deduction windows show
// them: the five recurring special deductions (KES1..KES5) of a unit's cards, a person's stored
// deductions month by month, and whether stored payroll rows were paid (ODE, ODENO, ODETAR).
#pragma once

#include "core/currency.h"
#include "data/storedrowkey.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>
#include <vector>

namespace bordro::data {

// The five special deductions of one card.
struct CardDeductions {
    int PKAYNO = 0, BKOD = 0, PKOD = 0;
    QString ADSOY, EMSNO;
    std::array<Currency, 5> KES{};  // KES1..KES5
    Currency total() const;
};
// The cards of unit `BKOD`, in PKOD order.
std::vector<CardDeductions> readCardDeductions(const QSqlDatabase& db, int BKOD);
// Writes deduction `n` (1..5) of a card, in one transaction.
void writeCardDeduction(const QSqlDatabase& db, int PKAYNO, int BKOD, int n, Currency amount);

// A stored payroll row's deductions (MEMMAAS).
struct MonthDeductions {
    QString YIL;
    int AY = 0;
    std::array<Currency, 5> KES{};
    Currency ICRA, KIRA;
};
// The stored rows of one card (PKAYNO, BKOD), by year, month and payroll kind.
std::vector<MonthDeductions> readMonthDeductions(const QSqlDatabase& db, int PKAYNO, int BKOD);

// ---- Payment state of stored rows ---------------------------------------------------------------

// The ledger date as the payment columns keep it: a day number counted from 30 December 1899.
double ledgerDateNumber(const QDate& date);
QDate ledgerDate(const QVariant& number);  // null for NULL

struct PaymentState {
    QString ODE;                  // "1" paid, "2" not paid
    std::optional<double> ODENO;  // the ledger number; empty: NULL
    QDate ODETAR;                 // the ledger date; null: NULL
};
// The payment state of one stored row; nothing when there is no such row.
std::optional<PaymentState> readPaymentState(const QSqlDatabase& db, const StoredRowKey& key);
// Writes the same payment state to every row of `rows`, in one transaction.
void writePaymentState(const QSqlDatabase& db, const std::vector<StoredRowKey>& rows, const PaymentState& state);

}  // namespace bordro::data
