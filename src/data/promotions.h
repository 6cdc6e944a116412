// The promotion cycle on the payroll cards: the promotions due in the pay period, the promotion
// differences paid last month that are still on the cards, and clearing them; the rows of the
// promotion window (`TFRMTERFI`) and of the promotion dates (`TFRMTERDEG`), and their writes.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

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

// ---- The promotion window ----------------------------------------------------------------------

// One card of the promotion window's upper list: the card's values and last month's archived ones
// (C...; the card's own values when last month has no archived monthly row with an indicator).
struct PromotionCard {
    int PKAYNO = 0, BKOD = 0, PKOD = 0;
    QString ADSOY, EMSNO;
    QDate TERTAR;
    int KIDEM = 0, DER = 0, KAD = 0, GOS = 0, EGOS = 0, MDER = 0, MKAD = 0, MGOS = 0, MEGOS = 0;
    int GF = 0, EKGF = 0, TFA = 0, KIDART = 0, SNFKOD = 0;
    QString SNFALTKOD;
    int CKIDEM = 0, CDER = 0, CKAD = 0, CGOS = 0, CEGOS = 0;
    // The card carries a promotion not paid yet (a difference month and an indicator difference).
    bool promoted() const { return TFA > 0 && GF > 0; }
};

// The active cards (DURUM 'E') of unit `BKOD` in PKOD order, with last month's archived grade;
// with `due`, only the cards whose promotion date falls in that pay period.
std::vector<PromotionCard> readPromotionCards(const QSqlDatabase& db, int BKOD, const LastMonth& last,
                                              const std::optional<PayPeriod>& due);

// One row of the lower list: a card of unit `BKOD` still carrying the difference paid with last
// month's monthly payroll, with the archived values.
struct PaidDifference {
    QString ADSOY, EMSNO;
    QDate TERTAR;
    int KIDEM = 0, DER = 0, KAD = 0, GOS = 0, EGOS = 0, TFA = 0, GF = 0;
};
std::vector<PaidDifference> readPaidDifferences(const QSqlDatabase& db, const LastMonth& last, int BKOD);

// The card columns a promotion writes; a column left empty is not written.
struct PromotionColumns {
    std::optional<int> KAD, DER, GOS, TFA, KIDEM, MDER, MKAD, MGOS, GF, EGOS, MEGOS;
    bool empty() const;
};
// Writes the columns of one card (PKAYNO, BKOD) in one transaction.
void writePromotion(const QSqlDatabase& db, int PKAYNO, int BKOD, const PromotionColumns& columns);

// Puts last month's archived grade, indicators and seniority back on the card and empties its
// differences (GF, EKGF, TFA), in one transaction. False (and nothing written) when last month has
// no archived monthly row of the card.
bool undoPromotion(const QSqlDatabase& db, int PKAYNO, int BKOD, const LastMonth& last);

// The columns of the promotion window that are typed in its grid.
enum class PromotionColumn { EGOS, GF, TFA, KIDEM, KIDART, EKGF };
// Writes a typed column of a card (empty: NULL) and, when given, the extra-indicator difference
// EKGF with it, in one transaction.
void writePromotionColumn(const QSqlDatabase& db, int PKAYNO, int BKOD, PromotionColumn column,
                          std::optional<int> value, std::optional<int> EKGF = std::nullopt);

// ---- Promotion dates ---------------------------------------------------------------------------

// One card of `TFRMTERDEG`.
struct PromotionDate {
    int PKAYNO = 0, BKOD = 0, PKOD = 0;
    QString ADSOY;
    QDate TERTAR;  // null: none
};
// Every card, by unit and PKOD.
std::vector<PromotionDate> readPromotionDates(const QSqlDatabase& db);
// The stored promotion date of a card (null: none or no such card).
QDate promotionDate(const QSqlDatabase& db, int PKAYNO, int BKOD);
// Writes the promotion date of a card (a null date empties it), in one transaction.
void writePromotionDate(const QSqlDatabase& db, int PKAYNO, int BKOD, const QDate& TERTAR);

}  // namespace bordro::data
