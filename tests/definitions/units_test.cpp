// The units window on a real database: new units and their codes, names stored as typed, the
// payroll kind, deleting a unit with its payroll data (asked first, all or nothing) and copying a
// unit with its cards and cash definitions (all or nothing), rows of the sibling program untouched.
#include "support.h"

#include "app/definitions/units.h"
#include "data/accounting.h"
#include "data/definitions.h"
#include "data/sql.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace bordro;
using namespace bordro::testing;

namespace {

// Returns the first column of the first row as an int, where NULL or non-numeric text gives 0. It
// reads a BKOD as well as COUNT(*).
int count(QSqlDatabase db, const QString& sql, const QVariantList& binds = {}) {
    return data::scalar(db, sql, binds).toInt();
}

// Unit 1 "Fen İşleri" with two cards, a stored month, archive rows and cash definitions; unit 2
// "Zabıta" with one card; a unit of the sibling program that shares code 1.
void fillUnits(QSqlDatabase db) {
    data::execSql(db, "INSERT INTO BIRIM (BKOD, BIRIM, TUR, MTUR, AKTIF, MAS, TAS, BASLIK) "
                      "VALUES (1, 'Fen İşleri', 'M', 'N', 'A', 'Ali Veli', 'Ayşe Öz', 'FEN BORDROSU')");
    data::execSql(db, "INSERT INTO BIRIM (BKOD, BIRIM, TUR, MTUR, AKTIF) VALUES (2, 'Zabıta', 'M', 'M', 'P')");
    // These TUR 'I' units (codes 1 and 9) must be ignored by listing, code numbering and deletion;
    // the copy test expects code 3 although 9 exists.
    data::execSql(db, "INSERT INTO BIRIM (BKOD, BIRIM, TUR, MTUR, AKTIF) VALUES (1, 'İşçi Fen', 'I', 'N', 'A')");
    data::execSql(db, "INSERT INTO BIRIM (BKOD, BIRIM, TUR, MTUR, AKTIF) VALUES (9, 'İşçi Park', 'I', 'N', 'A')");
    // Cards PKAYNO 1 and 2 belong to unit 1, card 3 to unit 2.
    for (auto [pk, bk, pkod] : {std::tuple{1, 1, 10}, std::tuple{2, 1, 11}, std::tuple{3, 2, 12}})
        data::execSql(db, "INSERT INTO MEMBORBIL (PKAYNO, BKOD, PKOD, DER, KAD, GOS, SENKOD, KAZS3) VALUES (?, ?, ?, 3, 2, 1320, 1, 'E')",
                      {pk, bk, pkod});
    // Unit 1 ends with 1 MEMMAAS + 2 MEMBORBIL + 1 MEMARSIV + 2 MEMNAKTAN + 1 MEMNAKBIL = 7 rows,
    // the number the deletion test starts from.
    data::execSql(db, "INSERT INTO MEMMAAS (PKAYNO, BKOD, PKOD, YIL, AY, TUR, MAAS) VALUES (1, 1, 10, '2024', 8, '1', 100)");
    data::execSql(db, "INSERT INTO MEMMAAS (PKAYNO, BKOD, PKOD, YIL, AY, TUR, MAAS) VALUES (3, 2, 12, '2024', 8, '1', 100)");
    data::execSql(db, "INSERT INTO MEMARSIV (PKAYNO, BKOD, PKOD, YIL, AY, TUR) VALUES (1, 1, 10, '2024', 8, '1')");
    data::execSql(db, "INSERT INTO MEMNAKBIL (BKOD, NAKTUR, KURAD) VALUES (1, '1', 'Belediye')");
    data::execSql(db, "INSERT INTO MEMNAKTAN (HARNO, BKOD, NAKTUR, HKOD, ACIK) VALUES (1, 1, '1', '830', 'Maaşlar')");
    data::execSql(db, "INSERT INTO MEMNAKTAN (HARNO, BKOD, NAKTUR, HKOD, ACIK) VALUES (2, 1, '1', '333', 'Sendika')");
    // The generator continues after the two inserted HARNO values, so a copy's cash lines get
    // HARNO 3 and 4.
    data::execSql(db, "SET GENERATOR GEN_HARNO TO 2");
}

class UnitsTest : public QObject {
    Q_OBJECT
private slots:
    void theFirstUnitGetsCodeOneAndNamesAreStoredAsTyped() {
        Workplace place;
        place.createDatabase();
        // A TUR 'I' unit with code 7 exists; the new unit still gets code 1, and this row is
        // checked unchanged later.
        data::execSql(place.db(), "INSERT INTO BIRIM (BKOD, BIRIM, TUR) VALUES (7, 'İşçi', 'I')");
        ScriptedAsker asker;
        app::TFRMKURTAN window(definitionsContext(place, asker));
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("BİRİM TANIMLAR"));
        QCOMPARE(window.list()->model()->rowCount(), 0);  // the sibling's unit is not listed
        QVERIFY(!window.deleteButton()->isEnabled());

