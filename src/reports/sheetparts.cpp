/*
 * Adds recurring pieces to the bands of the payroll sheets, each placing its cells and lines in
 * millimetres within the band it is given.
 */
#include "reports/sheetparts.h"

#include <array>

namespace bordro::reports {

void addCarriedTotals(Band& band, const Band& carry, const Row& totals, double top) {
    // Setting band.row makes every field cell of the band, old or copied, print totals; only its
    // address is kept, so totals must outlive the band.
    band.row = &totals;
    // Cells are copied by value, so shifting them leaves carry unchanged.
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
    // Three equal blocks: a width of 282 mm puts them at 0, 94 and 188 mm.
    const double blockWidth = width / 3;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const double bx = double(b) * blockWidth;
        band.label(QRectF(bx, top + 2.5, blockWidth, 4), blocks[b][0], Qt::AlignCenter).bold = true;
        band.label(QRectF(bx, top + 7, blockWidth, 4), blocks[b][1], Qt::AlignCenter);
        band.label(QRectF(bx, top + 11, blockWidth, 4), blocks[b][2], Qt::AlignCenter);
    }
}

void addRateBoxes(Band& band, std::span<const RateBox> boxes, double left, double boxWidth) {
    double x = left;
    for (const RateBox& box : boxes) {
        Cell& caption = band.label(QRectF(x, 8, boxWidth, 4), box.caption, Qt::AlignCenter);
        caption.points = 6;
        caption.frame = true;
        Cell& value = band.label(QRectF(x, 12, boxWidth, 4), box.value, Qt::AlignCenter);
        value.points = 6;
        value.frame = true;
        x += boxWidth;
    }
}

void addPageNumber(Band& band, int page, double width, double top) {
    // The caption's box ends 13 mm from the right edge and the number's box at the edge: with
    // width 282 they span 247–269 and 270–282 mm.
    band.label(QRectF(width - 35, top, 22, 4), QStringLiteral("SAYFA NO :"), Qt::AlignRight | Qt::AlignVCenter);
    band.label(QRectF(width - 12, top, 12, 4), QString::number(page), Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace bordro::reports
