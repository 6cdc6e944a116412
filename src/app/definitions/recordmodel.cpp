/*
 * Implements the editable grid model. Rows loaded from the database start as Stored, user edits
 * mark them Changed, and appended rows start as Inserted. postRow hands a pending row to the
 * poster callback, which may rewrite its values before the row is marked Stored. The delegate
 * picks an editor by column kind (a code list, an amount or decimal field, or a line edit held to
 * the column width) and writes back through setData, which normalises the value by kind.
 * recordGrid posts the row the cursor leaves, and allowRowInsertion turns keys into appended rows.
 * busy_ keeps posting from starting while a row is removed or posted.
 */
#include "app/definitions/recordmodel.h"

#include "app/definitions/common.h"
#include "app/shell/asker.h"
#include "app/shell/numberfields.h"
#include "data/dataerror.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>

namespace bordro::app {

RecordModel::RecordModel(QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

// Replaces all rows in one reset, so attached views re-read everything. Every loaded row starts
// Stored, so hasPending is false right after, and rows that were pending before the call are
// dropped without being posted.
void RecordModel::setRecords(QList<data::Record> rows) {
    beginResetModel();
    rows_.clear();
    for (data::Record& r : rows) rows_.push_back({std::move(r), RowState::Stored});
    endResetModel();
}

// Searches linearly and returns the first column whose record name matches, or -1 when none does.
// An empty name matches the first column whose name is empty.
int RecordModel::columnIndex(const QString& name) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].name == name) return i;
    return -1;
}

// Writes the value without comparing it to the old one. A Stored row becomes Changed, while an
// Inserted row stays Inserted so that it is still posted as a new row. The whole row is reported
// changed because computed columns may read any value.
void RecordModel::setValue(int row, const QString& column, const QVariant& value) {
    Row& r = rows_[size_t(row)];
    r.values[column] = value;
    if (r.state == RowState::Stored) r.state = RowState::Changed;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// Appends at the end and returns the new index; for example, with 3 rows the new one is row 3. The
// row is Inserted, so hasPending is true until it is posted or dropped.
int RecordModel::appendRecord(const data::Record& row) {
    const int at = int(rows_.size());
    beginInsertRows({}, at, at);
    rows_.push_back({row, RowState::Inserted});
    endInsertRows();
    return at;
}

// Holds busy_ while removing, because removing the current row moves the view's selection, which
// fires currentRowChanged and would otherwise post another row mid-removal. The previous value is
// restored rather than cleared, so a caller that already holds busy_ keeps it.
void RecordModel::dropRow(int row) {
    const bool wasBusy = busy_;
    busy_ = true;
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
    busy_ = wasBusy;
}

bool RecordModel::hasPending() const {
    for (const Row& r : rows_)
        if (r.state != RowState::Stored) return true;
    return false;
}

// Returns true when there is nothing to post, so the cursor handler and postAll can chain calls.
// It returns false only when the poster throws DataError.
bool RecordModel::postRow(int row, Asker& asker, QWidget* parent) {
    // A busy model or an out-of-range row counts as success, so a call during another post or a
    // removal does nothing.
    if (busy_ || row < 0 || row >= int(rows_.size())) return true;
    Row& r = rows_[size_t(row)];
    if (r.state == RowState::Stored) return true;
    const bool inserted = r.state == RowState::Inserted;
    // Only Inserted rows can be discarded; the discarded row is removed instead of being stored. A
    // Changed row goes to the poster even if discard would reject it.
    if (inserted && discard && discard(r.values)) {
        dropRow(row);
        return true;
    }
    // The poster works on a copy: if it throws, the row keeps its old values and its pending state
    // and can be posted again.
    data::Record values = r.values;
    // busy_ is held across the poster call, so a cursor move triggered while storing does not
    // start a second post.
    busy_ = true;
    try {
        // With no poster set, the row is simply marked Stored.
        if (poster) poster(values, inserted);
    } catch (const data::DataError& e) {
        busy_ = false;
        asker.error(parent, e.message(), e.detail());
        return false;
    }
    busy_ = false;
    // Any keys or values the poster filled in replace the row's values.
    r.values = values;
    r.state = RowState::Stored;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    return true;
}

// Posts from the last row to the first and stops at the first failure, leaving the earlier rows
// pending. Going backwards keeps the indices of rows not yet visited valid when a discarded new
// row is dropped; for example, dropping row 4 of 5 leaves rows 0–3 in place.
bool RecordModel::postAll(Asker& asker, QWidget* parent) {
    for (int i = int(rows_.size()) - 1; i >= 0; --i)
        if (!postRow(i, asker, parent)) return false;
    return true;
}

// Computed columns ignore the stored value. A code column shows the text paired with the stored
// code and an empty cell when no pair matches; for example, codes {("1","A")} show "A" for "1" and
// nothing for "2".
QString RecordModel::displayText(int row, int column) const {
    const Column& c = columns_[column];
    const data::Record& r = rows_[size_t(row)].values;
    if (c.computed) return c.computed(r);
    const QVariant v = r.value(c.name);
    switch (c.kind) {
    case Kind::Code:
        for (const auto& [code, text] : c.codes)
            if (code == v.toString()) return text;
        return {};
    case Kind::Number: return definitions::numberText(v);
    case Kind::Amount: return app::amountText(v);
    // A NULL or missing value shows as an empty cell rather than 0.
    case Kind::Integer: return v.isNull() || !v.isValid() ? QString() : integerText(v.toLongLong(), false);
    case Kind::Text: return v.toString();
    }
    return {};
}

int RecordModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int RecordModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

// The display role gives the formatted text. The edit role gives the raw stored value, so editors
// start from it, and nothing for computed columns. Numeric kinds are right-aligned, while text and
// code cells keep the default alignment.
QVariant RecordModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const Column& c = columns_[index.column()];
    if (role == Qt::DisplayRole) return displayText(index.row(), index.column());
    if (role == Qt::EditRole) return c.computed ? QVariant() : record(index.row()).value(c.name);
    if (role == Qt::TextAlignmentRole && c.kind != Kind::Text && c.kind != Kind::Code)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

// Only horizontal display headers come from the columns; row headers and other roles fall back to
// the base class.
QVariant RecordModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < columns_.size()) return columns_[section].header;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RecordModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Editability comes only from the column's flag, and setData checks the same flag.
    if (index.isValid() && columns_[index.column()].editable) f |= Qt::ItemIsEditable;
    return f;
}

