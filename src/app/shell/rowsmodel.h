// The one grid model of the windows: a table model over a vector of the row structs the data layer
// returns, described column by column, with the filter proxy the record windows use and the view
// helpers every grid shares. Windows whose grids list or edit rows (records, users and rights,
// the audit trail, bank and pension lists, the registry) build their grids from these; only the
// grids that need their own speed or cell logic (the monthly run grid, the personnel card grids)
// keep their own models.
//
// A column gives, for a row, a value; what the cell shows follows the value's type:
//   Currency → "1.234,56" (app/shell/numberfields.h, the Turkish number module),
//   QDate    → "05.03.2024" (gg.aa.yyyy; an invalid date shows nothing),
//   a code in a CodeKind column with its list → the code's text ("E" → "Erkek"),
//   anything else → its text.
// Number and amount columns are right-aligned, cells and headings. A column with `edit` takes typed texts.
#pragma once

#include "app/shell/numberfields.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QSortFilterProxyModel>
#include <QString>
#include <QVariant>

// The toolkit's code generator cannot read the standard headers these pull in, nor needs them.
#ifndef Q_MOC_RUN
#include "core/currency.h"
#include "data/codelists.h"

#include <functional>
#include <utility>
#include <vector>
#endif

class QAbstractItemView;
class QTableView;
class QWidget;

namespace bordro::app {

// What a column holds: plain texts (left), numbers and amounts (right), dates, codes of a list.
enum class CellKind { Text, Number, Amount, Date, Code };

// A cell's text for a value (see the file's head): how every grid shows amounts, dates and codes.
QString cellText(const QVariant& value, CellKind kind, const data::CodeChoices& codes = {});

// One column of a RowsModel.
template <class Row>
struct GridColumn {
    QString header;
    CellKind kind = CellKind::Text;
    // The row's value in this column: a text, a number, a Currency, a QDate or a code.
    std::function<QVariant(const Row&)> value;
    // Takes a typed text for model row `row`; false when it was refused (the cell keeps its text).
    // Columns without it are read-only.
    std::function<bool(int row, const QString& typed)> edit = {};
    // The list whose texts a Code column shows. No "= {}" here: with it, g++ 12 at -O3 does not emit
    // the list's default constructor for aggregates that leave it out, and the Release build fails
    // to link.
    data::CodeChoices codes;
};

// A grid model over a list of row structs. Qt::DisplayRole and Qt::EditRole give the cell's text
// (so that the number editors read it back as it is shown); kValueRole gives the column's value
// itself (a Currency, a QDate, a code) for sorting. A typed text goes to the column's `edit`, which
// changes the data and the row, after which the whole row is redrawn.
template <class Row>
class RowsModel final : public QAbstractTableModel {
public:
    static constexpr int kValueRole = Qt::UserRole + 16;

    explicit RowsModel(std::vector<GridColumn<Row>> columns, QObject* parent = nullptr)
        : QAbstractTableModel(parent), columns_(std::move(columns)) {}

    // The rows shown, in their order.
    void setRows(std::vector<Row> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    // New columns and rows at once (a grid whose columns depend on a choice).
    void setColumnsAndRows(std::vector<GridColumn<Row>> columns, std::vector<Row> rows) {
        beginResetModel();
        columns_ = std::move(columns);
        rows_ = std::move(rows);
        endResetModel();
    }
    const std::vector<Row>& rows() const { return rows_; }
    const Row& row(int index) const { return rows_.at(size_t(index)); }
    // A row to change in place; call rowChanged(index) afterwards.
    Row& row(int index) { return rows_.at(size_t(index)); }
    void rowChanged(int index) {
        if (index >= 0 && index < rowCount())
            emit dataChanged(this->index(index, 0), this->index(index, columnCount() - 1));
    }
    int appendRow(Row row) {
        const int at = rowCount();
        beginInsertRows({}, at, at);
        rows_.push_back(std::move(row));
        endInsertRows();
        return at;
    }
    // Sets whether the columns with an `edit` take typed texts.
    void setEditable(bool editable) { editable_ = editable; }
    bool isEditable(int column) const {
        return editable_ && column >= 0 && column < columnCount() && columns_[size_t(column)].edit;
    }
    // Whether the headings of number columns are right-aligned like their cells (the default);
    // a window that centres its headings turns it off.
    void setNumberHeadersAligned(bool aligned) { numberHeadersAligned_ = aligned; }
    // The cell's text, as the grid shows it.
    QString text(int row, int column) const {
        const GridColumn<Row>& c = columns_[size_t(column)];
        return cellText(c.value(rows_[size_t(row)]), c.kind, c.codes);
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(columns_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
        const GridColumn<Row>& c = columns_[size_t(index.column())];
        if (role == Qt::DisplayRole || role == Qt::EditRole) return text(index.row(), index.column());
        if (role == kValueRole) return c.value(rows_[size_t(index.row())]);
        if (role == Qt::TextAlignmentRole && rightAligned(c.kind)) return QVariant(int(kNumberAlignment));
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
            return QAbstractTableModel::headerData(section, orientation, role);
        const GridColumn<Row>& c = columns_[size_t(section)];
        if (role == Qt::DisplayRole) return c.header;
        if (role == Qt::TextAlignmentRole && numberHeadersAligned_ && rightAligned(c.kind))
            return QVariant(int(kNumberAlignment));
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (index.isValid() && isEditable(index.column())) f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override {
        if (role != Qt::EditRole || !index.isValid() || !isEditable(index.column())) return false;
        const int at = index.row();
        if (!columns_[size_t(index.column())].edit(at, value.toString())) return false;
        rowChanged(at);
        return true;
    }

private:
    static bool rightAligned(CellKind kind) {
        return kind == CellKind::Number || kind == CellKind::Amount;
    }

    std::vector<GridColumn<Row>> columns_;
    std::vector<Row> rows_;
    bool editable_ = true;
    bool numberHeadersAligned_ = true;
};

// Rows of a source model that a predicate accepts (the others are hidden), in source order. The
// rows are filtered again only when the window says so (refilter), not on every changed cell, so
// that a row being typed does not vanish under its editor.
class RowFilter final : public QSortFilterProxyModel {
public:
    explicit RowFilter(QObject* parent = nullptr) : QSortFilterProxyModel(parent) { setDynamicSortFilter(false); }
    void setAccept(std::function<bool(int sourceRow)> accept) {
        accept_ = std::move(accept);
        refilter();
    }
    // Applies the predicate again (after the rows or the choice it depends on changed). The whole
    // mapping is rebuilt with invalidate(), not invalidateFilter(): a row the predicate no longer
    // accepts may have changed without a signal, and Qt 6.4's invalidateFilter() then reads a
    // stale mapping (seen as a heap overflow under ASan).
    void refilter() { invalidate(); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex&) const override { return !accept_ || accept_(sourceRow); }

private:
    std::function<bool(int)> accept_;
};

// A grid view as the list windows show lists: whole rows selected one at a time, no editing, no
// row numbers.
QTableView* makeListView(QWidget* parent, const QString& name);
// The row of the view's current index (of the view's own model), -1 when none.
int currentRow(const QTableView* view);
// Makes `row` of the view's model the current, selected row.
void selectRow(QTableView* view, int row, int column = 0);
// The text the view shows in a cell of its model (through the column's delegate): what an officer
// reads.
QString shownText(const QAbstractItemView* view, int row, int column);

}  // namespace bordro::app
