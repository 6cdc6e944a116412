// The collective payroll sheet TQRMAASBOR: A4 landscape, one four-line block per person in 19
// columns, the column totals and the three signature blocks after the last person. A sheet of all
// units prints each unit on pages of its own, closed by the unit's totals and its own signatories,
// and then the grand total.
#pragma once

#include "reports/report.h"
#include "reports/storedmonth.h"

#include <map>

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
    std::optional<Band> groupHeader(qsizetype index) const override;
    std::optional<Band> groupFooter(qsizetype index) const override;
    std::optional<Band> summary() const override;
    bool groupStartsPage() const override { return byUnit(); }

    // The column totals over the printed persons, under the field names the columns print.
    const Row& totals() const { return totals_; }
    // The totals of the unit whose persons end at `index` (a sheet of all units only).
    const Row* unitTotals(qsizetype lastIndex) const;

private:
    struct Unit {
        qsizetype first = 0, last = 0;
        int BKOD = 0;
        QString name;
        Row totals;
    };
    bool byUnit() const { return !month_.unit.has_value(); }
    // The totals line-up and, when `signatories` is given, the three signature blocks.
    Band totalsBand(const Row& totals, const QString& caption, const Signatories* signatories) const;
    QString unitOnPage(int page) const;

    const StoredMonth& month_;
    Row totals_;
    std::vector<Unit> units_;                 // in print order, a sheet of all units only
    std::map<qsizetype, std::size_t> unitByFirst_, unitByLast_;
    mutable std::vector<QString> pageUnits_;  // the unit printed on each page, found once
    mutable bool pageUnitsKnown_ = false;
};

}  // namespace bordro::reports
