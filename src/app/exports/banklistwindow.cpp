/*
 * Lists the persons paid by transfer for one month, unit and staff kind, writes them into the
 * bank's transfer file and mails a file to the bank. The constructor builds the widgets, reads the
 * bank settings into settings_, fills the unit list and runs SORGULA. After that, every change of
 * a choice runs SORGULA again, which reloads the rows and the persons left out and recomputes the
 * output path. settings_.kind() decides several things: the template or text layout, the file
 * filters, and whether the IBAN or merge box is shown. DosyaOlustur writes to the shown path and
 * keeps it in fileToSend_, which Gonder attaches; until then, Gonder asks for a file through
 * chooseFile_.
 */
#include "app/exports/banklistwindow.h"
#include "app/shell/busycursor.h"
#include "app/shell/numberfields.h"

#include "app/shell/asker.h"
#include "app/users/logindialog.h"
#include "core/amount_format.h"
#include "core/period.h"
#include "data/bankrecords.h"
#include "data/dataerror.h"
#include "data/settings.h"
#include "exports/bankfiles.h"
#include "exports/exporterror.h"
#include "exports/mail.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace bordro::app {
namespace {

// Turns monthName's UTF-8 view into a QString. It supplies the month combo's items and the month
// folder name that the merge chooser starts in.
QString monthText(int month) {
    const std::string_view name = monthName(month);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}


// The default FileChooser. getOpenFileName returns an empty name on cancel, which becomes nullopt
// so callers can tell a cancel from a choice.
std::optional<QString> fileDialog(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) {
    const QString chosen = QFileDialog::getOpenFileName(parent, caption, folder, filter);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}

// A wait cursor for the length of a blocking step (a file through LibreOffice, a mail).
}  // namespace

