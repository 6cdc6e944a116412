// The start-up of the main window: the location dialog, the version check, the second copy,
// the button panel, the working year and the shut-down.
#include "apptest.h"

#include "app/payroll/tfrmekbord.h"

#include "app/shell/asker.h"
#include "app/shell/buttonpanel.h"
#include "app/shell/singlecopy.h"
#include "app/shell/systemdialog.h"
#include "app/shell/windows.h"
#include "app/shell/workingyeardialog.h"
#include "app/users/logindialog.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/upgrade.h"

#include <QComboBox>
#include <QMdiSubWindow>
#include <QMdiArea>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/types.h>

using namespace bordro;
using namespace bordro::testing;

namespace {

// Returns the text of the child QLabel with object name `name`. When the label is missing it
// returns "<no NAME>" instead of crashing on a null pointer, so the QCOMPARE that uses it fails
// with a message naming the absent label.
QString labelText(const QWidget* w, const char* name) {
    const auto* l = w->findChild<QLabel*>(name);
    return l ? l->text() : QStringLiteral("<no %1>").arg(name);
}

// Finds the first QPushButton under `w` whose text equals `caption` exactly, so any mnemonic '&'
// in the caption must match too. If none matches, qFatal ends the whole test process, because
// every caller clicks the result at once and a null pointer would crash anyway.
QPushButton* button(QWidget* w, const QString& caption) {
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    qFatal("no button %s", qPrintable(caption));
}

// Each slot builds its own Workplace, ScriptedAsker and TFRMMENU as locals, so nothing from one
// slot's database or settings reaches the next. The window registry changed in the special-payroll
// test is global, and that slot restores it itself.
class ShellTest : public QObject {
    Q_OBJECT
private slots:
    // The database is not where the settings say: the location dialog comes, refuses an empty
    // folder, a wrong folder and its frame's close button, then saves the right folder and the
    // start-up goes on to the main window.
    void missingDatabaseLeadsThroughTheLocationDialog() {
        // The database is created and given an institution name, then the settings are pointed at
        // the folder path "YOK", where no database was created, so the first connection fails.
        Workplace place;
        place.createDatabase();
        data::execSql(place.db(), "UPDATE PTANIM SET KURUM='ÖRNEK BELEDİYESİ'");
        place.pointSettingsAt(place.path("YOK"));
        ScriptedAsker asker;
        app::TFRMMENU window(place.options(asker));
        // The failure is known right after construction, before startUp, and nothing has been
        // shown to the asker yet.
        QVERIFY(window.connectionFailed());
        QVERIFY(asker.messages.isEmpty());  // the failed connection itself is not shown
        window.show();

        bool sawDialog = false;
        // The callback is set up before startUp because startUp opens the dialog and blocks in it;
        // the sawDialog check afterwards proves the callback really ran.
        whenModal<app::TFRMSYSTEM>([&](app::TFRMSYSTEM* dialog) {
            sawDialog = true;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("SİSTEM TANIMLARI"));
            auto* folder = dialog->findChild<QLineEdit*>("EDYOL");
            auto* year = dialog->findChild<QLineEdit*>("EDYIL");
            QCOMPARE(folder->text(), place.path("YOK"));
            // Neither close() nor Esc may end this dialog; close() returning false shows that the
            // close was refused.
            QVERIFY(!dialog->close());  // the window frame cannot close it
            pressKey(dialog, Qt::Key_Escape);
            QVERIFY(dialog->isVisible());

            // An empty folder gives the "not found" message. takeLast removes each expected
            // message, so the check after startUp that no messages remain holds only if every one
            // was consumed here.
            folder->clear();
            dialog->KAYIT();
            QCOMPARE(asker.takeLast(), QStringLiteral("DİKKAT! Veritabanı Yolu Bulunamadı..!"));
            // EDTAM follows EDYOL as folder + "/PERSONEL.GDB", so ".../YANLIS" shows
            // ".../YANLIS/PERSONEL.GDB".
            folder->setText(place.path("YANLIS"));
            QCOMPARE(dialog->findChild<QLineEdit*>("EDTAM")->text(), place.path("YANLIS/PERSONEL.GDB"));
            button(dialog, "F5-Kayıt")->click();
            QCOMPARE(asker.takeLast(), QStringLiteral("Veritabanı Tanımlarında Hata Var"));
            QVERIFY(dialog->isVisible());
            // A refused save leaves the stored YOL as it was: the settings are written only by a
            // save that succeeds.
            QCOMPARE(place.settingsValue("YOL"), place.path("YOK"));  // unchanged until a save

            // TESTET writes its report into MEMO one line per step. With the wrong folder, both
            // the file-name check and the folder check report failure.
            dialog->TESTET();
            auto memo = dialog->findChild<QPlainTextEdit*>("MEMO")->toPlainText().split('\n');
            QCOMPARE(memo, (QStringList{"Test işlemi başladı.....", "!!!!!!Dosya Adı Bulunamadı.....",
                                        "!!!!!!Veritabanı Yolu Bulunamadı....."}));
            // With the real data folder both checks pass. F5 then saves the same way the
            // "F5-Kayıt" button does, and the dialog closes so that startUp can go on.
            folder->setText(place.dataFolder());
            year->setText("2023");
            dialog->TESTET();
            memo = dialog->findChild<QPlainTextEdit*>("MEMO")->toPlainText().split('\n');
            QCOMPARE(memo, (QStringList{"Test işlemi başladı.....", "Dosya Adı Doğrulandı.....", ".",
                                        "Veritabanı Yolu Doğrulandı.....", "."}));
            pressKey(dialog, Qt::Key_F5);
        });
        QVERIFY(window.startUp());
        QVERIFY(sawDialog);
        QVERIFY(asker.messages.isEmpty());
        // The dialog's year 2023 lands only in the settings' YIL. LYIL below shows 2024, the
        // working year kept in the database's PTANIM.CYIL.
        QCOMPARE(place.settingsValue("YOL"), place.dataFolder());
        QCOMPARE(place.settingsValue("YIL"), QStringLiteral("2023"));
        // The format is day-MONTH(month number)-year. The expected text is a constant, so the
        // window's date does not come from the clock in this setup.
        QCOMPARE(labelText(&window, "LTARIH"), QStringLiteral("20-EYLÜL(9)-2024"));
        QCOMPARE(labelText(&window, "LYIL"), QStringLiteral("2024"));  // the working year CYIL
        QCOMPARE(labelText(&window, "LKUR"), QStringLiteral("ÖRNEK BELEDİYESİ"));
        QCOMPARE(labelText(&window, "LVER"), QStringLiteral("23.002"));
        QCOMPARE(labelText(&window, "LUSR"), QString());  // login is off
        // Only the length of LSAAT is checked, because the clock text changes from run to run.
        QCOMPARE(labelText(&window, "LSAAT").size(), 5);
        // Half year "2" fits the September date shown in LTARIH. The working-year test shows that
        // index 1 of CBDON ("TEMMUZ/ARALIK") stands for "2" and index 0 for "1".
        QCOMPARE(window.run().halfYear, QStringLiteral("2"));
        QCOMPARE(window.run().userNo, 1);
        QVERIFY(window.run().promotion.has_value());
        QCOMPARE(window.windowTitle(), QStringLiteral("TEVRA YAZILIM MEMUR BORDROSU"));
        // The 180-pixel left panel is the width that the caption-wrapping test depends on.
        QCOMPARE(window.findChild<QWidget*>("PANELSOL")->width(), 180);
    }

