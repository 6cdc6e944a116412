/*
 * Implements the shared grid helpers. cellText turns a column value into the text a grid shows,
 * choosing the format by the value's runtime type before it looks at the column kind. The view
 * helpers build read-only list views that select whole rows, read and set the current row, and
 * read back what a cell shows through its delegate. currentRow and selectRow both work through the
 * view's selection model, so the view needs its model set first.
 */
#include "app/shell/rowsmodel.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>

namespace bordro::app {

QString cellText(const QVariant& value, CellKind kind, const data::CodeChoices& codes) {
    if (!value.isValid()) return {};
    // The type checks come before the kind check, so a Currency or QDate value is formatted as an
    // amount or date even in a Code column.
    if (value.metaType() == QMetaType::fromType<Currency>()) return amountText(value.value<Currency>());
    if (value.metaType() == QMetaType::fromType<QDate>()) {
        const QDate date = value.toDate();
        return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    }
    // A Code column with an empty list shows the raw code text.
    if (kind == CellKind::Code && !codes.empty()) return data::textOfCode(codes, value.toString());
    return value.toString();
}

QTableView* makeListView(QWidget* parent, const QString& name) {
    auto* view = new QTableView(parent);
    view->setObjectName(name);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setVisible(false);
    return view;
}

int currentRow(const QTableView* view) {
    // A null view, a view without a selection model, or no current index all give -1.
    const QModelIndex current = view && view->selectionModel() ? view->selectionModel()->currentIndex() : QModelIndex();
    return current.isValid() ? current.row() : -1;
}

void selectRow(QTableView* view, int row, int column) {
    QAbstractItemModel* model = view->model();
    if (!model || row < 0 || row >= model->rowCount()) return;
    // An out-of-range row does nothing. The column is clamped into the model's columns, so column
    // 7 of a 3-column model selects at column 2.
    const QModelIndex at = model->index(row, std::clamp(column, 0, std::max(0, model->columnCount() - 1)));
    // ClearAndSelect with Rows replaces any earlier selection with the whole row and moves the
    // current index there.
    view->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QString shownText(const QAbstractItemView* view, int row, int column) {
    const QModelIndex index = view->model()->index(row, column);
    if (!index.isValid()) return {};
    const QVariant value = index.data(Qt::DisplayRole);
    // Asking the delegate gives the text as painted, including a subclass's own displayText. Views
    // with another kind of delegate fall back to the raw display value.
    if (const auto* delegate = qobject_cast<const QStyledItemDelegate*>(view->itemDelegateForIndex(index)))
        return delegate->displayText(value, view->locale());
    return value.toString();
}

}  // namespace bordro::app
