// The deputy cards window on a real database: only the deputy units are offered, "Tümü" shows the
// cards of people who left, linking a stood-for person copies the indicators and stores what the
// stood-for post's points exceed the deputy's own by, clearing the link keeps those values, the
// refusals of adding and saving, deleting with its audit row, and "Bordro Hesapla" opening the
// single-person payroll window in its deputy mode.
#include "apptest.h"

#include "app/payroll/tfrmpbor.h"
#include "app/personnel/tfrmper.h"
#include "app/personnel/tfrmvekper.h"
#include "app/shell/numberfields.h"
#include "data/cards.h"
#include "data/deputycards.h"
#include "data/institution.h"
#include "data/sql.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace bordro;
using namespace bordro::testing;

namespace {

constexpr int kRegular = 1, kDeputy = 5, kDeputyClosed = 6, kCouncil = 7, kDeputy2 = 8;

int newPerson(QSqlDatabase db, const QString& first, const QString& last, const QString& emsno) {
    const int pk = data::scalar(db, "SELECT GEN_ID(GEN_PKAYNO,1) FROM RDB$DATABASE").toInt();
    data::execSql(db, "INSERT INTO SICIL (PKAYNO,TUR,TCKNO,EMSNO,ADI,SOYADI,BABA,CINS) VALUES (?,'M',?,?,?,?,'Ali','E')",
                  {pk, QString::number(10000000000LL + pk * 7919LL), emsno, first, last});
    return pk;
}

void addCard(QSqlDatabase db, int pk, int bkod, int pkod, const QVariantMap& more) {
    QVariantMap card{{"PKAYNO", pk}, {"BKOD", bkod}, {"PKOD", pkod}, {"GSSTUR", "E"}, {"DURUM", "E"}};
    for (auto it = more.begin(); it != more.end(); ++it) card.insert(it.key(), it.value());
    data::insertCard(db, card, std::nullopt, {}, {}, std::nullopt);
}

// A regular unit with two posts to stand in for, two deputy units (the second named later in
// order) and a closed one, a council unit; a deputy with own points in the first deputy unit and
// one who left; the audit trail on.
struct Fixture {
    Workplace place;
    ScriptedAsker asker;
    int chief = 0, clerk = 0, deputy = 0, left = 0, other = 0;

