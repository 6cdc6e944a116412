#include "reports/storedmonth.h"

#include "core/period.h"
#include "data/amounts.h"
#include "data/institution.h"
#include "data/storedmonths.h"
#include "reports/report.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>

namespace bordro::reports {
namespace {

// The two kinds' lists: headings of the collective sheet and the kinds in use.
void takeKinds(const data::CodeLists& lists, StoredMonth& m) {
    for (const data::EarningKindCode& kind : lists.earningKinds()) {
        if (kind.HNO < 1 || kind.HNO > 10) continue;
        m.earningHeadings[std::size_t(kind.HNO - 1)] = kind.ADI;
        if (kind.DUR == QLatin1String("V")) m.activeEarnings.push_back({kind.HNO, kind.ADI});
    }
    for (const data::DeductionKindCode& kind : lists.deductionKinds()) {
        if (kind.HARNO < 1 || kind.HARNO > 5) continue;
        m.deductionHeadings[std::size_t(kind.HARNO - 1)] = kind.KESADI;
        if (kind.active()) m.activeDeductions.push_back({kind.HARNO, kind.KESADI});
    }
}

// What a difference row ('2') or an inflation-difference row ('8') pays and deducts: the columns
// the difference computes. The other columns such a row stores (the card's service debt and other
// compensation, copied for the record) are neither paid nor deducted.
const QStringList kDifferenceGross = {"AYTUT", "EGOSTUT", "TABAY", "KIDAY", "YANOD", "AILEYRD", "COCYRD",
                                      "OZHIZTAZ", "EKODTUT", "EMKESD", "MYOI", "GSSI", "DVVIADE"};
const QStringList kDifferenceDeductions = {"GELVER", "DAMVER", "EMKESM", "EMKESD", "MYOI", "GSSI", "MYOP", "GSSP",
                                           "DVVIADE"};

// The parts of the gross and of the deductions (see grossParts in the header).
void addParts(Row& row, bool daily, Currency incomeTax, Currency stampTax) {
    auto a = [&row](const QString& name) { return row.amount(name); };
    const QString kind = row.text("TUR");
    const bool difference = kind == QLatin1String("2") || kind == QLatin1String("8");
    // Paid with the net outside the gross and the deductions (see paidBesides in the header): a
    // monthly row's minimum living allowance (VIADE; its PEKFARK is the employer's share of the
    // premiums, not paid to the person), an inflation-difference row's late-payment interest
    // (PEKFARK; its VIADE repeats the 12 % health share of DVVIADE).
    const bool inflation = kind == QLatin1String("8");
    row.setAmount("O_VIADE", inflation ? Currency{} : a("VIADE"));
    row.setAmount("O_FAIZ", inflation ? a("PEKFARK") : Currency{});
    const Currency gross = a("GELTOP"), deductions = a("KESTOP"), premium = a("DVVIADE");
    // Unpaid leave keeps the employer's health premium alone, as gross and as deductions.
    const bool unpaidLeave = gross == premium && deductions == premium && a("MAAS").isZero() &&
                             a("AYTUT").isZero() && a("EMKESM").isZero() && a("GELVER").isZero();
    const bool partialMonth = row.value("KGUN").toDouble() > 0;
    // Salary parts a person paid by the day has computed but not received.
    static const QStringList kNotPaidByTheDay = {"AYTUT", "EGOSTUT", "TABAY", "KIDAY", "YANOD", "FAZMES",
                                                 "TERFAR", "ARTIS", "OZHIZTAZ", "EKODTUT", "LOJTAZ", "EKTAZ",
                                                 "DILTAZ"};
    QStringList grossColumns;
    for (const PartLine& p : grossParts()) grossColumns << QLatin1String(p.field);
    for (int n = 1; n <= 10; ++n) grossColumns << QStringLiteral("KAZ%1").arg(n);
    grossColumns.removeDuplicates();
    Currency grossSum;
    for (const QString& column : grossColumns) {
        Currency part = a(column);
        if (unpaidLeave && column != QLatin1String("DVVIADE")) part = {};
        if (daily && kNotPaidByTheDay.contains(column)) part = {};
        if (partialMonth && column == QLatin1String("DIGTAZ")) part = {};  // the card's, not paid
        if (difference && !kDifferenceGross.contains(column)) part = {};
        row.setAmount(QStringLiteral("G_") + column, part);
        grossSum += column == QLatin1String("ARTIS") ? part + part : part;
    }
    row.setAmount("G_FARK", gross - grossSum);
    row.setAmount("G_TCOCYRD", a("G_COCYRD") + a("G_COCYRD1"));
    row.setAmount("G_DIGDIL", a("G_DIGTAZ") + a("G_DILTAZ"));

    QStringList deductionColumns;
    for (const PartLine& p : deductionParts()) deductionColumns << QLatin1String(p.field);
    for (int n = 1; n <= 3; ++n) deductionColumns << QStringLiteral("SEN%1").arg(n);
    for (int n = 1; n <= 5; ++n) deductionColumns << QStringLiteral("KES%1").arg(n);
    Currency deductionSum;
    for (const QString& column : deductionColumns) {
        Currency part = column == QLatin1String("GELVER")   ? incomeTax
                        : column == QLatin1String("DAMVER") ? stampTax
                        : column == QLatin1String("ARTIS2") ? a("ARTIS") + a("ARTIS")
                                                            : a(column);
        if (unpaidLeave && column != QLatin1String("DVVIADE")) part = {};
        if (difference && !kDifferenceDeductions.contains(column)) part = {};
        row.setAmount(QStringLiteral("K_") + column, part);
        deductionSum += part;
    }
    // A service debt paid in advance is stored but left out of the deductions.
    const Currency debt = a("K_HIZBOR");
    if (!debt.isZero() && deductionSum - deductions == debt) {
        row.setAmount("K_HIZBOR", Currency{});
        deductionSum -= debt;
    }
    row.setAmount("K_FARK", deductions - deductionSum);
    row.setAmount("K_SENTUT", a("K_SEN1") + a("K_SEN2") + a("K_SEN3"));
}

}  // namespace

namespace {

// The rows of `kind` (every kind when empty) of the regular units, or of the special payrolls'
// units when `special`; of the one unit when given.
StoredMonth readMonth(const data::Session& db, int year, int month, std::optional<int> unit,
                      std::optional<QChar> kind, bool special) {
    const data::CodeLists& lists = db.codeLists();
    StoredMonth m;
    m.kind = kind.value_or(QChar());
    m.special = special;
    m.year = year;
    m.month = month;
    m.unit = unit;
    m.periodText = QString::fromStdString(payrollPeriodLabel(year, month));
    const data::Institution inst = data::readInstitution(db);
    m.institution = inst.KURUM;
    m.deductedTaxes = inst.ASUCISTISNA == QLatin1String("E");

    // Units: names of all of the program's units, which are regular, and each one's signatories.
    QHash<int, QString> unitNames;
    QHash<int, bool> regular;
    QHash<int, QString> unitKinds;
    for (const data::UnitSignatoryRow& u : data::readUnitSignatories(db)) {
        unitNames.insert(u.BKOD, u.BIRIM);
        regular.insert(u.BKOD, u.regular);
        unitKinds.insert(u.BKOD, u.MTUR);
        m.unitSignatories[u.BKOD] = {u.TAS, u.TUN, u.SAS, u.SUN, u.IAS, u.IUN, u.BASLIK};
    }
    if (unit) {
        if (!unitNames.contains(*unit)) throw ReportError(QStringLiteral("DİKKAT! %1 kodlu birim yok.").arg(*unit));
        m.unitName = unitNames.value(*unit);
        m.unitKind = unitKinds.value(*unit);
        m.signatories = m.unitSignatories[*unit];
    } else {
        m.unitName = QStringLiteral("TÜMÜ");
    }
    takeKinds(lists, m);
    const data::PrintedRates rates =
        data::readPrintedRates(db, QString::number(year), QChar::fromLatin1(halfYearOf(month)));
    m.rates = {rates.KATSAYI, rates.YOD,   rates.TAK,    rates.KAK,   rates.EYMG,
               rates.AYRDP,   rates.CYRDP1, rates.CYRDP2, rates.ASUCR, rates.INDIRIM};
    for (const data::UnionCode& u : lists.unions()) {
        if (m.unionNames.size() == 3) break;
        m.unionNames << u.SENDIKA;
    }
    const auto yearlyBases = data::readYearlyTaxBases(db, year, month);

    const data::StoredRows stored = kind ? data::readStoredRows(db, year, month, unit, *kind)
                                         : data::readStoredRowsOfEveryKind(db, year, month, unit);
    auto columns = std::make_shared<RowColumns>();
    const int bkodColumn = int(stored.columns.indexOf(QStringLiteral("BKOD")));
    for (const std::vector<QVariant>& values : stored.values) {
        const int bkod = values[std::size_t(bkodColumn)].toInt();
        // All units: the regular ones, or the special payrolls' units (of every kind of unit this
        // program knows; a row of an unknown unit is neither).
        if (!unit && (!unitNames.contains(bkod) || regular.value(bkod, false) == special)) continue;
        Row row(columns);
        for (int i = 0; i < stored.columns.size(); ++i) row.set(stored.columns[i], values[std::size_t(i)]);
        const QString registryName = row.text("SADI");
        row.set("ADI", registryName.isEmpty() ? row.text("AADI") : registryName);
        row.set("SOYADI", registryName.isEmpty() ? row.text("ASOYADI") : row.text("SSOYADI"));
        const QString emsno = row.text("SEMSNO");
        row.set("EMSNO", emsno.isEmpty() ? row.text("AEMSN") : emsno);
        row.set("BIRIM", unitNames.value(bkod));
        row.set("MTUR", unitKinds.value(bkod));
        row.set("GOR", lists.titleName(row.integer("UKOD")));
        const QString MHAL = row.text("MHAL");
        const data::CodeChoices& marital = lists.maritalChoices();
        const auto state = std::find_if(marital.begin(), marital.end(),
                                        [&MHAL](const data::CodeChoice& c) { return c.code == MHAL; });
        row.set("MHALI", state == marital.end() ? QString() : state->text);
        const auto bases = yearlyBases.find(row.integer("PKAYNO"));
        row.set("TOPMAT", bases == yearlyBases.end() ? 0.0 : bases->second.VERMAT);
        row.set("TOPMAT1", bases == yearlyBases.end() ? 0.0 : bases->second.VERMAT1);
        addDisplayFields(row, m.deductedTaxes);
        m.persons.push_back(std::move(row));
    }
    QCollator collator{QLocale(QLocale::Turkish, QLocale::Turkey)};
    std::stable_sort(m.persons.begin(), m.persons.end(), [&collator](const Row& a, const Row& b) {
        const int byUnit = collator.compare(a.text("BIRIM"), b.text("BIRIM"));
        if (byUnit != 0) return byUnit < 0;
        return a.integer("PKOD") < b.integer("PKOD");
    });
    if (!unit) {
        const int signatoryUnit = inst.MBKOD != 0 && unitNames.contains(inst.MBKOD)
                                      ? inst.MBKOD
                                      : (m.persons.empty() ? 0 : m.persons.front().integer("BKOD"));
        if (const auto found = m.unitSignatories.find(signatoryUnit); found != m.unitSignatories.end())
            m.signatories = found->second;
    }
    return m;
}

}  // namespace

StoredMonth readStoredMonth(const data::Session& db, int year, int month, std::optional<int> unit, QChar kind) {
    return readMonth(db, year, month, unit, kind, false);
}

StoredMonth readSpecialMonth(const data::Session& db, int year, int month, std::optional<int> unit) {
    return readMonth(db, year, month, unit, std::nullopt, true);
}

void addDisplayFields(Row& row, bool deductedTaxes) {
    auto a = [&row](const char* name) { return row.amount(QLatin1String(name)); };
    auto copy = [&row](const char* to, const char* from) { row.set(QLatin1String(to), row.value(QLatin1String(from))); };
    row.set("ADSOY", (row.text("ADI") + QLatin1Char(' ') + row.text("SOYADI")).trimmed());
    row.set("DK", QStringLiteral("%1/%2").arg(row.integer("DER")).arg(row.integer("KAD")));
    row.set("MDK", QStringLiteral("%1/%2").arg(row.integer("MDER")).arg(row.integer("MKAD")));
    row.setAmount("TOPAYTUT", a("AYTUT") + a("EGOSTUT"));
    copy("FMESTUT", "FAZMES");
    copy("TERFI", "TERFAR");
    copy("ARTIS1", "ARTIS");
    row.setAmount("ARTIS2", a("ARTIS") + a("ARTIS"));
    copy("OHTTUT", "OZHIZTAZ");
    copy("EKTAZTUT", "EKTAZ");
    copy("DIGTAZTUT", "DIGTAZ");
    row.setAmount("DIGDIL", a("DIGTAZ") + a("DILTAZ"));
    row.setAmount("TOPTAZ", a("DIGTAZ") + a("DILTAZ") + a("LOJTAZ") + a("EKTAZ"));
    row.setAmount("TCOCYRD", a("COCYRD") + a("COCYRD1"));
    copy("GECICI", "DVVIADE");
    copy("KEFTUT", "KEFALET");
    copy("BESTUT", "BES");
    row.setAmount("SENTUT", a("SEN1") + a("SEN2") + a("SEN3"));
    copy("GVMAT", "VERMAT");
    copy("GVMAT1", "VERMAT1");
    copy("BORC", "HIZBOR");
    copy("OZKES", "OZELKES");
    copy("ASGIND", "VIADE");
    // Rates: VEROR is stored as a fraction (0.15), VEROR1 in percent (15); the sheets print both
    // as a fraction and the payslip in percent.
    row.set("VORAN", row.value("VEROR").toDouble());
    row.set("VORAN1", row.value("VEROR1").toDouble() / 100.0);
    row.set("GVOR", row.value("VEROR").toDouble() * 100.0);
    // Taxes actually deducted: after the minimum-wage exemption when it applied to the row (its
    // exempt bases are stored then), else the computed taxes. Rows older than the exemption have
    // no deducted taxes stored and none exempt.
    const bool exempted = !a("VERMAT1").isZero() || !a("DVMAT1").isZero();
    const Currency gelverk = exempted && !row.value("GELVERKES").isNull() ? a("GELVERKES") : a("GELVER");
    const Currency damverk = exempted && !row.value("DAMVERKES").isNull() ? a("DAMVERKES") : a("DAMVER");
    row.setAmount("GELVERK", gelverk);
    row.setAmount("DAMVERK", damverk);
    row.setAmount("GELVERF", deductedTaxes ? gelverk : a("GELVER"));
    row.setAmount("DAMVERF", deductedTaxes ? damverk : a("DAMVER"));
    for (int n = 1; n <= 10; ++n) row.set(QStringLiteral("KAZ%1TUT").arg(n), row.value(QStringLiteral("KAZ%1").arg(n)));
    for (int n = 1; n <= 5; ++n) row.set(QStringLiteral("KES%1TUT").arg(n), row.value(QStringLiteral("KES%1").arg(n)));
    // The amount paid: the computed pay less what is kept for a suspended person.
    const Currency withheld = a("ACIKKES");
    row.setAmount("NET", withheld.isNegative() || withheld.isZero() ? a("MAAS") : a("MAAS") - withheld);
    const bool daily = row.text("PERTUR") == QLatin1String("D");
    addParts(row, daily, gelverk, damverk);
}

const std::vector<PartLine>& grossParts() {
    static const std::vector<PartLine> parts = {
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
        {"Lojman Tazminatı", "LOJTAZ"},
        {"Ek Tazminat Tutarı", "EKTAZ"},
        {"Dil Tazminatı", "DILTAZ"},
        {"Diğer Tazminatlar", "DIGTAZ"},
        {"M.Y.O.İşv. His. (%11)", "MYOI"},
        {"G.S.S. İşv. His. (%7.5)", "GSSI"},
        {"Ek Ödeme Tutarı", "EKODTUT"},
        {"S.G.K. Kesintisi % 12", "DVVIADE"},
        {"Yemek Bedeli", "YEMEK"},
    };
    return parts;
}

const std::vector<PartLine>& deductionParts() {
    static const std::vector<PartLine> parts = {
        {"Gelir vergisi Tutarı", "GELVER"},
        {"Damga Vergisi Tutarı", "DAMVER"},
        {"Emekli Keseneği (Memur)", "EMKESM"},
        {"Emekli Keseneği (Devlet)", "EMKESD"},
        {"Hizmet Borçlanması", "HIZBOR"},
        {"Kira Kesintisi", "KIRA"},
        {"İcra Kesintisi", "ICRA"},
        {"S.G. Kesintisi % 12", "DVVIADE"},
        {"% 100 Artış Tutarı", "ARTIS2"},
        {"Kefalet Kesintisi Tutarı", "KEFALET"},
        {"M.Y.O.İşv. His. (%11)", "MYOI"},
        {"G.S.S. İşv. His. (%7.5)", "GSSI"},
        {"M.Y.O.Per. His. (%9)", "MYOP"},
        {"G.S.S. Per. His. (%5)", "GSSP"},
        {"B.E.S. Tutarı", "BES"},
        {"Para Cezası", "PCEZA"},
    };
    return parts;
}

QString earningCaption(const StoredMonth& month, int number) {
    const QString& name = month.earningHeadings[std::size_t(number - 1)];
    if (!name.isEmpty()) return name;
    for (const Row& row : month.persons)
        if (const QString stored = row.text(QStringLiteral("KAZA%1").arg(number)); !stored.isEmpty()) return stored;
    return QStringLiteral("Ek Kazanç %1").arg(number);
}

QString deductionCaption(const StoredMonth& month, int number) {
    const QString& name = month.deductionHeadings[std::size_t(number - 1)];
    if (!name.isEmpty()) return name;
    for (const Row& row : month.persons)
        if (const QString stored = row.text(QStringLiteral("KESA%1").arg(number)); !stored.isEmpty()) return stored;
    return QStringLiteral("Özel Kesinti %1").arg(number);
}

}  // namespace bordro::reports