    // No database is created here, so the connection fails and the location dialog comes up. F6
    // cancels it, startUp returns false and the main window is hidden.
    void cancellingTheLocationDialogEndsTheProgram() {
        Workplace place;
        ScriptedAsker asker;
        app::TFRMMENU window(place.options(asker));
        QVERIFY(window.connectionFailed());
        window.show();
        whenModal<app::TFRMSYSTEM>([](app::TFRMSYSTEM* dialog) { pressKey(dialog, Qt::Key_F6); });
        QVERIFY(!window.startUp());
        QVERIFY(!window.isVisible());
    }

    // A database of the previous version is upgraded and the program ends; one of a newer
    // program is refused.
    void theVersionCheckEndsTheProgramAfterAnUpgradeOrOnANewerDatabase() {
        // Each case names itself for failure messages, changes PTANIM.MVER before start-up, and
        // lists the exact messages the asker must receive.
        struct Case {
            const char* name;
            std::function<void(QSqlDatabase)> prepare;
            QStringList messages;
        };
        // The program's version is 23.002, as LVER shows in the first test. A database at 23.001
        // is upgraded and the program ends; one at 23.003 is refused. Both cases make startUp
        // return false.
        const Case cases[] = {
            {"older", [](QSqlDatabase db) { data::execSql(db, "UPDATE PTANIM SET MVER='23.001'"); },
             {"23.002 Güncellemeleri Başarıyla Yapıldı."}},
            {"newer", [](QSqlDatabase db) { data::execSql(db, "UPDATE PTANIM SET MVER='23.003'"); },
             {"DİKKAT! Program Versiyonu Eski Olduğundan Çalışamazsınız.."}},
        };
        for (const Case& c : cases) {
            // Every case gets a fresh Workplace, so the upgrade done in the "older" case cannot
            // change the database of the "newer" one.
            Workplace place;
            place.createDatabase();
            c.prepare(place.db());
            ScriptedAsker asker;
            app::TFRMMENU window(place.options(asker));
            window.show();
            QVERIFY2(!window.startUp(), c.name);
            QCOMPARE(asker.messages, c.messages);
            QVERIFY(!window.isVisible());
        }
    }

