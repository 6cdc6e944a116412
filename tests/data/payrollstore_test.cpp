// Computing and storing a month: the store step's checks and questions, the rows it writes, what
// a recompute replaces, the unit totals over the stored rows, the history earlier months
// contribute, and the all-or-nothing store when the database refuses one person's row.
#include "testsupport.h"

#include "data/audit.h"
#include "data/fbstatement.h"
#include "data/payrollinputs.h"
#include "data/payrollstore.h"
#include "data/sampledata.h"
#include "data/sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string_view>

#include <deque>

using namespace bordro;
using namespace bordro::data;
using namespace bordro::testing;

namespace {

// Answers the store's questions from a script and records what it was asked and told.
class ScriptedDialog : public StoreDialog {
public:
    // Answers are consumed from the front, one per call to ask, so a script of {true, false}
    // answers the first question Yes and the second No.
    explicit ScriptedDialog(std::deque<bool> answers = {}) : answers_(std::move(answers)) {}
    // The question is recorded before the answer is chosen, so asked lists every question even
    // after the script runs out. A script of {true} asked twice answers Yes, then No.
    bool ask(const QString& question) override {
        asked << question;
        if (answers_.empty()) return false;  // the default answer is No
        const bool answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    // Messages are only recorded. Unlike ask, tell takes nothing from the script.
    void tell(const QString& message) override { told << message; }
    // Left public so each test can compare the questions and messages, in the order they came,
    // with the lists it expects.
    QStringList asked, told;

private:
    std::deque<bool> answers_;
};

// --- The checks, as a table of facts, answers and verdicts. ---

struct CheckCase {
    // Shown through SCOPED_TRACE, so a failed expectation names its row of the table.
    const char* name;
    StoreFacts facts;
    // Fed to a ScriptedDialog; an empty list answers every question No.
    std::deque<bool> answers;
    StoreVerdict verdict;
    // The exact questions expected, in order; an empty list means the store must not ask anything.
    QStringList asked;
    QStringList told;
};

// The computer year is fixed at 2024, so any other year string makes the working year differ from
// it. An empty last month means nothing is stored yet this year, and an empty journal number means
// there is no journal entry to ask about.
StoreFacts facts(int month, std::optional<int> last, QString journal = {}, QString year = "2024", bool empty = false) {
    StoreFacts f;
    f.listEmpty = empty;
    f.workingYear = year;
    f.computerYear = 2024;
    f.month = month;
    f.lastStoredMonth = last;
    f.journalNumber = journal;
    return f;
}

TEST(StoreChecks, FollowTheirOrderAndAnswers) {
    const QString earlier = "DİKKAT! Belirtilen ay için yeniden bordro düzenleyemezsiniz..";
    const QString storedMay = "D İ K K A T MAYIS AYI MAASLARI YAPILMIŞTIR.\nESKİ BİLGİLER SİLİNECEKTİR";
    const QString journal = "DİKKAT.. 1234 Numaralı Yevmiye Kaydı Oluşturulmuştur, Devam Etmek İstiyormusunuz ";
    const QString reminder = "Lütfen 1234 Numaralı Yevmiye Kaydını Kontrol Ediniz ";
    // The order of the expected questions shows the order of the checks. With a journal number and
    // month 5 already stored, answering Yes twice asks the journal question first, then the
    // stored-month question, and ends with the reminder. Month 4 after a stored 5 is refused with
    // nothing asked, even though a journal number is set and a Yes is scripted.
    const CheckCase cases[] = {
        {"empty list stores nothing silently", facts(5, {}, {}, "2024", true), {}, StoreVerdict::NotStored, {}, {}},
        {"working year differs", facts(5, {}, {}, "2023"), {}, StoreVerdict::NotStored, {},
         {"DİKKAT! Çalışma Yılı Sistem Tarihinden Farklıdır.."}},
        {"earlier month refused", facts(4, 5), {}, StoreVerdict::NotStored, {}, {earlier}},
        {"earlier month refused before the journal question", facts(4, 5, "77"), {true}, StoreVerdict::NotStored,
         {}, {earlier}},
        {"first store of the year", facts(5, {}), {}, StoreVerdict::Store, {}, {}},
        {"a later month than the last stored", facts(6, 5), {}, StoreVerdict::Store, {}, {}},
        {"month already stored, answered No", facts(5, 5), {false}, StoreVerdict::NotStored,
         {storedMay}, {}},
        {"month already stored, answered Yes", facts(5, 5), {true}, StoreVerdict::Store, {storedMay}, {}},
        {"journal entry, answered No: the whole action ends", facts(5, 5, "1234"), {false}, StoreVerdict::Aborted,
         {journal}, {}},
        {"journal entry, Yes, then the stored question", facts(5, 5, "1234"), {true, true}, StoreVerdict::Store,
         {journal, storedMay}, {reminder}},
    };
    // Each case gets a fresh dialog, so answers left over from one case cannot reach the next.
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialog dialog(c.answers);
        EXPECT_EQ(decideStore(c.facts, dialog), c.verdict);
        EXPECT_EQ(dialog.asked, c.asked);
        EXPECT_EQ(dialog.told, c.told);
    }
    // Month 5 gives the same text the table expects for May, so the question carries the month's
    // name, not its number.
    EXPECT_EQ(alreadyStoredQuestion(5), QStringLiteral("D İ K K A T MAYIS AYI MAASLARI YAPILMIŞTIR.\nESKİ BİLGİLER SİLİNECEKTİR"));
}

// --- A sample institution in a real database file. ---

class MonthStore : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = openNewDatabase(scratch_.path("AY.GDB"), "month-store");
        fillSampleInstitution(db(), {"2024", 30, 7});
    }
    QSqlDatabase db() const { return db_->db(); }

    MonthRun compute(int month, int unit = 0) { return computeMonth(db(), {"2024", month}, {unit}); }

    // The default answers say Yes to both the journal question and the already-stored question, so
    // a repeated store replaces the month. Auditing is on and today falls in the run's own month.
    StoreOutcome store(const MonthRun& run, std::deque<bool> answers = {true, true}) {
        ScriptedDialog dialog(std::move(answers));
        StoreRequest request;
        request.today = QDate(2024, run.period.month, 15);
        request.auditOn = true;
        request.user = {"TEVRA", "Test"};
        return BORDROYAZ(db(), run, dialog, request);
    }

    // The stored MEMMAAS rows of a month as text, one line per row, in a stable order.
    QStringList storedRows(int month, const QString& where = {}) {
        // Only TUR='1' rows are read. The where text is appended as it is, so it must begin with "
        // AND". The ORDER BY keeps the list in the same order for before-and-after comparisons.
        QSqlQuery q = execSql(db(), "SELECT " + storedColumns().join(',') +
                                        " FROM MEMMAAS WHERE YIL='2024' AND AY=? AND TUR='1'" + where +
                                        " ORDER BY BKOD, PKOD, PKAYNO",
                              {month});
        QStringList rows;
        const int columns = q.record().count();
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < columns; ++i) values << q.value(i).toString();
            // One text per row, columns joined with '|' in the order of storedColumns.
            rows << values.join('|');
        }
        return rows;
    }

    int count(const QString& sql, const QVariantList& binds = {}) { return scalar(db(), sql, binds).toInt(); }

    // Members are destroyed in reverse order, so db_ is destroyed before scratch_.
    ScratchDir scratch_;
    std::unique_ptr<Database> db_;
};

