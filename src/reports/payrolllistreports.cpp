/*
 * Prints every payroll list of the list window from a data::ListTable and its data::ListHeader,
 * using one fixed Layout per ListReport that gives the title, the header cells, the columns with
 * their relative widths and which columns carry a total. The constructor runs build() once; it
 * turns the layout into printed columns scaled to the page width, maps each printed column to a
 * table column, and splits the grouped bank list into runs of lines with the same unit code,
 * together with each run's sum. The band methods (pageHeader, detail, groupHeader, groupFooter,
 * summary) only read that prepared state. setUnitNames and setPeriod may be called after
 * construction, because unit names and the date range are read only when the bands are printed.
 */
#include "reports/payrolllistreports.h"

#include "core/amount_format.h"
#include "core/number_text.h"
#include "data/codelists.h"

#include <algorithm>
#include <array>

namespace bordro::reports {
namespace {

using data::CellKind;
using data::ListCell;
using data::PayrollList;

// Band heights are in the same unit as the column widths and the page width (mm), so they can be
// mixed freely in the QRectF positions below.
constexpr double kTitleHeight = 7.0;
constexpr double kHeaderLine = 4.5;   // one header cell
constexpr double kHeadingsHeight = 6.0;
constexpr double kLine = 4.6;         // one printed line
constexpr double kTotalsHeight = 5.5;
constexpr double kSignatures = 22.0;
// Font sizes in points: kPoints for the lines and totals, kHeadingPoints for the column headings.
constexpr double kPoints = 7;
constexpr double kHeadingPoints = 6.5;

// A report's fixed description; the layoutOf table holds one for each ListReport, and build()
// turns it into the printed columns.
struct Layout {
    const char* title;
    // Header cells: caption, and what it shows (a key read by headerValue).
    std::vector<std::pair<const char*, const char*>> header;
    // Columns after "S.No": field, heading, width (mm before scaling to the page), summed.
    struct Col {
        // An empty field marks a column with no table column of its own; in the shown layouts only
        // pension5510's "Toplam" has one, and build() gives it its parts.
        const char* field;
        // An empty heading (the KES columns) is filled in by build() from the deduction kinds'
        // names.
        const char* heading;
        // Only the ratio between widths matters: build() scales all of them, together with the
        // 9-wide "S.No", to fill the printable width.
        double width;
        // A summed column gets an entry in totals() and a cell in the summary's totals line.
        bool summed;
    };
    std::vector<Col> columns;
    // With nullptr, totals() returns only empty entries and summary() prints no totals line, only
    // the signatures.
    const char* totalsCaption;  // nullptr: no totals
};

// One-letter shorthands that keep the column tables below on one line each.
constexpr bool S = true;   // a column with a total
constexpr bool N = false;

// The layouts are function-local statics, so each one is built on first use and the returned
// reference stays valid for the whole program.
const Layout& layoutOf(ListReport report) {
    static const Layout personnel{
        "PERSONEL İSİM LİSTESİ",
        {{"Birimi", "KURUM"}, {"Birim Adı", "UNIT"}, {"Ait Olduğu Ay", "PERIOD"}},
        {{"ADSOY", "Adı ve Soyadı", 50, N},
         {"UNVAN", "Görev Ünvanı", 44, N},
         {"OGRDUR", "Öğrenim Durumu", 24, N},
         {"KGT", "İşe Giriş Tar", 19, N},
         {"EMSNO", "Em. Sicil No", 21, N},
         {"TCKNO", "T.C.Kimlik No", 23, N},
         {"BHN", "Banka Hesap No", 50, N},
         {"KIDEM", "Kıdem Yılı", 14, N}},
        nullptr};
    static const Layout pension{
        "EMEKLİ KESENEKLERİ KESİNTİLERİ LİSTESİ",
        {{"Kurum Adı", "KURUM"}, {"Birim Adı", "UNIT"}, {"Ait Olduğu Ay", "PERIOD"}},
        {{"ADSOY", "Adı ve Soyadı", 44, N},
         {"EMSNO", "Emekli Sic.No.", 20, N},
         {"EMKESM", "Memur Kes.", 22, S},
         {"EMKESD", "Devlet Kes.", 22, S},
         {"EMKES", "ToplamKesinti", 24, S},
         {"TARTIS", "Artış", 22, S},
         {"HIZBOR", "Borçlanma", 22, S}},
        "T O P L A M "};
    // The last column has no field; build() makes it a parts column, so each line shows
    // MYOI+MYOP+GSSI+GSSP and the totals line adds up those per-line sums.
    static const Layout pension5510{
        "EMEKLİ KESENEKLERİ KESİNTİLERİ LİSTESİ",
        {{"Kurum Adı", "KURUM"}, {"Birim Adı", "UNIT"}, {"Ait Olduğu Ay", "PERIOD"}},
        {{"ADSOY", "Adı ve Soyadı", 44, N},
         {"EMSNO", "Emekli Sic.No.", 20, N},
         {"MYOI", "M.Y.O.İşveren%11", 23, S},
         {"MYOP", "M.Y.O.Memur %9", 23, S},
         {"GSSI", "GSS.İşveren%7,5", 23, S},
         {"GSSP", "GSS.Memur%5", 23, S},
         {"", "Toplam", 24, S}},  // MYOI + MYOP + GSSI + GSSP
        "T O P L A M "};
    static const Layout pension12{"%12 EMEKLİ KESİNTİSİ LİSTESİ",
                                {{"DAİRESİNİN ADI", "KURUM"}, {"YIL/AY", "PERIOD"}},
                                {{"EMSNO", "Emekli Sicil No", 32, N},
                                 {"ADSOY", "Üyenin Adı Soyadı", 90, N},
                                 {"DVVIADE", "Tutarı", 32, S}},
                                "TOPLAM TUTAR"};
    static const Layout unionDues{"MEMUR SENDİKA AİDAT TEVKİFAT LİSTESİ",
                                {{"SENDİKANIN ADI", "SENDIKA"},
                                 {"G.MERKEZ ADRESİ", "ADRES"},
                                 {"BANKA HESAP NO", "BHNO"},
                                 {"DAİRESİNİN ADI", "KURUM"},
                                 {"KODU", "SENKOD"},
                                 {"YIL/AY", "PERIOD"}},
                                {{"EMSNO", "Üye No", 32, N}, {"ADSOY", "Üyenin Adı Soyadı", 90, N}, {"SENTUT", "Tutarı", 32, S}},
                                "TOPLAM TUTAR"};
    // KES1 to KES5 have empty headings on purpose: build() titles each one with its kind's name or
    // the table's heading. KESTOP keeps its own heading.
    static const Layout special{"MEMUR ÖZEL KESİNTİLER LİSTESİ",
                              {{"Kurum Adı", "KURUM"}, {"Birim Adı", "UNIT"}, {"Ait Olduğu Ay", "PERIOD"}},
                              {{"ADSOY", "Adı ve Soyadı", 40, N},
                               {"EMSNO", "S.S.N", 18, N},
                               {"KES1", "", 20, S},
                               {"KES2", "", 20, S},
                               {"KES3", "", 20, S},
                               {"KES4", "", 20, S},
                               {"KES5", "", 20, S},
                               {"KESTOP", "TOPLAM", 22, S}},
                              "T O P L A M "};
    // "KES" is a placeholder that build() replaces with KES<n>, where n is the filter's deduction
    // kind.
    static const Layout specialOne{"MEMUR ÖZEL KESİNTİLER LİSTESİ",
                                 {{"Birim Adı", "UNIT"}, {"Ait Olduğu Ay", "PERIOD"}},
                                 {{"ADSOY", "Adı ve Soyadı", 80, N}, {"EMSNO", "S.S.N", 30, N}, {"KES", "", 40, S}},
                                 "T O P L A M "};
    static const Layout garnishment{"MEMUR İCRA KESİNTİSİ LİSTESİ",
                                  {{" Kurum Adı", "KURUM"}, {" Kesinti Yılı / Ayı", "PERIOD"}},
                                  {{"EMSNO", "Emekli Sicil No", 32, N},
                                   {"ADSOY", " Adı Soyadı", 90, N},
                                   {"ICRA", "Kesinti Tutarı", 32, S}},
                                  "TOPLAM TUTAR"};
    static const Layout rent{"MEMUR KİRA LİSTESİ",
                           {{"BİRİMİ", "UNIT"}, {"YIL/AY", "PERIOD"}},
                           {{"ADSOY", "Üyenin Adı Soyadı", 60, N},
                            {"UNVAN", "Görevi", 50, N},
                            {"EMSNO", "Emekli Sicil No", 28, N},
                            {"KIRA", "Tutarı", 28, S}},
                           "TOPLAM TUTAR"};
    static const Layout tax{"VERGİ KESİNTİLERİ LİSTESİ",
                          {{"Kurum Adı", "KURUM"}, {"Birim Adı", "UNIT"}, {"Ait Olduğu Ay", "PERIOD"}},
                          {{"ADSOY", "Adı ve Soyadı", 44, N},
                           {"EMSNO", "Emekli Sic.No.", 20, N},
                           {"VERMAT", "G.V.Matrahı", 23, S},
                           {"VEROR", "G.V.Oranı", 14, N},
                           {"GELVER", "G.V.Tutarı", 22, S},
                           {"DVMAT", "D.V.Matrahı", 23, S},
                           {"DAMVER", "D.V.Tutarı", 22, S}},
                          "T O P L A M "};
    static const Layout guarantee{"MEMUR KEFALET KESİNTİSİ LİSTESİ",
                                {{" Kurum Adı", "KURUM"}, {" Kesinti Yılı / Ayı", "PERIOD"}},
                                {{"EMSNO", "Em.Sic.No.", 32, N},
                                 {"ADSOY", " Adı Soyadı", 90, N},
                                 {"KEFALET", "Kesinti Tutarı", 32, S}},
                                "TOPLAM TUTAR"};
    // The first bank form prints as an ordinary list, with totals for every amount column.
    static const Layout bank{"AYLIKLARI BANKA VASITASI İLE ÖDENECEK PERSONEL LİSTESİ",
                           {{"Banka Adı", "BANK"}, {"Düzenleyen Kurum", "KURUM"}, {"Ait Olduğu Ay", "PERIOD"}},
                           {{"ADSOY", "Adı ve Soyadı", 36, N},
                            {"TCKNO", "T.C.Kimlik No", 19, N},
                            {"BHN", "Banka H.No", 33, N},
                            {"MAAS", "Maaş Tutarı", 18.5, S},
                            {"FARK", "Maaş Farkı", 17, S},
                            {"TOPLAM", "Toplam", 18.5, S},
                            {"OZKES", "Kesinti T.", 15, S},
                            {"NET", "Ele Geçen", 18.5, S}},
                           "T O P L A M "};
    // The grouped bank form prints no header cells, because pageHeader writes its own lines, and
    // only NET is summed. build() and groupFooter take the last column as NET, so NET must stay
    // last.
    static const Layout bank2{"BANKA LİSTESİ",
                            {},
                            {{"TCKNO", "T.C.Kimlik No", 19, N},
                             {"ADSOY", "Adı ve Soyadı", 36, N},
                             {"BHN", "Banka H.No", 33, N},
                             {"MAAS", "Maaş Tutarı", 18.5, N},
                             {"FARK", "Maaş Farkı", 17, N},
                             {"TOPLAM", "Toplam", 18.5, N},
                             {"OZKES", "Kesinti T.", 15, N},
                             {"NET", "Ele Geçen", 18.5, S}},
                            "Genel Toplam"};
    static const Layout privatePension{"B.E.S. KESİNTİSİ LİSTESİ",
                                     {{"BİRİM ADI", "UNIT"}, {"YIL/AY", "PERIOD"}},
                                     {{"TCKNO", "T.C.Kimlik No", 22, N},
                                      {"EMSNO", "Emekli Sicil No", 22, N},
                                      {"ADSOY", " Adı Soyadı", 50, N},
                                      {"BES", "B.E.S.Tutarı", 24, S},
                                      {"EKMAT", "Em.Kes.Matrahı", 26, N},
                                      {"GSSMAT", "GSS.Matrahı", 26, N}},
                                     "TOPLAM TUTAR"};
    static const Layout allowance{"A.G.İ. LİSTESİ",
                                {{"BİRİM ADI", "UNIT"}, {"YIL/AY", "PERIOD"}},
                                {{"EMSNO", "Emekli Sicil No", 32, N},
                                 {"ADSOY", " Adı Soyadı", 90, N},
                                 {"VIADE", "Tutarı", 32, S}},
                                "TOPLAM TUTAR"};
    static const Layout safekeeping{"MEMUR AÇIĞA ALINAN PERSONEL EMANET LİSTESİ",
                                  {{" Kurum Adı", "KURUM"}, {" Kesinti Yılı / Ayı", "PERIOD"}},
                                  {{"EMSNO", "Emekli Sicil No", 32, N},
                                   {"ADSOY", " Adı Soyadı", 90, N},
                                   {"ACIKKES", "Kesinti Tutarı", 32, S}},
                                  "TOPLAM TUTAR"};
    // The "RANGE" cell is built from the dates given to setPeriod. The table from unionDuesTable
    // also has TCKNO and TAR, but they are not printed here.
    static const Layout unionPeriod{"MEMUR SENDİKA AİDAT TEVKİFAT LİSTESİ",
                                  {{"Kurum Adı", "KURUM"}, {"Birim Adı", "UNIT"}, {"Tarih Aralığı", "RANGE"}},
                                  {{"ADSOY", "Üyenin Adı Soyadı", 76, N},
                                   {"SEN1", "Sendika1", 32, S},
                                   {"SEN2", "Sendika2", 32, S},
                                   {"SEN3", "Sendika3", 32, S}},
                                  "TOPLAM TUTAR"};
    switch (report) {
    case ListReport::TQRPERYAZ: return personnel;
    case ListReport::TQRPEMKYAZ: return pension;
    case ListReport::TQRPEMKYAZ1: return pension5510;
    case ListReport::TQRPGEC: return pension12;
    case ListReport::TQRPSENYAZ: return unionDues;
    case ListReport::TQRPKESYAZ: return special;
    case ListReport::TQRPKESYAZ1: return specialOne;
    case ListReport::TQRPICRYAZ: return garnishment;
    case ListReport::TQRKIRALST: return rent;
    case ListReport::TQRPVERKYAZ: return tax;
    case ListReport::TQRPKEFYAZ: return guarantee;
    case ListReport::TQRPBANYAZ: return bank;
    case ListReport::TQRPBANYAZ2: return bank2;
    case ListReport::TQRBESLST: return privatePension;
    case ListReport::TQRAGILST: return allowance;
    case ListReport::TQREMANETYAZ: return safekeeping;
    case ListReport::TQRSENDET: return unionPeriod;
    }
    // Reached only for a value outside the enumerators; it falls back to the staff list.
    return personnel;
}

// The first row of the tables that print a whole number (a line number) or a code.
QString integerText(qint64 value) { return QString::fromStdString(formatInteger(value, false)); }

// Returns the cell itself, so that callers can chain a further setting such as ".frame = true".
Cell& styled(Cell& cell, double points, bool bold = false) {
    cell.points = points;
    cell.bold = bold;
    return cell;
}

}  // namespace

// Example: a pension list whose filter has insurance law5510 prints as TQRPEMKYAZ1; a
// special-deduction list with any deductionKind set prints as TQRPKESYAZ1. The union dues list
// maps to TQRPSENYAZ and never to TQRSENDET, which only unionDuesReport chooses.
ListReport listReportOf(PayrollList list, const data::ListFilter& filter, const data::ListHeader& header) {
    switch (list) {
    case PayrollList::personnel: return ListReport::TQRPERYAZ;
    case PayrollList::pension:
        return filter.insurance == data::InsuranceKind::law5510 ? ListReport::TQRPEMKYAZ1 : ListReport::TQRPEMKYAZ;
    case PayrollList::pension12: return ListReport::TQRPGEC;
    case PayrollList::unionDues: return ListReport::TQRPSENYAZ;
    case PayrollList::specialDeductions:
        return filter.deductionKind ? ListReport::TQRPKESYAZ1 : ListReport::TQRPKESYAZ;
    case PayrollList::garnishment: return ListReport::TQRPICRYAZ;
    case PayrollList::rent: return ListReport::TQRKIRALST;
    case PayrollList::tax: return ListReport::TQRPVERKYAZ;
    case PayrollList::guarantee: return ListReport::TQRPKEFYAZ;
    case PayrollList::bank: return header.bankListFirstForm ? ListReport::TQRPBANYAZ : ListReport::TQRPBANYAZ2;
    case PayrollList::privatePension: return ListReport::TQRBESLST;
    case PayrollList::allowance: return ListReport::TQRAGILST;
    case PayrollList::safekeeping: return ListReport::TQREMANETYAZ;
    }
    return ListReport::TQRPERYAZ;
}

// The array is indexed by the enum's underlying value, so its order must match the declaration
// order of ListReport. A new enumerator needs its name at the same position, and the array size
// must change with it.
QString nameOf(ListReport report) {
    static const std::array<const char*, 17> names = {
        "TQRPERYAZ",  "TQRPEMKYAZ", "TQRPEMKYAZ1", "TQRPGEC",     "TQRPSENYAZ", "TQRPKESYAZ",
        "TQRPKESYAZ1", "TQRPICRYAZ", "TQRKIRALST", "TQRPVERKYAZ", "TQRPKEFYAZ", "TQRPBANYAZ",
        "TQRPBANYAZ2", "TQRBESLST",  "TQRAGILST",  "TQREMANETYAZ", "TQRSENDET"};
    return QString::fromLatin1(names[std::size_t(report)]);
}

QString titleOf(ListReport report) { return QString::fromUtf8(layoutOf(report).title); }

bool alwaysPreviewed(ListReport report) { return report == ListReport::TQRPBANYAZ; }

// Tries each alternative in turn. Text is trimmed, an invalid date prints empty, and any
// alternative not listed here also prints empty.
QString listCellText(const ListCell& cell) {
    if (const auto* text = std::get_if<QString>(&cell)) return text->trimmed();
    if (const auto* number = std::get_if<qint64>(&cell)) return integerText(*number);
    if (const auto* amount = std::get_if<Currency>(&cell)) return QString::fromStdString(formatAmount(*amount));
    if (const auto* rate = std::get_if<double>(&cell)) return QString::fromStdString(formatDecimal(*rate, 2));
    if (const auto* date = std::get_if<QDate>(&cell)) return date->isValid() ? date->toString(u"dd.MM.yyyy") : QString();
    return {};
}

// The cells of each row must be listed in the same order as table.columns, because a cell is found
// by its column's index.
data::ListTable unionDuesTable(const data::UnionDuesPeriod& period) {
    data::ListTable table;
    table.list = PayrollList::unionDues;
    table.columns = {
        {QStringLiteral("ADSOY"), QStringLiteral("Adı ve Soyadı"), CellKind::text, false, true},
        {QStringLiteral("TCKNO"), QStringLiteral("T.C.Kimlik No"), CellKind::text, false, true},
        {QStringLiteral("SEN1"), QStringLiteral("Sendika 1"), CellKind::amount, true, true},
        {QStringLiteral("SEN2"), QStringLiteral("Sendika2"), CellKind::amount, true, true},
        {QStringLiteral("SEN3"), QStringLiteral("Sendıka3"), CellKind::amount, true, true},
        {QStringLiteral("TAR"), QStringLiteral("Tarih"), CellKind::date, false, true},
    };
    table.rows.reserve(period.rows.size());
    for (const data::UnionDuesRow& r : period.rows) {
        data::ListRow row;
        row.PKAYNO = r.PKAYNO;
        // AY holds the month of the row's date, and 0 when the date is invalid.
        row.AY = r.TAR.isValid() ? r.TAR.month() : 0;
        row.cells = {r.ADSOY, r.TCKNO, r.SEN1, r.SEN2, r.SEN3, r.TAR};
        table.rows.push_back(std::move(row));
    }
    return table;
}

// build() runs here, so the columns, their widths and the unit groups are fixed for the object's
// lifetime; changing the table afterwards would need another build().
PayrollListReport::PayrollListReport(ListReport report, data::ListTable table, data::ListHeader header)
    : report_(report), table_(std::move(table)), header_(std::move(header)) {
    build();
}

// report_ is declared before table_ and header_, so listReportOf reads the parameters before they
// are moved from. Reordering the members would make it read moved-from objects.
PayrollListReport::PayrollListReport(data::ListTable table, data::ListHeader header)
    : report_(listReportOf(table.list, table.filter, header)), table_(std::move(table)), header_(std::move(header)) {
    build();
}

void PayrollListReport::build() {
    const Layout& layout = layoutOf(report_);
    columns_.clear();
    // The running number column has no field, so tableColumn_ holds -1 for it, and cellText prints
    // the line number for column 0.
    columns_.push_back({QString(), QStringLiteral("S.No"), 9, false, {}});
    // A special-deduction kind's column is titled with the kind's name; a kind without a name keeps
    // the table's heading ("Kesinti 3"), as the list's tab shows it.
    auto kindHeading = [this](int n) {
        if (n >= 1 && n <= header_.deductionNames.size() && !header_.deductionNames[n - 1].trimmed().isEmpty())
            return header_.deductionNames[n - 1];
        const int t = table_.columnOf(QStringLiteral("KES%1").arg(n));
        return t >= 0 ? table_.columns[std::size_t(t)].heading : QString();
    };
    for (const Layout::Col& c : layout.columns) {
        Column column{QString::fromUtf8(c.field), QString::fromUtf8(c.heading), c.width, c.summed, {}};
        if (report_ == ListReport::TQRPEMKYAZ1 && column.field.isEmpty())
            column.parts = {QStringLiteral("MYOI"), QStringLiteral("MYOP"), QStringLiteral("GSSI"), QStringLiteral("GSSP")};
        // The special-deduction columns are titled with the kinds' names.
        if (report_ == ListReport::TQRPKESYAZ && column.field.startsWith(QLatin1String("KES")) &&
            column.field != QLatin1String("KESTOP")) {
            // The field's number follows "KES": "KES2" gives mid(3) = "2", so n = 2.
            column.heading = kindHeading(column.field.mid(3).toInt());
        }
        if (report_ == ListReport::TQRPKESYAZ1 && column.field == QLatin1String("KES")) {
            // listReportOf picks this report only when a kind is set; with the explicit
            // constructor and no kind, the column falls back to KES1.
            const int n = table_.filter.deductionKind.value_or(1);
            column.field = QStringLiteral("KES%1").arg(n);
            column.heading = kindHeading(n);
        }
        columns_.push_back(std::move(column));
    }
    // The widths fill the printable width.
    double sum = 0;
    for (const Column& c : columns_) sum += c.width;
    // Example: pension12's widths add up to 9+32+90+32 = 163. For a printable width of 190, each
    // width is multiplied by 190/163 ≈ 1.166. The sum is never zero, because "S.No" is always
    // present.
    const double scale = pageSetup().width() / sum;
    for (Column& c : columns_) c.width *= scale;

    tableColumn_.clear();
    // Parts columns and "S.No" get -1. A field the table lacks gets a negative index from
    // columnOf, and cellText and cellAmount print such a column as empty.
    for (const Column& c : columns_) tableColumn_.push_back(c.field.isEmpty() ? -1 : table_.columnOf(c.field));

    groups_.clear();
    groupSums_.clear();
    // A group is a run of consecutive lines with the same BKOD, so the table must come sorted by
    // unit for each unit to form one group. Example: BKOD 5,5,7,5 gives groups (0,1), (2,2) and
    // (3,3). groups_ is therefore sorted by both first and last line, which the binary searches
    // below rely on.
    if (grouped()) {
        for (qsizetype i = 0; i < qsizetype(table_.rows.size()); ++i) {
            if (groups_.empty() || table_.rows[std::size_t(i)].BKOD != table_.rows[std::size_t(groups_.back().first)].BKOD)
                groups_.push_back({i, i});
            groups_.back().second = i;
        }
        // The last printed column, NET in the grouped bank layout.
        const std::size_t net = columns_.size() - 1;
        for (const auto& [first, last] : groups_) {
            Currency sum;
            // A line whose NET cell is missing or not an amount adds zero.
            for (qsizetype i = first; i <= last; ++i) sum += cellAmount(i, net).value_or(Currency{});
            groupSums_.push_back(sum);
        }
    }
}

// Binary search over the groups' first lines. Example: with groups (0,1), (2,2), (3,3), index 2
// gives 1, and index 1 gives -1 because no group starts there.
int PayrollListReport::groupStartingAt(qsizetype index) const {
    const auto it = std::lower_bound(groups_.begin(), groups_.end(), index,
                                     [](const auto& group, qsizetype i) { return group.first < i; });
    return it != groups_.end() && it->first == index ? int(it - groups_.begin()) : -1;
}

// The same search over the last lines: with the groups above, index 1 gives 0, and index 0 gives
// -1.
int PayrollListReport::groupEndingAt(qsizetype index) const {
    const auto it = std::lower_bound(groups_.begin(), groups_.end(), index,
                                     [](const auto& group, qsizetype i) { return group.second < i; });
    return it != groups_.end() && it->second == index ? int(it - groups_.begin()) : -1;
}

// Only the "RANGE" header cell reads these dates, at print time, so this may be called after
// construction.
void PayrollListReport::setPeriod(const QDate& from, const QDate& to) {
    from_ = from;
    to_ = to;
}

QString PayrollListReport::title() const { return titleOf(report_); }

// build() also reads this to scale the columns, so the orientation decides the printed widths.
PageSetup PayrollListReport::pageSetup() const {
    // The staff list's eight columns of text (the bank account number among them) do not fit a
    // portrait page in a readable size.
    if (report_ == ListReport::TQRPERYAZ) return {QPageLayout::Landscape, QMarginsF(10, 8, 10, 8)};
    return {QPageLayout::Portrait, QMarginsF(10, 8, 10, 8)};
}

QStringList PayrollListReport::headings() const {
    QStringList list;
    for (const Column& c : columns_) list << c.heading;
    return list;
}

// A key the chain below does not know yields an empty value. SENKOD prints empty when it is zero
// or negative.
std::vector<std::pair<QString, QString>> PayrollListReport::headerCells() const {
    std::vector<std::pair<QString, QString>> cells;
    for (const auto& [caption, key] : layoutOf(report_).header) {
        const QString k = QString::fromLatin1(key);
        QString value;
        if (k == "KURUM") value = header_.KURUM;
        else if (k == "UNIT") value = header_.unitName;
        else if (k == "PERIOD") value = header_.periodText;
        else if (k == "SENDIKA") value = header_.SENDIKA;
        else if (k == "ADRES") value = header_.ADRES;
        else if (k == "BHNO") value = header_.BHNO;
        else if (k == "SENKOD") value = header_.SENKOD > 0 ? QString::number(header_.SENKOD) : QString();
        else if (k == "BANK") value = header_.bankName;
        else if (k == "RANGE")
            value = from_.toString(u"dd.MM.yyyy") + QStringLiteral(" - ") + to_.toString(u"dd.MM.yyyy");
        cells.emplace_back(QString::fromUtf8(caption), value);
    }
    return cells;
}

QString PayrollListReport::totalsCaption() const {
    const char* caption = layoutOf(report_).totalsCaption;
    return caption ? QString::fromUtf8(caption) : QString();
}

// The row index is not checked; callers pass 0 to detailCount()-1. A parts column always returns a
// value: it adds the Currency cells of its fields and skips fields that are missing or hold
// something else, so it yields zero when none apply. Any other column yields nullopt when its
// table column is missing, beyond the row's cells, or not an amount.
std::optional<Currency> PayrollListReport::cellAmount(qsizetype row, std::size_t column) const {
    const data::ListRow& r = table_.rows[std::size_t(row)];
    const Column& c = columns_[column];
    if (!c.parts.isEmpty()) {
        Currency sum;
        for (const QString& part : c.parts) {
            const int t = table_.columnOf(part);
            if (t >= 0 && std::size_t(t) < r.cells.size())
                if (const auto* a = std::get_if<Currency>(&r.cells[std::size_t(t)])) sum += *a;
        }
        return sum;
    }
    const int t = tableColumn_[column];
    if (t < 0 || std::size_t(t) >= r.cells.size()) return std::nullopt;
    if (const auto* a = std::get_if<Currency>(&r.cells[std::size_t(t)])) return *a;
    return std::nullopt;
}

// Column 0 is the running number, 1-based. A parts column prints its computed sum, and a column
// with no table cell prints empty.
QString PayrollListReport::cellText(qsizetype row, std::size_t column) const {
    if (column == 0) return QString::number(row + 1);
    const Column& c = columns_[column];
    if (!c.parts.isEmpty()) return QString::fromStdString(formatAmount(cellAmount(row, column).value_or(Currency{})));
    const int t = tableColumn_[column];
    const data::ListRow& r = table_.rows[std::size_t(row)];
    if (t < 0 || std::size_t(t) >= r.cells.size()) return {};
    return listCellText(r.cells[std::size_t(t)]);
}

// The result has one entry per printed column, set only for summed columns, and all entries stay
// empty when the layout has no totals caption. Cells that are not amounts count as zero. Example:
// in the grouped bank list only the NET entry is set.
std::vector<std::optional<Currency>> PayrollListReport::totals() const {
    std::vector<std::optional<Currency>> sums(columns_.size());
    if (!layoutOf(report_).totalsCaption) return sums;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (!columns_[c].summed) continue;
        Currency sum;
        for (qsizetype i = 0; i < detailCount(); ++i) sum += cellAmount(i, c).value_or(Currency{});
        sums[c] = sum;
    }
    return sums;
}

