// The cash definitions on real database files: storing a unit's header and lines and reading them
// back, a refused store changing nothing, the ready-made sets, and the two copies from the
// previous year with their budget lines re-pointed through a small accounting database.
#include "data/accounting.h"
#include "data/cashdefinitions.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/schema.h"
#include "data/sql.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <tuple>

using namespace bordro;
using namespace bordro::data;

// gtest finds this through argument-dependent lookup, because QString lives in the global
// namespace. A failing comparison then shows the text in quotes rather than as raw bytes.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// One line as the tests write it.
CashLine line(const char* hkod, const char* tur, const char* dur, const char* acik, const char* hesap,
              int bkayno = 0, const char* hesapdur = "") {
    // HARNO, BKOD, NAKTUR and YIL are left at their defaults. The first test shows the store
    // filling them in from the header and the year.
    CashLine l;
    l.HKOD = QString::fromUtf8(hkod);
    l.TUR = QString::fromUtf8(tur);
    l.DUR = QString::fromUtf8(dur);
    l.ACIK = QString::fromUtf8(acik);
    l.HESAP = QString::fromUtf8(hesap);
    l.BKAYNO = bkayno;
    l.HESAPDUR = QString::fromUtf8(hesapdur);
    return l;
}

class CashDefinitions : public ::testing::Test {
protected:
    // Each test gets a fresh database file in its own temporary directory, so no test sees
    // another's rows. Qt connection names are process-wide, so the names used here are kept apart
    // from those of the other fixtures.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        const QString file = dir_.filePath("PERSONEL.GDB");
        createNewDatabase(file, {}, {QDate(2024, 3, 20), QStringLiteral("sifre")});
        main_ = std::make_unique<Database>(QStringLiteral("cashdefs-main"));
        main_->open(file, {});
    }
    void TearDown() override {
        // The link is released before the accounting connection is closed. accounting_ stays null
        // in tests that never call linkAccounting, hence the check.
        link_.reset();
        if (accounting_)
            accounting_->close();
        main_->close();
    }
    QSqlDatabase db() const { return main_->db(); }

    // A line written straight into the table (rows of other years, units and kinds).
    void insertRow(int harno, int bkod, const char* naktur, const char* year, const char* hkod, int bkayno) {
        // HARNO is given explicitly here and bypasses the generator. This is why the copy test
        // sets the generator back to 0 and then checks that copied lines still get unused numbers.
        // Every row gets the same fixed TUR, DUR, ACIK, HESAP and HESAPDUR.
        execSql(db(),
                "INSERT INTO MEMNAKTAN (HARNO,BKOD,NAKTUR,YIL,HKOD,BKAYNO,TUR,DUR,ACIK,HESAP,HESAPDUR) "
                "VALUES (?,?,?,?,?,?,'A','K','Açıklama','ICRA','T')",
                {harno, bkod, QString::fromUtf8(naktur), QString::fromUtf8(year), QString::fromUtf8(hkod), bkayno});
    }
    // (BKOD, NAKTUR, YIL, HKOD, BKAYNO) of every line, in HARNO order.
    std::vector<std::tuple<int, QString, QString, QString, int>> allLines() const {
        std::vector<std::tuple<int, QString, QString, QString, int>> rows;
        // Rows come back sorted by year, unit, kind and then HARNO. The expected vector in the
        // yearly copy test is written in this same order.
        QSqlQuery q = execSql(db(), "SELECT BKOD,NAKTUR,YIL,HKOD,BKAYNO FROM MEMNAKTAN ORDER BY YIL,BKOD,NAKTUR,HARNO");
        while (q.next())
            rows.emplace_back(q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                              q.value(4).toInt());
        return rows;
    }
    std::vector<int> harnos() const {
        std::vector<int> numbers;
        // The order is unspecified. Callers only check that the numbers are unique and compare
        // against their maximum.
        QSqlQuery q = execSql(db(), "SELECT HARNO FROM MEMNAKTAN");
        while (q.next())
            numbers.push_back(q.value(0).toInt());
        return numbers;
    }

    // An accounting database whose budget lines of 2023 are 11 (a counterpart in 2024: 21), 12
    // (the same codes exist in 2024 under another institutional code only: no counterpart) and
    // 13 (a counterpart: 23); the link is connected to it.
    void linkAccounting() {
        const QString file = dir_.filePath("DFTX2024.GDB");
        createAccountingDatabase(file, {});
        accounting_ = std::make_unique<Database>(QStringLiteral("cashdefs-accounting"));
        accounting_->open(file, {});
        const QSqlDatabase a = accounting_->db();
        execSql(a, "DELETE FROM TANIM");
        execSql(a, "INSERT INTO TANIM (K1,K2,K3,K4,FISOH) VALUES ('46','01','31','01','H')");
        const char* insert = "INSERT INTO GIDBUT (KAYNO,KKOD,FKOD,FTIP,EKOD,ODENEK,YIL) VALUES (?,?,?,?,?,0,?)";
        execSql(a, insert, {11, "46.01.31.01", "01.3.2.00", "1", "01.1.1.01", "2023"});
        execSql(a, insert, {12, "46.01.31.01", "01.3.2.00", "1", "01.1.2.01", "2023"});
        execSql(a, insert, {13, "46.01.31.02", "09.8.1.00", "1", "02.1.1.01", "2023"});
        execSql(a, insert, {21, "46.01.31.01", "01.3.2.00", "1", "01.1.1.01", "2024"});
        execSql(a, insert, {22, "46.01.31.09", "01.3.2.00", "1", "01.1.2.01", "2024"});
        execSql(a, insert, {23, "46.01.31.02", "09.8.1.00", "1", "02.1.1.01", "2024"});
        // The setup connection is closed before the link is made, so the link opens the file on a
        // connection of its own.
        accounting_->close();
        link_ = std::make_unique<AccountingLink>(QStringLiteral("cashdefs-link"));
        link_->setTarget({file, {}, u'1'});
        // The assertion below expects MUHIBASEAC to leave the link connected.
        link_->MUHIBASEAC();
        ASSERT_TRUE(link_->isConnected());
    }

    QTemporaryDir dir_;
    std::unique_ptr<Database> main_, accounting_;
    std::unique_ptr<AccountingLink> link_;
};

