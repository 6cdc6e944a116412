// The login at start-up: wrong names and passwords, the end after three failures, reserved users,
// and what a successful login leaves in the run values.
#include "apptest.h"

#include "app/users/logindialog.h"
#include "data/sql.h"
#include "data/users.h"
#include "data/password.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace bordro;
using namespace bordro::testing;

namespace {

class LoginTest : public QObject {
    Q_OBJECT

    // A database with logins on and a second user AYSE ("a1b2"), whose deduction right K is 'H'.
    void prepare(Workplace& place) {
        place.createDatabase();
        data::execSql(place.db(), "UPDATE PTANIM SET UDUR='E'");
        const int hno = data::addUser(place.db(), "AYSE", "a1b2", "Ayşe Yılmaz");
        data::setRight(place.db(), hno, data::kDeductionRightCode, "E", "H");
        data::execSql(place.db(), "INSERT INTO USERS (USR, HNO, PSSWD, ACIK, OZEL) VALUES ('GIZLI', 9, ?, 'x', '2')",
                      {data::hashPassword("gizli")});
    }

    static void type(app::TFRMPSSWD* dialog, const QString& name, const QString& password) {
        auto* nameEdit = dialog->findChild<QLineEdit*>("EDADI");
        auto* passwordEdit = dialog->findChild<QLineEdit*>("EDSIFRE");
        nameEdit->setText(name);
        passwordEdit->clear();
        QTest::keyClicks(passwordEdit, password);
    }

private slots:
    void wrongNameWrongPasswordAndThreeFailuresEndTheProgram() {
        Workplace place;
        prepare(place);
        ScriptedAsker asker;
        app::TFRMMENU window(place.options(asker));
        window.show();
        whenModal<app::TFRMPSSWD>([&](app::TFRMPSSWD* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("        KULLANICI GİRİŞİ"));
            // The last login name ("TEVRA" on a first start) is offered.
            QCOMPARE(dialog->findChild<QLineEdit*>("EDADI")->text(), QStringLiteral("TEVRA"));
            QCOMPARE(dialog->findChild<QLineEdit*>("EDSIFRE")->maxLength(), 5);
            QVERIFY(!dialog->close());
            pressKey(dialog, Qt::Key_Escape);
            QVERIFY(dialog->isVisible());

            type(dialog, "tevra", kTevraPassword);  // names are compared exactly
            dialog->TAMAM();
            QCOMPARE(asker.takeLast(), QStringLiteral(" KULLANICI ADI HATALI"));
            type(dialog, "TEVRA", "sifr");
            QTest::keyClick(dialog->findChild<QLineEdit*>("EDSIFRE"), Qt::Key_Return);
            QCOMPARE(asker.takeLast(), QStringLiteral(" YANLIŞ ŞİFRE "));
            type(dialog, "GIZLI", "gizli");  // a reserved user never logs in
            dialog->TAMAM();
            QCOMPARE(asker.takeLast(), QStringLiteral(" KULLANICI ADI HATALI"));
            QCOMPARE(dialog->attempt(), 4);
            type(dialog, "TEVRA", kTevraPassword);  // right, but too late
            dialog->TAMAM();
            QVERIFY(asker.messages.isEmpty());
        });
        QVERIFY(!window.startUp());
        QVERIFY(!window.isVisible());
    }

    void aUserWhoLogsInGetsHisNumberDescriptionAndRights() {
        Workplace place;
        prepare(place);
        ScriptedAsker asker;
        app::TFRMMENU window(place.options(asker));
        window.show();
        whenModal<app::TFRMPSSWD>([&](app::TFRMPSSWD* dialog) {
            type(dialog, "AYSE", "a1b2x");  // a sixth character cannot be typed
            QCOMPARE(dialog->findChild<QLineEdit*>("EDSIFRE")->text(), QStringLiteral("a1b2x"));
            dialog->TAMAM();
            QCOMPARE(asker.takeLast(), QStringLiteral(" YANLIŞ ŞİFRE "));
            type(dialog, "AYSE", "a1b2");
            dialog->TAMAM();
        });
        QVERIFY(window.startUp());
        QVERIFY(asker.messages.isEmpty());
        QCOMPARE(window.run().userName, QStringLiteral("AYSE"));
        QCOMPARE(window.run().userDescription, QStringLiteral("Ayşe Yılmaz"));
        QVERIFY(window.run().userNo > 1);
        QCOMPARE(window.findChild<QLabel*>("LUSR")->text(), QStringLiteral("AYSE"));
        QCOMPARE(window.findChild<QLabel*>("LUSRACIK")->text(), QStringLiteral("Ayşe Yılmaz"));
        QCOMPARE(window.run().rightsFlagK, QStringLiteral("E"));

        QString g, k;
        window.HAKBUL("3", g, k);
        QCOMPARE(g, QStringLiteral("E"));
        QCOMPARE(k, QStringLiteral("H"));
        QCOMPARE(window.run().rightsFlagK, QStringLiteral("H"));
        window.HAKBUL("77", g, k);  // a code without a row: both empty
        QVERIFY(g.isEmpty() && k.isEmpty());

        // Only the built-in user administers users while logins are on.
        window.openUsers();
        QCOMPARE(asker.takeLast(),
                 QStringLiteral("DİKKAT! Kullanıcı tanımlarını yalnızca TEVRA kullanıcısı yapabilir."));
        window.close();
        QCOMPARE(place.settingsValue("USR"), QStringLiteral("AYSE"));
    }

    // With logins off no dialog is shown and user 1's rights are loaded.
    void withLoginsOffUserOneWorks() {
        Workplace place;
        place.createDatabase();
        data::execSql(place.db(), "INSERT INTO RIGHTS (HNO, KOD, G, K) VALUES (1, 3, 'E', 'H')");
        ScriptedAsker asker;
        app::TFRMMENU window(place.options(asker));
        window.show();
        QVERIFY(window.startUp());
        QCOMPARE(window.run().userNo, 1);
        QString g, k;
        window.HAKBUL("3", g, k);
        QCOMPARE(k, QStringLiteral("H"));
    }
};

}  // namespace

QObject* makeLoginTest() { return new LoginTest; }

#include "login_test.moc"
