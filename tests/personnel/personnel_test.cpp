// The personnel window and its small windows on a real database: adding a card for a registry
// row, the checks and messages of saving, changing a card with its audit text, a failed save, the
// unit transfer with its refusal, deleting a card, the quick-entry grid and the person searches.
#include "apptest.h"

#include "app/personnel/personneldialogs.h"
#include "app/personnel/tfrmmaasbil.h"
#include "app/definitions/indicators.h"
#include "app/payroll/tfrmpbor.h"
#include "app/personnel/tfrmper.h"
#include "app/registry/tfrmsicil.h"
#include "data/cards.h"
#include "data/dataerror.h"
#include "data/institution.h"
#include "data/sql.h"
#include "reports/report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

#include <memory>
#include <QTest>

using namespace bordro;
using namespace bordro::testing;

namespace {

const QString kFen = QStringLiteral("FEN İŞLERİ MÜDÜRLÜĞÜ");
const QString kMali = QStringLiteral("MALİ HİZMETLER MÜDÜRLÜĞÜ");

// A registry row as the registry window stores it: PKAYNO from the generator.
int newPerson(QSqlDatabase db, const QString& first, const QString& last, const QString& emsno) {
    const int pk = data::scalar(db, "SELECT GEN_ID(GEN_PKAYNO,1) FROM RDB$DATABASE").toInt();
    data::execSql(db, "INSERT INTO SICIL (PKAYNO,TUR,TCKNO,EMSNO,ADI,SOYADI,BABA,CINS) VALUES (?,'M',?,?,?,?,'Ali','E')",
                  {pk, QString::number(10000000000LL + pk * 7919LL), emsno, first, last});
    return pk;
}

void addCard(QSqlDatabase db, int pk, int bkod, int pkod, const QVariantMap& more = {}) {
    QVariantMap card{{"PKAYNO", pk}, {"BKOD", bkod}, {"PKOD", pkod}, {"GSSTUR", "E"}, {"DURUM", "E"},
                     {"MHAL", "1"},  {"DER", 8},     {"KAD", 2},     {"GOS", 1100}};
    for (auto it = more.begin(); it != more.end(); ++it) card.insert(it.key(), it.value());
    data::insertCard(db, card, std::nullopt, {}, {}, std::nullopt);
}

// Three units (two regular, one council), two earning kinds in use and one not, two deduction
// kinds, a union, a title; the audit trail on.
struct Fixture {
    Workplace place;
    ScriptedAsker asker;
    int ayse = 0, mehmet = 0, zeynep = 0;

    Fixture() {
        place.createDatabase();
        QSqlDatabase db = place.db();
        data::execSql(db, "UPDATE PTANIM SET IZL='E', UDUR='E', MBKOD=1, CYIL='2024', ONIZ='H'");
        const std::tuple<int, QString, QString> units[] = {{1, kFen, "N"}, {2, kMali, "N"}, {3, "MECLİS", "M"}};
        for (const auto& [bkod, name, kind] : units)
            data::execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (?,?,'M',?,'A')", {bkod, name, kind});
        data::execSql(db, "INSERT INTO UNTAN (UKOD,UNVAN,YOP,BKOD) VALUES (1,'Memur',800,0)");
        data::execSql(db, "INSERT INTO MEMHESTUR (HNO,BKOD,ADI,DUR,TUR,TUTAR) VALUES (1,0,'Sabit Ödeme','V','S',1500)");
        data::execSql(db, "INSERT INTO MEMHESTUR (HNO,BKOD,ADI,DUR,TUR,TUTAR) VALUES (2,0,'Eski Ödeme','H','D',0)");
        data::execSql(db, "INSERT INTO MEMHESTUR (HNO,BKOD,ADI,DUR,TUR,TUTAR) VALUES (3,0,'Nöbet Ücreti','V','D',0)");
        data::execSql(db, "INSERT INTO MEMKES (HARNO,KESADI,TUTAR,TUMPER,AKTIF) VALUES (1,'Kooperatif',0,'H','A')");
        data::execSql(db, "INSERT INTO MEMKES (HARNO,KESADI,TUTAR,TUMPER,AKTIF) VALUES (2,'Eski Aidat',0,'H','P')");
        data::execSql(db, "INSERT INTO SENDIKA (SENKOD,TUR,SENDIKA) VALUES (1,'M','Örnek Sendika')");
        ayse = newPerson(db, "AYŞE", "YILMAZ", "E00000001");
        mehmet = newPerson(db, "MEHMET", "KAYA", "E00000002");
        zeynep = newPerson(db, "ZEYNEP", "DEMİR", "E00000003");
        addCard(db, ayse, 1, 10);
        addCard(db, mehmet, 1, 20, {{"DURUM", "H"}});
    }

    app::WindowContext context() {
        app::WindowContext c;
        c.session = std::make_shared<data::Session>(place.db());
        c.asker = &asker;
        c.run.workingYear = "2024";
        c.run.month = testToday().month();
        c.run.institution = data::readInstitution(place.db());
        c.today = testToday();
        c.user = {QStringLiteral("TEVRA"), QStringLiteral("Test Kullanıcısı")};
        return c;
    }

