// What the payment order form prints beside its lines: the unit's name and signatories from the
// main database, the institution's name, and the accounting unit's and the payee's names from the
// accounting database. Shared by the order window and the command line so both print the same.
#pragma once

#include "data/accounting.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace bordro::data {

struct PaymentOrderPrintValues {
    // "Kurum Adı": the cash header's KURAD when it is filled, else the unit's name, else (unit 0,
    // every unit) the institution's name (PTANIM.KURUM).
    QString institutionName;
    QString unitName;                  // BIRIM of the order's unit in the main database
    QString TAS, TUN, SAS, SUN, IAS, IUN;  // the unit's signatories
    QString accountingUnitName;        // "Birim Adı": BIRIM of the accounting unit BKOD5
    QString CARI, TCKNO, VERDA;        // the payee
};

// Reads the values for an order of `unit` whose header names `kurad`, the accounting unit `bkod5`
// and the payee `ckod`. The main database is read in one transaction; the accounting values are
// read only when `link` is connected (else they stay empty). Throws DataError.
PaymentOrderPrintValues readPaymentOrderPrintValues(const QSqlDatabase& db, const AccountingLink* link, int unit,
                                                    const QString& kurad, const QString& bkod5,
                                                    std::optional<int> ckod, const QString& year);

}  // namespace bordro::data
