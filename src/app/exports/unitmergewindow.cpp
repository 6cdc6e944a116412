/*
 * A dialog for one pension unit that shows two lists side by side: the units that may be merged
 * into it and the units already merged with it. The >> and << buttons move the selected unit from
 * one list to the other. They do this by writing through the data layer and then calling refresh.
 * refresh rebuilds both grids from the session, so the lists are never edited in place. Data
 * errors go to the context's asker, and any list that could not be read stays empty.
 */
#include "app/exports/pensionwindows.h"
#include "app/shell/numberfields.h"

#include "app/shell/asker.h"
#include "data/dataerror.h"
#include "data/pensionrecords.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bordro::app {
namespace {

using UnitList = RowsModel<exports::PensionUnit>;

// Both grids use the same two columns, the unit code and its name, so one builder serves the left
// and the right list.
UnitList* unitList(QObject* parent) {
    return new UnitList(
        {
            {QStringLiteral("Kodu"), CellKind::Number, [](const exports::PensionUnit& u) { return integerText(u.BKOD, false); }},
            {QStringLiteral("Birim"), CellKind::Text, [](const exports::PensionUnit& u) { return u.BIRIM; }},
        },
        parent);
}

// The last section stretches so that the unit name column takes the rest of the group box's width.
QTableView* unitGrid(QWidget* parent, const char* name, UnitList* list) {
    auto* grid = makeListView(parent, QString::fromLatin1(name));
    grid->setModel(list);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// Resetting the rows drops the old current row. Selecting row 0 again gives Ekle and Cikar a row
// to act on without a click. An empty list selects nothing, and currentRow then gives -1.
void fill(QTableView* grid, UnitList* list, std::vector<exports::PensionUnit> units) {
    list->setRows(std::move(units));
    if (list->rowCount() > 0) grid->selectRow(0);
}

}  // namespace

TFRMEKBIR::TFRMEKBIR(const WindowContext& context, int unit, QWidget* parent)
    : QDialog(parent), context_(context), unit_(unit) {
    setObjectName("TFRMEKBIR");
    setWindowTitle(QStringLiteral("EMEKLİ KESENEKLERİ KURUM BİRLEŞTİRME İŞLEMLERİ"));
    // If the name cannot be read, the error is shown over the parent window, because this dialog
    // is not on screen yet. The heading then stays empty.
    QString unitName;
    try {
        unitName = context_.session->codeLists().unitName(unit);
    } catch (const data::DataError& e) {
        context_.asker->error(parent, e.message(), e.detail());
    }
    name_ = new QLabel(unitName, this);
    name_->setObjectName("LBBIRIM");
    QFont bold = name_->font();
    bold.setBold(true);
    name_->setFont(bold);
    auto* leftBox = new QGroupBox(QStringLiteral("Kurum Listesi"), this);
    candidateList_ = unitList(this);
    mergedList_ = unitList(this);
    candidates_ = unitGrid(leftBox, "GRIDKURUM", candidateList_);
    (new QVBoxLayout(leftBox))->addWidget(candidates_);
    auto* rightBox = new QGroupBox(QStringLiteral("Bu Kurum İle Birleşecek Kurumlar"), this);
    merged_ = unitGrid(rightBox, "GRIDBIRLESEN", mergedList_);
    (new QVBoxLayout(rightBox))->addWidget(merged_);
    auto* add = new QPushButton(QStringLiteral(">>"), this);
    add->setObjectName("BTEKLE");
    add->setToolTip(QStringLiteral("Seçili kurumu birleşecek kurumlara ekler"));
    auto* remove = new QPushButton(QStringLiteral("<<"), this);
    remove->setObjectName("BTCIKAR");
    remove->setToolTip(QStringLiteral("Seçili kurumu birleşecek kurumlardan çıkarır"));
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    // No button becomes the dialog's default, so pressing Enter in a grid does not add, remove or
    // close.
    for (QPushButton* b : {add, remove, exit}) b->setAutoDefault(false);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addWidget(leftBox, 1);
    lists->addLayout(middle);
    lists->addWidget(rightBox, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name_);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(760, 460);
    connect(add, &QPushButton::clicked, this, &TFRMEKBIR::Ekle);
    connect(remove, &QPushButton::clicked, this, &TFRMEKBIR::Cikar);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // This runs last because fill needs both models and both grids to exist.
    refresh();
}

// Both reads share one try. If the candidates fail, the merged units are not read either. The
// fills run in every case, so neither grid keeps rows from before a failed read.
void TFRMEKBIR::refresh() {
    std::vector<exports::PensionUnit> candidates, merged;
    try {
        candidates = data::mergeCandidates(*context_.session, unit_);
        merged = data::mergedUnits(*context_.session, unit_);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    fill(candidates_, candidateList_, std::move(candidates));
    fill(merged_, mergedList_, std::move(merged));
}

void TFRMEKBIR::Ekle() {
    const int row = currentRow(candidates_);
    // The row is also checked against the model, so a stale current index cannot index past the
    // rows.
    if (row < 0 || row >= candidateList_->rowCount()) return;
    try {
        data::addMergedUnit(*context_.session, unit_, candidateList_->rows()[std::size_t(row)].BKOD);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    // The lists are read again even after a failed write, so they show what the data layer holds.
    refresh();
}

void TFRMEKBIR::Cikar() {
    const int row = currentRow(merged_);
    // Same guard as in Ekle, this time on the merged list: it acts only on the merged grid's
    // current row.
    if (row < 0 || row >= mergedList_->rowCount()) return;
    try {
        data::removeMergedUnit(*context_.session, unit_, mergedList_->rows()[std::size_t(row)].BKOD);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    refresh();
}

}  // namespace bordro::app
