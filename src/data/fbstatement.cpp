/*
 * Runs SQL through the Firebird client library (ibase.h) directly, on attachments borrowed from
 * open QIBASE connections or opened here by FbAttachment. FbTransaction starts one transaction
 * over one or more attachment handles, and FbStatement prepares SQL inside it, binds parameters
 * into one native buffer and fetches rows into another. The statement holds pointers into its
 * transaction's handles, so the transaction must outlive its statements; calls go construct, set
 * parameters, execute, then next before reading columns. Columns are described once into
 * ColumnLayout entries, and the namespace-level readers decode bytes through them, so the current
 * row and rows kept with copyRow read alike. Failures become FbError with the library's status
 * text, first error code and an FbCause from fbCauseOf.
 */
#include "data/fbstatement.h"

#include "core/amount_format.h"
#include "data/connection.h"
#include "data/fbstatus.h"

#include <QFile>
#include <QSqlDriver>

#include <ibase.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace bordro::data {

// Handles are kept as unsigned in databases_ and handle_, copied out of the driver's QVariant with
// memcpy, and their addresses are passed as isc_db_handle*; all of this holds only while the sizes
// match.
static_assert(sizeof(isc_db_handle) == sizeof(unsigned) && sizeof(isc_tr_handle) == sizeof(unsigned),
              "the client library's handles are 32-bit values");

namespace {

// Days from the client library's day 0 (17 November 1858) and its time unit (1/10000 second).
const QDate kDayZero(1858, 11, 17);

// status[1] is the first error code of the vector, which starts with isc_arg_gds; the message
// lines are joined with newlines.
[[noreturn]] void fail(const QString& message, const ISC_STATUS* status) {
    throw FbError(message, fbStatusText(status, QLatin1Char('\n')), static_cast<long>(status[1]), fbCauseOf(status));
}

// calloc zeroes every XSQLVAR, so sqldata and sqlind start null. sqln tells the library how many
// slots exist; after a describe, sqld holds how many it needed, which may be more.
XSQLDA* allocateDescriptor(int count) {
    auto* da = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(count)));
    if (!da) throw std::bad_alloc();
    da->version = SQLDA_VERSION1;
    da->sqln = static_cast<ISC_SHORT>(count);
    return da;
}

// Pairs with the calloc in allocateDescriptor.
struct FreeDescriptor {
    void operator()(XSQLDA* da) const { std::free(da); }
};
using Descriptor = std::unique_ptr<XSQLDA, FreeDescriptor>;

// An output column as the readers need it: its type without the null bit, scale, declared length
// and the place of its bytes in a row.
struct ColumnLayout {
    // The SQL_* type code with the low bit, the library's nullable flag, cleared.
    int base;
    // Negative for NUMERIC and DECIMAL: with scale -2 the stored integer 12345 reads as 123.45.
    short scale;
    // The declared byte length; for a CHAR column it is the full padded width that the readers
    // return.
    short length;
    // Byte offset of the column from the start of a row, the same in the live buffer and in every
    // copied row.
    std::size_t offset;
};

// The place of every variable of `da` in one buffer, aligned for its type, and its null flag.
void bindBuffers(XSQLDA* da, std::vector<char>& buffer, std::vector<short>& nulls) {
    // The first pass rounds each start up to a multiple of 8. For example a VARCHAR(10) takes 12
    // bytes (10 plus the 2-byte length) at 0, an INTEGER then starts at 16, and a DOUBLE at 24.
    std::size_t size = 0;
    std::vector<std::size_t> offsets(da->sqld);
    for (int i = 0; i < da->sqld; ++i) {
        XSQLVAR& v = da->sqlvar[i];
        std::size_t length = v.sqllen;
        if ((v.sqltype & ~1) == SQL_VARYING) length += sizeof(short);
        size = (size + 7) & ~std::size_t(7);
        offsets[i] = size;
        size += length;
    }
    // All buffer bytes start zeroed. Every indicator starts at -1, NULL, and only param() clears
    // it, so a parameter that is never set is sent as NULL.
    buffer.assign(size + 8, 0);
    nulls.assign(da->sqld, -1);
    for (int i = 0; i < da->sqld; ++i) {
        XSQLVAR& v = da->sqlvar[i];
        v.sqldata = buffer.data() + offsets[i];
        v.sqlind = &nulls[i];
        // With the flag set on every variable, setNull can send NULL for any parameter and every
        // fetched column reports a NULL indicator; the layouts strip the flag again with & ~1.
        v.sqltype |= 1;  // every variable may be NULL
    }
}

// The limit counts bytes, not characters. For the bytes 61 C3 A7 ("aç") with limit 2, text[2] is
// the continuation byte A7, so n steps back to 1 and only "a" is kept.
int utf8CutLength(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return static_cast<int>(text.size());
    std::size_t n = limit;
    // Step back over continuation bytes so that no character is cut in half.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return static_cast<int>(n);
}

}  // namespace

// --- FbTransaction ---

