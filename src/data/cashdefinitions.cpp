#include "data/cashdefinitions.h"

#include "data/dataerror.h"

namespace bordro::data {

namespace {
[[noreturn]] void notReady() { throw DataError(QStringLiteral("Bu işlem henüz hazır değil.")); }
}  // namespace

CashHeader readCashHeader(const QSqlDatabase&, int, const QString&) { notReady(); }
std::vector<CashLine> readCashLines(const QSqlDatabase&, int, const QString&, const QString&) { notReady(); }
std::vector<CashLine> storeCashDefinitions(const QSqlDatabase&, const CashHeader&, const std::vector<CashLine>&, const QString&) { notReady(); }
std::vector<CashLine> readyMadeLines(ReadyMadeSet, bool, int, const QString&, const QString&) { notReady(); }
QString readyMadeReason(ReadyMadeSet) { notReady(); }
int copyCashLinesFromPreviousYear(const QSqlDatabase&, const AccountingLink*, int, const QString&, const QString&) { notReady(); }
int copyAllCashLinesFromPreviousYear(const QSqlDatabase&, const AccountingLink*, const QString&) { notReady(); }

}  // namespace bordro::data
