// Small parts the payroll windows with a grid and a totals row share (TFRMMFARK, TFRMEKBORD,
// TFRMASGIND): the month's name, the button looked up by its caption, closing the window from its
// "Çıkış" button, and the columns fitted to the totals row.
#pragma once

#include "app/shell/numberfields.h"
#include "app/shell/rowsmodel.h"
#include "core/currency.h"
#include "core/rounding.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class QPushButton;
class QTableView;
class QWidget;

namespace bordro::app {

class Asker;
class TotalsRow;

// Whether a payroll of `month` may be stored: not when `lastStored()`, the highest stored month of
// the payroll's kind in its year, is later (the officer is told so), nor when that cannot be read
// (the error shown).
bool storeMonthAllowed(Asker& asker, QWidget* window, int month,
                       const std::function<std::optional<int>()>& lastStored);

// A month's Turkish name, "OCAK" .. "ARALIK" as the period module writes it.
QString monthNameOf(int month);

// A caption without its mnemonic marker: "&Bordro Yazdır" → "Bordro Yazdır".
QString withoutMnemonic(QString caption);

// The push button of `window` whose caption, without its '&' mnemonic, is `caption`; null when
// there is none.
QPushButton* captionedButton(const QWidget& window, const QString& caption);

// Closes `window`: its sub-window when it sits in the main window's workspace, else itself.
void closeChildWindow(QWidget& window);

// Fits every column of `grid` to its caption and its cells, then widens those that `texts`, the
// totals row's texts, need wider.
void fitColumnsToTotals(QTableView& grid, const TotalsRow& totals, const QStringList& texts);

// The same once `window` is shown (the widths of a hidden window's cells are not known yet);
// whether the columns were fitted. A window that was not fits them when it is shown.
bool fitColumnsWhenShown(const QWidget& window, QTableView& grid, const TotalsRow& totals, const QStringList& texts);

// The texts of a totals row: under each amount column the sum of its cells as they show them
// (each to the kuruş), so that the line always equals the sum of the rows above it; nothing under
// the other columns nor under `notSummed` (an amount that is a rate, not a payment).
struct ColumnTotals {
    QStringList texts;
    QList<bool> amounts;  // which texts are amounts (right-aligned)
};
template <class Row>
ColumnTotals columnTotals(const std::vector<GridColumn<Row>>& columns, const std::vector<Row>& rows,
                          std::size_t notSummed = std::size_t(-1)) {
    ColumnTotals totals;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        totals.texts << QString();
        totals.amounts << false;
        if (columns[c].kind != CellKind::Amount || c == notSummed) continue;
        Currency sum;
        for (const Row& row : rows) {
            Currency shown = columns[c].value(row).template value<Currency>();
            YUVARLA1(shown);
            sum += shown;
        }
        totals.texts[qsizetype(c)] = amountText(sum);
        totals.amounts[qsizetype(c)] = true;
    }
    return totals;
}

}  // namespace bordro::app
