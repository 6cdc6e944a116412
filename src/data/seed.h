#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

namespace bordro::data {

// One read-only list shipped with every new database: a CSV file compiled into the program whose
// first line names the columns of `table`.
struct SeedTable {
    QString table;
    QString resource;  // ":/seed/il.csv"
};

const std::vector<SeedTable>& seedTables();

// Splits one CSV line: fields separated by commas, a field in double quotes may hold commas and
// doubled quotes. Throws DataError on an unterminated quote.
QStringList splitCsvLine(const QString& line);

// Inserts every row of the table's file (an empty field is NULL) with one prepared statement.
void insertSeedTable(const QSqlDatabase& db, const SeedTable& table);

}  // namespace bordro::data
