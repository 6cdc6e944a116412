// The difference payroll sheets, A4 landscape, one two-line entry per person of the stored rows of
// the month:
//   - TQRFARKBOR ("MEMUR MAAŞ FARK BORDROSU"), the difference payroll (kind '2');
//   - TQRFARKBOR1 ("MEMUR MAAŞ FARK BORDROSU"), the inflation difference payroll (kind '8').
// The header names the unit, the month and the rate differences; every page ends with the column
// totals ("A L T      T O P L A M L A R") and the unit's three signatories.
//
// Every printed total equals the sum of the printed lines above it: a page's totals are carried
// forward, so the totals at the foot of a page are those of its own lines plus the line "NAKLİ
// YEKÜN" at its top (the foot of the page before); the foot of a unit's last page holds the unit's
// totals. A sheet of all units prints each unit on pages of its own under its own signatories, and
// then one line per unit with the units' totals and, under them, the grand total.
#pragma once

#include "payroll/difference.h"
#include "reports/report.h"
#include "reports/storedmonth.h"

#include <vector>

namespace bordro::reports {

// The rate differences the header prints: "Katsayı", "Tab.A.Kat.", "Yan Öd.Kat.".
struct RateDifferences {
    double KATSAYI = 0;
    double TAK = 0;
    double YOD = 0;
};
RateDifferences rateDifferencesOf(const payroll::DifferenceRates& rates);

// The rate differences of a stored month, read back for printing it later: the MEMKANOR row of
// the month's half-year less the row of the half-year before (across the year boundary) for the
// difference form, less the year's row '3' (the rates before the inflation raise) for the
// inflation form. A missing row counts as zeros. Throws DataError.
RateDifferences readRateDifferences(const data::Session& session, payroll::DifferenceForm form, int year, int month);

// The payroll kind the form's rows are stored under: '2' or '8'.
QChar storedKindOf(payroll::DifferenceForm form);

class DifferenceSheet : public Report {
public:
    // `month` holds the stored rows of the form's kind ('2' or '8'); it must outlive the sheet.
    DifferenceSheet(const StoredMonth& month, payroll::DifferenceForm form, RateDifferences rates);

    QString title() const override { return QStringLiteral("MEMUR MAAŞ FARK BORDROSU"); }
    PageSetup pageSetup() const override;

    Band pageHeader(int page) const override;
    Band pageFooter(int page, int pageCount) const override;
    qsizetype detailCount() const override { return qsizetype(lines_.size() + unitLines_.size()); }
    Band detail(qsizetype index) const override;
    double detailHeight(qsizetype index) const override;
    std::optional<Band> groupHeader(qsizetype index) const override;
    bool groupStartsPage() const override { return !month_.unit.has_value(); }

    // The column totals over every printed person, under the field names the columns print.
    const Row& totals() const { return totals_; }
    // The printed line of person `index` (in the order of the month's persons).
    const Row& line(qsizetype index) const { return lines_[std::size_t(index)]; }

    // The persons (indexes into the month's persons) whose stored gross, deductions or pay do not
    // equal the sum of the columns printed for them on their line. The engine's rows always add
    // up; a row that does not is still printed as stored.
    const std::vector<qsizetype>& unbalancedLines() const { return unbalanced_; }

private:
    struct Section {
        qsizetype first = 0, last = 0;  // detail indexes
        int BKOD = 0;                   // 0: the units' lines of a sheet of all units
        QString name;
        const Signatories* signatories = nullptr;
    };
    struct PageInfo {
        std::size_t section = 0;
        bool carried = false;   // a "NAKLİ YEKÜN" line at the top
        Row carry;              // the foot of the page before
        Row foot;               // carry + the lines of the page
        bool sectionEnds = false;
    };
    const Row& detailRow(qsizetype index) const;
    std::size_t sectionOf(qsizetype index) const;
    void findPages() const;
    Band totalsBlock(const Row& totals, const QString& caption) const;

    const StoredMonth& month_;
    payroll::DifferenceForm form_;
    RateDifferences rates_;
    std::shared_ptr<RowColumns> columns_;
    std::vector<Row> lines_;      // one per person
    std::vector<Row> unitLines_;  // one per unit, a sheet of all units with more than one unit
    std::vector<Section> sections_;
    std::vector<qsizetype> unbalanced_;
    Row totals_;
    mutable std::vector<PageInfo> pages_;
    mutable bool pagesKnown_ = false;
};

}  // namespace bordro::reports
