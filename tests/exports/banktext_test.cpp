// The fixed-width text layout, byte by byte.
#include "bankfixture.h"

#include "exports/bankfiles.h"
#include "exports/exporterror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace bordro::exports {
namespace {

using testing::cp1254;

// Each row gets NET equal to MAAS, so there is no difference or held amount, and ADSOY is the two
// names joined by one space. BHN stays empty, and the tests set it only where a refusal message
// quotes it.
BankListRow person(const char* name, const char* surname, const char* musno, const char* hesno, double net) {
    BankListRow r;
    r.ADI = QString::fromUtf8(name);
    r.SOYADI = QString::fromUtf8(surname);
    r.ADSOY = r.ADI + " " + r.SOYADI;
    r.account.MUSNO = QString::fromLatin1(musno);
    r.account.HESNO = QString::fromLatin1(hesno);
    r.MAAS = Currency::fromDouble(net);
    r.NET = r.MAAS;
    return r;
}

// The three nets add up to 12,50 + 1234,00 + 1000,75 = 2247,25, the total every trailer below
// expects. The first two customer numbers have 7 characters and get zero-padded to 11; the third
// already fills all 11.
BankFileInput sampleInput() {
    BankFileInput in;
    in.settings.KMUSNO = "12345";
    in.settings.SBKOD = "0456";
    in.settings.BDTUR = "T";
    in.year = "2024";
    in.month = 3;
    in.description = "MART 2024 MEMUR MAAŞLARI";
    in.recordType = "001";
    in.paymentDate = QDate(2024, 3, 15);
    in.createdAt = QDateTime(QDate(2024, 3, 14), QTime(9, 5, 41));
    in.rows = {person("Şükrü", "Güneş", "7654321", "87654321", 12.50),
               person("İsmail", "Çelik", "1234567", "00012345", 1234.00),
               person("Ayşe", "Yılmaz", "99999999999", "55555555", 1000.75)};
    return in;
}

// Makes n space bytes, used to pad the fixed-width fields in the expected lines.
QByteArray spaces(int n) { return QByteArray(n, ' '); }

// The description has 24 characters, each one byte in Windows-1254, so padding with 76 spaces
// fills the 100-byte field.
const QByteArray kDescription = cp1254("MART 2024 MEMUR MAAŞLARI") + spaces(100 - 24);

// Builds the expected detail record: "DH", branch 0456, the 11-character customer number, the
// 8-character account, the 18-character amount, name and surname each padded to 50, the
// description, then CR LF. The padding counts QString characters, and that matches the byte count
// only because each letter here is one Windows-1254 byte.
QByteArray detail(const QString& musno, const QString& hesno, const char* amount, const QString& name,
                  const QString& surname) {
    return "DH0456" + musno.toLatin1() + hesno.toLatin1() + QByteArray(amount) + cp1254(name) +
           spaces(50 - int(name.size())) + cp1254(surname) + spaces(50 - int(surname.size())) + kDescription + "\r\n";
}

// The header is "H", then KMUSNO padded to 11, record type "001", creation time as yyMMddhhmm,
// creation date and payment date as yyyyMMdd, then the "2" field and the description. The trailer
// holds the count in 7 digits and the total in 18 characters.
TEST(BankTextFile, HeaderDetailsAndTrailerByteForByte) {
    const QByteArray expected =
        "H00000012345001" "2403140905" "20240314" "20240315" "2" + kDescription + "\r\n" +
        detail("00007654321", "87654321", "0000000000000012,5", "Şükrü", "Güneş") +
        detail("00001234567", "00012345", "000000000000001234", "İsmail", "Çelik") +
        detail("99999999999", "55555555", "000000000001000,75", "Ayşe", "Yılmaz") +
        "T0000003" "000000000002247,25" "\r\n";
    // The amount of 12,50 is "0.##" with a comma, zero-padded to 18 characters.
    EXPECT_EQ(QByteArray("0000000000000012,5").size(), 18);
    // bankTextFile only returns the bytes; nothing touches the disk here.
    const QByteArray written = bankTextFile(sampleInput());
    EXPECT_EQ(written, expected);
    // Turkish letters are single Windows-1254 bytes: Ş 0xDE, ü 0xFC, ş 0xFE, İ 0xDD, ç 0xE7.
    EXPECT_TRUE(written.contains("\xDE\xFCkr\xFC"));
    // The ş checked here is the last letter, so no hex digit follows the escape.
    EXPECT_TRUE(written.contains("G\xFCne\xFE"));
    EXPECT_TRUE(written.contains("\xDDsmail"));
    EXPECT_TRUE(written.contains("MAA\xDELARI"));
}

// Splitting on '\n' leaves each line's '\r' in place, which is why every expected length ends in +
// 1.
TEST(BankTextFile, FixedWidthPositions) {
    const QList<QByteArray> lines = bankTextFile(sampleInput()).split('\n');
    ASSERT_EQ(lines.size(), 6);  // header, three details, trailer, and the empty rest after the last CR LF
    EXPECT_EQ(lines[0].size(), 1 + 11 + 3 + 10 + 8 + 8 + 1 + 100 + 1);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(lines[i].size(), 2 + 4 + 11 + 8 + 18 + 50 + 50 + 100 + 1);
        // mid() counts from zero, so index 25 is the 26th character.
        EXPECT_EQ(lines[i].mid(25, 18).size(), 18);  // positions 26-43: the amount
    }
    EXPECT_EQ(lines[1].mid(25, 18), "0000000000000012,5");
    // The trailer is "T", the count 3 as 0000003, and 2247,25 zero-padded to 18 characters.
    EXPECT_EQ(lines[4], "T0000003000000000002247,25\r");
    EXPECT_TRUE(lines[5].isEmpty());
}

