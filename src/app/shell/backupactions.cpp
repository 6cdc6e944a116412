// The "Yedekle" and "Geri Yükle" buttons of the main window.
#include "app/shell/asker.h"
#include "app/shell/mainwindow.h"
#include "data/backup.h"
#include "data/connection.h"
#include "data/dataerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QProgressDialog>

namespace bordro::app {
namespace {

// Backups and database files each get their own pattern, with a second entry that shows every file
// for names that do not follow it.
const QString kBackupFilter = QStringLiteral("Veritabanı yedekleri (*.fbk);;Bütün dosyalar (*)");
const QString kDatabaseFilter = QStringLiteral("Veritabanı dosyaları (*.GDB);;Bütün dosyalar (*)");

// Binary megabytes with one decimal and the Turkish decimal comma, whatever the default locale:
// 1572864 bytes is 1572864 / 1048576 = 1.5, shown as "1,5 MB".
QString megabytes(qint64 bytes) {
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(double(bytes) / (1024.0 * 1024.0), 'f', 1) + " MB";
}

// A progress window for work of unknown length that shows how much has gone through and offers
// to stop it.
class Progress {
public:
    // The range 0..0 makes the dialog a busy indicator without a percentage, so the label carries
    // the byte count instead. Window-modal blocks only the main window, and the dialog appears
    // only when the work lasts longer than 300 ms.
    Progress(QWidget* parent, const QString& title, const QString& what)
        : dialog_(what, QStringLiteral("Vazgeç"), 0, 0, parent), what_(what) {
        dialog_.setWindowTitle(title);
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setMinimumDuration(300);
        dialog_.setAutoClose(false);
        // With a 0..0 range no value ever reaches a maximum; the dialog goes away only when the
        // Progress object leaves its scope.
        dialog_.setAutoReset(false);
    }
    // The callback captures this, so it may be called only while the Progress object lives; both
    // uses below run it inside that scope. processEvents lets the label repaint and a click on
    // Vazgeç arrive during the blocking work, and returning false after that click asks the data
    // layer to stop.
    data::BackupProgress callback() {
        return [this](qint64 bytes) {
            dialog_.setLabelText(QStringLiteral("%1\n%2").arg(what_, megabytes(bytes)));
            QCoreApplication::processEvents();
            return !dialog_.wasCanceled();
        };
    }

private:
    QProgressDialog dialog_;
    QString what_;
};

}  // namespace

// The suggested name is the database stem, an underscore and the program's current date as
// yyyyMMdd in the YOL folder. When set, the options_ hooks replace the file dialogs. An empty
// choice, which is what cancelling returns, ends the action without a message.
void TFRMMENU::backUpDatabase() {
    const QString database = data::databaseName(userSettings_.SRV, userSettings_.YOL);
    const QString suggested = QDir(userSettings_.YOL).filePath(
        QStringLiteral("%1_%2.fbk").arg(QString::fromLatin1(data::kDatabaseStem), options_.today.toString("yyyyMMdd")));
    const QString caption = QStringLiteral("Yedek Dosyası");
    const QString file = options_.chooseSaveFile
                             ? options_.chooseSaveFile(this, caption, suggested, kBackupFilter)
                             : QFileDialog::getSaveFileName(this, caption, suggested, kBackupFilter);
    if (file.isEmpty()) return;
    try {
        Progress progress(this, QStringLiteral("Yedekle"), QStringLiteral("Veritabanının yedeği alınıyor..."));
        const qint64 size =
            data::backupDatabase(database, data::installationPassword(settings_), file, progress.callback());
        asker_->inform(this, QStringLiteral("Yedek alındı: %1 (%2)").arg(file, megabytes(size)));
    } catch (const data::DataError& e) {
        // The data layer's message gets a line saying the backup was not written, and its detail
        // goes into the box's detailed text.
        asker_->error(this, e.message() + QStringLiteral("\nYedek dosyası yazılmadı."), e.detail());
    }
}

// Two choices are needed: the backup to read, then a new database file to write. Cancelling either
// one ends the action with nothing done.
void TFRMMENU::restoreDatabase() {
    const QString openCaption = QStringLiteral("Geri Yüklenecek Yedek");
    const QString backup = options_.chooseOpenFile
                               ? options_.chooseOpenFile(this, openCaption, userSettings_.YOL, kBackupFilter)
                               : QFileDialog::getOpenFileName(this, openCaption, userSettings_.YOL, kBackupFilter);
    if (backup.isEmpty()) return;
    // A new folder beside the working one, holding the file under the name the program opens.
    const QString suggested =
        QDir(userSettings_.YOL).filePath(QStringLiteral("../GERI_YUKLEME/") + data::databaseFileName());
    const QString saveCaption = QStringLiteral("Yeni Veritabanı Dosyası");
    // DontConfirmOverwrite stops the system dialog from asking about an existing target; the hook
    // path gets no such flag.
    const QString target = options_.chooseSaveFile
                               ? options_.chooseSaveFile(this, saveCaption, QDir::cleanPath(suggested), kDatabaseFilter)
                               : QFileDialog::getSaveFileName(this, saveCaption, QDir::cleanPath(suggested),
                                                              kDatabaseFilter, nullptr,
                                                              QFileDialog::DontConfirmOverwrite);
    if (target.isEmpty()) return;
    // The suggested GERI_YUKLEME folder may not exist yet. mkpath creates it and any missing
    // parents, and does nothing when it already exists.
    QDir().mkpath(QFileInfo(target).absolutePath());
    try {
        Progress progress(this, QStringLiteral("Geri Yükle"), QStringLiteral("Yedek geri yükleniyor..."));
        data::restoreDatabase(backup, target, data::installationPassword(settings_), progress.callback());
    } catch (const data::DataError& e) {
        asker_->error(this, e.message() + QStringLiteral("\nGeri yükleme yapılmadı; hiçbir dosya değiştirilmedi."),
                      e.detail());
        // Returning here leaves the settings as they were after a failed restore.
        return;
    }
    const QFileInfo restored(target);
    // The program can switch to the restored file only when it works on a local file (SRV empty)
    // and the file has the exact name the program opens. Otherwise the user just gets the steps
    // for renaming the file and setting YOL.
    if (!userSettings_.SRV.isEmpty() || restored.fileName() != data::databaseFileName()) {
        asker_->inform(this, QStringLiteral("Yedek geri yüklendi ve denetlendi: %1\nProgramın bu dosyayı kullanması "
                                            "için dosyanın adı %2 olmalı ve ayarlardaki YOL onun klasörünü "
                                            "göstermelidir.")
                                 .arg(target, data::databaseFileName()));
        return;
    }
    const QString folder = QDir::toNativeSeparators(restored.absolutePath());
    if (asker_->confirm(this, QStringLiteral("Yedek geri yüklendi ve denetlendi: %1\nProgram bundan sonra bu "
                                             "veritabanını kullansın mı? (Ayarlardaki YOL %2 olur; program yeniden "
                                             "başlatılınca geçerlidir.)")
                                  .arg(target, folder))) {
        // The settings are loaded again rather than taken from userSettings_, so only YOL changes
        // among the stored connection values. The open connection stays on the old file until the
        // program is restarted.
        data::UserSettings changed = settings_->load(options_.today, options_.programFolder);
        changed.YOL = folder;
        settings_->saveConnection(changed);
        asker_->inform(this, QStringLiteral("Ayarlardaki YOL değiştirildi. Programı kapatıp yeniden açınız."));
    }
}

}  // namespace bordro::app
