/*
 * Builds the landscape difference payroll sheet in one of two column layouts, chosen by the
 * DifferenceForm. The constructor turns each stored person row into a printed line, flags lines
 * whose printed parts do not add up and sums the totals. It also splits the persons into unit
 * sections and, when a sheet of all units has two or more units, adds one total line per unit
 * after the persons. findPages lays the pages out once through layoutPages and records, per page,
 * its section, the running section total at its foot and the total carried in from the page
 * before; pageHeader and pageFooter read that record. Detail indices run first over the person
 * lines and then over the unit lines, and the sections map those indices to unit names and
 * signatories.
 */
#include "reports/differencesheet.h"
#include "reports/sheetparts.h"

#include "core/period.h"
#include "data/storedmonths.h"

#include <QLocale>

#include <array>
#include <cstring>

namespace bordro::reports {
namespace {

using payroll::DifferenceForm;

// All sizes are in millimetres. kBlock is 2 × 3.1 + 0.6 = 6.8 and kHeadingsEnd is 22 + 6.2 + 0.8 =
// 29.0.
constexpr double kLine = 3.1;                      // mm per text line
constexpr double kBlock = 2 * kLine + 0.6;         // one person: two lines
constexpr double kHeadingTop = 22.0;               // top of the column headings in the page header
constexpr double kHeadingsEnd = kHeadingTop + 2 * kLine + 0.8;
// 29.0 + 6.8 = 35.8 mm. The carried line's block is reserved even on pages that carry nothing, so
// every page header has the same height.
constexpr double kHeaderHeight = kHeadingsEnd + kBlock;  // the headings and the "NAKLİ YEKÜN" line
constexpr double kSignatures = 17.0;
// 6.8 + 17 = 23.8 mm: the totals block with the signatures below it.
constexpr double kFooterHeight = kBlock + kSignatures;
// Font size in points of the heading, detail and totals cells.
constexpr double kPoints = 5.5;

// One line of a column: its heading and the field the person's line prints there.
struct ColumnLine {
    // An empty heading leaves no heading cell, and an empty field leaves no cell in the person's
    // line.
    const char* heading;
    const char* field;
    Format format;
};

struct Column {
    double width;
    std::array<ColumnLine, 2> lines;
};

// Short names keep the column tables readable. kNone fills the second line of a one-line column;
// its empty heading and field, and its text format, make every drawing loop skip it.
constexpr Format A = Format::Amount;
constexpr Format T = Format::Text;
constexpr Format I = Format::Integer;
constexpr ColumnLine kNone{"", "", T};

// TQRFARKBOR, left to right, first line then second: the earnings, the gross, the deductions, their
// total, the pay, what is kept in safekeeping and the amount paid. The widths add up to the
// printable width (282 mm); "#" is the running number.
const std::vector<Column>& differenceColumns() {
    // 7 + 37 + 11 + 7 = 62 mm of text columns, fourteen amount columns of 15 mm = 210 mm, and the
    // 10 mm signature column make the 282 mm.
    static const std::vector<Column> columns = {
        {7, {{{"Sıra No", "#", T}, kNone}}},
        {37, {{{"Adı,Soyadı", "ADSOY", T}, {"Görev Ünvanı", "GOR", T}}}},
        {11, {{{"Der. Kad.", "DK", T}, {"Gösterge", "GOS", I}}}},
        {7, {{{"Kıd. Yılı", "KIDEM", I}, kNone}}},
        {15, {{{"Aylık Tutar", "TOPAYTUT", A}, {"Taban Aylığı", "TABAY", A}}}},
        {15, {{{"Kıdem Aylığı", "KIDAY", A}, {"Yan Ödeme", "YANOD", A}}}},
        {15, {{{"Özel Hiz. Tazminatı", "OZHIZTAZ", A}, {"Ek Ödeme", "EKODTUT", A}}}},
        {15, {{{"Aile Çocuk Yardımı", "AILECOC", A}, kNone}}},
        {15, {{{"MYO%11", "MYOI", A}, {"GSS%7.5", "GSSI", A}}}},
        {15, {{{"Em.Kes.(D)", "EMKESD", A}, kNone}}},
        {15, {{{"Tahakkuk Toplamı", "GELTOP", A}, kNone}}},
        {15, {{{"Gelir Vergisi", "GELVER", A}, {"Damga Vergisi", "DAMVER", A}}}},
        {15, {{{"Em.Kes. (Çalışan)", "EMKESM", A}, {"Em.Kes. (İşveren)", "EMKESD", A}}}},
        {15, {{{"MYO%11", "MYOI", A}, {"GSS%7.5", "GSSI", A}}}},
        {15, {{{"MYO%9", "MYOP", A}, {"GSS%5", "GSSP", A}}}},
        {15, {{{"Kesinti Toplamı", "KESTOP", A}, kNone}}},
        {15, {{{"Maaş Toplamı", "MAAS", A}, {"Emanete Alınan", "ACIKKES", A}}}},
        {15, {{{"Net Ele Geçen", "NET", A}, kNone}}},
        {10, {{{"İmza", "", T}, kNone}}},
    };
    return columns;
}

// TQRFARKBOR1: the same order; the late-payment interest has a column of its own between the
// deductions and the amount paid, so that GELİR TOPLAMI − Kesinti T. + the interest is the pay.
const std::vector<Column>& inflationColumns() {
    // Sixteen amount columns of 13.75 mm = 220 mm, plus 38 + 14 + 10, fill the same 282 mm.
    constexpr double W = 13.75;
    static const std::vector<Column> columns = {
        {38, {{{"Adı ve Soyadı", "ADSOY", T}, {"Görevi  -  Em.Sicil No", "GOREMS", T}}}},
        {14, {{{"D/K ", "DK", T}, {"Gös+Ek", "GOSEK", I}}}},
        {W, {{{"Aylık Tut.", "TOPAYTUT", A}, {"Aile+Çocuk", "AILECOC", A}}}},
        {W, {{{"Taban A.", "TABAY", A}, {"Kıdem A.", "KIDAY", A}}}},
        {W, {{{"Yan Öd.", "YANOD", A}, {"Faz.Mes", "FAZMES", A}}}},
        {W, {{{"Öz.Hiz.T.", "OZHIZTAZ", A}, {"Ek Ödeme", "EKODTUT", A}}}},
        {W, {{{"Taz.Top.", "TAZTOP", A}, {"Em.Kes.(D)", "EMKESD", A}}}},
        {W, {{{"GSS%12", "GSS12", A}, kNone}}},
        {W, {{{"MYO%11", "MYOI", A}, {"GSS%7.5", "GSSI", A}}}},
        {W, {{{"GELİR TOPLAMI", "GELTOP", A}, kNone}}},
        {W, {{{"G.Ver.", "GELVER", A}, {"D.Ver.", "DAMVER", A}}}},
        {W, {{{"Em.Kes(M)", "EMKESM", A}, {"Em.Kes(D)", "EMKESD", A}}}},
        {W, {{{"GSS%12", "GSS12", A}, kNone}}},
        {W, {{{"MYO%11", "MYOI", A}, {"GSS%7.5", "GSSI", A}}}},
        {W, {{{"MYO%9", "MYOP", A}, {"GSS%5", "GSSP", A}}}},
        {W, {{{"Kesinti T.", "KESTOP", A}, kNone}}},
        {W, {{{"Geç Öd.Faizi", "PEKFARK", A}, {"Emanet", "ACIKKES", A}}}},
        {W, {{{"NET MAAŞ", "NET", A}, kNone}}},
        {10, {{{"İmza", "", T}, kNone}}},
    };
    return columns;
}

// Any form other than inflation uses the difference layout.
const std::vector<Column>& columnsOf(DifferenceForm form) {
    return form == DifferenceForm::inflation ? inflationColumns() : differenceColumns();
}

// The parts of a line's gross and deductions, as printed on it.
struct Balance {
    std::vector<const char*> gross;
    std::vector<const char*> deductions;
};
// The constructor compares the sums of these lists with the stored GELTOP and KESTOP. EMKESD is in
// both the gross and the deductions of each form.
const Balance& balanceOf(DifferenceForm form) {
    static const Balance difference{
        {"TOPAYTUT", "TABAY", "KIDAY", "YANOD", "OZHIZTAZ", "EKODTUT", "AILECOC", "MYOI", "GSSI", "EMKESD"},
        {"GELVER", "DAMVER", "EMKESM", "EMKESD", "MYOI", "GSSI", "MYOP", "GSSP"}};
    static const Balance inflation{
        {"TOPAYTUT", "AILECOC", "TABAY", "KIDAY", "YANOD", "FAZMES", "OZHIZTAZ", "EKODTUT", "TAZTOP", "EMKESD",
         "GSS12", "MYOI", "GSSI"},
        {"GELVER", "DAMVER", "EMKESM", "EMKESD", "GSS12", "MYOI", "GSSI", "MYOP", "GSSP"}};
    return form == DifferenceForm::inflation ? inflation : difference;
}

// The amount fields of the sheet's columns, each once.
QStringList amountFields(DifferenceForm form) {
    // A field printed in two columns, such as MYOI or EMKESD, is listed once, so totals add it
    // once per line. The list keeps the columns' left-to-right order.
    QStringList fields;
    for (const Column& column : columnsOf(form))
        for (const ColumnLine& line : column.lines)
            if (line.format == A && !fields.contains(QLatin1String(line.field))) fields << QLatin1String(line.field);
    return fields;
}

QString sevenDecimals(double value) {
    // The Turkish locale writes a decimal comma. A tiny negative difference such as −0.00000001
    // rounds to "-0,0000000", which the next line prints without the sign.
    QString text = QLocale(QLocale::Turkish).toString(value, 'f', 7);
    if (text == QLatin1String("-0,0000000")) text = QStringLiteral("0,0000000");
    return text;
}

}  // namespace

RateDifferences rateDifferencesOf(const payroll::DifferenceRates& rates) {
    // The three differences are passed on as they are.
    return {rates.dKATSAYI, rates.dTAK, rates.dYOD};
}

RateDifferences readRateDifferences(const data::Session& session, DifferenceForm form, int year, int month) {
    // The result is the current half-year's printed rates minus those of the period before. An
    // inflation sheet compares with half '3' of the same year, half '2' compares with half '1' of
    // the same year, and any other half compares with half '2' of the year before.
    const char half = halfYearOf(month);
    const data::PrintedRates current = data::readPrintedRates(session, QString::number(year), QChar::fromLatin1(half));
    data::PrintedRates previous;
    if (form == DifferenceForm::inflation)
        previous = data::readPrintedRates(session, QString::number(year), u'3');
    else if (half == '2')
        previous = data::readPrintedRates(session, QString::number(year), u'1');
    else
        previous = data::readPrintedRates(session, QString::number(year - 1), u'2');
    // Current minus previous, so a rise in a rate gives a positive difference.
    return {current.KATSAYI - previous.KATSAYI, current.TAK - previous.TAK, current.YOD - previous.YOD};
}

QChar storedKindOf(DifferenceForm form) { return form == DifferenceForm::inflation ? u'8' : u'2'; }

// Every Row this sheet builds, lines, unit lines and totals alike, is made on the same columns_
// object.
DifferenceSheet::DifferenceSheet(const StoredMonth& month, DifferenceForm form, RateDifferences rates)
    : month_(month), form_(form), rates_(rates), columns_(std::make_shared<RowColumns>()), totals_(columns_) {
    const QStringList fields = amountFields(form_);
    const Balance& balance = balanceOf(form_);
    const bool inflation = form_ == DifferenceForm::inflation;

    // The printed line of each person, from the stored columns.
    lines_.reserve(month_.persons.size());
    for (std::size_t p = 0; p < month_.persons.size(); ++p) {
        const Row& stored = month_.persons[p];
        // Reads a stored amount by its column name.
        auto a = [&stored](const char* name) { return stored.amount(QLatin1String(name)); };
        Row line(columns_);
        // The running number starts at 1 and follows the stored order of the persons, across
        // units.
        line.set("#", QString::number(p + 1));
        line.set("ADSOY", stored.text("ADSOY"));
        line.set("GOR", stored.text("GOR"));
        const QString emsno = stored.text("EMSNO");
        // A GOR with an EMSNO prints as GOR, two spaces, a dash, two spaces and the EMSNO. An
        // empty EMSNO leaves GOR alone.
        line.set("GOREMS", emsno.isEmpty() ? stored.text("GOR") : stored.text("GOR") + QStringLiteral("  -  ") + emsno);
        line.set("DK", stored.text("DK"));
        line.set("GOS", stored.integer("GOS"));
        line.set("GOSEK", stored.integer("GOS") + stored.integer("EGOS"));
        line.set("KIDEM", stored.integer("KIDEM"));
        // These columns print as stored; the lines below build the combined ones.
        for (const char* column : {"TABAY", "KIDAY", "YANOD", "FAZMES", "OZHIZTAZ", "EKODTUT", "MYOI", "GSSI", "MYOP",
                                   "GSSP", "EMKESD", "EMKESM", "GELTOP", "GELVER", "DAMVER", "KESTOP", "MAAS", "ACIKKES",
                                   "PEKFARK"})
            line.setAmount(QLatin1String(column), a(column));
        line.setAmount("TOPAYTUT", a("AYTUT") + a("EGOSTUT"));
        line.setAmount("AILECOC", a("AILEYRD") + a("COCYRD") + a("COCYRD1"));
        // The compensations the gross can hold; the card's other compensation (DIGTAZ) that an
        // inflation row carries is not paid by it.
        line.setAmount("TAZTOP", a("LOJTAZ") + a("EKTAZ") + a("DILTAZ"));
        // Zero on a difference sheet, whose columns have no GSS12.
        line.setAmount("GSS12", inflation ? a("DVVIADE") : Currency{});
        // The amount paid is the pay less the part kept in safekeeping.
        line.setAmount("NET", a("MAAS") - a("ACIKKES"));

        // A line goes into unbalanced_ in three cases: its printed gross parts do not sum to
        // GELTOP, its deductions do not sum to KESTOP, or GELTOP − KESTOP (+ PEKFARK on an
        // inflation sheet) differs from MAAS. The line is printed either way.
        Currency gross, deductions;
        for (const char* f : balance.gross) gross += line.amount(QLatin1String(f));
        for (const char* f : balance.deductions) deductions += line.amount(QLatin1String(f));
        const Currency interest = inflation ? a("PEKFARK") : Currency{};
        if (gross != a("GELTOP") || deductions != a("KESTOP") || a("GELTOP") - a("KESTOP") + interest != a("MAAS"))
            unbalanced_.push_back(qsizetype(p));
        lines_.push_back(std::move(line));
    }
    // The sheet totals run over the person lines only; the unit lines are summed separately below.
    for (const QString& f : fields) {
        Currency sum;
        for (const Row& line : lines_) sum += line.amount(f);
        totals_.setAmount(f, sum);
    }

    // Sections: one unit, or each unit of a sheet of all units and then the units' lines.
    const auto count = qsizetype(lines_.size());
    // A one-unit sheet, or one with no persons, is a single section. With no persons its range
    // 0..−1 is empty.
    if (month_.unit || count == 0) {
        sections_.push_back({0, count - 1, month_.unit.value_or(0), month_.unitName, &month_.signatories});
        return;
    }
    // Consecutive persons with the same BKOD form one section, so the stored rows must be grouped
    // by unit; a BKOD that comes back after another unit starts a new section. A unit without its
    // own signatories uses the month's.
    for (qsizetype i = 0; i < count; ++i) {
        const int bkod = month_.persons[std::size_t(i)].integer("BKOD");
        if (sections_.empty() || sections_.back().BKOD != bkod) {
            const auto who = month_.unitSignatories.find(bkod);
            sections_.push_back({i, i, bkod, month_.persons[std::size_t(i)].text("BIRIM"),
                                 who == month_.unitSignatories.end() ? &month_.signatories : &who->second});
        }
        sections_.back().last = i;
    }
    // With a single unit, no unit lines and no TÜMÜ section are added.
    if (sections_.size() < 2) return;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        Row unitLine(columns_);
        unitLine.set("#", QString::number(s + 1));
        unitLine.set("ADSOY", sections_[s].name);
        unitLine.set("GOREMS", QString());
        for (const QString& f : fields) {
            Currency sum;
            for (qsizetype i = sections_[s].first; i <= sections_[s].last; ++i) sum += lines_[std::size_t(i)].amount(f);
            unitLine.setAmount(f, sum);
        }
        unitLines_.push_back(std::move(unitLine));
    }
    // The last section covers the unit lines, whose detail indices follow the persons'. Its BKOD
    // of 0 marks it for groupHeader and pageFooter. For example, 40 persons in 3 units give unit
    // lines at indices 40 to 42.
    sections_.push_back({count, count + qsizetype(unitLines_.size()) - 1, 0, QStringLiteral("TÜMÜ"), &month_.signatories});
}

