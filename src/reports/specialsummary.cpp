/*
 * Sums one month's stored rows of the special payrolls into a single totals row and lays it out as
 * a two-column summary page. The constructor runs once over the rows. It splits each row's gross
 * and deductions into part fields and puts whatever the parts leave into S_GFARK or S_KFARK, so
 * each column adds up to GELTOP and KESTOP. earningLines and deductionLines then pick lines by the
 * unit kind and by which totals are non-zero, and summary hands those lines to the shared layout
 * helpers. The month is held by reference, so it must outlive the report.
 */
#include "reports/specialsummary.h"

#include "reports/summaryreport.h"

#include <QSet>

#include <algorithm>

namespace bordro::reports {
namespace {

constexpr SummaryLayout kLayout{4.6, 9, 0.62};
// The vertical step between printed lines; it also moves past the withheld line and sizes the
// band.
constexpr double kPitch = kLayout.pitch;

// Caption of the remainder line, used in both columns.
const QString kRemainder = QStringLiteral("Diğer (kalemlere ayrılamayan)");

// Council and committee units are paid a single fee, so their gross is never split into salary
// parts.
bool paidAFee(const QString& kind) { return kind == QLatin1String("E") || kind == QLatin1String("M"); }

}  // namespace

QString SpecialSummary::titleOf(const QString& unitKind) {
    if (unitKind == QLatin1String("K")) return QStringLiteral("MEMUR VEKALET İCMALİ");
    if (unitKind == QLatin1String("V")) return QStringLiteral("BAŞKAN VEKALET İCMALİ");
    if (unitKind == QLatin1String("O")) return QStringLiteral("OLAĞANÜSTÜ MECLİS OTURUM ÜCRET İCMALİ");
    if (unitKind == QLatin1String("M")) return QStringLiteral("MECLİS ÜCRETİ İCMALİ");
    if (unitKind == QLatin1String("E")) return QStringLiteral("ENCÜMEN ÜCRETİ İCMALİ");
    return QStringLiteral("ÖZEL BORDROLAR İCMALİ");
}

SpecialSummary::SpecialSummary(const StoredMonth& month) : month_(month) {
    // With one unit chosen, its kind decides. For all units a kind is taken only when every row's
    // MTUR is the same; mixed rows leave kind_ empty, which gives the generic title and the salary
    // lines.
    if (month_.unit) {
        kind_ = month_.unitKind;
    } else {
        QSet<QString> kinds;
        for (const Row& row : month_.persons) kinds.insert(row.text("MTUR"));
        if (kinds.size() == 1) kind_ = *kinds.begin();
    }
    static const QStringList kSalary = {"AYTUT", "EGOSTUT", "OZHIZTAZ", "EKTAZ", "YANOD", "KAZ1", "MYOI", "GSSI"};
    static const QStringList kFields = {"S_OTUR",  "S_AYTUT", "S_EGOSTUT", "S_OZHIZTAZ", "S_EKTAZ", "S_YANOD",
                                        "S_KAZ1",  "S_MYOI",  "S_GSSI",    "S_GFARK",    "S_GELVER", "S_DAMVER",
                                        "S_ICRA",  "S_KES1",  "S_KES2",    "S_KMYOI",    "S_KGSSI",  "S_MYOP",
                                        "S_GSSP",  "S_KFARK", "GELTOP",    "KESTOP",     "MAAS",     "ACIKKES"};
    std::map<QString, Currency> sums;
    // Seeding every field with zero makes totals_ carry all of them, even for a month without
    // rows.
    for (const QString& f : kFields) sums[f] = {};
    for (const Row& row : month_.persons) {
        auto a = [&row](const char* name) { return row.amount(QLatin1String(name)); };
        const QString kind = row.text("MTUR");
        const Currency gross = a("GELTOP"), deductions = a("KESTOP");
        // Earnings: a fee whole, the mayor's deputy's pay whole, or the salary parts.
        Currency grossParts;
        // grossParts records what went into the earnings column so the row's leftover can go to
        // S_GFARK. For example, a 'K' row with GELTOP 1200 whose salary columns sum to 1150 adds
        // 50; a fee row always adds zero.
        if (paidAFee(kind)) {
            sums["S_OTUR"] += gross;
            grossParts = gross;
        } else if (kind == QLatin1String("V")) {
            sums["S_AYTUT"] += gross;
            grossParts = gross;
        } else {
            // Every kind other than 'M', 'E' and 'V', including 'O' and 'K', sums the eight salary
            // columns, each into its own S_ field.
            for (const QString& column : kSalary) {
                sums[QStringLiteral("S_") + column] += row.amount(column);
                grossParts += row.amount(column);
            }
        }
        sums["S_GFARK"] += gross - grossParts;
        // Deductions.
        const std::pair<const char*, const char*> deductionParts[] = {
            {"S_GELVER", "GELVER"}, {"S_DAMVER", "DAMVER"}, {"S_ICRA", "ICRA"}, {"S_KES1", "KES1"}, {"S_KES2", "KES2"},
            {"S_KMYOI", "MYOI"},    {"S_KGSSI", "GSSI"},    {"S_MYOP", "MYOP"}, {"S_GSSP", "GSSP"}};
        Currency deductionSum;
        // MYOI and GSSI land in S_KMYOI and S_KGSSI, so the same stored columns appear on the
        // deductions side under fields apart from the earnings' S_MYOI and S_GSSI.
        for (const auto& [field, column] : deductionParts) {
            sums[QLatin1String(field)] += a(column);
            deductionSum += a(column);
        }
        // Whatever KESTOP holds beyond the nine parts becomes S_KFARK, so the deductions column
        // still adds up to KESTOP.
        sums["S_KFARK"] += deductions - deductionSum;
        sums["GELTOP"] += gross;
        sums["KESTOP"] += deductions;
        sums["MAAS"] += a("MAAS");
        sums["ACIKKES"] += a("ACIKKES");
    }
    for (const auto& [field, sum] : sums) totals_.setAmount(field, sum);
    // The summed withholding is subtracted only when positive: MAAS 1000 with ACIKKES 200 gives
    // 800, while ACIKKES 0 or −50 leaves 1000.
    const Currency withheld = totals_.amount("ACIKKES");
    totals_.setAmount("NET", withheld.isNegative() || withheld.isZero() ? totals_.amount("MAAS")
                                                                       : totals_.amount("MAAS") - withheld);
    // SAY counts the stored rows summed.
    totals_.set("SAY", qlonglong(month_.persons.size()));
}

QString SpecialSummary::title() const { return titleOf(kind_); }

std::vector<SpecialSummary::Line> SpecialSummary::earningLines() const {
    std::vector<Line> lines;
    auto add = [&lines](const char* caption, const char* field) {
        lines.push_back({QString::fromUtf8(caption), QLatin1String(field)});
    };
    auto addIfAny = [this, &add](const char* caption, const char* field) {
        // A line whose total is zero is left out.
        if (!totals_.amount(QLatin1String(field)).isZero()) add(caption, field);
    };
    // A fee unit prints its fee alone; the other kinds (and all units) the salary lines.
    if (paidAFee(kind_)) {
        add("Oturum Ücreti", "S_OTUR");
    } else {
        addIfAny("Oturum Ücreti", "S_OTUR");
        add("Aylık Tutar", "S_AYTUT");
        add("Ek Gösterge Tutarı", "S_EGOSTUT");
        add("Özel Hizmet Tazminatı", "S_OZHIZTAZ");
        add("Ek Tazminat Tutarı", "S_EKTAZ");
        add("Yan Ödeme Tutarı", "S_YANOD");
    }
    addIfAny("Diğer Kazanç", "S_KAZ1");
    addIfAny("M.Y.O.İşv. His. (%11)", "S_MYOI");
    addIfAny("G.S.S. İşv. His. (%7.5)", "S_GSSI");
    // The remainder line appears only when some row's gross differed from its parts.
    if (!totals_.amount("S_GFARK").isZero()) lines.push_back({kRemainder, QStringLiteral("S_GFARK")});
    return lines;
}

std::vector<SpecialSummary::Line> SpecialSummary::deductionLines() const {
    std::vector<Line> lines;
    auto add = [&lines](const char* caption, const char* field) {
        lines.push_back({QString::fromUtf8(caption), QLatin1String(field)});
    };
    auto addIfAny = [this, &add](const char* caption, const char* field) {
        if (!totals_.amount(QLatin1String(field)).isZero()) add(caption, field);
    };
    // Taxes and garnishment always print; the other deductions only when the month holds some.
    add("Gelir vergisi Tutarı", "S_GELVER");
    add("Damga Vergisi Tutarı", "S_DAMVER");
    add("İcra Kesintisi", "S_ICRA");
    addIfAny("Yemek Kesintisi", "S_KES1");
    addIfAny("Kişi Borcu", "S_KES2");
    addIfAny("M.Y.O.İşv. His. (%11)", "S_KMYOI");
    addIfAny("G.S.S. İşv. His. (%7.5)", "S_KGSSI");
    addIfAny("M.Y.O.Per. His. (%9)", "S_MYOP");
    addIfAny("G.S.S. Per. His. (%5)", "S_GSSP");
    if (!totals_.amount("S_KFARK").isZero()) lines.push_back({kRemainder, QStringLiteral("S_KFARK")});
    return lines;
}

std::optional<Band> SpecialSummary::summary() const {
    Band band;
    // The band points into totals_, so it is valid only while this report lives.
    band.row = &totals_;
    const double width = pageSetup().width();
    const double half = width / 2;
    // Each helper returns the next free y, so these calls must run in this order; the closing
    // lines go in the right half.
    double y = summaryHeader(band, month_, title(), QString(), width);
    y = summaryColumns(band, kLayout, width, y, earningLines(), deductionLines());
    const auto line = [&](double x, double lineY, const QString& caption, const QString& field, bool bold = false) {
        summaryLine(band, kLayout, width, x, lineY, caption, field, bold);
    };
    // What is withheld from suspended staff prints only when there is some (the fee payrolls keep none).
    if (!totals_.amount("ACIKKES").isZero()) {
        line(half + 2, y, QStringLiteral("Açığa Alınan Personel Emaneti (toplam dışı)"), QStringLiteral("ACIKKES"));
        y += kPitch + 1;
        band.line(half + 2, y - 0.5, width, y - 0.5);
    }
    line(half + 2, y, QStringLiteral("NET ÖDEME TOPLAMI"), QStringLiteral("NET"), true);
    // The band ends one pitch and 2 more below the net line.
    band.height = y + kPitch + 2;
    return band;
}

}  // namespace bordro::reports
