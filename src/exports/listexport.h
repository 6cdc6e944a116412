// The payroll list on display handed on as a file: a spreadsheet (.xlsx) for the officers who pass
// the lists on, and CSV for other programs. Both show the same table the window, the printed
// report and the command line show (data::ListTable): its columns with their headings, its rows,
// and — in the spreadsheet — the totals line, the sums of the listed rows.
//
// Both files are written whole or not at all: to a temporary name beside the target, every write
// checked, renamed into place when complete; an earlier file at the path stays as it was on failure.
#pragma once

#include "data/payrolllists.h"

#include <QByteArray>
#include <QString>

namespace bordro::exports {

// The spreadsheet: row 1 the title (the list's report title), rows 2 and 3 "Kurum Adı", "Birim
// Adı" and "Dönem" with their values, row 5 the column headings, then one row per listed row — text
// cells as text, amounts, whole numbers and rates as number cells (amounts "#,##0.00"), dates as
// date cells — and last the line "TOPLAM" with the sum of each summed column. Throws
// OutputFileError (exports/outputfile.h) with a Turkish message naming the file.
void writeListXlsx(const data::ListTable& table, const data::ListHeader& header, const QString& path);

// The CSV text: UTF-8 without a byte order mark, lines ending CR LF, fields separated by ';',
// the first line the column headings, then one line per listed row. Amounts with a decimal comma
// and no thousands separator ("1234,56", "-5,00"), rates likewise with two decimals, whole numbers
// as digits, dates "gg.aa.yyyy", an empty cell empty; a text holding ';', '"' or a line break is
// quoted with '"' (a '"' inside doubled). No totals line: a program that reads the file sums the
// rows itself and would take a totals line for one more row.
QByteArray listCsv(const data::ListTable& table);
// Writes listCsv(table) to `path`. Throws OutputFileError.
void writeListCsv(const data::ListTable& table, const QString& path);

}  // namespace bordro::exports
