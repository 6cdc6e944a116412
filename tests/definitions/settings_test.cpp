// The general settings window on a real database: read-only until "Değiştir", the fields and
// lists stored in PTANIM, an empty surety base left empty, the folders and the rate service's
// address in the settings store, the logo stored at once and read back, and leaving only through
// the window's buttons.
#include "support.h"

#include "app/cash/accountinglink.h"
#include "app/definitions/settingswindow.h"
#include "app/shell/mainwindow.h"
#include "data/accounting.h"
#include "data/institution.h"
#include "data/sql.h"
#include "rateservice/rateclient.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QSettings>
#include <QStandardPaths>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace bordro;
using namespace bordro::testing;

namespace {

// Reads one value through data::scalar, so the checks look at the stored rows of PTANIM and ILCE
// directly instead of at the window's fields.
QVariant value(QSqlDatabase db, const QString& sql) { return data::scalar(db, sql); }

// Selecting by the shown text and then emitting activated by hand matters because Qt emits
// activated only for a user's choice, not for setCurrentIndex; the window's reactions to a choice,
// such as refilling the districts when the province changes, run only through this signal. A text
// that is missing fails through QVERIFY2, which returns from this helper only, while the calling
// test goes on with the failure recorded.
void choose(QComboBox* list, const QString& text) {
    const int i = list->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    list->setCurrentIndex(i);
    emit list->activated(i);
}

// Points the user's own settings (the accounting location's store, TEVRA/DEFTERIX) into a folder of
// the test for one scope, so that no test writes the real user's settings.
class UserSettingsFolder {
public:
    // Both formats are redirected because the store may use either; QSettings::setPath only
    // affects QSettings objects created afterwards, so this must be constructed before the window
    // context or store that opens the settings.
    explicit UserSettingsFolder(const QString& folder) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    }
    // Resets both formats to the writable generic configuration location instead of to the earlier
    // path, so a second object nested inside a first would not give the first one's folder back.
    ~UserSettingsFolder() {
        const QString standard = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, standard);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, standard);
    }
};