// Name lookup in order: a non-empty BIRIM cell of the row; then setUnitNames' entry for BKOD; then
// the header's unit name, if the filter is restricted to exactly this unit; otherwise the code
// itself as a number.
QString PayrollListReport::unitNameOf(qsizetype row) const {
    const data::ListRow& r = table_.rows[std::size_t(row)];
    const int t = table_.columnOf(QStringLiteral("BIRIM"));
    if (t >= 0 && std::size_t(t) < r.cells.size()) {
        const QString name = listCellText(r.cells[std::size_t(t)]);
        if (!name.isEmpty()) return name;
    }
    if (const auto named = unitNames_.find(r.BKOD); named != unitNames_.end() && !named->second.isEmpty())
        return named->second;
    if (table_.filter.unit && *table_.filter.unit == r.BKOD && !header_.unitName.isEmpty()) return header_.unitName;
    return QString::number(r.BKOD);
}

// There is one entry per group, so a unit whose lines are not adjacent appears more than once.
std::vector<std::pair<QString, Currency>> PayrollListReport::unitTotals() const {
    std::vector<std::pair<QString, Currency>> units;
    for (std::size_t g = 0; g < groups_.size(); ++g) units.emplace_back(unitNameOf(groups_[g].first), groupSums_[g]);
    return units;
}

