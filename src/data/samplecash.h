// The sample's cash definitions: what `bordro sample --with-accounting` stores in the main database
// so that the payment order of a sample month can be built, printed and transferred at once.
#pragma once

#include "data/accounting.h"

#include <QSqlDatabase>
#include <QString>

namespace bordro::data {

// Stores the ready-made cash definitions of `year` when the main database has no cash lines at all:
// for every regular unit the "Memur Maaşı" lines of the monthly kind '1' and of the difference kind
// '2', the merged kind 'B' under the payment unit (MODEMEBKOD; the sample's finance unit is made
// the payment unit when none is set), the "Encümen/Meclis" lines of the committee (kind '4') and the
// council (kind '5') and the "Başkan" lines of the deputy units (kind '7'). Each unit's header names
// the accounting unit, the salary account's payee and the attachments; the personnel lines are tied
// to the accounting budget lines of their economic code when `link` is connected. Returns the
// number of lines stored, 0 when the database had definitions already. Throws DataError.
int fillSampleCashDefinitions(const QSqlDatabase& db, const AccountingLink& link, const QString& year);

}  // namespace bordro::data