    Fixture() {
        place.createDatabase();
        QSqlDatabase db = place.db();
        data::execSql(db, "UPDATE PTANIM SET IZL='E', UDUR='E', MBKOD=1, CYIL='2024', ONIZ='H'");
        const std::tuple<int, QString, QString, QString> units[] = {
            {kRegular, "FEN İŞLERİ MÜDÜRLÜĞÜ", "N", "A"}, {kDeputy, "VEKALET A", "K", "A"},
            {kDeputyClosed, "VEKALET ESKİ", "K", "P"},     {kCouncil, "MECLİS", "M", "A"},
            {kDeputy2, "VEKALET B", "K", "A"}};
        for (const auto& [bkod, name, kind, active] : units)
            data::execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (?,?,'M',?,?)",
                          {bkod, name, kind, active});
        chief = newPerson(db, "AYŞE", "YILMAZ", "E00000001");
        clerk = newPerson(db, "MEHMET", "KAYA", "E00000002");
        deputy = newPerson(db, "ZEYNEP", "DEMİR", "E00000003");
        left = newPerson(db, "ALİ", "ÇELİK", "E00000004");
        other = newPerson(db, "FATMA", "ŞAHİN", "E00000005");
        addCard(db, chief, kRegular, 10, {{"GOS", 1500}, {"EGOS", 3600}, {"OHT", 50}, {"EKOD", 100}, {"YOP", 1200}});
        addCard(db, clerk, kRegular, 20, {{"GOS", 1100}, {"EGOS", 0}, {"OHT", -5}, {"EKOD", 0}, {"YOP", 600}});
        addCard(db, deputy, kDeputy, 3, {{"GOS", 900}, {"EGOS", 0}, {"OHT", 20}, {"EKOD", 150}, {"YOP", 800}});
        addCard(db, left, kDeputy, 4, {{"DURUM", "H"}});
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
    // A column of the deputy's card in the first deputy unit.
    QVariant cardValue(int person, const char* column) {
        return data::readCard(place.db(), person, kDeputy).value(QString::fromLatin1(column));
    }
};

template <class T>
T* child(QWidget& w, const char* name) {
    T* found = w.findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no %s", name);
    return found;
}

QStringList gridNames(QWidget& w) {
    auto* grid = child<QTableView>(w, "DBGrid1");
    QStringList names;
    for (int r = 0; r < grid->model()->rowCount(); ++r) names << grid->model()->index(r, 1).data().toString();
    return names;
}

void type(app::DecimalField* field, const QString& text) {
    field->setText(text);
    QVERIFY(field->commit());
}

class DeputyCardsTest : public QObject {
    Q_OBJECT
private slots:
    // The chooser offers the active deputy units by name and starts on the first; the grid shows
    // the cards on the payroll, "Tümü" those of people who left too.
    void onlyDeputyUnitsAndTheirCards() {
        Fixture f;
        app::TFRMVEKPER window(f.context());
        auto* units = child<QComboBox>(window, "ComboBox1");
        QStringList offered;
        for (int i = 0; i < units->count(); ++i) offered << units->itemText(i);
        QCOMPARE(offered, (QStringList{"VEKALET A", "VEKALET B"}));
        QCOMPARE(window.unit(), kDeputy);
        QCOMPARE(gridNames(window), QStringList{"ZEYNEP DEMİR"});
        child<QCheckBox>(window, "CheckBox1")->setChecked(true);
        QCOMPARE(gridNames(window), (QStringList{"ZEYNEP DEMİR", "ALİ ÇELİK"}));
        child<QCheckBox>(window, "CheckBox1")->setChecked(false);
        QCOMPARE(gridNames(window), QStringList{"ZEYNEP DEMİR"});
        units->setCurrentIndex(1);
        QCOMPARE(window.unit(), kDeputy2);
        QVERIFY(gridNames(window).isEmpty());
        QVERIFY(!child<QPushButton>(window, "SpeedButton10")->isEnabled());
        QVERIFY(!child<QPushButton>(window, "SBBOR")->isEnabled());
    }

    // The part by which the stood-for value exceeds the deputy's own; never negative, a
    // stood-for value of 0 or less counting as 0.
    void theExcessOverTheDeputysOwnValue_data() {
        QTest::addColumn<int>("stoodFor");
        QTest::addColumn<int>("own");
        QTest::addColumn<int>("excess");
        QTest::newRow("higher post") << 1200 << 800 << 400;
        QTest::newRow("lower post") << 600 << 800 << 0;
        QTest::newRow("equal") << 800 << 800 << 0;
        QTest::newRow("deputy without own points") << 75 << 0 << 75;
        QTest::newRow("negative stood-for value") << -5 << 0 << 0;
    }
    void theExcessOverTheDeputysOwnValue() {
        QFETCH(int, stoodFor);
        QFETCH(int, own);
        QFETCH(int, excess);
        QCOMPARE(data::deputyExcess(stoodFor, own), excess);
    }