// The returned height is top plus the headings' height, so the band also covers the space above
// the headings; pageHeader uses it directly as its own height.
Band PayrollListReport::headingsBand(double top) const {
    Band band;
    double x = 0;
    for (const Column& c : columns_) {
        Cell& cell = band.label(QRectF(x, top, c.width, kHeadingsHeight), c.heading, Qt::AlignCenter);
        styled(cell, kHeadingPoints, true).frame = true;
        x += c.width;
    }
    band.height = top + kHeadingsHeight;
    return band;
}

// The grouped bank list prints four centred lines and no column headings here, because groupHeader
// repeats the headings under each unit's caption. The other reports print the title, the header
// cells and then the headings.
Band PayrollListReport::pageHeader(int page) const {
    const double width = pageSetup().width();
    Band band;
    double y = 0;
    if (grouped()) {
        // "T.C.", the institution, "BANKA LİSTESİ" and the period, one centred line each.
        const QString period = header_.monthText + QStringLiteral("  ") + QString::number(table_.filter.year);
        for (const QString& text : {QStringLiteral("T.C."), header_.KURUM, title(), period}) {
            styled(band.label(QRectF(0, y, width, 5), text, Qt::AlignCenter), 9, true);
            y += 5;
        }
    } else {
        styled(band.label(QRectF(0, y, width, kTitleHeight), title(), Qt::AlignCenter), 10, true);
        y += kTitleHeight + 1;
    }
    // The page number sits at the top right: the caption spans from width-32 to width-10 and the
    // number fills the last 10.
    styled(band.label(QRectF(width - 32, 0, 22, 4.5), QStringLiteral("SAYFA NO :"), Qt::AlignRight | Qt::AlignVCenter), 7);
    styled(band.label(QRectF(width - 10, 0, 10, 4.5), QString::number(page), Qt::AlignRight | Qt::AlignVCenter), 7);
    for (const auto& [caption, value] : headerCells()) {
        // Each header line has a 40-wide caption, a 4-wide colon and the value across the rest of
        // the width.
        styled(band.label(QRectF(0, y, 40, kHeaderLine), caption), 7.5, true);
        styled(band.label(QRectF(40, y, 4, kHeaderLine), QStringLiteral(":")), 7.5, true);
        styled(band.label(QRectF(44, y, width - 44, kHeaderLine), value), 7.5);
        y += kHeaderLine;
    }
    y += 1.5;
    if (grouped()) {
        band.height = y;
        return band;
    }
    // The headings start below the header cells, and their band height already includes y, so it
    // becomes the page header's height.
    Band headings = headingsBand(y);
    band.cells.insert(band.cells.end(), headings.cells.begin(), headings.cells.end());
    band.height = headings.height;
    return band;
}

