#include "cashfixture.h"

#include <stdexcept>

namespace bordro::testing {

CashFixture::CashFixture(const QString&) { throw std::logic_error("Bu işlem henüz hazır değil."); }
CashFixture::~CashFixture() = default;
double CashFixture::storedSum(const QString&, const QString&, int) const { return 0; }

}  // namespace bordro::testing
