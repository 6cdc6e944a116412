// The archive list handed on as a file: the titles in their order with only the additional earnings
// and special deductions that occur (titled with the names the rows stored), the spreadsheet read
// back by LibreOffice (text cells stay text, every other cell a number to the kuruş), the CSV, and
// a file that cannot be written leaving the earlier one as it was.
#include "bankfixture.h"

#include "exports/archiveexport.h"
#include "exports/office.h"
#include "exports/outputfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace bordro::exports {
namespace {

using reports::Row;

Row storedRow(std::initializer_list<std::pair<const char*, QVariant>> fields) {
    Row row;
    for (const auto& [name, value] : fields) row.set(QString::fromLatin1(name), value);
    return row;
}

// Two stored rows of March 2026. The second additional earning is named only on the second row;
// the fifth adds up to zero and the seventh is negative, so neither occurs. The third special
// deduction is named on both rows (differently, as after a renaming) and paid on the second only.
reports::ArchiveList twoRows() {
    reports::ArchiveList list;
    list.filter.year = 2026;
    list.filter.month = 3;
    list.rows.push_back(storedRow({
        {"TUR", "1"}, {"TURAD", "Maaş Bordrosu"}, {"YIL", "2026"}, {"AY", 3}, {"EMSNO", "00123456"},
        {"ADSOY", "Ayşe Yılmaz"}, {"DER", 1}, {"KAD", 4}, {"AYTUT", 12345.675}, {"GOS", "0930"}, {"EGOS", 3600},
        {"EGOSTUT", 2345.5}, {"TABAY", 900.0}, {"KIDAY", 150.25}, {"YOP", 1500}, {"YANOD", 1200.0}, {"OHT", 40},
        {"OZHIZTAZ", 3000.0}, {"EKOD", 60}, {"EKODTUT", 2500.0}, {"EKTAZ", 10.0}, {"LOJTAZ", 20.0},
        {"DIGTAZ", 30.0}, {"AILEYRD", 1100.0}, {"COC1", 2}, {"COC2", 1}, {"COCYRD", 450.0}, {"YEMEK", 0.0},
        {"MYOI", 800.0}, {"GSSI", 600.0}, {"GSSMAT", 20000.0}, {"EMKESD", 1000.10}, {"EMKESM", 2000.20},
        {"TERFAR", 5.0}, {"FAZMES", 6.0}, {"KAZ1", 0.0}, {"KAZ2", 250.0}, {"KAZ5", 100.0}, {"KAZA5", "ESKİ"},
        {"KAZ7", -50.0}, {"KAZA7", "İADE"}, {"GELTOP", 23456.789}, {"VERMAT", 17000.0}, {"VEROR", 0.15},
        {"TGVMAT", 51000.0}, {"GELVER", 3000.0}, {"GELVER1", 1200.5}, {"DVMAT", 23000.0}, {"DAMVER", 174.57},
        {"HIZBOR", 1.0}, {"ICRA", 2.0}, {"KIRA", 3.0}, {"KEFALET", 4.0}, {"PCEZA", 5.0}, {"BES", 6.0},
        {"VIADE", 7.0}, {"SEN1", 8.0}, {"SEN2", 9.0}, {"SEN3", 10.0}, {"KES3", 0.0}, {"KESA3", "SOSYAL TESİS"},
        {"KESTOP", 5456.789}, {"MAAS", 18000.0}, {"ACIKKES", 500.0},
    }));
    list.rows.push_back(storedRow({
        {"TUR", "1"}, {"TURAD", "Maaş Bordrosu"}, {"YIL", "2026"}, {"AY", 3}, {"EMSNO", "E-77"},
        {"ADSOY", "Şükrü \"Küçük\"; Öz"}, {"DER", 9}, {"KAD", 1}, {"AYTUT", -1.005}, {"KAZ2", 100.0},
        {"KAZA2", "NÖBET ÜCRETİ"}, {"KAZ5", -100.0}, {"KES3", 75.25}, {"KESA3", "LOJMAN AİDATI"},
        {"GELTOP", 100.0}, {"MAAS", 24.75},
    }));
    return list;
}

// The titles without any additional earning or special deduction, as the sheet shows them.
const QStringList kTitles{
    "MAAŞ TÜRÜ", "MAAŞ DÖNEMİ", "EMEKLİ SİCİL NO", "ADI SOYADI", "DERECE / KADEME", "AYLIK TUTAR", "GÖSTERGE",
    "EK GÖSTERGE PUANI", "EK GÖSTERGE", "TABAN AYLIĞI", "KIDEM AYLIĞI", "YAN ÖDEME PUANI", "YAN ÖDEME",
    "ÖZEL HİZMET PUANI", "ÖZEL HİZMET TAZMİNATI", "EK ÖDEME PUANI", "EK ÖDEME ", "EK TAZMİNAT TUTARI",
    "LOJMAN TAZMİNAT ", "DİĞER TAZMİNAT ", "AİLE YARDIMI ", "0-6 YAŞ ÇOCUK", "6 YAŞ ÜZERİ ÇOCUK", "ÇOCUK YARDIMI",
    "YEMEK BEDELİ", "M.Y.O.İŞVEREN HİSSESİ", "G.S.S.İŞVEREN HİSSESİ", "GSS MATRAHI", "EMEKLİ KESENEĞİ(%20)",
    "TERFİ FARKI", "FAZLA MESAİ", "GELİR TOPLAMI", "VERGİ MATRAHI", "VERGİ ORANI", "TOPLAM GELİR VERGİSİ",
    "GELİR VERGİSİ(HESAPLANAN)", "GELİR VERGİSİ(İNDİRİLEN)", "GELİR VERGİSİ (KESİLEN)", "DAMGA VERGİ MATRAHI",
    "DAMGA VERGİSİ", "EMEKLİ KESENEĞİ(MEMUR)", "EMEKLİ KESENEĞİ(İŞVEREN)", "M.Y.O.İŞVEREN (%11)",
    "M.Y.O.PERSONEL(%9)", "G.S.S.İŞVEREN(%7.5)", "G.S.S.PERSONEL(%5)", "HİZMET BORÇLANMASI", "İCRA KESİNTİSİ",
    "LOJMAN KİRASI", "KEFALET", "PARA CEZASI", "B.E.S.", "A.G.İ.", "SENDİKA1", "SENDİKA2", "SENDİKA3",
    "KESİNTİ TOPLAMI", "MAAŞ TUTARI", "EMANETE ALINAN", "NET MAAŞ",
};

// The columns whose cells are text; every other cell is a number.
const QStringList kTextTitles{
    "MAAŞ TÜRÜ",         "MAAŞ DÖNEMİ",       "EMEKLİ SİCİL NO",   "ADI SOYADI",    "DERECE / KADEME",
    "GÖSTERGE",          "EK GÖSTERGE PUANI", "YAN ÖDEME PUANI",   "ÖZEL HİZMET PUANI",
    "0-6 YAŞ ÇOCUK",     "6 YAŞ ÜZERİ ÇOCUK", "GELİR TOPLAMI",
};

QStringList titlesOf(const std::vector<ArchiveExportColumn>& columns) {
    QStringList titles;
    for (const ArchiveExportColumn& c : columns) titles << c.title;
    return titles;
}

TEST(ArchiveExport, OnlyTheOccurringEarningsAndDeductionsHaveColumnsUnderTheirStoredNames) {
    // Nothing additional: "GELİR TOPLAMI" directly follows "FAZLA MESAİ", "KESİNTİ TOPLAMI" "SENDİKA3".
    reports::ArchiveList plain = twoRows();
    for (Row& row : plain.rows)
        for (const char* field : {"KAZ2", "KAZ5", "KAZ7", "KES3"}) row.set(QString::fromLatin1(field), 0.0);
    EXPECT_EQ(titlesOf(archiveExportColumns(plain)), kTitles);
    EXPECT_EQ(titlesOf(archiveExportColumns(reports::ArchiveList{})), kTitles);

    // The second earning occurs, titled by the first row that named it; the fifth (adding up to
    // zero) and the seventh (negative) do not. The third deduction takes the first row's name.
    QStringList expected = kTitles;
    expected.insert(expected.indexOf("GELİR TOPLAMI"), "NÖBET ÜCRETİ");
    expected.insert(expected.indexOf("KESİNTİ TOPLAMI"), "SOSYAL TESİS");
    const std::vector<ArchiveExportColumn> columns = archiveExportColumns(twoRows());
    EXPECT_EQ(titlesOf(columns), expected);
    QStringList text;
    for (const ArchiveExportColumn& c : columns)
        if (c.text) text << c.title;
    EXPECT_EQ(text, kTextTitles);

    // A kind no listed row named keeps a plain caption.
    reports::ArchiveList unnamed = twoRows();
    unnamed.rows[1].set("KAZ9", 12.5);
    unnamed.rows[0].set("KES5", 0.01);
    expected.insert(expected.indexOf("GELİR TOPLAMI"), "Kazanç 9");
    expected.insert(expected.indexOf("KESİNTİ TOPLAMI"), "Kesinti 5");
    EXPECT_EQ(titlesOf(archiveExportColumns(unnamed)), expected);
}

TEST(ArchiveExport, TheSpreadsheetReadBackHasTextCellsAndNumbersToTheKurus) {
    if (!testing::officeAvailable()) GTEST_SKIP() << "LibreOffice (soffice) kurulu değil";
    QTemporaryDir dir;
    const QString path = dir.filePath("arsiv.xlsx");
    writeArchiveXlsx(twoRows(), path);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"arsiv.xlsx"});
    QTemporaryDir work;
    const FlatWorkbook book = FlatWorkbook::open(path, work.path());
    const SheetRows rows = book.rows();
    ASSERT_EQ(rows.size(), 3u);
    std::map<QString, std::size_t> column;
    for (std::size_t c = 0; c < rows[0].size(); ++c) column[rows[0][c].text] = c;
    ASSERT_EQ(column.size(), std::size_t(kTitles.size() + 2));
    auto cell = [&](std::size_t row, const char* title) {
        const auto it = column.find(QString::fromUtf8(title));
        EXPECT_NE(it, column.end()) << title;
        return it != column.end() && it->second < rows[row].size() ? rows[row][it->second] : SheetCell{};
    };

    // Each column is text on every row or a number on every row, by the list of text columns.
    for (const auto& [title, c] : column)
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const bool text = kTextTitles.contains(title);
            const SheetCell got = c < rows[r].size() ? rows[r][c] : SheetCell{};
            if (text) EXPECT_FALSE(got.number) << title.toStdString() << " row " << r + 1;
            else EXPECT_TRUE(got.number) << title.toStdString() << " row " << r + 1 << ": " << got.text.toStdString();
        }

    struct Text {
        const char* title;
        const char* value;
    };
    const Text texts[] = {
        {"MAAŞ TÜRÜ", "Maaş Bordrosu"}, {"MAAŞ DÖNEMİ", "2026 / 3"}, {"EMEKLİ SİCİL NO", "00123456"},
        {"ADI SOYADI", "Ayşe Yılmaz"},  {"DERECE / KADEME", "1 / 4"}, {"GÖSTERGE", "0930"},
        {"EK GÖSTERGE PUANI", "3600"},  {"YAN ÖDEME PUANI", "1500"}, {"ÖZEL HİZMET PUANI", "40"},
        {"0-6 YAŞ ÇOCUK", "2"},         {"6 YAŞ ÜZERİ ÇOCUK", "1"},  {"GELİR TOPLAMI", "23456,79"},
    };
    for (const Text& t : texts) EXPECT_EQ(cell(1, t.title).text, QString::fromUtf8(t.value)) << t.title;

    struct Number {
        const char* title;
        double value;
    };
    const Number numbers[] = {
        {"AYLIK TUTAR", 12345.68},  // to two decimals, a half kuruş away from zero
        {"EK GÖSTERGE", 2345.5},
        {"EK ÖDEME PUANI", 60},
        {"YEMEK BEDELİ", 0},
        {"EMEKLİ KESENEĞİ(%20)", 3000.30},      // EMKESD + EMKESM
        {"NÖBET ÜCRETİ", 250},
        {"VERGİ ORANI", 0.15},
        {"TOPLAM GELİR VERGİSİ", 51000},         // the cumulative income-tax base
        {"GELİR VERGİSİ(HESAPLANAN)", 3000},
        {"GELİR VERGİSİ(İNDİRİLEN)", 1200.5},
        {"GELİR VERGİSİ (KESİLEN)", 1799.5},     // GELVER − GELVER1
        {"EMEKLİ KESENEĞİ(MEMUR)", 2000.2},
        {"EMEKLİ KESENEĞİ(İŞVEREN)", 1000.1},
        {"SOSYAL TESİS", 0},
        {"KESİNTİ TOPLAMI", 5456.79},
        {"NET MAAŞ", 17500},                     // MAAS − ACIKKES
    };
    for (const Number& n : numbers) EXPECT_NEAR(cell(1, n.title).value, n.value, 1e-9) << n.title;
    EXPECT_NEAR(cell(2, "AYLIK TUTAR").value, -1.01, 1e-9);
    EXPECT_NEAR(cell(2, "SOSYAL TESİS").value, 75.25, 1e-9);
    EXPECT_EQ(cell(2, "ADI SOYADI").text, QStringLiteral("Şükrü \"Küçük\"; Öz"));

    // Kind, period and pension number 15 wide, the name and the other allowances 25.
    const std::vector<double> widths = book.columnWidths();
    ASSERT_GT(widths.size(), 19u);
    EXPECT_GT(widths[0], 0);
    EXPECT_NEAR(widths[1], widths[0], 1e-3);
    EXPECT_NEAR(widths[2], widths[0], 1e-3);
    EXPECT_NEAR(widths[19], widths[3], 1e-3);
    EXPECT_NEAR(widths[3] / widths[0], 25.0 / 15.0, 0.1);
}

