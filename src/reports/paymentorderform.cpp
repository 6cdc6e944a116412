/*
 * Builds the payment order form as a Report from copies of the print values, the lines and the
 * given totals. The constructor sums the lines' debits and credits, each rounded to kuruş, into
 * the printed totals. It also pads the row count to whole pages of kPaymentOrderRows. pageHeader
 * draws the same boxes and column headings on every page, and detail fills one row per index,
 * leaving framed empty cells past the last line. pageFooter always reserves kFooterHeight but
 * draws the totals, the words, the signature blocks and the hand-entry boxes only on the last
 * page. Every column's position comes from kColumns through leftOf and widthOf, so the headings,
 * the rows and the footer's amount boxes line up.
 */
#include "reports/paymentorderform.h"

#include "core/amount_format.h"
#include "core/rounding.h"
#include "core/words.h"

#include <QStringList>

#include <array>
#include <stdexcept>

namespace bordro::reports {
namespace {

// 210 mm of A4 width less two 8 mm margins leaves 194.
constexpr double kWidth = 194;          // printable width (A4 portrait, 8 mm margins)
constexpr double kBox = 5;              // one boxed line of the header and the foot
constexpr double kRow = 4;              // one line row
constexpr double kHeadingTop = 46;      // top of the line columns' headings
// Ten millimetres below kHeadingTop hold the group captions (6 mm, down to mid) and the part
// numbers under them (4 mm, down to bottom).
constexpr double kHeaderHeight = kHeadingTop + 10;
// Every page reserves this height, so the detail area is the same on all pages even though only
// the last one fills the footer.
constexpr double kFooterHeight = 101;
constexpr double kPoints = 7;
constexpr double kSmall = 6;

// The line columns, left to right: the account, the budget classification parts, the amounts and
// the text. The code parts are narrow boxes numbered 1..4 under their group's caption.
enum class Col { HKOD, K1, K2, K3, K4, F1, F2, F3, F4, FT, E1, E2, E3, E4, BORC, ALACAK, ACIK };
struct Column {
    Col id;
    double width;
};
constexpr double kCode = 5;
// The order here sets each column's left edge, and the widths add up to kWidth: 10 + 4×5 + 4×5 + 7
// + 4×5 + 24 + 24 + 69 = 194.
const std::array<Column, 17> kColumns = {{
    {Col::HKOD, 10}, {Col::K1, kCode},  {Col::K2, kCode}, {Col::K3, kCode}, {Col::K4, kCode}, {Col::F1, kCode},
    {Col::F2, kCode}, {Col::F3, kCode}, {Col::F4, kCode}, {Col::FT, 7},      {Col::E1, kCode}, {Col::E2, kCode},
    {Col::E3, kCode}, {Col::E4, kCode}, {Col::BORC, 24},  {Col::ALACAK, 24}, {Col::ACIK, 69},
}};

// Sums the widths of the columns before id; for BORC that is 10 + 20 + 20 + 7 + 20 = 77. Every Col
// value is listed in kColumns, so the loop always returns from inside.
double leftOf(Col id) {
    double x = 0;
    for (const Column& c : kColumns) {
        if (c.id == id) return x;
        x += c.width;
    }
    return x;
}
double widthOf(Col id) {
    for (const Column& c : kColumns)
        if (c.id == id) return c.width;
    return 0;
}

// An amount rounded to kuruş the way it prints ("#,0.00" rounds halves away from zero), so that
// a total of printed amounts equals what the eye adds up.
Currency toKurus(Currency amount) {
    YUVARLA1(amount);
    return amount;
}

// "#,0.00", empty when 0.
QString amountOrEmpty(Currency amount) {
    // The zero test uses the rounded value, so an amount under half a kuruş prints as an empty
    // cell rather than "0,00"; the text itself is formatAmount of the amount as given.
    if (toKurus(amount).isZero()) return {};
    return QString::fromStdString(formatAmount(amount));
}

// An invalid date, such as a default-constructed QDate, leaves the date boxes blank.
QString dateText(const QDate& date) { return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// The three helpers build on each other: text sets the point size, framed adds the frame, and
// caption adds bold at the small size.
Cell& text(Band& band, QRectF box, const QString& value, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter,
           double points = kPoints) {
    Cell& cell = band.label(box, value, align);
    cell.points = points;
    return cell;
}

Cell& framed(Band& band, QRectF box, const QString& value, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter,
             double points = kPoints) {
    Cell& cell = text(band, box, value, align, points);
    cell.frame = true;
    return cell;
}

Cell& caption(Band& band, QRectF box, const QString& value, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    Cell& cell = framed(band, box, value, align, kSmall);
    cell.bold = true;
    return cell;
}

}  // namespace

// The magnitude is what is spelled out and the sign becomes the "Eksi " prefix, so YAZIYACEVIR
// only ever receives a non-negative fixed two-decimal text.
QString amountInWords(Currency amount) {
    const Currency rounded = toKurus(amount);
    const bool negative = rounded.isNegative();
    const std::string digits = formatFixed(negative ? -rounded : rounded, 2);
    try {
        const QString words = QString::fromStdString(YAZIYACEVIR(digits));
        return negative ? QStringLiteral("Eksi ") + words : words;
    } catch (const std::invalid_argument&) {
        // More than twelve digits of lira: no reading in words.
        return {};
    }
}

PaymentOrderPrint paymentOrderPrint(const data::PaymentOrderPrintValues& values, int year, const QDate& date,
                                    const QString& reason, const QString& attachments) {
    // TUN and TAS fill the preparer's title and name, while IAS/IUN and SAS/SUN fill each
    // officer's name, then title.
    PaymentOrderPrint p;
    p.institutionName = values.institutionName;
    p.year = year;
    p.date = date;
    p.unitName = values.accountingUnitName;
    p.payeeName = values.CARI;
    p.payeeTaxNumber = values.TCKNO;
    p.payeeTaxOffice = values.VERDA;
    p.reason = reason;
    p.attachments = attachments;
    p.preparerTitle = values.TUN;
    p.preparerName = values.TAS;
    p.spendingOfficerName = values.IAS;
    p.spendingOfficerTitle = values.IUN;
    p.accountingOfficerName = values.SAS;
    p.accountingOfficerTitle = values.SUN;
    return p;
}

// Owns copies of everything it prints, so the form does not depend on the caller's vectors after
// construction; rows is replaced in the constructor.
struct PaymentOrderForm::Impl {
    PaymentOrderPrint print;
    std::vector<data::PaymentOrderLine> lines;
    data::PaymentOrderTotals totals;
    Currency printedDebit, printedCredit;
    qsizetype rows = kPaymentOrderRows;
};

PaymentOrderForm::PaymentOrderForm(const PaymentOrderPrint& print, const std::vector<data::PaymentOrderLine>& lines,
                                   const data::PaymentOrderTotals& totals)
    : d(std::make_unique<Impl>()) {
    d->print = print;
    d->lines = lines;
    d->totals = totals;
    // Each line is rounded before it is added, so the sums equal what the eye adds up: two lines
    // of 0.005 print 0.01 each and total 0.02, while their raw sum 0.01 would print 0.01.
    for (const data::PaymentOrderLine& line : lines) {
        d->printedDebit += toKurus(line.BORC);
        d->printedCredit += toKurus(line.ALACAK);
    }
    // Whole pages of 30 rows: the lines, then empty rows to the end of the last page.
    const auto count = qsizetype(lines.size());
    // A ceiling division with at least one page: 0 lines give 30 empty rows, 30 lines give 30
    // rows, and 31 lines give (31 + 29) / 30 = 2 pages, that is 60 rows.
    const qsizetype pages = count == 0 ? 1 : (count + kPaymentOrderRows - 1) / kPaymentOrderRows;
    d->rows = pages * kPaymentOrderRows;
}

PaymentOrderForm::~PaymentOrderForm() = default;

Currency PaymentOrderForm::printedDebit() const { return d->printedDebit; }
Currency PaymentOrderForm::printedCredit() const { return d->printedCredit; }

PageSetup PaymentOrderForm::pageSetup() const { return {QPageLayout::Portrait, QMarginsF(8, 8, 8, 8)}; }

// With the row count padded to a multiple of this, every page holds exactly 30 rows and a page
// break never falls mid-page.
int PaymentOrderForm::detailsPerPage() const { return kPaymentOrderRows; }

Band PaymentOrderForm::pageHeader(int) const {
    const PaymentOrderPrint& p = d->print;
    Band band;
    band.height = kHeaderHeight;
    Cell& titleCell = band.label(QRectF(0, 0, kWidth, 7), QStringLiteral("ÖDEME EMRİ BELGESİ"), Qt::AlignCenter);
    titleCell.points = 12;
    titleCell.bold = true;

    // The institution's boxes on the left, the year and the journal on the right.
    const double left = 112, capLeft = 30, capRight = 30;
    double y = 8;
    const std::array<std::pair<QString, QString>, 4> leftBoxes = {{
        {QStringLiteral("Kurum Adı"), p.institutionName},
        {QStringLiteral("Birim Adı"), p.unitName},
        {QStringLiteral("Muhasebe Adı"), QString()},
        {QStringLiteral("Kurum-Birim Kodu"), QString()},
    }};
    for (const auto& [name, value] : leftBoxes) {
        caption(band, QRectF(0, y, capLeft, kBox), name);
        framed(band, QRectF(capLeft, y, left - capLeft, kBox), value);
        y += kBox;
    }
    y = 8;
    caption(band, QRectF(left, y, capRight, kBox), QStringLiteral("Bütçe Yılı"));
    framed(band, QRectF(left + capRight, y, kWidth - left - capRight, kBox), p.year > 0 ? QString::number(p.year) : QString(),
           Qt::AlignCenter);
    y += kBox;
    // "Yevmiyenin" over its two boxes "Tarihi" and "No. su".
    caption(band, QRectF(left, y, 16, 2 * kBox), QStringLiteral("Yevmiyenin"));
    caption(band, QRectF(left + 16, y, capRight - 16, kBox), QStringLiteral("Tarihi"));
    framed(band, QRectF(left + capRight, y, kWidth - left - capRight, kBox), dateText(p.date), Qt::AlignCenter);
    caption(band, QRectF(left + 16, y + kBox, capRight - 16, kBox), QStringLiteral("No. su"));
    framed(band, QRectF(left + capRight, y + kBox, kWidth - left - capRight, kBox), QString());
    y += 2 * kBox;
    caption(band, QRectF(left, y, capRight, kBox), QStringLiteral("Ödeme Emri No"));
    framed(band, QRectF(left + capRight, y, kWidth - left - capRight, kBox), QString());

    // The payee on the left, the bank on the right.
    y = 8 + 4 * kBox + 1;
    caption(band, QRectF(0, y, 14, 3 * kBox), QStringLiteral("İlgilinin"));
    const std::array<std::pair<QString, QString>, 3> payee = {{
        {QStringLiteral("Adı, Soyadı"), p.payeeName},
        {QStringLiteral("T.C. /Vergi Kimlik No"), p.payeeTaxNumber},
        {QStringLiteral("Bağlı Olduğu V. Dairesi"), p.payeeTaxOffice},
    }};
    for (const auto& [name, value] : payee) {
        caption(band, QRectF(14, y, 30, kBox), name);
        framed(band, QRectF(44, y, left - 44, kBox), value);
        y += kBox;
    }
    y = 8 + 4 * kBox + 1;
    caption(band, QRectF(left, y, capRight, kBox), QStringLiteral("Banka Şubesi"));
    framed(band, QRectF(left + capRight, y, kWidth - left - capRight, kBox), QString());
    caption(band, QRectF(left, y + kBox, capRight, kBox), QStringLiteral("Hesap No"));
    framed(band, QRectF(left + capRight, y + kBox, kWidth - left - capRight, kBox), QString());
    // A value box across the whole right side, with no caption, under "Hesap No".
    framed(band, QRectF(left, y + 2 * kBox, kWidth - left, kBox), QString());

    // The line columns' headings: a caption over each group of code parts, the part numbers under it.
    const double top = kHeadingTop, mid = kHeadingTop + 6, bottom = kHeaderHeight;
    auto heading = [&](double x, double w, double y0, double h, const QString& value) {
        Cell& cell = framed(band, QRectF(x, y0, w, h), value, Qt::AlignCenter, kSmall);
        cell.bold = true;
    };
    heading(leftOf(Col::HKOD), widthOf(Col::HKOD), top, bottom - top, QStringLiteral("Hesap"));
    const std::array<std::pair<Col, QString>, 3> groups = {{
        {Col::K1, QStringLiteral("Kurumsal Kod")},
        {Col::F1, QStringLiteral("Fonksiyonel")},
        {Col::E1, QStringLiteral("Ekonomik/Hesap")},
    }};
    for (const auto& [first, name] : groups) {
        const double x = leftOf(first);
        // The economic group's caption does not fit on one line, so an empty framed box carries
        // two 5.5-point text lines at top + 0.2 and top + 3.
        if (first == Col::E1) {
            // Two caption lines in one box: "Ekonomik/Hesap" over "Ayrıntı Kodu".
            heading(x, 4 * kCode, top, mid - top, QString());
            for (const auto& [line, y] : {std::pair{name, top + 0.2}, std::pair{QStringLiteral("Ayrıntı Kodu"), top + 3}}) {
                Cell& cell = text(band, QRectF(x, y, 4 * kCode, 2.8), line, Qt::AlignCenter, 5.5);
                cell.bold = true;
            }
        } else {
            heading(x, 4 * kCode, top, mid - top, name);
        }
        // Numbers 1 to 4 in 5 mm boxes under the group caption, matching the K, F and E part
        // columns.
        for (int part = 0; part < 4; ++part)
            heading(x + part * kCode, kCode, mid, bottom - mid, QString::number(part + 1));
    }
    // The financing type's caption in two boxes, beside the groups' captions and their numbers.
    heading(leftOf(Col::FT), widthOf(Col::FT), top, mid - top, QStringLiteral("Fns."));
    heading(leftOf(Col::FT), widthOf(Col::FT), mid, bottom - mid, QStringLiteral("Kodu"));
    heading(leftOf(Col::BORC), widthOf(Col::BORC), top, bottom - top, QStringLiteral("B o r ç"));
    heading(leftOf(Col::ALACAK), widthOf(Col::ALACAK), top, bottom - top, QStringLiteral("A l a c a k"));
    heading(leftOf(Col::ACIK), widthOf(Col::ACIK), top, bottom - top, QStringLiteral("Hesap / Ayrıntı Adı"));
    return band;
}

// This is the padded count of whole pages of rows, not the number of lines.
qsizetype PaymentOrderForm::detailCount() const { return d->rows; }

double PaymentOrderForm::detailHeight(qsizetype) const { return kRow; }

Band PaymentOrderForm::detail(qsizetype index) const {
    Band band;
    band.height = kRow;
    // Rows past the last line still print framed empty cells, so the grid runs to the foot of the
    // last page.
    const bool filled = index < qsizetype(d->lines.size());
    const data::PaymentOrderLine* line = filled ? &d->lines[std::size_t(index)] : nullptr;
    for (const Column& c : kColumns) {
        const QRectF box(leftOf(c.id), 0, c.width, kRow);
        QString value;
        Qt::Alignment align = Qt::AlignCenter;
        if (line) {
            switch (c.id) {
            case Col::HKOD: value = line->HKOD(); break;
            case Col::K1: value = line->K1; break;
            case Col::K2: value = line->K2; break;
            case Col::K3: value = line->K3; break;
            case Col::K4: value = line->K4; break;
            case Col::F1: value = line->F1; break;
            case Col::F2: value = line->F2; break;
            case Col::F3: value = line->F3; break;
            case Col::F4: value = line->F4; break;
            case Col::FT: value = line->FT; break;
            case Col::E1: value = line->E1; break;
            case Col::E2: value = line->E2; break;
            case Col::E3: value = line->E3; break;
            case Col::E4: value = line->E4; break;
            case Col::BORC: value = amountOrEmpty(line->BORC); break;
            case Col::ALACAK: value = amountOrEmpty(line->ALACAK); break;
            case Col::ACIK: value = line->ACIK; break;
            }
        }
        // The alignment is set whether or not a line is present, so empty rows keep the grid's
        // alignment: amounts to the right, the text to the left, codes centred.
        if (c.id == Col::BORC || c.id == Col::ALACAK) align = Qt::AlignRight | Qt::AlignVCenter;
        if (c.id == Col::ACIK) align = Qt::AlignLeft | Qt::AlignVCenter;
        Cell& cell = framed(band, box, value.trimmed(), align, kPoints);
        cell.condensed = c.id == Col::BORC || c.id == Col::ALACAK;
    }
    return band;
}

Band PaymentOrderForm::pageFooter(int page, int pageCount) const {
    Band band;
    band.height = kFooterHeight;
    if (pageCount == 0) return band;  // the layout asks for the height only
    const PaymentOrderPrint& p = d->print;
    const data::PaymentOrderTotals& t = d->totals;
    const double bottom = kFooterHeight;

    Cell& note = text(band, QRectF(0, bottom - 8, kWidth, 3.5),
                      QStringLiteral("(*) Gerçekleştirme görevlileri arasından harcama yetkilisince görevlendirilen kişi "
                                     "tarafından imzalanacaktır."),
                      Qt::AlignLeft | Qt::AlignVCenter, kSmall);
    note.points = 5.5;
    Cell& sample = text(band, QRectF(kWidth - 50, bottom - 4, 50, 4), QStringLiteral("B.B.M.Y. Örnek 32"),
                        Qt::AlignRight | Qt::AlignVCenter);
    sample.bold = true;
    // A single-page order prints no page number.
    if (pageCount > 1)
        text(band, QRectF(0, bottom - 4, 40, 4), QStringLiteral("Sayfa %1 / %2").arg(page).arg(pageCount),
             Qt::AlignLeft | Qt::AlignVCenter, kSmall);
    // The totals and the signatures close the order on its last page only.
    if (page != pageCount) return band;

    // TOPLAM: the sums of the printed lines.
    double y = 0;
    // The caption spans every column left of BORC (0 to 77 mm); the amounts beside it are the
    // printed sums, not d->totals.
    Cell& total = framed(band, QRectF(0, y, leftOf(Col::BORC), kBox), QStringLiteral("TOPLAM"), Qt::AlignCenter);
    total.bold = true;
    framed(band, QRectF(leftOf(Col::BORC), y, widthOf(Col::BORC), kBox),
           QString::fromStdString(formatAmount(d->printedDebit)), Qt::AlignRight | Qt::AlignVCenter)
        .bold = true;
    framed(band, QRectF(leftOf(Col::ALACAK), y, widthOf(Col::ALACAK), kBox),
           QString::fromStdString(formatAmount(d->printedCredit)), Qt::AlignRight | Qt::AlignVCenter)
        .bold = true;
    framed(band, QRectF(leftOf(Col::ACIK), y, widthOf(Col::ACIK), kBox), QString());
    y += kBox;
    // The words come from printedDebit, so they match the TOPLAM debit; beyond twelve digits of
    // lira the words are empty.
    framed(band, QRectF(0, y, kWidth, kBox),
           QStringLiteral("Yukarıda yazılı ") + amountInWords(d->printedDebit) +
               QStringLiteral(" Bütçe Gideri Tahakkuk Etmiştir."),
           Qt::AlignLeft | Qt::AlignVCenter);
    y += kBox + 1;

    // The three signature blocks: what is signed, the date, who signs, the name and title.
    const double blockWidth = kWidth / 3;
    // The third and fourth entries print at signTop + 16 and + 20.5. So the preparer's title is
    // above the name, while each officer's name is above the title.
    const std::array<std::array<QString, 4>, 3> blocks = {{
        {QStringLiteral("Ödenmesi / Mahsubu gerekir."), QStringLiteral("Düzenleyen *"), p.preparerTitle, p.preparerName},
        {QStringLiteral("Uygundur."), QStringLiteral("Harcama Yetkilisi"), p.spendingOfficerName, p.spendingOfficerTitle},
        {QStringLiteral("Ödeyiniz / Mahsup Ediniz"), QStringLiteral("Muhasebe Yetkilisi"), p.accountingOfficerName,
         p.accountingOfficerTitle},
    }};
    const double signTop = y, signHeight = 26;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const double x = double(b) * blockWidth;
        framed(band, QRectF(x, signTop, blockWidth, signHeight), QString());
        text(band, QRectF(x, signTop + 1, blockWidth, 4), blocks[b][0], Qt::AlignCenter);
        text(band, QRectF(x, signTop + 5.5, blockWidth, 4), dateText(p.date), Qt::AlignCenter);
        text(band, QRectF(x, signTop + 10, blockWidth, 4), blocks[b][1], Qt::AlignCenter).bold = true;
        text(band, QRectF(x, signTop + 16, blockWidth, 4), blocks[b][2], Qt::AlignCenter);
        text(band, QRectF(x, signTop + 20.5, blockWidth, 4), blocks[b][3], Qt::AlignCenter);
    }
    y = signTop + signHeight + 1;

