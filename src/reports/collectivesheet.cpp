#include "reports/collectivesheet.h"

#include <array>

namespace bordro::reports {
namespace {

constexpr double kLine = 3.1;          // mm per text line
constexpr double kBlock = 4 * kLine + 0.6;
constexpr double kHeadingTop = 21.0;   // top of the column headings in the page header
constexpr double kHeaderHeight = kHeadingTop + 4 * kLine + 0.8;
constexpr double kPoints = 5.5;

// One line of a column: its heading, the person's field and the field summed on the totals line.
// A field "A|B" prints two half-width cells. A heading "@Kn" / "@Dn" is the name of earnings kind
// n / special-deduction kind n.
struct ColumnLine {
    const char* heading;
    const char* field;
    Format format;
    const char* total;
};

struct Column {
    double width;
    std::array<ColumnLine, 4> lines;
};

constexpr Format A = Format::Amount;
constexpr Format T = Format::Text;
constexpr Format I = Format::Integer;
constexpr Format C = Format::Count;

// Columns 1 to 19, left to right; the widths add up to the printable width (282 mm).
const std::array<Column, 19> kColumns = {{
    {36, {{{"Adı ve Soyadı", "ADSOY", T, ""}, {"Görevi ", "GOR", T, ""}, {"Sıra No / Emekli Sicil No", "", T, ""}, {"", "", T, ""}}}},
    {12, {{{"Der./Kad. ", "DK", T, ""}, {"Gösterge", "GOS", I, ""}, {"Ek Göst.", "EGOS", I, ""}, {"Kıd.yılı", "KIDEM", I, ""}}}},
    {14, {{{"Çocuk ", "COC1|COC2", C, ""}, {"Aile Yard.", "AILEYRD", A, "AILEYRD"}, {"0-6 Coc.Tut", "COCYRD", A, "COCYRD"}, {"6+Coc.Tut", "COCYRD1", A, "COCYRD1"}}}},
    {13.4, {{{"Aylık Tut.", "TOPAYTUT", A, "TOPAYTUT"}, {"Taban A.", "TABAY", A, "TABAY"}, {"Kıdem A.", "KIDAY", A, "KIDAY"}, {"Öz.Hiz.T.", "OHTTUT", A, "OHTTUT"}}}},
    {13.4, {{{"Faz.Mes", "FMESTUT", A, "FMESTUT"}, {"Yan Öd.", "YANOD", A, "YANOD"}, {"Terfi Farkı", "TERFI", A, "TERFI"}, {"%100 Artış", "ARTIS1|ARTIS1", A, "ARTIS1|ARTIS1"}}}},
    {13.4, {{{"MYO%11", "MYOI", A, "MYOI"}, {"GSS%7.5", "GSSI", A, "GSSI"}, {"Em.Kes.(D)", "EMKESD", A, "EMKESD"}, {"GSS%12", "GECICI", A, "GECICI"}}}},
    {13.4, {{{"Taz.Top.", "TOPTAZ", A, "TOPTAZ"}, {"Ek Ödeme", "EKODTUT", A, "EKODTUT"}, {"@K1", "KAZ1TUT", A, "KAZ1TUT"}, {"@K2", "KAZ2TUT", A, "KAZ2TUT"}}}},
    {13.4, {{{"@K3", "KAZ3TUT", A, "KAZ3TUT"}, {"@K4", "KAZ4TUT", A, "KAZ4TUT"}, {"@K5", "KAZ5TUT", A, "KAZ5TUT"}, {"@K6", "KAZ6TUT", A, "KAZ6TUT"}}}},
    {13.4, {{{"@K7", "KAZ7TUT", A, "KAZ7TUT"}, {"@K8", "KAZ8TUT", A, "KAZ8TUT"}, {"@K9", "KAZ9TUT", A, "KAZ9TUT"}, {"@K10", "KAZ10TUT", A, "KAZ10TUT"}}}},
    {13.4, {{{"Yemek Günü", "YEMEKGUN", I, "YEMEK"}, {"Yemek Tutarı", "YEMEK", A, ""}, {"Ek Tazminat", "EKTAZTUT", A, "EKTAZTUT"}, {"GELİRLER", "GELTOP", A, "GELTOP"}}}},
    {13.4, {{{"G.V.Mat.", "GVMAT", A, ""}, {"D.V.Mat.", "DVMAT", A, ""}, {"G.Ver.", "GELVERK", A, "GELVERK"}, {"D.Ver.", "DAMVERK", A, "DAMVERK"}}}},
    {13.4, {{{"G.S%12", "GECICI", A, "GECICI"}, {"GSS%7.5", "GSSI", A, "GSSI"}, {"GSS%5", "GSSP", A, "GSSP"}, {"", "", T, ""}}}},
    {13.4, {{{"Em.Kes(M)", "EMKESM", A, "EMKESM"}, {"Em.Kes(D)", "EMKESD", A, "EMKESD"}, {"MYO%11", "MYOI", A, "MYOI"}, {"MYO%9", "MYOP", A, "MYOP"}}}},
    {13.4, {{{"İcra Kes.", "ICRA", A, "ICRA"}, {"Kira", "KIRA", A, "KIRA"}, {"B.E.S.Tut", "BESTUT", A, "BESTUT"}, {"Sendika", "SENTUT", A, "SENTUT"}}}},
    {13.4, {{{"%100 Ar.", "ARTIS2", A, "ARTIS2"}, {"Kefalet", "KEFTUT", A, "KEFTUT"}, {"Hiz.Borç.", "HIZBOR", A, "HIZBOR"}, {"", "", T, ""}}}},
    {13.4, {{{"@D1", "KES1TUT", A, "KES1TUT"}, {"@D2", "KES2TUT", A, "KES2TUT"}, {"@D3", "KES3TUT", A, "KES3TUT"}, {"@D4", "KES4TUT", A, "KES4TUT"}}}},
    {13.4, {{{"@D5", "KES5TUT", A, "KES5TUT"}, {"Emanet", "ACIKKES", A, ""}, {"", "", T, ""}, {"", "", T, ""}}}},
    {13.4, {{{"", "", T, ""}, {"", "", T, ""}, {"Kesinti T.", "KESTOP", A, "KESTOP"}, {"NET MAAŞ", "NET", A, "NET"}}}},
    {19, {{{"İmza", "", T, ""}, {"", "", T, ""}, {"", "", T, ""}, {"", "", T, ""}}}},
}};

QString headingText(const StoredMonth& month, const char* heading) {
    const QString text = QString::fromUtf8(heading);
    if (text.startsWith(QLatin1String("@K"))) return month.earningHeadings[std::size_t(text.mid(2).toInt() - 1)];
    if (text.startsWith(QLatin1String("@D"))) return month.deductionHeadings[std::size_t(text.mid(2).toInt() - 1)];
    return text;
}

// Adds the cells of one line of one column: one field, or two half-width ones.
void addFieldCells(Band& band, double x, double width, double y, const QString& fieldList, Format format) {
    const QStringList fields = fieldList.split(QLatin1Char('|'));
    const double part = width / double(fields.size());
    for (qsizetype i = 0; i < fields.size(); ++i) {
        Cell& cell = band.field(QRectF(x + double(i) * part, y, part, kLine), fields[i], format,
                                format == Format::Text ? Qt::AlignLeft | Qt::AlignVCenter
                                                       : Qt::AlignRight | Qt::AlignVCenter);
        cell.points = kPoints;
    }
}

}  // namespace

CollectiveSheet::CollectiveSheet(const StoredMonth& month) : month_(month) {
    // Sums in the money type over the printed persons, one per total field.
    QStringList totalFields;
    for (const Column& column : kColumns)
        for (const ColumnLine& line : column.lines)
            for (const QString& f : QString::fromLatin1(line.total).split(QLatin1Char('|'), Qt::SkipEmptyParts))
                if (!totalFields.contains(f)) totalFields << f;
    for (const QString& f : totalFields) {
        Currency sum;
        for (const Row& person : month_.persons) sum += person.amount(f);
        totals_.setAmount(f, sum);
    }
}

PageSetup CollectiveSheet::pageSetup() const {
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
    band.label(QRectF(16, 8, 90, 4), QStringLiteral(": ") + month_.unitName);
    band.label(QRectF(0, 12.5, 16, 4), QStringLiteral("DÖNEMİ")).bold = true;
    band.label(QRectF(16, 12.5, 90, 4), QStringLiteral(": ") + month_.periodText);
    // The box of the period's coefficients.
    const std::array<std::pair<QString, QString>, 5> rates = {{
        {QStringLiteral("Katsayı"), formatValue(month_.rates.KATSAYI, Format::General)},
        {QStringLiteral("Taban Aylığı Katsayısı"), formatValue(month_.rates.TAK, Format::General)},
        {QStringLiteral("Yan Öd. Katsayısı"), formatValue(month_.rates.YOD, Format::General)},
        {QStringLiteral("En Yüksek M.M."),
         formatValue(month_.rates.EYMG * month_.rates.KATSAYI, Format::Amount)},
        {QStringLiteral("Ver. İndirimi"), QString()},
    }};
    double x = 92;
    for (const auto& [label, value] : rates) {
        Cell& l = band.label(QRectF(x, 8, 30, 4), label, Qt::AlignCenter);
        l.points = 6;
        l.frame = true;
        Cell& v = band.label(QRectF(x, 12, 30, 4), value, Qt::AlignCenter);
        v.points = 6;
        v.frame = true;
        x += 30;
    }
    band.label(QRectF(width - 35, 8, 22, 4), QStringLiteral("SAYFA NO :"), Qt::AlignRight | Qt::AlignVCenter);
    band.label(QRectF(width - 12, 8, 12, 4), QString::number(page), Qt::AlignRight | Qt::AlignVCenter);

    x = 0;
    band.line(0, kHeadingTop - 0.4, width, kHeadingTop - 0.4);
    for (const Column& column : kColumns) {
        for (std::size_t l = 0; l < 4; ++l) {
            const QString text = headingText(month_, column.lines[l].heading);
            if (text.isEmpty()) continue;
            Cell& cell = band.label(QRectF(x, kHeadingTop + double(l) * kLine, column.width, kLine), text,
                                    l == 0 && column.width > 30 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            cell.points = kPoints;
            cell.bold = true;
        }
        band.line(x, kHeadingTop - 0.4, x, kHeaderHeight);
        x += column.width;
    }
    band.line(width, kHeadingTop - 0.4, width, kHeaderHeight);
    band.line(0, kHeaderHeight - 0.1, width, kHeaderHeight - 0.1);
    return band;
}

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
            const double y = 0.3 + double(l) * kLine;
            if (c == 0 && l == 2) {  // running number on the sheet and the pension number
                band.label(QRectF(x, y, column.width, kLine),
                           QStringLiteral("%1 / %2").arg(index + 1).arg(person.text("EMSNO")))
                    .points = kPoints;
                continue;
            }
            if (*line.field) addFieldCells(band, x, column.width, y, QString::fromLatin1(line.field), line.format);
        }
        band.line(x, 0, x, kBlock);
        x += column.width;
    }
    band.line(x, 0, x, kBlock);
    band.line(0, kBlock - 0.05, x, kBlock - 0.05);
    return band;
}

