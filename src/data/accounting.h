// The accounting program's database: where it is, the link to it (MUHIBASEAC) on a connection of
// its own, what the payroll reads from it (the institution's budget code and settings, units,
// payees, budget lines, economic codes, the chart of accounts), and the creation of a minimal
// accounting database with exactly the tables and columns the payroll uses (for the tests and the
// sample).
//
// The location is kept under organisation "TEVRA", application "DEFTERIX" (the registry key
// \Software\TEVRA\DEFTERIX on Windows, ~/.config/TEVRA/DEFTERIX.conf on Linux): "SRV" the server
// (empty: a local file), "YOL" the folder, "VTSM" the layout ('2': one database for every year,
// DEFTERIX.GDB; otherwise one file per year, DFTX<year>.GDB).
#pragma once

#include "data/settings.h"

#include <QChar>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QSettings;

namespace bordro::data {

struct AccountingLocation {
    QString SRV;
    QString YOL;
    QString VTSM;  // first character counts: "2" one database for every year
};

// Reads and writes the location. Failures of the underlying store are swallowed (defaults stand).
class AccountingSettingsStore {
public:
    AccountingSettingsStore();                             // the user's own store (TEVRA/DEFTERIX)
    explicit AccountingSettingsStore(const QString& iniFile);  // an explicit INI file (tests)
    ~AccountingSettingsStore();
    // The values with the defaults applied: an empty YOL → `defaultFolder` (callers pass the main
    // database's folder, the program settings' YOL). VTSM is its first character, empty when unset.
    AccountingLocation load(const QString& defaultFolder) const;
    void save(const AccountingLocation& location);

private:
    std::unique_ptr<QSettings> settings_;
};

// The database name of the accounting database for `workingYear`: folder + "/DFTX<year>.GDB", or
// folder + "/DEFTERIX.GDB" when VTSM is '2'; "SRV:" in front when a server is named.
QString accountingDatabaseName(const AccountingLocation& location, const QString& workingYear);

// The accounting database's password: BORDRO_ACCOUNTING_DB_PASSWORD, else the first line of the
// file named by BORDRO_ACCOUNTING_DB_PASSWORD_FILE, else the installation's database password
// (installationPassword). Never a constant of the program.
QString accountingPassword(const SettingsStore* settings = nullptr);

// Where the link connects.
struct AccountingTarget {
    QString name;      // database name (see accountingDatabaseName)
    QString password;
    QChar layout = u'1';  // VTSM
};

// The accounting settings row (TANIM).
struct AccountingSetup {
    QString K1, K2, K3, K4;
    QString FISOH;  // 'E': the ready-made cash sets add their appropriation lines
    QString SAY, SUNV;
};

// The link: one connection of its own beside the main one (MUHDATABASE).
class AccountingLink {
public:
    explicit AccountingLink(QString connectionName = QStringLiteral("muhasebe"));
    ~AccountingLink();
    AccountingLink(const AccountingLink&) = delete;
    AccountingLink& operator=(const AccountingLink&) = delete;

    void setTarget(const AccountingTarget& target);
    const AccountingTarget& target() const { return target_; }

    // MUHIBASEAC: disconnects, connects the target and reads TANIM; keeps the institution budget
    // prefix K1.K2.K3. On any failure the prefix is emptied and DataError is thrown with the
    // message "DİKKAT! Muhasebe Bağlantısı için kayıt bulunamadı" (the database's reason as detail).
    void MUHIBASEAC();
    bool isConnected() const;
    void disconnect();

    QSqlDatabase db() const;  // the open connection; throws DataError when not connected
    bool allYears() const { return target_.layout == u'2'; }  // VTSM '2'
    const QString& budgetPrefix() const { return prefix_; }   // "K1.K2.K3", empty when not linked
    const AccountingSetup& setup() const { return setup_; }

private:
    QString connectionName_;
    AccountingTarget target_;
    QString prefix_;
    AccountingSetup setup_;
};

// --- What the payroll reads from the accounting database (each throws DataError) ---

struct AccountingUnit {
    QString BKOD, BIRIM, TADSOY, TGOR, HADSOY, HGOR;
};
// The accounting units by name (BIRIM), of `year` only when the link holds every year.
std::vector<AccountingUnit> readAccountingUnits(const AccountingLink& link, const QString& year);
// The unit whose BKOD is `bkod` (for the voucher's officers), of `year` when the link holds every year.
std::optional<AccountingUnit> readAccountingUnit(const AccountingLink& link, const QString& bkod, const QString& year);

struct Payee {
    int CKOD = 0;
    QString CARI, YETKILI, VERDA, VERNO, TCKNO;
};
// The payees (CARI) by name.
std::vector<Payee> readPayees(const AccountingLink& link);

struct BudgetLine {
    int KAYNO = 0;
    QString KKOD, FKOD, FTIP, EKOD;
    double ODENEK = 0;
    QString YIL;
    QString ACIK;  // the economic code's description (EKNKOD), empty when none
};
// The personnel budget line KAYNO (economic code "01..." or "02..."), of `year` when the link holds
// every year; nothing when there is none.
std::optional<BudgetLine> readBudgetLine(const AccountingLink& link, int kayno, const QString& year);
// The budget-line list of TFRMBUTBUL: `year`, institutional code `kkod`, economic code "01..." or
// "02...", only `ekod` when given; ordered by KKOD, FKOD, FTIP, EKOD, with their descriptions.
std::vector<BudgetLine> readBudgetLines(const AccountingLink& link, const QString& year, const QString& kkod,
                                        const std::optional<QString>& ekod);
struct EconomicCode {
    QString EKOD, ACIK;
};
// The distinct economic codes ("01..." or "02...") of `year`'s budget lines with their descriptions,
// in the order read.
std::vector<EconomicCode> readEconomicCodes(const AccountingLink& link, const QString& year);
// The working year's budget line with the same KKOD, EKOD and FKOD as line `oldKayno` of `oldYear`
// (the year copies of the cash definitions); nothing when either is missing.
std::optional<int> counterpartBudgetLine(const AccountingLink& link, int oldKayno, const QString& oldYear,
                                         const QString& year);
// The account's name in the chart of accounts (HPLAN), of `year` when the link holds every year.
std::optional<QString> readAccountName(const AccountingLink& link, const QString& hkod, const QString& year);

// --- A minimal accounting database ---

// Creates the local database file `name` (a server's name is refused) with the tables, generators
// and indexes of the creation script (data/accounting/schema.sql) and, when `sampleYear` is given,
// the sample rows of that year (data/accounting/sample.sql: the institution, units, payees, the
// personnel budget lines, economic codes, the chart of accounts). Built under a temporary name and renamed when complete; refuses an
// existing file; `sampleYear` must be four digits. Throws DataError.
void createAccountingDatabase(const QString& name, const QString& password,
                              const std::optional<QString>& sampleYear = std::nullopt);

}  // namespace bordro::data
