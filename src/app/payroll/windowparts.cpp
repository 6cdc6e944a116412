/*
 * Helpers shared by the payroll grid windows: a guard that refuses to store a month earlier than
 * the last stored one, month names, button lookup by caption, closing a window in or out of the
 * workspace, and column fitting against a totals row. fitColumnsWhenShown fits only a visible
 * window and reports whether it did.
 */
#include "app/payroll/windowparts.h"

#include "app/payroll/frozengrid.h"
#include "app/shell/asker.h"
#include "data/dataerror.h"
#include "data/payrollstore.h"
#include "core/period.h"

#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

#include <string>

namespace bordro::app {

bool storeMonthAllowed(Asker& asker, QWidget* window, int month,
                       const std::function<std::optional<int>()>& lastStored) {
    try {
        const std::optional<int> last = lastStored();
        // If the last stored month is 5, month 4 is refused while 5 and 6 pass. When nothing is
        // stored, any month passes.
        if (last && month < *last) {
            asker.inform(window, data::kEarlierMonthMessage);
            return false;
        }
    } catch (const data::DataError& e) {
        // A failed read also refuses the store, after showing the error.
        asker.error(window, e.message(), e.detail());
        return false;
    }
    return true;
}

QString monthNameOf(int month) { return QString::fromUtf8(std::string(monthName(month))); }

QString withoutMnemonic(QString caption) { return caption.remove(QLatin1Char('&')); }

QPushButton* captionedButton(const QWidget& window, const QString& caption) {
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (withoutMnemonic(b->text()) == caption) return b;
    return nullptr;
}

void closeChildWindow(QWidget& window) {
    // Closing the enclosing sub-window removes its frame from the workspace as well. A window
    // outside the workspace closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window.parentWidget())) sub->close();
    else window.close();
}

void fitColumnsToTotals(QTableView& grid, const TotalsRow& totals, const QStringList& texts) {
    grid.resizeColumnsToContents();
    const QFontMetrics metrics(totals.table()->font());
    // Padding is twice the style's focus-frame margin plus 8 pixels on top of the text width.
    const int padding = 2 * grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 8;
    for (int c = 0; c < texts.size(); ++c) {
        const int wanted = metrics.horizontalAdvance(texts[c]) + padding;
        // Columns are only widened. A column already wider than its total text keeps its width.
        if (grid.columnWidth(c) < wanted) grid.setColumnWidth(c, wanted);
    }
}

bool fitColumnsWhenShown(const QWidget& window, QTableView& grid, const TotalsRow& totals, const QStringList& texts) {
    if (!window.isVisible()) return false;
    fitColumnsToTotals(grid, totals, texts);
    return true;
}

}  // namespace bordro::app
