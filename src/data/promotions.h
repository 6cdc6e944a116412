// The promotion cycle on the payroll cards: the promotions due in the pay period, the promotion
// differences paid last month that are still on the cards, and clearing them.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace bordro::data {

// The current pay period: the 15th of the month to the 14th of the next (in December to
// 14 January of the next year).
struct PayPeriod {
    QDate start;
    QDate end;
};
PayPeriod payPeriod(int month, int workingYear);

// Last month: the previous calendar month, December of the previous year for January.
struct LastMonth {
    int year = 0;
    int month = 0;
};
LastMonth lastMonthOf(int month, int workingYear);

// The count of `TERKONTROL`: the cards of unit `BKOD` whose promotion date `TERTAR` falls in the
// pay period and which carry no indicator difference yet.
int countDuePromotions(const QSqlDatabase& db, int BKOD, const PayPeriod& period);

// The count of `ARTISKONTROL`: the cards that still carry a difference (`TFA`, `GF` or `KIDART`)
// equal to the one archived with last month's monthly payroll (kind '1') of the same unit, i.e. a
// difference already paid.
int countPaidDifferences(const QSqlDatabase& db, const LastMonth& last);

// `ARTISSIL`: empties `TFA`, `GF`, `EKGF` and `KIDART` of those cards in one transaction, of
// every unit or (BKOD not 0) of one unit. Returns the number of cards cleared.
int clearPaidDifferences(const QSqlDatabase& db, const LastMonth& last, int BKOD = 0);

// The condition shared by the count, the clearing and the promotion window's lower list, on
// MEMARSIV A joined with MEMBORBIL B on the person and unit; binds :AA (month) and :YL (year).
QString paidDifferenceCondition();

}  // namespace bordro::data
