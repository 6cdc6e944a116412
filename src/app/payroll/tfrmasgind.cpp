/*
 * The tax-refund window builds its choosers, the yearly minimum wage field, a rates warning and a
 * grid, then reads the rates and units and lists the chosen unit and month. listAgain reads the
 * list into list_ and gives the grid model pointers into its lines, so each new list is followed
 * by new rows. A choice in either chooser, or a call to chooseUnit or chooseMonth, lists again,
 * and YAZDIR prints list_ as it stands. A failed read shows its error through the asker and leaves
 * the window open.
 */
#include "app/payroll/tfrmasgind.h"

#include "app/payroll/windowparts.h"
#include "app/shell/busycursor.h"
#include "app/shell/numberfields.h"
#include "app/shell/rowsmodel.h"
#include "data/dataerror.h"
#include "reports/preview.h"
#include "reports/taxrefundsheet.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bordro::app {
namespace {

using Line = const data::TaxRefundLine*;
using Column = GridColumn<Line>;

// Indexed by month minus one; the month chooser keeps the month number 1..12 as each item's data.
const QStringList kMonthNames = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                                 "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};

// The busy cursor for the length of a read.
std::vector<Column> gridColumns() {
    std::vector<Column> columns;
    // Each call appends one column, so the order of the calls below is the order of the grid's
    // columns.
    const auto column = [&columns](const char* header, CellKind kind, std::function<QVariant(const Line&)> value) {
        Column c;
        c.header = QString::fromUtf8(header);
        c.kind = kind;
        c.value = std::move(value);
        columns.push_back(std::move(c));
    };
    column("Kodu", CellKind::Number, [](const Line& l) { return QVariant(l->PKOD); });
    column("Birim Adı", CellKind::Text, [](const Line& l) { return QVariant(l->BIRIM); });
    column("Adı ve Soyadı", CellKind::Text, [](const Line& l) { return QVariant(l->ADSOY); });
    column("İndirim Oranı", CellKind::Number, [](const Line& l) { return QVariant(decimalText(l->allowance.ORAN, 2)); });
    column("Esas Tutar", CellKind::Amount, [](const Line& l) { return QVariant::fromValue(l->allowance.ASGMAT); });
    column("İndirim Tutarı", CellKind::Amount, [](const Line& l) { return QVariant::fromValue(l->allowance.ASGTUT); });
    column("Aylık Tutar", CellKind::Amount, [](const Line& l) { return QVariant::fromValue(l->VIADE); });
    return columns;
}

}  // namespace

// asker_ is bound to the object context.asker points at, so that object has to outlive the window.
TFRMASGIND::TFRMASGIND(const WindowContext& context, std::optional<int> unit, QWidget* parent)
    : QWidget(parent), context_(context), asker_(*context.asker) {
    setObjectName("TFRMASGIND");
    setWindowTitle(kCaption);
    printer_ = reports::dialogPrinter();
    // The year comes from the working year's text; toInt gives 0 when that text is not a number.
    year_ = context_.run.workingYear.toInt();
    buildWindow();
    load(unit);
}

TFRMASGIND::~TFRMASGIND() = default;

QSize TFRMASGIND::sizeHint() const { return QWidget::sizeHint().boundedTo(kPreferredSize); }

void TFRMASGIND::buildWindow() {
    auto* outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    auto* unitLabel = new QLabel(QStringLiteral("&Birim"), this);
    units_ = new QComboBox(this);
    units_->setObjectName("CBBIRIM");
    units_->setMinimumWidth(240);
    unitLabel->setBuddy(units_);
    header->addWidget(unitLabel);
    header->addWidget(units_);
    header->addSpacing(12);
    auto* monthLabel = new QLabel(QStringLiteral("&Ay"), this);
    months_ = new QComboBox(this);
    months_->setObjectName("CBAY");
    for (int m = 1; m <= 12; ++m) months_->addItem(kMonthNames[m - 1], m);
    monthLabel->setBuddy(months_);
    header->addWidget(monthLabel);
    header->addWidget(months_);
    header->addSpacing(12);
    header->addWidget(new QLabel(QStringLiteral("Yıllık Asgari Ücret"), this));
    minimumWage_ = new QLineEdit(this);
    minimumWage_->setObjectName("EDASUCR");
    minimumWage_->setReadOnly(true);
    minimumWage_->setAlignment(kNumberAlignment);
    minimumWage_->setMaximumWidth(130);
    header->addWidget(minimumWage_);
    header->addStretch();
    outer->addLayout(header);

    // Which rates stand in when the year has no first half-year row, or that there are none.
    warning_ = new QLabel(this);
    warning_->setObjectName("LBORAN");
    warning_->setWordWrap(true);
    warning_->setStyleSheet(QStringLiteral("color: #a00000;"));
    warning_->hide();
    outer->addWidget(warning_);

    model_ = new RowsModel<Line>(gridColumns(), this);
    grid_ = makeListView(this, "DBGrid1");
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->horizontalHeader()->setStretchLastSection(false);
    outer->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    auto* print = new QPushButton(QStringLiteral("&Yazdır"), this);
    print->setObjectName("SBYAZ");
    auto* exit = new QPushButton(QStringLiteral("Çı&kış"), this);
    exit->setObjectName("SBCIK");
    buttons->addWidget(print);
    buttons->addStretch();
    buttons->addWidget(exit);
    outer->addLayout(buttons);
    connect(print, &QPushButton::clicked, this, &TFRMASGIND::YAZDIR);
    connect(exit, &QPushButton::clicked, this, &TFRMASGIND::closeWindow);
    // activated is emitted only on a choice made by the user, not on setCurrentIndex, which is why
    // load, chooseUnit and chooseMonth call listAgain themselves.
    connect(units_, &QComboBox::activated, this, [this](int) { listAgain(); });
    connect(months_, &QComboBox::activated, this, [this](int) { listAgain(); });
    resize(kPreferredSize);
}

