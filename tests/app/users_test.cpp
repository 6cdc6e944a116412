// User administration: the built-in user's protections, new and changed users with hashed
// passwords, rights, and deletion.
#include "apptest.h"

#include "app/users/logindialog.h"
#include "app/users/usersadmin.h"
#include "data/dataerror.h"
#include "data/password.h"
#include "data/sql.h"
#include "data/users.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace bordro;
using namespace bordro::testing;

namespace {

// Reads the PSSWD column of the USERS row named `name` as text, so the cases can check it against
// data::verifyPassword rather than compare it with a plain password.
QString storedPassword(QSqlDatabase db, const QString& name) {
    return data::scalar(db, "SELECT PSSWD FROM USERS WHERE USR=?", {name}).toString();
}

// The first two cases each build their own database, so a user added or changed in one never
// reaches the other; the mail prompt case needs no database at all.
class UsersTest : public QObject {
    Q_OBJECT
private slots:
    void theBuiltInUserCannotBeDeletedRenamedOrHaveItsRightsChanged() {
        Workplace place;
        place.createDatabase();
        // Gives the built-in user (HNO 1) one right row with KOD 3, so the rights list has
        // something to show and setRight below has a row to refuse.
        data::execSql(place.db(), "INSERT INTO RIGHTS (HNO, KOD, G, K) VALUES (1, 3, 'E', 'E')");
        ScriptedAsker asker;
        // Two "yes" answers are queued; that both are still there after SIL proves the refusal
        // comes before any confirmation question.
        asker.answers = {true, true};
        app::TFRMUSERSTAN window(windowContextOf(place.db(), asker, "2024", 9));
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("KULLANICI VE YETKİ TANIMLARI"));
        window.selectUser("TEVRA");
        QCOMPARE(window.rightsList()->model()->rowCount(), 1);

        window.SIL();
        QCOMPARE(asker.messages, QStringList{"TEVRA Kullanıcısını Silemezsiniz...."});
        QCOMPARE(asker.answers.size(), 2);  // not even asked
        window.YETKI(0);
        QCOMPARE(asker.takeLast(), QStringLiteral("TEVRA Kullanıcısının Yetkilerini Değiştiremezsiniz...."));

        // The handler is set up before DEGISTIR opens the modal TFRMUSER dialog, and it runs while
        // that dialog is shown.
        whenModal<app::TFRMUSER>([&](app::TFRMUSER* dialog) {
            QVERIFY(!dialog->nameEdit()->isEnabled());
            QVERIFY(dialog->nameEdit()->isReadOnly());
            dialog->nameEdit()->setText("BASKA");  // even if the field were changed
            dialog->descriptionEdit()->setText("Sistem");
            dialog->KAYIT();
        });
        window.DEGISTIR();
        // Joining USR and ACIK checks both at once: the description became "Sistem" while the name
        // stayed "TEVRA", although the field was set to "BASKA".
        QCOMPARE(data::scalar(place.db(), "SELECT USR || '/' || ACIK FROM USERS WHERE HNO=1").toString(),
                 QStringLiteral("TEVRA/Sistem"));
        QVERIFY(data::verifyPassword(kTevraPassword, storedPassword(place.db(), "TEVRA")));  // left empty: kept

        // The data layer refuses the same, whoever asks.
        QVERIFY_THROWS_EXCEPTION(data::DataError, data::deleteUser(place.db(), 1));
        QVERIFY_THROWS_EXCEPTION(data::DataError, data::changeUser(place.db(), 1, "BASKA", std::nullopt, ""));
        // KOD 3 is the right row inserted above; even the data layer may not change it for HNO 1.
        QVERIFY_THROWS_EXCEPTION(data::DataError, data::setRight(place.db(), 1, 3, "H", "H"));
        QCOMPARE(data::scalar(place.db(), "SELECT COUNT(*) FROM USERS WHERE USR='TEVRA'").toInt(), 1);
    }

    void aNewUserIsStoredWithAHashThatVerifies() {
        Workplace place;
        place.createDatabase();
        ScriptedAsker asker;
        app::TFRMUSERSTAN window(windowContextOf(place.db(), asker, "2024", 9));
        window.show();

        struct Attempt {
            QString name, password, repeat, message;
        };
        // Each attempt is refused with its own message: an empty name, a repeat that differs from
        // the password, and a name already stored; the dialog must stay open after each one.
        const Attempt refused[] = {
            {"", "a1b2", "a1b2", "KULLANICI ADI HATALI.."},
            {"AYSE", "a1b2", "a1b3", "ŞİFRENİZİ KONTROL EDİNİZ.."},
            {"TEVRA", "a1b2", "a1b2", "BU KULLANICI ADI KAYITLIDIR.."},
        };
        whenModal<app::TFRMUSER>([&](app::TFRMUSER* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("KULLANICI TANIMI"));
            // The field takes at most 5 characters, so the 4-character password "a'%1" used below
            // fits whole.
            QCOMPARE(dialog->passwordEdit()->maxLength(), 5);
            for (const Attempt& a : refused) {
                dialog->nameEdit()->setText(a.name);
                dialog->passwordEdit()->setText(a.password);
                dialog->repeatEdit()->setText(a.repeat);
                dialog->KAYIT();
                QCOMPARE(asker.takeLast(), a.message);
                QVERIFY(dialog->isVisible());
            }
            dialog->nameEdit()->setText("AYSE");
            // The password holds a quote and a %1 marker, so the checks below show it is stored
            // only as a hash and verifies exactly, not as text that was changed on the way.
            dialog->passwordEdit()->setText("a'%1");
            dialog->repeatEdit()->setText("a'%1");
            dialog->descriptionEdit()->setText("Ayşe Yılmaz");
            dialog->KAYIT();
        });
        window.YENI();
        QVERIFY(asker.messages.isEmpty());
        // Two rows: the built-in TEVRA and the new AYSE.
        QCOMPARE(window.userList()->model()->rowCount(), 2);

