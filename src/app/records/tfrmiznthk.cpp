/*
 * Builds the yearly entitlement window: a unit chooser headed by "TÜMÜ" with code 0, a year
 * chooser and a grid of entitlement rows. Changing either chooser calls refresh, which rereads the
 * rows for the chosen year and unit and replaces the grid's contents. A read failure shows the
 * error and leaves the grid empty. AKTAR needs a real unit, carries that unit's leave over into
 * the working year, then refreshes so the new rows show.
 */
#include "app/records/tfrmiznthk.h"

#include "app/records/recordwidgets.h"
#include "app/shell/asker.h"
#include "data/dataerror.h"
#include "data/leave.h"
#include "data/session.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bordro::app {

TFRMIZNTHK::TFRMIZNTHK(const WindowContext& context, int BKOD) : QDialog(context.parent), context_(context) {
    setObjectName("TFRMIZNTHK");
    setWindowTitle(QStringLiteral("YILLIK İZİN HAKLARI"));
    units_ = new QComboBox(this);
    units_->setObjectName("BIRIM");
    years_ = new QComboBox(this);
    years_->setObjectName("YIL");
    using E = data::EntitlementRow;
    model_ = new RowsModel<E>(
        {{QStringLiteral("Yıl"), CellKind::Text, [](const E& r) { return r.YIL; }},
         {QStringLiteral("Adı Soyadı"), CellKind::Text, [](const E& r) { return r.ADSOY; }},
         {QStringLiteral("İzin Günü"), CellKind::Number, [](const E& r) { return QString::number(r.GUN); }},
         {QStringLiteral("Devir"), CellKind::Number, [](const E& r) { return QString::number(r.DEVIR); }}},
        this);
    grid_ = recordView(this, model_);
    grid_->setObjectName("GRID");
    auto* carry = new QPushButton(QStringLiteral("Tümünü Aktar"), this);
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    auto* choosers = new QFormLayout;
    choosers->addRow(QStringLiteral("Birim"), units_);
    choosers->addRow(QStringLiteral("Yıl"), years_);
    auto* buttons = new QHBoxLayout;
    carry->setAutoDefault(false);
    exit->setAutoDefault(false);
    buttons->addWidget(carry);
    buttons->addStretch();
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choosers);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(640, 520);

    // Code 0 is passed to readEntitlements as the unit for the "TÜMÜ" entry, and AKTAR refuses it.
    units_->addItem(QStringLiteral("TÜMÜ"), 0);
    try {
        for (const data::UnitCode& unit : context_.session->codeLists().units()) units_->addItem(unit.BIRIM, unit.BKOD);
        years_->addItems(data::payrollYears(*context_.session));
    } catch (const data::DataError& e) {
        showDataError(*context_.asker, this, e);
    }
    // The working year is always on the list, even before its first stored payroll.
    if (years_->findText(context_.run.workingYear) < 0 && !context_.run.workingYear.isEmpty())
        years_->insertItem(0, context_.run.workingYear);
    // Index 0 is the working year when it was inserted above; otherwise it is the first year
    // payrollYears returned.
    years_->setCurrentIndex(0);
    // An unknown BKOD finds no entry and falls back to index 0, "TÜMÜ".
    const int at = units_->findData(BKOD);
    units_->setCurrentIndex(at >= 0 ? at : 0);

    // Both choosers are connected only after they are filled and set, so filling them triggers no
    // reads; the one read at opening is the refresh below.
    connect(units_, &QComboBox::currentIndexChanged, this, [this](int) { refresh(); });
    connect(years_, &QComboBox::currentIndexChanged, this, [this](int) { refresh(); });
    connect(carry, &QPushButton::clicked, this, &TFRMIZNTHK::AKTAR);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    refresh();
}

void TFRMIZNTHK::refresh() {
    std::vector<data::EntitlementRow> rows;
    try {
        // The year is taken as the chooser's text and the unit as the entry's data, 0 for "TÜMÜ".
        rows = data::readEntitlements(*context_.session, years_->currentText(), units_->currentData().toInt());
    } catch (const data::DataError& e) {
        showDataError(*context_.asker, this, e);
    }
    model_->setRows(std::move(rows));
}

void TFRMIZNTHK::AKTAR() {
    const int BKOD = units_->currentData().toInt();
    if (BKOD == 0) {
        context_.asker->inform(this, kChooseUnitMessage);
        return;
    }
    bool ok = false;
    // A working year that is empty or not a positive number falls back to today's year; for
    // example, an empty working year makes year equal to context_.today.year().
    int year = context_.run.workingYear.toInt(&ok);
    if (!ok || year <= 0) year = context_.today.year();
    try {
        data::carryOverLeave(*context_.session, BKOD, year);
    } catch (const data::DataError& e) {
        // On failure the method returns before refreshing, so the grid keeps its old rows and no
        // done message appears.
        context_.asker->error(this, QStringLiteral("İzinler aktarılamadı; bilgiler değiştirilmedi."), e.fullText());
        return;
    }
    refresh();
    context_.asker->inform(this, kCarryOverDoneMessage);
}

}  // namespace bordro::app
