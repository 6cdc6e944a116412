// `bordro bank-file`: the same files as the window, from the command line.
#include "bankfixture.h"

#include "exports/bankfiles.h"
#include "fulldisk.h"
#include "devicenode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

namespace bordro::testing {
namespace {

// What one run of the command left behind: its exit code, −1 until a run sets it, and everything
// it wrote to standard output and standard error, each read as UTF-8.
struct Outcome {
    int exitCode = -1;
    QString out, err;
};

// Runs the command with its own settings folder (BANYOL set to `bankFolder` when given).
Outcome bankFile(const QStringList& args, const QString& bankFolder = {}) {
    // A fresh folder for each call, removed when the function returns and so only after the
    // process has finished, so no run sees settings left by another.
    QTemporaryDir config;
    // The TEVRA folder is made even without a bank folder, so the settings file is only absent,
    // never its folder.
    QDir().mkpath(config.filePath("TEVRA"));
    if (!bankFolder.isEmpty()) {
        QFile ini(config.filePath("TEVRA/MEMUR.conf"));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        // BANYOL is written as UTF-8 under [General]; a folder that does not exist is written the
        // same way, which lets a test check how the command refuses it.
        ini.write("[General]\nBANYOL=" + bankFolder.toUtf8() + "\n");
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With XDG_CONFIG_HOME pointing at the temporary folder, the run takes its settings from there
    // and not from the user's own.
    env.insert("XDG_CONFIG_HOME", config.path());
    p.setProcessEnvironment(env);
    p.start(bordroExecutable(), QStringList{"bank-file"} + args);
    // Up to 180000 ms, three minutes, for the run; a longer run fails this expectation, and the
    // outcome is then read from the process as it stands.
    EXPECT_TRUE(p.waitForFinished(180000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// An empty array when the file cannot be opened, so a missing output simply compares as empty.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(BankFileCommand, WrongUsageExitsWithTwoAndSaysWhy) {
    struct Case {
        QStringList args;
        const char* says;
    };
    // Each case leaves out or spoils one option; `says` is only a part of the message, matched
    // with contains, and every message must also carry the usage line.
    const Case cases[] = {
        {{"--month", "3"}, "--year verilmedi"},
        {{"--year", "2024"}, "--month verilmedi"},
        {{"--year", "2024", "--month", "13"}, "1 ile 12"},
        {{"--year", "2024", "--month", "3", "--unit", "x"}, "birim kodu"},
        {{"--year", "2024", "--month", "3", "--staff", "hepsi"}, "--staff"},
        {{"--year", "2024", "--month", "3", "--payment-date", "2024-03-15"}, "GG.AA.YYYY"},
        {{"--year", "2024", "--month", "3", "--colour"}, "Bilinmeyen seçenek: --colour"},
    };
    for (const Case& c : cases) {
        const Outcome o = bankFile(c.args);
        EXPECT_EQ(o.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.says))) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains("Kullanım: bordro bank-file")) << o.err.toStdString();
    }
}

TEST(BankFileCommand, WritesTheTextFileOfTheMonth) {
    BankDatabase fixture;
    // The text layout reads "customer-account"; the fixture's IBANs would not fit its fields.
    committed(fixture.db(), "UPDATE SICIL SET BHN='1234567-00012345' WHERE PKAYNO=1");
    committed(fixture.db(), "UPDATE SICIL SET BHN='7654321-87654321' WHERE PKAYNO=2");
    committed(fixture.db(), "UPDATE SICIL SET BHN='5555555-00055555' WHERE PKAYNO=5");
    committed(fixture.db(), "UPDATE SICIL SET BHN='6666666-00066666' WHERE PKAYNO=6");
    // With --unit 1 only persons 1, 2, 5 and 6 reach the list: person 3 is kept off by MBKOD 'H'
    // and person 4 has no account. That is the "4 kişi" checked below.
    const QString out = fixture.path("banka.txt");
    const Outcome o = bankFile({"--year", "2024", "--month", "3", "--unit", "1", "--out", out, "--payment-date",
                                "14.03.2024", "--db", fixture.file()});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains("Dosya oluşturma işlemi tamamlandı...")) << o.out.toStdString();
    EXPECT_TRUE(o.out.contains("4 kişi")) << o.out.toStdString();
    const QList<QByteArray> lines = contents(out).split('\n');
    // Splitting on '\n' gives the header, the four detail lines, the trailer and an empty piece
    // after the last newline; each line keeps its '\r'.
    ASSERT_EQ(lines.size(), 1 + 4 + 1 + 1);
    EXPECT_TRUE(lines[0].startsWith("H00000012345001"));
    // The description is compared as Windows-1254 bytes, so its Turkish letters must be written in
    // that code page.
    EXPECT_TRUE(lines[0].contains("202403142" + cp1254("MART 2024 MEMUR MAAŞLARI")));
    // Without --with-differences: Ayşe Yılmaz's difference payroll is not added.
    EXPECT_TRUE(lines[1].startsWith("DH0456" "00001234567" "00012345" + QByteArray("1000,5").rightJustified(18, '0') +
                                    cp1254("Ayşe")));
    // 3262,45 = 1000,50 + 12,50 + (2000 − 250,55) + 500. Person 5's held amount is taken off, and
    // person 6's 3000 from unit 2 falls outside --unit 1. Amounts are zero-padded to 18 characters
    // with a decimal comma, and trailing zeros are dropped, as in "1000,5".
    EXPECT_EQ(lines[5], "T0000004" + QByteArray("3262,45").rightJustified(18, '0') + "\r");

