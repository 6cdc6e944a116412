// The archive window TFRMARSIV on a small stored year: the choices read the list again (every
// month, a unit, two persons of the same name kept apart, the kind, the year), the derived values
// and the payment state are shown, the earnings columns keep the names the rows stored after the
// kinds were renamed, "Sil" asks its questions and deletes one month of one unit whole (or nothing),
// the prints go through the print dialog, the buttons open their windows with the row's key, the
// spreadsheet is written and read back, and the year's chart shows the year's totals and is saved
// as a picture.
#include "apptest.h"

#include "app/archive/tfrmarsiv.h"
#include "app/archive/yearchart.h"
#include "app/shell/windows.h"
#include "data/archive.h"
#include "data/sql.h"

#include <QAction>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace bordro;
using namespace bordro::testing;

namespace {

const QString kYear = QStringLiteral("2024");

void insertRow(QSqlDatabase db, const QString& table, const QVariantMap& values) {
    QStringList marks;
    for (int i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
    data::execSql(db,
                  QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, values.keys().join(','), marks.join(',')),
                  values.values());
}

int countOf(QSqlDatabase db, const QString& sql) { return data::scalar(db, sql).toInt(); }

// Units: FEN İŞLERİ (1, the institution's active unit), ZABITA (2), KAPALI BİRİM (3, passive).
// Persons (rows of kind '1' in August and September 2024 unless said):
//   1 Ali Kaya    FEN İŞLERİ  additional earning 1 stored as "Eski Yemek" in August and
//                             "Yemek Yardımı" in September; a difference row (kind '2') in September
//   2 Ali Kaya    FEN İŞLERİ  another person of the same name; special deduction 1 "Kooperatif"
//   3 Ayşe Demir  ZABITA      August paid (ODE '1')
//   4 Veli Şahin  KAPALI BİRİM September only
// The earnings kind 1 is now called "Yeni Ad": the stored names must win. Amounts carry kuruş.
void fillFixture(Workplace& place) {
    place.createDatabase();
    QSqlDatabase db = place.db();
    for (const char* table : {"BIRIM", "MEMMAAS", "MEMARSIV", "EMKES", "MEMBORBIL", "SICIL", "MEMHESTUR", "IZLEM"})
        data::execSql(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    data::execSql(db, "UPDATE PTANIM SET KURUM='ÖRNEK BELEDİYESİ',MBKOD=1");
    data::execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (1,'FEN İŞLERİ','M','N','A')");
    data::execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (2,'ZABITA','M','N','A')");
    data::execSql(db, "INSERT INTO BIRIM (BKOD,BIRIM,TUR,MTUR,AKTIF) VALUES (3,'KAPALI BİRİM','M','N','P')");
    data::execSql(db, "INSERT INTO MEMHESTUR (HNO,BKOD,ADI,DUR) VALUES (1,0,'Yeni Ad','V')");
    const struct {
        int unit;
        const char *name, *surname;
    } persons[] = {{1, "Ali", "Kaya"}, {1, "Ali", "Kaya"}, {2, "Ayşe", "Demir"}, {3, "Veli", "Şahin"}};
    for (int p = 1; p <= 4; ++p) {
        insertRow(db, "SICIL",
                  {{"PKAYNO", p}, {"TUR", "M"}, {"TCKNO", QStringLiteral("1000000000%1").arg(p)},
                   {"EMSNO", QStringLiteral("E-%1").arg(p)}, {"ADI", persons[p - 1].name},
                   {"SOYADI", persons[p - 1].surname}});
        for (int month = p == 4 ? 9 : 8; month <= 9; ++month) {
            QVariantMap row{{"PKAYNO", p},
                            {"BKOD", persons[p - 1].unit},
                            {"PKOD", 10 + p},
                            {"YIL", kYear},
                            {"AY", month},
                            {"TUR", "1"},
                            {"AYTUT", 1000.10 * p},
                            {"EGOSTUT", 200.20},
                            {"AILEYRD", 300.30},
                            {"COCYRD", 50.05},
                            {"EMKESD", 100.01},
                            {"EMKESM", 80.08},
                            {"GELTOP", 6000.60 * p + month},
                            {"KESTOP", 1000.10 * p},
                            {"VERMAT", 4000.40 + month},
                            {"MAAS", 5000.50 * p + month},
                            {"ACIKKES", p == 1 ? 100.25 : 0.0},
                            {"ODE", p == 3 && month == 8 ? "1" : "2"}};
            if (p == 1) {
                row.insert("KAZ1", 150.15);
                row.insert("KAZA1", month == 8 ? "Eski Yemek" : "Yemek Yardımı");
            }
            if (p == 2) {
                row.insert("KES1", 75.5);
                row.insert("KESA1", "Kooperatif");
            }
            insertRow(db, "MEMMAAS", row);
            insertRow(db, "MEMARSIV",
                      {{"PKAYNO", p}, {"BKOD", persons[p - 1].unit}, {"PKOD", 10 + p}, {"YIL", kYear}, {"AY", month},
                       {"TUR", "1"}, {"DER", 9}, {"KAD", 3}, {"COC1", 1}, {"COC2", 2}, {"GOS", 1500}, {"EGOS", 2200}});
            insertRow(db, "EMKES",
                      {{"PKAYNO", p}, {"BKOD", persons[p - 1].unit}, {"TUR", "1"}, {"YIL", kYear}, {"AY", month},
                       {"MEM", 80.08}, {"DEV", 100.01}});
        }
    }
    // Ali Kaya's (1) difference payroll of September.
    insertRow(db, "MEMMAAS",
              {{"PKAYNO", 1}, {"BKOD", 1}, {"PKOD", 11}, {"YIL", kYear}, {"AY", 9}, {"TUR", "2"}, {"GELTOP", 120.12},
               {"VERMAT", 100.0}, {"MAAS", 110.11}, {"ODE", "2"}});
}

// The texts of the column headed `heading`, top to bottom.
QStringList columnTexts(const QTableView* grid, const QString& heading) {
    const int column = headersOf(grid).indexOf(heading);
    if (column < 0) return {QStringLiteral("(no column %1)").arg(heading)};
    QStringList texts;
    for (int r = 0; r < grid->model()->rowCount(); ++r) texts << grid->model()->index(r, column).data().toString();
    return texts;
}
// The persons the list offers when the officer opens it.
QStringList personsOffered(const app::TFRMARSIV& window) {
    window.personList()->showPopup();
    window.personList()->hidePopup();
    return itemsOf(window.personList());
}

// The PKAYNO of every listed row, in list order.
QList<int> personsListed(const app::TFRMARSIV& window) {
    QList<int> persons;
    for (const reports::Row& row : window.list().rows) persons << row.integer("PKAYNO");
    return persons;
}

QByteArray unzipEntry(const QString& zip, const QString& entry) {
    QProcess unzip;
    unzip.start("unzip", {"-p", zip, entry});
    if (!unzip.waitForFinished(30000)) return {};
    return unzip.readAllStandardOutput();
}

// Stands in for a window the archive window opens, keeping the arguments it was opened with.
struct StandIn {
    QString name;
    QList<QVariantMap> openings;
    std::function<void(const app::WindowRequest&)> act;
    explicit StandIn(QString windowName, std::function<void(const app::WindowRequest&)> action = {})
        : name(std::move(windowName)), act(std::move(action)) {
        app::registerWindow(name, [this](const app::WindowContext&, const app::WindowRequest& r) {
            openings << r.arguments;
            if (act) act(r);
        });
    }
    // The real windows again.
    ~StandIn() {
        app::registerPersonnelWindows();
        app::registerRecordWindows();
    }
};

class ArchiveWindowTest : public QObject {
    Q_OBJECT
    // One database for the cases that only read; the cases that write make their own.
    std::unique_ptr<Workplace> place_;

    app::WindowContext context(ScriptedAsker& asker, Workplace& place) {
        return windowContextOf(place.db(), asker, kYear, 9);
    }

private slots:
    void initTestCase() {
        app::registerAllWindows();
        place_ = std::make_unique<Workplace>();
        fillFixture(*place_);
    }
    void cleanupTestCase() { place_.reset(); }

    // The window prepares itself when first shown: the working year, "Maaş Bordrosu", today's
    // month, the active unit, that unit's persons, and the list of those choices.
    void preparesWhenFirstShown() {
        ScriptedAsker asker;
        app::TFRMARSIV window(context(asker, *place_));
        QVERIFY(!window.isPrepared());
        QCOMPARE(window.unitList()->count(), 0);
        window.show();
        QVERIFY(window.isPrepared());
        QCOMPARE(window.windowTitle(), QStringLiteral("ÖNCEKİ DÖNEM BORDROLARI"));
        QCOMPARE(window.yearField()->text(), kYear);
        QCOMPARE(itemsOf(window.kindList()),
                 (QStringList{"Maaş Bordrosu", "Fark Bordrosu", "Ek Bordro", "Encümen Bordrosu", "Meclis Bordrosu",
                              "Olağanüstü Meclis", "Başkan Vekalet Bordrosu", "Enflasyon Farkı Bordrosu"}));
        QCOMPARE(window.kindList()->currentText(), QStringLiteral("Maaş Bordrosu"));
        QCOMPARE(itemsOf(window.monthList()),
                 (QStringList{"Tümü", "Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran", "Temmuz", "Ağustos", "Eylül",
                              "Ekim", "Kasım", "Aralık"}));
        QCOMPARE(window.monthList()->currentText(), QStringLiteral("Eylül"));
        QCOMPARE(itemsOf(window.unitList()), (QStringList{"Tümü", "FEN İŞLERİ", "ZABITA"}));
        QCOMPARE(window.unitList()->currentText(), QStringLiteral("FEN İŞLERİ"));
        // The persons are read when the list is first opened (over every stored year they take
        // long on a large archive); two persons of one name are offered with their numbers.
        QCOMPARE(itemsOf(window.personList()), QStringList{"Tümü"});
        QCOMPARE(personsOffered(window), (QStringList{"Tümü", "Ali Kaya (1)", "Ali Kaya (2)"}));
        QCOMPARE(window.personList()->currentText(), QStringLiteral("Tümü"));
        QCOMPARE(personsListed(window), (QList<int>{1, 2}));
        QCOMPARE(window.countLabel()->text(), QStringLiteral("Kayıt sayısı: 2"));
        QVERIFY(!window.button("İcmal")->isEnabled());
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join(" | ")));
        QDir().mkpath(screenshotFolder());
        QVERIFY(window.grab().save(screenshotFolder() + "/TFRMARSIV.png"));

        // The box "Tümü" beside the units adds the passive ones; the unit chosen stays.
        window.passiveUnits()->setChecked(true);
        QCOMPARE(itemsOf(window.unitList()), (QStringList{"Tümü", "FEN İŞLERİ", "KAPALI BİRİM", "ZABITA"}));
        QCOMPARE(window.unitList()->currentText(), QStringLiteral("FEN İŞLERİ"));
        QVERIFY(window.chooseUnit(3));
        QCOMPARE(personsOffered(window), (QStringList{"Tümü", "Veli Şahin"}));
        QCOMPARE(personsListed(window), QList<int>{4});
    }

