// Children of a person (COCUK) and the two allowance age groups of the payroll card: up to six
// years (COC1) and older than six (COC2).
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace bordro::data {

// The year count of the calendar-origin rule: the days from `from` to `today` added to
// 30 December 1899, that date's year minus 1900. It runs a day or two behind the birthday (the
// origin lies two days before 1 January 1900, and the origin's years have their own leap days);
// -1 in the first two days, below that for a date in the future.
int originYears(const QDate& from, const QDate& today);

// A child's age: 0 without a (valid) birth date and in the first days of life (the rule's "99").
int COCUKYAS(const QDate& birth, const QDate& today);

struct ChildCounts {
    int younger = 0;  // age 6 or less (COC1)
    int older = 0;    // more than 6 (COC2)
    int total() const { return younger + older; }
    bool operator==(const ChildCounts&) const = default;
};

ChildCounts countChildren(const std::vector<QDate>& births, const QDate& today);

// One COCUK row.
struct ChildRow {
    int HNO = 0;  // 0 for a row not stored yet
    QString ADSOY;
    QDate DTAR;
    QString ODUR;  // 'O', 'İ', 'L', 'Y'
    QString ANA;
    QString BABA;
    QString CINS;  // 'E', 'K'
};

// The person's children in child-number order.
std::vector<ChildRow> readChildren(const QSqlDatabase& db, int PKAYNO);

// Stores one child of the person: a new row (HNO 0) gets MAX(HNO)+1 over the whole table, which is
// returned; an existing one is updated. Every store sets PKAYNO to the person. One transaction.
int storeChild(const QSqlDatabase& db, int PKAYNO, const ChildRow& child);
void deleteChild(const QSqlDatabase& db, int PKAYNO, int HNO);

// COC1 and COC2 of the person's card in unit BKOD; nothing when there is no such card.
std::optional<ChildCounts> cardChildCounts(const QSqlDatabase& db, int PKAYNO, int BKOD);

// Writes the counts (and their sum as DIGCOC) into every card of the person, in every unit; returns
// the number of cards changed. One transaction.
int writeChildCountsToCards(const QSqlDatabase& db, int PKAYNO, const ChildCounts& counts);

// The first person of unit BKOD with children whose card counts differ from the children's ages
// today, in the order the database returns them; nothing when every card matches. Cards of people
// who left are compared too.
std::optional<int> firstChildCountMismatch(const QSqlDatabase& db, int BKOD, const QDate& today);

}  // namespace bordro::data
