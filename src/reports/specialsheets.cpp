/*
 * Builds the landscape payroll sheets that carry their totals from page to page.
 * CarriedTotalsSheet lays out records of one or two lines under two-line column headings, and
 * SpecialSheet and DeputySalarySheet fill it by building their rows and columns and then calling
 * setUp, which also sums the totalled fields over all rows. The first time a page header or footer
 * is asked for, findPages runs the page layout once and records each page's carried-in totals and
 * its running totals at the foot. The header then prints the carried totals under the column
 * headings, and the footer prints the page's running totals and the signature blocks.
 */
#include "reports/specialsheets.h"
#include "reports/sheetparts.h"

#include "payroll/amount_math.h"

#include <array>
#include <cstdlib>

namespace bordro::reports {
namespace {

// One-letter aliases keep the column tables below to one line per column.
constexpr Format A = Format::Amount;
constexpr Format T = Format::Text;
constexpr Format I = Format::Integer;

constexpr double kTitleTop = 1.0;
constexpr double kHeadingTop = 20.0;  // the column headings in the page header
// Millimetres added to the footer below its totals block; the signature rows reach 15 mm below
// that block.
constexpr double kSignatures = 17.0;

// A heading and the field printed under it; `total` for the amounts summed at the foot.
SheetColumnLine cl(const char* heading, const char* field, Format format, bool total = true) {
    // Only Amount lines are ever totalled, so an Integer count such as OTURUM is not summed even
    // when total is left true.
    return {QString::fromUtf8(heading), QLatin1String(field), format, total && format == A};
}
// An empty line: no heading, no field, not totalled. A column whose second line is kNone prints a
// single line.
const SheetColumnLine kNone{};

Currency kurus(Currency amount) { return payroll::fast::roundedToKurus(amount); }

}  // namespace

std::optional<SpecialSheetTitles> specialSheetTitles(const QString& unitKind) {
    // Trimmed so that a padded kind code still matches; each code gives the sheet title and the
    // headings of the count and fee columns.
    const QString kind = unitKind.trimmed();
    if (kind == QLatin1String("M"))
        return SpecialSheetTitles{QStringLiteral("Meclis Oturum Ücretleri Bordrosu"), QStringLiteral("Ay"),
                                  QStringLiteral("Ücreti")};
    if (kind == QLatin1String("E"))
        return SpecialSheetTitles{QStringLiteral("Encümen Huzur Hakkı Bordrosu"), QStringLiteral("Toplantı Sayısı"),
                                  QStringLiteral("Ücreti")};
    if (kind == QLatin1String("V"))
        return SpecialSheetTitles{QStringLiteral("Başkan Vekalet Ücreti"), QStringLiteral("Gün Sayısı"),
                                  QStringLiteral("Günlük Ücret")};
    if (kind == QLatin1String("O"))
        return SpecialSheetTitles{QStringLiteral("MECLİS ÜYESİ HUZUR HAKKI  BORDROSU"),
                                  QStringLiteral("Oturum Sayısı"), QStringLiteral("Oturum Ücreti")};
    if (kind == QLatin1String("K"))
        return SpecialSheetTitles{QStringLiteral("Memur Vekalet Ücreti"), QStringLiteral("Gün Sayısı"),
                                  QStringLiteral("Günlük Ücret")};
    // Any other kind has no special sheet, which the SpecialSheet constructor turns into a
    // ReportError.
    return std::nullopt;
}

// --- The shared sheet ---

PageSetup CarriedTotalsSheet::pageSetup() const { return {QPageLayout::Landscape, QMarginsF(10, 2, 5, 10)}; }

// A sheet prints two lines per record as soon as any column's second line has a heading or a
// field; feeColumns never does, deputyColumns always does.
bool CarriedTotalsSheet::twoLines() const {
    for (const SheetColumn& c : columns_)
        if (!c.second.heading.isEmpty() || !c.second.field.isEmpty()) return true;
    return false;
}

namespace {
// Line heights in mm and font sizes in points: two-line records use shorter lines and a smaller
// font.
double lineHeight(bool two) { return two ? 3.1 : 4.2; }
double points(bool two) { return two ? 5.8 : 7.0; }
// The column headings take two lines of this height on every sheet: a one-line sheet's long
// heading is set on two lines rather than in a tiny font.
constexpr double kHeadingLine = 3.1;
// 20 + 2 × 3.1 + 0.8 = 27.0 mm, where the headings end and the carried totals begin.
constexpr double kHeadingsEnd = kHeadingTop + 2 * kHeadingLine + 0.8;
constexpr double kHeadingPoints = 6.0;

// A heading too wide for its column (estimated with the average width of a bold letter) split at
// the space nearest its middle; a heading that fits, or has no space, stays whole.
QStringList headingLines(const QString& heading, double width) {
    constexpr double kLetterMm = 0.2 * kHeadingPoints;  // ~0.57 em of a bold sans-serif letter
    // Example: "Kesinti Toplamı" has 15 letters, an estimated 18 mm, which is over 17 − 1 = 16 mm,
    // so it splits at the space at position 7 into "Kesinti" and "Toplamı"; "Gelir Toplamı", at
    // 15.6 mm, stays whole.
    if (double(heading.size()) * kLetterMm <= width - 1.0) return {heading};
    qsizetype best = -1;
    for (qsizetype i = 0; i < heading.size(); ++i)
        if (heading[i] == u' ' && (best < 0 || std::abs(i - heading.size() / 2) < std::abs(best - heading.size() / 2)))
            best = i;
    // A heading without a space is returned whole, however wide it is.
    if (best < 0) return {heading};
    return {heading.left(best).trimmed(), heading.mid(best + 1).trimmed()};
}
}  // namespace

double CarriedTotalsSheet::blockHeight() const {
    const bool two = twoLines();
    return (two ? 2 : 1) * lineHeight(two) + 0.6;
}

double CarriedTotalsSheet::headerHeight() const {
    return kHeadingsEnd + blockHeight();  // the headings and room for the "NAKLİ YEKÜN" line
}

double CarriedTotalsSheet::columnsWidth() const {
    double width = 0;
    for (const SheetColumn& c : columns_) width += c.width;
    return width;
}

// Each field is listed once, in column order: deputyColumns prints MYOI and GSSI in two columns
// each, yet they are listed and summed a single time.
QStringList CarriedTotalsSheet::totalledFields() const {
    QStringList fields;
    for (const SheetColumn& c : columns_)
        for (const SheetColumnLine* l : {&c.first, &c.second})
            if (l->totalled && !fields.contains(l->field)) fields << l->field;
    return fields;
}

void CarriedTotalsSheet::setUp(std::vector<SheetColumn> columns, std::vector<Row> lines,
                               std::shared_ptr<RowColumns> names, QString title, QString unitName, QString period,
                               Signatories signatories) {
    columns_ = std::move(columns);
    lines_ = std::move(lines);
    names_ = std::move(names);
    title_ = std::move(title);
    unitName_ = std::move(unitName);
    period_ = std::move(period);
    signatories_ = std::move(signatories);
    // The totals row shares the lines' names and holds each totalled field's sum over all lines of
    // the sheet, not of one page.
    totals_ = Row(names_);
    for (const QString& f : totalledFields()) {
        Currency sum;
        for (const Row& l : lines_) sum += l.amount(f);
        totals_.setAmount(f, sum);
    }
}

void CarriedTotalsSheet::findPages() const {
    if (pagesKnown_) return;
    // Laying the pages out asks for the page header and footer, whose heights do not depend on it.
    pagesKnown_ = true;
    const QStringList fields = totalledFields();
    std::vector<PageInfo> pages;
    // layoutPages calls pageHeader and pageFooter, which call findPages again. The flag, already
    // set, makes those calls return at once, and with pages_ still empty the header prints no
    // carried totals, which leaves its height unchanged.
    for (const auto& placements : layoutPages(*this)) {
        PageInfo page;
        // Both rows share names_, so they read the same positions as the lines do.
        page.carry = Row(names_);
        page.foot = Row(names_);
        bool found = false;
        for (const Placement& p : placements) {
            if (p.kind != Placement::Detail) continue;
            if (!found) {
                found = true;
                // The first detail on a page fixes its carried-in totals: the previous page's
                // foot, or an empty row on page 1. The foot starts from them.
                page.carried = !pages.empty();
                if (page.carried) page.carry = pages.back().foot;
                for (const QString& f : fields) page.foot.setAmount(f, page.carry.amount(f));
            }
            const Row& row = lines_[std::size_t(p.index)];
            // Running totals: on page 1, lines with NET 100 and 50 give a foot of 150; page 2
            // carries 150 in, and a line of 30 makes its foot 180.
            for (const QString& f : fields) page.foot.setAmount(f, page.foot.amount(f) + row.amount(f));
        }
        if (!found) {
            // A page without lines (a month without rows) shows the totals so far: zero.
            for (const QString& f : fields)
                page.foot.setAmount(f, pages.empty() ? Currency() : pages.back().foot.amount(f));
        }
        pages.push_back(std::move(page));
    }
    pages_ = std::move(pages);
}

Band CarriedTotalsSheet::pageHeader(int page) const {
    findPages();
    // Null for a page number outside pages_, as during the layout pass, so such a header has no
    // carried totals.
    const PageInfo* info = page >= 1 && std::size_t(page) <= pages_.size() ? &pages_[std::size_t(page - 1)] : nullptr;
    const bool two = twoLines();
    const double headingsEnd = kHeadingsEnd;
    Band band;
    band.height = headerHeight();
    const double width = pageSetup().width();
    Cell& title = band.label(QRectF(0, kTitleTop, width, 6), title_, Qt::AlignCenter);
    title.points = 12;
    title.bold = true;
    band.label(QRectF(0, 9, 30, 4), QStringLiteral("BİRİMİ")).bold = true;
    band.label(QRectF(30, 9, 120, 4), QStringLiteral(": ") + unitName_);
    band.label(QRectF(0, 13.5, 30, 4), QStringLiteral("AİT OLDUĞU AY")).bold = true;
    band.label(QRectF(30, 13.5, 120, 4), QStringLiteral(": ") + period_);
    // The page number shares the line of the unit name, at 9 mm.
    addPageNumber(band, page, width, 9);

    // The column headings: a two-line sheet's first and second line; a one-line sheet's heading
    // whole in the middle of both lines, or split over them when it is too wide.
    double x = 0;
    const double right = columnsWidth();
    // A rule just above the headings, across the columns only and not the whole page width.
    band.line(0, kHeadingTop - 0.4, right, kHeadingTop - 0.4);
    for (const SheetColumn& column : columns_) {
        const auto heading = [&](const QString& text, double top, double height, bool left) {
            Cell& cell = band.label(QRectF(x, top, column.width, height), text,
                                    left ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            // Two-line sheets use the detail font size for their headings; one-line sheets use a
            // fixed 6 pt.
            cell.points = two ? points(true) : kHeadingPoints;
            cell.bold = true;
        };
        if (two) {
            int l = 0;
            for (const SheetColumnLine* part : {&column.first, &column.second}) {
                if (!part->heading.isEmpty())
                    heading(part->heading, kHeadingTop + l * kHeadingLine, kHeadingLine,
                            part->format == T && column.width > 30);
                ++l;
            }
        } else if (!column.first.heading.isEmpty()) {
            const bool left = column.first.format == T && column.width > 30;
            const QStringList lines = headingLines(column.first.heading, column.width);
            if (lines.size() == 1) {
                // A heading that fits whole takes both line heights, 6.2 mm, and is centred
                // vertically in them.
                heading(lines[0], kHeadingTop, 2 * kHeadingLine, left);
            } else {
                heading(lines[0], kHeadingTop, kHeadingLine, left);
                heading(lines[1], kHeadingTop + kHeadingLine, kHeadingLine, left);
            }
        }
        // A vertical divider on the left of every column runs through the headings; the one after
        // the loop closes the right edge.
        band.line(x, kHeadingTop - 0.4, x, headingsEnd);
        x += column.width;
    }
    band.line(x, kHeadingTop - 0.4, x, headingsEnd);
    band.line(0, headingsEnd - 0.1, x, headingsEnd - 0.1);

    // The foot of the page before, carried to this one.
    if (info && info->carried)
        addCarriedTotals(band, totalsBlock(info->carry, QStringLiteral("NAKLİ YEKÜN")), info->carry, headingsEnd);
    return band;
}

Band CarriedTotalsSheet::totalsBlock(const Row& totals, const QString& caption) const {
    const bool two = twoLines();
    const double lineH = lineHeight(two);
    const double block = blockHeight();
    Band band;
    band.height = block;
    band.row = &totals;
    // The caption spans the columns before the first totalled one.
    double captionWidth = 0;
    for (const SheetColumn& column : columns_) {
        // For feeColumns the first totalled column is Diğer, so the caption spans 9 + 40 + 30 + 14
        // + 17 = 110 mm, and the Integer count and the untotalled fee fall under it.
        if (column.first.totalled || column.second.totalled) break;
        captionWidth += column.width;
    }
    double x = 0;
    for (const SheetColumn& column : columns_) {
        int l = 0;
        for (const SheetColumnLine* part : {&column.first, &column.second}) {
            if (part->totalled) {
                // Each sum prints on the same line as its field does in the details, so it sits
                // under its own column.
                Cell& cell = band.field(QRectF(x, 0.3 + l * lineH, column.width, lineH), part->field, A);
                cell.points = points(two);
                cell.bold = true;
                cell.condensed = true;
            }
            ++l;
        }
        // Dividers are left out inside the caption's span, so the caption reads as one box: lines
        // are drawn at 0 and from 110 mm on.
        if (x == 0 || x >= captionWidth) band.line(x, 0, x, block);
        x += column.width;
    }
    band.line(x, 0, x, block);
    Cell& title = band.label(QRectF(0, 0.3, captionWidth, lineH), caption, Qt::AlignCenter);
    title.bold = true;
    title.points = points(two) + 0.7;
    band.line(0, block - 0.05, x, block - 0.05);
    return band;
}

Band CarriedTotalsSheet::pageFooter(int page, int pageCount) const {
    const double block = blockHeight();
    Band band;
    band.height = block + kSignatures;
    // With pageCount 0 only the height is returned, without running findPages; it equals the
    // height of the filled footer.
    if (pageCount == 0) return band;  // the layout asks for the height only
    findPages();
    if (page < 1 || std::size_t(page) > pages_.size()) return band;
    const PageInfo& info = pages_[std::size_t(page - 1)];
    // totalsBlock builds a fresh band bound to this page's foot row, which stays in pages_. Its
    // height covers only the block, so the height is set again to include the signatures.
    band = totalsBlock(info.foot, QStringLiteral("A L T      T O P L A M L A R"));
    band.height = block + kSignatures;
    const double width = pageSetup().width();
    // A rule along the top of the totals, across the columns only.
    band.line(0, 0, columnsWidth(), 0);
    // Three signature blocks: caption, the signatory's name, the title.
    addSignatures(band, signatories_, block, width);
    return band;
}

Band CarriedTotalsSheet::detail(qsizetype index) const {
    // index must be a position in lines_. The band points at that row, which lives as long as the
    // sheet.
    const Row& row = lines_[std::size_t(index)];
    const bool two = twoLines();
    const double lineH = lineHeight(two);
    const double block = blockHeight();
    Band band;
    band.height = block;
    band.row = &row;
    double x = 0;
    for (const SheetColumn& column : columns_) {
        int l = 0;
        for (const SheetColumnLine* part : {&column.first, &column.second}) {
            if (!part->field.isEmpty()) {
                const QRectF box(x, 0.3 + l * lineH, column.width, lineH);
                Cell& cell = band.field(box, part->field, part->format,
                                        part->format == T && column.width > 10 ? Qt::AlignLeft | Qt::AlignVCenter
                                        : part->format == T                    ? Qt::AlignCenter
                                                                             : Qt::AlignRight | Qt::AlignVCenter);
                cell.points = points(two);
                // Amounts use the narrower font so that large values fit in columns of 16–17.5 mm.
                cell.condensed = part->format == A;
            }
            ++l;
        }
        band.line(x, 0, x, block);
        x += column.width;
    }
    band.line(x, 0, x, block);
    band.line(0, block - 0.05, x, block - 0.05);
    return band;
}

// --- TQREKBOR and TQRMVEKBOR ---

std::vector<SheetColumn> SpecialSheet::feeColumns(const SpecialSheetTitles& titles) {
    // cl takes C strings, so the titles go to UTF-8 and back; the byte arrays live until the
    // return statement has built every line.
    const QByteArray count = titles.count.toUtf8(), fee = titles.fee.toUtf8();
    constexpr double W = 17;
    return {
        {9, cl("Sıra No", "#", T), kNone},
        {40, cl("Adı Soyadı", "ADSOY", T), kNone},
        {30, cl("Görev Ünvanı", "GOR", T), kNone},
        {14, cl(count.constData(), "OTURUM", I), kNone},
        // The fee is a rate per count, not a payment: it is not summed.
        {W, cl(fee.constData(), "OTRUCR", A, false), kNone},
        {W, cl("Diğer", "KAZ1", A), kNone},
        {W, cl("Gelir Toplamı", "GELTOP", A), kNone},
        {W, cl("Gelir Vergisi", "GELVER", A), kNone},
        {W, cl("Damga Vergisi", "DAMVER", A), kNone},
        {W, cl("İcra Tutarı", "ICRA", A), kNone},
        {W, cl("Yemek Kesinti", "KES1", A), kNone},
        {W, cl("Kişi Borcu", "KES2", A), kNone},
        {W, cl("Kesinti Toplamı", "KESTOP", A), kNone},
        {W, cl("Net Tutar", "NET", A), kNone},
        {12, cl("İmza", "", T), kNone},
    };
}

// totalledFields lists the repeated MYOI and GSSI fields once, so each is summed once into
// totals_, while both of their columns print the same sum.
std::vector<SheetColumn> SpecialSheet::deputyColumns(const SpecialSheetTitles& titles) {
    const QByteArray count = titles.count.toUtf8(), fee = titles.fee.toUtf8();
    constexpr double W = 16;
    // Earnings, the gross, the bases, the deductions, their total and the net; the employer's
    // insurance shares are part of the gross and of the deductions, and printed under both.
    return {
        {7, cl("Sıra No", "#", T), kNone},
        {40, cl("Adı Soyadı", "ADSOY", T), cl("Görev Ünvanı", "GOR", T)},
        {14, cl(count.constData(), "OTURUM", I), cl(fee.constData(), "OTRUCR", A, false)},
        {W, cl("Gösterge Tutarı", "AYTUT", A), cl("Ek Gösterge", "EGOSTUT", A)},
        {W, cl("O.H.T. Tutarı", "OZHIZTAZ", A), cl("Ek Tazminat ", "EKTAZ", A)},
        {W, cl("Yan Ödeme", "YANOD", A), cl("Diğer", "KAZ1", A)},
        {W, cl("MYO%11", "MYOI", A), cl("GSS%7.5", "GSSI", A)},
        {W, cl("Gelir Toplamı", "GELTOP", A), kNone},
        {W, cl("G.V. Matrah", "VERMAT", A), cl("D.V. Matrah", "DVMAT", A)},
        {W, cl("Gelir Vergisi", "GELVER", A), cl("Damga Vergisi", "DAMVER", A)},
        {W, cl("MYO%11", "MYOI", A), cl("GSS%7.5", "GSSI", A)},
        {W, cl("MYO%9", "MYOP", A), cl("GSS%5", "GSSP", A)},
        {W, cl("İcra Tutarı", "ICRA", A), cl("Yemek Kesinti", "KES1", A)},
        {W, cl("Kişi Borcu", "KES2", A), kNone},
        {W, cl("Kesinti Toplamı", "KESTOP", A), kNone},
        {W, cl("Net Tutar", "NET", A), kNone},
        {10, cl("İmza", "", T), kNone},
    };
}

SpecialSheet::SpecialSheet(const StoredMonth& month) {
    const std::optional<SpecialSheetTitles> titles = specialSheetTitles(month.unitKind);
    // A month that has no unit, or whose kind is not one of M, E, V, O or K, cannot be printed on
    // this sheet.
    if (!month.unit || !titles)
        throw ReportError(QStringLiteral("DİKKAT! %1 meclis, encümen ya da vekalet birimi değil; bu bordro yalnız "
                                         "bu birimler için yazdırılır.")
                              .arg(month.unitName));
    titles_ = *titles;
    // Only kind K prints the two-line deputy columns; the other kinds print the one-line fee
    // columns.
    deputy_ = month.unitKind.trimmed() == QLatin1String("K");
    // Since titles is set, the trimmed kind is one of five letters, so at(0) exists. specialKindOf
    // and payrollKindOf turn it into the one-character text that each person's TUR must match.
    const char MTUR = month.unitKind.trimmed().toLatin1().at(0);
    const QString kind(QChar::fromLatin1(payroll::payrollKindOf(*payroll::specialKindOf(MTUR))));

    auto names = std::make_shared<RowColumns>();
    std::vector<Row> lines;
    // Every amount column is copied, whatever the sheet's kind, so a field the stored row lacks
    // reads as an empty amount, which Row::amount gives as 0.
    static const char* const kAmounts[] = {"OTRUCR", "KAZ1",  "GELTOP", "GELVER", "DAMVER", "ICRA",
                                           "KES1",   "KES2",  "KESTOP", "AYTUT",  "EGOSTUT", "OZHIZTAZ",
                                           "EKTAZ",  "YANOD", "VERMAT", "DVMAT",  "MYOI",   "GSSI",
                                           "MYOP",   "GSSP",  "MAAS",   "ACIKKES"};
    for (const Row& stored : month.persons) {
        // Persons of other payroll kinds in the month are skipped, so # numbers only the kept
        // lines, starting from 1.
        if (stored.text("TUR") != kind) continue;
        Row l(names);
        l.set("#", QString::number(lines.size() + 1));
        l.set("ADSOY", stored.text("ADSOY"));
        l.set("GOR", stored.text("GOR"));
        l.set("OTURUM", stored.integer("OTURUM"));
        for (const char* column : kAmounts) l.setAmount(QLatin1String(column), stored.amount(QLatin1String(column)));
        // The printed net is MAAS less ACIKKES, while the balance check below uses MAAS itself.
        l.setAmount("NET", stored.amount("MAAS") - stored.amount("ACIKKES"));

        // Whether the stored totals are the sums of what the line prints.
        auto a = [&l](const char* f) { return l.amount(QLatin1String(f)); };
        // A fee payroll's gross is the other earning and the fees, to the kuruş; a deputy's the
        // salary parts and the employer's shares.
        const Currency fees = kurus(a("KAZ1") + a("OTRUCR").mul(l.integer("OTURUM")));
        const Currency gross = fees + a("AYTUT") + a("EGOSTUT") + a("OZHIZTAZ") + a("EKTAZ") + a("YANOD") + a("MYOI") +
                               a("GSSI");
        const Currency deductions = a("GELVER") + a("DAMVER") + a("ICRA") + a("KES1") + a("KES2") + a("MYOI") +
                                    a("GSSI") + a("MYOP") + a("GSSP");
        // A line whose gross, deductions or MAAS disagree with its stored GELTOP, KESTOP or GELTOP
        // − KESTOP is still printed; its 0-based position in lines is recorded in unbalanced_.
        if (gross != a("GELTOP") || deductions != a("KESTOP") || a("GELTOP") - a("KESTOP") != a("MAAS"))
            unbalanced_.push_back(qsizetype(lines.size()));
        lines.push_back(std::move(l));
    }
    // setUp runs last, after every line is built, because it sums the lines into totals_.
    setUp(deputy_ ? deputyColumns(titles_) : feeColumns(titles_), std::move(lines), names, titles_.title,
          month.unitName, month.periodText, month.signatories);
}

// --- TQRVEKBOR ---

std::vector<SheetColumn> DeputySalarySheet::slipColumns() {
    constexpr double W = 17.5;
    return {
        {8, cl("Sıra No", "#", T), kNone},
        {40, cl("Adı Soyadı", "ADSOY", T), kNone},
        {9, cl("Gün", "GUN", I), kNone},
        {W, cl("Gösterge Tutarı", "AYTUT", A), kNone},
        {W, cl("Ek Gösterge Tutarı", "EGOSTUT", A), kNone},
        {W, cl("Özel Hizmet Tazminatı", "OZHIZTAZ", A), kNone},
        {W, cl("Ek Tazminat", "EKTAZ", A), kNone},
        {W, cl("Yan Ödeme Farkı", "YANOD", A), kNone},
        {W, cl("Sigorta İşveren Payı", "ISVEREN", A), kNone},
        {W, cl("Toplam", "GELTOP", A), kNone},
        {W, cl("Gelir Vergisi", "GELVER", A), kNone},
        {W, cl("Damga Vergisi", "DAMVER", A), kNone},
        {W, cl("Sigorta Primleri", "PRIM", A), kNone},
        {W, cl("Kesinti Toplamı", "KESTOP", A), kNone},
        {W, cl("Net Tutar", "MAAS", A), kNone},
        {12, cl("İmza", "", T), kNone},
    };
}

// Builds one line from a computed slip, with the employer's shares summed into one column and all
// four insurance premiums into another.
DeputySalarySheet::DeputySalarySheet(const DeputySalarySlip& slip) {
    auto names = std::make_shared<RowColumns>();
    const payroll::SpecialResult& r = slip.result;
    Row l(names);
    l.set("#", QStringLiteral("1"));
    l.set("ADSOY", slip.ADSOY);
    l.set("GUN", slip.days);
    const std::pair<const char*, Currency> amounts[] = {
        {"AYTUT", r.AYTUT},   {"EGOSTUT", r.EGOSTUT}, {"OZHIZTAZ", r.OZHIZTAZ},    {"EKTAZ", r.EKTAZ},
        {"YANOD", r.YANOD},   {"ISVEREN", r.MYOI + r.GSSI}, {"GELTOP", r.GELTOP}, {"GELVER", r.GELVER},
        {"DAMVER", r.DAMVER}, {"PRIM", r.MYOI + r.GSSI + r.MYOP + r.GSSP},  {"KESTOP", r.KESTOP},
        {"MAAS", r.MAAS}};
    for (const auto& [field, amount] : amounts) l.setAmount(QLatin1String(field), amount);
    std::vector<Row> lines;
    lines.push_back(std::move(l));
    // With a single line, totals_ repeats that line's amounts.
    setUp(slipColumns(), std::move(lines), names, title(), slip.unitName, slip.period, slip.signatories);
}

}  // namespace bordro::reports
