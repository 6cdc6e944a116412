// The sheets of the council, committee and deputy payrolls, A4 landscape:
//   - TQREKBOR, the fee payrolls of a council ('M'), committee ('E'), second council ('O') or
//     mayor's deputy ('V') unit: one line per person of the stored rows of the unit's month, titled
//     and headed by the unit's kind;
//   - TQRMVEKBOR ("Memur Vekalet Ücreti"), the civil-servant deputy payroll of a 'K' unit: the same
//     columns and the deputy's salary parts, bases and insurance shares, two lines per person;
//   - TQRVEKBOR ("VEKALET  BORDROSU"), one deputy's salary for a number of days as the single-person
//     payroll window computed it (nothing stored).
// The header names the unit ("BİRİMİ"), the month ("AİT OLDUĞU AY", "15 MART 2024") and the page;
// every page ends with the column totals ("A L T      T O P L A M L A R") and the unit's three
// signatories. A page's totals are carried to the top of the next page ("NAKLİ YEKÜN"), so that the
// totals at the foot of every page equal the sum of the lines printed above them and the foot of
// the last page holds the unit's totals. A month without rows prints one page with zero totals.
#pragma once

#include "payroll/special.h"
#include "reports/report.h"
#include "reports/storedmonth.h"

#include <memory>
#include <optional>
#include <vector>

namespace bordro::reports {

// What a special sheet prints for a unit kind (MTUR 'M', 'E', 'O', 'V', 'K').
struct SpecialSheetTitles {
    QString title;   // "Meclis Oturum Ücretleri Bordrosu", ...
    QString count;   // the count column: "Ay", "Toplantı Sayısı", "Oturum Sayısı", "Gün Sayısı"
    QString fee;     // the fee column: "Ücreti", "Oturum Ücreti", "Günlük Ücret"
};
// Nothing for a kind that is not a special unit's.
std::optional<SpecialSheetTitles> specialSheetTitles(const QString& unitKind);

// One column of a sheet, first line then second: heading and the field the person's line prints.
struct SheetColumnLine {
    QString heading;
    QString field;   // empty: nothing printed on this line
    Format format = Format::Text;
    bool totalled = false;  // summed at the foot of the page
};
struct SheetColumn {
    double width = 0;  // mm
    SheetColumnLine first, second;
};

// The banded sheet of lines with carried page totals that the three sheets share.
class CarriedTotalsSheet : public Report {
public:
    PageSetup pageSetup() const override;
    Band pageHeader(int page) const override;
    Band pageFooter(int page, int pageCount) const override;
    qsizetype detailCount() const override { return qsizetype(lines_.size()); }
    Band detail(qsizetype index) const override;
    double detailHeight(qsizetype) const override { return blockHeight(); }

    // The column totals over every printed line, under the fields the columns print.
    const Row& totals() const { return totals_; }
    // The printed line `index`.
    const Row& line(qsizetype index) const { return lines_[std::size_t(index)]; }
    const std::vector<SheetColumn>& columns() const { return columns_; }

protected:
    // `lines` hold the fields the columns name; the totals are summed here.
    void setUp(std::vector<SheetColumn> columns, std::vector<Row> lines, std::shared_ptr<RowColumns> names,
               QString title, QString unitName, QString period, Signatories signatories);

private:
    struct PageInfo {
        bool carried = false;  // a "NAKLİ YEKÜN" line at the top
        Row carry;             // the foot of the page before
        Row foot;              // carry + the lines of the page
    };
    bool twoLines() const;
    double blockHeight() const;
    double headerHeight() const;
    double columnsWidth() const;
    QStringList totalledFields() const;
    void findPages() const;
    Band totalsBlock(const Row& totals, const QString& caption) const;

    std::vector<SheetColumn> columns_;
    std::shared_ptr<RowColumns> names_;
    std::vector<Row> lines_;
    Row totals_;
    QString title_, unitName_, period_;
    Signatories signatories_;
    mutable std::vector<PageInfo> pages_;
    mutable bool pagesKnown_ = false;
};

// TQREKBOR or TQRMVEKBOR by the unit's kind, over the stored rows of one special unit's month
// (readSpecialMonth with the unit): the rows of the unit's payroll kind ('M' '5', 'E' '4', 'O' '6',
// 'V' and 'K' '7'), in the month's order (PKOD).
class SpecialSheet : public CarriedTotalsSheet {
public:
    // Throws ReportError when the month is not of one special unit.
    explicit SpecialSheet(const StoredMonth& month);

    QString title() const override { return titles_.title; }
    bool deputyForm() const { return deputy_; }  // TQRMVEKBOR

    // The lines (indexes) whose stored gross, deductions or net are not the sums of the columns
    // printed for them. A row the payroll stored always adds up; one that does not is printed as
    // stored.
    const std::vector<qsizetype>& unbalancedLines() const { return unbalanced_; }

    // The columns of TQREKBOR (fee sheet) or TQRMVEKBOR (deputy sheet) with the kind's count and
    // fee headings.
    static std::vector<SheetColumn> feeColumns(const SpecialSheetTitles& titles);
    static std::vector<SheetColumn> deputyColumns(const SpecialSheetTitles& titles);

private:
    SpecialSheetTitles titles_;
    bool deputy_ = false;
    std::vector<qsizetype> unbalanced_;
};

// One deputy's salary for a number of days, as TQRVEKBOR prints it.
struct DeputySalarySlip {
    QString unitName;    // the deputy unit's name
    QString period;      // "15 MART 2024"
    QString ADSOY;       // the deputy's name
    int days = 0;
    payroll::SpecialResult result;
    Signatories signatories;
};

// TQRVEKBOR ("VEKALET  BORDROSU"): one line with the days, the five salary parts, the employer's
// insurance shares (kind '5'), the gross, the taxes, the insurance premiums deducted, the
// deductions and the net; the totals and the signatories under it. The insurance columns are
// printed so that the gross and the deductions of the line are the sums of what it prints.
class DeputySalarySheet : public CarriedTotalsSheet {
public:
    explicit DeputySalarySheet(const DeputySalarySlip& slip);
    QString title() const override { return QStringLiteral("VEKALET  BORDROSU"); }
    static std::vector<SheetColumn> slipColumns();
};

}  // namespace bordro::reports
