/*
 * Reads and writes the deduction figures of payroll cards (MEMBORBIL) and stored payroll rows
 * (MEMMAAS), and the payment state of those rows. Every write runs in a Transaction that commits
 * only after all its statements succeed. Payment dates go to the database as day numbers through
 * ledgerDateNumber and come back as dates through ledgerDate.
 */
#include "data/deductions.h"

#include "data/amounts.h"
#include "data/connection.h"
#include "data/namedrow.h"
#include "data/sql.h"

#include <QSqlQuery>

namespace bordro::data {
namespace {

// The order matches the :PK, :BK, :YL, :AY, :TR placeholders of the MEMMAAS key conditions below.
QVariantList keyBinds(const StoredRowKey& k) { return {k.PKAYNO, k.BKOD, k.YIL, k.AY, k.TUR}; }

}  // namespace

Currency CardDeductions::total() const {
    Currency sum;
    for (const Currency& amount : KES) sum += amount;
    return sum;
}

std::vector<CardDeductions> readCardDeductions(const QSqlDatabase& db, int BKOD) {
    std::vector<CardDeductions> cards;
    // The LEFT JOIN keeps a card whose person has no SICIL row; for such a card ADSOY and EMSNO
    // come back NULL.
    QSqlQuery q = execSql(db,
                          "SELECT B.PKOD,S.ADI||' '||S.SOYADI ADSOY,B.BKOD,B.KES1,B.KES2,B.KES3,B.KES4,B.KES5,"
                          "S.EMSNO,B.PKAYNO FROM MEMBORBIL B LEFT JOIN SICIL S ON(S.PKAYNO=B.PKAYNO) "
                          "WHERE B.BKOD=:BK ORDER BY B.PKOD",
                          {BKOD});
    const NamedRow row(q);
    while (q.next()) {
        CardDeductions c;
        c.PKAYNO = row.integer("PKAYNO");
        c.BKOD = row.integer("BKOD");
        c.PKOD = row.integer("PKOD");
        c.ADSOY = row.text("ADSOY");
        c.EMSNO = row.text("EMSNO");
        // KES1..KES3 are single-precision columns, KES4 and KES5 doubles.
        for (int n = 0; n < 5; ++n) {
            const QVariant v = row.stored(QStringLiteral("KES%1").arg(n + 1));
            c.KES[size_t(n)] = n < 3 ? amountFromFloatColumn(v) : amountFromDouble(v);
        }
        cards.push_back(c);
    }
    return cards;
}

void writeCardDeduction(const QSqlDatabase& db, int PKAYNO, int BKOD, int n, Currency amount) {
    // n is placed into the column name, so only 1..5 reach the statement; any other value writes
    // nothing and starts no transaction.
    if (n < 1 || n > 5) return;
    Transaction t(db);
    execSql(db, QStringLiteral("UPDATE MEMBORBIL SET KES%1=:KS WHERE PKAYNO=:PK AND BKOD=:BK").arg(n),
            {toDatabase(amount), PKAYNO, BKOD});
    t.commit();
}

std::vector<MonthDeductions> readMonthDeductions(const QSqlDatabase& db, int PKAYNO, int BKOD) {
    std::vector<MonthDeductions> rows;
    // TUR only orders the rows: two payroll kinds in one month give two entries with the same YIL
    // and AY.
    QSqlQuery q = execSql(db,
                          "SELECT YIL,AY,KES1,KES2,KES3,KES4,KES5,ICRA,KIRA FROM MEMMAAS "
                          "WHERE PKAYNO=:PK AND BKOD=:BK ORDER BY YIL,AY,TUR",
                          {PKAYNO, BKOD});
    const NamedRow row(q);
    while (q.next()) {
        MonthDeductions m;
        m.YIL = row.text("YIL");
        m.AY = row.integer("AY");
        for (int n = 0; n < 5; ++n) m.KES[size_t(n)] = row.amount(QStringLiteral("KES%1").arg(n + 1));
        m.ICRA = row.amount("ICRA");
        m.KIRA = row.amount("KIRA");
        rows.push_back(m);
    }
    return rows;
}

// 30 December 1899 is day 0, so 1 January 1900 is day 2.
double ledgerDateNumber(const QDate& date) { return double(QDate(1899, 12, 30).daysTo(date)); }

QDate ledgerDate(const QVariant& number) {
    if (number.isNull() || !number.isValid()) return {};
    // The fraction of a stored number is dropped: 2.75 reads as day 2, which is 1 January 1900.
    return QDate(1899, 12, 30).addDays(qint64(number.toDouble()));
}

std::optional<PaymentState> readPaymentState(const QSqlDatabase& db, const StoredRowKey& key) {
    QSqlQuery q = execSql(db,
                          "SELECT ODE,ODENO,ODETAR FROM MEMMAAS WHERE PKAYNO=:PK AND BKOD=:BK AND YIL=:YL "
                          "AND AY=:AY AND TUR=:TR",
                          keyBinds(key));
    // Only the first matching row is read.
    if (!q.next()) return std::nullopt;
    const NamedRow row(q);
    PaymentState state;
    state.ODE = row.text("ODE");
    const QVariant number = row.value("ODENO");
    // A NULL ledger number stays empty rather than becoming 0.
    if (!number.isNull()) state.ODENO = number.toDouble();
    state.ODETAR = ledgerDate(row.value("ODETAR"));
    return state;
}

void writePaymentState(const QSqlDatabase& db, const std::vector<StoredRowKey>& rows, const PaymentState& state) {
    // The values are built once and shared by every row; an empty number or a null date is bound
    // as a NULL typed as double.
    const QVariantList values{
        state.ODE, state.ODENO ? QVariant(*state.ODENO) : QVariant(QMetaType(QMetaType::Double)),
        state.ODETAR.isValid() ? QVariant(ledgerDateNumber(state.ODETAR)) : QVariant(QMetaType(QMetaType::Double))};
    Transaction t(db);
    // An empty list still begins and commits a transaction, and changes nothing.
    for (const StoredRowKey& key : rows)
        execSql(db,
                "UPDATE MEMMAAS SET ODE=:OD,ODENO=:ON,ODETAR=:OT WHERE PKAYNO=:PK AND BKOD=:BK AND YIL=:YL AND AY=:AY "
                "AND TUR=:TR",
                values + keyBinds(key));
    t.commit();
}

}  // namespace bordro::data
