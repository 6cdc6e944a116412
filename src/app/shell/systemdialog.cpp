/*
 * A modal dialog for the database connection settings: server, database folder and working year.
 * The full database name is rebuilt from server and folder on every edit, and the stored settings
 * are read again each time the dialog is shown. Saving first opens the database with the typed
 * name and writes the settings only when that open succeeds. The dialog can be left only through
 * save or cancel: the close button is hidden, and close events and other rejects are ignored until
 * leaving_ is set.
 */
#include "app/shell/systemdialog.h"

#include "app/shell/asker.h"
#include "data/connection.h"
#include "data/dataerror.h"
#include "data/settings.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace bordro::app {

TFRMSYSTEM::TFRMSYSTEM(data::SettingsStore& settings, data::Database& database, Asker& asker, QWidget* parent)
    : QDialog(parent), settings_(settings), database_(database), asker_(asker) {
    setObjectName("TFRMSYSTEM");
    setWindowTitle(QStringLiteral("SİSTEM TANIMLARI"));
    setModal(true);
    // Together with closeEvent and reject, hiding the close button keeps the dialog open until it
    // is saved or cancelled.
    setWindowFlag(Qt::WindowCloseButtonHint, false);

    server_ = new QLineEdit(this);
    server_->setObjectName("EDSRV");
    folder_ = new QLineEdit(this);
    folder_->setObjectName("EDYOL");
    year_ = new QLineEdit(this);
    year_->setObjectName("EDYIL");
    year_->setMaxLength(4);
    // The validator allows zero to four digits, so an empty or partial year passes and is saved as
    // typed.
    year_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), year_));
    // The file name is fixed, built from kDatabaseStem and ".GDB", and is only shown.
    fileName_ = new QLineEdit(QString::fromLatin1(data::kDatabaseStem) + ".GDB", this);
    fileName_->setObjectName("EDDOSYA");
    fileName_->setReadOnly(true);
    fullName_ = new QLineEdit(this);
    fullName_->setObjectName("EDTAM");
    fullName_->setReadOnly(true);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("MEMO");
    memo_->setReadOnly(true);

    auto* folderButton = new QPushButton(QStringLiteral("..."), this);
    folderButton->setObjectName("BTNYOL");
    folderButton->setToolTip(QStringLiteral("Veritabanı Dosyası"));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_);
    folderRow->addWidget(folderButton);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Ana Makina"), server_);
    form->addRow(QStringLiteral("Veritabanı Yolu"), folderRow);
    form->addRow(QStringLiteral("Çalışma Yılı"), year_);
    form->addRow(QStringLiteral("Dosya Adı"), fileName_);
    form->addRow(QStringLiteral("Veritabanı"), fullName_);

    auto* defaultButton = new QPushButton(QStringLiteral("Default"), this);
    auto* testButton = new QPushButton(QStringLiteral("Test Et"), this);
    auto* saveButton = new QPushButton(QStringLiteral("F5-Kayıt"), this);
    auto* cancelButton = new QPushButton(QStringLiteral("F6-Vazgeç"), this);
    saveButton->setShortcut(Qt::Key_F5);
    cancelButton->setShortcut(Qt::Key_F6);
    // With no button auto-default, Enter in a field presses none of them, so a save needs F5 or a
    // click.
    for (QPushButton* b : {defaultButton, testButton, saveButton, cancelButton}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(defaultButton);
    buttons->addWidget(testButton);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(memo_);
    layout->addLayout(buttons);
    resize(560, 380);

    // The context menu actions KAY and İPT run the same save and cancel as the buttons, shown on
    // right-click through ActionsContextMenu.
    auto* kay = new QAction(QStringLiteral("KAY"), this);
    auto* ipt = new QAction(QStringLiteral("İPT"), this);
    addAction(kay);
    addAction(ipt);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(folderButton, &QPushButton::clicked, this, &TFRMSYSTEM::chooseFolder);
    connect(defaultButton, &QPushButton::clicked, this, &TFRMSYSTEM::DEFAULT);
    connect(testButton, &QPushButton::clicked, this, &TFRMSYSTEM::TESTET);
    connect(saveButton, &QPushButton::clicked, this, &TFRMSYSTEM::KAYIT);
    connect(cancelButton, &QPushButton::clicked, this, &TFRMSYSTEM::VAZGEC);
    connect(kay, &QAction::triggered, this, &TFRMSYSTEM::KAYIT);
    connect(ipt, &QAction::triggered, this, &TFRMSYSTEM::VAZGEC);
    // All three fields trigger the refresh, though only server and folder enter the full name.
    for (QLineEdit* e : {server_, folder_, year_}) connect(e, &QLineEdit::textChanged, this, &TFRMSYSTEM::refreshNames);
    readSettings();
}