    int count(const QString& sql, const QVariantList& binds = {}) { return data::scalar(place.db(), sql, binds).toInt(); }
    QString value(const QString& sql, const QVariantList& binds = {}) {
        return data::scalar(place.db(), sql, binds).toString().trimmed();
    }
};

// A grid's rows and cells as the view shows them.
int rowsOf(QAbstractItemView* grid) { return grid->model()->rowCount(); }
QModelIndex cellOf(QAbstractItemView* grid, int row, int column) { return grid->model()->index(row, column); }
QString textOf(QAbstractItemView* grid, int row, int column) { return cellOf(grid, row, column).data().toString(); }
bool editable(QAbstractItemView* grid, int row, int column) {
    return grid->model()->flags(cellOf(grid, row, column)) & Qt::ItemIsEditable;
}
int alignmentOf(QAbstractItemView* grid, int row, int column) {
    return cellOf(grid, row, column).data(Qt::TextAlignmentRole).toInt();
}

QStringList listNames(QAbstractItemView* list) {
    QStringList names;
    for (int r = 0; r < rowsOf(list); ++r) names << textOf(list, r, 2);
    return names;
}

void screenshot(QWidget& w, const QString& name) {
    QDir().mkpath(screenshotFolder());
    QVERIFY(w.grab().save(screenshotFolder() + "/" + name + ".png"));
}

class PersonnelTest : public QObject {
    Q_OBJECT
private slots:
    // The list shows the unit's cards; a person who left shows only with "Tümü"; the earning rows
    // are the kinds in use, stacked without gaps, a kind 'S' as a yes/no choice; a council unit
    // shows the card without its two pages.
    void theListAndTheCardLayout() {
        Fixture f;
        app::TFRMPER window(f.context(), 0);
        window.resize(1280, 800);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("PERSONEL BİLGİLERİ"));
        QCOMPARE(window.currentUnit(), 1);
        QCOMPARE(listNames(window.list()), QStringList{"AYŞE YILMAZ"});
        window.allBox()->setChecked(true);
        QCOMPARE(listNames(window.list()), (QStringList{"AYŞE YILMAZ", "MEHMET KAYA"}));
        // A click on a heading sorts by that column; the cursor stays on its person.
        QVERIFY(window.selectPerson(f.ayse));
        window.list()->sortByColumn(2, Qt::DescendingOrder);
        QCOMPARE(listNames(window.list()), (QStringList{"MEHMET KAYA", "AYŞE YILMAZ"}));
        QCOMPARE(window.currentPerson(), f.ayse);
        window.list()->sortByColumn(0, Qt::AscendingOrder);
        QCOMPARE(listNames(window.list()), (QStringList{"AYŞE YILMAZ", "MEHMET KAYA"}));
        // The code column stands right as numbers do; the names left.
        QCOMPARE(alignmentOf(window.list(), 0, 0), int(Qt::AlignRight | Qt::AlignVCenter));
        QVERIFY(!(alignmentOf(window.list(), 0, 2) & Qt::AlignRight));
        QCOMPARE(window.earningCaptions(), (QStringList{"Sabit Ödeme", "Nöbet Ücreti"}));
        QVERIFY(qobject_cast<QComboBox*>(window.field("KAZS1")));
        QVERIFY(qobject_cast<QLineEdit*>(window.field("KAZ3")));
        QVERIFY(!window.field("KAZ2") && !window.field("KAZS2"));
        QCOMPARE(window.deductionCaptions(), QStringList{"Kooperatif"});
        // The card is read-only while browsing; the registry values are shown beside it.
        QVERIFY(window.selectPerson(f.ayse));
        QCOMPARE(window.fieldText("ADSOY"), QStringLiteral("AYŞE YILMAZ"));
        QCOMPARE(window.fieldText("EMSICNO"), QStringLiteral("E00000001"));
        QCOMPARE(window.fieldText("GOS"), QStringLiteral("1100"));
        QVERIFY(qobject_cast<QLineEdit*>(window.field("GOS"))->isReadOnly());
        QVERIFY(!window.field("GSSTUR")->isEnabled());
        // Without the registry window in the program, "Ekle" is there but disabled and says why.
        if (!app::windowAvailable("TFRMSICIL")) {
            QVERIFY(!window.addButton()->isEnabled());
            QCOMPARE(window.addButton()->toolTip(), app::TFRMPER::kNotYetAvailable);
        }
        for (const char* name : {"SBICRA", "SBDET", "SBCOC"}) {
            auto* b = window.findChild<QPushButton*>(name);
            QVERIFY(b);
            QCOMPARE(b->isEnabled(), app::windowAvailable(b->objectName() == "SBICRA" ? "TFRMICRA"
                                                          : b->objectName() == "SBDET"  ? "TFRMIZIN"
                                                                                        : "TFRMCOC"));
        }
        screenshot(window, "TFRMPER");
        QVERIFY(window.chooseUnit(3));
        QVERIFY(window.pages()->isHidden());
        QVERIFY(window.chooseUnit(1));
        QVERIFY(!window.pages()->isHidden());
        // The search box moves the cursor by code or by name.
        window.searchBox()->setText("mehm");
        QCOMPARE(window.currentPerson(), f.mehmet);
        window.searchBox()->setText("10");
        QCOMPARE(window.currentPerson(), f.ayse);
        // The window is left through "Çıkış" only.
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        window.findChild<QPushButton*>("SBCIK")->click();
        QVERIFY(!window.isVisible());
    }

    // Adding: the same person twice in a unit is refused; the checks of "Kayıt" come in order;
    // a number or a value out of range is refused with the field's name; the stored card holds
    // what was typed, the pension number typed while adding goes to the registry, an audit row
    // 'Y' is written; the same person in a second unit gets a second card.
    void addingACard() {
        Fixture f;
        app::TFRMPER window(f.context(), 1);
        window.show();
        window.addCardFor(f.ayse);
        QCOMPARE(f.asker.takeLast(), QStringLiteral("DİKKAT! Bu Sicil Mevcut"));
        QCOMPARE(window.state(), app::TFRMPER::State::Browsing);

        window.addCardFor(f.zeynep);
        QCOMPARE(window.state(), app::TFRMPER::State::Adding);
        QCOMPARE(window.addButton()->text(), QStringLiteral("Kayıt"));
        QCOMPARE(window.changeButton()->text(), QStringLiteral("İptal"));
        QVERIFY(!window.deleteButton()->isEnabled());
        QVERIFY(!window.list()->isEnabled());
        QVERIFY(!window.findChild<QWidget*>("Panel1")->isEnabled());
        QVERIFY(!qobject_cast<QLineEdit*>(window.field("EMSICNO"))->isReadOnly());
        QCOMPARE(window.fieldText("ADSOY"), QStringLiteral("ZEYNEP DEMİR"));
        QCOMPARE(window.fieldText("DURUM"), QStringLiteral("E"));

        window.addButton()->click();
        QCOMPARE(f.asker.takeLast(), QStringLiteral("DİKKAT! Personel Kodunu Girmelisiniz ."));
        QCOMPARE(window.focusWidget(), window.field("PKOD"));
        QVERIFY(window.setFieldText("PKOD", "30"));
        window.addButton()->click();
        QCOMPARE(f.asker.takeLast(), QStringLiteral("DİKKAT! Sigorta Türünü Girmelisiniz ."));
        QVERIFY(window.setFieldText("GSSTUR", "5"));
        QVERIFY(window.setFieldText("MHAL", "1"));
        QVERIFY(window.setFieldText("ESI", "2"));
        QVERIFY(window.setFieldText("DER", "9"));
        QVERIFY(window.setFieldText("KAD", "3"));
        QVERIFY(window.setFieldText("GOS", "on bin"));
        QVERIFY(window.setFieldText("KAZ3", "250,50"));
        QVERIFY(window.setFieldText("KAZS1", "E"));
        QVERIFY(window.setFieldText("EMSICNO", "E00000099"));
        window.addButton()->click();
        QVERIFY(f.asker.takeLast().contains("Gösterge"));
        QCOMPARE(window.state(), app::TFRMPER::State::Adding);
        QVERIFY(window.setFieldText("GOS", "70000"));  // beyond a SMALLINT
        window.addButton()->click();
        QVERIFY(f.asker.takeLast().contains("tam sayı"));
        QCOMPARE(f.count("SELECT COUNT(*) FROM MEMBORBIL WHERE PKAYNO=?", {f.zeynep}), 0);
        QVERIFY(window.setFieldText("GOS", "1205"));
        window.addButton()->click();
        QVERIFY2(f.asker.messages.isEmpty(), qPrintable(f.asker.messages.join('\n')));
        QCOMPARE(window.state(), app::TFRMPER::State::Browsing);
        QCOMPARE(window.addButton()->text(), QStringLiteral("Ekle"));
        QCOMPARE(window.currentPerson(), f.zeynep);
        QVERIFY(qobject_cast<QLineEdit*>(window.field("EMSICNO"))->isReadOnly());

        const QVariantMap card = data::readCard(f.place.db(), f.zeynep, 1);
        QCOMPARE(card.value("PKOD").toInt(), 30);
        QCOMPARE(card.value("GSSTUR").toString(), QStringLiteral("5"));
        QCOMPARE(card.value("ESI").toString(), QStringLiteral("2"));
        QCOMPARE(card.value("GOS").toInt(), 1205);
        QCOMPARE(card.value("KAZ3").toDouble(), 250.5);
        QCOMPARE(card.value("KAZS1").toString(), QStringLiteral("E"));
        QCOMPARE(card.value("DURUM").toString(), QStringLiteral("E"));
        QVERIFY(card.value("KIDEM").isNull());
        QCOMPARE(f.value("SELECT EMSNO FROM SICIL WHERE PKAYNO=?", {f.zeynep}), QStringLiteral("E00000099"));
        QCOMPARE(f.count("SELECT COUNT(*) FROM IZLEM WHERE BOLUM='BORDROBİLG' AND TUR='Y' AND KAYNO1=?", {f.zeynep}), 1);
        const QString text = f.value("SELECT ACIK FROM IZLEM WHERE TUR='Y'");
        QVERIFY2(text.startsWith("P.Kod-ADI:30-ZEYNEP DEMİR Birimi :" + kFen + "-"), qPrintable(text));
        QVERIFY2(text.contains("-GOS:1205-MHAL:Evli-ESI:Çalışmıyor-KAZ3:250.5-KAZS1:Evet-"), qPrintable(text));
        QCOMPARE(text.size(), 150);  // the field list is cut to the column's width

        // The same person in another unit: a second card, one registry row.
        QVERIFY(window.chooseUnit(2));
        window.addCardFor(f.zeynep);
        QVERIFY(window.setFieldText("PKOD", "5"));
        QVERIFY(window.setFieldText("GSSTUR", "E"));
        window.addButton()->click();
        QVERIFY2(f.asker.messages.isEmpty(), qPrintable(f.asker.messages.join('\n')));
        QCOMPARE(f.count("SELECT COUNT(*) FROM MEMBORBIL WHERE PKAYNO=?", {f.zeynep}), 2);
        QCOMPARE(f.count("SELECT COUNT(*) FROM SICIL WHERE PKAYNO=?", {f.zeynep}), 1);

        // "İptal" while adding stores nothing.
        QVERIFY(window.chooseUnit(1));
        const int before = f.count("SELECT COUNT(*) FROM MEMBORBIL");
        window.addCardFor(f.mehmet);
        QCOMPARE(f.asker.takeLast(), QStringLiteral("DİKKAT! Bu Sicil Mevcut"));  // his card only left the payroll
        const int other = newPerson(f.place.db(), "CAN", "ER", "E00000004");
        window.addCardFor(other);
        QVERIFY(window.setFieldText("PKOD", "40"));
        window.changeButton()->click();
        QCOMPARE(window.state(), app::TFRMPER::State::Browsing);
        QCOMPARE(f.count("SELECT COUNT(*) FROM MEMBORBIL"), before);
    }

