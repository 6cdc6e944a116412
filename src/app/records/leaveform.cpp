/*
 * Lays out a one-page leave request form: TQRIZIN supplies the page margins and a single detail
 * band 255 mm high. Short labels and the ruled request rows are added to the band as cells and
 * lines. The wrapping paragraphs are drawn by the band's paint callback, which places text in
 * millimetres scaled by the pixels-per-millimetre it receives. The notes and signature blocks are
 * measured from the bottom of the rows, so adding a row pushes them down.
 */
#include "app/records/leaveform.h"

#include <QFont>
#include <QPainter>

namespace bordro::app {
namespace {

using reports::Band;

// A paragraph that wraps within its box, drawn in the band's own coordinates (mm).
void paragraph(QPainter& p, double ppm, QRectF mm, const QString& text, double points, bool bold = false,
               Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop) {
    // The font is set on each call because each paragraph carries its own size and weight.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    p.setFont(font);
    // Converts millimetres to device units; at ppm 4, a box at x 70 mm and 60 mm wide becomes x
    // 280, width 240.
    const QRectF box(mm.x() * ppm, mm.y() * ppm, mm.width() * ppm, mm.height() * ppm);
    p.drawText(box, int(align) | Qt::TextWordWrap, text);
}

}  // namespace

reports::PageSetup TQRIZIN::pageSetup() const {
    reports::PageSetup setup;
    // QMarginsF takes left, top, right, bottom: 18 mm at the sides, 15 mm top and bottom.
    setup.marginsMm = QMarginsF(18, 15, 18, 15);
    return setup;
}

// Returns the same band for any index, built from data_.
Band TQRIZIN::detail(qsizetype) const {
    // The local copy is captured by value in the paint callback, so drawing does not reach back
    // into this object.
    const LeaveFormData d = data_;
    const QString today = d.today.toString(QStringLiteral("dd.MM.yyyy"));
    Band band;
    band.height = 255;
    // Content width in mm; the right-hand columns and signature blocks are measured from it.
    const double w = 174;
    band.label({0, 0, w, 7}, QStringLiteral("T.C"), Qt::AlignHCenter | Qt::AlignVCenter).bold = true;
    band.label({0, 7, w, 7}, d.KURUM, Qt::AlignHCenter | Qt::AlignVCenter).bold = true;
    reports::Cell& heading = band.label({0, 16, w, 9}, QStringLiteral("İZİN FORMU"), Qt::AlignHCenter | Qt::AlignVCenter);
    heading.bold = true;
    heading.points = 12;
    // Raises the three cells added so far to at least 10 points; the heading keeps its 12. Cells
    // added later keep their own sizes.
    for (reports::Cell& c : band.cells) c.points = std::max(c.points, 10.0);
    band.label({w - 40, 27, 40, 6}, today, Qt::AlignRight | Qt::AlignVCenter).points = 9;

    // The rows of the request, label and value.
    const std::vector<std::pair<QString, QString>> rows = {
        {QStringLiteral("Adı ve Soyadı"), d.ADSOY},
        {QStringLiteral("Görevi"), d.GOREV},
        {QStringLiteral("Sicil Numarası"), d.EMSNO},
        {QStringLiteral("İzin Kullanma Olur Tarih ve Sayısı"), d.OTAR + QStringLiteral(" / ") + d.OSAY},
        {QStringLiteral("İzin Sebebi"), d.SEBEP},
        {QStringLiteral("İzin Miktarı"), d.MIKTAR},
        {QStringLiteral("İzin başlama tarihi"), d.BASTAR},
        {QStringLiteral("İşe başlama Tarihi"), d.BITTAR},
        {QStringLiteral("İznin geçirileceği Adresler"), d.ADRES.simplified()},
        {QStringLiteral("Telefon Numarası"), d.TEL},
    };
    // Rows start at 60 mm, below the request paragraph drawn at 36–56 mm. Each row is 7 mm with a
    // rule under it and 1 mm gap, so ten rows end y at 140 and the notes start at 141.
    double y = 60;
    for (const auto& [label, value] : rows) {
        band.label({0, y, 70, 7}, label).points = 9;
        band.label({70, y, 4, 7}, QStringLiteral(":")).points = 9;
        band.label({75, y, w - 75, 7}, value).points = 9;
        band.line(0, y + 7, w, y + 7);
        y += 8;
    }
    const double notesTop = y + 1;
    const QString request = QStringLiteral(
        "657 Sayılı Devlet Memurları Kanunu hükümleri uyarınca aşağıda belirtilen süre içerisinde izin "
        "verilmesini müsaadelerinize arz ederim.");
    const QString addressNote = QStringLiteral(
        "* İzinde bulunduğu süre içerisinde kendisine ulaşılabilecek adres ve telefon numarası yazılacaktır.");
    const QString applicant = d.BASTAR + QStringLiteral(" tarihinden başlamak üzere");
    const QString opinion =
        QStringLiteral("Adı geçenin söz konusu izni kullanması hususunu uygun görüşle arz ederim.");
    // Runs at paint time with the band's ppm. Signature blocks sit in the right 60 or 70 mm, and
    // the final approval block is centred across the full width.
    band.paint = [=](QPainter& p, double ppm) {
        paragraph(p, ppm, {0, 36, w, 20}, request, 10);
        paragraph(p, ppm, {0, notesTop, w, 8}, addressNote, 8);
        paragraph(p, ppm, {0, notesTop + 9, w, 14}, d.NOT, 9);
        paragraph(p, ppm, {0, notesTop + 24, w - 60, 8}, applicant, 9);
        paragraph(p, ppm, {w - 60, notesTop + 24, 60, 6}, today, 9, false, Qt::AlignHCenter | Qt::AlignTop);
        paragraph(p, ppm, {w - 60, notesTop + 30, 60, 6}, d.ADSOY, 9, true, Qt::AlignHCenter | Qt::AlignTop);
        paragraph(p, ppm, {0, notesTop + 42, w, 8}, QStringLiteral("İZİN DURUMU"), 11, true,
                  Qt::AlignHCenter | Qt::AlignTop);
        paragraph(p, ppm, {0, notesTop + 52, w, 8}, opinion, 9);
        paragraph(p, ppm, {w - 70, notesTop + 60, 70, 6}, today, 9, false, Qt::AlignHCenter | Qt::AlignTop);
        paragraph(p, ppm, {w - 70, notesTop + 66, 70, 6}, d.YET1, 9, true, Qt::AlignHCenter | Qt::AlignTop);
        paragraph(p, ppm, {w - 70, notesTop + 72, 70, 6}, d.UNV1, 9, false, Qt::AlignHCenter | Qt::AlignTop);
        paragraph(p, ppm, {w - 70, notesTop + 78, 70, 6}, QStringLiteral("Birim Müdürü"), 9, false,
                  Qt::AlignHCenter | Qt::AlignTop);
        paragraph(p, ppm, {0, notesTop + 92, w, 8}, QStringLiteral("OLUR"), 11, true, Qt::AlignHCenter | Qt::AlignTop);
        paragraph(p, ppm, {0, notesTop + 100, w, 6}, today, 9, false, Qt::AlignHCenter | Qt::AlignTop);
        paragraph(p, ppm, {0, notesTop + 106, w, 6}, d.YET, 9, true, Qt::AlignHCenter | Qt::AlignTop);
        paragraph(p, ppm, {0, notesTop + 112, w, 6}, d.UNV, 9, false, Qt::AlignHCenter | Qt::AlignTop);
    };
    return band;
}

}  // namespace bordro::app
