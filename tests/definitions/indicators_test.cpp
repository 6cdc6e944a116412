// The indicator tables and the grade picker on a real database (with the indicator table and the
// service classes a new database is shipped with).
#include "support.h"

#include "app/definitions/indicators.h"
#include "app/definitions/recordmodel.h"
#include "data/sql.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace bordro;
using namespace bordro::testing;

namespace {

// Shorthand for reading a single value from the test database, so the checks after a window closes
// stay on one line.
QVariant value(QSqlDatabase db, const QString& sql) { return data::scalar(db, sql); }

// Edits one cell through the model as a user would, with the column found by name rather than
// position. A failed setData is recorded by QVERIFY, but it returns only from this helper, so the
// calling test goes on.
void edit(app::RecordModel* model, int row, const QString& column, const QVariant& v) {
    QVERIFY(model->setData(model->index(row, model->columnIndex(column)), v, Qt::EditRole));
}

// Finds the picker row whose first column holds the given grade by scanning every row of the grid.
// It returns -1 when no row matches, and pick then receives that value unchanged.
int rowOfGrade(app::TFRMGOS& picker, int grade) {
    for (int i = 0; i < picker.grid()->model()->rowCount(); ++i)
        if (picker.grid()->model()->index(i, 0).data().toInt() == grade) return i;
    return -1;
}

class IndicatorsTest : public QObject {
    Q_OBJECT
private slots:
    void theTablesAreEditedInPlaceAndRowsWithoutGradeAreDiscarded() {
        Workplace place;
        place.createDatabase();
        // A unit with BKOD 4, so the allowance row added later has a unit to belong to; the ELOHT
        // check at the end expects it stored under BKOD 4.
        data::execSql(place.db(), "INSERT INTO BIRIM (BKOD, BIRIM, TUR) VALUES (4, 'Zabıta', 'M')");
        ScriptedAsker asker;
        {
            // The window lives only in this block. Its destruction comes before the database
            // checks below, so those checks see what was posted on the way out.
            app::TFRMGOSTAN window(definitionsContext(place, asker));
            window.show();
            QCOMPARE(window.windowTitle(), QStringLiteral("GÖSTERGE TANIMLARI"));
            // The model holds one row per GOSTAN row.
            QCOMPARE(window.indicators()->rowCount(), value(place.db(), "SELECT COUNT(*) FROM GOSTAN").toInt());
            QCOMPARE(window.indicators()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("D/K"));
            // Row 0 is the DER=1 row, as the K5 check after the block shows.
            edit(window.indicators(), 0, "K5", "1560");

            window.chooseClass(window.classList()->findData(2));
            window.addExtra();
            window.addExtra();  // the first one, left without a grade, is discarded
            QCOMPARE(window.extras()->rowCount(), 1);
            edit(window.extras(), 0, "ALTKOD", "A");
            edit(window.extras(), 0, "DER", "3");
            edit(window.extras(), 0, "EKGOS", "2200");
            window.chooseClass(window.classList()->findData(1));  // leaving the class posts its rows
            QCOMPARE(window.extras()->rowCount(), 0);
            window.chooseClass(window.classList()->findData(2));
            QCOMPARE(window.extras()->rowCount(), 1);
            QCOMPARE(window.extras()->displayText(0, 1).left(3), QStringLiteral("A -"));
            // Changing DER changes the row's key. The stored row must then read DER 4, not 3, and
            // there must be exactly one EKGOSTAN row.
            edit(window.extras(), 0, "DER", "4");  // the key itself changes

            window.addAllowance();
            edit(window.allowances(), 0, "DER", "3");
            edit(window.allowances(), 0, "EKGOST", "1100");
            edit(window.allowances(), 0, "LOJMAN", "50,25");
            edit(window.allowances(), 0, "OHT", "20");
            // reject does not throw away the edits made so far. Every change below is still found
            // in the database.
            window.reject();
            QVERIFY(asker.messages.isEmpty());
        }
        QCOMPARE(value(place.db(), "SELECT K5 FROM GOSTAN WHERE DER=1").toInt(), 1560);
        QCOMPARE(value(place.db(), "SELECT COUNT(*) FROM EKGOSTAN").toInt(), 1);
        // The three key parts and EKGOS are concatenated into one string. Only its first nine
        // characters are compared, up to the decimal point, so the check does not depend on how
        // many digits follow it.
        QCOMPARE(value(place.db(), "SELECT SNFKOD || ALTKOD || DER || '|' || EKGOS FROM EKGOSTAN").toString().left(9),
                 QStringLiteral("2A4|2200."));
        QCOMPARE(value(place.db(), "SELECT BKOD || '|' || DER || '|' || EKGOST || '|' || OHT FROM ELOHT").toString(),
                 QStringLiteral("4|3|1100|20"));
        // The decimal comma typed as "50,25" is stored as the number 50.25.
        QCOMPARE(value(place.db(), "SELECT LOJMAN FROM ELOHT").toDouble(), 50.25);
    }

