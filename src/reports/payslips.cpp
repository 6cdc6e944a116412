#include "reports/payslips.h"

#include <vector>

namespace bordro::reports {
namespace {

constexpr double kCaption = 2.8;
constexpr double kValue = 3.4;
constexpr double kLine = kCaption + kValue + 0.3;
constexpr double kHeader = 12.5;
constexpr double kSlip = kHeader + 3 * kLine + 3;
// Each line has three parts at fixed places: earnings, the gross, deductions and the net.
constexpr double kGrossX = 165;
constexpr double kDeductionsX = 179;

struct Item {
    QString caption;
    QString field;  // empty: only the caption (or a fixed text in `fixed`)
    Format format;
    double width;
    QString fixed = {};
};

constexpr Format A = Format::Amount;
constexpr Format T = Format::Text;
constexpr Format I = Format::Integer;

void addItems(Band& band, double x, double y, const std::vector<Item>& items) {
    for (const Item& item : items) {
        const bool text = item.format == Format::Text;
        Cell& caption = band.label(QRectF(x, y, item.width, kCaption), item.caption,
                                   text ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        caption.points = 5;
        caption.bold = true;
        const QRectF box(x, y + kCaption, item.width, kValue);
        if (!item.field.isEmpty())
            band.field(box, item.field, item.format, text ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter)
                .points = 6;
        else if (!item.fixed.isEmpty())
            band.label(box, item.fixed, Qt::AlignRight | Qt::AlignVCenter).bold = true;
        x += item.width;
    }
}

}  // namespace

double Payslips::detailHeight(qsizetype) const { return kSlip; }

Band Payslips::detail(qsizetype index) const {
    const Row& p = month_.persons[std::size_t(index)];
    const PeriodRates& r = month_.rates;
    Band band;
    band.height = kSlip;
    band.row = &p;
    const double width = pageSetup().width();
    Cell& title = band.label(QRectF(0, 0.5, 50, 5), QStringLiteral("MEMUR MAAŞ FİŞİ"));
    title.points = 10;
    title.bold = true;
    // For all units the institution is named, as on the summary.
    const QString owner = month_.unit ? month_.unitName : month_.institution;
    const std::vector<std::pair<QString, QString>> header = {
        {QStringLiteral("KURUMU"), owner},
        {QStringLiteral("AİT OLDUĞU AY"), month_.periodText},
    };
    double x = 52;
    for (const auto& [caption, value] : header) {
        band.label(QRectF(x, 0.5, 24, 5), caption).bold = true;
        band.label(QRectF(x + 24, 0.5, 60, 5), QStringLiteral(": ") + value);
        x += 86;
    }
    const std::vector<std::pair<QString, QString>> rates = {
        {QStringLiteral("Katsayı"), formatValue(r.KATSAYI, Format::General)},
        {QStringLiteral("Tab.A.Kat."), formatValue(r.TAK, Format::General)},
        {QStringLiteral("Yan Öd.Kat."), formatValue(r.YOD, Format::General)},
        {QStringLiteral("En Y.M.M."), formatValue(r.EYMG * r.KATSAYI, Format::Amount)},
    };
    x = 0;
    for (const auto& [caption, value] : rates) {
        band.label(QRectF(x, 6.5, 20, 4), caption).points = 6;
        band.label(QRectF(x + 20, 6.5, 22, 4), value, Qt::AlignRight | Qt::AlignVCenter).points = 6;
        x += 44;
    }
    band.label(QRectF(x, 6.5, 20, 4), QStringLiteral("Em.Kes.Mat.")).points = 6;
    band.field(QRectF(x + 20, 6.5, 22, 4), "EKMAT", A).points = 6;
    x += 44;
    band.label(QRectF(x, 6.5, 20, 4), QStringLiteral("Top.Ver.Mat")).points = 6;
    band.field(QRectF(x + 20, 6.5, 22, 4), "TOPMAT", A).points = 6;
    band.line(0, kHeader - 0.5, width, kHeader - 0.5);

    double y = kHeader;
    // Line 1.
    addItems(band, 0, y, {
        {"Adı ve Soyadı", "ADSOY", T, 32}, {"Der/Kad.", "MDK", T, 10}, {"Göst", "GOS", I, 8}, {"Ek.G", "EGOS", I, 8},
        {"YÖP", "YOP", I, 8}, {"ÖHT", "OHT", I, 8}, {"Aylık Tutar", "AYTUT", A, 13}, {"E.Göst.Tut.", "EGOSTUT", A, 13},
        {"Yan Ödeme", "YANOD", A, 13}, {"Öz.Hiz.Tz.", "OHTTUT", A, 13}, {"Taban Ay.", "TABAY", A, 13},
        {"Ek Ödeme", "EKODTUT", A, 13}, {"Terfi F.", "TERFI", A, 13}});
    addItems(band, kGrossX, y, {{"GELİR", "", A, 14, QStringLiteral("TOPLAMI")}});
    addItems(band, kDeductionsX, y, {
        {"Aylık Mat.", "GVMAT", A, 14}, {"Gelir Ver.", "GVOR", Format::General, 7}, {"", "GELVERF", A, 12},
        {"GSS İşv.", "GSSI", A, 12}, {"Hiz.Borç.", "BORC", A, 12}, {"Sendika A.", "SENTUT", A, 12},
        {"Özel Kesinti", "OZKES", A, 13}, {"Loj. Kira", "KIRA", A, 12}, {"İcra Kesinti", "ICRA", A, 12}});
    y += kLine;
    // Line 2.
    addItems(band, 0, y, {
        {"Em. Sicil No", "EMSNO", T, 32}, {"K.Yıl", "KIDEM", I, 10}, {"M.H.", "MHALI", T, 15},
        {"Çoc.", "COC1", Format::Count, 8}, {"Çoc.", "COC2", Format::Count, 8}, {"Aile Yrd.", "AILEYRD", A, 11.5},
        {"Çocuk Yrd.", "COCYRD", A, 11.5}, {"Kıd.A.Tut", "KIDAY", A, 11.5}, {"Em.Kes.(D)", "EMKESD", A, 11.5},
        {"Diğ.Taz.", "DIGTAZTUT", A, 11.5}, {"Fazla M.", "FMESTUT", A, 11.5}, {"GSS %12", "GECICI", A, 11.5},
        {"% 100 Artış", "ARTIS1", A, 11.5}});
    addItems(band, kGrossX, y, {{"", "GELTOP", A, 14}});
    addItems(band, kDeductionsX, y, {
        {"D.V. Mat.", "DVMAT", A, 14}, {"Damga V.", "DAMVERF", A, 19}, {"GSS Mem.", "GSSP", A, 12},
        {"Em.Kes(D)", "EMKESD", A, 12}, {"Kefalet", "KEFTUT", A, 12}});
    y += kLine;
    // Line 3: the first six extra earnings under their kinds' names.
    std::vector<Item> line3 = {{"Görev Ünvanı", "GOR", T, 32}, {"Ek Tazm.", "EKTAZTUT", A, 13},
                               {"Lojman Taz.", "LOJTAZ", A, 13}, {"MYO İşv.", "MYOI", A, 13}, {"GSS İşv.", "GSSI", A, 13}};
    for (int n = 1; n <= 6; ++n)
        line3.push_back({month_.earningHeadings[std::size_t(n - 1)], QStringLiteral("KAZ%1TUT").arg(n), A, 13.5});
    addItems(band, 0, y, line3);
    addItems(band, kDeductionsX, y, {
        {"MYO İşv.", "MYOI", A, 12}, {"MYO Mem.", "MYOP", A, 12}, {"GSS %12.", "GECICI", A, 12},
        {"Em.Kes(M)", "EMKESM", A, 12}, {"%100 Art.", "ARTIS2", A, 12}, {"KESİNTİ", "", A, 16},
        {"A.G.I.", "ASGIND", A, 14}, {"NET", "", A, 18}});
    // The two-line captions "KESİNTİ TOPLAMI" and "NET ÖDENEN" carry their values below.
    Cell& kesCap = band.label(QRectF(kDeductionsX + 60, y + kCaption, 16, kCaption), QStringLiteral("TOPLAMI"),
                              Qt::AlignRight | Qt::AlignVCenter);
    kesCap.points = 5;
    kesCap.bold = true;
    Cell& netCap = band.label(QRectF(kDeductionsX + 90, y + kCaption, 18, kCaption), QStringLiteral("ÖDENEN"),
                              Qt::AlignRight | Qt::AlignVCenter);
    netCap.points = 5;
    netCap.bold = true;
    band.field(QRectF(kDeductionsX + 60, y + 2 * kCaption, 16, kValue), "KESTOP", A).points = 6.5;
    Cell& net = band.field(QRectF(kDeductionsX + 90, y + 2 * kCaption, 18, kValue), "NET", A);
    net.points = 6.5;
    net.bold = true;
    // A cut line between slips.
    band.line(0, kSlip - 0.8, width, kSlip - 0.8);
    return band;
}

}  // namespace bordro::reports
