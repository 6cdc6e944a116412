// Small pieces the windows of garnishments, leave, promotions and deduction lists share: read-only
// grids, typed dates and amounts with their Turkish messages, and showing a database failure.
#pragma once

#include "app/shell/numberfields.h"

#include "core/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class QTableWidget;
class QWidget;

namespace bordro::data {
class DataError;
}

namespace bordro::app {

class Asker;

// A grid of whole rows, one selected at a time, not editable unless the window allows it.
QTableWidget* recordGrid(QWidget* parent, const QStringList& headers);
// Sets a cell's text (and, when given, the value kept with it under Qt::UserRole).
void setRecordCell(QTableWidget* table, int row, int column, const QString& text, const QVariant& value = {});

// A date as the user types it, "gg.aa.yyyy" (also "g.a.yyyy"); nothing for an empty text.
// `ok` is false for a text that is not a real date (31.02.2024).
std::optional<QDate> parseTypedDate(const QString& text, bool& ok);
QString dateText(const QDate& date);  // "dd.MM.yyyy", empty for a null date
// The message for a date that cannot be: names the field and what was typed.
QString invalidDateMessage(const QString& field, const QString& typed);

// An amount as typed, in the forms the number fields accept ("1.234,56", "1234,56", "1234.56");
// nothing when it is not a number. amountText (shell/numberfields.h) shows it "#,0.00".
std::optional<Currency> parseTypedAmount(const QString& text);

// Shows a database failure: the Turkish message and the database's own words.
void showDataError(Asker& asker, QWidget* parent, const data::DataError& error);

}  // namespace bordro::app
