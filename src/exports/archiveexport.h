// The archive list handed on as a file: the spreadsheet (.xlsx) of the archive window's "Dosya
// Oluşturma" and of `bordro archive list --xlsx`, and CSV for other programs. The columns are the
// archive's fixed titles with the additional earnings and special deductions that occur in the
// listed rows (a kind occurs when its sum over the list is positive), titled with the names the
// rows stored. Both files are written whole or not at all (a temporary name, renamed when complete).
#pragma once

#include "reports/archive.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace bordro::exports {

// One column of the export: its title, whether its cells are text, and the field of the list's
// rows it shows.
struct ArchiveExportColumn {
    QString title;
    bool text = false;
    QString field;
};
// The columns of the list in order (the occurring KAZn after "FAZLA MESAİ", the occurring KESn after
// "SENDİKA3").
std::vector<ArchiveExportColumn> archiveExportColumns(const reports::ArchiveList& list);

// The spreadsheet: row 1 the titles, then one row per listed row; text columns as text cells,
// every other cell a number rounded to two decimals. Throws OutputFileError (exports/outputfile.h).
void writeArchiveXlsx(const reports::ArchiveList& list, const QString& path);

// The CSV text as the list exports write it (UTF-8, CR LF, ';', decimal comma); the first line the
// titles. Throws OutputFileError from writeArchiveCsv.
QByteArray archiveCsv(const reports::ArchiveList& list);
void writeArchiveCsv(const reports::ArchiveList& list, const QString& path);

}  // namespace bordro::exports
