/*
 * Small helpers shared by the record windows: a single-row, non-editing table view, reading and
 * showing typed dates and amounts, and handing a database error to the Asker. A date shown by
 * dateText matches the form parseTypedDate reads, so a stored date shown in a grid reads back as
 * the same date when saved.
 */
#include "app/records/recordwidgets.h"

#include "app/shell/asker.h"
#include "data/dataerror.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>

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

std::optional<QDate> parseTypedDate(const QString& text, bool& ok) {
    // ok starts true, so an empty text gives no date and no error; only a text that fails the form
    // or names a day that does not exist sets it false.
    ok = true;
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // Day and month of one or two digits and a four-digit year, separated by dots or slashes;
    // "5/3/2024" reads as 5 March 2024.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})[./](\\d{1,2})[./](\\d{4})$"));
    const QRegularExpressionMatch m = form.match(t);
    if (m.hasMatch()) {
        // QDate takes year, month, day, so the captures are passed in reverse; 31.02.2024 builds
        // an invalid date and falls through to ok = false.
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
    // Only the value of a successful reading is kept; a failed reading gives nothing.
    return reading ? reading.value : std::nullopt;
}

void showDataError(Asker& asker, QWidget* parent, const data::DataError& error) {
    asker.error(parent, error.message(), error.detail());
}

}  // namespace bordro::app
