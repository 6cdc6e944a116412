// The children: the counts crossing age six on the right day, the mismatch with the card, the
// check COCKONTROL (asking only when a card differs, people who left included), "Güncelle"
// writing the counts into every card of the person, and children added and removed in the window.
#include "fixture.h"

#include "app/shell/rowsmodel.h"
#include "app/registry/tfrmcoc.h"
#include "data/sql.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

using namespace bordro;
using namespace bordro::testing;

namespace {

// The question of the month's child check, as the officer reads it.
const QString kChildCheck =
    QStringLiteral("DİKKAT! Bu ay Personel Çocuk sayılarında Değişiklik bulunmaktadır.\nŞimdi yapmak istermisiniz.");

QString cardCounts(QSqlDatabase db, int PKAYNO, int BKOD) {
    QSqlQuery q = data::execSql(db, "SELECT COC1, COC2, DIGCOC FROM MEMBORBIL WHERE PKAYNO=? AND BKOD=?", {PKAYNO, BKOD});
    if (!q.next()) return "none";
    return QStringLiteral("%1/%2/%3").arg(q.value("COC1").toInt()).arg(q.value("COC2").toInt()).arg(q.value("DIGCOC").toInt());
}

class ChildrenTest : public QObject {
    Q_OBJECT
private slots:
    // Born 10 January 2013 (one 29 February in between): still 6 on 11 January 2020, 7 on the
    // 12th. The child without a birth date counts as young. The person holds cards in two units.
    void countsCrossingAgeSix() {
        Workplace place;
        prepareInstitution(place);
        QSqlDatabase db = place.db();
        addPerson(db, 5, "HAKAN", "KOÇ", "12345678950");
        addCard(db, 5, kUnitA, 1, {{"COC1", 2}, {"COC2", 0}, {"DIGCOC", 2}});
        addCard(db, 5, kUnitB, 9, {{"COC1", 2}, {"COC2", 0}, {"DIGCOC", 2}});
        addChild(db, 5, 1, "ECE KOÇ", QDate(2013, 1, 10));
        addChild(db, 5, 2, "EGE KOÇ", QDate());
        ScriptedAsker asker;

        const QDate dayBefore(2020, 1, 11), dayAfter(2020, 1, 12);
        {
            app::WindowContext context = contextOf(place, asker, dayBefore);
            app::TFRMCOC window(context, 5, kUnitA, {});
            QCOMPARE(app::shownText(window.grid(), 0, 2), QString("6"));
            QCOMPARE(app::shownText(window.grid(), 1, 2), QString("0"));
            QCOMPARE(window.youngerLabel()->text(), QString("2"));
            QCOMPARE(window.olderLabel()->text(), QString("0"));
            QVERIFY(!window.mismatchShown());
            QCOMPARE(app::COCKONTROL(context, kUnitA), 0);
            QVERIFY(asker.messages.isEmpty());  // every card matches: no question
        }

        app::WindowContext context = contextOf(place, asker, dayAfter);
        asker.answers = {false};
        QCOMPARE(app::COCKONTROL(context, kUnitA), 0);
        QCOMPARE(asker.takeLast(), kChildCheck);
        asker.answers = {true};
        QCOMPARE(app::COCKONTROL(context, kUnitB), 1);
        QCOMPARE(asker.takeLast(), kChildCheck);

        app::TFRMCOC window(context, 5, kUnitA, "HAKAN KOÇ");
        window.show();
        QCOMPARE(app::shownText(window.grid(), 0, 2), QString("7"));
        QCOMPARE(window.youngerLabel()->text(), QString("1"));
        QCOMPARE(window.olderLabel()->text(), QString("1"));
        QCOMPARE(window.totalLabel()->text(), QString("2"));
        QVERIFY(window.mismatchShown());
        screenshot(&window, "children-mismatch");

        asker.answers = {false};
        window.GUNCELLE();
        QCOMPARE(asker.takeLast(),
                 QStringLiteral("DİKKAT! Bu Bilgiler Personel Çocuk sayılarına aktarılacaktır. Onaylıyormusunuz."));
        QCOMPARE(cardCounts(db, 5, kUnitA), QString("2/0/2"));
        asker.answers = {true};
        window.GUNCELLE();
        QCOMPARE(cardCounts(db, 5, kUnitA), QString("1/1/2"));
        QCOMPARE(cardCounts(db, 5, kUnitB), QString("1/1/2"));
        QVERIFY(!window.mismatchShown());
        asker.messages.clear();
        QCOMPARE(app::COCKONTROL(context, kUnitA), 0);
        QVERIFY(asker.messages.isEmpty());
    }

    // The check walks the unit's people with children, whoever left included, and stops at the
    // first difference; other units' cards play no part.
    void checkComparesEveryCardOfTheUnit() {
        Workplace place;
        prepareInstitution(place);
        QSqlDatabase db = place.db();
        const QDate today(2024, 9, 20);
        addPerson(db, 1, "A", "B", "12345678950");
        addCard(db, 1, kUnitA, 1, {{"COC1", 1}, {"COC2", 0}});
        addChild(db, 1, 1, "C1", QDate(2020, 5, 5));
        addPerson(db, 2, "D", "E", "23456789138");
        addCard(db, 2, kUnitA, 2, {{"COC1", 1}, {"COC2", 0}, {"DURUM", "H"}});
        addChild(db, 2, 2, "C2", QDate(2010, 5, 5));  // 14: the card's young count is stale
        addPerson(db, 3, "F", "G", "34567891238");
        addCard(db, 3, kUnitB, 1, {{"COC1", 0}, {"COC2", 0}});
        ScriptedAsker asker;
        app::WindowContext context = contextOf(place, asker, today);
        asker.answers = {true};
        QCOMPARE(app::COCKONTROL(context, kUnitA), 1);
        QCOMPARE(asker.messages, QStringList{kChildCheck});
        asker.messages.clear();
        QCOMPARE(app::COCKONTROL(context, kUnitB), 0);  // no children in unit B
        QVERIFY(asker.messages.isEmpty());
        QCOMPARE(data::firstChildCountMismatch(db, kUnitA, today).value_or(0), 2);
    }

