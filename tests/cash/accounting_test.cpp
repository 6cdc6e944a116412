// The accounting database: its creation (exactly the tables and columns the payroll uses), the link
// MUHIBASEAC and its institution prefix, the reads in both layouts (one file per year, or every
// year in one file), the location settings and database names, the password's sources, and the
// sample command that builds both databases.
#include "fixture.h"  // readable QString values in failure messages

#include "data/accounting.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/sql.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace bordro;
using data::AccountingLink;
using data::DataError;

namespace {

std::string str(const QString& s) { return s.toStdString(); }

const QString kLinkFailed = QStringLiteral("DİKKAT! Muhasebe Bağlantısı için kayıt bulunamadı");

// A connection of the test's own to an accounting file (to look at it or add rows).
class Direct {
public:
    Direct(const QString& file, const QString& name) : db_(name) { db_.open(file, {}); }
    QSqlDatabase db() const { return db_.db(); }
    void exec(const QString& sql, const QVariantList& binds = {}) { data::execSql(db_.db(), sql, binds); }

private:
    data::Database db_;
};

// Table → column names of the user tables.
std::map<QString, std::set<QString>> columnsByTable(const QSqlDatabase& db) {
    std::map<QString, std::set<QString>> tables;
    QSqlQuery q = data::execSql(db,
                                "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
                                "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                                "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0");
    while (q.next()) tables[q.value(0).toString()].insert(q.value(1).toString());
    return tables;
}

// "TYPE/LENGTH/SCALE" of a column, as the engine keeps it (type codes: 7 SMALLINT, 8 INTEGER,
// 12 DATE, 16 BIGINT (NUMERIC(18,x)), 27 DOUBLE, 37 VARCHAR).
QString typeOf(const QSqlDatabase& db, const QString& table, const QString& column) {
    QSqlQuery q = data::execSql(db,
                                "SELECT F.RDB$FIELD_TYPE, COALESCE(F.RDB$CHARACTER_LENGTH, 0), F.RDB$FIELD_SCALE, "
                                "COALESCE(F.RDB$FIELD_PRECISION, 0) FROM RDB$RELATION_FIELDS RF "
                                "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                "WHERE RF.RDB$RELATION_NAME=? AND RF.RDB$FIELD_NAME=?",
                                {table, column});
    if (!q.next()) return QStringLiteral("yok");
    return QStringLiteral("%1/%2/%3/%4").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toInt()).arg(q.value(3).toInt());
}

class AccountingDatabase : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(AccountingDatabase, HasExactlyTheTablesColumnsAndGeneratorsThePayrollUses) {
    const QString file = path("DFTX2024.GDB");
    data::createAccountingDatabase(file, {});
    Direct direct(file, "acct-columns");
    const std::map<QString, std::set<QString>> expected{
        {"TANIM", {"K1", "K2", "K3", "K4", "FISOH", "SAY", "SUNV"}},
        {"BIRIM", {"BKOD", "BIRIM", "TADSOY", "TGOR", "HADSOY", "HGOR", "YIL"}},
        {"CARI", {"CKOD", "CARI", "YETKILI", "VERDA", "VERNO", "TCKNO"}},
        {"GIDBUT", {"KAYNO", "KKOD", "FKOD", "FTIP", "EKOD", "ODENEK", "YIL"}},
        {"EKNKOD", {"EKOD", "ACIK"}},
        {"HPLAN", {"HKOD", "ACIK", "YIL"}},
        {"YEVMIYE", {"YEVTAR", "FISTUR", "BRMKOD", "CKOD", "FISNO", "TAH", "KES", "ODE", "ACIK", "EKLER", "TUT",
                     "MYET", "MYETUNV", "HADSOY", "HGOR", "TADSOY", "TGOR", "YEVNO", "KAYNO", "MTUR", "YIL"}},
        {"MUHHAR", {"KAYNO", "HARNO", "HKOD", "BKAYNO", "BORC", "ALACAK", "CKOD", "YIL"}},
    };
    EXPECT_EQ(columnsByTable(direct.db()), expected);

