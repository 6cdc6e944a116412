/*
 * Resolves the column names of a QSqlQuery row to positions. positions() builds a map of
 * upper-case names from the query's record on first use, and find() looks a name up first as
 * given, then upper-cased. Every typed reader goes through raw(), so reading any unknown name
 * reaches position() and throws DataError.
 */
#include "data/namedrow.h"

#include "data/amounts.h"
#include "data/dataerror.h"

#include <QSqlRecord>

namespace bordro::data {

// Names are trimmed and upper-cased, and of two columns with the same name the first wins. An
// empty record leaves looked_ false, so the map is rebuilt at the next read.
const QHash<QString, int>& NamedRow::positions() const {
    if (!looked_) {
        const QSqlRecord record = query_.record();
        positions_.clear();
        positions_.reserve(record.count());
        for (int i = 0; i < record.count(); ++i) {
            const QString name = record.fieldName(i).trimmed().toUpper();
            if (!positions_.contains(name)) positions_.insert(name, i);
        }
        looked_ = !positions_.isEmpty();  // a reader made before the statement ran looks again
    }
    return positions_;
}

int NamedRow::find(QAnyStringView column) const {
    const QHash<QString, int>& positions = this->positions();
    const QString name = column.toString();
    auto found = positions.constFind(name);
    // The map's keys are upper-case, so a lower-case name matches on this second lookup.
    if (found == positions.constEnd()) found = positions.constFind(name.toUpper());
    return found == positions.constEnd() ? -1 : *found;
}

bool NamedRow::has(QAnyStringView column) const { return find(column) >= 0; }

int NamedRow::position(QAnyStringView column) const {
    const int found = find(column);
    if (found < 0)
        throw DataError(QStringLiteral("DİKKAT! Veritabanından okunan satırda beklenen sütun yok."), column.toString());
    return found;
}

QVariant NamedRow::value(QAnyStringView column) const {
    const QVariant v = raw(column);
    // A NULL loses its type here, unlike in stored().
    return v.isNull() ? QVariant() : v;
}

QString NamedRow::text(QAnyStringView column) const {
    const QVariant v = raw(column);
    return v.isNull() ? QString() : v.toString().trimmed();
}

std::optional<int> NamedRow::optionalInteger(QAnyStringView column) const {
    const QVariant v = raw(column);
    // A NULL of a typed column and an invalid value both give nullopt.
    if (v.isNull() || !v.isValid()) return std::nullopt;
    return v.toInt();
}

Currency NamedRow::amount(QAnyStringView column) const { return amountFromDouble(raw(column)); }

}  // namespace bordro::data
