// The grids of the registry windows: a read-only table model over a vector of rows the data layer
// returned, described column by column, and the delegates that show amounts, dates and codes the
// Turkish way ("1.234,56", "05.03.2024", "Erkek"). The model holds values (a `Currency`, a QDate,
// a code); what a cell shows is the delegate's business, so the grid and a sort on a column work
// on the same values.
#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

// The toolkit's code generator cannot read the standard headers these pull in, nor needs them.
#ifndef Q_MOC_RUN
#include "core/currency.h"
#include "data/codelists.h"

#include <functional>
#include <utility>
#include <vector>
#endif

class QAbstractItemView;

namespace bordro::app::registry {

// A column of a RowsModel: its heading, the value of a row (Qt::DisplayRole) and whether it is a
// number (right-aligned).
template <class Row>
struct GridColumn {
    QString heading;
    std::function<QVariant(const Row&)> value;
    bool number = false;
};

template <class Row>
class RowsModel : public QAbstractTableModel {
public:
    RowsModel(std::vector<GridColumn<Row>> columns, QObject* parent)
        : QAbstractTableModel(parent), columns_(std::move(columns)) {}

    void setRows(std::vector<Row> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const std::vector<Row>& rows() const { return rows_; }
    const Row& row(int index) const { return rows_.at(static_cast<size_t>(index)); }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(columns_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
        const GridColumn<Row>& column = columns_[static_cast<size_t>(index.column())];
        if (role == Qt::DisplayRole) return column.value(row(index.row()));
        if (role == Qt::TextAlignmentRole && column.number)
            return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
            return columns_[static_cast<size_t>(section)].heading;
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    std::vector<GridColumn<Row>> columns_;
    std::vector<Row> rows_;
};

// A cell value holding an amount.
inline QVariant amountValue(Currency amount) { return QVariant::fromValue(amount); }

// Shows a `Currency` as "1.234,56" (rounded to kuruş, a half away from zero), right-aligned.
class AmountDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// Shows a QDate as "05.03.2024"; no date shows nothing.
class DateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

// Shows a code by its text in a code list ("E" → "Erkek"); a code the list lacks shows as it is.
class CodeDelegate : public QStyledItemDelegate {
public:
    CodeDelegate(const data::CodeChoices& codes, QObject* parent) : QStyledItemDelegate(parent), codes_(codes) {}
    QString displayText(const QVariant& value, const QLocale& locale) const override;

private:
    data::CodeChoices codes_;
};

// The text the view shows in a cell of its model (the delegate's own text): what an officer reads.
QString shownText(const QAbstractItemView* view, int row, int column);

}  // namespace bordro::app::registry
