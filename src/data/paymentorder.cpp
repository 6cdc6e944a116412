#include "data/paymentorder.h"

#include "data/dataerror.h"

namespace bordro::data {

namespace {
[[noreturn]] void notReady() { throw DataError(QStringLiteral("Bu işlem henüz hazır değil.")); }
}  // namespace

QString cashKindText(int) { notReady(); }
QString cashDefinitionKind(int) { notReady(); }
QString payrollKindOf(int) { notReady(); }
payroll::CashNameValues readCashNameValues(const QSqlDatabase&, const PaymentOrderRequest&) { notReady(); }
PaymentOrder buildPaymentOrder(const QSqlDatabase&, const AccountingLink*, const PaymentOrderRequest&) { notReady(); }
PaymentOrderTotals orderTotals(const std::vector<PaymentOrderLine>&) { notReady(); }
PaymentOrderTotals recalculatedTotals(const std::vector<PaymentOrderLine>&, Currency) { notReady(); }
int readJournalNumber(const QSqlDatabase&, const PaymentOrderRequest&) { notReady(); }
void writeWorkRows(const QSqlDatabase&, int, const std::vector<PaymentOrderLine>&) { notReady(); }
std::vector<PaymentOrderLine> readWorkRows(const QSqlDatabase&, int) { notReady(); }
void clearWorkRows(const QSqlDatabase&, int) { notReady(); }

}  // namespace bordro::data
