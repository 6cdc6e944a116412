/*
 * Runs the unit definitions dialog, with the unit grid on the left, the detail form on the right
 * and a row of buttons below. A change of selection goes through showCurrent, which copies the
 * selected record into editing_ and into the form. EKLE and DEGIS switch between Idle and Adding
 * or Changing through setMode, which locks the grid while the form is open and renames the
 * buttons. Saving, deleting and copying call the data layer with the session, then refresh the
 * code lists and reload the grid, selecting the unit concerned. Data errors go to the asker and
 * leave the current mode as it is.
 */
#include "app/definitions/units.h"

#include "app/cash/accountinglink.h"
#include "app/definitions/common.h"
#include "app/definitions/recordmodel.h"
#include "app/shell/asker.h"
#include "data/accounting.h"
#include "data/cashdefinitions.h"
#include "data/dataerror.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bordro::app {
namespace {

// Tooltip for the buttons whose target window is not available, which are disabled.
const QString kNotYetAvailable = QStringLiteral("Bu pencere henüz kullanılamıyor.");

struct Field {
    const char* column;
    const char* label;
    int width;
};
// Each entry becomes a QLineEdit in fields_, keyed by its column and limited to its width, so
// showCurrent and the save in EKLE handle every field in one loop; "BIRIM" is added to fields_
// separately above.
const Field kFields[] = {
    {"MAS", "Mutemet Adı Soyadı", 20},    {"MUN", "Mutemet Ünvanı", 20},
    {"TAS", "Düzenleyen Adı Soyadı", 20}, {"TUN", "Düzenleyen Ünvanı", 20},
    {"IAS", "Harcama Y. Adı Soyadı", 20}, {"IUN", "Harcama Y.Ünvanı", 20},
    {"SAS", "Muhasebe Y.Adı Soyadı", 20}, {"SUN", "Muhasebe Y.Ünvanı", 20},
    {"BASLIK", "Bordro Başlığı", 30},
};

}  // namespace

