/*
 * Reads deputy units, deputy card lists and the stood-for person, and writes deputy cards in
 * MEMBORBIL. Small mapping helpers turn a NamedRow into the result structs; each reader builds its
 * NamedRow once and then advances the query, so the helper reads whichever row is current. Saving
 * goes through insertCard and updateCard, and deleting builds its audit text with cardChanges. The
 * link functions read and write inside one Transaction and throw DataError before commit when a
 * card is missing.
 */
#include "data/deputycards.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/namedrow.h"
#include "data/sql.h"

#include <QSqlQuery>

#include <algorithm>

namespace bordro::data {
namespace {

DeputyUnit deputyUnit(const NamedRow& r) {
    // The values are positional: they must follow the field order of DeputyUnit, BKOD first and
    // then BIRIM through SUN.
    return {r.integer("BKOD"), r.text("BIRIM"), r.text("MTUR"), r.text("TAS"), r.text("TUN"),
            r.text("IAS"),     r.text("IUN"),   r.text("SAS"),  r.text("SUN")};
}

DeputyCardRow deputyCardRow(const NamedRow& r) {
    return {r.integer("PKAYNO"), r.integer("BKOD"), r.integer("PKOD"), r.text("ADSOY"),
            r.text("EMSNO"),     r.text("TCKNO"),   r.text("DURUM")};
}

StoodFor stoodFor(const NamedRow& r) {
    // Card values use optionalInteger so that the NULLs of a missing card, left by the LEFT JOIN,
    // stay empty instead of reading as 0.
    return {r.text("ADSOY"),           r.text("TCKNO"),          r.text("EMSNO"),         r.text("BIRIM"),
            r.optionalInteger("GOS"), r.optionalInteger("EGOS"), r.optionalInteger("OHT"), r.optionalInteger("EKOD"),
            r.optionalInteger("YOP")};
}

int personnelCode(const QVariant& v) {
    bool ok = false;
    // Example: " 12 " gives 12, while "" or "A1" fail the conversion and give 0, which
    // saveDeputyCard refuses.
    const int code = v.toString().trimmed().toInt(&ok);
    return ok ? code : 0;
}

}  // namespace

std::vector<DeputyUnit> readDeputyUnits(const QSqlDatabase& db) {
    QSqlQuery q = execSql(db,
                          "SELECT BKOD,BIRIM,MTUR,TAS,TUN,IAS,IUN,SAS,SUN FROM BIRIM "
                          "WHERE TUR='M' AND (AKTIF<>'P' OR AKTIF IS NULL) AND MTUR='K' ORDER BY BIRIM,BKOD");
    std::vector<DeputyUnit> units;
    // Built once before the loop; each deputyUnit call reads the row q.next() has just moved to.
    const NamedRow row(q);
    while (q.next()) units.push_back(deputyUnit(row));
    return units;
}

std::vector<DeputyCardRow> readDeputyCards(const QSqlDatabase& db, int BKOD, bool all) {
    QString sql = QStringLiteral(
        "SELECT B.PKAYNO,B.BKOD,B.PKOD,S.ADI||' '||S.SOYADI ADSOY,S.EMSNO,S.TCKNO,B.DURUM FROM MEMBORBIL B "
        "LEFT JOIN SICIL S ON(S.PKAYNO=B.PKAYNO) WHERE B.BKOD=?");
    // NULL DURUM is tested explicitly, because "<>'H'" is not true for NULL and would hide those
    // cards.
    if (!all) sql += QStringLiteral(" AND (B.DURUM<>'H' OR B.DURUM IS NULL)");
    sql += QStringLiteral(" ORDER BY B.PKOD,B.PKAYNO");
    QSqlQuery q = execSql(db, sql, {BKOD});
    std::vector<DeputyCardRow> rows;
    const NamedRow row(q);
    while (q.next()) rows.push_back(deputyCardRow(row));
    return rows;
}

std::optional<StoodFor> readStoodFor(const QSqlDatabase& db, int VEKPKAYNO, int VEKBKOD) {
    // Zero and negative values return nothing without touching the database.
    if (VEKPKAYNO <= 0) return std::nullopt;
    // The card of the chosen unit only; the person is shown even without one.
    QSqlQuery q = execSql(db,
                          "SELECT S.ADI||' '||S.SOYADI ADSOY,S.TCKNO,S.EMSNO,BR.BIRIM,B.GOS,B.EGOS,B.OHT,B.EKOD,B.YOP "
                          "FROM SICIL S LEFT JOIN MEMBORBIL B ON(B.PKAYNO=S.PKAYNO AND B.BKOD=?) "
                          "LEFT JOIN BIRIM BR ON(BR.BKOD=B.BKOD AND BR.TUR='M') WHERE S.PKAYNO=?",
                          {VEKBKOD, VEKPKAYNO});
    if (!q.next()) return std::nullopt;
    return stoodFor(NamedRow(q));
}

// Example: stood-for 40 and own 25 give 15; stood-for 20 and own 25 give 0; stood-for -5 counts as
// 0.
int deputyExcess(int stoodFor, int own) { return std::max(0, std::max(0, stoodFor) - own); }

void checkDeputyCardAddable(const QSqlDatabase& db, int PKAYNO, int BKOD) {
    if (cardCount(db, PKAYNO, BKOD) > 0) throw DataError(kCardExistsMessage);
}

void saveDeputyCard(const QSqlDatabase& db, const QVariantMap& before, const QVariantMap& after,
                    const std::optional<QString>& EMSNO) {
    // The code is checked before any write, so a missing code writes nothing.
    if (personnelCode(after.value("PKOD")) <= 0) throw DataError(kDeputyCodeMissingMessage);
    if (before.isEmpty()) {
        QVariantMap card = after;
        // A blank DURUM on a new card becomes 'E'; the caller's map is left unchanged.
        if (card.value("DURUM").toString().trimmed().isEmpty()) card.insert("DURUM", QStringLiteral("E"));
        insertCard(db, card, EMSNO, {}, {}, std::nullopt);
    } else {
        updateCard(db, before, after, {}, {}, std::nullopt);
    }
}

void deleteDeputyCard(const QSqlDatabase& db, const QVariantMap& card, const QString& ADSOY,
                      const QString& unitName, const std::optional<AuditStamp>& stamp) {
    // The audit text is built before the transaction and only when stamped, comparing an empty map
    // with the card as deleted.
    const QString text = stamp ? cardAuditText(card, ADSOY, unitName, cardChanges(db, {}, card)) : QString();
    Transaction t(db);
    QSqlQuery q = execSql(db, "DELETE FROM MEMBORBIL WHERE PKAYNO=? AND BKOD=? AND PKOD=?",
                          {card.value("PKAYNO"), card.value("BKOD"), card.value("PKOD")});
    // With no row deleted the throw comes before the audit row and the commit.
    if (q.numRowsAffected() == 0) throw DataError(QStringLiteral("DİKKAT! Silinecek kart bulunamadı."));
    if (stamp)
        insertAuditRow(db, stamp->user,
                       {text.left(kAuditDescriptionLength), kDeputyAuditSection, 'S', card.value("PKAYNO").toInt()},
                       stamp->now);
    t.commit();
}

void linkStoodFor(const QSqlDatabase& db, int PKAYNO, int BKOD, int VEKPKAYNO, int VEKBKOD) {
    Transaction t(db);
    QSqlQuery own = execSql(db, "SELECT OHT,EKOD,YOP FROM MEMBORBIL WHERE PKAYNO=? AND BKOD=?", {PKAYNO, BKOD});
    if (!own.next())
        throw DataError(QStringLiteral("DİKKAT! Vekalet kartı bulunamadı; başka bir kullanıcı silmiş olabilir."));
    const NamedRow ownRow(own);
    // The deputy's own values are read inside the same transaction as the update that depends on
    // them.
    const int ownOHT = ownRow.integer("OHT"), ownEKOD = ownRow.integer("EKOD"), ownYOP = ownRow.integer("YOP");
    QSqlQuery other = execSql(db, "SELECT B.PKOD,B.OHT,B.EKOD,B.GOS,B.EGOS,B.YOP FROM MEMBORBIL B "
                                  "WHERE B.PKAYNO=? AND B.BKOD=?",
                              {VEKPKAYNO, VEKBKOD});
    if (!other.next())
        throw DataError(QStringLiteral("DİKKAT! Vekalet edilen kişinin seçilen birimde kartı bulunamadı; "
                                       "başka bir kişi seçin."));
    const NamedRow r(other);
    QSqlQuery q = execSql(db,
                          "UPDATE MEMBORBIL SET VEKPKAYNO=?,VEKBKOD=?,GOS=?,EGOS=?,OHT=?,EKOD=?,YOP=? "
                          "WHERE PKAYNO=? AND BKOD=?",
                          {VEKPKAYNO, VEKBKOD, r.value("GOS"), r.value("EGOS"), deputyExcess(r.integer("OHT"), ownOHT),
                           deputyExcess(r.integer("EKOD"), ownEKOD), deputyExcess(r.integer("YOP"), ownYOP), PKAYNO,
                           BKOD});
    // If the card disappeared between the read and this update, no row is affected and the throw
    // prevents the commit.
    if (q.numRowsAffected() == 0)
        throw DataError(QStringLiteral("DİKKAT! Vekalet kartı bulunamadı; başka bir kullanıcı silmiş olabilir."));
    t.commit();
}

void clearStoodFor(const QSqlDatabase& db, int PKAYNO, int BKOD) {
    Transaction t(db);
    // Only VEKPKAYNO is reset; the copied values are left as they are.
    QSqlQuery q = execSql(db, "UPDATE MEMBORBIL SET VEKPKAYNO=0 WHERE PKAYNO=? AND BKOD=?", {PKAYNO, BKOD});
    if (q.numRowsAffected() == 0)
        throw DataError(QStringLiteral("DİKKAT! Vekalet kartı bulunamadı; başka bir kullanıcı silmiş olabilir."));
    t.commit();
}

}  // namespace bordro::data
