// Pictures of the main window, the login and the location dialog (and the other windows of the
// shell) for people to look at. Each picture is checked for what it must show: the window fits a
// 1366×768 screen, and its key texts are on widgets that are visible and not cut off at its edge.
#include "apptest.h"

#include "app/audit/auditviewer.h"
#include "app/repair/repairwindow.h"
#include "app/shell/buttonpanel.h"
#include "app/shell/splash.h"
#include "app/shell/systemdialog.h"
#include "app/users/logindialog.h"
#include "app/users/usersadmin.h"
#include "data/sql.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace bordro;
using namespace bordro::testing;

namespace {

// The texts the picture of `widget` shows: those of labels, buttons, fields and text areas that
// are visible and lie wholly inside the widget, and of the grid and list cells in view.
QStringList shownTexts(QWidget& widget) {
    QStringList texts;
    const QRect area = widget.rect();
    for (QWidget* w : widget.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&widget) || !area.contains(QRect(w->mapTo(&widget, QPoint(0, 0)), w->size()))) continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            texts << label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            texts << button->text();
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            texts << edit->text();
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            texts << combo->currentText();
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            texts << memo->toPlainText();
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            const QAbstractItemModel* model = view->model();
            for (int r = 0; r < model->rowCount(); ++r)
                for (int c = 0; c < model->columnCount(); ++c)
                    if (view->viewport()->rect().contains(view->visualRect(model->index(r, c))))
                        texts << model->index(r, c).data().toString();
        }
    }
    return texts;
}

// Writes the picture of `widget` and checks that it fits the screen and shows each of `shows`
// (a shown text containing it) and none of `hides`.
void picture(QWidget& widget, const QString& name, const QStringList& shows, const QStringList& hides = {}) {
    widget.show();
    QApplication::processEvents();
    const QString file = QDir(screenshotFolder()).filePath(name + ".png");
    QVERIFY2(widget.grab().save(file), qPrintable(file));
    const QSize size = widget.frameGeometry().size();
    QVERIFY2(size.width() <= 1366 && size.height() <= 768,
             qPrintable(QStringLiteral("%1: %2×%3").arg(name).arg(size.width()).arg(size.height())));
    const QStringList texts = shownTexts(widget);
    auto shown = [&](const QString& text) {
        return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(text); });
    };
    for (const QString& text : shows)
        QVERIFY2(shown(text), qPrintable(name + ": " + text + " not shown in " + texts.join(" | ")));
    for (const QString& text : hides) QVERIFY2(!shown(text), qPrintable(name + ": " + text + " shown"));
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
        picture(window, "main-window", {"ÖRNEK BELEDİYE BAŞKANLIĞI", "TANIMLAR", "Kanuni Oranlar", "ÇIKIŞ"},
                {"Personel Bilgileri"});  // one group open at a time

        app::TFRMPSSWD login(window.windowContext(), "TEVRA");
        picture(login, "login", {"TEVRA", "Tamam", "Çıkış"});

        Workplace elsewhere;
        data::Database unused("screenshot-unused");
        app::TFRMSYSTEM location(elsewhere.settings(), unused, asker);
        location.TESTET();
        picture(location, "location-dialog", {"Test Et", "F5-Kayıt", "F6-Vazgeç"});

        app::TFRMSPLASH splash;
        splash.setVersionText(app::splashVersionText());
        picture(splash, "splash", {"BELEDİYE OTOMASYONU", "Ver:"});

        app::TFRMUSERSTAN users(window.windowContext());
        picture(users, "users", {"TEVRA", "Yeni Kullanıcı", "Kullanıcı Sil"});

        data::insertAuditRow(window.db(), {"TEVRA", "Sistem"}, {"YIL:2024 AY:9 Birim Kodu:1", "MEM-MAAŞ", 'D', 0},
                             QDateTime::currentDateTime());
        app::WindowContext auditContext = window.windowContext();
        auditContext.today = QDate::currentDate();  // the row above was written today
        app::TFRMIZLEM audit(auditContext);
        picture(audit, "audit-viewer", {"MEM-MAAŞ", "YIL:2024 AY:9 Birim Kodu:1", "F7- Yazdır"});

        app::TFRMKONT repair(window.windowContext());
        repair.BASLAT();
        picture(repair, "data-repair", {"KONTROL İŞLEMİ SONA ERMİŞTİR.", "BAŞLAT"});
    }
};

}  // namespace

QObject* makeScreenshotTest() { return new ScreenshotTest; }

#include "screenshot_test.moc"
