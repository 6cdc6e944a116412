#include "data/queryplan.h"

#include "data/fbstatement.h"
#include "data/fbstatus.h"

#include <ibase.h>

#include <vector>

namespace bordro::data {

namespace {

// The text with every named parameter (":YIL") turned into '?', as the QIBASE driver sends it;
// quoted texts and quoted names stay as they are.
QString positionalMarkers(const QString& sql) {
    QString out;
    out.reserve(sql.size());
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            out += c;
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < sql.size() &&
            (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))) {
            ++i;
            while (i + 1 < sql.size() && (sql.at(i + 1).isLetterOrNumber() || sql.at(i + 1) == QLatin1Char('_'))) ++i;
            out += QLatin1Char('?');
            continue;
        }
        out += c;
    }
    return out;
}

class Statement {
public:
    explicit Statement(void* database) : database_(static_cast<isc_db_handle*>(database)) {}
    ~Statement() {
        if (handle_) {
            ISC_STATUS_ARRAY status{};
            isc_dsql_free_statement(status, &handle_, DSQL_drop);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    isc_stmt_handle* handle() { return &handle_; }
    isc_db_handle* database() { return database_; }

private:
    isc_db_handle* database_;
    isc_stmt_handle handle_ = 0;
};

[[noreturn]] void fail(const QString& message, const ISC_STATUS* status) {
    throw FbError(message, fbStatusText(status, QLatin1Char('\n')), static_cast<long>(status[1]), fbCauseOf(status));
}

}  // namespace

QString statementPlan(const QSqlDatabase& db, const QString& sql) {
    const QString message = QStringLiteral("DİKKAT! Sorgu planı alınamadı.");
    FbTransaction transaction(db, FbTransaction::Mode::Read);
    Statement statement(transaction.databaseHandle());
    ISC_STATUS_ARRAY status{};
    if (isc_dsql_allocate_statement(status, statement.database(), statement.handle())) fail(message, status);
    const QByteArray text = positionalMarkers(sql).toUtf8();
    if (isc_dsql_prepare(status, static_cast<isc_tr_handle*>(transaction.transactionHandle()), statement.handle(),
                         0 /* the text ends with its terminating zero */, text.constData(), SQL_DIALECT_V6, nullptr))
        fail(message, status);

    // The plan comes back as one item: its tag, a two-byte length and the text. A plan longer than
    // the buffer comes back as isc_info_truncated: ask again with a larger one.
    const char items[] = {isc_info_sql_get_plan};
    for (const short size : {short(4096), short(32767)}) {
        std::vector<char> info(static_cast<std::size_t>(size));
        if (isc_dsql_sql_info(status, statement.handle(), sizeof items, items, size, info.data()))
            fail(message, status);
        if (info[0] == isc_info_truncated) continue;
        if (info[0] != isc_info_sql_get_plan) break;
        const auto length = static_cast<int>(isc_vax_integer(info.data() + 1, 2));
        if (length < 0 || length + 3 > size) break;
        return QString::fromUtf8(info.data() + 3, length).trimmed();
    }
    throw DataError(message, QStringLiteral("Veritabanı planı bildirmedi: %1").arg(sql.left(200)));
}

}  // namespace bordro::data
