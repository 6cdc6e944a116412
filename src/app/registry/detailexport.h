// The personnel detail list as cells: 35 columns, the same for the window's grid and for the
// spreadsheet (.xlsx) the list is exported to, headings in row 2 and one row per listed person
// from row 3 on.
#pragma once

#include "core/currency.h"
#include "data/registry.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace bordro::app::registry {

const QStringList& detailHeadings();

// One cell of the list: what it holds decides how the grid shows it and how the workbook stores it.
struct DetailCell {
    enum class Kind { Empty, Text, Whole, Amount, Date };
    Kind kind = Kind::Empty;
    QString text;   // Text
    int whole = 0;  // Whole
    Currency amount;  // Amount, as stored; shown and written rounded to kuruş
    QDate date;     // Date

    static DetailCell ofText(const QString& t) { return {Kind::Text, t, 0, {}, {}}; }
    static DetailCell ofWhole(int n) { return {Kind::Whole, {}, n, {}, {}}; }
    static DetailCell ofAmount(Currency a) { return {Kind::Amount, {}, 0, a, {}}; }
    // An invalid date is an empty cell.
    static DetailCell ofDate(const QDate& d) { return d.isValid() ? DetailCell{Kind::Date, {}, 0, {}, d} : DetailCell{}; }
};

// The 35 cells of a person.
std::vector<DetailCell> detailCells(const data::PersonnelDetailRow& row, const QString& periodText);

// Writes the workbook through the spreadsheet writer of the exports (exports/xlsxworkbook.h): a
// work file of the same folder that replaces `path` only when complete. Throws
// exports::OutputFileError.
void writeDetailWorkbook(const QString& path, const std::vector<data::PersonnelDetailRow>& rows,
                         const QString& periodText);

}  // namespace bordro::app::registry
