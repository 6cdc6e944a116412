/*
 * Reads and writes reference tables as Records, maps from upper-cased column name to value.
 * readRecords turns any query into such rows. insertRecord, updateRecord and updateRecordWhere
 * build their statements from the columns the database reports for the table that the Record also
 * holds, and bind every value as a parameter. nextKey gives new codes as the current maximum plus
 * one. Each store function wraps these helpers in a Transaction and reaches commit() only after
 * every statement before it has returned, so a throw skips the commit.
 */
#include "data/definitions.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/sql.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace bordro::data {
namespace {

// The columns of a table as the database lists them.
QStringList tableColumns(const QSqlDatabase& db, const QString& table) {
    // An unknown table yields a record with no fields, which the check below turns into a
    // DataError.
    const QSqlRecord record = db.record(table);
    QStringList names;
    // Names are upper-cased so they match the upper-cased keys readRecords produces, whatever case
    // the driver reports.
    for (int i = 0; i < record.count(); ++i) names << record.fieldName(i).toUpper();
    if (names.isEmpty()) throw DataError(QStringLiteral("DİKKAT! %1 tablosu bulunamadı.").arg(table));
    return names;
}

// Only a column named NOT is double-quoted, because NOT is an SQL keyword; every other name is
// written bare.
QString quoted(const QString& column) { return column == QLatin1String("NOT") ? QStringLiteral("\"NOT\"") : column; }

}  // namespace

// Each row becomes one Record; rows keep the order the query returns them in.
QList<Record> readRecords(const QSqlDatabase& db, const QString& sql, const QVariantList& binds) {
    QSqlQuery q = execSql(db, sql, binds);
    QList<Record> rows;
    while (q.next()) {
        const QSqlRecord r = q.record();
        Record row;
        for (int i = 0; i < r.count(); ++i) {
            QVariant v = r.value(i);
            // Only string values are trimmed, so 'M  ' from a CHAR column reads as 'M'; numbers,
            // dates and NULLs pass unchanged.
            if (v.typeId() == QMetaType::QString) v = v.toString().trimmed();
            // When two fields share an upper-cased name, the later one overwrites the earlier in
            // the map.
            row.insert(r.fieldName(i).toUpper(), v);
        }
        rows << row;
    }
    return rows;
}

int nextKey(const QSqlDatabase& db, const QString& table, const QString& column, const QString& condition) {
    // Table, column and condition are spliced into the text, not bound. Example: BKOD values 1, 2
    // and 7 give MAX 7, so the function returns 8.
    const QString sql = QStringLiteral("SELECT MAX(%1) FROM %2").arg(column, table) +
                        (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition);
    const QVariant top = scalar(db, sql);
    // An empty table (or no row matching the condition) makes MAX NULL, which counts as 0, so the
    // first key is 1.
    return (top.isNull() ? 0 : top.toInt()) + 1;
}

void insertRecord(const QSqlDatabase& db, const QString& table, const Record& row) {
    QStringList columns, marks;
    QVariantList binds;
    // Columns follow the table's own order, and keys of `row` that are not columns of the table
    // are dropped. Keys must be upper-case to be found.
    for (const QString& c : tableColumns(db, table)) {
        if (!row.contains(c)) continue;
        columns << quoted(c);
        marks << QStringLiteral("?");
        // Values are bound in the same order as the placeholders, one per kept column.
        binds << row.value(c);
    }
    execSql(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(','), marks.join(',')), binds);
}

void updateRecord(const QSqlDatabase& db, const QString& table, const Record& row, const QStringList& keyColumns) {
    QStringList sets, where;
    QVariantList binds;
    for (const QString& c : tableColumns(db, table)) {
        // Key columns never appear in SET; they only select the row.
        if (!row.contains(c) || keyColumns.contains(c)) continue;
        sets << quoted(c) + QStringLiteral("=?");
        binds << row.value(c);
    }
    // With nothing to set, no statement runs at all.
    if (sets.isEmpty()) return;
    // Key values are bound after the SET values, matching the order of the placeholders in the
    // finished statement.
    for (const QString& k : keyColumns) {
        where << k + QStringLiteral("=?");
        binds << row.value(k);
    }
    // A table of one row (PTANIM) is updated without a key.
    execSql(db,
            QStringLiteral("UPDATE %1 SET %2").arg(table, sets.join(',')) +
                (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "))),
            binds);
}

void updateRecordWhere(const QSqlDatabase& db, const QString& table, const Record& row, const Record& where) {
    QStringList sets, conditions;
    QVariantList binds;
    // Unlike updateRecord, keys present in `row` are set too, so a row's key values can be
    // changed.
    for (const QString& c : tableColumns(db, table)) {
        if (!row.contains(c)) continue;
        sets << quoted(c) + QStringLiteral("=?");
        binds << row.value(c);
    }
    for (auto it = where.begin(); it != where.end(); ++it) {
        // A NULL key is matched with IS NULL, because "=NULL" matches no row. Example: {ALTKOD:
        // null, DER: 3} gives "ALTKOD IS NULL AND DER=?" with one bind, in the map's key order.
        if (it.value().isNull()) {
            conditions << it.key() + QStringLiteral(" IS NULL");
        } else {
            conditions << it.key() + QStringLiteral("=?");
            binds << it.value();
        }
    }
    // Without any condition the UPDATE would touch every row, so the statement runs only when
    // there is both something to set and a condition.
    if (sets.isEmpty() || conditions.isEmpty()) return;
    execSql(db, QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(','), conditions.join(QStringLiteral(" AND "))),
            binds);
}