FbCause fbCauseOf(const std::intptr_t* status) {
    // The function's parameter is std::intptr_t; this holds that it is the very type the library
    // writes, so a status array passes through unchanged.
    static_assert(std::is_same_v<ISC_STATUS, std::intptr_t>);
    // Flags are gathered over the whole vector and then ranked by the fixed order below, so a
    // vector carrying both isc_lock_conflict and isc_conn_lost yields Connection and not Conflict.
    bool shutdown = false, connection = false, diskFull = false, storage = false, conflict = false;
    // The vector is a list of (kind, value) pairs ending in isc_arg_end; only isc_arg_cstring
    // takes two values (length, text).
    for (const ISC_STATUS* p = status; *p != isc_arg_end; p += (p[0] == isc_arg_cstring ? 3 : 2)) {
        // An operating-system errno entry counts as a full disk even when no engine code in the
        // vector says so.
        if (p[0] == isc_arg_unix && (p[1] == ENOSPC || p[1] == EDQUOT)) diskFull = true;
        // Only isc_arg_gds entries carry engine error codes; other kinds, such as strings and
        // numbers, are skipped.
        if (p[0] != isc_arg_gds) continue;
        switch (p[1]) {
        case isc_shutdown:
        case isc_att_shutdown:
        case isc_shutinprog:
        case isc_net_server_shutdown:
            shutdown = true;
            break;
        case isc_network_error:
        case isc_net_read_err:
        case isc_net_write_err:
        case isc_net_connect_err:
        case isc_net_lookup_err:
        case isc_net_init_error:
        case isc_conn_lost:
        case isc_lost_db_connection:
        case isc_connect_reject:
        case isc_bad_db_handle:
            connection = true;
            break;
        case isc_old_no_space:
        case isc_out_of_temp_space:
            diskFull = true;
            break;
        case isc_io_error:
        case isc_io_create_err:
        case isc_io_open_err:
        case isc_io_close_err:
        case isc_io_read_err:
        case isc_io_write_err:
        case isc_io_access_err:
        case isc_io_32bit_exceeded_err:
        case isc_sort_err:
        case isc_db_corrupt:
        case isc_bug_check:
        case isc_virmemexh:
        case isc_lockmanerr:
        case isc_lock_dir_access:
        case isc_read_only_database:
            storage = true;
            break;
        case isc_lock_conflict:
        case isc_deadlock:
        case isc_update_conflict:
        case isc_lock_timeout:
            conflict = true;
            break;
        default:
            break;
        }
    }
    // Shutdown ranks first, then lost connection, full disk, storage and lock conflict; anything
    // unmatched is treated as a fault of the statement itself.
    if (shutdown) return FbCause::Shutdown;
    if (connection) return FbCause::Connection;
    if (diskFull) return FbCause::DiskFull;
    if (storage) return FbCause::Storage;
    if (conflict) return FbCause::Conflict;
    return FbCause::Statement;
}

namespace {

// The client library's handle of the attachment of an open QIBASE connection.
unsigned attachmentHandle(const QSqlDatabase& db) {
    // The QIBASE driver's handle() wraps the client library's attachment handle. Checking the
    // driver name and the value's size first keeps any other driver's handle from being copied out
    // as one.
    const QVariant handle = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    if (db.driverName() != QLatin1String("QIBASE") || !handle.isValid() ||
        handle.metaType().sizeOf() != static_cast<qsizetype>(sizeof(isc_db_handle)))
        throw DataError(QStringLiteral("DİKKAT! Veritabanı bağlantısı açık değil."),
                        QStringLiteral("Bağlantının istemci kütüphanesi tutamacı alınamadı."));
    // Zero is the library's empty handle, meaning nothing is attached.
    unsigned database = 0;
    std::memcpy(&database, handle.constData(), sizeof database);
    if (database == 0) throw DataError(QStringLiteral("DİKKAT! Veritabanı bağlantısı açık değil."));
    return database;
}

}  // namespace

// Borrows the attachment of the Qt connection and starts a separate transaction on it through the
// client library.
FbTransaction::FbTransaction(const QSqlDatabase& db, Mode mode) {
    databases_.push_back(attachmentHandle(db));
    start(mode);
}

// Only the handle value is copied, so the FbAttachment must stay alive until this transaction
// ends; its destructor detaches.
FbTransaction::FbTransaction(FbAttachment& attachment, Mode mode) : databases_{attachment.handle_} {
    if (databases_[0] == 0)
        throw DataError(QStringLiteral("DİKKAT! Veritabanı bağlantısı açık değil."));
    start(mode);
}

// One transaction across all the attachments, so one commit or prepare covers every database.
// Index i in databaseHandle is the i-th entry of `databases`; only Write and Bulk are allowed
// here.
FbTransaction::FbTransaction(const std::vector<QSqlDatabase>& databases, Mode mode) {
    if (databases.empty() || (mode != Mode::Write && mode != Mode::Bulk))
        throw DataError(QStringLiteral("DİKKAT! Veritabanı işlemi başlatılamadı."),
                        QStringLiteral("Birden çok veritabanında yalnızca yazma işlemi başlatılabilir."));
    for (const QSqlDatabase& db : databases) databases_.push_back(attachmentHandle(db));
    start(mode);
}

// The returned pointer points into databases_, which is filled only by the constructors and so
// stays put for the transaction's life.
void* FbTransaction::databaseHandle(int database) {
    if (database < 0 || database >= databaseCount())
        throw DataError(QStringLiteral("DİKKAT! Veritabanı bağlantısı açık değil."),
                        QStringLiteral("İşlemde %1 numaralı veritabanı yok.").arg(database));
    return &databases_[static_cast<std::size_t>(database)];
}

// Bulk adds isc_tpb_no_auto_undo, so the engine keeps no undo log for savepoints. Snapshot is a
// read-only concurrency transaction that sees one consistent state for every statement, and fails
// at once on a lock instead of waiting.
void FbTransaction::start(Mode mode) {
    // Snapshot, wait for locks, read-write: the transaction the QIBASE driver starts. A read-only
    // read-committed transaction costs the engine nothing to start and end.
    static const char writeTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait};
    static const char bulkTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait,
                                   isc_tpb_no_auto_undo};
    static const char readTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                   isc_tpb_nowait};
    static const char snapshotTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_nowait};
    const char* tpb = mode == Mode::Write  ? writeTpb
                      : mode == Mode::Bulk ? bulkTpb
                      : mode == Mode::Read ? readTpb
                                           : snapshotTpb;
    // The length must match whichever block was chosen: sizeof on each array gives 4, 5, 5 and 4
    // bytes.
    const auto tpbLength = static_cast<short>(mode == Mode::Write  ? sizeof writeTpb
                                              : mode == Mode::Bulk ? sizeof bulkTpb
                                              : mode == Mode::Read ? sizeof readTpb
                                                                   : sizeof snapshotTpb);
    // The transaction existence block of isc_start_multiple: one database and its parameters each.
    struct TransactionExistence {
        // The fields follow the order of the library's transaction existence block: database
        // pointer, block length, block pointer.
        isc_db_handle* database;
        long tpbLength;
        const char* tpb;
    };
    std::vector<TransactionExistence> teb;
    // Each entry points at a handle stored in databases_, so the library reads the handles from
    // there.
    for (unsigned& database : databases_) teb.push_back({&database, tpbLength, tpb});
    ISC_STATUS_ARRAY status{};
    // On success transaction_ holds the new handle, and isOpen() reports true.
    if (isc_start_multiple(status, &transaction_, static_cast<short>(teb.size()), teb.data()))
        fail(QStringLiteral("DİKKAT! Veritabanı işlemi başlatılamadı."), status);
}

