#include "reports/storedmonth.h"

#include "core/period.h"
#include "data/amounts.h"
#include "data/institution.h"
#include "data/sql.h"
#include "reports/report.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace bordro::reports {
namespace {

using data::execSql;

// The two kinds' tables: headings of the collective sheet and the kinds in use.
void readKinds(const QSqlDatabase& db, StoredMonth& m) {
    QSqlQuery e = execSql(db, "SELECT HNO,ADI,DUR FROM MEMHESTUR ORDER BY HNO");
    while (e.next()) {
        const int n = e.value(0).toInt();
        if (n < 1 || n > 10) continue;
        const QString name = e.value(1).toString().trimmed();
        m.earningHeadings[std::size_t(n - 1)] = name;
        if (e.value(2).toString().trimmed() == QLatin1String("V")) m.activeEarnings.push_back({n, name});
    }
    QSqlQuery d = execSql(db, "SELECT HARNO,KESADI,AKTIF FROM MEMKES ORDER BY HARNO");
    while (d.next()) {
        const int n = d.value(0).toInt();
        if (n < 1 || n > 5) continue;
        const QString name = d.value(1).toString().trimmed();
        m.deductionHeadings[std::size_t(n - 1)] = name;
        if (d.value(2).toString().trimmed() == QLatin1String("A")) m.activeDeductions.push_back({n, name});
    }
}

void readRates(const QSqlDatabase& db, StoredMonth& m) {
    const QString year = QString::number(m.year);
    const QString half = QString(QChar::fromLatin1(halfYearOf(m.month)));
    QSqlQuery q = execSql(db,
                          "SELECT KATSAYI,YOD,TAK,KAK,EYMG,AYRDP,CYRDP1,CYRDP2 FROM MEMKANOR "
                          "WHERE YIL=:YL AND DON=:DN",
                          {year, half});
    if (q.next()) {
        auto d = [&q](int i) { return q.value(i).toDouble(); };
        m.rates = {d(0), d(1), d(2), d(3), d(4), d(5), d(6), d(7), 0};
    }
    m.rates.ASUCR = data::scalar(db, "SELECT ASUCR FROM VEROR WHERE YIL=:YL AND DON=:DN", {year, half}).toDouble();
}

// The stored rows with their snapshot, the person's registry name and card. Lookups of one value
// per code (unit names, titles, marital-state texts) are read once into tables.
const char* const kPersonsSql =
    "SELECT M.*, A.UKOD, A.MHAL, A.ESI, A.COC1, A.COC2, A.KIDEM, A.DER, A.KAD, A.GOS, A.EGOS, A.MDER, "
    "A.MKAD, A.MGOS, A.MEGOS, A.YOP, A.OHT, A.RAPOR, A.KGUN, A.YEMEKGUN, A.YIG, A.GSSTUR, "
    "A.ADI AS AADI, A.SOYADI AS ASOYADI, A.EMSN AS AEMSN, "
    "S.ADI AS SADI, S.SOYADI AS SSOYADI, S.EMSNO AS SEMSNO, B.PERTUR, B.DURUM "
    "FROM MEMMAAS M "
    "LEFT JOIN MEMARSIV A ON (A.PKAYNO=M.PKAYNO AND A.BKOD=M.BKOD AND A.YIL=M.YIL AND A.AY=M.AY "
    "AND A.TUR=M.TUR) "
    "LEFT JOIN SICIL S ON (S.PKAYNO=M.PKAYNO) "
    "LEFT JOIN MEMBORBIL B ON (B.PKAYNO=M.PKAYNO AND B.BKOD=M.BKOD AND B.PKOD=M.PKOD) "
    "WHERE M.YIL=:YL AND M.AY=:AY AND M.TUR='1'";

// The parts of the gross and of the deductions (see grossParts in the header).
void addParts(Row& row, bool daily, Currency incomeTax, Currency stampTax) {
    auto a = [&row](const QString& name) { return row.amount(name); };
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

StoredMonth readStoredMonth(const QSqlDatabase& db, int year, int month, std::optional<int> unit) {
    StoredMonth m;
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
    {
        QSqlQuery q = execSql(db, "SELECT BKOD,BIRIM,MTUR,TAS,TUN,SAS,SUN,IAS,IUN,BASLIK FROM BIRIM WHERE TUR='M'");
        while (q.next()) {
            auto t = [&q](int i) { return q.value(i).toString().trimmed(); };
            const int code = q.value(0).toInt();
            unitNames.insert(code, t(1));
            regular.insert(code, t(2) == QLatin1String("N"));
            m.unitSignatories[code] = {t(3), t(4), t(5), t(6), t(7), t(8), t(9)};
        }
    }
    if (unit) {
        if (!unitNames.contains(*unit)) throw ReportError(QStringLiteral("DİKKAT! %1 kodlu birim yok.").arg(*unit));
        m.unitName = unitNames.value(*unit);
        m.signatories = m.unitSignatories[*unit];
    } else {
        m.unitName = QStringLiteral("TÜMÜ");
    }
    readKinds(db, m);
    readRates(db, m);
    {
        QSqlQuery q = execSql(db, "SELECT SENDIKA FROM SENDIKA WHERE TUR='M' ORDER BY SENKOD");
        while (q.next() && m.unionNames.size() < 3) m.unionNames << q.value(0).toString().trimmed();
    }
    QHash<int, QString> titles;
    {
        QSqlQuery q = execSql(db, "SELECT UKOD,UNVAN FROM UNTAN");
        while (q.next()) titles.insert(q.value(0).toInt(), q.value(1).toString().trimmed());
    }
    QHash<QString, QString> maritalTexts;
    {
        QSqlQuery q = execSql(db, "SELECT KY,ACIK FROM TNM WHERE TUR=2");
        while (q.next()) maritalTexts.insert(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
    }
    // The yearly income-tax bases up to this month, every payroll kind, grouped per person.
    QHash<int, std::pair<double, double>> yearlyBases;
    {
        QSqlQuery q = execSql(db,
                              "SELECT PKAYNO, SUM(VERMAT), SUM(VERMAT1) FROM MEMMAAS WHERE YIL=:YL AND AY<=:AY "
                              "GROUP BY PKAYNO",
                              {QString::number(year), month});
        while (q.next()) yearlyBases.insert(q.value(0).toInt(), {q.value(1).toDouble(), q.value(2).toDouble()});
    }

    QString sql = QString::fromLatin1(kPersonsSql);
    QVariantList binds{QString::number(year), month};
    if (unit) {
        sql += QStringLiteral(" AND M.BKOD=:BK");
        binds << *unit;
    }
    QSqlQuery q = execSql(db, sql, binds);
    q.setForwardOnly(true);
    auto columns = std::make_shared<RowColumns>();
    const QSqlRecord record = q.record();
    while (q.next()) {
        const int bkod = q.value(QStringLiteral("BKOD")).toInt();
        if (!unit && !regular.value(bkod, false)) continue;
        Row row(columns);
        for (int i = 0; i < record.count(); ++i) row.set(record.fieldName(i).toUpper(), q.value(i));
        const QString registryName = row.text("SADI");
        row.set("ADI", registryName.isEmpty() ? row.text("AADI") : registryName);
        row.set("SOYADI", registryName.isEmpty() ? row.text("ASOYADI") : row.text("SSOYADI"));
        const QString emsno = row.text("SEMSNO");
        row.set("EMSNO", emsno.isEmpty() ? row.text("AEMSN") : emsno);
        row.set("BIRIM", unitNames.value(bkod));
        row.set("GOR", titles.value(row.integer("UKOD")));
        row.set("MHALI", maritalTexts.value(row.text("MHAL")));
        const auto bases = yearlyBases.value(row.integer("PKAYNO"));
        row.set("TOPMAT", bases.first);
        row.set("TOPMAT1", bases.second);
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
