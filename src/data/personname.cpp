#include "data/personname.h"

#include "data/sql.h"

#include <QSqlQuery>

namespace bordro::data {

std::optional<PersonName> readPersonName(const QSqlDatabase& db, int PKAYNO) {
    QSqlQuery q = execSql(db, "SELECT ADI||' '||SOYADI ADSOY, EMSNO FROM SICIL WHERE PKAYNO=:PK", {PKAYNO});
    if (!q.next()) return std::nullopt;
    return PersonName{q.value("ADSOY").toString().trimmed(), q.value("EMSNO").toString().trimmed()};
}

}  // namespace bordro::data