// Each test builds its own Workplace and database, so no test depends on what an earlier one
// stored.
class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    // KEF is NULL to check that an empty list shows index -1 and is stored back as NULL; SEN '2'
    // and MKESDUR 'S' must appear as "2 B" and "Sabit"; ILKOD 6 gives the district list something
    // to show before any change.
    void fieldsAreStoredWhenLeavingAndEmptyListsStayEmpty() {
        Workplace place;
        place.createDatabase();
        data::execSql(place.db(), "UPDATE PTANIM SET KEF=NULL, SEN='2', MKESDUR='S', ILKOD=6");
        // Two units of different TUR; the unit list is expected to hold one entry, and storing
        // code 3 later shows the 'M' unit is the one offered, the 'I' unit kept out.
        data::execSql(place.db(), "INSERT INTO BIRIM (BKOD, BIRIM, TUR) VALUES (3, 'Fen İşleri', 'M')");
        data::execSql(place.db(), "INSERT INTO BIRIM (BKOD, BIRIM, TUR) VALUES (4, 'İşçi Birimi', 'I')");
        ScriptedAsker asker;
        app::TFRMGENTAN window(definitionsContext(place, asker));
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("GENEL TANIMLAR"));
        QCOMPARE(window.tabs()->currentIndex(), 0);
        QVERIFY(!window.tabs()->widget(0)->isEnabled());
        QCOMPARE(window.list("KEF")->currentIndex(), -1);
        QCOMPARE(window.list("SEN")->currentText(), QStringLiteral("2 B"));
        QCOMPARE(window.list("MKESDUR")->currentText(), QStringLiteral("Sabit"));
        QCOMPARE(window.list("MBKOD")->count(), 1);  // this program's units only
        QVERIFY(window.list("ILCEKOD")->count() > 0);  // the districts of the stored province

        // The first call turns editing on, enables the tab and renames the button to "Kayıt"; in
        // the later tests a second call stores and closes.
        window.DEGISTIR();
        QVERIFY(window.editing());
        QCOMPARE(window.changeButton()->text(), QStringLiteral("Kayıt"));
        QVERIFY(window.tabs()->widget(0)->isEnabled());
        // Both kinds of quote in the name check that storing builds no broken SQL text: the name
        // must come back unchanged.
        window.field("KURUM")->setText("Çankaya 'Belediyesi' \"Başkanlığı\"");
        window.field("SKOD")->setText("1234");
        choose(window.list("UDUR"), "Evet");
        choose(window.list("MBKOD"), "Fen İşleri");
        choose(window.list("BDTUR"), "6 Excell Ziraat (Şablon)");
        window.check("YEMEKGV")->setChecked(true);
        // Another province: its own districts, none of the old one chosen.
        choose(window.list("ILKOD"), "ADANA");
        // After choosing another province the old district is not kept; the first district offered
        // must belong to ILKOD 1, the code ADANA is stored with further down.
        QCOMPARE(window.list("ILCEKOD")->currentIndex(), -1);
        QVERIFY(window.list("ILCEKOD")->count() > 0);
        const int district = window.list("ILCEKOD")->itemData(0).toInt();
        QCOMPARE(value(place.db(), QStringLiteral("SELECT ILKOD FROM ILCE WHERE ILCEKOD=%1").arg(district)).toInt(), 1);
        window.list("ILCEKOD")->setCurrentIndex(0);
        window.field("EMKYOL")->setText(place.path("emekli"));
        window.field("BANYOL")->setText(place.path("banka"));
        window.field("ORANSUNUCU")->setText("oran.belediye.example");
        window.field("ORANPORT")->setText("2965");
        // The button is found by its caption and clicked instead of calling CIKIS, so the button's
        // own connection is what stores the edits on leaving; no message may be shown.
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Çıkış")) b->click();
        QVERIFY(!window.isVisible());
        QVERIFY(asker.messages.isEmpty());

        const data::Institution stored = data::readInstitution(place.db());
        QCOMPARE(stored.KURUM, QStringLiteral("Çankaya 'Belediyesi' \"Başkanlığı\""));
        QCOMPARE(stored.UDUR, QStringLiteral("E"));
        QCOMPARE(stored.MBKOD, 3);
        QCOMPARE(stored.YEMEKGV, QStringLiteral("T"));
        QCOMPARE(value(place.db(), "SELECT SKOD FROM PTANIM").toInt(), 1234);
        QCOMPARE(value(place.db(), "SELECT ILKOD FROM PTANIM").toInt(), 1);
        QCOMPARE(value(place.db(), "SELECT ILCEKOD FROM PTANIM").toInt(), district);
        QCOMPARE(value(place.db(), "SELECT BDTUR FROM PTANIM").toString(), QStringLiteral("6"));
        // The empty surety base stays NULL, not 0 or an empty text.
        QVERIFY(value(place.db(), "SELECT KEF FROM PTANIM").isNull());
        // Concatenating both columns checks them in one query: '2' and 'S' give "2S".
        QCOMPARE(value(place.db(), "SELECT SEN || MKESDUR FROM PTANIM").toString(), QStringLiteral("2S"));
        // The folders and the rate service's host and port go to the settings store, not to
        // PTANIM; the port text "2965" must read back as the number 2965.
        QCOMPARE(place.settingsValue("EMKYOL"), place.path("emekli"));
        QCOMPARE(place.settingsValue("BANYOL"), place.path("banka"));
        const rateservice::ServiceAddress address = rateservice::serviceAddress(&place.settings());
        QCOMPARE(address.host, QStringLiteral("oran.belediye.example"));
        QCOMPARE(address.port, quint16(2965));
    }

    void theLogoIsStoredAtOnceAndReadBack() {
        Workplace place;
        place.createDatabase();
        // The picture's file bytes are kept so the stored LOGO can be compared byte for byte,
        // proving the file is stored as it is and not re-encoded.
        QImage picture(40, 24, QImage::Format_RGB32);
        picture.fill(QColor(200, 30, 40));
        const QString bitmap = place.path("logo.bmp");
        QVERIFY(picture.save(bitmap, "BMP"));
        QFile written(bitmap);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        // A text file named like an icon, which QImage cannot read: the window must warn and store
        // nothing.
        QFile notAPicture(place.path("logo.ico"));
        QVERIFY(notAPicture.open(QIODevice::WriteOnly));
        notAPicture.write("bu bir resim değil");
        notAPicture.close();

        ScriptedAsker asker;
        {
            app::TFRMGENTAN window(definitionsContext(place, asker));
            window.show();
            QVERIFY(window.logo()->pixmap().isNull());
            // Replacing askLogoFile keeps the file dialog from opening and decides which file the
            // window gets.
            window.askLogoFile = [&](QWidget*) { return notAPicture.fileName(); };
            window.LOGOYUKLE();
            QCOMPARE(asker.takeLast(), QStringLiteral("DİKKAT! Resim dosyası okunamadı."));
            QVERIFY(value(place.db(), "SELECT LOGO FROM PTANIM").isNull());

            window.askLogoFile = [&](QWidget*) { return bitmap; };
            window.LOGOYUKLE();
            // Stored before "Kayıt" or "Çıkış".
            QCOMPARE(value(place.db(), "SELECT LOGO FROM PTANIM").toByteArray(), bytes);
            QVERIFY(!window.logo()->pixmap().isNull());
            // An empty name stands for a cancelled dialog; the stored logo must stay, as reading
            // it back after the window is gone shows (40 by 24, the same colour).
            window.askLogoFile = [](QWidget*) { return QString(); };  // the dialog cancelled
            window.LOGOYUKLE();
        }
        const data::Institution stored = data::readInstitution(place.db());
        QImage back;
        QVERIFY(back.loadFromData(stored.LOGO));
        QCOMPARE(back.size(), QSize(40, 24));
        QCOMPARE(back.pixelColor(5, 5), QColor(200, 30, 40));
        {
            app::TFRMGENTAN window(definitionsContext(place, asker));
            window.show();
            // A new window shows the stored logo from the start, without any action.
            QVERIFY(!window.logo()->pixmap().isNull());
            QDir().mkpath(screenshotFolder());
            window.tabs()->setCurrentIndex(2);
            QVERIFY(window.grab().save(screenshotFolder() + "/tfrmgentan.png"));
            window.DEGISTIR();
            // Unlike loading, removing only clears the picture: the row keeps the logo until the
            // second DEGISTIR stores, after which LOGO is NULL.
            window.LOGOSIL();
            QVERIFY(window.logo()->pixmap().isNull());
            QVERIFY(!value(place.db(), "SELECT LOGO FROM PTANIM").isNull());  // cleared on storing
            window.DEGISTIR();
        }
        QVERIFY(value(place.db(), "SELECT LOGO FROM PTANIM").isNull());
        QVERIFY(asker.messages.isEmpty());
    }

    void theAccountingLocationIsShownWithItsDefaultsAndStoredOnlyWhenChanged() {
        Workplace place;
        place.createDatabase();
        const UserSettingsFolder folder(place.path("kullanici"));
        // With the settings folder redirected, the accounting store is expected to appear as this
        // file, and only once something is changed.
        const QString stored = place.path("kullanici/TEVRA/DEFTERIX.conf");
        ScriptedAsker asker;
        const app::WindowContext context = definitionsContext(place, asker);
        // The main database's folder, which the window shows as the default accounting folder.
        const QString mainFolder = context.settings->load(context.today, QString()).YOL;
        {
            // Nothing stored: the main database's folder, a file per year; leaving writes nothing.
            app::TFRMGENTAN window(context);
            window.show();
            QCOMPARE(window.tabs()->tabText(window.tabs()->count() - 1), QStringLiteral("Muhasebe"));
            auto* group = window.field("MUHYOL")->parentWidget();
            QCOMPARE(qobject_cast<QGroupBox*>(group)->title(), QStringLiteral("Muhasebe Veritabanı"));
            QCOMPARE(window.field("MUHSRV")->text(), QString());
            QCOMPARE(window.field("MUHYOL")->text(), mainFolder);
            QCOMPARE(window.list("VTSM")->currentText(), QStringLiteral("Her yıl ayrı dosya (DFTX<yıl>.GDB)"));
            QCOMPARE(window.list("VTSM")->count(), 2);
            // Leaving without changes must not create the store file.
            window.CIKIS();
            QVERIFY(!QFileInfo::exists(stored));
        }
        {
            app::TFRMGENTAN window(context);
            window.show();
            QVERIFY(!window.tabs()->widget(window.tabs()->count() - 1)->isEnabled());
            window.DEGISTIR();
            // The spaces around the server name are trimmed when stored.
            window.field("MUHSRV")->setText(" muhasebe-sunucu ");
            window.field("MUHYOL")->setText("/muhasebe/veri");
            // This choice is stored as VTSM "2", and the second DEGISTIR both stores and closes
            // the window.
            choose(window.list("VTSM"), "Tüm yıllar tek dosya (DEFTERIX.GDB)");
            window.DEGISTIR();
            QVERIFY(!window.isVisible());
        }
        const data::AccountingLocation back = data::AccountingSettingsStore().load(mainFolder);
        QCOMPARE(back.SRV, QStringLiteral("muhasebe-sunucu"));
        QCOMPARE(back.YOL, QStringLiteral("/muhasebe/veri"));
        QCOMPARE(back.VTSM, QStringLiteral("2"));
        QVERIFY(QFileInfo::exists(stored));
        // With VTSM "2" the year plays no part: server "muhasebe-sunucu" and folder
        // "/muhasebe/veri" give "muhasebe-sunucu:/muhasebe/veri/DEFTERIX.GDB" for 2024 as for any
        // year.
        QCOMPARE(data::accountingDatabaseName(back, "2024"), QStringLiteral("muhasebe-sunucu:/muhasebe/veri/DEFTERIX.GDB"));
        {
            // Shown as stored; the institution's row was stored beside it as before.
            app::TFRMGENTAN window(context);
            // The window is not shown; its fields are already filled from the store when it is
            // constructed.
            QCOMPARE(window.field("MUHSRV")->text(), QStringLiteral("muhasebe-sunucu"));
            QCOMPARE(window.field("MUHYOL")->text(), QStringLiteral("/muhasebe/veri"));
            QCOMPARE(window.list("VTSM")->currentText(), QStringLiteral("Tüm yıllar tek dosya (DEFTERIX.GDB)"));
        }
        QVERIFY(asker.messages.isEmpty());
    }

    void theMainWindowLinksTheAccountingDatabaseTheSettingsName() {
        Workplace place;
        place.createDatabase();
        const UserSettingsFolder folder(place.path("kullanici"));
        ScriptedAsker asker;
        app::TFRMMENU menu(place.options(asker));
        menu.show();
        QVERIFY(menu.startUp());
        const QString year = menu.run().workingYear;
        app::WindowContext context = menu.windowContext();
        QVERIFY(context.accounting);
        // The context and the main window hold the same link object, so a connection made from any
        // window is seen by all.
        QCOMPARE(context.accounting.get(), menu.accountingLink().get());  // one link for every window

        // Nothing there yet: the message, no link, no prefix.
        asker.messages.clear();
        // Without an accounting database the call fails with one message and leaves no connection
        // and an empty budget prefix; the call with the last argument true shows nothing more.
        QVERIFY(!app::MUHIBASEAC(context, &menu));
        QCOMPARE(asker.messages, QStringList{QStringLiteral("DİKKAT! Muhasebe Bağlantısı için kayıt bulunamadı")});
        QVERIFY(!menu.accountingLink()->isConnected());
        QCOMPARE(menu.accountingLink()->budgetPrefix(), QString());
        QVERIFY(!app::MUHIBASEAC(context, &menu, true, true));  // quiet: nothing shown
        QCOMPARE(asker.messages.size(), 1);

        // By default the working year's file in the main database's folder.
        const QString perYear = QDir(place.dataFolder()).filePath("DFTX" + year + ".GDB");
        // The default target is DFTX plus the working year in the data folder; the target is
        // cleared before connecting so the link looks for it again.
        data::createAccountingDatabase(perYear, {}, year);
        menu.accountingLink()->setTarget({});
        asker.messages.clear();
        QVERIFY(app::MUHIBASEAC(context, &menu));
        QVERIFY2(asker.messages.isEmpty(), qPrintable(asker.messages.join('\n')));
        QCOMPARE(menu.accountingLink()->target().name, perYear);
        QCOMPARE(menu.accountingLink()->budgetPrefix(), QStringLiteral("46.01.01"));
        QVERIFY(!menu.accountingLink()->allYears());
        // While connected, this call keeps the connection and still succeeds.
        QVERIFY(app::MUHIBASEAC(menu.windowContext(), &menu, false));  // connected: kept as it is

        // The settings window stores another location: the link is closed and the next one goes there.
        const QString shared = place.path("muhasebe");
        QVERIFY(QDir().mkpath(shared));
        data::createAccountingDatabase(QDir(shared).filePath("DEFTERIX.GDB"), {}, year);
        // whenModal must be registered before the click, because the click opens the window
        // modally and returns only after the callback has closed it.
        whenModal<app::TFRMGENTAN>([&](app::TFRMGENTAN* window) {
            window->DEGISTIR();
            window->field("MUHYOL")->setText(shared);
            choose(window->list("VTSM"), "Tüm yıllar tek dosya (DEFTERIX.GDB)");
            window->DEGISTIR();
        });
        menu.panelButton("Genel Tanımlar")->click();
        // Storing a new location closes the link, so the next connection goes to the single
        // DEFTERIX.GDB and reports allYears.
        QVERIFY(!menu.accountingLink()->isConnected());
        QVERIFY(app::MUHIBASEAC(menu.windowContext(), &menu, false));
        QCOMPARE(menu.accountingLink()->target().name, QDir(shared).filePath("DEFTERIX.GDB"));
        QVERIFY(menu.accountingLink()->allYears());
        QCOMPARE(menu.accountingLink()->budgetPrefix(), QStringLiteral("46.01.01"));

        // Closing the main window closes the accounting link too.
        menu.close();
        QVERIFY(!menu.accountingLink()->isConnected());
    }

    void theWindowIsLeftOnlyThroughItsButtonsAndAsksForTheSettingsToBeRead() {
        Workplace place;
        place.createDatabase();
        ScriptedAsker asker;
        app::WindowContext context = definitionsContext(place, asker);
        bool frameRefused = false;
        whenModal<app::TFRMGENTAN>([&](app::TFRMGENTAN* window) {
            // A close event and an Escape key are both sent while the window shows; both must be
            // refused, and only CIKIS ends it, storing the new name.
            QCloseEvent close;
            QApplication::sendEvent(window, &close);
            QTest::keyClick(window, Qt::Key_Escape);
            frameRefused = !close.isAccepted() && window->isVisible();
            window->field("KURUM")->setText("Yeni Ad");
            window->CIKIS();
        });
        QVariantMap result;
        // openWindow hands the window's result map to the callback; TANIMOKU true asks the caller
        // to read the settings again.
        QVERIFY(app::openWindow(context, {"TFRMGENTAN", {}, [&](const QVariantMap& r) { result = r; }}));
        QVERIFY(frameRefused);
        QVERIFY(result.value("TANIMOKU").toBool());
        QCOMPARE(data::readInstitution(place.db()).KURUM, QStringLiteral("Yeni Ad"));
    }

    void theMainWindowReadsTheSettingsAgainAfterTheWindowCloses() {
        Workplace place;
        place.createDatabase();
        ScriptedAsker asker;
        app::TFRMMENU menu(place.options(asker));
        menu.show();
        QVERIFY(menu.startUp());
        QVERIFY(menu.panelButton("Genel Tanımlar")->isEnabled());
        whenModal<app::TFRMGENTAN>([&](app::TFRMGENTAN* window) {
            window->DEGISTIR();
            window->field("KURUM")->setText("Keçiören Belediyesi");
            // The changed CYIL must become the main window's working year once the window closes.
            window->field("CYIL")->setText("2025");
            window->field("BANYOL")->setText(place.path("banka2"));
            window->DEGISTIR();
        });
        menu.panelButton("Genel Tanımlar")->click();
        QCOMPARE(menu.run().institution.KURUM, QStringLiteral("Keçiören Belediyesi"));
        QCOMPARE(menu.run().workingYear, QStringLiteral("2025"));
        QCOMPARE(place.settingsValue("BANYOL"), place.path("banka2"));
    }
};

}  // namespace

// Returns a new test object on every call; nothing here deletes it.
QObject* makeSettingsTest() { return new SettingsTest; }

#include "settings_test.moc"
