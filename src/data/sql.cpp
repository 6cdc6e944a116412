#include "data/sql.h"

#include "data/dataerror.h"

#include <QSqlError>

namespace bordro::data {

QSqlQuery execSql(const QSqlDatabase& db, const QString& sql, const QVariantList& binds) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DataError(QStringLiteral("DİKKAT! Veritabanı komutu hazırlanamadı."),
                        query.lastError().text() + "\n" + sql.simplified());
    for (const QVariant& value : binds) query.addBindValue(value);
    if (!query.exec())
        throw DataError(QStringLiteral("DİKKAT! Veritabanı komutu çalıştırılamadı."),
                        query.lastError().text() + "\n" + sql.simplified());
    return query;
}

QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& binds) {
    QSqlQuery query = execSql(db, sql, binds);
    return query.next() ? query.value(0) : QVariant();
}

}  // namespace bordro::data
