// A read-only grid model over a list of plain structs: each column is a header and the text it
// shows for a row (numbers right-aligned). The windows that list rows they do not edit in place
// (users and rights, the audit trail) show them through it.
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace bordro::app {

template <class Row>
class ListRowsModel : public QAbstractTableModel {
public:
    struct Column {
        QString header;
        std::function<QString(const Row&)> text;
        bool number = false;  // right-aligned
    };

    explicit ListRowsModel(std::vector<Column> columns, QObject* parent = nullptr)
        : QAbstractTableModel(parent), columns_(std::move(columns)) {}

    void setRows(std::vector<Row> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const std::vector<Row>& rows() const { return rows_; }
    const Row& row(int index) const { return rows_[size_t(index)]; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(columns_.size()); }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= int(rows_.size()) || index.column() >= int(columns_.size())) return {};
        const Column& c = columns_[size_t(index.column())];
        if (role == Qt::DisplayRole) return c.text(rows_[size_t(index.row())]);
        if (role == Qt::TextAlignmentRole && c.number) return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < int(columns_.size()))
            return columns_[size_t(section)].header;
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    std::vector<Column> columns_;
    std::vector<Row> rows_;
};

}  // namespace bordro::app