// ---- Rates -------------------------------------------------------------------------------

Record readLegalRates(const QSqlDatabase& db, const QString& year, const QString& period) {
    // With several rows in a period, ordering by KAYNO makes the lowest KAYNO the one returned.
    const QList<Record> rows =
        readRecords(db, "SELECT * FROM MEMKANOR WHERE YIL=? AND DON=? ORDER BY KAYNO", {year, period});
    return rows.isEmpty() ? Record() : rows.first();
}

Record readTaxRates(const QSqlDatabase& db, const QString& year, const QString& period) {
    // There is no ORDER BY here, so if a period holds several rows, the one returned is whichever
    // the database lists first.
    const QList<Record> rows = readRecords(db, "SELECT * FROM VEROR WHERE YIL=? AND DON=?", {year, period});
    return rows.isEmpty() ? Record() : rows.first();
}

std::pair<QString, QString> previousRatePeriod(const QString& year, const QString& period) {
    // Example: ("2024","1") gives ("2023","2"). Every other period, "2" or "3", gives period "1"
    // of the same year.
    if (period == QLatin1String("1")) return {QString::number(year.toInt() - 1), QStringLiteral("2")};
    return {year, QStringLiteral("1")};
}

const QStringList& copiedLegalRateColumns() {
    // The list is built once, on the first call, and shared by every caller.
    static const QStringList columns = {"KAK",     "TAG",     "EYMG",    "EMKESM", "EMKESD", "MYOI",   "MYOP",  "GSSI",
                                        "GSSP",    "SAKDER1", "SAKDER2", "SAKDER3", "INDIRIM", "AYRDP", "CYRDP1", "CYRDP2",
                                        "RPOR",    "SENDIKA", "KEF",     "EGOSB",  "EGOSK",  "EGOSEB", "BES"};
    return columns;
}

int storeLegalRates(const QSqlDatabase& db, Record row) {
    Transaction t(db);
    // A missing KAYNO and a NULL one both count as new, since value() of a missing key is a null
    // QVariant.
    if (row.value("KAYNO").isNull()) {
        // The key is taken inside the same transaction as the insert; `row` is a copy, so the
        // assigned KAYNO can be returned below.
        row["KAYNO"] = nextKey(db, "MEMKANOR", "KAYNO");
        insertRecord(db, "MEMKANOR", row);
    } else {
        updateRecord(db, "MEMKANOR", row, {"KAYNO"});
    }
    t.commit();
    return row.value("KAYNO").toInt();
}

void storeTaxRates(const QSqlDatabase& db, const Record& row) {
    Transaction t(db);
    // Deleting first replaces however many rows the period held, zero or several, with the single
    // inserted row.
    execSql(db, "DELETE FROM VEROR WHERE YIL=? AND DON=?", {row.value("YIL"), row.value("DON")});
    insertRecord(db, "VEROR", row);
    t.commit();
}

// ---- Units -------------------------------------------------------------------------------

QList<Record> listUnits(const QSqlDatabase& db) {
    // Only rows with TUR 'M' are listed, ordered by name.
    return readRecords(db, "SELECT * FROM BIRIM WHERE TUR='M' ORDER BY BIRIM");
}

// Only TUR 'M' rows count toward the maximum; BKOD values of rows with other TUR values do not
// raise it.
int nextUnitCode(const QSqlDatabase& db) { return nextKey(db, "BIRIM", "BKOD", "TUR='M'"); }

