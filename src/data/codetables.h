// Reading and storing the small code tables the definition windows keep: titles (UNTAN), special
// deduction kinds (MEMKES), the ten extra earnings kinds (MEMHESTUR), unions (SENDIKA, the rows of
// this program) and private-pension firms (BESFIRMA).
//
// Rows travel as `Record`s keyed by column name, as the grids edit them. A store is one
// transaction; a new row gets the highest key of its table plus 1, written into the row handed in.
#pragma once

#include "data/definitions.h"

#include <QSqlDatabase>
#include <QString>

namespace bordro::data {

// ---- Titles (UNTAN) ----------------------------------------------------------------------
QList<Record> readTitles(const QSqlDatabase& db);  // by UNVAN
// Inserts a new title (UKOD set on `row`) or updates the one of its UKOD.
void storeTitle(const QSqlDatabase& db, Record& row, bool isNew);

// ---- Special deduction kinds (MEMKES) ----------------------------------------------------
QList<Record> readDeductionKinds(const QSqlDatabase& db);  // by HARNO
// Inserts a new kind (HARNO set on `row`) or updates the one of its HARNO.
void storeDeductionKind(const QSqlDatabase& db, Record& row, bool isNew);

// ---- Earnings kinds (MEMHESTUR) ----------------------------------------------------------
// The kinds by HNO; the ten kinds of the card columns KAZ1..KAZ10 are created in one transaction
// when the table is empty. Each row carries "_KULLANILDI" (bool): the kind's column KAZ<HNO> holds
// an amount on a payroll row of `workingYear`.
QList<Record> readEarningKinds(const QSqlDatabase& db, const QString& workingYear);
// The kind of `hno`; empty when there is none.
Record readEarningKind(const QSqlDatabase& db, int hno);
// Updates the kind of the row's HNO.
void storeEarningKind(const QSqlDatabase& db, const Record& row);
// Adds the next kind ("Hesap Adı", HNO = highest + 1); false (nothing added) when ten exist.
bool addEarningKind(const QSqlDatabase& db);
// Whether a kind named "Seyyanen Zam" exists already (any case).
bool flatRaiseKindExists(const QSqlDatabase& db);
// Turns the kind `hno` into "Seyyanen Zam" (a fixed gross amount of 8.138,89 with stamp tax only)
// and marks it on every card (KAZS<hno> = 'E'), in one transaction.
void makeFlatRaiseKind(const QSqlDatabase& db, int hno);

// ---- Unions (SENDIKA rows with TUR 'M') --------------------------------------------------
QList<Record> readUnions(const QSqlDatabase& db);  // by SENKOD
// Stores a union of this program (TUR set to 'M'); a new one gets the highest SENKOD over both
// programs' unions plus 1, so that codes stay unique in the shared table.
void storeUnion(const QSqlDatabase& db, Record& row, bool isNew);

// ---- Private-pension firms (BESFIRMA) ----------------------------------------------------
QList<Record> readPensionFirms(const QSqlDatabase& db);  // by FKOD
// Inserts a new firm (FKOD set on `row`) or updates the one of its FKOD.
void storePensionFirm(const QSqlDatabase& db, Record& row, bool isNew);

}  // namespace bordro::data