TEST_F(CashDefinitions, StoresHeaderAndLinesAndReadsThemBack)
{
    // If no header is stored, the read still returns one with the requested unit and kind filled
    // in and stored set to false. That is why it can be edited and stored straight away.
    CashHeader none = readCashHeader(db(), 1, "1");
    EXPECT_FALSE(none.stored);
    EXPECT_EQ(none.BKOD, 1);
    EXPECT_EQ(none.NAKTUR, "1");

    // A line of another kind and one of another year stay untouched throughout.
    insertRow(900, 1, "2", "2024", "103.01", 0);
    insertRow(901, 1, "1", "2023", "103.01", 0);

    CashHeader h = none;
    h.KURAD = QStringLiteral("FEN İŞLERİ NAKİT");
    h.SAYAD = QStringLiteral("AYLIK MEMUR MAAŞLARI");
    h.CKOD = 7;
    h.BKOD5 = QStringLiteral("03");
    h.EKLER = QStringLiteral("Bordro, icmal");
    // The store hands back the lines as written, with HARNO assigned and the header's keys and the
    // year filled in. The numbers rise in the order the lines were given.
    const std::vector<CashLine> first = storeCashDefinitions(
        db(), h,
        {line("630.01.01.01.01", "B", "T", "Temel Maaşlar", "AYTUT+EKGOST", 21),
         line("333.03.01", "A", "K", "Normal İcra Kesintisi", "ICRA", 0, "A"),
         line("103.01", "A", "C", "Verilen Çekler Hesabı", "MAAS", 0, "T")},
        "2024");
    ASSERT_EQ(first.size(), 3u);
    for (const CashLine& l : first) {
        EXPECT_GT(l.HARNO, 0);
        EXPECT_EQ(l.BKOD, 1);
        EXPECT_EQ(l.NAKTUR, "1");
        EXPECT_EQ(l.YIL, "2024");
    }
    EXPECT_LT(first[0].HARNO, first[1].HARNO);
    EXPECT_LT(first[1].HARNO, first[2].HARNO);
    EXPECT_EQ(readCashLines(db(), 1, "1", "2024"), first);

    const CashHeader read = readCashHeader(db(), 1, "1");
    EXPECT_TRUE(read.stored);
    EXPECT_EQ(read.KURAD, "FEN İŞLERİ NAKİT");
    EXPECT_EQ(read.SAYAD, "AYLIK MEMUR MAAŞLARI");
    EXPECT_EQ(read.CKOD, 7);
    EXPECT_EQ(read.BKOD5, "03");
    EXPECT_EQ(read.EKLER, "Bordro, icmal");

    // Second store: a column no window edits is kept, the payee emptied, the first line changed,
    // the second removed, a new one added.
    execSql(db(), "UPDATE MEMNAKBIL SET SAYKOD='12345', VERDA='MERKEZ' WHERE BKOD=1 AND NAKTUR='1'");
    h = read;
    // An emptied optional CKOD is stored as NULL and read back with no value.
    h.CKOD.reset();
    h.SAYAD = QStringLiteral("MART MAAŞLARI");
    // first[0] and first[2] keep their HARNO and are updated in place. first[1] is left out and so
    // is deleted. The new line has HARNO 0, so it gets a fresh number above every existing one.
    std::vector<CashLine> edited = {first[0], first[2], line("360.03.01", "A", "K", "Damga Vergisi", "DAMVER")};
    edited[0].HESAP = QStringLiteral("AYTUT+EKGOST-GIRIS");
    edited[0].BKAYNO = 0;
    const std::vector<CashLine> second = storeCashDefinitions(db(), h, edited, "2024");
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0].HARNO, first[0].HARNO);
    EXPECT_EQ(second[1].HARNO, first[2].HARNO);
    EXPECT_GT(second[2].HARNO, first[2].HARNO);
    EXPECT_EQ(readCashLines(db(), 1, "1", "2024"), second);
    EXPECT_EQ(readCashLines(db(), 1, "1", "2024")[0].HESAP, "AYTUT+EKGOST-GIRIS");

    const CashHeader again = readCashHeader(db(), 1, "1");
    EXPECT_EQ(again.SAYAD, "MART MAAŞLARI");
    EXPECT_FALSE(again.CKOD.has_value());
    EXPECT_EQ(scalar(db(), "SELECT SAYKOD||'/'||VERDA FROM MEMNAKBIL WHERE BKOD=1 AND NAKTUR='1'").toString(),
              "12345/MERKEZ");
    // There is still exactly one header row, so the second store updated it instead of adding
    // another.
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM MEMNAKBIL").toInt(), 1);
    EXPECT_EQ(readCashLines(db(), 1, "2", "2024").size(), 1u);
    EXPECT_EQ(readCashLines(db(), 1, "1", "2023").size(), 1u);
}

