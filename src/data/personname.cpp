/*
 * Looks up a person's registry row and gives back the joined name and pension number, or nothing
 * when no row matches.
 */
#include "data/personname.h"

#include "data/namedrow.h"
#include "data/sql.h"

#include <QSqlQuery>

namespace bordro::data {

std::optional<PersonName> readPersonName(const QSqlDatabase& db, int PKAYNO) {
    QSqlQuery q = execSql(db, "SELECT ADI||' '||SOYADI ADSOY, EMSNO FROM SICIL WHERE PKAYNO=:PK", {PKAYNO});
    const NamedRow row(q);
    if (!q.next()) return std::nullopt;
    return PersonName{row.text("ADSOY"), row.text("EMSNO")};
}

}  // namespace bordro::data
