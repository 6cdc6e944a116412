/*
 * Writes one worksheet through libxlsxwriter into a hidden work file beside the target, and moves
 * it over the target only on save. The constructor creates the workbook, the sheet and four cell
 * formats. The writing methods record the first library error in failure_ and keep going. save
 * closes the workbook, throws OutputFileError when any error was recorded, and otherwise hands the
 * work file to replaceFileWith. The destructor closes a workbook that was never saved and removes
 * any work file still named.
 */
#include "exports/xlsxworkbook.h"

#include "core/rounding.h"
#include "exports/outputfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>

namespace bordro::exports {

// Library handles for the one workbook. The formats are created from the workbook in the
// constructor.
struct XlsxWorkbook::Book {
    lxw_workbook* workbook = nullptr;
    lxw_worksheet* sheet = nullptr;
    lxw_format* heading = nullptr;
    lxw_format* text = nullptr;
    lxw_format* amount = nullptr;
    lxw_format* date = nullptr;
};

namespace {
// Converts the int indexes to the library's row and column types.
lxw_row_t rowOf(int row) { return static_cast<lxw_row_t>(row); }
lxw_col_t columnOf(int column) { return static_cast<lxw_col_t>(column); }
}  // namespace

XlsxWorkbook::XlsxWorkbook(const QString& path, const QString& sheetName) : path_(path), book_(std::make_unique<Book>()) {
    const QFileInfo target(path);
    // The folder is checked first, before the output path or any file is created.
    if (!target.dir().exists())
        throw OutputFileError(QStringLiteral("Klasör bulunamadı: %1").arg(target.absolutePath()).toStdString());
    requireRegularOutput(path);
    // The work file is made beside the target, so that a full or read-only disk shows here.
    {
        // For a target named "rapor.xlsx" the pattern is ".rapor.XXXXXX.xlsx". Auto-removal is off
        // so that the file outlives this block, and workbook_new then writes to that name.
        QTemporaryFile reserve(target.dir().filePath(QStringLiteral(".%1.XXXXXX.xlsx").arg(target.completeBaseName())));
        reserve.setAutoRemove(false);
        if (!reserve.open())
            throw OutputFileError(
                QStringLiteral("Dosya yazılamadı: %1 (%2)").arg(path, reserve.errorString()).toStdString());
        workFile_ = reserve.fileName();
    }
    const QByteArray file = QFile::encodeName(workFile_);
    book_->workbook = workbook_new(file.constData());
    if (!book_->workbook) {
        // A throwing constructor does not run the destructor, so the work file is removed here.
        QFile::remove(workFile_);
        throw OutputFileError(
            QStringLiteral("Dosya yazılamadı: %1 (çalışma kitabı oluşturulamadı)").arg(path).toStdString());
    }
    const QByteArray name = sheetName.toUtf8();
    book_->sheet = workbook_add_worksheet(book_->workbook, sheetName.isEmpty() ? nullptr : name.constData());
    if (!book_->sheet) {
        // The workbook is closed before the throw, for the same reason.
        workbook_close(book_->workbook);
        book_->workbook = nullptr;
        QFile::remove(workFile_);
        throw OutputFileError(
            QStringLiteral("Dosya yazılamadı: %1 (sayfa oluşturulamadı: %2)").arg(path, sheetName).toStdString());
    }
    book_->heading = workbook_add_format(book_->workbook);
    format_set_bold(book_->heading);
    format_set_text_wrap(book_->heading);
    format_set_align(book_->heading, LXW_ALIGN_CENTER);
    format_set_align(book_->heading, LXW_ALIGN_VERTICAL_CENTER);
    book_->text = workbook_add_format(book_->workbook);
    // "@" makes the cells text-formatted.
    format_set_num_format(book_->text, "@");
    book_->amount = workbook_add_format(book_->workbook);
    format_set_num_format(book_->amount, "#,##0.00");
    book_->date = workbook_add_format(book_->workbook);
    format_set_num_format(book_->date, "dd.mm.yyyy");
}

XlsxWorkbook::~XlsxWorkbook() {
    if (book_ && book_->workbook) workbook_close(book_->workbook);
    if (!workFile_.isEmpty()) QFile::remove(workFile_);
}

void XlsxWorkbook::check(int error) {
    // Only the first error is kept. Later calls still write, and save reports that first failure.
    if (error != LXW_NO_ERROR && failure_ == LXW_NO_ERROR) failure_ = error;
}

void XlsxWorkbook::text(int row, int column, const QString& value, Style style) {
    // An empty string writes nothing, so the cell stays blank.
    if (value.isEmpty()) return;
    const QByteArray utf8 = value.toUtf8();
    check(worksheet_write_string(book_->sheet, rowOf(row), columnOf(column), utf8.constData(),
                                 style == Style::Heading ? book_->heading
                                 : style == Style::Text  ? book_->text
                                                         : nullptr));
}

void XlsxWorkbook::number(int row, int column, double value) {
    check(worksheet_write_number(book_->sheet, rowOf(row), columnOf(column), value, nullptr));
}

void XlsxWorkbook::amount(int row, int column, Currency value) {
    // The cell holds a binary number by the file format; it is made from the kuruş amount here.
    check(worksheet_write_number(book_->sheet, rowOf(row), columnOf(column), roundedToKurus(value).toDouble(),
                                 book_->amount));
}

void XlsxWorkbook::date(int row, int column, const QDate& value) {
    // An invalid date leaves the cell blank.
    if (!value.isValid()) return;
    lxw_datetime when = {value.year(), value.month(), value.day(), 0, 0, 0.0};
    check(worksheet_write_datetime(book_->sheet, rowOf(row), columnOf(column), &when, book_->date));
}

void XlsxWorkbook::setColumnWidth(int firstColumn, int lastColumn, double width) {
    check(worksheet_set_column(book_->sheet, columnOf(firstColumn), columnOf(lastColumn), width, nullptr));
}

void XlsxWorkbook::setRowHeight(int row, double height) {
    check(worksheet_set_row(book_->sheet, rowOf(row), height, nullptr));
}

void XlsxWorkbook::save(FileAccess access) {
    if (!book_->workbook)
        throw OutputFileError(QStringLiteral("Dosya yazılamadı: %1 (çalışma kitabı zaten kapatıldı)").arg(path_).toStdString());
    // errno is cleared so that any value read after workbook_close comes from the close.
    errno = 0;
    check(workbook_close(book_->workbook));
    const int systemError = errno;
    // Nulling the handle keeps the destructor from closing twice and makes a second save throw.
    book_->workbook = nullptr;
    if (failure_ != LXW_NO_ERROR) {
        QFile::remove(workFile_);
        workFile_.clear();
        // The library's own words, and the system's reason when a write of it failed.
        QString reason = QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(failure_)));
        // When the close set errno, the system's reason replaces the library's text.
        if (systemError != 0) reason = QString::fromStdString(fileErrorReason(systemError));
        throw OutputFileError(QStringLiteral("Dosya yazılamadı: %1 (%2)").arg(path_, reason).toStdString(), systemError);
    }
    // The name is copied and then cleared so that the destructor does not remove it.
    const QString finished = workFile_;
    workFile_.clear();  // replaceFileWith removes it either way
    replaceFileWith(path_, finished, access);
}

}  // namespace bordro::exports
