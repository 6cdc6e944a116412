/*
 * Builds the collective payroll sheet, a four-line block per person, which the report engine lays
 * out through the Report overrides. The constructor sums every total field named in the column
 * table over all persons. On a sheet of all units it also cuts the persons into runs of one unit
 * code, each with its own totals, indexed by first and last person. The engine then asks for a
 * group header at a unit's first person, a footer at its last, and the summary at the end. The
 * page header finds each page's unit by laying the pages out once, on first request. One column
 * table drives the headings, the person cells and the totals alike.
 */
#include "reports/collectivesheet.h"

#include "reports/sheetparts.h"

#include <array>

namespace bordro::reports {
namespace {

constexpr double kLine = 3.1;          // mm per text line
// One person's block is 4 × 3.1 + 0.6 = 13.0 mm, which is also the height of the line-up in every
// totals band.
constexpr double kBlock = 4 * kLine + 0.6;
constexpr double kHeadingTop = 21.0;   // top of the column headings in the page header
// The headings start at 21 mm and take four lines, so the header is 21 + 12.4 + 0.8 = 34.2 mm; the
// vertical rules between headings run down to this.
constexpr double kHeaderHeight = kHeadingTop + 4 * kLine + 0.8;
constexpr double kPoints = 5.5;
constexpr double kAmountWidth = 14.75;  // "999.999.999,99", the totals of a 10,000-person month

// One line of a column: its heading, the person's field and the field summed on the totals line.
// A field "A|B" prints two half-width cells. A heading "@Kn" / "@Dn" is the name of earnings kind
// n / special-deduction kind n.
struct ColumnLine {
    // Empty prints nothing; the "@K"/"@D" forms are resolved by headingText.
    const char* heading;
    // Empty leaves the line blank; two names split by '|' print two half cells.
    const char* field;
    Format format;
    // Empty means no total; a name used by several columns is summed once.
    const char* total;
};

struct Column {
    double width;
    // Always four lines, top to bottom, each kLine high.
    std::array<ColumnLine, 4> lines;
};

constexpr Format A = Format::Amount;
constexpr Format T = Format::Text;
constexpr Format I = Format::Integer;
constexpr Format C = Format::Count;

// Columns 1 to 19, left to right; the widths add up to the printable width (282 mm). Every column
// of amounts is wide enough for a nine-digit total in the condensed cut at the sheet's size. The
// increase prints twice (the person's and the state's share) in two half cells; its total, too
// large for a half cell, is the sum of both in one.
constexpr double W = kAmountWidth;
// 28 + 10 + 16 × 14.75 + 8 = 282. The header draws its last rule at the page width, not at this
// sum, so a changed width must keep the sum equal to the printable width.
const std::array<Column, 19> kColumns = {{
    {28, {{{"Adı ve Soyadı", "ADSOY", T, ""}, {"Görevi ", "GOR", T, ""}, {"Sıra No / Emekli Sicil No", "", T, ""}, {"", "", T, ""}}}},
    {10, {{{"Der./Kad. ", "DK", T, ""}, {"Gösterge", "GOS", I, ""}, {"Ek Göst.", "EGOS", I, ""}, {"Kıd.yılı", "KIDEM", I, ""}}}},
    {W, {{{"Çocuk ", "COC1|COC2", C, ""}, {"Aile Yard.", "AILEYRD", A, "AILEYRD"}, {"0-6 Coc.Tut", "COCYRD", A, "COCYRD"}, {"6+Coc.Tut", "COCYRD1", A, "COCYRD1"}}}},
    {W, {{{"Aylık Tut.", "TOPAYTUT", A, "TOPAYTUT"}, {"Taban A.", "TABAY", A, "TABAY"}, {"Kıdem A.", "KIDAY", A, "KIDAY"}, {"Öz.Hiz.T.", "OHTTUT", A, "OHTTUT"}}}},
    {W, {{{"Faz.Mes", "FMESTUT", A, "FMESTUT"}, {"Yan Öd.", "YANOD", A, "YANOD"}, {"Terfi Farkı", "TERFI", A, "TERFI"}, {"%100 Artış", "ARTIS1|ARTIS1", A, "ARTIS2"}}}},
    {W, {{{"MYO%11", "MYOI", A, "MYOI"}, {"GSS%7.5", "GSSI", A, "GSSI"}, {"Em.Kes.(D)", "EMKESD", A, "EMKESD"}, {"GSS%12", "GECICI", A, "GECICI"}}}},
    {W, {{{"Taz.Top.", "TOPTAZ", A, "TOPTAZ"}, {"Ek Ödeme", "EKODTUT", A, "EKODTUT"}, {"@K1", "KAZ1TUT", A, "KAZ1TUT"}, {"@K2", "KAZ2TUT", A, "KAZ2TUT"}}}},
    {W, {{{"@K3", "KAZ3TUT", A, "KAZ3TUT"}, {"@K4", "KAZ4TUT", A, "KAZ4TUT"}, {"@K5", "KAZ5TUT", A, "KAZ5TUT"}, {"@K6", "KAZ6TUT", A, "KAZ6TUT"}}}},
    {W, {{{"@K7", "KAZ7TUT", A, "KAZ7TUT"}, {"@K8", "KAZ8TUT", A, "KAZ8TUT"}, {"@K9", "KAZ9TUT", A, "KAZ9TUT"}, {"@K10", "KAZ10TUT", A, "KAZ10TUT"}}}},
    {W, {{{"Yemek Günü", "YEMEKGUN", I, ""}, {"Yemek Tutarı", "YEMEK", A, "YEMEK"}, {"Ek Tazminat", "EKTAZTUT", A, "EKTAZTUT"}, {"GELİRLER", "GELTOP", A, "GELTOP"}}}},
    {W, {{{"G.V.Mat.", "GVMAT", A, ""}, {"D.V.Mat.", "DVMAT", A, ""}, {"G.Ver.", "GELVERK", A, "GELVERK"}, {"D.Ver.", "DAMVERK", A, "DAMVERK"}}}},
    {W, {{{"G.S%12", "GECICI", A, "GECICI"}, {"GSS%7.5", "GSSI", A, "GSSI"}, {"GSS%5", "GSSP", A, "GSSP"}, {"", "", T, ""}}}},
    {W, {{{"Em.Kes(M)", "EMKESM", A, "EMKESM"}, {"Em.Kes(D)", "EMKESD", A, "EMKESD"}, {"MYO%11", "MYOI", A, "MYOI"}, {"MYO%9", "MYOP", A, "MYOP"}}}},
    {W, {{{"İcra Kes.", "ICRA", A, "ICRA"}, {"Kira", "KIRA", A, "KIRA"}, {"B.E.S.Tut", "BESTUT", A, "BESTUT"}, {"Sendika", "SENTUT", A, "SENTUT"}}}},
    {W, {{{"%100 Ar.", "ARTIS2", A, "ARTIS2"}, {"Kefalet", "KEFTUT", A, "KEFTUT"}, {"Hiz.Borç.", "HIZBOR", A, "HIZBOR"}, {"Para Cezası", "PCEZA", A, "PCEZA"}}}},
    {W, {{{"@D1", "KES1TUT", A, "KES1TUT"}, {"@D2", "KES2TUT", A, "KES2TUT"}, {"@D3", "KES3TUT", A, "KES3TUT"}, {"@D4", "KES4TUT", A, "KES4TUT"}}}},
    {W, {{{"@D5", "KES5TUT", A, "KES5TUT"}, {"Emanet", "ACIKKES", A, "ACIKKES"}, {"", "", T, ""}, {"", "", T, ""}}}},
    {W, {{{"", "", T, ""}, {"", "", T, ""}, {"Kesinti T.", "KESTOP", A, "KESTOP"}, {"NET MAAŞ", "NET", A, "NET"}}}},
    {8, {{{"İmza", "", T, ""}, {"", "", T, ""}, {"", "", T, ""}, {"", "", T, ""}}}},
}};

// For "@K3", mid(2) is "3", so the result is earningHeadings[2]. The number after the tag must lie
// between 1 and the size of the heading list.
QString headingText(const StoredMonth& month, const char* heading) {
    const QString text = QString::fromUtf8(heading);
    if (text.startsWith(QLatin1String("@K"))) return month.earningHeadings[std::size_t(text.mid(2).toInt() - 1)];
    if (text.startsWith(QLatin1String("@D"))) return month.deductionHeadings[std::size_t(text.mid(2).toInt() - 1)];
    return text;
}

// Adds the cells of one line of one column: one field, or two half-width ones.
void addFieldCells(Band& band, double x, double width, double y, const QString& fieldList, Format format) {
    // A name without '|' gives one full-width field; "ARTIS1|ARTIS1" gives two cells of 14.75 / 2
    // = 7.375 mm side by side.
    const QStringList fields = fieldList.split(QLatin1Char('|'));
    const double part = width / double(fields.size());
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // Text is left-aligned and numbers right-aligned, so the digits line up down a column.
        Cell& cell = band.field(QRectF(x + double(i) * part, y, part, kLine), fields[i], format,
                                format == Format::Text ? Qt::AlignLeft | Qt::AlignVCenter
                                                       : Qt::AlignRight | Qt::AlignVCenter);
        cell.points = kPoints;
        // Only non-text cells use the condensed cut, which the amount widths were sized for.
        cell.condensed = format != Format::Text;
    }
}

}  // namespace

