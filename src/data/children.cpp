/*
 * Reads and stores a person's children (COCUK rows) and keeps the payroll card's two age groups
 * (COC1, COC2) in step with the children's birth dates. Ages come from originYears through
 * COCUKYAS, countChildren splits a list of birth dates at age six, and firstChildCountMismatch
 * recounts each person of a unit and compares the result with cardChildCounts. Each write runs
 * inside a Transaction that is committed only after all of its statements have run.
 */
#include "data/children.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/namedrow.h"
#include "data/sql.h"

#include <QSqlQuery>
#include <QVariant>

namespace bordro::data {
namespace {

// An empty text is bound as a typed null, so the column gets NULL rather than an empty string.
QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text); }
// An invalid date is bound as a typed null date in the same way.
QVariant dateOrNull(const QDate& date) { return date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate)); }

// Reads whatever row the NamedRow's query currently stands on, so it is called once after each
// q.next().
ChildRow childRow(const NamedRow& r) {
    ChildRow c;
    c.HNO = r.integer("HNO");
    c.ADSOY = r.text("ADSOY");
    c.DTAR = r.date("DTAR");
    c.ODUR = r.text("ODUR");
    c.ANA = r.text("ANA");
    c.BABA = r.text("BABA");
    c.CINS = r.text("CINS");
    return c;
}

ChildCounts cardCounts(const NamedRow& r) {
    return ChildCounts{r.integer("COC1"), r.integer("COC2")};
}

}  // namespace

// Worked example: 2020-01-01 to 2026-01-01 is 2192 days, and the origin plus 2192 days is
// 1905-12-31, giving 5, one day short of the sixth birthday. An invalid date on either side gives
// 0.
int originYears(const QDate& from, const QDate& today) {
    if (!from.isValid() || !today.isValid()) return 0;
    const QDate origin(1899, 12, 30);
    return origin.addDays(from.daysTo(today)).year() - 1900;
}

int COCUKYAS(const QDate& birth, const QDate& today) {
    if (!birth.isValid()) return 0;
    const int years = originYears(birth, today);
    return years < 0 ? 0 : years;  // "99" of the first two days, and a date still to come
}

ChildCounts countChildren(const std::vector<QDate>& births, const QDate& today) {
    ChildCounts counts;
    for (const QDate& birth : births) {
        // A child without a valid birth date has age 0 and is counted in the younger group. On the
        // seventh birthday the origin rule still gives 6, so the child stays younger for another
        // day or two.
        if (COCUKYAS(birth, today) <= 6)
            ++counts.younger;
        else
            ++counts.older;
    }
    return counts;
}

std::vector<ChildRow> readChildren(const QSqlDatabase& db, int PKAYNO) {
    QSqlQuery q = execSql(db, "SELECT HNO, ADSOY, DTAR, ODUR, ANA, BABA, CINS FROM COCUK WHERE PKAYNO=:PK ORDER BY HNO",
                          {PKAYNO});
    std::vector<ChildRow> rows;
    // The NamedRow is built once before the loop and reads each row the loop steps onto.
    const NamedRow row(q);
    while (q.next()) rows.push_back(childRow(row));
    return rows;
}

int storeChild(const QSqlDatabase& db, int PKAYNO, const ChildRow& child) {
    Transaction transaction(db);
    int hno = child.HNO;
    const QVariantList values = {PKAYNO,
                                 textOrNull(child.ADSOY),
                                 dateOrNull(child.DTAR),
                                 textOrNull(child.ODUR),
                                 textOrNull(child.ANA),
                                 textOrNull(child.BABA),
                                 textOrNull(child.CINS)};
    // A new key is MAX(HNO)+1 taken over every person's children inside this transaction; for
    // example, a highest HNO of 41 gives 42.
    if (hno == 0) {
        QSqlQuery last = execSql(db, "SELECT MAX(HNO) HNO FROM COCUK");
        hno = (last.next() ? NamedRow(last).integer("HNO") : 0) + 1;
        execSql(db, "INSERT INTO COCUK (PKAYNO, ADSOY, DTAR, ODUR, ANA, BABA, CINS, HNO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                values + QVariantList{hno});
    } else {
        // The row is matched on HNO alone, so its PKAYNO is rewritten to this person.
        execSql(db, "UPDATE COCUK SET PKAYNO=?, ADSOY=?, DTAR=?, ODUR=?, ANA=?, BABA=?, CINS=? WHERE HNO=?",
                values + QVariantList{hno});
    }
    transaction.commit();
    return hno;
}

void deleteChild(const QSqlDatabase& db, int PKAYNO, int HNO) {
    Transaction transaction(db);
    // Both keys must match, so an HNO belonging to another person deletes nothing.
    execSql(db, "DELETE FROM COCUK WHERE PKAYNO=? AND HNO=?", {PKAYNO, HNO});
    transaction.commit();
}

std::optional<ChildCounts> cardChildCounts(const QSqlDatabase& db, int PKAYNO, int BKOD) {
    QSqlQuery q = execSql(db, "SELECT COC1,COC2 FROM MEMBORBIL WHERE BKOD=:KK AND PKAYNO=:ESN", {BKOD, PKAYNO});
    // Only the first matching card is used.
    if (!q.next()) return std::nullopt;
    return cardCounts(NamedRow(q));
}

int writeChildCountsToCards(const QSqlDatabase& db, int PKAYNO, const ChildCounts& counts) {
    Transaction transaction(db);
    // There is no BKOD condition, so the person's cards in every unit are changed. The affected
    // count is taken before the commit.
    QSqlQuery q = execSql(db, "UPDATE MEMBORBIL SET COC1=:CC1,COC2=:CC2,DIGCOC=:DC WHERE PKAYNO=:PK",
                          {counts.younger, counts.older, counts.total(), PKAYNO});
    const int changed = q.numRowsAffected();
    transaction.commit();
    return changed;
}

std::optional<int> firstChildCountMismatch(const QSqlDatabase& db, int BKOD, const QDate& today) {
    QSqlQuery persons = execSql(db,
                                "SELECT DISTINCT C.PKAYNO FROM COCUK C JOIN MEMBORBIL B ON(B.PKAYNO=C.PKAYNO) "
                                "WHERE B.BKOD=:KK",
                                {BKOD});
    std::vector<int> people;
    const NamedRow personRow(persons);
    while (persons.next()) people.push_back(personRow.integer("PKAYNO"));
    for (int person : people) {
        QSqlQuery births = execSql(db,
                                   "SELECT C.DTAR FROM COCUK C JOIN MEMBORBIL B ON(B.PKAYNO=C.PKAYNO) "
                                   "WHERE B.BKOD=:KK AND C.PKAYNO=:ESN",
                                   {BKOD, person});
        std::vector<QDate> dates;
        const NamedRow birth(births);
        while (births.next()) dates.push_back(birth.date("DTAR"));
        const ChildCounts counts = countChildren(dates, today);
        const std::optional<ChildCounts> card = cardChildCounts(db, person, BKOD);
        // A person without a card in this unit is skipped and does not count as a mismatch.
        if (card && *card != counts) return person;
    }
    return std::nullopt;
}

}  // namespace bordro::data
