/*
 * Drives a headless LibreOffice to convert files, and edits workbooks as flat ODF spreadsheet XML
 * (.fods) through QDom. FlatWorkbook::open copies a workbook into a work folder, has
 * convertWithOffice turn it into .fods and loads the XML with load. rows and cell read a sheet
 * into a grid, expanding the repeat attributes that ODF uses to compress runs of equal rows and
 * cells. cellElement finds or creates the DOM cell at a grid position, splitting repeated runs so
 * that only that one cell changes; setText and setNumber clear and fill it. save writes the
 * changed XML through writeFileAtomically. Tag and attribute names are matched with their prefixes
 * throughout, as they stand in the file.
 */
#include "exports/office.h"
#include "exports/outputfile.h"

#include "exports/exporterror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <map>

namespace bordro::exports {

QString officeProgram() {
    // A set BORDRO_SOFFICE takes priority. If it does not point to an executable, the result is
    // empty and the PATH is not searched.
    const QString configured = qEnvironmentVariable("BORDRO_SOFFICE");
    if (!configured.isEmpty()) return QFileInfo(configured).isExecutable() ? configured : QString();
    // Otherwise the PATH is searched for soffice first, then libreoffice.
    for (const char* name : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) return found;
    }
    return {};
}

QString convertWithOffice(const QString& input, const QString& format, const QString& outDir) {
    const QString program = officeProgram();
    if (program.isEmpty()) throw ExportError(kOfficeMissing, QStringLiteral("LibreOffice (soffice) bulunamadı."));
    // A profile of this process's own, made on the first conversion and removed at exit: no
    // interference with a LibreOffice the user has open, nothing left in the user's home folder,
    // and the profile's first-start work done once per run.
    static QTemporaryDir profile(QDir::tempPath() + "/bordro-office-XXXXXX");
    // A profile folder that could not be made stays invalid for the rest of the run, so every
    // later conversion fails here as well.
    if (!profile.isValid()) throw ExportError(kBankFileFailed, QStringLiteral("Geçici klasör oluşturulamadı."));
    QProcess office;
    office.setProcessChannelMode(QProcess::MergedChannels);
    office.start(program, {"--headless", "--norestore", "--nologo",
                           "-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(), "--convert-to",
                           format, "--outdir", outDir, input});
    // 30 seconds to start and 180 seconds to finish.
    if (!office.waitForStarted(30000)) throw ExportError(kOfficeMissing, office.errorString());
    if (!office.waitForFinished(180000)) {
        // After a kill, the process is waited for up to 5 seconds so it does not linger before the
        // error is thrown.
        office.kill();
        office.waitForFinished(5000);
        throw ExportError(kBankFileFailed, QStringLiteral("LibreOffice dönüştürmeyi zamanında bitirmedi."));
    }
    // The extension is the part of the format before any ':' filter name, so "xls:SomeFilter"
    // gives "xls" and "fods" stays "fods".
    const QString extension = format.section(':', 0, 0);
    // LibreOffice names its output after the input's complete base name, so "kaynak.xlsx"
    // converted to fods is expected as outDir/kaynak.fods.
    const QString written = QDir(outDir).filePath(QFileInfo(input).completeBaseName() + "." + extension);
    // Success needs a normal exit, exit code 0 and the expected file; otherwise LibreOffice's
    // merged output becomes part of the detail.
    if (office.exitStatus() != QProcess::NormalExit || office.exitCode() != 0 || !QFileInfo::exists(written))
        throw ExportError(kBankFileFailed, QStringLiteral("LibreOffice dosyayı dönüştüremedi: %1\n%2")
                                               .arg(QFileInfo(input).fileName(),
                                                    QString::fromLocal8Bit(office.readAll()).trimmed()));
    return written;
}

namespace {

int repeatOf(const QDomElement& e, const char* attribute) {
    bool ok = false;
    const int n = e.attribute(QString::fromLatin1(attribute)).toInt(&ok);
    // A missing, non-numeric, zero or negative count counts as 1, so every element stands for at
    // least one row or cell.
    return ok && n > 0 ? n : 1;
}

bool isRow(const QDomElement& e) { return e.tagName() == QLatin1String("table:table-row"); }
bool isCell(const QDomElement& e) {
    return e.tagName() == QLatin1String("table:table-cell") || e.tagName() == QLatin1String("table:covered-table-cell");
}
bool isRowContainer(const QDomElement& e) {
    const QString t = e.tagName();
    return t == QLatin1String("table:table-header-rows") || t == QLatin1String("table:table-rows") ||
           t == QLatin1String("table:table-row-group");
}
bool isColumnContainer(const QDomElement& e) {
    const QString t = e.tagName();
    return t == QLatin1String("table:table-header-columns") || t == QLatin1String("table:table-columns") ||
           t == QLatin1String("table:table-column-group");
}

// Recursing into header rows, row groups and similar containers flattens all rows in document
// order, so positions count across groups.
void collectRows(const QDomElement& parent, std::vector<QDomElement>& rows) {
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (isRow(e)) rows.push_back(e);
        else if (isRowContainer(e)) collectRows(e, rows);
    }
}