CollectiveSheet::CollectiveSheet(const StoredMonth& month) : month_(month) {
    // Sums in the money type over the printed persons, one per total field.
    QStringList totalFields;
    // SkipEmptyParts drops columns without a total. contains() keeps a field that appears in two
    // columns, such as GECICI or MYOI, from being listed and summed twice.
    for (const Column& column : kColumns)
        for (const ColumnLine& line : column.lines)
            for (const QString& f : QString::fromLatin1(line.total).split(QLatin1Char('|'), Qt::SkipEmptyParts))
                if (!totalFields.contains(f)) totalFields << f;
    // Sums persons first..last inclusive for each field; an empty range (no persons: first 0, last
    // -1) leaves each sum as a default-constructed Currency.
    auto sum = [&](Row& totals, qsizetype first, qsizetype last) {
        for (const QString& f : totalFields) {
            Currency s;
            for (qsizetype i = first; i <= last; ++i) s += month_.persons[std::size_t(i)].amount(f);
            totals.setAmount(f, s);
        }
    };
    const auto count = qsizetype(month_.persons.size());
    sum(totals_, 0, count - 1);
    // A sheet of one unit needs no units, so units_ and both maps stay empty.
    if (!byUnit()) return;
    // The persons come ordered by unit: each run of one unit code is a unit of the sheet.
    for (qsizetype i = 0; i < count; ++i) {
        const int bkod = month_.persons[std::size_t(i)].integer("BKOD");
        // A new unit starts whenever the code differs from the previous person's, so a code that
        // reappears after another unit makes a second, separate unit.
        if (units_.empty() || units_.back().BKOD != bkod) {
            Unit unit;
            unit.first = i;
            unit.BKOD = bkod;
            // The unit's printed name comes from its first person.
            unit.name = month_.persons[std::size_t(i)].text("BIRIM");
            units_.push_back(std::move(unit));
        }
        // This is updated for each person, so after the loop it holds the run's last index.
        units_.back().last = i;
    }
    for (std::size_t u = 0; u < units_.size(); ++u) {
        sum(units_[u].totals, units_[u].first, units_[u].last);
        // These maps let groupHeader, groupFooter and unitTotals find a unit from a person index.
        unitByFirst_[units_[u].first] = u;
        unitByLast_[units_[u].last] = u;
    }
}

