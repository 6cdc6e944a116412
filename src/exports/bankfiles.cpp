/*
 * Produces the bank payment file for a list of net salaries, in the layout the settings' kind
 * selects. The layout is either a fixed-width Windows-1254 text file (header, one detail record
 * per paid person, trailer) or one of three spreadsheet forms. writeBankFile is the entry point:
 * it checks the output path, reads an optional earlier file to merge, and dispatches to
 * bankTextFile, writeSpreadsheetE, the '3'/'4' writer or fillTemplate. Fields are checked against
 * their widths before padding and whole records against their lengths, so a bad value throws
 * ExportError instead of shifting columns. The converted spreadsheet forms are built in a
 * temporary work folder beside the output and replace the target at the end.
 */
#include "exports/bankfiles.h"

#include "core/amount_format.h"
#include "core/cp1254.h"
#include "core/period.h"
#include "core/text_file.h"
#include "data/boundedread.h"
#include "exports/exporterror.h"
#include "exports/office.h"
#include "exports/outputfile.h"
#include "exports/xlsxworkbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace bordro::exports {
namespace {

// monthName yields a string_view of UTF-8 bytes, so the length is passed explicitly rather than
// relying on a terminating NUL.
QString monthText(int month) {
    const std::string_view name = monthName(month);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

QString trimmedAmount(Currency amount) { return QString::fromStdString(formatTrimmed(amount)); }

// The amount rounded to kuruş as a number cell takes it.
double kurusValue(Currency amount) { return std::stod(formatFixed(amount, 2, '.')); }

// Padding of the text layout's fixed-width fields; the value has been checked to fit.
QString padRight(const QString& value, int width) { return value.leftJustified(width, ' ', false); }
// Passing false for truncation means the value is never cut; a longer value is returned whole,
// which is why requireWidth runs before every pad.
QString padZeros(const QString& value, int width) { return value.rightJustified(width, '0', false); }

// The text layout's field widths and record lengths. The amount of a detail record stands at
// positions 26-43, where a merge reads it back, so every field before it has its full width.
constexpr int kRecordTypeWidth = 3;
constexpr int kCustomerWidth = 11;
constexpr int kAccountWidth = 8;
constexpr int kAmountWidth = 18;
constexpr int kNameWidth = 50;
constexpr int kDescriptionWidth = 100;
constexpr int kCountWidth = 7;
// Header: "H", customer 11, type 3, a 10-digit timestamp, two 8-digit dates, the literal "2" and
// the description: 142 characters.
constexpr int kHeaderLength = 1 + kCustomerWidth + kRecordTypeWidth + 10 + 8 + 8 + 1 + kDescriptionWidth;
// Detail: "DH", branch 4, customer 11, account 8, amount 18, two names of 50 and the description:
// 243 characters. The amount starts at offset 2+4+11+8 = 25, which is what detailLinesOf reads
// with mid(25, 18).
constexpr int kDetailLength = 2 + 4 + kCustomerWidth + kAccountWidth + kAmountWidth + 2 * kNameWidth + kDescriptionWidth;
constexpr int kTrailerLength = 1 + kCountWidth + kAmountWidth;

// A value too long for its field is refused, never cut: the message names the field (and the
// person), so that the officer can mend it where it is kept.
void requireWidth(const QString& value, int width, const QString& field, const QString& person = {}) {
    if (value.size() <= width) return;
    const QString who = person.isEmpty() ? QString() : person + ": ";
    // Width is counted in QChar (UTF-16) units. Only the message shortens long values, to 40
    // characters plus an ellipsis.
    throw ExportError(QStringLiteral("DİKKAT! %1%2 en çok %3 karakter olabilir (yazılan %4 karakter: \"%5\").")
                          .arg(who, field)
                          .arg(width)
                          .arg(value.size())
                          .arg(value.size() > 40 ? value.left(40) + "…" : value));
}

bool hasControlCharacter(const QString& value) {
    // Code points below 0x20 and DEL count, which covers tab, CR and LF.
    return std::any_of(value.begin(), value.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// The record type ("Türü"): three digits, which also keep the file name that carries it plain.
void checkRecordType(const QString& type) {
    const bool digits = std::all_of(type.begin(), type.end(), [](QChar c) { return c >= '0' && c <= '9'; });
    // The size test also rejects an empty type, for which all_of would be true.
    if (type.size() != kRecordTypeWidth || !digits)
        throw ExportError(QStringLiteral("DİKKAT! Türü 3 rakamdan oluşmalıdır (örneğin 001); yazılan: \"%1\".")
                              .arg(type.size() > 40 ? type.left(40) + "…" : type));
}

void checkDescription(const QString& description) {
    requireWidth(description, kDescriptionWidth, QStringLiteral("Açıklama"));
    // A line break or tab inside the description would split or shift a fixed-width record, so it
    // is refused here as well as by length.
    if (hasControlCharacter(description))
        throw ExportError(QStringLiteral("DİKKAT! Açıklama satır sonu, sekme gibi denetim karakterleri içeremez."));
}

// The account number of a detail record: at most eight characters, written with leading zeros to
// eight (as the customer number to its eleven), so that the amount after it stays in its place.
QString accountField(const BankListRow& r) {
    const QString& account = r.account.HESNO;
    // The message quotes BHN, the stored account text, so the officer sees the form that failed to
    // yield a Hesap No.
    if (account.isEmpty())
        throw ExportError(QStringLiteral("DİKKAT! %1: banka hesabında Hesap No yok (\"%2\"); kişinin banka hesabını "
                                         "\"müşteri no-hesap no\" biçiminde düzeltin.")
                              .arg(r.ADSOY, r.BHN));
    requireWidth(account, kAccountWidth, QStringLiteral("Hesap No"), r.ADSOY);
    return padZeros(account, kAccountWidth);
}

// Every record has its layout's length; a longer or shorter one would move the fields after it.
void requireLength(const QString& record, int length, const char* kind) {
    // This runs on the assembled record, so a field that slipped past its own check still stops
    // the file instead of producing a misaligned line.
    if (record.size() != length)
        throw ExportError(kBankFileFailed, QStringLiteral("%1 kaydı %2 karakter olmalıydı, %3 karakter oldu.")
                                               .arg(QString::fromUtf8(kind))
                                               .arg(length)
                                               .arg(record.size()));
}

// ---- text layout -----------------------------------------------------------------------------

struct MergedLines {
    QByteArray bytes;  // the "DH" lines, each ended by CR LF
    int count = 0;
    Currency total;
};

// The "DH" lines of an earlier file, unchanged, with their amounts (positions 26-43). A line of
// another length than a detail record's is refused: its amount would not be where it is read.
MergedLines detailLinesOf(const QByteArray& earlier) {
    MergedLines merged;
    int lineNo = 0;
    // Splitting on LF and dropping a trailing CR accepts both LF and CR LF files; the merged
    // output always uses CR LF.
    for (QByteArray line : earlier.split('\n')) {
        ++lineNo;
        if (line.endsWith('\r')) line.chop(1);
        // Header, trailer and blank lines of the earlier file are dropped; its count and total
        // reach the new trailer only through these DH lines.
        if (!line.startsWith("DH")) continue;
        // The 18 bytes are trimmed and a '.' becomes ',' before Currency::fromText parses them, so
        // both decimal marks are read.
        QByteArray amount = line.mid(25, 18).trimmed();
        amount.replace('.', ',');
        // The amount is parsed before the length is checked, so a short line with an unreadable
        // amount reports the amount.
        try {
            merged.total += Currency::fromText(amount.toStdString());
        } catch (const std::exception&) {
            throw ExportError(kBankFileFailed,
                              QStringLiteral("Birleştirilecek dosyanın %1. satırındaki tutar okunamadı: \"%2\"")
                                  .arg(lineNo)
                                  .arg(QString::fromLatin1(line.mid(25, 18))));
        }
        if (line.size() != kDetailLength)
            throw ExportError(kBankFileFailed,
                              QStringLiteral("Birleştirilecek dosyanın %1. satırı %2 karakter; banka kaydı %3 karakter "
                                             "olmalı.")
                                  .arg(lineNo)
                                  .arg(line.size())
                                  .arg(kDetailLength));
        // The earlier bytes are copied unchanged and are not re-encoded, so they keep whatever
        // encoding that file had.
        merged.bytes += line + "\r\n";
        ++merged.count;
    }
    return merged;
}

QByteArray encodeLines(const std::vector<QString>& lines) {
    std::vector<std::string> utf8;
    for (const QString& l : lines) utf8.push_back(l.toStdString());
    try {
        // Each QString goes to UTF-8 with toStdString, and encodeCp1254Lines produces the
        // Windows-1254 bytes. A character with no such byte is reported with its line, never
        // replaced.
        const std::string bytes = encodeCp1254Lines(utf8);
        return QByteArray(bytes.data(), qsizetype(bytes.size()));
    } catch (const UnmappableCharacter& e) {
        const char32_t character = e.character();
        throw ExportError(kBankFileFailed, QStringLiteral("%1. satırda Windows-1254 ile yazılamayan bir karakter var: %2")
                                               .arg(e.line())
                                               .arg(QString::fromUcs4(&character, 1)));
    } catch (const std::exception& e) {
        throw ExportError(kBankFileFailed, QString::fromUtf8(e.what()));
    }
}

// The widths of the bank spreadsheets: A 10, B 15, C 10, D 10, F 20, G 20, H 11, I 11.
void setBankColumnWidths(XlsxWorkbook& book) {
    // Index 4 (column E) is not in the list and keeps the default width.
    const std::pair<int, double> widths[] = {{0, 10}, {1, 15}, {2, 10}, {3, 10}, {5, 20}, {6, 20}, {7, 11}, {8, 11}};
    for (auto [column, width] : widths) book.setColumnWidth(column, column, width);
}

// A work folder next to the output file, so that the finished file takes the output path's place
// by a rename on the same file system.
std::unique_ptr<QTemporaryDir> workFolderFor(const QString& path) {
    // QTemporaryDir fills in the XXXXXX part and removes the folder when the unique_ptr is
    // destroyed, at the end of the calling writer.
    auto dir = std::make_unique<QTemporaryDir>(QFileInfo(path).absolutePath() + "/.bordro-XXXXXX");
    if (!dir->isValid())
        throw ExportError(kBankFileFailed,
                          QStringLiteral("Çıktı klasörüne yazılamıyor: %1").arg(QFileInfo(path).absolutePath()));
    return dir;
}

void requireOffice() {
    // It throws the separate kOfficeMissing, so a caller can tell a missing office program from
    // other failures.
    if (officeProgram().isEmpty()) throw ExportError(kOfficeMissing, QStringLiteral("LibreOffice (soffice) bulunamadı."));
}

// The amount of a merged row: a number cell, or a number written as text.
double amountOf(const SheetCell& cell) {
    if (cell.number) return cell.value;
    QString t = cell.text.trimmed();
    t.remove(' ');
    // Text with a comma is read with dots as thousands and a comma as decimal: "1.234,56" gives
    // 1234.56. Text without a comma is parsed as written ("1234.56"). Unreadable text gives 0,
    // which earlierRows treats as the end.
    if (t.contains(',')) {
        t.remove('.');
        t.replace(',', '.');
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0;
}

QString cellText(const std::vector<SheetCell>& row, int column) {
    if (column >= int(row.size())) return {};
    const SheetCell& c = row[column];
    // Numbers are written back with up to 15 significant digits, e.g. 123456 as "123456".
    if (c.number) return QString::number(c.value, 'g', 15);
    return c.text;
}

// The earlier workbook's rows from `firstRow` until the first one whose amount column is empty
// or zero.
SheetRows earlierRows(const QString& earlierFile, const QString& workDir, int firstRow, int amountColumn) {
    const SheetRows all = FlatWorkbook::open(earlierFile, workDir).rows();
    SheetRows taken;
    for (int r = firstRow; r < int(all.size()); ++r) {
        const auto& row = all[r];
        // Reading stops at the first row without the amount column or with a zero amount. In the
        // 'E' layout the empty row before the total stops it, so an earlier total row is never
        // merged.
        if (amountColumn >= int(row.size()) || amountOf(row[amountColumn]) == 0) break;
        taken.push_back(row);
    }
    return taken;
}

// 'E': ten columns under a heading row, then an empty row and the total.
void writeSpreadsheetE(const QString& path, const BankFileInput& in) {
    auto work = workFolderFor(path);
    SheetRows merged;
    // Row 0 of an earlier 'E' file is its heading, and column 8 is TUTAR.
    if (!in.earlierFile.isEmpty()) merged = earlierRows(in.earlierFile, work->path(), 1, 8);
    {
        // The book sits in its own block, so it is destroyed right after save while the work
        // folder still exists.
        XlsxWorkbook book(path, QString());
        setBankColumnWidths(book);
        const QStringList headings{"Tarih", "Sabit Alan", "Müşteri No", "Ek No.", "IBAN",
                                   "Ad",    "Soyad",      "TCK/VKN",    "TUTAR",  "AÇIKLAMA"};
        for (int c = 0; c < headings.size(); ++c) book.text(0, c, headings[c]);
        int row = 1;
        for (const BankListRow& r : in.rows) {
            book.text(row, 0, in.paymentDate.toString("dd.MM.yyyy"));
            book.text(row, 1, in.settings.KHESNO);
            book.text(row, 2, in.settings.KMUSNO);
            book.text(row, 3, in.settings.SBKOD);
            book.text(row, 4, r.BHN);
            book.text(row, 5, r.ADI);
            book.text(row, 6, r.SOYADI);
            book.text(row, 7, r.TCKNO);
            book.number(row, 8, kurusValue(r.NET));
            book.text(row, 9, in.description);
            ++row;
        }
        // The total starts from in.paymentTotal rather than from the rows written, and each merged
        // amount is added to it.
        double total = kurusValue(in.paymentTotal);
        for (const auto& m : merged) {
            for (int c = 0; c < 10; ++c) {
                // earlierRows kept only rows that have index 8, so m[8] exists; the other columns
                // go through cellText, which gives empty text past a row's end.
                if (c == 8) book.number(row, c, amountOf(m[c]));
                else book.text(row, c, cellText(m, c));
            }
            total += amountOf(m[8]);
            ++row;
        }
        ++row;
        book.text(row, 7, "TOPLAM");
        // The total is rounded to two decimals, so accumulated floating error such as 0.1 + 0.2 is
        // written as 0.3.
        book.number(row, 8, std::round(total * 100) / 100);
        book.save();
    }
}

// '3' and '4': nine columns from the first row, no heading and no total; Excel 97-2003.
void writeSpreadsheetHalkbank(const QString& path, const BankFileInput& in) {
    requireOffice();
    auto work = workFolderFor(path);
    SheetRows merged;
    // These files have no heading, so merging reads from row 0, with the amount in column index 6.
    if (!in.earlierFile.isEmpty()) merged = earlierRows(in.earlierFile, work->path(), 0, 6);
    // The workbook is first written as .xlsx in the work folder and only the converted .xls
    // replaces the output path.
    const QString xlsx = work->filePath("banka.xlsx");
    {
        XlsxWorkbook book(xlsx, QString());
        setBankColumnWidths(book);
        int row = 0;
        for (const BankListRow& r : in.rows) {
            book.text(row, 0, in.paymentDate.toString("yyyyMMdd"));
            book.text(row, 1, in.settings.KMUSNO);
            book.text(row, 2, in.settings.SBKOD);
            book.text(row, 3, in.settings.KHESNO);
            book.text(row, 4, r.account.MUSNO);
            book.text(row, 5, r.account.HESNO);
            book.number(row, 6, kurusValue(r.NET));
            book.text(row, 7, r.TCKNO);
            book.text(row, 8, r.ADSOY);
            ++row;
        }
        for (const auto& m : merged) {
            for (int c = 0; c < 9; ++c) {
                if (c == 6) book.number(row, c, amountOf(m[c]));
                else book.text(row, c, cellText(m, c));
            }
            ++row;
        }
        book.save();
    }
    // convertWithOffice returns the converted file's path in the work folder, which
    // replaceFileWith then moves over the target.
    const QString xls = convertWithOffice(xlsx, "xls:MS Excel 97", work->path());
    replaceFileWith(path, xls);
}

// Rounds a cell's value to the nearest integer: text "3" or number 3.0 gives 3, and an unreadable
// cell gives 0.
int leadingNumber(const SheetCell& cell) { return int(std::lround(amountOf(cell))); }

// '5' and '6': the bank's workbook at the output path, filled in on its sheet; saved over it.
void fillTemplate(const QString& path, const BankFileInput& in) {
    requireOffice();
    // The template is both read from and written back to the output path, so it must already exist
    // as a regular file.
    if (!QFileInfo(path).isFile())
        throw ExportError(kBankFileFailed, QStringLiteral("Bankanın şablon dosyası bulunamadı: %1").arg(path));
    auto work = workFolderFor(path);
    FlatWorkbook book = FlatWorkbook::open(path, work->path());
    // Kind '5' works on a different sheet and cell layout; any other kind reaching here uses the
    // "DATA" layout.
    const bool halkbank = in.settings.kind() == QChar('5');
    const QString sheet = halkbank ? QStringLiteral("HalkbankDTO") : QStringLiteral("DATA");
    if (!book.hasSheet(sheet))
        throw ExportError(kBankFileFailed, QStringLiteral("Şablonda \"%1\" sayfası yok: %2").arg(sheet, path));
    if (halkbank) {
        if (in.writeIban) {
            // Worked case: D8 holding 3 gives 12 + 3 - 1 = 14, the 0-based index of spreadsheet
            // row 15.
            int row = 12 + leadingNumber(book.cell(sheet, 7, 3)) - 1;  // 12 + D8, 1-based
            for (const BankListRow& r : in.rows) {
                book.setText(sheet, row, 0, r.INO);
                book.setNumber(sheet, row, 1, kurusValue(r.NET));
                book.setText(sheet, row, 2, r.TCKNO);
                book.setText(sheet, row, 3, r.ADSOY);
                ++row;
            }
        } else {
            // The date, numbers and period go in column B as text cells, at 0-based rows 0-3 and
            // 8.
            book.setText(sheet, 0, 1, in.paymentDate.toString("yyyyMMdd"));
            book.setText(sheet, 1, 1, in.settings.KMUSNO);
            book.setText(sheet, 2, 1, in.settings.SBKOD);
            book.setText(sheet, 3, 1, in.settings.KHESNO);
            book.setText(sheet, 8, 1, monthText(in.month) + " " + in.year);
            int row = 13 + leadingNumber(book.cell(sheet, 8, 4)) - 1;  // 13 + E9, 1-based
            for (const BankListRow& r : in.rows) {
                book.setText(sheet, row, 0, in.settings.SBKOD);
                book.setText(sheet, row, 1, r.account.HESNO);
                book.setNumber(sheet, row, 2, kurusValue(r.NET));
                book.setText(sheet, row, 3, r.TCKNO);
                book.setText(sheet, row, 4, r.ADSOY);
                ++row;
            }
        }
    } else {
        // The account form also moves the totals: the amount goes to column F (IBAN) or H, next to
        // the record count in D or E.
        const int column = in.writeIban ? 3 : 4;  // D or E
        book.setText(sheet, 4, column, in.settings.KURUM);
        book.setText(sheet, 5, column, in.settings.KMUSNO);
        book.setText(sheet, 6, column, QStringLiteral("001-MAAŞ"));
        book.setText(sheet, 8, column, in.paymentDate.toString("dd.MM.yyyy"));
        book.setText(sheet, 9, column, in.description);
        // The count is a number cell, while the total is formatted text from formatAmount.
        book.setNumber(sheet, 13, column, double(in.rows.size()));
        book.setText(sheet, 13, in.writeIban ? 5 : 7, QString::fromStdString(formatAmount(in.paymentTotal)));
        // Index 17 is spreadsheet row 18, where the detail rows of this sheet begin.
        int row = 17;
        for (const BankListRow& r : in.rows) {
            if (in.writeIban) {
                book.setText(sheet, row, 2, r.INO);
                book.setNumber(sheet, row, 3, kurusValue(r.NET));
                book.setText(sheet, row, 4, r.ADI);
                book.setText(sheet, row, 5, r.SOYADI);
            } else {
                book.setText(sheet, row, 2, in.settings.SBKOD);
                book.setText(sheet, row, 3, r.account.HESNO);
                book.setText(sheet, row, 4, r.account.EKNO);
                book.setNumber(sheet, row, 5, kurusValue(r.NET));
                book.setText(sheet, row, 6, r.ADI);
                book.setText(sheet, row, 7, r.SOYADI);
            }
            ++row;
        }
    }
    // The filled book is saved as a flat ODF file in the work folder, and the template stays
    // untouched until replaceFileWith.
    const QString filled = work->filePath("dolu.fods");
    book.save(filled);
    const QString xls = convertWithOffice(filled, "xls:MS Excel 97", work->path());
    replaceFileWith(path, xls);
}

}  // namespace

// The bank folder must already exist. Only the month subfolder is created, and mkpath also
// succeeds when it is already there.
void prepareBankFolder(const QString& bankFolder, int month) {
    if (!QFileInfo(bankFolder).isDir())
        throw ExportError(QStringLiteral("DİKKAT! Belirtilen Klasör Bulunamadı.") + "\n" + bankFolder);
    const QString monthFolder = bankFolder + "/" + monthText(month);
    if (!QDir().mkpath(monthFolder))
        throw ExportError(QStringLiteral("Dosya için İlgili Ay klasörü Oluşturulamadı."), monthFolder);
}

QByteArray bankTextFile(const BankFileInput& in, const QByteArray& earlierFile) {
    const QString branch = in.settings.SBKOD;
    // Only the length is checked, not whether the four characters are digits.
    if (branch.size() != 4) throw ExportError(QStringLiteral("Şube Kodu 4 haneli olmalıdır."));
    requireWidth(in.settings.KMUSNO, kCustomerWidth, QStringLiteral("Kurum Müşteri No"));
    checkRecordType(in.recordType);
    checkDescription(in.description);
    const QString description = padRight(in.description, kDescriptionWidth);
    std::vector<QString> lines;
    // The timestamp and creation date both come from createdAt; the payment date comes third.
    lines.push_back("H" + padZeros(in.settings.KMUSNO, kCustomerWidth) + in.recordType +
                    in.createdAt.toString("yyMMddHHmm") + in.createdAt.toString("yyyyMMdd") +
                    in.paymentDate.toString("yyyyMMdd") + "2" + description);
    requireLength(lines.back(), kHeaderLength, "Başlık");
    int count = 0;
    Currency total;
    for (const BankListRow& r : in.rows) {
        // Rows with MAAS at zero or below are skipped before any width check, and they count
        // toward neither the record count nor the total. The amount written is NET.
        if (r.MAAS <= Currency()) continue;
        requireWidth(r.account.MUSNO, kCustomerWidth, QStringLiteral("Müşteri No"), r.ADSOY);
        // The width is checked on the formatted text, since that text fills the 18 places.
        const QString amount = trimmedAmount(r.NET);
        requireWidth(amount, kAmountWidth, QStringLiteral("Net Tutar"), r.ADSOY);
        requireWidth(r.ADI, kNameWidth, QStringLiteral("Adı"), r.ADSOY);
        requireWidth(r.SOYADI, kNameWidth, QStringLiteral("Soyadı"), r.ADSOY);
        lines.push_back("DH" + branch + padZeros(r.account.MUSNO, kCustomerWidth) + accountField(r) +
                        padZeros(amount, kAmountWidth) + padRight(r.ADI, kNameWidth) + padRight(r.SOYADI, kNameWidth) +
                        description);
        requireLength(lines.back(), kDetailLength, "Ayrıntı");
        ++count;
        total += r.NET;
    }
    // With no earlier file, the empty array splits into one empty line that is not a DH line, so
    // the count and total stay unchanged.
    const MergedLines merged = detailLinesOf(earlierFile);
    count += merged.count;
    total += merged.total;
    const QString countText = QString::number(count);
    const QString totalText = trimmedAmount(total);
    requireWidth(countText, kCountWidth, QStringLiteral("Kayıt sayısı"));
    requireWidth(totalText, kAmountWidth, QStringLiteral("Toplam tutar"));
    // The trailer's count and total include the merged lines, e.g. 12 new records and 30 merged
    // give 0000042.
    const QString trailer = "T" + padZeros(countText, kCountWidth) + padZeros(totalText, kAmountWidth);
    requireLength(trailer, kTrailerLength, "Son");
    // The output order is the header and new details, then the earlier details, then the trailer.
    QByteArray bytes = encodeLines(lines);
    bytes += merged.bytes;
    bytes += encodeLines({trailer});
    return bytes;
}

void writeBankFile(const QString& path, const BankFileInput& in) {
    try {
        // The output path is checked before anything is read or built.
        requireRegularOutput(path);
    } catch (const OutputFileError& e) {
        throw ExportError(kBankFileFailed, QString::fromUtf8(e.what()));
    }
    const QChar kind = in.settings.kind();
    if (writesTextLayout(kind)) {
        QByteArray earlier;
        if (!in.earlierFile.isEmpty()) {
            QFile file(in.earlierFile);
            // The file is opened unbuffered and readAtMost stops at the limit, so an oversized
            // source is detected without loading it whole.
            if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
                throw ExportError(kBankFileFailed, QStringLiteral("Birleştirilecek dosya okunamadı: %1").arg(in.earlierFile));
            // A bank file of the largest institution is a few MiB; a larger "file" (a device, a
            // wrong choice) is refused before it fills the memory.
            constexpr qint64 kEarlierFileLimit = 64 * 1024 * 1024;
            data::BoundedRead read = data::readAtMost(file, kEarlierFileLimit);
            if (read.tooLarge)
                throw ExportError(kBankFileFailed, QStringLiteral("Birleştirilecek dosya çok büyük: %1 en çok %2 olabilir.")
                                                       .arg(in.earlierFile, data::sizeLimitText(kEarlierFileLimit)));
            if (!read.error.isEmpty())
                throw ExportError(kBankFileFailed,
                                  QStringLiteral("Birleştirilecek dosya okunamadı: %1 (%2)").arg(in.earlierFile, read.error));
            earlier = std::move(read.bytes);
        }
        // The bytes are complete before the write starts, so any ExportError from bankTextFile
        // leaves the existing output path as it was.
        const QByteArray bytes = bankTextFile(in, earlier);
        try {
            writeFileAtomically(path, bytes);
        } catch (const OutputFileError& e) {
            throw ExportError(kBankFileFailed, QString::fromUtf8(e.what()));
        }
        return;
    }
    try {
        // Any non-text kind other than 'E', '3' and '4' goes to fillTemplate. Only OutputFileError
        // is rewrapped, and ExportError from the writers propagates as thrown.
        if (kind == QChar('E')) writeSpreadsheetE(path, in);
        else if (kind == QChar('3') || kind == QChar('4')) writeSpreadsheetHalkbank(path, in);
        else fillTemplate(path, in);
    } catch (const OutputFileError& e) {
        throw ExportError(kBankFileFailed, QString::fromUtf8(e.what()));
    }
}

}  // namespace bordro::exports