        window.EKLE();
        QCOMPARE(window.mode(), app::TFRMKURTAN::Mode::Adding);
        QCOMPARE(window.addButton()->text(), QStringLiteral("Kayıt"));
        QCOMPARE(window.changeButton()->text(), QStringLiteral("İptal"));
        QVERIFY(!window.list()->isEnabled());
        // Quotes, a semicolon and a comment marker must be stored and listed exactly as typed.
        const QString name = QStringLiteral("Fen İşleri 'Müdürlüğü\"; --");
        window.field("BIRIM")->setText(name);
        window.field("TAS")->setText("Şükrü Çağlayan");
        // Index 4 is expected to store MTUR 'V' and to be shown again when the unit is selected.
        window.kindList()->setCurrentIndex(4);
        window.EKLE();
        QCOMPARE(window.mode(), app::TFRMKURTAN::Mode::Idle);
        QCOMPARE(window.addButton()->text(), QStringLiteral("Ekle"));
        const QList<data::Record> units = data::listUnits(place.db());
        QCOMPARE(units.size(), 1);
        QCOMPARE(units[0].value("BKOD").toInt(), 1);
        QCOMPARE(units[0].value("BIRIM").toString(), name);
        QCOMPARE(units[0].value("TAS").toString(), QStringLiteral("Şükrü Çağlayan"));
        QCOMPARE(units[0].value("MTUR").toString(), QStringLiteral("V"));
        QCOMPARE(units[0].value("AKTIF").toString(), QStringLiteral("A"));
        QCOMPARE(window.list()->model()->index(0, 0).data().toString(), name);

        // A second one gets the next code of this program's units; no kind chosen gives 'N'.
        window.EKLE();
        window.field("BIRIM")->setText("Zabıta");
        // With no kind chosen, MTUR is 'N'. The query returns the new BKOD, which count reads as
        // 2.
        window.kindList()->setCurrentIndex(-1);
        window.EKLE();
        QCOMPARE(count(place.db(), "SELECT BKOD FROM BIRIM WHERE BIRIM='Zabıta' AND MTUR='N' AND TUR='M'"), 2);

        // Changing, then cancelling, leaves the row as it was; changing and storing updates it.
        window.selectUnit(1);
        // DEGIS toggles: the first call enters Changing, the second cancels and restores the
        // field, and the third enters Changing again for EKLE to store.
        window.DEGIS();
        QCOMPARE(window.mode(), app::TFRMKURTAN::Mode::Changing);
        window.field("BIRIM")->setText("Başka");
        window.DEGIS();
        QCOMPARE(window.field("BIRIM")->text(), name);
        window.DEGIS();
        // Index 1 of the active list stores AKTIF 'P'.
        window.activeList()->setCurrentIndex(1);
        window.EKLE();
        QCOMPARE(data::scalar(place.db(), "SELECT AKTIF FROM BIRIM WHERE BKOD=1 AND TUR='M'").toString(), QStringLiteral("P"));
        QCOMPARE(data::scalar(place.db(), "SELECT BIRIM FROM BIRIM WHERE BKOD=7").toString(), QStringLiteral("İşçi"));
        QVERIFY(asker.messages.isEmpty());

        // The payroll kind list shows the current unit's kind.
        window.selectUnit(1);
        QCOMPARE(window.kindList()->currentText(), QStringLiteral("Başkan Vekalet Ücreti"));
    }

