/*
 * Four dialogs for small definition tables: titles, special deduction kinds, earnings kinds,
 * unions and private-pension firms. Each table is held in a RecordModel shown in a grid. The
 * model's discard hook marks which rows count as blank, and its poster hook stores one row through
 * the data layer and then has the session reload its code lists, so windows opened later see the
 * change. Earnings kinds are read-only in their grid and are changed only through the TFRMHTURG
 * editor and two context-menu actions. Unions are edited in a form bound to the current grid row.
 * Every dialog posts pending rows when it closes and stays open if posting fails.
 */
#include "app/definitions/codetables.h"

#include "app/definitions/common.h"
#include "app/definitions/recordmodel.h"
#include "app/shell/asker.h"
#include "data/codetables.h"
#include "data/dataerror.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace bordro::app {
namespace {

using Column = RecordModel::Column;
using Kind = RecordModel::Kind;

// Code lists are (stored code, shown text) pairs; this yes/no list is shared by four earnings
// columns in both the grid and the editor.
const QList<QPair<QString, QString>> kYesNo = {{"E", "Evet"}, {"H", "Hayır"}};

}  // namespace

// ---- TFRMBIRKES ------------------------------------------------------------------------------

TFRMBIRKES::TFRMBIRKES(const WindowContext& context, QWidget* parent) : QDialog(parent), context_(context) {
    setObjectName("TFRMBIRKES");
    setWindowTitle(QStringLiteral("DİĞER TANIMLAR"));
    tabs_ = new QTabWidget(this);

    titles_ = new RecordModel({RecordModel::make("UNVAN", QStringLiteral("Ünvanı"), Kind::Text, true, 25),
                               RecordModel::make("YOP", QStringLiteral("Y.Ö. P."), Kind::Number, true)},
                              this);
    // A title row counts as blank when UNVAN is empty or only spaces.
    titles_->discard = [](const data::Record& r) { return r.value("UNVAN").toString().trimmed().isEmpty(); };
    // The inserted flag is passed through so storeTitle can tell a new row from an existing one.
    // If storing throws a DataError, the exception leaves the lambda before the code lists are
    // reloaded.
    titles_->poster = [this](data::Record& r, bool inserted) {
        data::storeTitle(*context_.session, r, inserted);
        definitions::reloadCodeLists(context_, this);
    };
    titleGrid_ = recordGrid(this, titles_, *context.asker);
    titleGrid_->setObjectName("GRIDUNVAN");
    allowRowInsertion(titleGrid_, [this] { addTitle(); });
    definitions::addTabPage(tabs_, QStringLiteral("Ünvan Tanımları"), titleGrid_);

    deductions_ = new RecordModel({RecordModel::make("HARNO", QStringLiteral("No"), Kind::Integer),
                                   RecordModel::make("KESADI", QStringLiteral("Kesinti Adı"), Kind::Text, true, 25),
                                   RecordModel::make("TUTAR", QStringLiteral("Tutar"), Kind::Amount, true),
                                   RecordModel::code("AKTIF", QStringLiteral("Durumu"), {{"A", "Aktif"}, {"P", "Pasif"}}, true)},
                                  this);
    // A deduction kind counts as blank when its name KESADI is empty or whitespace.
    deductions_->discard = [](const data::Record& r) { return r.value("KESADI").toString().trimmed().isEmpty(); };
    deductions_->poster = [this](data::Record& r, bool inserted) {
        data::storeDeductionKind(*context_.session, r, inserted);
        definitions::reloadCodeLists(context_, this);
    };
    deductionGrid_ = recordGrid(this, deductions_, *context.asker);
    deductionGrid_->setObjectName("GRIDKESINTI");
    allowRowInsertion(deductionGrid_, [this] { addDeduction(); });
    definitions::addTabPage(tabs_, QStringLiteral("Kesinti Tanımları"), deductionGrid_);

    // Unnamed computed column that shows "*" for kinds whose _KULLANILDI flag is true; SEYYANEN
    // refuses to convert those same kinds.
    Column used = RecordModel::make("", QString());
    used.computed = [](const data::Record& r) { return r.value("_KULLANILDI").toBool() ? QStringLiteral("*") : QString(); };
    earnings_ = new RecordModel({RecordModel::make("ADI", QStringLiteral("Açıklama")),
                                 RecordModel::code("DUR", QStringLiteral("Hes"), {{"V", "Var"}, {"Y", "Yok"}}),
                                 RecordModel::code("GV", QStringLiteral("Gel.Ver."), kYesNo),
                                 RecordModel::code("DV", QStringLiteral("Dam.Ver"), kYesNo),
                                 RecordModel::code("EMK", QStringLiteral("Em.Kes."), kYesNo),
                                 RecordModel::code("IND", QStringLiteral("İndirim"), kYesNo),
                                 RecordModel::code("TUR", QStringLiteral("HesapTürü"), {{"S", "Sabit"}, {"D", "Değişken"}, {"P", "Puan"}}),
                                 RecordModel::code("SEK", QStringLiteral("Hes.Şekli"), {{"1", "1-Katsayı"}, {"2", "2-E.Y.M.M"}}),
                                 RecordModel::make("TUTAR", QStringLiteral("Tutar"), Kind::Amount),
                                 RecordModel::code("BRUTNET", QStringLiteral("Brüt/Net"), {{"B", "Brüt"}, {"N", "Net"}}), used},
                                this);
    earningsGrid_ = recordGrid(this, earnings_, *context.asker);
    earningsGrid_->setObjectName("GRIDGELIR");
    // No in-place editing here; changes go through the EKLE and "Seyanen Zam" actions and through
    // the double-click editor.
    earningsGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* add = new QAction(QStringLiteral("EKLE"), earningsGrid_);
    auto* raise = new QAction(QStringLiteral("Seyanen Zam"), earningsGrid_);
    earningsGrid_->addActions({add, raise});
    // With ActionsContextMenu, right-clicking the grid lists exactly the two actions added just
    // above.
    earningsGrid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(add, &QAction::triggered, this, &TFRMBIRKES::EKLE);
    connect(raise, &QAction::triggered, this, &TFRMBIRKES::SEYYANEN);
    // Opens TFRMHTURG on the row that was double-clicked.
    connect(earningsGrid_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { editEarnings(i.row()); });
    definitions::addTabPage(tabs_, QStringLiteral("Gelir Tanımları"), earningsGrid_);

    auto* exit = definitions::plainButton(this, QStringLiteral("ESC-Çıkış"));
    connect(exit, &QPushButton::clicked, this, &TFRMBIRKES::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
    resize(860, 460);

    // Titles and deductions share one try block, so a failed titles read also leaves deductions
    // unread and empty. Earnings are read afterwards with their own error handling.
    try {
        titles_->setRecords(data::readTitles(*context.session));
        deductions_->setRecords(data::readDeductionKinds(*context.session));
    } catch (const data::DataError& e) {
        context.asker->error(this, e.message(), e.detail());
    }
    reloadEarnings();
}

void TFRMBIRKES::addTitle() {
    // appendRecord returns the new row's index; the cursor goes to column 0, the UNVAN cell.
    const int row = titles_->appendRecord({{"UNVAN", QString()}});
    titleGrid_->setCurrentIndex(titles_->index(row, 0));
}

void TFRMBIRKES::addDeduction() {
    if (deductions_->rowCount() >= 5) return;  // one card column per kind: KES1..KES5
    // New kinds start active ("A"), and the cursor goes to column 1 (KESADI) rather than to the
    // HARNO key column.
    const int row = deductions_->appendRecord({{"KESADI", QString()}, {"AKTIF", "A"}});
    deductionGrid_->setCurrentIndex(deductions_->index(row, 1));
}

void TFRMBIRKES::reloadEarnings() {
    try {
        // The ten kinds of the card columns KAZ1..KAZ10 are created on first use.
        const QList<data::Record> rows = data::readEarningKinds(*context_.session, context_.run.workingYear);
        // The session's cached list is compared with what was just read; any difference in count
        // means kinds were created. For example, 0 cached and 10 read gives 0 != 10, so the code
        // lists are reloaded.
        const bool created = context_.session->codeLists().earningKinds().size() != size_t(rows.size());
        earnings_->setRecords(rows);
        if (created) definitions::reloadCodeLists(context_, this);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
}

void TFRMBIRKES::EKLE() {
    try {
        // Code lists are reloaded only when a kind was actually added. The list below is reloaded
        // in every case, including after an error.
        if (!data::addEarningKind(*context_.session)) return;  // ten kinds: one card column each
        definitions::reloadCodeLists(context_, this);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    reloadEarnings();
}

void TFRMBIRKES::editEarnings(int row) {
    // Ignores indexes outside the model, such as -1 from an invalid model index.
    if (row < 0 || row >= earnings_->rowCount()) return;
    // The editor is modal and keyed by the row's HNO. Code lists are reloaded only when it was
    // accepted, meaning KAYIT stored the row; the grid is reread either way.
    TFRMHTURG editor(*context_.session, *context_.asker, earnings_->record(row).value("HNO").toInt(), this);
    if (editor.exec() == QDialog::Accepted) definitions::reloadCodeLists(context_, this);
    reloadEarnings();
}

void TFRMBIRKES::SEYYANEN() {
    // Acts on the grid's current row, not on where the right-click happened. Without a current
    // row, nothing happens.
    const QModelIndex current = earningsGrid_->currentIndex();
    if (!current.isValid()) return;
    const data::Record kind = earnings_->record(current.row());
    Asker& asker = *context_.asker;
    // Checks run in this order: user number, period, existing flat-raise kind, use of this kind,
    // then confirmation. Each refusal shows a message and returns without rereading the list.
    if (context_.run.userNo != 1) {
        asker.inform(this, QStringLiteral("İşlem Yetkiniz Yoktur."));
        return;
    }
    // The working year must equal the string "2023" and the month must be above 6. For example,
    // month 6 is refused and month 7 passes.
    if (context_.run.workingYear != QLatin1String("2023") || context_.run.month <= 6) {
        asker.inform(this, QStringLiteral("Maaş Dönemi Geçersiz."));
        return;
    }
    try {
        // This database check for an existing flat-raise kind comes before the per-row _KULLANILDI
        // check.
        if (data::flatRaiseKindExists(*context_.session)) {
            asker.inform(this, QStringLiteral("Bu Hesap Önceden Oluşturulmuş."));
            return;
        }
        if (kind.value("_KULLANILDI").toBool()) {
            asker.inform(this, QStringLiteral("DİKKAT! Bu Hesap Kullanılmıştır."));
            return;
        }
        if (!asker.confirm(this, QStringLiteral("DİKKAT! Bu kayıt Seyyanen olarak değiştirilecektir\rOnaylıyormusuznu ?"))) return;
        data::makeFlatRaiseKind(*context_.session, kind.value("HNO").toInt());
        definitions::reloadCodeLists(context_, this);
    } catch (const data::DataError& e) {
        asker.error(this, e.message(), e.detail());
    }
    // Reached after success or after a DataError. The early returns inside the try skip it.
    reloadEarnings();
}

bool TFRMBIRKES::postAll() {
    // The && short-circuits, so deductions are not posted when posting titles fails.
    return titles_->postAll(*context_.asker, this) && deductions_->postAll(*context_.asker, this);
}

void TFRMBIRKES::reject() {
    // Escape and "ESC-Çıkış" both come here; the dialog stays open while any row cannot be posted.
    if (!postAll()) return;
    QDialog::reject();
}

// ---- TFRMHTURG -------------------------------------------------------------------------------

TFRMHTURG::TFRMHTURG(const data::Session& session, Asker& asker, int hno, QWidget* parent)
    : QDialog(parent), session_(session), asker_(asker) {
    setObjectName("TFRMHTURG");
    setWindowTitle(QStringLiteral("BİLGİ GİRİŞİ"));
    try {
        // On a read error row_ keeps its default, the form is built from empty values, and KAYIT
        // then closes without storing.
        row_ = data::readEarningKind(session, hno);
    } catch (const data::DataError& e) {
        asker.error(this, e.message(), e.detail());
    }
    auto* form = new QFormLayout;
    name_ = new QLineEdit(row_.value("ADI").toString(), this);
    name_->setObjectName("ADI");
    // The name field accepts at most 15 characters.
    name_->setMaxLength(15);
    form->addRow(QStringLiteral("Açıklama"), name_);
    struct ListDef {
        const char* column;
        const char* label;
        QList<QPair<QString, QString>> items;
    };
    const QList<ListDef> defs = {
        {"DUR", "Hesap Durumu", {{"V", "Var"}, {"Y", "Yok"}}},
        {"GV", "Gelir Vergisine Dahil", kYesNo},
        {"DV", "Damga Vergisine Dahil", kYesNo},
        {"EMK", "Emekli Kes. Dahil", kYesNo},
        {"IND", "İndirim", kYesNo},
        {"TUR", "Hesap Türü", {{"S", "Sabit"}, {"D", "Değişken"}, {"P", "Puan"}}},
        {"SEK", "Hesap Şekli", {{"1", "1-Katsayı"}, {"2", "2-E.Y.M.M"}}},
        {"BRUTNET", "Brüt/Net", {{"B", "Brüt"}, {"N", "Net"}}},
    };
    // The amount field is built before the loop so it can be placed right after the TUR row.
    amount_ = definitions::numberEdit(this, "TUTAR");
    amount_->setText(definitions::numberText(row_.value("TUTAR")));
    amountLabel_ = new QLabel(QStringLiteral("Tutar"), this);
    for (const ListDef& d : defs) {
        const QString column = QString::fromLatin1(d.column);
        auto* list = new QComboBox(this);
        list->setObjectName(column);
        for (const auto& [code, text] : d.items) list->addItem(text, code);
        // The stored code's item; no item for an empty or unknown code.
        list->setCurrentIndex(list->findData(row_.value(column).toString()));
        lists_.insert(column, list);
        auto* label = new QLabel(QString::fromUtf8(d.label), this);
        // The SEK label is kept so showFields can hide it together with its list.
        if (column == QLatin1String("SEK")) baseLabel_ = label;
        form->addRow(label, list);
        // activated fires only on a user choice, not on setCurrentIndex. The chosen code goes
        // straight into row_, and the programmatic reset of SEK below does not re-enter this
        // handler.
        connect(list, &QComboBox::activated, this, [this, column, list] {
            row_[column] = list->currentData().toString();
            if (column == QLatin1String("TUR")) {
                // Every change of type asks for the points base again.
                row_["SEK"] = QString();
                // Clears the shown SEK choice to match the emptied code.
                lists_.value("SEK")->setCurrentIndex(-1);
                showFields();
            }
        });
        // Gives the form order ..., Hesap Türü, Tutar, Hesap Şekli, Brüt/Net.
        if (column == QLatin1String("TUR")) form->addRow(amountLabel_, amount_);
    }
    auto* save = definitions::plainButton(this, QStringLiteral("Kayıt"));
    auto* cancel = definitions::plainButton(this, QStringLiteral("İptal"));
    connect(save, &QPushButton::clicked, this, &TFRMHTURG::KAYIT);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Initial visibility follows the stored TUR.
    showFields();
}

// isHidden reflects the explicit hide/show from showFields, so these answers hold even before the
// dialog is shown, when isVisible would be false.
bool TFRMHTURG::amountShown() const { return !amount_->isHidden(); }
bool TFRMHTURG::baseShown() const { return !lists_.value("SEK")->isHidden(); }

// Amount is shown only for type 'S' and the points base only for 'P'; 'D' or an empty type shows
// neither.
void TFRMHTURG::showFields() {
    const QString type = row_.value("TUR").toString();
    amount_->setVisible(type == QLatin1String("S"));
    amountLabel_->setVisible(type == QLatin1String("S"));
    lists_.value("SEK")->setVisible(type == QLatin1String("P"));
    baseLabel_->setVisible(type == QLatin1String("P"));
}

void TFRMHTURG::KAYIT() {
    // An empty row_ (failed read) closes as rejected without storing.
    if (row_.isEmpty()) return reject();
    row_["ADI"] = name_->text();
    // The amount is kept only for type 'S'. Other types store a null double, so a value left in
    // the hidden field is dropped. numberValue also gives a null double for blank or unreadable
    // text.
    row_["TUTAR"] = row_.value("TUR").toString() == QLatin1String("S") ? definitions::numberValue(amount_->text())
                                                                       : QVariant(QMetaType(QMetaType::Double));
    try {
        data::storeEarningKind(session_, row_);
    } catch (const data::DataError& e) {
        // The dialog stays open with the user's edits after a failed store.
        asker_.error(this, e.message(), e.detail());
        return;
    }
    accept();
}

// ---- TFRMSEN ---------------------------------------------------------------------------------

TFRMSEN::TFRMSEN(const WindowContext& context, QWidget* parent) : QDialog(parent), context_(context) {
    setObjectName("TFRMSEN");
    setWindowTitle(QStringLiteral("SENDİKA TANIMLARI"));
    Column active = RecordModel::make("HESAP", QStringLiteral("Aktif/Pasif"));
    // Only HESAP 'P' shows "Pasif"; any other value, including empty, shows "Aktif".
    active.computed = [](const data::Record& r) {
        return r.value("HESAP").toString() == QLatin1String("P") ? QStringLiteral("Pasif") : QStringLiteral("Aktif");
    };
    model_ = new RecordModel({RecordModel::make("SENKOD", QStringLiteral("Kodu"), Kind::Integer),
                              RecordModel::make("SENDIKA", QStringLiteral("Sendika Adı")),
                              RecordModel::make("ADRES", QStringLiteral("Sendika Adresi")),
                              RecordModel::make("ORN", QStringLiteral("Oran"), Kind::Number), active},
                             this);
    // A union counts as blank when its name SENDIKA is empty or whitespace.
    model_->discard = [](const data::Record& r) { return r.value("SENDIKA").toString().trimmed().isEmpty(); };
    model_->poster = [this](data::Record& r, bool inserted) {
        data::storeUnion(*context_.session, r, inserted);
        definitions::reloadCodeLists(context_, this);
    };
    grid_ = recordGrid(this, model_, *context.asker);
    grid_->setObjectName("GRIDSENDIKA");
    // Cells are not edited in place; the form below edits the current row.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* box = new QGroupBox(this);
    auto* form = new QFormLayout(box);
    struct Field {
        const char* column;
        const char* label;
        int width;
    };
    // Width 0 marks the number field (ORN). The others are text fields limited to the given
    // length.
    for (const Field& f : {Field{"SENDIKA", "Sendika Adı", 30}, Field{"ADRES", "Adresi", 40}, Field{"ORN", "Kesinti Oranı", 0},
                           Field{"BHNO", "Banka Hesap No", 40}, Field{"HKOD", "Muhasebe Hesap Kodu", 26}}) {
        const QString column = QString::fromLatin1(f.column);
        QLineEdit* edit = f.width == 0 ? definitions::numberEdit(box, column) : new QLineEdit(box);
        edit->setObjectName(column);
        if (f.width > 0) edit->setMaxLength(f.width);
        fields_.insert(column, edit);
        form->addRow(QString::fromUtf8(f.label), edit);
        // textEdited fires only on typing, not on the setText calls in showCurrent, so filling the
        // form does not write back.
        connect(edit, &QLineEdit::textEdited, this, [this] { takeFields(); });
    }
    base_ = new QComboBox(box);
    base_->setObjectName("HTUR");
    for (const auto& [code, text] : kBases) base_->addItem(text, code);
    form->addRow(QStringLiteral("Hesaplama Şekli"), base_);
    active_ = new QComboBox(box);
    active_->setObjectName("HESAPLIST");
    active_->addItem(QStringLiteral("Aktif"), "A");
    active_->addItem(QStringLiteral("Pasif"), "P");
    form->addRow(QStringLiteral("Aktif"), active_);
    // activated, like textEdited, reacts only to user choices.
    connect(base_, &QComboBox::activated, this, [this] { takeFields(); });
    connect(active_, &QComboBox::activated, this, [this] { takeFields(); });

    add_ = definitions::plainButton(this, QStringLiteral("Ekle"));
    cancel_ = definitions::plainButton(this, QStringLiteral("İptal"));
    auto* exit = definitions::plainButton(this, QStringLiteral("ESC Çıkış"));
    connect(add_, &QPushButton::clicked, this, &TFRMSEN::EKLE);
    connect(cancel_, &QPushButton::clicked, this, &TFRMSEN::IPTAL);
    connect(exit, &QPushButton::clicked, this, &TFRMSEN::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(cancel_);
    buttons->addStretch();
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addWidget(box);
    layout->addLayout(buttons);
    resize(760, 520);
    // Moving to another row refills the form from that row.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showCurrent(); });
    // The cancel button is shown only while a new union is being added.
    cancel_->hide();
    reload(0);
}

void TFRMSEN::reload(int keep) {
    try {
        model_->setRecords(data::readUnions(*context_.session));
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    // The wanted row is clamped to the model. For example, keep 7 with 3 rows selects row 2. An
    // empty model selects nothing, and showCurrent then blanks the form.
    if (model_->rowCount() > 0) selectRow(qBound(0, keep, model_->rowCount() - 1));
    showCurrent();
}

void TFRMSEN::selectRow(int row) { grid_->setCurrentIndex(model_->index(row, 0)); }
int TFRMSEN::currentRow() const { return grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1; }

void TFRMSEN::showCurrent() {
    const int row = currentRow();
    // Without a current row an empty record is used, so every field is blanked.
    const data::Record r = row >= 0 ? model_->record(row) : data::Record();
    // showing_ makes takeFields ignore any call while the form is being filled.
    showing_ = true;
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        it.value()->setText(it.key() == QLatin1String("ORN") ? definitions::numberText(r.value("ORN"))
                                                              : r.value(it.key()).toString());
    base_->setCurrentIndex(base_->findData(r.value("HTUR").toString()));
    // 'P' selects Pasif. Otherwise Aktif is selected when a row exists, and nothing (-1) when none
    // does.
    active_->setCurrentIndex(r.value("HESAP").toString() == QLatin1String("P") ? 1 : (row >= 0 ? 0 : -1));
    showing_ = false;
}

// The fields edit the current union in place; the row is posted when another one is chosen.
void TFRMSEN::takeFields() {
    const int row = currentRow();
    if (showing_ || row < 0) return;
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        model_->setValue(row, it.key(), it.key() == QLatin1String("ORN") ? definitions::numberValue(it.value()->text())
                                                                         : QVariant(it.value()->text()));
    // A combo with no selection leaves HTUR or HESAP unchanged.
    if (base_->currentIndex() >= 0) model_->setValue(row, "HTUR", base_->currentData());
    if (active_->currentIndex() >= 0) model_->setValue(row, "HESAP", active_->currentData());
}

void TFRMSEN::EKLE() {
    if (!adding_) {
        // First press: the row being edited is posted first, and a failed post keeps the window in
        // browse mode.
        if (currentRow() >= 0 && !model_->postRow(currentRow(), *context_.asker, this)) return;
        adding_ = true;
        // New unions are written with TUR 'M', the rows this window lists.
        const int row = model_->appendRecord({{"SENDIKA", QString()}, {"TUR", "M"}});
        selectRow(row);
        // The grid is disabled so the new row cannot be left while it is being entered.
        grid_->setEnabled(false);
        add_->setText(QStringLiteral("Kaydet"));
        cancel_->show();
        fields_.value("SENDIKA")->setFocus();
        return;
    }
    // Second press ("Kaydet"): takes the form into the new row, then requires a name before
    // posting.
    takeFields();
    if (fields_.value("SENDIKA")->text().trimmed().isEmpty()) {
        context_.asker->inform(this, QStringLiteral("Sendika Adını Giriniz"));
        fields_.value("SENDIKA")->setFocus();
        return;
    }
    // A failed post keeps adding mode, so the user can correct the row.
    if (!model_->postRow(currentRow(), *context_.asker, this)) return;
    adding_ = false;
    grid_->setEnabled(true);
    add_->setText(QStringLiteral("Ekle"));
    cancel_->hide();
    showCurrent();
}

void TFRMSEN::IPTAL() {
    if (!adding_) return;
    const int row = currentRow();
    adding_ = false;
    // Drops the row only while it is still in the Inserted state.
    if (row >= 0 && model_->rowState(row) == RecordModel::RowState::Inserted) model_->dropRow(row);
    grid_->setEnabled(true);
    add_->setText(QStringLiteral("Ekle"));
    cancel_->hide();
    // Selects the last row, or nothing when the model is empty.
    if (model_->rowCount() > 0) selectRow(model_->rowCount() - 1);
    showCurrent();
}

void TFRMSEN::reject() {
    // Any unfinished addition is cancelled first, so only an existing row's edits are taken and
    // posted. The dialog stays open when posting fails.
    if (adding_) IPTAL();
    takeFields();
    if (currentRow() >= 0 && !model_->postRow(currentRow(), *context_.asker, this)) return;
    QDialog::reject();
}

// ---- TFRMBESFIRMA ----------------------------------------------------------------------------

TFRMBESFIRMA::TFRMBESFIRMA(const WindowContext& context, QWidget* parent) : QDialog(parent), context_(context) {
    setObjectName("TFRMBESFIRMA");
    setWindowTitle(QStringLiteral("B.E.S FİRMALAR"));
    model_ = new RecordModel({RecordModel::make("FIRMA", QStringLiteral("Firma Adı"), Kind::Text, true, 30),
                              RecordModel::make("ADRES", QStringLiteral("Adresi"), Kind::Text, true, 40),
                              RecordModel::make("BHNO", QStringLiteral("Banka ve Hesap No"), Kind::Text, true, 40),
                              RecordModel::make("HKOD", QStringLiteral("Muhasebe Hesap Kodu"), Kind::Text, true, 26)},
                             this);
    // A firm row counts as blank only when all four columns are blank. For example, a row with
    // only ADRES filled is kept.
    model_->discard = [](const data::Record& r) {
        for (const char* c : {"FIRMA", "ADRES", "BHNO", "HKOD"})
            if (!r.value(c).toString().trimmed().isEmpty()) return false;
        return true;
    };
    model_->poster = [this](data::Record& r, bool inserted) {
        data::storePensionFirm(*context_.session, r, inserted);
        definitions::reloadCodeLists(context_, this);
    };
    grid_ = recordGrid(this, model_, *context.asker);
    grid_->setObjectName("GRIDBES");
    allowRowInsertion(grid_, [this] { addFirm(); });
    auto* exit = definitions::plainButton(this, QStringLiteral("Çıkış"));
    connect(exit, &QPushButton::clicked, this, &TFRMBESFIRMA::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
    resize(760, 360);
    try {
        model_->setRecords(data::readPensionFirms(*context.session));
    } catch (const data::DataError& e) {
        context.asker->error(this, e.message(), e.detail());
    }
}

void TFRMBESFIRMA::addFirm() {
    // The cursor goes to column 0, the FIRMA cell of the new row.
    const int row = model_->appendRecord({{"FIRMA", QString()}});
    grid_->setCurrentIndex(model_->index(row, 0));
}

void TFRMBESFIRMA::reject() {
    // Every pending row is posted; the window stays open if any post fails.
    if (!model_->postAll(*context_.asker, this)) return;
    QDialog::reject();
}

}  // namespace bordro::app
