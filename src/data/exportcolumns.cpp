/*
 * Maps each result column's trimmed, upper-cased name to its position once per query, then reads
 * values by name; a missing column throws DataError naming it, and the typed readers all go
 * through value().
 */
#include "data/exportcolumns.h"

#include "data/amounts.h"
#include "data/dataerror.h"

#include <QSqlRecord>

namespace bordro::data {

ColumnReader::ColumnReader(const QSqlQuery& q) : q_(q) {
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i) columns_.insert(record.fieldName(i).trimmed().toUpper(), i);
}

QVariant ColumnReader::value(const char* column) const {
    // The given name is looked up as passed, without trimming or upper-casing, so callers must
    // pass upper-case names.
    const auto found = columns_.constFind(QString::fromLatin1(column));
    if (found == columns_.constEnd())
        throw DataError(QStringLiteral("DİKKAT! Veritabanından okunan satırda beklenen sütun yok."),
                        QString::fromLatin1(column));
    return q_.value(*found);
}

QString ColumnReader::text(const char* column) const {
    const QVariant v = value(column);
    // A null value reads as an empty string.
    return v.isNull() ? QString() : v.toString().trimmed();
}

int ColumnReader::integer(const char* column) const { return value(column).toInt(); }

std::optional<int> ColumnReader::optionalInteger(const char* column) const {
    const QVariant v = value(column);
    // Null or invalid gives nullopt, so a stored 0 stays distinct from no value.
    if (v.isNull() || !v.isValid()) return std::nullopt;
    return v.toInt();
}

Currency ColumnReader::amount(const char* column) const { return amountFromDouble(value(column)); }

QDate ColumnReader::date(const char* column) const { return value(column).toDate(); }

}  // namespace bordro::data
