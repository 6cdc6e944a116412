// Leave records (`IZIN`) and the yearly leave entitlements (`IZINMIKTAR`): a person's balance of a
// year, the entitlement given to a list of persons, and the carry-over into a new year.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

namespace bordro::data {

// The leave balance of a person for the working year Y (every kind of leave counts):
//   carried   = entitlements of the years before Y − the days of leaves that ended before 1 January Y;
//   current   = the entitlement of Y;
//   used      = the days of leaves whose last day falls in Y;
//   remaining = current + carried − used.
struct LeaveBalance {
    int carried = 0;    // "Devreden İzin Günü"
    int current = 0;    // "Mevcut Yıl İzin Günü"
    int used = 0;       // "Kullandığı İzin Günü"
    int remaining = 0;  // "Kalan İzin Günü"
};
LeaveBalance leaveBalance(const QSqlDatabase& db, int PKAYNO, int year);

// The days of a leave as typed in `MIKTAR` (a text column): its leading whole number, 0 when none.
int leaveDays(const QString& MIKTAR);

// Gives every person of `persons` `days` of entitlement for `year`: inserts the year's row where
// there is none, else changes its days. One transaction.
void setEntitlement(const QSqlDatabase& db, const QVector<int>& persons, const QString& year, int days);

// Carries every card of unit `BKOD` that has no entitlement row for `year` into it: a row with 30
// days and, carried over, last year's entitlement and carry-over less the days of the leaves that
// began last year. Persons who already have the year's row are left untouched, so carrying over
// twice changes nothing. A person whose row the database refuses is skipped. One transaction.
// Returns the number of rows written.
int carryOverLeave(const QSqlDatabase& db, int BKOD, int year);

}  // namespace bordro::data
