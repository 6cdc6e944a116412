// Reading and writing the reference data the definition windows keep: the rates of a period, the
// units with their payroll data, the small code tables and the indicator tables. Every value is a
// bound parameter; table and column names come from the program, never from input.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace bordro::data {

using Record = QVariantMap;  // one row, keyed by column name

// All rows of a query, each as a Record (text columns trimmed of the padding CHAR columns carry).
QList<Record> readRecords(const QSqlDatabase& db, const QString& sql, const QVariantList& binds = {});

// The next key of a code table: the highest value of `column` plus 1 (1 for an empty table).
// `condition` is an optional fixed filter written by the program (for example "TUR='M'").
int nextKey(const QSqlDatabase& db, const QString& table, const QString& column, const QString& condition = {});

// Inserts `row` into `table` (only the columns the table has), or updates the rows matching
// `keyColumns` with the row's values of those keys. Runs inside the caller's transaction.
void insertRecord(const QSqlDatabase& db, const QString& table, const Record& row);
void updateRecord(const QSqlDatabase& db, const QString& table, const Record& row, const QStringList& keyColumns);
// Updates every column of `row` the table has (keys included) in the rows matching `where`, for
// tables whose key columns may themselves change (GOSTAN, EKGOSTAN, ELOHT).
void updateRecordWhere(const QSqlDatabase& db, const QString& table, const Record& row, const Record& where);

// ---- Rates of a period -------------------------------------------------------------------
// The MEMKANOR / VEROR row of a year and period, empty when there is none.
Record readLegalRates(const QSqlDatabase& db, const QString& year, const QString& period);
Record readTaxRates(const QSqlDatabase& db, const QString& year, const QString& period);
// The source period of "copy from the previous period": period '1' reads period '2' of the year
// before, periods '2' and '3' read period '1' of the same year.
std::pair<QString, QString> previousRatePeriod(const QString& year, const QString& period);
// The columns "copy from the previous period" takes over.
const QStringList& copiedLegalRateColumns();
// Stores a legal-rate row: a row with KAYNO is updated, one without gets KAYNO = highest + 1 and
// is inserted. One transaction. Returns the KAYNO.
int storeLegalRates(const QSqlDatabase& db, Record row);
// Stores the tax-rate row of its YIL and DON, replacing whatever that period held, in one transaction.
void storeTaxRates(const QSqlDatabase& db, const Record& row);

// ---- Units (BIRIM rows of this program, TUR='M') ----------------------------------------
QList<Record> listUnits(const QSqlDatabase& db);
int nextUnitCode(const QSqlDatabase& db);
// Stores a unit (TUR set to 'M', an empty MTUR becomes 'N'); `isNew` inserts, otherwise the row
// of its BKOD is updated.
void saveUnit(const QSqlDatabase& db, Record unit, bool isNew);
bool unitHasPayroll(const QSqlDatabase& db, int bkod);
// Deletes the unit with its payroll rows, cards, archive rows and cash definitions, all in one
// transaction. Throws DataError; nothing is deleted then.
void deleteUnit(const QSqlDatabase& db, int bkod);
// Copies a unit under a new name: the unit row, every payroll card and the cash definitions (the
// lines with new HARNO numbers), in one transaction. Returns the new unit code.
int copyUnit(const QSqlDatabase& db, int bkod, const QString& newName);

// ---- Indicator tables --------------------------------------------------------------------
// EKGOS of a class, sub-class and grade; empty when there is no such row.
std::optional<double> extraIndicator(const QSqlDatabase& db, int classCode, const QString& subClass, int grade);
// The ELOHT row of a unit whose grade matches `grade` (compared on the first two characters).
std::optional<Record> unitAllowance(const QSqlDatabase& db, int bkod, int grade);

// The grids of the indicator window. A row whose keys may change is stored by the keys it was
// read with: `asRead` empty inserts the row, otherwise the row whose keys are those of `asRead`
// (key column → value as read) is updated, keys included. One transaction each.
QList<Record> readGradeIndicators(const QSqlDatabase& db);                 // GOSTAN by DER
// (the service classes HIZSNF themselves: readServiceClasses in cards.h)
QList<Record> readSubClasses(const QSqlDatabase& db, int classCode);       // HIZSNF1 by ALTKOD
QList<Record> readExtraIndicators(const QSqlDatabase& db, int classCode);  // EKGOSTAN by ALTKOD, DER
QList<Record> readUnitAllowances(const QSqlDatabase& db, int bkod);        // ELOHT by DER
void storeGradeIndicators(const QSqlDatabase& db, const Record& row, const std::optional<Record>& asRead);
void storeExtraIndicator(const QSqlDatabase& db, const Record& row, const std::optional<Record>& asRead);
void storeUnitAllowance(const QSqlDatabase& db, const Record& row, const std::optional<Record>& asRead);

// ---- The institution's settings (the one PTANIM row, every column) ---------------------
// The row; empty when there is none.
Record readInstitutionSettings(const QSqlDatabase& db);
// Updates the row with the columns `row` holds, in one transaction.
void storeInstitutionSettings(const QSqlDatabase& db, const Record& row);
QList<Record> readProvinces(const QSqlDatabase& db);                         // IL by ILADI
QList<Record> readDistricts(const QSqlDatabase& db, const QVariant& province);  // ILCE of ILKOD, by ILCE

}  // namespace bordro::data