    void pickingASalaryGradeWritesTheCardColumns() {
        Workplace place;
        place.createDatabase();
        ScriptedAsker asker;
        // The old values of a card: grade indicator 1275 and no extra indicator. A new GOS from
        // the grid gives GF = new - 1275.
        const QVariantMap card{{"MODE", 1}, {"GOS", 1275}, {"EGOS", 0}, {"SNFKOD", 1}, {"SNFALTKOD", ""}};
        app::TFRMGOS picker(definitionsContext(place, asker), card);
        picker.show();
        QCOMPARE(picker.windowTitle(), QStringLiteral("GÖSTERGE TANIMLARI"));
        QVERIFY(!picker.pick(rowOfGrade(picker, 1), 12));  // an empty step: nothing, still open
        QVERIFY(picker.isVisible());
        QVERIFY(picker.result().isEmpty());
        QVERIFY(picker.pick(rowOfGrade(picker, 3), 7));
        QVERIFY(!picker.isVisible());
        // Grade 3 step 7 holds 1320, so GF = 1320 - 1275 = -45.
        QCOMPARE(picker.result(), (QVariantMap{{"DER", 3}, {"KAD", 7}, {"GOS", 1320}, {"GF", -45}, {"TFA", 1}}));
        QVERIFY(asker.messages.isEmpty());
    }

    void aConfirmedExtraIndicatorChangesTheDifference() {
        Workplace place;
        place.createDatabase();
        data::execSql(place.db(), "INSERT INTO EKGOSTAN (SNFKOD, ALTKOD, DER, EKGOS) VALUES (2, 'A', 3, 2200)");
        data::execSql(place.db(), "INSERT INTO ELOHT (BKOD, DER, EKGOST, LOJMAN, OHT) VALUES (5, 3, 1100, 75.5, 40)");
        ScriptedAsker asker;
        const QVariantMap card{{"MODE", 1}, {"GOS", 1275}, {"EGOS", 1000}, {"SNFKOD", 2}, {"SNFALTKOD", "A"}, {"YENI", true}, {"BKOD", 5}};
        {
            // One scripted "yes" for the question about changing the extra indicator.
            asker.answers = {true};
            app::TFRMGOS picker(definitionsContext(place, asker), card);
            QVERIFY(picker.pick(rowOfGrade(picker, 3), 7));
            QCOMPARE(asker.takeLast(), QStringLiteral("DİKKAT! Ek gösterge DEĞİŞECEK, Onaylıyormusunuz?"));
            // 2200 is the EKGOSTAN row for class 2, sub-class A, grade 3.
            QCOMPARE(picker.result().value("EGOS").toInt(), 2200);
            // The difference counts both indicators, old against new: 2200 + 1320 - 1000 - 1275 =
            // 1245.
            QCOMPARE(picker.result().value("GF").toInt(), 2200 + 1320 - 1000 - 1275);
            // LTAZ and OHT come from the ELOHT row of unit 5 at grade 3.
            QCOMPARE(picker.result().value("LTAZ").toDouble(), 75.5);
            QCOMPARE(picker.result().value("OHT").toInt(), 40);
        }
        {
            asker.answers = {false};  // refused: the unit's extra indicator of a new card stays
            app::TFRMGOS picker(definitionsContext(place, asker), card);
            QVERIFY(picker.pick(rowOfGrade(picker, 3), 7));
            // 1100 is the unit's EKGOST from ELOHT. GF stays the grade difference alone, 1320 -
            // 1275 = -45.
            QCOMPARE(picker.result().value("EGOS").toInt(), 1100);
            QCOMPARE(picker.result().value("GF").toInt(), -45);
        }
        {
            QVariantMap pension = card;
            pension["MODE"] = 2;
            asker.answers = {true};
            app::TFRMGOS picker(definitionsContext(place, asker), pension);
            // In mode 2 the result keys carry the M prefix. No GF is returned, and grade 3 step 2
            // gives 1065.
            QVERIFY(picker.pick(rowOfGrade(picker, 3), 2));
            QCOMPARE(picker.result(), (QVariantMap{{"MDER", 3}, {"MKAD", 2}, {"MGOS", 1065}, {"MEGOS", 2200}}));
        }
    }