    void withoutTheChangeRightUnitsCannotBeChangedAndMissingWindowsAreDisabled() {
        Workplace place;
        place.createDatabase();
        fillUnits(place.db());
        ScriptedAsker asker;
        app::WindowContext context = definitionsContext(place, asker);
        // "H" takes away the change right, so the buttons are disabled and the slots do nothing.
        context.run.rightsFlagK = "H";
        app::TFRMKURTAN window(context);
        for (QPushButton* b : {window.addButton(), window.changeButton(), window.deleteButton()}) QVERIFY(!b->isEnabled());
        window.SIL();
        // All four BIRIM rows remain after SIL.
        QCOMPARE(count(place.db(), "SELECT COUNT(*) FROM BIRIM"), 4);
        for (const char* text : {"Kes. Birleştirme", "Nakit Bilgileri", "Birleşik Nakit"}) {
            QPushButton* b = window.windowButton(QString::fromUtf8(text));
            QVERIFY(b);
            // Each window button is enabled exactly when its window name is registered; disabled
            // ones carry the tooltip.
            QCOMPARE(b->isEnabled(), app::windowAvailable(text == QByteArray("Kes. Birleştirme") ? "TFRMEKBIR" : "TFRMNAKTNM"));
            if (!b->isEnabled()) QCOMPARE(b->toolTip(), QStringLiteral("Bu pencere henüz kullanılamıyor."));
        }
        // The yearly copy of the cash lines changes definitions: not without the right.
        QVERIFY(!window.windowButton(QStringLiteral("Nakit Güncelle"))->isEnabled());
        window.NAKITGUNCELLE();
        QVERIFY(asker.messages.isEmpty());
    }

    void theCashButtonsOpenTheDefinitionsInTheirModes() {
        Workplace place;
        place.createDatabase();
        fillUnits(place.db());
        ScriptedAsker asker;
        app::TFRMKURTAN window(definitionsContext(place, asker));
        QVariantList opened;
        // Replaces the TFRMNAKTNM factory with one that only records the request arguments. It is
        // restored before any assertion, so a failing check cannot leave it registered for later
        // tests.
        app::registerWindow("TFRMNAKTNM", [&](const app::WindowContext&, const app::WindowRequest& r) {
            opened << QVariant(r.arguments);
        });
        window.selectUnit(2);
        window.windowButton(QStringLiteral("Nakit Bilgileri"))->click();
        window.windowButton(QStringLiteral("Birleşik Nakit"))->click();
        app::registerCashWindows();  // the real window again
        QCOMPARE(opened.size(), 2);
        // Both buttons open TFRMNAKTNM for the selected BKOD 2 and differ only in MODE, 1 and 8.
        QCOMPARE(opened[0].toMap().value("MODE").toInt(), 1);
        QCOMPARE(opened[0].toMap().value("BKOD").toInt(), 2);
        QCOMPARE(opened[1].toMap().value("MODE").toInt(), 8);
        QCOMPARE(opened[1].toMap().value("BKOD").toInt(), 2);
    }

