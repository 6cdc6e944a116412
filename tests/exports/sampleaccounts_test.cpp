// The sample institution's persons as the bank files see them: genders that go with the first
// names, IBANs that pass the check of ISO 13616 and agree with the "customer-account" numbers,
// and an IBAN layout that gets one line per person the month pays by transfer.
#include "bankfixture.h"

#include "data/connection.h"
#include "data/sampledata.h"
#include "data/schema.h"
#include "data/sql.h"
#include "exports/bankfiles.h"
#include "exports/banklist.h"
#include "exports/office.h"

#include <QDate>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <map>

#include <gtest/gtest.h>

namespace bordro::testing {
namespace {

// ISO 13616: the first four characters moved to the end, letters as 10..35, the number modulo 97
// must be 1. Written here on its own, apart from the code that makes the sample's IBANs.
bool ibanValid(const QString& iban) {
    if (iban.size() < 5) return false;
    const QString moved = iban.mid(4) + iban.left(4);
    int remainder = 0;
    for (const QChar c : moved) {
        int value;
        if (c >= '0' && c <= '9') value = c.unicode() - '0';
        else if (c >= 'A' && c <= 'Z') value = c.unicode() - 'A' + 10;
        else return false;
        remainder = value >= 10 ? (remainder * 100 + value) % 97 : (remainder * 10 + value) % 97;
    }
    return remainder == 1;
}

TEST(SampleAccounts, TheChecksOwnCheck) {
    EXPECT_TRUE(ibanValid("TR330006100519786457841326"));   // the registry's example for Turkey
    EXPECT_FALSE(ibanValid("TR330006100519786457841327"));  // one digit off
    EXPECT_FALSE(ibanValid("TR340006100519786457841326"));  // wrong check digits
}

class SampleDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        file_ = dir_.filePath("ORNEK.GDB");
        // The working year is this year, as `bordro sample` makes it: a month is stored only in
        // the year of the computer's date.
        data::createNewDatabase(file_, {}, {QDate::currentDate(), "sifre"});
        database_ = std::make_unique<data::Database>(QStringLiteral("sample-accounts"));
        database_->open(file_, {});
        data::fillSampleInstitution(database_->db(), {year(), 60, 20260101});
    }
    void TearDown() override {
        if (database_) database_->close();
    }
    QSqlDatabase db() const { return database_->db(); }
    static QString year() { return QString::number(QDate::currentDate().year()); }
    static int month() { return QDate::currentDate().month(); }

    QTemporaryDir dir_;
    QString file_;
    std::unique_ptr<data::Database> database_;
};

TEST_F(SampleDatabase, GendersGoWithFirstNamesAndAccountsHaveIbans) {
    // 'E' Erkek, 'K' Kadın; Çağrı and Ümit are given to both.
    const std::map<QString, QString> genders = {
        {"Ahmet", "E"},   {"Mehmet", "E"}, {"Ayşe", "K"},   {"Fatma", "K"},   {"Mustafa", "E"},
        {"Emine", "K"},   {"Ali", "E"},    {"Hatice", "K"}, {"Hüseyin", "E"}, {"Zeynep", "K"},
        {"İbrahim", "E"}, {"Elif", "K"},   {"Hasan", "E"},  {"Şule", "K"},    {"Osman", "E"},
        {"Gülşen", "K"},  {"Murat", "E"},  {"Özlem", "K"},  {"Çağrı", "EK"},  {"Ümit", "EK"}};
    QSqlQuery q = data::execSql(db(), "SELECT PKAYNO,ADI,CINS,BHN,INO FROM SICIL ORDER BY PKAYNO");
    int persons = 0, withIban = 0, men = 0, women = 0;
    while (q.next()) {
        ++persons;
        const QString name = q.value(1).toString().trimmed();
        const QString gender = q.value(2).toString().trimmed();
        const QString account = q.value(3).toString().trimmed();
        const QString iban = q.value(4).toString().trimmed();
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(q.value(0).toInt()).arg(name).toStdString());
        ASSERT_EQ(genders.count(name), 1u);
        EXPECT_EQ(gender.size(), 1);
        EXPECT_TRUE(genders.at(name).contains(gender)) << gender.toStdString();
        (gender == "E" ? men : women)++;
        if (account.isEmpty()) {
            EXPECT_TRUE(iban.isEmpty());
            continue;
        }
        ++withIban;
        EXPECT_EQ(iban.size(), 26);
        EXPECT_TRUE(iban.startsWith("TR"));
        EXPECT_TRUE(ibanValid(iban)) << iban.toStdString();
        // Characters 15-22 and 23-26 of the IBAN are the customer and account numbers of the
        // "customer-account" text the text layout splits.
        const exports::AccountParts inIban = exports::splitAccount(iban, 'E');
        const exports::AccountParts inText = exports::splitAccount(account, 'T');
        EXPECT_EQ(inIban.MUSNO, inText.MUSNO);
        EXPECT_EQ(inIban.HESNO, inText.HESNO);
    }
    EXPECT_EQ(persons, 60);
    EXPECT_EQ(withIban, 55);  // every 12th person has no account
    EXPECT_GT(men, 10);
    EXPECT_GT(women, 10);
    // Every IBAN is a different account.
    EXPECT_EQ(data::scalar(db(), "SELECT COUNT(DISTINCT INO) FROM SICIL WHERE INO<>''").toInt(), withIban);
}

