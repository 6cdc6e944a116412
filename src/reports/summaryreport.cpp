/*
 * Builds the one-page summary of a stored month. The constructor sums every field the page can
 * print over the month's rows into one totals row, and summary() draws a single band over that
 * row: the header through summaryHeader, the two columns through summaryColumns, and then the
 * lines that print outside the totals beside them. earningLines, deductionLines and besidesLines
 * pick the lines to print from those sums and from the month's kinds in use, so totals_ must be
 * filled before any of them runs. summaryLine and summaryColumns take the layout and the width as
 * arguments and keep no state of their own.
 */
#include "reports/summaryreport.h"

#include "core/period.h"

#include <algorithm>
#include <array>

namespace bordro::reports {
namespace {

// The default layout: a 4.2 mm pitch, 8 points, and 66 % of a column for the caption. kPitch
// repeats the pitch for the lines that summary() draws itself.
constexpr SummaryLayout kLayout;
constexpr double kPitch = kLayout.pitch;

// The summary's lines are the parts of the gross and of the deductions (storedmonth.h), so that
// each column adds up to its total. Lines the totals do not hold are printed after the totals,
// their captions saying so.
const QString kOutside = QStringLiteral(" (toplam dışı)");

}  // namespace

void summaryLine(Band& band, const SummaryLayout& layout, double width, double x, double y, const QString& caption,
                 const QString& field, bool bold) {
    // Each column is half the width less 2 mm. For a width of 190 mm, w = 93, so the caption gets
    // 61.38 mm and the amount 31.62 mm. The left column ends at 93 mm and the right one starts at
    // 97 mm.
    const double w = width / 2 - 2;
    Cell& c = band.label(QRectF(x, y, w * layout.captionShare, layout.pitch), caption);
    c.points = layout.points;
    c.bold = bold;
    Cell& v = band.field(QRectF(x + w * layout.captionShare, y, w * (1 - layout.captionShare), layout.pitch), field,
                         Format::Amount);
    v.points = layout.points;
    v.bold = bold;
}

double summaryColumns(Band& band, const SummaryLayout& layout, double width, double y,
                      const std::vector<SummaryLine>& earnings, const std::vector<SummaryLine>& deductions) {
    const double half = width / 2;
    band.line(0, y - 1, width, y - 1);
    band.label(QRectF(0, y, half, 5), QStringLiteral("K A Z A N Ç L A R"), Qt::AlignCenter).bold = true;
    band.label(QRectF(half, y, half, 5), QStringLiteral("K E S İ N T İ L E R"), Qt::AlignCenter).bold = true;
    y += 6;
    const double top = y;
    for (const SummaryLine& l : earnings) {
        summaryLine(band, layout, width, 0, y, l.caption, l.field);
        y += layout.pitch;
    }
    // The earnings' end is noted and y goes back to the top, so the deductions run beside the
    // earnings rather than under them.
    const double leftEnd = y;
    y = top;
    for (const SummaryLine& l : deductions) {
        summaryLine(band, layout, width, half + 2, y, l.caption, l.field);
        y += layout.pitch;
    }
    // The totals go 1 mm under the longer column. With 12 earnings and 9 deductions, they sit 12 ×
    // 4.2 = 50.4 mm below the top, plus 1 mm.
    y = std::max(y, leftEnd) + 1;
    band.line(0, y - 0.5, width, y - 0.5);
    summaryLine(band, layout, width, 0, y, QStringLiteral("KAZANÇLAR TOPLAMI"), QStringLiteral("GELTOP"), true);
    summaryLine(band, layout, width, half + 2, y, QStringLiteral("KESİNTİLER TOPLAMI"), QStringLiteral("KESTOP"), true);
    y += layout.pitch + 1;
    band.line(0, y - 0.5, width, y - 0.5);
    // The head count goes on the left only. The right half of this row stays free, and the
    // returned y is where summary() starts the lines beside the totals.
    band.label(QRectF(0, y, half * 0.62, layout.pitch), QStringLiteral("Personel Sayısı")).bold = true;
    band.field(QRectF(half * 0.62, y, half * 0.36, layout.pitch), "SAY", Format::Integer).bold = true;
    return y;
}

double summaryHeader(Band& band, const StoredMonth& month, const QString& titleText, const QString& kind,
                     double width) {
    Cell& title = band.label(QRectF(0, 0, width, 8), titleText, Qt::AlignCenter);
    title.points = 14;
    title.bold = true;
    // A difference payroll's summary says which payroll it sums, beside the title.
    if (!kind.isEmpty()) {
        Cell& sub = band.label(QRectF(width - 70, 10, 70, 5), kind, Qt::AlignRight | Qt::AlignVCenter);
        sub.points = 9;
        sub.bold = true;
    }
    // For all units the institution is named.
    const QString owner = month.unit ? month.unitName : month.institution;
    band.label(QRectF(0, 10, 40, 5), QStringLiteral("KURUMU")).bold = true;
    // With a kind printed, the owner's cell ends 72 mm short of the right edge, which leaves 2 mm
    // before the 70 mm subtitle. Without a kind, the cell is 150 mm wide.
    band.label(QRectF(40, 10, kind.isEmpty() ? 150 : width - 112, 5), QStringLiteral(": ") + owner);
    band.label(QRectF(0, 15, 40, 5), QStringLiteral("AİT OLDUĞU AY")).bold = true;
    band.label(QRectF(40, 15, 150, 5),
               QStringLiteral(": %1 %2").arg(QString::fromUtf8(monthName(month.month).data())).arg(month.year));
    const PeriodRates& r = month.rates;
    const std::array<std::pair<QString, QString>, 8> rates = {{
        {QStringLiteral("Katsayı"), formatValue(r.KATSAYI, Format::General)},
        {QStringLiteral("Yan Öd.Kat."), formatValue(r.YOD, Format::Amount)},
        {QStringLiteral("En Y.M.G."), formatValue(r.EYMG, Format::Amount)},
        {QStringLiteral("Çocuk Y.P."), formatValue(r.CYRDP1, Format::Amount)},
        {QStringLiteral("Tab.A.Kat."), formatValue(r.TAK, Format::Amount)},
        {QStringLiteral("Kıdem A.kat."), formatValue(r.KAK, Format::Amount)},
        {QStringLiteral("Aile Y.Puanı"), formatValue(r.AYRDP, Format::Amount)},
        {QStringLiteral("Çocuk Y.P."), formatValue(r.CYRDP2, Format::Amount)},
    }};
    // Eight rates go in two rows of four. Index i goes to column i % 4 and row i / 4, so i = 5
    // ("Kıdem A.kat.") lands in the second quarter of the row at 27 mm. Each value ends 2 mm short
    // of the next quarter.
    for (std::size_t i = 0; i < rates.size(); ++i) {
        const double x = double(i % 4) * width / 4;
        const double y = 22 + double(i / 4) * 5;
        band.label(QRectF(x, y, 22, 5), rates[i].first).points = 7;
        band.label(QRectF(x + 22, y, width / 4 - 24, 5), rates[i].second, Qt::AlignRight | Qt::AlignVCenter).points = 7;
    }
    // The rate rows end at 32 mm, so the columns start at a fixed 35 mm.
    return 35;
}

// Keeps a reference to the month, so the month must outlive the report. Each field is summed over
// all persons from scratch, so a field named twice in the list would only be summed again;
// removeDuplicates drops the repeat.
SummaryReport::SummaryReport(const StoredMonth& month) : month_(month) {
    QStringList fields{"GELTOP", "KESTOP", "MAAS",   "VIADE",  "ACIKKES", "EMKESM",
                       "EMKESD", "G_FARK", "K_FARK", "O_VIADE", "O_FAIZ"};
    for (const PartLine& p : grossParts()) fields << QStringLiteral("G_") + QLatin1String(p.field);
    for (const PartLine& p : deductionParts()) fields << QStringLiteral("K_") + QLatin1String(p.field);
    for (int n = 1; n <= 10; ++n) fields << QStringLiteral("G_KAZ%1").arg(n);
    for (int n = 1; n <= 3; ++n) fields << QStringLiteral("K_SEN%1").arg(n);
    for (int n = 1; n <= 5; ++n) fields << QStringLiteral("K_KES%1").arg(n);
    fields.removeDuplicates();
    for (const QString& f : fields) {
        Currency sum;
        for (const Row& row : month_.persons) sum += row.amount(f);
        totals_.setAmount(f, sum);
    }
    // EMKESM and EMKESD summed, to print as one line beside the totals.
    totals_.setAmount("EMKESTOP", totals_.amount("EMKESM") + totals_.amount("EMKESD"));
    // Paid: the computed pay less what is kept for suspended staff.
    const Currency withheld = totals_.amount("ACIKKES");
    // A zero or negative ACIKKES is not subtracted. MAAS 100 000 with ACIKKES 2 500 gives a NET of
    // 97 500, while ACIKKES −40 leaves NET at 100 000.
    totals_.setAmount("NET", withheld.isNegative() || withheld.isZero() ? totals_.amount("MAAS")
                                                                       : totals_.amount("MAAS") - withheld);
    totals_.set("SAY", qlonglong(month_.persons.size()));
}

std::vector<SummaryReport::Line> SummaryReport::earningLines() const {
    std::vector<Line> lines;
    // The parts come first, in grossParts' order, each printed whatever its sum.
    for (const PartLine& p : grossParts())
        lines.push_back({QString::fromUtf8(p.caption), QStringLiteral("G_") + QLatin1String(p.field)});
    // Earnings kinds: a line for each kind in use, whatever its sum, in number order; a kind out of
    // use that still has an amount in the month's rows keeps its line.
    for (int n = 1; n <= 10; ++n) {
        const QString field = QStringLiteral("G_KAZ%1").arg(n);
        const bool active = std::any_of(month_.activeEarnings.begin(), month_.activeEarnings.end(),
                                        [n](const KindHeading& k) { return k.number == n; });
        if (active || !totals_.amount(field).isZero()) lines.push_back({earningCaption(month_, n), field});
    }
    // Printed only when non-zero, so a month of computed rows has no such line.
    if (!totals_.amount("G_FARK").isZero())
        lines.push_back({QStringLiteral("Diğer (kalemlere ayrılamayan)"), QStringLiteral("G_FARK")});
    return lines;
}

std::vector<SummaryReport::Line> SummaryReport::deductionLines() const {
    std::vector<Line> lines;
    for (const PartLine& p : deductionParts()) {
        lines.push_back({QString::fromUtf8(p.caption), QStringLiteral("K_") + QLatin1String(p.field)});
        // The test is on the part's field, not on its caption, so the union lines follow the
        // guarantee line whatever that line's caption says.
        if (QByteArray(p.field) != "KEFALET") continue;
        // The union dues follow the guarantee, titled with the unions' names.
        for (int u = 0; u < 3; ++u) {
            const QString field = QStringLiteral("K_SEN%1").arg(u + 1);
            // A named union always prints, even at zero. An unnamed slot prints as "Sendika n"
            // only when it holds an amount: with two union names and a non-zero K_SEN3, the third
            // line reads "Sendika 3".
            if (u < month_.unionNames.size()) lines.push_back({month_.unionNames[u], field});
            else if (!totals_.amount(field).isZero()) lines.push_back({QStringLiteral("Sendika %1").arg(u + 1), field});
        }
    }
    // A special deduction prints when its sum is not zero (a kind out of use included).
    for (int n = 1; n <= 5; ++n) {
        const QString field = QStringLiteral("K_KES%1").arg(n);
        if (!totals_.amount(field).isZero()) lines.push_back({deductionCaption(month_, n), field});
    }
    if (!totals_.amount("K_FARK").isZero())
        lines.push_back({QStringLiteral("Diğer (kalemlere ayrılamayan)"), QStringLiteral("K_FARK")});
    return lines;
}

bool SummaryReport::paysInterest() const {
    // True for every inflation-difference month; for other months, only when interest was stored.
    return month_.kind == u'8' || !totals_.amount("O_FAIZ").isZero();
}

bool SummaryReport::paysAllowance() const {
    // False only for an inflation-difference month with no stored allowance. A special month,
    // whose kind is null, counts as not '8' and prints the allowance line.
    return month_.kind != u'8' || !totals_.amount("O_VIADE").isZero();
}

std::vector<SummaryReport::Line> SummaryReport::besidesLines() const {
    std::vector<Line> lines;
    if (paysAllowance()) lines.push_back({QStringLiteral("Asgari Geçim İndirimi"), QStringLiteral("O_VIADE")});
    if (paysInterest()) lines.push_back({QStringLiteral("Gecikme Faizi"), QStringLiteral("O_FAIZ")});
    // Always printed, last, even at zero. summary() puts a minus sign before this field's caption
    // in the rule text and a plus before the others.
    lines.push_back({QStringLiteral("Açığa Alınan Personel Emaneti"), QStringLiteral("ACIKKES")});
    return lines;
}

QString SummaryReport::kindTitle() const {
    if (month_.kind == u'2') return QStringLiteral("FARK BORDROSU");
    if (month_.kind == u'8') return QStringLiteral("ENFLASYON FARKI BORDROSU");
    return {};
}

std::optional<Band> SummaryReport::summary() const {
    Band band;
    band.row = &totals_;
    const double width = pageSetup().width();
    summaryHeader(band, month_, QStringLiteral("MEMUR MAAŞ İCMALİ"), kindTitle(), width);
    const double half = width / 2;
    // The columns start at 35 mm, where summaryHeader's rows end.
    double y = summaryColumns(band, kLayout, width, 35, earningLines(), deductionLines());
    // Beside the totals: the pension contributions together, what is paid besides the gross less
    // the deductions, and what suspended staff do not receive.
    const auto line = [&](double x, double lineY, const QString& caption, const QString& field, bool bold = false) {
        summaryLine(band, kLayout, width, x, lineY, caption, field, bold);
    };
    // The pension total goes on the head-count row, in the right half that summaryColumns left
    // free.
    line(half + 2, y, QStringLiteral("Emekli Kesintisi Toplamı") + kOutside, QStringLiteral("EMKESTOP"));
    y += kPitch;
    // Extended as each line prints. For a monthly payroll it ends "+ Asgari Geçim İndirimi − Açığa
    // Alınan Personel Emaneti". For an inflation difference with no stored allowance it ends "+
    // Gecikme Faizi − Açığa Alınan Personel Emaneti".
    QString ruleText = QStringLiteral("NET ÖDEME TOPLAMI = KAZANÇLAR TOPLAMI − KESİNTİLER TOPLAMI");
    for (const Line& l : besidesLines()) {
        line(half + 2, y, l.caption + kOutside, l.field);
        y += kPitch;
        ruleText += (l.field == QLatin1String("ACIKKES") ? QStringLiteral(" − ") : QStringLiteral(" + ")) + l.caption;
    }
    y += 1;
    // A rule over the right column only, then the net in bold.
    band.line(half + 2, y - 0.5, width, y - 0.5);
    line(half + 2, y, QStringLiteral("NET ÖDEME TOPLAMI"), QStringLiteral("NET"), true);
    y += kPitch + 1;
    Cell& rule = band.label(QRectF(0, y, width, kPitch), ruleText, Qt::AlignRight | Qt::AlignVCenter);
    rule.points = 6.5;
    // The band's height takes in the rule text plus 2 mm.
    band.height = y + kPitch + 2;
    return band;
}

}  // namespace bordro::reports