    // Changing: only the edited columns are written (a column another workstation changed
    // meanwhile keeps its value), the audit row 'D' lists the changes with their display texts;
    // a card deleted meanwhile makes the save fail with a message, the editor keeps what was
    // typed, and nothing is written.
    void changingACard() {
        Fixture f;
        // A state the list does not offer ('D') shows by its text and survives the save.
        data::execSql(f.place.db(), "UPDATE MEMBORBIL SET DURUM='D' WHERE PKAYNO=?", {f.ayse});
        app::TFRMPER window(f.context(), 1);
        window.show();
        QVERIFY(window.selectPerson(f.ayse));
        QCOMPARE(qobject_cast<QComboBox*>(window.field("DURUM"))->currentText(), QStringLiteral("Diğer"));
        window.changeButton()->click();
        QCOMPARE(window.state(), app::TFRMPER::State::Changing);
        QVERIFY(!window.deleteButton()->isEnabled());
        QVERIFY(qobject_cast<QLineEdit*>(window.field("EMSICNO"))->isReadOnly());
        // Another workstation changes YOP while this card is open.
        data::execSql(f.place.db(), "UPDATE MEMBORBIL SET YOP=45 WHERE PKAYNO=?", {f.ayse});
        QVERIFY(window.setFieldText("MHAL", "2"));
        QVERIFY(!window.field("ESI")->isEnabled());  // single: no spouse state
        QVERIFY(window.setFieldText("KAD", "3"));
        QVERIFY(window.setFieldText("LTAZ", "125,75"));
        window.addButton()->click();
        QVERIFY2(f.asker.messages.isEmpty(), qPrintable(f.asker.messages.join('\n')));
        const QVariantMap card = data::readCard(f.place.db(), f.ayse, 1);
        QCOMPARE(card.value("MHAL").toString(), QStringLiteral("2"));
        QCOMPARE(card.value("KAD").toInt(), 3);
        QCOMPARE(card.value("LTAZ").toDouble(), 125.75);
        QCOMPARE(card.value("YOP").toInt(), 45);
        QCOMPARE(card.value("GOS").toInt(), 1100);
        QCOMPARE(card.value("DURUM").toString(), QStringLiteral("D"));
        const QString text = f.value("SELECT ACIK FROM IZLEM WHERE TUR='D' AND BOLUM='BORDROBİLG'");
        QCOMPARE(text, "P.Kod-ADI:10-AYŞE YILMAZ Birimi :" + kFen + "-KAD:3-MHAL:Bekar-LTAZ:125.75-");
        QCOMPARE(f.count("SELECT KAYNO1 FROM IZLEM WHERE TUR='D'"), f.ayse);

        // Nothing typed: nothing written, no audit row.
        window.changeButton()->click();
        window.addButton()->click();
        QCOMPARE(f.count("SELECT COUNT(*) FROM IZLEM WHERE TUR='D'"), 1);

        // The card disappears while it is being changed: the save says why and keeps the editor.
        window.changeButton()->click();
        QVERIFY(window.setFieldText("KAD", "4"));
        data::execSql(f.place.db(), "DELETE FROM MEMBORBIL WHERE PKAYNO=?", {f.ayse});
        window.addButton()->click();
        QVERIFY(f.asker.takeLast().contains("Kart kaydedilemedi"));
        QCOMPARE(window.state(), app::TFRMPER::State::Changing);
        QCOMPARE(window.fieldText("KAD"), QStringLiteral("4"));
        QCOMPARE(f.count("SELECT COUNT(*) FROM IZLEM WHERE TUR='D'"), 1);
        window.changeButton()->click();  // İptal
        QCOMPARE(window.state(), app::TFRMPER::State::Browsing);
    }

