// The collective payroll sheet TQRMAASBOR: A4 landscape, one four-line block per person in 19
// columns, the column totals and the three signature blocks after the last person.
#pragma once

#include "reports/report.h"
#include "reports/storedmonth.h"

namespace bordro::reports {

class CollectiveSheet : public Report {
public:
    explicit CollectiveSheet(const StoredMonth& month);

    PageSetup pageSetup() const override;
    QString title() const override { return QStringLiteral("MEMUR MAAŞ BORDROSU"); }
    Band pageHeader(int page) const override;
    qsizetype detailCount() const override { return qsizetype(month_.persons.size()); }
    Band detail(qsizetype index) const override;
    double detailHeight(qsizetype) const override;
    std::optional<Band> summary() const override;

    // The column totals over the printed persons, under the field names the columns print.
    const Row& totals() const { return totals_; }

private:
    const StoredMonth& month_;
    Row totals_;
};

}  // namespace bordro::reports