// Whatever the options and the persons' values, every record has its layout's length: values that
// fit are padded (a short account number with zeros, as the customer number), values too long for
// their field are refused with a message naming the field (and the person), and nothing is written.
TEST(BankTextFile, EveryRecordHasItsLayoutsLengthOrTheFileIsRefused) {
    // Each case changes one value of the sample input, and most of them sit at a field's limit or
    // one past it: 100/101, 50/51, 11/12 and 8/9.
    struct Case {
        const char* name;
        std::function<void(BankFileInput&)> change;
        const char* refusal;  // the start of the message; null: written
    };
    const Case cases[] = {
        {"description of 100", [](BankFileInput& in) { in.description = QString(100, u'Ş'); }, nullptr},
        {"names of 50", [](BankFileInput& in) { in.rows[0].ADI = in.rows[0].SOYADI = QString(50, u'ı'); }, nullptr},
        {"customer numbers of 11", [](BankFileInput& in) { in.settings.KMUSNO = in.rows[1].account.MUSNO = "12345678901"; },
         nullptr},
        {"short account number", [](BankFileInput& in) { in.rows[1].account.HESNO = "5001"; }, nullptr},
        {"another record type", [](BankFileInput& in) { in.recordType = "002"; }, nullptr},
        {"description of 101", [](BankFileInput& in) { in.description = QString(101, 'A'); },
         "DİKKAT! Açıklama en çok 100 karakter olabilir (yazılan 101 karakter: \"AAAA"},
        {"description of 100,000", [](BankFileInput& in) { in.description = QString(100000, 'A'); },
         "DİKKAT! Açıklama en çok 100 karakter olabilir (yazılan 100000 karakter"},
        {"description with a line break", [](BankFileInput& in) { in.description = "MART\r\nH999"; },
         "DİKKAT! Açıklama satır sonu, sekme gibi denetim karakterleri içeremez."},
        {"record type of 12", [](BankFileInput& in) { in.recordType = "001001001001"; },
         "DİKKAT! Türü 3 rakamdan oluşmalıdır (örneğin 001); yazılan: \"001001001001\"."},
        {"record type of 1", [](BankFileInput& in) { in.recordType = "1"; }, "DİKKAT! Türü 3 rakamdan oluşmalıdır"},
        {"record type with a slash", [](BankFileInput& in) { in.recordType = "0/1"; }, "DİKKAT! Türü 3 rakamdan oluşmalıdır"},
        {"institution's customer number of 12", [](BankFileInput& in) { in.settings.KMUSNO = "123456789012"; },
         "DİKKAT! Kurum Müşteri No en çok 11 karakter olabilir (yazılan 12 karakter: \"123456789012\")."},
        {"customer number of 12", [](BankFileInput& in) { in.rows[1].account.MUSNO = "123456789012"; },
         "DİKKAT! İsmail Çelik: Müşteri No en çok 11 karakter olabilir (yazılan 12 karakter"},
        {"an IBAN as customer number", [](BankFileInput& in) { in.rows[2].account.MUSNO = "TR120001000012345678901234"; },
         "DİKKAT! Ayşe Yılmaz: Müşteri No en çok 11 karakter olabilir"},
        {"account number of 9", [](BankFileInput& in) { in.rows[0].account.HESNO = "123456789"; },
         "DİKKAT! Şükrü Güneş: Hesap No en çok 8 karakter olabilir (yazılan 9 karakter: \"123456789\")."},
        {"no account number", [](BankFileInput& in) { in.rows[0].account.HESNO.clear(); in.rows[0].BHN = "7654321"; },
         "DİKKAT! Şükrü Güneş: banka hesabında Hesap No yok (\"7654321\")"},
        {"first name of 51", [](BankFileInput& in) { in.rows[2].ADI = QString(51, 'B'); },
         "DİKKAT! Ayşe Yılmaz: Adı en çok 50 karakter olabilir"},
        {"surname of 51", [](BankFileInput& in) { in.rows[2].SOYADI = QString(51, 'B'); },
         "DİKKAT! Ayşe Yılmaz: Soyadı en çok 50 karakter olabilir"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BankFileInput in = sampleInput();
        c.change(in);
        const QString path = dir.filePath("MEM.TXT");
        QFile::remove(path);
        try {
            writeBankFile(path, in);
            // Reached only when the write did not throw, so only cases with a null refusal may get
            // here.
            EXPECT_EQ(c.refusal, nullptr) << "written";
        } catch (const ExportError& e) {
            // If an accepted case throws, the message and detail are printed so the failure shows
            // which check refused it.
            ASSERT_NE(c.refusal, nullptr) << e.message().toStdString() << " " << e.detail().toStdString();
            // Only the start of the message is compared, because some messages go on to quote the
            // value or its length.
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.refusal))) << e.message().toStdString();
            EXPECT_FALSE(QFileInfo::exists(path));
            // A refused case has no file, so the length checks below are skipped.
            continue;
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        ASSERT_EQ(lines.size(), 6);
        // Each record keeps its length, 142 / 243 / 26 plus '\r', even with 100 Ş or 50 ı. The
        // test therefore expects each of these letters to be written as a single byte.
        EXPECT_EQ(lines[0].size(), 142 + 1);
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(lines[i].size(), 243 + 1) << i;
        EXPECT_EQ(lines[4].size(), 26 + 1);
        // No case changes an amount or the number of rows, so the trailer stays the same in every
        // accepted case.
        EXPECT_EQ(lines[4], "T0000003000000000002247,25\r");  // the amounts stay at positions 26-43
    }
    // The short account number is written with leading zeros.
    BankFileInput in = sampleInput();
    // "5001" has to come out as "00005001", and row 1's customer number "1234567" as
    // "00001234567".
    in.rows[1].account.HESNO = "5001";
    EXPECT_TRUE(bankTextFile(in).contains("DH0456" "00001234567" "00005001" "000000000000001234"));
}