    // Typed values become column values or a clear message naming the field: an impossible date,
    // a word in a number field, a number beyond the column; a decimal comma is an amount.
    void typedValuesAreChecked() {
        Fixture f;
        QSqlDatabase db = f.place.db();
        struct Case {
            const char* column;
            const char* text;
            QVariant expected;    // invalid: refused
            const char* message;  // part of the refusal
        };
        const Case cases[] = {
            {"TERTAR", "29.02.2024", QDate(2024, 2, 29), ""},
            {"TERTAR", "31.02.2024", {}, "tarih geçersiz"},
            {"TERTAR", "2024-03-01", {}, "tarih geçersiz"},
            {"KAZ1", "1.234,56", 1234.56, ""},
            {"KAZ1", "12.5", 12.5, ""},
            {"KAZ1", "on iki", {}, "geçerli bir tutar"},
            {"KAZ1", "1.250", 1250.0, ""},
            {"KAZ1", "12,345", {}, "En çok 2 ondalık hane yazılabilir. Örnek: 1.234,56"},
            {"KAZ1", "1.23.456", {}, "Geçersiz sayı: \"1.23.456\""},
            {"COC1", "2", 2, ""},
            {"COC1", "40000", {}, "tam sayı"},
            {"MHAL", " 2 ", QStringLiteral("2"), ""},
            {"GOS", "", {}, ""},
        };
        for (const Case& c : cases) {
            const QString what = QStringLiteral("%1 '%2'").arg(c.column, c.text);
            try {
                const QVariant v = data::cardValueFromText(db, c.column, c.text, "Alan");
                QVERIFY2(QString(c.message).isEmpty(), qPrintable(what));
                if (c.expected.isValid()) QVERIFY2(v == c.expected, qPrintable(what + " → " + v.toString()));
                else QVERIFY2(v.isNull(), qPrintable(what));
            } catch (const data::DataError& e) {
                QVERIFY2(!QString(c.message).isEmpty(), qPrintable(what + ": " + e.message()));
                QVERIFY2(e.message().contains(c.message) && e.message().contains("Alan"), qPrintable(e.message()));
            }
        }
        // Enter moves to the next field as Tab does.
        app::TFRMPER window(f.context(), 1);
        window.show();
        QApplication::setActiveWindow(&window);
        window.changeButton()->click();
        window.field("PKOD")->setFocus();
        QTest::keyClick(window.field("PKOD"), Qt::Key_Return);
        QVERIFY(window.focusWidget() != window.field("PKOD"));
        QCOMPARE(window.fieldText("PKOD"), QStringLiteral("10"));
    }

    // The opening runs the start-of-month checks: promotions and increases when FORM is 'E',
    // the children's ages of the unit when BORTEK is 'E'.
    void theStartOfMonthChecks() {
        Fixture f;
        QStringList calls;
        app::setStartOfMonthChecks({
            [&](const app::WindowContext&, int BKOD) { calls << QString("TERKONTROL %1").arg(BKOD); },
            [&](const app::WindowContext&, int BKOD) { return calls << QString("COCKONTROL %1").arg(BKOD), false; },
        });
        {
            app::TFRMPER window(f.context(), 1);
            QVERIFY(calls.isEmpty());  // FORM and BORTEK are not 'E'
        }
        data::execSql(f.place.db(), "UPDATE PTANIM SET FORM='E', BORTEK='E'");
        {
            app::TFRMPER window(f.context(), 1);
            QCOMPARE(calls, (QStringList{"TERKONTROL 1", "COCKONTROL 1"}));
        }
        app::setStartOfMonthChecks(app::defaultStartOfMonthChecks());
    }

    // The main window's "Personel Bilgileri" opens the window once in its workspace; the frame
    // does not close it, "Çıkış" does.
    void theMainWindowOpensItOnce() {
        Fixture f;
        data::execSql(f.place.db(), "UPDATE PTANIM SET UDUR='H'");
        app::TFRMMENU main(f.place.options(f.asker));
        main.resize(1400, 900);
        main.show();
        QVERIFY(main.startUp());
        QPushButton* button = main.panelButton("Personel Bilgileri");
        QVERIFY(button && button->isEnabled());
        button->click();
        auto* workspace = main.findChild<QMdiArea*>("WORKSPACE");
        QCOMPARE(workspace->subWindowList().size(), 1);
        auto* window = qobject_cast<app::TFRMPER*>(workspace->subWindowList().first()->widget());
        QVERIFY(window);
        QCOMPARE(listNames(window->list()), QStringList{"AYŞE YILMAZ"});
        screenshot(main, "TFRMPER-in-main-window");
        button->click();
        QCOMPARE(workspace->subWindowList().size(), 1);
        workspace->subWindowList().first()->close();
        QCOMPARE(workspace->subWindowList().size(), 1);
        window->findChild<QPushButton*>("SBCIK")->click();
        QTRY_COMPARE(workspace->subWindowList().size(), 0);
    }

    // Deleting: "No" keeps the card; "Yes" deletes this unit's card only, keeps the registry row
    // and the person's other card, and writes the audit row 'S'.
    void deletingACard() {
        Fixture f;
        addCard(f.place.db(), f.ayse, 2, 11);
        app::TFRMPER window(f.context(), 1);
        window.show();
        QVERIFY(window.selectPerson(f.ayse));
        f.asker.answers = {false};
        window.deleteButton()->click();
        QCOMPARE(f.asker.takeLast(), QStringLiteral("DİKKAT! Bu kişiye ait tüm bilgiler silinecektir.Onaylıyormusunuz."));
        QCOMPARE(f.count("SELECT COUNT(*) FROM MEMBORBIL WHERE PKAYNO=? AND BKOD=1", {f.ayse}), 1);
        f.asker.answers = {true};
        window.deleteButton()->click();
        QCOMPARE(f.count("SELECT COUNT(*) FROM MEMBORBIL WHERE PKAYNO=? AND BKOD=1", {f.ayse}), 0);
        QCOMPARE(f.count("SELECT COUNT(*) FROM MEMBORBIL WHERE PKAYNO=? AND BKOD=2", {f.ayse}), 1);
        QCOMPARE(f.count("SELECT COUNT(*) FROM SICIL WHERE PKAYNO=?", {f.ayse}), 1);
        QCOMPARE(f.count("SELECT KAYNO1 FROM IZLEM WHERE TUR='S' AND BOLUM='BORDROBİLG'"), f.ayse);
        const QString text = f.value("SELECT ACIK FROM IZLEM WHERE TUR='S'");
        QVERIFY2(text.startsWith("P.Kod-ADI:10-AYŞE YILMAZ Birimi :" + kFen + "-"), qPrintable(text));
        QVERIFY(text.size() <= 150);
        QVERIFY(listNames(window.list()).isEmpty());
        QVERIFY(!window.deleteButton()->isEnabled());
    }

