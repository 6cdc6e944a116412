/*
 * Reads and writes leave records (IZIN) and yearly entitlement rows (IZINMIKTAR). Every read goes
 * through a NamedRow built once before its row loop. Every write runs inside a Transaction whose
 * commit is its last step, so a statement that throws leaves the commit unreached. Leave lengths
 * live in the text column MIKTAR, so used days are added up in C++ through leaveDays, while
 * entitlement days (GUN) are summed by the database. leaveBalance and carryOverLeave combine both
 * kinds of sum.
 */
#include "data/leave.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/debts.h"
#include "data/namedrow.h"
#include "data/sql.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace bordro::data {
namespace {

// A text blob as the driver hands it over (bytes or text).
QString blobText(const NamedRow& row, const char* column) {
    // The value is fetched once. A QByteArray is decoded as UTF-8; any other value, including the
    // invalid QVariant of a NULL, goes through toString, so NULL gives an empty text.
    const QVariant value = row.value(column);
    return value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : value.toString();
}

// A null QVariant that still carries the QDate type, so an unset date is bound as a NULL date.
QVariant dateOrNull(const QDate& date) { return date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate)); }

// The first value of `sql` as an int; a SUM over no rows is NULL, and toInt turns it into 0.
int sumOfEntitlements(const QSqlDatabase& db, const QString& sql, const QVariantList& binds) {
    return scalar(db, sql, binds).toInt();
}

// `condition` is pasted after WHERE, and its placeholders take `binds` in order. Each row's MIKTAR
// is read with stored() and parsed by leaveDays; for example, rows "12 gün", "3" and "yarım" add
// up to 12 + 3 + 0 = 15.
int sumOfLeaveDays(const QSqlDatabase& db, const QString& condition, const QVariantList& binds) {
    QSqlQuery q = execSql(db, "SELECT MIKTAR FROM IZIN WHERE " + condition, binds);
    const NamedRow row(q);
    int days = 0;
    while (q.next()) days += leaveDays(row.stored("MIKTAR").toString());
    return days;
}

}  // namespace

// Leading blanks are skipped and at most five digits are taken, so the result stays below 100000:
// "  7 gün" gives 7, "123456" gives 12345, and "gün 7" and "" give 0.
int leaveDays(const QString& MIKTAR) {
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d{1,5})"));
    const QRegularExpressionMatch m = number.match(MIKTAR);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// YIL is compared as text (Y), while BITTAR is compared with dates. Example for 2024: entitlements
// of 30 days in 2022 and 2023, with 45 days of leaves ended before 1 January 2024, give carried
// 15. With an entitlement of 30 for 2024 and 10 days of leaves ending in 2024, used is 10 and
// remaining is 30 + 15 − 10 = 35.
LeaveBalance leaveBalance(const QSqlDatabase& db, int PKAYNO, int year) {
    const QString Y = QString::number(year);
    const QDate first(year, 1, 1);
    const QDate last(year, 12, 31);
    LeaveBalance b;
    const int earlier =
        sumOfEntitlements(db, "SELECT SUM(GUN) FROM IZINMIKTAR WHERE YIL<:YL AND PKAYNO=:PK", {Y, PKAYNO});
    // Leaves are counted here by end date, the same rule as `used`, so a leave's days fall into
    // carried or into used of a given year, never both.
    const int earlierUse = sumOfLeaveDays(db, "BITTAR<:BT AND PKAYNO=:PK", {first, PKAYNO});
    b.carried = earlier - earlierUse;
    b.current = sumOfEntitlements(db, "SELECT SUM(GUN) FROM IZINMIKTAR WHERE YIL=:YL AND PKAYNO=:PK", {Y, PKAYNO});
    // A leave ending on 31 December belongs to its year: "before 1 January of the next year".
    b.used = sumOfLeaveDays(db, "BITTAR>=:B1 AND BITTAR<=:B2 AND PKAYNO=:PK", {first, last, PKAYNO});
    b.remaining = b.current + b.carried - b.used;
    return b;
}

// One existence check per person chooses between UPDATE and INSERT. A repeated id in `persons`
// just writes the same days again, and an empty list commits an empty transaction.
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