void collectColumns(const QDomElement& parent, std::vector<QDomElement>& columns) {
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("table:table-column")) columns.push_back(e);
        else if (isColumnContainer(e)) collectColumns(e, columns);
    }
}

// Covered cells are kept, so column positions also count the cells hidden under merged cells.
std::vector<QDomElement> cellsOf(const QDomElement& row) {
    std::vector<QDomElement> cells;
    for (QDomElement e = row.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (isCell(e)) cells.push_back(e);
    return cells;
}

// Splits a repeated element so that the copy at `offset` (0-based within the repetition) stands
// alone; returns that copy.
QDomElement splitRepeated(QDomElement e, int offset, const char* attribute) {
    const QString name = QString::fromLatin1(attribute);
    const int n = repeatOf(e, attribute);
    // With no repetition, the element is already alone and the tree is left untouched.
    if (n == 1) return e;
    QDomNode parent = e.parentNode();
    auto setRepeat = [&name](QDomElement x, int count) {
        // A count of 1 is written by removing the attribute, because a missing attribute means
        // one.
        if (count > 1) x.setAttribute(name, count);
        else x.removeAttribute(name);
    };
    // Example: a run of 5 split at offset 2 becomes a clone repeated 2 times, then `e` alone, then
    // a clone repeated 2 times; at offset 0 there is no leading clone and the trailing one repeats
    // 4 times.
    if (offset > 0) {
        QDomElement before = e.cloneNode(true).toElement();
        setRepeat(before, offset);
        parent.insertBefore(before, e);
    }
    if (n - offset - 1 > 0) {
        QDomElement after = e.cloneNode(true).toElement();
        setRepeat(after, n - offset - 1);
        parent.insertAfter(after, e);
    }
    setRepeat(e, 1);
    return e;
}

QString textOf(const QDomElement& element) {
    QString text;
    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isText()) {
            text += n.toText().data();
        } else if (n.isElement()) {
            const QDomElement e = n.toElement();
            // <text:s text:c="3"/> stands for three spaces and a bare <text:s/> for one; other
            // elements, such as spans, are read through recursively.
            if (e.tagName() == QLatin1String("text:s")) text += QString(repeatOf(e, "text:c"), ' ');
            else if (e.tagName() == QLatin1String("text:tab")) text += '\t';
            else if (e.tagName() == QLatin1String("text:line-break")) text += '\n';
            else text += textOf(e);
        }
    }
    return text;
}

SheetCell readCell(const QDomElement& cell) {
    SheetCell c;
    QStringList paragraphs;
    // A cell's paragraphs are joined with '\n', so a two-paragraph cell reads as two lines.
    for (QDomElement p = cell.firstChildElement("text:p"); !p.isNull(); p = p.nextSiblingElement("text:p"))
        paragraphs << textOf(p);
    c.text = paragraphs.join('\n');
    const QString type = cell.attribute("office:value-type");
    // Only float, currency and percentage cells carry a number, taken from office:value; dates,
    // times and booleans are read only as their text.
    if (type == QLatin1String("float") || type == QLatin1String("currency") || type == QLatin1String("percentage")) {
        c.number = true;
        c.value = cell.attribute("office:value").toDouble();
    }
    return c;
}

double inches(const QString& length) {
    // Example: "2.54cm" gives 1.0 and "72pt" gives 1.0; a length with any other unit gives 0.
    if (length.endsWith(QLatin1String("in"))) return length.chopped(2).toDouble();
    if (length.endsWith(QLatin1String("cm"))) return length.chopped(2).toDouble() / 2.54;
    if (length.endsWith(QLatin1String("mm"))) return length.chopped(2).toDouble() / 25.4;
    if (length.endsWith(QLatin1String("pt"))) return length.chopped(2).toDouble() / 72;
    return 0;
}

}  // namespace

