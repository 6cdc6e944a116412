// The civil registry windows: the editor's checks in their order (nothing stored until all pass),
// the new row's number from the generator and its audit row, change mode with the seniority
// warning, the province → district lookup, and the list in choice mode handing back the person
// chosen or just added.
#include "fixture.h"

#include "app/shell/rowsmodel.h"
#include "app/registry/tfrmsicbil.h"
#include "app/registry/tfrmsicil.h"
#include "data/sql.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace bordro;
using namespace bordro::testing;

namespace {

const QString kValidTc = QStringLiteral("10000000146");

class RegistryTest : public QObject {
    Q_OBJECT
private slots:
    void checksInOrderThenStore() {
        Workplace place;
        prepareInstitution(place);
        QSqlDatabase db = place.db();
        // Rows loaded without the generator hold the numbers it would hand out first.
        addPerson(db, 1, "AHMET", "YILMAZ", "12345678950");
        addPerson(db, 2, "AYŞE", "KAYA", "23456789138");
        ScriptedAsker asker;
        app::TFRMSICBIL editor(contextOf(place, asker), app::TFRMSICBIL::Add, 0);

        struct Step {
            const char* column;  // the field typed before the save
            QString text;
            QString message;     // the message of the save that follows
            const char* focus;   // the field that gets the focus
        };
        const Step steps[] = {
            {"ADI", "", "DİKKAT!! Adı Giriniz", "ADI"},
            {"ADI", "MEHMET", "DİKKAT!! Soyadı Giriniz", "SOYADI"},
            {"SOYADI", "ÖZTÜRK", "DİKKAT!! T.C.Kimlik Numarasını Giriniz", "TCKNO"},
            {"TCKNO", "1000000014", "DİKKAT!! T.C.Kimlik Numarası 11 haneli olmalıdır.", "TCKNO"},
            {"TCKNO", "10000000147", "DİKKAT!! T.C.Kimlik Numarası geçersiz: kontrol haneleri tutmuyor.", "TCKNO"},
            {"TCKNO", "1000000014A", "DİKKAT!! T.C.Kimlik Numarası yalnızca rakamlardan oluşmalıdır.", "TCKNO"},
            {"TCKNO", kValidTc, "DİKKAT!! Emekli Sicil Numarasını Giriniz", "EMSNO"},
            {"EMSNO", "E-998877", "DİKKAT!! Doğum Tarihi geçersiz: \"31.02.1990\". Tarihi GG.AA.YYYY biçiminde giriniz.",
             "DTAR"},
        };
        editor.show();
        editor.field("DTAR")->setText("31.02.1990");
        for (const Step& step : steps) {
            editor.field(step.column)->setText(step.text);
            QVERIFY(!editor.KAYIT());
            QCOMPARE(asker.takeLast(), step.message);
            QCOMPARE(editor.focusWidget(), editor.field(step.focus));
            QCOMPARE(countOf(db, "SELECT COUNT(*) FROM SICIL"), 2);
        }
        editor.field("DTAR")->setText("29.02.1988");
        editor.field("KGT")->setText("1.3.2010");
        editor.field("FHTUT")->setText("12,50");
        editor.lookup("CINS")->setCurrentIndex(editor.lookup("CINS")->findText("Erkek"));
        QVERIFY(editor.KAYIT());
        QVERIFY(asker.messages.isEmpty());
        QCOMPARE(editor.recordNumber(), 3);  // the generator is moved past the numbers in use

        QSqlQuery row = data::execSql(db, "SELECT ADI, SOYADI, TCKNO, EMSNO, DTAR, KGT, CINS, FHTUT, TUR FROM SICIL "
                                          "WHERE PKAYNO=3");
        QVERIFY(row.next());
        QCOMPARE(row.value("ADI").toString().trimmed(), QString("MEHMET"));
        QCOMPARE(row.value("SOYADI").toString().trimmed(), QString("ÖZTÜRK"));
        QCOMPARE(row.value("TCKNO").toString(), kValidTc);
        QCOMPARE(row.value("EMSNO").toString(), QString("E-998877"));
        QCOMPARE(row.value("DTAR").toDate(), QDate(1988, 2, 29));
        QCOMPARE(row.value("KGT").toDate(), QDate(2010, 3, 1));
        QCOMPARE(row.value("CINS").toString(), QString("E"));
        QCOMPARE(row.value("FHTUT").toDouble(), 12.5);
        QCOMPARE(row.value("TUR").toString(), QString("M"));

        QSqlQuery audit = data::execSql(db, "SELECT BOLUM, TUR, ACIK, USR FROM IZLEM");
        QVERIFY(audit.next());
        QCOMPARE(audit.value("BOLUM").toString(), QString("SICBIL"));
        QCOMPARE(audit.value("TUR").toString(), QString("Y"));
        QCOMPARE(audit.value("ACIK").toString(), QString("TCK NO: 10000000146ADI: MEHMET ÖZTÜRK"));
        QCOMPARE(audit.value("USR").toString(), QString("TEVRA"));
        QVERIFY(!audit.next());

        // The next new row draws the next number.
        app::TFRMSICBIL second(contextOf(place, asker), app::TFRMSICBIL::Add, 0);
        second.field("ADI")->setText("ZEYNEP");
        second.field("SOYADI")->setText("ARSLAN");
        second.field("TCKNO")->setText("34567891238");
        second.field("EMSNO")->setText("E-1");
        QVERIFY(second.KAYIT());
        QCOMPARE(second.recordNumber(), 4);
    }