    // Children typed in the window: a new child gets the next number over the whole table, an
    // impossible date is refused and nothing is stored, "Sil" asks first.
    void addAndRemoveChildren() {
        Workplace place;
        prepareInstitution(place);
        QSqlDatabase db = place.db();
        addPerson(db, 1, "A", "B", "12345678950");
        addPerson(db, 2, "C", "D", "23456789138");
        addCard(db, 1, kUnitA, 1);
        addChild(db, 2, 41, "BAŞKASININ ÇOCUĞU", QDate(2015, 1, 1));
        ScriptedAsker asker;
        app::TFRMCOC window(contextOf(place, asker), 1, kUnitA, {});
        window.show();
        QCOMPARE(window.findChild<QLabel*>("PERSONELADI")->text(), QString("A B"));
        window.YENI();
        QTest::keyClicks(window.nameEdit(), "CAN BEBEK");
        QTest::keyClicks(window.birthEdit(), "30.02.2024");
        QVERIFY(!window.KAYIT());
        QVERIFY(asker.takeLast().startsWith("DİKKAT! Doğum Tarihi geçersiz"));
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM COCUK WHERE PKAYNO=1"), 0);
        window.birthEdit()->clear();
        QTest::keyClicks(window.birthEdit(), "01.03.2024");
        window.sexBox()->setCurrentIndex(window.sexBox()->findText("Kadın"));
        window.schoolBox()->setCurrentIndex(window.schoolBox()->findText("Okul Öncesi"));
        QVERIFY(window.KAYIT());
        QSqlQuery row = data::execSql(db, "SELECT HNO, ADSOY, DTAR, CINS, ODUR FROM COCUK WHERE PKAYNO=1");
        QVERIFY(row.next());
        QCOMPARE(row.value("HNO").toInt(), 42);
        QCOMPARE(row.value("ADSOY").toString(), QString("CAN BEBEK"));
        QCOMPARE(row.value("DTAR").toDate(), QDate(2024, 3, 1));
        QCOMPARE(row.value("CINS").toString(), QString("K"));
        QCOMPARE(row.value("ODUR").toString(), QString("O"));
        QCOMPARE(window.youngerLabel()->text(), QString("1"));
        QVERIFY(window.mismatchShown());  // the card still says no children
        // The grid shows the stored row with its date and the texts of its codes.
        QCOMPARE(window.grid()->model()->rowCount(), 1);
        const QStringList shown = {"CAN BEBEK", "01.03.2024", "0", "Okul Öncesi", "Kadın"};
        for (int c = 0; c < shown.size(); ++c) QCOMPARE(app::shownText(window.grid(), 0, c), shown[c]);

        // A pending edit is stored by "ESC-Çıkış".
        QTest::keyClicks(window.motherEdit(), "ANNE");
        window.CIKIS();
        QCOMPARE(data::scalar(db, "SELECT ANA FROM COCUK WHERE HNO=42").toString(), QString("ANNE"));

        app::TFRMCOC again(contextOf(place, asker), 1, kUnitA, {});
        again.selectChild(0);
        asker.answers = {false};
        again.SIL();
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM COCUK"), 2);
        asker.answers = {true};
        again.SIL();
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM COCUK"), 1);
        QCOMPARE(again.grid()->model()->rowCount(), 0);
    }

    // Opened by name, as the personnel window does: the person and unit come as arguments and the
    // counts go back to the caller when the window closes.
    void openedByName() {
        Workplace place;
        prepareInstitution(place);
        QSqlDatabase db = place.db();
        addPerson(db, 8, "SEDA", "AK", "12345678950");
        addCard(db, 8, kUnitB, 3, {{"COC1", 0}, {"COC2", 1}});
        addChild(db, 8, 1, "X", QDate(2005, 1, 1));
        addChild(db, 8, 2, "Y", QDate(2022, 1, 1));
        ScriptedAsker asker;
        bool seen = false;
        whenModal<app::TFRMCOC>([&](app::TFRMCOC* window) {
            QCOMPARE(window->windowTitle(), app::TFRMCOC::kCaption);
            QCOMPARE(window->findChild<QLabel*>("PERSONELADI")->text(), QString("SEDA AK"));
            QVERIFY(window->mismatchShown());
            seen = true;
            pressKey(window, Qt::Key_Escape);
        });
        QVariantMap result;
        QVERIFY(app::openWindow(contextOf(place, asker), {"TFRMCOC", {{"PKAYNO", 8}, {"BKOD", kUnitB}},
                                                          [&](const QVariantMap& r) { result = r; }}));
        QVERIFY(seen);
        QCOMPARE(result.value("PKAYNO").toInt(), 8);
        QCOMPARE(result.value("COC1").toInt(), 1);
        QCOMPARE(result.value("COC2").toInt(), 1);
    }
};

}  // namespace

QObject* makeChildrenTest() { return new ChildrenTest; }

#include "children_test.moc"