FlatWorkbook FlatWorkbook::load(const QString& fodsFile) {
    QFile file(fodsFile);
    if (!file.open(QIODevice::ReadOnly))
        throw ExportError(kBankFileFailed, QStringLiteral("Dosya okunamadı: %1").arg(fodsFile));
    FlatWorkbook book;
    // A file that is not well-formed XML fails here with the same general bank-file message as an
    // unreadable one.
    const auto result = book.doc_.setContent(file.readAll());
    if (!result)
        throw ExportError(kBankFileFailed, QStringLiteral("Çalışma kitabı okunamadı: %1").arg(fodsFile));
    return book;
}

FlatWorkbook FlatWorkbook::open(const QString& workbook, const QString& workDir) {
    if (!QFileInfo(workbook).isFile())
        throw ExportError(kBankFileFailed, QStringLiteral("Dosya bulunamadı: %1").arg(workbook));
    // LibreOffice names its output after the input; a plain copy keeps unusual names out of it.
    const QString copy = QDir(workDir).filePath("kaynak." + QFileInfo(workbook).suffix().toLower());
    // The old copy is removed first, because QFile::copy does not overwrite an existing file.
    QFile::remove(copy);
    if (!QFile::copy(workbook, copy))
        throw ExportError(kBankFileFailed, QStringLiteral("Dosya okunamadı: %1").arg(workbook));
    const QString fods = convertWithOffice(copy, "fods", workDir);
    return load(fods);
}

QStringList FlatWorkbook::sheetNames() const {
    QStringList names;
    const QDomNodeList tables = doc_.elementsByTagName("table:table");
    for (int i = 0; i < tables.size(); ++i) names << tables.at(i).toElement().attribute("table:name");
    return names;
}

bool FlatWorkbook::hasSheet(const QString& sheet) const { return sheetNames().contains(sheet); }

QDomElement FlatWorkbook::table(const QString& sheet) const {
    const QDomNodeList tables = doc_.elementsByTagName("table:table");
    for (int i = 0; i < tables.size(); ++i) {
        const QDomElement t = tables.at(i).toElement();
        // An empty sheet name selects the first table in the document.
        if (sheet.isEmpty() || t.attribute("table:name") == sheet) return t;
    }
    throw ExportError(kBankFileFailed, QStringLiteral("Çalışma kitabında \"%1\" sayfası yok.").arg(sheet));
}

SheetRows FlatWorkbook::rows(const QString& sheet) const {
    std::vector<QDomElement> rowElements;
    collectRows(table(sheet), rowElements);
    SheetRows result;
    int rowIndex = 0;
    for (const QDomElement& row : rowElements) {
        std::vector<SheetCell> cells;
        int column = 0;
        for (const QDomElement& cellElement : cellsOf(row)) {
            const SheetCell c = readCell(cellElement);
            const int n = repeatOf(cellElement, "table:number-columns-repeated");
            // Empty cells are not stored. A later non-empty cell first pads the row up to its
            // column, so a leading empty cell followed by "x" repeated twice gives [empty, x, x],
            // and trailing empty cells add nothing.
            if (!c.isEmpty()) {
                cells.resize(column);
                for (int i = 0; i < n; ++i) cells.push_back(c);
            }
            column += n;
        }
        const int n = repeatOf(row, "table:number-rows-repeated");
        if (!cells.empty()) {
            // Rows without content only move the index forward; a later row with content pads the
            // result with empty rows up to its position, and trailing empty rows are dropped.
            result.resize(rowIndex);
            for (int i = 0; i < n; ++i) result.push_back(cells);
        }
        rowIndex += n;
    }
    return result;
}

SheetCell FlatWorkbook::cell(const QString& sheet, int row, int column) const {
    // The whole sheet is parsed again on every call; a position outside the stored grid, including
    // any trailing empty cell, gives an empty SheetCell.
    const SheetRows all = rows(sheet);
    if (row < 0 || row >= int(all.size()) || column < 0 || column >= int(all[row].size())) return {};
    return all[row][column];
}