    // Linking through the window: VEKPKAYNO and VEKBKOD set, GOS and EGOS copied, OHT, EKOD and
    // YOP the excess over the deputy's own values (own YOP 800: 1200 → 400, 600 → 0); the
    // stood-for person shown beside the card. Clearing the link keeps VEKBKOD and the values.
    void linkingAndClearingTheStoodForPerson() {
        Fixture f;
        app::TFRMVEKPER window(f.context());
        window.linkTo(f.chief, kRegular);
        QVERIFY(f.asker.messages.isEmpty());
        QCOMPARE(f.cardValue(f.deputy, "VEKPKAYNO").toInt(), f.chief);
        QCOMPARE(f.cardValue(f.deputy, "VEKBKOD").toInt(), kRegular);
        QCOMPARE(f.cardValue(f.deputy, "GOS").toInt(), 1500);
        QCOMPARE(f.cardValue(f.deputy, "EGOS").toInt(), 3600);
        QCOMPARE(f.cardValue(f.deputy, "OHT").toInt(), 30);   // 50 over own 20
        QCOMPARE(f.cardValue(f.deputy, "EKOD").toInt(), 0);   // 100 under own 150
        QCOMPARE(f.cardValue(f.deputy, "YOP").toInt(), 400);  // 1200 over own 800
        QCOMPARE(child<QLabel>(window, "VEKADSOY")->text(), QStringLiteral("AYŞE YILMAZ"));
        QCOMPARE(child<QLabel>(window, "VEKEMSNO")->text(), QStringLiteral("E00000001"));
        QCOMPARE(child<QLabel>(window, "VEKBIRIM")->text(), QStringLiteral("FEN İŞLERİ MÜDÜRLÜĞÜ"));
        QCOMPARE(child<app::DecimalField>(window, "YOP")->text(), QStringLiteral("400"));
        window.resize(1100, 620);
        QDir().mkpath(screenshotFolder());
        QVERIFY(window.grab().save(screenshotFolder() + "/TFRMVEKPER.png"));

        child<QPushButton>(window, "Button1")->click();
        QCOMPARE(f.cardValue(f.deputy, "VEKPKAYNO").toInt(), 0);
        QCOMPARE(f.cardValue(f.deputy, "VEKBKOD").toInt(), kRegular);
        QCOMPARE(f.cardValue(f.deputy, "GOS").toInt(), 1500);
        QCOMPARE(f.cardValue(f.deputy, "EGOS").toInt(), 3600);
        QCOMPARE(f.cardValue(f.deputy, "YOP").toInt(), 400);
        QVERIFY(child<QLabel>(window, "VEKADSOY")->text().isEmpty());

        // A lower post: own YOP 800 against 600 gives 0; a negative stood-for OHT counts as 0.
        data::execSql(f.place.db(), "UPDATE MEMBORBIL SET YOP=800,OHT=20 WHERE PKAYNO=? AND BKOD=?",
                      {f.deputy, kDeputy});
        window.linkTo(f.clerk, kRegular);
        QCOMPARE(f.cardValue(f.deputy, "YOP").toInt(), 0);
        QCOMPARE(f.cardValue(f.deputy, "OHT").toInt(), 0);
        QCOMPARE(f.cardValue(f.deputy, "GOS").toInt(), 1100);
        QCOMPARE(f.cardValue(f.deputy, "VEKPKAYNO").toInt(), f.clerk);

        // A person without a card in the chosen unit: refused, the card unchanged.
        window.linkTo(f.other, kRegular);
        QVERIFY(f.asker.takeLast().startsWith(QStringLiteral("DİKKAT! Vekalet edilen kişinin seçilen birimde kartı bulunamadı")));
        QCOMPARE(f.cardValue(f.deputy, "VEKPKAYNO").toInt(), f.clerk);
        QCOMPARE(f.cardValue(f.deputy, "GOS").toInt(), 1100);
    }

    // Adding: a person who already holds a card in the unit is refused; a new card needs a
    // personnel code above 0; saved, it is on the payroll ('E') and under the cursor.
    void addingACard() {
        Fixture f;
        app::TFRMVEKPER window(f.context());
        window.addCardFor(f.deputy);
        QCOMPARE(f.asker.takeLast(), QStringLiteral("DİKKAT! Bu Sicil Mevcut"));
        QCOMPARE(window.state(), app::TFRMVEKPER::State::Browsing);
        QCOMPARE(f.count("SELECT COUNT(*) FROM MEMBORBIL WHERE BKOD=?", {kDeputy}), 2);

        window.addCardFor(f.other);
        QCOMPARE(window.state(), app::TFRMVEKPER::State::Adding);
        auto* save = child<QPushButton>(window, "SpeedButton8");
        QCOMPARE(save->text(), QStringLiteral("Kayıt"));
        QVERIFY(!child<QPushButton>(window, "SBCIK")->isEnabled());
        save->click();
        QCOMPARE(f.asker.takeLast(), QStringLiteral("Dikkat Personel Kodu Girin!!"));
        QCOMPARE(window.state(), app::TFRMVEKPER::State::Adding);
        QCOMPARE(f.count("SELECT COUNT(*) FROM MEMBORBIL WHERE PKAYNO=?", {f.other}), 0);

        type(child<app::DecimalField>(window, "PKOD"), "7");
        type(child<app::DecimalField>(window, "YOP"), "1.250");
        save->click();
        QVERIFY2(f.asker.messages.isEmpty(), qPrintable(f.asker.messages.join("; ")));
        QCOMPARE(window.state(), app::TFRMVEKPER::State::Browsing);
        QCOMPARE(f.cardValue(f.other, "PKOD").toInt(), 7);
        QCOMPARE(f.cardValue(f.other, "DURUM").toString(), QStringLiteral("E"));
        QCOMPARE(f.cardValue(f.other, "YOP").toInt(), 1250);
        QCOMPARE(window.card().value("PKAYNO").toInt(), f.other);
        QCOMPARE(gridNames(window), (QStringList{"ZEYNEP DEMİR", "FATMA ŞAHİN"}));

        // Changing the code to 0 is refused too, the card unchanged.
        child<QPushButton>(window, "SpeedButton9")->click();
        type(child<app::DecimalField>(window, "PKOD"), "0");
        save->click();
        QCOMPARE(f.asker.takeLast(), QStringLiteral("Dikkat Personel Kodu Girin!!"));
        QCOMPARE(f.cardValue(f.other, "PKOD").toInt(), 7);
        child<QPushButton>(window, "SpeedButton9")->click();  // "İptal"
        QCOMPARE(window.state(), app::TFRMVEKPER::State::Browsing);
    }