TEST_F(MonthStore, StoredRowsReadBackEqualToWhatWasComputed) {
    const MonthRun run = compute(3);
    // 31 lines for 30 persons: a person with cards in two units gives one line per card.
    ASSERT_EQ(run.lines.size(), 31u);  // 30 persons, one of them with cards in two units
    EXPECT_EQ(store(run).verdict, StoreVerdict::Store);

    // Each computed line must find exactly one MEMMAAS row and one MEMARSIV row, keyed by person
    // and unit.
    for (const RunLine& line : run.lines) {
        SCOPED_TRACE(line.input.ADSOY.toStdString());
        QSqlQuery row = execSql(db(), "SELECT " + storedColumns().join(',') +
                                          " FROM MEMMAAS WHERE YIL='2024' AND AY=3 AND TUR='1' AND PKAYNO=? AND BKOD=?",
                                {line.input.card.PKAYNO, line.input.card.BKOD});
        ASSERT_TRUE(row.next());
        // storedValues is in the same order as storedColumns, so index i of the expected values
        // matches column i of the query.
        const QVariantList expected = storedValues(run, line);
        for (int i = 0; i < expected.size(); ++i) {
            const QVariant stored = row.value(i);
            // Doubles are compared within a few ULPs. Every other value is compared as trimmed
            // text.
            if (expected[i].typeId() == QMetaType::Double)
                EXPECT_DOUBLE_EQ(stored.toDouble(), expected[i].toDouble()) << storedColumns()[i].toStdString();
            else
                EXPECT_EQ(stored.toString().trimmed(), expected[i].toString()) << storedColumns()[i].toStdString();
        }
        EXPECT_FALSE(row.next()) << "one row per person and unit";
        EXPECT_EQ(count("SELECT COUNT(*) FROM MEMARSIV WHERE YIL='2024' AND AY=3 AND TUR='1' AND PKAYNO=? AND BKOD=?",
                        {line.input.card.PKAYNO, line.input.card.BKOD}),
                  1);
    }
    // The archive row repeats the card.
    const RunLine& first = run.lines.front();
    // Column 0 is GOS and column 3 is PKOD, as listed in the SELECT.
    QSqlQuery archive = execSql(db(), "SELECT GOS, KIDEM, GSSTUR, PKOD FROM MEMARSIV WHERE AY=3 AND PKAYNO=? AND BKOD=?",
                                {first.input.card.PKAYNO, first.input.card.BKOD});
    ASSERT_TRUE(archive.next());
    EXPECT_EQ(archive.value(0).toInt(), first.input.card.GOS);
    EXPECT_EQ(archive.value(3).toInt(), first.input.PKOD);
    // A partial month keeps the card's other compensation in DIGTAZ.
    for (const RunLine& line : run.lines) {
        // Only cards that cover part of the month (KGUN > 0) and carry a DIGTAZ are checked.
        if (line.input.card.KGUN > 0 && !line.input.card.DIGTAZ.isZero()) {
            EXPECT_DOUBLE_EQ(scalar(db(), "SELECT DIGTAZ FROM MEMMAAS WHERE AY=3 AND PKAYNO=? AND BKOD=?",
                                    {line.input.card.PKAYNO, line.input.card.BKOD}).toDouble(),
                             line.input.card.DIGTAZ.toDouble());
        }
    }
}

