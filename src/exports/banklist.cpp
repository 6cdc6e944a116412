#include "exports/banklist.h"

#include "core/amount_format.h"
#include "core/period.h"
#include "data/amounts.h"
#include "data/connection.h"
#include "data/sql.h"

#include <QSqlQuery>

#include <map>
#include <utility>

namespace bordro::exports {

using data::execSql;

BankSettings readBankSettings(const QSqlDatabase& db) {
    QSqlQuery q = execSql(db, "SELECT KMUSNO,SBKOD,BDTUR,TTBA,TTSA,KHESNO,KURUM,MAIL,BMAIL,MHOST FROM PTANIM");
    BankSettings s;
    if (!q.next()) return s;
    auto text = [&q](int i) { return q.value(i).toString().trimmed(); };
    s.KMUSNO = text(0);
    s.SBKOD = text(1);
    s.BDTUR = text(2);
    s.TTBA = text(3);
    s.TTSA = text(4);
    s.KHESNO = text(5);
    s.KURUM = text(6);
    s.MAIL = text(7);
    s.BMAIL = text(8);
    s.MHOST = text(9);
    return s;
}

AccountParts splitAccount(const QString& BHN, QChar bdtur) {
    AccountParts parts;
    const ushort k = bdtur.unicode();
    if (k == 'E' || k == '3') {
        // An IBAN: the customer number is characters 15-22, the account characters 23-26.
        parts.MUSNO = BHN.mid(14, 8);
        parts.HESNO = BHN.mid(22, 4);
        return parts;
    }
    // "customer-account" (or "account-sub-account" for Ziraat); without a dash the whole text is
    // the first part.
    const qsizetype dash = BHN.indexOf('-');
    const QString before = dash < 0 ? BHN : BHN.left(dash);
    const QString after = dash < 0 ? QString() : BHN.mid(dash + 1, 30);
    if (k == '6') {
        parts.HESNO = before;
        parts.EKNO = after;
    } else {
        parts.MUSNO = before;
        parts.HESNO = after;
    }
    return parts;
}

namespace {

QString monthText(int month) {
    const std::string_view name = monthName(month);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// The scope's conditions without the ones on the person's account: the month, the year, the kinds
// and the unit or staff kind, as in the list's statements.
QString scopeConditions(const BankListScope& scope) {
    if (scope.unit) return "WHERE AY=:AA AND (M.TUR<>'2' AND M.TUR<>'8') AND M.YIL=:YL AND M.BKOD=:KK ";
    switch (scope.staff) {
    case StaffKind::All: return "WHERE AY=:AA AND (M.TUR<>'2' AND M.TUR<>'8') AND M.YIL=:YL ";
    case StaffKind::Civil: return "WHERE AY=:AA AND B.MTUR='N' AND (M.TUR<>'2' AND M.TUR<>'8') AND M.YIL=:YL ";
    case StaffKind::Other: return "WHERE AY=:AA AND B.MTUR<>'N' AND (M.TUR<>'2' AND M.TUR<>'8') AND M.YIL=:YL ";
    }
    return {};
}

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
    std::map<PersonUnit, Currency> sums;
    QSqlQuery q = execSql(db,
                          "SELECT PKAYNO,BKOD,SUM(" + column + ") FROM MEMMAAS WHERE MAAS>0 AND AY=:AA AND YIL=:YL " +
                              kindCondition + " GROUP BY PKAYNO,BKOD",
                          {scope.month, scope.year});
    while (q.next()) sums[{q.value(0).toInt(), q.value(1).toInt()}] = data::amountFromDouble(q.value(2));
    return sums;
}

}  // namespace

std::vector<BankListRow> readBankList(const QSqlDatabase& db, const BankListScope& scope, QChar bdtur) {
    const QString sql =
        "SELECT M.BKOD,B.BIRIM,D.TCKNO,D.EMSNO,D.ADI||' '||D.SOYADI ADSOY,D.ADI,D.SOYADI,D.BHN,SUM(M.MAAS) MAAS,"
        "M.PKOD,M.PKAYNO,D.INO FROM MEMMAAS M "
        "LEFT JOIN SICIL D ON(D.PKAYNO=M.PKAYNO) "
        "LEFT JOIN BIRIM B ON(B.BKOD=M.BKOD AND B.TUR='M') " +
        listConditions(scope) +
        "GROUP BY M.BKOD,B.BIRIM,D.TCKNO,D.EMSNO,D.ADI,D.SOYADI,D.BHN,M.PKOD,M.PKAYNO,D.INO "
        "ORDER BY M.BKOD,M.PKOD,M.PKAYNO";
    QVariantList binds{scope.month, scope.year};
    if (scope.unit) binds << *scope.unit;
    QSqlQuery q = execSql(db, sql, binds);

    // The differences and the held amounts belong to the same unit's rows as the pay they go with,
    // so that a person paid in two units gets each stored row once, not once per listed unit.
    std::map<PersonUnit, Currency> differences;
    if (scope.withDifferences)
        differences = sumsPerPersonUnit(db, "MAAS", "AND (TUR='2' OR TUR='8')", scope);
    const std::map<PersonUnit, Currency> held =
        sumsPerPersonUnit(db, "ACIKKES", scope.withDifferences ? QString() : "AND (TUR<>'2' and TUR<>'8')", scope);

    std::vector<BankListRow> rows;
    while (q.next()) {
        BankListRow r;
        r.BKOD = q.value(0).toInt();
        r.BIRIM = q.value(1).toString().trimmed();
        r.TCKNO = q.value(2).toString().trimmed();
        r.EMSNO = q.value(3).toString().trimmed();
        r.ADSOY = q.value(4).toString().trimmed();
        r.ADI = q.value(5).toString().trimmed();
        r.SOYADI = q.value(6).toString().trimmed();
        r.BHN = q.value(7).toString().trimmed();
        r.MAAS = data::amountFromDouble(q.value(8));
        r.PKOD = q.value(9).toInt();
        r.PKAYNO = q.value(10).toInt();
        r.INO = q.value(11).toString().trimmed();
        const PersonUnit key{r.PKAYNO, r.BKOD};
        if (auto it = differences.find(key); it != differences.end()) r.FARK = it->second;
        if (auto it = held.find(key); it != held.end()) r.ACIKKES = it->second;
        r.NET = r.MAAS + r.FARK - r.ACIKKES;
        r.account = splitAccount(r.BHN, bdtur);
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
    std::vector<LeftOutRow> rows;
    while (q.next()) {
        const QString account = q.value(4).toString().trimmed();
        const QString transfer = q.value(5).toString().trimmed();
        const bool paid = q.value(7).toInt() > 0;
        LeftOutRow r;
        if (!paid) r.reason = LeftOutReason::NothingToPay;
        else if (account.isEmpty()) r.reason = LeftOutReason::NoAccount;
        else if (transfer != QLatin1String("E") && transfer != QLatin1String("Evet")) r.reason = LeftOutReason::NotByTransfer;
        else continue;  // in the list
        r.BKOD = q.value(0).toInt();
        r.BIRIM = q.value(1).toString().trimmed();
        r.PKAYNO = q.value(2).toInt();
        r.ADSOY = q.value(3).toString().trimmed();
        r.MAAS = data::amountFromDouble(q.value(6));
        rows.push_back(std::move(r));
    }
    return rows;
}

namespace {

QString personsAndSum(int persons, Currency sum) {
    return QStringLiteral("%1 kişi, %2").arg(persons).arg(QString::fromStdString(formatAmount(sum)));
}

}  // namespace

QString leftOutSummary(const std::vector<LeftOutRow>& rows) {
    Currency sum;
    for (const LeftOutRow& r : rows) sum += r.MAAS;
    return QStringLiteral("Dosyaya girmeyen: ") + personsAndSum(int(rows.size()), sum);
}

QString leftOutDetail(const std::vector<LeftOutRow>& rows) {
    struct Reason {
        LeftOutReason reason;
        QString text;
    };
    const Reason reasons[] = {
        {LeftOutReason::NoAccount, QStringLiteral("Banka hesap numarası yok")},
        {LeftOutReason::NotByTransfer, QStringLiteral("\"Banka Dosya Aktar\" işareti yok")},
        {LeftOutReason::NothingToPay, QStringLiteral("Ödenecek maaşı yok")},
    };
    QStringList lines;
    for (const Reason& reason : reasons) {
        int persons = 0;
        Currency sum;
        for (const LeftOutRow& r : rows)
            if (r.reason == reason.reason) {
                ++persons;
                sum += r.MAAS;
            }
        if (persons > 0) lines << reason.text + ": " + personsAndSum(persons, sum);
    }
    return lines.join('\n');
}

Currency paymentTotal(const std::vector<BankListRow>& rows) {
    Currency total;
    for (const BankListRow& r : rows) total += r.MAAS;
    return total;
}

std::vector<UnitChoice> unitsWithPay(const QSqlDatabase& db, const QString& year, int month) {
    QSqlQuery q = execSql(db,
                          "SELECT DISTINCT M.BKOD,B.BIRIM FROM MEMMAAS M "
                          "JOIN BIRIM B ON(B.BKOD=M.BKOD) AND B.TUR='M' AND COALESCE(B.AKTIF,'')<>'P' "
                          "WHERE MAAS>0 AND AY=:AA AND M.YIL=:YL ORDER BY B.BIRIM",
                          {month, year});
    std::vector<UnitChoice> units;
    while (q.next()) units.push_back({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return units;
}

void removeFromBankList(const QSqlDatabase& db, int pkayno) {
    data::Transaction t(db);
    execSql(db, "UPDATE SICIL SET MBKOD='H' WHERE PKAYNO=:SN", {pkayno});
    t.commit();
}

bool fillsTemplate(QChar bdtur) { return bdtur == QChar('5') || bdtur == QChar('6'); }

bool writesTextLayout(QChar bdtur) {
    return !(bdtur == QChar('E') || bdtur == QChar('3') || bdtur == QChar('4') || fillsTemplate(bdtur));
}

QString bankFilePath(const QString& bankFolder, int month, std::optional<int> unit, bool merge, QChar bdtur,
                     const QString& KMUSNO, const QString& recordType) {
    QString name = merge ? QStringLiteral("BİRLEŞİK_") : QStringLiteral("MEM_");
    if (unit) name += QString::number(*unit) + "-";
    if (writesTextLayout(bdtur))
        name += KMUSNO + recordType + ".TXT";
    else
        name += monthText(month) + ".XLS";
    // The customer number and the typed record type are part of a file name, never of a path.
    name.replace('/', '_').replace('\\', '_');
    return bankFolder + "/" + monthText(month) + "/" + name;
}

QString defaultDescription(int month, const QString& year) {
    return monthText(month) + " " + year + " MEMUR MAAŞLARI";
}

}  // namespace bordro::exports