TEST_F(CashDefinitions, RefusedStoreChangesNothing)
{
    // Nothing is stored yet, so this first store creates the header and its single line.
    CashHeader h = readCashHeader(db(), 1, "1");
    h.SAYAD = QStringLiteral("ESKİ");
    const auto stored = storeCashDefinitions(db(), h, {line("103.01", "A", "C", "Çekler", "MAAS")}, "2024");

    // The header changes and the first line is removed, but the new line's account is longer than
    // the column: nothing of it may stay.
    h.SAYAD = QStringLiteral("YENİ");
    // The header update, the deletion of the old line and the failing insert must all be undone
    // together. The two checks below expect the state left by the first store.
    EXPECT_THROW(storeCashDefinitions(db(), h, {line("630.01.01.01.01.99", "B", "T", "Uzun", "AYTUT")}, "2024"),
                 DataError);
    EXPECT_EQ(readCashHeader(db(), 1, "1").SAYAD, "ESKİ");
    EXPECT_EQ(readCashLines(db(), 1, "1", "2024"), stored);
}

TEST(ReadyMadeSets, SizesAndLines)
{
    // Each set with appropriation lines adds a fixed number on top: 40 becomes 44, 11 becomes 15
    // and 7 becomes 9. Spot indices 43, 14 and 8 fall in that added part.
    struct Case {
        ReadyMadeSet set;
        bool withAppropriation;
        std::size_t size;
    };
    const Case cases[] = {
        {ReadyMadeSet::civilServants, false, 40}, {ReadyMadeSet::civilServants, true, 44},
        {ReadyMadeSet::mayor, false, 11},         {ReadyMadeSet::mayor, true, 15},
        {ReadyMadeSet::council, false, 7},        {ReadyMadeSet::council, true, 9},
    };
    for (const Case& c : cases) {
        // The unit, kind and year passed in are copied into every line. HARNO stays 0, so storing
        // these lines always inserts them.
        const auto lines = readyMadeLines(c.set, c.withAppropriation, 4, "5", "2024");
        EXPECT_EQ(lines.size(), c.size) << static_cast<int>(c.set) << c.withAppropriation;
        for (const CashLine& l : lines) {
            EXPECT_EQ(l.HARNO, 0);
            EXPECT_EQ(l.BKOD, 4);
            EXPECT_EQ(l.NAKTUR, "5");
            EXPECT_EQ(l.YIL, "2024");
            EXPECT_EQ(l.BKAYNO, 0);
            EXPECT_EQ(l.HESAPDUR, "");
            EXPECT_TRUE(l.TUR == "B" || l.TUR == "A") << l.HKOD.toStdString();
        }
    }

    // A few lines spelled out: position, account, side, class, description, formula.
    struct Spot {
        ReadyMadeSet set;
        std::size_t index;
        const char *HKOD, *TUR, *DUR, *ACIK, *HESAP;
    };
    const Spot spots[] = {
        {ReadyMadeSet::civilServants, 0, "630.01.01.01.01", "B", "T", "Temel Maaşlar", "AYTUT+EKGOST+TABAN+KIDEM"},
        {ReadyMadeSet::civilServants, 8, "360.01.01.02", "B", "",
         "Diğer Ücretler ve Ücret Sayılan Ödemelerden Yapılan Tevkifat", "VIADE"},  // cut to 60
        {ReadyMadeSet::civilServants, 19, "333.10.03.01", "A", "K", "Türkiye KAMU-SEN e Bağlı  Sendikalar", "SEN3"},
        {ReadyMadeSet::civilServants, 29, "103.01", "A", "C", "Verilen Çekler Hesabı", "MAAS"},
        {ReadyMadeSet::civilServants, 39, "805", "B", "", "Gelir Yansıtma Hesabı", "KIRA"},
        {ReadyMadeSet::civilServants, 43, "900.02.01", "A", "", "MEMURLAR", "EMKESD+DVERVIADE+GSSI+MYOI"},
        {ReadyMadeSet::mayor, 3, "360.01.01.01", "A", "K",
         "Diğer Ücretler ve Ücret Sayılan Ödemelerden Yapılan Tevkifat", "GELVER"},
        {ReadyMadeSet::mayor, 9, "835", "A", "", "GİDER YANSITMA HESABI", "KAZ6+AILEYRD+COCYRD"},
        {ReadyMadeSet::mayor, 14, "900.01.01", "A", "", "Sosyal Yardım", "AILEYRD+COCYRD"},
        {ReadyMadeSet::council, 0, "630.01.05.01.52", "B", "T", "Belediye Meclis Üyelerne Yapılan Ödemeler", "GELTOP"},
        {ReadyMadeSet::council, 8, "900.01.05", "A", "", "DİĞER PERSONEL", "GELTOP"},
    };
    for (const Spot& s : spots) {
        // Every spot reads the set with appropriation lines. at() throws on a bad index, so a
        // shortened set makes the test fail instead of reading past the end.
        const CashLine l = readyMadeLines(s.set, true, 1, "1", "2024").at(s.index);
        EXPECT_EQ(l.HKOD, QString::fromUtf8(s.HKOD)) << s.index;
        EXPECT_EQ(l.TUR, QString::fromUtf8(s.TUR)) << s.index;
        EXPECT_EQ(l.DUR, QString::fromUtf8(s.DUR)) << s.index;
        EXPECT_EQ(l.ACIK, QString::fromUtf8(s.ACIK)) << s.index;
        EXPECT_EQ(l.HESAP, QString::fromUtf8(s.HESAP)) << s.index;
    }

    EXPECT_EQ(readyMadeReason(ReadyMadeSet::civilServants), "AYLIK MEMUR MAAŞLARI");
    EXPECT_EQ(readyMadeReason(ReadyMadeSet::mayor), "AYLIK BAŞKAN MAAŞI");
    EXPECT_EQ(readyMadeReason(ReadyMadeSet::council), "ENCÜMEN/MECLİS HUZUR HAKLARI");
}

