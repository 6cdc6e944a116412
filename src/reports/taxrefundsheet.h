// The tax-refund sheet TQRASGIND ("ASGARİ GEÇİM İNDİRİMİNE AİT BORDRO"), the statutory annex of the
// minimum living allowance, A4 landscape: one line per listed person (data::loadTaxRefundList) with
// the allowance rate, the yearly base, the monthly allowance and the allowance paid in each month
// from January up to the chosen one (the later months stay empty).
//
// Every page ends with " T O P L A M L A R": the running sums of the lines printed up to the end of
// that page (not reset per page), so the last page's totals are those of the whole list and no
// carried line is needed; then the five fixed notes of the form.
#pragma once

#include "data/taxrefund.h"
#include "reports/report.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace bordro::reports {

class TaxRefundSheet : public Report {
public:
    // Copies what it prints from `list`.
    explicit TaxRefundSheet(const data::TaxRefundList& list);

    QString title() const override { return QStringLiteral("ASGARİ GEÇİM İNDİRİMİNE AİT BORDRO"); }
    PageSetup pageSetup() const override;

    Band pageHeader(int page) const override;
    Band pageFooter(int page, int pageCount) const override;
    qsizetype detailCount() const override { return qsizetype(lines_.size()); }
    Band detail(qsizetype index) const override;
    double detailHeight(qsizetype index) const override;

    // The printed line of person `index`: "#", ADSOY, ORAN, ASGMAT, ASGTUT, AY1..AY12.
    const Row& line(qsizetype index) const { return lines_[std::size_t(index)]; }
    // The sums over every line (the last page's totals).
    const Row& totals() const { return totals_; }

    // The five fixed notes printed under the totals, in order.
    static const QStringList& notes();

private:
    void findPages() const;

    int year_ = 0;
    int month_ = 0;
    QString yearlyMinimumWage_;
    std::shared_ptr<RowColumns> columns_;
    std::vector<Row> lines_;
    Row totals_;
    mutable std::vector<Row> pageTotals_;  // the running sums at the end of each page
    mutable bool pagesKnown_ = false;
};

}  // namespace bordro::reports