TEST(ArchiveExport, TheCsvHasTheTitlesAndOneLinePerRow) {
    const QString csv = QString::fromUtf8(archiveCsv(twoRows()));
    ASSERT_TRUE(csv.endsWith("\r\n"));
    const QStringList lines = csv.chopped(2).split("\r\n");
    ASSERT_EQ(lines.size(), 3);
    QStringList titles = kTitles;
    titles.insert(titles.indexOf("GELİR TOPLAMI"), "NÖBET ÜCRETİ");
    titles.insert(titles.indexOf("KESİNTİ TOPLAMI"), "SOSYAL TESİS");
    for (QString& t : titles) t = t.trimmed();
    EXPECT_EQ(lines[0], titles.join(';'));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Maaş Bordrosu;2026 / 3;00123456;Ayşe Yılmaz;1 / 4;12345,68;0930;"
                                                   "3600;2345,50;900,00;150,25;1500;")))
        << lines[1].toStdString();
    const QStringList first = lines[1].split(';');
    ASSERT_EQ(first.size(), titles.size());
    EXPECT_EQ(first[titles.indexOf("GELİR TOPLAMI")], "23456,79");
    EXPECT_EQ(first[titles.indexOf("GELİR VERGİSİ (KESİLEN)")], "1799,50");
    EXPECT_EQ(first[titles.indexOf("NET MAAŞ")], "17500,00");
    // A name holding the separator and a quote is quoted, the quote doubled; -1,005 rounds to -1,01.
    EXPECT_TRUE(lines[2].startsWith(
        QStringLiteral("Maaş Bordrosu;2026 / 3;E-77;\"Şükrü \"\"Küçük\"\"; Öz\";9 / 1;-1,01;;;0,00;")))
        << lines[2].toStdString();
}