std::optional<FbAttachment::Target> FbAttachment::target(const QSqlDatabase& db) {
    // Only an open QIBASE connection with no host name and a database name that
    // isLocalDatabaseName accepts has a target; any other yields nullopt.
    if (!db.isOpen() || db.driverName() != QLatin1String("QIBASE") || !db.hostName().isEmpty() ||
        !isLocalDatabaseName(db.databaseName()))
        return std::nullopt;
    // QFile::encodeName gives the file name in the local 8-bit encoding that the library takes.
    return Target{QFile::encodeName(db.databaseName()), db.userName().toUtf8()};
}

FbAttachment::FbAttachment(const Target& target) {
    // The character set the QIBASE driver connects with, so that texts travel as they do on the
    // connection itself. An embedded attachment checks no password.
    std::vector<char> dpb{isc_dpb_version1};
    // Each parameter is a tag, one length byte and the bytes, so a value longer than 255 bytes is
    // cut to 255.
    const auto add = [&dpb](char item, const QByteArray& value) {
        dpb.push_back(item);
        dpb.push_back(static_cast<char>(std::min<qsizetype>(value.size(), 255)));
        dpb.insert(dpb.end(), value.begin(), value.begin() + std::min<qsizetype>(value.size(), 255));
    };
    // With an empty user name the item is left out altogether.
    if (!target.user.isEmpty()) add(isc_dpb_user_name, target.user);
    add(isc_dpb_lc_ctype, QByteArrayLiteral("UTF8"));
    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = 0;
    // A name length of 0 has the library read the file name as a zero-terminated string.
    if (isc_attach_database(status, 0, target.file.constData(), &handle, static_cast<short>(dpb.size()), dpb.data()))
        fail(QStringLiteral("DİKKAT! Veritabanına bağlanılamadı: %1").arg(QFile::decodeName(target.file)), status);
    // Set only after a successful attach, so the destructor detaches only a database that was
    // attached.
    handle_ = handle;
}

// Errors from the detach are ignored. The member is copied into a local of the library's handle
// type because the call takes a pointer to that type.
FbAttachment::~FbAttachment() {
    if (handle_) {
        ISC_STATUS_ARRAY status{};
        isc_db_handle handle = handle_;
        isc_detach_database(status, &handle);
    }
}

// A transaction still open when the object goes away is rolled back. The library clears the handle
// on a successful commit or rollback, so an ended transaction is left alone.
FbTransaction::~FbTransaction() {
    if (transaction_) {
        ISC_STATUS_ARRAY status{};
        isc_rollback_transaction(status, &transaction_);
    }
}

bool FbTransaction::isOpen() const { return transaction_ != 0; }

// The first phase of a two-phase commit. The engine stores the description with the transaction,
// and the limbo readers read it back through a VARCHAR(1024) cast, which is where the 1024-byte
// limit comes from.
void FbTransaction::prepare(const QByteArray& description) {
    ISC_STATUS_ARRAY status{};
    if (description.size() > 1024)
        throw DataError(QStringLiteral("DİKKAT! Değişiklikler kaydedilemedi."),
                        QStringLiteral("İşlemin açıklaması 1024 baytı aşıyor."));
    if (isc_prepare_transaction2(status, &transaction_, static_cast<ISC_USHORT>(description.size()),
                                 reinterpret_cast<const ISC_UCHAR*>(description.constData())))
        fail(QStringLiteral("DİKKAT! Değişiklikler kaydedilemedi."), status);
    prepared_ = true;
}

// After prepare() this completes the second phase; without it the transaction is committed in one
// step.
void FbTransaction::commit() {
    ISC_STATUS_ARRAY status{};
    if (isc_commit_transaction(status, &transaction_))
        fail(QStringLiteral("DİKKAT! Değişiklikler kaydedilemedi."), status);
}

// A transaction that has already ended is skipped, so calling this twice does nothing the second
// time.
void FbTransaction::rollback() {
    if (!transaction_) return;
    ISC_STATUS_ARRAY status{};
    if (isc_rollback_transaction(status, &transaction_))
        fail(QStringLiteral("DİKKAT! Değişiklikler geri alınamadı."), status);
}

// --- Limbo transactions ---

std::vector<FbLimboTransaction> fbLimboTransactions(const QSqlDatabase& db) {
    // Two steps: the ids of limbo transactions come from isc_database_info, then their
    // descriptions come from RDB$TRANSACTIONS rows in state 1.
    const QString message = QStringLiteral("DİKKAT! Yarım kalan işlemler okunamadı.");
    isc_db_handle database = attachmentHandle(db);
    ISC_STATUS_ARRAY status{};
    const char items[] = {isc_info_limbo, isc_info_end};
    // The library is told one byte less than the buffer holds, so the last byte always stays zero.
    std::vector<char> info(64 * 1024);
    if (isc_database_info(status, &database, sizeof items, items, static_cast<short>(info.size() - 1), info.data()))
        fail(message, status);
    // The answer is a list of (item, 2-byte length, value) ending in isc_info_end; each
    // isc_info_limbo item holds one transaction id.
    std::vector<FbLimboTransaction> limbo;
    // For example the bytes isc_info_limbo, 04 00, then four id bytes give length 4
    // (isc_vax_integer reads least significant first), and p moves on by 7.
    for (std::size_t p = 0; p + 3 <= info.size() && info[p] != isc_info_end;) {
        const char item = info[p];
        // Even 64 KiB did not hold the whole answer; throwing keeps a partial list from being
        // returned as complete.
        if (item == isc_info_truncated)
            throw DataError(message, QStringLiteral("Yarım kalan işlemlerin listesi sığmadı."));
        const auto length = static_cast<std::size_t>(isc_vax_integer(&info[p + 1], 2));
        // An item whose stated length runs past the buffer ends the parse.
        if (p + 3 + length > info.size()) break;
        if (item == isc_info_limbo) {
            // isc_vax_integer returns a 32-bit value, so an 8-byte id is read with
            // isc_portable_integer instead.
            const qint64 id = length == 8 ? isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(&info[p + 3]), 8)
                                          : isc_vax_integer(&info[p + 3], static_cast<short>(length));
            limbo.push_back({id, {}});
        }
        p += 3 + length;
    }
    // With nothing in limbo there is no need to start a read transaction.
    if (limbo.empty()) return limbo;
    // The descriptions the prepares wrote; a read-committed read-only transaction sees them.
    FbTransaction read(db, FbTransaction::Mode::Read);
    FbStatement q(read, QStringLiteral("SELECT RDB$TRANSACTION_ID, "
                                       "CAST(RDB$TRANSACTION_DESCRIPTION AS VARCHAR(1024) CHARACTER SET OCTETS) "
                                       "FROM RDB$TRANSACTIONS WHERE RDB$TRANSACTION_STATE=1"));
    q.execute(message);
    while (q.next()) {
        const qint64 id = q.toInteger(0);
        // Matching is by id; an id with no row in the table keeps an empty description.
        for (FbLimboTransaction& t : limbo) {
            if (t.id != id) continue;
            const std::string_view bytes = q.utf8(1);
            t.description = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
        }
    }
    // The read-only transaction is ended here; otherwise FbTransaction's destructor would roll it
    // back.
    read.commit();
    // Sorted by ascending id, whatever order the engine returned them in.
    std::sort(limbo.begin(), limbo.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return limbo;
}

