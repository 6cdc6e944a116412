// A main database with a stored month of every payroll kind the payment order sums, the cash
// definitions of its units, and the minimal accounting database beside it with the link connected.
//
// The month 2024-03:
// - kind '1': units 1 (persons 1..4) and 2 (persons 5, 6), both regular and active; unit 3 is
//   passive (AKTIF 'P', person 7) and unit 4 belongs to the workers' program (BIRIM.TUR 'I',
//   person 8): both must be left out of every kind-'1' sum;
// - kind '2' and kind '8': units 1 and 2; kinds '3'..'7': unit 5 (person 9);
// - person 2 has open deductions (ACIKKES 500,00) and MAAS 10.000,00 in kinds '1' and '2';
// - persons 1, 2 and 3 have garnishments (ICRA > 0) and current-account codes 701, 702, 703;
//   person 4 has none; passive person 7 has a garnishment and code 707;
// - persons 1 and 5 entered the pension fund this month (MEMARSIV.YIG 'E');
// - every column a formula name reads has a distinct non-zero sum in every kind, and GELVERKES and
//   DAMVERKES differ from GELVER and DAMVER.
// Cash definitions of 2024: unit 1 kind '1' (lines 10..80, one per-person "ICRA" line, one tied to
// the budget line kBudgetLine, one whose formula gives 0), unit 1 kind '2', unit 5 kind '4', and the
// payment unit 9 (PTANIM.MODEMEBKOD) kind 'B'.
#pragma once

#include "data/accounting.h"
#include "data/connection.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

namespace bordro::testing {

class CashFixture {
public:
    static constexpr int kYear = 2024;
    static constexpr int kMonth = 3;

    static constexpr int kUnit = 1;          // regular unit, persons 1..4
    static constexpr int kUnit2 = 2;         // regular unit, persons 5, 6
    static constexpr int kPassiveUnit = 3;   // AKTIF 'P'
    static constexpr int kWorkersUnit = 4;   // BIRIM.TUR 'I'
    static constexpr int kCouncilUnit = 5;   // kinds '3'..'7'
    static constexpr int kPaymentUnit = 9;   // PTANIM.MODEMEBKOD, kind 'B' definitions, no payroll rows
    static constexpr int kOpenDeductionPkod = 2;  // PKOD of person 2 in unit 1: ACIKKES 500, MAAS 10000
    static constexpr int kBudgetLine = 9101;      // GIDBUT.KAYNO of a personnel budget line
    static constexpr int kOtherBudgetLine = 9102; // GIDBUT.KAYNO whose economic code is not "01"/"02"
    static constexpr int kPayee = 9500;           // CARI.CKOD of the headers' payee

    // `connectionSuffix` keeps the connection names of two fixtures (or two "users") apart.
    explicit CashFixture(const QString& connectionSuffix = QStringLiteral("cash"));
    ~CashFixture();

    const data::Database& main() const { return *db_; }
    QSqlDatabase db() const { return db_->db(); }
    data::AccountingLink& link() { return *link_; }
    QString mainFile() const { return mainFile_; }
    QString accountingFile() const { return accountingFile_; }
    QString path(const QString& name) const { return dir_.filePath(name); }

    // SUM(expression) over the month's MEMMAAS rows of payroll kind `kind` and unit `unit` (0: every
    // regular active unit, BIRIM.TUR 'M' and AKTIF 'A').
    double storedSum(const QString& expression, const QString& kind, int unit) const;

    // Sets one of the institution's run values in PTANIM (ASUCISTISNA, MODEMEBKOD, CYIL, ...).
    void setRunValue(const QString& column, const QVariant& value);

private:
    void build(const QString& connectionSuffix);

    QTemporaryDir dir_;
    QString mainFile_, accountingFile_;
    std::unique_ptr<data::Database> db_;
    std::unique_ptr<data::AccountingLink> link_;
};

}  // namespace bordro::testing