TEST_F(CashDefinitions, EveryReadyMadeSetCanBeStored)
{
    // Each set is stored under its own kind (1, 2, 3) of unit 1, so the sets do not replace each
    // other. Unlike the refused store, every ready-made line is expected to fit the columns.
    int naktur = 1;
    for (const ReadyMadeSet set : {ReadyMadeSet::civilServants, ReadyMadeSet::mayor, ReadyMadeSet::council}) {
        const QString kind = QString::number(naktur++);
        const auto lines = readyMadeLines(set, true, 1, kind, "2024");
        CashHeader h = readCashHeader(db(), 1, kind);
        h.SAYAD = readyMadeReason(set);
        ASSERT_NO_THROW(storeCashDefinitions(db(), h, lines, "2024")) << kind.toStdString();
        const auto stored = readCashLines(db(), 1, kind, "2024");
        ASSERT_EQ(stored.size(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(stored[i].HKOD, lines[i].HKOD) << i;
            EXPECT_EQ(stored[i].ACIK, lines[i].ACIK) << i;
            EXPECT_EQ(stored[i].HESAP, lines[i].HESAP) << i;
        }
        EXPECT_EQ(readCashHeader(db(), 1, kind).SAYAD, readyMadeReason(set));
    }
}

TEST_F(CashDefinitions, PreviousYearCopyOfOneUnitAndKind)
{
    linkAccounting();
    insertRow(1, 1, "1", "2023", "630.01.01.01.01", 11);  // re-pointed to 21
    insertRow(2, 1, "1", "2023", "630.01.01.02.01", 12);  // no counterpart: keeps 12
    insertRow(3, 1, "1", "2023", "103.01", 0);
    insertRow(4, 1, "1", "2024", "999", 0);              // replaced
    insertRow(5, 1, "2", "2023", "103.02", 13);          // another kind: not copied
    insertRow(6, 2, "1", "2024", "103.03", 0);           // another unit: untouched
    // The generator is set below the explicit HARNOs 1 to 6. The uniqueness and maximum checks
    // below then fail if the copy took generator values without looking past the numbers already
    // in use.
    execSql(db(), "SET GENERATOR GEN_HARNO TO 0");

    // The count is the three 2023 lines of unit 1, kind 1. The old 2024 line "999" is deleted, not
    // counted.
    EXPECT_EQ(copyCashLinesFromPreviousYear(db(), link_.get(), 1, "1", "2024"), 3);

    const auto lines = readCashLines(db(), 1, "1", "2024");
    ASSERT_EQ(lines.size(), 3u);
    // TUR, DUR and HESAPDUR come from insertRow's fixed values. Apart from the re-pointed BKAYNO,
    // a copied line keeps the fields of its source.
    EXPECT_EQ(std::make_tuple(lines[0].HKOD, lines[0].BKAYNO, lines[0].TUR, lines[0].DUR, lines[0].HESAPDUR),
              std::make_tuple(QString("630.01.01.01.01"), 21, QString("A"), QString("K"), QString("T")));
    EXPECT_EQ(std::make_pair(lines[1].HKOD, lines[1].BKAYNO), std::make_pair(QString("630.01.01.02.01"), 12));
    EXPECT_EQ(std::make_pair(lines[2].HKOD, lines[2].BKAYNO), std::make_pair(QString("103.01"), 0));
    // The 2023 source lines are kept. The other unit's 2024 line and the other kind stay as they
    // were.
    EXPECT_EQ(readCashLines(db(), 1, "1", "2023").size(), 3u);
    EXPECT_EQ(readCashLines(db(), 2, "1", "2024").size(), 1u);
    EXPECT_TRUE(readCashLines(db(), 1, "2", "2024").empty());

    // Every line has its own number, and the generator is not behind any of them: the next line
    // added gets a number no line holds.
    const std::vector<int> numbers = harnos();
    EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), numbers.size());
    const int next = scalar(db(), "SELECT GEN_ID(GEN_HARNO,1) FROM RDB$DATABASE").toInt();
    EXPECT_GT(next, *std::max_element(numbers.begin(), numbers.end()));

    // Copied again without the accounting database, the budget lines keep their old numbers.
    EXPECT_EQ(copyCashLinesFromPreviousYear(db(), nullptr, 1, "1", "2024"), 3);
    const auto unlinked = readCashLines(db(), 1, "1", "2024");
    ASSERT_EQ(unlinked.size(), 3u);
    EXPECT_EQ(unlinked[0].BKAYNO, 11);
    EXPECT_EQ(unlinked[1].BKAYNO, 12);
}

