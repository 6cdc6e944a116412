/*
 * Display text for the registry grids: the delegates turn the model's stored values into their
 * shown form, and shownText asks a view's delegate for the same text an officer sees.
 */
#include "app/registry/grid.h"

#include "app/registry/common.h"
#include "app/shell/numberfields.h"

#include <QAbstractItemView>
#include <QDate>

namespace bordro::app::registry {

QString AmountDelegate::displayText(const QVariant& value, const QLocale& locale) const {
    if (value.metaType() == QMetaType::fromType<Currency>()) return amountText(value.value<Currency>());
    return QStyledItemDelegate::displayText(value, locale);
}

void AmountDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    // The alignment is set after the base call, so it replaces any alignment the model's
    // TextAlignmentRole gave.
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = kNumberAlignment;
}

QString DateDelegate::displayText(const QVariant& value, const QLocale& locale) const {
    if (value.metaType() == QMetaType::fromType<QDate>()) return dateText(value.toDate());
    return QStyledItemDelegate::displayText(value, locale);
}

QString CodeDelegate::displayText(const QVariant& value, const QLocale&) const {
    return data::textOfCode(codes_, value.toString());
}

QString shownText(const QAbstractItemView* view, int row, int column) {
    const QModelIndex index = view->model()->index(row, column);
    if (!index.isValid()) return {};
    const QVariant value = index.data(Qt::DisplayRole);
    // Asking the delegate makes the result match the screen, e.g. "1.234,56" rather than the raw
    // amount; a delegate of another kind gives the value's toString().
    if (const auto* delegate = qobject_cast<const QStyledItemDelegate*>(view->itemDelegateForIndex(index)))
        return delegate->displayText(value, view->locale());
    return value.toString();
}

}  // namespace bordro::app::registry
