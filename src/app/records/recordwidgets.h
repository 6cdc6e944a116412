// What the windows of garnishments, leave, promotions and deduction lists share besides the shared
// grid model (app/shell/rowsmodel.h): their view, typed dates and amounts with their Turkish
// messages, and showing a database failure.
#pragma once

#include "app/shell/codedelegate.h"
#include "app/shell/numberfields.h"
#include "app/shell/rowsmodel.h"

#include "core/currency.h"
#include "data/codelists.h"

#include <QDate>
#include <QString>

#include <optional>

class QTableView;
class QWidget;

namespace bordro::data {
class DataError;
}

namespace bordro::app {

class Asker;

// ---- Grids -------------------------------------------------------------------------------------
// The grid model (RowsModel, GridColumn, RowFilter) is the shared one of app/shell/rowsmodel.h,
// the code columns' editor the shared one of app/shell/codedelegate.h.

// A view of whole rows, one selected at a time, not editable unless the window allows it
// (setEditTriggers).
QTableView* recordView(QWidget* parent, QAbstractItemModel* model);

// ---- Typed values ------------------------------------------------------------------------------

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