QDomElement FlatWorkbook::cellElement(const QString& sheet, int row, int column) {
    QDomElement t = table(sheet);
    std::vector<QDomElement> rowElements;
    collectRows(t, rowElements);
    QDomElement target;
    int index = 0;
    for (const QDomElement& r : rowElements) {
        const int n = repeatOf(r, "table:number-rows-repeated");
        // The row that covers `row` is split so that only that one row is changed later.
        if (row < index + n) {
            target = splitRepeated(r, row - index, "table:number-rows-repeated");
            break;
        }
        index += n;
    }
    if (target.isNull()) {
        // New rows go under the last row's parent, or directly under the table when it has none.
        QDomNode parent = rowElements.empty() ? QDomNode(t) : rowElements.back().parentNode();
        // Example: with rows 0 to 2 present (index 3) and row 6 asked for, a gap row repeated 3
        // times with one empty cell covers rows 3 to 5, and the new row becomes row 6.
        if (row > index) {
            QDomElement gap = doc_.createElement("table:table-row");
            if (row - index > 1) gap.setAttribute("table:number-rows-repeated", row - index);
            gap.appendChild(doc_.createElement("table:table-cell"));
            parent.appendChild(gap);
        }
        target = doc_.createElement("table:table-row");
        parent.appendChild(target);
    }
    index = 0;
    for (const QDomElement& c : cellsOf(target)) {
        const int n = repeatOf(c, "table:number-columns-repeated");
        if (column < index + n) return splitRepeated(c, column - index, "table:number-columns-repeated");
        index += n;
    }
    // Columns work the same way: one empty cell, repeated when needed, fills the gap before the
    // new cell.
    if (column > index) {
        QDomElement gap = doc_.createElement("table:table-cell");
        if (column - index > 1) gap.setAttribute("table:number-columns-repeated", column - index);
        target.appendChild(gap);
    }
    QDomElement cell = doc_.createElement("table:table-cell");
    target.appendChild(cell);
    return cell;
}

namespace {

void clearCell(QDomElement& cell) {
    // A covered cell turns into an ordinary cell. Only the value attributes and the formula are
    // removed, so the cell keeps its style.
    if (cell.tagName() != QLatin1String("table:table-cell")) cell.setTagName("table:table-cell");
    for (const char* attribute : {"office:value-type", "office:value", "calcext:value-type", "office:date-value",
                                  "office:time-value", "office:boolean-value", "office:string-value",
                                  "office:currency", "table:formula"})
        cell.removeAttribute(QString::fromLatin1(attribute));
    while (!cell.firstChild().isNull()) cell.removeChild(cell.firstChild());
}

}  // namespace

void FlatWorkbook::setText(const QString& sheet, int row, int column, const QString& text) {
    QDomElement cell = cellElement(sheet, row, column);
    clearCell(cell);
    // Both the office and the calcext value type are set, so the cell reads as a text cell.
    cell.setAttribute("office:value-type", "string");
    cell.setAttribute("calcext:value-type", "string");
    QDomElement p = doc_.createElement("text:p");
    p.appendChild(doc_.createTextNode(text));
    cell.appendChild(p);
}

void FlatWorkbook::setNumber(const QString& sheet, int row, int column, double value) {
    QDomElement cell = cellElement(sheet, row, column);
    clearCell(cell);
    // Up to 15 significant digits with no trailing zeros: 1234.5 gives "1234.5" both as the value
    // and as the shown text.
    const QString number = QString::number(value, 'g', 15);
    cell.setAttribute("office:value-type", "float");
    cell.setAttribute("office:value", number);
    cell.setAttribute("calcext:value-type", "float");
    QDomElement p = doc_.createElement("text:p");
    p.appendChild(doc_.createTextNode(number));
    cell.appendChild(p);
}

void FlatWorkbook::save(const QString& fodsFile) const {
    // Through the checked path as well: a work file cut by a full disk would otherwise be
    // converted into a bank file with rows missing.
    try {
        // The XML is written with an indent of 1.
        writeFileAtomically(fodsFile, doc_.toByteArray(1));
    } catch (const OutputFileError& e) {
        // A write failure is reported with the general bank-file message, and the file error's
        // text becomes the detail.
        throw ExportError(kBankFileFailed, QString::fromUtf8(e.what()));
    }
}

std::vector<double> FlatWorkbook::columnWidths(const QString& sheet) const {
    std::map<QString, double> styleWidth;
    const QDomNodeList styles = doc_.elementsByTagName("style:style");
    for (int i = 0; i < styles.size(); ++i) {
        const QDomElement s = styles.at(i).toElement();
        if (s.attribute("style:family") != QLatin1String("table-column")) continue;
        const QDomElement props = s.firstChildElement("style:table-column-properties");
        // Widths are collected in inches from the table-column styles; a style without a width
        // attribute maps to 0.
        styleWidth[s.attribute("style:name")] = inches(props.attribute("style:column-width"));
    }
    std::vector<QDomElement> columns;
    collectColumns(table(sheet), columns);
    std::vector<double> widths;
    for (const QDomElement& c : columns) {
        const int n = std::min(repeatOf(c, "table:number-columns-repeated"), 64);
        // A column whose style has no known width gives 0. Both the repeat count and the result
        // are capped at 64, so a trailing run of many repeated columns adds at most 64 entries.
        for (int i = 0; i < n && widths.size() < 64; ++i) widths.push_back(styleWidth[c.attribute("table:style-name")]);
    }
    return widths;
}

}  // namespace bordro::exports
