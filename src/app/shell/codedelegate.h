// The editor of a grid's code columns (units, states, marital states, ...): a choice list of the
// codes' texts in the cell. The model is handed the chosen code; it shows the code's text.
#pragma once

#include <QStyledItemDelegate>

// The toolkit's code generator cannot read the standard headers these pull in, nor needs them.
#ifndef Q_MOC_RUN
#include "data/codelists.h"

#include <optional>
#endif

namespace bordro::app {

class CodeDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    // `withEmpty`: the list starts with an empty choice, which hands the model an empty code.
    CodeDelegate(data::CodeChoices codes, QObject* parent, bool withEmpty = false);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Starts on the cell's code (Qt::EditRole holding a code) or on its text (holding the text).
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    data::CodeChoices codes_;
    bool withEmpty_ = false;
};

// The code of a code list's text or code as typed; nothing when the list holds neither.
std::optional<QString> codeOfText(const data::CodeChoices& list, const QString& typed);

}  // namespace bordro::app
