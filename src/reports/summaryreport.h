// The summary payroll TQRICMAL ("MEMUR MAAŞ İCMALİ"): one A4 portrait page with the month's
// earnings and deductions summed over the stored rows, the period's rates and the head count.
// Each column's lines add up to its total; the minimum living allowance and the pay withheld from
// suspended staff print after the totals, outside them, and the net follows from the four.
#pragma once

#include "reports/report.h"
#include "reports/storedmonth.h"

namespace bordro::reports {

class SummaryReport : public Report {
public:
    explicit SummaryReport(const StoredMonth& month);

    PageSetup pageSetup() const override { return {QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)}; }
    QString title() const override { return QStringLiteral("MEMUR MAAŞ İCMALİ"); }
    qsizetype detailCount() const override { return 0; }
    Band detail(qsizetype) const override { return {}; }
    std::optional<Band> summary() const override;

    // The sums under the stored columns' names, the parts' names (G_..., K_...), and NET (paid)
    // and SAY (head count).
    const Row& totals() const { return totals_; }

    // The lines of the two columns, in print order: the caption and the field of totals().
    struct Line {
        QString caption;
        QString field;
    };
    std::vector<Line> earningLines() const;
    std::vector<Line> deductionLines() const;

private:
    const StoredMonth& month_;
    Row totals_;
};

}  // namespace bordro::reports