TEST(BankTextFile, BranchCodeMustHaveFourCharacters) {
    QTemporaryDir dir;
    // Three characters, five characters and an empty code all get the same message, and none of
    // them may leave a file behind.
    for (const char* branch : {"456", "04567", ""}) {
        BankFileInput in = sampleInput();
        in.settings.SBKOD = branch;
        const QString path = dir.filePath("MEM.TXT");
        try {
            writeBankFile(path, in);
            ADD_FAILURE() << "branch " << branch << " accepted";
        } catch (const ExportError& e) {
            EXPECT_EQ(e.message(), "Şube Kodu 4 haneli olmalıdır.");
        }
        // This check runs whether or not the write threw, so an accepted branch also fails if it
        // left a file.
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

TEST(BankTextFile, MergeCopiesTheEarlierDetailLines) {
    QTemporaryDir dir;
    BankFileInput first = sampleInput();
    // The earlier file carries 12,50 and 1234,00. Together with the 1000,75 of the second write,
    // the merged trailer must come back to the three-row total 2247,25 with count 3.
    first.rows.resize(2);  // 12,50 + 1234
    const QString earlier = dir.filePath("MEM_12345001.TXT");
    writeBankFile(earlier, first);
    QFile earlierFile(earlier);
    ASSERT_TRUE(earlierFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> earlierLines = earlierFile.readAll().split('\n');

    BankFileInput second = sampleInput();
    second.rows = {second.rows[2]};  // 1000,75
    second.earlierFile = earlier;
    const QString merged = dir.filePath("BİRLEŞİK_12345001.TXT");
    writeBankFile(merged, second);
    QFile mergedFile(merged);
    ASSERT_TRUE(mergedFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = mergedFile.readAll().split('\n');
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith("H"));
    // The literal is split because 'e' is a hex digit: "\xFEe" would be read as one escape.
    EXPECT_TRUE(lines[1].contains("Ay\xFE" "e"));
    // The new file's own detail comes first, and the earlier detail lines follow, byte for byte.
    EXPECT_EQ(lines[2], earlierLines[1]);  // unchanged, header and trailer of the earlier file left out
    EXPECT_EQ(lines[3], earlierLines[2]);
    EXPECT_EQ(lines[4], "T0000003000000000002247,25\r");
}

TEST(BankTextFile, MergeReadsAmountsWithAPointToo) {
    BankFileInput in = sampleInput();
    in.rows.resize(1);  // 12,50
    // The earlier detail is 43 + 200 = 243 characters with the amount written "100.5". The "XX
    // ignored" line and the earlier header and trailer must not appear in the output, which is why
    // only 5 pieces are expected.
    const QByteArray earlier = "H0000\r\nDH0456" "00000000001" "00000001" "0000000000000100.5" + spaces(200) +
                               "\r\nXX ignored\r\nT000000100\r\n";
    const QList<QByteArray> lines = bankTextFile(in, earlier).split('\n');
    ASSERT_EQ(lines.size(), 5);
    // The count is 2 and 12,5 + 100,5 = 113. A whole amount is written without decimals,
    // zero-padded to 18 characters.
    EXPECT_EQ(lines[3], "T0000002000000000000000113\r");
    // A detail line of another length (its amount would not be at 26-43) stops the merge.
    try {
        bankTextFile(in, "DH0456" "00000000001" "00000001" "0000000000000100.5" + spaces(201) + "\r\n");
        ADD_FAILURE() << "a longer line accepted";
    } catch (const ExportError& e) {
        EXPECT_EQ(e.message(), kBankFileFailed);
        EXPECT_TRUE(e.detail().contains("1. satırı 244 karakter; banka kaydı 243 karakter olmalı")) << e.detail().toStdString();
    }
    // An amount that cannot be read stops the merge with the general message.
    try {
        bankTextFile(in, "DH0456" "00000000001" "00000001" "0000000000000ABC,5" "\r\n");
        ADD_FAILURE() << "unreadable amount accepted";
    } catch (const ExportError& e) {
        EXPECT_EQ(e.message(), kBankFileFailed);
        EXPECT_TRUE(e.detail().contains("1. satır"));
    }
}

TEST(BankTextFile, AnEarlierFileBeyond64MiBIsNotMerged) {
    // A device that never ends as the earlier file: refused after 64 MiB, nothing written.
    QTemporaryDir dir;
    BankFileInput in = sampleInput();
    // /dev/zero exists only on Unix-like systems, so this test assumes one.
    in.earlierFile = "/dev/zero";
    const QString path = dir.filePath("BİRLEŞİK.TXT");
    try {
        writeBankFile(path, in);
        ADD_FAILURE() << "merged";
    } catch (const ExportError& e) {
        EXPECT_EQ(e.message(), kBankFileFailed);
        EXPECT_EQ(e.detail(), "Birleştirilecek dosya çok büyük: /dev/zero en çok 64 MiB olabilir.");
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(BankTextFile, AFailedWriteLeavesTheEarlierFileInPlace) {
    QTemporaryDir dir;
    const QString path = dir.filePath("MEM.TXT");
    writeBankFile(path, sampleInput());
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    BankFileInput broken = sampleInput();
    // "₺" has no Windows-1254 byte, so encoding row 0 makes the write throw.
    broken.rows[0].ADI = "₺";  // not in Windows-1254
    EXPECT_THROW(writeBankFile(path, broken), ExportError);
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The old bytes are still there, so the refused write did not replace or truncate the file.
    EXPECT_EQ(after.readAll(), bytes);
    // A single file in the folder means the failed write left no other file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

}  // namespace
}  // namespace bordro::exports