    // Audit off (UDUR 'H'): the card is still stored, without an audit row.
    void noAuditRowWhenTheTrailIsOff() {
        Fixture f;
        data::execSql(f.place.db(), "UPDATE PTANIM SET UDUR='H'");
        app::TFRMPER window(f.context(), 1);
        QVERIFY(window.selectPerson(f.ayse));
        f.asker.answers = {true};
        window.deleteButton()->click();
        QCOMPARE(f.count("SELECT COUNT(*) FROM MEMBORBIL WHERE PKAYNO=?", {f.ayse}), 0);
        QCOMPARE(f.count("SELECT COUNT(*) FROM IZLEM"), 0);
    }

    // The card and its audit row are one transaction: when the audit row cannot be written, the
    // change is not stored either, the user is told and the editor keeps what was typed.
    void aFailedAuditRowStoresNothing() {
        Fixture f;
        data::execSql(f.place.db(), "ALTER TABLE IZLEM ADD MUST_FAIL INTEGER NOT NULL");
        app::TFRMPER window(f.context(), 1);
        QVERIFY(window.selectPerson(f.ayse));
        window.changeButton()->click();
        QVERIFY(window.setFieldText("KAD", "4"));
        window.addButton()->click();
        QVERIFY(f.asker.takeLast().contains("Kart kaydedilemedi"));
        QCOMPARE(window.state(), app::TFRMPER::State::Changing);
        QCOMPARE(f.count("SELECT KAD FROM MEMBORBIL WHERE PKAYNO=?", {f.ayse}), 2);
        window.changeButton()->click();
        f.asker.answers = {true};
        window.deleteButton()->click();
        QCOMPARE(f.count("SELECT COUNT(*) FROM MEMBORBIL WHERE PKAYNO=?", {f.ayse}), 1);
    }

    // The unit transfer: a unit where the person already has a card is refused and nothing
    // moves; another unit takes the card; "Seçiniz...." does nothing.
    void movingACard() {
        Fixture f;
        addCard(f.place.db(), f.ayse, 2, 11);
        addCard(f.place.db(), f.zeynep, 1, 30);
        app::TFRMPER window(f.context(), 1);
        window.show();
        QVERIFY(window.selectPerson(f.ayse));
        whenModal<app::TFRMKURDEG>([&](app::TFRMKURDEG* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Kurum Değiştirme"));
            QCOMPARE(dialog->newUnit()->itemText(0), QStringLiteral("Seçiniz...."));
            screenshot(*dialog, "TFRMKURDEG");
            dialog->newUnit()->setCurrentIndex(dialog->newUnit()->findData(2));
            dialog->saveButton()->click();
            QCOMPARE(f.asker.takeLast(), QStringLiteral("DİKKAT! Bu Sicil Mevcut"));
            QVERIFY(dialog->isVisible());
            dialog->cancelButton()->click();
        });
        window.transferCard();
        QCOMPARE(f.count("SELECT COUNT(*) FROM MEMBORBIL WHERE PKAYNO=? AND BKOD=1", {f.ayse}), 1);
        QCOMPARE(f.count("SELECT COUNT(*) FROM MEMBORBIL WHERE PKAYNO=? AND BKOD=2", {f.ayse}), 1);

        QVERIFY(window.selectPerson(f.zeynep));
        whenModal<app::TFRMKURDEG>([&](app::TFRMKURDEG* dialog) {
            dialog->newUnit()->setCurrentIndex(dialog->newUnit()->findData(2));
            dialog->saveButton()->click();
        });
        window.transferCard();
        QVERIFY2(f.asker.messages.isEmpty(), qPrintable(f.asker.messages.join('\n')));
        QCOMPARE(f.count("SELECT COUNT(*) FROM MEMBORBIL WHERE PKAYNO=? AND BKOD=2 AND PKOD=30", {f.zeynep}), 1);
        QCOMPARE(f.count("SELECT COUNT(*) FROM MEMBORBIL WHERE PKAYNO=? AND BKOD=1", {f.zeynep}), 0);
        QCOMPARE(listNames(window.list()), QStringList{"AYŞE YILMAZ"});

        // Opened by name, with no unit chosen: nothing happens.
        app::WindowContext context = f.context();
        bool called = false;
        whenModal<app::TFRMKURDEG>([&](app::TFRMKURDEG* dialog) { dialog->saveButton()->click(); });
        QVERIFY(app::openWindow(context, {"TFRMKURDEG", {{"PKAYNO", f.ayse}, {"PKOD", 10}, {"BKOD", 1}},
                                          [&](const QVariantMap&) { called = true; }}));
        QVERIFY(!called);
        QCOMPARE(f.count("SELECT COUNT(*) FROM MEMBORBIL WHERE PKAYNO=? AND BKOD=1", {f.ayse}), 1);
    }