// Normalises the editor's value by column kind before storing. An integer becomes a typed NULL
// when its trimmed text does not parse; for example, "12a" or "" gives NULL and " 12 " gives 12.
// Text is cut to maxLength when one is set.
bool RecordModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !columns_[index.column()].editable) return false;
    const Column& c = columns_[index.column()];
    QVariant stored = value;
    switch (c.kind) {
    case Kind::Number:
    case Kind::Amount:
        // The number editors hand over a double (or NULL); a text is read the Turkish way.
        if (value.typeId() == QMetaType::Double) stored = value;
        else stored = definitions::numberValue(value.toString());
        break;
    case Kind::Integer: {
        bool ok = false;
        const int n = value.toString().trimmed().toInt(&ok);
        stored = ok ? QVariant(n) : QVariant(QMetaType(QMetaType::Int));
        break;
    }
    case Kind::Text: stored = c.maxLength > 0 ? value.toString().left(c.maxLength) : value.toString(); break;
    case Kind::Code: stored = value.toString(); break;
    }
    // An unchanged value on a Stored or Changed row is accepted without touching the row, so
    // opening and closing an editor does not mark the row Changed. On an Inserted row the value is
    // written anyway.
    if (record(index.row()).value(c.name) == stored && rowState(index.row()) != RowState::Inserted) return true;
    setValue(index.row(), c.name, stored);
    return true;
}