TEST_F(CashDefinitions, YearlyCopyOfEveryUnitAndKind)
{
    linkAccounting();
    insertRow(1, 1, "1", "2023", "630.01.01.01.01", 11);  // → 21
    insertRow(2, 1, "1", "2023", "630.01.01.02.01", 12);  // no counterpart → 0
    insertRow(3, 2, "B", "2023", "103.01", 13);           // → 23
    insertRow(4, 3, "4", "2023", "103.01", 0);
    insertRow(5, 1, "1", "2024", "999", 0);              // every 2024 line is replaced
    insertRow(6, 5, "2", "2024", "998", 0);
    insertRow(7, 1, "1", "2022", "997", 11);             // other years untouched

    // There are four 2023 lines across all units and kinds. Unlike the single copy, a budget line
    // with no counterpart becomes 0 here. Unit 5's 2024 line has no 2023 source and is missing
    // from the expected rows, so it is deleted anyway.
    EXPECT_EQ(copyAllCashLinesFromPreviousYear(db(), link_.get(), "2024"), 4);
    using Row = std::tuple<int, QString, QString, QString, int>;
    const std::vector<Row> expected = {
        {1, "1", "2022", "997", 11},
        {1, "1", "2023", "630.01.01.01.01", 11}, {1, "1", "2023", "630.01.01.02.01", 12},
        {2, "B", "2023", "103.01", 13},         {3, "4", "2023", "103.01", 0},
        {1, "1", "2024", "630.01.01.01.01", 21}, {1, "1", "2024", "630.01.01.02.01", 0},
        {2, "B", "2024", "103.01", 23},         {3, "4", "2024", "103.01", 0},
    };
    EXPECT_EQ(allLines(), expected);
    const std::vector<int> numbers = harnos();
    EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), numbers.size());
}