    // The quick-entry grid: edits are held until "Kayıt" and then written all at once; a bad
    // number in one row writes nothing at all; the spouse column is editable for married people
    // only; names are read-only; "F6-İptal" drops the edits.
    void quickEntryGrid() {
        Fixture f;
        addCard(f.place.db(), f.zeynep, 2, 30, {{"MHAL", "2"}});
        app::TFRMPER window(f.context(), 1);
        window.show();
        whenModal<app::TFRMPERGIR>([&](app::TFRMPERGIR* grid) {
            QCOMPARE(rowsOf(grid->grid()), 2);  // the card of the person who left is not listed
            const int a = grid->rowOf(f.ayse, 1), z = grid->rowOf(f.zeynep, 2);
            QVERIFY(a >= 0 && z >= 0);
            QCOMPARE(textOf(grid->grid(), a, grid->columnOf("MHAL")), QStringLiteral("Evli"));
            QVERIFY(editable(grid->grid(), a, grid->columnOf("ESI")));
            QVERIFY(!(editable(grid->grid(), z, grid->columnOf("ESI"))));
            QVERIFY(!(editable(grid->grid(), a, grid->columnOf("ADSOY"))));
            QVERIFY(!(editable(grid->grid(), a, grid->columnOf("TCKNO"))));
            for (const char* number : {"PKOD", "COC1", "DER", "GOS", "EGOS", "YOP"})
                QVERIFY2(alignmentOf(grid->grid(), a, grid->columnOf(number)) == int(Qt::AlignRight | Qt::AlignVCenter), number);
            QVERIFY(!(alignmentOf(grid->grid(), a, grid->columnOf("ADSOY")) & Qt::AlignRight));
            screenshot(*grid, "TFRMPERGIR");
            grid->setCell(a, "COC1", "2");
            grid->setCell(z, "DER", "x");
            grid->saveButton()->click();
            QVERIFY(f.asker.takeLast().contains("Der."));
            QVERIFY(grid->isVisible());
            QCOMPARE(f.count("SELECT COC1 FROM MEMBORBIL WHERE PKAYNO=?", {f.ayse}), 0);
            grid->setCell(z, "DER", "7");
            grid->setCell(z, "MHAL", "1");
            QVERIFY(editable(grid->grid(), z, grid->columnOf("ESI")));
            grid->setCell(z, "ESI", "3");
            grid->saveButton()->click();
        });
        window.findChild<QPushButton*>("SBHGIR")->click();
        QVERIFY2(f.asker.messages.isEmpty(), qPrintable(f.asker.messages.join('\n')));
        QCOMPARE(f.count("SELECT COC1 FROM MEMBORBIL WHERE PKAYNO=?", {f.ayse}), 2);
        QCOMPARE(f.count("SELECT DER FROM MEMBORBIL WHERE PKAYNO=?", {f.zeynep}), 7);
        QCOMPARE(f.value("SELECT MHAL||ESI FROM MEMBORBIL WHERE PKAYNO=?", {f.zeynep}), QStringLiteral("13"));
        QCOMPARE(f.count("SELECT DER FROM MEMBORBIL WHERE PKAYNO=?", {f.ayse}), 8);

        whenModal<app::TFRMPERGIR>([&](app::TFRMPERGIR* grid) {
            const int a = grid->rowOf(f.ayse, 1);
            grid->setCell(a, "COC1", "5");
            // The marital column's editor offers the shared list and writes the code.
            const QModelIndex marital = cellOf(grid->grid(), a, grid->columnOf("MHAL"));
            QAbstractItemDelegate* delegate = grid->grid()->itemDelegateForIndex(marital);
            std::unique_ptr<QWidget> editor(delegate->createEditor(grid->grid()->viewport(), {}, marital));
            auto* box = qobject_cast<QComboBox*>(editor.get());
            QVERIFY(box);
            QStringList offered;
            for (int i = 0; i < box->count(); ++i) offered << box->itemText(i);
            QCOMPARE(offered, (QStringList{"", "Evli", "Bekar", "Boşanmış"}));
            delegate->setEditorData(box, marital);
            QCOMPARE(box->currentText(), QStringLiteral("Evli"));
            box->setCurrentIndex(box->findText("Bekar"));
            delegate->setModelData(box, grid->grid()->model(), marital);
            QCOMPARE(textOf(grid->grid(), a, grid->columnOf("MHAL")), QStringLiteral("Bekar"));
            QCOMPARE(marital.data(Qt::EditRole).toString(), QStringLiteral("2"));
            QVERIFY(!editable(grid->grid(), a, grid->columnOf("ESI")));  // single: no spouse state
            pressKey(grid, Qt::Key_F6);
        });
        window.findChild<QPushButton*>("SBHGIR")->click();
        QCOMPARE(f.count("SELECT COC1 FROM MEMBORBIL WHERE PKAYNO=?", {f.ayse}), 2);
        QCOMPARE(f.value("SELECT MHAL FROM MEMBORBIL WHERE PKAYNO=?", {f.ayse}), QStringLiteral("1"));
    }

    // The person search: every unit's cards by name; the unit narrows the list; the typed text
    // matches the first name, literally; a choice hands the card back.
    void personSearch() {
        Fixture f;
        addCard(f.place.db(), f.zeynep, 2, 30);
        addCard(f.place.db(), f.ayse, 2, 5);
        QVariantMap chosen;
        app::TFRMPERARA search(f.context(), [&](const QVariantMap& m) { chosen = m; });
        search.show();
        QCOMPARE(search.windowTitle(), QStringLiteral("PERSONEL ARAMA İŞLEMİ"));
        QCOMPARE(search.unitList()->itemText(0), QStringLiteral("TÜMÜ"));
        QCOMPARE(rowsOf(search.grid()), 4);
        QCOMPARE(textOf(search.grid(), 0, 2), QStringLiteral("AYŞE YILMAZ"));
        QTest::keyClicks(search.nameBox(), "ZEY");
        QCOMPARE(rowsOf(search.grid()), 1);
        QCOMPARE(textOf(search.grid(), 0, 1), kMali);
        search.nameBox()->setText("YILMAZ");  // surnames do not match
        QCOMPARE(rowsOf(search.grid()), 0);
        search.nameBox()->setText("%");
        QCOMPARE(rowsOf(search.grid()), 0);
        search.nameBox()->clear();
        search.unitList()->setCurrentIndex(search.unitList()->findData(2));
        QCOMPARE(rowsOf(search.grid()), 2);
        search.byCode()->setChecked(true);
        QCOMPARE(textOf(search.grid(), 0, 0), QStringLiteral("5"));
        screenshot(search, "TFRMPERARA");
        search.grid()->setCurrentIndex(cellOf(search.grid(), 1, 0));
        QTest::keyClick(&search, Qt::Key_Return);
        QCOMPARE(chosen.value("PKAYNO").toInt(), f.zeynep);
        QCOMPARE(chosen.value("BKOD").toInt(), 2);
        QCOMPARE(search.result(), int(QDialog::Accepted));
    }

    // The archive search: the unit's people first; a sort lists every archived person.
    void archivePersonSearch() {
        Fixture f;
        data::execSql(f.place.db(),
                      "INSERT INTO MEMARSIV (PKAYNO,BKOD,PKOD,YIL,AY,TUR,ADI,SOYADI,EMSN) VALUES (?,2,7,'2024',1,'1',"
                      "'ESKİ','KİŞİ','E0009')",
                      {f.zeynep});
        QVariantMap chosen;
        app::TFRMPERARA1 search(f.context(), 1, [&](const QVariantMap& m) { chosen = m; });
        QCOMPARE(rowsOf(search.grid()), 2);
        search.byCode()->click();
        QCOMPARE(rowsOf(search.grid()), 1);
        QCOMPARE(textOf(search.grid(), 0, 1), QStringLiteral("ESKİ KİŞİ"));
        search.choose(0);
        QCOMPARE(chosen.value("PKAYNO").toInt(), f.zeynep);
    }