    // The order's amounts on the left, the reason and the attachments on the right.
    const double half = kWidth / 2, amountCaption = 62;
    // These boxes print the totals given, which can differ from the printed sums above; the
    // special expense deduction box is left empty.
    const std::array<std::pair<QString, QString>, 4> amounts = {{
        {QStringLiteral("Bütçe Gideri Tahakkuk Toplamı"), QString::fromStdString(formatAmount(t.debit))},
        {QStringLiteral("Özel Gider İndirimi Toplamı"), QString()},
        {QStringLiteral("Kesinti Toplamı"), QString::fromStdString(formatAmount(t.deduction))},
        {QStringLiteral("Ödenmesi Gereken"), QString::fromStdString(formatAmount(t.cheque))},
    }};
    // The amounts advance their own y, so the notes' column on the right starts on the same row.
    double ay = y;
    for (const auto& [name, value] : amounts) {
        caption(band, QRectF(0, ay, amountCaption, kBox), name);
        framed(band, QRectF(amountCaption, ay, half - amountCaption, kBox), value, Qt::AlignRight | Qt::AlignVCenter);
        ay += kBox;
    }
    caption(band, QRectF(half + 1, y, kWidth - half - 1, kBox), QStringLiteral("Açıklama ve Ekler"), Qt::AlignCenter);
    framed(band, QRectF(half + 1, y + kBox, kWidth - half - 1, 3 * kBox), QString());
    // The reason's and the attachments' lines are joined with blank lines dropped. At most four
    // 3.5 mm lines fit in the 15 mm box from y + kBox + 0.5 (0.5 + 14 ≤ 15); any further lines are
    // not printed.
    QStringList notes;
    for (const QString& part : {p.reason, p.attachments})
        for (const QString& l : part.split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty()) notes << l.trimmed();
    double ny = y + kBox + 0.5;
    for (qsizetype i = 0; i < notes.size() && i < 4; ++i) {
        text(band, QRectF(half + 2, ny, kWidth - half - 3, 3.5), notes[i], Qt::AlignLeft | Qt::AlignVCenter, kSmall);
        ny += 3.5;
    }
    // The next block starts under the amounts: four 5 mm boxes plus a 1 mm gap.
    y = ay + 1;