// Reattaches to a limbo transaction by its id with isc_reconnect_transaction, then commits or
// rolls it back.
void fbSettleLimboTransaction(const QSqlDatabase& db, qint64 id, bool commit) {
    const QString message = QStringLiteral("DİKKAT! Yarım kalan işlem sonuçlandırılamadı.");
    isc_db_handle database = attachmentHandle(db);
    // The id as the engine takes it: four bytes, or eight for a larger one; least significant first.
    char bytes[8];
    // For example id 0x1234 gives the bytes 34 12 00 00 00 00 00 00, and only the first 4 are
    // sent.
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((static_cast<quint64>(id) >> (8 * i)) & 0xFF);
    // Ids above 4294967295, the largest 32-bit unsigned value, need all eight bytes.
    const short length = id > std::numeric_limits<ISC_ULONG>::max() ? 8 : 4;
    ISC_STATUS_ARRAY status{};
    isc_tr_handle transaction = 0;
    if (isc_reconnect_transaction(status, &database, &transaction, length, bytes)) fail(message, status);
    // When the commit or rollback fails, the reconnected handle is released with
    // fb_disconnect_transaction, which neither commits nor rolls back, so the transaction stays in
    // limbo; the status of the failed call is the one reported.
    if (commit ? isc_commit_transaction(status, &transaction) : isc_rollback_transaction(status, &transaction)) {
        ISC_STATUS_ARRAY ignored{};
        if (transaction) fb_disconnect_transaction(ignored, &transaction);
        fail(message, status);
    }
}

// Lists every row of RDB$TRANSACTIONS with its state and raw description, ordered by id. Unlike
// fbLimboTransactions, it makes no isc_database_info call.
std::vector<FbPreparedTransaction> fbPreparedTransactions(const QSqlDatabase& db) {
    const QString message = QStringLiteral("DİKKAT! Yarım kalan işlemler okunamadı.");
    std::vector<FbPreparedTransaction> prepared;
    FbTransaction read(db, FbTransaction::Mode::Read);
    FbStatement q(read, QStringLiteral("SELECT RDB$TRANSACTION_ID, RDB$TRANSACTION_STATE, "
                                       "CAST(RDB$TRANSACTION_DESCRIPTION AS VARCHAR(1024) CHARACTER SET OCTETS) "
                                       "FROM RDB$TRANSACTIONS ORDER BY RDB$TRANSACTION_ID"));
    q.execute(message);
    while (q.next()) {
        const std::string_view bytes = q.utf8(2);
        prepared.push_back({q.toInteger(0), static_cast<int>(q.toInteger(1)),
                            QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))});
    }
    read.commit();
    return prepared;
}

// --- FbStatement ---

struct FbStatement::Impl {
    // Every library call made for this statement writes its status here, and fail() reads it from
    // here.
    ISC_STATUS_ARRAY status{};
    // Points at the database handle inside the FbTransaction; it is not owned.
    isc_db_handle* database = nullptr;
    isc_tr_handle* transaction = nullptr;
    // Freed with DSQL_drop in the destructor; zero if allocation failed.
    isc_stmt_handle statement = 0;
    Descriptor in, out;
    std::vector<char> inBuffer, outBuffer;
    std::vector<short> inNulls, outNulls;
    // Stays 0 when the statement type item is missing from the info answer.
    int type = 0;  // isc_info_sql_stmt_*
    // True from the execute of a select until the fetch that finds no more rows.
    bool cursorOpen = false;

    // Every setter passes through here, so writing a value also clears the NULL flag. Values and
    // flags outlive execute(), so a later run reuses any parameter left unset.
    XSQLVAR& param(int index) {
        if (index < 0 || index >= in->sqld)
            throw DataError(QStringLiteral("DİKKAT! Veritabanı komutunun parametresi yok."),
                            QStringLiteral("Parametre %1 / %2").arg(index).arg(in->sqld));
        inNulls[index] = 0;
        return in->sqlvar[index];
    }
    // Checked against the descriptor; used where the alias name or the index check is all that is
    // needed.
    const XSQLVAR& column(int index) const {
        if (!out || index < 0 || index >= out->sqld)
            throw DataError(QStringLiteral("DİKKAT! Veritabanı sonucunda bu sütun yok."),
                            QString::number(index));
        return out->sqlvar[index];
    }
    // The output columns as the readers take them, fixed once the statement is described; kept
    // rows are read through these only, never through the descriptor the fetch writes into.
    std::vector<ColumnLayout> layouts;
    // Used by every reader, both for the current row and for kept Rows.
    const ColumnLayout& layout(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= layouts.size())
            throw DataError(QStringLiteral("DİKKAT! Veritabanı sonucunda bu sütun yok."),
                            QString::number(index));
        return layouts[static_cast<std::size_t>(index)];
    }
    [[noreturn]] void wrongType(int index, const char* what) const {
        throw DataError(QStringLiteral("DİKKAT! Veritabanı komutunun parametresine uygun olmayan değer."),
                        QStringLiteral("Parametre %1: %2").arg(index).arg(QLatin1String(what)));
    }
};

// Database 0 is the first attachment of the transaction.
FbStatement::FbStatement(FbTransaction& transaction, const QString& sql) : FbStatement(transaction, 0, sql) {}

