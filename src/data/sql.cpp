/*
 * Runs parameterised SQL statements and reads single values, turning a failure to prepare or to
 * execute into a DataError whose detail holds the driver's text and the statement folded onto one
 * line.
 */
#include "data/sql.h"

#include "data/dataerror.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace bordro::data {

QSqlQuery execSql(const QSqlDatabase& db, const QString& sql, const QVariantList& binds) {
    QSqlQuery query(db);
    // Forward-only: results are read once, in order, so the driver need not keep the rows already
    // read.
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
    // A statement with no row yields an invalid QVariant rather than throwing.
    if (!query.next()) return {};
    // The statement's one column (an expression's name differs between statements): the record
    // of the current row carries its value.
    const QSqlRecord row = query.record();
    return row.isEmpty() ? QVariant() : row.field(0).value();
}

}  // namespace bordro::data
