// A main database with a stored month of every payroll kind the payment order sums, the cash
// definitions of its units, and the minimal accounting database beside it with the link connected.
#pragma once

#include "data/accounting.h"
#include "data/connection.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace bordro::testing {

class CashFixture {
public:
    static constexpr int kYear = 2024;
    static constexpr int kMonth = 3;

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
    // unit).
    double storedSum(const QString& expression, const QString& kind, int unit) const;

private:
    QTemporaryDir dir_;
    QString mainFile_, accountingFile_;
    std::unique_ptr<data::Database> db_;
    std::unique_ptr<data::AccountingLink> link_;
};

}  // namespace bordro::testing
