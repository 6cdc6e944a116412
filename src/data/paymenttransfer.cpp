#include "data/paymentorder.h"

#include "data/dataerror.h"

namespace bordro::data {

TransferResult transferPaymentOrder(const QSqlDatabase&, const AccountingLink&, const PaymentOrder&,
                                    const std::vector<PaymentOrderLine>&, const PaymentOrderTotals&,
                                    const VoucherHeader&, const std::function<void(TransferStep)>&) {
    throw DataError(QStringLiteral("Bu işlem henüz hazır değil."));
}

int resolvePendingTransfers(const QSqlDatabase&, const AccountingLink&) {
    throw DataError(QStringLiteral("Bu işlem henüz hazır değil."));
}

}  // namespace bordro::data