    void aPromotionRowAsksBeforeLowering() {
        Workplace place;
        place.createDatabase();
        ScriptedAsker asker;
        // Mode 3: the row already stands at grade 3 with indicator 1155 (CGOS) and KIDEM 24.
        const QVariantMap row{{"MODE", 3}, {"DER", 3}, {"CGOS", 1155}, {"GOS", 1155}, {"EGOS", 0}, {"KIDEM", 24}, {"SNFKOD", 1}};
        app::TFRMGOS picker(definitionsContext(place, asker), row);
        picker.show();
        // A grade number higher than the current one counts as a lowering. With no answer
        // scripted, the question is refused and pick returns false.
        QVERIFY(!picker.pick(rowOfGrade(picker, 4), 9));  // grade 4 is below grade 3: refused
        QCOMPARE(asker.takeLast(), QStringLiteral("DİKKAT! Derece Düşürme işlemi, Onaylıyormusunuz?"));
        QVERIFY(!picker.pick(rowOfGrade(picker, 3), 2));  // a lower step of the same grade: refused
        QCOMPARE(asker.takeLast(), QStringLiteral("DİKKAT! Kademe Düşürme işlemi, Onaylıyormusunuz?"));
        QVERIFY(picker.isVisible());
        QVERIFY(picker.pick(rowOfGrade(picker, 3), 5));  // upwards: no question
        QVERIFY(asker.messages.isEmpty());
        // The step rises from 2 to 5 and KIDEM rises by one to 25. GF = 1210 - 1155 = 55, and the
        // M columns repeat the picked grade, step and indicator.
        QCOMPARE(picker.result(), (QVariantMap{{"KAD", 5}, {"DER", 3}, {"GOS", 1210}, {"TFA", 1}, {"KIDEM", 25}, {"MDER", 3},
                                               {"MKAD", 5}, {"MGOS", 1210}, {"GF", 55}}));
    }

    void thePickerOpensByNameAndHandsItsResultBack() {
        Workplace place;
        place.createDatabase();
        ScriptedAsker asker;
        QVariantMap result;
        // The handler runs once the picker shows modally, so it is registered before openWindow.
        // openWindow has returned by the time result is read.
        whenModal<app::TFRMGOS>([&](app::TFRMGOS* picker) {
            QDir().mkpath(screenshotFolder());
            QVERIFY(picker->grab().save(screenshotFolder() + "/tfrmgos.png"));
            // Column 3 holds step 3, as the MKAD 3 in the result shows; grade 2 step 3 holds 1265.
            const QModelIndex cell = picker->grid()->model()->index(rowOfGrade(*picker, 2), 3);
            emit picker->grid()->doubleClicked(cell);
        });
        // The picker is opened by its name. The given map is its card, and the callback receives
        // the picked values.
        QVERIFY(app::openWindow(definitionsContext(place, asker),
                                {"TFRMGOS", {{"MODE", 2}, {"SNFKOD", 1}}, [&](const QVariantMap& r) { result = r; }}));
        QCOMPARE(result, (QVariantMap{{"MDER", 2}, {"MKAD", 3}, {"MGOS", 1265}}));
    }
};

}  // namespace

// Each call returns a new test object that the caller takes over.
QObject* makeIndicatorsTest() { return new IndicatorsTest; }

#include "indicators_test.moc"