    void nakitGuncelleCopiesEveryUnitsLinesOfThePreviousYear() {
        Workplace place;
        place.createDatabase();
        fillUnits(place.db());  // two lines of unit 1 without a year
        const QSqlDatabase db = place.db();
        const char* insert = "INSERT INTO MEMNAKTAN (HARNO, BKOD, NAKTUR, YIL, HKOD, BKAYNO) VALUES (?, ?, ?, ?, ?, ?)";
        // 2023 lines of units 1 and 2, plus a 2024 line of unit 1 that the copy replaces; BKAYNO
        // 11 and 12 refer to GIDBUT KAYNO.
        data::execSql(db, insert, {10, 1, "1", "2023", "630.01.01.01.01", 11});
        data::execSql(db, insert, {11, 2, "B", "2023", "103.01", 12});
        data::execSql(db, insert, {12, 1, "1", "2024", "999", 0});

        // The accounting database: line 11 of 2023 has its counterpart 21 in 2024, line 12 none.
        const QString accounting = place.path("DFTX2024.GDB");
        data::createAccountingDatabase(accounting, {});
        {
            data::Database a(QStringLiteral("units-accounting"));
            a.open(accounting, {});
            data::execSql(a.db(), "DELETE FROM TANIM");
            data::execSql(a.db(), "INSERT INTO TANIM (K1,K2,K3,K4,FISOH) VALUES ('46','01','31','01','H')");
            const char* line = "INSERT INTO GIDBUT (KAYNO,KKOD,FKOD,FTIP,EKOD,ODENEK,YIL) VALUES (?,?,?,?,?,0,?)";
            data::execSql(a.db(), line, {11, "46.01.31.01", "01.3.2.00", "1", "01.1.1.01", "2023"});
            data::execSql(a.db(), line, {12, "46.01.31.01", "01.3.2.00", "1", "01.1.2.01", "2023"});
            data::execSql(a.db(), line, {21, "46.01.31.01", "01.3.2.00", "1", "01.1.1.01", "2024"});
            a.close();
        }
        ScriptedAsker asker;
        app::WindowContext context = definitionsContext(place, asker);
        context.accounting = std::make_shared<data::AccountingLink>(QStringLiteral("units-link"));
        context.accounting->setTarget({accounting, {}, u'1'});
        app::TFRMKURTAN window(context);
        // Joins BKOD, NAKTUR, HKOD and BKAYNO of the 2024 lines; "11:999:0" is unit 1, NAKTUR 1,
        // HKOD 999, BKAYNO 0.
        const auto lines = [&] {
            return data::scalar(db, "SELECT LIST(BKOD || NAKTUR || ':' || HKOD || ':' || BKAYNO, ' ') FROM "
                                    "(SELECT * FROM MEMNAKTAN WHERE YIL='2024' ORDER BY BKOD, HARNO)")
                .toString();
        };

        // No leaves everything as it was.
        window.windowButton(QStringLiteral("Nakit Güncelle"))->click();
        // With no scripted answers the warning gets No, so the 2024 line stays.
        QCOMPARE(asker.messages,
                 QStringList{"DİKKAT! Mevcut Tanımlar Silinecektir.\rYedek Almadan İşlem Yapmayınız...."});
        QCOMPARE(lines(), QStringLiteral("11:999:0"));

        asker.messages.clear();
        // On Yes the 2024 line is removed and both 2023 lines are copied with mapped BKAYNO, while
        // the 2023 and year-less lines are kept.
        asker.answers = {true};
        window.windowButton(QStringLiteral("Nakit Güncelle"))->click();
        QCOMPARE(asker.messages, (QStringList{"DİKKAT! Mevcut Tanımlar Silinecektir.\rYedek Almadan İşlem Yapmayınız....",
                                              "Güncellendi"}));
        QCOMPARE(lines(), QStringLiteral("11:630.01.01.01.01:21 2B:103.01:0"));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM MEMNAKTAN WHERE YIL='2023'"), 2);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM MEMNAKTAN WHERE YIL IS NULL"), 2);

        // Before 2021 nothing is asked and nothing copied.
        context.run.workingYear = QStringLiteral("2020");
        asker.messages.clear();
        // A new window is built because the working year is read from the context it gets.
        app::TFRMKURTAN earlier(context);
        earlier.NAKITGUNCELLE();
        QVERIFY(asker.messages.isEmpty());
        // 2 year-less + 2 of 2023 + 2 of 2024 = 6.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM MEMNAKTAN"), 6);  // as the copy left them
    }

    void deletingAUnitAsksAndRemovesAllItsPayrollData() {
        Workplace place;
        place.createDatabase();
        fillUnits(place.db());
        ScriptedAsker asker;
        app::TFRMKURTAN window(definitionsContext(place, asker));
        window.selectUnit(1);
        // The first question names the selected unit.
        const QString first = QStringLiteral("D İ K K A T  !\rFen İşleri BİRİMİ VE BİRİME AİT BÜTÜN BİLGİLER SİLİNECEKTİR\r ONAYLIYORMUSUNUZ");
        const QString second = QStringLiteral("DİKKAT!! Birim maaşlarda kullanılmıştır, devam ederseniz birime ait bütün "
                                              "bilgiler silinecektir. Onaylıyormusunuz?");
        auto rowsOfUnit1 = [&] {
            return count(place.db(), "SELECT (SELECT COUNT(*) FROM MEMMAAS WHERE BKOD=1) + (SELECT COUNT(*) FROM MEMBORBIL WHERE BKOD=1) + "
                                     "(SELECT COUNT(*) FROM MEMARSIV WHERE BKOD=1) + (SELECT COUNT(*) FROM MEMNAKTAN WHERE BKOD=1) + "
                                     "(SELECT COUNT(*) FROM MEMNAKBIL WHERE BKOD=1) FROM RDB$DATABASE");
        };
        QCOMPARE(rowsOfUnit1(), 7);
        window.SIL();  // "No" to the first question
        QCOMPARE(asker.messages, QStringList{first});
        asker.messages.clear();
        // The second question comes because unit 1 has MEMMAAS rows.
        asker.answers = {true, false};  // "No" to the second
        window.SIL();
        QCOMPARE(asker.messages, (QStringList{first, second}));
        QCOMPARE(rowsOfUnit1(), 7);

        asker.messages.clear();
        asker.answers = {true, true};
        // After two Yes answers all seven rows go, along with unit 1's TUR 'M' row; the list
        // shrinks from 2 to 1.
        window.SIL();
        QCOMPARE(asker.messages, (QStringList{first, second, "Birim Silme Başarılı Oldu.."}));
        QCOMPARE(rowsOfUnit1(), 0);
        QCOMPARE(count(place.db(), "SELECT COUNT(*) FROM BIRIM WHERE BKOD=1 AND TUR='M'"), 0);
        QCOMPARE(count(place.db(), "SELECT COUNT(*) FROM BIRIM WHERE BKOD=1 AND TUR='I'"), 1);  // the sibling's unit stays
        QCOMPARE(count(place.db(), "SELECT COUNT(*) FROM MEMBORBIL WHERE BKOD=2"), 1);
        QCOMPARE(count(place.db(), "SELECT COUNT(*) FROM MEMMAAS WHERE BKOD=2"), 1);
        QCOMPARE(window.list()->model()->rowCount(), 1);
    }

    void aUnitWithoutPayrollRowsIsDeletedWithItsCardsAfterOneQuestion() {
        Workplace place;
        place.createDatabase();
        fillUnits(place.db());
        // Without MEMMAAS rows the second question is skipped, so one Yes is enough: the question
        // plus the success message.
        data::execSql(place.db(), "DELETE FROM MEMMAAS WHERE BKOD=2");
        ScriptedAsker asker;
        asker.answers = {true};
        app::TFRMKURTAN window(definitionsContext(place, asker));
        window.selectUnit(2);
        window.SIL();
        QCOMPARE(asker.messages.size(), 2);
        QCOMPARE(asker.takeLast(), QStringLiteral("Birim Silme Başarılı Oldu.."));
        QCOMPARE(count(place.db(), "SELECT COUNT(*) FROM MEMBORBIL WHERE BKOD=2"), 0);
        // The next unit gets code 2 again and starts without anybody's card.
        window.EKLE();
        window.field("BIRIM")->setText("Yeni");
        window.EKLE();
        QCOMPARE(count(place.db(), "SELECT BKOD FROM BIRIM WHERE BIRIM='Yeni'"), 2);
        QCOMPARE(count(place.db(), "SELECT COUNT(*) FROM MEMBORBIL WHERE BKOD=2"), 0);
    }

    void aDeletionTheDatabaseRefusesDeletesNothing() {
        Workplace place;
        place.createDatabase();
        fillUnits(place.db());
        data::execSql(place.db(), "CREATE EXCEPTION BIRIM_KILITLI 'kilitli'");
        // Every BIRIM deletion raises an error. The unchanged counts in the other tables show the
        // whole deletion is undone, not only the BIRIM row.
        data::execSql(place.db(), "CREATE TRIGGER BIRIM_SILME FOR BIRIM BEFORE DELETE AS BEGIN EXCEPTION BIRIM_KILITLI; END");
        ScriptedAsker asker;
        asker.answers = {true, true};
        app::TFRMKURTAN window(definitionsContext(place, asker));
        window.selectUnit(1);
        window.SIL();
        QCOMPARE(asker.takeLast(), QStringLiteral("Dikkat! Hata Oluştu, Birim Silinemedi"));
        QCOMPARE(count(place.db(), "SELECT COUNT(*) FROM MEMMAAS WHERE BKOD=1"), 1);
        QCOMPARE(count(place.db(), "SELECT COUNT(*) FROM MEMBORBIL WHERE BKOD=1"), 2);
        QCOMPARE(count(place.db(), "SELECT COUNT(*) FROM MEMNAKTAN WHERE BKOD=1"), 2);
        QCOMPARE(window.list()->model()->rowCount(), 2);
    }

    void copyingAUnitCopiesItsCardsAndCashDefinitions() {
        Workplace place;
        place.createDatabase();
        fillUnits(place.db());
        ScriptedAsker asker;
        app::TFRMKURTAN window(definitionsContext(place, asker));
        window.selectUnit(1);
        // Supplies the name without a dialog; the list's first action starts the copy.
        window.askName = [](QWidget*) { return QStringLiteral("Fen İşleri (kopya) 'B'"); };
        window.list()->actions().first()->trigger();
        QCOMPARE(asker.messages, (QStringList{"Bordro Bilgileri Kopyalandı", "Nakit Kopyalandı"}));
        // 3 is the highest TUR 'M' code, 2, plus one; the TUR 'I' codes 1 and 9 do not count.
        QCOMPARE(window.currentUnit(), 3);  // the highest code of this program's units was 2
        const data::Record copy = data::readRecords(place.db(), "SELECT * FROM BIRIM WHERE BKOD=3").first();
        QCOMPARE(copy.value("BIRIM").toString(), QStringLiteral("Fen İşleri (kopya) 'B'"));
        QCOMPARE(copy.value("TUR").toString(), QStringLiteral("M"));
        QCOMPARE(copy.value("TAS").toString(), QStringLiteral("Ayşe Öz"));
        QCOMPARE(copy.value("BASLIK").toString(), QStringLiteral("FEN BORDROSU"));
        // The same people with the same PKAYNO and PKOD, each now with a card in both units.
        QCOMPARE(data::scalar(place.db(), "SELECT LIST(PKAYNO || '/' || PKOD || '/' || GOS || '/' || KAZS3, ' ') FROM "
                                          "(SELECT * FROM MEMBORBIL WHERE BKOD=3 ORDER BY PKAYNO)").toString(),
                 QStringLiteral("1/10/1320/E 2/11/1320/E"));
        QCOMPARE(count(place.db(), "SELECT COUNT(*) FROM MEMBORBIL WHERE BKOD=1"), 2);
        // Copied cards keep PKAYNO, PKOD, GOS and KAZS3, but TERTAR is left empty.
        QVERIFY(data::scalar(place.db(), "SELECT FIRST 1 TERTAR FROM MEMBORBIL WHERE BKOD=3").isNull());
        QCOMPARE(data::scalar(place.db(), "SELECT KURAD FROM MEMNAKBIL WHERE BKOD=3").toString(), QStringLiteral("Belediye"));
        // HARNO 3 and 4 come from the generator set to 2 in fillUnits.
        QCOMPARE(data::scalar(place.db(), "SELECT LIST(HARNO || ':' || ACIK, ' ') FROM (SELECT * FROM MEMNAKTAN WHERE BKOD=3 ORDER BY HARNO)")
                     .toString(),
                 QStringLiteral("3:Maaşlar 4:Sendika"));
        QCOMPARE(count(place.db(), "SELECT COUNT(*) FROM MEMMAAS WHERE BKOD=3"), 0);  // payroll rows are not copied

        // An empty name copies nothing.
        window.askName = [](QWidget*) { return QString(); };
        window.list()->actions().first()->trigger();
        // Still the two original units plus the one copy made above.
        QCOMPARE(count(place.db(), "SELECT COUNT(*) FROM BIRIM WHERE TUR='M'"), 3);
    }

    void aCopyTheDatabaseRefusesLeavesNoHalfUnit() {
        Workplace place;
        place.createDatabase();
        fillUnits(place.db());
        data::execSql(place.db(), "CREATE EXCEPTION NAKIT_KILITLI 'kilitli'");
        // Blocking every MEMNAKTAN insert makes the copy fail at the cash lines. Only the failure
        // message appears, and the unit, cards and MEMNAKBIL counts are as fillUnits left them.
        data::execSql(place.db(), "CREATE TRIGGER NAKIT_EKLEME FOR MEMNAKTAN BEFORE INSERT AS BEGIN EXCEPTION NAKIT_KILITLI; END");
        ScriptedAsker asker;
        app::TFRMKURTAN window(definitionsContext(place, asker));
        window.selectUnit(1);
        window.KOPYALA("Kopya");
        QCOMPARE(asker.messages, QStringList{"Bordro Bilgileri Kopyalanamadı"});
        QCOMPARE(count(place.db(), "SELECT COUNT(*) FROM BIRIM WHERE TUR='M'"), 2);
        QCOMPARE(count(place.db(), "SELECT COUNT(*) FROM MEMBORBIL"), 3);
        QCOMPARE(count(place.db(), "SELECT COUNT(*) FROM MEMNAKBIL"), 1);
    }

    void screenshot() {
        Workplace place;
        place.createDatabase();
        fillUnits(place.db());
        ScriptedAsker asker;
        app::TFRMKURTAN window(definitionsContext(place, asker));
        window.show();
        window.selectUnit(1);
        // The folder is created first, since save returns false when the path cannot be written.
        QDir().mkpath(screenshotFolder());
        QVERIFY(window.grab().save(screenshotFolder() + "/tfrmkurtan.png"));
    }
};

}  // namespace

// Returns a new test object without a parent.
QObject* makeUnitsTest() { return new UnitsTest; }

#include "units_test.moc"
