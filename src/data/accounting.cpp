#include "data/accounting.h"

#include "data/dataerror.h"

#include <QSettings>

namespace bordro::data {

namespace {
[[noreturn]] void notReady() { throw DataError(QStringLiteral("Bu işlem henüz hazır değil.")); }
}  // namespace

AccountingSettingsStore::AccountingSettingsStore() { notReady(); }
AccountingSettingsStore::AccountingSettingsStore(const QString&) { notReady(); }
AccountingSettingsStore::~AccountingSettingsStore() = default;
AccountingLocation AccountingSettingsStore::load(const QString&) const { notReady(); }
void AccountingSettingsStore::save(const AccountingLocation&) { notReady(); }
QString accountingDatabaseName(const AccountingLocation&, const QString&) { notReady(); }
QString accountingPassword(const SettingsStore*) { notReady(); }
AccountingLink::AccountingLink(QString connectionName) : connectionName_(std::move(connectionName)) {}
AccountingLink::~AccountingLink() = default;
void AccountingLink::setTarget(const AccountingTarget& target) { target_ = target; }
void AccountingLink::MUHIBASEAC() { notReady(); }
bool AccountingLink::isConnected() const { return false; }
void AccountingLink::disconnect() {}
QSqlDatabase AccountingLink::db() const { notReady(); }
std::vector<AccountingUnit> readAccountingUnits(const AccountingLink&, const QString&) { notReady(); }
std::optional<AccountingUnit> readAccountingUnit(const AccountingLink&, const QString&, const QString&) { notReady(); }
std::vector<Payee> readPayees(const AccountingLink&) { notReady(); }
std::optional<BudgetLine> readBudgetLine(const AccountingLink&, int, const QString&) { notReady(); }
std::vector<BudgetLine> readBudgetLines(const AccountingLink&, const QString&, const QString&, const std::optional<QString>&) { notReady(); }
std::vector<EconomicCode> readEconomicCodes(const AccountingLink&, const QString&) { notReady(); }
std::optional<int> counterpartBudgetLine(const AccountingLink&, int, const QString&, const QString&) { notReady(); }
std::optional<QString> readAccountName(const AccountingLink&, const QString&, const QString&) { notReady(); }
void createAccountingDatabase(const QString&, const QString&, const std::optional<QString>&) { notReady(); }

}  // namespace bordro::data