// The statement is prepared with a one-slot output descriptor. If it returns more columns (sqld >
// sqln), a large enough descriptor is described again; a five-column select, for example, reports
// sqld 5 against sqln 1.
FbStatement::FbStatement(FbTransaction& transaction, int database, const QString& sql) : d(std::make_unique<Impl>()) {
    d->database = static_cast<isc_db_handle*>(transaction.databaseHandle(database));
    d->transaction = static_cast<isc_tr_handle*>(transaction.transactionHandle());
    const QString prepareMessage = QStringLiteral("DİKKAT! Veritabanı komutu hazırlanamadı.");
    if (isc_dsql_allocate_statement(d->status, d->database, &d->statement)) fail(prepareMessage, d->status);
    const QByteArray text = sql.toUtf8();
    d->out.reset(allocateDescriptor(1));
    if (isc_dsql_prepare(d->status, d->transaction, &d->statement, static_cast<unsigned short>(text.size()),
                         text.constData(), SQL_DIALECT_V6, d->out.get()))
        fail(prepareMessage, d->status);
    if (d->out->sqld > d->out->sqln) {
        d->out.reset(allocateDescriptor(d->out->sqld));
        if (isc_dsql_describe(d->status, &d->statement, SQL_DIALECT_V6, d->out.get())) fail(prepareMessage, d->status);
    }
    // Layouts are taken after binding, because each offset is sqldata measured from the start of
    // outBuffer.
    bindBuffers(d->out.get(), d->outBuffer, d->outNulls);
    for (int i = 0; i < d->out->sqld; ++i) {
        const XSQLVAR& v = d->out->sqlvar[i];
        d->layouts.push_back({v.sqltype & ~1, v.sqlscale, v.sqllen,
                              static_cast<std::size_t>(v.sqldata - d->outBuffer.data())});
    }

    // Parameters are described into 16 slots first and described again when the statement has
    // more.
    d->in.reset(allocateDescriptor(16));
    if (isc_dsql_describe_bind(d->status, &d->statement, SQL_DIALECT_V6, d->in.get())) fail(prepareMessage, d->status);
    if (d->in->sqld > d->in->sqln) {
        d->in.reset(allocateDescriptor(d->in->sqld));
        if (isc_dsql_describe_bind(d->status, &d->statement, SQL_DIALECT_V6, d->in.get()))
            fail(prepareMessage, d->status);
    }
    bindBuffers(d->in.get(), d->inBuffer, d->inNulls);

    // The answer is laid out as item, a 2-byte length, then the value.
    const char items[] = {isc_info_sql_stmt_type};
    char info[16]{};
    if (isc_dsql_sql_info(d->status, &d->statement, sizeof items, items, sizeof info, info))
        fail(prepareMessage, d->status);
    if (info[0] == isc_info_sql_stmt_type) {
        const short length = static_cast<short>(isc_vax_integer(info + 1, 2));
        d->type = static_cast<int>(isc_vax_integer(info + 3, length));
    }
}

// DSQL_drop releases the statement on the server, closing any cursor still open.
FbStatement::~FbStatement() {
    if (d->statement) {
        ISC_STATUS_ARRAY status{};
        isc_dsql_free_statement(status, &d->statement, DSQL_drop);
    }
}

int FbStatement::parameterCount() const { return d->in->sqld; }

// param() checks the index and clears the flag; the flag is then set back to -1, which means NULL.
void FbStatement::setNull(int index) {
    d->param(index);
    d->inNulls[index] = -1;
}

// Converts to whatever type the parameter was described with.
void FbStatement::setDouble(int index, double value) {
    XSQLVAR& v = d->param(index);
    switch (v.sqltype & ~1) {
    case SQL_DOUBLE: std::memcpy(v.sqldata, &value, sizeof value); break;
    case SQL_FLOAT: {
        const float f = static_cast<float>(value);
        std::memcpy(v.sqldata, &f, sizeof f);
        break;
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        // NUMERIC and DECIMAL travel as integers of their scale: the nearest one, halves away from
        // zero, as the SQL layer rounds them.
        const double scaled = v.sqlscale < 0 ? value * std::pow(10.0, -v.sqlscale) : value;
        if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18) d->wrongType(index, "sayı sınırları dışında");
        writeInteger(index, qRound64(scaled));
        break;
    }
    case SQL_VARYING:
    // Seventeen significant digits are enough for the text to read back as the same double.
    case SQL_TEXT: setText(index, QString::number(value, 'g', 17)); break;
    default: d->wrongType(index, "sayı");
    }
}

// A scaled integer parameter goes through setDouble, so 5 for a NUMERIC(9,2) is stored as 500.
void FbStatement::setInt(int index, qint64 value) {
    XSQLVAR& v = d->param(index);
    const int base = v.sqltype & ~1;
    if ((base == SQL_SHORT || base == SQL_LONG || base == SQL_INT64) && v.sqlscale < 0) {
        setDouble(index, static_cast<double>(value));
        return;
    }
    writeInteger(index, value);
}

// `value` is already in the parameter's stored units. SMALLINT and INTEGER are range-checked, and
// any nonzero value makes a BOOLEAN true.
void FbStatement::writeInteger(int index, qint64 value) {
    XSQLVAR& v = d->param(index);
    switch (v.sqltype & ~1) {
    case SQL_SHORT: {
        if (value < std::numeric_limits<short>::min() || value > std::numeric_limits<short>::max())
            d->wrongType(index, "SMALLINT sınırları dışında");
        const short s = static_cast<short>(value);
        std::memcpy(v.sqldata, &s, sizeof s);
        break;
    }
    case SQL_LONG: {
        if (value < std::numeric_limits<ISC_LONG>::min() || value > std::numeric_limits<ISC_LONG>::max())
            d->wrongType(index, "INTEGER sınırları dışında");
        const ISC_LONG l = static_cast<ISC_LONG>(value);
        std::memcpy(v.sqldata, &l, sizeof l);
        break;
    }
    case SQL_INT64: {
        const ISC_INT64 l = value;
        std::memcpy(v.sqldata, &l, sizeof l);
        break;
    }
    case SQL_BOOLEAN: *reinterpret_cast<unsigned char*>(v.sqldata) = value != 0; break;
    case SQL_DOUBLE:
    case SQL_FLOAT: setDouble(index, static_cast<double>(value)); break;
    case SQL_VARYING:
    case SQL_TEXT: setText(index, QString::number(value)); break;
    default: d->wrongType(index, "tamsayı");
    }
}