TEST_F(MonthStore, APersonWithCardsInTwoUnitsGetsOneRowPerUnit) {
    store(compute(3));
    // Person 2 has cards in units 2 and 3, with the registry numbers 2 and 1002.
    QSqlQuery q = execSql(db(), "SELECT BKOD, PKOD FROM MEMMAAS WHERE AY=3 AND PKAYNO=2 ORDER BY BKOD");
    QStringList rows;
    while (q.next()) rows << q.value(0).toString() + "/" + q.value(1).toString();
    EXPECT_EQ(rows, (QStringList{"2/2", "3/1002"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEMARSIV WHERE AY=3 AND PKAYNO=2"), 2);
}

TEST_F(MonthStore, RecomputeReplacesTheUnitsRowsAndKeepsOtherUnits) {
    store(compute(3));
    const QStringList unit2Before = storedRows(3, " AND BKOD=2");
    const QStringList unit1Before = storedRows(3, " AND BKOD=1");
    // Every card changes, so every recomputed row differs from the stored one, and unchanged rows
    // show a unit that was not rewritten.
    execSql(db(), "UPDATE MEMBORBIL SET MESAI=MESAI+100");  // every card changes

    // One unit: asks the "already stored" question; its rows change, the others stay.
    ScriptedDialog dialog({true});
    StoreRequest request;
    request.today = QDate(2024, 3, 15);
    // Unit 1 only: its rows are replaced and the rows of the other units stay as they were.
    BORDROYAZ(db(), compute(3, 1), dialog, request);
    EXPECT_EQ(dialog.asked, QStringList{"D İ K K A T MART AYI MAASLARI YAPILMIŞTIR.\nESKİ BİLGİLER SİLİNECEKTİR"});
    EXPECT_NE(storedRows(3, " AND BKOD=1"), unit1Before);
    // The rows change but their number does not, so the old rows of unit 1 were removed rather
    // than added to.
    EXPECT_EQ(storedRows(3, " AND BKOD=1").size(), unit1Before.size());
    EXPECT_EQ(storedRows(3, " AND BKOD=2"), unit2Before);

    // "Tümü" replaces every unit.
    store(compute(3));
    EXPECT_NE(storedRows(3, " AND BKOD=2"), unit2Before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEMMAAS WHERE AY=3 AND TUR='1'"), 31);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEMARSIV WHERE AY=3 AND TUR='1'"), 31);

    // Answering No leaves the month as it was.
    const QStringList stored = storedRows(3);
    // The cards change again, so a month left unchanged after the No answer shows that nothing was
    // written.
    execSql(db(), "UPDATE MEMBORBIL SET MESAI=MESAI+100");
    EXPECT_EQ(store(compute(3), {false}).verdict, StoreVerdict::NotStored);
    EXPECT_EQ(storedRows(3), stored);
}

TEST_F(MonthStore, UnitTotalsAreTheSumsOfTheStoredRows) {
    const MonthRun run = compute(4);
    const StoreOutcome outcome = store(run);
    // The expected totals are summed from the computed results, not read back from the database.
    Currency net, gross, artis;
    for (const RunLine& line : run.lines) {
        net += line.result.MAAS;
        gross += line.result.GELTOP;
        artis += line.result.ARTIS1;
    }
    EXPECT_EQ(outcome.totals.value("MAAS"), net);
    EXPECT_EQ(outcome.totals.value("GELTOP"), gross);
    // The stored ARTIS2 total is expected to be twice the sum of the computed ARTIS1.
    EXPECT_EQ(outcome.totals.value("ARTIS2"), artis + artis);
    // These columns are checked against the sums of the rows read back, converted through
    // Currency::fromDouble.
    for (const QString& column : {QStringLiteral("KESTOP"), QStringLiteral("GELVER"), QStringLiteral("ICRA"),
                                  QStringLiteral("SEN1"), QStringLiteral("KAZ1"), QStringLiteral("DIGTAZ")}) {
        Currency fromRows;
        QSqlQuery q = execSql(db(), "SELECT " + column + " FROM MEMMAAS WHERE YIL='2024' AND AY=4 AND TUR='1'");
        while (q.next()) fromRows += Currency::fromDouble(q.value(0).toDouble());
        EXPECT_EQ(outcome.totals.value(column), fromRows) << column.toStdString();
    }
    // One unit's totals cover its rows only.
    const UnitTotals unit1 = ALTTOPLAM(db(), {"2024", 4}, {1});
    Currency unit1Net;
    for (const RunLine& line : run.lines)
        if (line.input.card.BKOD == 1) unit1Net += line.result.MAAS;
    EXPECT_EQ(unit1.value("MAAS"), unit1Net);
}

TEST_F(MonthStore, EarlierMonthsContributeTheirTaxBasesButNotTheReplacedRow) {
    const MonthRun january = compute(1);
    store(january);
    const MonthRun february = compute(2);
    store(february);

    // Both loads run inside one read transaction.
    Transaction read(db());
    const ScopeHistory history = ScopeHistory::load(db(), {"2024", 2}, {0});
    for (std::size_t i = 0; i < january.lines.size(); ++i) {
        const payroll::PayrollCard& card = january.lines[i].input.card;
        // February's own stored row is the one a February run replaces: it does not count.
        Currency januaryBases;
        for (const RunLine& line : january.lines)
            if (line.input.card.PKAYNO == card.PKAYNO) januaryBases += line.result.GVMAT;
        Currency otherFebruaryRows;
        for (const RunLine& line : february.lines)
            if (line.input.card.PKAYNO == card.PKAYNO && line.input.card.BKOD != card.BKOD)
                otherFebruaryRows += line.result.GVMAT;
        EXPECT_EQ(history.of(card.PKAYNO, card.BKOD).VERMAT, januaryBases + otherFebruaryRows) << card.PKAYNO;
    }
}

TEST_F(MonthStore, GarnishmentsAlreadyDeductedCountFromTheRecordsStart) {
    // Person 3 has a running garnishment from January 1st; what January deducted counts in
    // February. A deduction stored before the record's start does not.
    execSql(db(), "UPDATE PTANIM SET MKESDUR='O'");
    const MonthRun january = compute(1);
    store(january);
    Currency deducted;
    for (const RunLine& line : january.lines)
        if (line.input.card.PKAYNO == 3) deducted += line.result.ICRA;
    // Guards the test: if January deducted nothing, the comparison below would prove nothing.
    ASSERT_FALSE(deducted.isZero());
    // A December 2023 row with ICRA 999 for person 3 in unit 3. It lies before the record's start,
    // so ICRA_ODENEN must still equal January's deduction alone.
    execSql(db(), "INSERT INTO MEMMAAS (PKAYNO, BKOD, PKOD, YIL, AY, TUR, ICRA) VALUES (3, 3, 3, '2023', 12, '1', 999)");
    Transaction read(db());
    const ScopeHistory history = ScopeHistory::load(db(), {"2024", 2}, {0});
    EXPECT_EQ(history.of(3, 3).ICRA_ODENEN, deducted);
    EXPECT_EQ(history.of(3, 3).ICRA_KAYITLARI.size(), 1u);
}

// The calculator reads one person's card and history: the same card and history as the unit's
// read gives that person, and nothing of anybody else.
TEST_F(MonthStore, OnePersonsScopeReadsWhatTheUnitsScopeReadsForThatPerson) {
    execSql(db(), "UPDATE PTANIM SET MKESDUR='O'");
    store(compute(1));
    store(compute(2));
    const RunPeriod february{"2024", 2};
    // The unit-wide cards and history are loaded once, inside their own read transaction, and
    // serve as the reference for each person.
    std::vector<RunCard> unitCards;
    ScopeHistory unitHistory;
    {
        Transaction read(db());
        unitCards = loadScopeCards(db(), {3});
        unitHistory = ScopeHistory::load(db(), february, {3});
    }
    // Person 2 has cards in units 2 and 3; person 3 has a garnishment.
    for (const int person : {2, 3}) {  // 2 has cards in units 2 and 3; 3 has a garnishment
        SCOPED_TRACE(person);
        // The scope {3, person} means unit 3 and that one person.
        const ScopeInputs one = loadScopeInputs(db(), february, {3, person});
        ASSERT_EQ(one.cards.size(), 1u);
        const RunCard& card = one.cards.front();
        const auto same = std::find_if(unitCards.begin(), unitCards.end(),
                                       [person](const RunCard& c) { return c.card.PKAYNO == person; });
        ASSERT_NE(same, unitCards.end());
        EXPECT_EQ(card.card.BKOD, 3);
        EXPECT_EQ(card.PKOD, same->PKOD);
        EXPECT_EQ(card.ADSOY, same->ADSOY);
        EXPECT_EQ(card.card.GOS, same->card.GOS);
        EXPECT_EQ(card.archive, same->archive);
        const payroll::PayrollHistory mine = one.history.of(person, 3), unit = unitHistory.of(person, 3);
        EXPECT_EQ(mine.VERMAT, unit.VERMAT);
        EXPECT_EQ(mine.VERMAT1, unit.VERMAT1);
        EXPECT_EQ(mine.ICRA_ODENEN, unit.ICRA_ODENEN);
        EXPECT_EQ(mine.HIZBOR_ODENEN, unit.HIZBOR_ODENEN);
        EXPECT_EQ(mine.ICRA_KAYITLARI.size(), unit.ICRA_KAYITLARI.size());
        EXPECT_EQ(mine.HIZBOR_KAYITLARI.size(), unit.HIZBOR_KAYITLARI.size());
        // Nobody else's history was read.
        for (const RunCard& other : unitCards)
            if (other.card.PKAYNO != person) EXPECT_TRUE(one.history.of(other.card.PKAYNO, 3).VERMAT.isZero());
    }
    // Person 3 has no card in unit 1, so that scope loads no cards.
    EXPECT_TRUE(loadScopeInputs(db(), february, {1, 3}).cards.empty());  // person 3 has no card in unit 1
}

TEST_F(MonthStore, AFailingPersonStoresNothingAndIsNamed) {
    store(compute(5));
    const QStringList before = storedRows(5);
    const int auditRows = count("SELECT COUNT(*) FROM IZLEM");
    // The trigger refuses every MEMMAAS insert for person 17, whatever the unit.
    execSql(db(), "CREATE EXCEPTION KAYIT_RED 'Kayıt reddedildi'");
    execSql(db(), "CREATE TRIGGER MEMMAAS_RED FOR MEMMAAS BEFORE INSERT AS BEGIN "
                  "IF (NEW.PKAYNO = 17) THEN EXCEPTION KAYIT_RED; END");
    // The cards change, so a partly written month would differ from before.
    execSql(db(), "UPDATE MEMBORBIL SET MESAI=MESAI+100");

    const MonthRun run = compute(5);
    QString personName;
    for (const RunLine& line : run.lines)
        if (line.input.card.PKAYNO == 17) personName = line.input.ADSOY;
    try {
        store(run);
        // Reaching this line fails the test, because the store must throw.
        FAIL() << "the store succeeded";
    } catch (const StorePersonError& e) {
        EXPECT_EQ(e.PKAYNO, 17);
        EXPECT_TRUE(e.message().contains(personName)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("kaydedilmedi"));
        // The detail must carry either the exception's name or its message.
        EXPECT_TRUE(e.detail().contains("KAYIT_RED") || e.detail().contains("Kayıt reddedildi")) << e.detail().toStdString();
    }
    // The stored rows, the archive count and the audit count all match the state before the
    // attempt, so nothing of the failed store remains, its audit row included.
    EXPECT_EQ(storedRows(5), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEMARSIV WHERE AY=5"), 31);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IZLEM"), auditRows);
}

TEST_F(MonthStore, ARefusedRowAnywhereInTheMonthStoresNothingAndNamesItsPerson) {
    // The rows go in one statement per row (embedded) or in blocks of eight persons (server);
    // whether the refused person is early in the month, in a later block, in the last short
    // block, or refused by the archive table, the store names that person and leaves the stored
    // month as it was.
    store(compute(5));
    const QStringList before = storedRows(5);
    const int archiveBefore = count("SELECT COUNT(*) FROM MEMARSIV WHERE AY=5 AND TUR='1'");
    execSql(db(), "CREATE EXCEPTION KAYIT_RED 'Kayıt reddedildi'");
    execSql(db(), "UPDATE MEMBORBIL SET MESAI=MESAI+100");
    const MonthRun run = compute(5);
    ASSERT_EQ(run.lines.size(), 31u);

    // line indexes run.lines; table names the table whose trigger refuses that line's row.
    struct Case {
        const char* name;
        std::size_t line;
        const char* table;
    };
    const Case cases[] = {
        {"second person, stored row", 1, "MEMMAAS"},
        {"a person of a later block, stored row", 13, "MEMMAAS"},
        {"the last person, stored row", 30, "MEMMAAS"},
        {"a person in the middle, archive row", 20, "MEMARSIV"},
    };
    // With batch 1 the run goes through the whole store. With 100 it goes through writeMonthRows
    // directly in a bulk transaction, with up to 100 persons per statement.
    for (const int batch : {1, 100}) {  // 100: as many as fit one statement
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", persons per statement " + std::to_string(batch));
            const RunLine& refused = run.lines[c.line];
            // CREATE OR ALTER replaces the trigger from the previous case. It refuses only the one
            // row with that person and unit in the named table.
            execSql(db(), QStringLiteral("CREATE OR ALTER TRIGGER KAYIT_RED_TR FOR %1 BEFORE INSERT AS BEGIN "
                                         "IF (NEW.PKAYNO = %2 AND NEW.BKOD = %3) THEN EXCEPTION KAYIT_RED; END")
                              .arg(QLatin1String(c.table))
                              .arg(refused.input.card.PKAYNO)
                              .arg(refused.input.card.BKOD));
            try {
                if (batch == 1) {
                    store(run);
                } else {
                    FbTransaction transaction(db(), FbTransaction::Mode::Bulk);
                    writeMonthRows(transaction, run, batch);
                    transaction.commit();
                }
                // ADD_FAILURE, unlike FAIL, does not return, so the checks and the DROP TRIGGER
                // below still run.
                ADD_FAILURE() << "the store succeeded";
            } catch (const StorePersonError& e) {
                EXPECT_EQ(e.PKAYNO, refused.input.card.PKAYNO);
                EXPECT_EQ(e.BKOD, refused.input.card.BKOD);
                EXPECT_TRUE(e.message().contains(refused.input.ADSOY.trimmed())) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QStringLiteral("Sicil No %1").arg(refused.input.PKOD)))
                    << e.message().toStdString();
                EXPECT_TRUE(e.detail().contains("Kayıt reddedildi")) << e.detail().toStdString();
            }
            EXPECT_EQ(storedRows(5), before);
            EXPECT_EQ(count("SELECT COUNT(*) FROM MEMARSIV WHERE AY=5 AND TUR='1'"), archiveBefore);
            // Dropped so that the next case, and the final store, meet no refusal.
            execSql(db(), "DROP TRIGGER KAYIT_RED_TR");
        }
    }
    // Without the refusal the same run stores.
    EXPECT_EQ(store(run).verdict, StoreVerdict::Store);
    EXPECT_NE(storedRows(5), before);
}

