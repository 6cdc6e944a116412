// A small institution with a stored month (March 2024) whose rows exercise every rule of the bank
// list: transfer flag off, empty account, difference payrolls, held amounts, a council unit, a
// person paid in two units and a row of another year.
#pragma once

#include "data/connection.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace bordro::testing {

inline constexpr int kYear = 2024;
inline constexpr int kMonth = 3;

// Fills a new database: PTANIM's bank settings (BDTUR as given), units, persons and stored rows.
void fillBankMonth(const QSqlDatabase& db, const QString& bdtur = QStringLiteral("T"));

class BankDatabase {
public:
    explicit BankDatabase(const QString& bdtur = QStringLiteral("T"));
    ~BankDatabase();
    QSqlDatabase db() const { return database_->db(); }
    QString file() const { return file_; }
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString file_;
    std::unique_ptr<data::Database> database_;
};

// Runs one statement in a transaction of its own and commits it.
void committed(const QSqlDatabase& db, const QString& sql);

// Windows-1254 text as the tests write expected bytes: the UTF-8 literal converted.
QByteArray cp1254(const QString& text);

QString bordroExecutable();

// True when LibreOffice can be started; the tests that need it skip with a message otherwise.
bool officeAvailable();

}  // namespace bordro::testing
