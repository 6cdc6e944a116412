#include "reports/paymentorderform.h"

namespace bordro::reports {

struct PaymentOrderForm::Impl {};

PaymentOrderForm::PaymentOrderForm(const PaymentOrderPrint&, const std::vector<data::PaymentOrderLine>&,
                                   const data::PaymentOrderTotals&) {
    throw ReportError(QStringLiteral("Bu işlem henüz hazır değil."));
}
PaymentOrderForm::~PaymentOrderForm() = default;
PageSetup PaymentOrderForm::pageSetup() const { return {}; }
Band PaymentOrderForm::pageHeader(int) const { return {}; }
Band PaymentOrderForm::pageFooter(int, int) const { return {}; }
qsizetype PaymentOrderForm::detailCount() const { return 0; }
Band PaymentOrderForm::detail(qsizetype) const { return {}; }
double PaymentOrderForm::detailHeight(qsizetype) const { return 0; }

}  // namespace bordro::reports
