// A person's pension identifiers as the contribution file reads them, and their correction: the
// pension and identity numbers of the registry, the insurance kind and the promotion date of the
// payroll card and of the month's archived rows. The registry's pension number (SICIL.EMSNO) is
// written by writePensionNumber alone.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <stdexcept>

namespace bordro::data {

struct PensionIdentity {
    int PKAYNO = 0;
    QString ADI, SOYADI, BIRIM;  // BIRIM: the units of the person's cards, comma separated
    QString EMSNO, TCKNO;
    QString GSSTUR;              // 'E', '5' or 'Y'
    QDate TERTAR;                // invalid: empty
};

// The values of the person for the year and month: the registry numbers, and the insurance kind
// and promotion date of the month's archived row (of the card when the month has none). Throws
// DataError; an unknown person gives PKAYNO 0.
PensionIdentity readPensionIdentity(const QSqlDatabase& db, int person, const QString& year, int month);

// A pension number another person already holds.
class PensionNumberTaken : public std::runtime_error {
public:
    PensionNumberTaken() : std::runtime_error("pension number taken") {}
};
inline const QString kPensionNumberTaken = QStringLiteral("DİKKAT! Bu emekli Numarası tanımlıdır");

// Stores the values of `after` that differ from `before`, in one transaction: EMSNO and TCKNO in
// SICIL; GSSTUR and TERTAR on every card of the person and on the person's archived rows of the
// year and month. Throws PensionNumberTaken (nothing stored) or DataError. Returns whether
// anything changed.
bool storePensionIdentity(const QSqlDatabase& db, const PensionIdentity& before, const PensionIdentity& after,
                          const QString& year, int month);

// The one statement that writes the registry's pension number of a person. Runs inside the
// caller's transaction (it opens none); throws DataError.
void writePensionNumber(const QSqlDatabase& db, int PKAYNO, const QString& EMSNO);

}  // namespace bordro::data
