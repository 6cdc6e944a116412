/*
 * Builds the archive list's export columns by interleaving three fixed tables with the earning
 * kinds (KAZ1..KAZ10) and deduction kinds (KES1..KES5) that occur in the list, then renders every
 * row through those columns, either into an .xlsx workbook or as semicolon-separated CSV text. A
 * column's field is either a plain row column or an "A op B" pair, and archiveExportText and
 * archiveExportAmount interpret it through joined. Each writer calls archiveExportColumns once, so
 * every row of one export shares the same column set. The CSV writer builds the whole text in
 * memory before handing it to writeFileAtomically.
 */
#include "exports/archiveexport.h"

#include "core/amount_format.h"
#include "core/rounding.h"
#include "exports/outputfile.h"
#include "exports/xlsxworkbook.h"

#include <QMetaType>
#include <QStringList>

#include <optional>

namespace bordro::exports {
namespace {

using reports::Row;

// One entry of the constexpr tables below: the title as UTF-8, whether its cells are text, and the
// row field as Latin-1; append turns each entry into an ArchiveExportColumn.
struct FixedColumn {
    const char* title;
    bool text;
    const char* field;
};

// The columns before the additional earnings: what the person was paid and on what grounds.
constexpr FixedColumn kPayColumns[] = {
    {"MAAŞ TÜRÜ", true, "TURAD"},
    {"MAAŞ DÖNEMİ", true, "YIL / AY"},
    {"EMEKLİ SİCİL NO", true, "EMSNO"},
    {"ADI SOYADI", true, "ADSOY"},
    {"DERECE / KADEME", true, "DER / KAD"},
    {"AYLIK TUTAR", false, "AYTUT"},
    {"GÖSTERGE", true, "GOS"},
    {"EK GÖSTERGE PUANI", true, "EGOS"},
    {"EK GÖSTERGE", false, "EGOSTUT"},
    {"TABAN AYLIĞI", false, "TABAY"},
    {"KIDEM AYLIĞI", false, "KIDAY"},
    {"YAN ÖDEME PUANI", true, "YOP"},
    {"YAN ÖDEME", false, "YANOD"},
    {"ÖZEL HİZMET PUANI", true, "OHT"},
    {"ÖZEL HİZMET TAZMİNATI", false, "OZHIZTAZ"},
    {"EK ÖDEME PUANI", false, "EKOD"},
    {"EK ÖDEME ", false, "EKODTUT"},
    {"EK TAZMİNAT TUTARI", false, "EKTAZ"},
    {"LOJMAN TAZMİNAT ", false, "LOJTAZ"},
    {"DİĞER TAZMİNAT ", false, "DIGTAZ"},
    {"AİLE YARDIMI ", false, "AILEYRD"},
    {"0-6 YAŞ ÇOCUK", true, "COC1"},
    {"6 YAŞ ÜZERİ ÇOCUK", true, "COC2"},
    {"ÇOCUK YARDIMI", false, "COCYRD"},
    {"YEMEK BEDELİ", false, "YEMEK"},
    {"M.Y.O.İŞVEREN HİSSESİ", false, "MYOI"},
    {"G.S.S.İŞVEREN HİSSESİ", false, "GSSI"},
    {"GSS MATRAHI", false, "GSSMAT"},
    {"EMEKLİ KESENEĞİ(%20)", false, "EMKESD + EMKESM"},
    {"TERFİ FARKI", false, "TERFAR"},
    {"FAZLA MESAİ", false, "FAZMES"},
};

// Between the additional earnings and the special deductions: the gross, the taxes and the
// deductions of fixed kind.
constexpr FixedColumn kTaxColumns[] = {
    {"GELİR TOPLAMI", true, "GELTOP"},
    {"VERGİ MATRAHI", false, "VERMAT"},
    {"VERGİ ORANI", false, "VEROR"},
    {"TOPLAM GELİR VERGİSİ", false, "TGVMAT"},
    {"GELİR VERGİSİ(HESAPLANAN)", false, "GELVER"},
    {"GELİR VERGİSİ(İNDİRİLEN)", false, "GELVER1"},
    {"GELİR VERGİSİ (KESİLEN)", false, "GELVER - GELVER1"},
    {"DAMGA VERGİ MATRAHI", false, "DVMAT"},
    {"DAMGA VERGİSİ", false, "DAMVER"},
    {"EMEKLİ KESENEĞİ(MEMUR)", false, "EMKESM"},
    {"EMEKLİ KESENEĞİ(İŞVEREN)", false, "EMKESD"},
    {"M.Y.O.İŞVEREN (%11)", false, "MYOI"},
    {"M.Y.O.PERSONEL(%9)", false, "MYOP"},
    {"G.S.S.İŞVEREN(%7.5)", false, "GSSI"},
    {"G.S.S.PERSONEL(%5)", false, "GSSP"},
    {"HİZMET BORÇLANMASI", false, "HIZBOR"},
    {"İCRA KESİNTİSİ", false, "ICRA"},
    {"LOJMAN KİRASI", false, "KIRA"},
    {"KEFALET", false, "KEFALET"},
    {"PARA CEZASI", false, "PCEZA"},
    {"B.E.S.", false, "BES"},
    {"A.G.İ.", false, "VIADE"},
    {"SENDİKA1", false, "SEN1"},
    {"SENDİKA2", false, "SEN2"},
    {"SENDİKA3", false, "SEN3"},
};

// After the special deductions: the totals and what was paid.
constexpr FixedColumn kPaidColumns[] = {
    {"KESİNTİ TOPLAMI", false, "KESTOP"},
    {"MAAŞ TUTARI", false, "MAAS"},
    {"EMANETE ALINAN", false, "ACIKKES"},
    {"NET MAAŞ", false, "MAAS - ACIKKES"},
};

// `fixed` is deduced as one of the constexpr arrays, so the range loop covers exactly that table
// and keeps its order.
void append(std::vector<ArchiveExportColumn>& columns, const auto& fixed) {
    for (const FixedColumn& c : fixed)
        columns.push_back({QString::fromUtf8(c.title), c.text, QString::fromLatin1(c.field)});
}

// The kinds numbered 1..count whose amounts (prefix + n) add up to more than zero over the list,
// titled with the name (namePrefix + n) the list's first row with a name for it stored.
void appendOccurring(std::vector<ArchiveExportColumn>& columns, const reports::ArchiveList& list, int count,
                     const QString& prefix, const QString& namePrefix,
                     QString (*unnamed)(const Row&, int)) {
    // Example: with prefix "KAZ" and namePrefix "KAZA", n = 3 sums field KAZ3 over all rows and
    // takes its title from KAZA3.
    for (int n = 1; n <= count; ++n) {
        const QString field = prefix + QString::number(n);
        Currency sum;
        for (const Row& row : list.rows) sum += row.amount(field);
        // Only the sum counts, so a kind whose positive and negative row amounts cancel to zero or
        // below gets no column.
        if (sum <= Currency()) continue;
        const QString nameField = namePrefix + QString::number(n);
        QString title;
        // The if-initializer reassigns title on every row, so the loop stops at the first row with
        // a nonempty name, or ends with an empty title when no row has one.
        for (const Row& row : list.rows)
            if (title = row.text(nameField); !title.isEmpty()) break;
        // This is reached only when the sum was positive, so list.rows is not empty and front() is
        // valid; the fallback caption comes from the first row.
        if (title.isEmpty()) title = unnamed(list.rows.front(), n);
        columns.push_back({title, false, field});
    }
}

// A field of the form "A op B"; nothing for a plain column name.
struct Joined {
    QString left, op, right;
};
std::optional<Joined> joined(const QString& field) {
    // Splitting on single spaces gives exactly three parts only for "A op B" fields: "YIL / AY"
    // splits into three, while a plain name like "MAAS" gives one part and is not joined.
    const QStringList parts = field.split(u' ');
    if (parts.size() != 3) return std::nullopt;
    return Joined{parts[0], parts[1], parts[2]};
}

// A column's value as text: whole numbers as digits, amounts "1234,56", texts trimmed.
QString valueText(const Row& row, const QString& field) {
    const QVariant value = row.value(field);
    // The stored type decides the form: Double and Float values go through the row's Currency
    // amount with two decimals, and every other type, integers included, becomes trimmed text.
    const int type = value.metaType().id();
    if (type == QMetaType::Double || type == QMetaType::Float)
        return QString::fromStdString(formatFixed(row.amount(field), 2));
    return value.toString().trimmed();
}

QString csvText(QString value) {
    // A value holding the separator, a quote or a line break is wrapped in quotes with each inner
    // quote doubled, so a"b;c becomes "a""b;c"; any other text is returned unchanged.
    if (value.contains(u';') || value.contains(u'"') || value.contains(u'\n') || value.contains(u'\r'))
        value = u'"' + value.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return value;
}

}  // namespace

// The append order matters. The occurring KAZn land after the last pay column, and the KESn after
// the last tax column, only because of this order. The counts 10 and 5 fix which numbers are
// scanned.
std::vector<ArchiveExportColumn> archiveExportColumns(const reports::ArchiveList& list) {
    std::vector<ArchiveExportColumn> columns;
    append(columns, kPayColumns);
    appendOccurring(columns, list, 10, QStringLiteral("KAZ"), QStringLiteral("KAZA"), &reports::storedEarningCaption);
    append(columns, kTaxColumns);
    appendOccurring(columns, list, 5, QStringLiteral("KES"), QStringLiteral("KESA"), &reports::storedDeductionCaption);
    append(columns, kPaidColumns);
    return columns;
}

QString archiveExportText(const Row& row, const ArchiveExportColumn& column) {
    // Only the "/" joins are built as text, and each half is formatted on its own: values a and b
    // give "a / b". A "+" or "-" field is not handled here.
    if (const auto parts = joined(column.field); parts && parts->op == QLatin1String("/"))
        return valueText(row, parts->left) + QStringLiteral(" / ") + valueText(row, parts->right);
    if (column.field == QLatin1String("TURAD")) {
        // The kind's name as the list gave it; from the kind itself for a row without it.
        if (QString name = row.text(column.field); !name.isEmpty()) return name;
        const QString kind = row.text(QStringLiteral("TUR"));
        // A one-character TUR is mapped to its kind name; an empty or longer code gives an empty
        // cell.
        return kind.size() == 1 ? reports::archiveKindName(kind.front()) : QString();
    }
    return valueText(row, column.field);
}

Currency archiveExportAmount(const Row& row, const ArchiveExportColumn& column) {
    // Any operator other than "-" is added, so "EMKESD + EMKESM" is a sum and "GELVER - GELVER1" a
    // difference, e.g. 150.00 - 40.25 gives 109.75. Rounding is applied to the result, not to each
    // side.
    if (const auto parts = joined(column.field)) {
        const Currency left = row.amount(parts->left);
        const Currency right = row.amount(parts->right);
        return roundedToKurus(parts->op == QLatin1String("-") ? left - right : left + right);
    }
    return roundedToKurus(row.amount(column.field));
}

void writeArchiveXlsx(const reports::ArchiveList& list, const QString& path) {
    const std::vector<ArchiveExportColumn> columns = archiveExportColumns(list);
    // The titles fill row index 0, so data rows start at index 1.
    XlsxWorkbook book(path, QStringLiteral("Sayfa1"));
    for (int c = 0; c < int(columns.size()); ++c) book.text(0, c, columns[std::size_t(c)].title);
    // The name of the kind, the period and the pension number, and the person's name and one
    // column of the allowances, need the room.
    book.setColumnWidth(0, 2, 15);
    // These indices point into kPayColumns, which always comes first: 0-2 are the kind, period and
    // pension number, 3 the name, and 19 "DİĞER TAZMİNAT". They stay right only while that table
    // keeps its order.
    book.setColumnWidth(3, 3, 25);
    book.setColumnWidth(19, 19, 25);
    int r = 1;
    for (const Row& row : list.rows) {
        for (int c = 0; c < int(columns.size()); ++c) {
            const ArchiveExportColumn& column = columns[std::size_t(c)];
            // Text columns are stored as text-styled cells; every other column becomes a number
            // cell from archiveExportAmount.
            if (column.text) book.text(r, c, archiveExportText(row, column), XlsxWorkbook::Style::Text);
            else book.amount(r, c, archiveExportAmount(row, column));
        }
        ++r;
    }
    book.save();
}

QByteArray archiveCsv(const reports::ArchiveList& list) {
    const std::vector<ArchiveExportColumn> columns = archiveExportColumns(list);
    QString text;
    QStringList fields;
    // Titles are trimmed here because several in the tables end with a space ("EK ÖDEME "); the
    // xlsx header keeps them as stored.
    for (const ArchiveExportColumn& column : columns) fields << csvText(column.title.trimmed());
    text += fields.join(u';') + QStringLiteral("\r\n");
    // Text cells go through csvText, while amounts are written unquoted with two decimals from
    // formatFixed.
    for (const Row& row : list.rows) {
        fields.clear();
        for (const ArchiveExportColumn& column : columns)
            fields << (column.text ? csvText(archiveExportText(row, column))
                                   : QString::fromStdString(formatFixed(archiveExportAmount(row, column), 2)));
        text += fields.join(u';') + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

void writeArchiveCsv(const reports::ArchiveList& list, const QString& path) {
    // The whole text is built before writeFileAtomically is called, so an exception while
    // formatting writes nothing to the path.
    writeFileAtomically(path, archiveCsv(list));
}

}  // namespace bordro::exports
