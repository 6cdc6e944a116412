#include "app/exports/pensionwindows.h"
#include "app/shell/numberfields.h"

#include "app/shell/asker.h"
#include "data/dataerror.h"
#include "data/sql.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace bordro::app {
namespace {

QTableWidget* unitGrid(QWidget* parent, const char* name) {
    auto* grid = new QTableWidget(0, 2, parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels({QStringLiteral("Kodu"), QStringLiteral("Birim")});
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

void fill(QTableWidget* grid, const std::vector<exports::PensionUnit>& units) {
    grid->setRowCount(int(units.size()));
    for (int i = 0; i < int(units.size()); ++i) {
        grid->setItem(i, 0, numberItem(integerText(units[std::size_t(i)].BKOD, false)));
        grid->setItem(i, 1, new QTableWidgetItem(units[std::size_t(i)].BIRIM));
    }
    if (!units.empty()) grid->selectRow(0);
}

}  // namespace

TFRMEKBIR::TFRMEKBIR(const WindowContext& context, int unit, QWidget* parent)
    : QDialog(parent), context_(context), unit_(unit) {
    setObjectName("TFRMEKBIR");
    setWindowTitle(QStringLiteral("EMEKLİ KESENEKLERİ KURUM BİRLEŞTİRME İŞLEMLERİ"));
    QString unitName;
    try {
        unitName = data::scalar(*context_.session, "SELECT FIRST 1 BIRIM FROM BIRIM WHERE BKOD=:BK AND TUR='M'", {unit}).toString().trimmed();
    } catch (const data::DataError& e) {
        context_.asker->error(parent, e.message(), e.detail());
    }
    name_ = new QLabel(unitName, this);
    name_->setObjectName("LBBIRIM");
    QFont bold = name_->font();
    bold.setBold(true);
    name_->setFont(bold);
    auto* leftBox = new QGroupBox(QStringLiteral("Kurum Listesi"), this);
    candidates_ = unitGrid(leftBox, "GRIDKURUM");
    (new QVBoxLayout(leftBox))->addWidget(candidates_);
    auto* rightBox = new QGroupBox(QStringLiteral("Bu Kurum İle Birleşecek Kurumlar"), this);
    merged_ = unitGrid(rightBox, "GRIDBIRLESEN");
    (new QVBoxLayout(rightBox))->addWidget(merged_);
    auto* add = new QPushButton(QStringLiteral(">>"), this);
    add->setObjectName("BTEKLE");
    add->setToolTip(QStringLiteral("Seçili kurumu birleşecek kurumlara ekler"));
    auto* remove = new QPushButton(QStringLiteral("<<"), this);
    remove->setObjectName("BTCIKAR");
    remove->setToolTip(QStringLiteral("Seçili kurumu birleşecek kurumlardan çıkarır"));
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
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
    refresh();
}

void TFRMEKBIR::refresh() {
    try {
        candidateUnits_ = exports::mergeCandidates(*context_.session, unit_);
        mergedUnits_ = exports::mergedUnits(*context_.session, unit_);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    fill(candidates_, candidateUnits_);
    fill(merged_, mergedUnits_);
}

void TFRMEKBIR::Ekle() {
    const int row = candidates_->currentRow();
    if (row < 0 || row >= int(candidateUnits_.size())) return;
    try {
        exports::addMergedUnit(*context_.session, unit_, candidateUnits_[std::size_t(row)].BKOD);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    refresh();
}

void TFRMEKBIR::Cikar() {
    const int row = merged_->currentRow();
    if (row < 0 || row >= int(mergedUnits_.size())) return;
    try {
        exports::removeMergedUnit(*context_.session, unit_, mergedUnits_[std::size_t(row)].BKOD);
    } catch (const data::DataError& e) {
        context_.asker->error(this, e.message(), e.detail());
    }
    refresh();
}

}  // namespace bordro::app
