// The start-up of the main window: the location dialog, the version check, the second copy,
// the button panel, the working year and the shut-down.
#include "apptest.h"

#include "app/shell/buttonpanel.h"
#include "app/shell/singlecopy.h"
#include "app/shell/systemdialog.h"
#include "app/shell/windows.h"
#include "app/shell/workingyeardialog.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/upgrade.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace bordro;
using namespace bordro::testing;

namespace {

QString labelText(const QWidget* w, const char* name) {
    const auto* l = w->findChild<QLabel*>(name);
    return l ? l->text() : QStringLiteral("<no %1>").arg(name);
}

QPushButton* button(QWidget* w, const QString& caption) {
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    qFatal("no button %s", qPrintable(caption));
}

class ShellTest : public QObject {
    Q_OBJECT
private slots:
    // The database is not where the settings say: the location dialog comes, refuses an empty
    // folder, a wrong folder and its frame's close button, then saves the right folder and the
    // start-up goes on to the main window.
    void missingDatabaseLeadsThroughTheLocationDialog() {
        Workplace place;
        place.createDatabase();
        data::execSql(place.db(), "UPDATE PTANIM SET KURUM='ÖRNEK BELEDİYESİ'");
        place.pointSettingsAt(place.path("YOK"));
        ScriptedAsker asker;
        app::TFRMMENU window(place.options(asker));
        QVERIFY(window.connectionFailed());
        QVERIFY(asker.messages.isEmpty());  // the failed connection itself is not shown
        window.show();

        bool sawDialog = false;
        whenModal<app::TFRMSYSTEM>([&](app::TFRMSYSTEM* dialog) {
            sawDialog = true;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("SİSTEM TANIMLARI"));
            auto* folder = dialog->findChild<QLineEdit*>("EDYOL");
            auto* year = dialog->findChild<QLineEdit*>("EDYIL");
            QCOMPARE(folder->text(), place.path("YOK"));
            QVERIFY(!dialog->close());  // the window frame cannot close it
            pressKey(dialog, Qt::Key_Escape);
            QVERIFY(dialog->isVisible());

            folder->clear();
            dialog->KAYIT();
            QCOMPARE(asker.takeLast(), QStringLiteral("DİKKAT! Veritabanı Yolu Bulunamadı..!"));
            folder->setText(place.path("YANLIS"));
            QCOMPARE(dialog->findChild<QLineEdit*>("EDTAM")->text(), place.path("YANLIS/PERSONEL.GDB"));
            button(dialog, "F5-Kayıt")->click();
            QCOMPARE(asker.takeLast(), QStringLiteral("Veritabanı Tanımlarında Hata Var"));
            QVERIFY(dialog->isVisible());
            QCOMPARE(place.settingsValue("YOL"), place.path("YOK"));  // unchanged until a save

            dialog->TESTET();
            auto memo = dialog->findChild<QPlainTextEdit*>("MEMO")->toPlainText().split('\n');
            QCOMPARE(memo, (QStringList{"Test işlemi başladı.....", "!!!!!!Dosya Adı Bulunamadı.....",
                                        "!!!!!!Veritabanı Yolu Bulunamadı....."}));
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
        QCOMPARE(place.settingsValue("YOL"), place.dataFolder());
        QCOMPARE(place.settingsValue("YIL"), QStringLiteral("2023"));
        QCOMPARE(labelText(&window, "LTARIH"), QStringLiteral("20-EYLÜL(9)-2024"));
        QCOMPARE(labelText(&window, "LYIL"), QStringLiteral("2024"));  // the working year CYIL
        QCOMPARE(labelText(&window, "LKUR"), QStringLiteral("ÖRNEK BELEDİYESİ"));
        QCOMPARE(labelText(&window, "LVER"), QStringLiteral("23.002"));
        QCOMPARE(labelText(&window, "LUSR"), QString());  // login is off
        QCOMPARE(labelText(&window, "LSAAT").size(), 5);
        QCOMPARE(window.run().halfYear, QStringLiteral("2"));
        QCOMPARE(window.run().userNo, 1);
        QVERIFY(window.run().promotion.has_value());
        QCOMPARE(window.windowTitle(), QStringLiteral("TEVRA YAZILIM MEMUR BORDROSU"));
        QCOMPARE(window.findChild<QWidget*>("PANELSOL")->width(), 180);
    }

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
        struct Case {
            const char* name;
            std::function<void(QSqlDatabase)> prepare;
            QStringList messages;
        };
        const Case cases[] = {
            {"older", [](QSqlDatabase db) { data::execSql(db, "UPDATE PTANIM SET MVER='23.001'"); },
             {"23.002 Güncellemeleri Başarıyla Yapıldı."}},
            {"newer", [](QSqlDatabase db) { data::execSql(db, "UPDATE PTANIM SET MVER='23.003'"); },
             {"DİKKAT! Program Versiyonu Eski Olduğundan Çalışamazsınız.."}},
        };
        for (const Case& c : cases) {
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
        app::SingleCopyLock firstCopy(options.singleCopyLockPath);
        QVERIFY(!firstCopy.anotherCopyRuns());
        app::TFRMMENU window(options);
        QVERIFY(window.secondCopyWarned());
        QCOMPARE(asker.messages,
                 QStringList{"Dikkat! MEMUR Programı zaten çalışıyor....\rBirden Fazla Çalıştıramazsınız."});
        window.show();
        QVERIFY(window.startUp());
    }

    // Every group and button of the panel is there; buttons whose windows come later are
    // disabled with a tooltip; one group open at a time; "ÇIKIŞ" ends the program.
    void theButtonPanelHoldsTheWholeDispatchTable() {
        Workplace place;
        place.createDatabase();
        ScriptedAsker asker;
        app::TFRMMENU window(place.options(asker));
        window.show();
        QVERIFY(window.startUp());
        // Buttons of their own (no window of the table of windows) always work.
        for (const char* caption : {"Kullanıcı Tanımları", "İşlem İzleme", "Dosya Kontrol", "Yolluklar",
                                    "Dosya Oluşturma", "Emekli Kesenekleri", "Memur Bordrosu"}) {
            QPushButton* b = window.panelButton(QString::fromUtf8(caption));
            QVERIFY2(b, qPrintable(caption));
            QVERIFY2(b->isEnabled(), qPrintable(caption));
        }
        // A button that opens a window by name works exactly when that window is built; the
        // others are disabled with a tooltip.
        const QList<QPair<QString, QString>> windows = {
            {"Personel Bilgileri", "TFRMPER"},
            {"Maaş Arşiv Bilgileri", "TFRMARSIV"},
            {"Personel Detay Listesi", "TFRMPERDET"},
            {"Sicil Bilgileri", "TFRMSICIL"},
            {"Vekalet Bilgileri", "TFRMVEKPER"},
            {"İzin Bilgileri", "TFRMIZIN"},
            {"Fark Bordrosu", "TFRMMFARK"},
            {"Listeler", "TFRMLISTE"},
            {"Enflasyon Farkı Bordrosu", "TFRMMFARK1"},
            {"Encümen-Meclis Bordrosu", "TFRMEKBORD"},
            {"Başkan Vekalet Bordrosu", "TFRMEKBORD"},
            {"Memur Vekalet Bordrosu", "TFRMEKBORD"},
            {"Emekli Kesenek Dosyası", "TFRMEKLIST"},
            {"Banka Maaş Dosyası", "TFRMBNLIST"},
            {"A.G.İndirim Bordrosu", "TFRMASGIND"},
            {"Yıllık İcmal Bordrosu", "TFRMEMKES"},
            {"Aylık İcmal ve İhbar Fişi", "TFRMEKIHR"},
            {"Genel Tanımlar", "TFRMGENTAN"},
            {"Birim Tanımları", "TFRMKURTAN"},
            {"Gösterge Tanımları", "TFRMGOSTAN"},
            {"Sendika Tanımları", "TFRMSEN"},
            {"Ünvan-Kesinti Gelir-Tanımları", "TFRMBIRKES"},
            {"Kanuni Oranlar", "TFRMKANTAN"},
            {"Vergi Oranları", "TFRMVERTAN"},
            {"BES Firmalar", "TFRMBESFIRMA"},
        };
        for (const auto& [caption, name] : windows) {
            QPushButton* b = window.panelButton(caption);
            QVERIFY2(b, qPrintable(caption));
            QCOMPARE(b->isEnabled(), app::windowAvailable(name));
            if (!b->isEnabled()) QCOMPARE(b->toolTip(), QStringLiteral("Bu pencere henüz kullanılamıyor."));
        }
        // The windows built so far.
        for (const char* name : {"TFRMPER", "TFRMSICIL", "TFRMPERDET", "TFRMIZIN", "TFRMEKLIST", "TFRMBNLIST", "TFRMEMKES",
                                 "TFRMEKIHR", "TFRMGENTAN", "TFRMKURTAN", "TFRMGOSTAN", "TFRMSEN", "TFRMBIRKES",
                                 "TFRMKANTAN", "TFRMVERTAN", "TFRMBESFIRMA"}) QVERIFY2(app::windowAvailable(name), name);
        QStringList titles;
        for (app::ButtonGroup* g : window.buttonPanel()->groups())
            if (!g->isHidden()) titles << g->title();
        QCOMPARE(titles, (QStringList{"PERSONEL İŞLEMLERİ", "BORDRO İŞLEMLERİ", "EK İŞLEMLER", "TANIMLAR", "ÇIKIŞ"}));

        auto header = [&](int i) { return window.buttonPanel()->groups()[size_t(i)]->findChild<QToolButton*>(); };
        auto expanded = [&] {
            QList<bool> states;
            for (app::ButtonGroup* g : window.buttonPanel()->groups()) states << g->isExpanded();
            return states;
        };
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

        header(5)->click();  // ÇIKIŞ
        QVERIFY(!window.isVisible());
    }

    void theWorkingYearDialogStoresTheYearAndSetsTheHalfYear() {
        Workplace place;
        place.createDatabase();
        ScriptedAsker asker;
        app::TFRMMENU window(place.options(asker));
        window.show();
        QVERIFY(window.startUp());
        QCOMPARE(window.run().halfYear, QStringLiteral("2"));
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
};

}  // namespace

QObject* makeShellTest() { return new ShellTest; }

#include "shell_test.moc"