    // The choice lists of the card: the fixed lists of the card and the session's code lists; a
    // stored numeric code (title, union, service class, pension firm) shows its name, and the
    // service class chosen offers its own sub-classes (those a new database carries), stored by
    // code.
    void theChoiceListsOfTheCard() {
        Fixture f;
        QSqlDatabase db = f.place.db();
        data::execSql(db, "INSERT INTO BESFIRMA (FKOD,FIRMA) VALUES (4,'Örnek Emeklilik')");
        data::execSql(db, "UPDATE MEMBORBIL SET UKOD=1,SENKOD=1,SNFKOD=2,SNFALTKOD='B',BESKOD=4 WHERE PKAYNO=?", {f.ayse});
        app::TFRMPER window(f.context(), 1);
        window.show();
        QVERIFY(window.selectPerson(f.ayse));
        const auto box = [&](const char* column) { return qobject_cast<QComboBox*>(window.field(column)); };
        const auto items = [&](const char* column) {
            QStringList texts;
            for (int i = 0; i < box(column)->count(); ++i) texts << box(column)->itemText(i);
            return texts;
        };
        QCOMPARE(items("MHAL"), (QStringList{"", "Evli", "Bekar", "Boşanmış"}));
        QCOMPARE(items("ESI"), (QStringList{"", "Çalışıyor", "Çalışmıyor", "Emekli"}));
        QCOMPARE(items("GSSTUR"), (QStringList{"", "Emekli Sandığı", "5510 S.K.", "Yok", "Vekalet"}));
        QCOMPARE(items("DURUM"), (QStringList{"", "Evet", "Hayır", "Açığa Alınma", "Ücretsiz İzin"}));
        QCOMPARE(items("PERTUR"), (QStringList{"", "Memur", "Sözleşmeli", "Diğer"}));
        QCOMPARE(items("KEFALET"), (QStringList{"", "Evet", "Hayır"}));
        QCOMPARE(items("SNFKOD").mid(0, 3),
                 (QStringList{"", "Genel İdare Hizmetleri Sınıfı", "Teknik Hizmetler Sınıfı"}));
        QCOMPARE(items("SNFALTKOD").size(), 4);
        QCOMPARE(items("SNFALTKOD")[2], QStringLiteral("Yüksek tekniker ve tekniker"));
        QCOMPARE(box("UKOD")->currentText(), QStringLiteral("Memur"));
        QCOMPARE(box("SENKOD")->currentText(), QStringLiteral("Örnek Sendika"));
        QCOMPARE(box("SNFKOD")->currentText(), QStringLiteral("Teknik Hizmetler Sınıfı"));
        QCOMPARE(box("SNFALTKOD")->currentText(), QStringLiteral("Yüksek tekniker ve tekniker"));
        QCOMPARE(box("BESKOD")->currentText(), QStringLiteral("Örnek Emeklilik"));
        QCOMPARE(box("MHAL")->currentText(), QStringLiteral("Evli"));

        window.changeButton()->click();
        QVERIFY(window.setFieldText("SNFKOD", "3"));
        QCOMPARE(items("SNFALTKOD").size(), 3);
        QVERIFY(items("SNFALTKOD")[1].startsWith(QStringLiteral("Sağlık hizmetleri")));
        QVERIFY(window.setFieldText("SNFALTKOD", "A"));
        window.addButton()->click();
        QVERIFY2(f.asker.messages.isEmpty(), qPrintable(f.asker.messages.join('\n')));
        const QVariantMap card = data::readCard(db, f.ayse, 1);
        QCOMPARE(card.value("SNFKOD").toInt(), 3);
        QCOMPARE(card.value("SNFALTKOD").toString(), QStringLiteral("A"));
        QCOMPARE(card.value("UKOD").toInt(), 1);  // shown, not touched, not rewritten
        QCOMPARE(card.value("SENKOD").toInt(), 1);
        QVERIFY(box("SNFALTKOD")->currentText().startsWith(QStringLiteral("Sağlık hizmetleri")));
    }

    // The stored row's amounts are amounts, never doubles: a stored 2,675 (the double
    // 2.67499999…) shows "2,68" as every sheet shows it, and the audit row of a correction says
    // 2.68 where the double's own two-decimal text said 2.67; the children's total is the sum of
    // the two figures shown (1,01 + 2,01, not the 3,01 of the doubles 1.005 + 2.005); typed
    // amounts 0,1 and 0,2 make 0,30 and are stored as typed; an amount typed equal to the stored
    // one writes nothing.
    void storedRowAmountsAreExact() {
        Fixture f;
        QSqlDatabase db = f.place.db();
        data::execSql(db,
                      "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR,COCYRD,COCYRD1,MAAS,ACIKKES) "
                      "VALUES (?,1,10,'2024',4,'1',?,?,?,0)",
                      {f.ayse, 1.005, 2.005, 2.675});
        const data::StoredRowKey key{f.ayse, 4, "1", "2024", 1};
        const std::optional<data::StoredRow> row = data::readStoredRow(db, key);
        QVERIFY(row);
        QCOMPARE(row->amounts.value("MAAS"), Currency::fromText("2,675"));
        QCOMPARE(row->amounts.value("COCYRD"), Currency::fromText("1,005"));
        QVERIFY(!row->amounts.contains("GELTOP"));  // NULL: no amount, an empty field

        app::TFRMMAASBIL window(f.context(), key);
        QCOMPARE(window.shownValue("MAAS"), QStringLiteral("2,68"));
        QCOMPARE(window.shownValue("COCYRD"), QStringLiteral("1,01"));
        QCOMPARE(window.shownValue("COCYRD1"), QStringLiteral("2,01"));
        QCOMPARE(window.shownValue("TCOCYRD"), QStringLiteral("3,02"));
        QCOMPARE(window.shownValue("NET"), QStringLiteral("2,68"));
        QCOMPARE(window.shownValue("GELTOP"), QString());

        window.DEGISTIR();
        window.field("ACIKKES")->setText("0,10");
        QCOMPARE(window.shownValue("NET"), QStringLiteral("2,58"));
        window.saveButton()->click();
        QVERIFY2(f.asker.messages.isEmpty(), qPrintable(f.asker.messages.join('\n')));
        QCOMPARE(f.value("SELECT ACIK FROM IZLEM WHERE BOLUM='ARŞİV' AND TUR='D'"),
                 QString("PKAYNO:%1 BKOD:1YIL:2024AY: 4TUT: 2.68").arg(f.ayse));
        QCOMPARE(data::scalar(db, "SELECT ACIKKES FROM MEMMAAS WHERE PKAYNO=?", {f.ayse}).toDouble(), 0.1);
        QCOMPARE(data::scalar(db, "SELECT MAAS FROM MEMMAAS WHERE PKAYNO=?", {f.ayse}).toDouble(), 2.675);

        window.DEGISTIR();
        window.field("COCYRD")->setText("0,1");
        window.field("COCYRD1")->setText("0,2");
        QCOMPARE(window.shownValue("TCOCYRD"), QStringLiteral("0,30"));
        window.saveButton()->click();
        QCOMPARE(data::scalar(db, "SELECT COCYRD FROM MEMMAAS WHERE PKAYNO=?", {f.ayse}).toDouble(), 0.1);
        QCOMPARE(data::scalar(db, "SELECT COCYRD1 FROM MEMMAAS WHERE PKAYNO=?", {f.ayse}).toDouble(), 0.2);
        QCOMPARE(f.count("SELECT COUNT(*) FROM IZLEM WHERE BOLUM='ARŞİV'"), 2);

        // The same amount typed another way ("0,1") is no correction: no write, no audit row.
        window.DEGISTIR();
        window.field("ACIKKES")->setText("0,1");
        window.saveButton()->click();
        QCOMPARE(f.count("SELECT COUNT(*) FROM IZLEM WHERE BOLUM='ARŞİV'"), 2);

        // Only the amounts of the row can be corrected; anything else is refused and nothing written.
        const std::optional<data::StoredRow> now = data::readStoredRow(db, key);
        QVERIFY_THROWS_EXCEPTION(data::DataError,
                                 data::updateStoredRow(db, key, *now, {{"PKAYNO", Currency::fromLira(9)}}, std::nullopt));
        QCOMPARE(f.count("SELECT COUNT(*) FROM MEMMAAS WHERE PKAYNO=?", {f.ayse}), 1);
    }