// Texts longer than the declared byte length are cut at a character boundary by utf8CutLength.
void FbStatement::setUtf8(int index, std::string_view text) {
    XSQLVAR& v = d->param(index);
    switch (v.sqltype & ~1) {
    case SQL_VARYING: {
        const short length = static_cast<short>(utf8CutLength(text, static_cast<std::size_t>(v.sqllen)));
        std::memcpy(v.sqldata, &length, sizeof length);
        std::memcpy(v.sqldata + sizeof length, text.data(), static_cast<std::size_t>(length));
        break;
    }
    // CHAR is padded with spaces to its declared length: "ab" for a CHAR(5) is sent as "ab   ".
    case SQL_TEXT: {
        const int length = utf8CutLength(text, static_cast<std::size_t>(v.sqllen));
        std::memcpy(v.sqldata, text.data(), static_cast<std::size_t>(length));
        std::memset(v.sqldata + length, ' ', static_cast<std::size_t>(v.sqllen - length));
        break;
    }
    default: {
        // A number written as text, as the driver converts it.
        bool ok = false;
        const double value = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toDouble(&ok);
        if (!ok) d->wrongType(index, "metin");
        setDouble(index, value);
    }
    }
}

// Only texts of at most 64 characters are tried. If any character is not ASCII, the partly filled
// buffer is discarded and the full UTF-8 conversion is used.
void FbStatement::setText(int index, const QString& text) {
    // Most texts are plain ASCII: those are written without an intermediate copy.
    char ascii[64];
    if (text.size() <= qsizetype(sizeof ascii)) {
        bool plain = true;
        for (qsizetype i = 0; i < text.size() && plain; ++i) {
            const char16_t c = text[i].unicode();
            plain = c < 0x80;
            ascii[i] = static_cast<char>(c);
        }
        if (plain) {
            setUtf8(index, std::string_view(ascii, static_cast<std::size_t>(text.size())));
            return;
        }
    }
    const QByteArray utf8 = text.toUtf8();
    setUtf8(index, std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

void FbStatement::setDate(int index, const QDate& date) {
    // An invalid date is sent as NULL instead of a wrong day count.
    if (!date.isValid()) {
        setNull(index);
        return;
    }
    XSQLVAR& v = d->param(index);
    // kDayZero itself gives day 0, and the day after it day 1.
    const ISC_DATE day = static_cast<ISC_DATE>(kDayZero.daysTo(date));
    switch (v.sqltype & ~1) {
    case SQL_TYPE_DATE: std::memcpy(v.sqldata, &day, sizeof day); break;
    case SQL_TIMESTAMP: {
        // A TIMESTAMP parameter gets the date at time 0, midnight.
        const ISC_TIMESTAMP stamp{day, 0};
        std::memcpy(v.sqldata, &stamp, sizeof stamp);
        break;
    }
    case SQL_VARYING:
    case SQL_TEXT: setText(index, date.toString(Qt::ISODate)); break;
    default: d->wrongType(index, "tarih");
    }
}

void FbStatement::setCurrency(int index, Currency amount) {
    XSQLVAR& v = d->param(index);
    const int base = v.sqltype & ~1;
    // Currency counts units of 0.0001 lira. With scale -2 the divisor is 10^(4-2) = 100: 123456
    // units (12.3456) give 1234 with rest 56, and since 2*56 >= 100 the result is 1235; -123456
    // gives -1235.
    if ((base == SQL_SHORT || base == SQL_LONG || base == SQL_INT64) && v.sqlscale <= 0 && v.sqlscale >= -4) {
        // The count of 0.0001 lira to the parameter's scale: exact, halves away from zero.
        std::int64_t divisor = 1;
        for (int i = 0; i < 4 + v.sqlscale; ++i) divisor *= 10;
        const std::int64_t units = amount.units();
        std::int64_t scaled = units / divisor;
        const std::int64_t rest = units % divisor;
        if (2 * (rest < 0 ? -rest : rest) >= divisor) scaled += units < 0 ? -1 : 1;
        writeInteger(index, scaled);
        return;
    }
    switch (base) {
    case SQL_VARYING:
    // Other types get the amount as text with four decimals and a point, or else as a double.
    case SQL_TEXT: setText(index, QString::fromStdString(formatFixed(amount, 4, '.'))); return;
    default: setDouble(index, amount.toDouble()); return;
    }
}

void FbStatement::setTime(int index, const QTime& time) {
    if (!time.isValid()) {
        setNull(index);
        return;
    }
    XSQLVAR& v = d->param(index);
    // Milliseconds times 10 give the library's 1/10000 s units: 1500 ms becomes 15000.
    const ISC_TIME t = static_cast<ISC_TIME>(time.msecsSinceStartOfDay()) * 10;
    switch (v.sqltype & ~1) {
    case SQL_TYPE_TIME: std::memcpy(v.sqldata, &t, sizeof t); break;
    case SQL_VARYING:
    case SQL_TEXT: setText(index, time.toString(Qt::ISODateWithMs)); break;
    default: d->wrongType(index, "saat");
    }
}

void FbStatement::setValue(int index, const QVariant& value) {
    // NULL as the SQL layer sees it: an empty QVariant, or a null text, date or time inside one.
    bool null = value.isNull();
    switch (value.typeId()) {
    case QMetaType::QString: null = null || value.toString().isNull(); break;
    case QMetaType::QByteArray: null = null || value.toByteArray().isNull(); break;
    case QMetaType::QDate: null = null || value.toDate().isNull(); break;
    case QMetaType::QTime: null = null || value.toTime().isNull(); break;
    case QMetaType::QDateTime: null = null || value.toDateTime().isNull(); break;
    default: break;
    }
    if (null) {
        setNull(index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QDate: setDate(index, value.toDate()); return;
    case QMetaType::QTime: setTime(index, value.toTime()); return;
    case QMetaType::QDateTime: {
        const QDateTime stamp = value.toDateTime();
        XSQLVAR& v = d->param(index);
        // A date-and-time for a parameter that is not a TIMESTAMP is sent as its date part only.
        if ((v.sqltype & ~1) != SQL_TIMESTAMP) {
            setDate(index, stamp.date());
            return;
        }
        const ISC_TIMESTAMP ts{static_cast<ISC_DATE>(kDayZero.daysTo(stamp.date())),
                               static_cast<ISC_TIME>(stamp.time().msecsSinceStartOfDay()) * 10};
        std::memcpy(v.sqldata, &ts, sizeof ts);
        return;
    }
    case QMetaType::Double:
    case QMetaType::Float: setDouble(index, value.toDouble()); return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    // A bool goes in as 0 or 1.
    case QMetaType::Bool: setInt(index, value.toLongLong()); return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // A byte array is sent as raw UTF-8 bytes, with no conversion.
        setUtf8(index, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        return;
    }
    // Every other type is sent as the text QVariant::toString gives.
    default: setText(index, value.toString()); return;
    }
}

void FbStatement::execute(const QString& message) {
    // A cursor left open by an earlier run is closed first, so the statement can be run again
    // without fetching every row.
    if (d->cursorOpen) {
        isc_dsql_free_statement(d->status, &d->statement, DSQL_close);
        d->cursorOpen = false;
    }
    const bool cursor = d->type == isc_info_sql_stmt_select || d->type == isc_info_sql_stmt_select_for_upd;
    ISC_STATUS result;
    // A statement that is not a select but has output columns gets its single row straight into
    // the output buffer through isc_dsql_execute2. No cursor is opened, so next() returns false
    // and the row is read with the current-row readers.
    if (!cursor && d->out->sqld > 0)
        result = isc_dsql_execute2(d->status, d->transaction, &d->statement, SQL_DIALECT_V6, d->in.get(), d->out.get());
    else
        result = isc_dsql_execute(d->status, d->transaction, &d->statement, SQL_DIALECT_V6, d->in.get());
    if (result) fail(message, d->status);
    d->cursorOpen = cursor;
}

// Each fetch overwrites the output buffer, so views from utf8() and the current-row values change
// with it; copyRow keeps a row.
bool FbStatement::next() {
    if (!d->cursorOpen) return false;
    const ISC_STATUS result = isc_dsql_fetch(d->status, &d->statement, SQL_DIALECT_V6, d->out.get());
    // A result of 100 means no more rows; the cursor is closed here so execute() has nothing to
    // close.
    if (result == 100) {
        isc_dsql_free_statement(d->status, &d->statement, DSQL_close);
        d->cursorOpen = false;
        return false;
    }
    if (result) fail(QStringLiteral("DİKKAT! Veritabanından okunamadı."), d->status);
    return true;
}

int FbStatement::columnCount() const { return d->out->sqld; }

namespace {

// The readers of one output value, shared by the statement's current row and the rows kept after
// it (FbStatement::Row). `data` is where the column's bytes are in the row.
double doubleOf(const ColumnLayout& c, const char* data);

// VARYING data starts with a 2-byte length. CHAR returns all of its declared width, padding
// included, so callers trim.
QString textOf(const ColumnLayout& c, const char* data) {
    switch (c.base) {
    case SQL_VARYING: {
        short length;
        std::memcpy(&length, data, sizeof length);
        return QString::fromUtf8(data + sizeof length, length);
    }
    case SQL_TEXT: return QString::fromUtf8(data, c.length);
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // Unscaled integers print as whole numbers. Scaled ones use QString::number's default
        // format, six significant digits.
        if (c.scale == 0) return QString::number(static_cast<qint64>(doubleOf(c, data)));
        return QString::number(doubleOf(c, data));
    default: return QString::number(doubleOf(c, data), 'g', 17);
    }
}

// A value of type T from the row bytes, which need not be aligned for it.
template <class T>
T load(const char* data) {
    // Copying avoids an unaligned read: kept rows may start anywhere inside their vector.
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

// The stored number of a SMALLINT, INTEGER or BIGINT column, without its scale.
qint64 storedInteger(int base, const char* data) {
    switch (base) {
    case SQL_SHORT: return load<short>(data);
    case SQL_LONG: return load<ISC_LONG>(data);
    default: return load<ISC_INT64>(data);
    }
}

// Stored 12345 with scale -2 gives 123.45, and a positive scale multiplies instead. Text columns
// are parsed after trimming, and text that does not parse gives 0.
double doubleOf(const ColumnLayout& c, const char* data) {
    switch (c.base) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const auto x = static_cast<double>(storedInteger(c.base, data));
        if (c.scale == 0) return x;
        return c.scale < 0 ? x / std::pow(10.0, -c.scale) : x * std::pow(10.0, c.scale);
    }
    case SQL_FLOAT: return load<float>(data);
    case SQL_DOUBLE: return load<double>(data);
    default: return textOf(c, data).trimmed().toDouble();
    }
}

qint64 integerOf(const ColumnLayout& c, const char* data) {
    // Scaled values are cut toward zero by the cast: 123.45 gives 123 and -1.5 gives -1.
    if (c.scale != 0) return static_cast<qint64>(doubleOf(c, data));
    switch (c.base) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: return storedInteger(c.base, data);
    default: return static_cast<qint64>(doubleOf(c, data));
    }
}

// The view points into the row bytes and holds only while they are unchanged. Any column that is
// not text gives an empty view.
std::string_view utf8Of(const ColumnLayout& c, const char* data) {
    switch (c.base) {
    case SQL_VARYING: {
        short length;
        std::memcpy(&length, data, sizeof length);
        return {data + sizeof length, static_cast<std::size_t>(length)};
    }
    case SQL_TEXT: return {data, static_cast<std::size_t>(c.length)};
    default: return {};
    }
}

// The type is chosen before the NULL test, so a NULL still comes back as a null QVariant of its
// column's type; scaled integers count as doubles.
QVariant valueOf(const ColumnLayout& c, const char* data, bool null) {
    QMetaType type;
    switch (c.base) {
    case SQL_SHORT:
    case SQL_LONG: type = QMetaType::fromType<int>(); break;
    case SQL_INT64: type = QMetaType::fromType<qlonglong>(); break;
    case SQL_FLOAT:
    case SQL_DOUBLE: type = QMetaType::fromType<double>(); break;
    case SQL_TYPE_DATE: type = QMetaType::fromType<QDate>(); break;
    case SQL_TYPE_TIME: type = QMetaType::fromType<QTime>(); break;
    case SQL_TIMESTAMP: type = QMetaType::fromType<QDateTime>(); break;
    case SQL_BOOLEAN: type = QMetaType::fromType<bool>(); break;
    default: type = QMetaType::fromType<QString>(); break;
    }
    if ((c.base == SQL_SHORT || c.base == SQL_LONG || c.base == SQL_INT64) && c.scale < 0)
        type = QMetaType::fromType<double>();
    if (null) return QVariant(type);
    switch (c.base) {
    case SQL_SHORT:
    case SQL_LONG:
        if (c.scale < 0) return doubleOf(c, data);
        return static_cast<int>(integerOf(c, data));
    case SQL_INT64:
        if (c.scale < 0) return doubleOf(c, data);
        return static_cast<qlonglong>(integerOf(c, data));
    case SQL_FLOAT:
    case SQL_DOUBLE: return doubleOf(c, data);
    case SQL_TYPE_DATE: return kDayZero.addDays(load<ISC_DATE>(data));
    // The library's 1/10000 s units become milliseconds by dividing by 10.
    case SQL_TYPE_TIME: return QTime::fromMSecsSinceStartOfDay(static_cast<int>(load<ISC_TIME>(data) / 10));
    case SQL_TIMESTAMP: {
        const auto ts = load<ISC_TIMESTAMP>(data);
        return QDateTime(kDayZero.addDays(ts.timestamp_date),
                         QTime::fromMSecsSinceStartOfDay(static_cast<int>(ts.timestamp_time / 10)));
    }
    case SQL_BOOLEAN: return *reinterpret_cast<const unsigned char*>(data) != 0;
    default: return textOf(c, data);
    }
}

}  // namespace

// A negative indicator means NULL.
bool FbStatement::isNull(int column) const {
    d->column(column);
    return d->outNulls[column] < 0;
}

// A NULL column reads as 0 here, as a null QString in toText and as an empty view in utf8.
double FbStatement::toDouble(int column) const {
    const ColumnLayout& c = d->layout(column);
    return d->outNulls[column] < 0 ? 0 : doubleOf(c, d->outBuffer.data() + c.offset);
}

QString FbStatement::toText(int column) const {
    const ColumnLayout& c = d->layout(column);
    return d->outNulls[column] < 0 ? QString() : textOf(c, d->outBuffer.data() + c.offset);
}

QVariant FbStatement::value(int column) const {
    const ColumnLayout& c = d->layout(column);
    return valueOf(c, d->outBuffer.data() + c.offset, d->outNulls[column] < 0);
}

FbStatement::Kind FbStatement::kind(int column) const {
    const ColumnLayout& c = d->layout(column);
    switch (c.base) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: return c.scale == 0 ? Kind::Integer : Kind::ScaledInteger;
    case SQL_FLOAT: return Kind::Float;
    case SQL_DOUBLE: return Kind::Double;
    case SQL_TEXT:
    case SQL_VARYING: return Kind::Text;
    default: return Kind::Other;
    }
}

