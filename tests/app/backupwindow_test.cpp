// "Yedekle" and "Geri Yükle" of the main window on the sample: the backup lands in the chosen file,
// the restore goes only into a new file, and the settings' YOL follows it only when the officer
// says so.
#include "apptest.h"

#include "data/connection.h"
#include "data/sampledata.h"
#include "data/sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

using namespace bordro;
using namespace bordro::testing;

namespace {

// Reads the first column of a one-value query as an int.
int count(QSqlDatabase db, const char* sql) { return data::scalar(db, sql).toInt(); }

class BackupWindowTest : public QObject {
    Q_OBJECT
private slots:
    void backupThenRestoreIntoANewFolderAndSwitchTheSettings() {
        Workplace place;
        place.createDatabase();
        // Fills the sample institution so the backup holds card rows whose count can be compared
        // after the restore.
        data::fillSampleInstitution(place.db(), {"2024", 60, 20260101});
        // Saves the card count so each restored copy can be checked against it.
        const int cards = count(place.db(), "SELECT COUNT(*) FROM MEMBORBIL");
        QVERIFY(cards > 0);

        ScriptedAsker asker;
        app::ShellOptions options = place.options(asker);
        QStringList saveAnswers, openAnswers, suggestions;
        // Records each caption and suggested path and returns the queued answers in order; an
        // empty queue returns an empty string, which the window treats as a cancelled dialog.
        options.chooseSaveFile = [&](QWidget*, const QString& caption, const QString& suggested, const QString&) {
            suggestions << caption + ": " + suggested;
            return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
        };
        options.chooseOpenFile = [&](QWidget*, const QString&, const QString&, const QString&) {
            return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
        };
        app::TFRMMENU window(options);
        window.show();
        QVERIFY(window.startUp());
        QPushButton* backup = window.panelButton("Yedekle");
        QPushButton* restore = window.panelButton("Geri Yükle");
        QVERIFY(backup && backup->isEnabled());
        QVERIFY(restore && restore->isEnabled());
        // Clears the start-up messages so the checks below see only what the buttons report.
        asker.messages.clear();

        // Cancelling the Save dialog does nothing.
        backup->click();
        QCOMPARE(asker.messages, QStringList{});
        // The first click only suggests a PERSONEL_ file name in the data folder and writes
        // nothing.
        QCOMPARE(suggestions.takeFirst(),
                 QStringLiteral("Yedek Dosyası: %1").arg(QDir(place.dataFolder()).filePath("PERSONEL_20240920.fbk")));

        const QString file = place.path("yedek.fbk");
        saveAnswers = {file};
        backup->click();
        QVERIFY(QFileInfo(file).isFile());
        QVERIFY2(asker.takeLast().startsWith(QStringLiteral("Yedek alındı: %1 (").arg(file)), "");

        // A restore onto the working database itself is refused, and it stays as it was.
        const QString working = data::databaseName({}, place.dataFolder());
        // The file size is the only thing compared, so an unchanged size is what shows the working
        // file was left alone.
        const qint64 workingSize = QFileInfo(working).size();
        openAnswers = {file};
        saveAnswers = {working};
        restore->click();
        QVERIFY2(asker.takeLast().startsWith(
                     QStringLiteral("DİKKAT! Hedef dosya zaten var, üzerine yazılmaz: %1.").arg(working)),
                 "");
        QCOMPARE(QFileInfo(working).size(), workingSize);

        // Into a new folder: the officer declines the switch first, then accepts it.
        for (bool switchTo : {false, true}) {
            const QString folder = place.path(switchTo ? "YENI2" : "YENI1");
            const QString target = folder + "/PERSONEL.GDB";
            openAnswers = {file};
            saveAnswers = {target};
            // The single queued answer replies to the question about switching YOL.
            asker.answers = {switchTo};
            restore->click();
            QVERIFY(QFileInfo(target).isFile());
            if (switchTo) {
                // The switch notice is the last message, and the restore report comes just before
                // it.
                QCOMPARE(asker.takeLast(), QStringLiteral("Ayarlardaki YOL değiştirildi. Programı kapatıp yeniden açınız."));
                QCOMPARE(QDir::cleanPath(place.settingsValue("YOL")), QDir::cleanPath(folder));
            } else {
                QCOMPARE(QDir::cleanPath(place.settingsValue("YOL")), QDir::cleanPath(place.dataFolder()));
            }
            QVERIFY2(asker.takeLast().startsWith(QStringLiteral("Yedek geri yüklendi ve denetlendi: %1\n").arg(target)),
                     "");
            // Each pass opens the restored file under its own connection name.
            data::Database restored(QStringLiteral("backup-window-%1").arg(switchTo));
            restored.open(target, {});
            // The restored file holds as many cards as the original.
            QCOMPARE(count(restored.db(), "SELECT COUNT(*) FROM MEMBORBIL"), cards);
        }
    }
};

}  // namespace

QObject* makeBackupWindowTest() { return new BackupWindowTest; }

#include "backupwindow_test.moc"
