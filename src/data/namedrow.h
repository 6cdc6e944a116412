// The current row of a query read by column name, never by position: a column added to or
// moved in a SELECT cannot shift the fields read after it. Each row type of the card, children
// and stored-row reads has one function that fills its struct through this reader.
#pragma once

#include "core/currency.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace bordro::data {

class NamedRow {
public:
    explicit NamedRow(const QSqlQuery& query) : query_(query) {}

    // The column's value; an invalid QVariant for NULL (not the zero of the column's type).
    QVariant value(const QString& column) const {
        const QVariant v = query_.value(column);
        return v.isNull() ? QVariant() : v;
    }
    bool isNull(const QString& column) const { return query_.value(column).isNull(); }
    // CHAR columns come back padded: texts are trimmed.
    QString text(const QString& column) const { return query_.value(column).toString().trimmed(); }
    // NULL reads as 0.
    int integer(const QString& column) const { return query_.value(column).toInt(); }
    double number(const QString& column) const { return query_.value(column).toDouble(); }
    QDate date(const QString& column) const { return query_.value(column).toDate(); }
    // A stored amount (a database double) to the nearest 0.0001; NULL reads as zero.
    Currency amount(const QString& column) const {
        const QVariant v = query_.value(column);
        return v.isNull() ? Currency() : Currency::fromDouble(v.toDouble());
    }

private:
    const QSqlQuery& query_;
};

}  // namespace bordro::data
