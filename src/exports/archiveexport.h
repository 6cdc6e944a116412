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

// What the window and the command line say after the export: the file was written, or it was not
// (the reason, OutputFileError's message, goes with it as the detail).
inline const QString kArchiveExportDone = QStringLiteral("Dosya oluşturma işlemi tamamlandı...");
inline const QString kArchiveExportFailed = QStringLiteral("DİKKAT! Hata oluştuğundan işlem yapılamadı...");

// One column of the export: its title, whether its cells are text, and the field of the list's
// rows it shows. A field is a column of the row, or two columns joined by an operator with a space
// on either side: "YIL / AY" and "DER / KAD" are text joined with " / ", "EMKESD + EMKESM" and
// "GELVER - GELVER1" the sum and the difference of two amounts.
struct ArchiveExportColumn {
    QString title;
    bool text = false;
    QString field;
};
// The columns of the list in order (the occurring KAZn after "FAZLA MESAİ", the occurring KESn after
// "SENDİKA3").
std::vector<ArchiveExportColumn> archiveExportColumns(const reports::ArchiveList& list);

// A cell of the export: the text of a text column, else the amount, to the kuruş (half a kuruş away
// from zero). A field the row does not have is an empty text or zero.
QString archiveExportText(const reports::Row& row, const ArchiveExportColumn& column);
Currency archiveExportAmount(const reports::Row& row, const ArchiveExportColumn& column);

// The spreadsheet: row 1 the titles, then one row per listed row; text columns as text cells,
// every other cell a number rounded to two decimals. Throws OutputFileError (exports/outputfile.h).
void writeArchiveXlsx(const reports::ArchiveList& list, const QString& path);

// The CSV text as the list exports write it (UTF-8 without a byte order mark, CR LF, ';', amounts
// "1234,56"; a text holding ';', '"' or a line break quoted); the first line the titles, then one
// line per listed row, no totals line. Throws OutputFileError from writeArchiveCsv.
QByteArray archiveCsv(const reports::ArchiveList& list);
void writeArchiveCsv(const reports::ArchiveList& list, const QString& path);

}  // namespace bordro::exports
