// The summary of the council, committee and deputy payrolls TQRICMAL1: one A4 portrait page with
// the month's stored rows of the special payrolls' units summed (every payroll kind of the unit, or
// of every such unit), titled by the unit's kind. Each column's lines add up to its total.
//
// What a row pays depends on its unit's kind MTUR: a council or committee member ('M', 'E') is paid
// a fee, printed whole as "Oturum Ücreti"; whoever stands in for the mayor ('V') is paid from the
// mayor's pay, printed whole as "Aylık Tutar"; a civil-servant deputy ('K') is paid the salary
// parts (and, when insured, the employer's premiums), and an 'O' unit the other earning KAZ1. The
// deductions are the taxes, the garnishment, the meal deduction KES1 and the personal debt KES2 of
// the fee payrolls and the deputy's premiums. A line the rows hold nothing of is left out, except
// the lines every such summary prints; whatever a stored row holds beyond its columns prints as
// "Diğer (kalemlere ayrılamayan)".
#pragma once

#include "reports/report.h"
#include "reports/storedmonth.h"
#include "reports/summaryreport.h"

#include <vector>

namespace bordro::reports {

class SpecialSummary : public Report {
public:
    // `month` as readSpecialMonth reads it; kept by reference.
    explicit SpecialSummary(const StoredMonth& month);

    PageSetup pageSetup() const override { return {QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)}; }
    QString title() const override;
    qsizetype detailCount() const override { return 0; }
    Band detail(qsizetype) const override { return {}; }
    std::optional<Band> summary() const override;

    // The title of a unit kind: 'K' "MEMUR VEKALET İCMALİ", 'V' "BAŞKAN VEKALET İCMALİ", 'O'
    // "OLAĞANÜSTÜ MECLİS OTURUM ÜCRET İCMALİ", 'M' "MECLİS ÜCRETİ İCMALİ", 'E' "ENCÜMEN ÜCRETİ
    // İCMALİ". For all units the title of their one kind, or "ÖZEL BORDROLAR İCMALİ" when the rows
    // are of several kinds.
    static QString titleOf(const QString& unitKind);

    // The sums: S_ + part (S_OTUR, S_AYTUT, S_EGOSTUT, S_OZHIZTAZ, S_EKTAZ, S_YANOD, S_KAZ1, S_MYOI,
    // S_GSSI, S_GFARK; S_GELVER, S_DAMVER, S_ICRA, S_KES1, S_KES2, S_KMYOI, S_KGSSI, S_MYOP, S_GSSP,
    // S_KFARK), GELTOP, KESTOP, MAAS, ACIKKES, NET (paid: MAAS − ACIKKES) and SAY (head count).
    const Row& totals() const { return totals_; }

    using Line = SummaryLine;
    // The lines of the two columns in print order; each column adds up to GELTOP / KESTOP.
    std::vector<Line> earningLines() const;
    std::vector<Line> deductionLines() const;

private:
    // The kind the lines and the title follow: the chosen unit's, or all rows' one kind, or empty.
    QString kind_;
    const StoredMonth& month_;
    Row totals_;
};

}  // namespace bordro::reports