// Y and previous are texts for YIL; the previous year's leave dates are built from year − 1.
int carryOverLeave(const QSqlDatabase& db, int BKOD, int year) {
    const QString Y = QString::number(year);
    const QString previous = QString::number(year - 1);
    Transaction t(db);
    QVector<int> cards;
    {
        // DISTINCT carries a card listed several times in MEMBORBIL only once. The query sits in
        // its own block, so it is destroyed before the per-person statements run.
        QSqlQuery q = execSql(db, "SELECT DISTINCT PKAYNO FROM MEMBORBIL WHERE BKOD=:BK", {BKOD});
        const NamedRow row(q);
        while (q.next()) cards << row.integer("PKAYNO");
    }
    int written = 0;
    for (const int PKAYNO : cards) {
        try {
            // This check is what makes a second run write nothing for a person who is already
            // carried over.
            if (scalar(db, "SELECT COUNT(*) FROM IZINMIKTAR WHERE PKAYNO=:PK AND YIL=:YL", {PKAYNO, Y}).toInt() > 0)
                continue;
            // A row without carry-over counts its days alone (an empty DEVIR must not void the sum).
            const int total = scalar(db,
                                     "SELECT SUM(COALESCE(GUN,0)+COALESCE(DEVIR,0)) FROM IZINMIKTAR "
                                     "WHERE PKAYNO=:PK AND YIL=:YL",
                                     {PKAYNO, previous})
                                  .toInt();
            // Used days are those of leaves that began in the previous year (BASTAR). Example for
            // 2025: a 2024 row with GUN 30 and DEVIR 5, plus 12 days begun in 2024, gives a 2025
            // row with GUN 30 and DEVIR 23. DEVIR can go below zero.
            const int used = sumOfLeaveDays(db, "PKAYNO=:PK AND BASTAR>=:B1 AND BASTAR<=:B2",
                                            {PKAYNO, QDate(year - 1, 1, 1), QDate(year - 1, 12, 31)});
            execSql(db, "INSERT INTO IZINMIKTAR(PKAYNO,YIL,GUN,DEVIR) VALUES (:PK,:YL,:GN,:DV)",
                    {PKAYNO, Y, 30, total - used});
            // The count rises only after the insert has returned, so a skipped person is not
            // counted.
            ++written;
        } catch (const DataError&) {
            // The person is skipped; the others are carried over.
        }
    }
    // Commits the rows of every person who was not skipped.
    t.commit();
    return written;
}

// ---- The leave windows -------------------------------------------------------------------------

std::vector<LeavePerson> readLeavePeople(const QSqlDatabase& db, int BKOD) {
    // Only cards of the unit with DURUM 'E', in PKOD order; ADSOY is the name and surname joined
    // by a blank in SQL.
    std::vector<LeavePerson> people;
    QSqlQuery q = execSql(db,
                          "SELECT S.ADI||' '||S.SOYADI ADSOY,S.PKAYNO,S.EMSNO,S.TEL1,B.UKOD FROM SICIL S "
                          "JOIN MEMBORBIL B ON(B.PKAYNO=S.PKAYNO) WHERE B.BKOD=:BK AND B.DURUM='E' ORDER BY B.PKOD",
                          {BKOD});
    const NamedRow row(q);
    while (q.next())
        people.push_back({row.integer("PKAYNO"), row.text("ADSOY"), row.text("EMSNO"), row.text("TEL1"),
                          row.integer("UKOD")});
    return people;
}