    // The types the readers and the transfer rely on: amounts to the kuruş, the year as a number in
    // the voucher tables and as text elsewhere, the text widths of the payroll's own columns.
    const struct {
        const char *table, *column, *type;
    } types[] = {
        {"YEVMIYE", "YEVTAR", "12/0/0/0"}, {"YEVMIYE", "TAH", "16/0/-2/18"},  {"YEVMIYE", "TUT", "16/0/-2/18"},
        {"MUHHAR", "BORC", "16/0/-2/18"},  {"MUHHAR", "ALACAK", "16/0/-2/18"}, {"YEVMIYE", "YIL", "7/0/0/0"},
        {"MUHHAR", "YIL", "7/0/0/0"},      {"GIDBUT", "YIL", "37/4/0/0"},     {"BIRIM", "YIL", "37/4/0/0"},
        {"HPLAN", "YIL", "37/4/0/0"},      {"GIDBUT", "ODENEK", "27/0/0/0"},  {"GIDBUT", "KKOD", "37/11/0/0"},
        {"GIDBUT", "EKOD", "37/9/0/0"},    {"YEVMIYE", "ACIK", "37/30/0/0"},  {"YEVMIYE", "EKLER", "37/100/0/0"},
        {"YEVMIYE", "MYET", "37/30/0/0"},  {"YEVMIYE", "BRMKOD", "37/2/0/0"}, {"YEVMIYE", "FISNO", "8/0/0/0"},
        {"CARI", "CKOD", "8/0/0/0"},       {"TANIM", "K1", "37/2/0/0"},       {"BIRIM", "BIRIM", "37/50/0/0"},
    };
    for (const auto& t : types)
        EXPECT_EQ(str(typeOf(direct.db(), t.table, t.column)), t.type) << t.table << "." << t.column;

    QSqlQuery generators = data::execSql(
        direct.db(), "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    std::set<QString> names;
    while (generators.next()) names.insert(generators.value(0).toString());
    EXPECT_EQ(names, (std::set<QString>{"GEN_YEVKAYNO", "GEN_YEVNO"}));

    // A journal number is unique within its year, and a voucher line within its voucher.
    direct.exec("INSERT INTO YEVMIYE (KAYNO, YEVNO, YIL) VALUES (1, 7, 2024)");
    direct.exec("INSERT INTO YEVMIYE (KAYNO, YEVNO, YIL) VALUES (2, 7, 2023)");
    EXPECT_THROW(direct.exec("INSERT INTO YEVMIYE (KAYNO, YEVNO, YIL) VALUES (3, 7, 2024)"), DataError);
    direct.exec("INSERT INTO MUHHAR (KAYNO, HARNO, BORC) VALUES (1, 1, 10.005)");
    EXPECT_THROW(direct.exec("INSERT INTO MUHHAR (KAYNO, HARNO) VALUES (1, 1)"), DataError);
    // The empty database has no rows (the sample is asked for separately).
    EXPECT_EQ(data::scalar(direct.db(), "SELECT COUNT(*) FROM GIDBUT").toInt(), 0);
    EXPECT_EQ(data::scalar(direct.db(), "SELECT COUNT(*) FROM TANIM").toInt(), 0);
}

TEST_F(AccountingDatabase, RefusesAnExistingFileAndABadYearAndLeavesNoBuildFileBehind) {
    const QString file = path("DEFTERIX.GDB");
    data::createAccountingDatabase(file, {}, QStringLiteral("2024"));
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    try {
        data::createAccountingDatabase(file, {}, QStringLiteral("2024"));
        FAIL() << "an existing file was overwritten";
    } catch (const DataError& e) {
        EXPECT_EQ(str(e.message()), str("DİKKAT! Veritabanı dosyası zaten var, üzerine yazılmaz: " + file));
    }
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);

