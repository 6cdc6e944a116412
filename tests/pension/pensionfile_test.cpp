// The pension contribution transfer file: service time, file names, both layouts byte for byte,
// payroll kinds, order, failures, and the command line writing the same bytes.
#include "pensionfixture.h"
#include "fulldisk.h"
#include "devicenode.h"

#include "data/connection.h"
#include "data/dataerror.h"
#include "data/pensioncontributions.h"
#include "data/session.h"
#include "data/schema.h"
#include "data/sql.h"
#include "exports/pensionfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

namespace bordro::testing {
namespace {

using exports::PensionListRequest;
using exports::PensionPayKind;

// Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions returning
// void; a failed open is recorded, and the unopened file yields no bytes, so the comparison that
// follows fails as well.
QByteArray readAll(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// Gives each test its own copy of the fixture database in a fresh temporary folder, with an open
// connection and a session on it. Tests that start the command close db_ first and reopen it
// afterwards, so TearDown always finds it open.
class PensionFileTest : public ::testing::Test {
protected:
    // A DataError from copying is turned into a test failure that carries the error's full text;
    // FAIL returns from SetUp, so nothing below runs on a missing copy.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        file_ = dir_.filePath("PERSONEL.GDB");
        try {
            copyFixtureDatabase(file_);
        } catch (const data::DataError& e) {
            FAIL() << e.fullText().toStdString();
        }
        // The static counter gives every fixture instance a connection name of its own, e.g.
        // pension-file-1, then pension-file-2, so no two tests open under the same name.
        db_ = std::make_unique<data::Database>(QStringLiteral("pension-file-%1").arg(++connections_));
        db_->open(file_, {});
        session_ = std::make_unique<data::Session>(db_->db());
    }
    // The session is built on db_->db(), so it is released before the database it works on is
    // closed.
    void TearDown() override {
        session_.reset();
        db_->close();
    }
    const data::Session& session() const { return *session_; }

    // Fixes the year and month to the fixture's period; tests that need another month overwrite
    // r.month afterwards.
    PensionListRequest request(QChar insurance, PensionPayKind kind = PensionPayKind::Monthly) const {
        PensionListRequest r;
        r.year = kFixtureYearText;
        r.month = kFixtureMonth;
        r.insurance = insurance;
        r.kind = kind;
        return r;
    }

    QTemporaryDir dir_;
    QString file_;
    std::unique_ptr<data::Database> db_;
    std::unique_ptr<data::Session> session_;
    // Shared by all instances and only ever incremented, so names stay distinct for the whole run.
    static inline int connections_ = 0;
};

// entryDateFor works backwards from the wanted service date to an entry date, so each row checks
// both the six-character field and the dotted list text. In the field a December moves to the next
// year with month 01, e.g. 1910-12-15 gives 110115; the list text keeps 10.12.15.
TEST(ServiceTime, DaysSinceEntryReadAsADateWithTheDecemberRule) {
    const QDate today(2024, 9, 20);
    struct Case {
        QDate serviceDate;  // the date the days since entry make
        const char* field;
        const char* listText;
    };
    const Case cases[] = {
        {QDate(1910, 12, 15), "110115", "10.12.15"},  // December: the next year and "01"
        {QDate(1925, 4, 3), "250403", "25.04.03"},
        {QDate(1999, 12, 31), "000131", "00.12.31"},  // December of 99: the year wraps to 00
        {QDate(1900, 1, 1), "000101", "00.01.01"},
        {QDate(1999, 11, 30), "991130", "00.11.30"},  // the list writes a year 99 as 00
    };
    for (const Case& c : cases) {
        const QDate entry = entryDateFor(c.serviceDate, today);
        EXPECT_EQ(exports::serviceTime(entry, today), QString::fromLatin1(c.field)) << c.field;
        EXPECT_EQ(exports::serviceText(entry, today), QString::fromLatin1(c.listText)) << c.field;
    }
    // An invalid date still fills the field's six characters, with spaces, while the list text is
    // simply empty.
    EXPECT_EQ(exports::serviceTime(QDate(), today), QStringLiteral("      "));
    EXPECT_EQ(exports::serviceText(QDate(), today), QString());
}

// Name = year, month name, then _Emekli or _5510 by insurance, then no suffix, _fark, _efark or
// _farktoplam by kind, and .TXT. The month names hold non-ASCII letters, hence fromUtf8.
TEST(PensionFileName, ByYearMonthInsuranceAndKind) {
    struct Case {
        int month;
        QChar insurance;
        PensionPayKind kind;
        const char* name;
    };
    const Case cases[] = {
        {1, exports::kPensionFund, PensionPayKind::Monthly, "2014Ocak_Emekli.TXT"},
        {2, exports::kPensionFund, PensionPayKind::Difference, "2014Şubat_Emekli_fark.TXT"},
        {8, exports::kPensionFund, PensionPayKind::Inflation, "2014Ağustos_Emekli_efark.TXT"},
        {12, exports::kPensionFund, PensionPayKind::DifferenceTotal, "2014Aralık_Emekli_farktoplam.TXT"},
        {3, exports::kSocialInsurance, PensionPayKind::Monthly, "2014Mart_5510.TXT"},
        {3, exports::kSocialInsurance, PensionPayKind::Difference, "2014Mart_5510_fark.TXT"},
        {11, exports::kSocialInsurance, PensionPayKind::Inflation, "2014Kasım_5510_efark.TXT"},
        {5, exports::kSocialInsurance, PensionPayKind::DifferenceTotal, "2014Mayıs_5510_farktoplam.TXT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exports::pensionFileName("2014", c.month, c.insurance, c.kind), QString::fromUtf8(c.name));
}

// The folder is made beforehand because this call is not the one that tests folder creation. The
// returned 2 matches the two persons of the fixture's March list.
TEST_F(PensionFileTest, PensionFundFileIsByteExact) {
    const QString path = dir_.filePath("out/2024Mart_Emekli.TXT");
    QDir().mkpath(dir_.filePath("out"));
    EXPECT_EQ(exports::writePensionFile(session(), request(exports::kPensionFund), path, fixtureToday()), 2);
    const QByteArray bytes = readAll(path);
    EXPECT_EQ(bytes, windows1254Lines(expectedPensionFundLines()));
    // Turkish letters as single Windows-1254 bytes, lines ended by CR LF.
    EXPECT_TRUE(bytes.contains("Ay\xFE" "e;Y\xFDlmaz"));
    EXPECT_TRUE(bytes.contains("\xDE\xFCkr\xFC;G\xFCne\xFE"));
    // The last line also ends in the field separator followed by CR LF.
    EXPECT_TRUE(bytes.endsWith(";\r\n"));
}

TEST_F(PensionFileTest, SocialInsuranceFileIsByteExact) {
    const QString path = dir_.filePath("2024Mart_5510.TXT");
    EXPECT_EQ(exports::writePensionFile(session(), request(exports::kSocialInsurance), path, fixtureToday()), 2);
    EXPECT_EQ(readAll(path), windows1254Lines(expectedSocialInsuranceLines()));
}

// Person 1's cards in two units come back as one row whose sums count each stored row once, e.g.
// EMKESM 1234.50, not a doubled figure.
TEST_F(PensionFileTest, ListRowsSumEveryStoredRowOncePerPerson) {
    const auto rows = data::readPensionList(db_->db(), request(exports::kPensionFund));
    ASSERT_EQ(rows.size(), 2u);
    // Person 1 is paid in two units and has a card in each: one row, each stored row counted once.
    EXPECT_EQ(rows[0].PKAYNO, kAyse);
    EXPECT_EQ(rows[0].EMKESM, Currency::fromText("1234.50"));
    EXPECT_EQ(rows[0].DVVIADE, Currency::fromText("60.10"));
    EXPECT_EQ(rows[1].PKAYNO, kSukru);

    // Switching only the order field must reorder the same two rows by EMSNO.
    PensionListRequest byNumber = request(exports::kPensionFund);
    byNumber.order = exports::PensionOrder::PensionNumber;
    const auto ordered = data::readPensionList(db_->db(), byNumber);
    ASSERT_EQ(ordered.size(), 2u);
    EXPECT_EQ(ordered[0].EMSNO, QStringLiteral("12 3"));
    EXPECT_EQ(ordered[1].EMSNO, QStringLiteral("9 876 543"));
}

// Each payroll kind reads its own stored rows. The difference kinds find only kDifferenceOnly, and
// field 14 (index 13 after the split) shows that DifferenceTotal adds the other two: 10 + 5 = 15.
TEST_F(PensionFileTest, PayrollKindsChooseTheStoredRows) {
    struct Case {
        PensionPayKind kind;
        std::vector<int> persons;
        const char* employee;  // field 14 of person 5
    };
    const Case cases[] = {
        {PensionPayKind::Monthly, {kAyse, kSukru}, nullptr},
        {PensionPayKind::Difference, {kDifferenceOnly}, "10"},
        {PensionPayKind::Inflation, {kDifferenceOnly}, "5"},
        {PensionPayKind::DifferenceTotal, {kDifferenceOnly}, "15"},
    };
    for (const Case& c : cases) {
        const auto rows = data::readPensionList(db_->db(), request(exports::kPensionFund, c.kind));
        std::vector<int> persons;
        for (const auto& r : rows) persons.push_back(r.PKAYNO);
        EXPECT_EQ(persons, c.persons);
        // The monthly case has no expected field, so only the list of persons is compared.
        if (c.employee) {
            const QStringList fields = exports::pensionFundLine(rows.at(0), fixtureToday()).split(';');
            EXPECT_EQ(fields.value(13), QString::fromLatin1(c.employee));
        }
    }
}

// An empty list is refused, saying whether the month's payroll of the kind is not stored or has
// nobody of the insurance kind; an earlier file at the path stays as it was and nothing is added.
TEST_F(PensionFileTest, EmptyListIsRefusedAndWritesNothing) {
    struct Case {
        int month;
        QChar insurance;
        PensionPayKind kind;
        const char* message;
    };
    // A null message marks the one case that is not refused: that month has a stored Difference
    // payroll with one person, so one line is written.
    const Case cases[] = {
        {5, exports::kPensionFund, PensionPayKind::Monthly,
         "DİKKAT! Mayıs 2024 için kayıtlı Maaş bordrosu yok; önce ayın bordrosunu hesaplayıp kaydedin. "
         "Dosya yazılmadı."},
        {3, exports::kPensionFund, PensionPayKind::Difference,  // stored, and nobody else is
         nullptr},
        {2, exports::kSocialInsurance, PensionPayKind::DifferenceTotal,
         "DİKKAT! Şubat 2024 için kayıtlı Fark ve Enflasyon Farkı bordrosu yok; önce ayın bordrosunu hesaplayıp "
         "kaydedin. Dosya yazılmadı."},
        {3, exports::kSocialInsurance, PensionPayKind::Difference,
         "DİKKAT! Mart 2024 Fark bordrosunda sigorta türü 5510 S.Kanun olan kimse yok. Dosya yazılmadı."},
        {3, exports::kSocialInsurance, PensionPayKind::Inflation,
         "DİKKAT! Mart 2024 Enflasyon Farkı bordrosunda sigorta türü 5510 S.Kanun olan kimse yok. Dosya yazılmadı."},
    };
    // The same path serves every case; it is rewritten with the earlier text at the top of each
    // iteration, so each refusal is checked against that content.
    const QString path = dir_.filePath("2024_kesenek.TXT");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("önceki ayın dosyası\r\n");
        earlier.close();
        PensionListRequest r = request(c.insurance, c.kind);
        r.month = c.month;
        // The successful case overwrites the path; the next iteration restores the earlier text
        // before checking anything.
        if (!c.message) {
            EXPECT_EQ(exports::writePensionFile(session(), r, path, fixtureToday()), 1);
            continue;
        }
        try {
            exports::writePensionFile(session(), r, path, fixtureToday());
            ADD_FAILURE() << "an empty list was written";
        } catch (const exports::PensionFileError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(readAll(path), "önceki ayın dosyası\r\n");
        // The pattern and the Hidden flag also match names that only extend the target's, so any
        // leftover file next to it would fail this check.
        EXPECT_EQ(QDir(dir_.path()).entryList({"*.TXT*"}, QDir::Files | QDir::Hidden), QStringList{"2024_kesenek.TXT"});
    }
}

// Renaming the ASUCR column makes the minimum-wage read fail after the list has been read. The
// earlier file must stay byte for byte, and no second file may remain beside it.
TEST_F(PensionFileTest, FailureLeavesTheEarlierFileWhole) {
    // A query that fails half-way (the period's minimum wage cannot be read) leaves last run's file.
    const QString path = dir_.filePath("2024Mart_5510.TXT");
    ASSERT_EQ(exports::writePensionFile(session(), request(exports::kSocialInsurance), path, fixtureToday()), 2);
    const QByteArray before = readAll(path);
    // The change only touches this test's private copy made in SetUp, so later tests see the
    // original schema.
    data::execSql(db_->db(), "ALTER TABLE VEROR ALTER COLUMN ASUCR TO ASUCR_OLD");
    try {
        exports::writePensionFile(session(), request(exports::kSocialInsurance), path, fixtureToday());
        ADD_FAILURE() << "the file was written without the minimum wage";
    } catch (const exports::PensionFileError& e) {
        EXPECT_EQ(e.message(), exports::kPensionFileFailed);
        EXPECT_FALSE(e.detail().isEmpty());
    }
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(QDir(dir_.path()).entryList({"*.TXT*"}, QDir::Files | QDir::Hidden), QStringList{"2024Mart_5510.TXT"});
}

// Here the whole missing chain below dir_ is created before the file is written.
TEST_F(PensionFileTest, MissingFolderIsCreatedOneThatCannotBeIsNamed) {
    // A folder that is not there yet, with its parents: made, and the file written in it.
    const QString nested = dir_.filePath("Yeni Kurulum/EMKES/2024");
    const QString path = nested + "/2024Mart_Emekli.TXT";
    ASSERT_EQ(exports::writePensionFile(session(), request(exports::kPensionFund), path, fixtureToday()), 2);
    EXPECT_EQ(readAll(path), windows1254Lines(expectedPensionFundLines()));

    // A file where a folder of the path should be: the folder cannot be made; the message says
    // which one and why, and nothing is written.
    QFile blocker(dir_.filePath("dosya"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        exports::writePensionFile(session(), request(exports::kPensionFund), dir_.filePath("dosya/EMKES/x.TXT"),
                                  fixtureToday());
        ADD_FAILURE() << "written below a file";
    } catch (const exports::PensionFileError& e) {
        // The message starts with the general failure text, then names the folder that could not
        // be made and the reason.
        EXPECT_TRUE(e.message().startsWith(exports::kPensionFileFailed)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("klasör yok ve oluşturulamadı: " + dir_.filePath("dosya/EMKES")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("klasör değil")) << e.message().toStdString();
    }
    // The blocking file must still be a file afterwards, neither replaced nor removed.
    EXPECT_TRUE(QFileInfo(dir_.filePath("dosya")).isFile());
}

// pensionFileBytes is given the rows read by readPensionList, so only the byte building is
// checked. The floor must come from March's half-year, showing as 20002.5 and never as any figure
// containing 99999.
TEST_F(PensionFileTest, MinimumWageIsTheChosenMonthsHalfYear) {
    // September's minimum wage is far higher; the March file still floors at March's.
    const QByteArray bytes = exports::pensionFileBytes(session(), request(exports::kSocialInsurance),
                                                       data::readPensionList(db_->db(), request(exports::kSocialInsurance)),
                                                       fixtureToday());
    EXPECT_TRUE(bytes.contains(";20002.5;")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("99999"));
}

// The audit entry carries a fixed section and kind; its description joins the year, the month
// number and the insurance's display name.
TEST(PensionAudit, EntryNamesYearRunMonthAndInsurance) {
    const data::AuditEntry e = exports::pensionAuditEntry("2024", 9, exports::kSocialInsurance);
    EXPECT_EQ(e.section, QStringLiteral("EK-LIST"));
    EXPECT_EQ(e.kind, QChar(u'Y'));
    EXPECT_EQ(e.description, QStringLiteral("YIL:2024 AY:9 SİGORTA TÜRÜ:5510 S.Kanun"));
}

// `bordro pension-file` with a private settings folder.
struct CommandRun {
    // Stays -1 only if the struct is built without a finished process.
    int exitCode = -1;
    QString out, err;
};

// HOME and XDG_CONFIG_HOME point into the test folder, so the command reads and writes settings
// there and not in the user's own. Standard input is the null device, so a prompt cannot wait
// forever. The 180000 ms limit is three minutes; on timeout the expectation fails and the codes
// read so far are returned.
CommandRun runCommand(const QString& home, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral(BORDRO_EXECUTABLE), QStringList{"pension-file"} + args);
    EXPECT_TRUE(p.waitForFinished(180000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Sets IZL and UDUR to 'E' on every PTANIM row before the runs; the IZLEM count at the end is
// taken under that state.
TEST_F(PensionFileTest, CommandLineWritesTheWindowsBytesAndAnAuditRow) {
    data::execSql(db_->db(), "UPDATE PTANIM SET IZL='E', UDUR='E'");
    struct Case {
        QChar insurance;
        const char* kindOption;
        PensionPayKind kind;
    };
    const Case cases[] = {
        {exports::kPensionFund, "1", PensionPayKind::Monthly},
        {exports::kSocialInsurance, "1", PensionPayKind::Monthly},
        {exports::kPensionFund, "2+8", PensionPayKind::DifferenceTotal},
    };
    for (const Case& c : cases) {
        // The command uses its own clock, so the expected file is written with the same current
        // date to keep the service time fields equal.
        const QDate today = QDate::currentDate();
        const QString expected = dir_.filePath("expected.TXT");
        exports::writePensionFile(session(), request(c.insurance, c.kind), expected, today);
        // Closed before each run and reopened after it, so the command and the test never hold the
        // file at the same time.
        db_->close();  // the command opens the file with the embedded engine of its own
        // The kind option is part of the name, with '+' turned into 'p', e.g. cli-E-2p8.TXT for
        // kind option 2+8 when the insurance is E.
        const QString out = dir_.filePath(QStringLiteral("cli-%1-%2.TXT").arg(c.insurance).arg(c.kindOption).replace('+', 'p'));
        const CommandRun run = runCommand(dir_.path(), {"--year", "2024", "--month", "3", "--insurance", QString(c.insurance),
                                                        "--kind", c.kindOption, "--out", out, "--db", file_});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(exports::kPensionFileDone)) << run.out.toStdString();
        EXPECT_EQ(readAll(out), readAll(expected));
        db_->open(file_, {});
    }
    // LIST joins every EK-LIST description with '|'. The pension fund ran twice (cases 1 and 3)
    // and 5510 once; the rows carry the current month's number, not the 3 given on the command
    // line.
    const QString rows = data::scalar(db_->db(), "SELECT LIST(ACIK, '|') FROM IZLEM WHERE BOLUM='EK-LIST'").toString();
    const QString month = QString::number(QDate::currentDate().month());
    EXPECT_EQ(rows.count(QStringLiteral("YIL:2024 AY:%1 SİGORTA TÜRÜ:Emekli Sandığı").arg(month)), 2) << rows.toStdString();
    EXPECT_EQ(rows.count(QStringLiteral("YIL:2024 AY:%1 SİGORTA TÜRÜ:5510 S.Kanun").arg(month)), 1) << rows.toStdString();
}

// July 2024 has no stored payroll. Both runs, one into the settings folder and one onto an
// existing file, must exit with 1, must not report success and must change nothing on disk.
TEST_F(PensionFileTest, CommandLineRefusesAMonthNotStored) {
    db_->close();
    // Into the settings folder (which the command would make) and onto an existing file: neither
    // is touched.
    const QString folder = dir_.filePath("EMKES");
    // The settings file names EMKYOL, the folder the command would use when --out is missing.
    QDir().mkpath(dir_.filePath(".config/TEVRA"));
    QFile ini(dir_.filePath(".config/TEVRA/MEMUR.conf"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[General]\nEMKYOL=" + folder + "\n").toUtf8());
    ini.close();
    const QString existing = dir_.filePath("eski.TXT");
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("eski\r\n");
    file.close();
    // The first run has no --out and so aims at EMKYOL; the second aims at the existing file.
    for (const QStringList& out : {QStringList{}, QStringList{"--out", existing}}) {
        const CommandRun run =
            runCommand(dir_.path(), QStringList{"--year", "2024", "--month", "7", "--insurance", "E", "--db", file_} + out);
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("DİKKAT! Temmuz 2024 için kayıtlı Maaş bordrosu yok")) << run.err.toStdString();
        EXPECT_FALSE(run.out.contains(exports::kPensionFileDone)) << run.out.toStdString();
    }
    // The refusal comes before the settings folder is made, so the folder must not exist.
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(readAll(existing), "eski\r\n");
    db_->open(file_, {});
}

TEST_F(PensionFileTest, CommandLineDefaultsToTheSettingsFolderAndRefusesBadInput) {
    db_->close();
    // Without --out the file goes to EMKYOL under the month's name; the folder is made on first use.
    const QString folder = dir_.filePath("EMKES");
    QDir().mkpath(dir_.filePath(".config/TEVRA"));
    QFile ini(dir_.filePath(".config/TEVRA/MEMUR.conf"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[General]\nEMKYOL=" + folder + "\n").toUtf8());
    ini.close();
    // Insurance 5 selects the social insurance layout, so the default name is 2024Mart_5510.TXT
    // inside the newly made EMKYOL folder.
    CommandRun run = runCommand(dir_.path(), {"--year", "2024", "--month", "3", "--insurance", "5", "--db", file_});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(folder + "/2024Mart_5510.TXT")) << run.out.toStdString();

    struct Bad {
        QStringList args;
        int exitCode;
        const char* says;
    };
    // Wrong or missing options exit with 2; a missing database or an output path below a regular
    // file exits with 1.
    const Bad bad[] = {
        {{"--year", "2024", "--month", "3", "--db", file_}, 2, "--insurance verilmedi"},
        {{"--year", "2024", "--month", "13", "--insurance", "E", "--db", file_}, 2, "--month"},
        {{"--year", "2024", "--month", "3", "--insurance", "X", "--db", file_}, 2, "--insurance"},
        {{"--year", "2024", "--month", "3", "--insurance", "E", "--kind", "3", "--db", file_}, 2, "--kind"},
        {{"--year", "2024", "--month", "3", "--insurance", "E", "--unit", "1"}, 2, "Bilinmeyen seçenek"},
        {{"--year", "2024", "--month", "3", "--insurance", "E", "--db", dir_.filePath("yok.gdb")}, 1, "Veritabanı dosyası yok"},
        {{"--year", "2024", "--month", "3", "--insurance", "E", "--out", dir_.filePath("PERSONEL.GDB/x.TXT"), "--db", file_},
         1,
         "Hata oluştuğundan işlem yapılamadı"},
    };
    for (const Bad& b : bad) {
        run = runCommand(dir_.path(), b.args);
        EXPECT_EQ(run.exitCode, b.exitCode) << b.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(b.says))) << run.err.toStdString();
    }
    db_->open(file_, {});
}

// Returns 0 when stat fails, which can never equal 0600, so a missing file fails the check.
unsigned modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode) : 0u;
}

// The file holds identity numbers: readable by the owner only under the usual umask; a device
// is never written over; a full disk keeps the earlier file and says so.
TEST_F(PensionFileTest, CommandLineOutputIsPrivateWholeAndNeverOverADevice) {
    db_->close();
    const QStringList month{"--year", "2024", "--month", "3", "--insurance", "E", "--db", file_};
    // The child inherits the umask, so 022 would allow 0644; the command must still narrow the
    // file to 0600. The old mask is restored right after the run.
    const mode_t umaskBefore = ::umask(022);
    const QString fresh = dir_.filePath("yeni.TXT");
    CommandRun run = runCommand(dir_.path(), month + QStringList{"--out", fresh});
    ::umask(umaskBefore);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(modeOf(fresh) & 07777, 0600u);

    // An existing device node as the target must be refused with its message and left as a device.
    const QString device = dir_.filePath("aygit");
    ASSERT_TRUE(makeDeviceNode(device.toStdString()));
    run = runCommand(dir_.path(), month + QStringList{"--out", device});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("normal bir dosya değil"))) << run.err.toStdString();
    EXPECT_TRUE(isDeviceNode(device.toStdString()));

    // Same environment as runCommand, since runOnFullDisk starts the process itself.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", dir_.path());
    env.insert("XDG_CONFIG_HOME", dir_.path() + "/.config");
    const QByteArray earlier = "ESKI EMEKLILIK DOSYASI\r\n";
    // runOnFullDisk is given the command, the file name EMEKLI.TXT and the earlier contents;
    // fileAfter and folderAfter report what was on disk after the run.
    const FullDiskRun full =
        runOnFullDisk(QStringLiteral(BORDRO_EXECUTABLE),
                      QStringList{"pension-file"} + month + QStringList{"--out", "@FOLDER@/EMEKLI.TXT"}, "EMEKLI.TXT",
                      earlier, env);
    // Reopened before a possible skip, so TearDown still finds an open database.
    db_->open(file_, {});
    // Without a small file system to fill, the full-disk part is skipped instead of failed.
    if (!full.ran) GTEST_SKIP() << "no small file system could be mounted here: " << full.err.toStdString();
    EXPECT_EQ(full.exitCode, 1) << full.out.toStdString();
    EXPECT_TRUE(full.err.contains(QStringLiteral("diskte yer yok"))) << full.err.toStdString();
    EXPECT_EQ(full.fileAfter, earlier);
    EXPECT_EQ(full.folderAfter, QStringList{"EMEKLI.TXT"});
}

}  // namespace
}  // namespace bordro::testing