    // Change mode: the row is shown, "Kıd.Yılı" follows the entry date, the seniority warning
    // compares it with the card, and the store is a change with its own audit row.
    void changeModeAndSeniority() {
        Workplace place;
        prepareInstitution(place);
        QSqlDatabase db = place.db();
        const QDate today = testToday();
        const QDate started = today.addYears(-4).addDays(-200);
        addPerson(db, 7, "FATMA", "ŞAHİN", "45678912316", started);
        addCard(db, 7, kUnitA, 12, {{"KIDEM", 4}});
        ScriptedAsker asker;
        {
            app::TFRMSICBIL editor(contextOf(place, asker), app::TFRMSICBIL::Change, 7);
            QCOMPARE(editor.field("ADI")->text(), QString("FATMA"));
            QCOMPARE(editor.seniorityText(), QString("04"));
            editor.checkSeniority();
            QVERIFY(asker.messages.isEmpty());
            editor.field("KGT")->setText(registry_date(today.addDays(-100)));
            QCOMPARE(editor.seniorityText(), QString("00"));
        }
        data::execSql(db, "UPDATE MEMBORBIL SET KIDEM=5 WHERE PKAYNO=7");
        app::TFRMSICBIL editor(contextOf(place, asker), app::TFRMSICBIL::Change, 7);
        editor.checkSeniority();
        QCOMPARE(asker.takeLast(), QStringLiteral("DİKKAT! İşe Giriş tarihi ile Maaş Kıdem yılı Uyumsuz.. Düzeltiniz."));
        editor.field("BABA")->setText("HASAN");
        QVERIFY(editor.KAYIT());
        QCOMPARE(data::scalar(db, "SELECT BABA FROM SICIL WHERE PKAYNO=7").toString(), QString("HASAN"));
        QCOMPARE(data::scalar(db, "SELECT TUR FROM IZLEM WHERE BOLUM='SICBIL'").toString(), QString("D"));
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM SICIL"), 1);
    }

    // The district list holds the districts of the chosen province only; the stored codes come back.
    void provinceThenDistrict() {
        Workplace place;
        prepareInstitution(place);
        QSqlDatabase db = place.db();
        ScriptedAsker asker;
        app::TFRMSICBIL editor(contextOf(place, asker), app::TFRMSICBIL::Add, 0);
        QComboBox* il = editor.lookup("ILKOD");
        QComboBox* ilce = editor.lookup("ILCEKOD");
        QCOMPARE(ilce->count(), 1);  // only the empty choice before a province
        il->setCurrentIndex(il->findData(1));
        const int adana = countOf(db, "SELECT COUNT(*) FROM ILCE WHERE ILKOD=1");
        QVERIFY(adana > 3);
        QCOMPARE(ilce->count(), adana + 1);
        ilce->setCurrentIndex(ilce->findText("CEYHAN"));
        editor.field("ADI")->setText("ALİ");
        editor.field("SOYADI")->setText("DEMİR");
        editor.field("TCKNO")->setText(kValidTc);
        editor.field("EMSNO")->setText("X1");
        QVERIFY(editor.KAYIT());
        QSqlQuery row = data::execSql(db, "SELECT ILKOD, ILCEKOD FROM SICIL WHERE PKAYNO=?", {editor.recordNumber()});
        QVERIFY(row.next());
        QCOMPARE(row.value("ILKOD").toInt(), 1);
        QCOMPARE(row.value("ILCEKOD").toInt(), 1219);

        app::TFRMSICBIL again(contextOf(place, asker), app::TFRMSICBIL::Change, editor.recordNumber());
        QCOMPARE(again.lookup("ILKOD")->currentData().toInt(), 1);
        QCOMPARE(again.lookup("ILCEKOD")->currentText(), QString("CEYHAN"));
        il = again.lookup("ILKOD");
        il->setCurrentIndex(il->findData(6));
        QVERIFY(again.lookup("ILCEKOD")->findText("CEYHAN") < 0);
    }