    // The year goes into the sample rows: anything but four digits is refused before any file.
    for (const char* year : {"24", "2024' OR '1'='1", "20a4"}) {
        const QString other = path(QStringLiteral("X%1.GDB").arg(qHash(QString::fromUtf8(year))));
        EXPECT_THROW(data::createAccountingDatabase(other, {}, QString::fromUtf8(year)), DataError) << year;
        EXPECT_FALSE(QFileInfo::exists(other)) << year;
    }
    // Only the finished file is in the folder: no temporary build file stays.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"DEFTERIX.GDB"});
}

TEST_F(AccountingDatabase, LinkReadsThePrefixAndAFailedLinkEmptiesItWithoutThePassword) {
    const QString file = path("DFTX2024.GDB");
    data::createAccountingDatabase(file, {}, QStringLiteral("2024"));
    AccountingLink link(QStringLiteral("acct-link"));
    link.setTarget({file, {}, u'1'});
    link.MUHIBASEAC();
    EXPECT_TRUE(link.isConnected());
    EXPECT_EQ(str(link.budgetPrefix()), "46.01.01");
    EXPECT_EQ(str(link.setup().K4), "00");
    EXPECT_EQ(str(link.setup().FISOH), "H");
    EXPECT_EQ(str(link.setup().SAY), "ÖRNEK Kemal Tunç");
    EXPECT_FALSE(link.allYears());

    // A missing file: the Turkish message, the reason as detail, no prefix kept from before, and
    // the password nowhere in the text.
    const QString password = QStringLiteral("Gizli-Sifre-8x");
    const QString missing = path("YOK/DFTX2024.GDB");
    link.setTarget({missing, password, u'2'});
    try {
        link.MUHIBASEAC();
        FAIL() << "a missing database linked";
    } catch (const DataError& e) {
        EXPECT_EQ(str(e.message()), str(kLinkFailed));
        EXPECT_FALSE(e.detail().isEmpty());
        EXPECT_FALSE(e.fullText().contains(password)) << str(e.fullText());
    }
    EXPECT_EQ(str(link.budgetPrefix()), "");
    EXPECT_FALSE(link.isConnected());
    EXPECT_THROW(link.db(), DataError);
    EXPECT_THROW(data::readPayees(link), DataError);

    // A database without the institution's row links no better.
    const QString empty = path("BOS.GDB");
    data::createAccountingDatabase(empty, {});
    link.setTarget({empty, {}, u'1'});
    try {
        link.MUHIBASEAC();
        FAIL() << "a database without TANIM linked";
    } catch (const DataError& e) {
        EXPECT_EQ(str(e.message()), str(kLinkFailed));
    }
    EXPECT_EQ(str(link.budgetPrefix()), "");
    EXPECT_FALSE(link.isConnected());
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// The sample database of 2024 with a few rows of 2023 beside it, as one file of every year holds
// them: a unit named differently, a budget line of each kind and an account only that year has.
class AccountingReads : public AccountingDatabase {
protected:
    void SetUp() override {
        AccountingDatabase::SetUp();
        file_ = path("DEFTERIX.GDB");
        data::createAccountingDatabase(file_, {}, QStringLiteral("2024"));
        Direct direct(file_, "acct-reads-setup");
        direct.exec("INSERT INTO BIRIM (BKOD, BIRIM, YIL) VALUES ('01', 'ESKİ FEN İŞLERİ', '2023')");
        direct.exec("INSERT INTO GIDBUT (KAYNO, KKOD, FKOD, FTIP, EKOD, ODENEK, YIL) VALUES "
                    "(2023001, '46.01.01.01', '06.6.0.00', '5', '01.1.1.01', 10, '2023')");
        direct.exec("INSERT INTO GIDBUT (KAYNO, KKOD, FKOD, FTIP, EKOD, ODENEK, YIL) VALUES "
                    "(2023002, '46.01.01.01', '09.9.9.00', '5', '01.1.1.01', 10, '2023')");
        direct.exec("INSERT INTO GIDBUT (KAYNO, KKOD, FKOD, FTIP, EKOD, ODENEK, YIL) VALUES "
                    "(2023003, '46.01.01.01', '06.6.0.00', '5', '03.2.1.01', 10, '2023')");
        direct.exec("INSERT INTO HPLAN (HKOD, ACIK, YIL) VALUES ('999.01', 'Yalnız 2023', '2023')");
        direct.exec("INSERT INTO HPLAN (HKOD, ACIK, YIL) VALUES ('103.01', 'Eski Ad', '2023')");
    }
    AccountingLink& linked(QChar layout) {
        link_ = std::make_unique<AccountingLink>(QStringLiteral("acct-reads"));
        link_->setTarget({file_, {}, layout});
        link_->MUHIBASEAC();
        return *link_;
    }
    QString file_;
    std::unique_ptr<AccountingLink> link_;
};

TEST_F(AccountingReads, TheYearFilterAppliesWithEveryYearInOneFileOnly) {
    const QString y = QStringLiteral("2024");
    for (const QChar layout : {QChar(u'1'), QChar(u'2')}) {
        SCOPED_TRACE(layout.toLatin1());
        AccountingLink& link = linked(layout);
        const bool allYears = layout == u'2';
        EXPECT_EQ(link.allYears(), allYears);

        // Units by name; the other year's row only when the file is taken as one year's.
        std::vector<QString> names;
        for (const auto& u : data::readAccountingUnits(link, y)) names.push_back(u.BIRIM);
        std::vector<QString> expected{"ÖRNEK FEN İŞLERİ MÜDÜRLÜĞÜ", "ÖRNEK MALİ HİZMETLER MÜD.", "ÖRNEK ZABITA MÜDÜRLÜĞÜ"};
        if (!allYears) expected.insert(expected.begin(), "ESKİ FEN İŞLERİ");
        EXPECT_EQ(names, expected);
        const auto unit = data::readAccountingUnit(link, "02", y);
        ASSERT_TRUE(unit.has_value());
        EXPECT_EQ(str(unit->HADSOY), "Nihat Gür");
        EXPECT_EQ(str(unit->HGOR), "Harcama Yetkilisi");
        EXPECT_EQ(str(unit->TADSOY), "Derya Uçar");
        if (allYears) {
            EXPECT_EQ(str(data::readAccountingUnit(link, "01", y)->BIRIM), "ÖRNEK FEN İŞLERİ MÜDÜRLÜĞÜ");
        }
        EXPECT_FALSE(data::readAccountingUnit(link, "09", y).has_value());

        // Accounts of the chart: the other year's account only without the year filter.
        EXPECT_EQ(data::readAccountName(link, "999.01", y).has_value(), !allYears);
        EXPECT_EQ(str(data::readAccountName(link, "630.01.01.01.01", y).value_or("yok")), "Temel Maaşlar");
        if (allYears) {
            EXPECT_EQ(str(data::readAccountName(link, "103.01", y).value_or("yok")), "Verilen Çekler Hesabı");
        }
        EXPECT_FALSE(data::readAccountName(link, "100", y).has_value());

        // One budget line by its number: personnel lines only, the other year's only without the
        // year filter.
        const auto line = data::readBudgetLine(link, 2024001, y);
        ASSERT_TRUE(line.has_value());
        EXPECT_EQ(str(line->KKOD), "46.01.01.01");
        EXPECT_EQ(str(line->FKOD), "06.6.0.00");
        EXPECT_EQ(str(line->FTIP), "5");
        EXPECT_EQ(str(line->EKOD), "01.1.1.01");
        EXPECT_EQ(str(line->ACIK), "Temel Maaşlar");
        EXPECT_EQ(data::readBudgetLine(link, 2023001, y).has_value(), !allYears);
        EXPECT_FALSE(data::readBudgetLine(link, 2024008, y).has_value()) << "03.2.1.01 is not a personnel line";
        EXPECT_FALSE(data::readBudgetLine(link, 2023003, y).has_value());

        // The picker, its economic codes and the year copies name the year in every layout.
        EXPECT_EQ(data::readBudgetLines(link, y, "46.01.01.01", std::nullopt).size(), 7u);
        EXPECT_EQ(data::readBudgetLines(link, "2023", "46.01.01.01", std::nullopt).size(), 2u);
        EXPECT_EQ(data::readEconomicCodes(link, y).size(), 7u);
        EXPECT_EQ(data::readEconomicCodes(link, "2023").size(), 1u);
        EXPECT_EQ(data::counterpartBudgetLine(link, 2023001, "2023", y).value_or(0), 2024001);
        EXPECT_FALSE(data::counterpartBudgetLine(link, 2023002, "2023", y).has_value()) << "no 2024 line has its codes";
        EXPECT_FALSE(data::counterpartBudgetLine(link, 2023001, "2022", y).has_value()) << "not a line of 2022";
    }
}

TEST_F(AccountingReads, BudgetLinePickerListsThePersonnelLinesOfOneInstitutionalCode) {
    AccountingLink& link = linked(u'1');
    // The filter is the prefix and the accounting unit: eleven characters.
    const QString kkod = link.budgetPrefix() + ".02";
    ASSERT_EQ(kkod.size(), 11);
    const auto lines = data::readBudgetLines(link, "2024", kkod, std::nullopt);
    std::vector<std::string> codes;
    for (const auto& l : lines) {
        EXPECT_EQ(str(l.KKOD), str(kkod));
        EXPECT_EQ(str(l.YIL), "2024");
        EXPECT_FALSE(l.ACIK.isEmpty()) << str(l.EKOD);
        codes.push_back(str(l.EKOD));
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"01.1.1.01", "01.1.2.01", "01.1.3.01", "01.1.4.01", "01.1.5.01",
                                               "02.1.1.01", "02.1.6.01"}));
    const auto one = data::readBudgetLines(link, "2024", kkod, QStringLiteral("02.1.6.01"));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(str(one[0].ACIK), "Sosyal Güvenlik Primi Ödemeleri");
    EXPECT_DOUBLE_EQ(one[0].ODENEK, 600000.0);
    EXPECT_TRUE(data::readBudgetLines(link, "2024", kkod, QStringLiteral("03.2.1.01")).empty());
    // Another institution's line of the same economic code is not listed under this one's code.
    EXPECT_TRUE(data::readBudgetLines(link, "2024", "46.01.02.02", std::nullopt).empty());
    EXPECT_EQ(data::readBudgetLines(link, "2024", "46.01.02.01", std::nullopt).size(), 1u);

