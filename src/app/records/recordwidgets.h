// What the windows of garnishments, leave, promotions and deduction lists share: the grid model
// over the rows the data layer returns, its view, a filter proxy, the editor of code columns, typed
// dates and amounts with their Turkish messages, and showing a database failure.
#pragma once

#include "app/shell/numberfields.h"

#include "core/currency.h"
#include "data/codelists.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QTableView;
class QWidget;

namespace bordro::data {
class DataError;
}

namespace bordro::app {

class Asker;

// ---- Grids -------------------------------------------------------------------------------------

// How a column shows its texts: plain texts on the left, numbers and amounts on the right.
enum class CellKind { Text, Number, Amount };

// One column of a RowsModel: its header, the text a row shows in it and, for an editable column,
// what a typed text does.
template <class Row>
struct GridColumn {
    QString header;
    CellKind kind = CellKind::Text;
    std::function<QString(const Row&)> text;
    // Takes a typed text for model row `row`; false when it was refused (the cell keeps its text).
    // Columns without it are read-only.
    std::function<bool(int row, const QString& typed)> edit = {};
};

// A grid model over a list of row structs. The cells show the column texts (the edit value is
// the same text, so that the number editors read it back as it is shown); a typed text goes to
// the column's `edit`, which changes the data and the row, after which the whole row is redrawn.
template <class Row>
class RowsModel final : public QAbstractTableModel {
public:
    explicit RowsModel(std::vector<GridColumn<Row>> columns, QObject* parent = nullptr)
        : QAbstractTableModel(parent), columns_(std::move(columns)) {}

    void setRows(std::vector<Row> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const std::vector<Row>& rows() const { return rows_; }
    const Row& row(int index) const { return rows_[size_t(index)]; }
    // A row to change in place; call rowChanged(index) afterwards.
    Row& row(int index) { return rows_[size_t(index)]; }
    void rowChanged(int index) {
        if (index >= 0 && index < rowCount()) emit dataChanged(this->index(index, 0), this->index(index, columnCount() - 1));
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
    bool isEditable(int column) const { return editable_ && column >= 0 && column < columnCount() && columns_[size_t(column)].edit; }
    QString text(int row, int column) const { return columns_[size_t(column)].text(rows_[size_t(row)]); }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(columns_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole) return text(index.row(), index.column());
        if (role == Qt::TextAlignmentRole && columns_[size_t(index.column())].kind != CellKind::Text)
            return QVariant(int(kNumberAlignment));
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
        if (role == Qt::DisplayRole) return columns_[size_t(section)].header;
        if (role == Qt::TextAlignmentRole && columns_[size_t(section)].kind != CellKind::Text)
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
    std::vector<GridColumn<Row>> columns_;
    std::vector<Row> rows_;
    bool editable_ = true;
};

// A view of whole rows, one selected at a time, not editable unless the window allows it
// (setEditTriggers).
QTableView* recordView(QWidget* parent, QAbstractItemModel* model);
// The row of the view's current index (of the view's own model), -1 when none.
int currentRow(const QTableView* view);
// Makes `row` of the view's model the current, selected row.
void selectRow(QTableView* view, int row, int column = 0);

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
    // mapping is rebuilt: a row the predicate no longer accepts may have changed without a signal.
    void refilter() { invalidate(); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex&) const override { return !accept_ || accept_(sourceRow); }

private:
    std::function<bool(int)> accept_;
};

// Edits a code column with a list of the codes' texts; the model is handed the chosen text.
class CodeDelegate final : public QStyledItemDelegate {
public:
    CodeDelegate(data::CodeChoices choices, QObject* parent)
        : QStyledItemDelegate(parent), choices_(std::move(choices)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    data::CodeChoices choices_;
};

// The code of a code list's text or code as typed; nothing when the list holds neither.
std::optional<QString> codeOfText(const data::CodeChoices& list, const QString& typed);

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