// Code columns get a combo box with each code as item data and its text as the label. Amount and
// number columns get number fields that allow a blank and report refusals through the asker. Other
// columns use the default editor, held to the column width when it is a line edit.
QWidget* RecordDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const RecordModel*>(index.model());
    if (model && model->column(index.column()).kind == RecordModel::Kind::Code) {
        auto* list = new QComboBox(parent);
        for (const auto& [code, text] : model->column(index.column()).codes) list->addItem(text, code);
        return list;
    }
    if (model && (model->column(index.column()).kind == RecordModel::Kind::Amount ||
                  model->column(index.column()).kind == RecordModel::Kind::Number)) {
        NumberField* field = nullptr;
        if (model->column(index.column()).kind == RecordModel::Kind::Amount) field = new AmountField(parent);
        else field = new DecimalField(parent, 9);
        field->setBlankAllowed(true);
        field->setAsker(asker_);
        field->setFrame(false);
        return field;
    }
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && model && model->column(index.column()).maxLength > 0)
        line->setMaxLength(model->column(index.column()).maxLength);
    return editor;
}

// The combo box selects the item whose data equals the stored code, or no item when none matches,
// since findData then gives -1. Number fields start from the raw value, while plain line edits
// start from the displayed text.
void RecordDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        list->setCurrentIndex(list->findData(index.data(Qt::EditRole).toString()));
        return;
    }
    if (auto* amount = qobject_cast<AmountField*>(editor)) {
        amount->setStoredValue(index.data(Qt::EditRole));
        return;
    }
    if (auto* decimal = qobject_cast<DecimalField*>(editor)) {
        decimal->setStoredValue(index.data(Qt::EditRole));
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(index.data(Qt::DisplayRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

// Number fields must commit before anything is written, and the concrete field type decides which
// storedValue goes to the model. Line edits write their text, which setData then converts by
// column kind.
void RecordDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, list->currentData(), Qt::EditRole);
        return;
    }
    if (auto* field = qobject_cast<NumberField*>(editor)) {
        if (!field->commit()) return;  // refused: the cell keeps its value, the message was shown
        if (auto* amount = qobject_cast<AmountField*>(editor)) model->setData(index, amount->storedValue(), Qt::EditRole);
        else if (auto* decimal = qobject_cast<DecimalField*>(editor)) model->setData(index, decimal->storedValue(), Qt::EditRole);
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, line->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

// The row the cursor leaves is posted whenever the current row changes, with failures shown over
// the grid's window. A failed post does not move the cursor back; the row stays pending.
QTableView* recordGrid(QWidget* parent, RecordModel* model, Asker& asker) {
    auto* view = new QTableView(parent);
    view->setModel(model);
    view->setItemDelegate(new RecordDelegate(view, &asker));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->setVisible(false);
    view->horizontalHeader()->setStretchLastSection(true);
    // Any key press starts editing, so typing on a cell replaces its content.
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    // The asker is captured by reference, so it must outlive the view.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [model, &asker, view](const QModelIndex&, const QModelIndex& previous) {
                         if (previous.isValid()) model->postRow(previous.row(), asker, view->window());
                     });
    return view;
}

namespace {

// An event filter on the table view that turns Insert, or Down on the last row, into a call of
// append and consumes the key; other keys pass through. It is parented to the view, so it is
// deleted with it.
class InsertKeys : public QObject {
public:
    InsertKeys(QTableView* view, std::function<void()> append) : QObject(view), view_(view), append_(std::move(append)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int rows = view_->model()->rowCount();
        // In an empty grid, Down also appends, which gives the first row. With 5 rows, only row 4
        // as the current row counts as the last row.
        const bool onLastRow = rows == 0 || view_->currentIndex().row() == rows - 1;
        if (key == Qt::Key_Insert || (key == Qt::Key_Down && onLastRow)) {
            append_();
            return true;
        }
        return false;
    }

private:
    QTableView* view_;
    std::function<void()> append_;
};

}  // namespace

// The filter is owned by the view through its QObject parent.
void allowRowInsertion(QTableView* view, std::function<void()> append) {
    view->installEventFilter(new InsertKeys(view, std::move(append)));
}

}  // namespace bordro::app