PageSetup DifferenceSheet::pageSetup() const { return {QPageLayout::Landscape, QMarginsF(10, 2, 5, 10)}; }

const Row& DifferenceSheet::detailRow(qsizetype index) const {
    const auto persons = qsizetype(lines_.size());
    return index < persons ? lines_[std::size_t(index)] : unitLines_[std::size_t(index - persons)];
}

// A linear search over the sections; an index outside all of them maps to section 0.
std::size_t DifferenceSheet::sectionOf(qsizetype index) const {
    for (std::size_t s = 0; s < sections_.size(); ++s)
        if (index >= sections_[s].first && index <= sections_[s].last) return s;
    return 0;
}

// Computes pages_ on the first call only; every later call returns at once.
void DifferenceSheet::findPages() const {
    if (pagesKnown_) return;
    // Laying the pages out asks for the page header and footer, whose heights do not depend on it.
    pagesKnown_ = true;
    const QStringList fields = amountFields(form_);
    const auto layout = layoutPages(*this);
    std::vector<PageInfo> pages;
    // Each page's foot is a running total of its section. It starts from the previous page's foot
    // when the same section continues, then adds every detail row placed on the page. For example,
    // for a section over pages 1 and 2, page 2 is carried, its carry is page 1's foot, and its
    // foot is page 1's foot plus its own rows.
    for (const auto& placements : layout) {
        PageInfo page;
        page.foot = Row(columns_);
        page.carry = Row(columns_);
        bool found = false;
        for (const Placement& p : placements) {
            // Only detail placements count; any other band placed on the page adds nothing.
            if (p.kind != Placement::Detail) continue;
            const std::size_t section = sectionOf(p.index);
            // The first detail on a page decides its section and whether a total is carried in.
            if (!found) {
                found = true;
                page.section = section;
                page.carried = !pages.empty() && pages.back().section == section && !pages.back().sectionEnds;
                if (page.carried) page.carry = pages.back().foot;
                for (const QString& f : fields) page.foot.setAmount(f, page.carry.amount(f));
            }
            const Row& row = detailRow(p.index);
            for (const QString& f : fields) page.foot.setAmount(f, page.foot.amount(f) + row.amount(f));
            // Reaching the section's last index makes this page's foot the section's closing
            // total.
            if (p.index == sections_[section].last) page.sectionEnds = true;
        }
        // A page with no details keeps the section of the page before and is taken to close it.
        if (!found && !pages.empty()) {
            page.section = pages.back().section;
            page.sectionEnds = true;
        }
        pages.push_back(std::move(page));
    }
    pages_ = std::move(pages);
}

