/*
 * Reads one person's pension identity and writes back the fields a caller changed.
 * readPensionIdentity fills the identity from SICIL, the person's MEMBORBIL cards and the MEMARSIV
 * row of the given year and month, in that order, so that later sources override earlier ones.
 * storePensionIdentity compares a before and an after snapshot and updates only the columns whose
 * values differ. All of its updates run inside one data::Transaction that is committed after the
 * last of them.
 */
#include "exports/pensionperson.h"

#include "data/connection.h"
#include "data/sql.h"

#include <QSqlQuery>
#include <QStringList>

namespace bordro::exports {

using data::execSql;

PensionIdentity readPensionIdentity(const QSqlDatabase& db, int person, const QString& year, int month) {
    PensionIdentity p;
    QSqlQuery s = execSql(db, "SELECT PKAYNO,ADI,SOYADI,EMSNO,TCKNO FROM SICIL WHERE PKAYNO=:PK", {person});
    // With no SICIL row, the identity keeps its default values and neither the cards nor the
    // archive are read.
    if (!s.next()) return p;
    p.PKAYNO = s.value(0).toInt();
    p.ADI = s.value(1).toString().trimmed();
    p.SOYADI = s.value(2).toString().trimmed();
    p.EMSNO = s.value(3).toString().trimmed();
    p.TCKNO = s.value(4).toString().trimmed();
    QSqlQuery cards = execSql(db,
                              "SELECT B.GSSTUR,B.TERTAR,U.BIRIM FROM MEMBORBIL B "
                              "LEFT JOIN BIRIM U ON(U.BKOD=B.BKOD AND U.TUR='M') WHERE B.PKAYNO=:PK ORDER BY B.BKOD",
                              {person});
    QStringList units;
    bool first = true;
    // Cards come in BKOD order, so GSSTUR and TERTAR are taken from the lowest BKOD. Every card
    // adds its unit name, which is empty when the LEFT JOIN finds no BIRIM of TUR 'M': units "A",
    // "" and "B" join to "A, , B".
    while (cards.next()) {
        if (first) {
            p.GSSTUR = cards.value(0).toString().trimmed();
            p.TERTAR = cards.value(1).toDate();
            first = false;
        }
        units << cards.value(2).toString().trimmed();
    }
    p.BIRIM = units.join(", ");
    QSqlQuery archived = execSql(db,
                                 "SELECT GSSTUR,TERTAR FROM MEMARSIV WHERE PKAYNO=:PK AND YIL=:YL AND AY=:A "
                                 "ORDER BY TUR,BKOD",
                                 {person, year, month});
    // The archived row of this year and month, when there is one, replaces the card values. Only
    // the first row in TUR, BKOD order is used.
    if (archived.next()) {
        p.GSSTUR = archived.value(0).toString().trimmed();
        p.TERTAR = archived.value(1).toDate();
    }
    return p;
}

bool storePensionIdentity(const QSqlDatabase& db, const PensionIdentity& before, const PensionIdentity& after,
                          const QString& year, int month) {
    // The key comes from the before snapshot, so after.PKAYNO is never used.
    const int person = before.PKAYNO;
    data::Transaction transaction(db);
    bool changed = false;
    if (after.EMSNO != before.EMSNO) {
        // The number must not belong to another person. The throw leaves the function before any
        // update and before the commit.
        if (data::scalar(db, "SELECT COUNT(*) FROM SICIL WHERE EMSNO=:EN AND PKAYNO<>:PK", {after.EMSNO, person}).toInt() > 0)
            throw PensionNumberTaken();
        execSql(db, "UPDATE SICIL SET EMSNO=:EN WHERE PKAYNO=:PK", {after.EMSNO, person});
        changed = true;
    }
    if (after.TCKNO != before.TCKNO) {
        execSql(db, "UPDATE SICIL SET TCKNO=:TC WHERE PKAYNO=:PK", {after.TCKNO, person});
        changed = true;
    }
    if (after.GSSTUR != before.GSSTUR) {
        // Every card of the person gets the new GSSTUR, but only the archive row of the given year
        // and month does.
        execSql(db, "UPDATE MEMBORBIL SET GSSTUR=:GT WHERE PKAYNO=:PK", {after.GSSTUR, person});
        execSql(db, "UPDATE MEMARSIV SET GSSTUR=:GT WHERE PKAYNO=:PK AND YIL=:YL AND AY=:A",
                {after.GSSTUR, person, year, month});
        changed = true;
    }
    if (after.TERTAR != before.TERTAR) {
        // An invalid date is bound as a null QDate variant, which Qt writes as SQL NULL.
        const QVariant date = after.TERTAR.isValid() ? QVariant(after.TERTAR) : QVariant(QMetaType(QMetaType::QDate));
        execSql(db, "UPDATE MEMBORBIL SET TERTAR=:TT WHERE PKAYNO=:PK", {date, person});
        execSql(db, "UPDATE MEMARSIV SET TERTAR=:TT WHERE PKAYNO=:PK AND YIL=:YL AND AY=:A", {date, person, year, month});
        changed = true;
    }
    // The commit also runs when nothing differed. The result is true if at least one field was
    // written.
    transaction.commit();
    return changed;
}

}  // namespace bordro::exports