    void aSecondCopyIsWarnedAndStillStarts() {
        Workplace place;
        place.createDatabase();
        ScriptedAsker asker;
        const app::ShellOptions options = place.options(asker);
        // The test takes the single-copy lock at the same path the window will use. This holder
        // sees no other copy, and the window built next then finds the lock taken.
        app::SingleCopyLock firstCopy(options.singleCopyLockPath);
        QVERIFY(!firstCopy.anotherCopyRuns());
        app::TFRMMENU window(options);
        // The warning is given in the constructor: one message whose two lines are joined by '\r'.
        // After it, startUp still succeeds.
        QVERIFY(window.secondCopyWarned());
        QCOMPARE(asker.messages,
                 QStringList{"Dikkat! MEMUR Programı zaten çalışıyor....\rBirden Fazla Çalıştıramazsınız."});
        window.show();
        QVERIFY(window.startUp());
    }

    // Every group and button of the panel is there; buttons whose windows come later are
    // disabled with a tooltip; one group open at a time; "ÇIKIŞ" asks, then ends the program.
    void theButtonPanelHoldsTheWholeDispatchTable() {
        Workplace place;
        place.createDatabase();
        ScriptedAsker asker;
        app::TFRMMENU window(place.options(asker));
        window.show();
        QVERIFY(window.startUp());
        // Buttons of their own (no window of the table of windows) always work.
        for (const char* caption : {"Kullanıcı Tanımları", "İşlem İzleme", "Dosya Kontrol", "Dosya Oluşturma",
                                    "Emekli Kesenekleri", "Memur Bordrosu"}) {
            // panelButton looks a button up by its caption and may return null. The QVERIFY2 stops
            // the slot before the pointer is used.
            QPushButton* b = window.panelButton(QString::fromUtf8(caption));
            QVERIFY2(b, qPrintable(caption));
            QVERIFY2(b->isEnabled(), qPrintable(caption));
        }
        // The buttons of the windows built so far work; the others are disabled with a tooltip.
        const QStringList working = {"Personel Bilgileri", "Personel Detay Listesi", "Sicil Bilgileri",
                                     "İzin Bilgileri", "Emekli Kesenek Dosyası", "Banka Maaş Dosyası",
                                     "Yıllık İcmal Bordrosu", "Aylık İcmal ve İhbar Fişi", "Genel Tanımlar",
                                     "Birim Tanımları", "Gösterge Tanımları", "Sendika Tanımları",
                                     "Ünvan-Kesinti Gelir-Tanımları", "Kanuni Oranlar", "Vergi Oranları", "BES Firmalar",
                                     "Fark Bordrosu", "Enflasyon Farkı Bordrosu", "Vekalet Bilgileri",
                                     "Encümen-Meclis Bordrosu", "Başkan Vekalet Bordrosu", "Memur Vekalet Bordrosu",
                                     "A.G.İndirim Bordrosu", "Listeler", "Maaş Arşiv Bilgileri"};
        // Empty for now, so the loop below checks only working buttons. A caption moved here would
        // be expected to be disabled and to carry the tooltip.
        const QStringList notYet = {};
        // "Yolluklar" has no window at all: disabled like the windows not built yet.
        QPushButton* travel = window.panelButton("Yolluklar");
        QVERIFY(travel);
        QVERIFY(!travel->isEnabled());
        QCOMPARE(travel->toolTip(), QStringLiteral("Bu pencere henüz kullanılamıyor."));
        for (const QString& caption : working + notYet) {
            QPushButton* b = window.panelButton(caption);
            QVERIFY2(b, qPrintable(caption));
            const bool works = working.contains(caption);
            QVERIFY2(b->isEnabled() == works, qPrintable(caption));
            if (!works) QCOMPARE(b->toolTip(), QStringLiteral("Bu pencere henüz kullanılamıyor."));
        }
        // The windows built so far.
        for (const char* name : {"TFRMPER", "TFRMSICIL", "TFRMPERDET", "TFRMIZIN", "TFRMEKLIST", "TFRMBNLIST", "TFRMEMKES",
                                 "TFRMEKIHR", "TFRMGENTAN", "TFRMKURTAN", "TFRMGOSTAN", "TFRMSEN", "TFRMBIRKES",
                                 "TFRMKANTAN", "TFRMVERTAN", "TFRMBESFIRMA", "TFRMMFARK", "TFRMMFARK1",
                                 "TFRMVEKPER", "TFRMASGIND", "TFRMEKBORD", "TFRMLISTE", "TFRMSENLST",
                                 "TFRMARSIV"}) QVERIFY2(app::windowAvailable(name), name);
        // groups() holds six groups (the expanded lists below have six entries) but only five
        // titles are visible. With TANIMLAR at index 3 and ÇIKIŞ at index 5, the hidden group is
        // index 4.
        QStringList titles;
        for (app::ButtonGroup* g : window.buttonPanel()->groups())
            if (!g->isHidden()) titles << g->title();
        QCOMPARE(titles, (QStringList{"PERSONEL İŞLEMLERİ", "BORDRO İŞLEMLERİ", "EK İŞLEMLER", "TANIMLAR", "ÇIKIŞ"}));

        // The header of a group is its first QToolButton. The index counts hidden groups too, so
        // header(5) is ÇIKIŞ.
        auto header = [&](int i) { return window.buttonPanel()->groups()[size_t(i)]->findChild<QToolButton*>(); };
        auto expanded = [&] {
            QList<bool> states;
            for (app::ButtonGroup* g : window.buttonPanel()->groups()) states << g->isExpanded();
            return states;
        };
        // All groups start closed. Opening group 3 closes group 0, so only one group is expanded
        // at a time.
        QCOMPARE(expanded(), (QList<bool>{false, false, false, false, false, false}));
        header(0)->click();
        QCOMPARE(expanded(), (QList<bool>{true, false, false, false, false, false}));
        header(3)->click();
        QCOMPARE(expanded(), (QList<bool>{false, false, false, true, false, false}));
        // The file sub-panel opens and closes with its button.
        header(1)->click();
        QPushButton* bank = window.panelButton("Banka Maaş Dosyası");
        QVERIFY(bank->isHidden() || !bank->parentWidget()->isVisible());
        window.panelButton("Dosya Oluşturma")->click();
        QVERIFY(bank->parentWidget()->isVisible());
        window.panelButton("Dosya Oluşturma")->click();
        QVERIFY(!bank->parentWidget()->isVisible());

        // ÇIKIŞ asks first ("Hayır" preselected: the scripted asker answers No when not told).
        header(5)->click();
        // Exactly one question is asked; with no answer queued the asker says no, so the window
        // stays. Clicking ÇIKIŞ also leaves every group closed.
        QCOMPARE(asker.messages, QStringList{"Programdan çıkmak istiyor musunuz?"});
        QVERIFY(window.isVisible());
        QCOMPARE(expanded(), (QList<bool>{false, false, false, false, false, false}));
        // The next question is answered yes, so the second click ends the program: two questions
        // in all, and the window is hidden.
        asker.answers = {true};
        header(5)->click();
        QCOMPARE(asker.messages.size(), 2);
        QVERIFY(!window.isVisible());
    }

