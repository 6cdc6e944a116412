#include "data/leave.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/debts.h"
#include "data/sql.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace bordro::data {
namespace {

QString text(const QSqlQuery& q, const char* column) { return q.value(QLatin1String(column)).toString().trimmed(); }

// A text blob as the driver hands it over (bytes or text).
QString blobText(const QSqlQuery& q, const char* column) {
    const QVariant value = q.value(QLatin1String(column));
    return value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : value.toString();
}

QVariant dateOrNull(const QDate& date) { return date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate)); }

int sumOfEntitlements(const QSqlDatabase& db, const QString& sql, const QVariantList& binds) {
    return scalar(db, sql, binds).toInt();
}

int sumOfLeaveDays(const QSqlDatabase& db, const QString& condition, const QVariantList& binds) {
    QSqlQuery q = execSql(db, "SELECT MIKTAR FROM IZIN WHERE " + condition, binds);
    int days = 0;
    while (q.next()) days += leaveDays(q.value("MIKTAR").toString());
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
        while (q.next()) cards << q.value("PKAYNO").toInt();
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

// ---- The leave windows -------------------------------------------------------------------------

std::vector<LeavePerson> readLeavePeople(const QSqlDatabase& db, int BKOD) {
    std::vector<LeavePerson> people;
    QSqlQuery q = execSql(db,
                          "SELECT S.ADI||' '||S.SOYADI ADSOY,S.PKAYNO,S.EMSNO,S.TEL1,B.UKOD FROM SICIL S "
                          "JOIN MEMBORBIL B ON(B.PKAYNO=S.PKAYNO) WHERE B.BKOD=:BK AND B.DURUM='E' ORDER BY B.PKOD",
                          {BKOD});
    while (q.next())
        people.push_back({q.value("PKAYNO").toInt(), text(q, "ADSOY"), text(q, "EMSNO"), text(q, "TEL1"),
                          q.value("UKOD").toInt()});
    return people;
}

std::vector<LeaveRecord> readLeaves(const QSqlDatabase& db, int PKAYNO) {
    std::vector<LeaveRecord> leaves;
    QSqlQuery q = execSql(db,
                          "SELECT HARNO,PKAYNO,OTAR,OSAY,ITUR,MIKTAR,BASTAR,BITTAR,ADRES,\"NOT\",YET,UNV,"
                          "YET1,UNV1,TEL,SEBEP,GOREV FROM IZIN WHERE PKAYNO=:PK ORDER BY BASTAR,HARNO",
                          {PKAYNO});
    while (q.next()) {
        LeaveRecord l;
        l.HARNO = q.value("HARNO").toInt();
        l.PKAYNO = q.value("PKAYNO").toInt();
        l.ITUR = q.value("ITUR").toInt();
        l.MIKTAR = text(q, "MIKTAR");
        l.BASTAR = q.value("BASTAR").toDate();
        l.BITTAR = q.value("BITTAR").toDate();
        l.OTAR = q.value("OTAR").toDate();
        l.OSAY = text(q, "OSAY");
        l.ADRES = blobText(q, "ADRES");
        l.NOT = blobText(q, "NOT");
        l.YET = text(q, "YET");
        l.UNV = text(q, "UNV");
        l.YET1 = text(q, "YET1");
        l.UNV1 = text(q, "UNV1");
        l.TEL = text(q, "TEL");
        l.SEBEP = text(q, "SEBEP");
        l.GOREV = text(q, "GOREV");
        leaves.push_back(l);
    }
    return leaves;
}

int storeLeave(const QSqlDatabase& db, const LeaveRecord& l) {
    const QVariantList values{l.ITUR, l.MIKTAR, dateOrNull(l.BASTAR), dateOrNull(l.BITTAR), dateOrNull(l.OTAR),
                              l.OSAY, l.ADRES, l.NOT, l.YET, l.UNV, l.YET1, l.UNV1, l.TEL};
    Transaction t(db);
    int HARNO = l.HARNO;
    if (HARNO != 0) {
        execSql(db,
                "UPDATE IZIN SET ITUR=:IT,MIKTAR=:MK,BASTAR=:BS,BITTAR=:BT,OTAR=:OT,OSAY=:OS,ADRES=:AD,"
                "\"NOT\"=:NT,YET=:YT,UNV=:UN,YET1=:Y1,UNV1=:U1,TEL=:TL,PKAYNO=:PK WHERE HARNO=:HN",
                values + QVariantList{l.PKAYNO, HARNO});
    } else {
        HARNO = nextHARNO(db, QStringLiteral("IZIN"));
        execSql(db,
                "INSERT INTO IZIN (ITUR,MIKTAR,BASTAR,BITTAR,OTAR,OSAY,ADRES,\"NOT\",YET,UNV,YET1,UNV1,TEL,"
                "PKAYNO,HARNO,GOREV) VALUES (:IT,:MK,:BS,:BT,:OT,:OS,:AD,:NT,:YT,:UN,:Y1,:U1,:TL,:PK,:HN,:GR)",
                values + QVariantList{l.PKAYNO, HARNO, l.GOREV.left(25)});
    }
    t.commit();
    return HARNO;
}

void deleteLeave(const QSqlDatabase& db, int HARNO) {
    Transaction t(db);
    execSql(db, "DELETE FROM IZIN WHERE HARNO=:HN", {HARNO});
    t.commit();
}

std::vector<EntitlementRow> readEntitlements(const QSqlDatabase& db, const QString& year, int BKOD) {
    QVariantList binds{year};
    QString sql = QStringLiteral(
        "SELECT M.YIL,M.PKAYNO,M.GUN,M.DEVIR,S.ADI||' '||S.SOYADI ADSOY FROM MEMBORBIL B "
        "JOIN IZINMIKTAR M ON(B.PKAYNO=M.PKAYNO) LEFT JOIN SICIL S ON(S.PKAYNO=M.PKAYNO) "
        "WHERE M.YIL=:YL AND B.DURUM='E'");
    if (BKOD != 0) {
        sql += QStringLiteral(" AND B.BKOD=:BK");
        binds << BKOD;
    }
    sql += QStringLiteral(" ORDER BY B.BKOD,B.PKOD");
    std::vector<EntitlementRow> rows;
    QSqlQuery q = execSql(db, sql, binds);
    while (q.next())
        rows.push_back({text(q, "YIL"), q.value("PKAYNO").toInt(), text(q, "ADSOY"), q.value("GUN").toInt(),
                        q.value("DEVIR").toInt()});
    return rows;
}

QStringList payrollYears(const QSqlDatabase& db) {
    QStringList years;
    QSqlQuery q = execSql(db, "SELECT DISTINCT YIL FROM MEMMAAS ORDER BY YIL DESC");
    while (q.next()) years << text(q, "YIL");
    return years;
}

}  // namespace bordro::data