const Row* CollectiveSheet::unitTotals(qsizetype lastIndex) const {
    const auto it = unitByLast_.find(lastIndex);
    // Null for any index that does not end a unit, and always null on a sheet of one unit.
    return it == unitByLast_.end() ? nullptr : &units_[it->second].totals;
}

QString CollectiveSheet::unitOnPage(int page) const {
    if (!pageUnitsKnown_) {
        // Laying the pages out asks for the page header, whose height does not depend on this.
        pageUnitsKnown_ = true;
        for (const auto& placements : layoutPages(*this)) {
            QString name;
            for (const Placement& p : placements) {
                // A page's unit is that of its first person or unit heading; footers and the
                // summary do not count.
                if (p.kind != Placement::Detail && p.kind != Placement::GroupHeader) continue;
                name = month_.persons[std::size_t(p.index)].text("BIRIM");
                break;
            }
            // A page with neither, such as one holding only a unit's totals or the grand total,
            // takes the previous page's unit; a first page with neither stays empty.
            pageUnits_.push_back(name.isEmpty() && !pageUnits_.empty() ? pageUnits_.back() : name);
        }
    }
    // Pages count from 1; a page outside the laid-out range gets an empty name.
    return page >= 1 && std::size_t(page) <= pageUnits_.size() ? pageUnits_[std::size_t(page - 1)] : QString();
}

PageSetup CollectiveSheet::pageSetup() const {
    // Margins in mm are left, top, right, bottom; the width left over is what the header, the
    // group header and the totals span.
    return {QPageLayout::Landscape, QMarginsF(10, 2, 5, 10)};
}