qint64 FbStatement::toInteger(int column) const {
    const ColumnLayout& c = d->layout(column);
    return d->outNulls[column] < 0 ? 0 : integerOf(c, d->outBuffer.data() + c.offset);
}

std::string_view FbStatement::utf8(int column) const {
    const ColumnLayout& c = d->layout(column);
    return d->outNulls[column] < 0 ? std::string_view() : utf8Of(c, d->outBuffer.data() + c.offset);
}

// The number of bytes copyRow appends for each row.
std::size_t FbStatement::rowSize() const { return d->outBuffer.size(); }

// Rows are appended, so many can be stacked in one pair of vectors: row k starts at k*rowSize() in
// `data` and at k*columnCount() in `nulls`.
void FbStatement::copyRow(std::vector<char>& data, std::vector<short>& nulls) const {
    data.insert(data.end(), d->outBuffer.begin(), d->outBuffer.end());
    nulls.insert(nulls.end(), d->outNulls.begin(), d->outNulls.end());
}

// The Row keeps a pointer to this statement's Impl for the layouts and reads the caller's bytes in
// place. Both the statement and the vectors must outlive it.
FbStatement::Row FbStatement::row(const char* data, const short* nulls) const { return Row(d.get(), data, nulls); }

bool FbStatement::Row::isNull(int column) const {
    // Called only for its index check.
    statement_->layout(column);
    return nulls_[column] < 0;
}