    // With the differences, into the bank folder of the settings.
    QTemporaryDir bank;
    const Outcome with = bankFile({"--year", "2024", "--month", "3", "--unit", "1", "--with-differences", "--db",
                                   fixture.file()},
                                  bank.path());
    ASSERT_EQ(with.exitCode, 0) << with.err.toStdString();
    // No --out is given, so the file is expected under the bank folder set in the settings.
    const QString written = bank.path() + "/MART/MEM_1-12345001.TXT";
    const QList<QByteArray> withLines = contents(written).split('\n');
    ASSERT_EQ(withLines.size(), 7) << written.toStdString();
    // 3402,70 = 3262,45 + 100,25, person 1's difference payroll, + (50 − 10), person 5's kind '8'
    // row less its held amount. Person 6's difference row is in unit 2 and stays out.
    EXPECT_EQ(withLines[5], "T0000004" + QByteArray("3402,7").rightJustified(18, '0') + "\r");
}

TEST(BankFileCommand, FailuresSayWhyAndWriteNothing) {
    BankDatabase fixture;
    QTemporaryDir dir;
    // A month without pay.
    Outcome o = bankFile({"--year", "2024", "--month", "4", "--out", dir.filePath("a.txt"), "--db", fixture.file()});
    // Exit 1 marks a well-formed command that could not produce its file, as against 2 for wrong
    // usage.
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(o.err.contains("banka listesinde kimse yok")) << o.err.toStdString();
    // Values too long for their fixed-width fields: refused naming the field, nothing written.
    const std::pair<QStringList, const char*> tooLong[] = {
        {{"--type", "001001001001"}, "DİKKAT! Türü 3 rakamdan oluşmalıdır (örneğin 001)"},
        {{"--description", QString(100000, 'A')}, "DİKKAT! Açıklama en çok 100 karakter olabilir (yazılan 100000 karakter"},
    };
    // Each refused run targets c.txt; the empty folder checked further down shows none of them
    // left anything.
    for (const auto& [options, says] : tooLong) {
        o = bankFile(QStringList{"--year", "2024", "--month", "3", "--out", dir.filePath("c.txt"), "--db", fixture.file()} +
                     options);
        EXPECT_EQ(o.exitCode, 1);
        // Only the first 300 characters of the error are printed on failure, since the description
        // case hands the command 100000 characters.
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(says))) << o.err.left(300).toStdString();
    }
    // A branch code of three characters.
    committed(fixture.db(), "UPDATE PTANIM SET SBKOD='456'");
    o = bankFile({"--year", "2024", "--month", "3", "--out", dir.filePath("b.txt"), "--db", fixture.file()});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(o.err.contains("Şube Kodu 4 haneli olmalıdır.")) << o.err.toStdString();
    // A bank folder that does not exist.
    o = bankFile({"--year", "2024", "--month", "3", "--db", fixture.file()}, dir.filePath("YOK"));
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(o.err.contains("DİKKAT! Belirtilen Klasör Bulunamadı.")) << o.err.toStdString();
    // Checked once after all the runs above, this covers a.txt, c.txt and b.txt: no refused run
    // left a file in the folder.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // No database.
    o = bankFile({"--year", "2024", "--month", "3", "--db", dir.filePath("YOK.GDB")});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(o.err.contains("Veritabanı dosyası yok")) << o.err.toStdString();
}