Band DifferenceSheet::pageHeader(int page) const {
    findPages();
    // Pages outside pages_, and every page during the layout in findPages, get no info. They show
    // no unit name and no carried line but have the same height.
    const PageInfo* info = page >= 1 && std::size_t(page) <= pages_.size() ? &pages_[std::size_t(page - 1)] : nullptr;
    Band band;
    band.height = kHeaderHeight;
    const double width = pageSetup().width();
    Cell& title = band.label(QRectF(0, 1, width, 6), QStringLiteral("MEMUR MAAŞ FARK BORDROSU"), Qt::AlignCenter);
    title.points = 12;
    title.bold = true;
    // A sheet of all units names the institution and each page's unit; a one-unit sheet names that
    // unit only.
    const bool allUnits = !month_.unit.has_value();
    band.label(QRectF(0, 8, 26, 4), QStringLiteral("KURUMU")).bold = true;
    band.label(QRectF(26, 8, 70, 4), QStringLiteral(": ") + (allUnits ? month_.institution : month_.unitName));
    band.label(QRectF(0, 12.5, 26, 4), QStringLiteral("AİT OLDUĞU AY")).bold = true;
    // The difference form prints the month's own period text; the inflation form prints the month
    // name and year.
    const QString period =
        form_ == DifferenceForm::difference
            ? month_.periodText
            : QStringLiteral("%1 %2").arg(QString::fromUtf8(monthName(month_.month).data())).arg(month_.year);
    band.label(QRectF(26, 12.5, 70, 4), QStringLiteral(": ") + period);
    if (allUnits) {
        band.label(QRectF(0, 17, 26, 4), QStringLiteral("BİRİMİ")).bold = true;
        const QString unit = info && info->section < sections_.size() ? sections_[info->section].name : QString();
        band.label(QRectF(26, 17, 70, 4), QStringLiteral(": ") + unit);
    }
    // The rate differences.
    const std::array<RateBox, 3> rates = {{
        {QStringLiteral("Katsayı"), sevenDecimals(rates_.KATSAYI)},
        {QStringLiteral("Tab.A.Kat."), formatValue(rates_.TAK, Format::General)},
        {QStringLiteral("Yan Öd.Kat."), sevenDecimals(rates_.YOD)},
    }};
    addRateBoxes(band, rates, 110, 28);
    addPageNumber(band, page, width, 8);

    // The column headings.
    double x = 0;
    // A rule runs above the headings. Each column then gets a vertical line at its left edge down
    // to the end of the headings, and the line after the loop closes the right edge.
    band.line(0, kHeadingTop - 0.4, width, kHeadingTop - 0.4);
    for (const Column& column : columnsOf(form_)) {
        for (std::size_t l = 0; l < 2; ++l) {
            const QString text = QString::fromUtf8(column.lines[l].heading);
            if (text.isEmpty()) continue;
            // Only text columns wider than 30 mm, that is, the name column, align left; all the
            // others are centred.
            Cell& cell = band.label(QRectF(x, kHeadingTop + double(l) * kLine, column.width, kLine), text,
                                    column.lines[l].format == T && column.width > 30 ? Qt::AlignLeft | Qt::AlignVCenter
                                                                                     : Qt::AlignCenter);
            cell.points = kPoints;
            cell.bold = true;
        }
        band.line(x, kHeadingTop - 0.4, x, kHeadingsEnd);
        x += column.width;
    }
    band.line(width, kHeadingTop - 0.4, width, kHeadingsEnd);
    band.line(0, kHeadingsEnd - 0.1, width, kHeadingsEnd - 0.1);

    // The foot of the page before, carried to this one.
    if (info && info->carried)
        addCarriedTotals(band, totalsBlock(info->carry, QStringLiteral("NAKLİ YEKÜN")), info->carry, kHeadingsEnd);
    return band;
}

