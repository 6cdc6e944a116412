// The special payrolls' reads and store (see specialpayroll.h). Placeholders until the reads and
// the store are written: each one refuses with a DataError.
#include "data/specialpayroll.h"

#include "data/dataerror.h"

namespace bordro::data {

namespace {
[[noreturn]] void notYet() {
    throw DataError(QStringLiteral("Bu işlem henüz hazır değil."));
}
}  // namespace

std::optional<SpecialMode> specialModeOf(int mode) {
    if (mode >= 1 && mode <= 3) return SpecialMode(mode);
    return std::nullopt;
}
std::vector<SpecialUnit> loadSpecialUnits(const QSqlDatabase&, SpecialMode) { notYet(); }
std::optional<SpecialUnit> loadSpecialUnit(const QSqlDatabase&, int) { notYet(); }
payroll::SpecialRates loadSpecialRates(const QSqlDatabase&, const SpecialPeriod&) { notYet(); }
std::vector<SpecialCardRow> loadSpecialCards(const QSqlDatabase&, int) { notYet(); }
SpecialRun computeSpecial(const QSqlDatabase&, const SpecialPeriod&, const SpecialUnit&,
                          const payroll::SpecialOptions&) {
    notYet();
}
SpecialLine computeDeputySalary(const QSqlDatabase&, const SpecialPeriod&, int, int, int) { notYet(); }
void writeSpecialCardValue(const QSqlDatabase&, int, int, int, SpecialCardField, const QVariant&) { notYet(); }
QString specialAuditSection(payroll::SpecialKind) { notYet(); }
std::optional<int> lastSpecialMonth(const QSqlDatabase&, int, int, payroll::SpecialKind) { notYet(); }
int storeSpecial(const QSqlDatabase&, const SpecialRun&, const SpecialStoreRequest&) { notYet(); }
const QStringList& specialColumns(payroll::SpecialKind) { notYet(); }
QVariantList specialValues(const SpecialRun&, const SpecialLine&) { notYet(); }

}  // namespace bordro::data