void TFRMASGIND::load(std::optional<int> unit) {
    units_->clear();
    // "TÜMÜ" carries code 0, which currentUnit returns and listAgain reads as every unit.
    units_->addItem(QStringLiteral("TÜMÜ"), 0);
    data::TaxRefundRates rates;
    // When a read fails, rates stay default-built and the chooser may hold only "TÜMÜ"; the wage
    // field and the warning are still filled from what was read.
    try {
        BusyCursor cursor;
        rates = data::loadTaxRefundRates(session(), year_);
        for (const data::TaxRefundUnit& u : data::loadTaxRefundUnits(session(), year_))
            units_->addItem(u.BIRIM.isEmpty() ? QString::number(u.BKOD) : u.BIRIM, u.BKOD);
    } catch (const data::DataError& e) {
        asker_.error(this, e.message(), e.detail());
    }
    minimumWage_->setText(amountText(rates.yearlyMinimumWage()));
    const QString warning = rates.warning(year_);
    warning_->setText(warning);
    warning_->setVisible(!warning.isEmpty());
    // findData gives -1 for a unit that is not offered. For example, unit 7 with no rows gives -1,
    // and the next line turns that into index 0, "TÜMÜ".
    const int chosen = unit && *unit != 0 ? units_->findData(*unit) : 0;
    units_->setCurrentIndex(chosen > 0 ? chosen : 0);
    // Today's month picks the chooser index; March, month 3, is index 2.
    months_->setCurrentIndex(context_.today.month() - 1);
    listAgain();
}

int TFRMASGIND::currentUnit() const { return units_->currentData().toInt(); }
int TFRMASGIND::currentMonth() const { return months_->currentIndex() + 1; }

bool TFRMASGIND::chooseUnit(int BKOD) {
    const int index = units_->findData(BKOD);
    if (index < 0) return false;
    units_->setCurrentIndex(index);
    listAgain();
    return true;
}

void TFRMASGIND::chooseMonth(int month) {
    if (month < 1 || month > 12) return;
    months_->setCurrentIndex(month - 1);
    listAgain();
}

void TFRMASGIND::listAgain() {
    std::optional<int> unit;
    // Code 0 leaves unit empty, so the read covers every unit.
    if (currentUnit() != 0) unit = currentUnit();
    try {
        BusyCursor cursor;
        list_ = data::loadTaxRefundList(session(), year_, currentMonth(), unit);
    } catch (const data::DataError& e) {
        // The emptied list still names the year, month and unit chosen, so YAZDIR prints an empty
        // sheet for that choice.
        list_ = {};
        list_.year = year_;
        list_.month = currentMonth();
        list_.unit = unit;
        model_->setRows({});
        asker_.error(this, e.message(), e.detail());
        return;
    }
    std::vector<Line> rows;
    rows.reserve(list_.lines.size());
    // The rows are pointers into list_.lines, valid only until list_ is assigned again.
    for (const data::TaxRefundLine& line : list_.lines) rows.push_back(&line);
    model_->setRows(std::move(rows));
    // Widths are fitted after the rows are set, so they match the cells just shown.
    grid_->resizeColumnsToContents();
}

void TFRMASGIND::YAZDIR() {
    const reports::TaxRefundSheet sheet(list_);
    // Cancelling the dialog returns without printing anything.
    if (!printer_->choose(sheet.pageSetup(), this)) return;
    // The dialog's choices lead to the preview, which prints or saves the pages.
    try {
        printer_->print(sheet, true, this);
    } catch (const std::exception& e) {
        // Any exception from printing is shown as an error; the list and grid stay as they were.
        asker_.error(this, QStringLiteral("Vergi iade bordrosu yazdırılamadı."), QString::fromUtf8(e.what()));
    }
}

QPushButton* TFRMASGIND::button(const QString& caption) const { return captionedButton(*this, caption); }

void TFRMASGIND::closeWindow() { closeChildWindow(*this); }

}  // namespace bordro::app
