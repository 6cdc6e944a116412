// The cards of a run as loadScopeCards reads them (straight from the client library's row buffer,
// the small tables beside the cards, the order settled in memory) against the same list read
// through QSqlQuery with the joins and the order in one statement: every card column, the names
// beside it and the order of the list agree, with NULLs, non-ASCII codes, float amounts, units of
// equal names, a unit code two unit rows share, an inactive unit and a person without a record.
// The rows are fetched on one thread and turned into cards on another, in batches: a list of
// several batches and a card that cannot be read are covered too.
#include "testsupport.h"

#include "core/currency.h"
#include "data/amounts.h"
#include "data/payrollinputs.h"
#include "data/sampledata.h"
#include "data/sql.h"

#include "payroll/cardcolumns.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace bordro;
using namespace bordro::data;
using namespace bordro::payroll;
using namespace bordro::testing;

namespace {

char referenceCode(const QVariant& value) {
    const QString text = value.toString();
    if (text.isEmpty()) return kNoCode;
    const QChar c = text.at(0);
    if (c == QChar(0x00DC)) return kDurumUnpaidLeave;
    return c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : kNoCode;
}

// A card row through the SQL layer, every value through its QVariant.
struct QueryRow {
    const QSqlQuery& q;
    QVariant v(const char* name) const { return q.value(QLatin1String(name)); }
    int integer(const char* n) const { return v(n).toInt(); }
    int days(const char* n) const { return static_cast<int>(std::nearbyint(v(n).toDouble())); }
    Currency cardAmount(const char* n) const { return amountFromFloatColumn(v(n)); }
    Currency amount(const char* n) const { return amountFromDouble(v(n)); }
    double cardNumber(const char* n) const { return cardAmount(n).toDouble(); }
    double number(const char* n) const { return v(n).toDouble(); }
    char code(const char* n, std::initializer_list<const char*>) const { return referenceCode(v(n)); }
    bool boolean(const char* n) const { return v(n).toBool(); }
    QString text(const char* n) const { return v(n).toString().trimmed(); }
};

std::vector<RunCard> referenceCards(const QSqlDatabase& db, int unit) {
    QString sql = QStringLiteral(
        "SELECT M.*, B.BIRIM AS BIRIM_ADI, S.ADI AS S_ADI, S.SOYADI AS S_SOYADI, S.EMSNO AS S_EMSNO, "
        "U.UNVAN AS U_UNVAN FROM MEMBORBIL M "
        "LEFT JOIN BIRIM B ON (B.BKOD=M.BKOD AND B.TUR='M' AND B.AKTIF='A') "
        "LEFT JOIN SICIL S ON (S.PKAYNO=M.PKAYNO) "
        "LEFT JOIN UNTAN U ON (U.UKOD=M.UKOD) "
        "WHERE M.DURUM<>'H' AND B.MTUR='N'");
    if (unit) sql += QStringLiteral(" AND M.BKOD=") + QString::number(unit);
    sql += QStringLiteral(" ORDER BY B.BIRIM, M.PKOD, M.PKAYNO, M.BKOD");
    QSqlQuery q = execSql(db, sql);
    std::vector<RunCard> cards;
    const QueryRow row{q};
    while (q.next()) {
        RunCard rc;
        readCardColumns(row, rc.card);
        rc.PKOD = row.integer("PKOD");
        rc.UKOD = row.integer("UKOD");
        rc.BIRIM = row.text("BIRIM_ADI");
        rc.ADSOY = row.text("S_ADI") + ' ' + row.text("S_SOYADI");
        rc.EMSNO = row.text("S_EMSNO");
        rc.UNVAN = row.text("U_UNVAN");
        for (std::size_t i = 0; i < kArchiveCardColumns.size(); ++i) {
            const int at = q.record().indexOf(QLatin1String(kArchiveCardColumns[i]));
            rc.archive[i] = at < 0 ? QVariant() : q.value(at);
        }
        cards.push_back(std::move(rc));
    }
    return cards;
}

// Every field readCardColumns fills, as text, so that a difference names its column.
QStringList describe(const RunCard& c) {
    const PayrollCard& k = c.card;
    QStringList out;
    auto add = [&](const char* name, const auto& value) {
        using T = std::decay_t<decltype(value)>;
        QString text;
        if constexpr (std::is_same_v<T, Currency>) text = QString::number(value.units());
        else if constexpr (std::is_same_v<T, char>) text = QString::number(static_cast<unsigned char>(value));
        else if constexpr (std::is_same_v<T, double>) text = QString::number(value, 'g', 17);
        else if constexpr (std::is_same_v<T, QString>) text = (value.isNull() ? "<null>" : "") + value;
        else text = QString::number(value);
        out << QStringLiteral("%1=%2").arg(QLatin1String(name), text);
    };
#define FIELD(f) add(#f, k.f)
    FIELD(ACOCYRD); FIELD(AGI); FIELD(BES); FIELD(BESORAN); FIELD(BKOD); FIELD(COC1); FIELD(COC2);
    FIELD(DIGCOC); FIELD(DIGTAZ); FIELD(DTAZ); FIELD(DURUM); FIELD(EGOS); FIELD(EKGF); FIELD(EKOD);
    FIELD(EKTAZ); FIELD(ESI); FIELD(GF); FIELD(GOS); FIELD(GSSTUR); FIELD(HIZBOR); FIELD(HIZBORDUR);
    FIELD(KEFALET); FIELD(KGUN); FIELD(KIDART); FIELD(KIDEM); FIELD(KIRA); FIELD(KISTEMKES);
    FIELD(KISZAMAN); FIELD(LTAZ); FIELD(MEGOS); FIELD(MESAI); FIELD(MGOS); FIELD(MHAL); FIELD(OHT);
    FIELD(OZIN); FIELD(PCEZA); FIELD(PERTUR); FIELD(PKAYNO); FIELD(RAPOR); FIELD(SAKDER); FIELD(SENDIKA);
    FIELD(SENKOD); FIELD(TFA); FIELD(VEKIL); FIELD(YEMEKGUN); FIELD(YIG); FIELD(YOP);
#undef FIELD
    for (int i = 0; i < 10; ++i) {
        add(qPrintable(QStringLiteral("KAZ%1").arg(i + 1)), k.KAZ[i]);
        add(qPrintable(QStringLiteral("KAZS%1").arg(i + 1)), k.KAZS[i]);
    }
    for (int i = 0; i < 5; ++i) add(qPrintable(QStringLiteral("KES%1").arg(i + 1)), k.KES[i]);
    add("PKOD", c.PKOD);
    add("UKOD", c.UKOD);
    add("BIRIM", c.BIRIM);
    add("ADSOY", c.ADSOY);
    add("EMSNO", c.EMSNO);
    add("UNVAN", c.UNVAN);
    for (std::size_t i = 0; i < kArchiveCardColumns.size(); ++i) {
        const QVariant& v = c.archive[i];
        out << QStringLiteral("archive %1=%2 %3 %4")
                   .arg(QLatin1String(kArchiveCardColumns[i]), QLatin1String(v.metaType().name() ? v.metaType().name() : "-"),
                        v.isNull() ? QStringLiteral("<null>") : v.toString(), v.typeId() == QMetaType::Double
                                                                                 ? QString::number(v.toDouble(), 'g', 17)
                                                                                 : QString());
    }
    return out;
}

class CardReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = openNewDatabase(scratch_.path("CARDS.GDB"), "card-read");
        fillSampleInstitution(db(), {"2024", persons(), 11});
    }
    virtual int persons() const { return 40; }
    QSqlDatabase db() const { return db_->db(); }

    void expectSameList(int unit) {
        const std::vector<RunCard> expected = referenceCards(db(), unit);
        const std::vector<RunCard> actual = loadScopeCards(db(), {unit});
        ASSERT_EQ(actual.size(), expected.size()) << "unit " << unit;
        ASSERT_FALSE(actual.empty());
        for (std::size_t i = 0; i < actual.size(); ++i)
            EXPECT_EQ(describe(actual[i]).join('\n').toStdString(), describe(expected[i]).join('\n').toStdString())
                << "card " << i << " of unit " << unit;
    }

    ScratchDir scratch_;
    std::unique_ptr<Database> db_;
};

