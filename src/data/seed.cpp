/*
 * Loads the read-only lists that every new database ships with from CSV files compiled into the
 * program. seedTables pairs each target table with its resource file. For one table,
 * insertSeedTable takes the column names from the file's first line and prepares one INSERT with a
 * placeholder per column. It then binds the fields of each later line, split by splitCsvLine. A
 * failure to open, parse, prepare or write throws DataError.
 */
#include "data/seed.h"

#include "data/dataerror.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace bordro::data {

const std::vector<SeedTable>& seedTables() {
    // Built once, on the first call; every caller gets the same vector.
    static const std::vector<SeedTable> tables = {
        {"IL", ":/seed/il.csv"},         {"ILCE", ":/seed/ilce.csv"},
        {"HIZSNF", ":/seed/hizsnf.csv"}, {"HIZSNF1", ":/seed/hizsnf1.csv"},
        {"GOSTAN", ":/seed/gostan.csv"}, {"TNM", ":/seed/tnm.csv"},
    };
    return tables;
}

QStringList splitCsvLine(const QString& line) {
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Inside quotes, a doubled quote stands for one quote and the second is skipped:
            // "a""b" gives a"b.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    if (quoted) throw DataError(QStringLiteral("DİKKAT! Liste dosyasında kapanmamış tırnak: %1").arg(line));
    // The last field has no comma after it: "a," gives two fields, "a" and an empty one.
    fields << field;
    return fields;
}

void insertSeedTable(const QSqlDatabase& db, const SeedTable& table) {
    QFile file(table.resource);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw DataError(QStringLiteral("DİKKAT! Liste dosyası açılamadı: %1").arg(table.resource));
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    // The header's names go into the SQL text as they stand, so they must be columns of the table.
    const QStringList columns = splitCsvLine(in.readLine());
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i) marks << "?";
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table.table, columns.join(','), marks.join(','))))
        throw DataError(QStringLiteral("DİKKAT! %1 listesi yüklenemedi.").arg(table.table),
                        insert.lastError().text());
    int lineNo = 1;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        if (line.trimmed().isEmpty()) continue;
        const QStringList fields = splitCsvLine(line);
        if (fields.size() != columns.size())
            throw DataError(QStringLiteral("DİKKAT! %1 satır %2: %3 alan bekleniyordu, %4 bulundu.")
                                .arg(table.resource).arg(lineNo).arg(columns.size()).arg(fields.size()));
        for (qsizetype i = 0; i < fields.size(); ++i)
            insert.bindValue(int(i), fields[i].isEmpty() ? QVariant() : QVariant(fields[i]));
        if (!insert.exec())
            throw DataError(QStringLiteral("DİKKAT! %1 listesinin %2. satırı yazılamadı.")
                                .arg(table.table)
                                .arg(lineNo),
                            insert.lastError().text());
    }
}

}  // namespace bordro::data