    // The stored row: extra earnings with a stored amount only, captioned with their stored
    // names; the net is paid minus safekeeping; a corrected amount is stored with the audit row
    // "ARŞİV"; a bad amount is refused.
    void storedPayrollRow() {
        Fixture f;
        data::execSql(f.place.db(),
                      "INSERT INTO MEMMAAS (PKAYNO,BKOD,PKOD,YIL,AY,TUR,AYTUT,COCYRD,COCYRD1,KAZ1,KAZA1,KAZ2,KAZA2,"
                      "KAZ3,KAZA3,KES2,KESA2,GELTOP,KESTOP,MAAS,ACIKKES) VALUES (?,1,10,'2024',3,'1',10000,100,"
                      "50.5,0,'Sabit',0,'Yok',750,'Nöbet Ücreti',80,'Aidat',12000,3000,9000,250)",
                      {f.ayse});
        app::TFRMMAASBIL window(f.context(), {f.ayse, 3, "1", "2024", 1});
        window.show();
        QVERIFY(window.hasRow());
        QCOMPARE(window.windowTitle(), QStringLiteral("PERSONEL BORDRO BİLGİLERİ"));
        QCOMPARE(window.earningCaptions(), QStringList{"Nöbet Ücreti"});
        QCOMPARE(window.deductionCaptions(), QStringList{"Aidat"});
        QCOMPARE(window.shownValue("KAZ3"), QStringLiteral("750,00"));
        QCOMPARE(window.shownValue("NET"), QStringLiteral("8.750,00"));
        QCOMPARE(window.shownValue("TCOCYRD"), QStringLiteral("150,50"));
        QVERIFY(window.field("MAAS")->isReadOnly());
        QVERIFY(!window.saveButton()->isVisible());
        screenshot(window, "TFRMMAASBIL");
        window.DEGISTIR();
        QVERIFY(window.saveButton()->isVisible());
        window.field("MAAS")->setText("abc");
        window.saveButton()->click();
        QCOMPARE(f.asker.takeLast(), QStringLiteral("DİKKAT! Geçerli bir tutar girmelisiniz. Geçersiz sayı: \"abc\". Örnek: 1.234,56"));
        // A text the reader refuses leaves the net empty instead of a wrong figure.
        window.field("MAAS")->setText("9.10,25");
        QCOMPARE(window.shownValue("NET"), QString());
        window.field("MAAS")->setText("9.100,25");
        QCOMPARE(window.shownValue("NET"), QStringLiteral("8.850,25"));
        window.saveButton()->click();
        QVERIFY(!window.editing());
        QCOMPARE(data::scalar(f.place.db(), "SELECT MAAS FROM MEMMAAS WHERE PKAYNO=?", {f.ayse}).toDouble(), 9100.25);
        QCOMPARE(data::scalar(f.place.db(), "SELECT GELTOP FROM MEMMAAS WHERE PKAYNO=?", {f.ayse}).toDouble(), 12000.0);
        QCOMPARE(f.value("SELECT ACIK FROM IZLEM WHERE BOLUM='ARŞİV' AND TUR='D'"),
                 QString("PKAYNO:%1 BKOD:1YIL:2024AY: 3TUT: 9100.25").arg(f.ayse));

        // The payslip of the stored month goes to the printer (previews off here).
        bool printed = false, preview = true;
        window.setPrinter([&](const reports::Report& report, bool asPreview, QWidget*) {
            printed = report.detailCount() == 1;
            preview = asPreview;
            return true;
        });
        window.payslipButton()->click();
        QVERIFY2(printed, qPrintable(f.asker.messages.join('\n')));
        QVERIFY(!preview);
    }

    // The windows of other subsystems opened from the card, the real ones: "Bordro Hesapla" opens
    // the calculator on the card under the cursor in the list's order, "Ekle" goes through the
    // registry's choice mode, and the grade picker writes grade, step and indicator into the card.
    void openingOtherWindows() {
        Fixture f;
        QSqlDatabase db = f.place.db();
        addCard(db, f.zeynep, 1, 5);
        const int created = newPerson(db, "YENİ", "KİŞİ", "E00000777");
        app::TFRMPER window(f.context(), 1);
        window.show();

        int calculated = 0;
        whenModal<app::TFRMPBOR>([&](app::TFRMPBOR* calculator) {
            calculated = calculator->computed().lines.empty() ? -1 : calculator->computed().lines[0].input.card.PKAYNO;
            calculator->reject();
        });
        window.findChild<QPushButton*>("SBBOR")->click();
        QCOMPARE(calculated, window.currentPerson());
        f.asker.messages.clear();  // the calculator's own notes (rates of the period) are not tested here

        whenModal<app::TFRMSICIL>([&](app::TFRMSICIL* registry) {
            QVERIFY(registry->choiceMode());
            QVERIFY(registry->locate(created));
            registry->SEC();
        });
        window.addButton()->click();
        QCOMPARE(window.state(), app::TFRMPER::State::Adding);
        QCOMPARE(window.fieldText("ADSOY"), QStringLiteral("YENİ KİŞİ"));
        QVERIFY(window.setFieldText("PKOD", "50"));
        QVERIFY(window.setFieldText("GSSTUR", "E"));
        auto* grade = window.findChild<QPushButton*>("SBGOS");
        QVERIFY(grade->isEnabled());
        int pickedGos = 0;
        whenModal<app::TFRMGOS>([&](app::TFRMGOS* picker) {
            // Grade 5, step 3 of the indicator table.
            const auto* model = picker->grid()->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                if (model->index(row, 0).data().toInt() != 5) continue;
                pickedGos = model->index(row, 3).data().toInt();
                emit picker->grid()->doubleClicked(model->index(row, 3));
                return;
            }
        });
        grade->click();
        QVERIFY(pickedGos > 0);
        QCOMPARE(window.fieldText("GOS"), QString::number(pickedGos));
        f.asker.messages.clear();  // the picker's extra-indicator question, answered "No"
        window.addButton()->click();
        QVERIFY2(f.asker.messages.isEmpty(), qPrintable(f.asker.messages.join('\n')));
        const QVariantMap card = data::readCard(db, created, 1);
        QCOMPARE(card.value("DER").toInt(), 5);
        QCOMPARE(card.value("KAD").toInt(), 3);
        QCOMPARE(card.value("GOS").toInt(), pickedGos);
        QCOMPARE(window.currentPerson(), created);
        // No unit chosen: "Ekle" says so.
        window.unitList()->setCurrentIndex(-1);
        emit window.unitList()->activated(-1);
        window.addButton()->click();
        QCOMPARE(f.asker.takeLast(), app::TFRMPER::kChooseUnit);
    }
};

}  // namespace

QObject* makePersonnelTest() { return new PersonnelTest; }

#include "personnel_test.moc"