// Prints the amount fields of a totals row in the same columns as a person's line, with the
// caption over the leading columns that hold no amounts.
Band DifferenceSheet::totalsBlock(const Row& totals, const QString& caption) const {
    Band band;
    band.height = kBlock;
    band.row = &totals;
    const double width = pageSetup().width();
    const auto& columns = columnsOf(form_);
    // The caption spans the columns of the name and the indicators.
    double captionWidth = 0;
    for (const Column& column : columns) {
        if (column.lines[0].format == A) break;
        captionWidth += column.width;
    }
    double x = 0;
    for (const Column& column : columns) {
        for (std::size_t l = 0; l < 2; ++l) {
            const ColumnLine& line = column.lines[l];
            if (line.format != A) continue;
            Cell& cell = band.field(QRectF(x, 0.3 + double(l) * kLine, column.width, kLine), QLatin1String(line.field), A);
            cell.points = kPoints;
            cell.bold = true;
            cell.condensed = true;
        }
        // No dividers are drawn inside the caption area, only at its left edge and between the
        // amount columns.
        if (x == 0 || x >= captionWidth) band.line(x, 0, x, kBlock);
        x += column.width;
    }
    band.line(x, 0, x, kBlock);
    Cell& title = band.label(QRectF(0, 0.3, captionWidth, kLine), caption, Qt::AlignCenter);
    title.bold = true;
    title.points = 6.5;
    band.line(0, kBlock - 0.05, width, kBlock - 0.05);
    return band;
}