    // Deleting asks first; confirmed, the card goes with an audit row "VEKBORDROB" 'S'.
    void deletingWritesTheAuditRow() {
        Fixture f;
        app::TFRMVEKPER window(f.context());
        auto* remove = child<QPushButton>(window, "SpeedButton10");
        remove->click();  // answered "Hayır"
        QCOMPARE(f.asker.takeLast(), app::TFRMPER::kDeleteQuestion);
        QCOMPARE(f.count("SELECT COUNT(*) FROM MEMBORBIL WHERE PKAYNO=? AND BKOD=?", {f.deputy, kDeputy}), 1);
        QCOMPARE(f.count("SELECT COUNT(*) FROM IZLEM"), 0);
        f.asker.answers = {true};
        remove->click();
        QCOMPARE(f.count("SELECT COUNT(*) FROM MEMBORBIL WHERE PKAYNO=? AND BKOD=?", {f.deputy, kDeputy}), 0);
        QCOMPARE(f.count("SELECT COUNT(*) FROM IZLEM WHERE BOLUM='VEKBORDROB' AND TUR='S' AND KAYNO1=?", {f.deputy}), 1);
        QVERIFY(f.value("SELECT ACIK FROM IZLEM")
                    .startsWith(QStringLiteral("P.Kod-ADI:3-ZEYNEP DEMİR Birimi :VEKALET A-")));
        QVERIFY(gridNames(window).isEmpty());
    }

    // "Bordro Hesapla" opens the single-person payroll window in its deputy mode for the card.
    // (Last: the real window is not registered again for the rest of this run.)
    void computingOpensThePayrollWindowInDeputyMode() {
        Fixture f;
        {
            // The real window: the deputy salary of the current card, for 30 days (the card has none).
            app::TFRMVEKPER window(f.context());
            QVERIFY(child<QPushButton>(window, "SBBOR")->isEnabled());
            bool opened = false;
            whenModal<app::TFRMPBOR2>([&](app::TFRMPBOR2* salary) {
                opened = true;
                QCOMPARE(salary->windowTitle(), QStringLiteral("BORDRO HESABI"));
                QCOMPARE(salary->daysField()->text(), QStringLiteral("30"));
                QVERIFY(salary->computed().has_value());
                QCOMPARE(salary->computed()->input.card.PKAYNO, f.deputy);
                QCOMPARE(salary->computed()->input.ADSOY, QStringLiteral("ZEYNEP DEMİR"));
                salary->reject();
            });
            child<QPushButton>(window, "SBBOR")->click();
            QVERIFY(opened);
        }
        QVariantMap seen;
        app::registerWindow("TFRMPBOR", [&seen](const app::WindowContext&, const app::WindowRequest& r) {
            seen = r.arguments;
        });
        app::TFRMVEKPER window(f.context());
        child<QPushButton>(window, "SBBOR")->click();
        QCOMPARE(seen.value("MODE").toInt(), 2);
        QCOMPARE(seen.value("PKAYNO").toInt(), f.deputy);
        QCOMPARE(seen.value("BKOD").toInt(), kDeputy);
        app::unregisterWindow("TFRMPBOR");
    }
};

}  // namespace

QObject* makeDeputyCardsTest() { return new DeputyCardsTest; }

#include "deputycards_test.moc"
