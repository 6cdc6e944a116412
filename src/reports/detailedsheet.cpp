#include "reports/detailedsheet.h"

#include <algorithm>
#include <array>

namespace bordro::reports {
namespace {

constexpr double kDetailHeight = 142.65;
constexpr double kSummaryHeight = 128.3;
constexpr double kWidth = 202;  // printable width: 210 less 3 and 5 mm
constexpr double kPitch = 3.1;
constexpr double kPoints = 6.5;

struct Line {
    const char* caption;
    const char* field;
    Format format;
};

constexpr Format A = Format::Amount;

// A person's block: every earning line above "KAZANÇLAR TOPLAMI" and every deduction line above
// "KESİNTİLER TOPLAMI" prints the part of the gross or of the deductions it stands for
// (storedmonth.h), so that each total is the sum of the lines above it. A person paid by the day
// thus shows 0 in the salary rows, and a person on unpaid leave only the health premium.

// Earnings, first column. The report days and the partial-month days are counts, not amounts;
// the meal line follows with its days and amount.
const std::array<Line, 18> kEarnings1 = {{
    {"Aylık Tutar", "G_AYTUT", A},
    {"Ek Gösterge Tutarı", "G_EGOSTUT", A},
    {"Taban Aylığı Tutarı", "G_TABAY", A},
    {"Kıdem Aylığı Tutarı", "G_KIDAY", A},
    {"Yan Ödeme Tutarı", "G_YANOD", A},
    {"Fazla Mesai Tutarı", "G_FAZMES", A},
    {"Aile Yardımı Tutarı", "G_AILEYRD", A},
    {"Çocuk Yardımı Tutarı", "G_TCOCYRD", A},
    {"Terfi Farkı", "G_TERFAR", A},
    {"% 100 Artış (Memur)", "G_ARTIS", A},
    {"% 100 Artış (Devlet)", "G_ARTIS", A},
    {"Emekli Keseneği %20", "G_EMKESD", A},
    {"Rapor Günü", "RAPOR", Format::Integer},
    {"Kıstel Yevmiye ", "KGUN", Format::General},
    {"Ek Ödeme Tutarı", "G_EKODTUT", A},
    {"Lojman Tazminatı", "G_LOJTAZ", A},
    {"Ek Tazminat Tutarı", "G_EKTAZ", A},
    {"Diğer Tazminatlar", "G_DIGDIL", A},
}};

// Earnings, second column; the extra earnings follow, packed.
const std::array<Line, 4> kEarnings2 = {{
    {"Özel Hizmet Tazminatı", "G_OZHIZTAZ", A},
    {"G.S.S. (% 12)", "G_DVVIADE", A},
    {"M.Y.O İşveren (%11)", "G_MYOI", A},
    {"G.S.S. İşveren (%7.5)", "G_GSSI", A},
}};

// Deductions: the taxes withheld first, then the contributions and the other deductions; the
// special deductions follow, packed.
const std::array<Line, 18> kDeductions = {{
    {"Gelir vergisi Kesilen", "K_GELVER", A},
    {"Damga Vergisi Kesilen", "K_DAMVER", A},
    {"Emekli Keseneği (Memur)", "K_EMKESM", A},
    {"Emekli Keseneği (Devlet)", "K_EMKESD", A},
    {"Hizmet Borçlanması", "K_HIZBOR", A},
    {"Kira Kesintisi", "K_KIRA", A},
    {"S.G. Kesintisi % 12", "K_DVVIADE", A},
    {"M.Y.O İşveren H.(%11)", "K_MYOI", A},
    {"M.Y.O Memur H.(%9)", "K_MYOP", A},
    {"G.S.S. İşveren H.(%7.5)", "K_GSSI", A},
    {"G.S.S. Memur H.(%5)", "K_GSSP", A},
    {"Para Cezası", "K_PCEZA", A},
    {"Giriş Aidatı", "AIDAT", A},
    {"İcra Kesintisi", "K_ICRA", A},
    {"% 100 Artış Tutarı", "K_ARTIS2", A},
    {"Kefalet Kesintisi Tutarı", "K_KEFALET", A},
    {"Bireysel Emeklilik Sigortası", "K_BES", A},
    {"Sendika Kesintisi Tutarı", "K_SENTUT", A},
}};

// The tax block: computed, minimum-wage exemption, withheld. The withheld column prints what the
// deductions hold, the same amounts as the first two deduction lines.
struct TaxLine {
    const char* caption;
    const char* computed;
    const char* exempt;
    const char* withheld;
    Format format;
};
const std::array<TaxLine, 6> kTaxes = {{
    {"Yıllık Toplam Matrah", "TOPMAT", "TOPMAT1", "", A},
    {"Gelir vergisi Matrahı", "GVMAT", "GVMAT1", "", A},
    {"Gelir Vergisi Oranı", "VORAN", "VORAN1", "", Format::General},
    {"Gelir vergisi Tutarı", "GELVER", "GELVER1", "K_GELVER", A},
    {"Damga Vergisi Matrahı", "DVMAT", "DVMAT1", "", A},
    {"Damga Vergisi Tutarı", "DAMVER", "DAMVER1", "K_DAMVER", A},
}};

// Grand totals: the parts of the month's gross and deductions (storedmonth.h), so that each column
// adds up to its total.
const std::array<Line, 21> kTotalEarnings = {{
    {"Aylık Tutar", "G_AYTUT", A},
    {"Ek Gösterge Tutarı", "G_EGOSTUT", A},
    {"Taban Aylığı Tutarı", "G_TABAY", A},
    {"Kıdem Aylığı Tutarı", "G_KIDAY", A},
    {"Yan Ödeme Tutarı", "G_YANOD", A},
    {"Fazla Mesai Tutarı", "G_FAZMES", A},
    {"Aile Yardımı Tutarı", "G_AILEYRD", A},
    {"Çocuk Yardımı Tutarı", "G_TCOCYRD", A},
    {"Terfi Farkı", "G_TERFAR", A},
    {"% 100 Artış (Memur)", "G_ARTIS", A},
    {"% 100 Artış (Devlet)", "G_ARTIS", A},
    {"Emekli Keseneği %20", "G_EMKESD", A},
    {"Özel Hizmet Tazminatı", "G_OZHIZTAZ", A},
    {"Ek Ödeme Tutarı", "G_EKODTUT", A},
    {"Lojman Tazminatı", "G_LOJTAZ", A},
    {"Ek Tazminat Tutarı", "G_EKTAZ", A},
    {"Diğer Tazminatlar", "G_DIGDIL", A},
    {"Yemek Bedeli", "G_YEMEK", A},
    {"S.G.Kesintisi % 12", "G_DVVIADE", A},
    {"M.Y.O İşveren (%11)", "G_MYOI", A},
    {"G.S.S. İşveren (%7.5)", "G_GSSI", A},
}};
const std::array<Line, 17> kTotalDeductions = {{
    {"Gelir vergisi Kesilen", "K_GELVER", A},
    {"Damga Vergisi Kesilen", "K_DAMVER", A},
    {"Emekli Keseneği (Memur)", "K_EMKESM", A},
    {"Emekli Keseneği (Devlet)", "K_EMKESD", A},
    {"Hizmet Borçlanması", "K_HIZBOR", A},
    {"Kira Kesintisi", "K_KIRA", A},
    {"İcra Kesintisi", "K_ICRA", A},
    {"S.G. Kesintisi % 12", "K_DVVIADE", A},
    {"M.Y.O İşveren H.(%11)", "K_MYOI", A},
    {"M.Y.O Memur H.(%9)", "K_MYOP", A},
    {"G.S.S. İşveren H.(%7.5)", "K_GSSI", A},
    {"G.S.S. Memur H.(%5)", "K_GSSP", A},
    {"% 100 Artış Tutarı", "K_ARTIS2", A},
    {"Sendika Kesintisi Tutarı", "K_SENTUT", A},
    {"Kefalet Kesintisi Tutarı", "K_KEFALET", A},
    {"Para Cezası", "K_PCEZA", A},
    {"Bireysel Emeklilik Sigortası", "K_BES", A},
}};

// Printed after the totals, outside them.
const QString kOutside = QStringLiteral(" (toplam dışı)");

// One caption and one value cell in a row of a column.
void addLine(Band& band, double x, double labelWidth, double valueWidth, double y, const QString& caption,
             const QString& field, Format format, double pitch = kPitch) {
    band.label(QRectF(x, y, labelWidth, pitch), caption).points = kPoints;
    band.field(QRectF(x + labelWidth, y, valueWidth, pitch), field, format).points = kPoints;
}

void addFixed(Band& band, double x, double labelWidth, double valueWidth, double y, const QString& caption,
              const QString& value, bool bold = false) {
    Cell& l = band.label(QRectF(x, y, labelWidth, 3.6), caption);
    l.points = kPoints;
    l.bold = true;
    Cell& v = band.label(QRectF(x + labelWidth, y, valueWidth, 3.6), value);
    v.points = kPoints;
    v.bold = bold;
}

QString sheetTitle(const StoredMonth& month) {
    return month.signatories.BASLIK.isEmpty() ? QStringLiteral("MEMUR MAAŞ BORDROSU") : month.signatories.BASLIK;
}

}  // namespace

DetailedSheet::DetailedSheet(const StoredMonth& month, DetailedMode mode, std::optional<int> person)
    : month_(month), mode_(mode) {
    for (const Row& row : month_.persons)
        if (mode_ != DetailedMode::OnePerson || (person && row.integer("PKAYNO") == *person)) persons_.push_back(&row);
    if (mode_ != DetailedMode::Month) return;
    // The unit totals: sums in the money type over the month's stored rows.
    QStringList fields;
    for (const Line& l : kTotalEarnings) fields << QString::fromLatin1(l.field);
    for (const Line& l : kTotalDeductions) fields << QString::fromLatin1(l.field);
    for (int n = 1; n <= 10; ++n) fields << QStringLiteral("G_KAZ%1").arg(n);
    for (int n = 1; n <= 5; ++n) fields << QStringLiteral("K_KES%1").arg(n);
    fields << QStringLiteral("GELTOP") << QStringLiteral("KESTOP") << QStringLiteral("VIADE")
           << QStringLiteral("MAAS") << QStringLiteral("ACIKKES") << QStringLiteral("GELVER")
           << QStringLiteral("DAMVER") << QStringLiteral("G_FARK") << QStringLiteral("K_FARK");
    // The stored columns' own sums too, under their names (the unit totals of the stored rows).
    for (const char* column : {"AYTUT", "EGOSTUT", "TABAY", "KIDAY", "YANOD", "FAZMES", "AILEYRD", "TCOCYRD", "TERFAR",
                               "ARTIS", "EMKESD", "OZHIZTAZ", "EKODTUT", "LOJTAZ", "EKTAZ", "DIGDIL", "YEMEK", "DVVIADE",
                               "MYOI", "GSSI", "GELVERK", "DAMVERK", "EMKESM", "HIZBOR", "KIRA", "ICRA", "MYOP", "GSSP",
                               "ARTIS2", "SENTUT", "KEFALET", "PCEZA", "BES"})
        fields << QLatin1String(column);
    for (int n = 1; n <= 10; ++n) fields << QStringLiteral("KAZ%1").arg(n);
    for (int n = 1; n <= 5; ++n) fields << QStringLiteral("KES%1").arg(n);
    fields.removeDuplicates();
    for (const QString& f : fields) {
        Currency sum;
        for (const Row* row : persons_) sum += row->amount(f);
        totals_.setAmount(f, sum);
    }
    const Currency withheld = totals_.amount("ACIKKES");
    totals_.setAmount("NET", withheld.isNegative() || withheld.isZero() ? totals_.amount("MAAS")
                                                                       : totals_.amount("MAAS") - withheld);
}

PageSetup DetailedSheet::pageSetup() const { return {QPageLayout::Portrait, QMarginsF(3, 5, 5, 3)}; }

QString DetailedSheet::title() const { return sheetTitle(month_); }

double DetailedSheet::detailHeight(qsizetype) const { return kDetailHeight; }

Band DetailedSheet::detail(qsizetype index) const {
    const Row& p = *persons_[std::size_t(index)];
    // A sheet of stored rows prints each row's own period: its month and the rates of its year and
    // half-year (a list of the archive may hold several months).
    const bool archive = mode_ == DetailedMode::Archive;
    PeriodRates r = month_.rates;
    if (archive) {
        r.KATSAYI = p.value("R_KATSAYI").toDouble();
        r.YOD = p.value("R_YOD").toDouble();
        r.TAK = p.value("R_TAK").toDouble();
        r.KAK = p.value("R_KAK").toDouble();
        r.AYRDP = p.value("R_AYRDP").toDouble();
        r.EYMG = p.value("R_EYMG").toDouble();
        r.ASUCR = p.value("R_ASUCR").toDouble();
    }
    const QString period = archive ? p.text("MAASAYI") : month_.periodText;
    Band band;
    band.height = kDetailHeight;
    band.row = &p;
    Cell& title = band.label(QRectF(0, 0.5, kWidth, 6), sheetTitle(month_), Qt::AlignCenter);
    title.points = 10;
    title.bold = true;

    // Header block: three caption/value pairs a line.
    const double pair = kWidth / 3;
    const double cap = 30;
    auto general = [](double v) { return formatValue(v, Format::General); };
    const std::array<std::array<std::pair<QString, QString>, 3>, 5> header = {{
        {{{"KURUMU", month_.institution}, {"MAAŞ AYI", period}, {"BİRİMİ", p.text("BIRIM")}}},
        {{{"Katsayı", general(r.KATSAYI)}, {"Yan Ödeme Katsayısı", general(r.YOD)},
          {"Taban Aylığı Katsayısı", general(r.TAK)}}},
        {{{"Kıdem Aylığı Katsayısı", general(r.KAK)}, {"Aile Yardımı Puanı", general(r.AYRDP)},
          {"En Yüksek Memur Göstergesi", general(r.EYMG)}}},
        {{{"Adı ve Soyadı", p.text("ADSOY")}, {"Emekli Sicil No", p.text("EMSNO")}, {"Görev Ünvanı", p.text("GOR")}}},
        {{{"Çocuk Sayısı", QString()}, {"Kıdem Yılı", formatValue(p.value("KIDEM"), Format::Integer)},
          {"Ozel Hiz.Puanı", formatValue(p.value("OHT"), Format::Integer)}}},
    }};
    double y = 8;
    for (const auto& line : header) {
        for (std::size_t i = 0; i < 3; ++i)
            addFixed(band, double(i) * pair, cap, pair - cap, y, line[i].first, line[i].second, i == 0 && y < 9);
        y += 3.6;
    }
    // Children aged 0 to 6 and over 6, side by side; no children leaves the cells empty.
    band.field(QRectF(cap, 8 + 4 * 3.6, 8, 3.6), "COC1", Format::Count, Qt::AlignCenter).points = kPoints;
    band.field(QRectF(cap + 9, 8 + 4 * 3.6, 8, 3.6), "COC2", Format::Count, Qt::AlignCenter).points = kPoints;
    addFixed(band, 0, cap, pair - cap, y, QStringLiteral("Yan Öd.Puanı"), formatValue(p.value("YOP"), Format::Integer));
    // Grade, indicator and additional indicator, for pay ("Maaş") and for pension ("Emekli").
    const double gx = pair;
    band.label(QRectF(gx + 40, y, 30, 3.6), QStringLiteral("Maaş"), Qt::AlignCenter).bold = true;
    band.label(QRectF(gx + 75, y, 30, 3.6), QStringLiteral("Emekli"), Qt::AlignCenter).bold = true;
    const std::array<std::array<const char*, 3>, 3> grid = {{
        {"Derece / Kademe", "DK", "MDK"}, {"Gösterge", "GOS", "MGOS"}, {"Ek Gösterge", "EGOS", "MEGOS"}}};
    for (const auto& g : grid) {
        y += 3.6;
        band.label(QRectF(gx, y, 40, 3.6), QString::fromUtf8(g[0])).points = kPoints;
        const Format f = QByteArray(g[1]) == "DK" ? Format::Text : Format::Integer;
        band.field(QRectF(gx + 40, y, 30, 3.6), g[1], f, Qt::AlignCenter).points = kPoints;
        band.field(QRectF(gx + 75, y, 30, 3.6), g[2], f, Qt::AlignCenter).points = kPoints;
    }
    y += 4.5;
    band.line(0, y - 0.5, kWidth, y - 0.5);
    Cell& earn = band.label(QRectF(0, y, 134, 4), QStringLiteral("K A Z A N Ç L A R"), Qt::AlignCenter);
    earn.bold = true;
    earn.points = 7.5;
    Cell& ded = band.label(QRectF(136, y, 66, 4), QStringLiteral("K E S İ N T İ L E R"), Qt::AlignCenter);
    ded.bold = true;
    ded.points = 7.5;
    const double top = y + 4.5;

    // Earnings, first column, ending with the meal line: its days, then its amount.
    y = top;
    for (const Line& l : kEarnings1) {
        addLine(band, 0, 40, 26, y, QString::fromUtf8(l.caption), QString::fromLatin1(l.field), l.format);
        y += kPitch;
    }
    band.label(QRectF(0, y, 40, kPitch), QStringLiteral("Yemek Günü / Bedeli")).points = kPoints;
    band.label(QRectF(40, y, 8, kPitch), QStringLiteral("%1 /").arg(p.integer("YEMEKGUN")), Qt::AlignRight | Qt::AlignVCenter)
        .points = kPoints;
    band.field(QRectF(48, y, 18, kPitch), "G_YEMEK", A).points = kPoints;
    y += kPitch;
    const double firstEnd = y;
    // Earnings, second column, then the extra earnings in use one under another, a kind out of use
    // that still paid this person an amount, and what the gross holds beyond its lines.
    y = top;
    for (const Line& l : kEarnings2) {
        addLine(band, 68, 40, 26, y, QString::fromUtf8(l.caption), QString::fromLatin1(l.field), l.format);
        y += kPitch;
    }
    for (int n = 1; n <= 10; ++n) {
        const QString field = QStringLiteral("G_KAZ%1").arg(n);
        const auto active = std::find_if(month_.activeEarnings.begin(), month_.activeEarnings.end(),
                                         [n](const KindHeading& k) { return k.number == n; });
        if (active == month_.activeEarnings.end() && p.amount(field).isZero()) continue;
        addLine(band, 68, 40, 26, y, active != month_.activeEarnings.end() ? active->name : earningCaption(month_, n),
                field, A);
        y += kPitch;
    }
    if (!p.amount("G_FARK").isZero()) {
        addLine(band, 68, 40, 26, y, QStringLiteral("Diğer (kalemlere ayrılamayan)"), "G_FARK", A);
        y += kPitch;
    }
    // The earnings total under both columns.
    y = std::max(y, firstEnd) + 0.5;
    band.line(0, y, 134, y);
    y += 0.3;
    Cell& grossCaption = band.label(QRectF(68, y, 40, kPitch), QStringLiteral("KAZANÇLAR TOPLAMI"));
    grossCaption.points = kPoints;
    grossCaption.bold = true;
    Cell& gross = band.field(QRectF(108, y, 26, kPitch), "GELTOP", A);
    gross.points = kPoints;
    gross.bold = true;
    y += kPitch + 0.7;
    band.line(0, y - 0.3, 134, y - 0.3);

    // The tax block, below the earnings and outside their total.
    const std::array<const char*, 3> taxHeads = {"Hesaplanan", "Asgari Ücret", "Kesilen"};
    for (std::size_t i = 0; i < 3; ++i) {
        Cell& h = band.label(QRectF(40 + double(i) * 31, y, 31, kPitch), QString::fromUtf8(taxHeads[i]), Qt::AlignRight | Qt::AlignVCenter);
        h.points = kPoints;
        h.bold = true;
    }
    for (const TaxLine& t : kTaxes) {
        y += kPitch;
        band.label(QRectF(0, y, 40, kPitch), QString::fromUtf8(t.caption)).points = kPoints;
        const std::array<const char*, 3> fields = {t.computed, t.exempt, t.withheld};
        for (std::size_t i = 0; i < 3; ++i)
            if (*fields[i]) band.field(QRectF(40 + double(i) * 31, y, 31, kPitch), fields[i], t.format).points = kPoints;
    }
    // The bases of the contributions, printed for information under the tax block.
    y += kPitch + 0.5;
    band.line(0, y, 134, y);
    y += 0.3;
    addLine(band, 0, 40, 26, y, QStringLiteral("Emekli Keseneği Matrahı"), "EKMAT", A);
    addLine(band, 68, 40, 26, y, QStringLiteral("GSS Matrah"), "GSSMAT", A);
    y += kPitch;
    addLine(band, 0, 40, 26, y, QStringLiteral("P.E.K. Farkı"), "PEKFARK", A);
    // The minimum wage of the period, the lower limit of the insurance base.
    band.label(QRectF(68, y, 40, kPitch), QStringLiteral("P.E.K.Alt Sınırı")).points = kPoints;
    band.label(QRectF(108, y, 26, kPitch), formatValue(r.ASUCR, Format::Amount), Qt::AlignRight | Qt::AlignVCenter)
        .points = kPoints;
    const double leftEnd = y + kPitch;

    // Deductions, then the special deductions in use, a kind out of use that still took an amount
    // from this person, and what the deductions hold beyond their lines.
    y = top;
    for (const Line& l : kDeductions) {
        addLine(band, 136, 40, 26, y, QString::fromUtf8(l.caption), QString::fromLatin1(l.field), l.format);
        y += kPitch;
    }
    for (int n = 1; n <= 5; ++n) {
        const QString field = QStringLiteral("K_KES%1").arg(n);
        const auto active = std::find_if(month_.activeDeductions.begin(), month_.activeDeductions.end(),
                                         [n](const KindHeading& k) { return k.number == n; });
        if (active == month_.activeDeductions.end() && p.amount(field).isZero()) continue;
        addLine(band, 136, 40, 26, y, active != month_.activeDeductions.end() ? active->name : deductionCaption(month_, n),
                field, A);
        y += kPitch;
    }
    if (!p.amount("K_FARK").isZero()) {
        addLine(band, 136, 40, 26, y, QStringLiteral("Diğer (kalemlere ayrılamayan)"), "K_FARK", A);
        y += kPitch;
    }
    y += 0.5;
    band.line(136, y, kWidth, y);
    y += 0.3;
    Cell& deductionsCaption = band.label(QRectF(136, y, 40, kPitch), QStringLiteral("KESİNTİLER TOPLAMI"));
    deductionsCaption.points = kPoints;
    deductionsCaption.bold = true;
    Cell& deductions = band.field(QRectF(176, y, 26, kPitch), "KESTOP", A);
    deductions.points = kPoints;
    deductions.bold = true;
    y += kPitch + 0.7;
    band.line(136, y - 0.3, kWidth, y - 0.3);
    // After the totals: the allowance paid with the pay, the pay, what is withheld from a
    // suspended person and the amount paid.
    const std::array<std::pair<QString, const char*>, 4> net = {{
        {QStringLiteral("Asgari Geçim İndirimi") + kOutside, "VIADE"},
        {QStringLiteral("MAAŞ TUTARI"), "MAAS"},
        {QStringLiteral("EMANETE ALINAN") + kOutside, "ACIKKES"},
        {QStringLiteral("NET ÖDEME TOPLAMI"), "NET"}}};
    for (std::size_t i = 0; i < net.size(); ++i) {
        addLine(band, 136, 40, 26, y, net[i].first, net[i].second, A);
        if (i == 3) {
            band.cells.back().bold = true;
            band.cells[band.cells.size() - 2].bold = true;
        }
        y += kPitch;
    }
    y = std::max(y, leftEnd) + 0.3;
    Cell& rule = band.label(QRectF(0, y, kWidth, 2.8),
                            QStringLiteral("MAAŞ TUTARI = KAZANÇLAR TOPLAMI − KESİNTİLER TOPLAMI + Asgari Geçim İndirimi;  "
                                           "NET ÖDEME TOPLAMI = MAAŞ TUTARI − EMANETE ALINAN"),
                            Qt::AlignRight | Qt::AlignVCenter);
    rule.points = 5.5;
    band.line(0, kDetailHeight - 0.3, kWidth, kDetailHeight - 0.3);
    return band;
}

std::optional<Band> DetailedSheet::summary() const {
    if (mode_ != DetailedMode::Month) return std::nullopt;
    Band band;
    band.height = kSummaryHeight;
    band.row = &totals_;
    Cell& title = band.label(QRectF(0, 0.5, kWidth, 6), sheetTitle(month_), Qt::AlignCenter);
    title.points = 10;
    title.bold = true;
    band.label(QRectF(0, 7, 100, 4), QStringLiteral("KURUMU : ") + month_.institution).points = kPoints;
    band.label(QRectF(0, 11, 100, 4), QStringLiteral("BİRİMİ : ") + month_.unitName).points = kPoints;
    band.label(QRectF(102, 7, 100, 4), QStringLiteral("MAAŞ AYI : ") + month_.periodText).points = kPoints;
    const double pitch = 2.9;
    double y = 14.5;
    Cell& earn = band.label(QRectF(0, y, 98, 4), QStringLiteral("K A Z A N Ç L A R"), Qt::AlignCenter);
    earn.bold = true;
    Cell& ded = band.label(QRectF(102, y, 100, 4), QStringLiteral("K E S İ N T İ L E R"), Qt::AlignCenter);
    ded.bold = true;
    const double top = y + 4.5;
    y = top;
    for (const Line& l : kTotalEarnings) {
        addLine(band, 0, 60, 38, y, QString::fromUtf8(l.caption), QString::fromLatin1(l.field), l.format, pitch);
        y += pitch;
    }
    // Earnings kinds in use, and a kind out of use that still has an amount in the month's rows.
    for (int n = 1; n <= 10; ++n) {
        const QString field = QStringLiteral("G_KAZ%1").arg(n);
        const bool active = std::any_of(month_.activeEarnings.begin(), month_.activeEarnings.end(),
                                        [n](const KindHeading& k) { return k.number == n; });
        if (!active && totals_.amount(field).isZero()) continue;
        addLine(band, 0, 60, 38, y, earningCaption(month_, n), field, A, pitch);
        y += pitch;
    }
    if (!totals_.amount("G_FARK").isZero()) {
        addLine(band, 0, 60, 38, y, QStringLiteral("Diğer (kalemlere ayrılamayan)"), "G_FARK", A, pitch);
        y += pitch;
    }
    const double leftEnd = y;
    y = top;
    for (const Line& l : kTotalDeductions) {
        addLine(band, 102, 60, 40, y, QString::fromUtf8(l.caption), QString::fromLatin1(l.field), l.format, pitch);
        y += pitch;
    }
    for (int n = 1; n <= 5; ++n) {
        const QString field = QStringLiteral("K_KES%1").arg(n);
        if (totals_.amount(field).isZero()) continue;
        addLine(band, 102, 60, 40, y, deductionCaption(month_, n), field, A, pitch);
        y += pitch;
    }
    if (!totals_.amount("K_FARK").isZero()) {
        addLine(band, 102, 60, 40, y, QStringLiteral("Diğer (kalemlere ayrılamayan)"), "K_FARK", A, pitch);
        y += pitch;
    }
    y = std::max(y, leftEnd) + 0.5;
    band.line(0, y, kWidth, y);
    y += 0.5;
    addLine(band, 0, 60, 38, y, QStringLiteral("KAZANÇLAR TOPLAMI"), "GELTOP", A, pitch);
    band.cells.back().bold = true;
    band.cells[band.cells.size() - 2].bold = true;
    addLine(band, 102, 60, 40, y, QStringLiteral("KESİNTİLER TOPLAMI"), "KESTOP", A, pitch);
    band.cells.back().bold = true;
    band.cells[band.cells.size() - 2].bold = true;
    y += pitch + 0.5;
    band.line(0, y, kWidth, y);
    y += 0.5;
    // After the totals: the taxes as computed (the deducted ones are in the deductions), the
    // allowance paid with the net, the pay, what is withheld from suspended staff and the net.
    const std::array<std::pair<QString, const char*>, 2> computed = {{
        {QStringLiteral("Gelir vergisi Hesaplanan") + kOutside, "GELVER"},
        {QStringLiteral("Damga Vergisi Hesaplanan") + kOutside, "DAMVER"}}};
    for (std::size_t i = 0; i < computed.size(); ++i)
        addLine(band, 0, 60, 38, y + double(i) * pitch, computed[i].first, computed[i].second, A, pitch);
    const std::array<std::pair<QString, const char*>, 4> net = {{
        {QStringLiteral("Asgari Geçim İndirimi") + kOutside, "VIADE"},
        {QStringLiteral("MAAŞ TUTARI"), "MAAS"},
        {QStringLiteral("EMANETE ALINAN") + kOutside, "ACIKKES"},
        {QStringLiteral("NET ÖDEME TOPLAMI"), "NET"}}};
    for (std::size_t i = 0; i < net.size(); ++i) {
        addLine(band, 102, 60, 40, y + double(i) * pitch, net[i].first, net[i].second, A, pitch);
        if (i == 1 || i == 3) {
            band.cells.back().bold = true;
            band.cells[band.cells.size() - 2].bold = true;
        }
    }
    y += 4 * pitch + 0.3;
    Cell& rule = band.label(QRectF(0, y, kWidth, 3),
                            QStringLiteral("MAAŞ TUTARI = KAZANÇLAR TOPLAMI − KESİNTİLER TOPLAMI + Asgari Geçim İndirimi;  "
                                           "NET ÖDEME TOPLAMI = MAAŞ TUTARI − EMANETE ALINAN"),
                            Qt::AlignRight | Qt::AlignVCenter);
    rule.points = 5.5;
    y += 3 + 1.5;
    const std::array<std::array<QString, 3>, 3> blocks = {{
        {QStringLiteral("Düzenleyen"), month_.signatories.TAS, month_.signatories.TUN},
        {QStringLiteral("Muhasebe Yetkilisi"), month_.signatories.SAS, month_.signatories.SUN},
        {QStringLiteral("Harcama Yetkilisi"), month_.signatories.IAS, month_.signatories.IUN},
    }};
    for (std::size_t b = 0; b < 3; ++b) {
        const double bx = double(b) * kWidth / 3;
        band.label(QRectF(bx, y, kWidth / 3, 3.6), blocks[b][0], Qt::AlignCenter).bold = true;
        band.label(QRectF(bx, y + 4, kWidth / 3, 3.6), blocks[b][1], Qt::AlignCenter);
        band.label(QRectF(bx, y + 7.6, kWidth / 3, 3.6), blocks[b][2], Qt::AlignCenter);
    }
    // Many kinds in use make the band taller than its designed height rather than run off it.
    band.height = std::max(kSummaryHeight, y + 12);
    return band;
}

}  // namespace bordro::reports
