#include "app/definitions/common.h"
#include "app/shell/asker.h"
#include "app/shell/numberfields.h"
#include "data/dataerror.h"

#include "data/ratefile.h"
#include "data/users.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace bordro::app::definitions {

QString numberText(const QVariant& value) {
    // Rates and points keep the decimals they were typed with (up to nine), without grouping.
    return rateText(value, 9);
}

QVariant numberValue(const QString& text) {
    if (text.trimmed().isEmpty()) return QVariant(QMetaType(QMetaType::Double));
    if (const auto reading = readDecimalText(text, 9)) return *reading.value;
    return QVariant(QMetaType(QMetaType::Double));
}

QLineEdit* numberEdit(QWidget* parent, const QString& column) {
    // A text that is not a number is refused when the field is left, so that what the window
    // reads back through numberValue is always the number shown.
    auto* edit = new DecimalField(parent, 9);
    edit->setBlankAllowed(true);
    edit->setStoredValue(QVariant(QMetaType(QMetaType::Double)));
    edit->setObjectName(column);
    edit->setMinimumWidth(90);
    edit->setMaximumWidth(160);
    return edit;
}

QPushButton* plainButton(QWidget* parent, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    return b;
}

void addTabPage(QTabWidget* tabs, const QString& title, QWidget* content, QWidget* top) {
    auto* page = new QWidget(tabs);
    auto* layout = new QVBoxLayout(page);
    if (top) layout->addWidget(top);
    layout->addWidget(content);
    tabs->addTab(page, title);
}

bool changeAllowed(const WindowContext& context) {
    QString flag = context.run.rightsFlagK;
    if (context.rightOf) {
        QString g;
        context.rightOf(QString::number(data::kDeductionRightCode), g, flag);
    }
    return flag != QLatin1String("H");
}

void reloadCodeLists(const WindowContext& context, QWidget* parent) {
    try {
        context.session->reloadCodeLists();
    } catch (const data::DataError& e) {
        context.asker->error(parent, e.message(), e.detail());
    }
}

}  // namespace bordro::app::definitions