        const QString stored = storedPassword(place.db(), "AYSE");
        QVERIFY(data::isPasswordHash(stored));
        QVERIFY(!stored.contains("a'%1"));
        QVERIFY(data::verifyPassword("a'%1", stored));
        QVERIFY(!data::verifyPassword("a'%2", stored));
        QCOMPARE(data::checkLogin(place.db(), "AYSE", "a'%1").check, data::LoginCheck::LoggedIn);
        QCOMPARE(data::scalar(place.db(), "SELECT OZEL FROM USERS WHERE USR='AYSE'").toString(), QStringLiteral("3"));
        // The new user gets HNO 2, the number after TEVRA's 1.
        QCOMPARE(data::scalar(place.db(), "SELECT HNO FROM USERS WHERE USR='AYSE'").toInt(), 2);

        // The new user's right row can be edited; the change shows in the list.
        window.selectUser("AYSE");
        // The right row comes from YENI itself: no right was inserted for this database, and the
        // query below finds it as HNO 2, KOD 3.
        QCOMPARE(window.rightsList()->model()->rowCount(), 1);
        whenModal<app::TFRMHAKLAR>([](app::TFRMHAKLAR* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("KULLANICI YETKİLERİ"));
            // The choices (true, false) are stored as G='E' and K='H', so the query reads "EH" and
            // the third column of the list shows "Hayır".
            dialog->setChoices(true, false);
            dialog->KAYIT();
        });
        // Double-clicking the first row opens the TFRMHAKLAR dialog handled above.
        emit window.rightsList()->doubleClicked(window.rightsList()->model()->index(0, 0));
        QCOMPARE(window.rightsList()->model()->index(0, 2).data().toString(), QStringLiteral("Hayır"));
        QCOMPARE(data::scalar(place.db(), "SELECT G || K FROM RIGHTS WHERE HNO=2 AND KOD=3").toString(),
                 QStringLiteral("EH"));

        // A changed password replaces the hash; the old one no longer verifies.
        whenModal<app::TFRMUSER>([](app::TFRMUSER* dialog) {
            // The password field opens empty when a user is changed; left empty it keeps the
            // stored hash, as the built-in user's case shows.
            QVERIFY(dialog->passwordEdit()->text().isEmpty());
            dialog->passwordEdit()->setText("yeni");
            dialog->repeatEdit()->setText("yeni");
            dialog->KAYIT();
        });
        window.DEGISTIR();
        QVERIFY(data::verifyPassword("yeni", storedPassword(place.db(), "AYSE")));
        QVERIFY(!data::verifyPassword("a'%1", storedPassword(place.db(), "AYSE")));

        // Deletion asks first; "No" keeps the user, "Yes" removes it with its rights.
        window.SIL();
        QCOMPARE(asker.takeLast(), QStringLiteral("BU KULLANICI SİLİNECEKTİR ONAYLIYORMUSUNUZ"));
        QCOMPARE(window.userList()->model()->rowCount(), 2);
        // One "yes" is queued and AYSE is chosen again before the second SIL.
        asker.answers = {true};
        window.selectUser("AYSE");
        window.SIL();
        QCOMPARE(window.userList()->model()->rowCount(), 1);
        QCOMPARE(data::scalar(place.db(), "SELECT COUNT(*) FROM RIGHTS WHERE HNO=2").toInt(), 0);
    }

    // The mail password prompt: nothing happens while it is empty, at most 15 characters are kept,
    // and "İptal" leaves no password behind.
    void theMailPasswordPromptKeepsFifteenCharacters() {
        app::TFRMMSIFRE prompt("maas@belediye.example");
        QCOMPARE(prompt.windowTitle(), QStringLiteral("Şifre Giriş"));
        prompt.show();
        auto* edit = prompt.findChild<QLineEdit*>("EDPAROLA");
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        // With the field empty, TAMAM does nothing and the prompt stays open.
        prompt.TAMAM();
        QVERIFY(prompt.isVisible());
        // Twenty characters are typed, but only the first 15 ("0123456789abcde") are kept, as
        // checked below.
        QTest::keyClicks(edit, "0123456789abcdefghij");
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!prompt.isVisible());
        QCOMPARE(prompt.result(), int(QDialog::Accepted));
        QCOMPARE(prompt.password(), QStringLiteral("0123456789abcde"));

        prompt.show();  // shown again: the field and the result start over
        QVERIFY(edit->text().isEmpty());
        QTest::keyClicks(edit, "gizli");
        // The cancel button has no object name to look up, so it is found by its text.
        for (QPushButton* b : prompt.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("İptal")) b->click();
        QCOMPARE(prompt.result(), int(QDialog::Rejected));
        QVERIFY(prompt.password().isEmpty());
    }
};

}  // namespace

// Each call builds a new UsersTest; moc turns its private slots into test cases, which is why the
// .moc file is included below.
QObject* makeUsersTest() { return new UsersTest; }

#include "users_test.moc"
