/*
 * Shows one person's stored tax-base rows of the working year in a grid, with the summed base and
 * income tax beneath it, and lets the officer correct a row's two bases or enter a new row that
 * carries only the bases. Only one of the two entry groups is open at a time. While a group is
 * open, the grid and the "Düzelt" and "Ekle" buttons are disabled. Each successful save closes the
 * group and reloads the rows through load, which keeps the selected row by its key. Closing tries
 * to save the row still being edited before the dialog goes.
 */
#include "app/archive/tfrmmatrah.h"

#include "app/shell/asker.h"
#include "app/shell/numberfields.h"
#include "app/shell/rowsmodel.h"
#include "core/period.h"
#include "data/cards.h"
#include "data/dataerror.h"
#include "data/session.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

namespace bordro::app {
namespace {

// Out-of-range months, such as 0 for an unset month, give an empty cell instead of a name; 3 gives
// the third name of monthName, converted from UTF-8.
QString monthText(int AY) {
    if (AY < 1 || AY > 12) return {};
    const std::string_view name = monthName(AY);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// The kind of a stored row as the bases grid names it.
QString kindText(const QString& TUR) {
    static const QStringList names = {
        QStringLiteral("MAAŞLAR"),        QStringLiteral("FARKLAR"),
        QStringLiteral("EK ÖDEME"),       QStringLiteral("ENCÜMEN ÜCRETİ"),
        QStringLiteral("MECLİSÜCRETİ"),   QStringLiteral("OLAĞANÜSTÜ MECLİS ÜCRETİ"),
        QStringLiteral("VEKALET ÜCRETİ"), QStringLiteral("ENFLASYON FARKI"),
    };
    // The kind is parsed from the trimmed text, so " 2" shows as "FARKLAR". A code outside 1..8,
    // or text that does not parse (toInt gives 0), is shown as stored, trimmed.
    const int kind = TUR.trimmed().toInt();
    return kind >= 1 && kind <= int(names.size()) ? names[kind - 1] : TUR.trimmed();
}

QVariant amount(Currency c) { return QVariant::fromValue(c); }

// Lays out an entry box: its captioned fields, then its "Kayıt" and "İptal" buttons beside them.
// Returns the two buttons.
std::pair<QPushButton*, QPushButton*> layOutEntry(QGroupBox* box,
                                                  std::initializer_list<std::pair<QString, QWidget*>> fields) {
    // The buttons and the layout are owned by `box`. The captioned fields go in a form on the
    // left, with the two buttons to its right on the same row.
    auto* save = new QPushButton(QStringLiteral("Kayıt"), box);
    auto* cancel = new QPushButton(QStringLiteral("İptal"), box);
    auto* form = new QFormLayout;
    for (const auto& [caption, field] : fields) form->addRow(caption, field);
    auto* row = new QHBoxLayout(box);
    row->addLayout(form);
    row->addWidget(save);
    row->addWidget(cancel);
    return {save, cancel};
}

// Runs `store`, one writing data function; when the database refuses or fails, tells the officer
// why. Whether it stored.
template <typename Store>
bool stored(Asker& asker, QWidget* parent, Store&& store) {
    // Only DataError is caught and reported; any other exception passes on to the caller.
    try {
        store();
        return true;
    } catch (const data::DataError& e) {
        asker.error(parent, e.message(), e.detail());
        return false;
    }
}

std::vector<GridColumn<data::TaxBaseRow>> gridColumns() {
    using R = data::TaxBaseRow;
    // The columns appear in the grid in the order they are pushed here, and each cell is computed
    // from its row on demand by the lambda.
    std::vector<GridColumn<R>> columns;
    const auto column = [&columns](const char* header, CellKind kind, std::function<QVariant(const R&)> value) {
        GridColumn<R> c;
        c.header = QString::fromUtf8(header);
        c.kind = kind;
        c.value = std::move(value);
        columns.push_back(std::move(c));
    };
    column("Türü", CellKind::Text, [](const R& r) { return kindText(r.key.TUR); });
    column("Ay", CellKind::Text, [](const R& r) { return monthText(r.key.AY); });
    column("Vergi Matrahı", CellKind::Amount, [](const R& r) { return amount(r.VERMAT); });
    // The stored rate is a fraction; the grid shows the percentage.
    column("Vergi Oranı", CellKind::Number, [](const R& r) { return rateText(r.VEROR * 100, 2); });
    column("Vergi Tutarı", CellKind::Amount, [](const R& r) { return amount(r.GELVER); });
    column("Dam.Ver.Mat", CellKind::Amount, [](const R& r) { return amount(r.DVMAT); });
    column("Damga Ver.", CellKind::Amount, [](const R& r) { return amount(r.DAMVER); });
    column("Em.Kes.Mat.", CellKind::Amount, [](const R& r) { return amount(r.EKMAT); });
    column("% 20", CellKind::Amount, [](const R& r) { return amount(r.EMKESD); });
    column("% 16", CellKind::Amount, [](const R& r) { return amount(r.EMKESM); });
    column("Agi Matrahı", CellKind::Amount, [](const R& r) { return amount(r.VERMAT1); });
    return columns;
}

bool sameKey(const data::StoredRowKey& a, const data::StoredRowKey& b) {
    // All five key fields must match; load uses this to find the previously selected row again
    // after a reload.
    return a.PKAYNO == b.PKAYNO && a.AY == b.AY && a.TUR == b.TUR && a.YIL == b.YIL && a.BKOD == b.BKOD;
}

// Fields start blank, not zero, and accept blank, so the entry can tell an untouched field
// (entryTouched) and a missing base (isBlank) apart from a zero amount.
AmountField* amountField(QWidget* parent, const char* name, Asker* asker) {
    auto* field = new AmountField(parent);
    field->setObjectName(QLatin1String(name));
    field->setAsker(asker);
    field->setBlankAllowed(true);
    field->setStoredValue(QVariant());
    field->setMaximumWidth(160);
    return field;
}

const QString kMonthMissing = QStringLiteral("Dikkat! Ay bilgisini giriniz..");
const QString kBaseMissing = QStringLiteral("Dikkat! Matrahı giriniz..");

}  // namespace

TFRMMATRAH::TFRMMATRAH(const WindowContext& context, int PKAYNO, int BKOD, int PKOD, QWidget* parent)
    : QDialog(parent ? parent : context.parent), context_(context), PKAYNO_(PKAYNO), BKOD_(BKOD), PKOD_(PKOD) {
    setObjectName("TFRMMATRAH");
    setWindowTitle(kCaption);

    std::optional<data::CardPerson> person;
    // A read failure is shown and the dialog is still built: the name labels stay empty and, if
    // PKOD was not given, it stays 0, which disables "Ekle" below.
    try {
        person = data::readCardPerson(*context_.session, PKAYNO_);
        // The card of the unit names the rows "Ekle" enters when the caller did not say which.
        if (PKOD_ == 0 && BKOD_ != 0) PKOD_ = data::readCard(*context_.session, PKAYNO_, BKOD_).value("PKOD").toInt();
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    auto* head = new QFormLayout;
    auto* name = new QLabel(person ? person->ADSOY() : QString(), this);
    name->setObjectName("ADSOY");
    auto* number = new QLabel(person ? person->EMSNO.trimmed() : QString(), this);
    number->setObjectName("EMSNO");
    head->addRow(QStringLiteral(" Adı Soyadı"), name);
    head->addRow(QStringLiteral(" Sicil No"), number);

    model_ = new RowsModel<data::TaxBaseRow>(gridColumns(), this);
    grid_ = makeListView(this, "DBGrid1");
    grid_->setModel(model_);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    totalBase_ = new QLabel(this);
    totalBase_->setObjectName("TOPVERMAT");
    totalTax_ = new QLabel(this);
    totalTax_->setObjectName("TOPGELVER");
    for (QLabel* l : {totalBase_, totalTax_}) {
        l->setAlignment(kNumberAlignment);
        l->setMinimumWidth(120);
    }
    auto* totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Toplam Vergi Matrahı"), this));
    totals->addWidget(totalBase_);
    totals->addSpacing(24);
    totals->addWidget(new QLabel(QStringLiteral("Toplam Gelir Vergisi"), this));
    totals->addWidget(totalTax_);

    // The correction of a row's two bases.
    correction_ = new QGroupBox(QStringLiteral("Matrah Düzeltme"), this);
    correction_->setObjectName("DUZELTME");
    correctedBase_ = amountField(correction_, "DVERMAT", context_.asker);
    correctedMinimum_ = amountField(correction_, "DVERMAT1", context_.asker);
    auto [correctionSave, correctionCancel] = layOutEntry(
        correction_, {{QStringLiteral("Matrah"), correctedBase_}, {QStringLiteral("Asgari Ücret"), correctedMinimum_}});

    // The entry of a row that carries only the two bases.
    entry_ = new QGroupBox(this);
    entry_->setObjectName("GIRIS");
    month_ = new QComboBox(entry_);
    month_->setObjectName("GAY");
    // Item 0 carries data 0 and means no month chosen; saveEntry refuses it, and the months 1..12
    // carry their number as data.
    month_->addItem(QStringLiteral("SEÇİNİZ"), 0);
    for (int m = 1; m <= 12; ++m) month_->addItem(monthText(m), m);
    entryBase_ = amountField(entry_, "GVERMAT", context_.asker);
    entryMinimum_ = amountField(entry_, "GVERMAT1", context_.asker);
    auto [entrySave, entryCancel] = layOutEntry(entry_, {{QStringLiteral("Ay"), month_},
                                                         {QStringLiteral("Matrah"), entryBase_},
                                                         {QStringLiteral("Asgari Ücret"), entryMinimum_}});
    // Without auto-default these buttons would not become the dialog's default, so Enter in an
    // amount field cannot press "Kayıt" or "İptal" by accident.
    for (QPushButton* b : {correctionSave, correctionCancel, entrySave, entryCancel}) b->setAutoDefault(false);
    correctionSave->setObjectName("DKAYIT");
    entrySave->setObjectName("GKAYIT");
    correction_->hide();
    entry_->hide();
    auto* groups = new QHBoxLayout;
    groups->addWidget(correction_);
    groups->addWidget(entry_);
    groups->addStretch();

    auto* buttons = new QHBoxLayout;
    correct_ = new QPushButton(QStringLiteral("Düzelt"), this);
    correct_->setObjectName("DUZELT");
    add_ = new QPushButton(QStringLiteral("Ekle"), this);
    add_->setObjectName("EKLE");
    addMenu_ = new QMenu(add_);
    // Each menu action passes its kind character '1'..'4' to EKLE, which maps it to the group
    // title. The init-capture copies the structured binding, which a C++17 lambda cannot capture
    // directly.
    const std::pair<const char*, QChar> kinds[] = {{"Maaş", u'1'}, {"Fark", u'2'}, {"İkramiye", u'3'}, {"Mesai", u'4'}};
    for (const auto& [caption, kind] : kinds)
        connect(addMenu_->addAction(QString::fromUtf8(caption)), &QAction::triggered, this,
                [this, kind = kind] { EKLE(kind); });
    add_->setMenu(addMenu_);
    auto* exit = new QPushButton(QStringLiteral("ESC-Çıkış"), this);
    exit->setObjectName("CIKIS");
    // Escape goes through the overridden reject, so an open edit is saved or confirmed before
    // leaving.
    exit->setShortcut(Qt::Key_Escape);
    for (QPushButton* b : {correct_, add_, exit}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(grid_, 1);
    layout->addLayout(totals);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    resize(1100, 560);

    // A base row belongs to a card: without the person's card of the unit nothing can be entered.
    canAdd_ = BKOD_ != 0 && PKOD_ != 0;
    add_->setEnabled(canAdd_);
    // The tooltip tells the officer why "Ekle" is disabled.
    if (!canAdd_) add_->setToolTip(QStringLiteral("Matrah eklemek için kişinin bu birimdeki kartı gerekir."));

    connect(correct_, &QPushButton::clicked, this, &TFRMMATRAH::DUZELT);
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double-click while a group is open is ignored, so it cannot replace a correction or
        // entry in progress.
        if (!index.isValid() || !correction_->isHidden() || !entry_->isHidden()) return;
        selectRow(grid_, index.row());
        DUZELT();
    });
    connect(correctionSave, &QPushButton::clicked, this, &TFRMMATRAH::saveCorrection);
    connect(entrySave, &QPushButton::clicked, this, &TFRMMATRAH::saveEntry);
    connect(correctionCancel, &QPushButton::clicked, this, &TFRMMATRAH::cancelGroups);
    connect(entryCancel, &QPushButton::clicked, this, &TFRMMATRAH::cancelGroups);
    connect(exit, &QPushButton::clicked, this, &TFRMMATRAH::reject);

    // Called last because load fills the model and the total labels built above.
    load();
}

TFRMMATRAH::~TFRMMATRAH() = default;

const std::vector<data::TaxBaseRow>& TFRMMATRAH::rows() const { return model_->rows(); }

QString TFRMMATRAH::totalBaseText() const { return totalBase_->text(); }
QString TFRMMATRAH::totalTaxText() const { return totalTax_->text(); }

void TFRMMATRAH::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The rows may have changed in another window (a stored payroll, a correction elsewhere).
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !leaving_) load();
}

