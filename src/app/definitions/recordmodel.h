// A grid model over rows read from the database (one data::Record per row), with display texts
// for code columns and rows held in edit or insert state until they are posted, as the definition
// windows' grids edit their tables in place.
#pragma once

#include "data/definitions.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <functional>
#include <vector>

class QTableView;

namespace bordro::app {

class Asker;

class RecordModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Kind { Text, Integer, Number, Code, Amount };
    struct Column {
        QString name;    // column of the record ("" for a computed column)
        QString header;
        Kind kind = Kind::Text;
        bool editable = false;
        QList<QPair<QString, QString>> codes;  // (stored code, display text) of a code column
        int maxLength = 0;                     // text columns: the column's width
        std::function<QString(const data::Record&)> computed;  // a column the database does not hold
    };
    enum class RowState { Stored, Inserted, Changed };
    static Column make(const QString& name, const QString& header, Kind kind = Kind::Text, bool editable = false,
                       int maxLength = 0) {
        Column c;
        c.name = name;
        c.header = header;
        c.kind = kind;
        c.editable = editable;
        c.maxLength = maxLength;
        return c;
    }
    static Column code(const QString& name, const QString& header, QList<QPair<QString, QString>> codes,
                       bool editable = false) {
        Column c = make(name, header, Kind::Code, editable);
        c.codes = std::move(codes);
        return c;
    }

    explicit RecordModel(QList<Column> columns, QObject* parent = nullptr);

    void setRecords(QList<data::Record> rows);
    const data::Record& record(int row) const { return rows_[size_t(row)].values; }
    void setValue(int row, const QString& column, const QVariant& value);
    RowState rowState(int row) const { return rows_[size_t(row)].state; }
    int appendRecord(const data::Record& row);  // a new row in insert state
    void dropRow(int row);
    const Column& column(int index) const { return columns_[index]; }
    void setCodes(int column, QList<QPair<QString, QString>> codes) { columns_[column].codes = std::move(codes); }
    int columnIndex(const QString& name) const;

    // Posting: `poster` stores a row (inserted: true for a new one) and may set its keys; it throws
    // DataError on failure. `discard` (optional) says whether a new row is to be dropped instead
    // of stored. postRow shows a failure through the asker and returns false.
    std::function<void(data::Record& row, bool inserted)> poster;
    std::function<bool(const data::Record& row)> discard;
    bool postRow(int row, Asker& asker, QWidget* parent);
    bool postAll(Asker& asker, QWidget* parent);
    bool hasPending() const;

    // The text a cell shows.
    QString displayText(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    struct Row {
        data::Record values;
        RowState state = RowState::Stored;
    };
    QList<Column> columns_;
    std::vector<Row> rows_;
    // Set while a row is being removed or posted: the view's cursor moving meanwhile posts nothing.
    bool busy_ = false;
};

// Edits code columns with a list of their display texts and text columns within their width.
class RecordDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Refused numbers are told through `asker` (beside the cell when there is none).
    explicit RecordDelegate(QObject* parent, Asker* asker = nullptr) : QStyledItemDelegate(parent), asker_(asker) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    Asker* asker_ = nullptr;
};

// A grid view over `model`: one row selected at a time, the row left posted as a dataset does when
// the cursor moves to another row.
QTableView* recordGrid(QWidget* parent, RecordModel* model, Asker& asker);

// New rows of an in-place grid: the Insert key, or the down arrow on the last row, calls `append`
// (which appends a row to the model or refuses).
void allowRowInsertion(QTableView* view, std::function<void()> append);

}  // namespace bordro::app
