// Deduction lists: right 3 decides whether the grid of recurring deductions can be changed; the
// column titles come from the deduction kinds; a change reaches the card and the subtotals; the
// yearly list shows the months of every year with their totals; the payment state of stored rows.
#include "recordstest.h"

#include "app/records/tfrmkes.h"
#include "data/users.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

using namespace bordro;
using namespace bordro::testing;

namespace {

const int kUnit = 2;  // persons 2 and 5 of the sample (person 2 also has a card in unit 3)

// The context of user `HNO` whose right 3 is loaded from RIGHTS as the main window does it.
app::WindowContext contextOfUser(Workplace& place, ScriptedAsker& asker, int HNO,
                                 std::shared_ptr<data::RightsTable>& rights) {
    app::WindowContext context = recordsContext(place, asker);
    rights = std::make_shared<data::RightsTable>();
    rights->load(place.db(), HNO);
    context.rightOf = [rights](const QString& code, QString& g, QString& k) { rights->HAKBUL(code, g, k); };
    return context;
}

class DeductionsTest : public QObject {
    Q_OBJECT
private slots:
    // Right 3 with 'H': the grid shows the amounts but refuses every change; with 'E' (or no row
    // at all) a typed amount reaches the card and the subtotals.
    void deductionGridLockedByRights() {
        Workplace place;
        fillRecordsSample(place, 6);
        QSqlDatabase db = place.db();
        data::execSql(db, "UPDATE MEMBORBIL SET KES1=10, KES2=0, KES3=0, KES4=0, KES5=0 WHERE BKOD=:BK", {kUnit});
        data::execSql(db, "DELETE FROM RIGHTS WHERE HNO IN (7, 8)");
        data::execSql(db, "INSERT INTO RIGHTS (HNO, KOD, G, K) VALUES (7, 3, 'E', 'H')");
        data::execSql(db, "INSERT INTO RIGHTS (HNO, KOD, G, K) VALUES (8, 3, 'E', 'E')");
        ScriptedAsker asker;
        std::shared_ptr<data::RightsTable> rights;
        {
            app::TFRMKES window(contextOfUser(place, asker, 7, rights), kUnit);
            QVERIFY(!window.editable());
            QCOMPARE(window.grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
            QAbstractItemModel* model = window.grid()->model();
            QVERIFY(!(model->flags(model->index(0, 3)) & Qt::ItemIsEditable));
            QVERIFY(!typeInto(model, 0, 3, "99"));
            QCOMPARE(model->rowCount(), 2);
            QVERIFY(!window.setAmount(0, 1, "99"));
            QCOMPARE(countOf(db, "SELECT COUNT(*) FROM MEMBORBIL WHERE BKOD=:BK AND KES1=10", {kUnit}), 2);
            QCOMPARE(window.subtotalTexts().front(), QStringLiteral("20,00"));
            shoot(&window, "records_tfrmkes_locked");
        }
        for (const int user : {8, 9}) {  // 9 has no RIGHTS row: empty K, editable
            app::TFRMKES window(contextOfUser(place, asker, user, rights), kUnit);
            QVERIFY(window.editable());
            QVERIFY(window.grid()->model()->flags(window.grid()->model()->index(0, 3)) & Qt::ItemIsEditable);
        }
        app::TFRMKES window(contextOfUser(place, asker, 8, rights), kUnit);
        const int PKAYNO = window.card(0).PKAYNO;
        QVERIFY(typeInto(window.grid()->model(), 0, 4, "1.250,50"));  // typed into the grid: KES2
        QCOMPARE(data::scalar(db, "SELECT KES2 FROM MEMBORBIL WHERE PKAYNO=:PK AND BKOD=:BK", {PKAYNO, kUnit}).toDouble(),
                 1250.5);
        QCOMPARE(cellText(window.grid(), 0, 8), QStringLiteral("1.260,50"));
        QCOMPARE(window.subtotalTexts(), (QStringList{"20,00", "1.250,50", "0,00", "0,00", "0,00", "1.270,50"}));
        QVERIFY(!window.setAmount(0, 3, "on lira"));
        QCOMPARE(cellText(window.grid(), 0, 5), QStringLiteral("0,00"));
    }

    // A deduction the database refuses leaves the card, the cell and the subtotals as they were,
    // with the Turkish message.
    void refusedDeductionChangesNothing() {
        Workplace place;
        fillRecordsSample(place, 6);
        QSqlDatabase db = place.db();
        data::execSql(db, "UPDATE MEMBORBIL SET KES1=10, KES2=0, KES3=0, KES4=0, KES5=0 WHERE BKOD=:BK", {kUnit});
        ScriptedAsker asker;
        app::TFRMKES window(recordsContext(place, asker), kUnit);
        QVERIFY(window.editable());
        refuseWrites(db, "MEMBORBIL", "UPDATE");
        QVERIFY(!typeInto(window.grid()->model(), 0, 3, "75"));
        QCOMPARE(asker.takeLast(), QStringLiteral("Kesinti kaydedilemedi; kart değiştirilmedi."));
        allowWrites(db);
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM MEMBORBIL WHERE BKOD=:BK AND KES1=10", {kUnit}), 2);
        QCOMPARE(cellText(window.grid(), 0, 3), QStringLiteral("10,00"));
        QCOMPARE(cellText(window.grid(), 0, 8), QStringLiteral("10,00"));
        QCOMPARE(window.subtotalTexts().front(), QStringLiteral("20,00"));
    }

    // Two deduction kinds title the first two columns; the others keep their design titles.
    void columnTitles() {
        Workplace place;
        fillRecordsSample(place, 3);
        ScriptedAsker asker;
        app::TFRMKES window(recordsContext(place, asker), kUnit);
        QStringList titles;
        for (int c = 3; c < 8; ++c) titles << window.grid()->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"Kooperatif", "Lojman Aidatı", "Kesinti 3", "Kesinti 4", "Kesinti 5"}));
    }

    // The yearly list shows the stored rows of both years together, with month names and totals.
    void yearlyListOverTwoYears() {
        Workplace place;
        fillRecordsSample(place, 3);
        QSqlDatabase db = place.db();
        for (const auto& [year, month, kes] : {std::tuple{"2023", 12, 5.0}, {"2024", 1, 7.5}, {"2024", 2, 7.5}})
            data::execSql(db,
                          "INSERT INTO MEMMAAS (PKAYNO, BKOD, PKOD, TUR, AY, YIL, KES1, ICRA, KIRA) "
                          "VALUES (2, :BK, 2, '1', :AY, :YL, :K1, 100, 0)",
                          {kUnit, month, QString(year), kes});
        ScriptedAsker asker;
        app::TFRMKES1 window(recordsContext(place, asker), 2, kUnit);
        QCOMPARE(window.grid()->model()->rowCount(), 3);
        QCOMPARE(cellText(window.grid(), 0, 1), QStringLiteral("ARALIK"));
        QCOMPARE(cellText(window.grid(), 1, 1), QStringLiteral("OCAK"));
        QCOMPARE(window.totalTexts().front(), QStringLiteral("20,00"));
        QCOMPARE(window.totalTexts().at(5), QStringLiteral("300,00"));
    }

    // The payment state of one stored row and of every listed row; an impossible date is refused.
    void paymentState() {
        Workplace place;
        fillRecordsSample(place, 3);
        QSqlDatabase db = place.db();
        for (const int p : {1, 2})
            data::execSql(db, "INSERT INTO MEMMAAS (PKAYNO, BKOD, PKOD, TUR, AY, YIL) VALUES (:PK, :BK, :PD, '1', 8, '2024')",
                          {p, p, p});
        ScriptedAsker asker;
        const app::WindowContext context = recordsContext(place, asker);
        const data::StoredRowKey first{.PKAYNO = 1, .AY = 8, .TUR = "1", .YIL = "2024", .BKOD = 1};
        {
            app::TFRMODE window(context, first);
            window.state()->setCurrentIndex(0);
            window.number()->setText("4711");
            window.date()->setText("31.09.2024");
            QVERIFY(!window.KAYIT());
            QVERIFY(asker.takeLast().contains("31.09.2024"));
            window.date()->setText("30.09.2024");
            QVERIFY(window.KAYIT());
        }
        {
            app::TFRMODE reopened(context, first);
            QCOMPARE(reopened.number()->text(), QStringLiteral("4711"));
            QCOMPARE(reopened.date()->text(), QStringLiteral("30.09.2024"));
        }
        app::TFRMODEAKT all(context, {first, {.PKAYNO = 2, .AY = 8, .TUR = "1", .YIL = "2024", .BKOD = 2}});
        all.state()->setCurrentIndex(1);
        all.number()->setText("15");
        QVERIFY(all.AKTAR());
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM MEMMAAS WHERE ODE='2' AND ODENO=15 AND ODETAR IS NULL"), 2);
    }
};

}  // namespace

QObject* makeDeductionsTest() { return new DeductionsTest; }

#include "deductions_test.moc"
