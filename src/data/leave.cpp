#include "data/leave.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/sql.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace bordro::data {
namespace {

int sumOfEntitlements(const QSqlDatabase& db, const QString& sql, const QVariantList& binds) {
    return scalar(db, sql, binds).toInt();
}

int sumOfLeaveDays(const QSqlDatabase& db, const QString& condition, const QVariantList& binds) {
    QSqlQuery q = execSql(db, "SELECT MIKTAR FROM IZIN WHERE " + condition, binds);
    int days = 0;
    while (q.next()) days += leaveDays(q.value(0).toString());
    return days;
}

}  // namespace

int leaveDays(const QString& MIKTAR) {
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d{1,5})"));
    const QRegularExpressionMatch m = number.match(MIKTAR);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

LeaveBalance leaveBalance(const QSqlDatabase& db, int PKAYNO, int year) {
    const QString Y = QString::number(year);
    const QDate first(year, 1, 1);
    const QDate last(year, 12, 31);
    LeaveBalance b;
    const int earlier =
        sumOfEntitlements(db, "SELECT SUM(GUN) FROM IZINMIKTAR WHERE YIL<:YL AND PKAYNO=:PK", {Y, PKAYNO});
    const int earlierUse = sumOfLeaveDays(db, "BITTAR<:BT AND PKAYNO=:PK", {first, PKAYNO});
    b.carried = earlier - earlierUse;
    b.current = sumOfEntitlements(db, "SELECT SUM(GUN) FROM IZINMIKTAR WHERE YIL=:YL AND PKAYNO=:PK", {Y, PKAYNO});
    // A leave ending on 31 December belongs to its year: "before 1 January of the next year".
    b.used = sumOfLeaveDays(db, "BITTAR>=:B1 AND BITTAR<=:B2 AND PKAYNO=:PK", {first, last, PKAYNO});
    b.remaining = b.current + b.carried - b.used;
    return b;
}

void setEntitlement(const QSqlDatabase& db, const QVector<int>& persons, const QString& year, int days) {
    Transaction t(db);
    for (const int PKAYNO : persons) {
        const bool exists =
            scalar(db, "SELECT COUNT(*) FROM IZINMIKTAR WHERE YIL=:YL AND PKAYNO=:PK", {year, PKAYNO}).toInt() > 0;
        if (exists)
            execSql(db, "UPDATE IZINMIKTAR SET GUN=:GN WHERE PKAYNO=:PK AND YIL=:YL", {days, PKAYNO, year});
        else
            execSql(db, "INSERT INTO IZINMIKTAR (PKAYNO,YIL,GUN) VALUES (:PK,:YL,:GN)", {PKAYNO, year, days});
    }
    t.commit();
}

int carryOverLeave(const QSqlDatabase& db, int BKOD, int year) {
    const QString Y = QString::number(year);
    const QString previous = QString::number(year - 1);
    Transaction t(db);
    QVector<int> cards;
    {
        QSqlQuery q = execSql(db, "SELECT DISTINCT PKAYNO FROM MEMBORBIL WHERE BKOD=:BK", {BKOD});
        while (q.next()) cards << q.value(0).toInt();
    }
    int written = 0;
    for (const int PKAYNO : cards) {
        try {
            if (scalar(db, "SELECT COUNT(*) FROM IZINMIKTAR WHERE PKAYNO=:PK AND YIL=:YL", {PKAYNO, Y}).toInt() > 0)
                continue;
            // A row without carry-over counts its days alone (an empty DEVIR must not void the sum).
            const int total = scalar(db,
                                     "SELECT SUM(COALESCE(GUN,0)+COALESCE(DEVIR,0)) FROM IZINMIKTAR "
                                     "WHERE PKAYNO=:PK AND YIL=:YL",
                                     {PKAYNO, previous})
                                  .toInt();
            const int used = sumOfLeaveDays(db, "PKAYNO=:PK AND BASTAR>=:B1 AND BASTAR<=:B2",
                                            {PKAYNO, QDate(year - 1, 1, 1), QDate(year - 1, 12, 31)});
            execSql(db, "INSERT INTO IZINMIKTAR(PKAYNO,YIL,GUN,DEVIR) VALUES (:PK,:YL,:GN,:DV)",
                    {PKAYNO, Y, 30, total - used});
            ++written;
        } catch (const DataError&) {
            // The person is skipped; the others are carried over.
        }
    }
    t.commit();
    return written;
}

}  // namespace bordro::data