void TFRMMATRAH::load() {
    // The key of the selected row is remembered before the reload. After it, that row is selected
    // again if it still exists, otherwise the first row. With rows A, B, C and B selected, B is
    // reselected even if its position moved. When the read fails, the grid is emptied and the
    // totals become zero.
    std::optional<data::StoredRowKey> current;
    if (const int row = currentRow(grid_); row >= 0) current = model_->row(row).key;
    std::vector<data::TaxBaseRow> rows;
    try {
        rows = data::readTaxBases(*context_.session, PKAYNO_, context_.run.workingYear.toInt());
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    model_->setRows(std::move(rows));
    int select = model_->rowCount() > 0 ? 0 : -1;
    for (int r = 0; current && r < model_->rowCount(); ++r)
        if (sameKey(model_->row(r).key, *current)) select = r;
    if (select >= 0) selectRow(grid_, select);
    ALTTOPLAM();
}

// Only VERMAT and GELVER are totalled, over every row in the model.
void TFRMMATRAH::ALTTOPLAM() {
    // Summed as amounts, so that the totals equal the sums of the rows shown.
    Currency base, tax;
    for (const data::TaxBaseRow& r : model_->rows()) {
        base += r.VERMAT;
        tax += r.GELVER;
    }
    totalBase_->setText(amountText(base));
    totalTax_->setText(amountText(tax));
}

void TFRMMATRAH::showGroup(QGroupBox* group) {
    // Passing nullptr closes both groups. "Ekle" re-enables only when canAdd_ holds, so a person
    // without a card of the unit never gets it back.
    correction_->setVisible(group == correction_);
    entry_->setVisible(group == entry_);
    const bool open = group != nullptr;
    correct_->setEnabled(!open);
    add_->setEnabled(!open && canAdd_);
    grid_->setEnabled(!open);
}

data::AuditStamp TFRMMATRAH::stamp() const {
    // The date comes from the context's today, and only the clock time from the system.
    return data::AuditStamp{context_.user, QDateTime(context_.today, QTime::currentTime())};
}

void TFRMMATRAH::DUZELT() {
    if (!correction_->isHidden() || !entry_->isHidden()) return;
    const int row = currentRow(grid_);
    if (row < 0) return;
    // The row is copied, so the save compares the typed values against the bases as they were when
    // the group opened, and writes to that row's key even if the grid reloads meanwhile.
    corrected_ = model_->row(row);
    correctedBase_->setValue(corrected_->VERMAT);
    correctedMinimum_->setValue(corrected_->VERMAT1);
    showGroup(correction_);
    correctedBase_->setFocus();
    correctedBase_->selectAll();
}

void TFRMMATRAH::EKLE(QChar kind) {
    if (!canAdd_ || !correction_->isHidden() || !entry_->isHidden()) return;
    static const QStringList titles = {QStringLiteral("Maaş Matrah Giriş"), QStringLiteral("Fark Matrah Giriş"),
                                       QStringLiteral("İkramiye Matrah Giriş"), QStringLiteral("Mesai Matrah Giriş")};
    // '1' gives index 0 ("Maaş"). Any other character outside '1'..'4', including non-digits whose
    // digitValue is -1, opens nothing.
    const int index = kind.digitValue() - 1;
    if (index < 0 || index >= int(titles.size())) return;
    entryKind_ = kind;
    entry_->setTitle(titles[index]);
    // Every entry starts from "SEÇİNİZ" and blank amounts, whatever the previous entry held.
    month_->setCurrentIndex(0);
    entryBase_->setStoredValue(QVariant());
    entryMinimum_->setStoredValue(QVariant());
    showGroup(entry_);
    month_->setFocus();
}

void TFRMMATRAH::cancelGroups() {
    // Dropping the copied row means a later saveCorrection without a fresh DUZELT returns false.
    corrected_.reset();
    showGroup(nullptr);
}

bool TFRMMATRAH::saveCorrection() {
    if (correction_->isHidden() || !corrected_) return false;
    // Returns false when the group is closed, the fields cannot be committed, or the base is
    // blank; the minimum-wage base may be left blank.
    if (!commitNumberFields(correction_)) return false;
    if (correctedBase_->isBlank()) {
        context_.asker->inform(this, kBaseMissing);
        correctedBase_->setFocus();
        return false;
    }
    const Currency base = correctedBase_->value();
    const Currency minimum = correctedMinimum_->value();
    // Unchanged bases are no correction: nothing is written and no audit row.
    if (base != corrected_->VERMAT || minimum != corrected_->VERMAT1) {
        if (!stored(*context_.asker, this,
                    [&] { data::correctTaxBase(*context_.session, corrected_->key, base, minimum, stamp()); }))
            return false;
    }
    cancelGroups();
    load();
    return true;
}

bool TFRMMATRAH::saveEntry() {
    if (entry_->isHidden()) return false;
    if (!commitNumberFields(entry_)) return false;
    // The month is checked before the base, so with both missing only the month message appears.
    if (month_->currentData().toInt() == 0) {
        context_.asker->inform(this, kMonthMissing);
        month_->setFocus();
        return false;
    }
    if (entryBase_->isBlank()) {
        context_.asker->inform(this, kBaseMissing);
        entryBase_->setFocus();
        return false;
    }
    data::NewTaxBase base;
    // The row is keyed to this dialog's person, unit and card, the working year and the kind
    // chosen in EKLE.
    base.PKAYNO = PKAYNO_;
    base.BKOD = BKOD_;
    base.PKOD = PKOD_;
    base.year = context_.run.workingYear.toInt();
    base.kind = entryKind_;
    base.month = month_->currentData().toInt();
    base.VERMAT = entryBase_->value();
    base.VERMAT1 = entryMinimum_->value();
    // The refusals (a row of the same kind and month exists) and the failures alike are shown.
    if (!stored(*context_.asker, this, [&] { data::addTaxBase(*context_.session, base, stamp()); })) return false;
    cancelGroups();
    load();
    return true;
}

// Untouched means the month is still "SEÇİNİZ" and both amount fields are empty after trimming.
bool TFRMMATRAH::entryTouched() const {
    return month_->currentIndex() != 0 || !entryBase_->text().trimmed().isEmpty() ||
           !entryMinimum_->text().trimmed().isEmpty();
}

void TFRMMATRAH::reject() {
    // The row still being edited is stored first; an entry group left untouched holds nothing.
    bool stored = true;
    // An open correction is always saved, even if unchanged, which writes nothing; an untouched
    // entry is dropped without a save attempt.
    if (!correction_->isHidden()) stored = saveCorrection();
    else if (!entry_->isHidden() && entryTouched()) stored = saveEntry();
    // When the save failed and the officer declines to leave, the dialog stays open with the group
    // still showing.
    if (!stored &&
        !context_.asker->confirm(this, QStringLiteral("Girilen matrah kaydedilemedi. Kaydetmeden çıkılsın mı?")))
        return;
    // Set before closing so that the activation change that accompanies closing does not reload
    // the rows.
    leaving_ = true;
    cancelGroups();
    QDialog::reject();
}

}  // namespace bordro::app