Band DifferenceSheet::pageFooter(int page, int pageCount) const {
    const double width = pageSetup().width();
    Band band;
    band.height = kFooterHeight;
    if (pageCount == 0) return band;  // the layout asks for the height only
    findPages();
    if (page < 1 || std::size_t(page) > pages_.size()) return band;
    const PageInfo& info = pages_[std::size_t(page - 1)];
    const Section& section = sections_[info.section];
    // The grand-total caption appears only on the page where the TÜMÜ section of unit lines
    // closes; its foot then sums the unit lines. Every other page, whether its section ends there
    // or not, shows its section's running total.
    const bool grandTotal = section.BKOD == 0 && !month_.unit && info.sectionEnds && sections_.size() > 1;
    band = totalsBlock(info.foot, grandTotal ? QStringLiteral("G E N E L    T O P L A M")
                                             : QStringLiteral("A L T      T O P L A M L A R"));
    // totalsBlock sets the block's own height, so the footer height is restored to keep room for
    // the signatures below it.
    band.height = kFooterHeight;
    band.line(0, 0, width, 0);
    // Three signature blocks: caption, the signatory's name, the title.
    addSignatures(band, section.signatories ? *section.signatories : month_.signatories, kBlock, width);
    return band;
}

double DifferenceSheet::detailHeight(qsizetype) const { return kBlock; }

