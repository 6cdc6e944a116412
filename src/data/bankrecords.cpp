/*
 * Builds the bank pay list of a month and the settings that go with it. readBankSettings reads the
 * single PTANIM row, and readBankPay selects each person's summed positive MAAS per unit from
 * MEMMAAS joined with SICIL and BIRIM. It then adds the differences and held amounts from separate
 * grouped queries keyed by person and unit. readLeftOut applies the same scope without the account
 * tests and reports, with a reason, whoever the list drops. removeFromBankList changes the
 * person's record so that later lists leave them out.
 */
#include "data/bankrecords.h"

#include "data/connection.h"
#include "data/namedrow.h"
#include "data/sql.h"

#include <QSqlQuery>

#include <map>
#include <utility>

namespace bordro::data {

BankSettings readBankSettings(const QSqlDatabase& db) {
    QSqlQuery q = execSql(db, "SELECT KMUSNO,SBKOD,BDTUR,TTBA,TTSA,KHESNO,KURUM,MAIL,BMAIL,MHOST FROM PTANIM");
    const NamedRow row(q);
    BankSettings s;
    // Only the first PTANIM row is read; an empty table gives a default BankSettings with every
    // field empty.
    if (!q.next()) return s;
    s.KMUSNO = row.text("KMUSNO");
    s.SBKOD = row.text("SBKOD");
    s.BDTUR = row.text("BDTUR");
    s.TTBA = row.text("TTBA");
    s.TTSA = row.text("TTSA");
    s.KHESNO = row.text("KHESNO");
    s.KURUM = row.text("KURUM");
    s.MAIL = row.text("MAIL");
    s.BMAIL = row.text("BMAIL");
    s.MHOST = row.text("MHOST");
    return s;
}

namespace {

// The scope's conditions without the ones on the person's account: the month, the year, the kinds
// and the unit or staff kind, as in the list's statements.
QString scopeConditions(const BankListScope& scope) {
    // A set unit takes precedence over the staff kind, and only then does :KK appear, so callers
    // bind month, year and, only with a unit, the unit, in that order. Rows of TUR '2' or '8' are
    // always excluded.
    if (scope.unit) return "WHERE AY=:AA AND (M.TUR<>'2' AND M.TUR<>'8') AND M.YIL=:YL AND M.BKOD=:KK ";
    switch (scope.staff) {
    case StaffKind::All: return "WHERE AY=:AA AND (M.TUR<>'2' AND M.TUR<>'8') AND M.YIL=:YL ";
    case StaffKind::Civil: return "WHERE AY=:AA AND B.MTUR='N' AND (M.TUR<>'2' AND M.TUR<>'8') AND M.YIL=:YL ";
    case StaffKind::Other: return "WHERE AY=:AA AND B.MTUR<>'N' AND (M.TUR<>'2' AND M.TUR<>'8') AND M.YIL=:YL ";
    }
    return {};
}

// Adds to the scope the three account tests: MAAS>0, a non-empty BHN and MBKOD 'E' or 'Evet'.
// readLeftOut repeats these tests in code to find who is dropped, so a change here needs the same
// change there.
QString listConditions(const BankListScope& scope) {
    if (scope.unit)
        return "WHERE AY=:AA AND (M.TUR<>'2' AND M.TUR<>'8') AND MAAS>0 AND D.BHN<>'' AND (D.MBKOD='E' or "
               "D.MBKOD='Evet') AND M.YIL=:YL AND M.BKOD=:KK ";
    switch (scope.staff) {
    case StaffKind::All:
        return "WHERE AY=:AA AND (M.TUR<>'2' AND M.TUR<>'8')AND MAAS>0 AND D.BHN<>'' AND (D.MBKOD='E' or "
               "D.MBKOD='Evet') AND M.YIL=:YL ";
    case StaffKind::Civil:
        return "WHERE AY=:AA AND B.MTUR='N' AND (M.TUR<>'2' AND M.TUR<>'8') AND MAAS>0 AND D.BHN<>'' AND "
               "(D.MBKOD='E' or D.MBKOD='Evet') AND M.YIL=:YL ";
    case StaffKind::Other:
        return "WHERE AY=:AA AND B.MTUR<>'N'AND (M.TUR<>'2' AND M.TUR<>'8') AND MAAS>0 AND D.BHN<>'' AND "
               "(D.MBKOD='E' or D.MBKOD='Evet') AND M.YIL=:YL ";
    }
    return {};
}

using PersonUnit = std::pair<int, int>;  // PKAYNO, BKOD

// One grouped query for the whole month: SUM(column) per person and unit over the rows that match.
std::map<PersonUnit, Currency> sumsPerPersonUnit(const QSqlDatabase& db, const QString& column,
                                                 const QString& kindCondition, const BankListScope& scope) {
    // Binds only month and year, with no unit condition, so the map holds every unit's sums. For
    // example, person 7 paid in units 3 and 5 gets the keys {7,3} and {7,5}, and each list row
    // picks its own.
    std::map<PersonUnit, Currency> sums;
    QSqlQuery q = execSql(db,
                          "SELECT PKAYNO,BKOD,SUM(" + column + ") TOTAL FROM MEMMAAS WHERE MAAS>0 AND AY=:AA AND YIL=:YL " +
                              kindCondition + " GROUP BY PKAYNO,BKOD",
                          {scope.month, scope.year});
    const NamedRow row(q);
    while (q.next()) sums[{row.integer("PKAYNO"), row.integer("BKOD")}] = row.amount("TOTAL");
    return sums;
}

}  // namespace

std::vector<BankPayRow> readBankPay(const QSqlDatabase& db, const BankListScope& scope) {
    const QString sql =
        "SELECT M.BKOD,B.BIRIM,D.TCKNO,D.EMSNO,D.ADI||' '||D.SOYADI ADSOY,D.ADI,D.SOYADI,D.BHN,SUM(M.MAAS) MAAS,"
        "M.PKOD,M.PKAYNO,D.INO FROM MEMMAAS M "
        "LEFT JOIN SICIL D ON(D.PKAYNO=M.PKAYNO) "
        "LEFT JOIN BIRIM B ON(B.BKOD=M.BKOD AND B.TUR='M') " +
        listConditions(scope) +
        "GROUP BY M.BKOD,B.BIRIM,D.TCKNO,D.EMSNO,D.ADI,D.SOYADI,D.BHN,M.PKOD,M.PKAYNO,D.INO "
        "ORDER BY M.BKOD,M.PKOD,M.PKAYNO";
    // The order matches :AA, :YL and then :KK, as scopeConditions and listConditions require.
    QVariantList binds{scope.month, scope.year};
    if (scope.unit) binds << *scope.unit;
    QSqlQuery q = execSql(db, sql, binds);

    // The differences and the held amounts belong to the same unit's rows as the pay they go with,
    // so that a person paid in two units gets each stored row once, not once per listed unit.
    std::map<PersonUnit, Currency> differences;
    // Differences are the MAAS of the TUR '2' and '8' rows, which the list's own conditions
    // exclude; without withDifferences the map stays empty.
    if (scope.withDifferences)
        differences = sumsPerPersonUnit(db, "MAAS", "AND (TUR='2' OR TUR='8')", scope);
    // When differences are listed, held amounts cover every kind, so those of the difference rows
    // count too; otherwise only the non-difference kinds count.
    const std::map<PersonUnit, Currency> held =
        sumsPerPersonUnit(db, "ACIKKES", scope.withDifferences ? QString() : "AND (TUR<>'2' and TUR<>'8')", scope);

    const NamedRow row(q);
    std::vector<BankPayRow> rows;
    while (q.next()) {
        BankPayRow r;
        r.BKOD = row.integer("BKOD");
        r.BIRIM = row.text("BIRIM");
        r.TCKNO = row.text("TCKNO");
        r.EMSNO = row.text("EMSNO");
        r.ADSOY = row.text("ADSOY");
        r.ADI = row.text("ADI");
        r.SOYADI = row.text("SOYADI");
        r.BHN = row.text("BHN");
        r.MAAS = row.amount("MAAS");
        r.PKOD = row.integer("PKOD");
        r.PKAYNO = row.integer("PKAYNO");
        r.INO = row.text("INO");
        // A person and unit absent from a map keep FARK or ACIKKES as BankPayRow starts them.
        const PersonUnit key{r.PKAYNO, r.BKOD};
        if (auto it = differences.find(key); it != differences.end()) r.FARK = it->second;
        if (auto it = held.find(key); it != held.end()) r.ACIKKES = it->second;
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<LeftOutRow> readLeftOut(const QSqlDatabase& db, const BankListScope& scope) {
    // Every person and unit with stored rows in the scope, with the account fields the list's
    // conditions test; the ones the list takes are dropped below.
    const QString sql =
        "SELECT M.BKOD,B.BIRIM,M.PKAYNO,D.ADI||' '||D.SOYADI ADSOY,D.BHN,D.MBKOD,"
        "SUM(CASE WHEN M.MAAS>0 THEN M.MAAS ELSE 0 END) MAAS,COUNT(CASE WHEN M.MAAS>0 THEN 1 END) PAID "
        "FROM MEMMAAS M "
        "LEFT JOIN SICIL D ON(D.PKAYNO=M.PKAYNO) "
        "LEFT JOIN BIRIM B ON(B.BKOD=M.BKOD AND B.TUR='M') " +
        scopeConditions(scope) +
        "GROUP BY M.BKOD,B.BIRIM,M.PKAYNO,D.ADI,D.SOYADI,D.BHN,D.MBKOD "
        "ORDER BY M.BKOD,M.PKAYNO";
    QVariantList binds{scope.month, scope.year};
    if (scope.unit) binds << *scope.unit;
    QSqlQuery q = execSql(db, sql, binds);
    const NamedRow row(q);
    std::vector<LeftOutRow> rows;
    while (q.next()) {
        const QString account = row.text("BHN");
        const QString transfer = row.text("MBKOD");
        // PAID counts only rows with positive MAAS, and MAAS sums only those, so a person with
        // only zero or negative rows shows MAAS 0 and the reason NothingToPay.
        const bool paid = row.integer("PAID") > 0;
        LeftOutRow r;
        // The tests run in order, so the first that fails is the reason given. For example, a
        // person with positive pay, an empty BHN and MBKOD 'H' is reported as NoAccount, not
        // NotByTransfer.
        if (!paid) r.reason = LeftOutReason::NothingToPay;
        else if (account.isEmpty()) r.reason = LeftOutReason::NoAccount;
        else if (transfer != QLatin1String("E") && transfer != QLatin1String("Evet")) r.reason = LeftOutReason::NotByTransfer;
        else continue;  // in the list
        r.BKOD = row.integer("BKOD");
        r.BIRIM = row.text("BIRIM");
        r.PKAYNO = row.integer("PKAYNO");
        r.ADSOY = row.text("ADSOY");
        r.MAAS = row.amount("MAAS");
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<int> unitsWithPay(const QSqlDatabase& db, const QString& year, int month) {
    // Unlike the list, this counts rows of every TUR, including '2' and '8', whenever MAAS is
    // positive.
    QSqlQuery q = execSql(db, "SELECT DISTINCT BKOD FROM MEMMAAS WHERE MAAS>0 AND AY=:AA AND YIL=:YL ORDER BY BKOD",
                          {month, year});
    const NamedRow row(q);
    std::vector<int> units;
    while (q.next()) units.push_back(row.integer("BKOD"));
    return units;
}

void removeFromBankList(const QSqlDatabase& db, int PKAYNO) {
    Transaction t(db);
    // SICIL is per person, so after this the person fails the MBKOD test in every month and unit,
    // and readLeftOut reports them as NotByTransfer.
    execSql(db, "UPDATE SICIL SET MBKOD='H' WHERE PKAYNO=:SN", {PKAYNO});
    t.commit();
}

}  // namespace bordro::data
