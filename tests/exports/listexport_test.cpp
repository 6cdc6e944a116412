// A payroll list handed on as a file: the spreadsheet read back by LibreOffice (text cells as text,
// amounts, whole numbers and rates as numbers, the totals line the sums of the rows), the CSV
// bytes, and a file that cannot be written refused without leaving anything behind.
#include "bankfixture.h"

#include "exports/listexport.h"
#include "exports/office.h"
#include "exports/outputfile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace bordro::exports {
namespace {

using data::CellKind;

data::ListTable taxTable() {
    data::ListTable table;
    table.list = data::PayrollList::tax;
    table.filter.year = 2026;
    table.filter.month = 3;
    table.columns = {
        {"ADSOY", "Adı ve Soyadı", CellKind::text, false, true},     {"EMSNO", "Emekli Sic.No.", CellKind::text, false, true},
        {"AY", "Ay", CellKind::integer, false, true},                {"VERMAT", "G.V.Matrahı", CellKind::amount, true, true},
        {"VEROR", "G.V.Oranı", CellKind::rate, false, true},         {"GELVER", "G.V.Tutarı", CellKind::amount, true, true},
        {"TAR", "Tarih", CellKind::date, false, true},
    };
    auto row = [](const QString& name, const QString& emsno, qint64 month, qint64 base, double rate, qint64 tax,
                  const QDate& date) {
        data::ListRow r;
        r.BKOD = 1;
        r.cells = {name, emsno, month, Currency::fromUnits(base * 100), rate, Currency::fromUnits(tax * 100), date};
        return r;
    };
    table.rows = {
        row("Ayşe Yılmaz", "0012", 3, 12345678, 15, 1851852, QDate(2026, 3, 15)),
        // A name with the separator and a quote, an empty identity, a negative amount, no date.
        row("Şükrü \"Küçük\"; Öz", "", 3, -500, 20, 0, QDate()),
        row("İsmail Çelik", "E-77", 12, 100, 27.5, 3, QDate(2026, 12, 1)),
    };
    return table;
}

data::ListHeader header() {
    data::ListHeader h;
    h.KURUM = QStringLiteral("ÖRNEK BELEDİYESİ");
    h.unitName = QStringLiteral("TÜMÜ");
    h.periodText = QStringLiteral("MART 2026");
    return h;
}

TEST(ListExport, TheCsvHasAHeaderRowAndOneLinePerRowWithDecimalCommas) {
    const QByteArray expected =
        QStringLiteral("Adı ve Soyadı;Emekli Sic.No.;Ay;G.V.Matrahı;G.V.Oranı;G.V.Tutarı;Tarih\r\n"
                       "Ayşe Yılmaz;0012;3;123456,78;15,00;18518,52;15.03.2026\r\n"
                       "\"Şükrü \"\"Küçük\"\"; Öz\";;3;-5,00;20,00;0,00;\r\n"
                       "İsmail Çelik;E-77;12;1,00;27,50;0,03;01.12.2026\r\n")
            .toUtf8();
    EXPECT_EQ(QString::fromUtf8(listCsv(taxTable())), QString::fromUtf8(expected));

    QTemporaryDir dir;
    const QString path = dir.filePath("vergi.csv");
    writeListCsv(taxTable(), path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), expected);
    // The personal data is readable by the owner only.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions{});
}

TEST(ListExport, AFileThatCannotBeWrittenIsRefusedAndLeavesNothingBehind) {
    QTemporaryDir dir;
    EXPECT_THROW(writeListCsv(taxTable(), dir.filePath("yok/vergi.csv")), OutputFileError);
    EXPECT_THROW(writeListXlsx(taxTable(), header(), dir.filePath("yok/vergi.xlsx")), OutputFileError);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("yok")));
    // A folder at the path is refused and stays a folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir("klasor.csv"));
    EXPECT_THROW(writeListCsv(taxTable(), dir.filePath("klasor.csv")), OutputFileError);
    EXPECT_TRUE(QFileInfo(dir.filePath("klasor.csv")).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"klasor.csv"});
}

TEST(ListExport, TheSpreadsheetReadBackHasTheHeadingsNumberCellsAndTheTotals) {
    if (!testing::officeAvailable()) GTEST_SKIP() << "LibreOffice (soffice) kurulu değil";
    QTemporaryDir dir;
    const QString path = dir.filePath("vergi.xlsx");
    writeListXlsx(taxTable(), header(), path);
    QTemporaryDir work;
    const SheetRows rows = FlatWorkbook::open(path, work.path()).rows();
    ASSERT_EQ(rows.size(), 5u + 3 + 1);
    auto cell = [&rows](std::size_t r, std::size_t c) { return c < rows[r].size() ? rows[r][c] : SheetCell{}; };
    EXPECT_EQ(cell(0, 0).text, QStringLiteral("VERGİ KESİNTİLERİ LİSTESİ"));
    EXPECT_EQ(cell(1, 0).text, QStringLiteral("Kurum Adı"));
    EXPECT_EQ(cell(1, 1).text, QStringLiteral("ÖRNEK BELEDİYESİ"));
    EXPECT_EQ(cell(2, 1).text, QStringLiteral("TÜMÜ"));
    EXPECT_EQ(cell(2, 3).text, QStringLiteral("MART 2026"));
    const QStringList headings{"Adı ve Soyadı", "Emekli Sic.No.", "Ay", "G.V.Matrahı", "G.V.Oranı", "G.V.Tutarı", "Tarih"};
    for (int c = 0; c < headings.size(); ++c) EXPECT_EQ(cell(4, std::size_t(c)).text, headings[c]);

    struct Expected {
        std::size_t row, column;
        bool number;
        double value;
        const char* text;
    };
    const Expected cells[] = {
        {5, 0, false, 0, "Ayşe Yılmaz"},
        {5, 1, false, 0, "0012"},  // an identity with its leading zeros: text
        {5, 2, true, 3, nullptr},
        {5, 3, true, 123456.78, nullptr},
        {5, 4, true, 15, nullptr},
        {5, 5, true, 18518.52, nullptr},
        {5, 6, false, 0, "15.03.2026"},
        {6, 0, false, 0, "Şükrü \"Küçük\"; Öz"},
        {6, 3, true, -5, nullptr},
        {7, 4, true, 27.5, nullptr},
        {7, 5, true, 0.03, nullptr},
        // The totals line: the sums of the summed columns, "TOPLAM" in the first column without one.
        {8, 0, false, 0, "TOPLAM"},
        {8, 3, true, 123452.78, nullptr},
        {8, 5, true, 18518.55, nullptr},
    };
    for (const Expected& e : cells) {
        SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(e.row + 1).arg(e.column + 1).toStdString());
        const SheetCell got = cell(e.row, e.column);
        EXPECT_EQ(got.number, e.number) << got.text.toStdString();
        if (e.number) EXPECT_NEAR(got.value, e.value, 1e-9);
        else EXPECT_EQ(got.text, QString::fromUtf8(e.text));
    }
    EXPECT_TRUE(cell(8, 4).isEmpty());
}

}  // namespace
}  // namespace bordro::exports
