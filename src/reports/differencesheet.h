// The difference payroll sheets, A4 landscape, one line per person of the stored rows of the month:
//   - TQRFARKBOR ("MEMUR MAAŞ FARK BORDROSU"), the difference payroll (kind '2');
//   - TQRFARKBOR1 ("MEMUR MAAŞ FARK BORDROSU"), the inflation difference payroll (kind '8').
// The header names the unit, the month and the rate differences; every page ends with the run's
// column totals ("A L T      T O P L A M L A R") and the unit's three signatories. Every printed
// total equals the sum of the printed lines above it.
#pragma once

#include "payroll/difference.h"
#include "reports/report.h"
#include "reports/storedmonth.h"

namespace bordro::reports {

// The rate differences the header prints: "Katsayı", "Tab.A.Kat.", "Yan Öd.Kat.".
struct RateDifferences {
    double KATSAYI = 0;
    double TAK = 0;
    double YOD = 0;
};
RateDifferences rateDifferencesOf(const payroll::DifferenceRates& rates);

class DifferenceSheet : public Report {
public:
    // `month` holds the stored rows of the form's kind ('2' or '8'); it must outlive the sheet.
    DifferenceSheet(const StoredMonth& month, payroll::DifferenceForm form, RateDifferences rates);

    QString title() const override { return QStringLiteral("MEMUR MAAŞ FARK BORDROSU"); }
    PageSetup pageSetup() const override;

    // The column totals over every printed person, under the field names the columns print.
    const Row& totals() const { return totals_; }

    // (the Report overrides the layout needs)

private:
    const StoredMonth& month_;
    payroll::DifferenceForm form_;
    RateDifferences rates_;
    Row totals_;
};

}  // namespace bordro::reports
