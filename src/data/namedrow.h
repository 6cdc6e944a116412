// The current row of a query read by column name, never by position: a column added to or
// moved in a SELECT cannot shift the fields read after it. Every row read in the data layer goes
// through this reader; a row type with many columns has one function that fills its struct
// through it.
//
// A name the statement does not return throws DataError ("DİKKAT! Veritabanından okunan satırda
// beklenen sütun yok.", the name in the detail) instead of reading as empty: an expression
// without a name is named with AS in the statement. Names are matched without regard to case.
// The positions of the statement's columns are looked up once, at the first read, so one reader
// made before the row loop serves every row of the statement.
#pragma once

#include "core/currency.h"

#include <QAnyStringView>
#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <optional>

namespace bordro::data {

class NamedRow {
public:
    explicit NamedRow(const QSqlQuery& query) : query_(query) {}

    // The column's value; an invalid QVariant for NULL (not the zero of the column's type).
    QVariant value(QAnyStringView column) const;
    // The value as the driver gives it: a NULL keeps the column's type.
    QVariant stored(QAnyStringView column) const { return raw(column); }
    bool isNull(QAnyStringView column) const { return raw(column).isNull(); }
    // CHAR columns come back padded: texts are trimmed; NULL reads as "".
    QString text(QAnyStringView column) const;
    // NULL reads as 0.
    int integer(QAnyStringView column) const { return raw(column).toInt(); }
    // NULL reads as nullopt.
    std::optional<int> optionalInteger(QAnyStringView column) const;
    // NULL reads as 0.
    double number(QAnyStringView column) const { return raw(column).toDouble(); }
    // A SMALLINT flag: not 0 is true; NULL reads as false.
    bool boolean(QAnyStringView column) const { return raw(column).toBool(); }
    // NULL reads as an invalid date.
    QDate date(QAnyStringView column) const { return raw(column).toDate(); }
    // A stored amount (a DOUBLE PRECISION column) to the nearest 0.0001; NULL reads as zero.
    Currency amount(QAnyStringView column) const;

    // Whether the statement returns the column (for a reader shared by statements that select
    // different columns).
    bool has(QAnyStringView column) const;
    // The column's position in the statement; throws DataError when the statement has none.
    int position(QAnyStringView column) const;

private:
    QVariant raw(QAnyStringView column) const { return query_.value(position(column)); }
    const QHash<QString, int>& positions() const;
    int find(QAnyStringView column) const;  // -1 when the statement has no such column

    const QSqlQuery& query_;
    mutable QHash<QString, int> positions_;  // upper-case name → the first column of that name
    mutable bool looked_ = false;
};

}  // namespace bordro::data