    // One window serves the three special payroll buttons; each opens it in its own mode, as a
    // window of its own in the workspace. A button pressed again brings its window forward.
    void theSpecialPayrollButtonsOpenTheirWindowInItsMode() {
        Workplace place;
        place.createDatabase();
        ScriptedAsker asker;
        app::TFRMMENU window(place.options(asker));
        window.show();
        QVERIFY(window.startUp());
        auto* workspace = window.findChild<QMdiArea*>("WORKSPACE");
        QVERIFY(workspace);
        // Each button is paired with the object name of the widget its subwindow must hold and the
        // mode that widget must report.
        const struct {
            const char* caption;
            const char* shown;
            data::SpecialMode mode;
        } buttons[] = {{"Başkan Vekalet Bordrosu", "TFRMEKBORD1", data::SpecialMode::mayorDeputy},
                       {"Encümen-Meclis Bordrosu", "TFRMEKBORD2", data::SpecialMode::feeUnits},
                       {"Memur Vekalet Bordrosu", "TFRMEKBORD3", data::SpecialMode::deputy}};
        for (const auto& b : buttons) {
            QPushButton* button = window.panelButton(QString::fromUtf8(b.caption));
            QVERIFY2(button && button->isEnabled(), b.caption);
            // processEvents lets the new subwindow become the active one before activeSubWindow is
            // read.
            button->click();
            QApplication::processEvents();
            QMdiSubWindow* sub = workspace->activeSubWindow();
            QVERIFY2(sub && sub->widget()->objectName() == QLatin1String(b.shown), b.caption);
            // All three are the same TFRMEKBORD class; only the object name and the mode tell them
            // apart.
            auto* special = qobject_cast<app::TFRMEKBORD*>(sub->widget());
            QVERIFY(special);
            QCOMPARE(special->mode(), b.mode);
        }
        // Pressing a button again adds no fourth subwindow; it makes its existing window active
        // again.
        QCOMPARE(workspace->subWindowList().size(), 3);
        window.panelButton("Başkan Vekalet Bordrosu")->click();
        QApplication::processEvents();
        QCOMPARE(workspace->subWindowList().size(), 3);
        QCOMPARE(workspace->activeSubWindow()->widget()->objectName(), QStringLiteral("TFRMEKBORD1"));

        // Other buttons open their window without arguments (a stand-in keeps what it was given).
        QList<int> plain;
        // This replaces the global factory for TFRMARSIV with one that only records how many
        // arguments each request carries. The second main window is built after this registration.
        app::registerWindow("TFRMARSIV", [&plain](const app::WindowContext&, const app::WindowRequest& r) {
            plain << int(r.arguments.size());
        });
        app::TFRMMENU second(place.options(asker));
        second.show();
        QVERIFY(second.startUp());
        second.panelButton("Maaş Arşiv Bilgileri")->click();
        // The real archive window again.
        app::registerArchiveWindows();
        // One click gave exactly one request, and that request carried zero arguments.
        QCOMPARE(plain, QList<int>{0});
    }

