#include "app/records/recordwidgets.h"

#include "app/shell/asker.h"
#include "core/amount_format.h"
#include "data/dataerror.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QTableWidget>

namespace bordro::app {

QTableWidget* recordGrid(QWidget* parent, const QStringList& headers) {
    auto* table = new QTableWidget(0, int(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void setRecordCell(QTableWidget* table, int row, int column, const QString& text, const QVariant& value) {
    auto* item = new QTableWidgetItem(text);
    if (value.isValid()) item->setData(Qt::UserRole, value);
    table->setItem(row, column, item);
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
