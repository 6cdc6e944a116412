#include "app/records/recordwidgets.h"

#include "app/shell/asker.h"
#include "data/dataerror.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QTableView>

#include <algorithm>

namespace bordro::app {

QTableView* recordView(QWidget* parent, QAbstractItemModel* model) {
    auto* view = new QTableView(parent);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setVisible(false);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

int currentRow(const QTableView* view) {
    const QModelIndex current = view && view->selectionModel() ? view->selectionModel()->currentIndex() : QModelIndex();
    return current.isValid() ? current.row() : -1;
}

void selectRow(QTableView* view, int row, int column) {
    QAbstractItemModel* model = view->model();
    if (!model || row < 0 || row >= model->rowCount()) return;
    const QModelIndex at = model->index(row, std::clamp(column, 0, std::max(0, model->columnCount() - 1)));
    view->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

std::optional<QString> codeOfText(const data::CodeChoices& list, const QString& typed) {
    const QString t = typed.trimmed();
    for (const data::CodeChoice& c : list)
        if (c.text == t || c.code == t) return c.code;
    return std::nullopt;
}

QWidget* CodeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* combo = new QComboBox(parent);
    for (const data::CodeChoice& c : choices_) combo->addItem(c.text, c.code);
    return combo;
}

void CodeDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo) return;
    const int at = combo->findText(index.data(Qt::EditRole).toString());
    combo->setCurrentIndex(at >= 0 ? at : 0);
}

void CodeDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) model->setData(index, combo->currentText(), Qt::EditRole);
}

std::optional<QDate> parseTypedDate(const QString& text, bool& ok) {
    ok = true;
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})[./](\\d{1,2})[./](\\d{4})$"));
    const QRegularExpressionMatch m = form.match(t);
    if (m.hasMatch()) {
        const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        if (d.isValid()) return d;
    }
    ok = false;
    return std::nullopt;
}

QString dateText(const QDate& date) { return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

QString invalidDateMessage(const QString& field, const QString& typed) {
    return QStringLiteral("DİKKAT! %1 geçerli bir tarih değil: \"%2\". Tarihi gg.aa.yyyy biçiminde giriniz.")
        .arg(field, typed.trimmed());
}

std::optional<Currency> parseTypedAmount(const QString& text) {
    const auto reading = readAmountText(text);
    return reading ? reading.value : std::nullopt;
}

void showDataError(Asker& asker, QWidget* parent, const data::DataError& error) {
    asker.error(parent, error.message(), error.detail());
}

}  // namespace bordro::app
