// A person's garnishments (`ICRA`) and service debts (`HIZBOR`) and what the stored payrolls have
// deducted towards them. The monthly run and the debt windows read them through these functions,
// so the balance a window shows and the deduction the run computes come from the same queries;
// the debt windows store their rows through storeDebtRows.
#pragma once

#include "core/currency.h"
#include "payroll/history.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <optional>
#include <unordered_map>
#include <vector>

namespace bordro::data {

// The two debt tables; each name is also the column of MEMMAAS that holds the month's deduction.
enum class DebtKind { Garnishment, ServiceDebt };
QString debtTable(DebtKind kind);  // "ICRA" or "HIZBOR"

// Which persons a grouped read covers: a condition on a PKAYNO column ("%1" stands for the
// column) and its bound values.
struct PersonFilter {
    QString condition;   // e.g. " AND %1=:PK"; empty: every person
    QVariantList binds;
    QString on(const QString& column) const { return condition.isEmpty() ? QString() : condition.arg(column); }
};
PersonFilter onePerson(int PKAYNO);
PersonFilter personsWithCardIn(int BKOD);
PersonFilter everyPerson();

// The payroll month before which deductions count as made (year CYIL and month 1..12).
struct DeductedBefore {
    QString year;
    int month = 0;
};

// The debt records of the persons, in record-number order, every state.
std::unordered_map<int, std::vector<payroll::DebtRecord>> loadDebtRecords(const QSqlDatabase& db, DebtKind kind,
                                                                          const PersonFilter& persons);

// What the stored payrolls deducted, per person: the sum of the kind's MEMMAAS column over the
// person's rows of every unit and payroll kind. With `before`, only what was deducted towards the
// records still running: rows of payroll months before that month, dated (the payroll date, the
// 15th) on or after the earliest start date of the person's running records; persons without a
// running record are left out. Without it, every stored row counts.
std::unordered_map<int, Currency> loadDeducted(const QSqlDatabase& db, DebtKind kind, const PersonFilter& persons,
                                               const std::optional<DeductedBefore>& before);

// The figures the debt windows show for one person (`ALTTOPLAM`): the total of all records,
// running or completed ("Toplam İcra :" / "Toplam Tutar :", 0 when not positive), everything the
// stored payrolls deducted ("Ödenen Tutar :") and the rest ("Kalan :").
struct DebtBalance {
    Currency total;
    Currency deducted;
    Currency remaining;
};
DebtBalance debtBalance(const QSqlDatabase& db, DebtKind kind, int PKAYNO);
// The same figures from records at hand (a window's rows not stored yet) and the deducted sum.
DebtBalance balanceOf(const std::vector<payroll::DebtRecord>& records, Currency deducted);

// One record of a person's garnishments or service debts as the debt windows show and edit it.
struct DebtRow {
    int HARNO = 0;                   // 0: not stored yet
    QDate BASTAR;                    // null: no start date
    QString ACIK;
    std::optional<Currency> TUTAR;   // empty: NULL
    std::optional<Currency> KESTUT;  // empty: NULL
    QString DUR;                     // 'D' running, 'T' completed
};

// The records of one person, in record-number order.
std::vector<DebtRow> readDebtRows(const QSqlDatabase& db, DebtKind kind, int PKAYNO);

// Stores the records a debt window holds for one person in one transaction: the stored records
// `removed` (record numbers) are deleted, records with a number are updated, new ones inserted
// with a number of nextHARNO. Throws DataError, and then nothing has changed.
void storeDebtRows(const QSqlDatabase& db, DebtKind kind, int PKAYNO, const std::vector<DebtRow>& rows,
                   const std::vector<int>& removed);

// The record number of a new garnishment, service-debt or leave row (`table` ICRA, HIZBOR or
// IZIN): the next value of the generator GEN_HARNO, skipping numbers the table already holds
// (rows written without the generator, as imported or sample rows are, would otherwise make the
// insert fail on the key).
int nextHARNO(const QSqlDatabase& db, const QString& table);

}  // namespace bordro::data
