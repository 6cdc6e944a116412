/*
 * Helpers shared by the data tests. They create and open scratch Firebird databases, read schema
 * facts, and run the bordro executable as a child process with a controlled environment,
 * collecting its exit code and output. They also parse printed amounts and dump the payroll tables
 * as text. runBordro and runBordroWith both build on bordroEnvironment and go through one runner
 * that waits up to 180 s.
 */
#include "testsupport.h"

#include "data/sql.h"

#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace bordro::testing {

// A temporary directory that could not be made is recorded as a failure, but the test goes on.
ScratchDir::ScratchDir() { EXPECT_TRUE(dir_.isValid()); }

// Creates only the database file and then the base schema on the open connection, with
// fixedToday() and the password passed in.
std::unique_ptr<data::Database> openBaseDatabase(const QString& file, const QString& connection) {
    data::createDatabaseFile(file, {});
    auto db = std::make_unique<data::Database>(connection);
    db->open(file, {});
    data::createBaseSchema(db->db(), {fixedToday(), "sifre"});
    return db;
}

std::unique_ptr<data::Database> openNewDatabase(const QString& file, const QString& connection) {
    // Creates the complete new database in one call and only then opens it.
    data::createNewDatabase(file, {}, {fixedToday(), "sifre"});
    auto db = std::make_unique<data::Database>(connection);
    db->open(file, {});
    return db;
}

QString schemaVersionOf(const data::Database& db) {
    return data::scalar(db.db(), "SELECT MVER FROM PTANIM").toString();
}

// Returns the table's column names in declared order. TRIM removes the padding of the RDB$ name
// columns, and the table name is compared exactly as given.
QStringList columnsOf(const data::Database& db, const QString& table) {
    QSqlQuery q = data::execSql(db.db(),
                                "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                "WHERE RDB$RELATION_NAME = ? ORDER BY RDB$FIELD_POSITION",
                                {table});
    QStringList names;
    while (q.next()) names << q.value(0).toString();
    return names;
}

// BORDRO_EXECUTABLE is a compile definition holding the program's path.
QString bordroExecutable() { return QStringLiteral(BORDRO_EXECUTABLE); }

QProcessEnvironment bordroEnvironment(const QString& tevraPassword) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The inherited BORDRO_TEVRA_PASSWORD is always removed. A null argument leaves it unset,
    // while an empty non-null one sets it to an empty value.
    env.remove("BORDRO_TEVRA_PASSWORD");
    if (!tevraPassword.isNull()) env.insert("BORDRO_TEVRA_PASSWORD", tevraPassword);
    return env;
}

namespace {

Outcome runInEnvironment(const QStringList& args, const QProcessEnvironment& env, const std::function<void()>& childSetup) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());  // never a terminal
    if (childSetup) p.setChildProcessModifier(childSetup);
    p.start(bordroExecutable(), args);
    // Uses EXPECT, so a run that times out still returns whatever exit code and output there are.
    EXPECT_TRUE(p.waitForFinished(180000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

Outcome runBordro(const QStringList& args, const QString& tevraPassword, const std::function<void()>& childSetup) {
    return runInEnvironment(args, bordroEnvironment(tevraPassword), childSetup);
}

Outcome runBordroWith(const QStringList& args, const std::vector<std::pair<QString, QString>>& changes) {
    QProcessEnvironment env = bordroEnvironment();
    // Each change removes the variable first; a null value leaves it removed, and any other value
    // sets it.
    for (const auto& [name, value] : changes) {
        env.remove(name);
        if (!value.isNull()) env.insert(name, value);
    }
    return runInEnvironment(args, env, {});
}

// Parses a printed amount into kuruş: "1.234,56" loses its dots, giving "1234,56" and then 123456,
// and "-12,05" gives -1205. Exactly one comma is expected.
qint64 printedKurus(QString text) {
    text.remove('.');
    const bool negative = text.startsWith('-');
    if (negative) text.remove(0, 1);
    const QStringList parts = text.split(',');
    EXPECT_EQ(parts.size(), 2) << text.toStdString();
    const qint64 value = parts.value(0).toLongLong() * 100 + parts.value(1).toLongLong();
    return negative ? -value : value;
}

// Every row of MEMMAAS and then MEMARSIV, each prefixed by its table name, with NULL shown as
// <NULL>. This allows a whole-payroll comparison before and after.
QStringList payrollRows(const QSqlDatabase& db) {
    QStringList rows;
    for (const char* table : {"MEMMAAS", "MEMARSIV"}) {
        QSqlQuery q = data::execSql(
            db, QStringLiteral("SELECT * FROM %1 ORDER BY YIL, AY, TUR, BKOD, PKAYNO").arg(QLatin1String(table)));
        while (q.next()) {
            QStringList values{QLatin1String(table)};
            for (int i = 0; i < q.record().count(); ++i)
                values << (q.value(i).isNull() ? QStringLiteral("<NULL>") : q.value(i).toString());
            rows << values.join('|');
        }
    }
    return rows;
}

}  // namespace bordro::testing
