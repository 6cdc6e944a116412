/*
 * Lays out the two pension printouts as bands for the reports engine, in millimetres.
 * YearlyPensionSheet prints four persons a page, each as a 30 mm detail band. Its header carries a
 * "NAKLİ YEKÜN" row of the persons on earlier pages, and its footer a "Y E K Ü N" row of every
 * person up to the end of the page, both computed by sumsBefore. PensionNoticeForm prints one
 * filled line and seven blank ruled lines in fixed columns. Its summary repeats the sums as totals
 * and writes the grand total in words through currencyText and YAZIYACEVIR.
 */
#include "exports/pensionreports.h"

#include "core/amount_format.h"
#include "core/period.h"
#include "core/words.h"

#include <stdexcept>

namespace bordro::exports {
namespace {

using reports::Band;
using reports::Cell;

// Formats through formatAmount. The optional overload prints nothing for an absent month, so a
// missing record shows blank rather than zero.
QString amountText(Currency amount) { return QString::fromStdString(formatAmount(amount)); }
QString amountText(const std::optional<Currency>& amount) { return amount ? amountText(*amount) : QString(); }

// Lines of text stacked in one box, each centred on its own line (the engine prints one line a cell).
void stacked(Band& band, QRectF box, const QStringList& lines, double points, bool frame = true) {
    // The frame is drawn as four separate edge lines around the box.
    if (frame) {
        band.line(box.left(), box.top(), box.right(), box.top());
        band.line(box.left(), box.bottom(), box.right(), box.bottom());
        band.line(box.left(), box.top(), box.left(), box.bottom());
        band.line(box.right(), box.top(), box.right(), box.bottom());
    }
    // Each line gets an equal share of the box height: a 10 mm box with two lines gives two 5 mm
    // cells.
    const double h = box.height() / double(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        Cell& c = band.label(QRectF(box.left(), box.top() + h * i, box.width(), h), lines[i], Qt::AlignCenter);
        c.points = points;
    }
}

// The columns of the yearly sheet (mm from the left edge).
constexpr double kSirX = 0, kSirW = 8;
// Each column starts where the previous one ends: 0 + 8 = 8, and 8 + 18 = 26.
constexpr double kLabelX = 8, kLabelW = 18;
constexpr double kValueX = 26, kValueW = 34;
constexpr double kLinesX = 60, kLinesW = 14;
constexpr double kMonthX = 74, kMonthW = 13.5;
// Derived edges: the total column starts at 74 + 12 × 13.5 = 236, the last column at 252, and the
// right edge is 277.
constexpr double kTotalX = kMonthX + 12 * kMonthW, kTotalW = 16;
constexpr double kLastX = kTotalX + kTotalW, kLastW = 25;
constexpr double kRight = kLastX + kLastW;
// The detail is split three ways: nine info rows, five amount lines and eight caption cells.
constexpr double kDetailHeight = 30;
constexpr double kSmall = 6;

// Indexed 0..11 like the MAY, KAY and HAY arrays.
const char* const kMonthHeads[] = {"OCAK", "ŞUBAT", "MART", "NİSAN", "MAYIS", "HAZİRAN",
                                   "TEMMUZ", "AĞUSTOS", "EYLÜL", "EKİM", "KASIM", "ARALIK"};

}  // namespace

YearlyPensionSheet::YearlyPensionSheet(YearlySheetHeader header, std::vector<YearlySheetLine> lines)
    : header_(std::move(header)), lines_(std::move(lines)) {}

QString YearlyPensionSheet::title() const {
    return header_.year + QStringLiteral(" YILINA AİT ŞAHIS EMEKLİLİK KESENEKLERİ İCMAL BORDROSU");
}

// end is clamped to the number of lines, so sumsBefore(8) with five persons sums all five. Each
// month adds all three amount lines, and index 12 accumulates the same values as the year total.
std::array<Currency, 13> YearlyPensionSheet::sumsBefore(qsizetype end) const {
    std::array<Currency, 13> sums{};
    for (qsizetype i = 0; i < end && i < qsizetype(lines_.size()); ++i) {
        const YearlySheetLine& l = lines_[std::size_t(i)];
        for (std::size_t m = 0; m < 12; ++m) {
            const Currency month = l.MAY[m].value_or(Currency{}) + l.KAY[m].value_or(Currency{}) +
                                   l.HAY[m].value_or(Currency{});
            sums[m] += month;
            sums[12] += month;
        }
    }
    return sums;
}

// The caption spans everything left of the month columns. Amount cells are 0.5 mm narrower than
// their column so that the right-aligned figures clear the rule.
Band YearlyPensionSheet::totalsRow(const QString& caption, const std::array<Currency, 13>& sums, double top) const {
    Band band;
    const double h = 5;
    band.label(QRectF(kSirX, top, kMonthX, h), caption, Qt::AlignCenter).bold = true;
    for (std::size_t m = 0; m < 12; ++m)
        band.label(QRectF(kMonthX + double(m) * kMonthW, top, kMonthW - 0.5, h), amountText(sums[m]),
                   Qt::AlignRight | Qt::AlignVCenter)
            .points = kSmall;
    band.label(QRectF(kTotalX, top, kTotalW - 0.5, h), amountText(sums[12]), Qt::AlignRight | Qt::AlignVCenter).points =
        kSmall;
    band.line(0, top, kRight, top);
    band.line(0, top + h, kRight, top + h);
    return band;
}

Band YearlyPensionSheet::pageHeader(int page) const {
    Band band;
    // The title leaves 40 mm on the right for the page caption and number.
    Cell& t = band.label(QRectF(0, 0, kRight - 40, 6), title(), Qt::AlignCenter);
    t.points = 11;
    t.bold = true;
    band.label(QRectF(kRight - 40, 0, 25, 6), QStringLiteral("SAYFA NO :"), Qt::AlignRight | Qt::AlignVCenter);
    band.label(QRectF(kRight - 14, 0, 14, 6), QString::number(page));
    const std::pair<QString, QString> captions[] = {
        {QStringLiteral("KURUMUN ADI"), header_.unitName},
        {QStringLiteral("KURUMUN BULUNDUĞU YER"), header_.place},
        {QStringLiteral("BAĞLI BULUNDUĞU SAYMANLIK"), header_.office},
    };
    // The three caption pairs share the width in thirds of about 92.3 mm each, with 42 mm for the
    // caption.
    for (int i = 0; i < 3; ++i) {
        const double x = i * kRight / 3;
        band.label(QRectF(x, 7, 42, 4), captions[i].first + " :").bold = true;
        band.label(QRectF(x + 42, 7, kRight / 3 - 43, 4), captions[i].second);
    }
    const double top = 12, h = 10;
    stacked(band, QRectF(kSirX, top, kSirW, h), {QStringLiteral("Sıra"), QStringLiteral("No")}, kSmall);
    stacked(band, QRectF(kLabelX, top, kLabelW + kValueW, h), {QStringLiteral("İŞTİRAKÇİ BİLGİLERİ")}, 7);
    stacked(band, QRectF(kLinesX, top, kLinesW, h), {QStringLiteral("AYLAR")}, kSmall);
    for (int m = 0; m < 12; ++m)
        stacked(band, QRectF(kMonthX + m * kMonthW, top, kMonthW, h), {QString::fromUtf8(kMonthHeads[m])}, kSmall);
    stacked(band, QRectF(kTotalX, top, kTotalW, h), {QStringLiteral("TOPLAM")}, kSmall);
    stacked(band, QRectF(kLastX, top, kLastW, h),
            {QStringLiteral("Fiili İnzibati"), QStringLiteral("Hizmet Zam."), QStringLiteral("Sür. Tutarı")}, kSmall);
    // Carried forward: the persons of the earlier pages.
    Band carried = totalsRow(QStringLiteral("NAKLİ YEKÜN"), sumsBefore(qsizetype(page - 1) * kPersonsPerPage), top + h);
    // The carried row is built as its own band, and its cells and lines are appended into the
    // header band.
    band.cells.insert(band.cells.end(), carried.cells.begin(), carried.cells.end());
    band.lines.insert(band.lines.end(), carried.lines.begin(), carried.lines.end());
    // 28 = 12 mm to the column heads, 10 mm of heads and 6 mm for the 5 mm carried row. On page 1,
    // sumsBefore(0) makes that row all zeros, and on page 3 it holds the first eight persons.
    band.height = top + h + 6;
    return band;
}

Band YearlyPensionSheet::pageFooter(int page, int /*pageCount*/) const {
    // The sum runs through the end of this page, not only this page's persons. Page 2 totals the
    // first eight, and the clamp in sumsBefore covers a short last page.
    Band band = totalsRow(QStringLiteral("Y E K Ü N"), sumsBefore(qsizetype(page) * kPersonsPerPage), 0);
    band.label(QRectF(30, 8, 60, 4), QStringLiteral("Mutemet "), Qt::AlignCenter).bold = true;
    band.label(QRectF(30, 14, 60, 4), header_.paymaster, Qt::AlignCenter);
    band.label(QRectF(180, 8, 60, 4), QStringLiteral("Tahakkuk memuru"), Qt::AlignCenter).bold = true;
    band.label(QRectF(180, 14, 60, 4), header_.preparer, Qt::AlignCenter);
    band.height = 20;
    return band;
}

// Every person takes the same height whatever the index.
double YearlyPensionSheet::detailHeight(qsizetype) const { return kDetailHeight; }

Band YearlyPensionSheet::detail(qsizetype index) const {
    const YearlySheetLine& l = lines_[std::size_t(index)];
    Band band;
    band.height = kDetailHeight;
    // The number printed is index + 1 rather than the line's SIR field.
    band.label(QRectF(kSirX, 0, kSirW, 5), QString::number(index + 1), Qt::AlignCenter);
    const std::pair<QString, QString> info[] = {
        {QStringLiteral("Em.Sic.No"), l.EMSNO},  {QStringLiteral("Adı"), l.AD},
        {QStringLiteral("Soyadı"), l.SOY},       {QStringLiteral("Görev Yeri"), l.GOR},
        {QStringLiteral("Tahsil Dur."), l.OGRDUR}, {QStringLiteral("Hizmet Yılı"), l.HYIL},
        {QStringLiteral("Yükselme T."), l.YTAR}, {QStringLiteral("E.K.Esas Ay."), l.EMAY},
        {QStringLiteral("D/K-Ek G."), l.DKEG},
    };
    // 30 / 9 gives about 3.33 mm per info row.
    const double infoH = kDetailHeight / 9;
    for (int i = 0; i < 9; ++i) {
        band.label(QRectF(kLabelX, i * infoH, kLabelW, infoH), info[i].first).points = kSmall;
        band.label(QRectF(kValueX, i * infoH, kValueW, infoH), ": " + info[i].second).points = kSmall;
    }
    const QString lineCaptions[] = {QStringLiteral("K.G.A"), QStringLiteral("Karşılık"), QStringLiteral("Hiz.Bor."),
                                    QStringLiteral("İn.T."), QStringLiteral("İn.P.Cz.")};
    // 30 / 5 gives 6 mm per amount line. Rows 0..2 take their months from MAY, KAY and HAY.
    const double lineH = kDetailHeight / 5;
    const std::array<std::optional<Currency>, 12>* values[] = {&l.MAY, &l.KAY, &l.HAY};
    for (int r = 0; r < 5; ++r) {
        const double y = r * lineH;
        band.label(QRectF(kLinesX, y, kLinesW, lineH), lineCaptions[r]).points = kSmall;
        band.line(kLinesX, y + lineH, kTotalX + kTotalW, y + lineH);
        if (r >= 3) continue;  // the correction and fine lines carry no values
        // The row total adds only the months that are present, and it is printed even when all
        // twelve are empty.
        Currency total;
        for (std::size_t m = 0; m < 12; ++m) {
            const std::optional<Currency>& v = (*values[r])[m];
            total += v.value_or(Currency{});
            band.label(QRectF(kMonthX + double(m) * kMonthW, y, kMonthW - 0.5, lineH), amountText(v),
                       Qt::AlignRight | Qt::AlignVCenter)
                .points = kSmall;
        }
        band.label(QRectF(kTotalX, y, kTotalW - 0.5, lineH), amountText(total), Qt::AlignRight | Qt::AlignVCenter)
            .points = kSmall;
    }
    const QString last[] = {QStringLiteral("F.H.Zam.S."), QStringLiteral("Ay...:"), QStringLiteral("Gün:"),
                            QStringLiteral("Tut..:"),     QStringLiteral("İ.H.Zam G."), QStringLiteral("Ay...:"),
                            QStringLiteral("Gün:"),       QStringLiteral("Tut..:")};
    // 30 / 8 gives 3.75 mm per caption cell in the last column.
    const double lastH = kDetailHeight / 8;
    for (int i = 0; i < 8; ++i) band.label(QRectF(kLastX + 1, i * lastH, kLastW - 1, lastH), last[i]).points = kSmall;
    // Outer and group rules run the full detail height. The next loop adds the eleven rules
    // between the month columns.
    for (double x : {kSirX, kLabelX, kLinesX, kMonthX, kTotalX, kLastX, kRight}) band.line(x, 0, x, kDetailHeight);
    for (int m = 1; m < 12; ++m) band.line(kMonthX + m * kMonthW, 0, kMonthX + m * kMonthW, kDetailHeight);
    band.line(0, kDetailHeight, kRight, kDetailHeight);
    return band;
}

std::string currencyText(Currency amount) {
    // The magnitude is formatted and the sign is prepended at the end, so division and remainder
    // never see a negative value.
    const std::int64_t units = amount.units() < 0 ? -amount.units() : amount.units();
    std::string text = std::to_string(units / Currency::unitsPerLira);
    std::string fraction = std::to_string(units % Currency::unitsPerLira);
    // The remainder is padded to four digits and its trailing zeros are dropped. 5600 gives "56",
    // 50 gives "0050" and then "005", and 0 gives "", which leaves no comma.
    fraction.insert(0, 4 - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "," + fraction;
    return amount.isNegative() ? "-" + text : text;
}

QString totalInWords(Currency total) {
    // Only std::invalid_argument is turned into an empty string. Other exceptions from YAZIYACEVIR
    // propagate.
    try {
        return QString::fromStdString(YAZIYACEVIR(currencyText(total)));
    } catch (const std::invalid_argument&) {
        return {};  // a negative total or one beyond a trillion has no reading in words
    }
}

namespace {

// The notice form's columns: x, width, head lines.
struct NoticeColumn {
    double x, w;
    QStringList head;
};

const std::vector<NoticeColumn>& noticeColumns() {
    // Built once on the first call. Each x is the running sum of the earlier widths: 0, 24, 74, 98
    // and so on, with the right edge at 277.
    static const std::vector<NoticeColumn> columns = [] {
        const std::pair<double, QStringList> widths[] = {
            {24, {QStringLiteral("Ödemenin"), QStringLiteral("Yapıldığı Tarih")}},
            {50, {QStringLiteral("Kurumun Adı")}},
            {24, {QStringLiteral("%16 Emekli"), QStringLiteral("Keseneği")}},
            {22, {QStringLiteral("% 12 Tedavi K.")}},
            {22, {QStringLiteral("% 25 Artış")}},
            {22, {QStringLiteral("%100 Artış")}},
            {32, {QStringLiteral("Kurumlarca verilen"), QStringLiteral("Karşılıklar"), QStringLiteral("(%20+%25+%100)")}},
            {26, {QStringLiteral("Geçmiş Hizmetler"), QStringLiteral("Borçlanması")}},
            {26, {QStringLiteral("Tamamlayıcı Emekli"), QStringLiteral("Kesintisi")}},
            {29, {QStringLiteral("TOPLAM")}},
        };
        std::vector<NoticeColumn> c;
        double x = 0;
        for (const auto& [w, head] : widths) {
            c.push_back({x, w, head});
            x += w;
        }
        return c;
    }();
    return columns;
}

constexpr double kNoticeLine = 6;

// The amounts of one line in column order from the third column; empty texts for an empty line.
QStringList noticeAmounts(const NoticeSums& s) {
    // There are eight texts for columns 3 to 10. The seventh stays blank, and the summary
    // overwrites that cell.
    return {amountText(s.MEM),   amountText(s.TEDAVI), amountText(s.ART25), amountText(s.ART100),
            amountText(s.KURUM), amountText(s.BORC),   QString(),           amountText(s.total())};
}

void noticeRow(Band& band, double y, const QStringList& texts, bool bold) {
    const auto& columns = noticeColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const NoticeColumn& c = columns[i];
        // Columns without a text get empty cells, so an empty list draws a blank ruled line.
        const QString t = i < std::size_t(texts.size()) ? texts[int(i)] : QString();
        // Date and name are left-aligned, and all amount columns are right-aligned.
        Cell& cell = band.label(QRectF(c.x + 1, y, c.w - 2, kNoticeLine), t,
                                i < 2 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        cell.points = 7;
        cell.bold = bold;
        band.line(c.x, y, c.x, y + kNoticeLine);
    }
    // Each column draws only its left rule, so the right edge and the bottom rule are added here.
    const double right = columns.back().x + columns.back().w;
    band.line(right, y, right, y + kNoticeLine);
    band.line(0, y + kNoticeLine, right, y + kNoticeLine);
}

}  // namespace

Band PensionNoticeForm::pageHeader(int /*page*/) const {
    Band band;
    const double width = pageSetup().width();
    Cell& t = band.label(QRectF(0, 0, width, 8), title(), Qt::AlignCenter);
    t.points = 13;
    t.bold = true;
    const std::pair<QString, QString> left[] = {
        {QStringLiteral("Sandık Adına Paranın Yatırıldığı Yer"), values_.bank + " / " + values_.district},
        {QStringLiteral("Ait Olduğu Ay ve Yıl"), values_.period},
        {QStringLiteral("Düzenleme Tarihi"), values_.issueDate},
        {QStringLiteral("Fiş Sıra No"), QStringLiteral("1")},
    };
    const std::pair<QString, QString> right[] = {
        {QStringLiteral("Muhabirin Adı (Banka ve PTT)"), QString()},
        {QStringLiteral("Muhabir No"), values_.correspondentNo},
        {QStringLiteral("Ödeme Merkezinin Adı"), values_.institution},
        {QStringLiteral("Ödeme Merkezi No"), QString()},
    };
    // Four caption rows 5 mm apart, starting at 11 mm. The right-hand values run from 193 mm to
    // the page width.
    for (int i = 0; i < 4; ++i) {
        const double y = 11 + i * 5;
        band.label(QRectF(0, y, 58, 5), left[i].first).bold = true;
        band.label(QRectF(58, y, 80, 5), ": " + left[i].second);
        band.label(QRectF(145, y, 48, 5), right[i].first).bold = true;
        band.label(QRectF(193, y, width - 193, 5), ": " + right[i].second);
    }
    Cell& k = band.label(QRectF(0, 33, width, 5), QStringLiteral("K E S İ N T İ L E R"), Qt::AlignCenter);
    k.bold = true;
    k.points = 9;
    // The column heads sit at 39 mm, are 12 mm tall and end at the band height of 51.
    for (const NoticeColumn& c : noticeColumns()) stacked(band, QRectF(c.x, 39, c.w, 12), c.head, 6.5);
    band.height = 51;
    return band;
}

Band PensionNoticeForm::detail(qsizetype index) const {
    Band band;
    band.height = kNoticeLine;
    QStringList texts;
    // Only the first of the eight detail lines carries values. The other seven stay blank ruled
    // lines.
    if (index == 0) texts = QStringList{values_.paymentDate, values_.institution} + noticeAmounts(values_.sums);
    noticeRow(band, 0, texts, false);
    return band;
}

std::optional<Band> PensionNoticeForm::summary() const {
    Band band;
    const double width = pageSetup().width();
    // Only the first line carries values, so the column sums are its values.
    noticeRow(band, 0, QStringList{QStringLiteral("T O P L A M"), QString()} + noticeAmounts(values_.sums), true);
    // The index is 8, the ninth column. This relies on noticeRow adding its cells in column order
    // to a band that starts empty.
    band.cells[std::size_t(noticeColumns().size() - 2)].text = QStringLiteral("0,00");  // supplementary deduction
    band.label(QRectF(0, 9, 30, 5), QStringLiteral("Genel Toplam")).bold = true;
    // Empty when totalInWords cannot read the total.
    band.label(QRectF(30, 9, width - 30, 5), ": " + totalInWords(values_.sums.total()));
    band.label(QRectF(0, 17, 150, 5),
               QStringLiteral("Ödeme merkezi yetkililerinin Adı, Soyadı, Ünvanı, İmzası, Tarih, Mühür"))
        .bold = true;
    band.label(QRectF(0, 23, 150, 5), values_.officerName);
    band.label(QRectF(0, 28, 150, 5), values_.officerTitle);
    band.label(QRectF(0, 38, width, 5),
               QStringLiteral("T.C. Emekli Sandığı Genel Müdürlüğü hesabına alacak yazılmak üzere bu fiş muhteviyatı "
                              "(veznesine-muhabire) makbuz karşılığında yatırılmıştır."));
    band.label(QRectF(0, 44, width, 5),
               QStringLiteral("Adı ve Numarası yazılı ödeme merkezinin bu fiş ile yapılan tahsilat bugünkü tarih "
                              "itibariyle hesabınıza alacak yazılmıştır."));
    band.label(QRectF(0, 52, 40, 5), QStringLiteral("Valor")).bold = true;
    band.height = 58;
    return band;
}

}  // namespace bordro::exports