TEST_F(MonthStore, AValueThatDoesNotFitItsColumnNamesThePersonAndTheColumn) {
    // A text longer than its column is refused by the database, a number outside SMALLINT before
    // it is sent; either way the message names the person and the column, whether the rows went
    // one statement per row or in blocks of persons, and the stored month stays as it was.
    store(compute(5));
    const QStringList before = storedRows(5);
    const int archiveBefore = count("SELECT COUNT(*) FROM MEMARSIV WHERE AY=5 AND TUR='1'");
    execSql(db(), "UPDATE MEMBORBIL SET MESAI=MESAI+100");
    const MonthRun run = compute(5);
    ASSERT_EQ(run.lines.size(), 31u);
    // Finds a column's position in kArchiveCardColumns, the order in which the archive values are
    // kept. A name that is not there gives the array's size.
    const auto archiveIndex = [](const char* column) {
        const auto it = std::find_if(kArchiveCardColumns.begin(), kArchiveCardColumns.end(),
                                     [&](const char* c) { return std::string_view(c) == column; });
        return static_cast<std::size_t>(it - kArchiveCardColumns.begin());
    };

    struct Case {
        const char* name;
        std::size_t line;  // the person named
        const char* column;
        // Each case spoils its own copy of the run, so the next case starts from the unspoilt one.
        std::function<void(MonthRun&)> spoil;
    };
    // SENDIKA gets 31 letters, KIDEM gets 40000 (above SMALLINT's 32767), and the third earnings
    // name gets 16 letters. Because that name goes into every row, the first line, index 0, is the
    // person expected in the message.
    const Case cases[] = {
        {"a union name of 31 letters", 20, "SENDIKA",
         [&](MonthRun& r) { r.lines[20].input.archive[archiveIndex("SENDIKA")] = QString(31, QChar(u'Ş')); }},
        {"a seniority beyond SMALLINT", 13, "KIDEM",
         [&](MonthRun& r) { r.lines[13].input.archive[archiveIndex("KIDEM")] = 40000; }},
        {"an earnings name of 16 letters, in every row", 0, "KAZA3",
         [](MonthRun& r) { r.earningsNames[2] = QStringLiteral("ÇOK UZUN KAZANÇA"); }},
    };
    for (const int batch : {1, 100}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", persons per statement " + std::to_string(batch));
            // Copied, so each case spoils only its own run and the unspoilt run stays for the next
            // one.
            MonthRun spoilt = run;
            c.spoil(spoilt);
            const RunLine& refused = spoilt.lines[c.line];
            try {
                if (batch == 1) {
                    store(spoilt);
                } else {
                    FbTransaction transaction(db(), FbTransaction::Mode::Bulk);
                    writeMonthRows(transaction, spoilt, batch);
                    transaction.commit();
                }
                ADD_FAILURE() << "the store succeeded";
            } catch (const StorePersonError& e) {
                EXPECT_EQ(e.PKAYNO, refused.input.card.PKAYNO);
                EXPECT_TRUE(e.message().contains(refused.input.ADSOY.trimmed())) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QStringLiteral("%1 sütununa").arg(QLatin1String(c.column))))
                    << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QStringLiteral("sütuna sığmıyor"))) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QStringLiteral("Ayın bordrosu kaydedilmedi"))) << e.message().toStdString();
            }
            EXPECT_EQ(storedRows(5), before);
            EXPECT_EQ(count("SELECT COUNT(*) FROM MEMARSIV WHERE AY=5 AND TUR='1'"), archiveBefore);
        }
    }
}

