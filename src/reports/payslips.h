// The payslips TQRMFIS ("MEMUR MAAŞ FİŞİ"): A4 portrait, one slip per person, two a page, meant
// to be read by the person who receives it: the month and the person, the figures the pay is
// computed from, every earning and deduction of the month on a labelled line of its own, and the
// totals down to the net paid.
#pragma once

#include "reports/report.h"
#include "reports/storedmonth.h"

namespace bordro::reports {

class Payslips : public Report {
public:
    explicit Payslips(const StoredMonth& month) : month_(month) {}

    PageSetup pageSetup() const override { return {QPageLayout::Portrait, QMarginsF(10, 8, 10, 8)}; }
    QString title() const override { return QStringLiteral("MEMUR MAAŞ FİŞİ"); }
    qsizetype detailCount() const override { return qsizetype(month_.persons.size()); }
    Band detail(qsizetype index) const override;
    double detailHeight(qsizetype index) const override;

    // A line of a slip: its caption and the person's field it prints.
    struct Line {
        QString caption;
        QString field;
    };
    // The person's earnings and deductions lines: the lines with an amount, and always the two
    // taxes. They add up to the gross and the deductions total.
    std::vector<Line> earningLines(const Row& person) const;
    std::vector<Line> deductionLines(const Row& person) const;

private:
    const StoredMonth& month_;
};

}  // namespace bordro::reports
