// The summary payroll TQRICMAL ("MEMUR MAAŞ İCMALİ"): one A4 portrait page with the month's
// earnings and deductions summed over the stored rows, the period's rates and the head count.
// Each column's lines add up to its total; the minimum living allowance (the late-payment interest
// of an inflation-difference payroll) and the pay withheld from suspended staff print after the
// totals, outside them, and the net follows from them. The same report sums the monthly payroll
// (kind '1'), the difference payroll ('2') and the inflation-difference payroll ('8'); for the two
// latter the title is followed by the payroll's name.
#pragma once

#include "reports/report.h"
#include "reports/storedmonth.h"

namespace bordro::reports {

// The head of both summaries: the title, beside it `kind` (may be empty), "KURUMU" (the unit, or
// the institution for all units), "AİT OLDUĞU AY" and the period's rates. Returns where the
// columns start (mm from the band's top).
double summaryHeader(Band& band, const StoredMonth& month, const QString& title, const QString& kind, double width);

// One line of a summary's column: the caption and the field of the totals it prints.
struct SummaryLine {
    QString caption;
    QString field;
};

// How a summary lays out its two columns: the line pitch and type size, and the caption's share of
// a column's width (the amount takes the rest).
struct SummaryLayout {
    double pitch = 4.2;
    double points = 8;
    double captionShare = 0.66;
};

// Draws a caption and its amount in the column starting at `x` (0 or the middle + 2 mm); a column
// ends short of the middle so that the left amounts stay apart from the right captions.
void summaryLine(Band& band, const SummaryLayout& layout, double width, double x, double y, const QString& caption,
                 const QString& field, bool bold = false);

// Draws the two columns from `y` on: "K A Z A N Ç L A R" and "K E S İ N T İ L E R" with their lines,
// "KAZANÇLAR TOPLAMI" (GELTOP) and "KESİNTİLER TOPLAMI" (KESTOP) under the longer one, and
// "Personel Sayısı" (SAY) under the earnings' total. Returns the y of the head count's line, where
// the lines beside the totals go in the right column.
double summaryColumns(Band& band, const SummaryLayout& layout, double width, double y,
                      const std::vector<SummaryLine>& earnings, const std::vector<SummaryLine>& deductions);

class SummaryReport : public Report {
public:
    explicit SummaryReport(const StoredMonth& month);

    PageSetup pageSetup() const override { return {QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)}; }
    QString title() const override { return QStringLiteral("MEMUR MAAŞ İCMALİ"); }
    qsizetype detailCount() const override { return 0; }
    Band detail(qsizetype) const override { return {}; }
    std::optional<Band> summary() const override;

    // The sums under the stored columns' names, the parts' names (G_..., K_...), and NET (paid)
    // and SAY (head count).
    const Row& totals() const { return totals_; }

    // The lines of the two columns, in print order: the caption and the field of totals().
    using Line = SummaryLine;
    std::vector<Line> earningLines() const;
    std::vector<Line> deductionLines() const;
    // What is paid besides the gross less the deductions, and what is withheld, in print order
    // after the totals: "Asgari Geçim İndirimi" (O_VIADE; not for an inflation-difference payroll
    // unless stored), "Gecikme Faizi" (O_FAIZ; inflation difference), "Açığa Alınan Personel
    // Emaneti" (ACIKKES). NET = GELTOP − KESTOP + the paid ones − the withheld one.
    std::vector<Line> besidesLines() const;
    // "FARK BORDROSU" ('2'), "ENFLASYON FARKI BORDROSU" ('8'), else empty.
    QString kindTitle() const;

private:
    bool paysInterest() const;
    bool paysAllowance() const;

    const StoredMonth& month_;
    Row totals_;
};

}  // namespace bordro::reports
