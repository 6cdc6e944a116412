/*
 * Edits a grid's code cells through a combo box whose item texts are the codes' texts and whose
 * item data are the codes, so the user picks a text and the model gets a code. setEditorData looks
 * up the cell's value first as a code, then as a text. codeOfText does the same two-way lookup for
 * text typed by hand, after trimming it.
 */
#include "app/shell/codedelegate.h"

#include <QComboBox>

namespace bordro::app {

CodeDelegate::CodeDelegate(data::CodeChoices codes, QObject* parent, bool withEmpty)
    : QStyledItemDelegate(parent), codes_(std::move(codes)), withEmpty_(withEmpty) {}

QWidget* CodeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* box = new QComboBox(parent);
    if (withEmpty_) box->addItem(QString(), QString());
    for (const data::CodeChoice& c : codes_) box->addItem(c.text, c.code);
    return box;
}

void CodeDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* box = qobject_cast<QComboBox*>(editor);
    if (!box) return;
    const QString cell = index.data(Qt::EditRole).toString();
    int at = box->findData(cell);
    if (at < 0) at = box->findText(cell);
    // A value found neither as a code nor as a text starts the box on its first item: the empty
    // choice when withEmpty_ is set, else the list's first code.
    box->setCurrentIndex(at >= 0 ? at : 0);
}

void CodeDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) model->setData(index, box->currentData().toString(), Qt::EditRole);
}

// The first entry whose text or code equals the trimmed input wins, so a text that matches another
// entry's code resolves by list order.
std::optional<QString> codeOfText(const data::CodeChoices& list, const QString& typed) {
    const QString t = typed.trimmed();
    for (const data::CodeChoice& c : list)
        if (c.text == t || c.code == t) return c.code;
    return std::nullopt;
}

}  // namespace bordro::app
