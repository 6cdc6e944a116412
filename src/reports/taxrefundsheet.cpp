/*
 * Lays out a landscape sheet of each person's minimum living allowance for a year. The constructor
 * turns each line of the list into a numbered row and sums its amounts into totals_. detail()
 * draws one row per person under the headings that pageHeader repeats on every page, and
 * pageFooter prints the page's sums and the form's fixed notes. The footer's sums come from
 * findPages, which runs the report's own page layout once, on first demand, and adds up the detail
 * rows placed on each page. A footer requested before the page count is known gets only its
 * height. Every row shares the column table columns_ with the totals.
 */
#include "reports/taxrefundsheet.h"

#include "core/amount_format.h"

#include <QLocale>

#include <array>

namespace bordro::reports {
namespace {

constexpr double kLine = 3.1;                          // mm per text line
constexpr double kDetail = kLine + 0.6;                // one person
constexpr double kHeadingTop = 19.0;                   // top of the column headings
constexpr double kHeadingLines = 4;
// 19 + 4 × 3.1 + 0.6 = 32.0 mm, where the heading grid ends and the detail rows begin.
constexpr double kHeadingsEnd = kHeadingTop + kHeadingLines * kLine + 0.6;
constexpr double kHeaderHeight = kHeadingsEnd + 0.4;
constexpr double kTotalsHeight = kLine + 1.0;
constexpr double kNoteLine = 3.0;
// 4.1 + 0.8 + 5 × 3 + 0.5 = 20.4 mm. The 5 is the number of notes(), so adding a note means
// raising this count too.
constexpr double kFooterHeight = kTotalsHeight + 0.8 + 5 * kNoteLine + 0.5;
constexpr double kPoints = 6;

// The fixed columns left of the months, left to right; the twelve months share what is left of the
// printable width. Each heading is printed line by line, with the column's number under it.
struct Column {
    double width;
    const char* field;
    Format format;
    // Up to four heading lines; the first null ends the list.
    std::array<const char*, 4> heading;
};
// The fixed widths add up to 112 mm. Each field names the row key that the constructor sets.
const std::array<Column, 5> kColumns = {{
    {8, "#", Format::Text, {"Sıra No", nullptr, nullptr, nullptr}},
    {46, "ADSOY", Format::Text, {"Ücretlinin", "Adı ve Soyadı", "(1)", nullptr}},
    {17, "ORAN", Format::Amount, {"Asgari Geçim", "İndirimi", "Oranı(%)", "(2)"}},
    {21, "ASGMAT", Format::Amount, {"Asgari Geçim", "İndirimine", "Esas Tutar", "(3)"}},
    {20, "ASGTUT", Format::Amount, {"Aylık Asgari Geçim", "İndirimi Tutar", "3.X%15/12", "(4)"}},
}};
const std::array<const char*, 12> kMonths = {"OCAK",   "ŞUBAT", "MART",  "NİSAN", "MAYIS",  "HAZİRAN",
                                             "TEMMUZ", "AĞUSTOS", "EYLÜL", "EKİM",  "KASIM", "ARALIK"};

double fixedWidth() {
    double w = 0;
    for (const Column& c : kColumns) w += c.width;
    return w;
}

QString monthField(int m) { return QStringLiteral("AY%1").arg(m); }

// The amount fields the totals sum: the base, the monthly allowance and the months.
QStringList sumFields() {
    // ORAN and the text columns are not summed.
    QStringList fields{QStringLiteral("ASGMAT"), QStringLiteral("ASGTUT")};
    for (int m = 1; m <= 12; ++m) fields << monthField(m);
    return fields;
}

}  // namespace

// Built once, on first use, as a function-local static.
const QStringList& TaxRefundSheet::notes() {
    static const QStringList notes = {
        QStringLiteral("Not     : Bu bordro, işverenlerce yukarıdaki muhteviyatına uygun olarak çoğaltılıp kullanılabilecektir. Her yıl için ayrı bordro düzenlenecektir."),
        QStringLiteral("*            Ücretin elde edildiği takvim yılı başında geçerli olan ve sanayi kesiminde çalışan 16 yaşından büyük işçiler için uygulanan asgarî ücretin yıllık brüt tutarı yazılacaktır. "),
        QStringLiteral("**          Asgari ücretin yıllık brüt tutarının; mükellefin kendisi için % 50'si, çalışmayan ve herhangi bir geliri olmayan eşi için % 10'u, ilk iki çocuk için % 7,5, diğer çocuklar için % 5' idir."),
        QStringLiteral("***        Ücretin elde edildiği takvim yılı başında geçerli olan asgarî ücretin yıllık brüt tutarının asgari geçim indirimi oranı ile çarpılması sonucu elde edilen tutar bu sütuna yazılacaktır"),
        QStringLiteral("****       Bu sütuna, (3) no.lu sütunda yer alan asgari geçim indirimine esas tutarın, Gelir Vergisi Kanununun 103 ncü maddesinde yer alan tarifenin ilk dilimine ait oranın uygulanması ile elde edilen tutarın 12’ ye bölünmesiyle bulunan tutar yazılacaktır."),
    };
    return notes;
}

// The yearly minimum wage is formatted once, for every page's header. totals_ is built on
// columns_, so columns_ must be declared, and therefore built, before it.
TaxRefundSheet::TaxRefundSheet(const data::TaxRefundList& list)
    : year_(list.year),
      month_(list.month),
      yearlyMinimumWage_(QString::fromStdString(formatAmount(list.rates.yearlyMinimumWage()))),
      columns_(std::make_shared<RowColumns>()),
      totals_(columns_) {
    const QStringList fields = sumFields();
    // Every summed field starts from a default amount, so the additions below build on it.
    for (const QString& f : fields) totals_.setAmount(f, {});
    lines_.reserve(list.lines.size());
    int number = 0;
    for (const data::TaxRefundLine& person : list.lines) {
        Row& row = lines_.emplace_back(columns_);
        row.set(QStringLiteral("#"), QString::number(++number));
        row.set(QStringLiteral("ADSOY"), person.ADSOY);
        row.set(QStringLiteral("ORAN"), person.allowance.ORAN);
        row.setAmount(QStringLiteral("ASGMAT"), person.allowance.ASGMAT);
        row.setAmount(QStringLiteral("ASGTUT"), person.allowance.ASGTUT);
        // Only months 1..month_ are set, so person.months must hold at least month_ amounts. With
        // month_ = 3, AY1..AY3 are set and AY4..AY12 are not.
        for (int m = 1; m <= month_; ++m) row.setAmount(monthField(m), person.months[std::size_t(m - 1)]);
        // totals_ collects the sheet's grand totals; the footers print the per-page sums from
        // findPages instead.
        for (const QString& f : fields) totals_.setAmount(f, totals_.amount(f) + row.amount(f));
    }
}

PageSetup TaxRefundSheet::pageSetup() const { return {QPageLayout::Landscape, QMarginsF(10, 5, 5, 5)}; }

void TaxRefundSheet::findPages() const {
    // Runs at most once per report, changing pagesKnown_ and pageTotals_ from a const method.
    if (pagesKnown_) return;
    // Set before the layout runs, so any call back here while layoutPages is working returns at
    // once instead of starting over.
    pagesKnown_ = true;
    const QStringList fields = sumFields();
    Row running(columns_);
    for (const QString& f : fields) running.setAmount(f, {});
    std::vector<Row> pages;
    for (const auto& placements : layoutPages(*this)) {
        for (const Placement& p : placements) {
            // Only detail placements carry a row index into lines_.
            if (p.kind != Placement::Detail) continue;
            const Row& row = lines_[std::size_t(p.index)];
            for (const QString& f : fields) running.setAmount(f, running.amount(f) + row.amount(f));
        }
        // running is never reset, so each page's entry holds the sums from the first row to the
        // last row on that page. Rows totalling 1 000 on page 1 and 500 on page 2 give footers of
        // 1 000 and 1 500.
        pages.push_back(running);
    }
    pageTotals_ = std::move(pages);
}

Band TaxRefundSheet::pageHeader(int page) const {
    Band band;
    band.height = kHeaderHeight;
    const double width = pageSetup().width();
    Cell& heading = band.label(QRectF(0, 1, width, 6), title(), Qt::AlignCenter);
    heading.points = 11;
    heading.bold = true;
    band.label(QRectF(width - 30, 1, 30, 5), QStringLiteral("EK: 2"), Qt::AlignRight | Qt::AlignVCenter).bold = true;
    Cell& year = band.label(QRectF(0, 7.5, width, 5), QString::number(year_), Qt::AlignCenter);
    year.points = 9;
    year.bold = true;
    band.label(QRectF(0, 13, 58, 4.5), QStringLiteral("Asgari Ücretin Yıllık Brüt Tutarı :")).bold = true;
    // The (*) refers to the first starred note in the footer.
    band.label(QRectF(58, 13, 60, 4.5), yearlyMinimumWage_ + QStringLiteral(" YTL (*)"));
    band.label(QRectF(width - 35, 13, 23, 4.5), QStringLiteral("SAYFA NO :"), Qt::AlignRight | Qt::AlignVCenter);
    band.label(QRectF(width - 12, 13, 12, 4.5), QString::number(page), Qt::AlignRight | Qt::AlignVCenter);

    // The column headings: the fixed columns, then the twelve months under their common heading.
    const double top = kHeadingTop - 0.4;
    band.line(0, top, width, top);
    double x = 0;
    for (const Column& column : kColumns) {
        int lines = 0;
        while (lines < 4 && column.heading[std::size_t(lines)]) ++lines;
        // Shorter headings are centred in the four-line space. A one-line heading starts at 19 + 3
        // × 3.1 / 2 = 23.65 mm, and a three-line heading at 20.55 mm.
        const double first = kHeadingTop + (kHeadingLines - lines) * kLine / 2;
        for (int l = 0; l < lines; ++l) {
            Cell& cell = band.label(QRectF(x, first + l * kLine, column.width, kLine),
                                    QString::fromUtf8(column.heading[std::size_t(l)]), Qt::AlignCenter);
            cell.points = kPoints;
            cell.bold = true;
        }
        band.line(x, top, x, kHeadingsEnd);
        x += column.width;
    }
    // The twelve months share what the 112 mm of fixed columns leave: with a printable width of
    // 280 mm, each month gets 14 mm.
    const double monthWidth = (width - fixedWidth()) / 12;
    // The common heading takes the first two lines over all the months. The rule under it is at
    // 25.2 mm, and the month names sit half a line below that rule.
    Cell& used = band.label(QRectF(x, kHeadingTop, width - x, 2 * kLine),
                            QStringLiteral("YARARLANILAN ASGARİ GEÇİM İNDİRİMİ TUTARI"), Qt::AlignCenter);
    used.points = kPoints + 1;
    used.bold = true;
    band.line(x, kHeadingTop + 2 * kLine, width, kHeadingTop + 2 * kLine);
    for (int m = 0; m < 12; ++m) {
        const double mx = x + m * monthWidth;
        Cell& cell = band.label(QRectF(mx, kHeadingTop + 2.5 * kLine, monthWidth, kLine),
                                QString::fromUtf8(kMonths[std::size_t(m)]), Qt::AlignCenter);
        cell.points = kPoints;
        cell.bold = true;
        // Only the first month's divider runs up to the top rule, closing the left side of the
        // common heading; the other dividers start under it.
        band.line(mx, m == 0 ? top : kHeadingTop + 2 * kLine, mx, kHeadingsEnd);
    }
    band.line(width, top, width, kHeadingsEnd);
    band.line(0, kHeadingsEnd, width, kHeadingsEnd);
    return band;
}

double TaxRefundSheet::detailHeight(qsizetype) const { return kDetail; }

Band TaxRefundSheet::detail(qsizetype index) const {
    const Row& row = lines_[std::size_t(index)];
    Band band;
    band.height = kDetail;
    band.row = &row;
    const double width = pageSetup().width();
    double x = 0;
    for (const Column& column : kColumns) {
        const bool text = column.format == Format::Text;
        // Text wider than 10 mm (the name) is left-aligned, the 8 mm number is centred, and
        // amounts are right-aligned and condensed.
        Cell& cell = band.field(QRectF(x, 0.3, column.width, kLine), QLatin1String(column.field), column.format,
                                text && column.width > 10 ? Qt::AlignLeft | Qt::AlignVCenter
                                : text                    ? Qt::AlignCenter
                                                          : Qt::AlignRight | Qt::AlignVCenter);
        cell.points = kPoints;
        cell.condensed = !text;
        band.line(x, 0, x, kDetail);
        x += column.width;
    }
    const double monthWidth = (width - fixedWidth()) / 12;
    for (int m = 1; m <= 12; ++m) {
        // The months after the chosen one stay empty.
        if (m <= month_) {
            Cell& cell = band.field(QRectF(x, 0.3, monthWidth, kLine), monthField(m), Format::Amount);
            cell.points = kPoints;
            cell.condensed = true;
        }
        // Dividers are drawn for the empty months too, so the grid stays whole.
        band.line(x, 0, x, kDetail);
        x += monthWidth;
    }
    band.line(width, 0, width, kDetail);
    band.line(0, kDetail - 0.05, width, kDetail - 0.05);
    return band;
}

Band TaxRefundSheet::pageFooter(int page, int pageCount) const {
    Band band;
    band.height = kFooterHeight;
    if (pageCount == 0) return band;  // the layout asks for the height only
    findPages();
    // A page that findPages did not count gets the empty band at full height.
    if (page < 1 || std::size_t(page) > pageTotals_.size()) return band;
    const Row& totals = pageTotals_[std::size_t(page - 1)];
    band.row = &totals;
    const double width = pageSetup().width();
    band.line(0, 0, width, 0);
    double captionWidth = 0;
    double x = 0;
    for (const Column& column : kColumns) {
        // The caption spans the columns before ASGMAT, 8 + 46 + 17 = 71 mm, so the number, the
        // name and ORAN get no total.
        if (column.field == QLatin1String("ASGMAT")) captionWidth = x;
        x += column.width;
    }
    Cell& caption = band.label(QRectF(0, 0.5, captionWidth, kLine), QStringLiteral(" T O P L A M L A R"), Qt::AlignCenter);
    caption.points = kPoints + 0.5;
    caption.bold = true;
    band.line(0, 0, 0, kTotalsHeight);
    x = 0;
    for (const Column& column : kColumns) {
        // Only the columns from ASGMAT on get a total cell and a divider.
        if (x >= captionWidth) {
            Cell& cell = band.field(QRectF(x, 0.5, column.width, kLine), QLatin1String(column.field), Format::Amount);
            cell.points = kPoints;
            cell.bold = true;
            cell.condensed = true;
            band.line(x, 0, x, kTotalsHeight);
        }
        x += column.width;
    }
    const double monthWidth = (width - fixedWidth()) / 12;
    for (int m = 1; m <= 12; ++m) {
        // As in the rows, the months after the chosen one print no total, but they keep their
        // dividers.
        if (m <= month_) {
            Cell& cell = band.field(QRectF(x, 0.5, monthWidth, kLine), monthField(m), Format::Amount);
            cell.points = kPoints;
            cell.bold = true;
            cell.condensed = true;
        }
        band.line(x, 0, x, kTotalsHeight);
        x += monthWidth;
    }
    band.line(width, 0, width, kTotalsHeight);
    band.line(0, kTotalsHeight, width, kTotalsHeight);
    // The fixed notes of the form, one line each.
    double y = kTotalsHeight + 0.8;
    for (const QString& note : notes()) {
        Cell& cell = band.label(QRectF(0, y, width, kNoteLine), note);
        cell.points = 5.5;
        y += kNoteLine;
    }
    return band;
}

}  // namespace bordro::reports