// Every line has the same height whatever its content, so cells are not wrapped to fit.
double PayrollListReport::detailHeight(qsizetype) const { return kLine; }

Band PayrollListReport::detail(qsizetype index) const {
    Band band;
    band.height = kLine;
    double x = 0;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const Column& column = columns_[c];
        // A cell is right-aligned as a number for the running number, summed or parts columns, and
        // table columns of any non-text kind. A column with no table column (-1) and no total
        // counts as text.
        const bool number = c == 0 || column.summed || !column.parts.isEmpty() ||
                            (tableColumn_[c] >= 0 && table_.columns[std::size_t(tableColumn_[c])].kind != CellKind::text);
        Cell& cell = band.label(QRectF(x, 0, column.width, kLine), cellText(index, c),
                                c == 0 ? Qt::AlignCenter
                                : number ? Qt::AlignRight | Qt::AlignVCenter
                                         : Qt::AlignLeft | Qt::AlignVCenter);
        styled(cell, kPoints).frame = true;
        x += column.width;
    }
    return band;
}

// Printed only before the first line of each group: the unit's caption line, then the column
// headings just below it.
std::optional<Band> PayrollListReport::groupHeader(qsizetype index) const {
    if (!grouped() || groupStartingAt(index) < 0) return std::nullopt;
    Band band = headingsBand(kHeaderLine + 0.5);
    styled(band.label(QRectF(0, 0, pageSetup().width(), kHeaderLine), QStringLiteral("BİRİMİ : ") + unitNameOf(index)), 8,
           true);
    return band;
}

