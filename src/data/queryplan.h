// The query plan of a statement: which indexes the engine chooses for it, as the database itself
// reports it. For checking that a read uses an index instead of scanning a whole table.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace bordro::data {

// The plan of `sql` on the open QIBASE connection `db` ("PLAN (MEMMAAS INDEX (MEMMAAS_DONEM))",
// one line per plan of a statement with several), prepared in a read-only transaction of its own
// and never executed. Parameter markers may be '?' or named (":YIL"). Throws DataError when the
// connection is not open or the statement cannot be prepared (the database's reason in the detail).
QString statementPlan(const QSqlDatabase& db, const QString& sql);

}  // namespace bordro::data