void saveUnit(const QSqlDatabase& db, Record unit, bool isNew) {
    unit["TUR"] = QStringLiteral("M");
    // Both the TUR and MTUR defaults are set on the copy before storing, so the caller's Record is
    // left unchanged.
    if (unit.value("MTUR").toString().isEmpty()) unit["MTUR"] = QStringLiteral("N");
    Transaction t(db);
    if (isNew) insertRecord(db, "BIRIM", unit);
    else updateRecord(db, "BIRIM", unit, {"BKOD", "TUR"});
    t.commit();
}

bool unitHasPayroll(const QSqlDatabase& db, int bkod) {
    // FIRST 1 stops the read at one payroll row, since only existence matters.
    return scalar(db, "SELECT FIRST 1 BKOD FROM MEMMAAS WHERE BKOD=?", {bkod}).isValid();
}

void deleteUnit(const QSqlDatabase& db, int bkod) {
    Transaction t(db);
    // The dependent rows go first, all matched by BKOD alone, and then the unit row itself.
    for (const char* table : {"MEMMAAS", "MEMBORBIL", "MEMARSIV", "MEMNAKTAN", "MEMNAKBIL"})
        execSql(db, QStringLiteral("DELETE FROM %1 WHERE BKOD=?").arg(QLatin1String(table)), {bkod});
    execSql(db, "DELETE FROM BIRIM WHERE BKOD=? AND TUR='M'", {bkod});
    t.commit();
}

int copyUnit(const QSqlDatabase& db, int bkod, const QString& newName) {
    static const QStringList cardColumns = {
        "PKAYNO",  "PKOD",    "UKOD",   "COC1",   "COC2",   "DIGCOC",   "TERTAR",  "SAKDER", "KIDEM",  "VEKBKOD",
        "VEKPKAYNO", "DER",   "KAD",    "GOS",    "MKAD",   "MDER",     "MGOS",    "EGOS",   "MEGOS",  "YOP",
        "OHT",     "DTAZ",    "LTAZ",   "EKTAZ",  "DIGTAZ", "HIZBOR",   "OZIN",    "MESAI",  "KIRA",   "RAPOR",
        "KGUN",    "TFA",     "GF",     "KIDART", "KEFALET", "DURUM",   "VEKIL",   "SENDIKA", "SENKOD", "KISTEMKES",
        "KES1",    "KES2",    "KES3",   "KES4",   "KES5",   "KAZ1",     "KAZ2",    "KAZ3",   "KAZ4",   "KAZ5",
        "KAZ6",    "KAZ7",    "KAZ8",   "KAZ9",   "KAZ10",  "YDER",     "YKAD",    "YGOS",   "YEGOS",  "YKID",
        "PCEZA",   "EKOD",    "MHAL",   "ESI",    "YIG",    "EKGF",     "GUN",     "OTUR",   "OTURUM", "HKOD",
        "MEMUR",   "ICRA",    "SNFKOD", "SNFALTKOD", "BES",  "BESKOD",  "PERTUR",  "BESORAN", "AGI",   "ACOCYRD",
        "KAZS1",   "KAZS2",   "KAZS3",  "KAZS4",  "KAZS5",  "KAZS6",    "KAZS7",   "KAZS8",  "KAZS9",  "KAZS10",
        "GSSTUR",  "MDUR"};
    // The source row is read before the transaction starts, and a missing unit throws before
    // anything is written.
    const QList<Record> source = readRecords(db, "SELECT * FROM BIRIM WHERE BKOD=? AND TUR='M'", {bkod});
    if (source.isEmpty()) throw DataError(QStringLiteral("DİKKAT! Kopyalanacak birim bulunamadı."));
    Transaction t(db);
    // The new code is taken inside the transaction that inserts it.
    const int newCode = nextUnitCode(db);
    Record unit = source.first();
    unit["BKOD"] = newCode;
    unit["BIRIM"] = newName;
    unit["TUR"] = QStringLiteral("M");
    insertRecord(db, "BIRIM", unit);

    // Cards and cash definitions are copied inside the database, row for row.
    const QString cards = cardColumns.join(',');
    // The first placeholder supplies the new BKOD for every copied row; the second selects the
    // source unit's rows, hence the bind order {newCode, bkod}.
    execSql(db, QStringLiteral("INSERT INTO MEMBORBIL (BKOD,%1) SELECT ?,%1 FROM MEMBORBIL WHERE BKOD=?").arg(cards),
            {newCode, bkod});
    // Cash columns come from the database, so every column except BKOD is copied whatever the
    // table holds.
    QStringList cash = tableColumns(db, "MEMNAKBIL");
    cash.removeAll("BKOD");
    execSql(db, QStringLiteral("INSERT INTO MEMNAKBIL (BKOD,%1) SELECT ?,%1 FROM MEMNAKBIL WHERE BKOD=?").arg(cash.join(',')),
            {newCode, bkod});
    QStringList lines = tableColumns(db, "MEMNAKTAN");
    lines.removeAll("BKOD");
    // HARNO is dropped from the copied list because each copied line takes a fresh number from
    // GEN_HARNO instead of repeating the source line's number.
    lines.removeAll("HARNO");
    execSql(db,
            QStringLiteral("INSERT INTO MEMNAKTAN (HARNO,BKOD,%1) SELECT GEN_ID(GEN_HARNO,1),?,%1 FROM MEMNAKTAN WHERE BKOD=?")
                .arg(lines.join(',')),
            {newCode, bkod});
    t.commit();
    return newCode;
}

