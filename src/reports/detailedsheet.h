// The detailed payroll sheet TQRMAASBOR1: A4 portrait, one half-page block per person listing
// every earning, deduction and tax figure; in mode 2 a grand-total band with the signatures
// after the last person.
#pragma once

#include "reports/report.h"
#include "reports/storedmonth.h"

namespace bordro::reports {

// Who prints the sheet, and so which rows and bands it has.
enum class DetailedMode {
    CallerRows = 1,  // the single-person payroll view: the caller's rows, no totals
    Month = 2,       // every person of the month, then the totals and signatures
    Archive = 3,     // the archive's listed rows (archiveDetailedMonth), no totals; each row
                     // prints its own month (MAASAYI) and the rates of its period (R_KATSAYI ..)
    OnePerson = 4,   // the month filtered to one person (a payslip of the sheet), no totals
};

class DetailedSheet : public Report {
public:
    // `person` (PKAYNO) is required by OnePerson and ignored otherwise.
    DetailedSheet(const StoredMonth& month, DetailedMode mode, std::optional<int> person = std::nullopt);

    PageSetup pageSetup() const override;
    QString title() const override;
    qsizetype detailCount() const override { return qsizetype(persons_.size()); }
    Band detail(qsizetype index) const override;
    double detailHeight(qsizetype) const override;
    std::optional<Band> summary() const override;
    int detailsPerPage() const override { return 2; }

    const Row& totals() const { return totals_; }

private:
    const StoredMonth& month_;
    DetailedMode mode_;
    std::vector<const Row*> persons_;
    Row totals_;
};

}  // namespace bordro::reports
