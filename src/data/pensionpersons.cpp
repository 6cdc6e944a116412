/*
 * Reads and corrects a person's pension identifiers from three tables. The registry row (SICIL)
 * gives the names and numbers. The payroll cards (MEMBORBIL) give the insurance kind, the
 * promotion date and the unit names. The month's archived rows (MEMARSIV) replace the card's kind
 * and date when the month has one. storePensionIdentity compares a before/after pair and writes
 * only the fields that differ, inside one transaction, and sends the pension number through
 * writePensionNumber.
 */
#include "data/pensionpersons.h"

#include "data/connection.h"
#include "data/namedrow.h"
#include "data/sql.h"

#include <QSqlQuery>
#include <QStringList>

namespace bordro::data {

PensionIdentity readPensionIdentity(const QSqlDatabase& db, int person, const QString& year, int month) {
    PensionIdentity p;
    QSqlQuery s = execSql(db, "SELECT PKAYNO,ADI,SOYADI,EMSNO,TCKNO FROM SICIL WHERE PKAYNO=:PK", {person});
    const NamedRow registry(s);
    // An unknown person gives back a default identity with PKAYNO 0, and the card and archive
    // queries never run.
    if (!s.next()) return p;
    p.PKAYNO = registry.integer("PKAYNO");
    p.ADI = registry.text("ADI");
    p.SOYADI = registry.text("SOYADI");
    p.EMSNO = registry.text("EMSNO");
    p.TCKNO = registry.text("TCKNO");
    QSqlQuery cards = execSql(db,
                              "SELECT B.GSSTUR,B.TERTAR,U.BIRIM FROM MEMBORBIL B "
                              "LEFT JOIN BIRIM U ON(U.BKOD=B.BKOD AND U.TUR='M') WHERE B.PKAYNO=:PK ORDER BY B.BKOD",
                              {person});
    const NamedRow card(cards);
    QStringList units;
    bool first = true;
    while (cards.next()) {
        // Only the first card in BKOD order supplies GSSTUR and TERTAR, but every card adds its
        // unit name: two cards in units A and B give BIRIM "A, B".
        if (first) {
            p.GSSTUR = card.text("GSSTUR");
            p.TERTAR = card.date("TERTAR");
            first = false;
        }
        units << card.text("BIRIM");
    }
    p.BIRIM = units.join(", ");
    QSqlQuery archived = execSql(db,
                                 "SELECT GSSTUR,TERTAR FROM MEMARSIV WHERE PKAYNO=:PK AND YIL=:YL AND AY=:A "
                                 "ORDER BY TUR,BKOD",
                                 {person, year, month});
    const NamedRow archive(archived);
    // Only the first archived row in TUR, BKOD order is read, and it overrides the card values
    // taken above.
    if (archived.next()) {
        p.GSSTUR = archive.text("GSSTUR");
        p.TERTAR = archive.date("TERTAR");
    }
    return p;
}

void writePensionNumber(const QSqlDatabase& db, int PKAYNO, const QString& EMSNO) {
    execSql(db, "UPDATE SICIL SET EMSNO=:EN WHERE PKAYNO=:PK", {EMSNO, PKAYNO});
}

bool storePensionIdentity(const QSqlDatabase& db, const PensionIdentity& before, const PensionIdentity& after,
                          const QString& year, int month) {
    // The key is taken from `before`; a PKAYNO held in `after` is never used.
    const int person = before.PKAYNO;
    Transaction transaction(db);
    bool changed = false;
    if (after.EMSNO != before.EMSNO) {
        // Only other people's rows are counted, so keeping the same number is no conflict; the
        // check runs before any write, so throwing here leaves nothing written.
        if (scalar(db, "SELECT COUNT(*) FROM SICIL WHERE EMSNO=:EN AND PKAYNO<>:PK", {after.EMSNO, person}).toInt() > 0)
            throw PensionNumberTaken();
        writePensionNumber(db, person, after.EMSNO);
        changed = true;
    }
    if (after.TCKNO != before.TCKNO) {
        execSql(db, "UPDATE SICIL SET TCKNO=:TC WHERE PKAYNO=:PK", {after.TCKNO, person});
        changed = true;
    }
    if (after.GSSTUR != before.GSSTUR) {
        execSql(db, "UPDATE MEMBORBIL SET GSSTUR=:GT WHERE PKAYNO=:PK", {after.GSSTUR, person});
        execSql(db, "UPDATE MEMARSIV SET GSSTUR=:GT WHERE PKAYNO=:PK AND YIL=:YL AND AY=:A",
                {after.GSSTUR, person, year, month});
        changed = true;
    }
    if (after.TERTAR != before.TERTAR) {
        // An invalid date is bound as a typed null QDate, so both tables get NULL instead of a
        // date.
        const QVariant date = after.TERTAR.isValid() ? QVariant(after.TERTAR) : QVariant(QMetaType(QMetaType::QDate));
        execSql(db, "UPDATE MEMBORBIL SET TERTAR=:TT WHERE PKAYNO=:PK", {date, person});
        execSql(db, "UPDATE MEMARSIV SET TERTAR=:TT WHERE PKAYNO=:PK AND YIL=:YL AND AY=:A", {date, person, year, month});
        changed = true;
    }
    // The commit is reached only after every changed field is written; an exception from any
    // statement above skips it.
    transaction.commit();
    return changed;
}

}  // namespace bordro::data
