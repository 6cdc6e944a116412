// Pictures of the main window, the login and the location dialog (and the other windows of the
// shell) for people to look at; they are written, not compared.
#include "apptest.h"

#include "app/audit/auditviewer.h"
#include "app/repair/repairwindow.h"
#include "app/shell/buttonpanel.h"
#include "app/shell/splash.h"
#include "app/shell/systemdialog.h"
#include "app/users/logindialog.h"
#include "app/users/usersadmin.h"
#include "data/sql.h"

#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QToolButton>

using namespace bordro;
using namespace bordro::testing;

namespace {

void save(QWidget& widget, const QString& name) {
    widget.show();
    QApplication::processEvents();
    const QString file = QDir(screenshotFolder()).filePath(name + ".png");
    QVERIFY2(widget.grab().save(file), qPrintable(file));
}

class ScreenshotTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(QDir().mkpath(screenshotFolder())); }

    void windowsOfTheShell() {
        Workplace place;
        place.createDatabase();
        data::execSql(place.db(), "UPDATE PTANIM SET KURUM='ÖRNEK BELEDİYE BAŞKANLIĞI', IZL='E'");
        ScriptedAsker asker;
        app::TFRMMENU window(place.options(asker));
        window.show();
        QVERIFY(window.startUp());
        window.buttonPanel()->groups()[3]->findChild<QToolButton*>()->click();  // TANIMLAR open
        window.resize(1280, 760);
        save(window, "main-window");

        app::TFRMPSSWD login(window.db(), asker, "TEVRA");
        save(login, "login");

        Workplace elsewhere;
        data::Database unused("screenshot-unused");
        app::TFRMSYSTEM location(elsewhere.settings(), unused, asker);
        location.TESTET();
        save(location, "location-dialog");

        app::TFRMSPLASH splash;
        splash.setVersionText(app::splashVersionText());
        save(splash, "splash");

        app::TFRMUSERSTAN users(window.windowContext());
        save(users, "users");

        data::insertAuditRow(window.db(), {"TEVRA", "Sistem"}, {"YIL:2024 AY:9 Birim Kodu:1", "MEM-MAAŞ", 'D', 0},
                             QDateTime::currentDateTime());
        app::WindowContext auditContext = window.windowContext();
        auditContext.today = QDate::currentDate();  // the row above was written today
        app::TFRMIZLEM audit(auditContext);
        save(audit, "audit-viewer");

        app::TFRMKONT repair(window.db(), asker, "2024");
        repair.BASLAT();
        save(repair, "data-repair");
    }
};

}  // namespace

QObject* makeScreenshotTest() { return new ScreenshotTest; }

#include "screenshot_test.moc"
