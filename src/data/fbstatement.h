// Statements through the Firebird client library itself, on the attachment of a QIBASE connection.
//
// Storing a month writes some twenty thousand rows; binding them through QSqlQuery costs a QVariant
// and a conversion per cell and more than the database's own work. FbTransaction starts a
// transaction on the connection's attachment (snapshot, wait, read-write: what the QIBASE driver
// starts too), and FbStatement prepares a statement once and executes it many times with the values
// written straight into its parameter buffers. Errors become DataError with the database's reason
// as the detail.
//
// While an FbTransaction is open the same connection must not be used through QSqlQuery: the
// driver would run its statements in a transaction of its own, which cannot see this one's rows
// and may wait on its locks.
#pragma once

#include "core/currency.h"
#include "data/dataerror.h"

#include <QByteArray>
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace bordro::data {

// What a refusal of the database is about, read from its error numbers. Only `Statement` concerns
// the statement and the values it was given (a value that does not fit its column, a rule of the
// database refusing a row); the others concern the database, the connection or the machine, and
// any statement would have failed the same way.
enum class FbCause {
    Statement,   // the statement or its values
    Conflict,    // another transaction holds or changed the same rows: lock or update conflict,
                 // deadlock
    DiskFull,    // no space left for the database file or the engine's temporary files
    Storage,     // the database file could not be read or written, or the engine failed
    Connection,  // the connection to the server was lost or could not be made
    Shutdown,    // the database, the server or this connection was shut down
};

// The cause of a Firebird status vector: error numbers after isc_arg_gds and the system's error
// numbers after isc_arg_unix (ENOSPC, EDQUOT: a full disk). The first of Shutdown, Connection,
// DiskFull, Storage, Conflict that any number belongs to, else Statement.
FbCause fbCauseOf(const std::intptr_t* status);

// A refusal of the client library or the database: `detail()` holds the database's own words.
class FbError : public DataError {
public:
    FbError(const QString& message, const QString& detail, long errorCode, FbCause cause)
        : DataError(message, detail), errorCode_(errorCode), cause_(cause) {}
    long errorCode() const { return errorCode_; }  // the first Firebird error number (isc_...)
    FbCause cause() const { return cause_; }
    // True when the failure is a lock or update conflict with another transaction.
    bool isConflict() const { return cause_ == FbCause::Conflict; }
    // True when the failure is the database's, the connection's or the machine's, not the
    // statement's or its values'.
    bool isSystemFailure() const { return cause_ != FbCause::Statement && cause_ != FbCause::Conflict; }

private:
    long errorCode_;
    FbCause cause_;
};

// An attachment of its own to the database of an open embedded QIBASE connection (a local database
// file opened by the engine in this process), for a read that runs on another thread beside the
// connection's own work: the engine serves one attachment one call at a time, two attachments at
// once. Made from what `target()` took from the connection on the connection's thread; the
// attachment itself may be made, used and ended on any one thread. Detaches on scope exit.
class FbAttachment {
public:
    struct Target {
        QByteArray file;  // the database file as the engine opens it
        QByteArray user;
    };
    // The connection's database when it is an open embedded one; nothing for a connection through
    // a server (the password a second attachment would need is not kept after connecting).
    static std::optional<Target> target(const QSqlDatabase& db);
    // Throws FbError when the database cannot be attached.
    explicit FbAttachment(const Target& target);
    ~FbAttachment();
    FbAttachment(const FbAttachment&) = delete;
    FbAttachment& operator=(const FbAttachment&) = delete;

private:
    friend class FbTransaction;
    unsigned handle_ = 0;
};

// A transaction on the attachment of an open QIBASE connection, or one transaction across the
// attachments of several (a multi-database transaction: its statements each run on one of the
// databases, and its commit is two-phase, every database prepared before any is committed). Rolls
// back on scope exit unless committed; a prepared transaction rolled back is undone on every side.
class FbTransaction {
public:
    enum class Mode {
        Write,  // snapshot, waits for locks, read-write: what the QIBASE driver starts
        Bulk,   // Write without the transaction's undo log: a rollback marks the transaction dead
                // and leaves its row versions to garbage collection instead of undoing them one by
                // one; a failed statement is still undone. For writes of many rows.
        Read,   // read-only, each statement sees what was committed when it started
        ReadSnapshot,  // read-only, every statement sees what was committed when it began
    };
    explicit FbTransaction(const QSqlDatabase& db, Mode mode = Mode::Write);
    explicit FbTransaction(FbAttachment& attachment, Mode mode = Mode::Write);
    // One transaction across the attachments of `databases` (each an open QIBASE connection of its
    // own database; Write or Bulk). A statement names its database by its index in this list.
    explicit FbTransaction(const std::vector<QSqlDatabase>& databases, Mode mode = Mode::Write);
    ~FbTransaction();
    FbTransaction(const FbTransaction&) = delete;
    FbTransaction& operator=(const FbTransaction&) = delete;

    // First phase of a two-phase commit: every database of the transaction writes the
    // transaction as prepared ("in limbo") together with `description` (at most 1024 bytes; the
    // description is kept in RDB$TRANSACTIONS of each database, where a recovery finds it when the
    // process ends before commit()). After it only commit() or rollback() may follow.
    void prepare(const QByteArray& description);
    // Commits; a transaction across several databases that was not prepared is prepared first
    // (with the client library's own description).
    void commit();
    void rollback();
    bool isOpen() const;
    bool isPrepared() const { return prepared_; }
    int databaseCount() const { return static_cast<int>(databases_.size()); }

    // The client library's handles (isc_db_handle*, isc_tr_handle*), for FbStatement; the
    // database by its index in the list the transaction was started on.
    void* databaseHandle(int database = 0);
    void* transactionHandle() { return &transaction_; }

private:
    void start(Mode mode);

    std::vector<unsigned> databases_;
    unsigned transaction_ = 0;
    bool prepared_ = false;
};

// A transaction of a database left prepared by a multi-database transaction whose process ended
// before the second phase ("in limbo"): its rows cannot be read until it is committed or rolled
// back.
struct FbLimboTransaction {
    qint64 id = 0;
    QByteArray description;  // what the prepare wrote (empty when none could be read)
};

// The limbo transactions of the database of an open QIBASE connection, by id. Throws FbError.
std::vector<FbLimboTransaction> fbLimboTransactions(const QSqlDatabase& db);
// Commits (`commit`) or rolls back the limbo transaction `id` of the connection's database.
// Throws FbError.
void fbSettleLimboTransaction(const QSqlDatabase& db, qint64 id, bool commit);
// What RDB$TRANSACTIONS of the connection's database keeps of the transactions that went through a
// prepare: state 1 in limbo, 2 committed, 3 rolled back, with the description the prepare wrote.
struct FbPreparedTransaction {
    qint64 id = 0;
    int state = 0;
    QByteArray description;
};
std::vector<FbPreparedTransaction> fbPreparedTransactions(const QSqlDatabase& db);

// One prepared statement. Parameters are numbered from 0 in the order of the '?' in the text and
// keep their values between executions. Every setter converts to the type the database describes
// for the parameter, as the QIBASE driver converts (NUMERIC to the nearest unit of its scale, halves
// away from zero). A text longer than its column is refused by the database ("string right
// truncation"); only one longer than the parameter's buffer (four bytes a character) is cut, at a
// character boundary, before it is sent. A number outside a SMALLINT or INTEGER parameter throws.
class FbStatement {
    struct Impl;

public:
    FbStatement(FbTransaction& transaction, const QString& sql);
    // A statement on database `database` (its index) of a multi-database transaction.
    FbStatement(FbTransaction& transaction, int database, const QString& sql);
    ~FbStatement();
    FbStatement(const FbStatement&) = delete;
    FbStatement& operator=(const FbStatement&) = delete;

    int parameterCount() const;

    void setNull(int index);
    void setDouble(int index, double value);
    void setInt(int index, qint64 value);
    // UTF-8 text (the connection's character set).
    void setUtf8(int index, std::string_view text);
    void setText(int index, const QString& text);
    void setDate(int index, const QDate& date);
    // An amount: exactly to a NUMERIC or DECIMAL parameter (to its scale, halves away from zero,
    // without passing through a double), as a double to a floating-point one, as text ("1234.5600")
    // to a text one.
    void setCurrency(int index, Currency amount);
    void setTime(int index, const QTime& time);
    // By the QVariant's value, as the QIBASE driver binds it; an invalid or null QVariant is NULL.
    void setValue(int index, const QVariant& value);

    // Runs the statement. Throws FbError with `message` and the database's reason.
    void execute(const QString& message = QStringLiteral("DİKKAT! Veritabanı komutu çalıştırılamadı."));

    // Rows of a SELECT after execute(): next() moves to the next row, false at the end.
    bool next();
    int columnCount() const;
    bool isNull(int column) const;
    // The column as a number (integers, scaled integers, FLOAT, DOUBLE PRECISION); 0 when NULL.
    double toDouble(int column) const;
    QString toText(int column) const;
    // The column as the QIBASE driver hands it out: int for SMALLINT and INTEGER, qlonglong for
    // BIGINT, double for FLOAT, DOUBLE PRECISION and scaled integers, QString (CHAR padded) for
    // texts, QDate, QTime, QDateTime, bool; NULL as a null QVariant of that type.
    QVariant value(int column) const;
    // The column's kind as the database describes it, for readers that take values straight from
    // the row buffer instead of through value().
    enum class Kind { Integer, ScaledInteger, Float, Double, Text, Other };
    Kind kind(int column) const;
    // An unscaled SMALLINT, INTEGER or BIGINT column as it is; 0 when NULL. Other kinds go
    // through toDouble().
    qint64 toInteger(int column) const;
    // The bytes of a CHAR (padded) or VARCHAR column as they are in the row buffer, valid until
    // the next fetch; empty when NULL. Other kinds: empty.
    std::string_view utf8(int column) const;
    // The column's name or alias, and its position by name (-1 when there is none).
    QString columnName(int column) const;
    int columnIndex(const QString& name) const;

    // A fetched row kept after next() has moved on, read like the current row. It reads the bytes
    // copyRow() saved and the statement's column layout, nothing the next fetch writes, so one
    // thread may read kept rows while another fetches. Valid while the statement and the saved
    // bytes live.
    class Row {
    public:
        bool isNull(int column) const;
        double toDouble(int column) const;
        qint64 toInteger(int column) const;
        QString toText(int column) const;
        QVariant value(int column) const;
        std::string_view utf8(int column) const;

    private:
        friend class FbStatement;
        Row(const Impl* statement, const char* data, const short* nulls)
            : statement_(statement), data_(data), nulls_(nulls) {}
        const Impl* statement_;
        const char* data_;
        const short* nulls_;
    };
    // The bytes of one row; copyRow() appends rowSize() bytes to `data` and columnCount() null
    // flags to `nulls`; row() reads them back from where they were put.
    std::size_t rowSize() const;
    void copyRow(std::vector<char>& data, std::vector<short>& nulls) const;
    Row row(const char* data, const short* nulls) const;

private:
    // An integer as it travels (scaled integers already multiplied out).
    void writeInteger(int index, qint64 value);

    std::unique_ptr<Impl> d;
};

// The first column of the first row of `sql` run with `binds` (bound as setValue does), or nothing
// when there is no row or the value is NULL.
std::optional<double> fbScalar(FbTransaction& transaction, const QString& sql, const QVariantList& binds = {});

// Runs `sql` once with `binds`.
void fbExec(FbTransaction& transaction, const QString& sql, const QVariantList& binds = {});

}  // namespace bordro::data
