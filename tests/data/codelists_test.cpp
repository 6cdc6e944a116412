// The code lists of a session: one order per list, what a look-up answers, and a reload that
// shows what a definitions window stored.
#include "data/codelists.h"
#include "data/session.h"
#include "data/sql.h"

#include "testsupport.h"

#include <gtest/gtest.h>

namespace bordro::data {
namespace {

using testing::ScratchDir;

// Each test gets a new database in its own scratch folder with BIRIM and SENDIKA emptied and
// refilled with four units and three unions; TearDown closes the database before the folder goes.
class CodeListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        database = testing::openNewDatabase(dir.path("PERSONEL.GDB"), "codelists");
        const QSqlDatabase db = database->db();
        // Emptying both tables first leaves the lists with only the rows inserted below, whatever
        // a new database starts with.
        execSql(db, "DELETE FROM BIRIM");
        execSql(db, "DELETE FROM SENDIKA");
        // Units of this program out of name order, one of the workers' program, one closed.
        execSql(db, "INSERT INTO BIRIM (BKOD, BIRIM, TUR, MTUR, AKTIF) VALUES (1, 'ZABITA', 'M', 'N', 'A')");
        // Unit 2 is the one with AKTIF 'P'; the first test expects it listed but with open()
        // false, while the 'A' units report open() true.
        execSql(db, "INSERT INTO BIRIM (BKOD, BIRIM, TUR, MTUR, AKTIF) VALUES (2, 'FEN İŞLERİ', 'M', 'N', 'P')");
        // Unit 3 has TUR 'I' instead of 'M', so the lists leave it out and unitName(3) answers an
        // empty string.
        execSql(db, "INSERT INTO BIRIM (BKOD, BIRIM, TUR, MTUR, AKTIF) VALUES (3, 'ARŞİV', 'I', 'N', 'A')");
        execSql(db, "INSERT INTO BIRIM (BKOD, BIRIM, TUR, MTUR, AKTIF) VALUES (4, 'BASIN', 'M', 'N', 'A')");
        // Unions 7 and 3 have TUR 'M' and union 5 has 'I', so only two are listed; by name BÜRO
        // would come first, but the test expects 3 (EĞİTİM) before 7, so unions are ordered by
        // code.
        execSql(db, "INSERT INTO SENDIKA (SENKOD, TUR, SENDIKA, ORN, HTUR) VALUES (7, 'M', 'BÜRO', 0.5, 'T')");
        execSql(db, "INSERT INTO SENDIKA (SENKOD, TUR, SENDIKA, ORN, HTUR) VALUES (3, 'M', 'EĞİTİM', 1, 'D')");
        execSql(db, "INSERT INTO SENDIKA (SENKOD, TUR, SENDIKA, ORN, HTUR) VALUES (5, 'I', 'İŞÇİ', 1, 'T')");
    }
    void TearDown() override { database->close(); }

    ScratchDir dir;
    std::unique_ptr<Database> database;
};

// Units come in name order, BASIN, FEN İŞLERİ, ZABITA, giving codes 4, 2, 1, while unions come in
// code order; the two lists do not share one rule.
TEST_F(CodeListsTest, ListsHoldThisProgramsRowsInOneOrderEach) {
    Session session(database->db());
    const CodeLists& lists = session.codeLists();

    std::vector<std::pair<int, QString>> units;
    for (const UnitCode& u : lists.units()) units.emplace_back(u.BKOD, u.BIRIM);
    const std::vector<std::pair<int, QString>> byName = {{4, "BASIN"}, {2, "FEN İŞLERİ"}, {1, "ZABITA"}};
    EXPECT_EQ(units, byName);
    EXPECT_FALSE(lists.unit(2)->open());
    EXPECT_TRUE(lists.unit(4)->open());
    EXPECT_EQ(lists.unitName(1), "ZABITA");
    EXPECT_EQ(lists.unitName(3), "");  // the workers' unit is not ours
    // A code that no listed unit has gives nullptr from unit() and an empty string from
    // unitName().
    EXPECT_EQ(lists.unit(99), nullptr);

    ASSERT_EQ(lists.unions().size(), 2u);
    EXPECT_EQ(lists.unions()[0].SENKOD, 3);
    EXPECT_EQ(lists.unions()[0].HTUR, "D");
    EXPECT_EQ(lists.unions()[1].SENDIKA, "BÜRO");
    EXPECT_DOUBLE_EQ(lists.unionOf(7)->ORN, 0.5);
}

// The session reads its lists once: a row stored after it was built stays unseen until
// reloadCodeLists, after which AFET sorts before BASIN and becomes the first unit.
TEST_F(CodeListsTest, ReloadShowsStoredRowsAndTheListsStayUntilThen) {
    Session session(database->db());
    EXPECT_EQ(session.codeLists().units().size(), 3u);
    execSql(database->db(), "INSERT INTO BIRIM (BKOD, BIRIM, TUR, MTUR, AKTIF) VALUES (9, 'AFET', 'M', 'N', 'A')");
    EXPECT_EQ(session.codeLists().units().size(), 3u);
    session.reloadCodeLists();
    ASSERT_EQ(session.codeLists().units().size(), 4u);
    EXPECT_EQ(session.codeLists().units().front().BIRIM, "AFET");
}

TEST_F(CodeListsTest, SmallListsOfTheDatabaseInKeyOrder) {
    Session session(database->db());
    const CodeLists& lists = session.codeLists();
    // Turns a choice list into code and text pairs so a whole list compares with one EXPECT_EQ.
    auto pairs = [](const CodeChoices& list) {
        std::vector<std::pair<QString, QString>> out;
        for (const CodeChoice& c : list) out.emplace_back(c.code, c.text);
        return out;
    };
    using Pairs = std::vector<std::pair<QString, QString>>;
    EXPECT_EQ(pairs(lists.maritalChoices()), (Pairs{{"1", "Evli"}, {"2", "Bekar"}, {"3", "Boşanmış"}}));
    EXPECT_EQ(pairs(lists.spouseChoices()), (Pairs{{"1", "Çalışıyor"}, {"2", "Çalışmıyor"}, {"3", "Emekli"}}));
    EXPECT_EQ(pairs(lists.sexChoices()), (Pairs{{"E", "ERKEK"}, {"K", "KADIN"}}));
    ASSERT_EQ(lists.educationChoices().size(), 7u);
    EXPECT_EQ(pairs(lists.educationChoices()).front(), (std::pair<QString, QString>{"1", "İlköğretim"}));
}

// For a code absent from its list, textOfCode answers the code itself, so "9" gives "9".
TEST(FixedCodeLists, TextsOfTheCardsCodes) {
    struct Case {
        const CodeChoices& list;
        QString code;
        QString text;
    };
    const std::vector<Case> cases = {
        {maritalStates(), "1", "Evli"},          {maritalStates(), "3", "Boşanmış"},
        {spouseStates(), "2", "Çalışmıyor"},     {insuranceKinds(), "5", "5510 S.K."},
        {personnelKinds(), "S", "Sözleşmeli"},   {cardStates(), "Ü", "Ücretsiz İzin"},
        {maritalStates(), "9", "9"},  // an unknown code shows as itself
    };
    for (const Case& c : cases) EXPECT_EQ(textOfCode(c.list, c.code), c.text) << c.code.toStdString();
}

}  // namespace
}  // namespace bordro::data