    // The list opened by name in choice mode: count, sort, search, a new person added through the
    // editor gets the cursor and is handed back by "F5-Seç"; the delete key removes nothing.
    void choiceModeThroughTheTable() {
        Workplace place;
        prepareInstitution(place);
        QSqlDatabase db = place.db();
        addPerson(db, 1, "ZEKİ", "ACAR", "12345678950");
        addPerson(db, 2, "ALİ", "BULUT", "23456789138");
        addPerson(db, 3, "İLKER", "CAN", "34567891238");
        data::execSql(db, "UPDATE SICIL SET EMSNO='300' WHERE PKAYNO=1");
        data::execSql(db, "UPDATE SICIL SET EMSNO='100' WHERE PKAYNO=2");
        data::execSql(db, "UPDATE SICIL SET EMSNO='200' WHERE PKAYNO=3");
        ScriptedAsker asker;
        QVariantMap handedBack;
        bool checked = false;
        whenModal<app::TFRMSICIL>([&](app::TFRMSICIL* list) {
            QVERIFY(list->chooseButton()->isVisible());
            QCOMPARE(list->countLabel()->text(), QString("3 Kişi"));
            QCOMPARE(app::shownText(list->grid(), 0, 1), QString("ALİ BULUT"));
            list->setOrder(data::RegistryOrder::PensionNumber);
            QCOMPARE(app::shownText(list->grid(), 0, 2), QString("100"));
            list->searchBox()->setText("30");
            QCOMPARE(list->currentRecord(), 1);
            list->setOrder(data::RegistryOrder::Name);
            list->searchBox()->setText("i");  // Turkish casing: "i" finds "İLKER"
            QCOMPARE(list->currentRecord(), 3);
            QTest::keyClick(list->grid(), Qt::Key_Delete);
            QCOMPARE(countOf(db, "SELECT COUNT(*) FROM SICIL"), 3);

            whenModal<app::TFRMSICBIL>([&](app::TFRMSICBIL* editor) {
                editor->field("ADI")->setText("BERK");
                editor->field("SOYADI")->setText("DURU");
                editor->field("TCKNO")->setText("45678912316");
                editor->field("EMSNO")->setText("050");
                QVERIFY(editor->KAYIT());
                screenshot(editor, "registry-editor");
            });
            list->EKLE();
            QCOMPARE(list->countLabel()->text(), QString("4 Kişi"));
            QCOMPARE(list->currentRecord(), 4);
            screenshot(list, "registry-list");
            checked = true;
            pressKey(list, Qt::Key_F5);
        });
        app::WindowContext context = contextOf(place, asker);
        QVERIFY(app::openWindow(context, {"TFRMSICIL", {{"MODE", "SECIM"}}, [&](const QVariantMap& r) { handedBack = r; }}));
        QVERIFY(checked);
        QCOMPARE(handedBack.value("PKAYNO").toInt(), 4);

        // Browse mode has no choice button; closing without a store hands nothing back.
        handedBack.clear();
        whenModal<app::TFRMSICIL>([&](app::TFRMSICIL* list) {
            QVERIFY(!list->chooseButton()->isVisible());
            pressKey(list, Qt::Key_Escape);
        });
        QVERIFY(app::openWindow(context, {"TFRMSICIL", {{"MODE", 0}}, [&](const QVariantMap& r) { handedBack = r; }}));
        QVERIFY(handedBack.isEmpty());
    }

    // The list sorts names the Turkish way, as the database's Turkish collation does: C before Ç,
    // I before İ, O before Ö, S before Ş, U before Ü.
    void turkishOrderOfNames() {
        Workplace place;
        prepareInstitution(place);
        QSqlDatabase db = place.db();
        const QStringList stored = {"ÜMİT", "ŞÜKRÜ", "İPEK", "OYA", "ÇETİN", "UMUT", "IŞIL", "SEDA", "ÖMER", "CEM"};
        const char* numbers[] = {"12345678950", "23456789138", "34567891238", "45678912316", "10000000146",
                                 "12345678950", "23456789138", "34567891238", "45678912316", "10000000146"};
        for (int i = 0; i < stored.size(); ++i) addPerson(db, i + 1, stored[i], "AK", numbers[i]);
        const QStringList expected = {"CEM AK",  "ÇETİN AK", "IŞIL AK",  "İPEK AK", "OYA AK",
                                      "ÖMER AK", "SEDA AK",  "ŞÜKRÜ AK", "UMUT AK", "ÜMİT AK"};
        QStringList byDatabase;
        for (const data::RegistryListRow& r : data::readRegistryList(db, data::RegistryOrder::Name)) byDatabase << r.ADSOY;
        QCOMPARE(byDatabase, expected);
        ScriptedAsker asker;
        app::TFRMSICIL list(contextOf(place, asker), false);
        QStringList shown;
        for (int r = 0; r < list.grid()->model()->rowCount(); ++r) shown << app::shownText(list.grid(), r, 1);
        QCOMPARE(shown, expected);
        list.searchBox()->setText("ş");
        QCOMPARE(list.currentRecord(), 2);
    }

private:
    static QString registry_date(const QDate& d) { return d.toString("dd.MM.yyyy"); }
};

}  // namespace

QObject* makeRegistryTest() { return new RegistryTest; }

#include "registry_test.moc"
