// Reading and changing the payroll card fields that the monthly payroll window edits in place.
//
// A card is one `MEMBORBIL` row, keyed by the person (`PKAYNO`) and the unit (`BKOD`). The editor
// reads the card's editable columns, lets the user change them and writes back only the columns
// that changed, in one statement with bound parameters inside one transaction: a refused change
// leaves the card exactly as it was.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace bordro::data {

// How a card column is edited and bound.
enum class CardColumnKind {
    Integer,  // SMALLINT
    Amount,   // FLOAT / DOUBLE PRECISION amounts, points and rates
    Code,     // one-character code (VARCHAR(1))
    Boolean,  // BOOLEAN (HIZBORDUR)
};

struct CardColumn {
    const char* name;
    CardColumnKind kind;
};

// The card columns the monthly payroll window edits.
const std::vector<CardColumn>& editableCardColumns();
// The kind of an editable column; false when `column` is not one of them.
bool editableCardColumn(const QString& column, CardColumnKind* kind = nullptr);

// The editable columns of the card, by column name: an int, a double, a trimmed text or a bool;
// NULL columns read as 0, 0.0, "" or false. Throws DataError when the card does not exist.
QVariantMap readCardFields(const QSqlDatabase& db, int PKAYNO, int BKOD);

inline const QString kCardMissingMessage = QStringLiteral("DİKKAT! Bordro kartı bulunamadı; başka bir kullanıcı silmiş olabilir.");
inline const QString kCardNotSavedMessage = QStringLiteral("DİKKAT! Kart bilgileri kaydedilemedi; kart değiştirilmedi.");

// Writes `changes` (column → value, only editable columns) to the card in one transaction and
// commits. Throws DataError, the card unchanged, when a column is not editable, a value does not
// fit its column, the card is missing, or the database refuses the change.
void updateCardFields(const QSqlDatabase& db, int PKAYNO, int BKOD, const QVariantMap& changes);

}  // namespace bordro::data
