// The read-only grids of the bank and pension windows: a table model over a vector of plain row
// structs, with one column description per shown column (its heading, its text and whether it is
// a number). Numbers are right-aligned, cells and headings alike; their texts come from the
// Turkish number module (app/shell/numberfields.h) in the column descriptions.
#pragma once

#include "app/shell/numberfields.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>

#include <functional>
#include <utility>
#include <vector>

namespace bordro::app {

template <class Row>
class RowTableModel : public QAbstractTableModel {
public:
    struct Column {
        QString head;
        std::function<QString(const Row&)> text;
        bool number = false;
    };

    explicit RowTableModel(std::vector<Column> columns, QObject* parent = nullptr)
        : QAbstractTableModel(parent), columns_(std::move(columns)) {}

    // The rows shown, in their order.
    void setRows(std::vector<Row> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    // New columns and rows at once (a grid whose columns depend on a choice).
    void setColumnsAndRows(std::vector<Column> columns, std::vector<Row> rows) {
        beginResetModel();
        columns_ = std::move(columns);
        rows_ = std::move(rows);
        endResetModel();
    }
    const std::vector<Row>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(columns_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
        const Column& column = columns_[std::size_t(index.column())];
        if (role == Qt::DisplayRole) return column.text(rows_[std::size_t(index.row())]);
        if (role == Qt::TextAlignmentRole && column.number) return QVariant(kNumberAlignment.toInt());
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
            return QAbstractTableModel::headerData(section, orientation, role);
        const Column& column = columns_[std::size_t(section)];
        if (role == Qt::DisplayRole) return column.head;
        if (role == Qt::TextAlignmentRole && column.number) return QVariant(kNumberAlignment.toInt());
        return {};
    }

private:
    std::vector<Column> columns_;
    std::vector<Row> rows_;
};

// A grid view as these windows show lists: whole rows selected one at a time, no editing, no row
// numbers.
inline QTableView* makeListView(QWidget* parent, const QString& name) {
    auto* view = new QTableView(parent);
    view->setObjectName(name);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setVisible(false);
    return view;
}

// The selected row of a list view; -1 when none.
inline int currentRow(const QTableView* view) {
    const QModelIndex current = view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

}  // namespace bordro::app
