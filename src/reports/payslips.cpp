/*
 * Builds each person's slip as one band of millimetre cells. The band holds a header with the
 * period, owner and person, then a three-column grid of the figures the pay is computed from.
 * Below that come the earnings on the left half and the deductions on the right, taken from
 * earningLines and deductionLines, and the totals under them. detailHeight works from the same two
 * lists, so the height the page layout reserves is the band's own height. Amount cells hold only a
 * field name and are formatted at paint time, and kWidth matches the 190 mm printable width of
 * portrait A4 with 10 mm side margins.
 */
#include "reports/payslips.h"

#include <algorithm>
#include <array>

namespace bordro::reports {
namespace {

constexpr double kWidth = 190;      // printable width
constexpr double kHalf = kWidth / 2;
constexpr double kPitch = 4.4;      // mm per line
constexpr double kPoints = 9;       // lines and their amounts
constexpr double kInfoPoints = 8;   // the figures the pay is computed from
constexpr double kInfoTop = 19;
// Sixteen info figures at three a row need six rows, since the last index 15 is in row 15 / 3 = 5.
constexpr int kInfoRows = 6;
// 19 + 6 × 4.4 + 7 = 52.4 mm: the info grid ends at 45.4, the column headings run from 46.4 to
// 51.4, and the first line sits a millimetre below them.
constexpr double kListTop = kInfoTop + kInfoRows * kPitch + 7;  // below the two headings
// The space under the lists: half a millimetre either side of the rule, the totals row, the
// allowance, the withheld-pay slot, NET and the cut line, giving 4 × 4.4 + 6 = 23.6 mm.
constexpr double kTotalsHeight = 4 * kPitch + 6;

}  // namespace

// Lists the fixed gross parts in grossParts() order, then the ten numbered extra earnings G_KAZ1
// to G_KAZ10 with captions from earningCaption, then the G_FARK remainder. Each line appears only
// when the person's amount is non-zero, so a person with none gets an empty list.
std::vector<Payslips::Line> Payslips::earningLines(const Row& p) const {
    std::vector<Line> lines;
    for (const PartLine& part : grossParts()) {
        const QString field = QStringLiteral("G_") + QLatin1String(part.field);
        if (!p.amount(field).isZero()) lines.push_back({QString::fromUtf8(part.caption), field});
    }
    for (int n = 1; n <= 10; ++n) {
        const QString field = QStringLiteral("G_KAZ%1").arg(n);
        if (!p.amount(field).isZero()) lines.push_back({earningCaption(month_, n), field});
    }
    if (!p.amount("G_FARK").isZero()) lines.push_back({QStringLiteral("Diğer (kalemlere ayrılamayan)"), "G_FARK"});
    return lines;
}

// Walks deductionParts() in order; the income and stamp tax lines are kept even at zero, every
// other part only when non-zero. Union dues K_SEN1 to K_SEN3 follow the KEFALET part, and only
// when that part is in the list. After these come K_KES1 to K_KES5 and the K_FARK remainder.
std::vector<Payslips::Line> Payslips::deductionLines(const Row& p) const {
    std::vector<Line> lines;
    for (const PartLine& part : deductionParts()) {
        const QByteArray column(part.field);
        const QString field = QStringLiteral("K_") + QLatin1String(part.field);
        if (column == "GELVER") {
            // The income tax always has its line, with the person's rate.
            lines.push_back({QStringLiteral("Gelir Vergisi (%%1)").arg(formatValue(p.value("GVOR"), Format::General)), field});
        } else if (column == "DAMVER") {
            lines.push_back({QStringLiteral("Damga Vergisi"), field});
        } else if (!p.amount(field).isZero()) {
            lines.push_back({QString::fromUtf8(part.caption), field});
        }
        if (column != "KEFALET") continue;
        for (int u = 0; u < 3; ++u) {
            const QString union_ = QStringLiteral("K_SEN%1").arg(u + 1);
            if (p.amount(union_).isZero()) continue;
            // A union with no stored name falls back to its number, e.g. "Sendika 3" when only two
            // names are stored.
            lines.push_back({u < month_.unionNames.size() ? QStringLiteral("Sendika: ") + month_.unionNames[u]
                                                          : QStringLiteral("Sendika %1").arg(u + 1),
                             union_});
        }
    }
    for (int n = 1; n <= 5; ++n) {
        const QString field = QStringLiteral("K_KES%1").arg(n);
        if (!p.amount(field).isZero()) lines.push_back({deductionCaption(month_, n), field});
    }
    if (!p.amount("K_FARK").isZero()) lines.push_back({QStringLiteral("Diğer (kalemlere ayrılamayan)"), "K_FARK"});
    return lines;
}

// The taller of the two lists sets the height: 7 earnings and 5 deductions give 52.4 + 7 × 4.4 +
// 23.6 = 106.8 mm. The lists are rebuilt here and in detail, so both must keep producing the same
// lines for a row.
double Payslips::detailHeight(qsizetype index) const {
    const Row& p = month_.persons[std::size_t(index)];
    const std::size_t lines = std::max(earningLines(p).size(), deductionLines(p).size());
    return kListTop + double(lines) * kPitch + kTotalsHeight;
}

Band Payslips::detail(qsizetype index) const {
    const Row& p = month_.persons[std::size_t(index)];
    const PeriodRates& r = month_.rates;
    Band band;
    // Taken from detailHeight, so the painted band, cut line included, fills exactly the space
    // layoutPages reserved for it.
    band.height = detailHeight(index);
    // The band keeps a pointer to the person's row, and its field cells read their values from it
    // when painted.
    band.row = &p;
    // Adds a fixed-text cell and returns it with its size and weight set; the cell is left-aligned
    // and vertically centred unless told otherwise.
    auto text = [&band](QRectF box, const QString& t, double points, bool bold = false,
                        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) -> Cell& {
        Cell& c = band.label(box, t, align);
        c.points = points;
        c.bold = bold;
        return c;
    };
    text(QRectF(0, 0, 80, 6), QStringLiteral("MEMUR MAAŞ FİŞİ"), 13, true);
    text(QRectF(95, 0, 95, 6), QStringLiteral("AİT OLDUĞU AY : ") + month_.periodText, 10, true,
         Qt::AlignRight | Qt::AlignVCenter);
    // For all units the institution is named, as on the summary.
    const QString owner = month_.unit ? month_.unitName : month_.institution;
    text(QRectF(0, 6.5, kWidth, 5), QStringLiteral("KURUMU : ") + owner, kPoints);
    // The person.
    const std::array<std::pair<QString, QString>, 3> person = {{
        {QStringLiteral("Adı ve Soyadı"), p.text("ADSOY")},
        {QStringLiteral("Emekli Sicil No"), p.text("EMSNO")},
        {QStringLiteral("Görev Ünvanı"), p.text("GOR")},
    }};
    for (std::size_t i = 0; i < person.size(); ++i) {
        // Three equal columns of 190 / 3 ≈ 63.3 mm, each with the caption above and the value
        // below in larger bold type.
        const double x = double(i) * kWidth / 3;
        text(QRectF(x, 11.5, kWidth / 3, 3.5), person[i].first, 7, true);
        text(QRectF(x, 14.5, kWidth / 3, 4.5), person[i].second, 10, true);
    }
    band.line(0, kInfoTop - 0.5, kWidth, kInfoTop - 0.5);
    // The figures the pay is computed from, four a row.
    auto integer = [&p](const char* field) { return formatValue(p.value(QLatin1String(field)), Format::Integer); };
    auto amount = [&p](const char* field) { return formatValue(p.value(QLatin1String(field)), Format::Amount); };
    const auto count = [&p](const char* field) {
        const QString n = formatValue(p.value(QLatin1String(field)), Format::Count);
        // Format::Count prints zero as an empty string, so it is turned back into "0" to keep a
        // pair such as "0 / 2" readable.
        return n.isEmpty() ? QStringLiteral("0") : n;
    };
    // The rates come from the month and the rest from the person; the highest salary shown is EYMG
    // multiplied by the coefficient.
    const std::array<std::pair<QString, QString>, 16> info = {{
        {QStringLiteral("Derece / Kademe"), p.text("MDK")},
        {QStringLiteral("Gösterge"), integer("GOS")},
        {QStringLiteral("Ek Gösterge"), integer("EGOS")},
        {QStringLiteral("Kıdem Yılı"), integer("KIDEM")},
        {QStringLiteral("Yan Ödeme Puanı"), integer("YOP")},
        {QStringLiteral("Özel Hizmet (%)"), integer("OHT")},
        {QStringLiteral("Medeni Hali"), p.text("MHALI")},
        {QStringLiteral("Çocuk (0-6 / 6+)"), count("COC1") + QStringLiteral(" / ") + count("COC2")},
        {QStringLiteral("Katsayı"), formatValue(r.KATSAYI, Format::General)},
        {QStringLiteral("Taban Aylığı Katsayısı"), formatValue(r.TAK, Format::General)},
        {QStringLiteral("Yan Ödeme Katsayısı"), formatValue(r.YOD, Format::General)},
        {QStringLiteral("En Yüksek Memur Aylığı"), formatValue(r.EYMG * r.KATSAYI, Format::Amount)},
        {QStringLiteral("Emekli Keseneği Matrahı"), amount("EKMAT")},
        {QStringLiteral("Gelir Vergisi Matrahı"), amount("GVMAT")},
        {QStringLiteral("Yıllık Toplam Matrah"), amount("TOPMAT")},
        {QStringLiteral("Damga Vergisi Matrahı"), amount("DVMAT")},
    }};
    // Three to a row: a caption and its value.
    for (std::size_t i = 0; i < info.size(); ++i) {
        // Index i goes to column i % 3 and row i / 3, so the sixteenth figure (i = 15) lands at x
        // = 0, y = 19 + 5 × 4.4 = 41 mm. The caption takes 38 mm and the value the next 22.3 mm,
        // leaving 3 mm before the next column.
        const double x = double(i % 3) * kWidth / 3;
        const double y = kInfoTop + double(i / 3) * kPitch;
        text(QRectF(x, y, 38, kPitch), info[i].first, kInfoPoints);
        text(QRectF(x + 38, y, kWidth / 3 - 41, kPitch), info[i].second, kInfoPoints, true,
             Qt::AlignRight | Qt::AlignVCenter);
    }
    // One millimetre under the six info rows, 19 + 26.4 + 1 = 46.4 mm, which is where the two
    // headings go.
    double y = kInfoTop + kInfoRows * kPitch + 1;
    band.line(0, y - 0.5, kWidth, y - 0.5);
    text(QRectF(0, y, kHalf - 3, 5), QStringLiteral("KAZANÇLAR"), 10, true, Qt::AlignCenter);
    text(QRectF(kHalf + 3, y, kHalf - 3, 5), QStringLiteral("KESİNTİLER"), 10, true, Qt::AlignCenter);
    // A caption and its amount in one of the two halves.
    auto line = [&band](double x, double lineY, const QString& caption, const QString& field, double points, bool bold) {
        // The caption takes 59 mm and the amount the 33 mm after it. In the right half (x = 98)
        // the amount therefore ends at exactly 190 mm, and in the left half it ends 3 mm short of
        // the middle rule.
        Cell& c = band.label(QRectF(x, lineY, kHalf - 36, kPitch), caption);
        c.points = points;
        c.bold = bold;
        // A field cell holds only the field name; the amount is formatted from the band's row when
        // painted.
        Cell& v = band.field(QRectF(x + kHalf - 36, lineY, 33, kPitch), field, Format::Amount);
        v.points = points;
        v.bold = bold;
    };
    const auto earnings = earningLines(p), deductions = deductionLines(p);
    y = kListTop;
    for (std::size_t i = 0; i < earnings.size(); ++i)
        line(0, y + double(i) * kPitch, earnings[i].caption, earnings[i].field, kPoints, false);
    for (std::size_t i = 0; i < deductions.size(); ++i)
        line(kHalf + 3, y + double(i) * kPitch, deductions[i].caption, deductions[i].field, kPoints, false);
    // The middle rule runs from the headings' top (52.4 − 6 = 46.4 mm) down to the end of the
    // longer list.
    band.line(kHalf, kListTop - 6, kHalf, y + double(std::max(earnings.size(), deductions.size())) * kPitch);
    y += double(std::max(earnings.size(), deductions.size())) * kPitch + 0.5;
    band.line(0, y, kWidth, y);
    y += 0.5;
    line(0, y, QStringLiteral("GELİR TOPLAMI"), QStringLiteral("GELTOP"), kPoints, true);
    line(kHalf + 3, y, QStringLiteral("KESİNTİ TOPLAMI"), QStringLiteral("KESTOP"), kPoints, true);
    y += kPitch;
    // The allowance is paid with the net; a suspended person's withheld pay is kept from it.
    line(kHalf + 3, y, QStringLiteral("Asgari Geçim İndirimi (nete eklenir)"), QStringLiteral("ASGIND"), kPoints, false);
    y += kPitch;
    // The withheld-pay line prints only when non-zero, but its slot is kept either way, so NET
    // stays in place and the height in kTotalsHeight holds.
    if (!p.amount("ACIKKES").isZero()) {
        line(kHalf + 3, y, QStringLiteral("Açığa Alınan Emanet (netten düşülür)"), QStringLiteral("ACIKKES"), kPoints, false);
    }
    y += kPitch;
    line(kHalf + 3, y, QStringLiteral("NET ÖDENEN"), QStringLiteral("NET"), 10.5, true);
    // A cut line between slips.
    band.line(0, band.height - 1, kWidth, band.height - 1);
    return band;
}

}  // namespace bordro::reports