double FbStatement::Row::toDouble(int column) const {
    const ColumnLayout& c = statement_->layout(column);
    return nulls_[column] < 0 ? 0 : doubleOf(c, data_ + c.offset);
}

qint64 FbStatement::Row::toInteger(int column) const {
    const ColumnLayout& c = statement_->layout(column);
    return nulls_[column] < 0 ? 0 : integerOf(c, data_ + c.offset);
}

QString FbStatement::Row::toText(int column) const {
    const ColumnLayout& c = statement_->layout(column);
    return nulls_[column] < 0 ? QString() : textOf(c, data_ + c.offset);
}

QVariant FbStatement::Row::value(int column) const {
    const ColumnLayout& c = statement_->layout(column);
    return valueOf(c, data_ + c.offset, nulls_[column] < 0);
}

std::string_view FbStatement::Row::utf8(int column) const {
    const ColumnLayout& c = statement_->layout(column);
    return nulls_[column] < 0 ? std::string_view() : utf8Of(c, data_ + c.offset);
}

// The alias name, which is the AS name when one is given.
QString FbStatement::columnName(int column) const {
    const XSQLVAR& v = d->column(column);
    return QString::fromUtf8(v.aliasname, v.aliasname_length);
}

// A linear, case-sensitive search that returns the first match, or -1 when there is none.
int FbStatement::columnIndex(const QString& name) const {
    for (int i = 0; i < d->out->sqld; ++i)
        if (columnName(i) == name) return i;
    return -1;
}

// Binds are positional, in list order. The result is the first column of the first row as a
// double, or nullopt when there is no row or the value is NULL.
std::optional<double> fbScalar(FbTransaction& transaction, const QString& sql, const QVariantList& binds) {
    FbStatement statement(transaction, sql);
    for (int i = 0; i < binds.size(); ++i) statement.setValue(i, binds[i]);
    statement.execute(QStringLiteral("DİKKAT! Veritabanından okunamadı."));
    if (!statement.next() || statement.isNull(0)) return std::nullopt;
    return statement.toDouble(0);
}

// Runs the statement once; any rows it returns are not read.
void fbExec(FbTransaction& transaction, const QString& sql, const QVariantList& binds) {
    FbStatement statement(transaction, sql);
    for (int i = 0; i < binds.size(); ++i) statement.setValue(i, binds[i]);
    statement.execute();
}

}  // namespace bordro::data
