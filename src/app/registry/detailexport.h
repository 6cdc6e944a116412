// The spreadsheet of the personnel detail list: 35 columns, headings in row 2, one row per
// listed person from row 3 on, written as an .xlsx workbook.
#pragma once

#include "data/registry.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace bordro::app::registry {

const QStringList& detailHeadings();

// The 35 cells of a person: QString text, int whole number, double amount (rounded to kuruş),
// QDate date, an invalid QVariant for an empty cell.
QVariantList detailCells(const data::PersonnelDetailRow& row, const QString& periodText);

// Writes the workbook through a temporary file of the same folder that replaces `path` only when
// complete. Throws exports::OutputFileError.
void writeDetailWorkbook(const QString& path, const std::vector<data::PersonnelDetailRow>& rows,
                         const QString& periodText);

}  // namespace bordro::app::registry