    // Every choice reads the list again.
    void choicesReadTheListAgain() {
        ScriptedAsker asker;
        app::TFRMARSIV window(context(asker, *place_));
        window.show();
        // Every month of the unit: August before September.
        window.chooseMonth(0);
        QCOMPARE(personsListed(window), (QList<int>{1, 2, 1, 2}));
        QCOMPARE(columnTexts(window.grid(), "Dönem"), (QStringList{"2024/8", "2024/8", "2024/9", "2024/9"}));
        // The second Ali Kaya only: never the first one of the same name.
        QVERIFY(window.choosePerson(2));
        QCOMPARE(personsListed(window), (QList<int>{2, 2}));
        QCOMPARE(window.filter().person, std::optional<int>(2));
        // Every unit: the person list offers everyone, the chosen person stays.
        QVERIFY(window.chooseUnit(0));
        QCOMPARE(itemsOf(window.personList()),
                 (QStringList{"Tümü", "Ali Kaya (1)", "Ali Kaya (2)", "Ayşe Demir", "Veli Şahin"}));
        QCOMPARE(personsOffered(window),
                 (QStringList{"Tümü", "Ali Kaya (1)", "Ali Kaya (2)", "Ayşe Demir", "Veli Şahin"}));
        QCOMPARE(window.personList()->currentText(), QStringLiteral("Ali Kaya (2)"));
        QVERIFY(window.choosePerson(0));
        QCOMPARE(window.list().rows.size(), size_t(7));
        // The difference payroll.
        QVERIFY(window.chooseKind(u'2'));
        QCOMPARE(personsListed(window), QList<int>{1});
        QCOMPARE(columnTexts(window.grid(), "Maaş Türü"), QStringList{"Fark Bordrosu"});
        // Another year, typed and entered; a year of three digits is refused and the list stays.
        window.yearField()->setText("2023");
        QTest::keyClick(window.yearField(), Qt::Key_Return);
        QCOMPARE(window.filter().year, 2023);
        QCOMPARE(window.list().rows.size(), size_t(0));
        QCOMPARE(window.countLabel()->text(), QStringLiteral("Kayıt sayısı: 0"));
        window.yearField()->setText("202");
        QTest::keyClick(window.yearField(), Qt::Key_Return);
        QCOMPARE(asker.takeLast(), QStringLiteral("Hesap yılını dört rakamla yazınız (örneğin 2024)."));
        QCOMPARE(window.yearField()->text(), QStringLiteral("2023"));
        QVERIFY(window.chooseYear(2024));
        QCOMPARE(personsListed(window), QList<int>{1});
        // A year typed without Enter is the list's year at the next change of a choice.
        window.yearField()->setText("2023");
        QVERIFY(window.chooseKind(u'1'));
        QCOMPARE(window.filter().year, 2023);
        QCOMPARE(window.list().rows.size(), size_t(0));
        window.yearField()->setText("20");
        QVERIFY(window.chooseKind(u'2'));
        QCOMPARE(window.yearField()->text(), QStringLiteral("2023"));
        QCOMPARE(window.filter().year, 2023);
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join(" | ")));
    }

    // The derived values as the grid shows them, for Ali Kaya (1) in September.
    void showsTheDerivedValues_data() {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("shown");
        const struct {
            const char *heading, *shown;
        } cases[] = {
            {"Dönem", "2024/9"},
            {"Maaş Türü", "Maaş Bordrosu"},
            {"Birim", "FEN İŞLERİ"},
            {"Em.Sicil No", "E-1"},
            {"Adı Soyadı", "Ali Kaya"},
            {"D/K", "9/3"},
            {"Çoc.", "3"},                  // COC1 + COC2
            {"Aylık Tut.", "1.200,30"},     // AYTUT + EGOSTUT
            {"Aile+Çocuk", "350,35"},       // AILEYRD + COCYRD
            {"Em.Kes.", "180,09"},          // EMKESD + EMKESM
            {"Top.Ver.Mat.", "8.117,80"},   // VERMAT of August and September, and of the difference row
            {"NET MAAŞ", "4.909,25"},       // MAAS − ACIKKES
            {"Ödeme", "Ödenmedi"},
        };
        for (const auto& c : cases) QTest::newRow(c.heading) << QString::fromUtf8(c.heading) << QString::fromUtf8(c.shown);
    }
    void showsTheDerivedValues() {
        QFETCH(QString, heading);
        QFETCH(QString, shown);
        ScriptedAsker asker;
        app::TFRMARSIV window(context(asker, *place_));
        window.show();
        QCOMPARE(personsListed(window), (QList<int>{1, 2}));
        QCOMPARE(columnTexts(window.grid(), heading).value(0), shown);
    }

    // The paid row of Ayşe Demir shows "Ödendi"; the unpaid one "Ödenmedi".
    void showsThePaymentState() {
        ScriptedAsker asker;
        app::TFRMARSIV window(context(asker, *place_));
        window.show();
        QVERIFY(window.chooseUnit(2));
        window.chooseMonth(0);
        QCOMPARE(columnTexts(window.grid(), "Ödeme"), (QStringList{"Ödendi", "Ödenmedi"}));
    }

    // The earnings and deduction columns are the ones that occur, titled with the names the rows
    // stored: a kind renamed since ("Yeni Ad") does not rename past months.
    void earningColumnsKeepTheStoredNames() {
        ScriptedAsker asker;
        app::TFRMARSIV window(context(asker, *place_));
        window.show();
        window.chooseMonth(8);
        QStringList headers = headersOf(window.grid());
        QVERIFY(headers.contains("Eski Yemek"));
        QVERIFY(headers.contains("Kooperatif"));
        QVERIFY(!headers.join('|').contains("Yeni Ad"));
        QCOMPARE(columnTexts(window.grid(), "Eski Yemek"), (QStringList{"150,15", "0,00"}));
        // Two months stored under different names: both names head the column.
        window.chooseMonth(0);
        headers = headersOf(window.grid());
        QVERIFY2(headers.contains("Eski Yemek / Yemek Yardımı"), qPrintable(headers.join('|')));
        // No other earnings column: kinds without an amount in the list are left out.
        QVERIFY(!headers.join('|').contains("Kazanç"));
        // ZABITA's rows carry neither.
        QVERIFY(window.chooseUnit(2));
        headers = headersOf(window.grid());
        QVERIFY(!headers.contains("Kooperatif"));
        QVERIFY(!headers.join('|').contains("Yemek"));
    }

    // "Sil": refused without a month and a unit; the questions; one month of one unit and kind
    // deleted from the three tables with an audit row, everything else kept.
    void deletesAStoredMonth() {
        Workplace place;
        fillFixture(place);
        QSqlDatabase db = place.db();
        const auto rowsOf = [&db](const char* table) {
            return countOf(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
        };
        const QList<int> all{rowsOf("MEMMAAS"), rowsOf("MEMARSIV"), rowsOf("EMKES")};
        QCOMPARE(all, (QList<int>{8, 7, 7}));
        const auto counts = [&] { return QList<int>{rowsOf("MEMMAAS"), rowsOf("MEMARSIV"), rowsOf("EMKES")}; };
        const QString choose = QStringLiteral("DİKKAT! Silmek için bir ay ve bir birim seçiniz.");
        const QString first = QStringLiteral("DİKKAT! Belirtilen aya ait Bordro bilgilerinin tamamı silinecektir Onaylıyormusunuz");
        const QString second = QStringLiteral(
            "DİKKAT! Belirtilen ay son ay olmadığından silme işlemini yapmamalısınız. Devam etmek istermisiniz..");

        ScriptedAsker asker;
        app::TFRMARSIV window(context(asker, place));
        window.show();
        // "Tümü" as month, then as unit: told, nothing asked, nothing deleted.
        window.chooseMonth(0);
        asker.answers = {true, true};
        window.button("Sil")->click();
        QCOMPARE(asker.messages, QStringList{choose});
        window.chooseMonth(8);
        QVERIFY(window.chooseUnit(0));
        asker.messages.clear();
        window.button("Sil")->click();
        QCOMPARE(asker.messages, QStringList{choose});
        QCOMPARE(counts(), all);

        // August of FEN İŞLERİ: September follows. No to the first question, then No to the second.
        QVERIFY(window.chooseUnit(1));
        asker.messages.clear();
        asker.answers = {false};
        window.button("Sil")->click();
        QCOMPARE(asker.messages, QStringList{first});
        asker.messages.clear();
        asker.answers = {true, false};
        window.button("Sil")->click();
        QCOMPARE(asker.messages, (QStringList{first, second}));
        QCOMPARE(counts(), all);
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM IZLEM"), 0);

        // September of FEN İŞLERİ is the last month: one question; the kind-'1' rows of the unit and
        // month go from the three tables, the difference row and the other months and units stay.
        window.chooseMonth(9);
        QCOMPARE(personsListed(window), (QList<int>{1, 2}));
        asker.messages.clear();
        asker.answers = {true};
        window.button("Sil")->click();
        QCOMPARE(asker.messages.value(0), first);
        QCOMPARE(asker.messages.value(1), QStringLiteral("Bordro bilgileri silindi (2 kayıt)."));
        QCOMPARE(asker.messages.size(), 2);
        QCOMPARE(counts(), (QList<int>{6, 5, 5}));
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM MEMMAAS WHERE BKOD=1 AND AY=9 AND TUR='2'"), 1);
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM MEMMAAS WHERE BKOD=1 AND AY=8"), 2);
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM MEMMAAS WHERE BKOD=2 AND AY=9"), 1);
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM EMKES WHERE BKOD=1 AND AY=9"), 0);
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM IZLEM WHERE BOLUM='ARŞİV' AND TUR='S' AND USR='TEVRA'"), 1);
        // The list is read again: empty.
        QCOMPARE(window.list().rows.size(), size_t(0));

        // August with both answers Yes: deleted although it was not the last month when asked.
        window.chooseMonth(8);
        asker.messages.clear();
        asker.answers = {true, true};
        window.button("Sil")->click();
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM MEMMAAS WHERE BKOD=1 AND TUR='1'"), 0);
        QCOMPARE(counts(), (QList<int>{4, 3, 3}));
    }

    // "Detay Bilgiler" (and a double click), "Ödeme Bilgileri", "Tüm Ödeme" and "Bul" open their
    // windows with the rows' keys; after a payment window the list is read again.
    void opensTheRowsWindows() {
        Workplace place;
        fillFixture(place);
        QSqlDatabase db = place.db();
        ScriptedAsker asker;
        app::TFRMARSIV window(context(asker, place));
        window.show();
        window.setCurrentIndex(1);
        const QVariantMap second{{"PKAYNO", 2}, {"AY", 9}, {"TUR", "1"}, {"YIL", kYear}, {"BKOD", 1}, {"PKOD", 12}};
        {
            StandIn details("TFRMMAASBIL");
            window.button("Detay Bilgiler")->click();
            const QModelIndex cell = window.grid()->model()->index(0, 4);
            const QRect box = window.grid()->visualRect(cell);
            QTest::mouseClick(window.grid()->viewport(), Qt::LeftButton, {}, box.center());
            QTest::mouseDClick(window.grid()->viewport(), Qt::LeftButton, {}, box.center());
            QCOMPARE(details.openings.size(), 2);
            QCOMPARE(details.openings[0], second);
            QCOMPARE(details.openings[1].value("PKAYNO").toInt(), 1);
        }
        {
            // The payment window marks the row paid; the list shows it, on the same row.
            window.setCurrentIndex(1);
            StandIn payment("TFRMODE", [&db](const app::WindowRequest&) {
                data::execSql(db, "UPDATE MEMMAAS SET ODE='1' WHERE PKAYNO=2 AND AY=9 AND TUR='1'");
            });
            QAction* action = window.grid()->findChild<QAction*>("ODEMEBILGILERI");
            QVERIFY(action);
            QCOMPARE(action->text(), QStringLiteral("Ödeme Bilgileri"));
            action->trigger();
            QCOMPARE(payment.openings, QList<QVariantMap>{second});
            QCOMPARE(columnTexts(window.grid(), "Ödeme"), (QStringList{"Ödenmedi", "Ödendi"}));
            QCOMPARE(window.currentIndex(), 1);
        }
        {
            StandIn all("TFRMODEAKT");
            window.chooseMonth(0);
            window.grid()->findChild<QAction*>("TUMODEME")->trigger();
            QCOMPARE(all.openings.size(), 1);
            const QVariantList rows = all.openings[0].value("ROWS").toList();
            QCOMPARE(rows.size(), 4);
            QCOMPARE(rows[3].toMap(), second);
        }
        {
            // "Bul": the chosen person's first row becomes current; a person not listed is told.
            int answer = 2;
            StandIn search("TFRMPERARA", [&answer](const app::WindowRequest& r) {
                r.done({{"PKAYNO", answer}, {"BKOD", 1}, {"PKOD", 10 + answer}});
            });
            window.setCurrentIndex(0);
            window.button("Bul")->click();
            QCOMPARE(window.currentIndex(), 1);
            answer = 3;
            window.button("Bul")->click();
            QCOMPARE(asker.takeLast(), QStringLiteral("Seçilen kişinin bu listede kaydı bulunmuyor."));
            QCOMPARE(window.currentIndex(), 1);
        }
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join(" | ")));
    }

    // The prints go through the print dialog (cancelling prints nothing) to the preview: the
    // collective sheet and the detailed sheet over the list, "Tek Yaz" over the current person.
    void printsThroughThePrintDialog() {
        ScriptedAsker asker;
        app::TFRMARSIV window(context(asker, *place_));
        auto printer = std::make_shared<TestPrinter>();
        window.setPrinter(printer);
        window.show();
        window.chooseMonth(0);
        QCOMPARE(personsListed(window), (QList<int>{1, 2, 1, 2}));
        QMenu* menu = window.button("Bordro Yazdır")->menu();
        QVERIFY(menu);
        QStringList captions;
        for (QAction* a : menu->actions()) captions << a->text();
        QCOMPARE(captions, (QStringList{"Toplu Yaz", "Detay Yaz", "Tek Yaz"}));

        printer->dialogAnswers = {false};
        menu->actions()[0]->trigger();
        QCOMPARE(printer->dialogs, 1);
        QVERIFY(printer->printed.empty());

        menu->actions()[0]->trigger();
        window.setCurrentIndex(3);  // Ali Kaya (2), September
        menu->actions()[1]->trigger();
        menu->actions()[2]->trigger();
        QCOMPARE(printer->printed.size(), size_t(3));
        QCOMPARE(printer->printed[0].title, QStringLiteral("MEMUR MAAŞ BORDROSU"));
        QCOMPARE(printer->printed[0].persons, qsizetype(4));
        QCOMPARE(printer->printed[1].persons, qsizetype(4));
        QCOMPARE(printer->printed[2].persons, qsizetype(2));  // Ali Kaya (2) in August and September
        for (const auto& p : printer->printed) QVERIFY(p.preview);
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join(" | ")));
    }

    // "Dosya Oluşturma": the Save dialog (cancel: nothing), the spreadsheet written whole with the
    // listed rows, the offer to open it; a failure is told with the reason and leaves no file.
    void writesTheSpreadsheet() {
        ScriptedAsker asker;
        app::TFRMARSIV window(context(asker, *place_));
        QTemporaryDir folder;
        QString answer;
        window.setSaveFileChooser([&answer](QWidget*, const QString&, const QString&, const QString&) { return answer; });
        QStringList opened;
        bool opens = true;
        window.setFileOpener([&](const QString& path) {
            opened << path;
            return opens;
        });
        window.show();
        window.chooseMonth(0);

        window.button("Dosya Oluşturma")->click();
        QVERIFY(asker.messages.isEmpty());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());

        answer = folder.filePath("arsiv");
        asker.answers = {true};
        window.button("Dosya Oluşturma")->click();
        const QString written = folder.filePath("arsiv.xlsx");
        QCOMPARE(asker.messages.value(0), QStringLiteral("Dosya oluşturma işlemi tamamlandı..."));
        QCOMPARE(asker.messages.value(1),
                 QStringLiteral("Oluşturulan dosya hesap tablosu programıyla açılsın mı?\n%1").arg(QDir::toNativeSeparators(written)));
        QCOMPARE(opened, QStringList{written});
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"arsiv.xlsx"});
        const QByteArray strings = unzipEntry(written, "xl/sharedStrings.xml");
        for (const char* text : {"MAAŞ TÜRÜ", "NET MAAŞ", "Ali Kaya", "Eski Yemek"})
            QVERIFY2(strings.contains(text), text);

        // The desktop cannot open it: told where the file is.
        asker.messages.clear();
        asker.answers = {true};
        opens = false;
        window.button("Dosya Oluşturma")->click();
        QCOMPARE(asker.takeLast(),
                 QStringLiteral("Dosya açılamadı; hesap tablosu programından açınız:\n%1").arg(QDir::toNativeSeparators(written)));

        // A folder of that name: the failure, nothing else written.
        QVERIFY(QDir(folder.path()).mkdir("klasor.xlsx"));
        answer = folder.filePath("klasor.xlsx");
        asker.messages.clear();
        window.button("Dosya Oluşturma")->click();
        QCOMPARE(asker.messages, QStringList{"DİKKAT! Hata oluştuğundan işlem yapılamadı..."});
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"arsiv.xlsx"});
    }

    // The chart shows the year's monthly totals of the chosen kind and unit (and person): its bars
    // and its line are those totals, its axes speak Turkish.
    void chartShowsTheYearsTotals() {
        ScriptedAsker asker;
        app::TFRMARSIV window(context(asker, *place_));
        window.show();
        app::YearChart* chart = window.yearChart();
        window.pages()->setCurrentWidget(chart);
        QCOMPARE(window.pages()->tabText(window.pages()->currentIndex()), QStringLiteral("Yıllık Grafik"));
        QCOMPARE(chart->title(), QStringLiteral("Maaş Bordrosu — FEN İŞLERİ — 2024 Yılı Aylık Toplamları"));

        const auto expect = [&](const data::YearTotalsQuery& query) {
            const std::vector<data::MonthTotals> totals = data::readYearTotals(place_->db(), query);
            QCOMPARE(totals.size(), size_t(12));
            for (int m = 0; m < 12; ++m) {
                QCOMPARE(chart->bars(0)->at(m), totals[size_t(m)].GELTOP.toDouble());
                QCOMPARE(chart->bars(1)->at(m), totals[size_t(m)].KESTOP.toDouble());
                QCOMPARE(chart->bars(2)->at(m), totals[size_t(m)].NET.toDouble());
                QCOMPARE(chart->persons()->at(m), QPointF(m, totals[size_t(m)].persons));
            }
        };
        expect({2024, QChar(u'1'), 1, std::nullopt});
        // By hand: September of FEN İŞLERİ, both Ali Kaya: GELTOP 6009,60 + 12010,20; NET (MAAS −
        // ACIKKES) 4909,25 + 10010,00.
        QCOMPARE(chart->bars(0)->at(8), 18019.80);
        QCOMPARE(chart->bars(2)->at(8), 14919.25);
        QCOMPARE(chart->persons()->at(8).y(), 2.0);
        QCOMPARE(chart->bars(0)->at(0), 0.0);
        // The money axis counts in Turkish, up to at least the largest bar.
        const QStringList money = chart->moneyAxis()->categoriesLabels();
        QCOMPARE(money.value(0), QStringLiteral("0"));
        QVERIFY2(money.contains(QStringLiteral("20.000")), qPrintable(money.join(' ')));
        QVERIFY(chart->moneyAxis()->max() >= 18019.80);
        QCOMPARE(chart->personsAxis()->categoriesLabels().value(0), QStringLiteral("0"));

        // A person chosen: that person's months, and the name in the title.
        QVERIFY(window.choosePerson(2));
        expect({2024, QChar(u'1'), 1, 2});
        QCOMPARE(chart->persons()->at(7).y(), 1.0);
        QCOMPARE(chart->title(), QStringLiteral("Maaş Bordrosu — FEN İŞLERİ — Ali Kaya (2) — 2024 Yılı Aylık Toplamları"));
        // Every unit, the difference kind.
        QVERIFY(window.choosePerson(0));
        QVERIFY(window.chooseUnit(0));
        QVERIFY(window.chooseKind(u'2'));
        expect({2024, QChar(u'2'), std::nullopt, std::nullopt});
        QCOMPARE(chart->bars(0)->at(8), 120.12);
        QCOMPARE(chart->title(), QStringLiteral("Fark Bordrosu — Tüm Birimler — 2024 Yılı Aylık Toplamları"));
        QDir().mkpath(screenshotFolder());
        QVERIFY(window.grab().save(screenshotFolder() + "/TFRMARSIV-grafik.png"));
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join(" | ")));
    }

    // "PNG Kaydet" writes the picture (whole, nothing else left in the folder); "Grafiği Yazdır"
    // prints it through the print dialog.
    void savesAndPrintsTheChart() {
        ScriptedAsker asker;
        app::TFRMARSIV window(context(asker, *place_));
        QTemporaryDir folder;
        QString answer = folder.filePath("grafik");
        window.setSaveFileChooser([&answer](QWidget*, const QString&, const QString&, const QString&) { return answer; });
        auto printer = std::make_shared<TestPrinter>();
        window.setPrinter(printer);
        window.show();
        window.pages()->setCurrentWidget(window.yearChart());
        window.yearChart()->saveButton()->click();
        const QString written = folder.filePath("grafik.png");
        QCOMPARE(asker.takeLast(), QStringLiteral("Grafik kaydedildi: %1").arg(QDir::toNativeSeparators(written)));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"grafik.png"});
        const QImage picture(written);
        QCOMPARE(picture.size(), QSize(1600, 900));
        // The picture as written, for people to look at.
        QDir().mkpath(screenshotFolder());
        QFile::remove(screenshotFolder() + "/TFRMARSIV-grafik-kayit.png");
        QVERIFY(QFile::copy(written, screenshotFolder() + "/TFRMARSIV-grafik-kayit.png"));

        QVERIFY(QDir(folder.path()).mkdir("klasor.png"));
        answer = folder.filePath("klasor.png");
        window.yearChart()->saveButton()->click();
        QCOMPARE(asker.takeLast(), QStringLiteral("Grafik kaydedilemedi."));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"grafik.png"});

        printer->dialogAnswers = {false, true};
        window.yearChart()->printButton()->click();
        QVERIFY(printer->printed.empty());
        window.yearChart()->printButton()->click();
        QCOMPARE(printer->printed.size(), size_t(1));
        QCOMPARE(printer->printed[0].title, window.yearChart()->title());
        QVERIFY(printer->printed[0].preview);
        // The page the printer gets carries the picture: a blank page would be a few hundred bytes.
        const std::unique_ptr<reports::Report> page = window.yearChart()->report();
        QCOMPARE(page->pageSetup().orientation, QPageLayout::Landscape);
        reports::writePdf(*page, folder.filePath("grafik.pdf"));
        QVERIFY2(QFileInfo(folder.filePath("grafik.pdf")).size() > 20000,
                 qPrintable(QString::number(QFileInfo(folder.filePath("grafik.pdf")).size())));
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join(" | ")));
    }

    // The steps of the chart's axes: 1, 2 or 5 times a power of ten, the top above the largest value.
    void axisSteps_data() {
        QTest::addColumn<double>("maximum");
        QTest::addColumn<qint64>("step");
        QTest::addColumn<qint64>("top");
        QTest::newRow("nothing") << 0.0 << qint64(1) << qint64(1);
        QTest::newRow("one person") << 1.0 << qint64(1) << qint64(2);
        QTest::newRow("seven persons") << 7.0 << qint64(2) << qint64(8);
        QTest::newRow("amounts") << 18019.80 << qint64(5000) << qint64(20000);
        QTest::newRow("a round maximum") << 50000.0 << qint64(10000) << qint64(60000);
        QTest::newRow("millions") << 12345678.9 << qint64(5000000) << qint64(15000000);
    }
    void axisSteps() {
        QFETCH(double, maximum);
        QFETCH(qint64, step);
        QFETCH(qint64, top);
        const app::AxisSteps s = app::axisSteps(maximum);
        QCOMPARE(s.step, step);
        QCOMPARE(s.top, top);
    }
};

}  // namespace

QObject* makeArchiveWindowTest() { return new ArchiveWindowTest; }

#include "archivewindow_test.moc"
