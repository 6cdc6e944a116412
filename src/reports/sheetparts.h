// Pieces of the band-printed payroll sheets that print a page's totals at its foot and carry them to
// the next page: the carried totals under the column headings and the three signature blocks.
#pragma once

#include "reports/report.h"
#include "reports/storedmonth.h"

namespace bordro::reports {

// Adds `carry`, the totals block of the page before ("NAKLİ YEKÜN"), to `band` at `top`; the
// band's fields then print `totals`.
void addCarriedTotals(Band& band, const Band& carry, const Row& totals, double top);

// Adds the three signature blocks of a sheet's foot across `width` from `top`: the caption
// ("Düzenleyen", "Muhasebe Yetkilisi", "Harcama Yetkilisi"), the signatory's name, the title.
void addSignatures(Band& band, const Signatories& who, double top, double width);

}  // namespace bordro::reports
