#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace bordro::data {

// Prepares and runs one statement with its parameters bound in order (named placeholders such
// as :PK are bound by position too). Throws DataError carrying the driver's message; values are
// always bound, never pasted into the text.
QSqlQuery execSql(const QSqlDatabase& db, const QString& sql, const QVariantList& binds = {});

// The first column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& binds = {});

}  // namespace bordro::data