TEST(BankFileCommand, SpreadsheetKindsNeedLibreOffice) {
    BankDatabase fixture("3");
    QTemporaryDir dir;
    if (!officeAvailable()) GTEST_SKIP() << "LibreOffice (soffice) kurulu değil";
    const QString out = dir.filePath("MEM_MART.XLS");
    const Outcome o = bankFile({"--year", "2024", "--month", "3", "--out", out, "--db", fixture.file()});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    // D0 CF 11 E0 opens the OLE2 compound file in which .xls workbooks are stored.
    EXPECT_TRUE(contents(out).startsWith("\xD0\xCF\x11\xE0"));
}

// Mode bits of a path (0 when it cannot be read).
unsigned modeOf(const QString& path) {
    struct stat st {};
    // stat follows symbolic links, and st_mode includes the file-type bits. That is why callers
    // mask with 07777 when only permissions matter and compare the whole mode when the type must
    // stay too.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode) : 0u;
}

// The file holds account numbers: it is readable by its owner only, whatever the umask, and a
// replaced file is not left more open than that. A path that is not a regular file is never
// written over, and a full disk keeps the earlier file and says so.
TEST(BankFileCommand, OutputIsPrivateWholeAndNeverOverADevice) {
    BankDatabase fixture;
    // The text layout reads "customer-account"; the fixture's IBANs would not fit its fields.
    committed(fixture.db(), "UPDATE SICIL SET BHN='1234567-00012345' WHERE PKAYNO=1");
    committed(fixture.db(), "UPDATE SICIL SET BHN='7654321-87654321' WHERE PKAYNO=2");
    committed(fixture.db(), "UPDATE SICIL SET BHN='5555555-00055555' WHERE PKAYNO=5");
    committed(fixture.db(), "UPDATE SICIL SET BHN='6666666-00066666' WHERE PKAYNO=6");
    const QStringList month{"--year", "2024", "--month", "3", "--unit", "1", "--db", fixture.file()};
    // Under umask 022 a file made with default permissions would be 0644, so a 0600 result shows
    // the command sets the mode itself; the child process inherits this umask.
    const mode_t umaskBefore = ::umask(022);
    QTemporaryDir dir;

    const QString fresh = dir.filePath("yeni.txt");
    Outcome o = bankFile(month + QStringList{"--out", fresh});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(modeOf(fresh) & 07777, 0600u);
    const QByteArray good = contents(fresh);
    ASSERT_FALSE(good.isEmpty());

    // An existing file that anyone may read: after it is replaced it must be 0600 and hold exactly
    // what a fresh run writes.
    const QString open = dir.filePath("acik.txt");
    QFile f(open);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0644), 0);
    o = bankFile(month + QStringList{"--out", open});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(modeOf(open) & 07777, 0600u);
    EXPECT_EQ(contents(open), good);
    ::umask(umaskBefore);

    // A device and a named pipe: refused, still what they were.
    const QString device = dir.filePath("aygit");
    ASSERT_TRUE(makeDeviceNode(device.toStdString()));
    const QString fifo = dir.filePath("kanal");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Both targets must be refused with the same message and come out with an unchanged mode, type
    // included.
    for (const QString& target : {device, fifo}) {
        const unsigned before = modeOf(target);
        o = bankFile(month + QStringList{"--out", target});
        EXPECT_EQ(o.exitCode, 1) << target.toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("normal bir dosya değil"))) << o.err.toStdString();
        EXPECT_EQ(modeOf(target), before) << target.toStdString();
        EXPECT_TRUE(isDeviceNode(target.toStdString())) << target.toStdString();
    }

    // A full disk: exit 1 with the reason, the earlier file byte for byte, no temporary file.
    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The full-disk run gets its own settings folder through the environment, as bankFile gives
    // the other runs.
    env.insert("XDG_CONFIG_HOME", config.path());
    const QByteArray earlier = "H ESKI DOSYA\r\nT0000000\r\n";
    const FullDiskRun full = runOnFullDisk(bordroExecutable(), QStringList{"bank-file"} + month +
                                                                    QStringList{"--out", "@FOLDER@/banka.txt"},
                                           "banka.txt", earlier, env);
    if (!full.ran) GTEST_SKIP() << "no small file system could be mounted here: " << full.err.toStdString();
    EXPECT_EQ(full.exitCode, 1) << full.out.toStdString();
    EXPECT_TRUE(full.err.contains(QStringLiteral("diskte yer yok"))) << full.err.toStdString();
    // No completion message may appear on standard output when the write failed.
    EXPECT_FALSE(full.out.contains(QStringLiteral("tamamlandı"))) << full.out.toStdString();
    EXPECT_EQ(full.fileAfter, earlier);
    // Only the earlier file is in the folder afterwards, so no partial or temporary file survives
    // the failure.
    EXPECT_EQ(full.folderAfter, QStringList{"banka.txt"});
}

