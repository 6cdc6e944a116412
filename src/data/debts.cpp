/*
 * Reads and writes a person's garnishment (ICRA) and service-debt (HIZBOR) records, and sums what
 * stored payrolls in MEMMAAS deducted towards them. debtTable's result names both the table and
 * the MEMMAAS column, so each query substitutes one name in both roles. A PersonFilter's condition
 * is appended to a query's "WHERE 1=1", and its binds follow the query's own. debtBalance joins
 * loadDebtRecords and loadDeducted for one person through balanceOf. storeDebtRows writes all of a
 * window's changes inside one Transaction and takes new record numbers from nextHARNO.
 */
#include "data/debts.h"

#include "data/amounts.h"
#include "data/connection.h"
#include "data/namedrow.h"
#include "data/sql.h"
#include "payroll/card.h"

#include <QSqlQuery>

namespace bordro::data {
namespace {

// A one-character state as the engine sees it ('D' running, 'T' completed).
char stateOf(const QVariant& value) {
    // Surrounding spaces are dropped, so " D" reads as 'D'; an empty value or a first character
    // outside ASCII yields kNoCode.
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) return payroll::kNoCode;
    const QChar c = text.at(0);
    return c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : payroll::kNoCode;
}

}  // namespace

QString debtTable(DebtKind kind) {
    return kind == DebtKind::Garnishment ? QStringLiteral("ICRA") : QStringLiteral("HIZBOR");
}

// The %1 is left for PersonFilter::on to fill with the caller's column, so the same filter serves
// both PKAYNO and M.PKAYNO.
PersonFilter onePerson(int PKAYNO) { return {QStringLiteral(" AND %1=:PK"), {PKAYNO}}; }

PersonFilter personsWithCardIn(int BKOD) {
    // Covers the persons who have a card of unit BKOD in MEMBORBIL.
    return {QStringLiteral(" AND %1 IN (SELECT PKAYNO FROM MEMBORBIL WHERE BKOD=:BK)"), {BKOD}};
}

PersonFilter everyPerson() { return {}; }

std::unordered_map<int, std::vector<payroll::DebtRecord>> loadDebtRecords(const QSqlDatabase& db, DebtKind kind,
                                                                          const PersonFilter& persons) {
    std::unordered_map<int, std::vector<payroll::DebtRecord>> records;
    QSqlQuery q = execSql(db,
                          QStringLiteral("SELECT PKAYNO, TUTAR, KESTUT, DUR FROM %1 WHERE 1=1").arg(debtTable(kind)) +
                              persons.on("PKAYNO") + " ORDER BY PKAYNO, HARNO",
                          persons.binds);
    const NamedRow row(q);
    // Rows arrive ordered by person and then HARNO, so each person's vector ends up in
    // record-number order.
    while (q.next())
        records[row.integer("PKAYNO")].push_back(
            {row.amount("TUTAR"), row.amount("KESTUT"), stateOf(row.stored("DUR"))});
    return records;
}

std::unordered_map<int, Currency> loadDeducted(const QSqlDatabase& db, DebtKind kind, const PersonFilter& persons,
                                               const std::optional<DeductedBefore>& before) {
    const QString table = debtTable(kind);
    std::unordered_map<int, Currency> deducted;
    QSqlQuery q;
    if (before) {
        // The year appears twice because the query uses it in two places (:YL and :YL2). The list
        // follows the order of the placeholders, and the filter's values come last because its
        // condition is appended last.
        QVariantList binds{before->year, before->year, before->month};
        binds += persons.binds;
        // Here %1 stands both for the MEMMAAS column (M.%1) and for the debt table in the
        // subquery.
        q = execSql(db,
                    QStringLiteral("SELECT M.PKAYNO, SUM(M.%1) AS DEDUCTED FROM MEMMAAS M JOIN "
                                   "(SELECT PKAYNO, MIN(BASTAR) AS BAS FROM %1 WHERE DUR='D' GROUP BY PKAYNO) R "
                                   "ON R.PKAYNO=M.PKAYNO WHERE M.TAR>=R.BAS AND (M.YIL<:YL OR (M.YIL=:YL2 AND M.AY<:AY))")
                            .arg(table) +
                        persons.on("M.PKAYNO") + " GROUP BY M.PKAYNO",
                    binds);
    } else {
        q = execSql(db,
                    QStringLiteral("SELECT M.PKAYNO, SUM(M.%1) AS DEDUCTED FROM MEMMAAS M WHERE 1=1").arg(table) +
                        persons.on("M.PKAYNO") + " GROUP BY M.PKAYNO",
                    persons.binds);
    }
    const NamedRow row(q);
    while (q.next()) deducted[row.integer("PKAYNO")] = row.amount("DEDUCTED");
    return deducted;
}

