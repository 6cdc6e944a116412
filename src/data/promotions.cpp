#include "data/promotions.h"

#include "data/connection.h"
#include "data/sql.h"

#include <QSqlQuery>

#include <utility>
#include <vector>

namespace bordro::data {

PayPeriod payPeriod(int month, int workingYear) {
    const QDate start(workingYear, month, 15);
    return {start, start.addMonths(1).addDays(-1)};
}

LastMonth lastMonthOf(int month, int workingYear) {
    return month == 1 ? LastMonth{workingYear - 1, 12} : LastMonth{workingYear, month - 1};
}

int countDuePromotions(const QSqlDatabase& db, int BKOD, const PayPeriod& period) {
    return scalar(db,
                  "SELECT COUNT(*) SAY FROM MEMBORBIL WHERE BKOD=:KK AND (TERTAR BETWEEN :TAR1 AND :TAR2) "
                  "AND (GF=0 OR GF IS NULL)",
                  {BKOD, period.start, period.end})
        .toInt();
}

QString paidDifferenceCondition() {
    return QStringLiteral(
        "A.AY=:AA AND A.YIL=:YL AND A.TUR='1' AND (B.TFA=A.TFA OR B.GF=A.GF OR B.KIDART=A.KIDART) "
        "AND ((B.TFA<>0) OR (B.GF<>0) OR (B.KIDART<>0))");
}

int countPaidDifferences(const QSqlDatabase& db, const LastMonth& last) {
    return scalar(db,
                  "SELECT COUNT(*) SAY FROM MEMARSIV A JOIN MEMBORBIL B ON (B.PKAYNO=A.PKAYNO AND B.BKOD=A.BKOD) "
                  "WHERE " + paidDifferenceCondition(),
                  {last.month, QString::number(last.year)})
        .toInt();
}

int clearPaidDifferences(const QSqlDatabase& db, const LastMonth& last, int BKOD) {
    Transaction t(db);
    std::vector<std::pair<int, int>> cards;
    {
        QSqlQuery q = execSql(db,
                              "SELECT A.PKAYNO, A.BKOD FROM MEMARSIV A JOIN MEMBORBIL B "
                              "ON (B.PKAYNO=A.PKAYNO AND B.BKOD=A.BKOD) WHERE " + paidDifferenceCondition() +
                                  (BKOD != 0 ? QStringLiteral(" AND A.BKOD=:BK") : QString()),
                              BKOD != 0 ? QVariantList{last.month, QString::number(last.year), BKOD}
                                        : QVariantList{last.month, QString::number(last.year)});
        while (q.next()) cards.emplace_back(q.value(0).toInt(), q.value(1).toInt());
    }
    for (const auto& [PKAYNO, BKOD] : cards)
        execSql(db, "UPDATE MEMBORBIL SET TFA=NULL,GF=NULL,EKGF=NULL,KIDART=NULL WHERE PKAYNO=:PK AND BKOD=:BK",
                {PKAYNO, BKOD});
    t.commit();
    return static_cast<int>(cards.size());
}

}  // namespace bordro::data