// The spreadsheet kind: written by the spreadsheet library in a work folder beside the output,
// then put in place through the same checked path as the text files.
TEST(BankFileCommand, SpreadsheetIsPrivateAndAFullDiskKeepsTheEarlierFile) {
    BankDatabase fixture("E");
    const QStringList month{"--year", "2024", "--month", "3", "--unit", "1", "--db", fixture.file()};
    QTemporaryDir dir;
    // The umask is restored right after the single run, before any assertion can return from the
    // test and leave 022 in place.
    const mode_t umaskBefore = ::umask(022);
    const QString fresh = dir.filePath("MEM_MART.XLSX");
    Outcome o = bankFile(month + QStringList{"--out", fresh});
    ::umask(umaskBefore);
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(modeOf(fresh) & 07777, 0600u);
    // An XLSX workbook is a ZIP archive, whose data opens with "PK".
    EXPECT_TRUE(contents(fresh).startsWith("PK"));
    // Only the output is left in the folder; the work folder beside it is gone once the run ends.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"MEM_MART.XLSX"});

    const QString device = dir.filePath("aygit");
    ASSERT_TRUE(makeDeviceNode(device.toStdString()));
    o = bankFile(month + QStringList{"--out", device});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(o.err.contains(QStringLiteral("normal bir dosya değil"))) << o.err.toStdString();
    EXPECT_TRUE(isDeviceNode(device.toStdString()));

    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", config.path());
    const QByteArray earlier = "PK eski tablo";
    const FullDiskRun full = runOnFullDisk(bordroExecutable(), QStringList{"bank-file"} + month +
                                                                    QStringList{"--out", "@FOLDER@/banka.xlsx"},
                                           "banka.xlsx", earlier, env);
    if (!full.ran) GTEST_SKIP() << "no small file system could be mounted here: " << full.err.toStdString();
    EXPECT_EQ(full.exitCode, 1) << full.out.toStdString();
    // For the spreadsheet the error is expected to say "yazılamadı", not the "diskte yer yok" of
    // the text file.
    EXPECT_TRUE(full.err.contains(QStringLiteral("yazılamadı"))) << full.err.toStdString();
    EXPECT_EQ(full.fileAfter, earlier);
    EXPECT_EQ(full.folderAfter, QStringList{"banka.xlsx"});
}

}  // namespace
}  // namespace bordro::testing
