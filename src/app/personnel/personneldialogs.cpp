/*
 * Builds the four small dialogs of the personnel window: a unit transfer that moves one card with
 * data::moveCard, a quick-entry grid over QuickEntryModel whose changed cells are gathered and
 * passed to data::saveQuickEntry in one call, and two person searches that fill a PersonHitModel
 * and hand the chosen row's keys to a callback. Every dialog reads and writes through the
 * context's session and shows any data::DataError through the context's asker instead of letting
 * it escape. The searches query again whenever one of their controls changes, and each selects the
 * first hit so that Enter can choose it at once. Each dialog ends with Accepted only after its
 * work succeeded.
 */
#include "app/personnel/personneldialogs.h"
#include "app/personnel/personnelmodels.h"

#include "app/shell/asker.h"
#include "app/shell/codedelegate.h"
#include "data/dataerror.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace bordro::app {
namespace {

// Shared grid setup: whole-row, single selection and no row numbers. The quick-entry dialog turns
// item selection back on after this call.
QTableView* makeGrid(QWidget* parent, QAbstractItemModel* model) {
    auto* grid = new QTableView(parent);
    grid->setObjectName("DBGrid1");
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// The units of this program by name, for the unit choosers.
void addUnits(QComboBox* box, const WindowContext& context, QWidget* parent) {
    // On a read error the message is shown and the box keeps only the items added before the call,
    // so the dialog still opens with its first choice. Each item shows BIRIM and carries BKOD as
    // its data.
    try {
        for (const data::UnitCode& u : context.session->codeLists().units()) box->addItem(u.BIRIM, u.BKOD);
    } catch (const data::DataError& e) {
        context.asker->error(parent, e.message(), e.detail());
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TFRMKURDEG

TFRMKURDEG::TFRMKURDEG(const WindowContext& context, int PKAYNO, int PKOD, int BKOD, const QString& unitName,
                       const QString& ADSOY, QWidget* parent)
    : QDialog(parent), context_(context), PKAYNO_(PKAYNO), PKOD_(PKOD), BKOD_(BKOD) {
    // The dialog takes the card's key and its current unit; the new unit is chosen from the combo
    // box and applied in KAYIT.
    setObjectName("TFRMKURDEG");
    setWindowTitle(QStringLiteral("Kurum Değiştirme"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Önceki Birim"), new QLabel(QStringLiteral("%1 - %2").arg(BKOD).arg(unitName), this));
    form->addRow(QStringLiteral("Personel Adı"), new QLabel(ADSOY, this));
    units_ = new QComboBox(this);
    // The placeholder sits at index 0 with data 0, which KAYIT reads as no choice.
    units_->addItem(QStringLiteral("Seçiniz...."), 0);
    addUnits(units_, context_, this);
    form->addRow(QStringLiteral("Yeni Birim"), units_);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    save_ = new QPushButton(QStringLiteral("Kayıt"), this);
    cancel_ = new QPushButton(QStringLiteral("İptal"), this);
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    connect(save_, &QPushButton::clicked, this, &TFRMKURDEG::KAYIT);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TFRMKURDEG::KAYIT() {
    // Both the placeholder (index 0) and any unit whose code is 0 count as no choice. Saving
    // without a choice closes with Rejected instead of prompting, and movedTo() stays 0.
    const int target = units_->currentData().toInt();
    if (units_->currentIndex() <= 0 || target == 0) {
        reject();
        return;
    }
    try {
        // The old unit goes with the card key and the target unit, so the data layer can find the
        // card where it is now.
        data::moveCard(*context_.session, PKAYNO_, PKOD_, BKOD_, target);
    } catch (const data::DataError& e) {
        // Refused or failed: nothing moved; the user may choose another unit or leave.
        context_.asker->error(this, e.message(), e.detail());
        return;
    }
    // Set only after a successful move and before accept(), so a caller reading movedTo() after
    // exec() sees the target.
    movedTo_ = target;
    accept();
}

// ---------------------------------------------------------------------------------------------
// TFRMPERGIR

TFRMPERGIR::TFRMPERGIR(const WindowContext& context, QWidget* parent) : QDialog(parent), context_(context) {
    setObjectName("TFRMPERGIR");
    setWindowTitle(kCaption);
    resize(1200, 600);
    auto* layout = new QVBoxLayout(this);
    model_ = new QuickEntryModel(this);
    grid_ = makeGrid(this, model_);
    // Single cells instead of whole rows, so that each cell can be edited on its own;
    // AllEditTriggers starts an edit on any trigger, typing included.
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Only card columns that have a code list get a CodeDelegate; withEmpty lets the user clear a
    // code. Other columns use the default text editor.
    for (const QString& column : data::kQuickEntryCardColumns)
        if (const data::CodeChoices* codes = QuickEntryModel::codesOf(column))
            grid_->setItemDelegateForColumn(columnOf(column), new CodeDelegate(*codes, grid_, /*withEmpty=*/true));
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    save_ = new QPushButton(QStringLiteral("Kayıt"), this);
    cancel_ = new QPushButton(QStringLiteral("F6-İptal"), this);
    // Gives F6 to the cancel button, as its caption says.
    cancel_->setShortcut(Qt::Key_F6);
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    connect(save_, &QPushButton::clicked, this, &TFRMPERGIR::KAYIT);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Called last because fill() uses both model_ and grid_.
    fill();
}

void TFRMPERGIR::fill() {
    std::vector<data::QuickEntryRow> rows;
    // On a read error rows stays empty and the grid is reset to no rows. Because setRows() also
    // drops every typed edit, this call always starts the grid from what was read.
    try {
        rows = data::readQuickEntryRows(*context_.session);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    model_->setRows(std::move(rows));
    grid_->resizeColumnsToContents();
}

void TFRMPERGIR::setCell(int row, const QString& column, const QString& text) {
    // Goes through setData with the edit role, so the model's flags decide: a cell that is not
    // editable, such as ESI while MHAL is not "1", is left unchanged.
    model_->setData(model_->index(row, columnOf(column)), text, Qt::EditRole);
}

int TFRMPERGIR::rowOf(int PKAYNO, int BKOD) const {
    const auto& rows = model_->rows();
    // A linear scan over the read rows; the first row with both keys wins.
    for (int r = 0; r < int(rows.size()); ++r)
        if (rows[std::size_t(r)].PKAYNO == PKAYNO && rows[std::size_t(r)].BKOD == BKOD) return r;
    return -1;
}

void TFRMPERGIR::KAYIT() {
    std::vector<data::QuickEntryChange> changes;
    try {
        const auto& rows = model_->rows();
        for (int r = 0; r < int(rows.size()); ++r) {
            const data::QuickEntryRow& row = rows[std::size_t(r)];
            // Each change is keyed by the card's PKAYNO, BKOD and PKOD as read, and only the
            // columns whose text differs from what was read are added to it.
            data::QuickEntryChange change{row.PKAYNO, row.BKOD, row.PKOD, {}};
            for (const QString& column : data::kQuickEntryCardColumns) {
                if (!model_->changed(r, column)) continue;
                const QString now = model_->text(r, column).trimmed();
                const int c = columnOf(column);
                // An emptied personnel code stops the whole save before anything is written. The
                // cell gets focus, the typed edits are kept and the dialog stays open.
                if (column == QLatin1String("PKOD") && now.isEmpty()) {
                    grid_->setCurrentIndex(model_->index(r, c));
                    context_.asker->inform(this, QStringLiteral("DİKKAT! Personel Kodunu Girmelisiniz ."));
                    return;
                }
                // The conversion receives the column's caption along with the trimmed text. If it
                // throws, the catch below shows the error and nothing has been saved, because
                // saveQuickEntry has not been called yet.
                change.changes.insert(column, data::cardValueFromText(*context_.session, column, now,
                                                                      QuickEntryModel::captions()[c]));
            }
            // Rows with no changed column are not sent.
            if (!change.changes.isEmpty()) changes.push_back(change);
        }
        data::saveQuickEntry(*context_.session, changes);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
        return;
    }
    // The dialog closes only after the save succeeded; any failure above returns and leaves the
    // edits in the grid.
    accept();
}

// ---------------------------------------------------------------------------------------------
// TFRMPERARA

TFRMPERARA::TFRMPERARA(const WindowContext& context, std::function<void(const QVariantMap&)> done, QWidget* parent)
    : QDialog(parent), context_(context), done_(std::move(done)) {
    setObjectName("TFRMPERARA");
    setWindowTitle(kCaption);
    resize(720, 480);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Birim"), this));
    units_ = new QComboBox(this);
    // Data 0 is the value passed to searchPersons as the unit while "TÜMÜ" is selected.
    units_->addItem(QStringLiteral("TÜMÜ"), 0);
    addUnits(units_, context_, this);
    top->addWidget(units_, 1);
    top->addWidget(new QLabel(QStringLiteral("Adı"), this));
    name_ = new QLineEdit(this);
    top->addWidget(name_, 1);
    byCode_ = new QRadioButton(QStringLiteral("Kod "), this);
    byName_ = new QRadioButton(QStringLiteral("Ad-Soyad"), this);
    // The two buttons share a parent and are auto-exclusive, so checking either one flips byCode_.
    // Its toggled signal, connected below, therefore requeries for a switch in either direction.
    byName_->setChecked(true);
    top->addWidget(byCode_);
    top->addWidget(byName_);
    layout->addLayout(top);
    using C = PersonHitModel::Column;
    model_ = new PersonHitModel({C::PKOD, C::BIRIM, C::ADSOY, C::UNVAN}, this);
    grid_ = makeGrid(this, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid_, 1);
    auto* exit = new QPushButton(QStringLiteral("ESC Çıkış"), this);
    layout->addWidget(exit, 0, Qt::AlignRight);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // Each keystroke in the name box, each unit change and each sort change runs a new search.
    connect(name_, &QLineEdit::textChanged, this, &TFRMPERARA::SORGULA);
    connect(units_, &QComboBox::currentIndexChanged, this, &TFRMPERARA::SORGULA);
    connect(byCode_, &QRadioButton::toggled, this, &TFRMPERARA::SORGULA);
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { choose(index.row()); });
    // The first search runs with an empty name, so the grid is filled before the user types.
    SORGULA();
    name_->setFocus();
}

void TFRMPERARA::SORGULA() {
    std::vector<data::PersonHit> hits;
    try {
        // The unit code, the name text and the sort choice go to the data layer as they are; the
        // name is not trimmed here.
        hits = data::searchPersons(*context_.session, units_->currentData().toInt(), name_->text(), byCode_->isChecked());
    } catch (const data::DataError& e) {
        // After an error hits is empty, so the grid is cleared rather than left with older
        // results.
        context_.asker->error(this, e.message(), e.detail());
    }
    model_->setHits(std::move(hits));
    // Selecting the first hit lets Enter choose it without moving the cursor.
    if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
}

void TFRMPERARA::choose(int row) {
    // A row outside the hits, such as -1 when the grid has no current index, is ignored and the
    // dialog stays open.
    if (row < 0 || row >= model_->rowCount()) return;
    const data::PersonHit& h = model_->hits()[std::size_t(row)];
    // The callback is optional; the dialog is accepted with or without it.
    if (done_) done_({{"PKAYNO", h.PKAYNO}, {"BKOD", h.BKOD}, {"PKOD", h.PKOD}});
    accept();
}

void TFRMPERARA::keyPressEvent(QKeyEvent* event) {
    // Return and Enter are taken here so that they choose the current row instead of reaching
    // QDialog's own handling. All other keys go to QDialog, which rejects on Escape.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        choose(grid_->currentIndex().row());
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// TFRMPERARA1

TFRMPERARA1::TFRMPERARA1(const WindowContext& context, int BKOD, std::function<void(const QVariantMap&)> done,
                         QWidget* parent)
    : QDialog(parent), context_(context), BKOD_(BKOD), done_(std::move(done)) {
    setObjectName("TFRMPERARA1");
    setWindowTitle(kCaption);
    resize(620, 480);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    byCode_ = new QRadioButton(QStringLiteral("Kod "), this);
    byName_ = new QRadioButton(QStringLiteral("Ad-Soyad"), this);
    byName_->setChecked(true);
    top->addWidget(byCode_);
    top->addWidget(byName_);
    top->addStretch(1);
    layout->addLayout(top);
    using C = PersonHitModel::Column;
    // Shows the code, the name and the pension number; BIRIM is left out.
    model_ = new PersonHitModel({C::PKOD, C::ADSOY, C::EMSNO}, this);
    grid_ = makeGrid(this, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid_, 1);
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    layout->addWidget(exit, 0, Qt::AlignRight);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // Choosing a sort lists every archived person instead of the unit's people.
    connect(byCode_, &QRadioButton::clicked, this, [this] { fill(true); });
    // The clicked signal fires only on user clicks, including a click on the button that is
    // already checked, so each click requeries and setting a button from code does not.
    connect(byName_, &QRadioButton::clicked, this, [this] { fill(true); });
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { choose(index.row()); });
    // The first list covers only the unit passed in as BKOD.
    fill(false);
}

void TFRMPERARA1::fill(bool archived) {
    std::vector<data::PersonHit> hits;
    try {
        // The sort follows byCode_ at the time of the call; archived selects the archive-wide
        // list.
        hits = data::searchArchivePersons(*context_.session, BKOD_, archived, byCode_->isChecked());
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    model_->setHits(std::move(hits));
    if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
}

void TFRMPERARA1::choose(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    // Only the person key is handed over; the unit and code are not.
    if (done_) done_({{"PKAYNO", model_->hits()[std::size_t(row)].PKAYNO}});
    accept();
}

void TFRMPERARA1::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        choose(grid_->currentIndex().row());
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace bordro::app
