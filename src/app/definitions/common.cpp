#include "app/definitions/common.h"

#include "data/ratefile.h"
#include "data/users.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace bordro::app::definitions {

QString numberText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    QLocale turkish(QLocale::Turkish);
    turkish.setNumberOptions(QLocale::OmitGroupSeparator);
    return turkish.toString(value.toDouble(), 'g', 15);
}

QVariant numberValue(const QString& text) {
    if (text.trimmed().isEmpty()) return QVariant(QMetaType(QMetaType::Double));
    if (const std::optional<double> v = data::parseRateNumber(text)) return *v;
    return QVariant(QMetaType(QMetaType::Double));
}

QLineEdit* numberEdit(QWidget* parent, const QString& column) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(column);
    edit->setAlignment(Qt::AlignRight);
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[+-]?[0-9]{0,15}([.,][0-9]{0,15})?$")), edit));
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

}  // namespace bordro::app::definitions