DebtBalance balanceOf(const std::vector<payroll::DebtRecord>& records, Currency deducted) {
    DebtBalance balance;
    for (const payroll::DebtRecord& record : records) balance.total += record.TUTAR;
    // A negative sum shows as 0. Records of 300 and 200 with 150 deducted give a total of 500 and
    // a remaining of 350.
    if (balance.total.isNegative()) balance.total = Currency();
    balance.deducted = deducted;
    balance.remaining = balance.total - balance.deducted;
    return balance;
}

DebtBalance debtBalance(const QSqlDatabase& db, DebtKind kind, int PKAYNO) {
    const PersonFilter person = onePerson(PKAYNO);
    const auto records = loadDebtRecords(db, kind, person);
    const auto deducted = loadDeducted(db, kind, person, std::nullopt);
    // onePerson leaves at most one key in each map, so begin() is that person; no records count as
    // an empty list and no deductions as zero.
    return balanceOf(records.empty() ? std::vector<payroll::DebtRecord>{} : records.begin()->second,
                     deducted.empty() ? Currency() : deducted.begin()->second);
}

std::vector<DebtRow> readDebtRows(const QSqlDatabase& db, DebtKind kind, int PKAYNO) {
    std::vector<DebtRow> rows;
    QSqlQuery q = execSql(
        db, QStringLiteral("SELECT HARNO, BASTAR, ACIK, TUTAR, KESTUT, DUR FROM %1 WHERE PKAYNO=:PK ORDER BY HARNO")
                .arg(debtTable(kind)),
        {PKAYNO});
    const NamedRow row(q);
    // A NULL amount stays empty rather than becoming zero, so the window can tell an empty cell
    // from 0.
    const auto amount = [&row](const char* column) -> std::optional<Currency> {
        const QVariant v = row.value(column);
        return v.isNull() ? std::nullopt : std::optional<Currency>(amountFromDouble(v));
    };
    while (q.next())
        rows.push_back({row.integer("HARNO"), row.date("BASTAR"), row.text("ACIK"),
                        amount("TUTAR"), amount("KESTUT"), row.text("DUR")});
    return rows;
}

void storeDebtRows(const QSqlDatabase& db, DebtKind kind, int PKAYNO, const std::vector<DebtRow>& rows,
                   const std::vector<int>& removed) {
    const QString table = debtTable(kind);
    // An empty amount is bound as a NULL typed as double, and a null date as a NULL typed as a
    // date.
    const auto amount = [](const std::optional<Currency>& value) {
        return value ? toDatabase(*value) : QVariant(QMetaType(QMetaType::Double));
    };
    Transaction t(db);
    // Removals run before updates and inserts, all inside t; if any statement throws, t's
    // destructor rolls back everything done so far.
    for (const int HARNO : removed)
        execSql(db, QStringLiteral("DELETE FROM %1 WHERE PKAYNO=:PK AND HARNO=:HN").arg(table), {PKAYNO, HARNO});
    // ACIK is cut to its first 60 characters before binding.
    for (const DebtRow& r : rows) {
        const QVariantList values{r.BASTAR.isValid() ? QVariant(r.BASTAR) : QVariant(QMetaType(QMetaType::QDate)),
                                  r.ACIK.left(60), amount(r.TUTAR), amount(r.KESTUT), r.DUR};
        if (r.HARNO != 0) {
            // The bound list follows the placeholders: UPDATE puts the key after the values,
            // INSERT puts PKAYNO and HARNO before them.
            execSql(db,
                    QStringLiteral("UPDATE %1 SET BASTAR=:BT, ACIK=:AC, TUTAR=:TT, KESTUT=:KT, DUR=:DR "
                                   "WHERE PKAYNO=:PK AND HARNO=:HN")
                        .arg(table),
                    values + QVariantList{PKAYNO, r.HARNO});
        } else {
            const int HARNO = nextHARNO(db, table);
            execSql(db,
                    QStringLiteral("INSERT INTO %1 (PKAYNO, HARNO, BASTAR, ACIK, TUTAR, KESTUT, DUR) "
                                   "VALUES (:PK, :HN, :BT, :AC, :TT, :KT, :DR)")
                        .arg(table),
                    QVariantList{PKAYNO, HARNO} + values);
        }
    }
    t.commit();
}

int nextHARNO(const QSqlDatabase& db, const QString& table) {
    const QString used = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE HARNO=:HN").arg(table);
    for (;;) {
        // Each pass advances GEN_HARNO by one. A number already used anywhere in the table, by any
        // person, is passed over and the next one is tried.
        const int HARNO = scalar(db, "SELECT GEN_ID(GEN_HARNO,1) FROM RDB$DATABASE").toInt();
        if (scalar(db, used, {HARNO}).toInt() == 0) return HARNO;
    }
}

}  // namespace bordro::data
