// The payslips TQRMFIS ("MEMUR MAAŞ FİŞİ"): A4 landscape, one three-line slip per person with the
// month's header, the earnings on the left, the gross in the middle and the deductions and the
// net on the right.
#pragma once

#include "reports/report.h"
#include "reports/storedmonth.h"

namespace bordro::reports {

class Payslips : public Report {
public:
    explicit Payslips(const StoredMonth& month) : month_(month) {}

    PageSetup pageSetup() const override { return {QPageLayout::Landscape, QMarginsF(5, 5, 5, 5)}; }
    QString title() const override { return QStringLiteral("MEMUR MAAŞ FİŞİ"); }
    qsizetype detailCount() const override { return qsizetype(month_.persons.size()); }
    Band detail(qsizetype index) const override;
    double detailHeight(qsizetype) const override;

private:
    const StoredMonth& month_;
};

}  // namespace bordro::reports
