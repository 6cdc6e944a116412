// Deputy cards: the payroll cards (MEMBORBIL) of the deputy units (BIRIM.MTUR 'K'). A deputy card
// names the person stood in for (VEKPKAYNO, VEKBKOD) and carries the indicator values on which the
// deputy allowance is computed: the stood-for post's indicator and extra indicator, and the part
// by which the stood-for post's special-service percentage, extra-payment points and side-payment
// points exceed the deputy's own. Every write is one transaction of bound statements.
#pragma once

#include "data/cards.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace bordro::data {

// Section of the deputy card's audit rows.
inline const QString kDeputyAuditSection = QStringLiteral("VEKBORDROB");
// Saving a card without a personnel code.
inline const QString kDeputyCodeMissingMessage = QStringLiteral("Dikkat Personel Kodu Girin!!");

// A deputy unit with its signatories, for the unit chooser and the sheet.
struct DeputyUnit {
    int BKOD = 0;
    QString BIRIM, MTUR, TAS, TUN, IAS, IUN, SAS, SUN;
};
// The active deputy units of this program (TUR 'M', AKTIF not 'P', MTUR 'K'), by name.
std::vector<DeputyUnit> readDeputyUnits(const QSqlDatabase& db);

// One line of the deputy card list: the card's key and its person's registry values.
struct DeputyCardRow {
    int PKAYNO = 0;
    int BKOD = 0;
    int PKOD = 0;
    QString ADSOY, EMSNO, TCKNO, DURUM;
};
// The unit's deputy cards by PKOD; cards of people who left (DURUM 'H') only with `all`.
std::vector<DeputyCardRow> readDeputyCards(const QSqlDatabase& db, int BKOD, bool all);

// The stood-for person as the card shows it beside its own values. The card values are empty when
// the person holds no card in that unit.
struct StoodFor {
    QString ADSOY, TCKNO, EMSNO, BIRIM;
    std::optional<int> GOS, EGOS, OHT, EKOD, YOP;
};
// The person VEKPKAYNO with the card of unit VEKBKOD; nothing when VEKPKAYNO is 0 or unknown.
std::optional<StoodFor> readStoodFor(const QSqlDatabase& db, int VEKPKAYNO, int VEKBKOD);

// The part by which the stood-for post's value exceeds the deputy's own (never negative); a
// stood-for value of 0 or less counts as 0.
int deputyExcess(int stoodFor, int own);

// Refuses a person who already holds a card in the unit with kCardExistsMessage.
void checkDeputyCardAddable(const QSqlDatabase& db, int PKAYNO, int BKOD);

// Stores a deputy card: a new one when `before` is empty (PKAYNO and BKOD in `after`; `EMSNO`
// written to the registry when set), else the changed columns of the card keyed by `before`.
// Refuses a PKOD of 0 or less with kDeputyCodeMissingMessage, a second card of the person in the
// unit with kCardExistsMessage. Throws DataError; nothing is written then.
void saveDeputyCard(const QSqlDatabase& db, const QVariantMap& before, const QVariantMap& after,
                    const std::optional<QString>& EMSNO);

// Deletes the deputy card (keyed by PKAYNO, BKOD, PKOD) with its audit row (kDeputyAuditSection,
// 'S') in the same transaction when stamped.
void deleteDeputyCard(const QSqlDatabase& db, const QVariantMap& card, const QString& ADSOY,
                      const QString& unitName, const std::optional<AuditStamp>& stamp);

// Links the deputy card PKAYNO/BKOD to the card of VEKPKAYNO in VEKBKOD: VEKPKAYNO and VEKBKOD
// set, GOS and EGOS copied, OHT, EKOD and YOP set to deputyExcess() of the stood-for value over the
// card's own value. One transaction; throws DataError when either card is missing.
void linkStoodFor(const QSqlDatabase& db, int PKAYNO, int BKOD, int VEKPKAYNO, int VEKBKOD);

// Clears the link (VEKPKAYNO 0). VEKBKOD and the copied values stay on the card, so that the next
// computation still uses them. Throws DataError when the card is missing.
void clearStoodFor(const QSqlDatabase& db, int PKAYNO, int BKOD);

}  // namespace bordro::data
