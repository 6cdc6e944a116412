// What the stores of the difference and the special payrolls share: the typed column lists of a
// stored row, the first value that would not fit its column, the INSERT statements of one person's
// MEMMAAS and MEMARSIV rows, the store's messages, the audit row, and the mapping of the database's
// failures to the store's errors (StorePersonError, StoreConflict, StoreSystemError).
#pragma once

#include "data/audit.h"
#include "data/dataerror.h"
#include "data/fbstatement.h"
#include "data/payrollstore.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <span>

namespace bordro::data::storerows {

// How a stored column holds its value: SMALLINT, a one-character code, a four-digit year, a
// DOUBLE PRECISION amount.
enum class ColumnType { SmallInt, Code, Year, Amount };

struct Column {
    const char* name;
    ColumnType type;
};

QStringList namesOf(std::span<const Column> columns);

// "INSERT INTO <table> (<columns>) VALUES (?,...)".
QString insertOf(const char* table, const QStringList& columns);

// The first of `values` that does not fit its column of `columns`: a code longer than one
// character, a year longer than four, a number outside SMALLINT. Empty when every value fits.
struct Misfit {
    QString column;
    QString value;
};
std::optional<Misfit> firstMisfit(std::span<const Column> columns, const QVariantList& values);

// " Ayın <payroll> kaydedilmedi, önceki kayıtlar olduğu gibi duruyor."
QString notStoredTail(const QString& payrollName);

// Why the database refused a person's rows: the column of the MEMMAAS row, else of the MEMARSIV
// row, whose value does not fit, or that the database did not accept the row (its reason follows
// in the detail). `person` names the person, `payrollName` the payroll ("fark bordrosu", ...).
QString refusedPersonMessage(const QString& person, const QString& payrollName, std::span<const Column> storedColumns,
                             const QVariantList& storedValues, std::span<const Column> archiveColumns,
                             const QVariantList& archiveValues);

// Another workstation stored the same payroll at the same time.
QString conflictMessage(const QString& payrollName);

// Throws DataError(kEarlierMonthMessage) when `month` comes before `lastStored`, the highest
// stored month of the payroll.
void checkNotEarlier(int month, std::optional<double> lastStored);

// The prepared INSERTs of one person's MEMMAAS and MEMARSIV rows. A statement the database does
// not take is reported as DataError(`prepareMessage`); a conflict or a failure of the database,
// the connection or the machine passes as it is.
struct RowInserts {
    std::unique_ptr<FbStatement> stored;
    std::unique_ptr<FbStatement> archive;
};
RowInserts prepareRowInserts(FbTransaction& store, const QStringList& storedColumns, const QStringList& archiveColumns,
                             const QString& prepareMessage);

// Runs `write`, the inserts of one person's rows. A row the database refuses, or a value a
// statement's parameter cannot take, becomes StorePersonError with `refusedMessage()` and the
// reason in the detail; a conflict, a failure of the database, the connection or the machine, and
// the store's own errors pass as they are.
template <class Write, class Message>
void writePersonRows(Write&& write, Message&& refusedMessage, int PKAYNO, int BKOD) {
    try {
        write();
    } catch (const FbError& e) {
        if (e.isConflict() || e.isSystemFailure()) throw;
        throw StorePersonError(refusedMessage(), e.detail(), PKAYNO, BKOD);
    } catch (const StoreCancelled&) {
        throw;
    } catch (const StorePersonError&) {
        throw;
    } catch (const DataError& e) {
        // A setter refused a value its parameter cannot take (a number outside SMALLINT).
        throw StorePersonError(refusedMessage(), e.fullText(), PKAYNO, BKOD);
    }
}

// The audit row of a stored payroll: "YIL:<year> AY:<month> Birim Kodu:<unit>" in `section`.
void insertStoreAudit(FbTransaction& store, const AuditUser& user, const QDateTime& now, const QString& year,
                      int month, int unit, const QString& section);

// Turns the database failure that ended a store into the store's error: StoreConflict with
// `conflict`, StoreSystemError with storeFailureMessage(`payrollStem`) (the outcome unknown when
// the connection ended while `committing`), else `e` itself. Call it only from the handler of `e`.
[[noreturn]] void throwStoreFailure(const FbError& e, bool committing, const QString& conflict,
                                    const QString& payrollStem);

}  // namespace bordro::data::storerows
