// Spreadsheets through LibreOffice in headless mode: conversion between formats (the banks' systems
// read the Excel 97-2003 format) and the flat XML form (.fods) in which workbooks are read and
// filled cell by cell.
#pragma once

#include <QDomDocument>
#include <QString>
#include <QStringList>

#include <vector>

namespace bordro::exports {

// "EXCEL BAŞLATILAMIYOR": the spreadsheet program is not installed.
inline const QString kOfficeMissing = QStringLiteral("EXCEL BAŞLATILAMIYOR");

// The LibreOffice program: the environment variable BORDRO_SOFFICE when set (an installation that
// keeps it elsewhere), else "soffice" or "libreoffice" on the PATH. Empty when there is none.
QString officeProgram();

// Converts `input` to `format` ("xls:MS Excel 97", "fods", "xlsx") into `outDir` with a private,
// throw-away user profile, and returns the path of the written file. Throws ExportError:
// kOfficeMissing when LibreOffice is not installed, kBankFileFailed when the conversion fails.
QString convertWithOffice(const QString& input, const QString& format, const QString& outDir);

// One cell as read: text as shown, and for number cells the value.
struct SheetCell {
    QString text;
    bool number = false;
    double value = 0;
    bool isEmpty() const { return !number && text.isEmpty(); }
};
using SheetRows = std::vector<std::vector<SheetCell>>;

// A workbook in the flat XML form of LibreOffice. Rows and columns are 0-based.
class FlatWorkbook {
public:
    // Reads a .fods file. Throws ExportError.
    static FlatWorkbook load(const QString& fodsFile);
    // Converts any workbook LibreOffice reads (xls, xlsx, ods) in `workDir` and reads it.
    static FlatWorkbook open(const QString& workbook, const QString& workDir);

    QStringList sheetNames() const;
    bool hasSheet(const QString& sheet) const;
    // The cells of a sheet (empty name: the first sheet) up to the last row and column with
    // content; rows shorter than the longest are not padded.
    SheetRows rows(const QString& sheet = {}) const;
    SheetCell cell(const QString& sheet, int row, int column) const;

    void setText(const QString& sheet, int row, int column, const QString& text);
    void setNumber(const QString& sheet, int row, int column, double value);

    // Writes the .fods file. Throws ExportError.
    void save(const QString& fodsFile) const;

    // Column widths of a sheet as written in its column styles (inches), one per column, for
    // the columns described; 0 where the width is not given.
    std::vector<double> columnWidths(const QString& sheet = {}) const;

private:
    QDomElement table(const QString& sheet) const;
    QDomElement cellElement(const QString& sheet, int row, int column);
    QDomDocument doc_;
};

}  // namespace bordro::exports