    const auto codesOfYear = data::readEconomicCodes(link, "2024");
    for (const auto& c : codesOfYear) EXPECT_TRUE(c.EKOD.startsWith("01") || c.EKOD.startsWith("02")) << str(c.EKOD);
    EXPECT_EQ(str(codesOfYear.front().ACIK), "Temel Maaşlar");

    // Payees by name, with their tax office and number.
    std::vector<std::string> payees;
    for (const auto& p : data::readPayees(link)) payees.push_back(str(p.CARI));
    EXPECT_EQ(payees, (std::vector<std::string>{"ÖRNEK BANKASI MAAŞ HESABI", "ÖRNEK MEMURLARI SENDİKASI",
                                                "ÖRNEK SOSYAL GÜVENLİK MERKEZİ", "ÖRNEK VERGİ DAİRESİ MÜDÜRLÜĞÜ"}));
}

// --- Location and password ---

TEST(AccountingLocation, SettingsRoundTripAndTheDatabaseNameOfBothLayouts) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("DEFTERIX.ini");
    {
        const data::AccountingSettingsStore store(ini);
        const data::AccountingLocation none = store.load("/veri/ana");
        EXPECT_EQ(str(none.SRV), "");
        EXPECT_EQ(str(none.YOL), "/veri/ana") << "the main database's folder when none is stored";
        EXPECT_EQ(str(none.VTSM), "");
    }
    {
        data::AccountingSettingsStore store(ini);
        store.save({"muhasebe-sunucu", "/muh/veri", "2 tek dosya"});
    }
    const data::AccountingLocation back = data::AccountingSettingsStore(ini).load("/veri/ana");
    EXPECT_EQ(str(back.SRV), "muhasebe-sunucu");
    EXPECT_EQ(str(back.YOL), "/muh/veri");
    EXPECT_EQ(str(back.VTSM), "2") << "only the first character counts";

    const struct {
        data::AccountingLocation location;
        const char* name;
    } cases[] = {
        {{"", "/muh", "1"}, "/muh/DFTX2024.GDB"},
        {{"", "/muh/", ""}, "/muh/DFTX2024.GDB"},
        {{"", "/muh", "2"}, "/muh/DEFTERIX.GDB"},
        {{"sunucu", "/muh", "1"}, "sunucu:/muh/DFTX2024.GDB"},
        {{"sunucu/3051", "C:\\MUH\\", "2"}, "sunucu/3051:C:\\MUH\\DEFTERIX.GDB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(str(data::accountingDatabaseName(c.location, "2024")), c.name);
}

// Sets environment variables for one scope and puts back what was there.
class EnvironmentChange {
public:
    EnvironmentChange(std::initializer_list<std::pair<const char*, QString>> values) {
        for (const auto& [name, value] : values) {
            saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            if (value.isNull()) qunsetenv(name);
            else qputenv(name, value.toUtf8());
        }
    }
    ~EnvironmentChange() {
        for (const auto& s : saved_) {
            if (s.set) qputenv(s.name, s.value);
            else qunsetenv(s.name);
        }
    }

private:
    struct Saved {
        const char* name;
        bool set;
        QByteArray value;
    };
    std::vector<Saved> saved_;
};

TEST(AccountingPassword, EnvironmentThenFileThenTheInstallationsPassword) {
    QTemporaryDir dir;
    const QString file = dir.filePath("muhsifre");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("dosyadaki\nikinci satır\n");
    f.close();
    {
        EnvironmentChange env{{"BORDRO_ACCOUNTING_DB_PASSWORD", "ortamdaki"},
                              {"BORDRO_ACCOUNTING_DB_PASSWORD_FILE", file},
                              {"BORDRO_DB_PASSWORD", "ana"}};
        EXPECT_EQ(str(data::accountingPassword()), "ortamdaki");
    }
    {
        EnvironmentChange env{{"BORDRO_ACCOUNTING_DB_PASSWORD", QString()},
                              {"BORDRO_ACCOUNTING_DB_PASSWORD_FILE", file},
                              {"BORDRO_DB_PASSWORD", "ana"}};
        EXPECT_EQ(str(data::accountingPassword()), "dosyadaki");
    }
    {
        EnvironmentChange env{{"BORDRO_ACCOUNTING_DB_PASSWORD", QString()},
                              {"BORDRO_ACCOUNTING_DB_PASSWORD_FILE", QString()},
                              {"BORDRO_DB_PASSWORD", "ana"}};
        EXPECT_EQ(str(data::accountingPassword()), "ana");
    }
    {
        EnvironmentChange env{{"BORDRO_ACCOUNTING_DB_PASSWORD", QString()},
                              {"BORDRO_ACCOUNTING_DB_PASSWORD_FILE", dir.filePath("yok")}};
        try {
            data::accountingPassword();
            FAIL() << "an unreadable password file passed";
        } catch (const DataError& e) {
            EXPECT_EQ(str(e.message()), str("DİKKAT! Muhasebe veritabanı şifre dosyası okunamadı: " + dir.filePath("yok")));
        }
    }
}

// --- The sample command ---

struct CommandRun {
    int code = -1;
    QString out, err;
};

CommandRun bordro(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("BORDRO_TEVRA_PASSWORD", "sifre");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(BORDRO_EXECUTABLE), args);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

int count(const QSqlDatabase& db, const QString& sql, const QVariantList& binds = {}) {
    return data::scalar(db, sql, binds).toInt();
}

TEST(SampleCommand, BuildsTheAccountingDatabaseBesideTheMainOneWithCashDefinitions) {
    QTemporaryDir dir;
    const QString main = dir.filePath("PERSONEL.GDB");
    const QString year = QString::number(QDate::currentDate().year());
    const QString accounting = dir.filePath("DFTX" + year + ".GDB");
    const CommandRun first = bordro({"sample", "--with-accounting", "--db", main});
    ASSERT_EQ(first.code, 0) << str(first.err);
    EXPECT_TRUE(QFileInfo::exists(main));
    ASSERT_TRUE(QFileInfo::exists(accounting));
    EXPECT_TRUE(first.out.contains("Örnek muhasebe veritabanı oluşturuldu: " + accounting)) << str(first.out);

    int lines = 0;
    {
        Direct acct(accounting, "acct-sample-acct");
        EXPECT_EQ(count(acct.db(), "SELECT COUNT(*) FROM BIRIM WHERE YIL=?", {year}), 3);
        EXPECT_GT(count(acct.db(), "SELECT COUNT(*) FROM GIDBUT WHERE YIL=?", {year}), 0);
        Direct db(main, "acct-sample-main");
        lines = count(db.db(), "SELECT COUNT(*) FROM MEMNAKTAN WHERE YIL=?", {year});
        EXPECT_GT(lines, 0);
        // Every regular unit has its monthly and difference definitions, the payment unit the merged
        // ones, and the council, committee and deputy units theirs.
        const int regularUnits = count(db.db(), "SELECT COUNT(*) FROM BIRIM WHERE TUR='M' AND MTUR='N'");
        ASSERT_GT(regularUnits, 0);
        for (const char* kind : {"1", "2"})
            EXPECT_EQ(count(db.db(), "SELECT COUNT(DISTINCT BKOD) FROM MEMNAKTAN WHERE NAKTUR=? AND YIL=?", {kind, year}),
                      regularUnits)
                << kind;
        const int paymentUnit = count(db.db(), "SELECT MODEMEBKOD FROM PTANIM");
        EXPECT_GT(paymentUnit, 0);
        EXPECT_GT(count(db.db(), "SELECT COUNT(*) FROM MEMNAKTAN WHERE NAKTUR='B' AND BKOD=? AND YIL=?",
                        {paymentUnit, year}),
                  0);
        for (const char* kind : {"4", "5", "7"})
            EXPECT_GT(count(db.db(), "SELECT COUNT(*) FROM MEMNAKTAN WHERE NAKTUR=? AND YIL=?", {kind, year}), 0) << kind;
        // Headers name a payee and an accounting unit; several lines carry a budget line of the
        // sample's year that the accounting database has.
        EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM MEMNAKBIL WHERE CKOD IS NULL OR BKOD5 IS NULL OR SAYAD IS NULL"),
                  0);
        EXPECT_GT(count(db.db(), "SELECT COUNT(*) FROM MEMNAKBIL"), 0);
        QSqlQuery budget = data::execSql(db.db(), "SELECT DISTINCT BKAYNO FROM MEMNAKTAN WHERE BKAYNO > 0");
        int tied = 0;
        while (budget.next()) {
            ++tied;
            EXPECT_EQ(count(acct.db(), "SELECT COUNT(*) FROM GIDBUT WHERE KAYNO=? AND YIL=?",
                            {budget.value(0).toInt(), year}),
                      1);
        }
        EXPECT_GT(tied, 1);
    }

    // --keep-existing keeps the main database and its definitions and adds a missing accounting
    // database; a second run changes nothing.
    ASSERT_TRUE(QFile::remove(accounting));
    const CommandRun again = bordro({"sample", "--keep-existing", "--with-accounting", "--db", main});
    ASSERT_EQ(again.code, 0) << str(again.err);
    EXPECT_TRUE(QFileInfo::exists(accounting));
    const CommandRun third = bordro({"sample", "--keep-existing", "--with-accounting", "--db", main});
    ASSERT_EQ(third.code, 0) << str(third.err);
    EXPECT_TRUE(third.out.contains("Muhasebe veritabanı zaten var: " + accounting)) << str(third.out);
    Direct db(main, "acct-sample-again");
    EXPECT_EQ(count(db.db(), "SELECT COUNT(*) FROM MEMNAKTAN WHERE YIL=?", {year}), lines);

    // Without --keep-existing an existing main database is refused as before.
    const CommandRun refused = bordro({"sample", "--with-accounting", "--db", main});
    EXPECT_NE(refused.code, 0);
}

}  // namespace
