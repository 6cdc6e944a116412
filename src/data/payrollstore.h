// Storing a computed month (`BORDROYAZ`) and the unit totals over the stored rows (`ALTTOPLAM`).
//
// The store runs its checks in the order the payroll officer knows them, asks its questions
// through StoreDialog (a window shows message boxes, the command line answers from its options,
// tests answer from a script), and then writes the month in ONE transaction: the scope's kind-'1'
// rows of the month are deleted, one MEMMAAS and one MEMARSIV row per person are inserted, and the
// audit row is added. Either every person is stored or none is: a failing row rolls everything
// back, the month stays as it was, and the error names the person and the database's reason. A
// failure of the database, the connection or the machine (full disk, I/O error, connection lost,
// database shut down) names no person: it says what failed and what to do.
#pragma once

#include "core/currency.h"
#include "data/audit.h"
#include "data/dataerror.h"
#include "data/payrollinputs.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

namespace bordro::data {

// Questions and messages of the store step.
class StoreDialog {
public:
    virtual ~StoreDialog() = default;
    // A Yes/No question whose default answer is No.
    virtual bool ask(const QString& question) = 0;
    // A message the user acknowledges.
    virtual void tell(const QString& message) = 0;
};

// What the checks look at, read from the database and the computer's clock.
struct StoreFacts {
    bool listEmpty = false;
    QString workingYear;              // CYIL
    int computerYear = 0;
    int month = 0;                    // the month being stored
    std::optional<int> lastStoredMonth;  // the highest stored kind-'1' month of the year in scope
    QString journalNumber;            // YEVNO of a stored row of the month, empty when none

    friend bool operator==(const StoreFacts&, const StoreFacts&) = default;
};

// The checks' verdict.
enum class StoreVerdict {
    Store,       // go on and store
    NotStored,   // a check refused or the user said No; the unstored figures may still be shown
    Aborted,     // the user declined at the journal question: the whole action ends, nothing shown
};

inline const QString kYearDiffersMessage = QStringLiteral("DİKKAT! Çalışma Yılı Sistem Tarihinden Farklıdır..");
inline const QString kEarlierMonthMessage = QStringLiteral("DİKKAT! Belirtilen ay için yeniden bordro düzenleyemezsiniz..");
QString journalQuestion(const QString& journalNumber);
QString journalReminder(const QString& journalNumber);
QString alreadyStoredQuestion(int month);

// The checks in order: an empty list, the working year against the computer's year, an earlier
// month than the last stored one, the journal-number question, the "already stored" question.
StoreVerdict decideStore(const StoreFacts& facts, StoreDialog& dialog);

// Reads the facts of `run` from the database (in the caller's transaction when one is open).
StoreFacts readStoreFacts(const QSqlDatabase& db, const MonthRun& run, const QDate& today);

// Who stores, for the audit row; `auditOn` is Institution::auditOn().
struct StoreRequest {
    bool singlePerson = false;  // "Tek Kişi": nothing is deleted or written
    bool auditOn = false;
    AuditUser user;
    QDate today = QDate::currentDate();
    QDateTime now = QDateTime::currentDateTime();
    std::function<bool()> cancelled;
};

// The store was ended on request before its commit; nothing was stored.
class StoreCancelled : public DataError {
public:
    using DataError::DataError;
};

// The stored month lost against another workstation that stored the same month at the same time.
class StoreConflict : public DataError {
public:
    using DataError::DataError;
};

// A person whose row the database refused; nothing of the month was stored.
class StorePersonError : public DataError {
public:
    StorePersonError(const QString& message, const QString& detail, int PKAYNO, int BKOD)
        : DataError(message, detail), PKAYNO(PKAYNO), BKOD(BKOD) {}
    int PKAYNO;
    int BKOD;
};

enum class FbCause;

// The database, the connection or the machine failed during the store (a full disk, an I/O error,
// a lost or shut-down connection): no row of the month is at fault. Nothing was stored, unless
// `outcomeUnknown`: the connection ended while the commit was under way, and the month is either
// stored whole or not at all.
class StoreSystemError : public DataError {
public:
    StoreSystemError(const QString& message, const QString& detail, FbCause cause, bool outcomeUnknown)
        : DataError(message, detail), cause(cause), outcomeUnknown(outcomeUnknown) {}
    FbCause cause;
    bool outcomeUnknown;
};

// The message of a store that the database, the connection or the machine made fail (not a
// refused row, not a conflict): what failed, that nothing was stored, what to do. A connection that
// ended during the commit leaves the outcome unknown to this side. `payroll` is the stem the
// message puts the payroll's name on: "bordro" (the month's), "fark bordro", "enflasyon farkı bordro".
QString storeFailureMessage(FbCause cause, bool outcomeUnknown, const QString& payroll);

inline const QString kConcurrentStoreMessage = QStringLiteral(
    "DİKKAT! Bu ayın bordrosu aynı anda başka bir iş istasyonunda kaydedildi; bu kayıt yapılmadı. "
    "Kaydedilen bordroyu kontrol ediniz.");

// The month's totals over the stored rows (`ALTTOPLAM`), by the names of the sums: the columns
// (COCYRD, AYTUT, ..., OHT for OZHIZTAZ, EKOD for EKODTUT) and ARTIS2, twice ARTIS.
using UnitTotals = QMap<QString, Currency>;

struct StoreOutcome {
    StoreVerdict verdict = StoreVerdict::NotStored;
    int storedPersons = 0;
    UnitTotals totals;  // filled when the store step ran
    // Why the totals could not be read after the month was stored (the month stays stored);
    // empty when they were read.
    QString totalsError;
};

// `BORDROYAZ`. Throws StorePersonError (one person's row refused; nothing changed), StoreConflict
// (another workstation stored the month meanwhile; nothing of this run stored), StoreSystemError
// (the database, the connection or the machine failed) or DataError. Once the month is committed it
// returns the stored outcome whatever happens next. `cancelled`, when given, is asked before the
// rows are written, between blocks of rows and last before the commit: true ends the store with
// StoreCancelled and nothing stored.
StoreOutcome BORDROYAZ(const QSqlDatabase& db, const MonthRun& run, StoreDialog& dialog, const StoreRequest& request);

class FbTransaction;

// Writes the rows of `run` without any check, in the caller's transaction: delete of the scope's
// kind-'1' rows of the month, then MEMMAAS and MEMARSIV rows: two plain INSERTs per person, or with
// `batchPersons` of 2 or more that many persons per EXECUTE BLOCK, at most as many as fit one
// statement (what BORDROYAZ does over a server, where every statement is a round trip).
// Throws StorePersonError (one person's row refused; the caller rolls back) or FbError (a conflict
// or a failure of the database, the connection or the machine). `cancelled`, when given, is asked
// between blocks of rows; true throws StoreCancelled.
void writeMonthRows(FbTransaction& transaction, const MonthRun& run, int batchPersons = 1,
                    const std::function<bool()>& cancelled = {});

// `ALTTOPLAM` of the stored kind-'1' rows of the period, of one unit or of all units.
UnitTotals ALTTOPLAM(const QSqlDatabase& db, const RunPeriod& period, const RunScope& scope);

// The MEMMAAS values of one computed person in the insert's column order, and the column names.
const QStringList& storedColumns();
QVariantList storedValues(const MonthRun& run, const RunLine& line);
const QStringList& archiveColumns();
QVariantList archiveValues(const MonthRun& run, const RunLine& line);

}  // namespace bordro::data
