/*
 * Builds the stored-payroll reports. readArchiveList reads the stored rows chosen by a filter
 * together with the institution, the unit signatories and the half-year rates, and gives every row
 * derived fields at positions found once for the whole list. The collective sheet, the detailed
 * month, the payslip and the person-year list are fed from such rows. Each describes its pages as
 * Bands whose Cells are either fixed labels or fields named after a Row column; the shared report
 * code resolves those fields against the band's row and lays the bands onto pages. Totals are
 * always sums of amounts already rounded to the kuruş as they print.
 */
#include "reports/archive.h"

#include "core/period.h"
#include "data/amounts.h"
#include "data/institution.h"
#include "data/storedmonths.h"
#include "reports/sheetparts.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>

namespace bordro::reports {

namespace {

// An amount as it prints ("#,0.00"): to the kuruş, a half away from zero. Totals add up the
// printed amounts, so that a total always equals the sum of the lines above it.
Currency printedAmount(Currency amount) {
    // With k units to the kuruş, 12k + k/2 gives rest k/2, and 2 × rest ≥ k rounds it up to 13k.
    // Integer division truncates toward zero, so −(12k + k/2) gives −12k with rest −k/2 and goes
    // down to −13k, which is why negative amounts need their own branch.
    constexpr std::int64_t k = Currency::unitsPerKurus;
    const std::int64_t units = amount.units();
    std::int64_t rounded = units / k * k;
    const std::int64_t rest = units % k;
    if (rest * 2 >= k) rounded += k;
    else if (rest * 2 <= -k) rounded -= k;
    return Currency::fromUnits(rounded);
}

PeriodRates periodRatesOf(const data::PrintedRates& r) {
    // Aggregate initialisation, so the order here must match the member order of PeriodRates.
    return {r.KATSAYI, r.YOD, r.TAK, r.KAK, r.EYMG, r.AYRDP, r.CYRDP1, r.CYRDP2, r.ASUCR, r.INDIRIM};
}

Signatories signatoriesOf(const data::UnitSignatoryRow& u) {
    // Aggregate initialisation, so the order here must match the member order of Signatories.
    return {u.TAS, u.TUN, u.SAS, u.SUN, u.IAS, u.IUN, u.BASLIK};
}

// A stored amount column that may be NULL (a row stored before the column existed).
bool hasValue(const Row& row, const char* name) {
    const QVariant v = row.value(QLatin1String(name));
    // An invalid value (no such column) and a NULL stored value both count as having no value, so
    // a present zero does count.
    return v.isValid() && !v.isNull();
}

// The rows of a data::StoredRows under their own names, sharing one family of columns. The values
// are taken over as they come: a row is its statement row, with no name looked up per value.
std::vector<Row> rowsOf(data::StoredRows&& stored,
                        const std::shared_ptr<RowColumns>& columns = std::make_shared<RowColumns>()) {
    for (const QString& c : stored.columns) columns->add(c);
    std::vector<Row> rows;
    rows.reserve(stored.values.size());
    // The family started empty, so it holds exactly as many columns as the statement when no name
    // repeats. Each value vector then lines up with the columns by position and is moved into its
    // row whole.
    if (columns->size() == int(stored.columns.size())) {
        for (std::vector<QVariant>& values : stored.values) rows.emplace_back(columns, std::move(values));
        return rows;
    }
    // A name given twice: the later value holds, as setting it by name gives.
    for (const std::vector<QVariant>& values : stored.values) {
        Row row(columns);
        // Setting by name makes a repeated column name keep its later value.
        for (int i = 0; i < stored.columns.size(); ++i) row.set(stored.columns[i], values[std::size_t(i)]);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The positions of the fields addArchiveFields reads and writes in one family of columns, found
// once for a whole list: a list of thousands of rows then derives its values without hashing a
// name per value. The derived fields are added to the family in the order they are set.
struct ArchiveFieldPositions {
    explicit ArchiveFieldPositions(RowColumns& columns, bool withCodeLists) {
        const auto in = [&columns](const char* name) { return columns.indexOf(QLatin1String(name)); };
        AYTUT = in("AYTUT"), EGOSTUT = in("EGOSTUT"), COC1 = in("COC1"), COC2 = in("COC2");
        AILEYRD = in("AILEYRD"), COCYRD = in("COCYRD"), COCYRD1 = in("COCYRD1");
        EMKESD = in("EMKESD"), EMKESM = in("EMKESM"), DER = in("DER"), KAD = in("KAD");
        DILTAZ = in("DILTAZ"), DIGTAZ = in("DIGTAZ"), KAZ3 = in("KAZ3"), KAZ4 = in("KAZ4"), KAZ5 = in("KAZ5");
        KAZ6 = in("KAZ6"), SEN1 = in("SEN1"), SEN2 = in("SEN2"), SEN3 = in("SEN3"), OZELKES = in("OZELKES");
        HIZBOR = in("HIZBOR"), ARTIS = in("ARTIS"), YIL = in("YIL"), AY = in("AY"), MAAS = in("MAAS");
        ACIKKES = in("ACIKKES"), TUR = in("TUR"), ODE = in("ODE"), SADI = in("SADI"), AADI = in("AADI");
        ASOYADI = in("ASOYADI"), SSOYADI = in("SSOYADI"), SEMSNO = in("SEMSNO"), AEMSN = in("AEMSN");
        GELVERKES = in("GELVERKES"), GELVER = in("GELVER"), DAMVERKES = in("DAMVERKES"), DAMVER = in("DAMVER");
        BKOD = in("BKOD"), UKOD = in("UKOD");
        const auto out = [&columns](const char* name) { return columns.add(QLatin1String(name)); };
        oTOPAYTUT = out("TOPAYTUT"), oTOPCOC = out("TOPCOC"), oACOCYRD = out("ACOCYRD"), oEMKES = out("EMKES");
        oDK = out("DK"), oTOPTAZ = out("TOPTAZ"), oKAZTOP1 = out("KAZTOP1"), oKAZTOP2 = out("KAZTOP2");
        oSENTUT = out("SENTUT"), oOZKESB = out("OZKESB"), oARTIS2 = out("ARTIS2"), oDON = out("DON");
        oNET = out("NET"), oTURAD = out("TURAD"), oODEAD = out("ODEAD"), oADSOY = out("ADSOY");
        oEMSNO = out("EMSNO"), oGELVERB = out("GELVERB"), oDAMVERB = out("DAMVERB");
        // BIRIM and UNVAN are added only when code lists will fill them. Otherwise their positions
        // stay −1, and addArchiveFieldsAt writes them only when it is given lists.
        if (withCodeLists) {
            oBIRIM = out("BIRIM");
            oUNVAN = out("UNVAN");
        }
    }

    int AYTUT, EGOSTUT, COC1, COC2, AILEYRD, COCYRD, COCYRD1, EMKESD, EMKESM, DER, KAD, DILTAZ, DIGTAZ, KAZ3,
        KAZ4, KAZ5, KAZ6, SEN1, SEN2, SEN3, OZELKES, HIZBOR, ARTIS, YIL, AY, MAAS, ACIKKES, TUR, ODE, SADI, AADI,
        ASOYADI, SSOYADI, SEMSNO, AEMSN, GELVERKES, GELVER, DAMVERKES, DAMVER, BKOD, UKOD;
    int oTOPAYTUT, oTOPCOC, oACOCYRD, oEMKES, oDK, oTOPTAZ, oKAZTOP1, oKAZTOP2, oSENTUT, oOZKESB, oARTIS2, oDON,
        oNET, oTURAD, oODEAD, oADSOY, oEMSNO, oGELVERB, oDAMVERB;
    // A position of −1 means the family has no such column.
    int oBIRIM = -1, oUNVAN = -1;
};

// The derived values of one row, read and written at the positions found for its family. The
// values are those the named accessors of Row give: an amount through the database's reading of a
// double, a text trimmed, a whole number rounded.
void addArchiveFieldsAt(Row& row, const ArchiveFieldPositions& p, const data::CodeLists* lists) {
    // Amounts are read into the money type and summed there. Only the result is written back as a
    // double, so a sum of two stored doubles rounds once, not at every step.
    const auto a = [&row](int at) { return data::amountFromDouble(row.valueAt(at)); };
    const auto text = [&row](int at) { return row.valueAt(at).toString().trimmed(); };
    const auto integer = [&row](int at) { return qRound(row.valueAt(at).toDouble()); };
    const auto amount = [&row](int at, Currency value) { row.setAt(at, value.toDouble()); };
    // TOPAYTUT is the monthly amount plus the additional-indicator amount, for example 10 000.00 +
    // 1 500.00 = 11 500.00.
    amount(p.oTOPAYTUT, a(p.AYTUT) + a(p.EGOSTUT));
    row.setAt(p.oTOPCOC, integer(p.COC1) + integer(p.COC2));
    amount(p.oACOCYRD, a(p.AILEYRD) + a(p.COCYRD) + a(p.COCYRD1));
    amount(p.oEMKES, a(p.EMKESD) + a(p.EMKESM));
    // Grade and step of the snapshot; empty for a row stored without one.
    const QString DER = text(p.DER), KAD = text(p.KAD);
    // DK reads "grade/step". A row with both parts empty gets an empty text, not a lone "/".
    row.setAt(p.oDK, DER.isEmpty() && KAD.isEmpty() ? QString() : DER + QLatin1Char('/') + KAD);
    amount(p.oTOPTAZ, a(p.DILTAZ) + a(p.DIGTAZ));
    amount(p.oKAZTOP1, a(p.KAZ3) + a(p.KAZ4));
    amount(p.oKAZTOP2, a(p.KAZ5) + a(p.KAZ6));
    amount(p.oSENTUT, a(p.SEN1) + a(p.SEN2) + a(p.SEN3));
    amount(p.oOZKESB, a(p.OZELKES) + a(p.HIZBOR));
    amount(p.oARTIS2, a(p.ARTIS) + a(p.ARTIS));
    // DON is the stored year and month as text, for example "2023/5".
    row.setAt(p.oDON, text(p.YIL) + QLatin1Char('/') + text(p.AY));
    // NET is the stored MAAS less ACIKKES, which prints as "Emanet": 25 000.00 and 500.00 give 24
    // 500.00.
    amount(p.oNET, a(p.MAAS) - a(p.ACIKKES));
    const QString TUR = text(p.TUR);
    // Only the first character of TUR chooses the kind name, so "3" and "3x" both print "Ek
    // Bordro".
    row.setAt(p.oTURAD, TUR.isEmpty() ? QString() : archiveKindName(TUR.at(0)));
    row.setAt(p.oODEAD, paymentStateText(text(p.ODE)));
    // The person: the registry's name and pension number, else the snapshot's.
    const QString registryName = text(p.SADI);
    // The registry name and the snapshot name are chosen as a pair. With SADI empty, both first
    // name and surname come from the snapshot. Trimming removes the space when one part is
    // missing.
    const QString ADI = registryName.isEmpty() ? text(p.AADI) : registryName;
    const QString SOYADI = registryName.isEmpty() ? text(p.ASOYADI) : text(p.SSOYADI);
    row.setAt(p.oADSOY, (ADI + QLatin1Char(' ') + SOYADI).trimmed());
    const QString SEMSNO = text(p.SEMSNO);
    row.setAt(p.oEMSNO, SEMSNO.isEmpty() ? text(p.AEMSN) : SEMSNO);
    // The taxes printed. A row stored before the deducted taxes had their columns prints the
    // computed ones.
    const auto hasValue = [&row](int at) {
        const QVariant& v = row.valueAt(at);
        return v.isValid() && !v.isNull();
    };
    // The tax rule follows the row's own YIL, not the institution's flag. A 2021 row always prints
    // GELVER. A 2023 row prints GELVERKES when it holds a value, even zero, and GELVER only when
    // GELVERKES is NULL.
    const bool deducted = deductedTaxesYear(integer(p.YIL));
    amount(p.oGELVERB, deducted && hasValue(p.GELVERKES) ? a(p.GELVERKES) : a(p.GELVER));
    amount(p.oDAMVERB, deducted && hasValue(p.DAMVERKES) ? a(p.DAMVERKES) : a(p.DAMVER));
    if (lists) {
        // The stored codes are rounded to whole numbers and looked up in the code lists to get the
        // unit and title names.
        row.setAt(p.oBIRIM, lists->unitName(integer(p.BKOD)));
        row.setAt(p.oUNVAN, lists->titleName(integer(p.UKOD)));
    }
}

}  // namespace

const QStringList& archiveKindNames() {
    // The order is the kind code: the first entry is kind '1', the eighth is kind '8'.
    static const QStringList names{
        QStringLiteral("Maaş Bordrosu"),     QStringLiteral("Fark Bordrosu"),
        QStringLiteral("Ek Bordro"),         QStringLiteral("Encümen Bordrosu"),
        QStringLiteral("Meclis Bordrosu"),   QStringLiteral("Olağanüstü Meclis"),
        QStringLiteral("Başkan Vekalet Bordrosu"), QStringLiteral("Enflasyon Farkı Bordrosu")};
    return names;
}

QString archiveKindName(QChar kind) {
    // Kind characters '1' to '8' map to indexes 0 to 7: '3' gives "Ek Bordro", while '0', '9' or a
    // letter give an empty text.
    const int i = kind.unicode() - u'1';
    return i >= 0 && i < archiveKindNames().size() ? archiveKindNames().at(i) : QString();
}

QString paymentStateText(const QString& ODE) {
    // Only the first character decides; an empty or other code gives no text.
    if (ODE.startsWith(u'1')) return QStringLiteral("Ödendi");
    if (ODE.startsWith(u'2')) return QStringLiteral("Ödenmedi");
    return {};
}

// 2022 itself already uses the deducted taxes.
bool deductedTaxesYear(int year) { return year >= 2022; }

QString archiveMonthName(int month) {
    // A month outside 1 to 12 gives an empty text without calling monthName.
    return month >= 1 && month <= 12 ? QString::fromUtf8(monthName(month).data()) : QString();
}

// --- The list ---

ArchiveList readArchiveList(const data::Session& session, const data::ArchiveFilter& filter) {
    ArchiveList list;
    list.filter = filter;
    const data::Institution inst = data::readInstitution(session);
    list.institution = inst.KURUM;
    list.deductedTaxes = inst.ASUCISTISNA == QLatin1String("E");
    std::map<int, data::UnitSignatoryRow> units;
    // Units are keyed by BKOD, and emplace keeps the first row when a code appears twice.
    for (data::UnitSignatoryRow& u : data::readUnitSignatories(session)) units.emplace(u.BKOD, std::move(u));
    if (filter.unit) {
        const auto unit = units.find(*filter.unit);
        // A unit code absent from the signatory rows prints as its number and leaves the
        // signatories at their defaults.
        list.unitText = unit == units.end() ? QString::number(*filter.unit) : unit->second.BIRIM;
        if (unit != units.end()) list.signatories = signatoriesOf(unit->second);
    } else {
        list.unitText = QStringLiteral("Tümü");
        // Without a unit filter the heading reads "Tümü" and the signatories are those of the
        // institution's main unit MBKOD, when it has a row.
        if (const auto unit = units.find(inst.MBKOD); unit != units.end()) list.signatories = signatoriesOf(unit->second);
    }
    // Every month listed: the rates of the first half-year.
    const data::PrintedRates rates =
        data::readPrintedRates(session, QString::number(filter.year), QChar::fromLatin1(halfYearOf(filter.month.value_or(1))));
    // With a month in the filter, that month's half-year is read; without one, month 1 decides.
    // When nothing is stored, list.rates stays empty and the header's rate boxes print blank.
    if (rates.found) list.rates = periodRatesOf(rates);

    data::StoredRows stored = data::readArchiveRows(session, filter);
    // The statement's own column names are kept before the move, because archiveDetailedMonth
    // copies only these and not the derived fields.
    list.storedColumns = stored.columns;
    auto columns = std::make_shared<RowColumns>();
    list.rows = rowsOf(std::move(stored), columns);
    const data::CodeLists& lists = session.codeLists();
    // All rows share `columns`, so one set of positions found in it serves every row of the list.
    // The output columns are added to the family here, after the rows were built.
    const ArchiveFieldPositions positions(*columns, true);
    for (Row& row : list.rows) addArchiveFieldsAt(row, positions, &lists);
    return list;
}

void addArchiveFields(Row& row, const data::CodeLists* lists) {
    // The single-row path looks every position up again on each call, which is what the list path
    // avoids by building the positions once.
    addArchiveFieldsAt(row, ArchiveFieldPositions(*row.columns(), lists != nullptr), lists);
}

QString storedEarningCaption(const Row& row, int n) {
    const QString name = row.text(QStringLiteral("KAZA%1").arg(n));
    // A caption stored empty falls back to the numbered default, for example "Kazanç 2".
    return name.isEmpty() ? QStringLiteral("Kazanç %1").arg(n) : name;
}

QString storedDeductionCaption(const Row& row, int n) {
    const QString name = row.text(QStringLiteral("KESA%1").arg(n));
    return name.isEmpty() ? QStringLiteral("Kesinti %1").arg(n) : name;
}

// --- TQRARSMBOR, the collective sheet ---

namespace {

constexpr double kLine = 3.1;                    // mm per text line
// 2 × 3.1 + 0.6 = 6.8 mm per person.
constexpr double kBlock = 2 * kLine + 0.6;       // a row: two lines
constexpr double kHeadingTop = 18.5;
// 18.5 + 6.2 + 0.8 = 25.5 mm. The two heading lines start at 18.5 mm, below the title, unit, month
// and rate boxes.
constexpr double kHeaderHeight = kHeadingTop + 2 * kLine + 0.8;
constexpr double kPoints = 5.5;

constexpr Format A = Format::Amount;
constexpr Format T = Format::Text;
constexpr Format I = Format::Integer;
constexpr Format C = Format::Count;

// One line of a column: its heading and the row's field. A field "A|B" prints two half-width cells;
// amounts are summed in the totals. "#NAME" and "#TITLE" are the running number with the name and
// the pension number with the title; a heading "@K1" / "@K2" the name of additional earning 1 / 2.
struct ColumnLine {
    const char* heading;
    const char* field;
    Format format;
};

struct Column {
    double width;
    std::array<ColumnLine, 2> lines;
};

// Columns 1 to 24, left to right; the widths add up to the printable width (282 mm).
constexpr double W = 11.0;
// 34 + 12 + 7 + 20 × 11 + 9 = 282 mm. Column 13 prints its heading on the first line and its
// GELTOP value on the second, and the last column is left empty for the signature.
const std::array<Column, 24> kColumns = {{
    {34, {{{"Adı ve Soyadı", "#NAME", T}, {"Em.Sicil No -Görevi ", "#TITLE", T}}}},
    {12, {{{"D/K ", "DK", T}, {"Gös+Ek", "GOS|EGOS", I}}}},
    {7, {{{"Kıd", "KIDEM", I}, {"Çoc.", "TOPCOC", C}}}},
    {W, {{{"Aylık Tut.", "TOPAYTUT", A}, {"Aile+Çocuk", "ACOCYRD", A}}}},
    {W, {{{"Taban A.", "TABAY", A}, {"Kıdem A.", "KIDAY", A}}}},
    {W, {{{"Yan Öd.", "YANOD", A}, {"Faz.Mes", "FAZMES", A}}}},
    {W, {{{"Em.Kes.(D)", "EMKESD", A}, {"Öz.Hiz.T.", "OZHIZTAZ", A}}}},
    {W, {{{"Taz.Top.", "TOPTAZ", A}, {"GSS%12", "DVVIADE", A}}}},
    {W, {{{"MYO%11", "MYOI", A}, {"GSS%7.5", "GSSI", A}}}},
    {W, {{{"@K1", "KAZ1", A}, {"@K2", "KAZ2", A}}}},
    {W, {{{"Ek.Ö.(3+4)", "KAZTOP1", A}, {"Ek.Ö.(5+6)", "KAZTOP2", A}}}},
    {W, {{{"%100 ", "ARTIS", A}, {"Terfi F.", "TERFAR", A}}}},
    {W, {{{"GELİR TOPLAMI", "", T}, {"", "GELTOP", A}}}},
    {W, {{{"G.Ver.", "GELVERB", A}, {"D.Ver.", "DAMVERB", A}}}},
    {W, {{{"Em.Kes(M)", "EMKESM", A}, {"Em.Kes(D)", "EMKESD", A}}}},
    {W, {{{"MYO%11", "MYOI", A}, {"MYO%9", "MYOP", A}}}},
    {W, {{{"GSS%7.5", "GSSI", A}, {"GSS%5", "GSSP", A}}}},
    {W, {{{"İcra Kes.", "ICRA", A}, {"Sendika", "SENTUT", A}}}},
    {W, {{{"Kira", "KIRA", A}, {"Kefalet", "KEFALET", A}}}},
    {W, {{{"%100 Ar.", "ARTIS2", A}, {"Öz.Kes.B.", "OZKESB", A}}}},
    {W, {{{"G.S%12", "DVVIADE", A}, {"Kesinti T.", "KESTOP", A}}}},
    {W, {{{"As.G.İn", "VIADE", A}, {"", "", T}}}},
    {W, {{{"Emanet", "ACIKKES", A}, {"NET MAAŞ", "NET", A}}}},
    {9, {{{"İmza", "", T}, {"", "", T}}}},
}};

// Adds the cells of one line of one column: one field, or two half-width ones.
void addFieldCells(Band& band, double x, double width, double y, const QString& fieldList, Format format, bool bold) {
    const QStringList fields = fieldList.split(QLatin1Char('|'));
    // "GOS|EGOS" in the 12 mm column gives two 6 mm cells, and a single field takes the whole
    // width.
    const double part = width / double(fields.size());
    for (qsizetype i = 0; i < fields.size(); ++i) {
        Cell& cell = band.field(QRectF(x + double(i) * part, y, part, kLine), fields[i], format,
                                format == T ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        cell.points = kPoints;
        // Every non-text cell is drawn condensed so that amounts fit the 11 mm columns.
        cell.condensed = format != T;
        cell.bold = bold;
    }
}

// The first stored name of additional earning `n` among the rows.
QString firstStoredCaption(const std::vector<Row>& rows, int n) {
    const QString column = QStringLiteral("KAZA%1").arg(n);
    // Rows of different months may store different names; the sheet heading shows the first
    // non-empty one in list order.
    for (const Row& row : rows)
        if (const QString name = row.text(column); !name.isEmpty()) return name;
    return QStringLiteral("Kazanç %1").arg(n);
}

}  // namespace

ArchiveCollectiveSheet::ArchiveCollectiveSheet(const ArchiveList& list) : list_(list) {
    // The totals: the printed amounts (to the kuruş) of every amount line, summed in the money type.
    std::set<QString> fields;
    // A set is used because some fields appear in two columns (EMKESD, MYOI, GSSI and DVVIADE),
    // and each must be summed only once.
    for (const Column& column : kColumns)
        for (const ColumnLine& line : column.lines)
            if (line.format == A && *line.field) fields.insert(QString::fromLatin1(line.field));
    for (const QString& f : fields) {
        Currency sum;
        // Each row's amount is rounded as it prints before it is added. Two rows holding half a
        // kuruş each print 0.01 each and total 0.02, whereas rounding their raw sum would print
        // 0.01.
        for (const Row& row : list_.rows) sum += printedAmount(row.amount(f));
        totals_.setAmount(f, sum);
    }
    earning1_ = firstStoredCaption(list_.rows, 1);
    earning2_ = firstStoredCaption(list_.rows, 2);
}

PageSetup ArchiveCollectiveSheet::pageSetup() const { return {QPageLayout::Landscape, QMarginsF(10, 2, 5, 10)}; }

QString ArchiveCollectiveSheet::monthsOnPage(int page) const {
    if (!pageMonthsKnown_) {
        // Laying the pages out asks for the page header, whose height does not depend on this.
        pageMonthsKnown_ = true;
        for (const auto& placements : layoutPages(*this)) {
            int first = 0, last = 0;
            for (const Placement& p : placements) {
                if (p.kind != Placement::Detail) continue;
                // The month of the first and last person on the page: rows of months 3, 3 and 4
                // give "3 - 4", and rows all of month 5 give "5".
                const int month = list_.rows[std::size_t(p.index)].integer("AY");
                if (first == 0) first = month;
                last = month;
            }
            QString text;
            if (first != 0) text = first == last ? QString::number(first) : QStringLiteral("%1 - %2").arg(first).arg(last);
            // A page with no person rows, such as one holding only the totals, repeats the
            // previous page's months.
            pageMonths_.push_back(text.isEmpty() && !pageMonths_.empty() ? pageMonths_.back() : text);
        }
    }
    if (page >= 1 && std::size_t(page) <= pageMonths_.size()) return pageMonths_[std::size_t(page - 1)];
    // Used for a page number outside the layout and during layout itself: the filter's month, or
    // nothing when the filter has none.
    return list_.filter.month ? QString::number(*list_.filter.month) : QString();
}

Band ArchiveCollectiveSheet::pageHeader(int page) const {
    Band band;
    band.height = kHeaderHeight;
    const double width = pageSetup().width();
    Cell& title = band.label(QRectF(0, 1, width, 6), QStringLiteral("MEMUR MAAŞ BORDROSU"), Qt::AlignCenter);
    title.points = 12;
    title.bold = true;
    band.label(QRectF(0, 8, 26, 4), QStringLiteral("KURUMU")).bold = true;
    band.label(QRectF(26, 8, 66, 4), QStringLiteral(": ") + list_.unitText);
    band.label(QRectF(0, 12.5, 26, 4), QStringLiteral("AİT OLDUĞU AY")).bold = true;
    band.label(QRectF(26, 12.5, 66, 4), QStringLiteral(": %1 / %2").arg(list_.filter.year).arg(monthsOnPage(page)));
    // The rates of the period; nothing when the period has none.
    const std::optional<PeriodRates>& r = list_.rates;
    // A rate prints only when the period has rates; the zero passed otherwise is never formatted.
    auto general = [&r](double v) { return r ? formatValue(v, Format::General) : QString(); };
    const std::array<RateBox, 5> rates = {{
        {QStringLiteral("Katsayı"), general(r ? r->KATSAYI : 0)},
        {QStringLiteral("Yan Öd.Kat."), general(r ? r->YOD : 0)},
        {QStringLiteral("Ver. İndirimi"), r ? formatValue(r->INDIRIM, Format::Amount) : QString()},
        {QStringLiteral("Tab.A.Kat."), general(r ? r->TAK : 0)},
        {QStringLiteral("En Y.M.M."), r ? formatValue(r->EYMG * r->KATSAYI, Format::Amount) : QString()},
    }};
    addRateBoxes(band, rates, 96, 28);
    addPageNumber(band, page, width, 8);

    double x = 0;
    band.line(0, kHeadingTop - 0.4, width, kHeadingTop - 0.4);
    for (const Column& column : kColumns) {
        for (std::size_t l = 0; l < 2; ++l) {
            QString text = QString::fromUtf8(column.lines[l].heading);
            // The placeholders take the first stored earning names, and an empty heading leaves
            // its cell out.
            if (text == QLatin1String("@K1")) text = earning1_;
            else if (text == QLatin1String("@K2")) text = earning2_;
            if (text.isEmpty()) continue;
            Cell& cell = band.label(QRectF(x, kHeadingTop + double(l) * kLine, column.width, kLine), text,
                                    column.width > 30 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            cell.points = kPoints;
            cell.bold = true;
        }
        // A rule at each column's left edge; the rule after the loop closes the right edge.
        band.line(x, kHeadingTop - 0.4, x, kHeaderHeight);
        x += column.width;
    }
    band.line(width, kHeadingTop - 0.4, width, kHeaderHeight);
    band.line(0, kHeaderHeight - 0.1, width, kHeaderHeight - 0.1);
    return band;
}

Band ArchiveCollectiveSheet::detail(qsizetype index) const {
    const Row& row = list_.rows[std::size_t(index)];
    Band band;
    band.height = kBlock;
    // Field cells take their values from the band's row, so the band holds a pointer into the
    // list, which must outlive it.
    band.row = &row;
    double x = 0;
    for (const Column& column : kColumns) {
        for (std::size_t l = 0; l < 2; ++l) {
            const ColumnLine& line = column.lines[l];
            const double y = 0.3 + double(l) * kLine;
            const QString field = QString::fromLatin1(line.field);
            if (field == QLatin1String("#NAME")) {
                // The running number is 1-based and right-aligned in 6 mm, with the name 0.5 mm to
                // its right.
                band.label(QRectF(x, y, 6, kLine), QString::number(index + 1), Qt::AlignRight | Qt::AlignVCenter).points = kPoints;
                band.field(QRectF(x + 6.5, y, column.width - 6.5, kLine), QStringLiteral("ADSOY"), T,
                           Qt::AlignLeft | Qt::AlignVCenter)
                    .points = kPoints;
            } else if (field == QLatin1String("#TITLE")) {
                const QString title = row.text("UNVAN");
                // Prints "pension number - title", or the pension number alone when the row has no
                // title.
                band.label(QRectF(x, y, column.width, kLine),
                           title.isEmpty() ? row.text("EMSNO") : row.text("EMSNO") + QStringLiteral(" - ") + title)
                    .points = kPoints;
            } else if (!field.isEmpty()) {
                addFieldCells(band, x, column.width, y, field, line.format, false);
            }
        }
        band.line(x, 0, x, kBlock);
        x += column.width;
    }
    band.line(x, 0, x, kBlock);
    band.line(0, kBlock - 0.05, x, kBlock - 0.05);
    return band;
}

std::optional<Band> ArchiveCollectiveSheet::summary() const {
    Band band;
    const double width = pageSetup().width();
    band.height = kBlock + 22;
    // The same field names now read the sums kept in totals_, so each total sits under its column.
    band.row = &totals_;
    double x = 0;
    double captionWidth = 0;
    for (const Column& column : kColumns) {
        bool amounts = false;
        for (std::size_t l = 0; l < 2; ++l) {
            const ColumnLine& line = column.lines[l];
            if (line.format != A || !*line.field) continue;
            amounts = true;
            addFieldCells(band, x, column.width, 0.3 + double(l) * kLine, QString::fromLatin1(line.field), A, true);
        }
        // The leading columns without amount lines widen the caption: name, D/K and count give 34
        // + 12 + 7 = 53 mm. Column 4 starts at 53 mm and has amounts, which stops the growth, and
        // the x < 60 bound keeps the empty signature column from extending it.
        if (!amounts && x < 60) captionWidth = x + column.width;
        // The rules inside the caption are skipped: columns starting at 34 and 46 mm get none,
        // while 0 and 53 mm and every later edge do.
        if (x == 0 || x >= captionWidth) band.line(x, 0, x, kBlock);
        x += column.width;
    }
    band.line(x, 0, x, kBlock);
    Cell& caption = band.label(QRectF(0, 0.3, captionWidth, kLine), QStringLiteral("A L T      T O P L A M L A R"),
                               Qt::AlignCenter);
    caption.bold = true;
    caption.points = 6.5;
    band.line(0, kBlock, width, kBlock);
    // The preparer at the left, the spending officer at the right.
    const std::array<std::array<QString, 3>, 2> blocks = {{
        {QStringLiteral("Düzenleyen"), list_.signatories.TAS, list_.signatories.TUN},
        {QStringLiteral("Harcama Yetkilisi"), list_.signatories.IAS, list_.signatories.IUN},
    }};
    // Each signature block is a third of the width, one at the left and one at the right, leaving
    // the middle third empty.
    const double blockWidth = width / 3;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const double bx = b == 0 ? 0 : width - blockWidth;
        band.label(QRectF(bx, kBlock + 4, blockWidth, 4), blocks[b][0], Qt::AlignCenter).bold = true;
        band.label(QRectF(bx, kBlock + 9, blockWidth, 4), blocks[b][1], Qt::AlignCenter);
        band.label(QRectF(bx, kBlock + 13, blockWidth, 4), blocks[b][2], Qt::AlignCenter);
    }
    return band;
}

// --- The detailed sheet of stored rows ---

StoredMonth archiveDetailedMonth(const data::Session& session, const ArchiveList& list, qsizetype current) {
    StoredMonth m;
    m.kind = list.filter.kind;
    m.year = list.filter.year;
    m.month = list.filter.month.value_or(0);
    m.unit = list.filter.unit;
    m.institution = list.institution;
    m.unitName = list.unitText;
    m.signatories = list.signatories;
    m.deductedTaxes = list.deductedTaxes;
    if (list.rates) m.rates = *list.rates;

    // The captions of the sheet: the names the current row stored with its month.
    if (current >= 0 && std::size_t(current) < list.rows.size()) {
        const Row& row = list.rows[std::size_t(current)];
        for (int n = 1; n <= 10; ++n) {
            const QString name = row.text(QStringLiteral("KAZA%1").arg(n));
            m.earningHeadings[std::size_t(n - 1)] = name;
            // Ten earning headings are kept, but only the first six can be active; all five
            // deduction headings can be.
            if (n <= 6 && !name.isEmpty()) m.activeEarnings.push_back({n, name});
        }
        for (int n = 1; n <= 5; ++n) {
            const QString name = row.text(QStringLiteral("KESA%1").arg(n));
            m.deductionHeadings[std::size_t(n - 1)] = name;
            if (!name.isEmpty()) m.activeDeductions.push_back({n, name});
        }
    }

    // The rates of each half-year and the yearly bases of each month, read once each.
    std::map<char, PeriodRates> rates;
    std::map<int, std::unordered_map<int, data::YearlyTaxBases>> bases;
    const QString year = QString::number(list.filter.year);
    auto columns = std::make_shared<RowColumns>();
    for (const Row& stored : list.rows) {
        // Each row is rebuilt on a fresh family from the stored columns only. Of the derived
        // archive fields, only those copied by name below carry over, and UNVAN is copied as GOR.
        Row row(columns);
        for (const QString& c : list.storedColumns) row.set(c, stored.value(c));
        const QString registryName = row.text("SADI");
        row.set("ADI", registryName.isEmpty() ? row.text("AADI") : registryName);
        row.set("SOYADI", registryName.isEmpty() ? row.text("ASOYADI") : row.text("SSOYADI"));
        row.set("EMSNO", stored.value("EMSNO"));
        row.set("BIRIM", stored.value("BIRIM"));
        row.set("GOR", stored.value("UNVAN"));
        const int month = row.integer("AY");
        // Month and year, for example the May name followed by "2023"; a month outside 1 to 12 has
        // no name, and trimming leaves just the year.
        row.set("MAASAYI", QStringLiteral("%1 %2").arg(archiveMonthName(month)).arg(list.filter.year).trimmed());
        if (month >= 1 && month <= 12) {
            const char half = halfYearOf(month);
            auto r = rates.find(half);
            // Rates are read at most once per half-year code; later rows of the same half reuse
            // the map entry.
            if (r == rates.end())
                r = rates.emplace(half, periodRatesOf(data::readPrintedRates(session, year, QChar::fromLatin1(half)))).first;
            row.set("R_KATSAYI", r->second.KATSAYI);
            row.set("R_YOD", r->second.YOD);
            row.set("R_TAK", r->second.TAK);
            row.set("R_KAK", r->second.KAK);
            row.set("R_AYRDP", r->second.AYRDP);
            row.set("R_EYMG", r->second.EYMG);
            row.set("R_ASUCR", r->second.ASUCR);
            auto b = bases.find(month);
            // The yearly bases are read once per month. A person missing from them gets 0.0 for
            // both TOPMAT values.
            if (b == bases.end()) b = bases.emplace(month, data::readYearlyTaxBases(session, list.filter.year, month)).first;
            const auto person = b->second.find(row.integer("PKAYNO"));
            row.set("TOPMAT", person == b->second.end() ? 0.0 : person->second.VERMAT);
            row.set("TOPMAT1", person == b->second.end() ? 0.0 : person->second.VERMAT1);
        }
        addDisplayFields(row, m.deductedTaxes);
        m.persons.push_back(std::move(row));
    }
    return m;
}

// --- TQRARSPBOR, the payslip of a stored row ---

std::optional<ArchivePayslipData> readArchivePayslip(const data::Session& session, const data::StoredRowKey& key) {
    const int year = key.YIL.trimmed().toInt();
    // An empty kind, or a year that does not parse (which gives 0), means there is no payslip.
    if (key.TUR.isEmpty() || year <= 0) return std::nullopt;
    data::ArchiveFilter filter;
    filter.year = year;
    filter.kind = key.TUR.at(0);
    filter.month = key.AY;
    filter.unit = key.BKOD;
    filter.person = key.PKAYNO;
    // The filter narrows the read to one person in one kind, month and unit, and only the first
    // row returned is used.
    std::vector<Row> rows = rowsOf(data::readArchiveRows(session, filter));
    if (rows.empty()) return std::nullopt;
    ArchivePayslipData d;
    d.key = key;
    d.row = std::move(rows.front());
    const data::CodeLists& lists = session.codeLists();
    addArchiveFields(d.row, &lists);
    d.unitName = lists.unitName(key.BKOD);
    if (key.AY >= 1 && key.AY <= 12) {
        const data::PrintedRates r = data::readPrintedRates(session, QString::number(year), QChar::fromLatin1(halfYearOf(key.AY)));
        // Rates are read only for a month from 1 to 12 and kept only when found, so the header's
        // rate cells may be empty.
        if (r.found) d.rates = data::StoredRates{r.KATSAYI, r.YOD, r.TAK, r.EYMG};
    }
    // The payslip's total tax base is the stored TGVMAT amount.
    d.TOPMAT = d.row.amount("TGVMAT");
    // Six captions, each with its numbered fallback, which the "@n" captions of the third line
    // index into.
    for (int n = 1; n <= 6; ++n) d.earningCaptions[std::size_t(n - 1)] = storedEarningCaption(d.row, n);
    d.deductedTaxes = deductedTaxesYear(year);
    return d;
}

namespace {

struct SlipCell {
    const char* caption;
    const char* field;
    Format format;
    double weight;
};

// The three lines of the payslip, left to right. A caption "@n" is the name of additional earning n.
const std::vector<SlipCell> kSlipLine1 = {
    {"Adı ve Soyadı", "ADSOY", T, 2.6}, {"Der/Kad.", "DK", T, 0.7},     {"Göst", "GOS", I, 0.6},
    {"Ek.G", "EGOS", I, 0.6},           {"YÖP", "YOP", I, 0.6},         {"ÖHT", "OHT", I, 0.6},
    {"Aylık Tutar", "AYTUT", A, 1},     {"E.Göst.Tut.", "EGOSTUT", A, 1}, {"Yan Ödeme", "YANOD", A, 1},
    {"Öz.Hiz.Tz.", "OZHIZTAZ", A, 1},   {"Taban Ay.", "TABAY", A, 1},   {"Terfi F.", "TERFAR", A, 1},
    {"% 100 Artış", "ARTIS", A, 1},     {"GELİR TOPLAMI", "GELTOP", A, 1}, {"Aylık Mat.", "VERMAT", A, 1},
    {"Gelir Ver.", "VERORP", Format::General, 0.5}, {"", "GELVERP", A, 1}, {"GSS İşv.", "GSSI", A, 1},
    {"Hiz.Borç.", "HIZBOR", A, 1},      {"Sendika A.", "SEN1", A, 1},   {"Özel Kes.", "OZELKES", A, 1},
    {"Loj. Kira", "KIRA", A, 1},        {"İcra Kesinti", "ICRA", A, 1},
};
// Widths come from the weights: each cell gets its share of 282 mm over the line's total weight.
const std::vector<SlipCell> kSlipLine2 = {
    {"Em. Sicil No", "EMSNO", T, 2.6},  {"K.Yıl", "KIDEM", I, 0.6},     {"M.H.", "MHAL", T, 0.5},
    {"Çoc.", "COC1", C, 0.5},           {"Çoc.", "COC2", C, 0.5},       {"Aile Yrd.", "AILEYRD", A, 1},
    {"Çocuk Yrd.", "TCOCYRD", A, 1},    {"Kıd.A.Tut", "KIDAY", A, 1},   {"Em.Kes.(D)", "EMKESD", A, 1},
    {"Diğ.Taz.", "DIGTAZ", A, 1},       {"Fazla M.", "FAZMES", A, 1},   {"GSS %12", "DVVIADE", A, 1},
    {"EkÖdeme", "EKODTUT", A, 1},       {"D.V. Mat.", "DVMAT", A, 1},   {"Damga V.", "DAMVERP", A, 1},
    {"GSS Mem.", "GSSP", A, 1},         {"Em.Kes(D)", "EMKESD", A, 1},  {"Kefalet", "KEFALET", A, 1},
    {"A.G.I.", "VIADE", A, 1},          {"KESİNTİ TOPLAMI", "KESTOP", A, 1.2}, {"NET ÖDENEN", "MAAS", A, 1.2},
};
const std::vector<SlipCell> kSlipLine3 = {
    {"Görev Ünvanı", "GOREV", T, 2.6},  {"Ek Tazm.", "EKTAZ", A, 1},    {"Lojman Taz.", "LOJTAZ", A, 1},
    {"MYO İşv.", "MYOI", A, 1},         {"GSS İşv.", "GSSI", A, 1},     {"@1", "KAZ1", A, 1},
    {"@2", "KAZ2", A, 1},               {"@3", "KAZ3", A, 1},           {"@4", "KAZ4", A, 1},
    {"@5", "KAZ5", A, 1},               {"@6", "KAZ6", A, 1},           {"MYO İşv.", "MYOI", A, 1},
    {"MYO Mem.", "MYOP", A, 1},         {"GSS %12.", "DVVIADE", A, 1},  {"Em.Kes(M)", "EMKESM", A, 1},
    {"%100 Art.", "ARTIS", A, 1},       {"B.E.S.", "BES", A, 1},
};

// 297 mm of A4 landscape less the 10 and 5 mm margins.
constexpr double kSlipWidth = 282;  // A4 landscape less 10 and 5 mm

}  // namespace

ArchivePayslip::ArchivePayslip(ArchivePayslipData data) : data_(std::move(data)) {
    // The printed fields are derived on the payslip's own copy of the row, so the caller's data is
    // left as it was.
    Row& row = data_.row;
    auto a = [&row](const char* name) { return row.amount(QLatin1String(name)); };
    // The taxes: deducted (after the minimum-wage exemption) for a row of 2022 or later, computed before.
    row.setAmount("GELVERP", data_.deductedTaxes && hasValue(row, "GELVERKES") ? a("GELVERKES") : a("GELVER"));
    row.setAmount("DAMVERP", data_.deductedTaxes && hasValue(row, "DAMVERKES") ? a("DAMVERKES") : a("DAMVER"));
    // A stored 0.15 prints as 15.
    row.set("VERORP", row.value("VEROR").toDouble() * 100.0);  // stored as a fraction, printed in percent
    row.setAmount("TCOCYRD", a("COCYRD") + a("COCYRD1"));
    // GOREV falls back to UNVAN, which addArchiveFields filled from the code lists.
    if (row.text("GOREV").isEmpty()) row.set("GOREV", row.value("UNVAN"));
    if (row.text("DK").isEmpty() && !row.text("DER").isEmpty())
        row.set("DK", row.text("DER") + QLatin1Char('/') + row.text("KAD"));
}

PageSetup ArchivePayslip::pageSetup() const { return {QPageLayout::Landscape, QMarginsF(10, 5, 5, 10)}; }

Band ArchivePayslip::detail(qsizetype) const {
    Band band;
    band.row = &data_.row;
    Cell& title = band.label(QRectF(0, 0, kSlipWidth, 7), QStringLiteral("MEMUR MAAŞ BORDROSU"), Qt::AlignCenter);
    title.points = 12;
    title.bold = true;
    // The header: unit, period, the rates of the period and the two bases.
    const std::optional<data::StoredRates>& r = data_.rates;
    auto rate = [&r](std::optional<double> data::StoredRates::*member) {
        // Testing the optional member prints a stored zero but leaves a member without a value
        // empty, as it does when the period has no rates.
        return r && (*r).*member ? formatValue(*((*r).*member), Format::General) : QString();
    };
    QString highest;
    // The highest civil-servant salary needs both EYMG and KATSAYI; without either it stays empty.
    if (r && r->EYMG && r->KATSAYI) highest = formatValue(*r->EYMG * *r->KATSAYI, Format::Amount);
    const int month = data_.key.AY;
    const std::array<std::pair<QString, QString>, 8> header = {{
        {QStringLiteral("KURUMU"), data_.unitName},
        {QStringLiteral("AİT OLDUĞU AY"), QStringLiteral("%1 %2").arg(archiveMonthName(month), data_.key.YIL.trimmed())},
        {QStringLiteral("Katsayı"), rate(&data::StoredRates::KATSAYI)},
        {QStringLiteral("Tab.A.Kat."), rate(&data::StoredRates::TAK)},
        {QStringLiteral("Yan Öd.Kat."), rate(&data::StoredRates::YOD)},
        {QStringLiteral("En Y.M.M."), highest},
        {QStringLiteral("Em.Kes.Mat."), formatValue(data_.row.value("EKMAT"), Format::Amount)},
        {QStringLiteral("Top.Ver.Mat"), formatValue(data_.TOPMAT.toDouble(), Format::Amount)},
    }};
    double x = 0;
    // 70 + 40 + 3 × 28 + 30 + 29 + 29 = 282 mm, the full slip width.
    const std::array<double, 8> widths = {70, 40, 28, 28, 28, 30, 29, 29};
    for (std::size_t i = 0; i < header.size(); ++i) {
        Cell& l = band.label(QRectF(x, 9, widths[i], 4), header[i].first, Qt::AlignCenter);
        l.points = 6.5;
        l.bold = true;
        l.frame = true;
        Cell& v = band.label(QRectF(x, 13, widths[i], 4.5), header[i].second, Qt::AlignCenter);
        v.points = 7;
        v.frame = true;
        x += widths[i];
    }
    // The three lines: a caption row and a value row each.
    double y = 21;
    for (const std::vector<SlipCell>* line : {&kSlipLine1, &kSlipLine2, &kSlipLine3}) {
        double weights = 0;
        for (const SlipCell& c : *line) weights += c.weight;
        x = 0;
        for (const SlipCell& c : *line) {
            // The first line's weights total 22.2, so the name cell is 282 × 2.6 / 22.2 ≈ 33 mm
            // and a weight-1 cell about 12.7 mm.
            const double w = kSlipWidth * c.weight / weights;
            QString caption = QString::fromUtf8(c.caption);
            // "@3" takes index 2 of the six earning captions.
            if (caption.startsWith(u'@')) caption = data_.earningCaptions[std::size_t(caption.mid(1).toInt() - 1)];
            Cell& head = band.label(QRectF(x, y, w, 4.5), caption, Qt::AlignCenter);
            head.points = 5.5;
            head.bold = true;
            head.frame = true;
            Cell& value = band.field(QRectF(x, y + 4.5, w, 4.5), QString::fromLatin1(c.field), c.format,
                                     c.format == T ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            value.points = 6;
            value.frame = true;
            value.condensed = c.format == A;
            x += w;
        }
        // Each line is a 4.5 mm caption row and a 4.5 mm value row plus a 2 mm gap. Three lines
        // end at y = 54, so the band is 56 mm high.
        y += 11;
    }
    band.height = y + 2;
    return band;
}

// --- TQRESKBOR, one person's year ---

PersonYear readPersonYearList(const data::Session& session, const data::PersonYearQuery& query) {
    PersonYear year;
    year.institution = data::readInstitution(session).KURUM;
    year.year = query.year;
    if (const auto person = data::readCardPerson(session, query.person)) {
        // Name and pension number come from the person's card when it is found.
        year.ADSOY = person->ADSOY();
        year.EMSNO = person->EMSNO;
    }
    year.rows = rowsOf(data::readPersonYear(session, query));
    for (Row& row : year.rows) {
        row.set("AYAD", archiveMonthName(row.integer("AY")));
        const QString TUR = row.text("TUR");
        // Unlike archiveKindName, only kinds "1" and "2" have their own names here; every other
        // kind prints "Diğer".
        row.set("TURAD", TUR == QLatin1String("1")   ? QStringLiteral("Maaş")
                         : TUR == QLatin1String("2") ? QStringLiteral("Fark")
                                                     : QStringLiteral("Diğer"));
        const QString DER = row.text("DER"), KAD = row.text("KAD");
        row.set("DK", DER.isEmpty() && KAD.isEmpty() ? QString() : DER + QLatin1Char('/') + KAD);
        // Without a card pension number, the first row that holds one supplies it.
        if (year.EMSNO.isEmpty()) year.EMSNO = row.text("EMSNO");
    }
    return year;
}

namespace {

// 210 mm of A4 portrait less two 10 mm margins; the column widths below add up to the same 190 mm.
constexpr double kYearWidth = 190;  // A4 portrait less 10 and 10 mm

struct YearColumn {
    const char* heading;
    const char* field;
    Format format;
    double width;
};
const std::array<YearColumn, 8> kYearColumns = {{
    {" Bordro Ayı", "AYAD", T, 24},
    {"Bordro Türü", "TURAD", T, 22},
    {"Der/Kad", "DK", T, 16},
    {"Göst.", "GOS", I, 16},
    {"Ek.Göst.", "EGOS", I, 16},
    {"Gelirler ", "GELTOP", A, 32},
    {"Kesintiler", "KESTOP", A, 32},
    {"Net Ödenen", "MAAS", A, 32},
}};

}  // namespace

PersonYearList::PersonYearList(const PersonYear& year) : year_(year) {
    // The total sums printed net amounts, so it equals the sum of the column printed above it.
    for (const Row& row : year_.rows) total_ += printedAmount(row.amount("MAAS"));
}

PageSetup PersonYearList::pageSetup() const { return {QPageLayout::Portrait, QMarginsF(10, 8, 10, 10)}; }

Band PersonYearList::pageHeader(int page) const {
    Band band;
    Cell& title = band.label(QRectF(0, 0, kYearWidth, 7), QStringLiteral("BORDRO LİSTESİ"), Qt::AlignCenter);
    title.points = 12;
    title.bold = true;
    band.label(QRectF(kYearWidth - 40, 0, 28, 5), QStringLiteral("SAYFA NO :"), Qt::AlignRight | Qt::AlignVCenter);
    // The page number sits right-aligned at the right edge, after its caption.
    band.label(QRectF(kYearWidth - 12, 0, 12, 5), QString::number(page), Qt::AlignRight | Qt::AlignVCenter);
    const std::array<std::pair<QString, QString>, 4> lines = {{
        {QStringLiteral("Kurum Adı"), year_.institution},
        {QStringLiteral("Bordro Yılı  :"), QString::number(year_.year)},
        {QStringLiteral("Emekli Sicil No"), year_.EMSNO},
        {QStringLiteral("Adı ve Soyadı"), year_.ADSOY},
    }};
    double y = 9;
    for (const auto& [caption, value] : lines) {
        Cell& c = band.label(QRectF(0, y, 30, 4.5), caption);
        c.bold = true;
        c.points = 8;
        band.label(QRectF(30, y, 120, 4.5), value).points = 8;
        // Four lines of 4.8 mm from y = 9 end at 28.2; the 1 mm gap puts the heading rule at 29.2
        // and makes the band 34.7 mm high.
        y += 4.8;
    }
    y += 1;
    band.line(0, y, kYearWidth, y);
    double x = 0;
    for (const YearColumn& c : kYearColumns) {
        Cell& h = band.label(QRectF(x, y + 0.3, c.width, 4.5), QString::fromUtf8(c.heading),
                             c.format == T ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        h.bold = true;
        h.points = 8;
        x += c.width;
    }
    band.line(0, y + 5, kYearWidth, y + 5);
    band.height = y + 5.5;
    return band;
}

Band PersonYearList::detail(qsizetype index) const {
    Band band;
    band.height = 5;
    // A pointer into year_.rows, which must outlive the band.
    band.row = &year_.rows[std::size_t(index)];
    double x = 0;
    for (const YearColumn& c : kYearColumns) {
        band.field(QRectF(x, 0.3, c.width, 4.4), QString::fromLatin1(c.field), c.format,
                   c.format == T ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter)
            .points = 8;
        x += c.width;
    }
    return band;
}

std::optional<Band> PersonYearList::summary() const {
    Band band;
    band.height = 7;
    band.line(0, 0.5, kYearWidth, 0.5);
    double x = 0;
    // Every column except the last adds up to 190 − 32 = 158 mm, so the caption fills that width
    // and the total sits under "Net Ödenen".
    for (std::size_t i = 0; i + 1 < kYearColumns.size(); ++i) x += kYearColumns[i].width;
    Cell& caption = band.label(QRectF(0, 1, x, 5), QStringLiteral("Toplam"), Qt::AlignRight | Qt::AlignVCenter);
    caption.bold = true;
    caption.points = 8;
    Cell& total = band.label(QRectF(x, 1, kYearColumns.back().width, 5), formatValue(total_.toDouble(), Format::Amount),
                             Qt::AlignRight | Qt::AlignVCenter);
    total.bold = true;
    total.points = 8;
    return band;
}

}  // namespace bordro::reports
