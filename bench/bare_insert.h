// What the store benchmarks share: a stopwatch of wall-clock and CPU seconds, the median of
// rounds, and bare inserts through the client library's own interface (the figure a store is
// measured against).
#pragma once

#include <QByteArray>
#include <QDate>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <ibase.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

namespace bordro::bench {

// Wall-clock and process CPU seconds since start(). The CPU figure does not grow while the
// machine's other work holds the processor, but it adds up every thread: the card read turns rows
// into cards on a second thread, so the goal's figure is the wall clock.
class Stopwatch {
public:
    Stopwatch() { start(); }
    void start() {
        wall_.start();
        cpu_ = processCpu();
    }
    double seconds() const { return wall_.nsecsElapsed() / 1e9; }
    double cpuSeconds() const { return processCpu() - cpu_; }

private:
    static double processCpu() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec + t.tv_nsec / 1e9;
    }
    QElapsedTimer wall_;
    double cpu_ = 0;
};

struct Timing {
    double seconds = 0, cpuSeconds = 0;
};

inline void check(const ISC_STATUS* status, const char* what) {
    if (status[0] == 1 && status[1]) {
        char text[512];
        const ISC_STATUS* p = status;
        fb_interpret(text, sizeof text, &p);
        throw std::runtime_error(std::string(what) + ": " + text);
    }
}

// One prepared insert through the client library's own interface, parameters bound from the same
// values the run stores.
class BareInsert {
public:
    BareInsert(isc_db_handle* db, isc_tr_handle* tr, const QString& sql) : db_(db), tr_(tr) {
        isc_dsql_allocate_statement(status_, db_, &stmt_);
        check(status_, "allocate");
        const QByteArray text = sql.toUtf8();
        isc_dsql_prepare(status_, tr_, &stmt_, 0, text.constData(), 3, nullptr);
        check(status_, "prepare");
        in_ = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(200)));
        in_->version = SQLDA_VERSION1;
        in_->sqln = 200;
        isc_dsql_describe_bind(status_, &stmt_, 1, in_);
        check(status_, "describe");
        buffers_.resize(in_->sqld);
        nulls_.resize(in_->sqld);
        for (int i = 0; i < in_->sqld; ++i) {
            XSQLVAR& v = in_->sqlvar[i];
            buffers_[i].resize(v.sqllen + sizeof(short));
            v.sqldata = buffers_[i].data();
            v.sqlind = &nulls_[i];
            v.sqltype |= 1;
        }
    }
    ~BareInsert() {
        isc_dsql_free_statement(status_, &stmt_, DSQL_drop);
        std::free(in_);
    }
    void exec(const QVariantList& values) {
        for (int i = 0; i < in_->sqld; ++i) {
            XSQLVAR& v = in_->sqlvar[i];
            const QVariant& value = values[i];
            nulls_[i] = value.isNull() ? -1 : 0;
            if (value.isNull()) continue;
            switch (v.sqltype & ~1) {
            case SQL_DOUBLE: *reinterpret_cast<double*>(v.sqldata) = value.toDouble(); break;
            case SQL_FLOAT: *reinterpret_cast<float*>(v.sqldata) = value.toFloat(); break;
            case SQL_SHORT: *reinterpret_cast<short*>(v.sqldata) = static_cast<short>(value.toInt()); break;
            case SQL_LONG: *reinterpret_cast<ISC_LONG*>(v.sqldata) = value.toInt(); break;
            case SQL_TYPE_DATE: {
                const QDate d = value.toDate();
                tm t{};
                t.tm_year = d.year() - 1900;
                t.tm_mon = d.month() - 1;
                t.tm_mday = d.day();
                isc_encode_sql_date(&t, reinterpret_cast<ISC_DATE*>(v.sqldata));
                break;
            }
            case SQL_VARYING: {
                const QByteArray bytes = value.toString().toUtf8().left(v.sqllen);
                const short length = static_cast<short>(bytes.size());
                std::memcpy(v.sqldata, &length, sizeof length);
                std::memcpy(v.sqldata + sizeof length, bytes.constData(), bytes.size());
                break;
            }
            default: nulls_[i] = -1;
            }
        }
        isc_dsql_execute(status_, tr_, &stmt_, 1, in_);
        check(status_, "insert");
    }

private:
    ISC_STATUS_ARRAY status_{};
    isc_db_handle* db_;
    isc_tr_handle* tr_;
    isc_stmt_handle stmt_ = 0;
    XSQLDA* in_ = nullptr;
    std::vector<std::vector<char>> buffers_;
    std::vector<short> nulls_;
};

inline Timing median(std::vector<Timing> timings) {
    const auto middle = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::vector<double> wall, cpu;
    for (const Timing& t : timings) {
        wall.push_back(t.seconds);
        cpu.push_back(t.cpuSeconds);
    }
    return {middle(wall), middle(cpu)};
}

// Attaches the database file as SYSDBA in UTF-8 (with `password` when it has one).
inline isc_db_handle attachBare(const QString& name, const QString& password = {}) {
    QByteArray dpb;
    auto add = [&](char tag, const QByteArray& value) {
        dpb += tag;
        dpb += static_cast<char>(value.size());
        dpb += value;
    };
    dpb += static_cast<char>(isc_dpb_version1);
    add(isc_dpb_user_name, "SYSDBA");
    add(isc_dpb_lc_ctype, "UTF8");
    if (!password.isEmpty()) add(isc_dpb_password, password.toUtf8());
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    const QByteArray path = name.toUtf8();
    isc_attach_database(status, 0, path.constData(), &db, static_cast<short>(dpb.size()), dpb.constData());
    check(status, "attach");
    return db;
}

// The rows of a stored payroll, MEMMAAS and MEMARSIV: the columns and, person by person, the values.
struct PayrollRows {
    QStringList storedColumns, archiveColumns;
    std::vector<QVariantList> stored, archive;
};

// Inserts `rows` one statement per row, in one transaction, as bare as the client allows; the time
// runs from the start of the transaction to the end of its commit.
inline Timing bareInsertSeconds(const QString& name, const QString& password, const PayrollRows& rows) {
    const auto insertOf = [](const char* table, const QStringList& columns) {
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(QLatin1String(table), columns.join(','), QStringList(columns.size(), QStringLiteral("?")).join(','));
    };
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = attachBare(name, password);
    isc_tr_handle tr = 0;
    Stopwatch timer;
    isc_start_transaction(status, &tr, 1, &db, 0, nullptr);
    check(status, "start");
    {
        BareInsert memmaas(&db, &tr, insertOf("MEMMAAS", rows.storedColumns));
        BareInsert memarsiv(&db, &tr, insertOf("MEMARSIV", rows.archiveColumns));
        for (std::size_t i = 0; i < rows.stored.size(); ++i) {
            memmaas.exec(rows.stored[i]);
            memarsiv.exec(rows.archive[i]);
        }
    }
    isc_commit_transaction(status, &tr);
    check(status, "commit");
    const Timing timing{timer.seconds(), timer.cpuSeconds()};
    isc_detach_database(status, &db);
    return timing;
}

}  // namespace bordro::bench