    // The boxes for hand entry: the examiners, the cheque, the supporting document.
    caption(band, QRectF(0, y, half, kBox), QStringLiteral("Tetkik Eden"), Qt::AlignCenter);
    const std::array<QString, 3> examiners = {QStringLiteral("Memur"), QStringLiteral("Şef"),
                                              QStringLiteral("Muhasebe Yetkilisi Yrd.")};
    for (std::size_t i = 0; i < examiners.size(); ++i) {
        const double x = double(i) * half / 3;
        caption(band, QRectF(x, y + kBox, half / 3, kBox), examiners[i], Qt::AlignCenter);
        framed(band, QRectF(x, y + 2 * kBox, half / 3, 2 * kBox), QString());
    }
    caption(band, QRectF(half + 1, y, kWidth - half - 1, kBox), QStringLiteral("Ödemeye Esas Belgenin"), Qt::AlignCenter);
    const std::array<QString, 4> document = {QStringLiteral("Türü"), QStringLiteral("Tarihi"), QStringLiteral("No.su"),
                                             QStringLiteral("Tutarı")};
    // (194 − 97 − 1) / 4 = 24 mm for each of the four document boxes.
    const double docWidth = (kWidth - half - 1) / 4;
    for (std::size_t i = 0; i < document.size(); ++i) {
        const double x = half + 1 + double(i) * docWidth;
        caption(band, QRectF(x, y + kBox, docWidth, kBox), document[i], Qt::AlignCenter);
        framed(band, QRectF(x, y + 2 * kBox, docWidth, kBox), QString());
    }
    caption(band, QRectF(half + 1, y + 3 * kBox, 34, kBox), QStringLiteral("Çek/ Gönderme Emri No"));
    framed(band, QRectF(half + 35, y + 3 * kBox, kWidth - half - 35, kBox), QString());
    y += 4 * kBox + 1;

    // The third dated signature block stays empty; the receipt beside it.
    framed(band, QRectF(0, y, half, 13), QString());
    text(band, QRectF(1, y + 1, half - 2, 4), QStringLiteral("..../..../......"), Qt::AlignCenter, kSmall);
    framed(band, QRectF(half + 1, y, kWidth - half - 1, 13), QString());
    // The receipt spells out the given cheque amount, not a printed sum.
    text(band, QRectF(half + 2, y + 1, kWidth - half - 3, 4),
         QStringLiteral("Yalnız :") + amountInWords(t.cheque) + QStringLiteral(" Aldım"), Qt::AlignLeft | Qt::AlignVCenter);
    text(band, QRectF(half + 2, y + 7, kWidth - half - 3, 4), QStringLiteral("İmza"), Qt::AlignCenter).bold = true;
    return band;
}

}  // namespace bordro::reports