// Every column of the month's MEMMAAS and MEMARSIV rows, NULLs marked and doubles with all their
// digits, in a stable order.
QStringList wholeMonth(const QSqlDatabase& db, int month) {
    QStringList rows;
    for (const char* table : {"MEMMAAS", "MEMARSIV"}) {
        QSqlQuery q = execSql(db,
                              QStringLiteral("SELECT * FROM %1 WHERE YIL='2024' AND AY=? ORDER BY BKOD, PKAYNO")
                                  .arg(QLatin1String(table)),
                              {month});
        while (q.next()) {
            // Each row text starts with its table's name, so rows from the two tables cannot be
            // mistaken for each other.
            QStringList values{QLatin1String(table)};
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant v = q.value(i);
                values << q.record().fieldName(i) + '=' +
                              (v.isNull() ? QStringLiteral("<NULL>")
                               : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17)
                                                                 : v.toString());
            }
            rows << values.join('|');
        }
    }
    return rows;
}

TEST_F(MonthStore, TheStoredMonthIsBitForBitWhatTheSqlLayerWouldHaveStored) {
    // The store writes its parameters itself; the same rows inserted through QSqlQuery with the
    // values of storedValues/archiveValues must give the same columns to the last bit and NULL,
    // whether the rows went one statement per row or in blocks of persons.
    execSql(db(), "UPDATE MEMBORBIL SET KGUN=17, TERTAR='2023-05-01' WHERE PKAYNO IN (3, 4)");
    const MonthRun run = compute(8);
    // Builds an INSERT with one placeholder per column, in the order of the column list.
    const auto insert = [&](const char* table, const QStringList& columns) {
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(QLatin1String(table), columns.join(','), QStringList(columns.size(), "?").join(','));
    };
    {
        Transaction bySqlLayer(db());
        for (const RunLine& line : run.lines) {
            execSql(db(), insert("MEMMAAS", storedColumns()), storedValues(run, line));
            execSql(db(), insert("MEMARSIV", archiveColumns()), archiveValues(run, line));
        }
        bySqlLayer.commit();
    }
    const QStringList expected = wholeMonth(db(), 8);
    // 31 MEMMAAS rows plus 31 MEMARSIV rows.
    ASSERT_EQ(expected.size(), 62);
    EXPECT_TRUE(expected.filter("TERTAR=2023-05-01").size() >= 2);

    // The default Yes answers let the store replace the rows written through the SQL layer.
    store(run);
    EXPECT_EQ(wholeMonth(db(), 8), expected);
    // Each batch size writes month 8 again over rows already stored. The result must equal
    // expected with no extra rows: 3 makes short blocks, 8 is the server block size, and 100 fits
    // all 31 persons in one statement.
    for (const int batch : {3, 8, 100}) {  // 100: as many as fit one statement
        FbTransaction transaction(db(), FbTransaction::Mode::Bulk);
        writeMonthRows(transaction, run, batch);
        transaction.commit();
        EXPECT_EQ(wholeMonth(db(), 8), expected) << batch << " persons per statement";
    }
}

TEST_F(MonthStore, TheStoreWritesOneAuditRowAndSinglePersonScopeWritesNoRows) {
    store(compute(6));
    // Exactly one audit row is expected for the store. It names the year, the month and the unit
    // "Tümü", with TUR 'D'.
    QSqlQuery q = execSql(db(), "SELECT ACIK, BOLUM, TUR FROM IZLEM WHERE BOLUM='MEM-MAAŞ'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "YIL:2024 AY:6 Birim Kodu:Tümü");
    EXPECT_EQ(q.value(2).toString(), "D");
    EXPECT_FALSE(q.next());

    // No answers are scripted, so any question would be answered No.
    ScriptedDialog dialog;
    StoreRequest request;
    request.today = QDate(2024, 7, 15);
    // With singlePerson the verdict is still Store, but no person is stored and no rows are
    // written.
    request.singlePerson = true;
    const StoreOutcome outcome = BORDROYAZ(db(), compute(7), dialog, request);
    EXPECT_EQ(outcome.verdict, StoreVerdict::Store);
    EXPECT_EQ(outcome.storedPersons, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEMMAAS WHERE AY=7"), 0);
}

}  // namespace
