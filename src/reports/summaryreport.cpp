#include "reports/summaryreport.h"

#include "core/period.h"

#include <array>

namespace bordro::reports {
namespace {

constexpr double kPitch = 4.2;
constexpr double kPoints = 8;

struct Line {
    const char* caption;
    const char* field;  // empty: a line with no source, printed 0,00
};

const std::array<Line, 25> kEarnings = {{
    {"Aylık Tutar", "AYTUT"},
    {"Ek Gösterge Tutarı", "EGOSTUT"},
    {"Taban Aylığı Tutarı", "TABAY"},
    {"Kıdem Aylığı Tutarı", "KIDAY"},
    {"Yan Ödeme Tutarı", "YANOD"},
    {"Fazla Mesai Tutarı", "FAZMES"},
    {"Aile Yardımı Tutarı", "AILEYRD"},
    {"Çocuk Yardımı (0-6 Yaş)", "COCYRD"},
    {"Çocuk Yardımı (6 Yaş Üzeri)", "COCYRD1"},
    {"Terfi Farkı", "TERFAR"},
    {"% 100 Artış (Memur)", "ARTIS"},
    {"% 100 Artış (Devlet)", "ARTIS"},
    {"Emekli Keseneği %20", "EMKESD"},
    {"Özel Hizmet Tazminatı", "OZHIZTAZ"},
    {"Ek Özel Hizmet Tazminatı", ""},
    {"Lojman Tazminatı", "LOJTAZ"},
    {"Ek Tazminat Tutarı", "EKTAZ"},
    {"Dil Tazminatı", "DILTAZ"},
    {"Diğer Tazminatlar", "DIGTAZ"},
    {"M.Y.O.İşv. His. (%11)", "MYOI"},
    {"G.S.S. İşv. His. (%7.5)", "GSSI"},
    {"Ek Ödeme Tutarı", "EKODTUT"},
    {"Ek Sendika Ödeneği", ""},
    {" S.G.K. Kesintisi % 12", "DVVIADE"},
    {"Yemek Bedeli", "YEMEK"},
}};

}  // namespace

SummaryReport::SummaryReport(const StoredMonth& month) : month_(month) {
    QStringList fields;
    for (const Line& l : kEarnings) if (*l.field) fields << QString::fromLatin1(l.field);
    fields << "GELVERF" << "DAMVERF" << "EMKESM" << "HIZBOR" << "KIRA" << "ICRA" << "ARTIS2" << "KEFALET"
           << "SEN1" << "SEN2" << "SEN3" << "MYOP" << "GSSP" << "BES" << "VIADE" << "ACIKKES" << "GELTOP"
           << "KESTOP" << "MAAS";
    for (int n = 1; n <= 10; ++n) fields << QStringLiteral("KAZ%1").arg(n);
    for (int n = 1; n <= 5; ++n) fields << QStringLiteral("KES%1").arg(n);
    fields.removeDuplicates();
    for (const QString& f : fields) {
        Currency sum;
        for (const Row& row : month_.persons) sum += row.amount(f);
        totals_.setAmount(f, sum);
    }
    totals_.setAmount("EMKESTOP", totals_.amount("EMKESM") + totals_.amount("EMKESD"));
    // Paid: the computed pay less what is kept for suspended staff.
    const Currency withheld = totals_.amount("ACIKKES");
    totals_.setAmount("NET", withheld.isNegative() || withheld.isZero() ? totals_.amount("MAAS")
                                                                       : totals_.amount("MAAS") - withheld);
    totals_.set("SAY", qlonglong(month_.persons.size()));
}

std::optional<Band> SummaryReport::summary() const {
    Band band;
    band.row = &totals_;
    const double width = pageSetup().width();
    Cell& title = band.label(QRectF(0, 0, width, 8), QStringLiteral("MEMUR MAAŞ İCMALİ"), Qt::AlignCenter);
    title.points = 14;
    title.bold = true;
    // For all units the institution is named.
    const QString owner = month_.unit ? month_.unitName : month_.institution;
    band.label(QRectF(0, 10, 40, 5), QStringLiteral("KURUMU")).bold = true;
    band.label(QRectF(40, 10, 150, 5), QStringLiteral(": ") + owner);
    band.label(QRectF(0, 15, 40, 5), QStringLiteral("AİT OLDUĞU AY")).bold = true;
    band.label(QRectF(40, 15, 150, 5),
               QStringLiteral(": %1 %2").arg(QString::fromUtf8(monthName(month_.month).data())).arg(month_.year));
    const PeriodRates& r = month_.rates;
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
    for (std::size_t i = 0; i < rates.size(); ++i) {
        const double x = double(i % 4) * width / 4;
        const double y = 22 + double(i / 4) * 5;
        band.label(QRectF(x, y, 22, 5), rates[i].first).points = 7;
        band.label(QRectF(x + 22, y, width / 4 - 24, 5), rates[i].second, Qt::AlignRight | Qt::AlignVCenter).points = 7;
    }
    const double half = width / 2;
    double y = 35;
    band.line(0, y - 1, width, y - 1);
    band.label(QRectF(0, y, half, 5), QStringLiteral("K A Z A N Ç L A R"), Qt::AlignCenter).bold = true;
    band.label(QRectF(half, y, half, 5), QStringLiteral("K E S İ N T İ L E R"), Qt::AlignCenter).bold = true;
    y += 6;
    const double top = y;
    auto line = [&band](double x, double lineY, double w, const QString& caption, const QString& field) {
        band.label(QRectF(x, lineY, w * 0.62, kPitch), caption).points = kPoints;
        Cell& value = field.isEmpty() ? band.label(QRectF(x + w * 0.62, lineY, w * 0.36, kPitch), QStringLiteral("0,00"),
                                                   Qt::AlignRight | Qt::AlignVCenter)
                                      : band.field(QRectF(x + w * 0.62, lineY, w * 0.36, kPitch), field, Format::Amount);
        value.points = kPoints;
    };
    for (const Line& l : kEarnings) {
        line(0, y, half, QString::fromUtf8(l.caption), QString::fromLatin1(l.field));
        y += kPitch;
    }
    // Earnings kinds in use: a line each, whatever the sum, packed in number order.
    for (const KindHeading& k : month_.activeEarnings) {
        line(0, y, half, k.name, QStringLiteral("KAZ%1").arg(k.number));
        y += kPitch;
    }
    const double leftEnd = y;
    y = top;
    std::vector<std::pair<QString, QString>> deductions = {
        {QStringLiteral("Gelir vergisi Tutarı"), QStringLiteral("GELVERF")},
        {QStringLiteral("Damga Vergisi Tutarı"), QStringLiteral("DAMVERF")},
        {QStringLiteral("Emekli Keseneği (Memur)"), QStringLiteral("EMKESM")},
        {QStringLiteral("Emekli Keseneği (Devlet)"), QStringLiteral("EMKESD")},
        {QStringLiteral("Emekli Kesintisi Toplamı"), QStringLiteral("EMKESTOP")},
        {QStringLiteral("Hizmet Borçlanması"), QStringLiteral("HIZBOR")},
        {QStringLiteral("Kira Kesintisi"), QStringLiteral("KIRA")},
        {QStringLiteral("İcra Kesintisi"), QStringLiteral("ICRA")},
        {QStringLiteral("S.G. Kesintisi % 12"), QStringLiteral("DVVIADE")},
        {QStringLiteral("% 100 Artış Tutarı"), QStringLiteral("ARTIS2")},
        {QStringLiteral("Kefalet Kesintisi Tutarı"), QStringLiteral("KEFALET")},
    };
    for (int u = 0; u < 3; ++u)
        deductions.push_back({u < month_.unionNames.size() ? month_.unionNames[u] : QStringLiteral("Sendika %1").arg(u + 1),
                              QStringLiteral("SEN%1").arg(u + 1)});
    deductions.insert(deductions.end(), {
        {QStringLiteral("M.Y.O.İşv. His. (%11)"), QStringLiteral("MYOI")},
        {QStringLiteral("G.S.S. İşv. His. (%7.5)"), QStringLiteral("GSSI")},
        {QStringLiteral("M.Y.O.Per. His. (%9)"), QStringLiteral("MYOP")},
        {QStringLiteral("G.S.S. Per. His. (%5)"), QStringLiteral("GSSP")},
        {QStringLiteral("B.E.S. Tutarı"), QStringLiteral("BES")},
    });
    // A special deduction prints only when its kind is in use and its sum is positive.
    for (const KindHeading& k : month_.activeDeductions) {
        const QString field = QStringLiteral("KES%1").arg(k.number);
        if (totals_.amount(field) > Currency{}) deductions.push_back({k.name, field});
    }
    deductions.push_back({QStringLiteral("Asgari Geçim İndirimi"), QStringLiteral("VIADE")});
    deductions.push_back({QStringLiteral("Açığa Alınan Personel Emaneti"), QStringLiteral("ACIKKES")});
    for (const auto& [caption, field] : deductions) {
        line(half, y, half, caption, field);
        y += kPitch;
    }
    y = std::max(y, leftEnd) + 2;
    band.line(0, y - 1, width, y - 1);
    const std::array<std::pair<const char*, const char*>, 3> totals = {{
        {"KAZANÇLAR TOPLAMI", "GELTOP"}, {"KESİNTİLER TOPLAMI", "KESTOP"}, {"NET ÖDEME TOPLAMI", "NET"}}};
    for (std::size_t i = 0; i < totals.size(); ++i) {
        line(i == 0 ? 0 : half, y + (i == 2 ? kPitch : 0), half, QString::fromUtf8(totals[i].first),
             QString::fromLatin1(totals[i].second));
        band.cells.back().bold = true;
        band.cells[band.cells.size() - 2].bold = true;
    }
    band.label(QRectF(0, y + kPitch, half * 0.62, kPitch), QStringLiteral("Personel Sayısı")).bold = true;
    band.field(QRectF(half * 0.62, y + kPitch, half * 0.36, kPitch), "SAY", Format::Integer).bold = true;
    band.height = y + 2 * kPitch + 2;
    return band;
}

}  // namespace bordro::reports