// NOT is quoted in the statement because it is an SQL keyword. ADRES and NOT are read through
// blobText, and NULL dates stay invalid QDates.
std::vector<LeaveRecord> readLeaves(const QSqlDatabase& db, int PKAYNO) {
    std::vector<LeaveRecord> leaves;
    QSqlQuery q = execSql(db,
                          "SELECT HARNO,PKAYNO,OTAR,OSAY,ITUR,MIKTAR,BASTAR,BITTAR,ADRES,\"NOT\",YET,UNV,"
                          "YET1,UNV1,TEL,SEBEP,GOREV FROM IZIN WHERE PKAYNO=:PK ORDER BY BASTAR,HARNO",
                          {PKAYNO});
    const NamedRow row(q);
    while (q.next()) {
        LeaveRecord l;
        l.HARNO = row.integer("HARNO");
        l.PKAYNO = row.integer("PKAYNO");
        l.ITUR = row.integer("ITUR");
        l.MIKTAR = row.text("MIKTAR");
        l.BASTAR = row.date("BASTAR");
        l.BITTAR = row.date("BITTAR");
        l.OTAR = row.date("OTAR");
        l.OSAY = row.text("OSAY");
        l.ADRES = blobText(row, "ADRES");
        l.NOT = blobText(row, "NOT");
        l.YET = row.text("YET");
        l.UNV = row.text("UNV");
        l.YET1 = row.text("YET1");
        l.UNV1 = row.text("UNV1");
        l.TEL = row.text("TEL");
        l.SEBEP = row.text("SEBEP");
        l.GOREV = row.text("GOREV");
        leaves.push_back(l);
    }
    return leaves;
}

// `values` follows the placeholder order the two statements share (:IT to :TL). Each statement
// appends PKAYNO and HARNO, and the INSERT also appends GOREV. Neither statement writes SEBEP;
// GOREV is written only on insert, cut to 25 characters.
int storeLeave(const QSqlDatabase& db, const LeaveRecord& l) {
    const QVariantList values{l.ITUR, l.MIKTAR, dateOrNull(l.BASTAR), dateOrNull(l.BITTAR), dateOrNull(l.OTAR),
                              l.OSAY, l.ADRES, l.NOT, l.YET, l.UNV, l.YET1, l.UNV1, l.TEL};
    Transaction t(db);
    int HARNO = l.HARNO;
    // A nonzero HARNO updates that record, and the update also rewrites its PKAYNO.
    if (HARNO != 0) {
        execSql(db,
                "UPDATE IZIN SET ITUR=:IT,MIKTAR=:MK,BASTAR=:BS,BITTAR=:BT,OTAR=:OT,OSAY=:OS,ADRES=:AD,"
                "\"NOT\"=:NT,YET=:YT,UNV=:UN,YET1=:Y1,UNV1=:U1,TEL=:TL,PKAYNO=:PK WHERE HARNO=:HN",
                values + QVariantList{l.PKAYNO, HARNO});
    } else {
        // The new number is taken inside the same transaction as the insert.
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

// BKOD 0 adds no unit filter. SICIL is joined with LEFT JOIN, so an entitlement whose card has no
// SICIL row still appears, with ADSOY read as "".
std::vector<EntitlementRow> readEntitlements(const QSqlDatabase& db, const QString& year, int BKOD) {
    QVariantList binds{year};
    QString sql = QStringLiteral(
        "SELECT M.YIL,M.PKAYNO,M.GUN,M.DEVIR,S.ADI||' '||S.SOYADI ADSOY FROM MEMBORBIL B "
        "JOIN IZINMIKTAR M ON(B.PKAYNO=M.PKAYNO) LEFT JOIN SICIL S ON(S.PKAYNO=M.PKAYNO) "
        "WHERE M.YIL=:YL AND B.DURUM='E'");
    // The unit condition and its bind are appended together, so the binds stay in placeholder
    // order.
    if (BKOD != 0) {
        sql += QStringLiteral(" AND B.BKOD=:BK");
        binds << BKOD;
    }
    sql += QStringLiteral(" ORDER BY B.BKOD,B.PKOD");
    std::vector<EntitlementRow> rows;
    QSqlQuery q = execSql(db, sql, binds);
    const NamedRow row(q);
    while (q.next())
        rows.push_back({row.text("YIL"), row.integer("PKAYNO"), row.text("ADSOY"), row.integer("GUN"),
                        row.integer("DEVIR")});
    return rows;
}

// The years come from the stored payrolls (MEMMAAS), not from the entitlements; DISTINCT with DESC
// lists each year once, latest first.
QStringList payrollYears(const QSqlDatabase& db) {
    QStringList years;
    QSqlQuery q = execSql(db, "SELECT DISTINCT YIL FROM MEMMAAS ORDER BY YIL DESC");
    const NamedRow row(q);
    while (q.next()) years << row.text("YIL");
    return years;
}

}  // namespace bordro::data
