// The spreadsheet kinds, written and then opened by LibreOffice and compared cell by cell.
#include "bankfixture.h"

#include "exports/bankfiles.h"
#include "exports/exporterror.h"
#include "exports/office.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <gtest/gtest.h>

namespace bordro::exports {
namespace {

// Expands to an unbraced if, so it must stand alone as the first statement of a test body;
// GTEST_SKIP returns from that body, which skips the test when officeAvailable() is false.
#define REQUIRE_OFFICE()                                                                                   \
    if (!testing::officeAvailable())                                                                       \
    GTEST_SKIP() << "LibreOffice (soffice) kurulu değil; scripts/install-deps.sh libreoffice-calc-nogui kurar"

// A cell expected as text or as a number.
struct Cell {
    // Selects which field expectRow compares: value when true, text when false; the other field is
    // not looked at.
    bool number;
    QString text;
    double value;
};
// T and N build the expected cells; T leaves value at 0 and N leaves text empty, and expectRow
// ignores those unused fields.
Cell T(const QString& text) { return {false, text, 0}; }
Cell N(double value) { return {true, {}, value}; }

// Checks only the first cells.size() columns of the row, so extra actual columns pass. A column
// the actual row lacks is compared as a default SheetCell.
void expectRow(const SheetRows& rows, int row, const std::vector<Cell>& cells) {
    // ASSERT_LT in a helper returns from expectRow only, so the calling test goes on with its next
    // check.
    ASSERT_LT(row, int(rows.size())) << "row " << row + 1 << " missing";
    const auto& got = rows[row];
    for (int c = 0; c < int(cells.size()); ++c) {
        // Labels each failure with a spreadsheet address; for example c = 0 and row = 2 gives
        // "cell A3". The letters hold only up to column Z.
        SCOPED_TRACE(QStringLiteral("cell %1%2").arg(QChar('A' + c)).arg(row + 1).toStdString());
        const SheetCell actual = c < int(got.size()) ? got[c] : SheetCell{};
        EXPECT_EQ(actual.number, cells[c].number) << actual.text.toStdString();
        // Numbers are compared within a few ULPs by EXPECT_DOUBLE_EQ; text must match exactly.
        if (cells[c].number) EXPECT_DOUBLE_EQ(actual.value, cells[c].value);
        else EXPECT_EQ(actual.text, cells[c].text);
    }
}

// The Excel 97-2003 format is an OLE compound file.
bool isExcel97(const QString& path) {
    QFile f(path);
    // An unopenable file, or one shorter than eight bytes, gives false because read returns fewer
    // bytes. The explicit size 8 makes the QByteArray hold exactly the literal's eight bytes.
    return f.open(QIODevice::ReadOnly) && f.read(8) == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

// Each test gets its own fixture database and its own temporary output folder, so files and SQL
// updates never carry over to other tests.
class BankSpreadsheets : public ::testing::Test {
protected:
    // Builds the March 2024 civil-staff input for one bank kind; a unit of nullopt takes the
    // persons of every unit. BDTUR must be set before settings.kind() is called for bankListRows,
    // and paymentTotal is taken from the rows just built.
    BankFileInput input(const QString& kind, std::optional<int> unit = std::nullopt) {
        BankFileInput in;
        in.settings = data::readBankSettings(fixture_.db());
        in.settings.BDTUR = kind;
        in.year = "2024";
        in.month = 3;
        in.description = "MART 2024 MEMUR MAAŞLARI";
        in.paymentDate = QDate(2024, 3, 15);
        in.rows = bankListRows(data::readBankPay(fixture_.db(), {"2024", 3, unit, StaffKind::Civil, true}), in.settings.kind());
        in.paymentTotal = paymentTotal(in.rows);
        return in;
    }
    // Opens the workbook in a scratch folder that QTemporaryDir removes when read returns, after
    // the rows have been copied out.
    SheetRows read(const QString& path, const QString& sheet = {}) {
        QTemporaryDir work;
        return FlatWorkbook::open(path, work.path()).rows(sheet);
    }
    testing::BankDatabase fixture_;
    QTemporaryDir dir_;
};

// Kind E gives a heading row, one row per person, an empty row and a total row, with text dates in
// dd.MM.yyyy form.
TEST_F(BankSpreadsheets, KindEHasHeadingsPersonsAndTotal) {
    REQUIRE_OFFICE();
    const QString path = dir_.filePath("MEM_MART.XLS");
    writeBankFile(path, input("E"));
    QTemporaryDir work;
    const FlatWorkbook book = FlatWorkbook::open(path, work.path());
    const SheetRows rows = book.rows();
    // Heading, five persons, blank separator, total: 8 rows.
    ASSERT_EQ(rows.size(), 1u + 5 + 1 + 1);
    expectRow(rows, 0, {T("Tarih"), T("Sabit Alan"), T("Müşteri No"), T("Ek No."), T("IBAN"), T("Ad"), T("Soyad"),
                        T("TCK/VKN"), T("TUTAR"), T("AÇIKLAMA")});
    expectRow(rows, 1, {T("15.03.2024"), T("99887766"), T("12345"), T("0456"), T("TR120001000012345678901234"),
                        T("Ayşe"), T("Yılmaz"), T("10000000001"), N(1100.75), T("MART 2024 MEMUR MAAŞLARI")});
    expectRow(rows, 3, {T("15.03.2024"), T("99887766"), T("12345"), T("0456"), T("TR550005000055555555555555"),
                        T("Fatma"), T("Aydın"), T("10000000005"), N(1789.45)});
    expectRow(rows, 5, {T("15.03.2024"), T("99887766"), T("12345"), T("0456"), T("TR660006000066666666666666"),
                        T("Oğuz"), T("Polat"), T("10000000006"), N(3040)});
    EXPECT_TRUE(rows[6].empty());
    expectRow(rows, 7, {T(""), T(""), T(""), T(""), T(""), T(""), T(""), T("TOPLAM"), N(6513)});
    // Widths A 10, B 15, C 10, D 10, F 20, G 20, H 11, I 11 characters: B is half as wide again
    // as A, F twice as wide.
    const std::vector<double> widths = book.columnWidths();
    // At least nine widths are needed so that index 8 (column I) exists.
    ASSERT_GE(widths.size(), 9u);
    // B at 15 characters over A at 10 gives 1.5, and F at 20 over A gives 2.0.
    EXPECT_NEAR(widths[1] / widths[0], 1.5, 0.1);
    EXPECT_NEAR(widths[5] / widths[0], 2.0, 0.15);
    EXPECT_NEAR(widths[3], widths[0], 0.01);
    EXPECT_NEAR(widths[8], widths[7], 0.01);
}

// Kind 3 is written in the Excel 97-2003 format, with the date as yyyyMMdd text and the name in a
// single column.
TEST_F(BankSpreadsheets, KindThreeIsExcel97WithNineColumns) {
    REQUIRE_OFFICE();
    const QString path = dir_.filePath("MEM_MART.XLS");
    writeBankFile(path, input("3"));
    EXPECT_TRUE(isExcel97(path));
    const SheetRows rows = read(path);
    ASSERT_EQ(rows.size(), 5u);  // no heading, no total
    // Only the amount is numeric; account numbers and identity numbers stay text, so their leading
    // zeros are kept.
    expectRow(rows, 0, {T("20240315"), T("12345"), T("0456"), T("99887766"), T("34567890"), T("1234"), N(1100.75),
                        T("10000000001"), T("Ayşe Yılmaz")});
    expectRow(rows, 1, {T("20240315"), T("12345"), T("0456"), T("99887766"), T("54321876"), T("5432"), N(12.5),
                        T("10000000002"), T("Şükrü Güneş")});
}

TEST_F(BankSpreadsheets, KindFourSplitsTheAccountAtTheDash) {
    REQUIRE_OFFICE();
    // Gives person 2 an account with a dash; input() reads the database afterwards, so the change
    // reaches the file.
    testing::committed(fixture_.db(), "UPDATE SICIL SET BHN='7654321-00012345' WHERE PKAYNO=2");
    const QString path = dir_.filePath("MEM_MART.XLS");
    // Unit 1 limits the list to four persons, hence the four rows checked below.
    writeBankFile(path, input("4", 1));
    const SheetRows rows = read(path);
    ASSERT_EQ(rows.size(), 4u);
    // Kind 4 puts the part before the dash and the part after it in two text columns, keeping the
    // zeros of 00012345.
    expectRow(rows, 1, {T("20240315"), T("12345"), T("0456"), T("99887766"), T("7654321"), T("00012345"), N(12.5)});
}

TEST_F(BankSpreadsheets, MergeAppendsTheEarlierRows) {
    REQUIRE_OFFICE();
    // For each kind, unit 2's file is written first, then unit 1's file is written with
    // earlierFile pointing at it.
    for (const char* kind : {"3", "E"}) {
        SCOPED_TRACE(kind);
        const QString earlier = dir_.filePath(QStringLiteral("MEM_2-%1.XLS").arg(kind));
        writeBankFile(earlier, input(kind, 2));  // Oğuz Polat, 3040
        BankFileInput in = input(kind, 1);
        in.earlierFile = earlier;
        // The merged file's name holds a non-ASCII letter, so the path also goes through the
        // non-ASCII handling.
        const QString merged = dir_.filePath(QStringLiteral("BİRLEŞİK_%1.XLS").arg(kind));
        writeBankFile(merged, in);
        const SheetRows rows = read(merged);
        if (QByteArray(kind) == "3") {
            // Kind 3 has no heading and no total: the four persons of unit 1, then the earlier
            // file's one row at index 4.
            ASSERT_EQ(rows.size(), 5u);
            expectRow(rows, 4, {T("20240315"), T("12345"), T("0456"), T("99887766"), T("66666666"), T("6666"),
                                N(3040), T("10000000006"), T("Oğuz Polat")});
        } else {
            // Four persons of unit 1, the earlier file's person, an empty row and the total of both.
            ASSERT_EQ(rows.size(), 1u + 4 + 1 + 1 + 1);
            // The earlier person follows unit 1's four persons, at index 5 after the heading.
            expectRow(rows, 5, {T("15.03.2024"), T("99887766"), T("12345"), T("0456"), T("TR660006000066666666666666"),
                                T("Oğuz"), T("Polat"), T("10000000006"), N(3040), T("MART 2024 MEMUR MAAŞLARI")});
            EXPECT_TRUE(rows[6].empty());
            // The total covers both files: unit 1's 3513 plus the earlier 3040 gives 6553.
            expectRow(rows, 7, {T(""), T(""), T(""), T(""), T(""), T(""), T(""), T("TOPLAM"), N(3513 + 3040)});
        }
    }
}

// A bank template: the named sheet with the row-offset cell and a second sheet that must survive.
void writeTemplate(const QString& path, const char* sheetName, int offsetRow, int offsetColumn, int offset) {
    // The encoded path outlives workbook_close, because the byte array lasts until the function
    // ends.
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new(file.constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName);
    worksheet_write_string(sheet, 0, 0, "BANKA ŞABLONU", nullptr);
    // The offset is written at zero-based row and column; for example (7, 3) is cell D8.
    worksheet_write_number(sheet, lxw_row_t(offsetRow), lxw_col_t(offsetColumn), offset, nullptr);
    // A second sheet, which the tests check is still there after the bank file is written into the
    // template.
    lxw_worksheet* notes = workbook_add_worksheet(book, "Açıklamalar");
    worksheet_write_string(notes, 0, 0, "Bu sayfa bankanındır.", nullptr);
    // ASSERT in a void helper returns from writeTemplate only; the test's later checks still run.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

// Kind 5 writes into a template already at the output path, laid out one way with IBANs and
// another way with account numbers.
TEST_F(BankSpreadsheets, HalkbankTemplateWithAndWithoutIban) {
    REQUIRE_OFFICE();
    // Dashed accounts for persons 1 and 5 supply the account parts that the layout without IBAN
    // shows.
    testing::committed(fixture_.db(), "UPDATE SICIL SET BHN='1234567-00012345' WHERE PKAYNO=1");
    testing::committed(fixture_.db(), "UPDATE SICIL SET BHN='5555555-00055555' WHERE PKAYNO=5");
    for (bool iban : {false, true}) {
        SCOPED_TRACE(iban ? "IBAN" : "hesap");
        const QString path = dir_.filePath(iban ? "IBAN.XLS" : "HESAP.XLS");
        // D8 (IBAN) or E9 (accounts) says how many rows the bank's heading takes.
        writeTemplate(path, "HalkbankDTO", iban ? 7 : 8, iban ? 3 : 4, 2);
        BankFileInput in = input("5");
        in.writeIban = iban;
        writeBankFile(path, in);
        // The template comes from libxlsxwriter, yet the result must be in the Excel 97-2003
        // format.
        EXPECT_TRUE(isExcel97(path));
        QTemporaryDir work;
        const FlatWorkbook book = FlatWorkbook::open(path, work.path());
        // Both sheets are kept, in their order, and the notes sheet keeps its text.
        EXPECT_EQ(book.sheetNames(), QStringList({"HalkbankDTO", "Açıklamalar"}));
        EXPECT_EQ(book.cell("Açıklamalar", 0, 0).text, "Bu sayfa bankanındır.");
        const SheetRows rows = book.rows("HalkbankDTO");
        if (iban) {
            EXPECT_EQ(rows[0][0].text, "BANKA ŞABLONU");
            ASSERT_EQ(rows.size(), 13u + 5);  // from row 12 + 2 = 14
            expectRow(rows, 13, {T("TR120001000012345678901234"), N(1100.75), T("10000000001"), T("Ayşe Yılmaz")});
            expectRow(rows, 17, {T("TR660006000066666666666666"), N(3040), T("10000000006"), T("Oğuz Polat")});
        } else {
            // Without IBAN the heading fills column B of the first rows: date, then the numbers
            // from the settings.
            expectRow(rows, 0, {T("BANKA ŞABLONU"), T("20240315")});
            expectRow(rows, 1, {T(""), T("12345")});
            expectRow(rows, 2, {T(""), T("0456")});
            expectRow(rows, 3, {T(""), T("99887766")});
            // Row 9 holds the period text in B, and the template's offset 2 is still in E9.
            expectRow(rows, 8, {T(""), T("MART 2024"), T(""), T(""), N(2)});
            ASSERT_EQ(rows.size(), 14u + 5);  // from row 13 + 2 = 15
            // The account column holds the part after the dash, 00012345 of 1234567-00012345.
            expectRow(rows, 14, {T("0456"), T("00012345"), N(1100.75), T("10000000001"), T("Ayşe Yılmaz")});
            expectRow(rows, 16, {T("0456"), T("00055555"), N(1789.45), T("10000000005"), T("Fatma Aydın")});
        }
    }
}

// Kind 6 uses a template sheet named DATA with offset 0 at B1.
TEST_F(BankSpreadsheets, ZiraatTemplateWithAndWithoutIban) {
    REQUIRE_OFFICE();
    testing::committed(fixture_.db(), "UPDATE SICIL SET BHN='44556677-5001' WHERE PKAYNO=1");
    for (bool iban : {false, true}) {
        SCOPED_TRACE(iban ? "IBAN" : "hesap");
        const QString path = dir_.filePath(iban ? "IBAN.XLS" : "HESAP.XLS");
        writeTemplate(path, "DATA", 0, 1, 0);
        BankFileInput in = input("6");
        in.writeIban = iban;
        writeBankFile(path, in);
        EXPECT_TRUE(isExcel97(path));
        const SheetRows rows = read(path, "DATA");
        // The heading values land in column D with IBAN and in column E without it.
        const int c = iban ? 3 : 4;
        // Returns a default SheetCell for a column past the end of a short row.
        auto at = [&](int row, int column) { return column < int(rows[row].size()) ? rows[row][column] : SheetCell{}; };
        EXPECT_EQ(at(4, c).text, "ÖRNEK BELEDİYESİ");
        EXPECT_EQ(at(5, c).text, "12345");
        EXPECT_EQ(at(6, c).text, "001-MAAŞ");
        EXPECT_EQ(at(8, c).text, "15.03.2024");
        EXPECT_EQ(at(9, c).text, "MART 2024 MEMUR MAAŞLARI");
        // The number of persons, 5, is stored as a number.
        EXPECT_TRUE(at(13, c).number);
        EXPECT_EQ(at(13, c).value, 5);
        // The total 6513 is written as text in Turkish number format, in column F with IBAN and
        // column H without.
        EXPECT_EQ(at(13, iban ? 5 : 7).text, "6.513,00");
        // 17 heading rows plus the five persons.
        ASSERT_EQ(rows.size(), 17u + 5);
        if (iban) {
            expectRow(rows, 17, {T(""), T(""), T("TR120001000012345678901234"), N(1100.75), T("Ayşe"), T("Yılmaz")});
        } else {
            // Without IBAN the account 44556677-5001 is split at the dash into two text columns,
            // and the amount moves one column right.
            expectRow(rows, 17, {T(""), T(""), T("0456"), T("44556677"), T("5001"), N(1100.75), T("Ayşe"), T("Yılmaz")});
        }
    }
}

// Covers three failures: no template, a template of the wrong kind, and an earlier file that
// cannot be read.
TEST_F(BankSpreadsheets, FailuresLeaveTheOutputPathAsItWas) {
    REQUIRE_OFFICE();
    // No template at the output path.
    const QString missing = dir_.filePath("YOK.XLS");
    try {
        writeBankFile(missing, input("5"));
        // Reached only if writeBankFile returned without throwing.
        ADD_FAILURE() << "no template accepted";
    } catch (const ExportError& e) {
        EXPECT_EQ(e.message(), kBankFileFailed);
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
    // A template without the bank's sheet is left untouched.
    const QString wrong = dir_.filePath("YANLIS.XLS");
    writeTemplate(wrong, "Sayfa1", 7, 3, 0);
    // The template's bytes are saved so that a failed write can be shown to leave the file byte
    // for byte the same.
    QFile before(wrong);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    EXPECT_THROW(writeBankFile(wrong, input("5")), ExportError);
    QFile after(wrong);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
    // A merge whose earlier file cannot be read writes nothing.
    BankFileInput in = input("3");
    // Nothing exists at this path, so the merge cannot read the earlier file.
    in.earlierFile = dir_.filePath("ESKI.XLS");
    EXPECT_THROW(writeBankFile(dir_.filePath("YENI.XLS"), in), ExportError);
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath("YENI.XLS")));
    // No work folders are left behind.
    EXPECT_TRUE(QDir(dir_.path()).entryList({".bordro-*"}, QDir::Dirs | QDir::Hidden).isEmpty());
}

// Needs no LibreOffice: BORDRO_SOFFICE points at a file that does not exist, so starting it fails
// for every spreadsheet kind.
TEST_F(BankSpreadsheets, WithoutLibreOfficeNothingIsWritten) {
    // isNull tells an unset variable from one set to empty, so the restore below puts back exactly
    // the earlier state.
    const QByteArray saved = qgetenv("BORDRO_SOFFICE");
    qputenv("BORDRO_SOFFICE", dir_.filePath("soffice-yok").toUtf8());
    for (const char* kind : {"3", "4", "5", "6"}) {
        const QString path = dir_.filePath(QStringLiteral("MEM_%1.XLS").arg(kind));
        try {
            writeBankFile(path, input(kind));
            ADD_FAILURE() << kind << " written without LibreOffice";
        } catch (const ExportError& e) {
            EXPECT_EQ(e.message(), "EXCEL BAŞLATILAMIYOR");
        }
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    // The EXPECT and ADD_FAILURE checks do not return, so this restore is always reached.
    if (saved.isNull()) qunsetenv("BORDRO_SOFFICE");
    else qputenv("BORDRO_SOFFICE", saved);
}

}  // namespace
}  // namespace bordro::exports
