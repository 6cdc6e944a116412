#include "data/namedrow.h"

#include "data/amounts.h"
#include "data/dataerror.h"

#include <QSqlRecord>

namespace bordro::data {

int NamedRow::position(QAnyStringView column) const {
    if (!looked_) {
        const QSqlRecord record = query_.record();
        positions_.reserve(record.count());
        for (int i = 0; i < record.count(); ++i) {
            const QString name = record.fieldName(i).trimmed().toUpper();
            if (!positions_.contains(name)) positions_.insert(name, i);
        }
        looked_ = !positions_.isEmpty();  // a reader made before the statement ran looks again
    }
    const QString name = column.toString();
    auto found = positions_.constFind(name);
    if (found == positions_.constEnd()) found = positions_.constFind(name.toUpper());
    if (found == positions_.constEnd())
        throw DataError(QStringLiteral("DİKKAT! Veritabanından okunan satırda beklenen sütun yok."), name);
    return *found;
}

QVariant NamedRow::value(QAnyStringView column) const {
    const QVariant v = raw(column);
    return v.isNull() ? QVariant() : v;
}

QString NamedRow::text(QAnyStringView column) const {
    const QVariant v = raw(column);
    return v.isNull() ? QString() : v.toString().trimmed();
}

std::optional<int> NamedRow::optionalInteger(QAnyStringView column) const {
    const QVariant v = raw(column);
    if (v.isNull() || !v.isValid()) return std::nullopt;
    return v.toInt();
}

Currency NamedRow::amount(QAnyStringView column) const { return amountFromDouble(raw(column)); }

}  // namespace bordro::data