// ---- Indicator tables --------------------------------------------------------------------

std::optional<double> extraIndicator(const QSqlDatabase& db, int classCode, const QString& subClass, int grade) {
    // The binds follow the placeholder order SNFKOD, DER, ALTKOD, so grade is bound before
    // subClass.
    const QVariant v = scalar(db, "SELECT EKGOS FROM EKGOSTAN WHERE SNFKOD=? AND DER=? AND ALTKOD=?",
                              {classCode, grade, subClass});
    // Both a missing row and a NULL EKGOS give an empty result.
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toDouble();
}

std::optional<Record> unitAllowance(const QSqlDatabase& db, int bkod, int grade) {
    // Example: grade 15 gives "15" and grade 123 gives "12". Grade 7 gives "7", which matches a
    // DER of "7" but not one of "75".
    const QString wanted = QString::number(grade).left(2);
    for (const Record& r : readRecords(db, "SELECT * FROM ELOHT WHERE BKOD=?", {bkod}))
        if (r.value("DER").toString().left(2) == wanted) return r;
    return std::nullopt;
}

namespace {

// With no asRead the row is inserted. Otherwise the row with asRead's key values is updated, new
// key values included.
void storeKeyedRow(const QSqlDatabase& db, const QString& table, const Record& row, const std::optional<Record>& asRead) {
    Transaction t(db);
    if (!asRead) insertRecord(db, table, row);
    else updateRecordWhere(db, table, row, *asRead);
    t.commit();
}

}  // namespace

QList<Record> readGradeIndicators(const QSqlDatabase& db) { return readRecords(db, "SELECT * FROM GOSTAN ORDER BY DER"); }


QList<Record> readSubClasses(const QSqlDatabase& db, int classCode) {
    return readRecords(db, "SELECT * FROM HIZSNF1 WHERE SNFKOD=? ORDER BY ALTKOD", {classCode});
}

QList<Record> readExtraIndicators(const QSqlDatabase& db, int classCode) {
    return readRecords(db, "SELECT E.SNFKOD,E.DER,E.ALTKOD,E.EKGOS FROM EKGOSTAN E WHERE SNFKOD=? ORDER BY E.ALTKOD,DER",
                       {classCode});
}

QList<Record> readUnitAllowances(const QSqlDatabase& db, int bkod) {
    return readRecords(db, "SELECT * FROM ELOHT WHERE BKOD=? ORDER BY DER", {bkod});
}

void storeGradeIndicators(const QSqlDatabase& db, const Record& row, const std::optional<Record>& asRead) {
    storeKeyedRow(db, "GOSTAN", row, asRead);
}

void storeExtraIndicator(const QSqlDatabase& db, const Record& row, const std::optional<Record>& asRead) {
    storeKeyedRow(db, "EKGOSTAN", row, asRead);
}

void storeUnitAllowance(const QSqlDatabase& db, const Record& row, const std::optional<Record>& asRead) {
    storeKeyedRow(db, "ELOHT", row, asRead);
}

// ---- Institution settings ----------------------------------------------------------------

Record readInstitutionSettings(const QSqlDatabase& db) {
    // Only the first row is returned, even if PTANIM holds more than one.
    const QList<Record> rows = readRecords(db, "SELECT * FROM PTANIM");
    return rows.isEmpty() ? Record() : rows.first();
}

void storeInstitutionSettings(const QSqlDatabase& db, const Record& row) {
    Transaction t(db);
    // An empty key list leaves out WHERE, so every PTANIM row receives the values.
    updateRecord(db, "PTANIM", row, {});
    t.commit();
}

QList<Record> readProvinces(const QSqlDatabase& db) { return readRecords(db, "SELECT * FROM IL ORDER BY ILADI"); }

QList<Record> readDistricts(const QSqlDatabase& db, const QVariant& province) {
    // The province value is bound as given, whatever its type.
    return readRecords(db, "SELECT * FROM ILCE WHERE ILKOD=? ORDER BY ILCE", {province});
}

}  // namespace bordro::data