// The Ziraat template with "IBAN Yaz": one line per person of the list, each with the person's
// IBAN; the list is every person the stored month pays by transfer.
TEST_F(SampleDatabase, IbanLayoutWritesOneLinePerPersonPaidByTransfer) {
    if (!officeAvailable()) GTEST_SKIP() << "LibreOffice (soffice) kurulu değil";
    // The month stored by the payroll run of the program itself.
    database_->close();
    database_.reset();
    QTemporaryDir config;
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", config.path());
    run.setProcessEnvironment(env);
    run.setStandardInputFile(QProcess::nullDevice());
    run.start(bordroExecutable(),
              {"run", "--year", year(), "--month", QString::number(month()), "--store", "--yes", "--db", file_});
    ASSERT_TRUE(run.waitForFinished(300000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    database_ = std::make_unique<data::Database>(QStringLiteral("sample-accounts-stored"));
    database_->open(file_, {});

    exports::BankFileInput in;
    in.settings = data::readBankSettings(db());
    in.settings.BDTUR = "6";
    in.year = year();
    in.month = month();
    in.description = exports::defaultDescription(month(), year());
    in.paymentDate = QDate(QDate::currentDate().year(), month(), 15);
    in.writeIban = true;
    in.rows = exports::bankListRows(data::readBankPay(db(), {year(), month(), std::nullopt, exports::StaffKind::All, true}), 'T');
    in.paymentTotal = exports::paymentTotal(in.rows);
    // Who the month pays by transfer, counted here on its own: a positive monthly pay, an account
    // and the transfer mark; one line per person and unit.
    const int paid = data::scalar(db(),
                                  "SELECT COUNT(*) FROM (SELECT M.PKAYNO,M.BKOD FROM MEMMAAS M "
                                  "JOIN SICIL S ON(S.PKAYNO=M.PKAYNO) WHERE M.YIL=? AND M.AY=? "
                                  "AND M.TUR='1' AND M.MAAS>0 AND S.BHN<>'' AND S.MBKOD='E' GROUP BY M.PKAYNO,M.BKOD)",
                                  {year(), month()})
                         .toInt();
    ASSERT_GT(paid, 40);
    ASSERT_EQ(int(in.rows.size()), paid);

    const QString path = dir_.filePath("MEM.XLS");
    {
        lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet* sheet = workbook_add_worksheet(book, "DATA");
        worksheet_write_string(sheet, 0, 0, "ZİRAAT ŞABLONU", nullptr);
        ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    }
    exports::writeBankFile(path, in);
    QTemporaryDir work;
    const exports::SheetRows rows = exports::FlatWorkbook::open(path, work.path()).rows("DATA");
    ASSERT_EQ(int(rows.size()), 17 + paid);  // the persons from row 18
    for (int i = 0; i < paid; ++i) {
        const auto& row = rows[std::size_t(17 + i)];
        ASSERT_GE(row.size(), 4u) << i;
        EXPECT_EQ(row[2].text, in.rows[std::size_t(i)].INO) << i;
        EXPECT_TRUE(ibanValid(row[2].text)) << row[2].text.toStdString();
        EXPECT_TRUE(row[3].number) << i;
        EXPECT_GT(row[3].value, 0) << i;
    }
}

}  // namespace
}  // namespace bordro::testing