TFRMKURTAN::TFRMKURTAN(const WindowContext& context, QWidget* parent) : QDialog(parent), context_(context) {
    setObjectName("TFRMKURTAN");
    setWindowTitle(QStringLiteral("BİRİM TANIMLAR"));
    // Default prompt; a cancelled dialog returns an empty string, which the copy action ignores.
    askName = [](QWidget* parent) {
        return QInputDialog::getText(parent, QStringLiteral("Birim Adı Giriniz"), QString());
    };

    model_ = new RecordModel({RecordModel::make("BIRIM", QStringLiteral("Birim Listesi"))}, this);
    auto* listBox = new QGroupBox(QStringLiteral("Birim Listesi"), this);
    list_ = recordGrid(listBox, model_, *context.asker);
    list_->setObjectName("GRIDBIRIM");
    // Units are never edited in the grid; every change goes through the detail form and the
    // buttons.
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->horizontalHeader()->setVisible(false);
    (new QVBoxLayout(listBox))->addWidget(list_);
    auto* copy = new QAction(QStringLiteral("Birim Kopyala"), list_);
    list_->addAction(copy);
    list_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Copying needs a non-blank name; KOPYALA checks the name again for direct callers.
    connect(copy, &QAction::triggered, this, [this] {
        const QString name = askName(this);
        if (!name.trimmed().isEmpty()) KOPYALA(name);
    });

    details_ = new QGroupBox(QStringLiteral("BİRİM BİLGİLERİ"), this);
    auto* form = new QFormLayout(details_);
    auto* name = new QLineEdit(details_);
    name->setObjectName("BIRIM");
    name->setMaxLength(40);
    fields_.insert("BIRIM", name);
    form->addRow(QStringLiteral("Birim Adı"), name);
    // The positions here must match kKindCodes: for example "Meclis Ücretleri" at index 1 maps to
    // "M".
    kind_ = new QComboBox(details_);
    kind_->setObjectName("CBMTUR");
    kind_->addItems({QStringLiteral("Memur Maaşı"), QStringLiteral("Meclis Ücretleri"), QStringLiteral("Encümen Oturum Ücreti"),
                     QStringLiteral("Olağanüstü Meclis Oturumu"), QStringLiteral("Başkan Vekalet Ücreti"),
                     QStringLiteral("Memur Vekalet Ücreti")});
    form->addRow(QStringLiteral("Maaş Türü"), kind_);
    active_ = new QComboBox(details_);
    active_->setObjectName("CBAKTIF");
    active_->addItem(QStringLiteral("Aktif"), "A");
    active_->addItem(QStringLiteral("Pasif"), "P");
    form->addRow(QStringLiteral("Aktif / Pasif"), active_);
    for (const Field& f : kFields) {
        auto* edit = new QLineEdit(details_);
        edit->setObjectName(f.column);
        edit->setMaxLength(f.width);
        fields_.insert(f.column, edit);
        form->addRow(QString::fromUtf8(f.label), edit);
    }

    add_ = definitions::plainButton(this, QStringLiteral("Ekle"));
    change_ = definitions::plainButton(this, QStringLiteral("Değiş"));
    delete_ = definitions::plainButton(this, QStringLiteral("Sil"));
    auto* exit = definitions::plainButton(this, QStringLiteral("ESC-Çıkış"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add_, change_, delete_}) buttons->addWidget(b);
    buttons->addStretch();
    // Entry points to the windows of the pension-contribution merging and the cash definitions.
    struct Entry {
        const char* text;
        const char* window;
        int mode;
    };
    // "Nakit Güncelle" opens no window: it copies every unit's cash lines from the previous year.
    for (const Entry& e : {Entry{"Kes. Birleştirme", "TFRMEKBIR", 0}, Entry{"Nakit Bilgileri", "TFRMNAKTNM", 1},
                           Entry{"Birleşik Nakit", "TFRMNAKTNM", 8}, Entry{"Nakit Güncelle", "", 0}}) {
        auto* b = definitions::plainButton(this, QString::fromUtf8(e.text));
        const QString window = QString::fromLatin1(e.window);
        // The "Nakit Güncelle" entry has no window, so it is never disabled here; it is gated by
        // the change right further down.
        if (!window.isEmpty() && !windowAvailable(window)) {
            b->setEnabled(false);
            b->setToolTip(kNotYetAvailable);
        }
        const int mode = e.mode;
        // window and mode are copied into the lambda because e only lives for one loop pass.
        connect(b, &QPushButton::clicked, this, [this, window, mode] {
            // The merging window works on the unit selected here.
            if (window == QLatin1String("TFRMEKBIR")) openWindow(context_, {window, {{"BKOD", currentUnit()}}, {}});
            else if (window.isEmpty()) NAKITGUNCELLE();
            else openCash(mode);
        });
        // Kept so that windowButton can find these buttons by their text.
        windowButtons_ << b;
        buttons->addWidget(b);
    }
    buttons->addWidget(exit);

    auto* top = new QHBoxLayout;
    top->addWidget(listBox, 1);
    top->addWidget(details_, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    resize(900, 520);

    connect(add_, &QPushButton::clicked, this, &TFRMKURTAN::EKLE);
    connect(change_, &QPushButton::clicked, this, &TFRMKURTAN::DEGIS);
    connect(delete_, &QPushButton::clicked, this, &TFRMKURTAN::SIL);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // showCurrent ignores this signal outside Idle, so a selection change cannot overwrite a form
    // being edited.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showCurrent(); });
    // Only a choice made by the user updates MTUR at once; the save reads the list again anyway.
    connect(kind_, &QComboBox::activated, this, [this](int index) { editing_["MTUR"] = kKindCodes.value(index, "N"); });

    // Without the change right, add, change, delete and the yearly copy stay disabled, and their
    // slots return early.
    allowed_ = definitions::changeAllowed(context);
    // The yearly copy changes definitions: only with the change right.
    windowButton(QStringLiteral("Nakit Güncelle"))->setEnabled(allowed_);
    // Code 0 normally matches no unit, so the first row is selected.
    reload(0);
    setMode(Mode::Idle);
}

QPushButton* TFRMKURTAN::windowButton(const QString& text) const {
    for (QPushButton* b : windowButtons_)
        if (b->text() == text) return b;
    return nullptr;
}

// keep is the BKOD to select after reloading. A failed read reports the error and leaves the grid
// empty.
void TFRMKURTAN::reload(int keep) {
    try {
        model_->setRecords(data::listUnits(*context_.session));
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        model_->setRecords({});
    }
    // With no rows nothing is selected, and showCurrent then clears the form.
    if (model_->rowCount() > 0) selectUnit(keep);
    showCurrent();
}

// Every row is scanned and the last match wins; with no match the first row is used. Codes 5, 7, 9
// and bkod 7 give row 1, and bkod 8 gives row 0.
void TFRMKURTAN::selectUnit(int bkod) {
    int row = 0;
    for (int i = 0; i < model_->rowCount(); ++i)
        if (model_->record(i).value("BKOD").toInt() == bkod) row = i;
    if (model_->rowCount() > 0) list_->setCurrentIndex(model_->index(row, 0));
}

int TFRMKURTAN::currentUnit() const {
    const QModelIndex current = list_->currentIndex();
    return current.isValid() ? model_->record(current.row()).value("BKOD").toInt() : 0;
}

// Shows the current unit; its code becomes the run's current unit (handed back when the window closes).
void TFRMKURTAN::showCurrent() {
    // Outside Idle the form holds the user's input, so the selected record must not replace it.
    if (mode_ != Mode::Idle) return;
    const QModelIndex current = list_->currentIndex();
    editing_ = current.isValid() ? model_->record(current.row()) : data::Record();
    for (auto it = fields_.begin(); it != fields_.end(); ++it) it.value()->setText(editing_.value(it.key()).toString());
    // An MTUR that is not in kKindCodes gives index -1, so the list shows no choice and the save
    // falls back to "N".
    kind_->setCurrentIndex(int(kKindCodes.indexOf(editing_.value("MTUR").toString())));
    // An AKTIF other than A or P leaves the list empty, and the save then keeps the stored value.
    active_->setCurrentIndex(active_->findData(editing_.value("AKTIF").toString()));
}

// The grid is usable only in Idle and the form only outside it. In Idle, change and delete need a
// current unit; in edit mode the change button acts as cancel.
void TFRMKURTAN::setMode(Mode mode) {
    mode_ = mode;
    const bool idle = mode == Mode::Idle;
    list_->setEnabled(idle);
    details_->setEnabled(!idle);
    add_->setText(idle ? QStringLiteral("Ekle") : QStringLiteral("Kayıt"));
    change_->setText(idle ? QStringLiteral("Değiş") : QStringLiteral("İptal"));
    add_->setEnabled(allowed_);
    change_->setEnabled(allowed_ && (!idle || currentUnit() != 0));
    delete_->setEnabled(allowed_ && idle && currentUnit() != 0);
}

void TFRMKURTAN::EKLE() {
    if (!allowed_) return;
    if (mode_ == Mode::Idle) {
        try {
            // The new record holds only the next free code; the other columns are filled at save.
            // If the code cannot be read, the window stays Idle.
            editing_ = data::Record{{"BKOD", data::nextUnitCode(*context_.session)}};
        } catch (const data::DataError& e) {
            context_.asker->error(this, e.message(), e.detail());
            return;
        }
        for (QLineEdit* f : fields_) f->clear();
        kind_->setCurrentIndex(0);
        active_->setCurrentIndex(0);
        setMode(Mode::Adding);
        fields_.value("BIRIM")->setFocus();
        return;
    }
    // "Kayıt": the fields into the row, the payroll kind from the list (none chosen: 'N').
    for (auto it = fields_.begin(); it != fields_.end(); ++it) editing_[it.key()] = it.value()->text();
    editing_["MTUR"] = kKindCodes.value(kind_->currentIndex(), "N");
    editing_["AKTIF"] = active_->currentIndex() < 0 ? editing_.value("AKTIF") : active_->currentData();
    try {
        // The last argument tells the data layer whether the row is new or an update of an
        // existing one.
        data::saveUnit(*context_.session, editing_, mode_ == Mode::Adding);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        return;
    }
    // The code lists are refreshed before the grid, so other windows see the saved unit.
    definitions::reloadCodeLists(context_, this);
    const int saved = editing_.value("BKOD").toInt();
    // mode_ goes back to Idle before reload so that the showCurrent inside it is not skipped;
    // setMode then sets the buttons for the new selection.
    mode_ = Mode::Idle;
    reload(saved);
    setMode(Mode::Idle);
}

void TFRMKURTAN::DEGIS() {
    if (!allowed_) return;
    if (mode_ == Mode::Idle) {
        if (currentUnit() == 0) return;
        setMode(Mode::Changing);
        fields_.value("BIRIM")->setFocus();
        return;
    }
    // Cancelling drops the form's input by showing the stored record again.
    mode_ = Mode::Idle;  // "İptal"
    showCurrent();
    setMode(Mode::Idle);
}

void TFRMKURTAN::SIL() {
    if (!allowed_ || mode_ != Mode::Idle || currentUnit() == 0) return;
    const int bkod = currentUnit();
    // In Idle, editing_ holds the current unit as shown, so its name is used in the warning.
    const QString name = editing_.value("BIRIM").toString();
    if (!context_.asker->confirm(this, QStringLiteral("D İ K K A T  !\r") + name +
                                           QStringLiteral(" BİRİMİ VE BİRİME AİT BÜTÜN BİLGİLER SİLİNECEKTİR") + "\r" +
                                           QStringLiteral(" ONAYLIYORMUSUNUZ")))
        return;
    try {
        // A second confirmation is asked only when the unit has payroll data; refusing either one
        // deletes nothing.
        if (data::unitHasPayroll(*context_.session, bkod) &&
            !context_.asker->confirm(this, QStringLiteral("DİKKAT!! Birim maaşlarda kullanılmıştır, devam ederseniz birime "
                                                          "ait bütün bilgiler silinecektir. Onaylıyormusunuz?")))
            return;
        data::deleteUnit(*context_.session, bkod);
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("Dikkat! Hata Oluştu, Birim Silinemedi"), e.fullText());
        return;
    }
    definitions::reloadCodeLists(context_, this);
    // The deleted unit is gone, so the first row is selected.
    reload(0);
    setMode(Mode::Idle);
    context_.asker->inform(this, QStringLiteral("Birim Silme Başarılı Oldu.."));
    list_->setFocus();
}