TEST_F(CashDefinitions, FailingCopiesChangeNothing)
{
    insertRow(1, 1, "1", "2023", "630.01.01.01.01", 11);
    insertRow(2, 1, "1", "2023", "103.01", 0);
    insertRow(3, 1, "1", "2024", "999", 0);
    const auto before = allLines();

    // Line numbers are small integers: the second copied line's number does not fit (and would be
    // written wrapped round to a negative number), after the 2024 lines were deleted and the first
    // line written.
    execSql(db(), "SET GENERATOR GEN_HARNO TO 32766");
    EXPECT_THROW(copyCashLinesFromPreviousYear(db(), nullptr, 1, "1", "2024"), DataError);
    EXPECT_EQ(allLines(), before);
    // The rollback does not undo generator increments, so the generator is set back before the
    // second attempt. The link is added afterwards so that only the overflow can cause this
    // refusal.
    execSql(db(), "SET GENERATOR GEN_HARNO TO 32766");
    linkAccounting();
    EXPECT_THROW(copyAllCashLinesFromPreviousYear(db(), link_.get(), "2024"), DataError);
    EXPECT_EQ(allLines(), before);

    // The yearly copy gives every line the new year's budget line: without the accounting
    // database it refuses rather than empty them.
    execSql(db(), "SET GENERATOR GEN_HARNO TO 100");
    EXPECT_THROW(copyAllCashLinesFromPreviousYear(db(), nullptr, "2024"), DataError);
    EXPECT_EQ(allLines(), before);
}

TEST_F(CashDefinitions, YearsBefore2021CopyNothing)
{
    // Years 2018 to 2020 and the empty year copy nothing and report 0. Year 2021 copies exactly
    // one line: the 2020 one with HARNO 2.
    insertRow(1, 1, "1", "2019", "103.01", 0);
    insertRow(2, 1, "1", "2020", "103.02", 0);
    insertRow(3, 1, "1", "2018", "103.03", 0);
    const auto before = allLines();
    for (const char* year : {"2020", "2019", ""}) {
        EXPECT_EQ(copyCashLinesFromPreviousYear(db(), nullptr, 1, "1", year), 0) << year;
        EXPECT_EQ(copyAllCashLinesFromPreviousYear(db(), nullptr, year), 0) << year;
    }
    EXPECT_EQ(allLines(), before);
    // 2021 is the first year that copies (from 2020).
    EXPECT_EQ(copyCashLinesFromPreviousYear(db(), nullptr, 1, "1", "2021"), 1);
}

}  // namespace
