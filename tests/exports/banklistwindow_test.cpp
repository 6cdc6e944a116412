// TFRMBNLIST on a real database: the list follows the choices, the file lands in the month's
// folder, a merge picks up the earlier file, "Listeden Çıkar" and the mail to a loopback listener.
#include "apptest.h"
#include "bankfixture.h"
#include "smtplistener.h"

#include "app/exports/banklistwindow.h"
#include "app/users/logindialog.h"
#include "data/sql.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace bordro;
using namespace bordro::testing;

namespace {

// A cell of the list, read through its model.
QString cell(const QTableView* view, int row, int column) {
    return view->model()->index(row, column).data().toString();
}
int rowCount(const QTableView* view) { return view->model()->rowCount(); }

template <class T>
T* child(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no %s", name);
    return found;
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A workplace with the stored month, the bank folder and the mail port in its settings.
struct BankPlace {
    Workplace place;
    ScriptedAsker asker;
    std::unique_ptr<data::SettingsStore> store;

    explicit BankPlace(int mailPort = 8443) {
        place.createDatabase();
        fillBankMonth(place.db(), "T");
        // Accounts in the "customer-account" form of the text layout.
        committed(place.db(), "UPDATE SICIL SET BHN='1234567-00012345' WHERE PKAYNO=1");
        committed(place.db(), "UPDATE SICIL SET BHN='7654321-87654321' WHERE PKAYNO=2");
        committed(place.db(), "UPDATE SICIL SET BHN='5555555-00055555' WHERE PKAYNO=5");
        committed(place.db(), "UPDATE SICIL SET BHN='6666666-00066666' WHERE PKAYNO=6");
        QDir().mkpath(place.path("BANKA"));
        {
            QSettings ini(place.path("MEMUR.ini"), QSettings::IniFormat);
            ini.setValue("BANYOL", place.path("BANKA"));
            ini.setValue("MAILPORT", mailPort);
        }
        store = std::make_unique<data::SettingsStore>(place.path("MEMUR.ini"));
    }
    app::WindowContext context() {
        app::WindowContext c;
        c.session = std::make_shared<data::Session>(place.db());
        c.asker = &asker;
        c.settings = store.get();
        c.run.workingYear = "2024";
        c.run.month = 3;
        c.today = testToday();
        return c;
    }
};

class BankListWindowTest : public QObject {
    Q_OBJECT
private slots:
    void listFollowsTheChoices() {
        BankPlace bank;
        app::TFRMBNLIST w(bank.context());
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("BANKA LİSTESİ"));
        QCOMPARE(child<QLineEdit>(w, "BankaAdi")->text(), QStringLiteral("ÖRNEK BANKASI"));
        QVERIFY(child<QLineEdit>(w, "SubeKodu")->isReadOnly());
        QVERIFY(!child<QLineEdit>(w, "KurumHesapNo")->isReadOnly());
        QCOMPARE(child<QComboBox>(w, "IlgiliAy")->currentText(), QStringLiteral("MART"));
        QCOMPARE(child<QLineEdit>(w, "Aciklama")->text(), QStringLiteral("MART 2024 MEMUR MAAŞLARI"));
        QCOMPARE(child<QLineEdit>(w, "Turu")->text(), QStringLiteral("001"));
        QCOMPARE(child<QDateEdit>(w, "OdemeTarihi")->text(), QStringLiteral("15.09.2024"));
        QVERIFY(child<QRadioButton>(w, "Memur")->isChecked());
        QVERIFY(child<QCheckBox>(w, "FarkiEkle")->isChecked());
        QVERIFY(child<QCheckBox>(w, "Birlestir")->isVisible());
        QVERIFY(!child<QCheckBox>(w, "IbanYaz")->isVisible());
        auto* grid = child<QTableView>(w, "Liste");
        QCOMPARE(rowCount(grid), 5);
        QCOMPARE(cell(grid, 0, 1), QStringLiteral("00012345"));
        QCOMPARE(cell(grid, 0, 2), QStringLiteral("Ayşe Yılmaz"));
        QCOMPARE(cell(grid, 0, 4), QStringLiteral("100,25"));
        QCOMPARE(cell(grid, 0, 5), QStringLiteral("1.100,75"));
        QCOMPARE(cell(grid, 2, 6), QStringLiteral("260,55"));
        // Amounts and their headings on the right, names on the left.
        auto* model = grid->model();
        QVERIFY(Qt::Alignment(model->index(0, 5).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);
        QVERIFY(Qt::Alignment(model->headerData(5, Qt::Horizontal, Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);
        QVERIFY(!(Qt::Alignment(model->index(0, 2).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight));
        QCOMPARE(model->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Net Tutar"));
        QCOMPARE(child<QLineEdit>(w, "OdemeTutari")->text(), QStringLiteral("6.513,00"));
        QCOMPARE(w.outputPath(), bank.place.path("BANKA") + "/MART/MEM_12345001.TXT");
        QDir().mkpath(screenshotFolder());
        w.grab().save(screenshotFolder() + "/TFRMBNLIST.png");

        child<QCheckBox>(w, "FarkiEkle")->setChecked(false);
        QCOMPARE(cell(grid, 0, 5), QStringLiteral("1.000,50"));
        QCOMPARE(cell(grid, 2, 6), QStringLiteral("250,55"));
        child<QRadioButton>(w, "Tumu")->setChecked(true);
        QCOMPARE(rowCount(grid), 6);
        auto* unit = child<QComboBox>(w, "Birimi");
        QCOMPARE(unit->count(), 4);
        QCOMPARE(unit->itemText(0), QStringLiteral("TÜMÜ"));
        unit->setCurrentIndex(unit->findText(QStringLiteral("ZABITA")));
        QCOMPARE(rowCount(grid), 1);
        QCOMPARE(cell(grid, 0, 2), QStringLiteral("Oğuz Polat"));
        QCOMPARE(w.outputPath(), bank.place.path("BANKA") + "/MART/MEM_2-12345001.TXT");
        child<QCheckBox>(w, "Birlestir")->setChecked(true);
        QCOMPARE(w.outputPath(), bank.place.path("BANKA") + "/MART/BİRLEŞİK_2-12345001.TXT");
        // Another month: the units and the list follow it.
        child<QComboBox>(w, "IlgiliAy")->setCurrentIndex(3);
        QCOMPARE(rowCount(grid), 0);
        QCOMPARE(unit->count(), 1);
        QCOMPARE(child<QLineEdit>(w, "Aciklama")->text(), QStringLiteral("NİSAN 2024 MEMUR MAAŞLARI"));
        QVERIFY(bank.asker.messages.isEmpty());
    }

    void writesTheFileAndMergesAnEarlierOne() {
        BankPlace bank;
        app::TFRMBNLIST w(bank.context());
        w.show();
        auto* unit = child<QComboBox>(w, "Birimi");
        unit->setCurrentIndex(unit->findText(QStringLiteral("ZABITA")));
        child<QPushButton>(w, "DosyaOlustur")->click();
        QCOMPARE(bank.asker.takeLast(), QStringLiteral("Dosya oluşturma işlemi tamamlandı..."));
        const QString first = bank.place.path("BANKA") + "/MART/MEM_2-12345001.TXT";
        QList<QByteArray> lines = contents(first).split('\n');
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[1].startsWith("DH0456"));
        QVERIFY(lines[0].contains("20240915"));  // the payment date of the window

        // Unit 1, merged with the file of unit 2 chosen in the open dialog.
        unit->setCurrentIndex(unit->findText(QStringLiteral("FEN İŞLERİ")));
        child<QCheckBox>(w, "Birlestir")->setChecked(true);
        QString startedIn;
        w.setFileChooser([&](const QString&, const QString& folder, const QString&) -> std::optional<QString> {
            startedIn = folder;
            return first;
        });
        child<QPushButton>(w, "DosyaOlustur")->click();
        QCOMPARE(bank.asker.takeLast(), QStringLiteral("Dosya oluşturma işlemi tamamlandı..."));
        QCOMPARE(startedIn, bank.place.path("BANKA") + "/MART");
        lines = contents(bank.place.path("BANKA") + "/MART/BİRLEŞİK_1-12345001.TXT").split('\n');
        QCOMPARE(lines.size(), 1 + 4 + 1 + 1 + 1);
        QCOMPARE(lines[5], contents(first).split('\n')[1]);
        QCOMPARE(lines[6], "T0000005" + QByteArray("6442,7").rightJustified(18, '0') + "\r");

        // Cancelling the choice of the earlier file writes nothing.
        w.setFileChooser([](const QString&, const QString&, const QString&) { return std::optional<QString>(); });
        QFile::remove(bank.place.path("BANKA") + "/MART/BİRLEŞİK_1-12345001.TXT");
        child<QPushButton>(w, "DosyaOlustur")->click();
        QVERIFY(!QFile::exists(bank.place.path("BANKA") + "/MART/BİRLEŞİK_1-12345001.TXT"));
        QVERIFY(bank.asker.messages.isEmpty());

        // A branch code of three characters.
        committed(bank.place.db(), "UPDATE PTANIM SET SBKOD='456'");
        app::TFRMBNLIST again(bank.context());
        child<QPushButton>(again, "DosyaOlustur")->click();
        QCOMPARE(bank.asker.takeLast(), QStringLiteral("Şube Kodu 4 haneli olmalıdır."));
    }

    // The small button beside "Dosya Yeri" is a Save dialog (a new name can be typed) listing the
    // layout's files; the name chosen becomes the output path and the file is written there.
    void outputChooserIsASaveDialogWithTheLayoutsFilter() {
        BankPlace bank;
        app::TFRMBNLIST w(bank.context());
        w.show();
        const QString typed = bank.place.path("BANKA") + "/yeni_dosya.TXT";
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
        QStringList filters;
        QString startedIn;
        // QFileDialog hides done() and accept(); it is driven as the QDialog it is.
        bool wasFileDialog = false;
        whenModal<QDialog>([&](QDialog* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            wasFileDialog = dialog != nullptr;
            if (dialog) {
                mode = dialog->acceptMode();
                filters = dialog->nameFilters();
                startedIn = dialog->directory().absolutePath();
                dialog->selectFile(typed);
            }
            modal->accept();
        });
        child<QToolButton>(w, "DosyaYeriSec")->click();
        QVERIFY(wasFileDialog);
        QCOMPARE(mode, QFileDialog::AcceptSave);
        QCOMPARE(filters, (QStringList{"Metin Dosyası (*.txt)", "Tüm Dosyalar (*)"}));
        // The month's folder is made only when the file is written: the dialog starts in the
        // nearest folder that is there.
        QCOMPARE(startedIn, bank.place.path("BANKA"));
        QCOMPARE(w.outputPath(), typed);
        child<QPushButton>(w, "DosyaOlustur")->click();
        QCOMPARE(bank.asker.takeLast(), QStringLiteral("Dosya oluşturma işlemi tamamlandı..."));
        QVERIFY(contents(typed).startsWith("H000000"));

        // Cancelling keeps the path.
        whenModal<QDialog>([](QDialog* dialog) { dialog->reject(); });
        child<QToolButton>(w, "DosyaYeriSec")->click();
        QCOMPARE(w.outputPath(), typed);

        // The filter of each bank file kind: its own extension first, then every file.
        const struct {
            char kind;
            const char* first;
        } kinds[] = {{'T', "Metin Dosyası (*.txt)"},
                     {'Z', "Metin Dosyası (*.txt)"},  // an unknown kind writes the text layout
                     {'E', "Excel Dosyası (*.xls *.xlsx)"},
                     {'3', "Excel 97-2003 Dosyası (*.xls)"},
                     {'5', "Excel 97-2003 Dosyası (*.xls)"},
                     {'6', "Excel 97-2003 Dosyası (*.xls)"}};
        for (const auto& k : kinds)
            QCOMPARE(app::TFRMBNLIST::outputFilters(QChar(k.kind)),
                     (QStringList{QString::fromUtf8(k.first), QStringLiteral("Tüm Dosyalar (*)")}));
        QVERIFY2(bank.asker.messages.isEmpty(), qPrintable(bank.asker.messages.join('\n')));
    }

    // Beside "Ödeme Tutarı": how many persons with pay the file leaves out and their month pay,
    // with the reasons in the tooltip; it follows the choices like the list.
    void leftOutCountAndTotalBesideTheTotal() {
        BankPlace bank;
        app::TFRMBNLIST w(bank.context());
        w.show();
        auto* label = child<QLabel>(w, "DosyayaGirmeyen");
        // Regular units: İsmail (not paid by transfer, 1.500,00) and Gül (no account, 1.600,00).
        QCOMPARE(label->text(), QStringLiteral("Dosyaya girmeyen: 2 kişi, 3.100,00"));
        QVERIFY(label->isVisible());
        QVERIFY(label->toolTip().contains(QStringLiteral("Banka hesap numarası yok: 1 kişi, 1.600,00")));
        QCOMPARE(int(w.leftOut().size()), 2);
        // "Listeden Çıkar" moves a person from the list to the ones left out.
        bank.asker.answers = {true};
        w.ListedenCikar(1);  // Şükrü Güneş, 12,50
        bank.asker.takeLast();
        QCOMPARE(label->text(), QStringLiteral("Dosyaya girmeyen: 3 kişi, 3.112,50"));
        QCOMPARE(child<QLineEdit>(w, "OdemeTutari")->text(), QStringLiteral("6.500,50"));
        // The council unit's staff: its one person is listed, nobody left out.
        child<QRadioButton>(w, "DigerPersonel")->setChecked(true);
        QCOMPARE(label->text(), QStringLiteral("Dosyaya girmeyen: 0 kişi, 0,00"));
        QVERIFY2(bank.asker.messages.isEmpty(), qPrintable(bank.asker.messages.join('\n')));
    }

    void missingBankFolderIsReported() {
        BankPlace bank;
        QDir(bank.place.path("BANKA")).removeRecursively();
        app::TFRMBNLIST w(bank.context());
        child<QPushButton>(w, "DosyaOlustur")->click();
        QCOMPARE(bank.asker.takeLast(), "DİKKAT! Belirtilen Klasör Bulunamadı.\n" + bank.place.path("BANKA"));
        QVERIFY(!QDir(bank.place.path("BANKA")).exists());
    }

    void listedenCikarAsksFirst() {
        BankPlace bank;
        app::TFRMBNLIST w(bank.context());
        auto* grid = child<QTableView>(w, "Liste");
        bank.asker.answers = {false};
        w.ListedenCikar(0);
        QCOMPARE(bank.asker.takeLast(),
                 QStringLiteral("DİKKAT! Bu kişi Banka Listesinden çıkarılacaktır. Onaylıyormusunuz."));
        QCOMPARE(rowCount(grid), 5);
        bank.asker.answers = {true};
        w.ListedenCikar(0);
        QCOMPARE(rowCount(grid), 4);
        QCOMPARE(data::scalar(bank.place.db(), "SELECT MBKOD FROM SICIL WHERE PKAYNO=1").toString(), QStringLiteral("H"));
    }

    void spreadsheetKindsWithoutLibreOffice() {
        BankPlace bank;
        committed(bank.place.db(), "UPDATE PTANIM SET BDTUR='5'");
        const QByteArray saved = qgetenv("BORDRO_SOFFICE");
        qputenv("BORDRO_SOFFICE", bank.place.path("soffice-yok").toUtf8());
        app::TFRMBNLIST w(bank.context());
        w.show();
        // Templates: "IBAN Yaz" instead of "Birleştir", and the spreadsheet name.
        QVERIFY(child<QCheckBox>(w, "IbanYaz")->isVisible());
        QVERIFY(!child<QCheckBox>(w, "Birlestir")->isVisible());
        QCOMPARE(w.outputPath(), bank.place.path("BANKA") + "/MART/MEM_MART.XLS");
        child<QPushButton>(w, "DosyaOlustur")->click();
        QCOMPARE(bank.asker.takeLast(), QStringLiteral("EXCEL BAŞLATILAMIYOR"));
        QVERIFY(!QFile::exists(w.outputPath()));
        if (saved.isNull()) qunsetenv("BORDRO_SOFFICE");
        else qputenv("BORDRO_SOFFICE", saved);
    }

    void gonderMailsTheWrittenFile() {
        SmtpListener listener("maas@belediye.example", "parola");
        BankPlace bank(listener.port());
        app::TFRMBNLIST w(bank.context());
        w.show();
        child<QPushButton>(w, "DosyaOlustur")->click();
        QCOMPARE(bank.asker.takeLast(), QStringLiteral("Dosya oluşturma işlemi tamamlandı..."));

        auto typePassword = [](const QString& password) {
            whenModal<app::TFRMMSIFRE>([password](app::TFRMMSIFRE* prompt) {
                prompt->findChild<QLineEdit*>("EDPAROLA")->setText(password);
                prompt->TAMAM();
            });
        };
        typePassword("parola");
        child<QPushButton>(w, "Gonder")->click();
        QCOMPARE(bank.asker.takeLast(), QStringLiteral("Gönderme İşlemi Tamamlandı.."));
        const auto mails = listener.received();
        QCOMPARE(int(mails.size()), 1);
        QCOMPARE(decodeHeader(mails[0].header("Subject")), QStringLiteral("ÖRNEK BELEDİYESİ MART 2024 MEMUR MAAŞLARI"));
        QCOMPARE(mails[0].mailFrom, QByteArray("maas@belediye.example"));
        QCOMPARE(mails[0].attachment(), contents(w.outputPath()));

        // A wrong password: the failure message; cancelling the prompt: nothing at all.
        typePassword("yanlis");
        child<QPushButton>(w, "Gonder")->click();
        QCOMPARE(bank.asker.takeLast(), QStringLiteral("Gönderme İşleminde Hata Oluştu.."));
        whenModal<app::TFRMMSIFRE>([](app::TFRMMSIFRE* prompt) { prompt->reject(); });
        child<QPushButton>(w, "Gonder")->click();
        QVERIFY(bank.asker.messages.isEmpty());
        QCOMPARE(int(listener.received().size()), 1);

        // No description, then no own address.
        child<QLineEdit>(w, "Aciklama")->clear();
        child<QPushButton>(w, "Gonder")->click();
        QCOMPARE(bank.asker.takeLast(), QStringLiteral("DİKKAT! Açıklama Bilgilerinizi Giriniz..."));
        committed(bank.place.db(), "UPDATE PTANIM SET MAIL=''");
        child<QPushButton>(w, "Gonder")->click();
        QCOMPARE(bank.asker.takeLast(), QStringLiteral("DİKKAT! Mail Adresinizi Giriniz..."));
    }
};

}  // namespace

QObject* makeBankListWindowTest() { return new BankListWindowTest; }

#include "banklistwindow_test.moc"