Band DifferenceSheet::detail(qsizetype index) const {
    const Row& row = detailRow(index);
    // A unit's line of a sheet of all units prints its name and its amounts only.
    const bool unitLine = index >= qsizetype(lines_.size());
    Band band;
    band.height = kBlock;
    band.row = &row;
    double x = 0;
    for (const Column& column : columnsOf(form_)) {
        for (std::size_t l = 0; l < 2; ++l) {
            const ColumnLine& line = column.lines[l];
            // Lines with no field, the signature column and the kNone lines, stay blank.
            if (!*line.field) continue;
            // On a unit line only the running number, the unit name in ADSOY and the amounts
            // print; integer and other text fields are skipped.
            if (unitLine && line.format != A && std::strcmp(line.field, "ADSOY") != 0 && std::strcmp(line.field, "#") != 0)
                continue;
            const QRectF box(x, 0.3 + double(l) * kLine, column.width, kLine);
            // Text wider than 10 mm aligns left, narrower text such as the running number is
            // centred, and integers and amounts align right.
            Cell& cell = band.field(box, QLatin1String(line.field), line.format,
                                    line.format == T && column.width > 10 ? Qt::AlignLeft | Qt::AlignVCenter
                                    : line.format == T                    ? Qt::AlignCenter
                                                                          : Qt::AlignRight | Qt::AlignVCenter);
            cell.points = kPoints;
            cell.condensed = line.format == A;
        }
        // Each column draws its left divider; the line after the loop closes the right edge at the
        // sum of the widths.
        band.line(x, 0, x, kBlock);
        x += column.width;
    }
    band.line(x, 0, x, kBlock);
    band.line(0, kBlock - 0.05, x, kBlock - 0.05);
    return band;
}

std::optional<Band> DifferenceSheet::groupHeader(qsizetype index) const {
    // A one-unit sheet has no group headers.
    if (month_.unit) return std::nullopt;
    // A band comes before the first line of each section. It shows the unit's name for a section
    // of persons, or the BİRİM TOPLAMLARI caption for the TÜMÜ section.
    for (const Section& section : sections_) {
        if (section.first != index) continue;
        Band band;
        band.height = 4.5;
        const QString caption = section.BKOD == 0 ? QStringLiteral("B İ R İ M   T O P L A M L A R I")
                                                  : QStringLiteral("BİRİMİ : ") + section.name;
        Cell& name = band.label(QRectF(0, 0.3, pageSetup().width(), 4), caption);
        name.bold = true;
        name.points = 7;
        return band;
    }
    return std::nullopt;
}

}  // namespace bordro::reports