// copyUnit returns the new unit's code, which the reload then selects.
void TFRMKURTAN::KOPYALA(const QString& newName) {
    if (mode_ != Mode::Idle || currentUnit() == 0 || newName.trimmed().isEmpty()) return;
    int copied = 0;
    try {
        copied = data::copyUnit(*context_.session, currentUnit(), newName);
    } catch (const data::DataError& e) {
        context_.asker->error(this, QStringLiteral("Bordro Bilgileri Kopyalanamadı"), e.fullText());
        return;
    }
    definitions::reloadCodeLists(context_, this);
    context_.asker->inform(this, QStringLiteral("Bordro Bilgileri Kopyalandı"));
    context_.asker->inform(this, QStringLiteral("Nakit Kopyalandı"));
    reload(copied);
    setMode(Mode::Idle);
}

void TFRMKURTAN::openCash(int mode) {
    // With no current unit the cash window is not opened.
    if (currentUnit() == 0) return;
    openWindow(context_, {QStringLiteral("TFRMNAKTNM"), {{"MODE", mode}, {"BKOD", currentUnit()}}, {}});
}

void TFRMKURTAN::NAKITGUNCELLE() {
    // The working year is compared as a string, which orders four-digit years the same way as
    // numbers.
    if (!allowed_ || context_.run.workingYear < QLatin1String("2021") ||
        !context_.asker->confirm(
            this, QStringLiteral("DİKKAT! Mevcut Tanımlar Silinecektir.\rYedek Almadan İşlem Yapmayınız....")))
        return;
    // Every copied line takes the new year's budget line from the accounting database: without it
    // nothing is copied (MUHIBASEAC has said why).
    if (!context_.accounting || !MUHIBASEAC(context_, this)) return;
    try {
        data::copyAllCashLinesFromPreviousYear(*context_.session, context_.accounting.get(), context_.run.workingYear);
    } catch (const data::DataError& e) {
        // The accounting connection is closed on the failure path as well as on success.
        context_.accounting->disconnect();
        context_.asker->error(this, e.message(), e.detail());
        return;
    }
    context_.accounting->disconnect();
    context_.asker->inform(this, QStringLiteral("Güncellendi"));
}

}  // namespace bordro::app