Band CollectiveSheet::pageHeader(int page) const {
    Band band;
    band.height = kHeaderHeight;
    const double width = pageSetup().width();
    Cell& title = band.label(QRectF(0, 1, width, 6), QStringLiteral("MEMUR MAAŞ BORDROSU"), Qt::AlignCenter);
    title.points = 12;
    title.bold = true;
    band.label(QRectF(0, 8, 16, 4), QStringLiteral("BİRİMİ")).bold = true;
    // A sheet of all units names the unit each page prints.
    const QString unitName = byUnit() ? unitOnPage(page) : month_.unitName;
    // An empty name, from a page without persons or from the layout pass, falls back to the
    // month's unit name.
    band.label(QRectF(16, 8, 76, 4), QStringLiteral(": ") + (unitName.isEmpty() ? month_.unitName : unitName));
    band.label(QRectF(0, 12.5, 16, 4), QStringLiteral("DÖNEMİ")).bold = true;
    band.label(QRectF(16, 12.5, 76, 4), QStringLiteral(": ") + month_.periodText);
    // The box of the period's coefficients.
    const std::array<RateBox, 5> rates = {{
        {QStringLiteral("Katsayı"), formatValue(month_.rates.KATSAYI, Format::General)},
        {QStringLiteral("Taban Aylığı Katsayısı"), formatValue(month_.rates.TAK, Format::General)},
        {QStringLiteral("Yan Öd. Katsayısı"), formatValue(month_.rates.YOD, Format::General)},
        {QStringLiteral("En Yüksek M.M."),
         formatValue(month_.rates.EYMG * month_.rates.KATSAYI, Format::Amount)},
        {QStringLiteral("Ver. İndirimi"), QString()},
    }};
    // The boxes start at x = 92 mm, where the unit and period values end (16 + 76). Only the
    // fourth box scales its rate, EYMG × KATSAYI, and prints it as an amount.
    addRateBoxes(band, rates, 92, 30);
    addPageNumber(band, page, width, 8);

    double x = 0;
    // The rule sits 0.4 mm above the headings' top so the first heading line is not struck
    // through.
    band.line(0, kHeadingTop - 0.4, width, kHeadingTop - 0.4);
    for (const Column& column : kColumns) {
        for (std::size_t l = 0; l < 4; ++l) {
            const QString text = headingText(month_, column.lines[l].heading);
            // Empty headings, such as the last three lines of the signature column, leave only the
            // rules.
            if (text.isEmpty()) continue;
            Cell& cell = band.label(QRectF(x, kHeadingTop + double(l) * kLine, column.width, kLine), text,
                                    l == 0 && column.width > 30 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            cell.points = kPoints;
            cell.bold = true;
        }
        // This is each column's left rule; the closing right rule is drawn separately at the page
        // width.
        band.line(x, kHeadingTop - 0.4, x, kHeaderHeight);
        x += column.width;
    }
    band.line(width, kHeadingTop - 0.4, width, kHeaderHeight);
    band.line(0, kHeaderHeight - 0.1, width, kHeaderHeight - 0.1);
    return band;
}

// Every person takes the same 13 mm block, whatever fields are blank.
double CollectiveSheet::detailHeight(qsizetype) const { return kBlock; }

Band CollectiveSheet::detail(qsizetype index) const {
    const Row& person = month_.persons[std::size_t(index)];
    Band band;
    band.height = kBlock;
    band.row = &person;
    double x = 0;
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        const Column& column = kColumns[c];
        for (std::size_t l = 0; l < 4; ++l) {
            const ColumnLine& line = column.lines[l];
            // There is 0.3 mm of top padding, and line l starts at 0.3 + l × 3.1, e.g. 6.5 mm for
            // the third line.
            const double y = 0.3 + double(l) * kLine;
            if (c == 0 && l == 2) {  // running number on the sheet and the pension number
                // index + 1 counts over the whole sheet, so the number keeps running across units;
                // the first person prints "1 / " followed by EMSNO.
                band.label(QRectF(x, y, column.width, kLine),
                           QStringLiteral("%1 / %2").arg(index + 1).arg(person.text("EMSNO")))
                    .points = kPoints;
                continue;
            }
            // Lines with no field print nothing but still keep their place in the block.
            if (*line.field) addFieldCells(band, x, column.width, y, QString::fromLatin1(line.field), line.format);
        }
        band.line(x, 0, x, kBlock);
        x += column.width;
    }
    // After the loop x is the summed column width, so this closes the right edge of the block.
    band.line(x, 0, x, kBlock);
    band.line(0, kBlock - 0.05, x, kBlock - 0.05);
    return band;
}

