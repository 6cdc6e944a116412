// The name and pension number of a person (SICIL), as the record windows show them above a
// person's rows.
#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace bordro::data {

struct PersonName {
    QString ADSOY;  // "ADI SOYADI"
    QString EMSNO;
};
// Nothing when the person has no registry row.
std::optional<PersonName> readPersonName(const QSqlDatabase& db, int PKAYNO);

}  // namespace bordro::data
