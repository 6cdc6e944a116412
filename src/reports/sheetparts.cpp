#include "reports/sheetparts.h"

#include <array>

namespace bordro::reports {

void addCarriedTotals(Band& band, const Band& carry, const Row& totals, double top) {
    band.row = &totals;
    for (Cell cell : carry.cells) {
        cell.box.translate(0, top);
        band.cells.push_back(cell);
    }
    for (const QLineF& l : carry.lines) band.lines.push_back(l.translated(0, top));
}

void addSignatures(Band& band, const Signatories& who, double top, double width) {
    const std::array<std::array<QString, 3>, 3> blocks = {{
        {QStringLiteral("Düzenleyen"), who.TAS, who.TUN},
        {QStringLiteral("Muhasebe Yetkilisi"), who.SAS, who.SUN},
        {QStringLiteral("Harcama Yetkilisi"), who.IAS, who.IUN},
    }};
    const double blockWidth = width / 3;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const double bx = double(b) * blockWidth;
        band.label(QRectF(bx, top + 2.5, blockWidth, 4), blocks[b][0], Qt::AlignCenter).bold = true;
        band.label(QRectF(bx, top + 7, blockWidth, 4), blocks[b][1], Qt::AlignCenter);
        band.label(QRectF(bx, top + 11, blockWidth, 4), blocks[b][2], Qt::AlignCenter);
    }
}

}  // namespace bordro::reports