// Printed only after the last line of each group. The caption spans every column before NET, and
// the group's sum sits under NET.
std::optional<Band> PayrollListReport::groupFooter(qsizetype index) const {
    const int g = grouped() ? groupEndingAt(index) : -1;
    if (g < 0) return std::nullopt;
    Band band;
    band.height = kTotalsHeight + 1.5;
    const std::size_t net = columns_.size() - 1;
    double x = 0;
    for (std::size_t c = 0; c < net; ++c) x += columns_[c].width;
    styled(band.label(QRectF(0, 0, x, kTotalsHeight), QStringLiteral("Bölüm Toplamı"), Qt::AlignRight | Qt::AlignVCenter),
           kPoints, true);
    Cell& sum = band.label(QRectF(x, 0, columns_[net].width, kTotalsHeight),
                           QString::fromStdString(formatAmount(groupSums_[std::size_t(g)])),
                           Qt::AlignRight | Qt::AlignVCenter);
    styled(sum, kPoints, true).frame = true;
    return band;
}

// The totals caption spans every column before the first one with a total. Example: in pension12,
// first is 3, so "TOPLAM TUTAR" covers S.No, EMSNO and ADSOY, and the sums follow. If no column
// had a total, the caption would span the full width and no sum cells would follow.
std::optional<Band> PayrollListReport::summary() const {
    const double width = pageSetup().width();
    Band band;
    double y = 1;
    const QString caption = totalsCaption();
    if (!caption.isEmpty()) {
        const auto sums = totals();
        std::size_t first = columns_.size();
        for (std::size_t c = 0; c < columns_.size(); ++c)
            if (sums[c]) {
                first = c;
                break;
            }
        double x = 0;
        for (std::size_t c = 0; c < first; ++c) x += columns_[c].width;
        styled(band.label(QRectF(0, y, x, kTotalsHeight), caption, Qt::AlignRight | Qt::AlignVCenter), kPoints + 0.5, true)
            .frame = true;
        for (std::size_t c = first; c < columns_.size(); ++c) {
            const QString text = sums[c] ? QString::fromStdString(formatAmount(*sums[c])) : QString();
            Cell& cell = band.label(QRectF(x, y, columns_[c].width, kTotalsHeight), text, Qt::AlignRight | Qt::AlignVCenter);
            styled(cell, kPoints, true).frame = true;
            cell.condensed = true;
            x += columns_[c].width;
        }
        y += kTotalsHeight;
    }
    // The unit's three signatories: caption, name, title.
    const std::array<std::array<QString, 3>, 3> blocks = {{
        {QStringLiteral("Düzenleyen"), header_.TAS, header_.TUN},
        {QStringLiteral("Muhasebe Yetkilisi"), header_.SAS, header_.SUN},
        {QStringLiteral("Harcama Yetkilisi"), header_.IAS, header_.IUN},
    }};
    // The three signatory blocks share the page width equally.
    const double blockWidth = width / 3;
    y += 5;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const double bx = double(b) * blockWidth;
        styled(band.label(QRectF(bx, y, blockWidth, 4), blocks[b][0], Qt::AlignCenter), 7.5, true);
        styled(band.label(QRectF(bx, y + 4.5, blockWidth, 4), blocks[b][1], Qt::AlignCenter), 7.5);
        styled(band.label(QRectF(bx, y + 9, blockWidth, 4), blocks[b][2], Qt::AlignCenter), 7.5);
    }
    // y already includes the 5 gap, so subtracting 5 keeps the band at kSignatures below the
    // totals. Example: with totals, y = 1 + 5.5 + 5 = 11.5, which gives a height of 28.5.
    band.height = y + kSignatures - 5;
    return band;
}

// The report's kind comes from listReportOf through the two-argument constructor. If two units
// share a BKOD, the later entry in the code list overwrites the earlier one's name.
std::unique_ptr<PayrollListReport> makeListReport(const data::Session& session, data::ListTable table,
                                                  data::ListHeader header) {
    auto report = std::make_unique<PayrollListReport>(std::move(table), std::move(header));
    std::map<int, QString> names;
    for (const data::UnitCode& unit : session.codeLists().units()) names[unit.BKOD] = unit.BIRIM;
    report->setUnitNames(std::move(names));
    return report;
}

// TQRSENDET is passed explicitly because the table's list is unionDues, which listReportOf would
// map to TQRPSENYAZ. The period is set before printing, so the "RANGE" cell shows it.
std::unique_ptr<PayrollListReport> unionDuesReport(const data::UnionDuesPeriod& period, const data::ListHeader& header,
                                                   const QDate& from, const QDate& to) {
    auto report = std::make_unique<PayrollListReport>(ListReport::TQRSENDET, unionDuesTable(period), header);
    report->setPeriod(from, to);
    return report;
}

}  // namespace bordro::reports
