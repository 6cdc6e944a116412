#pragma once

#include "data/connection.h"
#include "data/schema.h"
#include "data/upgrade.h"

#include <QDate>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace bordro::testing {

// A scratch folder for the database files of one test.
class ScratchDir {
public:
    ScratchDir();
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// The date every test database is created on (second half-year).
inline QDate fixedToday() { return QDate(2024, 9, 20); }

inline data::UpgradeContext fixedContext() { return {"2024", "2"}; }

// Creates a database file at schema version 18.006 (the base) and opens it.
std::unique_ptr<data::Database> openBaseDatabase(const QString& file, const QString& connection);

// Creates a database the way `bordro init` does and opens it.
std::unique_ptr<data::Database> openNewDatabase(const QString& file, const QString& connection);

// The one MVER value.
QString schemaVersionOf(const data::Database& db);

// Column names of a table in position order.
QStringList columnsOf(const data::Database& db, const QString& table);

// Path of the built `bordro` executable.
QString bordroExecutable();

// What a run of the `bordro` command left behind.
struct Outcome {
    int exitCode = -1;
    QString out, err;
};

// The environment `bordro` runs in: this one, with TEVRA's first password set to `tevraPassword`
// (a null string: not set at all).
QProcessEnvironment bordroEnvironment(const QString& tevraPassword = QStringLiteral("sifre"));

// Runs `bordro` with `args`, standard input never a terminal, in bordroEnvironment(tevraPassword).
// `childSetup`, when given, runs in the child just before the program starts (limits, signals).
Outcome runBordro(const QStringList& args, const QString& tevraPassword = QStringLiteral("sifre"),
                  const std::function<void()>& childSetup = {});

// Runs `bordro` with the environment changed: each name set to its value, or removed when the
// value is a null string (TEVRA's first password is "sifre" unless changed).
Outcome runBordroWith(const QStringList& args, const std::vector<std::pair<QString, QString>>& changes);

// A printed amount ("1.234,56", "-0,50") in kuruş.
qint64 printedKurus(QString text);

// Every column of every MEMMAAS and MEMARSIV row, NULLs marked, in a stable order: what a store
// that fails must leave as it was.
QStringList payrollRows(const QSqlDatabase& db);

}  // namespace bordro::testing