    void theWorkingYearDialogStoresTheYearAndSetsTheHalfYear() {
        Workplace place;
        place.createDatabase();
        ScriptedAsker asker;
        app::TFRMMENU window(place.options(asker));
        window.show();
        QVERIFY(window.startUp());
        QCOMPARE(window.run().halfYear, QStringLiteral("2"));
        // The dialog opens with the current half year preselected. Index 0 and the year "2025" are
        // accepted, so the run values, PTANIM.CYIL and LYIL all change.
        whenModal<app::TFRMCALYIL>([](app::TFRMCALYIL* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("ÇALIŞMA YILI"));
            auto* half = dialog->findChild<QComboBox*>("CBDON");
            QCOMPARE(half->currentText(), QStringLiteral("TEMMUZ/ARALIK"));
            half->setCurrentIndex(0);
            dialog->findChild<QLineEdit*>("EDCYIL")->setText("2025");
            dialog->accept();
        });
        window.openWorkingYear();
        QCOMPARE(window.run().workingYear, QStringLiteral("2025"));
        QCOMPARE(window.run().halfYear, QStringLiteral("1"));
        QCOMPARE(data::scalar(place.db(), "SELECT CYIL FROM PTANIM").toString(), QStringLiteral("2025"));
        QCOMPARE(labelText(&window, "LYIL"), QStringLiteral("2025"));
    }

    // Closing writes the window state and the last login name; BFORM "1" opens maximised.
    void shutDownWritesTheWindowStateAndTheUser() {
        // The inner block destroys the window and its asker before the settings are read, so the
        // shut-down values are already written. BFORM "2" is what a window that was not maximised
        // leaves.
        Workplace place;
        place.createDatabase();
        {
            ScriptedAsker asker;
            app::TFRMMENU window(place.options(asker));
            window.show();
            QVERIFY(window.startUp());
            window.close();
        }
        QCOMPARE(place.settingsValue("BFORM"), QStringLiteral("2"));
        QCOMPARE(place.settingsValue("USR"), QString());  // no login: the user label is empty
        QVERIFY(!place.settingsValue("EMKYOL").isEmpty());
        QVERIFY(!place.settingsValue("BANYOL").isEmpty());

        // The stored values are loaded and saved back with BFORM "1". The next start opens
        // maximised, and closing it writes "1" again.
        data::UserSettings s = place.settings().load(testToday(), {});
        s.BFORM = "1";
        place.settings().saveShutdownValues(s);
        ScriptedAsker asker;
        app::TFRMMENU window(place.options(asker));
        window.show();
        QVERIFY(window.startUp());
        QVERIFY(window.windowState() & Qt::WindowMaximized);
        window.close();
        QCOMPARE(place.settingsValue("BFORM"), QStringLiteral("1"));
    }
    // Esc leaves the working-year dialog without a change; a year that is not four digits is
    // refused with a message and the dialog stays open.
    void theWorkingYearDialogCancelsOnEscAndRefusesAShortYear() {
        // The year stored before the dialog is kept so the test can show that nothing changes.
        Workplace place;
        place.createDatabase();
        ScriptedAsker asker;
        app::TFRMMENU window(place.options(asker));
        window.show();
        QVERIFY(window.startUp());
        const QString storedYear = data::scalar(place.db(), "SELECT CYIL FROM PTANIM").toString();
        bool sawDialog = false;
        whenModal<app::TFRMCALYIL>([&](app::TFRMCALYIL* dialog) {
            sawDialog = true;
            dialog->findChild<QComboBox*>("CBDON")->setCurrentIndex(0);
            auto* year = dialog->findChild<QLineEdit*>("EDCYIL");
            // "20" is not four digits, so Tamam gives the message and the dialog stays open. Then
            // "2031" is typed and Esc cancels it.
            year->setText("20");
            button(dialog, "Tamam")->click();
            QCOMPARE(asker.takeLast(), QStringLiteral("Çalışma yılını dört haneli yazınız (örneğin 2025)."));
            QVERIFY(dialog->isVisible());
            year->setText("2031");
            pressKey(dialog, Qt::Key_Escape);
        });
        window.openWorkingYear();
        QVERIFY(sawDialog);
        QCOMPARE(data::scalar(place.db(), "SELECT CYIL FROM PTANIM").toString(), storedYear);
        QCOMPARE(window.run().workingYear, storedYear);
        // The half year stays "2" even though CBDON was set to index 0, so a cancel discards the
        // combo choice as well as the year.
        QCOMPARE(window.run().halfYear, QStringLiteral("2"));
        QCOMPARE(labelText(&window, "LYIL"), storedYear);
    }

    // Message boxes, file and print dialogs of the toolkit speak Turkish, and numbers are written
    // the Turkish way whatever the machine's locale.
    void theToolkitsOwnDialogsAndNumbersAreTurkish() {
        // The default locale writes 1234.5 with two decimals as "1.234,50": '.' groups the
        // thousands and ',' marks the decimals.
        QCOMPARE(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));

        // Strips mnemonic markers, so a caption such as "&Evet" compares as "Evet".
        auto plain = [](QString text) { return text.remove(QLatin1Char('&')); };
        app::MessageBoxAsker boxes;
        // Both answers are tried: confirm returns true only when Yes is clicked, and either way
        // "Hayır" is the default button.
        for (const bool yes : {false, true}) {
            QStringList captions;
            QString preselected;
            whenModal<QMessageBox>([&](QMessageBox* box) {
                for (QAbstractButton* b : box->buttons()) captions << plain(b->text());
                preselected = plain(box->defaultButton()->text());
                box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
            });
            QCOMPARE(boxes.confirm(nullptr, QStringLiteral("Silinsin mi?")), yes);
            // The captions are sorted because the order of a QMessageBox's buttons depends on the
            // platform style.
            captions.sort();
            QCOMPARE(captions, (QStringList{"Evet", "Hayır"}));
            QCOMPARE(preselected, QStringLiteral("Hayır"));
        }

        // A non-native dialog is needed so its QDialogButtonBox exists as a child widget and can
        // be found.
        QFileDialog files;
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.setAcceptMode(QFileDialog::AcceptSave);
        auto* fileButtons = files.findChild<QDialogButtonBox*>();
        QVERIFY(fileButtons);
        QCOMPARE(plain(fileButtons->button(QDialogButtonBox::Cancel)->text()), QStringLiteral("İptal"));
        QCOMPARE(plain(fileButtons->button(QDialogButtonBox::Save)->text()), QStringLiteral("Kaydet"));
    }

    // Every window shows the program's own icon, not the toolkit's.
    void everyWindowShowsTheProgramsIcon() {
        // A QDialog with no icon of its own shows the application's window icon. The two icons are
        // compared as 32×32 images, pixel by pixel.
        const QImage own = QIcon(QStringLiteral(":/bordro/bordro.png")).pixmap(32, 32).toImage();
        QVERIFY(!own.isNull());
        QDialog child;
        QCOMPARE(child.windowIcon().pixmap(32, 32).toImage(), own);
    }

    // Captions too long for the 180-pixel panel are shown on several lines, each fitting its
    // button; the caption itself stays the button's name.
    void everyPanelButtonShowsItsWholeCaption() {
        // The widths come from the application font. "Gelir-Tanımları" fits exactly, so the space
        // breaks the line. At the width of "Tanımları" the lines also break after each hyphen. A
        // single word wider than the room, like "Kullanıcı" at 5 pixels, is not split.
        const QFontMetrics metrics(QApplication::font());
        const int word = metrics.horizontalAdvance(QStringLiteral("Gelir-Tanımları"));
        const struct {
            const char* caption;
            int width;
            const char* lines;
        } wraps[] = {
            {"Ünvan-Kesinti Gelir-Tanımları", 1000, "Ünvan-Kesinti Gelir-Tanımları"},
            {"Ünvan-Kesinti Gelir-Tanımları", word, "Ünvan-Kesinti\nGelir-Tanımları"},
            {"Ünvan-Kesinti Gelir-Tanımları", metrics.horizontalAdvance("Tanımları"),
             "Ünvan-\nKesinti\nGelir-\nTanımları"},
            {"Yıllık İcmal Bordrosu", metrics.horizontalAdvance("Yıllık İcmal"), "Yıllık İcmal\nBordrosu"},
            {"Kullanıcı", 5, "Kullanıcı"},  // a word wider than the room stays whole
        };
        for (const auto& w : wraps)
            QCOMPARE(app::wrapCaption(QString::fromUtf8(w.caption), metrics, w.width), QString::fromUtf8(w.lines));

        Workplace place;
        place.createDatabase();
        ScriptedAsker asker;
        app::TFRMMENU window(place.options(asker));
        window.show();
        QVERIFY(window.startUp());
        // What is wrong with the shown buttons of `group`; empty when each shows its whole caption.
        auto faults = [](app::ButtonGroup* group, int& checked) {
            QStringList found;
            checked = 0;
            for (QPushButton* b : group->findChildren<QPushButton*>()) {
                if (!b->isVisible()) continue;
                ++checked;
                QString shown = b->text();
                if (shown.replace("-\n", "-").replace('\n', ' ') != b->objectName())
                    found << QStringLiteral("%1 shown as %2").arg(b->objectName(), b->text());
                QStyleOptionButton option;
                option.initFrom(b);
                const QSize needed = b->style()->sizeFromContents(
                    QStyle::CT_PushButton, &option, b->fontMetrics().size(Qt::TextShowMnemonic, b->text()), b);
                if (needed.width() > b->width() || needed.height() > b->height())
                    found << QStringLiteral("%1: %2×%3 needed, %4×%5 given")
                                 .arg(b->objectName())
                                 .arg(needed.width())
                                 .arg(needed.height())
                                 .arg(b->width())
                                 .arg(b->height());
            }
            return found.join("; ");
        };
        int checked = 0;
        for (app::ButtonGroup* group : window.buttonPanel()->groups()) {
            // The hidden group has no visible buttons, and clicking ÇIKIŞ would ask to quit, so
            // both are skipped.
            if (group->isHidden() || group->title() == QStringLiteral("ÇIKIŞ")) continue;
            // Opening the group and then its toggles shows the sub-panel buttons too, so they are
            // checked as well.
            group->findChild<QToolButton*>()->click();
            for (const char* toggle : {"Dosya Oluşturma", "Emekli Kesenekleri"})
                if (QPushButton* t = group->findChild<QPushButton*>(toggle)) t->click();
            int inGroup = 0;
            // QTRY_COMPARE repeats the check until the new layout has given the buttons their
            // final sizes.
            QTRY_COMPARE(faults(group, inGroup), QString());  // once the layout has settled
            checked += inGroup;
        }
        // The minimum of 30 proves that the checks ran on real buttons rather than on groups that
        // were not open.
        QVERIFY(checked >= 30);
        QVERIFY(window.panelButton("Ünvan-Kesinti Gelir-Tanımları")->text().contains('\n'));
        QVERIFY(window.width() <= 1366 && window.height() <= 768);
    }

    // A shut-down request ends the open dialog as a cancel (nothing it holds is stored) and closes
    // the main window as "ÇIKIŞ" does, without asking: settings written, connection closed.
    void aShutDownRequestEndsTheOpenDialogAndClosesWithoutAsking() {
        Workplace place;
        place.createDatabase();
        const QString storedYear = data::scalar(place.db(), "SELECT CYIL FROM PTANIM").toString();
        ScriptedAsker asker;
        app::TFRMMENU window(place.options(asker));
        window.show();
        QVERIFY(window.startUp());
        // closedOnRequest is counted because the close happens after the modal callback returns,
        // while events are being processed; the wait allows up to 10 seconds.
        QSignalSpy closed(&window, &app::TFRMMENU::closedOnRequest);
        whenModal<app::TFRMCALYIL>([&](app::TFRMCALYIL* dialog) {
            // "2031" is typed but never saved. The request ends the dialog as a cancel, so CYIL
            // keeps its old value.
            dialog->findChild<QLineEdit*>("EDCYIL")->setText("2031");
            window.shutDownOnRequest();
        });
        window.openWorkingYear();
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 10000);
        QVERIFY(!window.isVisible());
        QVERIFY(!window.db().isOpen());
        QVERIFY(asker.messages.isEmpty());  // no question on the way out
        // BFORM "2" shows the shut-down values were written as on a normal close, even though no
        // question was asked.
        QCOMPARE(place.settingsValue("BFORM"), QStringLiteral("2"));
        QCOMPARE(data::scalar(place.db(), "SELECT CYIL FROM PTANIM").toString(), storedYear);
    }

    // The start-up's dialogs (the login, the database location) refuse Esc and their window
    // frame, yet a shut-down request ends them and the start-up with them.
    void aShutDownRequestDuringAStartUpDialogEndsTheStartUp() {
        // UDUR='E' makes start-up open the login dialog, and the "YOK" settings folder makes it
        // open the location dialog. whenModal<QDialog> catches either one, and the dialog's object
        // name tells which it was.
        const struct {
            const char* dialog;
            std::function<void(Workplace&)> prepare;
        } cases[] = {
            {"TFRMPSSWD", [](Workplace& place) { data::execSql(place.db(), "UPDATE PTANIM SET UDUR='E'"); }},
            {"TFRMSYSTEM", [](Workplace& place) { place.pointSettingsAt(place.path("YOK")); }},
        };
        for (const auto& c : cases) {
            Workplace place;
            place.createDatabase();
            c.prepare(place);
            ScriptedAsker asker;
            app::TFRMMENU window(place.options(asker));
            window.show();
            QString seen;
            whenModal<QDialog>([&](QDialog* dialog) {
                seen = dialog->objectName();
                // Esc leaves the dialog open, while the shut-down request ends it and makes
                // startUp return false with the connection closed.
                pressKey(dialog, Qt::Key_Escape);
                QVERIFY(dialog->isVisible());
                window.shutDownOnRequest();
            });
            QVERIFY2(!window.startUp(), c.dialog);
            QCOMPARE(seen, QString::fromLatin1(c.dialog));
            QVERIFY(window.shutdownRequested());
            QVERIFY(!window.isVisible());
            QVERIFY(!window.db().isOpen());
            QVERIFY(asker.messages.isEmpty());
        }
    }

    // The real program, started without a command, ends cleanly on the system's shut-down
    // requests: exit code 0 within seconds, its settings written as on "ÇIKIŞ", and the database
    // then opens with no attachment of it left behind. Also while the login dialog is open.
    void theWindowProgramEndsCleanlyOnShutDownSignals() {
        // The child program runs in an environment of its own: HOME and the config folder are
        // inside a temporary directory, it uses the offscreen platform, and it gets the password
        // through an environment variable, so nothing of the user's own setup is touched.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("BORDRO_TEVRA_PASSWORD", kTevraPassword);
        auto start = [&](QProcess& p, const QStringList& args) {
            p.setProcessEnvironment(env);
            p.setWorkingDirectory(home.path());  // the settings' default folder is DATA here
            p.setStandardInputFile(QProcess::nullDevice());
            p.start(QStringLiteral(BORDRO_EXECUTABLE), args);
        };
        {
            // The "sample" command creates DATA/PERSONEL.GDB in the working directory and is given
            // up to three minutes.
            QProcess sample;
            start(sample, {"sample"});
            QVERIFY(sample.waitForFinished(180000));
            QVERIFY2(sample.exitCode() == 0, sample.readAllStandardError().constData());
        }
        const QString settingsFile = home.filePath(".config/TEVRA/MEMUR.conf");
        const QString databaseFile = home.filePath("DATA/PERSONEL.GDB");
        QVERIFY(QFileInfo::exists(databaseFile));
        // The test's own connection sets UDUR for each case and watches the program's attachments.
        data::Database own(QStringLiteral("shutdown-signals"));
        own.open(databaseFile, {});
        // Counts the user attachments in MON$ATTACHMENTS other than this connection itself. A
        // count above zero means the program is connected; zero after it exits means it left no
        // attachment behind.
        auto othersAttached = [&] {
            return data::scalar(own.db(),
                                "SELECT COUNT(*) FROM MON$ATTACHMENTS "
                                "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0")
                .toInt();
        };

        const struct {
            const char* name;
            int signal;
            bool login;
        } cases[] = {
            {"SIGTERM", SIGTERM, false},
            {"SIGHUP", SIGHUP, false},
            {"SIGINT during the login", SIGINT, true},
        };
        for (const auto& c : cases) {
            // 'E' makes the program stop at the login dialog; 'H' lets it go straight on to its
            // event loop.
            data::execSql(own.db(), "UPDATE PTANIM SET UDUR=?", {c.login ? "E" : "H"});
            // Removing BFORM and EMKYOL first means their return proves this run wrote them.
            // EMKYOL marks the end of start-up, and BFORM marks the shut-down.
            QSettings(settingsFile, QSettings::IniFormat).remove("BFORM");
            QSettings(settingsFile, QSettings::IniFormat).remove("EMKYOL");
            QProcess program;
            start(program, {});
            QVERIFY2(program.waitForStarted(), c.name);
            // Up when it has connected and written the export folders of its start-up; a short
            // wait after that lets it reach its event loop (or the login dialog).
            QDeadlineTimer deadline(120000);
            // Polls every 100 ms for up to 120 seconds. The loop ends early if the program exits,
            // so the next check reports its error output.
            while (!deadline.hasExpired() && program.state() == QProcess::Running &&
                   !(othersAttached() > 0 &&
                     !QSettings(settingsFile, QSettings::IniFormat).value("EMKYOL").toString().isEmpty()))
                QTest::qWait(100);
            QVERIFY2(program.state() == QProcess::Running, program.readAllStandardError().constData());
            QVERIFY2(othersAttached() > 0, c.name);
            QTest::qWait(500);

            ::kill(static_cast<pid_t>(program.processId()), c.signal);
            // A program still running after 15 seconds is killed so it does not outlive the test,
            // and then the case fails.
            const bool ended = program.waitForFinished(15000);
            if (!ended) {
                program.kill();
                program.waitForFinished();
            }
            // The error output is read before the checks so it can be included in their messages.
            const QByteArray err = program.readAllStandardError();
            QVERIFY2(ended, qPrintable(QStringLiteral("%1: still running").arg(c.name)));
            QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                     qPrintable(QStringLiteral("%1: exit %2\n%3")
                                    .arg(c.name)
                                    .arg(program.exitCode())
                                    .arg(QString::fromUtf8(err))));
            // BFORM "2" means the settings were written as on ÇIKIŞ. No attachment remains, and
            // PTANIM still holds its single row.
            QCOMPARE(QSettings(settingsFile, QSettings::IniFormat).value("BFORM").toString(), QStringLiteral("2"));
            QVERIFY2(othersAttached() == 0, c.name);
            QCOMPARE(data::scalar(own.db(), "SELECT COUNT(*) FROM PTANIM").toInt(), 1);
        }
    }
};

}  // namespace

// Factory for the runner's table of tests; the runner takes ownership of the returned object and
// deletes it after the run.
QObject* makeShellTest() { return new ShellTest; }

#include "shell_test.moc"
