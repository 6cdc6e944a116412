// Pieces of the band-printed payroll sheets: the carried totals under the column headings, the three
// signature blocks of the foot, and the header's rate boxes and page number.
#pragma once

#include "reports/report.h"
#include "reports/storedmonth.h"

#include <QString>

#include <span>

namespace bordro::reports {

// Adds `carry`, the totals block of the page before ("NAKLİ YEKÜN"), to `band` at `top`; the
// band's fields then print `totals`.
void addCarriedTotals(Band& band, const Band& carry, const Row& totals, double top);

// Adds the three signature blocks of a sheet's foot across `width` from `top`: the caption
// ("Düzenleyen", "Muhasebe Yetkilisi", "Harcama Yetkilisi"), the signatory's name, the title.
void addSignatures(Band& band, const Signatories& who, double top, double width);

// One box of a sheet header's rates: the caption over the value.
struct RateBox {
    QString caption;
    QString value;
};

// Adds the rate boxes of a sheet header side by side from `left`, each `boxWidth` wide: the
// captions framed on the line at 8, the values framed under them at 12, both small and centred.
void addRateBoxes(Band& band, std::span<const RateBox> boxes, double left, double boxWidth);

// Adds "SAYFA NO :" and `page` at the right end of a header `width` wide, on the line at `top`.
void addPageNumber(Band& band, int page, double width, double top);

}  // namespace bordro::reports