TFRMBNLIST::TFRMBNLIST(const WindowContext& context, int month) : QDialog(context.parent), context_(context) {
    setObjectName("TFRMBNLIST");
    setWindowTitle(QStringLiteral("BANKA LİSTESİ"));
    resize(1000, 680);
    // Set before any button can be clicked; setFileChooser can replace it later, so DosyaOlustur
    // and Gonder never open dialogs directly.
    chooseFile_ = [this](const QString& caption, const QString& folder, const QString& filter) {
        return fileDialog(this, caption, folder, filter);
    };

    // Sets the object name and returns the same pointer with its own type, so each widget is
    // created and named in one expression.
    auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    bankName_ = named(new QLineEdit, "BankaAdi");
    customerNo_ = named(new QLineEdit, "KurumMusteriNo");
    branch_ = named(new QLineEdit, "SubeKodu");
    accountNo_ = named(new QLineEdit, "KurumHesapNo");
    // accountNo_ is left editable: DosyaOlustur copies its trimmed text over settings_.KHESNO for
    // that one file only.
    for (QLineEdit* e : {bankName_, customerNo_, branch_}) e->setReadOnly(true);
    month_ = named(new QComboBox, "IlgiliAy");
    // Each item's data is its month number 1–12; month() reads the data, not the index.
    for (int m = 1; m <= 12; ++m) month_->addItem(monthText(m), m);
    unit_ = named(new QComboBox, "Birimi");
    staffAll_ = named(new QRadioButton(QStringLiteral("Tümü")), "Tumu");
    staffCivil_ = named(new QRadioButton(QStringLiteral("Memur")), "Memur");
    staffOther_ = named(new QRadioButton(QStringLiteral("Diğer Personel")), "DigerPersonel");
    // Civil is the default, and scope() also maps "neither All nor Other" to Civil.
    staffCivil_->setChecked(true);
    withDifferences_ = named(new QCheckBox(QStringLiteral("Farkı Ekle")), "FarkiEkle");
    withDifferences_->setChecked(true);
    description_ = named(new QLineEdit, "Aciklama");
    recordType_ = named(new QLineEdit(QStringLiteral("001")), "Turu");
    // The text layout's fields: a description of up to 100 characters, a record type of three.
    description_->setMaxLength(100);
    recordType_->setMaxLength(3);
    paymentDate_ = named(new QDateEdit, "OdemeTarihi");
    paymentDate_->setDisplayFormat("dd.MM.yyyy");
    paymentDate_->setCalendarPopup(true);
    total_ = named(new QLineEdit, "OdemeTutari");
    total_->setReadOnly(true);
    total_->setAlignment(Qt::AlignRight);
    // The persons with pay in the month whom the file leaves out, so that nobody goes unpaid
    // unnoticed; the reasons are in the tooltip.
    leftOutLabel_ = named(new QLabel, "DosyayaGirmeyen");
    output_ = named(new QLineEdit, "DosyaYeri");
    auto* chooseOutput = named(new QToolButton, "DosyaYeriSec");
    chooseOutput->setText("...");
    merge_ = named(new QCheckBox(QStringLiteral("Birleştir")), "Birlestir");
    iban_ = named(new QCheckBox(QStringLiteral("IBAN Yaz")), "IbanYaz");

    using Row = exports::BankListRow;
    using Column = GridColumn<Row>;
    // Builds an Amount column from a member pointer; the cell carries the Currency value itself in
    // a QVariant, not formatted text.
    auto amountColumn = [](const char* head, Currency Row::*member) {
        return Column{QString::fromUtf8(head), CellKind::Amount, [member](const Row& r) { return QVariant::fromValue(r.*member); }};
    };
    list_ = new RowsModel<Row>(
        {
            {QStringLiteral("Çalıştığı Birim"), CellKind::Text, [](const Row& r) { return r.BIRIM; }},
            {QStringLiteral("Hes.No"), CellKind::Text, [](const Row& r) { return r.account.HESNO; }},
            {QStringLiteral("Adı Soyadı"), CellKind::Text, [](const Row& r) { return r.ADSOY; }},
            amountColumn("Maaş", &Row::MAAS),
            amountColumn("Fark", &Row::FARK),
            amountColumn("Net Tutar", &Row::NET),
            amountColumn("Emanet", &Row::ACIKKES),
        },
        this);
    grid_ = makeListView(this, QStringLiteral("Liste"));
    grid_->verticalHeader()->setVisible(true);
    grid_->setModel(list_);
    // Column 2 is "Adı Soyadı"; it takes the spare width.
    grid_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // A custom menu, so the handler below can find the row under the cursor.
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* write = named(new QPushButton(QStringLiteral("Dosya Oluştur")), "DosyaOlustur");
    auto* send = named(new QPushButton(QStringLiteral("Gönder")), "Gonder");
    auto* close = named(new QPushButton(QStringLiteral("ESC-Çıkış")), "Cikis");
    // With autoDefault off, pressing Enter in a field does not click "Dosya Oluştur".
    for (QPushButton* b : {write, send, close}) b->setAutoDefault(false);

    // Layout: the bank's settings, the choices, the list, the buttons.
    auto* bank = new QGroupBox(QStringLiteral("Banka Bilgileri"));
    auto* bankForm = new QFormLayout(bank);
    bankForm->addRow(QStringLiteral("Banka Adı"), bankName_);
    bankForm->addRow(QStringLiteral("Kurum Müşteri No"), customerNo_);
    bankForm->addRow(QStringLiteral("Şube Kodu"), branch_);
    bankForm->addRow(QStringLiteral("Kurum Hesap No"), accountNo_);
    auto* choices = new QGroupBox(QStringLiteral("Liste"));
    auto* choiceForm = new QFormLayout(choices);
    choiceForm->addRow(QStringLiteral("İlgili Ay"), month_);
    choiceForm->addRow(QStringLiteral("Birimi"), unit_);
    auto* staff = new QHBoxLayout;
    staff->addWidget(staffAll_);
    staff->addWidget(staffCivil_);
    staff->addWidget(staffOther_);
    staff->addWidget(withDifferences_);
    choiceForm->addRow(QString(), staff);
    auto* file = new QGroupBox(QStringLiteral("Dosya"));
    auto* fileForm = new QFormLayout(file);
    fileForm->addRow(QStringLiteral("Açıklama"), description_);
    fileForm->addRow(QStringLiteral("Türü"), recordType_);
    fileForm->addRow(QStringLiteral("Ödeme Tarihi"), paymentDate_);
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(total_, 1);
    totalRow->addWidget(leftOutLabel_);
    fileForm->addRow(QStringLiteral("Ödeme Tutarı"), totalRow);
    auto* outputRow = new QHBoxLayout;
    outputRow->addWidget(output_);
    outputRow->addWidget(chooseOutput);
    fileForm->addRow(QStringLiteral("Dosya Yeri"), outputRow);
    auto* ticks = new QHBoxLayout;
    ticks->addWidget(merge_);
    ticks->addWidget(iban_);
    ticks->addStretch();
    fileForm->addRow(QString(), ticks);
    auto* top = new QHBoxLayout;
    top->addWidget(bank);
    top->addWidget(choices, 1);
    top->addWidget(file, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(write);
    buttons->addWidget(send);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);

    // Opening: settings, defaults, unit list, query.
    try {
        // If the read fails, settings_ keeps its default-constructed values and the fields below
        // are filled from those.
        settings_ = data::readBankSettings(*context_.session);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    bankName_->setText(settings_.TTBA);
    customerNo_->setText(settings_.KMUSNO);
    branch_->setText(settings_.SBKOD);
    accountNo_->setText(settings_.KHESNO);
    // A month outside 1–12, such as the default 0, falls back to the run's month; the clamp also
    // bounds that, e.g. 13 gives index 11.
    const int startMonth = month >= 1 && month <= 12 ? month : context_.run.month;
    month_->setCurrentIndex(std::clamp(startMonth, 1, 12) - 1);
    // Kept so that a month change can tell whether the user has typed over the proposed
    // description.
    lastDefaultDescription_ = exports::defaultDescription(this->month(), context_.run.workingYear);
    description_->setText(lastDefaultDescription_);
    // The payment date defaults to the 15th of today's month.
    paymentDate_->setDate(QDate(context_.today.year(), context_.today.month(), 15));
    // Template kinds show the IBAN box and the others show the merge box; DosyaOlustur checks the
    // kind again, so a hidden box's state never counts.
    const bool templateKind = exports::fillsTemplate(settings_.kind());
    iban_->setVisible(templateKind);
    merge_->setVisible(!templateKind);
    // The units come before the query because scope() reads unit_; the signals are connected
    // afterwards, so the opening fill does not trigger extra queries.
    fillUnits();
    SORGULA();

    connect(unit_, &QComboBox::currentIndexChanged, this, [this] { SORGULA(); });
    for (QRadioButton* r : {staffAll_, staffCivil_, staffOther_})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // toggled fires both for the button that turns off and for the one that turns on; the
            // filter makes one switch run one query.
            if (on) SORGULA();
        });
    connect(withDifferences_, &QCheckBox::toggled, this, [this] { SORGULA(); });
    // A list of one month written into another month's folder under another month's name would
    // pay the wrong month: the month choice refreshes the units and the list too.
    connect(month_, &QComboBox::currentIndexChanged, this, [this] {
        // The description is replaced only while it still equals the last proposal. For example,
        // March's untouched default becomes April's default, but typed text survives.
        if (description_->text() == lastDefaultDescription_) {
            lastDefaultDescription_ = exports::defaultDescription(this->month(), context_.run.workingYear);
            description_->setText(lastDefaultDescription_);
        }
        // clear() and addItem emit currentIndexChanged; blocking them keeps SORGULA from running
        // on a half-filled list. The unit returns to "TÜMÜ" (index 0), and the query runs once
        // afterwards.
        const QSignalBlocker block(unit_);
        fillUnits();
        SORGULA();
    });
    connect(merge_, &QCheckBox::toggled, this, [this] { updateOutputPath(); });
    // textEdited fires only on user typing; the record type is part of the file name.
    connect(recordType_, &QLineEdit::textEdited, this, [this] { updateOutputPath(); });
    connect(chooseOutput, &QToolButton::clicked, this, [this] { this->chooseOutput(); });
    connect(write, &QPushButton::clicked, this, [this] { DosyaOlustur(); });
    connect(send, &QPushButton::clicked, this, [this] { Gonder(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid_, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
        const int row = grid_->rowAt(at.y());
        // rowAt gives -1 below the last row; no menu is shown then.
        if (row < 0) return;
        QMenu menu(this);
        QAction* remove = menu.addAction(QStringLiteral("Listeden Çıkar"));
        // The person is removed only when the returned action is the menu's own entry; a dismissed
        // menu returns null.
        if (menu.exec(grid_->viewport()->mapToGlobal(at)) == remove) ListedenCikar(row);
    });
}