TEST(ArchiveExport, AFileThatCannotBeWrittenLeavesTheEarlierOneAsItWas) {
    QTemporaryDir dir;
    // A missing folder, and a folder at the path: refused, nothing made.
    EXPECT_THROW(writeArchiveXlsx(twoRows(), dir.filePath("yok/arsiv.xlsx")), OutputFileError);
    EXPECT_THROW(writeArchiveCsv(twoRows(), dir.filePath("yok/arsiv.csv")), OutputFileError);
    ASSERT_TRUE(QDir(dir.path()).mkdir("klasor.xlsx"));
    EXPECT_THROW(writeArchiveXlsx(twoRows(), dir.filePath("klasor.xlsx")), OutputFileError);
    EXPECT_TRUE(QFileInfo(dir.filePath("klasor.xlsx")).isDir());

    // A cell the spreadsheet cannot hold (a text longer than a cell takes) fails the save: the
    // earlier file stays byte for byte and no work file is left.
    const QString path = dir.filePath("arsiv.xlsx");
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("PK eski tablo");
    }
    reports::ArchiveList tooLong = twoRows();
    tooLong.rows[1].set("ADSOY", QString(40000, u'A'));
    try {
        writeArchiveXlsx(tooLong, path);
        ADD_FAILURE() << "the save did not fail";
    } catch (const OutputFileError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Dosya yazılamadı: ") + path)) << e.what();
    }
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), QByteArray("PK eski tablo"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"arsiv.xlsx", "klasor.xlsx"}));
}

}  // namespace
}  // namespace bordro::exports
