// Reads the columns of a result row by name for the bank list and pension records: a column added
// to or moved in a statement cannot shift the fields read after it, and a name the statement does
// not return fails loudly instead of reading as empty.
#pragma once

#include "core/currency.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <optional>

namespace bordro::data {

class ColumnReader {
public:
    // `q` has been executed; its columns are looked up once.
    explicit ColumnReader(const QSqlQuery& q);

    // The value of `column` in the current row. Throws DataError when the statement has no such
    // column (an expression without a name is named with AS in the statement).
    QVariant value(const char* column) const;
    QString text(const char* column) const;                      // trimmed; empty for NULL
    int integer(const char* column) const;                       // 0 for NULL
    std::optional<int> optionalInteger(const char* column) const;  // nullopt for NULL
    Currency amount(const char* column) const;                   // a DOUBLE PRECISION amount; 0 for NULL
    QDate date(const char* column) const;                        // invalid for NULL

private:
    const QSqlQuery& q_;
    QHash<QString, int> columns_;
};

}  // namespace bordro::data