const std::vector<exports::BankListRow>& TFRMBNLIST::rows() const { return list_->rows(); }

int TFRMBNLIST::month() const { return month_->currentData().toInt(); }

// Without a settings source, the folder is BANKA under the program folder; otherwise it is BANYOL
// from the settings loaded for today.
QString TFRMBNLIST::bankFolder() const {
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (!context_.settings) return programFolder + "/BANKA";
    return context_.settings->load(context_.today, programFolder).BANYOL;
}

QString TFRMBNLIST::outputPath() const { return output_->text(); }

// Built fresh from the widgets on each call. The unit stays unset for "TÜMÜ" (index 0), which
// selects every unit.
exports::BankListScope TFRMBNLIST::scope() const {
    exports::BankListScope s;
    s.year = context_.run.workingYear;
    s.month = month();
    if (unit_->currentIndex() > 0) s.unit = unit_->currentData().toInt();
    s.staff = staffAll_->isChecked() ? exports::StaffKind::All
                                     : (staffOther_->isChecked() ? exports::StaffKind::Other : exports::StaffKind::Civil);
    s.withDifferences = withDifferences_->isChecked();
    return s;
}

// "TÜMÜ" with data 0 always comes first; if the read fails, it is the only entry.
void TFRMBNLIST::fillUnits() {
    unit_->clear();
    unit_->addItem(QStringLiteral("TÜMÜ"), 0);
    try {
        // The open units of the code list (by name) that have pay stored in the month.
        const std::vector<int> paid = data::unitsWithPay(*context_.session, context_.run.workingYear, month());
        for (const data::UnitCode& u : context_.session->codeLists().units())
            if (u.open() && std::find(paid.begin(), paid.end(), u.BKOD) != paid.end()) unit_->addItem(u.BIRIM, u.BKOD);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
}

void TFRMBNLIST::SORGULA() {
    std::vector<exports::BankListRow> rows;
    leftOut_.clear();
    // If the pay read throws, rows stays empty. If only the left-out read throws, the rows are
    // shown and leftOut_ stays empty.
    try {
        rows = exports::bankListRows(data::readBankPay(*context_.session, scope()), settings_.kind());
        leftOut_ = data::readLeftOut(*context_.session, scope());
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    // The grid, total and label are refreshed in every case, so a failed pay read shows an empty
    // list rather than the previous scope's.
    list_->setRows(std::move(rows));
    grid_->resizeColumnsToContents();
    // Computed from the model's rows by the same function DosyaOlustur uses, so the shown total
    // equals the file's.
    total_->setText(amountText(exports::paymentTotal(list_->rows())));
    leftOutLabel_->setText(exports::leftOutSummary(leftOut_));
    leftOutLabel_->setToolTip(exports::leftOutDetail(leftOut_));
    // The month and unit are parts of the file name, so the path follows each query.
    updateOutputPath();
}

// Overwrites any path picked through chooseOutput whenever a query runs or the merge box or record
// type changes.
void TFRMBNLIST::updateOutputPath() {
    const exports::BankListScope s = scope();
    output_->setText(exports::bankFilePath(bankFolder(), s.month, s.unit, merge_->isChecked(), settings_.kind(),
                                           settings_.KMUSNO, recordType_->text()));
}

QStringList TFRMBNLIST::outputFilters(QChar bdtur) {
    // 'E' is written as a current workbook, the Halkbank and Ziraat kinds as Excel 97-2003 ones.
    QStringList filters;
    // Text-layout kinds get *.txt, and 'E' gets both Excel extensions.
    if (exports::writesTextLayout(bdtur)) filters << QStringLiteral("Metin Dosyası (*.txt)");
    else if (bdtur == QChar('E')) filters << QStringLiteral("Excel Dosyası (*.xls *.xlsx)");
    else filters << QStringLiteral("Excel 97-2003 Dosyası (*.xls)");
    filters << QStringLiteral("Tüm Dosyalar (*)");
    return filters;
}

void TFRMBNLIST::chooseOutput() {
    // A Save dialog, so that a new file name can be typed; it starts on the proposed file.
    const QFileInfo current(output_->text());
    // The month's folder is made only when the file is written: start in the nearest folder that
    // is there.
    QString start = current.absolutePath();
    // Climbs until an existing folder is found, e.g. from …/BANKA/<month> to …/BANKA. At the root,
    // absolutePath returns the same path, which ends the loop.
    while (!QFileInfo(start).isDir()) {
        const QString parent = QFileInfo(start).absolutePath();
        if (parent == start) break;
        start = parent;
    }
    QFileDialog dialog(this, QStringLiteral("Dosya Yeri"), start);
    dialog.setObjectName("DosyaYeriDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(outputFilters(settings_.kind()));
    // Added when the typed name has no extension.
    dialog.setDefaultSuffix(exports::writesTextLayout(settings_.kind()) ? QStringLiteral("TXT") : QStringLiteral("XLS"));
    dialog.selectFile(current.fileName());
    // A cancelled dialog keeps the current path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString chosen = dialog.selectedFiles().constFirst();
    if (!chosen.isEmpty()) output_->setText(chosen);
}

void TFRMBNLIST::DosyaOlustur() {
    // Nothing is written for an empty list.
    if (rows().empty()) return;
    const QString folder = bankFolder();
    const int m = month();
    exports::BankFileInput input;
    // Merging applies only to non-template kinds. The earlier file is asked for first, so a cancel
    // stops before any folder is made.
    if (!exports::fillsTemplate(settings_.kind()) && merge_->isChecked()) {
        const auto earlier = chooseFile_(QStringLiteral("Birleştirilecek Dosya"), folder + "/" + monthText(m),
                                         outputFilters(settings_.kind()).join(";;"));
        if (!earlier) return;
        input.earlierFile = *earlier;
    }
    try {
        // Prepares the month's folder before writing; its error is shown as plain information and
        // stops the run.
        exports::prepareBankFolder(folder, m);
    } catch (const exports::ExportError& e) {
        context_.asker->inform(this, e.message());
        return;
    }
    input.settings = settings_;
    // The typed account number overrides the one read from settings, on this copy only.
    input.settings.KHESNO = accountNo_->text().trimmed();
    input.year = context_.run.workingYear;
    input.month = m;
    input.description = description_->text();
    input.recordType = recordType_->text();
    input.paymentDate = paymentDate_->date();
    input.rows = rows();
    input.paymentTotal = exports::paymentTotal(input.rows);
    // The IBAN box counts only for template kinds, even if it was checked while hidden.
    input.writeIban = exports::fillsTemplate(settings_.kind()) && iban_->isChecked();
    input.createdAt = QDateTime::currentDateTime();
    const QString path = output_->text();
    // From here on, Gonder attaches this path without asking.
    fileToSend_ = path;
    try {
        // The cursor stays busy until the end of the try block, including when the write throws.
        const BusyCursor busy;
        exports::writeBankFile(path, input);
    } catch (const exports::ExportError& e) {
        // An error without detail is shown as information; with detail, as an error.
        if (e.detail().isEmpty()) context_.asker->inform(this, e.message());
        else context_.asker->error(this, e.message(), e.detail());
        return;
    }
    context_.asker->inform(this, QStringLiteral("Dosya oluşturma işlemi tamamlandı..."));
}

void TFRMBNLIST::Gonder() {
    // Empty until DosyaOlustur has run in this dialog; then the user picks the file.
    QString file = fileToSend_;
    if (file.isEmpty()) {
        const auto chosen =
            chooseFile_(QStringLiteral("Gönderilecek Dosya"), bankFolder(), outputFilters(settings_.kind()).join(";;"));
        if (!chosen) return;
        // A chooser may return an empty name without cancelling; that is treated as "no file" with
        // a warning.
        if (chosen->isEmpty()) {
            context_.asker->inform(this, QStringLiteral("DİKKAT! Gönderilecek Dosyayı Seçiniz..."));
            return;
        }
        file = *chosen;
    }
    exports::BankSettings mail;
    try {
        // Read again at send time rather than taken from settings_, so mail settings stored since
        // the dialog opened are used.
        mail = data::readBankSettings(*context_.session);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        return;
    }
    if (mail.MAIL.isEmpty()) {
        context_.asker->inform(this, QStringLiteral("DİKKAT! Mail Adresinizi Giriniz..."));
        return;
    }
    // The description goes into the subject, so a blank one is refused and gets focus.
    if (description_->text().trimmed().isEmpty()) {
        context_.asker->inform(this, QStringLiteral("DİKKAT! Açıklama Bilgilerinizi Giriniz..."));
        description_->setFocus();
        return;
    }
    // The password is asked for on every send and is not stored; a cancel stops the send.
    TFRMMSIFRE prompt(mail.MAIL, this);
    if (prompt.exec() != QDialog::Accepted) return;
    exports::MailMessage message;
    message.server = mail.MHOST;
    message.port = exports::mailPort(context_.settings);
    message.user = mail.MAIL;
    message.password = prompt.password();
    message.senderName = mail.KURUM;
    message.senderAddress = mail.MAIL;
    message.recipient = mail.BMAIL;
    // The subject is the institution's name, a space and the description.
    message.subject = mail.KURUM + " " + description_->text();
    message.attachment = file;
    try {
        const BusyCursor busy;
        exports::sendMail(message);
    } catch (const exports::ExportError& e) {
        context_.asker->error(this, e.message(), e.detail());
        return;
    }
    context_.asker->inform(this, exports::kMailSent);
}

void TFRMBNLIST::ListedenCikar(int row) {
    // Bounds are checked against the model's rows, not the view.
    if (row < 0 || row >= int(rows().size())) return;
    if (!context_.asker->confirm(this, QStringLiteral("DİKKAT! Bu kişi Banka Listesinden çıkarılacaktır. Onaylıyormusunuz.")))
        return;
    try {
        // Removes the person by PKAYNO in the database; SORGULA then drops the person from the
        // grid and the total.
        data::removeFromBankList(*context_.session, rows()[std::size_t(row)].PKAYNO);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        return;
    }
    SORGULA();
}

}  // namespace bordro::app
