// Leave records (`IZIN`) and the yearly leave entitlements (`IZINMIKTAR`): a person's balance of a
// year, the entitlement given to a list of persons, and the carry-over into a new year; the rows
// of the leave windows and the writes of one leave.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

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

// ---- The leave windows -------------------------------------------------------------------------

// A person of the leave window's list: an active card (DURUM 'E') of the unit.
struct LeavePerson {
    int PKAYNO = 0;
    QString ADSOY, EMSNO, TEL1;
    int UKOD = 0;  // the card's title
};
// The active cards of unit `BKOD`, in PKOD order.
std::vector<LeavePerson> readLeavePeople(const QSqlDatabase& db, int BKOD);

// One leave (`IZIN`).
struct LeaveRecord {
    int HARNO = 0;  // 0: not stored yet
    int PKAYNO = 0;
    int ITUR = 1;   // 1 annual, 2 sick, 3 excuse, 4 unpaid
    QString MIKTAR;
    QDate BASTAR, BITTAR, OTAR;  // null: empty
    QString OSAY, ADRES, NOT, YET, UNV, YET1, UNV1, TEL, SEBEP, GOREV;
};
// The leaves of a person, by start date and record number.
std::vector<LeaveRecord> readLeaves(const QSqlDatabase& db, int PKAYNO);
// Stores one leave in one transaction: a new one (HARNO 0) under a number of nextHARNO with its
// GOREV, a stored one changed in every column but GOREV. Returns the leave's record number.
int storeLeave(const QSqlDatabase& db, const LeaveRecord& leave);
// Deletes one leave, in one transaction.
void deleteLeave(const QSqlDatabase& db, int HARNO);

// One entitlement row of `TFRMIZNTHK`.
struct EntitlementRow {
    QString YIL;
    int PKAYNO = 0;
    QString ADSOY;
    int GUN = 0, DEVIR = 0;
};
// The entitlements of `year` of the active cards of unit `BKOD` (0: every unit), by unit and PKOD.
std::vector<EntitlementRow> readEntitlements(const QSqlDatabase& db, const QString& year, int BKOD);

// The years of the stored payrolls, latest first.
QStringList payrollYears(const QSqlDatabase& db);

}  // namespace bordro::data
