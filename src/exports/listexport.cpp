/*
 * Hands a data::ListTable on either as an .xlsx workbook through XlsxWorkbook or as CSV bytes.
 * Both paths treat each cell by the type the ListCell variant holds. csvField does this for the
 * CSV and the row loop in writeListXlsx does it for the spreadsheet, so the two stay in step only
 * if both are changed together. writeListCsv only passes listCsv's bytes to writeFileAtomically;
 * the spreadsheet is finished by XlsxWorkbook::save.
 */
#include "exports/listexport.h"

#include "core/amount_format.h"
#include "core/number_text.h"
#include "exports/outputfile.h"
#include "exports/xlsxworkbook.h"
#include "reports/payrolllistreports.h"

namespace bordro::exports {
namespace {

using data::CellKind;
using data::ListCell;

// Zero-based, so the headings sit on the fifth sheet row and the data starts on the sixth.
constexpr int kHeadingRow = 4;

QString csvField(const ListCell& cell) {
    if (const auto* text = std::get_if<QString>(&cell)) {
        // Text is trimmed before the quoting check, so leading and trailing blanks never reach the
        // file.
        QString value = text->trimmed();
        if (value.contains(u';') || value.contains(u'"') || value.contains(u'\n') || value.contains(u'\r'))
            value = u'"' + value.replace(u'"', QStringLiteral("\"\"")) + u'"';
        return value;
    }
    if (const auto* number = std::get_if<qint64>(&cell)) return QString::number(*number);
    if (const auto* amount = std::get_if<Currency>(&cell)) return QString::fromStdString(formatFixed(*amount, 2));
    if (const auto* rate = std::get_if<double>(&cell)) return QString::fromStdString(formatDecimal(*rate, 2));
    if (const auto* date = std::get_if<QDate>(&cell)) return date->isValid() ? date->toString(u"dd.MM.yyyy") : QString();
    // A cell holding none of the types above gives an empty field.
    return {};
}

// Column headings go through the same trimming and quoting as text cells.
QString csvText(const QString& text) { return csvField(ListCell{text}); }

}  // namespace

void writeListXlsx(const data::ListTable& table, const data::ListHeader& header, const QString& path) {
    XlsxWorkbook book(path, QStringLiteral("Liste"));
    // The title comes from the report layer, so the spreadsheet's title matches the printed report
    // of the same list and filter.
    const reports::ListReport report = reports::listReportOf(table.list, table.filter, header);
    book.text(0, 0, reports::titleOf(report));
    book.text(1, 0, QStringLiteral("Kurum Adı"));
    book.text(1, 1, header.KURUM);
    book.text(2, 0, QStringLiteral("Birim Adı"));
    book.text(2, 1, header.unitName);
    book.text(2, 2, QStringLiteral("Dönem"));
    book.text(2, 3, header.periodText);

    const int columns = int(table.columns.size());
    for (int c = 0; c < columns; ++c) {
        const data::ListColumn& column = table.columns[std::size_t(c)];
        book.text(kHeadingRow, c, column.heading, XlsxWorkbook::Style::Heading);
        // Text columns get width 28 and all other kinds 15.
        book.setColumnWidth(c, c, column.kind == CellKind::text ? 28 : 15);
    }
    book.setRowHeight(kHeadingRow, 30);
    int row = kHeadingRow + 1;
    for (const data::ListRow& listed : table.rows) {
        // A row with fewer cells than columns leaves its last cells blank; cells beyond the column
        // count are ignored.
        for (int c = 0; c < columns && c < int(listed.cells.size()); ++c) {
            const ListCell& cell = listed.cells[std::size_t(c)];
            if (const auto* text = std::get_if<QString>(&cell)) book.text(row, c, text->trimmed());
            else if (const auto* number = std::get_if<qint64>(&cell)) book.number(row, c, double(*number));
            else if (const auto* amount = std::get_if<Currency>(&cell)) book.amount(row, c, *amount);
            else if (const auto* rate = std::get_if<double>(&cell)) book.number(row, c, *rate);
            else if (const auto* date = std::get_if<QDate>(&cell)) book.date(row, c, *date);
        }
        ++row;
    }
    // The totals line: the sums of the listed rows, under their columns.
    const std::vector<Currency> totals = table.totals();
    bool any = false;
    for (int c = 0; c < columns; ++c)
        if (table.columns[std::size_t(c)].summed) {
            book.amount(row, c, totals[std::size_t(c)]);
            any = true;
        }
    if (any) {
        int caption = 0;
        while (caption < columns && table.columns[std::size_t(caption)].summed) ++caption;
        if (caption < columns) book.text(row, caption, QStringLiteral("TOPLAM"));
    }
    book.save();
}

QByteArray listCsv(const data::ListTable& table) {
    QString text;
    QStringList fields;
    for (const data::ListColumn& column : table.columns) fields << csvText(column.heading);
    text += fields.join(u';') + QStringLiteral("\r\n");
    for (const data::ListRow& row : table.rows) {
        fields.clear();
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            fields << (c < row.cells.size() ? csvField(row.cells[c]) : QString());
        text += fields.join(u';') + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

void writeListCsv(const data::ListTable& table, const QString& path) { writeFileAtomically(path, listCsv(table)); }

}  // namespace bordro::exports
