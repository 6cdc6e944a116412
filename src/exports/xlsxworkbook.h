// An .xlsx workbook of one sheet, written with libxlsxwriter and put at its path whole or not at
// all: the library writes a work file beside the target, and save() hands the finished file to
// replaceFileWith (outputfile.h), which checks, syncs and renames it into place with the mode of a
// file with personal data. Nothing of the library shows outside this file.
#pragma once

#include "core/currency.h"
#include "exports/outputfile.h"

#include <QDate>
#include <QString>

#include <memory>

namespace bordro::exports {

class XlsxWorkbook {
public:
    // How a cell looks.
    enum class Style {
        Plain,
        Heading,  // bold, wrapped, centred both ways
        Text,     // the text format "@": a value typed over it stays text (leading zeros kept)
    };

    // Starts the workbook for `path` with one sheet named `sheetName`. Throws OutputFileError
    // ("Klasör bulunamadı: <folder>", "Dosya yazılamadı: <path> (<reason>)") when the folder is
    // missing, the path is not a regular file or the work file cannot be made.
    XlsxWorkbook(const QString& path, const QString& sheetName);
    // A workbook not saved leaves no work file behind and the target as it was.
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    // Cells; rows and columns are 0-based. An empty text writes no cell. Only before save().
    void text(int row, int column, const QString& value, Style style = Style::Plain);
    void number(int row, int column, double value);
    // An amount, stored with its kuruş ("#,##0.00"): the value is rounded to kuruş a half kuruş
    // away from zero, as every sheet of the payroll shows it.
    void amount(int row, int column, Currency value);
    // A date cell ("dd.mm.yyyy"); an invalid date writes no cell.
    void date(int row, int column, const QDate& value);

    void setColumnWidth(int firstColumn, int lastColumn, double width);
    void setRowHeight(int row, double height);

    // Closes the workbook and puts it at the path, readable as `access` says. Throws
    // OutputFileError ("Dosya yazılamadı: <path> (<reason>)") when a cell or the file could not
    // be written; the earlier file at the path then stays as it was.
    void save(FileAccess access = FileAccess::OwnerOnly);

private:
    struct Book;
    void check(int error);
    QString path_;
    QString workFile_;
    std::unique_ptr<Book> book_;
    int failure_ = 0;
};

}  // namespace bordro::exports