void TFRMSYSTEM::readSettings() {
    // The fields show whatever load returns for today's date and the program's folder.
    const data::UserSettings s = settings_.load(QDate::currentDate(), QCoreApplication::applicationDirPath());
    server_->setText(s.SRV);
    folder_->setText(s.YOL);
    year_->setText(s.YIL);
    refreshNames();
}

void TFRMSYSTEM::showEvent(QShowEvent* event) {
    // Reloading on every show discards edits left unsaved from an earlier showing.
    readSettings();
    QDialog::showEvent(event);
}

QString TFRMSYSTEM::fullDatabaseName() const { return data::databaseName(server_->text().trimmed(), folder_->text().trimmed()); }

void TFRMSYSTEM::refreshNames() { fullName_->setText(fullDatabaseName()); }

void TFRMSYSTEM::chooseFolder() {
    // A database file is picked but only its folder is kept; for example, choosing /srv/data/X.GDB
    // sets the folder to /srv/data in native separators.
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Veritabanı Dosyası"), folder_->text(),
                                                      QStringLiteral("Veritabanı Dosyası (*.GDB *.gdb)"));
    if (file.isEmpty() || !QFileInfo::exists(file)) return;
    folder_->setText(QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
}

void TFRMSYSTEM::DEFAULT() {
    if (!asker_.confirm(this, QStringLiteral("DİKKAT! Mevcut Verilerin Değiştirilmesi Programın Çalışmasını "
                                             "Engelleyebilir. Onaylıyormusunuz.?")))
        return;
    // The default folder is DATA/MEMUR under the process's current directory, set only after
    // confirmation and not saved until KAYIT.
    folder_->setText(QDir::current().filePath(QStringLiteral("DATA/MEMUR")));
}

// Only reports into the memo: it checks separately that the full name is a file and that the
// folder is a directory, and opens and saves nothing. An empty folder leaves the memo untouched.
void TFRMSYSTEM::TESTET() {
    if (folder_->text().trimmed().isEmpty()) return;
    memo_->clear();
    memo_->appendPlainText(QStringLiteral("Test işlemi başladı....."));
    if (QFileInfo(fullDatabaseName()).isFile()) {
        memo_->appendPlainText(QStringLiteral("Dosya Adı Doğrulandı....."));
        memo_->appendPlainText(QStringLiteral("."));
    } else {
        memo_->appendPlainText(QStringLiteral("!!!!!!Dosya Adı Bulunamadı....."));
    }
    if (QFileInfo(folder_->text().trimmed()).isDir()) {
        memo_->appendPlainText(QStringLiteral("Veritabanı Yolu Doğrulandı....."));
        memo_->appendPlainText(QStringLiteral("."));
    } else {
        memo_->appendPlainText(QStringLiteral("!!!!!!Veritabanı Yolu Bulunamadı....."));
    }
}

void TFRMSYSTEM::KAYIT() {
    if (folder_->text().trimmed().isEmpty()) {
        asker_.inform(this, QStringLiteral("DİKKAT! Veritabanı Yolu Bulunamadı..!"));
        return;
    }
    try {
        // A failed open shows the error's detail and keeps the dialog open with nothing saved.
        database_.open(fullDatabaseName(), data::installationPassword(&settings_));
    } catch (const data::DataError& e) {
        asker_.error(this, QStringLiteral("Veritabanı Tanımlarında Hata Var"), e.detail());
        return;
    }
    // The settings are written only after a successful open, with every field trimmed.
    data::UserSettings s;
    s.YIL = year_->text().trimmed();
    s.SRV = server_->text().trimmed();
    s.YOL = folder_->text().trimmed();
    settings_.saveConnection(s);
    saved_ = true;
    // leaving_ is set before accept so that closeEvent and reject let the dialog go.
    leaving_ = true;
    accept();
}

void TFRMSYSTEM::VAZGEC() {
    leaving_ = true;
    // This calls the base reject directly, past the override below that ignores rejects.
    QDialog::reject();
}

void TFRMSYSTEM::closeEvent(QCloseEvent* event) {
    // Window-manager closes such as Alt+F4 are ignored until KAYIT or VAZGEC set leaving_.
    if (leaving_) event->accept();
    else event->ignore();
}

void TFRMSYSTEM::reject() {
    // Escape and any other reject route do nothing until leaving_ is set.
    if (leaving_) QDialog::reject();
}

}  // namespace bordro::app