std::optional<Band> CollectiveSheet::groupHeader(qsizetype index) const {
    const auto it = unitByFirst_.find(index);
    // Only a unit's first person gets a header; on a sheet of one unit the map is empty and no
    // header prints.
    if (it == unitByFirst_.end()) return std::nullopt;
    Band band;
    // A 5 mm band with one bold 7-point line naming the unit.
    band.height = 5;
    Cell& name = band.label(QRectF(0, 0.5, pageSetup().width(), 4), QStringLiteral("BİRİMİ : ") + units_[it->second].name);
    name.bold = true;
    name.points = 7;
    return band;
}

std::optional<Band> CollectiveSheet::groupFooter(qsizetype index) const {
    const auto it = unitByLast_.find(index);
    if (it == unitByLast_.end()) return std::nullopt;
    const Unit& unit = units_[it->second];
    // Signatories are looked up by unit code; a unit without its own set signs with the month's.
    const auto signatories = month_.unitSignatories.find(unit.BKOD);
    const Signatories& who = signatories == month_.unitSignatories.end() ? month_.signatories : signatories->second;
    return totalsBand(unit.totals, QStringLiteral("A L T      T O P L A M L A R"), &who);
}

std::optional<Band> CollectiveSheet::summary() const {
    // A sheet of all units ends with the grand total; each unit was signed under its own totals.
    if (byUnit() && !units_.empty()) return totalsBand(totals_, QStringLiteral("G E N E L    T O P L A M"), nullptr);
    // Reached on a sheet of one unit, or on a sheet of all units with no persons; the totals are
    // then signed by the month's signatories under the subtotal caption.
    return totalsBand(totals_, QStringLiteral("A L T      T O P L A M L A R"), &month_.signatories);
}

Band CollectiveSheet::totalsBand(const Row& totals, const QString& caption, const Signatories* signatories) const {
    Band band;
    const double width = pageSetup().width();
    // With signatures the band is 13 + 26 = 39 mm, and the signature labels end at kBlock + 17;
    // without them it is 15 mm.
    band.height = kBlock + (signatories ? 26 : 2);
    band.row = &totals;
    double x = 0;
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        const Column& column = kColumns[c];
        for (std::size_t l = 0; l < 4; ++l) {
            const ColumnLine& line = column.lines[l];
            const double y = 0.3 + double(l) * kLine;
            // Totals always print as amounts. The increase column's ARTIS2 fills the whole cell
            // where the person line had two halves.
            if (*line.total) addFieldCells(band, x, column.width, y, QString::fromLatin1(line.total), Format::Amount);
        }
        band.line(x, 0, x, kBlock);
        x += column.width;
    }
    band.line(x, 0, x, kBlock);
    // The caption takes the second line across the first two columns (28 + 10 = 38 mm), which
    // carry no totals.
    Cell& title = band.label(QRectF(0, 0.3 + kLine, kColumns[0].width + kColumns[1].width, kLine), caption);
    title.bold = true;
    title.points = 6.5;
    band.line(0, kBlock, width, kBlock);
    if (!signatories) return band;
    // Three signature blocks: caption, the signatory's name, the title.
    const std::array<std::array<QString, 3>, 3> blocks = {{
        {QStringLiteral("Düzenleyen"), signatories->TAS, signatories->TUN},
        {QStringLiteral("Muhasebe Yetkilisi"), signatories->SAS, signatories->SUN},
        {QStringLiteral("Harcama Yetkilisi"), signatories->IAS, signatories->IUN},
    }};
    // With the sheet's margins this gives 282 / 3 = 94 mm per block.
    const double blockWidth = width / 3;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const double bx = double(b) * blockWidth;
        band.label(QRectF(bx, kBlock + 4, blockWidth, 4), blocks[b][0], Qt::AlignCenter).bold = true;
        // The name sits 5 mm under the caption, and the title 4 mm under the name.
        band.label(QRectF(bx, kBlock + 9, blockWidth, 4), blocks[b][1], Qt::AlignCenter);
        band.label(QRectF(bx, kBlock + 13, blockWidth, 4), blocks[b][2], Qt::AlignCenter);
    }
    return band;
}

}  // namespace bordro::reports