std::optional<Band> CollectiveSheet::summary() const {
    Band band;
    const double width = pageSetup().width();
    band.height = kBlock + 26;
    band.row = &totals_;
    double x = 0;
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        const Column& column = kColumns[c];
        for (std::size_t l = 0; l < 4; ++l) {
            const ColumnLine& line = column.lines[l];
            const double y = 0.3 + double(l) * kLine;
            if (*line.total) addFieldCells(band, x, column.width, y, QString::fromLatin1(line.total), Format::Amount);
        }
        x += column.width;
    }
    Cell& caption = band.label(QRectF(0, 0.3 + kLine, kColumns[0].width + kColumns[1].width, kLine),
                               QStringLiteral("A L T      T O P L A M L A R"));
    caption.bold = true;
    caption.points = 6.5;
    band.line(0, kBlock, width, kBlock);
    // Three signature blocks: caption, the signatory's name, the title.
    const std::array<std::array<QString, 3>, 3> blocks = {{
        {QStringLiteral("Düzenleyen"), month_.signatories.TAS, month_.signatories.TUN},
        {QStringLiteral("Muhasebe Yetkilisi"), month_.signatories.SAS, month_.signatories.SUN},
        {QStringLiteral("Harcama Yetkilisi"), month_.signatories.IAS, month_.signatories.IUN},
    }};
    const double blockWidth = width / 3;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const double bx = double(b) * blockWidth;
        band.label(QRectF(bx, kBlock + 4, blockWidth, 4), blocks[b][0], Qt::AlignCenter).bold = true;
        band.label(QRectF(bx, kBlock + 9, blockWidth, 4), blocks[b][1], Qt::AlignCenter);
        band.label(QRectF(bx, kBlock + 13, blockWidth, 4), blocks[b][2], Qt::AlignCenter);
    }
    return band;
}

}  // namespace bordro::reports