TEST_F(CardReadTest, EveryCardColumnAndTheListOrderAgreeWithTheSqlLayer) {
    const int firstUnit = scalar(db(), "SELECT MIN(BKOD) FROM BIRIM WHERE TUR='M' AND MTUR='N'").toInt();
    const QString firstName = scalar(db(), "SELECT MIN(BIRIM) FROM BIRIM WHERE BKOD=?", {firstUnit}).toString();
    const int first = scalar(db(), "SELECT MIN(PKAYNO) FROM MEMBORBIL").toInt();
    const int second = scalar(db(), "SELECT MIN(PKAYNO) FROM MEMBORBIL WHERE PKAYNO>?", {first}).toInt();
    const int third = scalar(db(), "SELECT MIN(PKAYNO) FROM MEMBORBIL WHERE PKAYNO>?", {second}).toInt();
    const int fourth = scalar(db(), "SELECT MIN(PKAYNO) FROM MEMBORBIL WHERE PKAYNO>?", {third}).toInt();
    // NULLs in every kind of column, a code outside ASCII, 'Ü', float amounts as typed.
    execSql(db(), "UPDATE MEMBORBIL SET KAZ1=NULL, KAZS1=NULL, MHAL=NULL, KES4=NULL, BESORAN=NULL, "
                  "HIZBORDUR=NULL, UKOD=NULL, TERTAR=NULL, KGUN=NULL, YIG=NULL, GOS=NULL WHERE PKAYNO=?",
            {first});
    execSql(db(), "UPDATE MEMBORBIL SET DURUM='Ü', KAZS2='Ş', KAZ2=12345.67, KES5=0.3, BESORAN=3.25, "
                  "HIZBORDUR=TRUE, EKTAZ=17.5, KGUN=12.5, TERTAR='2024-03-01', YIG='Ç' WHERE PKAYNO=?",
            {second});
    // A person without a personnel record.
    execSql(db(), "DELETE FROM SICIL WHERE PKAYNO=?", {third});
    // Two units of one name, a unit code two active unit rows share, an inactive unit.
    execSql(db(), "INSERT INTO BIRIM (BKOD, BIRIM, TUR, MTUR, AKTIF) VALUES (901, ?, 'M', 'N', 'A')", {firstName});
    execSql(db(), "INSERT INTO BIRIM (BKOD, BIRIM, TUR, MTUR, AKTIF) VALUES (?, 'AAA İKİNCİ SATIR', 'M', 'N', 'A')",
            {firstUnit});
    execSql(db(), "INSERT INTO BIRIM (BKOD, BIRIM, TUR, MTUR, AKTIF) VALUES (902, 'KAPALI', 'M', 'N', 'H')");
    execSql(db(), "INSERT INTO BIRIM (BKOD, BIRIM, TUR, MTUR, AKTIF) VALUES (903, 'İŞÇİ', 'I', 'N', 'A')");
    {
        // The cards of two persons copied to the unit of the same name.
        QStringList columns, values;
        const QSqlRecord record = execSql(db(), "SELECT * FROM MEMBORBIL WHERE 1=0").record();
        for (int i = 0; i < record.count(); ++i) {
            columns << record.fieldName(i);
            values << (record.fieldName(i) == "BKOD" ? QStringLiteral("901") : record.fieldName(i));
        }
        execSql(db(), "INSERT INTO MEMBORBIL (" + columns.join(',') + ") SELECT " + values.join(',') +
                          " FROM MEMBORBIL WHERE BKOD=? AND PKAYNO IN (?, ?)",
                {firstUnit, first, second});
    }
    execSql(db(), "UPDATE MEMBORBIL SET BKOD=902 WHERE PKAYNO=?", {fourth});

    // The fixture holds what it is meant to.
    const std::vector<RunCard> all = referenceCards(db(), 0);
    const auto has = [&](auto predicate) { return std::any_of(all.begin(), all.end(), predicate); };
    EXPECT_TRUE(has([](const RunCard& c) { return c.card.DURUM == kDurumUnpaidLeave; }));
    EXPECT_TRUE(has([](const RunCard& c) { return c.card.KAZ[1] == Currency::fromText("12345.67"); }));
    EXPECT_TRUE(has([](const RunCard& c) { return c.BIRIM == QStringLiteral("AAA İKİNCİ SATIR"); }));
    EXPECT_TRUE(has([](const RunCard& c) { return c.card.BKOD == 901; }));
    EXPECT_TRUE(has([](const RunCard& c) { return c.ADSOY == QStringLiteral(" "); }));

    expectSameList(0);
    expectSameList(firstUnit);
    expectSameList(901);
    EXPECT_TRUE(loadScopeCards(db(), {902}).empty());
}

// More cards than one batch of fetched rows holds, ending in a part batch.
class ManyCardsReadTest : public CardReadTest {
protected:
    int persons() const override { return 150; }
};

TEST_F(ManyCardsReadTest, AListOfSeveralBatchesAgreesWithTheSqlLayer) {
    ASSERT_GT(scalar(db(), "SELECT COUNT(*) FROM MEMBORBIL").toInt(), 2 * 64);
    expectSameList(0);
}

TEST_F(CardReadTest, ACardThatCannotBeReadFailsTheReadAndLeavesTheConnectionUsable) {
    // A float amount far beyond the money range: turning the row into a card fails on the thread
    // that does it, and the read reports it instead of returning a list without the card.
    const int PKAYNO = scalar(db(), "SELECT MAX(PKAYNO) FROM MEMBORBIL").toInt();
    execSql(db(), "UPDATE MEMBORBIL SET KAZ1=3.0e38 WHERE PKAYNO=?", {PKAYNO});
    EXPECT_THROW(loadScopeCards(db(), {0}), CurrencyOverflow);

    execSql(db(), "UPDATE MEMBORBIL SET KAZ1=10 WHERE PKAYNO=?", {PKAYNO});
    expectSameList(0);
}

}  // namespace
