// The bank list of a stored month: who is listed and with which amounts, on a real database.
#include "bankfixture.h"

#include "data/sql.h"
#include "exports/banklist.h"

#include <gtest/gtest.h>

namespace bordro::exports {
namespace {

using testing::BankDatabase;
using data::readLeftOut;
using data::removeFromBankList;

// The list as the window and the command make it: the stored pay read, then the net amounts and
// account parts added.
std::vector<BankListRow> readBankList(const QSqlDatabase& db, const BankListScope& scope, QChar bdtur) {
    return bankListRows(data::readBankPay(db, scope), bdtur);
}

struct Expected {
    int pkayno;
    int unit;
    double maas, fark, held, net;
};

void expectRows(const std::vector<BankListRow>& rows, const std::vector<Expected>& expected) {
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(QStringLiteral("row %1: %2").arg(i).arg(rows[i].ADSOY).toStdString());
        EXPECT_EQ(rows[i].PKAYNO, expected[i].pkayno);
        EXPECT_EQ(rows[i].BKOD, expected[i].unit);
        EXPECT_EQ(rows[i].MAAS, Currency::fromDouble(expected[i].maas));
        EXPECT_EQ(rows[i].FARK, Currency::fromDouble(expected[i].fark));
        EXPECT_EQ(rows[i].ACIKKES, Currency::fromDouble(expected[i].held));
        EXPECT_EQ(rows[i].NET, Currency::fromDouble(expected[i].net));
    }
}

TEST(BankList, RegularUnitsWithDifferences) {
    BankDatabase fixture;
    const auto rows = readBankList(fixture.db(), {"2024", 3, std::nullopt, StaffKind::Civil, true}, 'T');
    // Not listed: MBKOD 'H' (3), an empty account (4), the council unit (7), the other year's row.
    // The person of two units is listed once per unit, each with that unit's own difference.
    expectRows(rows, {{1, 1, 1000.50, 100.25, 0, 1100.75},
                      {2, 1, 12.50, 0, 0, 12.50},
                      {5, 1, 2000, 50, 260.55, 1789.45},
                      {6, 1, 500, 0, 0, 500},
                      {6, 2, 3000, 40, 0, 3040}});
    EXPECT_EQ(rows[0].ADSOY, "Ayşe Yılmaz");
    EXPECT_EQ(rows[0].BIRIM, "FEN İŞLERİ");
    EXPECT_EQ(rows[0].TCKNO, "10000000001");
    // "Ödeme Tutarı" is the month pay alone: no differences, nothing held subtracted.
    EXPECT_EQ(paymentTotal(rows), Currency::fromDouble(6513.00));
}

TEST(BankList, WithoutDifferencesTheirRowsAndHeldAmountsAddNothing) {
    BankDatabase fixture;
    const auto rows = readBankList(fixture.db(), {"2024", 3, std::nullopt, StaffKind::Civil, false}, 'T');
    expectRows(rows, {{1, 1, 1000.50, 0, 0, 1000.50},
                      {2, 1, 12.50, 0, 0, 12.50},
                      {5, 1, 2000, 0, 250.55, 1749.45},
                      {6, 1, 500, 0, 0, 500},
                      {6, 2, 3000, 0, 0, 3000}});
}

TEST(BankList, StaffKindAndUnitChooseTheRows) {
    BankDatabase fixture;
    const auto all = readBankList(fixture.db(), {"2024", 3, std::nullopt, StaffKind::All, true}, 'T');
    EXPECT_EQ(all.size(), 6u);
    const auto other = readBankList(fixture.db(), {"2024", 3, std::nullopt, StaffKind::Other, true}, 'T');
    expectRows(other, {{7, 3, 800, 0, 0, 800}});
    // One unit: the staff kind does not matter.
    const auto zabita = readBankList(fixture.db(), {"2024", 3, 2, StaffKind::Other, true}, 'T');
    expectRows(zabita, {{6, 2, 3000, 40, 0, 3040}});
    EXPECT_TRUE(readBankList(fixture.db(), {"2024", 4, std::nullopt, StaffKind::All, true}, 'T').empty());
}

TEST(BankList, TransferFlagAndAccountDecide) {
    BankDatabase fixture;
    // Back on the transfer list with 'Evet', and an account given: both now listed.
    data::execSql(fixture.db(), "UPDATE SICIL SET MBKOD='Evet' WHERE PKAYNO=3");
    data::execSql(fixture.db(), "UPDATE SICIL SET BHN='TR440004000044444444444444' WHERE PKAYNO=4");
    EXPECT_EQ(readBankList(fixture.db(), {"2024", 3, 1, StaffKind::Civil, true}, 'T').size(), 6u);
    // "Listeden Çıkar" keeps the person out of every later list.
    removeFromBankList(fixture.db(), 3);
    removeFromBankList(fixture.db(), 1);
    const auto rows = readBankList(fixture.db(), {"2024", 3, 1, StaffKind::Civil, true}, 'T');
    ASSERT_EQ(rows.size(), 4u);
    for (const auto& r : rows) EXPECT_NE(r.PKAYNO, 1);
    EXPECT_EQ(data::scalar(fixture.db(), "SELECT MBKOD FROM SICIL WHERE PKAYNO=1").toString(), "H");
}

TEST(BankList, LeftOutAreThePersonsWithPayTheListDoesNotTake) {
    BankDatabase fixture;
    // A person on unpaid leave: a stored row without pay, in a regular unit.
    testing::committed(fixture.db(), "INSERT INTO SICIL (PKAYNO,TUR,TCKNO,EMSNO,ADI,SOYADI,BHN,MBKOD) "
                                     "VALUES (8,'M','10000000008','E-8','Ece','İzinli','TR80','E')");
    testing::committed(fixture.db(), "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR,MAAS) VALUES (8,2,8,'2024',3,'1',0)");
    struct Left {
        int pkayno;
        LeftOutReason reason;
        double maas;
    };
    struct Case {
        const char* name;
        BankListScope scope;
        std::vector<Left> left;
        const char* summary;
    };
    const Case cases[] = {
        {"regular units",
         {"2024", 3, std::nullopt, StaffKind::Civil, true},
         {{3, LeftOutReason::NotByTransfer, 1500}, {4, LeftOutReason::NoAccount, 1600}, {8, LeftOutReason::NothingToPay, 0}},
         "Dosyaya girmeyen: 3 kişi, 3.100,00"},
        {"every unit",
         {"2024", 3, std::nullopt, StaffKind::All, false},
         {{3, LeftOutReason::NotByTransfer, 1500}, {4, LeftOutReason::NoAccount, 1600}, {8, LeftOutReason::NothingToPay, 0}},
         "Dosyaya girmeyen: 3 kişi, 3.100,00"},
        {"other staff", {"2024", 3, std::nullopt, StaffKind::Other, true}, {}, "Dosyaya girmeyen: 0 kişi, 0,00"},
        {"unit 2", {"2024", 3, 2, StaffKind::Civil, true}, {{8, LeftOutReason::NothingToPay, 0}}, "Dosyaya girmeyen: 1 kişi, 0,00"},
        {"another year", {"2023", 3, std::nullopt, StaffKind::All, true}, {}, "Dosyaya girmeyen: 0 kişi, 0,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<LeftOutRow> left = readLeftOut(fixture.db(), c.scope);
        ASSERT_EQ(left.size(), c.left.size());
        for (size_t i = 0; i < left.size(); ++i) {
            EXPECT_EQ(left[i].PKAYNO, c.left[i].pkayno);
            EXPECT_EQ(left[i].reason, c.left[i].reason) << left[i].PKAYNO;
            EXPECT_EQ(left[i].MAAS, Currency::fromDouble(c.left[i].maas)) << left[i].PKAYNO;
        }
        EXPECT_EQ(leftOutSummary(left), QString::fromUtf8(c.summary));
        // Listed and left out together hold every positive month pay of the scope: nobody with
        // pay falls between the two.
        const std::vector<BankListRow> listed = readBankList(fixture.db(), c.scope, 'T');
        Currency leftTotal;
        for (const LeftOutRow& r : left) leftTotal += r.MAAS;
        const double scopePay = c.scope.year == "2023" ? 999.0
                                : c.scope.unit        ? 3000.0
                                : c.scope.staff == StaffKind::Other ? 800.0
                                : c.scope.staff == StaffKind::All   ? 10413.0
                                                                    : 9613.0;
        EXPECT_EQ(paymentTotal(listed) + leftTotal, Currency::fromDouble(scopePay));
    }
    EXPECT_EQ(leftOutDetail(readLeftOut(fixture.db(), cases[0].scope)),
              QStringLiteral("Banka hesap numarası yok: 1 kişi, 1.600,00\n"
                             "\"Banka Dosya Aktar\" işareti yok: 1 kişi, 1.500,00\n"
                             "Ödenecek maaşı yok: 1 kişi, 0,00"));
}

TEST(BankList, UnitsWithPayInTheMonth) {
    BankDatabase fixture;
    // The codes of the units with a positive pay in the month; the window names them from the code
    // list.
    EXPECT_EQ(data::unitsWithPay(fixture.db(), "2024", 3), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(data::unitsWithPay(fixture.db(), "2024", 5).empty());
}

TEST(BankList, AccountSplitByBankFileKind) {
    struct Case {
        const char* bhn;
        char kind;
        const char* musno;
        const char* hesno;
        const char* ekno;
    };
    const Case cases[] = {
        {"TR120001000012345678901234", 'E', "34567890", "1234", ""},
        {"TR120001000012345678901234", '3', "34567890", "1234", ""},
        {"1234567-00012345", 'T', "1234567", "00012345", ""},
        {"1234567-00012345", '4', "1234567", "00012345", ""},
        {"1234567-00012345", '5', "1234567", "00012345", ""},
        {"1234567-00012345", 'X', "1234567", "00012345", ""},  // unknown kinds write the text file
        {"44556677-5001", '6', "", "44556677", "5001"},
        {"1234567", 'T', "1234567", "", ""},                   // no dash: all of it is the first part
        {"1-2-3", 'T', "1", "2-3", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bhn) + " " + c.kind);
        const AccountParts parts = splitAccount(QString::fromLatin1(c.bhn), QChar(c.kind));
        EXPECT_EQ(parts.MUSNO, QString::fromLatin1(c.musno));
        EXPECT_EQ(parts.HESNO, QString::fromLatin1(c.hesno));
        EXPECT_EQ(parts.EKNO, QString::fromLatin1(c.ekno));
    }
}

TEST(BankList, OutputPaths) {
    EXPECT_EQ(bankFilePath("/b", 1, std::nullopt, false, 'T', "12345", "001"), "/b/OCAK/MEM_12345001.TXT");
    EXPECT_EQ(bankFilePath("/b", 2, 7, true, 'T', "12345", "001"), "/b/ŞUBAT/BİRLEŞİK_7-12345001.TXT");
    EXPECT_EQ(bankFilePath("/b", 1, std::nullopt, false, 'E', "12345", "001"), "/b/OCAK/MEM_OCAK.XLS");
    EXPECT_EQ(bankFilePath("/b", 8, 3, false, '6', "12345", "001"), "/b/AĞUSTOS/MEM_3-AĞUSTOS.XLS");
    EXPECT_EQ(bankFilePath("/b", 1, std::nullopt, false, 'T', "12/45", "../x"), "/b/OCAK/MEM_12_45.._x.TXT");
    EXPECT_EQ(defaultDescription(3, "2024"), "MART 2024 MEMUR MAAŞLARI");
}

}  // namespace
}  // namespace bordro::exports
